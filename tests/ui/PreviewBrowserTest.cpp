/*
 * Drives CTeldoraToolsWebBrowser through real loads of files written to a temporary directory: a
 * UTF-16 page, a multipart MHT with an inline PNG, and a page whose stylesheet and image point at
 * a local TCP server. ShownBrowser pairs a shown browser with a QSignalSpy on loadFinished, and
 * LoadResult consumes one recorded result per navigation, so a slot's results are read in order.
 * Titles and rendered pixels are polled with a timeout instead of being read once after the load.
 */
#include "UiTestMain.h"
#include "ui/controls/CTeldoraToolsWebBrowser.h"
#include "ui/controls/PreviewScheme.h"
#include "PixelChecks.h"
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// Upper bound for each page load and for each polled title or pixel check.
constexpr int kLoadTimeoutMs = 30000;

// Returns the path it wrote, or an empty string when the open fails or the write is short; callers
// test the result with isEmpty.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// Writes the FF FE byte-order mark and then each UTF-16 code unit low byte first; for example, Ω
// (U+03A9) becomes A9 03.
QByteArray Utf16LeWithBom(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// Waits for the page to finish and returns whether it loaded.
bool LoadResult(QSignalSpy& finished)
{
    // Uses a result that has already arrived without waiting; otherwise it waits up to the timeout
    // for one and reports false if none comes.
    if (finished.isEmpty() && !finished.wait(kLoadTimeoutMs))
        return false;
    // takeFirst removes the result so the next call sees the next load. The first argument of
    // loadFinished is its success flag.
    return finished.takeFirst().at(0).toBool();
}

// A browser on screen whose page loads can be waited for.
struct ShownBrowser {
    ShownBrowser()
    {
        browser.resize(300, 200);
        browser.show();
    }
    // Navigates to a preview file and waits until the page finished; false when it did not load.
    bool Load(const QString& file)
    {
        browser.Navigate(file);
        return LoadResult(finished);
    }

    CTeldoraToolsWebBrowser browser;
    // Declared after the browser so that, with members initialised in declaration order, the spy
    // attaches to an already constructed browser.
    QSignalSpy finished{&browser, &QWebEngineView::loadFinished};
};

} // namespace

class PreviewBrowserTest : public QObject {
    Q_OBJECT
private slots:
    void servesUtf16BlankPage()
    {
        QTemporaryDir dir;
        const QString page = WriteFile(dir, "Tmp1.html",
                                       Utf16LeWithBom("<html><head><title>Blänk Ωmega</title></head><body></body></html>"));
        QVERIFY(!page.isEmpty());
        ShownBrowser view;
        CTeldoraToolsWebBrowser& browser = view.browser;
        QVERIFY(view.Load(page));
        QTRY_COMPARE_WITH_TIMEOUT(browser.title(), QStringLiteral("Blänk Ωmega"), kLoadTimeoutMs);
        // The browser must end up at ui::PreviewUrl for the file, not at the path it was given.
        QCOMPARE(browser.url(), ui::PreviewUrl(page));
    }

    void rendersEmailWithItsInlineImage()
    {
        QImage dot(8, 8, QImage::Format_RGB32);
        dot.fill(qRgb(255, 0, 255));
        QByteArray png;
        QBuffer pngBuffer(&png);
        QVERIFY(pngBuffer.open(QIODevice::WriteOnly) && dot.save(&pngBuffer, "PNG"));
        QTemporaryDir dir;
        // LF line ends, a Latin-1 HTML alternative after the plain one, the image by Content-ID.
        const QString mail = WriteFile(dir, "Tmp2.mht",
            "From: a@x\nSubject: s\nMIME-Version: 1.0\nContent-Type: multipart/related; boundary=r\n\n"
            "--r\nContent-Type: multipart/alternative; boundary=a\n\n"
            "--a\nContent-Type: text/plain\n\nplain\n"
            "--a\nContent-Type: text/html; charset=ISO-8859-1\n\n<html><head><title>Gr\xFC\xDF" "e</title></head>"
            "<body style='margin:0'><img src=\"cid:dot@x\" width=100 height=100></body></html>\n--a--\n"
            "--r\nContent-Type: image/png\nContent-ID: <dot@x>\nContent-Transfer-Encoding: base64\n\n"
                + png.toBase64() + "\n--r--\n");
        ShownBrowser view;
        CTeldoraToolsWebBrowser& browser = view.browser;
        QVERIFY(view.Load(mail));
        QTRY_COMPARE_WITH_TIMEOUT(browser.title(), QStringLiteral("Grüße"), kLoadTimeoutMs);
        // The 8x8 magenta image is drawn into a 100x100 img, and the check needs more than 50 * 50
        // = 2500 counted pixels, a quarter of that area.
        QTRY_VERIFY_WITH_TIMEOUT(CountMagenta(browser.grab().toImage()) > 50 * 50, kLoadTimeoutMs);
    }

    void refusesOtherFilesAndRemoteRequests()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        int connections = 0;
        // Any connection to this server would mean the browser requested a remote resource.
        connect(&server, &QTcpServer::newConnection, this, [&] { ++connections; });
        const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());

        QTemporaryDir dir;
        const QString page = WriteFile(dir, "mail.html",
                                       ("<html><head><title>mail</title><link rel=stylesheet href='" + remote
                                        + "s.css'></head><body><img src='" + remote + "pixel.png'></body></html>")
                                           .toUtf8());
        const QString other = WriteFile(dir, "other.html", "<html><title>other</title></html>");
        ShownBrowser view;
        CTeldoraToolsWebBrowser& browser = view.browser;
        QSignalSpy& finished = view.finished;
        QVERIFY(view.Load(page));
        QTRY_COMPARE_WITH_TIMEOUT(browser.title(), QStringLiteral("mail"), kLoadTimeoutMs);

        // Navigating to the remote URL must report a failed load.
        browser.setUrl(QUrl(remote));
        QVERIFY(!LoadResult(finished));
        // A second file in the same directory must also fail to load.
        browser.setUrl(ui::PreviewUrl(other)); // not the file the browser was told to show
        QVERIFY(!LoadResult(finished));
        // Waits 300 ms for any late connection attempt, whether from these navigations or from the
        // stylesheet and image in mail.html, before requiring zero connections.
        QTest::qWait(300);
        QCOMPARE(connections, 0);
    }
};

ORLANDA_UI_TEST_MAIN(PreviewBrowserTest)
#include "PreviewBrowserTest.moc"
