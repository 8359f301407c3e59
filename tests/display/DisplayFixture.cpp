/*
 * Builds the app, frame and recording UI that the display jobs run against, and drives those jobs
 * the way a user would. AddMailbox must come first so folderItem names a tree item. ListFolder
 * runs the list handler and then its worker. Preview lists before it previews, because the preview
 * works on rows the list produced. Mbox joins email texts into one mailbox with a chosen line end.
 */
#include "tests/display/DisplayFixture.h"

#include "display/EmailListLoader.h"
#include "display/MailPreviewBuilder.h"
#include "tests/support/ScannedMailbox.h"

#include <QFile>
#include <gtest/gtest.h>

// Points the app's temp path into the test's own folder, so preview and scratch files stay inside
// it.
DisplayFixture::DisplayFixture() { app.m_strTempPath = files.Folder(); }

void DisplayFixture::AddMailbox(const QString& name, const QByteArray& bytes)
{
    folderItem = AddScannedMailbox(frame, ui, files.WriteFile(name, bytes), name);
}

int DisplayFixture::ListFolder()
{
    // The worker runs only after the handler has accepted the item; the worker's return value is
    // passed back.
    EXPECT_TRUE(display::OnShowFolderMails(ctx, folderItem));
    return display::ShowFolderMailsThread(ctx);
}

QByteArray DisplayFixture::Preview(int64_t row)
{
    ListFolder();
    EXPECT_TRUE(display::OnShowMailPreview(ctx, row));
    EXPECT_EQ(display::ShowMailPreviewThread(ctx), 1);
    // By the time the preview worker returns, it must have released the running flag.
    EXPECT_FALSE(app.g_bProcessRunning.IsRunning());
    QFile file(frame.m_strPreviewFile);
    EXPECT_TRUE(frame.m_strPreviewFile.endsWith(QStringLiteral(".mht")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QStringList DisplayFixture::Captions() const
{
    QStringList captions;
    // mid(15) drops the 15-character "SetCaptionText " prefix, leaving only the caption text.
    for (const QString& call : ui.CallsStartingWith(QStringLiteral("SetCaptionText ")))
        captions.append(call.mid(15));
    return captions;
}

QByteArray Mbox(const QStringList& emails, const QByteArray& eol)
{
    QByteArray out;
    for (const QString& email : emails) {
        // The line end goes before each separator except the first. For example, "A\n" and "B\n"
        // with CR LF give "From …\r\nA\r\n\r\nFrom …\r\nB\r\n".
        if (!out.isEmpty())
            out += eol;
        out += "From sender@example.org Mon Jan  1 10:00:00 2024" + eol;
        out += email.toUtf8().replace("\n", eol);
    }
    return out;
}
