// Listing in the real main frame on the offscreen platform: scans MBOX at start, clicks its folder item and
// times the listing until the job has ended. Prints one line: rows, seconds, peak memory.
// Run: QT_QPA_PLATFORM=offscreen orlanda_window_list_bench MBOX
#include "app/CMainFrame.h"
#include "app/CTeldoraNimbrelProjApp.h"
#include "ui/controls/CCheckTreeCtrl.h"
#include "ui/controls/CTeldoraToolsTopListCtrl.h"
#include "ui/controls/PreviewScheme.h"
#include "tests/support/ScriptedPrompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Runs the event loop until the frame has no job running.
void WaitIdle(CTeldoraNimbrelProjApp& app)
{
    CMainFrame& frame = *app.MainFrame();
    do
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    while (app.m_members.g_bProcessRunning.IsRunning() || frame.m_members.m_worker.IsAlive());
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
    if (app.InitInstance({QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath()}) != app::StartResult::Started)
        return 1;
    app.MainFrame()->SetExitProcess([](int) {});
    WaitIdle(app);
    CCheckTreeCtrl* tree = app.MainFrame()->findChild<CCheckTreeCtrl*>();
    if (!tree || tree->GetRootItems().empty() || tree->GetChildItems(tree->GetRootItems().front()).empty())
        return 1;

    QElapsedTimer timer;
    timer.start();
    app.MainFrame()->OnShowFolderMails(tree->GetChildItems(tree->GetRootItems().front()).front());
    WaitIdle(app);
    const double seconds = timer.nsecsElapsed() / 1e9;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("window list: %lld rows, %.2f s, peak %ld KB\n",
        static_cast<long long>(app.MainFrame()->findChild<CTeldoraToolsTopListCtrl*>()->GetItemCount()), seconds,
        usage.ru_maxrss);
    return 0;
}
