// Draws the main window at start, the splash over it, the window during a job, the About dialog, a previewed
// email and the attachment rows' menu into the folder given on the command line (run under a real X server
// such as Xvfb). A second argument is the visual style to draw them in.
#include "app/CMainFrame.h"
#include "app/CTeldoraNimbrelProjApp.h"
#include "platform/SettingsStore.h"
#include "tests/support/ScriptedPrompts.h"
#include "ui/controls/CCheckTreeCtrl.h"
#include "ui/controls/CTeldoraStaticViewer.h"
#include "ui/controls/CSearchBar.h"
#include "ui/controls/CTeldoraToolsTopListCtrl.h"
#include "ui/controls/PreviewScheme.h"
#include "ui/dialogs/CTeldoraAboutDlg.h"
#include "ui/panes/COutputWnd.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QDockWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

bool Shoot(const QDir& out, const char* name, int afterMs)
{
    QTest::qWait(afterMs);
    const QString path = out.filePath(QString::fromLatin1(name));
    const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    ui::RegisterPreviewScheme();
    QApplication qtApp(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> [style id]\n", argv[0]);
        return 2;
    }
    if (argc == 3)
        platform::WriteApplicationLook(QString::fromLocal8Bit(argv[2]).toInt());
    const QDir out(QString::fromLocal8Bit(argv[1]));
    CScriptedPrompts prompts;
    CTeldoraNimbrelProjApp app(prompts);
    if (app.InitInstance() != app::StartResult::Started)
        return 1;
    CMainFrame& frame = *app.MainFrame();
    bool ok = Shoot(out, "splash.png", 900);
    ok &= Shoot(out, "main-window.png", 2600);

    ok &= app.m_members.g_bProcessRunning.TryAcquire();
    frame.ShowProgressBar(true);
    frame.ProgressRange(0, 100);
    frame.ProgressPos(40);
    frame.OutputLine(QStringLiteral("Processing File: /home/user/mail/archive.mbox"));
    frame.SetCaptionText(QStringLiteral("/home/user/mail/archive.mbox"));
    ok &= Shoot(out, "main-window-busy.png", 400);
    app.m_members.g_bProcessRunning.Release();

    CTeldoraAboutDlg about(prompts, &frame);
    about.show();
    ok &= Shoot(out, "about.png", 600);
    about.close();

    // The sample mailboxes scanned as if given on the command line, then the first one listed.
    const QDir samples(QStringLiteral(ORLANDA_SOURCE_DIR "/samples"));
    QStringList paths;
    for (const QString& name : samples.entryList(QDir::Files, QDir::Name))
        paths << samples.filePath(name);
    frame.OpenAtStart(paths);
    QTest::qWaitFor([&] { return !frame.m_members.m_worker.IsAlive(); }, 10000);
    CCheckTreeCtrl* tree = frame.findChild<CCheckTreeCtrl*>();
    const std::vector<jobs::HTreeItem> files = tree->GetRootItems();
    if (!files.empty() && !tree->GetChildItems(files.front()).empty())
        frame.OnShowFolderMails(tree->GetChildItems(files.front()).front());
    QTest::qWaitFor([&] { return !frame.m_members.m_worker.IsAlive(); }, 10000);
    ok &= Shoot(out, "main-window-scanned.png", 800);

    // inbox.mbox listed and its HTML newsletter (inline logo, two attachments) previewed, in the first run's layout.
    const auto inbox = std::find_if(files.begin(), files.end(),
        [&](jobs::HTreeItem file) { return tree->GetItemText(file).endsWith(QStringLiteral("/inbox.mbox")); });
    if (inbox != files.end() && !tree->GetChildItems(*inbox).empty())
        frame.OnShowFolderMails(tree->GetChildItems(*inbox).front());
    QTest::qWaitFor([&] { return !frame.m_members.m_worker.IsAlive(); }, 10000);
    frame.OnShowMailPreview(1);
    QTest::qWaitFor([&] { return !frame.m_members.m_worker.IsAlive(); }, 10000);
    ok &= Shoot(out, "main-window-preview.png", 2500);

    QListWidget* rows = frame.OutputPane()->GetPreviewPane()->GetAttachmentList();
    if (rows->count() > 1)
        emit rows->customContextMenuRequested(rows->visualItemRect(rows->item(1)).center());
    ok &= Shoot(out, "attachment-menu.png", 600);
    if (auto* menu = rows->findChild<QMenu*>(QStringLiteral("attachmentMenu")))
        menu->close();

    // A search whose hits come from several mailboxes (indexed after the scan), sorted by date.
    const QString query = QStringLiteral("the");
    frame.SearchBar()->Field()->setText(query);
    QTest::qWaitFor([&] { return frame.OnSearch(query, false); }, 10000);
    QTest::qWait(1500); // the index runner has finished by now: search again for every hit
    frame.OnSearch(query, false);
    auto* list = frame.findChild<CTeldoraToolsTopListCtrl*>();
    QHeaderView* header = list->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(5) + 5, header->height() / 2));
    ok &= Shoot(out, "main-window-search.png", 800);
    return ok ? 0 : 1;
}
