/*
 * Exercises the email list inside its view. It covers column titles, widths and resize modes, and
 * row images and tooltips on light and dark palettes. It also covers click and key signals,
 * three-step header sorting, where rows appended to a sorted list land, a very large batch, and
 * the list filling the view. Rows come from a helper that fills predictable text and item data, so
 * each test reads the displayed order back through GetItemData.
 */
#include "display/EmailRow.h"
#include "PixelChecks.h"
#include "UiTestMain.h"
#include "ui/controls/CTeldoraToolsTopListCtrl.h"
#include "ui/controls/ColourContrast.h"
#include "ui/panes/CTeldoraNimbrelProjView.h"
#include <QHeaderView>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>

namespace {

// Builds count rows whose item data runs upward from firstData, so the data identifies each row
// wherever sorting moves it. Odd rows carry an attachment.
std::vector<display::EmailRow> Rows(int count, int64_t firstData = 0)
{
    std::vector<display::EmailRow> rows(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        display::EmailRow& row = rows[static_cast<size_t>(i)];
        row.strName = QString::number(i);
        row.strTo = QStringLiteral("to%1@example.org").arg(i);
        row.strFrom = QStringLiteral("from%1@example.org").arg(count - i); // descending: a sort would show
        row.strSubject = QStringLiteral("Subject %1").arg(i);
        // Seconds wrap at 60 and are zero-padded to two digits, so the date stays well formed for
        // any count.
        row.strDate = QStringLiteral("Mon, 1 Jan 2024 00:00:%1 +0000").arg(i % 60, 2, 10, QLatin1Char('0'));
        row.bHasAttachment = i % 2 == 1;
        row.nItemData = firstData + i;
    }
    return rows;
}

} // namespace

