/*
 * Connects the tree and the email list to the frame's actions. Enter on a tree item that has a
 * parent lists it. A key that moves the list's current row restarts a single-shot timer, and only
 * when the timer fires does the preview run. While isBusy holds, it retries every kRestMs.
 */
#include "app/CKeyboardNavigation.h"

#include "ui/controls/CCheckTreeCtrl.h"
#include "ui/controls/CTeldoraToolsTopListCtrl.h"

#include <QAbstractItemModel>
#include <QKeyEvent>

CKeyboardNavigation::CKeyboardNavigation(CCheckTreeCtrl* tree, CTeldoraToolsTopListCtrl* list, Actions actions)
    : QObject(list), m_tree(tree), m_actions(std::move(actions))
{
    m_rest.setSingleShot(true);
    m_rest.setInterval(kRestMs);
    connect(&m_rest, &QTimer::timeout, this, &CKeyboardNavigation::PreviewWhenIdle);
    connect(list, &CTeldoraToolsTopListCtrl::mailListKey, this, &CKeyboardNavigation::OnListKey);
    connect(list, &CTeldoraToolsTopListCtrl::showMailPreview, this, [this](int64_t row) {
        m_nLastRow = row; // a click previews by itself
        m_rest.stop();
    });
    // After a reset, any row counts as new again, so the same row number previews.
    connect(list->model(), &QAbstractItemModel::modelReset, this, [this] { m_nLastRow = -1; });
    tree->installEventFilter(this);
}

bool CKeyboardNavigation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_tree || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    const jobs::HTreeItem item = m_tree->GetSelectedItem();
    if (item == jobs::kNoTreeItem || m_tree->GetParentItem(item) == jobs::kNoTreeItem)
        return false; // a file item: nothing to list
    m_actions.listFolder(item);
    return true;
}

void CKeyboardNavigation::OnListKey(int64_t row)
{
    // A row already previewed, or left current by a click, is not requested again; a negative row
    // means no row.
    if (row < 0 || row == m_nLastRow)
        return;
    m_nLastRow = row;
    m_nWantedRow = row;
    m_rest.start();
}

void CKeyboardNavigation::PreviewWhenIdle()
{
    // The timer is restarted instead of refusing, so the latest wanted row is previewed once the
    // job ends.
    if (m_actions.isBusy()) {
        m_rest.start();
        return;
    }
    m_actions.previewRow(m_nWantedRow);
}
