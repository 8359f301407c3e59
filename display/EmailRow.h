#pragma once
#include <QString>
#include <cstdint>

// Row images of the email list.
inline constexpr int kEmailRowImage = 38;
inline constexpr int kAttachmentImage = 56;

namespace display {

// One row of the email list: column 0 name (image 38), column 1 attachment mark (image 56), columns 2-5 texts.
struct EmailRow {
    QString strName;
    QString strTo;
    QString strFrom;
    QString strSubject;
    QString strDate;
    bool bHasAttachment = false;
    int64_t nItemData = 0; // the email's 0-based index into the scanner's offset table
    int nMailbox = 0;      // search results: the position of the email's scanned file
};

} // namespace display
