#pragma once
#include "jobs/MailboxTreeModel.h"
#include "jobs/MainFrameInterface.h"

#include <mutex>

namespace jobs {

// The tree part of a frame without a window (the console and the test recorder): the mailbox tree is kept in a
// MailboxTreeModel that checks as the window's tree does, so every frame exports the same files. Safe to call
// from a worker while another thread reads the tree.
class ModelTreeFrame : public IMainFrame {
public:
    ModelTreeFrame();

    HTreeItem TreeInsertItem(HTreeItem parent, const QString& text, int image, int selectedImage) override;
    void TreeSetItemData(HTreeItem item, int64_t data) override;
    void TreeSetCheck(HTreeItem item, bool checked) override;
    void TreeExpand(HTreeItem item) override;
    void TreeDeleteAllItems() override;
    HTreeItem TreeGetParent(HTreeItem item) override;
    QString TreeGetItemText(HTreeItem item) override;
    int64_t TreeGetItemData(HTreeItem item) override;
    bool TreeHasItems() override;
    std::vector<int64_t> CheckedFileNumbers() override;

protected:
    // Runs read on the tree under the tree's lock and returns its result.
    template <typename F>
    auto ReadTree(F&& read) const
    {
        std::lock_guard lock(m_treeMutex);
        return read(static_cast<const MailboxTreeModel&>(m_tree));
    }

private:
    mutable std::mutex m_treeMutex;
    MailboxTreeModel m_tree;
};

} // namespace jobs
