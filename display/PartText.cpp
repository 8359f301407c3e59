/*
 * Decodes text MIME parts into QString. ReadableText takes the message's body part list, skips
 * anything that is not a non-attachment text leaf, and joins each part's PartText, reducing HTML
 * parts with HtmlToPlainText.
 */
#include "display/PartText.h"

#include "display/HtmlText.h"
#include "mime/MimeBody.h"
#include "platform/TextCodec.h"

#include <QStringDecoder>
#include <list>

namespace display {

namespace {

bool IsHtmlPart(const CMimeBody& part)
{
    const CMimeHeaderField* field = part.FindField("Content-Type");
    if (!field)
        return false;
    std::string type;
    field->GetValueWithoutParameters(type);
    return QByteArray::fromStdString(type).trimmed().toLower() == "text/html";
}

} // namespace

QString PartText(const CMimeBody& part)
{
    const QByteArray bytes(part.GetContent() ? part.GetContent() : "", part.GetContentLength());
    const QByteArray charset = QByteArray::fromStdString(part.GetFieldParameter("Content-Type", "charset")).trimmed();
    QByteArray utf8;
    // A failed conversion falls through to the UTF-8 check.
    if (!charset.isEmpty() && platform::ConvertToUtf8(bytes, charset, utf8))
        return QString::fromUtf8(utf8);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // A stateless decoder reports invalid UTF-8 through hasError; those bytes are read as ANSI
    // instead.
    return decoder.hasError() ? platform::AnsiToWide(bytes.constData(), bytes.size()) : text;
}

QString ReadableText(CMimeBody& message)
{
    std::list<CMimeBody*> parts;
    message.GetBodyPartList(parts);
    QString text;
    for (const CMimeBody* part : parts) {
        if (part->GetMediaType() != MEDIA_TEXT || part->IsAttachment())
            continue;
        // The line break goes only between parts, never before the first.
        if (!text.isEmpty())
            text += u'\n';
        const QString partText = PartText(*part);
        text += IsHtmlPart(*part) ? HtmlToPlainText(partText) : partText;
    }
    return text;
}

} // namespace display
