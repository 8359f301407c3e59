#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <functional>
#include <memory>
#include <vector>

class CMimeBody;

namespace display {

class EmailOutline;

// A part of the previewed email that the page may load: its decoded bytes and its content type.
struct PreviewPart {
    QByteArray contentType;
    QByteArray bytes;
};

// Turns the bytes of a ".mht" preview file into a page a browser can show: the first text/html leaf
// converted to UTF-8, else the text parts escaped in <pre>; the parts named by a Content-ID or a
// Content-Location are kept as the page's sub-resources. Only the text the page shows is decoded, and of a
// huge text only its start (the page says so); a sub-resource is decoded when it is asked for.
class PreviewRenderer {
public:
    static constexpr char kPageContentType[] = "text/html; charset=utf-8";
    // What the page shows of one text, and the largest sub-resource it loads.
    static constexpr qsizetype kShownTextLimit = qsizetype(4) << 20;
    static constexpr qsizetype kResourceLimit = qsizetype(32) << 20;

    explicit PreviewRenderer(QByteArray fileBytes);
    explicit PreviewRenderer(std::shared_ptr<EmailOutline> outline);
    ~PreviewRenderer();
    PreviewRenderer(const PreviewRenderer&) = delete;
    PreviewRenderer& operator=(const PreviewRenderer&) = delete;

    // The page as stored in the email (references to parts untouched).
    const QByteArray& PageHtml() const { return m_page; }
    // The page as shown and exported: sanitized, every reference to a sub-resource replaced by
    // urlFor(index of the part).
    QByteArray PageHtml(const std::function<QByteArray(qsizetype)>& urlFor) const;

    qsizetype PartCount() const { return static_cast<qsizetype>(m_parts.size()); }
    // The content type of part index and its decoded bytes (none for a part larger than kResourceLimit).
    const QByteArray& PartContentType(qsizetype index) const { return m_parts[size_t(index)].contentType; }
    QByteArray PartBytes(qsizetype index) const;
    // The index of the part that "cid:" + Content-ID or a Content-Location names; -1 when none does.
    qsizetype FindPart(QByteArrayView reference) const;

private:
    struct Resource {
        QByteArray contentType;
        const CMimeBody* part;
    };
    void Render();
    void AddResource(QByteArray contentType, const CMimeBody* part, const QByteArray& contentId,
        const QByteArray& location);

    std::shared_ptr<EmailOutline> m_outline;
    QByteArray m_page;
    QByteArray m_pageLocation;
    std::vector<Resource> m_parts;
    QHash<QByteArray, qsizetype> m_byContentId;
    QHash<QByteArray, qsizetype> m_byLocation;
};

// The content type of an ".html" preview file served as it is: its byte-order mark names the charset.
QByteArray HtmlFileContentType(QByteArrayView bytes);

} // namespace display
