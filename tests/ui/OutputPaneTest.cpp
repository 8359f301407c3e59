/*
 * Exercises the output pane and its preview viewer as Qt Test slots, each of which builds its own
 * widget so no state carries from one slot to the next. The slots check the tab order and
 * placement of COutputWnd, how its log list appends lines, where CTeldoraStaticViewer puts its
 * browser and attachment list in browser-only and header modes, the pixels painted around its
 * header box, and that a date is drawn whole. The pixel slots grab the widget to an image before
 * they query geometry, because that grab runs the paint that places the header box.
 */
#include "UiTestMain.h"
#include "ui/controls/CTeldoraListCtrl.h"
#include "ui/controls/CTeldoraStaticViewer.h"
#include "ui/controls/CTeldoraToolsWebBrowser.h"
#include "ui/panes/COutputWnd.h"
#include <QFontDatabase>
#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>

class OutputPaneTest : public QObject {
    Q_OBJECT
private slots:
    void tabsInOrderLogViewerFirst()
    {
        COutputWnd pane;
        QTabWidget* tabs = pane.GetTabs();
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Log Viewer"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("File Viewer"));
        QCOMPARE(tabs->tabPosition(), QTabWidget::South);
        QCOMPARE(tabs->currentWidget(), static_cast<QWidget*>(pane.GetLogList()));
        pane.ActivateTab(COutputWnd::kPreviewTab);
        QCOMPARE(tabs->currentWidget(), static_cast<QWidget*>(pane.GetPreviewPane()));
        // No tab has index 7, and the current index stays 1, the preview tab chosen just before.
        pane.ActivateTab(7);
        QCOMPARE(tabs->currentIndex(), 1);
        pane.resize(500, 300);
        pane.show();
        // Once shown, the tab widget fills the whole 500x300 pane with no margin.
        QCOMPARE(tabs->geometry(), QRect(0, 0, 500, 300));
    }

    void linesAppendBelowWithoutScrolling()
    {
        COutputWnd pane;
        pane.resize(400, 150);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        CTeldoraListCtrl* log = pane.GetLogList();
        log->AppendLine("first");
        QCOMPARE(log->GetItemText(0), QStringLiteral("first"));
        for (int i = 1; i < 200; ++i)
            log->AppendLine(QString::number(i));
        // Lets queued work run before the scroll bar is read, so a deferred scroll would show up
        // as a nonzero value.
        QCoreApplication::processEvents();
        QCOMPARE(log->GetItemCount(), 200);
        QCOMPARE(log->GetItemText(199), QStringLiteral("199"));
        // A value of 0 means that appending 200 lines to a 150-pixel-high pane left the view at
        // the top.
        QCOMPARE(log->verticalScrollBar()->value(), 0);
        log->DeleteAllItems();
        QCOMPARE(log->GetItemCount(), 0);
    }

    void previewLayoutInBothModes()
    {
        CTeldoraStaticViewer viewer;
        viewer.resize(600, 400);
        viewer.show();
        QVERIFY(viewer.IsBrowserOnly());
        // In browser-only mode the browser fills the 600x400 viewer less 10 pixels on each side:
        // 600 - 20 = 580 and 400 - 20 = 380. The attachment list gets an empty rectangle.
        QCOMPARE(viewer.GetBrowser()->geometry(), QRect(10, 10, 580, 380));
        QCOMPARE(viewer.GetAttachmentList()->geometry(), QRect(0, 0, 0, 0));

        viewer.SetHeaders({"Subject", "From", "To", "Date"});
        viewer.AppendAttachmentRows({"report.pdf", "no-extension"});
        QCOMPARE(viewer.GetAttachmentList()->count(), 2);
        QVERIFY(!viewer.GetAttachmentList()->item(0)->icon().isNull());
        // ClearPreview leaves browser-only mode and empties the headers and attachment rows that
        // were set just before.
        viewer.ClearPreview();
        QVERIFY(!viewer.IsBrowserOnly());
        QVERIFY(viewer.m_strSubject.isEmpty() && viewer.m_strFrom.isEmpty() && viewer.m_strTo.isEmpty()
                && viewer.m_strDate.isEmpty());
        QCOMPARE(viewer.GetAttachmentList()->count(), 0);
        // The list's width is 600 - 120 - 10 = 470, and the browser starts at 125 = 75 + 40 + 10,
        // below the list.
        QCOMPARE(viewer.GetAttachmentList()->geometry(), QRect(120, 75, 470, 40));
        QCOMPARE(viewer.GetBrowser()->geometry(), QRect(10, 125, 580, 255));
        viewer.resize(700, 500);
        // Growing the viewer by 100 in each direction grows only the browser's width and height
        // (580 to 680, 255 to 355); its top-left corner stays put.
        QCOMPARE(viewer.GetBrowser()->geometry(), QRect(10, 125, 680, 355));
    }

