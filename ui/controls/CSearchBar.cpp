/*
 * Builds a search line edit with a scope combo box beside it. Enter emits searchRequested with the
 * trimmed text and whether only checked mailboxes are to be searched; Escape in the field emits
 * searchCancelled.
 */
#include "ui/controls/CSearchBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

CSearchBar::CSearchBar(QWidget* parent) : QWidget(parent), m_field(new QLineEdit(this)), m_scope(new QComboBox(this))
{
    m_field->setPlaceholderText(QStringLiteral("Search all e-mails (Ctrl+F): words, \"phrase\", from:, to:, "
                                               "subject:, attachment:, has:attachment, date:2019-03..2019-04"));
    m_field->setClearButtonEnabled(true);
    m_field->installEventFilter(this);
    m_scope->addItem(QStringLiteral("All mailboxes"));
    m_scope->addItem(QStringLiteral("Checked mailboxes"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_scope);
    connect(m_field, &QLineEdit::returnPressed, this,
        [this] { emit searchRequested(m_field->text().trimmed(), CheckedOnly()); });
}

bool CSearchBar::CheckedOnly() const
{
    // Index 1 is the second entry added, "Checked mailboxes".
    return m_scope->currentIndex() == 1;
}

void CSearchBar::FocusField()
{
    m_field->setFocus(Qt::ShortcutFocusReason);
    // Selecting the old query lets new typing replace it.
    m_field->selectAll();
}

bool CSearchBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        emit searchCancelled();
        // Returning true consumes the key, so the line edit itself never sees Escape.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
