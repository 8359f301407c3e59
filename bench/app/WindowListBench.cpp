// Listing in the real main frame on the offscreen platform: scans MBOX at start, clicks its folder item and
// times the listing until the job has ended. Prints one line: rows, the seconds of scan and listing together
// (what orlanda-cli list does), each of them, the seconds the window took to start before, and peak memory.
// Run: QT_QPA_PLATFORM=offscreen orlanda_window_list_bench MBOX
#include "app/CMainFrame.h"
#include "app/CTeldoraNimbrelProjApp.h"
#include "ui/controls/CCheckTreeCtrl.h"
#include "ui/controls/CTeldoraToolsTopListCtrl.h"
#include "ui/controls/PreviewScheme.h"
#include "tests/support/ScriptedPrompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Runs the event loop until the frame has no job running. The loop sleeps between events: a loop of
// processEvents calls would spin and take a core from the listing it times.
void WaitIdle(CTeldoraNimbrelProjApp& app)
{
    CMainFrame& frame = *app.MainFrame();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!app.m_members.g_bProcessRunning.IsRunning() && !frame.m_members.m_worker.IsAlive())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ui::RegisterPreviewScheme();
    QApplication qtApp(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: orlanda_window_list_bench MBOX\n");
        return 2;
    }
    CScriptedPrompts prompts;
    CTeldoraNimbrelProjApp app(prompts);
    QElapsedTimer timer;
    timer.start();
    if (app.InitInstance({QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath()}) != app::StartResult::Started)
        return 1;
    app.MainFrame()->SetExitProcess([](int) {});
    const double start = timer.nsecsElapsed() / 1e9;
    WaitIdle(app);
    CCheckTreeCtrl* tree = app.MainFrame()->findChild<CCheckTreeCtrl*>();
    if (!tree || tree->GetRootItems().empty() || tree->GetChildItems(tree->GetRootItems().front()).empty())
        return 1;

    const double scan = timer.nsecsElapsed() / 1e9 - start;
    timer.restart();
    app.MainFrame()->OnShowFolderMails(tree->GetChildItems(tree->GetRootItems().front()).front());
    WaitIdle(app);
    const double list = timer.nsecsElapsed() / 1e9;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("window list: %lld rows, %.2f s (scan %.2f s, click to last row %.2f s; window start %.2f s), peak %ld KB\n",
        static_cast<long long>(app.MainFrame()->findChild<CTeldoraToolsTopListCtrl*>()->GetItemCount()), scan + list,
        scan, list, start, usage.ru_maxrss);
    return 0;
}
