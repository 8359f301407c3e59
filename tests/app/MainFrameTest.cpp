/*
 * Drives the application's main window through its frame interface and checks what the user would
 * see: progress bar bounds and layout, caption, log output on screen and in the UTF-16 log file,
 * busy-state refusals, help, visual styles and their contrast, key tips and the close sequence.
 * init builds a fresh app with scripted prompts before every test and swaps the process exit for a
 * lambda that records the status in m_nExitStatus. cleanup destroys the app before the prompts it
 * was given. Tests that change the visual style set it back to the default, because the chosen
 * look is read back from stored settings.
 */
#include "app/CMainFrame.h"
#include "app/CMyCaptionBar.h"
#include "app/CRibbonBar.h"
#include "app/CRibbonStatusBarCls.h"
#include "app/CTeldoraNimbrelProjApp.h"
#include "app/FrameCommands.h"
#include "app/VisualStyle.h"
#include "jobs/ProcessGuard.h"
#include "tests/support/ScriptedPrompts.h"
#include "platform/TempFolder.h"
#include "scan/ScannedFileEntry.h"
#include "ui/controls/CTeldoraListCtrl.h"
#include "ui/controls/ColourContrast.h"
#include "ui/controls/PreviewScheme.h"
#include "ui/panes/COutputWnd.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyleOption>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <memory>
#include <thread>

namespace {

// Returns the last non-empty line of a UTF-16 log with CR LF line ends, or an empty string if the
// file can't be opened. The empty entries removed below come from the final CR LF.
QString LastLogLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    // Dividing the byte count by 2 drops an odd trailing byte.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.isEmpty() ? QString() : lines.last();
}

// Counts pixels whose colour matches exactly. rgb() reports both sides as opaque, so only the
// colour channels are compared.
int CountPixels(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
    }
    return count;
}

} // namespace

class MainFrameTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void progressBarKeepsWholeBoundsAndIgnoresNonPositivePositions();
    void progressBarGeometryFollowsTheStatusBar();
    void captionOutputLineAndPane();
    void workerCallsArriveInOrder();
    void stopIsEnabledOnlyWhileBusy();
    void busyRefusesEveryJobAndTheClose();
    void helpOpensTheShippedPage();
    void visualStyleIsAppliedAndStored();
    void styleChooserAppliesAndMarksEveryStyle();
    void altShowsKeyTipsWhoseLetterRunsTheCommand();
    void everyStyleKeepsTextAndCheckBoxOutlinesReadable();
    void closeAnsweredNoKeepsEverything();
    void closeSequenceRemovesTempFolderLogsAndExits255();
    void secondInstanceIsRefusedWithoutWindow();

private:
    CMainFrame& Frame() { return *m_app->MainFrame(); }
    // The tests set this busy flag directly with TryAcquire and Release instead of running a job.
    int Busy() const { return m_app->m_members.g_bProcessRunning.IsRunning(); }

    std::unique_ptr<CScriptedPrompts> m_prompts;
    std::unique_ptr<CTeldoraNimbrelProjApp> m_app;
    // -1 means the frame has not asked to exit; the lambda set in init overwrites it with the
    // status it is given.
    int m_nExitStatus = -1;
};

void MainFrameTest::init()
{
    m_prompts = std::make_unique<CScriptedPrompts>();
    m_app = std::make_unique<CTeldoraNimbrelProjApp>(*m_prompts);
    QVERIFY(m_app->InitInstance() == app::StartResult::Started);
    m_nExitStatus = -1;
    // The frame calls this in place of ending the process, so close tests can read the exit status
    // and carry on.
    Frame().SetExitProcess([this](int status) { m_nExitStatus = status; });
}

void MainFrameTest::cleanup()
{
    m_app.reset();
    // The app goes first because it was constructed with a reference to the prompts.
    m_prompts.reset();
}

