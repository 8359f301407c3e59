/*
 * Exports a mail whose HTML body points at a loopback server in many different ways, then opens
 * the exported page in headless Chromium and expects the server to see no connection. The same
 * markup is first opened unexported, and it must produce connections. That shows both the browser
 * and the counting work, and that phase also resets the counter. When Chromium is not installed or
 * cannot run, the test is skipped rather than failed.
 */
#include "tests/cli/CliRun.h"
#include "tests/support/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <atomic>
#include <poll.h>
#include <thread>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A server on the loopback address that counts the connections made to it and closes each at once, so
// that a browser's request fails fast instead of waiting.
class CountingServer {
public:
    // The socket is made in the initialiser list. If bind, listen or getsockname fails, m_port
    // stays 0, which the test rejects.
    CountingServer() : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The port is left at 0 by value-initialisation, so the kernel picks a free one, and
        // getsockname reads it back.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(m_fd, 128) == 0
            && ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        // The 50 ms poll timeout lets the loop see m_stop within about 50 ms, so the destructor's
        // join returns promptly.
        m_thread = std::thread([this] {
            pollfd listening{m_fd, POLLIN, 0};
            while (!m_stop) {
                if (::poll(&listening, 1, 50) > 0) {
                    const int client = ::accept(m_fd, nullptr, nullptr);
                    if (client >= 0) {
                        // The connection is counted and closed without reading a byte, so the
                        // browser's request fails at once.
                        ++m_count;
                        ::close(client);
                    }
                }
            }
        });
    }
    ~CountingServer()
    {
        // The thread is joined before the socket is closed, so it never polls or accepts on a
        // closed descriptor.
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    // Copies are deleted because the thread captures this and the object owns both the descriptor
    // and the thread.
    CountingServer(const CountingServer&) = delete;
    CountingServer& operator=(const CountingServer&) = delete;

    int Port() const { return m_port; }
    // Returns the connections made since the last call and resets the count to zero, so each phase
    // counts separately.
    int TakeConnections() { return m_count.exchange(0); }

private:
    int m_fd;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_count{0};
    std::thread m_thread;
};

// Opens page in headless Chromium for a few seconds of page time; false when Chromium cannot run here.
bool OpenInChromium(const QString& page, const QString& profile)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        return false;
    QProcess browser;
    // --virtual-time-budget gives the page 3000 ms of virtual time for refreshes, timers and
    // loads. --dump-dom prints the final DOM to stdout. The profile folder keeps the run out of
    // any real user data.
    browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                "--user-data-dir=" + profile, "--virtual-time-budget=3000", "--dump-dom",
                                QUrl::fromLocalFile(page).toString()});
    // After 60 s of real time the browser is killed and reaped, and the run counts as unable to
    // run.
    if (!browser.waitForFinished(60000)) {
        browser.kill();
        browser.waitForFinished();
        return false;
    }
    // A run counts only if it exits normally with code 0 and the dumped DOM closes with </html>,
    // which shows the page was loaded.
    return browser.exitStatus() == QProcess::NormalExit && browser.exitCode() == 0
        && browser.readAllStandardOutput().contains("</html>");
}

// Every way a page can reach a server, all aimed at the loopback server.
QByteArray HostileHtml(int port)
{
    // Base URL that every reference in the page is built on.
    const QByteArray at = "http://127.0.0.1:" + QByteArray::number(port);
    return "<html><head><meta http-equiv=\"refresh\" content=\"0;url=" + at + "/refresh\">"
           "<link rel=preconnect href=\"" + at + "\"><link rel=stylesheet href=\"" + at + "/s.css\">"
           "<base href=\"" + at + "/\"><style>@import url(" + at + "/i.css);"
           "body{background:url(" + at + "/bg.png)}</style></head><body background=\"" + at + "/b.png\">"
           "<meta http-equiv=refresh content='1; url=" + at + "/again'>"
           "<img src=\"" + at + "/a.png\"><img/src=x/onerror=\"fetch('" + at + "/onerror')\">"
           "<p style=\"background-image:u\\72l(" + at + "/u.png)\">styled</p>"
           "<iframe src=\"" + at + "/frame\"></iframe><object data=\"" + at + "/o\"></object>"
           "<embed src=\"" + at + "/e\"><script src=\"" + at + "/s.js\"></script>"
           "<form action=\"" + at + "/f\"><input type=image src=\"" + at + "/in.png\"></form>"
           "<video poster=\"" + at + "/p.png\"></video><a href=\"javascript:fetch('" + at + "/js')\">x</a>"
           "<p>hostile body</p></body></html>";
}

TEST(HostilePage, AnExportedPageMakesNoRequestInABrowser)
{
    TempFiles files;
    CountingServer server;
    ASSERT_GT(server.Port(), 0);
    const QString profile = files.Folder() + QStringLiteral("/profile");

    // The same markup opened as it is proves that the browser and the count work.
    const QString raw = files.WriteFile(QStringLiteral("raw.html"), HostileHtml(server.Port()));
    // Chromium's absence or failure on the raw page skips the test instead of failing it.
    if (!OpenInChromium(raw, profile))
        GTEST_SKIP() << "headless Chromium cannot run here";
    // The raw markup must reach the server at least once. Otherwise a zero count later would prove
    // nothing.
    ASSERT_GT(server.TakeConnections(), 0);

    // A single-message mailbox whose body is the same markup, declared as HTML.
    files.WriteFile(QStringLiteral("box.mbox"), "From x\nSubject: hostile\nContent-Type: text/html\n\n"
        + HostileHtml(server.Port()) + "\n");
    ASSERT_TRUE(QDir().mkpath(files.Folder() + QStringLiteral("/out")));
    const CliRun run = RunCli({"export", "--format", "html", "--out", "out", "box.mbox"}, files.Folder());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList pages = QDir(files.Folder() + QStringLiteral("/out")).entryList({QStringLiteral("*.html")});
    ASSERT_EQ(pages.size(), 1);
    const QString exported = files.Folder() + QStringLiteral("/out/") + pages.first();
    QFile page(exported);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // The export must keep the body text, so the page is not simply empty.
    EXPECT_TRUE(page.readAll().contains("hostile body"));

    // The same profile is reused. The exported page must load and must leave the counter at zero.
    ASSERT_TRUE(OpenInChromium(exported, profile));
    EXPECT_EQ(server.TakeConnections(), 0);
}

} // namespace
