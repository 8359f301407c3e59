/*
 * Runs the mailbox-tree calls of a windowless frame on a MailboxTreeModel guarded by one mutex.
 * Each write takes the lock itself and each read goes through ReadTree, so a worker inserting
 * items never runs at the same moment as another thread reading the model. Results come straight
 * from the model; no call touches a window.
 */
#include "jobs/ModelTreeFrame.h"

namespace jobs {

ModelTreeFrame::ModelTreeFrame()
{
    // Turned on so that checks spread as they do in the window's tree, which is what lets
    // CheckedFileNumbers report the same files here as there.
    m_tree.m_bSmartCheck = true;
}

HTreeItem ModelTreeFrame::TreeInsertItem(HTreeItem parent, const QString& text, int image, int selectedImage)
{
    std::lock_guard lock(m_treeMutex);
    return m_tree.InsertItem(parent, text, image, selectedImage);
}

void ModelTreeFrame::TreeSetItemData(HTreeItem item, int64_t data)
{
    std::lock_guard lock(m_treeMutex);
    m_tree.SetItemData(item, data);
}

void ModelTreeFrame::TreeSetCheck(HTreeItem item, bool checked)
{
    std::lock_guard lock(m_treeMutex);
    m_tree.SetCheck(item, checked);
}

void ModelTreeFrame::TreeExpand(HTreeItem item)
{
    std::lock_guard lock(m_treeMutex);
    // An unknown handle has no record, so expanding it does nothing; only the stored flag changes.
    if (CHECKTREEDATA* rec = m_tree.Record(item))
        rec->bExpanded = 1;
}

void ModelTreeFrame::TreeDeleteAllItems()
{
    std::lock_guard lock(m_treeMutex);
    m_tree.Clear();
}

HTreeItem ModelTreeFrame::TreeGetParent(HTreeItem item)
{
    return ReadTree([item](const MailboxTreeModel& tree) { return tree.Parent(item); });
}

QString ModelTreeFrame::TreeGetItemText(HTreeItem item)
{
    return ReadTree([item](const MailboxTreeModel& tree) { return tree.Text(item); });
}

int64_t ModelTreeFrame::TreeGetItemData(HTreeItem item)
{
    return ReadTree([item](const MailboxTreeModel& tree) { return tree.ItemData(item); });
}

bool ModelTreeFrame::TreeHasItems()
{
    // The tree is empty before the first insert and after TreeDeleteAllItems.
    return ReadTree([](const MailboxTreeModel& tree) { return tree.Count() > 0; });
}

std::vector<int64_t> ModelTreeFrame::CheckedFileNumbers()
{
    // The model builds the list under the lock and it is returned by value, so the caller never
    // reads the tree unlocked.
    return ReadTree([](const MailboxTreeModel& tree) { return tree.CheckedFileNumbers(); });
}

} // namespace jobs
