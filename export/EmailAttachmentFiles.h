#pragma once
#include "display/EmailAttachments.h"
#include "display/EmailOutline.h"
#include "display/MailRange.h"
#include "scan/ScannedFileEntry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace exports {

// The attachments of one email of a scanned file, in the order of the preview's attachment rows. Only the
// email's header lines are read to name them; a content is decoded from the mailbox in pieces when it is
// written, so an attachment of any size costs little memory.
class EmailAttachmentFiles {
public:
    // Reads email index (0-based) of the scanned file; false when it cannot be read.
    bool Load(const ScannedFileEntry& entry, int64_t index);
    // The same for an email whose range and outline are at hand (the file must outlive this).
    void Assign(const ScannedFileEntry& entry, const display::MailRange& range,
        std::shared_ptr<display::EmailOutline> outline);

    size_t Count() const { return m_names.size(); }
    const QString& Name(size_t k) const { return m_names[k]; }
    // False for an .imm attachment whose file is missing beside the container.
    bool Found(size_t k) const { return k >= m_imm.size() || m_imm[k].bFound; }
    // Hands the content of attachment k to sink in pieces; false when sink stopped or it could not be read.
    bool Content(size_t k, const std::function<bool(QByteArrayView)>& sink) const;
    // The first bytes of attachment k, up to count.
    QByteArray Head(size_t k, qsizetype count) const;
    // Writes attachment k into folder under its name made safe and unique (as WriteAttachmentFile does);
    // seen gets every piece written. The path, "" when it was not written.
    QString WriteInto(const QString& folder, size_t k, const std::function<void(QByteArrayView)>& seen = {}) const;
    // Writes attachment k to target, replacing it only once the whole content is written.
    bool WriteTo(const QString& target, size_t k) const;

private:
    std::shared_ptr<display::EmailOutline> m_outline;
    std::vector<const CMimeBody*> m_parts; // MIME attachments
    std::vector<display::EmailAttachment> m_imm; // an .imm container's files, read whole
    std::vector<QString> m_names;
};

} // namespace exports
