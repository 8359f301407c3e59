#include "app/CTeldoraNimbrelProjApp.h"

#include "app/AppLog_p.h"
#include "app/CMainFrame.h"
#include "platform/UserPrompts.h"

CTeldoraNimbrelProjApp::CTeldoraNimbrelProjApp(IUserPrompts& prompts) : m_prompts(prompts) {}

CTeldoraNimbrelProjApp::~CTeldoraNimbrelProjApp() = default;

StartResult CTeldoraNimbrelProjApp::InitInstance(const QStringList& paths)
{
    if (m_instanceGuard.AlreadyRunning()) {
        m_prompts.MessageBox(QStringLiteral("Another instance of application is already running"));
        return StartResult::AnotherInstance;
    }
    m_pMainFrame = std::make_unique<CMainFrame>(*this, m_prompts);
    if (!m_pMainFrame->Create()) {
        qCCritical(lcApp) << "the main window could not be built";
        m_pMainFrame.reset();
        return StartResult::NoWindow;
    }
    m_pMainFrame->show();
    if (!paths.isEmpty())
        m_pMainFrame->OpenAtStart(paths);
    return StartResult::Started;
}
