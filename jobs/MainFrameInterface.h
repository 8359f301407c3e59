#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace jobs {

// Handle of a mailbox-tree item; 0 is "no item" and, as a parent, the tree root.
using HTreeItem = quint64;
inline constexpr HTreeItem kNoTreeItem = 0;

// The tabs of the output pane.
enum OutputTab : int { kLogViewerTab = 0, kFileViewerTab = 1 };

} // namespace jobs

// Filled by display/ (EmailRow.h, PreviewHeaders.h); the frame only passes them on.
namespace display { struct EmailRow; }
namespace display { struct PreviewHeaders; }

// Receiver of a scan's progress (the status-bar progress bar).
class IProgressNotify {
public:
    virtual ~IProgressNotify() = default;
    virtual void ProgressRange(int64_t lower, int64_t upper) = 0; // range set, position back to 0
    virtual void ProgressPos(int64_t pos) = 0;                     // 0 and negative values are ignored
};

// Everything the jobs do to the window. The main window carries each call to the UI thread and waits
// for it, so changes happen on the UI thread in the worker's order; the console and the tests
// implement it directly.
class IMainFrame : public IProgressNotify {
public:
    // Frame messages.
    virtual void OutputLine(const QString& line) = 0;        // a row of the "Log Viewer" list and a log line
    virtual void SetCaptionText(const QString& text) = 0;    // the caption bar's text
    virtual void ShowPane(jobs::OutputTab tab) = 0;                // "Log Viewer" or "File Viewer"
    virtual void NavigatePreview(const QString& file) = 0;   // the preview browser loads file, pane repainted
    virtual void ShowProgressBar(bool show) = 0;             // shows or hides the status-bar progress bar

    // Message boxes with caption kAppTitle and the information icon, owned by the main frame.
    virtual void MessageBox(const QString& text) = 0;
    virtual bool AskYesNo(const QString& text) = 0;

    // The "Log Viewer" list.
    virtual void LogDeleteAll() = 0;

    // The mailbox tree. Items are inserted after the parent's last child.
    virtual jobs::HTreeItem TreeInsertItem(jobs::HTreeItem parent, const QString& text, int image, int selectedImage) = 0;
    virtual void TreeSetItemData(jobs::HTreeItem item, int64_t data) = 0;
    virtual void TreeSetCheck(jobs::HTreeItem item, bool checked) = 0;
    virtual void TreeExpand(jobs::HTreeItem item) = 0;
    virtual void TreeDeleteAllItems() = 0;
    virtual jobs::HTreeItem TreeGetParent(jobs::HTreeItem item) = 0;
    virtual QString TreeGetItemText(jobs::HTreeItem item) = 0;
    virtual int64_t TreeGetItemData(jobs::HTreeItem item) = 0;
    virtual bool TreeHasItems() = 0;
    virtual void TreeReselectItem(jobs::HTreeItem item) = 0; // the click handling's own selection, on a refused click
    // 1-based numbers of the scanned files whose folder item is checked (a file item's check covers its
    // folder item), ascending. Called on the UI thread by the Save command.
    virtual std::vector<int64_t> CheckedFileNumbers() = 0;

    // The email list. Rows are appended in order; several rows may come in one call. The rows are taken by
    // value: a caller done with them moves them in, and they reach the list without a copy.
    virtual void ListDeleteAll() = 0;
    virtual void ListAppendRows(std::vector<display::EmailRow> rows) = 0;
    virtual int64_t ListItemCount() = 0;
    virtual int64_t ListGetItemData(int64_t row) = 0;
    virtual void ListEnsureVisible(int64_t row) = 0;

    // The preview pane.
    virtual void ClearPreview() = 0;
    virtual void SetPreviewHeaders(const display::PreviewHeaders& headers) = 0;
    virtual void AppendAttachmentRows(const QStringList& names) = 0;
    virtual void RepaintPreview() = 0;

    // Snapshot file choosers; an empty result means cancelled.
    virtual QString ChooseSnapshotToSave() = 0;
    virtual QString ChooseSnapshotToLoad() = 0;
    virtual void SetWaitCursor(bool wait) = 0;
};
