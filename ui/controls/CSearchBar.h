#pragma once
#include <QWidget>

class QComboBox;
class QLineEdit;

// The search field above the email list with the choice of mailboxes to search. Enter asks for a search,
// Escape for the mailbox's own list again.
class CSearchBar : public QWidget {
    Q_OBJECT
public:
    explicit CSearchBar(QWidget* parent = nullptr);

    QLineEdit* Field() const { return m_field; }
    QComboBox* Scope() const { return m_scope; }
    bool CheckedOnly() const;
    void FocusField();

signals:
    void searchRequested(const QString& query, bool checkedOnly);
    void searchCancelled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_field;
    QComboBox* m_scope;
};
