#include "display/PartText.h"

#include "mime/MimeBody.h"
#include "platform/TextCodec.h"

#include <QStringDecoder>

namespace {

bool IsValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes); // the decoder works when its result becomes a string
    return !decoder.hasError();
}

} // namespace

QByteArray PartFieldBytes(const CMimeBody& part, const char* name)
{
    const CMimeHeaderField* field = part.FindField(name);
    return field ? QByteArray::fromStdString(field->GetValueString()).trimmed() : QByteArray();
}

QByteArray PartContentType(const CMimeBody& part)
{
    const CMimeHeaderField* field = part.FindField("Content-Type");
    if (!field)
        return "text/plain";
    std::string type;
    field->GetValueWithoutParameters(type);
    return QByteArray::fromStdString(type).trimmed().toLower();
}

bool IsAttachmentDisposition(const CMimeBody& part)
{
    return PartFieldBytes(part, "Content-Disposition").toLower().startsWith("attachment");
}

bool IsShownTextPart(const CMimeBody& part)
{
    return !IsAttachmentDisposition(part) && PartContentType(part).startsWith("text/");
}

QByteArray PartContentBytes(const CMimeBody& part)
{
    return QByteArray(part.GetContent() ? part.GetContent() : "", part.GetContentLength());
}

QByteArray TextToUtf8(const QByteArray& bytes, const QByteArray& charset)
{
    QByteArray out;
    if (!charset.isEmpty() && ConvertToUtf8(bytes, charset, out))
        return out;
    if (IsValidUtf8(bytes))
        return bytes;
    return AnsiToWide(bytes.constData(), bytes.size()).toUtf8();
}

QByteArray PartTextUtf8(const CMimeBody& part)
{
    return TextToUtf8(PartContentBytes(part),
        QByteArray::fromStdString(part.GetFieldParameter("Content-Type", "charset")).trimmed());
}
