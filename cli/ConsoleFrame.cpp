/*
 * Implements the console frame that jobs report to. Progress calls draw a text bar on standard
 * error, and each printed line first erases the bar and then redraws it so the two never mix. List
 * calls either keep rows or pass them to a sink. All shared state is changed under one recursive
 * mutex because jobs call in from their worker thread.
 */
#include "cli/ConsoleFrame.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace cli {

namespace {
constexpr int kBarWidth = 40;
} // namespace

// The bar is drawn only when standard error is a terminal; redirected output gets plain lines
// only.
ConsoleFrame::ConsoleFrame() : m_terminal(::isatty(STDERR_FILENO) == 1) {}

jobs::HTreeItem ConsoleFrame::FolderItem(size_t index) const
{
    // By row, not by a copy of the children: printing a scan of n files stays linear.
    return ReadTree([index](const jobs::MailboxTreeModel& tree) { return tree.Child(tree.Child(jobs::kNoTreeItem, index), 0); });
}

void ConsoleFrame::ProgressRange(int64_t, int64_t upper)
{
    std::lock_guard lock(m_mutex);
    // lower is ignored and upper is kept at 1 or more, so the divisions in DrawBar never divide by
    // zero.
    m_upper = upper > 0 ? upper : 1;
    m_pos = 0;
    DrawBar();
}

void ConsoleFrame::ProgressPos(int64_t pos)
{
    std::lock_guard lock(m_mutex);
    // Non-positive positions leave the last position and the drawn bar as they are.
    if (pos <= 0)
        return;
    m_pos = pos;
    DrawBar();
}

void ConsoleFrame::OutputLine(const QString& line) { PrintLine(line); }
void ConsoleFrame::MessageBox(const QString& text) { PrintLine(text); }

bool ConsoleFrame::AskYesNo(const QString& text)
{
    // The question is echoed with its fixed answer, so the log shows what was declined.
    PrintLine(text + QStringLiteral(" No"));
    return false;
}

void ConsoleFrame::ShowProgressBar(bool show)
{
    std::lock_guard lock(m_mutex);
    m_barShown = show;
    if (show)
        DrawBar();
    else
        ClearBar();
}


void ConsoleFrame::ListDeleteAll()
{
    std::lock_guard lock(m_mutex);
    m_rows.clear();
    m_rowCount = 0;
}

void ConsoleFrame::ListAppendRows(std::vector<display::EmailRow> rows)
{
    std::lock_guard lock(m_mutex);
    // The count grows even when rows are streamed, so ListItemCount covers every row while m_rows
    // stays empty.
    m_rowCount += int64_t(rows.size());
    if (m_rowSink)
        m_rowSink(rows);
    else
        m_rows.insert(m_rows.end(), rows.begin(), rows.end());
}

int64_t ConsoleFrame::ListItemCount()
{
    std::lock_guard lock(m_mutex);
    return m_rowCount;
}

int64_t ConsoleFrame::ListGetItemData(int64_t row)
{
    std::lock_guard lock(m_mutex);
    // Gives -1 for any row not kept, which is every row once a sink streams them.
    return row >= 0 && row < int64_t(m_rows.size()) ? m_rows[size_t(row)].nItemData : -1;
}

void ConsoleFrame::ClearPreview()
{
    std::lock_guard lock(m_mutex);
    m_headers = display::PreviewHeaders{};
    m_attachmentRows.clear();
}

void ConsoleFrame::PrintLine(const QString& text)
{
    std::lock_guard lock(m_mutex);
    ClearBar();
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    DrawBar();
}

void ConsoleFrame::DrawBar()
{
    if (!m_terminal || !m_barShown)
        return;
    // With m_upper 200 and m_pos 50, filled is 50*40/200 = 10 of 40 marks and the percentage shown
    // is 25%.
    const int64_t pos = std::clamp<int64_t>(m_pos, 0, m_upper);
    const int filled = int(pos * kBarWidth / m_upper);
    std::fprintf(stderr, "\r[%s%s] %3d%%", QByteArray(filled, '#').constData(),
                 QByteArray(kBarWidth - filled, ' ').constData(), int(pos * 100 / m_upper));
    std::fflush(stderr);
    m_barDrawn = true;
}

void ConsoleFrame::ClearBar()
{
    if (!m_barDrawn)
        return;
    // Overwrites one more column than the drawn bar's 47 characters, then returns to the start of
    // the line.
    std::fprintf(stderr, "\r%*s\r", kBarWidth + 8, "");
    m_barDrawn = false;
}

} // namespace cli
