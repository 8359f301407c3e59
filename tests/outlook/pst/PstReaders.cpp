/*
 * Runs the external readers pffexport and readpst on a .pst file into a temporary folder and turns
 * their output back into ReadBackEmail records. Each reader's layout is parsed on its own terms:
 * pffexport writes a folder per message with text files of labelled fields, while readpst writes
 * numbered message files with attachments beside them. Both functions set failed when the reader
 * does not exit normally with code 0, but still parse whatever output is on disk. Both return the
 * e-mails sorted by folder, then subject. The temporary folder is removed when each function
 * returns.
 */
#include "PstReaders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// Returns true only if the program finishes within five minutes, exits normally and returns 0; a
// program that cannot start also gives false.
bool Run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    return process.waitForFinished(300000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Sha256(const QByteArray& bytes) { return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()); }

// "Label:<tabs>value" lines of pffexport's text files.
QString Field(const QString& text, const QString& label)
{
    // Matches the first line of the form "Label:" followed by one or more tabs. The label is
    // escaped, so characters such as parentheses match literally. A missing label gives an empty
    // string.
    const QRegularExpression line(QStringLiteral("^%1:\\t+(.*)$").arg(QRegularExpression::escape(label)),
                                  QRegularExpression::MultilineOption);
    return line.match(text).captured(1).trimmed();
}

// readpst writes the original header lines, with their encoded words ("=?charset?B|Q?text?=").
QString DecodeWords(const QString& text)
{
    // Captures the charset, B or Q, and the payload. Trailing whitespace is consumed, so adjacent
    // encoded words join without the space between them.
    static const QRegularExpression word(QStringLiteral("=\\?([^?]+)\\?([BbQq])\\?([^?]*)\\?=\\s*"));
    QString out;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QByteArray bytes = m.captured(3).toLatin1();
        // B is Base64; Q turns underscores into spaces and =XX sequences into bytes.
        if (m.captured(2).toUpper() == u'B')
            bytes = QByteArray::fromBase64(bytes);
        else
            bytes = QByteArray::fromPercentEncoding(bytes.replace('_', ' '), '=');
        QStringDecoder decoder(m.captured(1).toLatin1().constData());
        // Text between encoded words is kept as it is; an unknown charset falls back to Latin-1.
        out += text.mid(at, m.capturedStart() - at) + (decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes));
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

// Both readers order their lists the same way, by folder then subject, so tests can compare
// folders by position.
void Sort(std::vector<ReadBackEmail>& emails)
{
    std::sort(emails.begin(), emails.end(), [](const ReadBackEmail& a, const ReadBackEmail& b) {
        return std::tie(a.folder, a.subject) < std::tie(b.folder, b.subject);
    });
}

} // namespace

