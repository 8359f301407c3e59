#pragma once
#include "display/EmailRow.h"
#include "display/PreviewHeaders.h"
#include "jobs/ModelTreeFrame.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <vector>

namespace cli {

// The window of orlanda-cli: status lines and message boxes go to standard error one per line, with a
// progress bar there when standard error is a terminal; the tree and the lists are kept for the commands
// to print. Questions are answered No; the snapshot choosers answer with the file the command names.
class ConsoleFrame : public jobs::ModelTreeFrame {
public:
    ConsoleFrame();

    void SetChosenFile(const QString& path) { m_chosenFile = path; }
    // The first child of the index-th root item (the folder item of the index-th file), or kNoTreeItem.
    jobs::HTreeItem FolderItem(size_t index) const;
    const std::vector<display::EmailRow>& Rows() const { return m_rows; }
    // From now on the list's rows go to sink as they come and are only counted, not kept.
    void StreamRows(std::function<void(const std::vector<display::EmailRow>&)> sink) { m_rowSink = std::move(sink); }
    const display::PreviewHeaders& Headers() const { return m_headers; }
    const QStringList& AttachmentRows() const { return m_attachmentRows; }

    void ProgressRange(int64_t lower, int64_t upper) override;
    void ProgressPos(int64_t pos) override;
    void OutputLine(const QString& line) override;
    void SetCaptionText(const QString&) override {}
    void ShowPane(jobs::OutputTab) override {}
    void NavigatePreview(const QString&) override {}
    void ShowProgressBar(bool show) override;
    void MessageBox(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    void LogDeleteAll() override {}
    void TreeReselectItem(jobs::HTreeItem) override {}
    void ListDeleteAll() override;
    void ListAppendRows(std::vector<display::EmailRow> rows) override;
    int64_t ListItemCount() override;
    int64_t ListGetItemData(int64_t row) override;
    void ListEnsureVisible(int64_t) override {}
    void ClearPreview() override;
    void SetPreviewHeaders(const display::PreviewHeaders& headers) override { m_headers = headers; }
    void AppendAttachmentRows(const QStringList& names) override { m_attachmentRows << names; }
    void RepaintPreview() override {}
    QString ChooseSnapshotToSave() override { return m_chosenFile; }
    QString ChooseSnapshotToLoad() override { return m_chosenFile; }
    void SetWaitCursor(bool) override {}

private:
    void PrintLine(const QString& text);
    void DrawBar();
    void ClearBar();

    // Jobs call in from their worker while the command waits; the lock keeps the calls whole.
    mutable std::recursive_mutex m_mutex;
    bool m_terminal;
    bool m_barShown = false;
    bool m_barDrawn = false;
    int64_t m_upper = 1000;
    int64_t m_pos = 0;
    QString m_chosenFile;
    std::vector<display::EmailRow> m_rows;
    std::function<void(const std::vector<display::EmailRow>&)> m_rowSink;
    int64_t m_rowCount = 0;
    display::PreviewHeaders m_headers;
    QStringList m_attachmentRows;
};

} // namespace cli
