/*
 * Drives CSelectFilesDlg through Harness, which finds controls by object name, clicks them and
 * waits until no search worker runs. CScriptedPrompts supplies queued answers to the file, folder
 * and yes/no prompts and records every message shown and every folder-picker title. The tests
 * cover adding files with duplicate and missing checks, removing, and background folder search
 * with its guards and Stop. They also cover what OK and Cancel hand over to CAppMembers, names
 * that are not UTF-8, and the layout computed from dialog units.
 */
#include "tests/support/ScriptedPrompts.h"
#include "platform/NativePath.h"
#include "platform/TempFolder.h"
#include "jobs/JobContext.h"
#include "ui/dialogs/CSelectFilesDlg.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The dialog with scripted prompts, and the ways a person works it.
struct Harness {
    // app and prompts are declared before dlg, so they are built before the dialog that takes them
    // and destroyed after it.
    CAppMembers app;
    CScriptedPrompts prompts;
    CSelectFilesDlg dlg{app, prompts};

    // qFatal aborts the whole test program when a control is missing, so a renamed object name
    // fails at once instead of dereferencing null.
    template <typename T = QPushButton>
    T* Control(const QString& name) const
    {
        T* control = dlg.findChild<T*>(name);
        if (!control)
            qFatal("no control %s", qPrintable(name));
        return control;
    }
    void Click(const QString& button) const { Control(button)->click(); }
    QString Status() const { return Control<QLineEdit>("status")->text(); }
    QAbstractItemModel* Model() const { return Control<QTableView>("fileList")->model(); }
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < Model()->rowCount(); ++row)
            rows.append(Model()->index(row, 0).data().toString());
        return rows;
    }
    // The dialog counts as idle when both the Stop button and the progress bar are hidden, which
    // the tests take to mean no search is running.
    bool Idle() const { return Control("Stop")->isHidden() && Control<QProgressBar>("progress")->isHidden(); }
    void AddFiles(const QStringList& paths)
    {
        // The paths are queued before the click so the file picker returns them. QTRY_VERIFY then
        // spins the event loop until the dialog is idle or the timeout expires.
        prompts.QueueOpenFiles(paths);
        Click("Add Files");
        QTRY_VERIFY(Idle());
    }
    void Search(const QString& folder)
    {
        // The folder is queued as the picker's answer. Waiting for idle lets the search worker
        // deliver all its rows.
        prompts.QueueFolder(folder);
        Click("Search File");
        QTRY_VERIFY(Idle());
    }
};

} // namespace

class SelectFilesDlgTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_root = m_dir.path();
        // The two umlaut names differ only in a non-ASCII letter's case, which tests that case
        // folding covers A-Z alone.
        for (const char* name : {"A.mbox", "B.mbox", "C.mbox", "D.mbox", "E.mbox", "\u00c4.mbox", "\u00e4.mbox"})
            Touch(m_root + "/" + name);
    }

    void opensEmptyWithTheSystemTemporaryFolder()
    {
        Harness h;
        // The temporary path field starts as the system temporary folder with a trailing slash.
        QCOMPARE(h.Control<QLineEdit>("tempPath")->text(), platform::SystemTempPath() + "/");
        QCOMPARE(h.Status(), QString("Add files to continue the process."));
        QVERIFY(h.Rows().isEmpty());
        QVERIFY(h.Idle());
    }

    void addFilesSkipsMissingAndAsciiCaseDuplicates()
    {
        Harness h;
        // gone.mbox does not exist and draws the only message. a.MBOX matches A.mbox ignoring
        // ASCII case and is dropped silently. Rows keep the order of the picks.
        h.AddFiles({Path("A.mbox"), Path("gone.mbox"), Path("B.mbox"), Path("a.MBOX"), Path("\u00c4.mbox"),
            Path("\u00e4.mbox")});
        // Only A-Z fold: the two umlaut names are different files.
        QCOMPARE(h.Rows(), QStringList({Path("A.mbox"), Path("B.mbox"), Path("\u00c4.mbox"), Path("\u00e4.mbox")}));
        QCOMPARE(h.prompts.Shown(), QStringList{"Selected file is not valid."});
        QCOMPARE(h.Status(), QString("Total number of files: [4]"));
        // Rows added through Add Files carry an icon.
        QVERIFY(!h.Model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());

        // A listed path in other case is skipped silently, even when it does not exist as typed.
        h.AddFiles({Path("b.mbox"), Path("A.MBOX"), Path("C.mbox")});
        // B.mbox and A.MBOX match listed rows, so only C.mbox is added and no new message appears.
        QCOMPARE(h.Rows().size(), 5);
        QCOMPARE(h.prompts.Shown().size(), 1);

        h.AddFiles({}); // cancelled picker
        QCOMPARE(h.Rows().size(), 5);
        QCOMPARE(h.Status(), QString("Total number of files: [5]"));
    }

    void removeAndRemoveAll()
    {
        Harness h;
        // Both buttons on an empty list only show messages. The third message comes from pressing
        // Remove with rows but no selection.
        h.Click("Remove");
        h.Click("Remove All");
        h.AddFiles({Path("A.mbox"), Path("B.mbox"), Path("C.mbox"), Path("D.mbox"), Path("E.mbox")});
        h.Click("Remove");
        auto* selection = h.Control<QTableView>("fileList")->selectionModel();
        // Selecting rows 0, 2 and 4 marks A, C and E, leaving B and D.
        for (int row : {0, 2, 4})
            selection->select(h.Model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        h.Click("Remove");
        QCOMPARE(h.Rows(), QStringList({Path("B.mbox"), Path("D.mbox")}));
        QCOMPARE(h.Status(), QString("Total number of files: [2]"));

        // Remove All also clears the application's file list, so an earlier entry there must
        // vanish too.
        h.app.m_vecMboxFiles = {"earlier"};
        h.Click("Remove All");
        QVERIFY(h.Rows().isEmpty());
        QVERIFY(h.app.m_vecMboxFiles.isEmpty());
        QCOMPARE(h.Status(), QString("Add files to continue the process."));
        QCOMPARE(h.prompts.Shown(), QStringList({"No file(s) is present in the list to remove.",
                                        "No file is present in the list to remove", "No file(s) selected to remove."}));
    }

    void okValidatesThenHandsOver()
    {
        Harness h;
        h.app.m_strTempPath = "before";
        h.app.m_vecMboxFiles = {"earlier"};
        const QString temp = m_root + "/temp";
        QVERIFY(QDir().mkpath(temp));
        // The trailing spaces are trimmed, and the field shows the bare folder path.
        h.prompts.QueueFolder(temp + "  ");
        h.Click("...");
        QCOMPARE(h.Control<QLineEdit>("tempPath")->text(), temp);
        // Once the folder is deleted, OK must refuse the stored path and leave m_strTempPath
        // unchanged.
        QVERIFY(QDir(temp).removeRecursively());

        h.Click("OK");
        QCOMPARE(h.app.m_strTempPath, QString("before"));
        h.Click("..."); // cancelled: the field keeps the vanished folder
        h.prompts.QueueFolder(m_root);
        h.Click("...");
        h.Click("OK");
        QCOMPARE(h.app.m_strTempPath, m_root); // stored although the empty list is refused
        // A result of 0 means the dialog was not accepted, because the file list is empty.
        QCOMPARE(h.dlg.result(), 0);
        QCOMPARE(h.prompts.Shown(),
            QStringList({"Please select valid temporary folder path to create temporary files during conversion process.",
                "Please select valid folder path.", "Please select files to continue the process."}));
        // All three clicks on "...", including the cancelled one, opened the picker with the same
        // title.
        QCOMPARE(h.prompts.FolderTitles(), QStringList(3, "Select temporary folder path."));

        h.AddFiles({Path("B.mbox"), Path("A.mbox")});
        h.Click("OK");
        QCOMPARE(h.dlg.result(), int(QDialog::Accepted));
        // Accepted files are appended after the existing entries, in list order, not replacing
        // them.
        QCOMPARE(h.app.m_vecMboxFiles, QStringList({"earlier", Path("B.mbox"), Path("A.mbox")}));

        Harness again; // a new showing starts afresh
        QVERIFY(again.Rows().isEmpty());
        QCOMPARE(again.Control<QLineEdit>("tempPath")->text(), platform::SystemTempPath() + "/");
    }

    void cancelHandsNothingOver()
    {
        Harness h;
        h.app.m_strTempPath = "before";
        h.app.m_vecMboxFiles = {"earlier"};
        h.AddFiles({Path("A.mbox")});
        // Cancel leaves both the temporary path and the application's file list as they were
        // before.
        h.Click("Cancel");
        QCOMPARE(h.dlg.result(), int(QDialog::Rejected));
        QCOMPARE(h.app.m_strTempPath, QString("before"));
        QCOMPARE(h.app.m_vecMboxFiles, QStringList{"earlier"});
    }

    void enterAndEscapeDoNotEndTheDialog()
    {
        Harness h;
        h.dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.dlg));
        // Return and Enter go to the focused OK button, and Escape goes to the list and then to
        // the dialog itself. None of these may close it.
        h.Control("OK")->setFocus();
        QTest::keyClick(h.Control("OK"), Qt::Key_Return);
        QTest::keyClick(h.Control("OK"), Qt::Key_Enter);
        QTest::keyClick(h.Control<QTableView>("fileList"), Qt::Key_Escape);
        QTest::keyClick(&h.dlg, Qt::Key_Escape);
        QVERIFY(h.dlg.isVisible());
        QVERIFY(h.prompts.Shown().isEmpty()); // OK was not pressed either
    }

    void searchListsEveryFileOnce()
    {
        QTemporaryDir tree;
        const QString root = QDir(tree.path()).canonicalPath();
        // The tree includes a hidden file, a hidden folder and a nested file, and the search must
        // list every one of them.
        for (const char* name : {"inbox", ".hidden.mbox", "deep/er/est/mail.mbox", ".dot/x"})
            Touch(root + "/" + name);
        // This link points two levels up, back to root, making a cycle the search must not follow
        // forever.
        QCOMPARE(::symlink("../..", QFile::encodeName(root + "/deep/er/loop").constData()), 0);

        Harness h;
        h.AddFiles({root + "/inbox"}); // the search finds it again and skips it
        // The spaces around the folder are trimmed before the search.
        h.Search(" " + root + " ");
        // Row 0 is the file added through Add Files, so it keeps its icon.
        QVERIFY(!h.Model()->index(0, 0).data(Qt::DecorationRole).isNull());
        QVERIFY(h.Model()->index(1, 0).data(Qt::DecorationRole).isNull()); // found rows carry no picture
        QStringList rows = h.Rows();
        rows.sort();
        QStringList expected{root + "/.dot/x", root + "/.hidden.mbox", root + "/deep/er/est/mail.mbox",
            root + "/inbox"};
        QCOMPARE(rows, expected);
        QCOMPARE(h.Status(), QString("Total number of files: [4]"));
        // Search uses its own picker title.
        QCOMPARE(h.prompts.FolderTitles(), QStringList({"Select folder to search file(s)"}));

        QTemporaryDir empty;
        Harness other;
        other.Search(empty.path());
        QVERIFY(other.Rows().isEmpty());
        QCOMPARE(other.Status(), QString()); // the search form of the status line
    }

    // A name holding a Latin-1 byte: found by the search and kept by Add Files, shown with the replacement
    // character, handed over with its bytes.
    void namesThatAreNotUtf8AreListedReadableAndHandedOverAsBytes()
    {
        QTemporaryDir tree;
        // The name holds a single non-UTF-8 byte and is made through the native API, so Qt's
        // encoding plays no part.
        const QByteArray native = QFile::encodeName(tree.path()) + "/caf\xe9.mbox";
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        // The readable form shows the odd byte as U+FFFD.
        const QString shown = tree.path() + QString::fromUtf8("/caf\uFFFD.mbox");

        Harness searched;
        searched.Search(tree.path());
        QCOMPARE(searched.Rows(), QStringList{shown});

        Harness added;
        // PathFromNative gives a QString that maps back to the same bytes. The file exists, so no
        // "not valid" message appears.
        added.AddFiles({platform::PathFromNative(native)});
        QCOMPARE(added.Rows(), QStringList{shown});
        QVERIFY(added.prompts.Shown().isEmpty());
        added.Click("OK");
        QCOMPARE(added.app.m_vecMboxFiles.size(), 1);
        // The handed-over path converts back to exactly the original bytes.
        QCOMPARE(platform::NativePath(added.app.m_vecMboxFiles[0]), native);
    }

    void guardsAndStopWhileSearching()
    {
        QTemporaryDir tree;
        // Creates 20 folders of 100 files each, 2000 in all, so the search is still running when
        // the click returns.
        for (int folder = 0; folder < 20; ++folder) {
            for (int file = 0; file < 100; ++file)
                Touch(QString("%1/f%2/m%3").arg(tree.path()).arg(folder).arg(file));
        }
        Harness h;
        h.prompts.QueueFolder(tree.path());
        h.Click("Search File");
        QVERIFY(!h.Idle());
        // Each action is refused with its own message while the search runs.
        h.Click("Add Files");
        h.Click("Search File");
        h.Click("Remove");
        // Queuing yes accepts the confirmation that Stop asks for.
        h.prompts.QueueYesNo(true);
        h.Click("Stop");
        h.Click("Add Files"); // stopped, but refused until the worker's last batch is in
        QTRY_VERIFY(h.Idle());
        // The search was stopped partway, so at most all 2000 files are listed.
        QVERIFY(h.Rows().size() <= 2000);
        // The status line stays empty when no rows arrived, and otherwise gives the count.
        QCOMPARE(h.Status(), h.Rows().isEmpty() ? QString() : QString("Total number of files: [%1]").arg(h.Rows().size()));
        QCOMPARE(h.prompts.Shown(),
            QStringList({"Please stop the running process to add file(s) in the list.",
                "Please stop the running process to search mbox files",
                "Please stop the running process to remove file(s) from the list.",
                "Do you want to stop the running process.",
                "Please stop the running process to add file(s) in the list."}));

        h.AddFiles({Path("A.mbox")}); // idle again: a new worker may start
        QVERIFY(h.Rows().contains(Path("A.mbox")));
    }

    // Closing while a search runs waits for the worker before the controls go away.
    void cancelDuringSearch()
    {
        QTemporaryDir tree;
        for (int file = 0; file < 500; ++file)
            Touch(QString("%1/m%2").arg(tree.path()).arg(file));
        // The harness is held in a unique_ptr so it can be destroyed in the middle of the test.
        // Idle holds right after Cancel, without QTRY, because Cancel waits for the worker.
        auto h = std::make_unique<Harness>();
        h->prompts.QueueFolder(tree.path());
        h->Click("Search File");
        h->Click("Cancel");
        QVERIFY(h->Idle());
        h.reset();
        QTest::qWait(50); // nothing may still arrive for the destroyed dialog
    }

    void controlsSitAtTheirTemplateRectangles()
    {
        Harness h;
        const QFontMetrics metrics(h.dlg.font());
        // Dialog units are converted using a quarter of the average character width across and an
        // eighth of the font height down. For example, with an average width of 8 px, cx is 2 and
        // the 359-unit width becomes 718 px.
        const double cx = metrics.averageCharWidth() / 4.0;
        const double cy = metrics.height() / 8.0;
        auto pixels = [&](int x, int y, int w, int height) {
            return QRect(qRound(x * cx), qRound(y * cy), qRound(w * cx), qRound(height * cy));
        };
        QCOMPARE(h.dlg.size(), pixels(0, 0, 359, 285).size());
        QCOMPARE(h.Control<QTableView>("fileList")->geometry(), pixels(10, 72, 340, 143));
        QCOMPARE(h.Control("OK")->geometry(), pixels(129, 265, 50, 16));
        QCOMPARE(h.Control("Stop")->geometry(), pixels(311, 238, 39, 17));
        QCOMPARE(h.Control<QLineEdit>("tempPath")->geometry(), pixels(11, 16, 313, 14));
        // Every direct child must lie inside the dialog's rectangle.
        for (const QWidget* child : h.dlg.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(h.dlg.rect().contains(child->geometry()), qPrintable(child->objectName()));
        QCOMPARE(h.Control<QTableView>("fileList")->model()->headerData(0, Qt::Horizontal).toString(),
            QString("File Name"));
    }

    // With ORLANDA_SCREENSHOT_DIR set (scripts/screenshot-select-files), pictures of the dialog with rows.
    void screenshot()
    {
        // Pictures are saved only when the variable names a folder, and the test is skipped
        // otherwise.
        const QString folder = qEnvironmentVariable("ORLANDA_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("ORLANDA_SCREENSHOT_DIR not set");
        Harness h;
        QStringList picks;
        for (const char* name : {"A.mbox", "B.mbox", "C.mbox", "D.mbox", "E.mbox"})
            picks.append(Path(name));
        h.AddFiles(picks);
        h.Search(m_root);
        h.dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.dlg));
        QVERIFY(h.dlg.grab().save(folder + "/select-files.png"));
        // Stop and a 40% progress bar are shown by hand to picture the running state without a
        // live search.
        h.Control("Stop")->show();
        h.Control<QProgressBar>("progress")->setRange(0, 100);
        h.Control<QProgressBar>("progress")->setValue(40);
        h.Control<QProgressBar>("progress")->show();
        QVERIFY(h.dlg.grab().save(folder + "/select-files-running.png"));
    }

private:
    // Joins the test folder and a UTF-8 name into a full path.
    QString Path(const char* name) const { return m_root + "/" + QString::fromUtf8(name); }

    // The temporary folder lives for the whole test case and holds the files made in initTestCase.
    QTemporaryDir m_dir;
    QString m_root;
};

QTEST_MAIN(SelectFilesDlgTest)
#include "SelectFilesDlgTest.moc"
