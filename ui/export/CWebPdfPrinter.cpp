/*
 * Turns HTML into PDF bytes. PrintToPdf writes the HTML to a file in a temporary folder. On the
 * printer's own thread it prints through PrintHere; from any other thread it posts the job to the
 * printer's thread and blocks on a future. Print loads the file in a new page of the shared
 * profile, whose interceptor lets through only that file and data: URIs. Each Print replaces the
 * allowed URL, and every failure ends in an empty array.
 */
#include "ui/export/CWebPdfPrinter.h"

#include "jobs/UiThreadCall.h"
#include "ui/UiLog_p.h"

#include <QEventLoop>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <future>
#include <memory>
#include <mutex>

// Lets the page file itself and data: URIs through; the page has no other business on the network or disk.
class CPdfPageInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // Replaces the single allowed URL; Print calls this before each load, so only the latest page
    // file gets through.
    void Allow(const QUrl& url)
    {
        std::lock_guard lock(m_mutex);
        m_allowed = url;
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        std::lock_guard lock(m_mutex); // requests arrive on the engine's IO thread
        const QUrl url = info.requestUrl();
        // A request is blocked when its URL differs from the allowed file and its scheme is not
        // data, so inline data: images load and nothing else is fetched.
        info.block(url != m_allowed && url.scheme() != QLatin1String("data"));
    }

private:
    std::mutex m_mutex;
    QUrl m_allowed;
};

// The interceptor is parented to the profile and the profile to the printer, so both are deleted
// with the printer.
CWebPdfPrinter::CWebPdfPrinter(QObject* parent)
    : QObject(parent), m_pProfile(new QWebEngineProfile(this)), m_pInterceptor(new CPdfPageInterceptor(m_pProfile))
{
    m_pProfile->setUrlRequestInterceptor(m_pInterceptor);
    QWebEngineSettings* settings = m_pProfile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    // Images stay on, but with every other request blocked only the page file and inline data:
    // images can actually load.
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
}

CWebPdfPrinter::~CWebPdfPrinter() = default;

QByteArray CWebPdfPrinter::PrintToPdf(const QByteArray& html)
{
    // setHtml and setContent stop at 2 MB, so the page goes through a private file.
    QTemporaryDir folder;
    const QString pageFile = folder.filePath(QStringLiteral("page.html"));
    QFile file(pageFile);
    // Failing to create the folder, to open the file or to write every byte gives the same empty
    // result as a failed print.
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(html) != html.size())
        return QByteArray();
    file.close();
    // On the printer's own thread, waiting on a future would block the very thread that must do
    // the printing, so this case runs a local event loop instead.
    if (QThread::currentThread() == thread())
        return PrintHere(pageFile);
    // The promise is shared because both the posted lambda and the PDF callback hold it after this
    // function's scope ends.
    auto result = std::make_shared<std::promise<QByteArray>>();
    std::future<QByteArray> pdf = result->get_future();
    jobs::PostToThreadOf(this, [this, pageFile, result] {
        Print(pageFile, [result](QByteArray bytes) { result->set_value(std::move(bytes)); });
    });
    // Blocking here also keeps folder, and with it the page file, alive until the print has
    // finished.
    return pdf.get();
}

// On the printer's own thread the page is printed in a local event loop that the result ends.
QByteArray CWebPdfPrinter::PrintHere(const QString& pageFile)
{
    QEventLoop loop;
    QByteArray pdf;
    bool finished = false;
    Print(pageFile, [&](QByteArray bytes) {
        pdf = std::move(bytes);
        finished = true;
        loop.quit();
    });
    // If done already ran inside Print, its quit came before exec and exec would never return, so
    // the loop only starts while the result is still pending.
    if (!finished)
        loop.exec();
    return pdf;
}

void CWebPdfPrinter::Print(const QString& pageFile, std::function<void(QByteArray)> done)
{
    const QUrl url = QUrl::fromLocalFile(pageFile);
    m_pInterceptor->Allow(url);
    auto* page = new QWebEnginePage(m_pProfile, this);
    // The page is the connection's context, so the handler goes away with the page; deleteLater is
    // used because the page is still emitting the signal.
    connect(page, &QWebEnginePage::loadFinished, page, [page, done](bool ok) {
        if (!ok) {
            qCWarning(ui::lcUi) << "PDF page did not load";
            done(QByteArray());
            page->deleteLater();
            return;
        }
        // A4 portrait with 15-point margins on each side, since Point is QPageLayout's default
        // unit.
        const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15));
        page->printToPdf([page, done](const QByteArray& pdf) {
            done(pdf);
            page->deleteLater();
        }, layout);
    });
    page->load(url);
}