std::vector<ReadBackEmail> ReadWithPffexport(const QString& pst, bool& failed)
{
    QTemporaryDir dir;
    const QString target = dir.path() + QStringLiteral("/out");
    std::vector<ReadBackEmail> emails;
    // Output lands under target + ".export", with one folder per message, each holding an
    // OutlookHeaders.txt.
    failed = !Run(QStringLiteral("pffexport"), {QStringLiteral("-q"), QStringLiteral("-t"), target, pst});
    const QString top = target + QStringLiteral(".export/Top of Personal Folders/");
    // Each OutlookHeaders.txt marks one message folder. Those below an Attachments folder are
    // attached messages, not e-mails of the store.
    QDirIterator it(target + QStringLiteral(".export"), {QStringLiteral("OutlookHeaders.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    std::map<QString, QStringList> attached; // by the folder of the message they are attached to
    std::map<QString, std::size_t> byDir;
    while (it.hasNext()) {
        const QString messageDir = QFileInfo(it.next()).absolutePath();
        const QString headers = QString::fromUtf8(ReadAll(messageDir + QStringLiteral("/OutlookHeaders.txt")));
        if (messageDir.contains(QStringLiteral("/Attachments/"))) {
            // The part before "/Attachments/" is the folder of the message they belong to, used
            // after the walk to attach the subjects.
            attached[messageDir.section(QStringLiteral("/Attachments/"), 0, 0)] << Field(headers, QStringLiteral("Subject"));
            continue;
        }
        ReadBackEmail email;
        // The folder is the message folder's parent relative to "Top of Personal Folders", such as
        // "inbox.mbox" or "a/inbox.mbox".
        email.folder = QFileInfo(messageDir).absolutePath().mid(top.size());
        email.subject = Field(headers, QStringLiteral("Subject"));
        email.sender = Field(headers, QStringLiteral("Sender name")) + QStringLiteral(" <") +
                       Field(headers, QStringLiteral("Sender email address")) + u'>';
        email.date = Field(headers, QStringLiteral("Client submit time"));
        const QString recipients = QString::fromUtf8(ReadAll(messageDir + QStringLiteral("/Recipients.txt")));
        // Recipients.txt holds one blank-line-separated block per recipient; blocks without an
        // address are skipped.
        for (const QString& block : recipients.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
            if (!Field(block, QStringLiteral("Email address")).isEmpty())
                email.recipients << Field(block, QStringLiteral("Email address"));
        email.body = QString::fromUtf8(ReadAll(messageDir + QStringLiteral("/Message.txt")));
        QDirIterator files(messageDir + QStringLiteral("/Attachments"), QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            // pffexport prefixes each file with its position: "1_name".
            email.attachments[QFileInfo(path).fileName().section(u'_', 1)] = Sha256(ReadAll(path));
        }
        // Each e-mail is indexed by its folder, so attached subjects met in any order can be
        // joined after the walk.
        byDir[messageDir] = emails.size();
        emails.push_back(email);
    }
    // Attached messages whose parent folder was not read as an e-mail are dropped.
    for (const auto& [dir, subjects] : attached)
        if (byDir.count(dir))
            emails[byDir[dir]].attachedSubjects = subjects;
    Sort(emails);
    return emails;
}

std::vector<ReadBackEmail> ReadWithReadpst(const QString& pst, bool& failed)
{
    QTemporaryDir dir;
    std::vector<ReadBackEmail> emails;
    // One worker: readpst's default mode drops a random few items of a large folder from run to run.
    failed = !Run(QStringLiteral("readpst"), {QStringLiteral("-q"), QStringLiteral("-j"), QStringLiteral("1"),
                                              QStringLiteral("-S"), QStringLiteral("-D"), QStringLiteral("-o"),
                                              dir.path(), pst});
    // Files named only with digits are messages. Every other file is taken as an attachment and
    // matched only after all messages are read.
    QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    std::map<QString, ReadBackEmail> byPath;
    QStringList attachmentFiles;
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QFileInfo(path).fileName();
        if (!QRegularExpression(QStringLiteral("^\\d+$")).match(name).hasMatch()) {
            attachmentFiles << path;
            continue;
        }
        const QString text = QString::fromUtf8(ReadAll(path));
        // Headers end at the first blank line; with none, indexOf gives -1 and left() returns the
        // whole text.
        const qsizetype headerEnd = text.indexOf(QStringLiteral("\n\n"));
        const QString head = text.left(headerEnd);
        auto header = [&](const QString& label) {
            // Reads the first "Label: value" line of the header block and decodes its encoded
            // words.
            const QRegularExpression line(QStringLiteral("^%1: (.*)$").arg(label), QRegularExpression::MultilineOption);
            return DecodeWords(line.match(head).captured(1).trimmed());
        };
        ReadBackEmail email;
        // The store's own folder is the first level below the output folder.
        email.folder = QFileInfo(path).absolutePath().mid(dir.path().size() + 1).section(u'/', 1);
        email.subject = header(QStringLiteral("Subject"));
        email.sender = header(QStringLiteral("From"));
        email.date = header(QStringLiteral("Date"));
        // To is split on ", ", so each address or display name becomes one entry.
        email.recipients = header(QStringLiteral("To")).split(QStringLiteral(", "), Qt::SkipEmptyParts);
        // The first text/plain part's body, up to the next boundary.
        const qsizetype plain = text.indexOf(QStringLiteral("Content-Type: text/plain"));
        if (plain >= 0) {
            const qsizetype start = text.indexOf(QStringLiteral("\n\n"), plain) + 2;
            const qsizetype end = text.indexOf(QStringLiteral("\n----boundary-LibPST"), start);
            email.body = text.mid(start, end - start);
        }
        byPath[path] = email;
    }
    for (const QString& path : attachmentFiles) {
        // readpst names an attachment "<message number>-<file name>" beside its message.
        const QString name = QFileInfo(path).fileName();
        // The owner is the file in the same folder named by the part before the first hyphen, so
        // "3-a-b.txt" belongs to "3" as "a-b.txt". Attachments of unknown messages are dropped.
        const QString message = QFileInfo(path).absolutePath() + u'/' + name.section(u'-', 0, 0);
        if (byPath.count(message))
            byPath[message].attachments[name.section(u'-', 1)] = Sha256(ReadAll(path));
    }
    // byPath is ordered by path, so Sort replaces that order below.
    for (auto& [path, email] : byPath)
        emails.push_back(email);
    Sort(emails);
    return emails;
}
