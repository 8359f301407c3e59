/*
 * Builds the world the export tests run in: mailbox files in a temporary folder, scanned into the
 * frame with their tree items checked, and an empty output folder. Save runs the options step and
 * then the worker, and the helpers read the output back, build mbox text, and parse CSV with an
 * outside reader.
 */
#include "tests/export/ExportFixture.h"

#include "export/SaveOutputJob.h"
#include "tests/support/ScannedMailbox.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

// outFolder is built from files, so files must be declared first, as the header does.
ExportFixture::ExportFixture() : outFolder(files.Path(QStringLiteral("out")))
{
    QDir().mkdir(outFolder);
}

void ExportFixture::AddMailbox(const QString& name, const QByteArray& bytes)
{
    // Creates the parent folders, so names like a/inbox.mbox can be written.
    QDir().mkpath(QFileInfo(files.Path(name)).path());
    const jobs::HTreeItem folderItem = AddScannedMailbox(frame, ui, files.WriteFile(name, bytes), name);
    // Checks both the returned item and its parent, so the export finds this mailbox selected.
    ui.TreeSetCheck(ui.TreeGetParent(folderItem), true);
    ui.TreeSetCheck(folderItem, true);
}

int64_t ExportFixture::Save(exports::ExportFormat format, bool hierarchy, bool singlePst)
{
    // The callback answers with these options instead of showing a dialog. No printer is passed,
    // so a PDF export cannot print.
    const std::optional<exports::ExportRequest> request = exports::OnSaveOutput(ctx, [&] {
        return std::optional<exports::ExportOptions>(exports::ExportOptions{format, outFolder, hierarchy, singlePst});
    });
    EXPECT_TRUE(request.has_value());
    // Returns -1 when OnSaveOutput refuses.
    return request ? exports::SaveOutputThread(ctx, *request, nullptr) : -1;
}

QStringList ExportFixture::Files(const QString& folder) const
{
    return QDir(QDir(outFolder).filePath(folder)).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                                             QDir::Name);
}

QByteArray ExportFixture::Read(const QString& relativePath) const
{
    QFile file(QDir(outFolder).filePath(relativePath));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relativePath.toStdString();
    return file.readAll();
}

QByteArray Mbox(const QList<QByteArray>& emails, const QByteArray& eol)
{
    QByteArray out;
    for (const QByteArray& email : emails) {
        // An eol goes between emails, so an email that already ends in a line end is followed by a
        // blank line before the next separator.
        if (!out.isEmpty())
            out += eol;
        out += "From sender@example.com Mon Jan  1 00:00:00 2024" + eol + email;
    }
    return out;
}

QList<QStringList> ParseCsv(const QString& path)
{
    // Python's csv module is an independent RFC 4180 reader; JSON carries its rows back.
    QProcess python;
    // Needs python3 at this path. utf-8-sig drops a byte order mark if there is one, and strict
    // mode fails on bad quoting, which shows up as a nonzero exit code.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import csv, json, sys\n"
                                                      "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                                                      "    print(json.dumps(list(csv.reader(f, strict=True))))\n"),
                  path});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QList<QStringList> rows;
    // Output that is empty or not JSON gives no rows.
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        rows.append(row.toVariant().toStringList());
    return rows;
}
