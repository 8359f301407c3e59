/*
 * A test frame that records each UI call as one text line, a call name followed by its arguments,
 * into a list guarded by a mutex. A test can read the list after the worker thread ends, or react
 * mid-job through onCall. Answers for AskYesNo and the snapshot choosers come from queues filled
 * beforehand. Tree calls are forwarded to ModelTreeFrame first, so Children and Item can read the
 * tree back. List rows are kept for Rows, ListItemCount and ListGetItemData.
 */
#include "tests/support/RecordingFrame.h"

void RecordingFrame::QueueAnswer(bool yes)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(yes);
}

void RecordingFrame::QueueChosenFile(const QString& path)
{
    std::lock_guard lock(m_mutex);
    m_chosenFiles.push_back(path);
}

// Returns a copy taken under the lock, so callers can go through it without holding the lock.
QStringList RecordingFrame::Calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

// Filters a copy of the calls, so prefix matching happens outside the lock.
QStringList RecordingFrame::CallsStartingWith(const QString& prefix) const
{
    QStringList found;
    for (const QString& call : Calls())
        if (call.startsWith(prefix))
            found << call;
    return found;
}

// Gives the text of each OutputLine call without its prefix, in order.
QStringList RecordingFrame::OutputLines() const
{
    const QString prefix = QStringLiteral("OutputLine ");
    QStringList lines;
    for (const QString& call : CallsStartingWith(prefix))
        lines << call.mid(prefix.size());
    return lines;
}

std::vector<jobs::HTreeItem> RecordingFrame::Children(jobs::HTreeItem parent) const
{
    return ReadTree([parent](const jobs::MailboxTreeModel& tree) { return tree.Children(parent); });
}

RecordingFrame::TreeItem RecordingFrame::Item(jobs::HTreeItem item) const
{
    // A handle not in the tree gives a default TreeItem rather than failing.
    return ReadTree([item](const jobs::MailboxTreeModel& tree) {
        const CHECKTREEDATA* rec = tree.Record(item);
        if (!rec)
            return TreeItem{};
        const QModelIndex index = tree.IndexOf(item);
        return TreeItem{tree.Parent(item), tree.Text(item), index.data(jobs::MailboxTreeModel::ImageRole).toInt(),
                        index.data(jobs::MailboxTreeModel::SelectedImageRole).toInt(), tree.ItemData(item),
                        rec->bChecked != 0, rec->bExpanded != 0};
    });
}

std::vector<display::EmailRow> RecordingFrame::Rows() const
{
    std::lock_guard lock(m_mutex);
    return m_rows;
}

// The lock is released before onCall runs, so the callback can call Calls or other members that
// lock m_mutex; with a std::mutex that would otherwise deadlock.
void RecordingFrame::Record(const QString& call)
{
    {
        std::lock_guard lock(m_mutex);
        m_calls << call;
    }
    if (onCall)
        onCall(call);
}

// An empty queue gives an empty path.
QString RecordingFrame::NextChosenFile()
{
    std::lock_guard lock(m_mutex);
    if (m_chosenFiles.empty())
        return QString();
    QString path = m_chosenFiles.front();
    m_chosenFiles.pop_front();
    return path;
}

void RecordingFrame::ProgressRange(int64_t lower, int64_t upper)
{
    Record(QStringLiteral("ProgressRange %1 %2").arg(lower).arg(upper));
}

void RecordingFrame::ProgressPos(int64_t pos) { Record(QStringLiteral("ProgressPos %1").arg(pos)); }
void RecordingFrame::OutputLine(const QString& line) { Record(QStringLiteral("OutputLine ") + line); }
void RecordingFrame::SetCaptionText(const QString& text) { Record(QStringLiteral("SetCaptionText ") + text); }
void RecordingFrame::ShowPane(jobs::OutputTab tab) { Record(QStringLiteral("ShowPane %1").arg(tab)); }
void RecordingFrame::NavigatePreview(const QString& file) { Record(QStringLiteral("NavigatePreview ") + file); }
void RecordingFrame::ShowProgressBar(bool show) { Record(QStringLiteral("ShowProgressBar %1").arg(show)); }
void RecordingFrame::MessageBox(const QString& text) { Record(QStringLiteral("MessageBox ") + text); }

// With no answer queued the answer is no. The answer is taken before the call is recorded, so
// onCall sees the queue already updated.
bool RecordingFrame::AskYesNo(const QString& text)
{
    bool yes = false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_answers.empty()) {
            yes = m_answers.front();
            m_answers.pop_front();
        }
    }
    Record(QStringLiteral("AskYesNo ") + text);
    return yes;
}

