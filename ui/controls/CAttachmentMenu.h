#pragma once
#include <QObject>

class QListWidget;
class QMenu;
class QPoint;

// What a person can do with the preview's attachment rows: Enter or a double-click opens a row; the context
// menu offers "Open", "Save As…" and "Save All…". The rows' owner carries the requests out.
class CAttachmentMenu : public QObject {
    Q_OBJECT
public:
    explicit CAttachmentMenu(QListWidget* rows);

    // The menu for row (-1: none under the pointer), shown at a global position without waiting.
    QMenu* Popup(int row, const QPoint& where);

signals:
    void openRequested(int row);
    void saveAsRequested(int row);
    void saveAllRequested();

private:
    QListWidget* m_rows;
    QMenu* m_menu = nullptr;
};
