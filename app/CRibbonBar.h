#pragma once
#include <QMap>
#include <QWidget>

class QToolButton;

// The ribbon: the application button, one category tab "Orlanda" and its labelled panels of large buttons.
class CRibbonBar : public QWidget {
    Q_OBJECT
public:
    explicit CRibbonBar(QWidget* parent);

    QToolButton* Button(int commandId) const { return m_buttons.value(commandId); }
    // The style chooser at the right end; its menu's entries trigger the style ids as commands.
    QToolButton* StyleChooser() const { return m_pStyleChooser; }
    class CKeyTips* KeyTips() const { return m_pKeyTips; }
    // Marks the current style in the chooser's menu.
    void SetCurrentStyle(int styleId);
    QString CategoryTitle() const;

signals:
    void commandTriggered(int commandId);

private:
    QWidget* MakePanel(const QString& title, const QList<int>& commandIds);
    QToolButton* MakeButton(int commandId);
    QToolButton* MakeStyleChooser();

    QMap<int, QToolButton*> m_buttons;
    class QTabBar* m_tabs;
    QToolButton* m_pStyleChooser = nullptr;
    class CKeyTips* m_pKeyTips = nullptr;
};