void RecordingFrame::LogDeleteAll() { Record(QStringLiteral("LogDeleteAll")); }

jobs::HTreeItem RecordingFrame::TreeInsertItem(jobs::HTreeItem parent, const QString& text, int image, int selectedImage)
{
    // The base inserts first, so by the time onCall sees the record the item is already in the
    // model; the handle comes from the base.
    const jobs::HTreeItem handle = jobs::ModelTreeFrame::TreeInsertItem(parent, text, image, selectedImage);
    Record(QStringLiteral("TreeInsertItem %1 %2 %3 %4").arg(parent).arg(text).arg(image).arg(selectedImage));
    return handle;
}

void RecordingFrame::TreeSetItemData(jobs::HTreeItem item, int64_t data)
{
    jobs::ModelTreeFrame::TreeSetItemData(item, data);
    Record(QStringLiteral("TreeSetItemData %1 %2").arg(item).arg(data));
}

void RecordingFrame::TreeSetCheck(jobs::HTreeItem item, bool checked)
{
    jobs::ModelTreeFrame::TreeSetCheck(item, checked);
    Record(QStringLiteral("TreeSetCheck %1 %2").arg(item).arg(checked));
}

void RecordingFrame::TreeExpand(jobs::HTreeItem item)
{
    jobs::ModelTreeFrame::TreeExpand(item);
    Record(QStringLiteral("TreeExpand %1").arg(item));
}

void RecordingFrame::TreeDeleteAllItems()
{
    jobs::ModelTreeFrame::TreeDeleteAllItems();
    Record(QStringLiteral("TreeDeleteAllItems"));
}

// Only recorded; the model is not asked to select anything.
void RecordingFrame::TreeReselectItem(jobs::HTreeItem item) { Record(QStringLiteral("TreeReselectItem %1").arg(item)); }

void RecordingFrame::ListDeleteAll()
{
    {
        std::lock_guard lock(m_mutex);
        // Rows are cleared under the lock; the call is recorded after the lock is released, as in
        // Record.
        m_rows.clear();
    }
    Record(QStringLiteral("ListDeleteAll"));
}

void RecordingFrame::ListAppendRows(std::vector<display::EmailRow> rows)
{
    {
        std::lock_guard lock(m_mutex);
        m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    }
    // The recorded count is the size of this batch, not the new total.
    Record(QStringLiteral("ListAppendRows %1").arg(rows.size()));
}

int64_t RecordingFrame::ListItemCount()
{
    std::lock_guard lock(m_mutex);
    return int64_t(m_rows.size());
}

int64_t RecordingFrame::ListGetItemData(int64_t row)
{
    std::lock_guard lock(m_mutex);
    // A row outside the kept rows gives -1.
    return row >= 0 && row < int64_t(m_rows.size()) ? m_rows[size_t(row)].nItemData : -1;
}

void RecordingFrame::ListEnsureVisible(int64_t row) { Record(QStringLiteral("ListEnsureVisible %1").arg(row)); }
void RecordingFrame::ClearPreview() { Record(QStringLiteral("ClearPreview")); }

void RecordingFrame::SetPreviewHeaders(const display::PreviewHeaders& h)
{
    // The four headers are joined by '|' in the order subject, from, to, date.
    Record(QStringLiteral("SetPreviewHeaders %1|%2|%3|%4").arg(h.strSubject, h.strFrom, h.strTo, h.strDate));
}

void RecordingFrame::AppendAttachmentRows(const QStringList& names)
{
    Record(QStringLiteral("AppendAttachmentRows ") + names.join(u'|'));
}

void RecordingFrame::RepaintPreview() { Record(QStringLiteral("RepaintPreview")); }

QString RecordingFrame::ChooseSnapshotToSave()
{
    // The path is recorded even when the queue was empty and the path is empty.
    const QString path = NextChosenFile();
    Record(QStringLiteral("ChooseSnapshotToSave ") + path);
    return path;
}

QString RecordingFrame::ChooseSnapshotToLoad()
{
    const QString path = NextChosenFile();
    Record(QStringLiteral("ChooseSnapshotToLoad ") + path);
    return path;
}

void RecordingFrame::SetWaitCursor(bool wait) { Record(QStringLiteral("SetWaitCursor %1").arg(wait)); }
