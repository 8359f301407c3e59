/*
 * Starts the application object: it checks the instance guard first, then creates and shows the
 * main frame, and only after that hands it the start paths. Each refusal is reported through
 * StartResult and leaves no window behind.
 */
#include "app/CTeldoraNimbrelProjApp.h"

#include "app/AppLog_p.h"
#include "app/CMainFrame.h"
#include "platform/UserPrompts.h"

CTeldoraNimbrelProjApp::CTeldoraNimbrelProjApp(IUserPrompts& prompts) : m_prompts(prompts) {}

CTeldoraNimbrelProjApp::~CTeldoraNimbrelProjApp() = default;

app::StartResult CTeldoraNimbrelProjApp::InitInstance(const QStringList& paths)
{
    if (m_instanceGuard.AlreadyRunning()) {
        m_prompts.MessageBox(QStringLiteral("Another instance of application is already running"));
        return app::StartResult::AnotherInstance;
    }
    m_pMainFrame = std::make_unique<CMainFrame>(*this, m_prompts);
    if (!m_pMainFrame->Create()) {
        qCCritical(app::lcApp) << "the main window could not be built";
        // The reset makes MainFrame() return null after a failed build.
        m_pMainFrame.reset();
        return app::StartResult::NoWindow;
    }
    m_pMainFrame->show();
    // The paths are opened only after the window is shown.
    if (!paths.isEmpty())
        m_pMainFrame->OpenAtStart(paths);
    return app::StartResult::Started;
}