void MainFrameTest::progressBarKeepsWholeBoundsAndIgnoresNonPositivePositions()
{
    QProgressBar* bar = Frame().StatusBar()->ProgressBar();
    Frame().ProgressRange(0, 1000);
    QCOMPARE(bar->value(), 0);
    Frame().ProgressPos(400);
    QCOMPARE(bar->value(), 400);
    // Zero and negative positions are ignored, so the bar keeps 400.
    Frame().ProgressPos(0);
    Frame().ProgressPos(-7);
    QCOMPARE(bar->value(), 400);
    // More than 65,535 emails: the bounds must not wrap to their low 16 bits.
    Frame().ProgressRange(0, 200000);
    QCOMPARE(bar->maximum(), 200000);
    // A new range starts the bar over at 0 even though the old 400 lies inside it.
    QCOMPARE(bar->value(), 0);
    Frame().ProgressPos(150000);
    QCOMPARE(bar->value(), 150000);
    // A position past the maximum is clamped to it, so 300000 shows as 200000.
    Frame().ProgressPos(300000);
    QCOMPARE(bar->value(), 200000);
}

void MainFrameTest::progressBarGeometryFollowsTheStatusBar()
{
    CRibbonStatusBarCls* status = Frame().StatusBar();
    QVERIFY(!status->ProgressBar()->isVisible());
    for (int width : {1280, 900}) {
        status->resize(width, status->height());
        // The bar starts 250 px in and 3 px down, is 17 px high and leaves 310 px on the right:
        // 720 px wide at 1280, 340 px at 900.
        QCOMPARE(status->ProgressBar()->geometry(), QRect(250, 3, width - 560, 17));
    }
    QCOMPARE(status->contextMenuPolicy(), Qt::PreventContextMenu);
}

