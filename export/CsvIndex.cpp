/*
 * Writes CSV tables into files made by CreateUniqueFile. m_bFailed gathers any failed write,
 * including the byte order mark and each row, so Close can report them all at once.
 */
#include "export/CsvIndex_p.h"

#include "export/UniqueFile_p.h"

bool CCsvIndex::Create(const QString& folder)
{
    return Create(folder, QStringLiteral("index"),
        {QStringLiteral("File"), QStringLiteral("Date"), QStringLiteral("From"), QStringLiteral("To"),
            QStringLiteral("Subject"), QStringLiteral("Attachments")});
}

bool CCsvIndex::Create(const QString& folder, const QString& baseName, const QStringList& header)
{
    // Reset, so an object used again does not carry an earlier failure.
    m_bFailed = false;
    if (!exports::CreateUniqueFile(folder, baseName, QStringLiteral(".csv"), m_file))
        return false;
    // A failed byte order mark still returns true; Close reports it later.
    m_bFailed = m_file.write("\xEF\xBB\xBF") != 3;
    AddFields(header);
    return true;
}

void CCsvIndex::AddRow(const QString& fileName, const QString& date, const QString& from, const QString& to,
                       const QString& subject, const QStringList& attachments)
{
    AddFields({fileName, date, from, to, subject, attachments.join(QStringLiteral("; "))});
}

bool CCsvIndex::Close()
{
    // Closing a file that was never opened reports failure.
    if (!m_file.isOpen())
        return false;
    m_bFailed |= !m_file.flush();
    m_file.close();
    return !m_bFailed;
}

void CCsvIndex::AddFields(const QStringList& fields)
{
    // Rows added after a failed Create are dropped silently.
    if (!m_file.isOpen())
        return;
    QStringList quoted;
    for (const QString& field : fields)
        quoted.append(exports::CsvField(field));
    const QByteArray row = quoted.join(u',').toUtf8() + "\r\n";
    m_bFailed |= m_file.write(row) != row.size();
}

namespace {

// Control characters would reach a terminal that shows the file (ESC sequences) or split a row: a line break
// becomes a space, any other control character but tab a replacement character.
QString WithoutControls(const QString& text)
{
    QString clean = text;
    for (QChar& c : clean) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n')
            c = u' ';
        else if ((u < 0x20 && u != u'\t') || (u >= 0x7F && u <= 0x9F))
            c = QChar(0xFFFD);
    }
    return clean;
}

} // namespace

QString exports::CsvField(const QString& text)
{
    const QString clean = WithoutControls(text);
    // Mail headers may carry "=cmd|..." or "=HYPERLINK(...)"; a spreadsheet must show them as text.
    const bool formula = !clean.isEmpty() && QStringView(u"=+-@\t").contains(clean.front());
    const QString value = formula ? u'\'' + clean : clean;
    const bool quote = value.contains(u',') || value.contains(u'"')
        || (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!quote)
        return value;
    QString escaped = value;
    escaped.replace(u'"', QStringLiteral("\"\""));
    // For example, say "hi" becomes "say ""hi""" in quotes.
    return u'"' + escaped + u'"';
}
