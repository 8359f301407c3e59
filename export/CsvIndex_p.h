#pragma once
#include <QFile>
#include <QString>
#include <QStringList>

// The "index.csv" of one output folder: UTF-8 with a byte order mark (so spreadsheet programs take it as
// UTF-8), CR LF row ends, fields quoted as RFC 4180 has it, one header row and one row per exported email.
// The same form serves other tables of an export (attachments.csv).
class CCsvIndex {
public:
    // Creates the index in folder without replacing anything ("index (2).csv" when the name is taken).
    bool Create(const QString& folder);
    // Creates baseName.csv in folder the same way, with the given header row.
    bool Create(const QString& folder, const QString& baseName, const QStringList& header);
    bool IsOpen() const { return m_file.isOpen(); }
    void AddRow(const QString& fileName, const QString& date, const QString& from, const QString& to,
                const QString& subject, const QStringList& attachments);
    void AddFields(const QStringList& fields);
    // Flushes and closes; false when a write failed.
    bool Close();

private:
    QFile m_file;
    bool m_bFailed = false;
};

namespace exports {

// One CSV field: control characters replaced (C0 but tab, DEL and C1; a line break by a space), then quoted
// when it holds a comma, a quote or leading or trailing space, with quotes doubled. A field that a
// spreadsheet would take for a formula gets a leading apostrophe.
QString CsvField(const QString& text);

} // namespace exports
