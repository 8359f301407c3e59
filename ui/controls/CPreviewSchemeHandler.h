#pragma once
#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QWebEngineUrlSchemeHandler>
#include <memory>
#include <optional>

struct RenderedPreview;

// Serves the one preview file the browser was last told to show; every other path is refused, so
// a mail cannot make the browser read other local files. The file is read and rendered once, on a
// worker thread, so a huge or hostile email never holds up the window (an ".html" page is refused above
// kMaxFileBytes; an email is read in pieces); its page and part requests are
// answered when that render is done.
class CPreviewSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    static constexpr qint64 kMaxFileBytes = qint64{1} << 30;

    explicit CPreviewSchemeHandler(QObject* parent = nullptr);
    ~CPreviewSchemeHandler() override;

    void AllowFile(const QString& path);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QString m_strAllowedPath;
    std::optional<QFuture<std::shared_ptr<const RenderedPreview>>> m_rendered; // of the allowed file, once asked for
};