class EmailListTest : public QObject {
    Q_OBJECT
private slots:
    void columnsHaveTheirTitlesWidthsAndResizeRules()
    {
        CTeldoraNimbrelProjView view;
        QHeaderView* header = view.GetEmailList()->horizontalHeader();
        // Columns 0 and 1 are untitled picture columns with a 12 by 13 header image. To has a
        // fixed width, and the other text columns can be resized by the user.
        const struct {
            const char* title;
            int width;
            QHeaderView::ResizeMode mode;
            bool image;
        } expected[] = {
            {"", 24, QHeaderView::Fixed, true},
            {"", 24, QHeaderView::Fixed, true},
            {"To", 300, QHeaderView::Fixed, false},
            {"From", 300, QHeaderView::Interactive, false},
            {"Subject", 300, QHeaderView::Interactive, false},
            {"Arrival Date/Time", 200, QHeaderView::Interactive, false},
            {"Mailbox", 160, QHeaderView::Interactive, false},
        };
        QCOMPARE(header->count(), 7);
        QVERIFY(header->isSectionHidden(6)); // shown for search results only
        // A hidden section reports size 0, so the mailbox column is shown before its 160-pixel
        // width is compared.
        view.GetEmailList()->SetMailboxColumnShown(true);
        QVERIFY(!header->isSectionHidden(6));
        for (int c = 0; c < 7; ++c) {
            const QAbstractItemModel* model = view.GetEmailList()->model();
            QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), QString::fromLatin1(expected[c].title));
            QCOMPARE(header->sectionSize(c), expected[c].width);
            QCOMPARE(header->sectionResizeMode(c), expected[c].mode);
            // No column has been moved, so every visual index equals its logical index.
            QCOMPARE(header->visualIndex(c), c);
            const QPixmap image = model->headerData(c, Qt::Horizontal, Qt::DecorationRole).value<QPixmap>();
            QCOMPARE(!image.isNull(), expected[c].image);
            if (expected[c].image)
                QCOMPARE(image.size(), QSize(12, 13));
        }
    }

    void rowsShowTheirImagesAndFullTextTips()
    {
        CTeldoraNimbrelProjView view;
        CTeldoraToolsTopListCtrl* list = view.GetEmailList();
        list->AppendRows(Rows(2));
        const QAbstractItemModel* model = list->model();
        QCOMPARE(model->data(model->index(0, 0), Qt::DecorationRole).value<QPixmap>().size(), QSize(16, 16));
        // Only odd rows have an attachment, so row 0 has no picture in column 1 and row 1 does.
        QVERIFY(model->data(model->index(0, 1), Qt::DecorationRole).isNull());
        QVERIFY(!model->data(model->index(1, 1), Qt::DecorationRole).value<QPixmap>().isNull());
        QCOMPARE(model->data(model->index(1, 4), Qt::ToolTipRole).toString(), QStringLiteral("Subject 1"));
        QCOMPARE(list->GetItemText(1, 2), QStringLiteral("to1@example.org"));
        // A row past the end answers -1.
        QCOMPARE(list->GetItemData(5), int64_t{-1});

        view.resize(800, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(CountMagenta(view.grab().toImage()), 0);
    }

    // The envelope is light paper in a dark outline and must keep both on any list; the steel paper clip is
    // drawn in the text colour where it would vanish. Either way some of each picture stands out.
    void rowImagesStayPicturesOnLightAndDarkLists()
    {
        const struct {
            const char* name;
            QColor base;
            QColor text;
        } lists[] = {{"light", Qt::white, Qt::black}, {"dark", QColor(0x1e1f22), QColor(0xdfe1e5)}};
        for (const auto& colours : lists) {
            CTeldoraNimbrelProjView view;
            CTeldoraToolsTopListCtrl* list = view.GetEmailList();
            QPalette palette = list->palette();
            palette.setColor(QPalette::Base, colours.base);
            palette.setColor(QPalette::Text, colours.text);
            list->setPalette(palette);
            list->AppendRows(Rows(2));
            const QAbstractItemModel* model = list->model();
            const QImage envelope = model->data(model->index(1, 0), Qt::DecorationRole).value<QPixmap>().toImage();
            const QImage clip = model->data(model->index(1, 1), Qt::DecorationRole).value<QPixmap>().toImage();
            QSet<QRgb> envelopeColours;
            for (int y = 0; y < envelope.height(); ++y) {
                for (int x = 0; x < envelope.width(); ++x) {
                    // Only fully opaque pixels are counted, so blended edge pixels cannot make up
                    // the second colour.
                    if (envelope.pixelColor(x, y).alpha() == 255)
                        envelopeColours.insert(envelope.pixel(x, y));
                }
            }
            QVERIFY2(envelopeColours.size() >= 2, colours.name); // not one block of ink
            // The corner pixel is transparent, so the envelope is drawn as a shape on the list's
            // background and not as a filled square.
            QCOMPARE(envelope.pixelColor(0, 0).alpha(), 0);
            for (const QImage& picture : {envelope, clip}) {
                bool standsOut = false;
                for (int y = 0; y < picture.height(); ++y) {
                    for (int x = 0; x < picture.width(); ++x) {
                        const QColor pixel = picture.pixelColor(x, y);
                        // One opaque pixel with a contrast ratio of at least 3.0 against the
                        // list's base colour is enough for a picture to pass.
                        standsOut = standsOut || (pixel.alpha() == 255 && ui::ContrastRatio(pixel, colours.base) >= 3.0);
                    }
                }
                QVERIFY2(standsOut, colours.name);
            }
        }
    }

    void leftClickSelectsThenAsksForPreview()
    {
        CTeldoraNimbrelProjView view;
        view.resize(800, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        CTeldoraToolsTopListCtrl* list = view.GetEmailList();
        list->AppendRows(Rows(3, 100));
        list->selectRow(0);

        // -2 stays only if the slot never runs.
        int64_t selectedWhenSignalled = -2;
        QSignalSpy preview(list, &CTeldoraToolsTopListCtrl::showMailPreview);
        // The slot reads the selection mark while the signal is delivered, so it shows that the
        // clicked row was already selected when the preview was requested.
        connect(list, &CTeldoraToolsTopListCtrl::showMailPreview, this,
                [&] { selectedWhenSignalled = list->GetSelectionMark(); });
        // Column 3 holds text, so the click lands on the row's text and not on a picture column.
        const QRect row2 = list->visualRect(list->model()->index(2, 3));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row2.center());
        QCOMPARE(preview.count(), 1);
        QCOMPARE(preview[0][0].value<int64_t>(), int64_t{2});
        QCOMPARE(selectedWhenSignalled, int64_t{2});
        QCOMPARE(list->GetItemData(2), int64_t{102});

        // A click 100 pixels below the last row hits no row and requests no preview. The right
        // click on row 2 then emits rightClickedRow without a preview.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row2.center().x(), row2.bottom() + 100));
        QSignalSpy rightClick(list, &CTeldoraToolsTopListCtrl::rightClickedRow);
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, row2.center());
        QCOMPARE(preview.count(), 1);
        QCOMPARE(rightClick.count(), 1);

        QSignalSpy keys(list, &CTeldoraToolsTopListCtrl::mailListKey);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(keys.count(), 2); // key down and key up
        // The second emission carries row 1, one above row 2, which the earlier clicks left
        // selected.
        QCOMPARE(keys[1][0].value<int64_t>(), int64_t{1});
    }

    // Clicks on one header go ascending, descending, then back to file order; dates sort by their instant
    // with unparsable ones last, texts by collation (case and accents aside).
    void headerClicksSortAscendingDescendingThenFileOrder()
    {
        CTeldoraNimbrelProjView view;
        view.resize(800, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        CTeldoraToolsTopListCtrl* list = view.GetEmailList();
        const char* const dates[] = {"Tue, 5 Mar 2019 10:00:00 +0000", "garbage", "Tue, 5 Mar 2019 12:00:00 +0300",
            "5 Mar 19 09:30 EST", "2019-03-04"};
        const char* const subjects[] = {"banana", "Apple", "cherry", "\u00e9clair", "apple pie"};
        std::vector<display::EmailRow> rows = Rows(5);
        for (size_t i = 0; i < rows.size(); ++i) {
            rows[i].strDate = QString::fromLatin1(dates[i]);
            rows[i].strSubject = QString::fromUtf8(subjects[i]);
        }
        list->AppendRows(rows);
        QHeaderView* header = list->horizontalHeader();
        const auto click = [&](int column) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        };
        const auto order = [&] {
            QList<int64_t> data;
            for (int64_t r = 0; r < list->GetItemCount(); ++r)
                data << list->GetItemData(r);
            return data;
        };
        // Ascending by instant: 2019-03-04 is first. 12:00 +0300 is 09:00 UTC and so precedes
        // 10:00 +0000, and 09:30 EST is 14:30 UTC. The garbage date goes last.
        click(5);
        QCOMPARE(order(), (QList<int64_t>{4, 2, 0, 3, 1}));
        // Descending reverses the parsable dates but still leaves the unparsable one last.
        click(5);
        QCOMPARE(order(), (QList<int64_t>{3, 0, 2, 4, 1}));
        // The third click on the same column restores file order.
        click(5);
        QCOMPARE(order(), (QList<int64_t>{0, 1, 2, 3, 4}));
        // A new column starts ascending. Case is ignored, so Apple and apple pie lead ahead of
        // banana, and éclair sorts by its base letter after cherry.
        click(4);
        QCOMPARE(order(), (QList<int64_t>{1, 4, 0, 2, 3}));
        // Column 1 sorts by the attachment flag: the even rows without one come first, and rows
        // with equal flags keep file order.
        click(1);
        QCOMPARE(order(), (QList<int64_t>{0, 2, 4, 1, 3}));
        // Texts are read by displayed row; the first displayed row is data 0, whose subject is
        // banana.
        QCOMPARE(list->GetItemText(0, 4), QStringLiteral("banana"));
    }

    // Rows that arrive while the list is sorted go to their place; the selected row stays selected.
    void rowsAppendedToASortedListGoToTheirPlace()
    {
        CTeldoraNimbrelProjView view;
        CTeldoraToolsTopListCtrl* list = view.GetEmailList();
        // dates[i] goes to the i-th row of each batch, so rows at the same index in different
        // batches share a date.
        const auto rowsWith = [](const QStringList& subjects, const QStringList& dates, int64_t firstData) {
            std::vector<display::EmailRow> rows = Rows(int(subjects.size()), firstData);
            for (size_t i = 0; i < rows.size(); ++i) {
                rows[i].strSubject = subjects[qsizetype(i)];
                rows[i].strDate = dates[qsizetype(i)];
            }
            return rows;
        };
        const auto order = [&] {
            QList<int64_t> data;
            for (int64_t r = 0; r < list->GetItemCount(); ++r)
                data << list->GetItemData(r);
            return data;
        };
        const QStringList dates = {"Tue, 5 Mar 2019 10:00:00 +0000", "garbage", "2019-03-04", "4 Mar 2019 23:00 EST"};
        list->AppendRows(rowsWith({"delta", "bravo", "foxtrot", "echo"}, dates, 0));
        // Emitting the header's sectionClicked signal sorts the list the way a click would,
        // without the view being shown.
        emit list->horizontalHeader()->sectionClicked(4);
        QCOMPARE(order(), (QList<int64_t>{1, 0, 3, 2}));
        list->selectRow(2); // echo
        // alpha first, a tie with delta after it, golf last, charlie between.
        list->AppendRows(rowsWith({"golf", "alpha", "delta", "charlie"}, dates, 4));
        // alpha(5), bravo(1), charlie(7), delta(0), delta(6), echo(3), foxtrot(2), golf(4). The
        // new delta goes after the existing one, and echo moves from row 2 to row 5.
        QCOMPARE(order(), (QList<int64_t>{5, 1, 7, 0, 6, 3, 2, 4}));
        QCOMPARE(list->selectionModel()->selectedRows().value(0).row(), 5);
        emit list->horizontalHeader()->sectionClicked(4); // descending
        list->AppendRows(rowsWith({"hotel", "alpha"}, dates, 8));
        // hotel(8) leads. Equal subjects keep arrival order even in descending order: delta 0
        // before delta 6, and alpha 5 before alpha 9.
        QCOMPARE(order(), (QList<int64_t>{8, 4, 2, 3, 0, 6, 7, 1, 5, 9}));
        emit list->horizontalHeader()->sectionClicked(5); // by date ascending, unparsable ones last
        list->AppendRows(rowsWith({"india", "juliett", "kilo"}, {"2019-03-05", "", "Sun, 3 Mar 2019 12:00 +0000"}, 10));
        // Sun 3 Mar (12) is earliest, then both 2019-03-04 rows (2, 6) and 2019-03-05 (10). The 4
        // Mar 23:00 EST rows are 04:00 UTC on the 5th and come later. Garbage dates and the empty
        // date (1, 5, 9, 11) end the list, the new one last.
        QCOMPARE(order().mid(0, 4), (QList<int64_t>{12, 2, 6, 10}));
        QCOMPARE(order().mid(9), (QList<int64_t>{1, 5, 9, 11}));
    }

    void batchOfHundredThousandRowsAppendsInOrder()
    {
        CTeldoraNimbrelProjView view;
        view.resize(800, 400);
        view.show();
        CTeldoraToolsTopListCtrl* list = view.GetEmailList();
        // A hundred thousand rows go in one call, then one more row whose data continues the
        // sequence, so both sides of the batch boundary are checked.
        list->AppendRows(Rows(100000));
        list->AppendRows(Rows(1, 100000));
        QCOMPARE(list->GetItemCount(), int64_t{100001});
        QCOMPARE(list->GetItemData(99999), int64_t{99999});
        QCOMPARE(list->GetItemData(100000), int64_t{100000});
        list->EnsureVisible(100000);
        // Bringing the last row into view must move the scroll bar away from zero.
        QVERIFY(list->verticalScrollBar()->value() > 0);
        list->DeleteAllItems();
        QCOMPARE(list->GetItemCount(), int64_t{0});
    }

    void viewIsFilledByTheList()
    {
        CTeldoraNimbrelProjView view;
        view.resize(640, 480);
        view.show();
        view.resize(700, 300);
        // The list covers the whole view with no margin and follows later resizes.
        QCOMPARE(view.GetEmailList()->geometry(), QRect(0, 0, 700, 300));
    }
};

ORLANDA_UI_TEST_MAIN(EmailListTest)
#include "EmailListTest.moc"
