#pragma once
#include "persist/LogFile.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "jobs/JobContext.h"

#include <QStringList>
#include <memory>

class CMainFrame;
class IUserPrompts;

namespace app {

// How the start-up ended.
enum class StartResult {
    Started,         // the window is shown
    AnotherInstance, // refused, with a box: the program should end quietly
    NoWindow,        // the main window could not be built: the program should end with an error
};

} // namespace app

// The application object: the members the jobs share, this run's log, and the start-up up to the visible window.
class CTeldoraNimbrelProjApp {
public:
    // prompts shows every box and picker (real dialogs, or a script in tests).
    explicit CTeldoraNimbrelProjApp(IUserPrompts& prompts);
    ~CTeldoraNimbrelProjApp();
    CTeldoraNimbrelProjApp(const CTeldoraNimbrelProjApp&) = delete;
    CTeldoraNimbrelProjApp& operator=(const CTeldoraNimbrelProjApp&) = delete;

    // Refuses a second instance, builds and shows the main window and opens paths (CMainFrame::OpenAtStart).
    // Unless Started, no window is left and the program should end at once.
    app::StartResult InitInstance(const QStringList& paths = {});

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }

    CAppMembers m_members;
    QString m_strLogPath;
    CLogFile m_logFile;
    int m_nVisualStyle = platform::kDefaultApplicationLook;

private:
    CSingleInstanceGuard m_instanceGuard;
    IUserPrompts& m_prompts;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};
