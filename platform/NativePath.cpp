/*
 * Converts between file-name bytes and QString paths. Each byte that is not part of valid UTF-8
 * travels as the lone surrogate 0xDC00 plus the byte. PathFromNative decodes the whole name when
 * it can and otherwise works sequence by sequence. NativePath undoes this by writing runs of
 * ordinary text as UTF-8 and each kept byte back as the byte itself.
 */
#include "platform/NativePath.h"

#include <QStringDecoder>

#include <sys/stat.h>

namespace platform {

namespace {

// Only bytes 0x80 to 0xFF are ever kept, since a byte below 0x80 always decodes as itself.
constexpr char16_t kFirstKeptByte = 0xDC80;
constexpr char16_t kLastKeptByte = 0xDCFF;

// A low surrogate without its high half before it stands for a byte.
bool IsKeptByte(const QString& path, qsizetype i)
{
    const char16_t unit = path[i].unicode();
    // A unit after a high surrogate is half of a real character and is encoded as UTF-8 instead.
    return unit >= kFirstKeptByte && unit <= kLastKeptByte && (i == 0 || !path[i - 1].isHighSurrogate());
}

// Length of the valid UTF-8 sequence at p, 0 when there is none.
qsizetype ValidSequenceAt(QByteArrayView bytes, qsizetype p)
{
    const auto b = static_cast<unsigned char>(bytes[p]);
    // The lead byte gives the expected length, and 0xC0, 0xC1 and 0xF5 upward can never start a
    // sequence; the decoder then checks the continuation bytes.
    const qsizetype length = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (length == 0 || p + length > bytes.size())
        return 0;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes.sliced(p, length)); // the decoder works when its result becomes a string
    return decoder.hasError() ? 0 : length;
}

} // namespace

QString PathFromNative(QByteArrayView native)
{
    QStringDecoder whole(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString path = whole.decode(native);
    if (!whole.hasError())
        return path;
    path.clear();
    for (qsizetype p = 0; p < native.size();) {
        const qsizetype length = ValidSequenceAt(native, p);
        if (length > 0) {
            path += QString::fromUtf8(native.sliced(p, length));
            p += length;
        } else {
            // E.g. a lone Latin-1 byte 0xE9 becomes U+DCE9.
            path += QChar(char16_t(0xDC00 + static_cast<unsigned char>(native[p++])));
        }
    }
    return path;
}

QByteArray NativePath(const QString& path)
{
    QByteArray native;
    native.reserve(path.size());
    qsizetype run = 0;
    // i runs one past the end so that the last run of ordinary text is flushed.
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsKeptByte(path, i))
            continue;
        native += path.sliced(run, i - run).toUtf8();
        if (i < path.size())
            native += static_cast<char>(path[i].unicode() - 0xDC00);
        run = i + 1;
    }
    return native;
}

QString ReadablePath(QString path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (IsKeptByte(path, i))
            path[i] = QChar::ReplacementCharacter;
    }
    return path;
}

bool PathExists(const QString& path)
{
    struct stat info {};
    return ::stat(NativePath(path).constData(), &info) == 0;
}

bool PathIsFolder(const QString& path)
{
    struct stat info {};
    return ::stat(NativePath(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace platform
