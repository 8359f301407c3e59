#pragma once
#include "display/LineEnds.h"
#include "display/MailRange.h"
#include "mime/MimeMessage.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

namespace display {

// An email read once, in pieces, into what its display needs: its header blocks (the lines CopyHeaderBlocks
// keeps, with CR LF line ends, the top header's fields whole, and one marked line for each run of content
// lines between them) parsed into
// the part tree, and where the left-out lines lie in the email. A
// part's content is decoded only when asked for, from the email's bytes, so memory stays near the size of
// the header blocks whatever the size of the email.
class EmailOutline {
public:
    explicit EmailOutline(MailRange range);
    EmailOutline(const EmailOutline&) = delete;
    EmailOutline& operator=(const EmailOutline&) = delete;

    const MailRange& Range() const { return m_range; }
    LineEndFix Fix() const { return m_fix; }
    const QByteArray& HeaderBlocks() const { return m_blocks; }
    // The part tree of the header blocks; false when its header could not be parsed.
    bool Parsed() const { return m_bParsed; }
    CMimeMessage& Message() { return *m_message; }
    const CMimeMessage& Message() const { return *m_message; }

    // Hands the decoded content of a part of Message() to sink in pieces (sink returns false to stop); false
    // when it stopped or the email could not be read.
    bool DecodeContent(const CMimeBody& part, const std::function<bool(QByteArrayView)>& sink) const;
    // At most limit bytes of the decoded content; cut (when given) tells whether there was more.
    QByteArray Content(const CMimeBody& part, qsizetype limit, bool* cut = nullptr) const;
    // About how many bytes the part's content takes in the email, before decoding.
    uint64_t EncodedSize(const CMimeBody& part) const;
    // Decodes the text leaves a reader may be shown (IsShownLeaf) into the parts themselves, which the parse
    // left empty; of a longer one only its first limit bytes, up to a line end where there is one. The parts
    // cut short go to cut when it is given.
    void LoadShownTexts(qsizetype limit, std::vector<const CMimeBody*>* cut = nullptr);
    // Hands the whole email with CR LF line ends to sink in pieces, as DecodeContent does.
    bool Normalised(const std::function<bool(QByteArrayView)>& sink) const;

private:
    // Bytes [from, to) of the email left out of the header blocks at offset at of them: lines of content,
    // which a marked hole replaces by one mark byte (their last line end stays), or the rest of a long field.
    struct Hole {
        qsizetype at;
        uint64_t from;
        uint64_t to;
        bool marked;
    };
    void Build();
    // Calls onBlocks(view of the header blocks) and onHole(hole) for the pieces of the part's encoded content,
    // in order, while they return true.
    template <typename OnBlocks, typename OnHole>
    bool ForEachPiece(const CMimeBody& part, OnBlocks&& onBlocks, OnHole&& onHole) const;
    bool RawContent(const CMimeBody& part, const std::function<bool(QByteArrayView)>& sink) const;
    bool HoleBytes(const Hole& hole, const std::function<bool(QByteArrayView)>& sink) const;

    MailRange m_range;
    LineEndFix m_fix = LineEndFix::None;
    QByteArray m_blocks;
    std::vector<Hole> m_holes;
    qsizetype m_skipped = 0; // the leading line break the parse does not see
    bool m_bParsed = false;
    std::unique_ptr<CMimeMessage> m_message = std::make_unique<CMimeMessage>();
};

// Text cut at a size limit ends at its last line end where it has one, so no character is cut in two.
void CutAtLastLineEnd(QByteArray& text);

} // namespace display
