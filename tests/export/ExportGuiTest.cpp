/*
 * Qt Test cases for the Save output dialog and for the PDF export path, run under a real
 * QApplication. The dialog tests click controls by id, then read back enabled states and the
 * ExportOptions the dialog reports; CScriptedPrompts supplies folder choices and records the
 * messages shown. The PDF test scans a small mbox and runs SaveOutputThread on a worker thread
 * while the UI thread serves the printer, then reads the PDF's text with pdftotext.
 */
#include "export/SaveOutputJob.h"
#include "tests/support/ScriptedPrompts.h"
#include "scan/ScannedFileEntry.h"
#include "tests/support/RecordingFrame.h"
#include "ui/dialogs/CDialogUnits.h"
#include "ui/dialogs/CSaveOutputDlg.h"
#include "ui/export/CWebPdfPrinter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <thread>

// QTest::qExec runs each private slot as one test.
class ExportGuiTest : public QObject {
    Q_OBJECT
private slots:
    void DialogShowsTheTemplateControls();
    void PstChoiceEnablesItsLayouts();
    void OkRefusesAFolderThatCannotTakeTheExport();
    void PdfExportHoldsTheSubjectAsText();
};

void ExportGuiTest::DialogShowsTheTemplateControls()
{
    CScriptedPrompts prompts;
    CSaveOutputDlg dialog(prompts);
    // The expected size is given in dialog units and converted with the dialog's font.
    QCOMPARE(dialog.size(), CDialogUnits(dialog.font()).Size(355, 184));
    // 1023 and 1021 become usable only once PST is chosen, and 1001 stays disabled even then.
    for (const int id : {1023, 1021, 1001})
        QVERIFY2(dialog.Control(id) && !dialog.Control(id)->isEnabled(), qPrintable(QString::number(id)));
    for (const int id : {1027, 1024, 1025, 1028, 1029, CSaveOutputDlg::kPdfOptionId, 1051, 1013, 1000, 1, 2})
        QVERIFY2(dialog.Control(id) && dialog.Control(id)->isEnabled(), qPrintable(QString::number(id)));
    QVERIFY(static_cast<QAbstractButton*>(dialog.Control(1024))->isChecked());
    QCOMPARE(static_cast<QAbstractButton*>(dialog.Control(1028))->text(), QStringLiteral("Save as RTF"));
    // Options follows the buttons at once, without the dialog being accepted.
    static_cast<QAbstractButton*>(dialog.Control(1025))->click();
    QCOMPARE(dialog.Options().eFormat, exports::ExportFormat::Msg);

    // Screenshots are saved only when the environment variable names a folder.
    if (const QString folder = qEnvironmentVariable("ORLANDA_SCREENSHOTS"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(folder + QStringLiteral("/save-output-dialog.png")));
    }
}

void ExportGuiTest::PstChoiceEnablesItsLayouts()
{
    CScriptedPrompts prompts;
    CSaveOutputDlg dialog(prompts);
    // Choosing 1027 enables 1023 and 1021, with 1023 checked. 1001 stays disabled, and its tooltip
    // gives the reason.
    static_cast<QAbstractButton*>(dialog.Control(1027))->click();
    QVERIFY(dialog.Control(1023)->isEnabled() && dialog.Control(1021)->isEnabled());
    QVERIFY(static_cast<QAbstractButton*>(dialog.Control(1023))->isChecked());
    QVERIFY(!dialog.Control(1001)->isEnabled());
    QVERIFY(dialog.Control(1001)->toolTip().contains(QStringLiteral("no Microsoft Outlook")));
    QCOMPARE(dialog.Options().eFormat, exports::ExportFormat::Pst);
    QVERIFY(!dialog.Options().bSinglePst);
    static_cast<QAbstractButton*>(dialog.Control(1021))->click();
    QVERIFY(dialog.Options().bSinglePst);

    if (const QString folder = qEnvironmentVariable("ORLANDA_SCREENSHOTS"); !folder.isEmpty()) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(folder + QStringLiteral("/save-output-dialog-pst.png")));
    }
    // Going back to 1024 disables both PST layout choices again.
    static_cast<QAbstractButton*>(dialog.Control(1024))->click();
    QVERIFY(!dialog.Control(1023)->isEnabled() && !dialog.Control(1021)->isEnabled());
}

