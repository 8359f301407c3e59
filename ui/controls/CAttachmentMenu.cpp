/*
 * Turns activation of an attachment list's rows and right-clicks on them into open, save-as and
 * save-all signals that carry the row, or -1 when the pointer is over no row. The object is
 * parented to the list, and each Popup deletes its previous menu before building a new one, so
 * this object keeps at most one menu alive. Open and Save As are disabled without a row, and Save
 * All is disabled when the list is empty.
 */
#include "ui/controls/CAttachmentMenu.h"

#include <QListWidget>
#include <QMenu>

CAttachmentMenu::CAttachmentMenu(QListWidget* rows) : QObject(rows), m_rows(rows)
{
    rows->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(rows, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { emit openRequested(m_rows->row(item)); });
    connect(rows, &QListWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QListWidgetItem* item = m_rows->itemAt(pos);
        Popup(item ? m_rows->row(item) : -1, m_rows->viewport()->mapToGlobal(pos));
    });
}

QMenu* CAttachmentMenu::Popup(int row, const QPoint& where)
{
    // On the first call m_menu is null and the delete does nothing.
    delete m_menu;
    m_menu = new QMenu(m_rows); // owned by the rows; replaced by the next menu
    m_menu->setObjectName(QStringLiteral("attachmentMenu"));
    QAction* open = m_menu->addAction(QStringLiteral("&Open"), this, [this, row] { emit openRequested(row); });
    QAction* saveAs
        = m_menu->addAction(QStringLiteral("Save &As…"), this, [this, row] { emit saveAsRequested(row); });
    QAction* saveAll = m_menu->addAction(QStringLiteral("Save A&ll…"), this, [this] { emit saveAllRequested(); });
    open->setEnabled(row >= 0);
    saveAs->setEnabled(row >= 0);
    saveAll->setEnabled(m_rows->count() > 0);
    m_menu->setDefaultAction(open);
    m_menu->popup(where);
    return m_menu;
}
