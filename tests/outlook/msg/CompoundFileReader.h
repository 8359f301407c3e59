#pragma once
#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

// A strict reader of version-3 compound files for the tests: it checks the header, that every sector
// chain ends and no sector serves two chains, that siblings are ordered and no red entry has a red child,
// and reads each stream by its path ("storage/stream"). Problems() lists what is wrong.
class CompoundFileReader {
public:
    explicit CompoundFileReader(QByteArray file);

    const QStringList& Problems() const { return m_problems; }
    bool Has(const QString& path) const { return m_entries.count(path) > 0; }
    // The bytes of the stream at path; empty when there is none.
    QByteArray Stream(const QString& path) const;
    // The class id of the storage at path ("" for the root).
    QByteArray ClassId(const QString& path) const;
    // Whether the stream at path lies in the mini stream.
    bool InMiniStream(const QString& path) const;
    std::vector<QString> Paths() const;

private:
    struct Entry {
        QString name;
        int type = 0;
        int colour = 0;
        std::uint32_t left = 0, right = 0, child = 0, start = 0;
        std::uint64_t size = 0;
        QByteArray classId;
    };

    void Read();
    std::vector<std::uint32_t> Chain(std::uint32_t start, const std::vector<std::uint32_t>& table, const char* what);
    QByteArray ReadChain(const std::vector<std::uint32_t>& chain, int sectorSize, const QByteArray& from,
        qsizetype base) const;
    void Walk(std::uint32_t id, const QString& parent);
    void Problem(const QString& text) { m_problems << text; }

    QByteArray m_file;
    QStringList m_problems;
    std::vector<std::uint32_t> m_fat, m_miniFat;
    std::vector<Entry> m_dir;
    QByteArray m_miniStream;
    std::map<QString, std::uint32_t> m_entries;
    std::vector<int> m_sectorUse, m_miniUse, m_seen;
};
