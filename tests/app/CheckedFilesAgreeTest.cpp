/*
 * Checks that the GUI window, the console frame and the recording frame report the same checked
 * file numbers after the same check-box clicks. Build gives each frame an identical tree of file
 * items, each with an optional folder item, all checked. Target maps a Click to the matching item
 * in one tree. Each click goes as a real mouse click to the window's tree control, and the check
 * state the window then shows is copied to the other two frames, so the window's behaviour sets
 * the state all three must agree on.
 */
#include "app/CMainFrame.h"
#include "app/CTeldoraNimbrelProjApp.h"
#include "cli/ConsoleFrame.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/RecordingFrame.h"
#include "ui/controls/CCheckTreeCtrl.h"

#include <QTest>
#include <memory>

namespace {

// A click on an item's check box: the window's tree gets a real mouse click, the other frames the
// check the window's tree then shows for that item.
struct Click {
    int file;        // 0-based
    bool folderItem; // the folder item under the file, else the file item
};

struct FrameTree {
    IMainFrame& frame;
    std::vector<std::pair<jobs::HTreeItem, jobs::HTreeItem>> files; // file item, folder item (kNoTreeItem: none)
};

// The tree a scan of count files builds; the files in unopened get no folder item.
FrameTree Build(IMainFrame& frame, int count, const std::vector<int>& unopened)
{
    FrameTree tree{frame, {}};
    for (int n = 1; n <= count; ++n) {
        const jobs::HTreeItem file = frame.TreeInsertItem(jobs::kNoTreeItem, QStringLiteral("/m/%1.mbox").arg(n), 1, 1);
        // Files are numbered from 1, and this number, stored as the item's data, is what
        // CheckedFileNumbers reports.
        frame.TreeSetItemData(file, n);
        frame.TreeSetCheck(file, true);
        jobs::HTreeItem folder = jobs::kNoTreeItem;
        // The unopened list holds 0-based indices while n counts from 1, hence n - 1.
        if (std::find(unopened.begin(), unopened.end(), n - 1) == unopened.end()) {
            folder = frame.TreeInsertItem(file, QStringLiteral("%1.mbox(1)").arg(n), 0, 0);
            frame.TreeSetItemData(folder, n);
            frame.TreeSetCheck(folder, true);
            frame.TreeExpand(file);
        }
        tree.files.emplace_back(file, folder);
    }
    return tree;
}

jobs::HTreeItem Target(const FrameTree& tree, const Click& click)
{
    // at() throws on an index past the built files, and a folder click on an unopened file yields
    // kNoTreeItem.
    const auto& [file, folder] = tree.files.at(size_t(click.file));
    return click.folderItem ? folder : file;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Click>)

class CheckedFilesAgreeTest : public QObject {
    Q_OBJECT
private slots:
    void windowConsoleAndRecorderAgree_data()
    {
        QTest::addColumn<std::vector<int>>("unopened");
        QTest::addColumn<std::vector<Click>>("clicks");
        QTest::addColumn<std::vector<int64_t>>("expected");
        using C = std::vector<Click>;
        using N = std::vector<int64_t>;
        QTest::newRow("no clicks") << std::vector<int>{} << C{} << N{1, 2, 3};
        // Unchecking file 2's folder item (0-based index 1) drops file 2 from the result, leaving
        // {1, 3}.
        QTest::newRow("folder item off") << std::vector<int>{} << C{{1, true}} << N{1, 3};
        QTest::newRow("file item off") << std::vector<int>{} << C{{0, false}} << N{2, 3};
        // The expected {1, 2, 3} shows file 1 counted again once its folder item is checked again
        // after its file item was unchecked.
        QTest::newRow("file off, folder on again") << std::vector<int>{} << C{{0, false}, {0, true}} << N{1, 2, 3};
        QTest::newRow("every file off") << std::vector<int>{} << C{{0, false}, {1, false}, {2, false}} << N{};
        // File 2 has no folder item, so it is left out even though its file item is checked.
        QTest::newRow("unopened file") << std::vector<int>{1} << C{} << N{1, 3};
    }

    void windowConsoleAndRecorderAgree()
    {
        QFETCH(std::vector<int>, unopened);
        QFETCH(std::vector<Click>, clicks);
        QFETCH(std::vector<int64_t>, expected);

        CScriptedPrompts prompts;
        CTeldoraNimbrelProjApp app(prompts);
        QVERIFY(app.InitInstance() == app::StartResult::Started);
        CMainFrame& window = *app.MainFrame();
        CCheckTreeCtrl* control = window.findChild<CCheckTreeCtrl*>();
        QVERIFY(control);
        cli::ConsoleFrame console;
        RecordingFrame recorder;
        const FrameTree windowTree = Build(window, 3, unopened);
        const FrameTree consoleTree = Build(console, 3, unopened);
        const FrameTree recorderTree = Build(recorder, 3, unopened);
        // The window must be shown before the clicks below so they land on a laid-out viewport.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        for (const Click& click : clicks) {
            const jobs::HTreeItem item = Target(windowTree, click);
            QTest::mouseClick(control->viewport(), Qt::LeftButton, {}, control->CheckBoxRect(item).center());
            // The state is read back from the control rather than assumed from the click, so the
            // other frames copy whatever the window decided.
            const bool checked = control->GetCheck(item) != 0;
            console.TreeSetCheck(Target(consoleTree, click), checked);
            recorder.TreeSetCheck(Target(recorderTree, click), checked);
        }
        QCOMPARE(window.CheckedFileNumbers(), expected);
        QCOMPARE(console.CheckedFileNumbers(), expected);
        QCOMPARE(recorder.CheckedFileNumbers(), expected);
        // The exit callback is replaced with one that does nothing, so an exit the window asks for
        // afterwards does not stop the test run.
        window.SetExitProcess([](int) {});
    }
};

QTEST_MAIN(CheckedFilesAgreeTest)
#include "CheckedFilesAgreeTest.moc"