    void previewPaintsHeaderBoxAndShadedFrame()
    {
        CTeldoraStaticViewer viewer;
        viewer.resize(400, 300);
        viewer.ClearPreview();
        viewer.SetHeaders({QString(200, QLatin1Char('W')), "From", "To", "Date"});
        const QImage shot = viewer.grab().toImage();
        // The header box is inset 6 pixels: 400 - 2 * 6 = 388 wide, spanning x 6 to 393.
        QCOMPARE(viewer.HeaderRect(), QRect(6, 6, 388, 110));
        QCOMPARE(shot.pixelColor(0, 0).rgb(), qRgb(138, 146, 166));
        QCOMPARE(shot.pixelColor(399, 299).rgb(), qRgb(131, 139, 158));
        // The columns just outside the box, x 5 and x 394, are expected black at y 150, which lies
        // below the box's bottom edge at 115.
        QCOMPARE(shot.pixelColor(5, 150).rgb(), qRgb(0, 0, 0));
        QCOMPARE(shot.pixelColor(394, 150).rgb(), qRgb(0, 0, 0));
        // The long subject is clipped 120 pixels before the header box's right edge.
        const QColor window = viewer.palette().color(QPalette::Base);
        // Row 16, 10 pixels below the box's top, is the row the test takes as crossing the subject
        // text.
        const int subjectY = 6 + 4 + 6;
        bool inked = false;
        for (int x = 20; x < 200; ++x)
            inked = inked || shot.pixelColor(x, subjectY).rgb() != window.rgb();
        QVERIFY(inked);
        // The span from x 275 (394 - 120 + 1) to x 333 must stay the Base colour even though 200
        // 'W' characters reach far past it, which shows where the text is clipped.
        for (int x = 394 - 120 + 1; x < 394 - 60; ++x)
            QCOMPARE(shot.pixelColor(x, subjectY).rgb(), window.rgb());
    }

    // The date is shown whole inside the header box: at its usual place, where the texts' clip edge cut it,
    // and moved left where even the box's right edge would. A long sender beside it stops short of it.
    void previewShowsTheWholeDate()
    {
        const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        const QString usual = QStringLiteral("Mon, 9 Dec 2024 09:15:02 +0100");
        const QString longer = usual + QStringLiteral(" (Central European Time)");
        const struct {
            QString date;
            int paneWidth;
        } cases[] = {{usual, 1000}, {longer, metrics.horizontalAdvance(longer) + 150}};
        for (const auto& c : cases) {
            const auto shoot = [&](const QString& from) {
                CTeldoraStaticViewer viewer;
                viewer.resize(c.paneWidth, 300);
                viewer.ClearPreview();
                viewer.SetHeaders({"", from, "", c.date});
                const QImage shot = viewer.grab().toImage(); // paints, which places the header box
                const QRect header = viewer.HeaderRect();
                const int aboveList = viewer.GetAttachmentList()->geometry().top();
                // The crop drops the box's 1-pixel border and ends just above the attachment list,
                // so only the header's text area is compared.
                return shot.copy(header.left() + 1, header.top() + 1, header.width() - 2, aboveList - header.top() - 1);
            };
            const QImage dateAlone = shoot({});
            // The crop's top-left pixel is taken as the paper colour; any other pixel counts as
            // ink.
            const QRgb paper = dateAlone.pixel(0, 0);
            int first = -1;
            int last = -1;
            // Scans the crop column by column and records the first and last columns that hold any
            // ink. It stops looking within a column at its first inked pixel.
            for (int x = 0; x < dateAlone.width(); ++x) {
                for (int y = 0; y < dateAlone.height(); ++y) {
                    if (dateAlone.pixel(x, y) != paper) {
                        first = first < 0 ? x : first;
                        last = x;
                        break;
                    }
                }
            }
            const int width = metrics.horizontalAdvance(c.date);
            // The measured ink span may differ from the font's advance by at most 4 pixels, which
            // allows for glyph edges that do not line up with the advance.
            QVERIFY2(first >= 0 && std::abs((last - first + 1) - width) <= 4,
                qPrintable(QStringLiteral("%1: ink %2..%3, text %4 wide").arg(c.date).arg(first).arg(last).arg(width)));
            const QImage withSender = shoot(QString(200, QLatin1Char('W')));
            // From 2 pixels left of the date's ink to the crop's right edge, the image with a
            // 200-'W' sender must match the image with no sender pixel for pixel.
            const QRect dateArea(first - 2, 0, dateAlone.width() - first + 2, dateAlone.height());
            QCOMPARE(withSender.copy(dateArea), dateAlone.copy(dateArea));
        }
    }
};

ORLANDA_UI_TEST_MAIN(OutputPaneTest)
#include "OutputPaneTest.moc"