void ExportGuiTest::OkRefusesAFolderThatCannotTakeTheExport()
{
    QTemporaryDir folder;
    CScriptedPrompts prompts;
    // The scripted folder prompt returns a path that does not exist, and clicking 1013 puts it
    // into the 1051 edit box.
    prompts.QueueFolder(folder.filePath(QStringLiteral("missing")));
    CSaveOutputDlg dialog(prompts);
    static_cast<QAbstractButton*>(dialog.Control(1013))->click();
    QCOMPARE(static_cast<QLineEdit*>(dialog.Control(1051))->text(), folder.filePath(QStringLiteral("missing")));
    // accept checks the folder first. A missing one shows a message and leaves the dialog
    // rejected.
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(prompts.Shown(), QStringList({QStringLiteral("The selected folder does not exist.")}));

    prompts.QueueFolder(folder.path());
    static_cast<QAbstractButton*>(dialog.Control(1013))->click();
    static_cast<QAbstractButton*>(dialog.Control(CSaveOutputDlg::kPdfOptionId))->click();
    // With an existing folder, the PDF option and 1000 chosen, accept succeeds, and Options shows
    // 1000 as bHierarchy.
    static_cast<QAbstractButton*>(dialog.Control(1000))->click();
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const exports::ExportOptions options = dialog.Options();
    QCOMPARE(options.eFormat, exports::ExportFormat::Pdf);
    QCOMPARE(options.strFolder, folder.path());
    QVERIFY(options.bHierarchy);
}

void ExportGuiTest::PdfExportHoldsTheSubjectAsText()
{
    QTemporaryDir folder;
    const QString mailbox = folder.filePath(QStringLiteral("box.mbox"));
    QFile file(mailbox);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("From x Mon Jan  1 00:00:00 2024\nSubject: Quarterly figures\nFrom: ann@example.com\n\n"
               "<script>document.write('INJ' + 'ECTED')</script>Body text\n");
    file.close();
    CAppMembers app;
    CFrameMembers frame;
    RecordingFrame ui;
    jobs::JobContext ctx{app, frame, ui};
    ScannedFileEntry entry;
    entry.pScanner = std::make_unique<MboxFileScanner>();
    entry.strPath = mailbox;
    // The entry is opened and scanned before it moves into the frame, since the scanner is owned
    // by the entry.
    QVERIFY(entry.pScanner->Open(mailbox));
    entry.pScanner->ScanFromLines();
    frame.m_vecScannedFiles.push_back(std::move(entry));

    CWebPdfPrinter printer;
    exports::ExportRequest request{exports::ExportOptions{exports::ExportFormat::Pdf, folder.path(), false}, {1}};
    // The job expects the busy flag to be held already, as OnSaveOutput leaves it. The wait below
    // ends when the job frees it.
    QVERIFY(app.g_bProcessRunning.TryAcquire());
    int64_t written = -1;
    // As in the window: the job on a worker, the page printed on this (the UI) thread.
    std::thread worker([&] { written = exports::SaveOutputThread(ctx, request, &printer); });
    // QTRY keeps this thread's event loop turning while it waits, which the printer needs here.
    // Joining first would leave the UI thread unable to print.
    QTRY_VERIFY_WITH_TIMEOUT(!app.g_bProcessRunning.IsRunning(), 60000);
    worker.join();
    QCOMPARE(written, int64_t(1));

    const QStringList pdfs = QDir(folder.path()).entryList({QStringLiteral("*.pdf")});
    QCOMPARE(pdfs.size(), 1);
    QProcess text;
    // Needs pdftotext on the PATH. - sends the text to standard output.
    text.start(QStringLiteral("pdftotext"), {folder.filePath(pdfs.first()), QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString content = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(content.contains(QStringLiteral("Quarterly figures")), qPrintable(content));
    QVERIFY2(content.contains(QStringLiteral("Body text")), qPrintable(content));
    QVERIFY(!content.contains(QStringLiteral("INJECTED"))); // the script never ran
}

int main(int argc, char** argv)
{
    // Qt needs this attribute set before the QApplication exists, when web content shares OpenGL
    // contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ExportGuiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ExportGuiTest.moc"
