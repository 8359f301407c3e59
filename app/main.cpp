/*
 * Builds the application object around real prompts and passes InitInstance the arguments after
 * the program name. It maps the result: Started runs the event loop, AnotherInstance exits 0,
 * anything else exits 1.
 */
#include "app/CTeldoraNimbrelProjApp.h"
#include "ui/controls/PreviewScheme.h"
#include "ui/dialogs/QtUserPrompts.h"

#include <QApplication>
#include <unistd.h>

int main(int argc, char** argv)
{
    // The web engine's sandbox refuses to start for root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ui::RegisterPreviewScheme();
    QApplication qtApp(argc, argv);
    CQtUserPrompts prompts;
    CTeldoraNimbrelProjApp theApp(prompts);
    switch (theApp.InitInstance(QApplication::arguments().mid(1))) {
    case app::StartResult::Started: return QApplication::exec();
    case app::StartResult::AnotherInstance: return 0;
    case app::StartResult::NoWindow: return 1;
    }
    return 1;
}