void MainFrameTest::captionOutputLineAndPane()
{
    QCOMPARE(Frame().CaptionBar()->Text(), QStringLiteral("Select Mbox file to continue the conversion process."));
    // The path contains angle brackets, and the caption must keep the text exactly as given.
    Frame().SetCaptionText(QStringLiteral("/mail/<archive>.mbox"));
    QCOMPARE(Frame().CaptionBar()->Text(), QStringLiteral("/mail/<archive>.mbox"));

    // The non-ASCII letter checks that the log file holds UTF-16 text.
    const QString line = QStringLiteral("Processing File: /mail/Ärchiv.mbox");
    Frame().OutputLine(line);
    CTeldoraListCtrl* log = Frame().OutputPane()->GetLogList();
    QCOMPARE(log->GetItemText(log->GetItemCount() - 1), line);
    QVERIFY(m_app->m_strLogPath.startsWith(QDir::homePath() + QStringLiteral("/Desktop/")));
    QFile file(m_app->m_strLogPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file must end with the line's UTF-16 code units in host byte order, followed by CR and
    // LF as two-byte little-endian units.
    QByteArray expected(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
    expected.append("\r\0\n\0", 4);
    QVERIFY(file.readAll().endsWith(expected));

    QTabWidget* tabs = Frame().OutputPane()->GetTabs();
    // kFileViewerTab selects tab index 1 and kLogViewerTab index 0.
    Frame().ShowPane(jobs::kFileViewerTab);
    QCOMPARE(tabs->currentIndex(), 1);
    Frame().ShowPane(jobs::kLogViewerTab);
    QCOMPARE(tabs->currentIndex(), 0);
}

void MainFrameTest::workerCallsArriveInOrder()
{
    constexpr int kLines = 40;
    std::atomic<bool> done{false};
    jobs::HTreeItem file = jobs::kNoTreeItem, folder = jobs::kNoTreeItem, parentSeen = jobs::kNoTreeItem;
    // A worker thread calls the frame directly. The calls must reach the GUI in the order made,
    // and TreeInsertItem and TreeGetParent must hand real item handles back to the worker.
    std::thread worker([&] {
        file = Frame().TreeInsertItem(jobs::kNoTreeItem, QStringLiteral("a.mbox"), 0, 0);
        folder = Frame().TreeInsertItem(file, QStringLiteral("a.mbox (3)"), 1, 1);
        parentSeen = Frame().TreeGetParent(folder);
        for (int i = 0; i < kLines; ++i) {
            Frame().OutputLine(QString::number(i));
            Frame().ProgressPos(i + 1);
        }
        done = true;
    });
    // The range is set on the GUI thread before the event loop runs, so the positions the worker
    // posts are applied against it.
    Frame().ProgressRange(0, kLines);
    // QTRY_VERIFY processes events while it waits, which lets calls the worker hands to the GUI
    // thread run before join.
    QTRY_VERIFY(done.load());
    worker.join();
    QVERIFY(file != jobs::kNoTreeItem);
    QCOMPARE(parentSeen, file);
    CTeldoraListCtrl* log = Frame().OutputPane()->GetLogList();
    // The last 40 rows must read 0 to 39 in order. Counting from the end skips any rows written
    // earlier.
    const int first = log->GetItemCount() - kLines;
    for (int i = 0; i < kLines; ++i)
        QCOMPARE(log->GetItemText(first + i), QString::number(i));
    QTRY_COMPARE(Frame().StatusBar()->ProgressBar()->value(), kLines); // positions are posted, not waited for
}

void MainFrameTest::stopIsEnabledOnlyWhileBusy()
{
    // Stop must be enabled only while the busy flag is held. QTRY waits for the buttons to update
    // rather than expecting an immediate change.
    QToolButton* stop = Frame().Ribbon()->Button(app::kCmdStop);
    QVERIFY(!stop->isEnabled());
    QVERIFY(Frame().Ribbon()->Button(app::kCmdOpen)->isEnabled());
    QVERIFY(m_app->m_members.g_bProcessRunning.TryAcquire());
    QTRY_VERIFY(stop->isEnabled());
    m_app->m_members.g_bProcessRunning.Release();
    QTRY_VERIFY(!stop->isEnabled());
}

void MainFrameTest::busyRefusesEveryJobAndTheClose()
{
    // With the busy flag held by hand, every job command, both show calls and the close must be
    // refused.
    QVERIFY(m_app->m_members.g_bProcessRunning.TryAcquire());
    const QString caption = Frame().CaptionBar()->Text();
    const int commands[] = {app::kCmdOpen, app::kCmdSave, app::kCmdLoadSnapshot, app::kCmdSaveSnapshot, app::kCmdHelp, app::kCmdAbout};
    for (int command : commands)
        Frame().OnCommand(command);
    QVERIFY(!Frame().OnShowFolderMails(1));
    QVERIFY(!Frame().OnShowMailPreview(0));
    // Six commands plus the two show calls give eight prompts, all with the refusal text.
    QCOMPARE(m_prompts->Shown(), QStringList(std::size(commands) + 2, jobs::BusyFlag::RefusalText()));
    Frame().close();
    // Close shows its own message instead of the refusal text. The flag, exit status, window,
    // caption and file list stay as they were.
    QCOMPARE(m_prompts->Shown().last(), QStringLiteral("Please stop the running process to close the application."));
    QCOMPARE(Busy(), 1);
    QCOMPARE(m_nExitStatus, -1);
    QVERIFY(Frame().isVisible());
    QVERIFY(m_prompts->OpenedUrls().isEmpty());
    QCOMPARE(Frame().CaptionBar()->Text(), caption);
    QVERIFY(m_app->m_members.m_vecMboxFiles.isEmpty());
}

void MainFrameTest::helpOpensTheShippedPage()
{
    Frame().OnCommand(app::kCmdHelp);
    QCOMPARE(m_prompts->OpenedUrls().size(), 1);
    QFile page(QUrl(m_prompts->OpenedUrls().first()).toLocalFile());
    QVERIFY(page.open(QIODevice::ReadOnly));
    QVERIFY(page.readAll().contains("how it works"));
}

void MainFrameTest::visualStyleIsAppliedAndStored()
{
    // 216 and 215 are style ids with different window colours. The choice must reach the app
    // member, the stored settings and the application palette.
    Frame().OnApplicationLook(216);
    QCOMPARE(m_app->m_nVisualStyle, 216);
    QCOMPARE(platform::ReadApplicationLook(), 216);
    QCOMPARE(QApplication::palette().color(QPalette::Window), app::VisualStylePalette(216).color(QPalette::Window));
    QVERIFY(app::VisualStylePalette(216).color(QPalette::Window) != app::VisualStylePalette(215).color(QPalette::Window));
    // Restores the default look so the next test reads the same stored style.
    Frame().OnApplicationLook(platform::kDefaultApplicationLook);
}

void MainFrameTest::styleChooserAppliesAndMarksEveryStyle()
{
    const QList<QAction*> styles = Frame().Ribbon()->StyleChooser()->menu()->actions();
    // Ten styles, the last following the desktop. Triggering each must apply and store it and
    // leave it the only checked entry.
    QCOMPARE(styles.size(), 10);
    for (QAction* style : styles) {
        style->trigger();
        const int id = style->data().toInt();
        QCOMPARE(m_app->m_nVisualStyle, id);
        QCOMPARE(platform::ReadApplicationLook(), id);
        for (const QAction* other : styles)
            QCOMPARE(other->isChecked(), other == style);
    }
    QCOMPARE(styles.last()->data().toInt(), app::kFollowDesktopLook);
    Frame().OnApplicationLook(platform::kDefaultApplicationLook);
}

void MainFrameTest::altShowsKeyTipsWhoseLetterRunsTheCommand()
{
    QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
    Frame().activateWindow();
    const auto tips = [this] { return Frame().Ribbon()->findChildren<QLabel*>(QStringLiteral("keyTip")); };
    // Alt pressed and released alone shows eight key tips, and Escape hides them.
    QTest::keyClick(&Frame(), Qt::Key_Alt);
    QCOMPARE(tips().size(), 8);
    QTest::keyClick(&Frame(), Qt::Key_Escape);
    QVERIFY(tips().isEmpty());
    QTest::keyPress(&Frame(), Qt::Key_Alt); // Alt with another key is a shortcut, not the tips
    QTest::keyClick(&Frame(), Qt::Key_X, Qt::AltModifier);
    QTest::keyRelease(&Frame(), Qt::Key_Alt);
    QVERIFY(tips().isEmpty());

    QTest::keyClick(&Frame(), Qt::Key_Alt);
    // After Alt, pressing H runs Help, which opens one URL and hides the tips.
    QTest::keyClick(&Frame(), Qt::Key_H);
    QVERIFY(tips().isEmpty());
    QCOMPARE(m_prompts->OpenedUrls().size(), 1); // Help
}

// Texts on their backgrounds and the outline of an unchecked check box on a list: 4.5:1 at least; disabled
// texts are fainter than enabled ones; the status bar's link takes each style's link colour as it is chosen.
void MainFrameTest::everyStyleKeepsTextAndCheckBoxOutlinesReadable()
{
    using R = QPalette::ColorRole;
    // Each pair is a text role and the background it is drawn on, and each must reach a contrast
    // ratio of at least 4.5.
    const std::pair<R, R> pairs[] = {{R::WindowText, R::Window}, {R::Text, R::Base}, {R::ButtonText, R::Button},
        {R::HighlightedText, R::Highlight}, {R::ToolTipText, R::ToolTipBase}, {R::Link, R::Base}};
    for (const auto& [id, name] : app::VisualStyleNames()) {
        Frame().OnApplicationLook(id);
        const QPalette palette = QApplication::palette();
        for (const auto& [text, background] : pairs) {
            const double ratio = ui::ContrastRatio(palette.color(text), palette.color(background));
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: roles %2/%3 %4").arg(name).arg(text).arg(background).arg(ratio)));
            // Only the three plain text roles also get the disabled-text check.
            if (text != R::WindowText && text != R::Text && text != R::ButtonText)
                continue;
            const double disabled = ui::ContrastRatio(palette.color(QPalette::Disabled, text), palette.color(background));
            QVERIFY2(disabled < ratio, qPrintable(QStringLiteral("%1: disabled role %2").arg(name).arg(text)));
        }
        // Lets the style change repaint the link label before it is grabbed.
        QCoreApplication::processEvents();
        const QImage link = Frame().findChild<QLabel*>(QStringLiteral("makerLink"))->grab().toImage();
        QVERIFY2(CountPixels(link, palette.color(QPalette::Link)) > 0, qPrintable(name));
        // An unchecked, enabled check box is drawn 2 px inside a 20x20 box filled with the list
        // background. The pixel that contrasts most with that background stands for the outline.
        QImage box(20, 20, QImage::Format_RGB32);
        box.fill(palette.color(QPalette::Base));
        QPainter painter(&box);
        QStyleOptionButton option;
        option.rect = QRect(2, 2, 16, 16);
        option.palette = palette;
        option.state = QStyle::State_Enabled | QStyle::State_Off;
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
        painter.end();
        // Starts at 1, the ratio of a colour with itself, so a box that draws nothing visible
        // fails.
        double outline = 1;
        for (int y = 0; y < box.height(); ++y) {
            for (int x = 0; x < box.width(); ++x)
                outline = std::max(outline, ui::ContrastRatio(box.pixelColor(x, y), palette.color(QPalette::Base)));
        }
        QVERIFY2(outline >= 4.5, qPrintable(QStringLiteral("%1: check box outline %2").arg(name).arg(outline)));
    }
    Frame().OnApplicationLook(platform::kDefaultApplicationLook);
}

void MainFrameTest::closeAnsweredNoKeepsEverything()
{
    // The temp folder found before the close must still exist after a No answer.
    const QString temp = platform::GetTempFolder(QString());
    m_prompts->QueueYesNo(false);
    Frame().close();
    QCOMPARE(m_prompts->Shown(), QStringList{QStringLiteral("Do you want to close the application?")});
    QVERIFY(QDir(temp).exists());
    QCOMPARE(m_nExitStatus, -1);
    QVERIFY(Frame().isVisible());
}

void MainFrameTest::closeSequenceRemovesTempFolderLogsAndExits255()
{
    const QString temp = platform::GetTempFolder(QString());
    // A nested folder holding a file checks that the temp folder is removed together with its
    // contents.
    QVERIFY(QDir().mkpath(temp + QStringLiteral("nested")));
    QFile preview(temp + QStringLiteral("nested/preview.mht"));
    QVERIFY(preview.open(QIODevice::WriteOnly));
    preview.close();
    // An entry that owns a scanner checks that close empties the scanned-file list and clears the
    // current scanner.
    ScannedFileEntry entry;
    entry.pScanner = std::make_unique<MboxFileScanner>();
    Frame().m_members.m_vecScannedFiles.push_back(std::move(entry));

    m_prompts->QueueYesNo(true);
    Frame().close();
    // Answering Yes must give exit status 255, remove the temp folder, write the closing log line,
    // show the log path and open one URL.
    QCOMPARE(m_nExitStatus, 255);
    QVERIFY(!QDir(temp).exists());
    QVERIFY(Frame().m_members.m_vecScannedFiles.empty());
    QVERIFY(Frame().m_members.m_pCurScanner.load() == nullptr);
    QCOMPARE(LastLogLine(m_app->m_strLogPath), QStringLiteral("Application has been closed."));
    QCOMPARE(m_prompts->Shown().last(), QStringLiteral("Log file path is : ") + m_app->m_strLogPath);
    QCOMPARE(m_prompts->OpenedUrls().size(), 1);
}

void MainFrameTest::secondInstanceIsRefusedWithoutWindow()
{
    // The fixture's app is still alive here, so this second app must detect it, show one prompt
    // and create no window.
    CScriptedPrompts prompts;
    CTeldoraNimbrelProjApp second(prompts);
    QVERIFY(second.InitInstance() == app::StartResult::AnotherInstance);
    QCOMPARE(prompts.Shown(), QStringList{QStringLiteral("Another instance of application is already running")});
    QVERIFY(second.MainFrame() == nullptr);
}

int main(int argc, char** argv)
{
    // The scheme is registered before the QApplication is constructed. main is written by hand
    // rather than with QTEST_MAIN so this order can be kept.
    ui::RegisterPreviewScheme();
    QApplication app(argc, argv);
    MainFrameTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFrameTest.moc"
