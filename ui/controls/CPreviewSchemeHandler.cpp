#include "ui/controls/CPreviewSchemeHandler.h"

#include "display/PreviewRenderer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QUrlQuery>
#include <QWebEngineUrlRequestJob>
#include <QtConcurrent>

// What the allowed file serves: an ".html" file as it is, an ".mht" file as its page and its parts.
struct RenderedPreview {
    bool bFound = false;
    QByteArray pageContentType;
    QByteArray page;
    std::vector<display::PreviewPart> parts;
};

namespace {

// A page asks for a part of the previewed email by the file's URL with the query "part=" + its index.
// Absolute, so it does not depend on how the engine resolves references in this scheme.
constexpr char kPartKey[] = "part";

QByteArray PartUrlPrefix(const QUrl& fileUrl)
{
    QByteArray url = fileUrl.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toEncoded();
    // It goes into quoted attribute values of the mail's markup.
    url.replace('\'', "%27").replace('"', "%22");
    return url + "?" + kPartKey + "=";
}

std::shared_ptr<const RenderedPreview> Render(const QString& path, const QByteArray& partPrefix)
{
    auto rendered = std::make_shared<RenderedPreview>();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > CPreviewSchemeHandler::kMaxFileBytes)
        return rendered;
    QByteArray bytes = file.readAll();
    rendered->bFound = true;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"html" || suffix == u"htm") {
        rendered->pageContentType = display::HtmlFileContentType(bytes);
        rendered->page = std::move(bytes);
        return rendered;
    }
    display::PreviewRenderer renderer(std::move(bytes));
    rendered->pageContentType = display::PreviewRenderer::kPageContentType;
    rendered->page = renderer.PageHtml([&](qsizetype index) { return partPrefix + QByteArray::number(index); });
    rendered->parts = renderer.Parts();
    return rendered;
}

void Reply(QWebEngineUrlRequestJob* job, const QByteArray& contentType, const QByteArray& body)
{
    auto* buffer = new QBuffer(job); // freed with the job
    buffer->setData(body);
    job->reply(contentType, buffer);
}

void Serve(QWebEngineUrlRequestJob* job, const RenderedPreview& rendered)
{
    if (!rendered.bFound) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const QUrlQuery query(job->requestUrl());
    if (!query.hasQueryItem(QLatin1String(kPartKey))) {
        Reply(job, rendered.pageContentType, rendered.page);
        return;
    }
    bool ok = false;
    const qlonglong index = query.queryItemValue(QLatin1String(kPartKey)).toLongLong(&ok);
    if (!ok || index < 0 || index >= static_cast<qlonglong>(rendered.parts.size())) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const display::PreviewPart& part = rendered.parts[static_cast<size_t>(index)];
    Reply(job, part.contentType, part.bytes);
}

} // namespace

CPreviewSchemeHandler::CPreviewSchemeHandler(QObject* parent) : QWebEngineUrlSchemeHandler(parent) {}

// A render still running holds only its own copies; it is waited for so that no thread outlives the program.
CPreviewSchemeHandler::~CPreviewSchemeHandler()
{
    if (m_rendered)
        m_rendered->waitForFinished();
}

void CPreviewSchemeHandler::AllowFile(const QString& path)
{
    m_strAllowedPath = QFileInfo(path).absoluteFilePath();
    m_rendered.reset();
}

void CPreviewSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QString path = job->requestUrl().path(QUrl::FullyDecoded);
    if (job->requestMethod() != "GET" || m_strAllowedPath.isEmpty() || path != m_strAllowedPath) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    if (!m_rendered)
        m_rendered = QtConcurrent::run(Render, path, PartUrlPrefix(job->requestUrl()));
    auto* watcher = new QFutureWatcher<std::shared_ptr<const RenderedPreview>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, job = QPointer(job)] {
        watcher->deleteLater();
        if (job)
            Serve(job, *watcher->result());
    });
    watcher->setFuture(*m_rendered);
}
