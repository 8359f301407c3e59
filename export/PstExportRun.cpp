/*
 * Exports mailbox files as PST. CPstRun walks the requested files in order and opens a PST per
 * file or one shared "Mailboxes" PST. It gives each mailbox its folder and adds each readable
 * email as an Outlook message. OpenPst holds the writer and the folders made so far; m_nWritten
 * and m_nInFile let a failure take back its file's emails.
 */
#include "export/PstExportRun_p.h"

#include "export/ExportEmailBytes.h"
#include "export/SafeFileName_p.h"
#include "export/SaveOutputJob.h"
#include "export/UniqueFile_p.h"
#include "outlook/MailDate.h"
#include "outlook/OutlookMessageBuilder.h"
#include "outlook/pst/PstWriter.h"
#include "scan/ScannedFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>

namespace exports {

namespace {

constexpr qsizetype kFileNameLength = 64;
constexpr qint64 kShowMilliseconds = 50;

std::u16string U16(const QString& text) { return text.toStdU16String(); }

// The folders from the common root of all exported files down to this file's folder, for "Save in folder
// hierarchy": a Thunderbird "X.sbd" folder holds the subfolders of mailbox X and is named X.
QStringList SourceFolders(const QString& root, const QString& path)
{
    // Example: root /m and path /m/Inbox.sbd/Work give "Inbox.sbd", then ["Inbox"]; the caller
    // appends "Work", so Work lands inside the Inbox folder.
    QStringList parts = QDir(root).relativeFilePath(QFileInfo(path).absolutePath()).split(u'/', Qt::SkipEmptyParts);
    // A file directly in the root yields ".", which is dropped to leave no folders.
    parts.removeAll(QStringLiteral("."));
    for (QString& part : parts)
        if (part.endsWith(QLatin1String(".sbd")))
            part.chop(4);
    return parts;
}

QString CommonRoot(const QStringList& paths)
{
    QString root = paths.isEmpty() ? QString() : QFileInfo(paths.first()).absolutePath();
    // Each path cuts the root back a folder at a time: /a/b and /a/c give /a; the added slashes
    // keep /a/bc from matching /a/b.
    for (const QString& path : paths)
        while (!root.isEmpty() && !(QFileInfo(path).absolutePath() + u'/').startsWith(root + u'/'))
            root = root.contains(u'/') ? root.left(root.lastIndexOf(u'/')) : QString();
    return root;
}

// One open .pst and the folders made in it so far, by their path of names.
struct OpenPst {
    outlook::pst::PstWriter writer;
    QString path;
    std::map<QString, std::uint32_t> folders;
    // Only these force a " (n)" suffix on a later mailbox; a folder that is merely on the way is
    // reused.
    std::set<QString> mailboxes; // paths of the folders that hold a mailbox
};

class CPstRun {
public:
    CPstRun(jobs::JobContext& ctx, const ExportRequest& request) : m_ctx(ctx), m_options(request.options)
    {
        const auto& files = m_ctx.frame.m_vecScannedFiles;
        for (const int64_t number : request.vecFileNumbers)
            if (number >= 1 && number <= static_cast<int64_t>(files.size()))
                m_entries.push_back(&files[number - 1]);
        QStringList paths;
        for (const ScannedFileEntry* entry : m_entries)
            paths << entry->strPath;
        m_root = CommonRoot(paths);
    }

    int64_t Run()
    {
        m_ctx.ui.ShowProgressBar(true);
        for (const ScannedFileEntry* entry : m_entries) {
            if (Stopped())
                break;
            // A new file is opened for each entry, or in single mode only at the start or after
            // Fail dropped the shared one.
            if (!m_pst || !m_options.bSinglePst) {
                Close();
                if (!Open(m_options.bSinglePst ? QStringLiteral("Mailboxes") : scan::FileNameFromPath(entry->strPath)))
                    break;
            }
            ExportFile(*entry);
        }
        Close();
        ReportExportEnd(m_ctx, m_nWritten, m_options.strFolder);
        return m_nWritten;
    }

private:
    bool Stopped() const { return !m_ctx.app.g_bProcessRunning.IsRunning(); }

    bool Open(const QString& name)
    {
        QString base = SafeFileNamePart(name, kFileNameLength);
        QFile file;
        // An empty safe name becomes "mailbox"; a taken name gets " (2)" and so on.
        if (!CreateUniqueFile(m_options.strFolder, base.isEmpty() ? QStringLiteral("mailbox") : base,
                              QStringLiteral(".pst"), file)) {
            m_ctx.ui.OutputLine(QStringLiteral("Could not create a PST file for %1.").arg(name));
            return false;
        }
        // m_pst is set before Create so that Fail can name and remove the new file.
        m_pst = std::make_unique<OpenPst>();
        m_nInFile = 0;
        m_pst->path = file.fileName();
        // The writer gets a duplicate descriptor because the local QFile closes its own when Open
        // returns.
        if (!m_pst->writer.Create(::dup(file.handle()), U16(name))) {
            Fail();
            return false;
        }
        return true;
    }

