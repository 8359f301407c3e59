/*
 * Tests the splash window and the About dialog. For the splash, it checks that magenta pixels are
 * cut out of its shape, that the version text is centred and that the window removes itself. For
 * the dialog, it checks that labels fit, keys are handled, links open through the scripted prompts
 * and a drag moves it. Each test builds its own widgets, and the prompts object records the URLs
 * the dialog asks to open.
 */
#include "tests/support/ScriptedPrompts.h"
#include "ui/dialogs/CTeldoraAboutDlg.h"
#include "ui/panes/CSplashWnd.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class SplashAboutTest : public QObject {
    Q_OBJECT

private slots:
    void shapeLeavesOutMagentaRuns();
    void splashShowsCentredVersionAndDisappears();
    void aboutTextsFitTheirPlaces();
    void aboutSwallowsEnterAndEscapeAndClosesOnOk();
    void aboutLinksOpenSiteAndMail();
    void aboutDragsBySurface();
};

void SplashAboutTest::shapeLeavesOutMagentaRuns()
{
    const QColor magenta(255, 0, 255);
    QImage picture(5, 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixelColor(0, 0, magenta);
    picture.setPixelColor(2, 0, magenta);
    picture.setPixelColor(4, 1, magenta);
    const QRegion shape = CSplashWnd::ShapeOf(QPixmap::fromImage(picture));
    // Pure magenta pixels are cut out of the 5x2 image. Row 0 keeps x=1 and x=3..4, and row 1
    // keeps x=0..3.
    const QRegion expected = QRegion(1, 0, 1, 1) + QRegion(3, 0, 2, 1) + QRegion(0, 1, 4, 1);
    QCOMPARE(shape, expected);
}

void SplashAboutTest::splashShowsCentredVersionAndDisappears()
{
    // QPointer turns null when the splash deletes itself, which the last check waits for.
    QPointer<CSplashWnd> splash = new CSplashWnd(nullptr);
    QVERIFY(splash->SetBitmap(QStringLiteral(":/frame/splash_343.png")));
    splash->SetText(QStringLiteral("v17.0"));
    // The window takes the bitmap's size, 750x410, whose centre is (375, 205).
    QCOMPARE(splash->size(), QSize(750, 410));
    QVERIFY(!splash->mask().contains(QPoint(0, 0)));
    QVERIFY(splash->mask().contains(QPoint(375, 205)));

    const QImage shown = splash->grab().toImage();
    QRect ink;
    // The bounding box of pure black pixels stands for the drawn version text. Its centre must lie
    // within 2 px across and 3 px down of the window centre.
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) == qRgb(0, 0, 0))
                ink |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!ink.isEmpty());
    QVERIFY(qAbs(ink.center().x() - 375) <= 2);
    QVERIFY(qAbs(ink.center().y() - 205) <= 3);

    splash->Show();
    QVERIFY(splash->isVisible());
    // The splash must close and delete itself within 6 seconds of Show.
    QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 6000);
}

void SplashAboutTest::aboutTextsFitTheirPlaces()
{
    CScriptedPrompts prompts;
    CTeldoraAboutDlg about(prompts, nullptr);
    for (const char* name : {"title1027", "notice1026"}) {
        auto* label = about.findChild<QLabel*>(QString::fromLatin1(name));
        QVERIFY(label);
        // Each label's text must fit on one line within the label, and the label must lie within
        // the dialog.
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        QVERIFY(about.rect().contains(label->geometry()));
    }
}

void SplashAboutTest::aboutSwallowsEnterAndEscapeAndClosesOnOk()
{
    CScriptedPrompts prompts;
    CTeldoraAboutDlg about(prompts, nullptr);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto* ok = about.findChild<QPushButton*>(QStringLiteral("okButton"));
    ok->setFocus();
    // Return, Enter and Escape go to both the OK button and the dialog. None of them may close it;
    // only a click on OK does.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(ok, key);
        QTest::keyClick(&about, key);
    }
    QVERIFY(about.isVisible());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

void SplashAboutTest::aboutLinksOpenSiteAndMail()
{
    CScriptedPrompts prompts;
    CTeldoraAboutDlg about(prompts, nullptr);
    QStringList shown;
    for (QLabel* label : about.findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("<a href="))) {
            shown << label->toolTip();
            // The link target is the text between the first pair of double quotes in the label's
            // anchor.
            const QString href = label->text().section(QLatin1Char('"'), 1, 1);
            emit label->linkActivated(href);
        }
    }
    // Three links in child order: the website, then the support and sales addresses, the last two
    // as mailto URLs.
    QCOMPARE(shown, (QStringList{QStringLiteral("Company website"), QStringLiteral("Support email address"),
                        QStringLiteral("Sales email address")}));
    const QStringList opened = prompts.OpenedUrls();
    QCOMPARE(opened.size(), 3);
    QVERIFY(!opened[0].startsWith(QStringLiteral("mailto:")));
    QVERIFY(opened[1].startsWith(QStringLiteral("mailto:")) && opened[2].startsWith(QStringLiteral("mailto:")));
}

void SplashAboutTest::aboutDragsBySurface()
{
    CScriptedPrompts prompts;
    CTeldoraAboutDlg about(prompts, nullptr);
    about.move(100, 100);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QPoint start = about.pos();
    // A point 4 px inside the bottom-left corner is pressed, moved by 30 by 20 and released. The
    // dialog must move by the same offset.
    const QPoint surface(4, about.height() - 4);
    QTest::mousePress(&about, Qt::LeftButton, {}, surface);
    QTest::mouseMove(&about, surface + QPoint(30, 20));
    QTest::mouseRelease(&about, Qt::LeftButton, {}, surface + QPoint(30, 20));
    QCOMPARE(about.pos(), start + QPoint(30, 20));
}

QTEST_MAIN(SplashAboutTest)
#include "SplashAboutTest.moc"
