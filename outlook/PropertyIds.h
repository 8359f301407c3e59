/*
 * Names the 16-bit property ids of an Outlook message, its recipients and its attachments,
 * followed by integer values that some of those properties hold. An id carries no type of its own,
 * so PidTagAttachDataBinary and PidTagAttachDataObject can share one id and differ only in the
 * type given beside them. The values are plain integers stored as int64, the same width whichever
 * property they go into.
 */
#pragma once
#include <cstdint>

// Property ids of the Outlook message, recipient and attachment objects, named as Outlook names them.
namespace outlook {

// Message
constexpr std::uint16_t PidTagMessageClass = 0x001A;
constexpr std::uint16_t PidTagSubject = 0x0037;
constexpr std::uint16_t PidTagClientSubmitTime = 0x0039;
constexpr std::uint16_t PidTagSubjectPrefix = 0x003D;
constexpr std::uint16_t PidTagSentRepresentingName = 0x0042;
constexpr std::uint16_t PidTagSentRepresentingAddressType = 0x0064;
constexpr std::uint16_t PidTagSentRepresentingEmailAddress = 0x0065;
constexpr std::uint16_t PidTagTransportMessageHeaders = 0x007D;
constexpr std::uint16_t PidTagSenderName = 0x0C1A;
constexpr std::uint16_t PidTagSenderAddressType = 0x0C1E;
constexpr std::uint16_t PidTagSenderEmailAddress = 0x0C1F;
constexpr std::uint16_t PidTagDisplayBcc = 0x0E02;
constexpr std::uint16_t PidTagDisplayCc = 0x0E03;
constexpr std::uint16_t PidTagDisplayTo = 0x0E04;
constexpr std::uint16_t PidTagMessageDeliveryTime = 0x0E06;
constexpr std::uint16_t PidTagMessageFlags = 0x0E07;
constexpr std::uint16_t PidTagHasAttachments = 0x0E1B;
constexpr std::uint16_t PidTagNormalizedSubject = 0x0E1D;
constexpr std::uint16_t PidTagBody = 0x1000;
constexpr std::uint16_t PidTagHtml = 0x1013;
constexpr std::uint16_t PidTagInternetMessageId = 0x1035;
constexpr std::uint16_t PidTagInternetReferences = 0x1039;
constexpr std::uint16_t PidTagInReplyToId = 0x1042;
constexpr std::uint16_t PidTagInternetCodepage = 0x3FDE;
constexpr std::uint16_t PidTagSenderSmtpAddress = 0x5D01;
constexpr std::uint16_t PidTagSentRepresentingSmtpAddress = 0x5D02;

// Recipient
constexpr std::uint16_t PidTagRecipientType = 0x0C15;
constexpr std::uint16_t PidTagRowid = 0x3000;
constexpr std::uint16_t PidTagDisplayName = 0x3001;
constexpr std::uint16_t PidTagAddressType = 0x3002;
constexpr std::uint16_t PidTagEmailAddress = 0x3003;
constexpr std::uint16_t PidTagSmtpAddress = 0x39FE;
constexpr std::uint16_t PidTagObjectType = 0x0FFE;
constexpr std::uint16_t PidTagDisplayType = 0x3900;

// Attachment
constexpr std::uint16_t PidTagAttachSize = 0x0E20;
constexpr std::uint16_t PidTagAttachNumber = 0x0E21;
constexpr std::uint16_t PidTagAttachDataBinary = 0x3701;
constexpr std::uint16_t PidTagAttachDataObject = 0x3701; // the same id, typed Object, for an embedded message
constexpr std::uint16_t PidTagAttachExtension = 0x3703;
constexpr std::uint16_t PidTagAttachFilename = 0x3704;
constexpr std::uint16_t PidTagAttachMethod = 0x3705;
constexpr std::uint16_t PidTagAttachLongFilename = 0x3707;
constexpr std::uint16_t PidTagRenderingPosition = 0x370B;
constexpr std::uint16_t PidTagAttachMimeTag = 0x370E;
constexpr std::uint16_t PidTagAttachContentId = 0x3712;
constexpr std::uint16_t PidTagAttachFlags = 0x3714;
constexpr std::uint16_t PidTagAttachmentHidden = 0x7FFE;

// Values
constexpr std::int64_t kMessageFlagRead = 0x0001;       // mfRead
constexpr std::int64_t kMessageFlagHasAttach = 0x0010;  // mfHasAttach
// Recipient types run 1, 2, 3 for To, Cc and Bcc, the same three lists as PidTagDisplayTo,
// PidTagDisplayCc and PidTagDisplayBcc above.
constexpr std::int64_t kRecipientTo = 1;
constexpr std::int64_t kRecipientCc = 2;
constexpr std::int64_t kRecipientBcc = 3;
constexpr std::int64_t kObjectTypeMessage = 5;
constexpr std::int64_t kObjectTypeMailUser = 6;
constexpr std::int64_t kObjectTypeAttachment = 7;
// The attach method says how an attachment's data is held: by value as bytes, or as an embedded
// message under the shared data id typed Object.
constexpr std::int64_t kAttachByValue = 1;
constexpr std::int64_t kAttachEmbeddedMessage = 5;
constexpr std::int64_t kAttachFlagRenderedInBody = 0x4; // attRenderedInBody
// 65001 is the Windows code page number for UTF-8.
constexpr std::int64_t kCodepageUtf8 = 65001;

} // namespace outlook