    void Close()
    {
        if (m_pst && !m_pst->writer.Finish())
            Fail();
        m_pst.reset();
    }

    // A file that could not be written whole is removed, and its e-mails no longer count as written.
    void Fail()
    {
        m_ctx.ui.OutputLine(QStringLiteral("Could not write %1.").arg(m_pst->path));
        QFile::remove(m_pst->path);
        // Example: 120 written in all, 30 of them in this file: 90 stay counted.
        m_nWritten -= m_nInFile;
        m_nInFile = 0;
        m_pst.reset();
    }

    // The folder for a mailbox at the end of a path of folder names. Folders on the way are shared; a
    // mailbox gets a folder of its own, named "name (2)" and so on when an earlier mailbox had its name.
    std::uint32_t MailboxFolder(const QStringList& names)
    {
        // Walks the names as one path key, e.g. "/Inbox/Work", creating each missing folder under
        // its parent; 0 is passed as the parent of the top one.
        std::uint32_t parent = 0;
        QString key;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const bool mailbox = i + 1 == names.size();
            QString shown = names[i];
            // Only the last name, the mailbox itself, is checked against earlier mailboxes: a
            // second "Work" under "Inbox" becomes "Work (2)".
            for (int n = 2; mailbox && m_pst->mailboxes.count(key + u'/' + shown); ++n)
                shown = QStringLiteral("%1 (%2)").arg(names[i]).arg(n);
            key += u'/' + shown;
            auto found = m_pst->folders.find(key);
            if (found == m_pst->folders.end())
                found = m_pst->folders.emplace(key, m_pst->writer.AddFolder(U16(shown), parent)).first;
            parent = found->second;
        }
        m_pst->mailboxes.insert(key);
        return parent;
    }

    void ExportFile(const ScannedFileEntry& entry)
    {
        const QString name = scan::FileNameFromPath(entry.strPath);
        m_ctx.ui.OutputLine(QStringLiteral("Saving emails of %1.").arg(name));
        QStringList names = m_options.bHierarchy ? SourceFolders(m_root, entry.strPath) : QStringList();
        names << name;
        const std::uint32_t folder = MailboxFolder(names);
        // The mailbox file's modification time stands in as the sent time when an email has no
        // usable date.
        const std::int64_t fileTime =
            outlook::FileTimeFromUnixMilliseconds(QFileInfo(entry.strPath).lastModified().toMSecsSinceEpoch());
        // offsets has one more entry than there are emails: 4 offsets give 3 emails, an empty list
        // 0.
        const int64_t count = std::max<int64_t>(0, static_cast<int64_t>(entry.pScanner->m_offsets.size()) - 1);
        m_ctx.ui.ProgressRange(0, count);
        m_shown.start();
        int64_t i = 0;
        for (; i < count && m_pst && !Stopped(); ++i) {
            QByteArray bytes;
            if (!ReadExportEmail(entry, i, bytes)) {
                m_ctx.ui.OutputLine(QStringLiteral("Could not save email %1 of %2.").arg(i + 1).arg(name));
                // Reported and skipped; it neither counts nor stops the file.
                continue;
            }
            if (!m_pst->writer.AddMessage(folder, outlook::BuildOutlookMessage(std::string_view(bytes.constData(), bytes.size()), fileTime))) {
                Fail();
                break;
            }
            ++m_nWritten;
            ++m_nInFile;
            if (i == 0 || m_shown.elapsed() >= kShowMilliseconds)
                ShowCount(name, i + 1, count);
        }
        // i is the number handled before the loop ended, so a Stop or failure shows where it
        // stopped.
        ShowCount(name, i, count);
    }

    void ShowCount(const QString& name, int64_t done, int64_t count)
    {
        m_ctx.ui.ProgressPos(done);
        m_ctx.ui.SetCaptionText(QStringLiteral("%1 [%2 / %3]").arg(name).arg(done).arg(count));
        m_shown.restart();
    }

    jobs::JobContext& m_ctx;
    const ExportOptions m_options;
    std::vector<const ScannedFileEntry*> m_entries;
    QString m_root;
    std::unique_ptr<OpenPst> m_pst;
    QElapsedTimer m_shown;
    int64_t m_nWritten = 0;
    int64_t m_nInFile = 0;
};

} // namespace

int64_t SavePstOutput(jobs::JobContext& ctx, const ExportRequest& request) { return CPstRun(ctx, request).Run(); }

} // namespace exports
