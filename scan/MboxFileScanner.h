#pragma once
#include "platform/CFile.h"
#include "jobs/MainFrameInterface.h"
#include "scan/VectorPath.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using MessageOffsetTable = std::vector<uint64_t>;

namespace scan { class BlockMatcher; }
namespace scan { class ScanProgress; }

// One mailbox file: finds where its messages begin and stays open so their bytes can be read later.
class MboxFileScanner : public CFile {
public:
    MboxFileScanner() = default;

    // Splits at a line break (LF or CR) followed by "From "; each entry after 0 is the break's offset.
    int ScanFromLines();
    // Splits a .imm container at its "MIME-Version: 1.0" lines; path names the same file, read a second time.
    int ScanMimeVersion(const QString& path);

    // True when one of the 9 lines after the line break at offset begins with "Subject:", "To:" or "From:".
    static bool HasHeaderLinesAfter(const CFile& file, uint64_t offset);

    MessageOffsetTable m_offsets;
    QStringList m_vecImmAttachments;
    QString m_strAttachmentsFolder;
    IProgressNotify* m_hWndNotify = nullptr;
    std::atomic<bool> m_bContinue{true};
    // A mapping whose pages are mapped a block at a time in one call, and let go of behind, is searched
    // faster than blocks copied from the page cache (about 6.4 against 5 GB/s here) and holds no more of the
    // file; a file cut short under it is caught. Both paths give the same table; tests take each in turn.
    bool m_bAllowMapping = true;
    // The widest the processor has; tests set each path in turn.
    scan::VectorPath m_vectorPath = scan::WidestVectorPath();
    // Set by a scan that could not read the file to the length it had at the start (it shrank, or a read
    // failed): its table then lacks the length entry, or (a file that shrank after it was read) is stale.
    bool m_bCutShort = false;

private:
    enum class ScanEnd { Done, Stopped, CutShort };
    // Makes a matcher that adds what it finds to the given table.
    using MatcherMaker = std::function<std::unique_ptr<scan::BlockMatcher>(MessageOffsetTable&)>;
    // bApart: the matcher finds the same in a block whatever it saw before, so blocks may be matched apart.
    int Scan(const MatcherMaker& make, bool bApart);
    template <class Fetch>
    ScanEnd ScanBlocks(uint64_t length, scan::BlockMatcher& matcher, scan::ScanProgress& progress, Fetch&& fetch);
    ScanEnd ScanMappedApart(const CFileMapping& mapping, uint64_t length, const MatcherMaker& make,
                            scan::ScanProgress& progress);
};
