/*
 * Runs jobs from the command line against one set of application and frame members, a console
 * frame and a job context that ties them together. Scan starts the same scan job the window starts
 * and joins its worker, so once it returns the scanned-file list and the mailbox tree are
 * complete. PrintScannedFiles then reports that list, and Fail is the shared error exit used by
 * every command.
 */
#include "cli/CliSession.h"

#include "cli/JsonText.h"
#include "scan/ScanJob.h"
#include "scan/ScannedFiles.h"

#include <QDir>
#include <cstdio>

namespace cli {

// The temporary path is set before any job can run, so job files land in the folder that
// QTemporaryDir removes.
CliSession::CliSession() { m_app.m_strTempPath = m_tempBase.path(); }

QString CliSession::AbsolutePath(const QString& file) { return QDir::current().absoluteFilePath(file); }

bool CliSession::Scan(const QStringList& paths)
{
    // A refused command returns before the paths are stored or a worker is started.
    if (!scan::BeginOpenCommand(m_ctx))
        return false;
    m_app.m_vecMboxFiles = paths;
    scan::StartScanFiles(m_ctx);
    // Waiting here is what lets callers read m_vecScannedFiles as soon as Scan returns.
    m_frameMembers.m_worker.Join();
    return true;
}

bool CliSession::PrintScannedFiles()
{
    bool allOpened = true;
    const auto& entries = m_frameMembers.m_vecScannedFiles;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ScannedFileEntry& entry = entries[i];
        const bool opened = entry.pScanner->IsOpen();
        const jobs::HTreeItem folder = m_frame.FolderItem(i);
        // label is null when the file got no folder item. count comes from MessageCount over the
        // offsets, and the raw offsets follow it.
        QByteArray line = "{\"path\":" + JsonString(entry.strPath) + ",\"isImm\":" + (entry.bIsImm ? "1" : "0")
            + ",\"hasAttachments\":" + (entry.bHasAttachments ? "1" : "0") + ",\"opened\":" + (opened ? "true" : "false")
            + ",\"label\":" + (folder == jobs::kNoTreeItem ? QByteArray("null") : JsonString(m_frame.TreeGetItemText(folder)))
            + ",\"count\":" + QByteArray::number(quint64(scan::MessageCount(entry.pScanner->m_offsets))) + ",\"offsets\":[";
        for (size_t k = 0; k < entry.pScanner->m_offsets.size(); ++k)
            line += (k ? "," : "") + QByteArray::number(quint64(entry.pScanner->m_offsets[k]));
        std::fprintf(stdout, "%s]}\n", line.constData());
        // Failures do not stop the loop, so every scanned file still gets its line.
        allOpened = allOpened && opened;
    }
    std::fflush(stdout);
    return allOpened;
}

int Fail(int status, const QString& reason)
{
    std::fprintf(stderr, "orlanda-cli: %s\n", reason.toLocal8Bit().constData());
    return status;
}

} // namespace cli
