/*
 * Feeds raw email text to BuildOutlookMessage and checks the property lists it gives for the
 * message, its recipients and its attachments. The small helpers look up one property by id and
 * return its text, integer or bytes, or a sentinel when it is absent, so a missing property shows
 * up as a mismatch rather than a null dereference. One nested multipart message covers encoded
 * words, charsets, an inline image and an embedded message. Further cases cover broken or missing
 * headers and a long recipient list.
 */
#include "outlook/MailDate.h"
#include "outlook/OutlookMessageBuilder.h"
#include "outlook/PropertyIds.h"

#include <QString>
#include <gtest/gtest.h>

using namespace outlook;

namespace {

// Submit time handed to the builder; the tests expect it whenever the Date header is missing or
// unreadable.
constexpr std::int64_t kFallback = 130000000000000000LL;

QString Text(const PropertyList& list, std::uint16_t id)
{
    const MapiProperty* p = FindProperty(list, id);
    return p ? QString::fromStdU16String(p->text) : QStringLiteral("<none>");
}

std::int64_t Integer(const PropertyList& list, std::uint16_t id)
{
    const MapiProperty* p = FindProperty(list, id);
    // -999 marks an absent property, kept apart from any real flag or count value checked here.
    return p ? p->integer : -999;
}

std::string Bytes(const PropertyList& list, std::uint16_t id)
{
    const MapiProperty* p = FindProperty(list, id);
    return p ? p->bytes : "<none>";
}

// The mixed part holds an alternative part, the PDF with an encoded-word filename, and a
// message/rfc822 part. The alternative part holds iso-8859-1 plain text and a related part, which
// pairs HTML with an image that the HTML references by cid. Lines end in "\n" only.
const char kMixed[] =
    "From: =?UTF-8?B?SsO8cmdlbg==?= <j@x.de>\n"
    "To: Ann <ann@x.org>, bob@x.org\n"
    "Cc: \"Doe, C\" <c@x.org>\n"
    "Subject: RE: Gr\xc3\xbc\xc3\x9f" "e\n"
    "Date: Tue, 2 Jan 2024 10:00:00 +0000\n"
    "Message-ID: <m1@x>\n"
    "In-Reply-To: <m0@x>\n"
    "MIME-Version: 1.0\n"
    "Content-Type: multipart/mixed; boundary=\"b1\"\n"
    "\n"
    "--b1\n"
    "Content-Type: multipart/alternative; boundary=\"b2\"\n"
    "\n"
    "--b2\n"
    "Content-Type: text/plain; charset=iso-8859-1\n"
    "\n"
    "Gr\xfc\xdf" "e\n"
    "--b2\n"
    "Content-Type: multipart/related; boundary=\"b3\"\n"
    "\n"
    "--b3\n"
    "Content-Type: text/html; charset=utf-8\n"
    "\n"
    "<p>Hi <img src=\"cid:img1@x\"></p>\n"
    "--b3\n"
    "Content-Type: image/png; name=\"dot.png\"\n"
    "Content-Transfer-Encoding: base64\n"
    "Content-ID: <img1@x>\n"
    "\n"
    "iVBORw0K\n"
    "--b3--\n"
    "--b2--\n"
    "--b1\n"
    "Content-Type: application/pdf; name=\"=?iso-8859-1?Q?r=E9sum=E9.pdf?=\"\n"
    "Content-Disposition: attachment\n"
    "Content-Transfer-Encoding: base64\n"
    "\n"
    "JVBERi0=\n"
    "--b1\n"
    "Content-Type: message/rfc822\n"
    "\n"
    "From: inner@x.org\n"
    "Subject: Inner\n"
    "\n"
    "inner body\n"
    "--b1--\n";

} // namespace

TEST(MessageBuilder, MapsHeadersRecipientsBodiesAndAttachments)
{
    const OutlookMessage m = BuildOutlookMessage(kMixed, kFallback);
    const PropertyList& p = m.properties;
    EXPECT_EQ(Text(p, PidTagMessageClass), QStringLiteral("IPM.Note"));
    EXPECT_EQ(Text(p, PidTagSubject), QString::fromUtf8("RE: Grüße"));
    // The subject is split into its "RE: " prefix and the normalized rest.
    EXPECT_EQ(Text(p, PidTagSubjectPrefix), QStringLiteral("RE: "));
    EXPECT_EQ(Text(p, PidTagNormalizedSubject), QString::fromUtf8("Grüße"));
    EXPECT_EQ(Text(p, PidTagSenderName), QString::fromUtf8("Jürgen"));
    EXPECT_EQ(Text(p, PidTagSenderEmailAddress), QStringLiteral("j@x.de"));
    EXPECT_EQ(Text(p, PidTagSentRepresentingAddressType), QStringLiteral("SMTP"));
    // Names are joined with "; ", and the address stands in where a recipient has no name.
    EXPECT_EQ(Text(p, PidTagDisplayTo), QStringLiteral("Ann; bob@x.org"));
    EXPECT_EQ(Text(p, PidTagDisplayCc), QStringLiteral("Doe, C"));
    EXPECT_EQ(Text(p, PidTagDisplayBcc), QString());
    EXPECT_EQ(Integer(p, PidTagClientSubmitTime), FileTimeFromUnixMilliseconds(1704189600000LL));
    EXPECT_EQ(Text(p, PidTagInternetMessageId), QStringLiteral("<m1@x>"));
    EXPECT_EQ(Text(p, PidTagInReplyToId), QStringLiteral("<m0@x>"));
    EXPECT_TRUE(Text(p, PidTagTransportMessageHeaders).startsWith(QStringLiteral("From: =?UTF-8?B?")));
    // The body comes from the iso-8859-1 plain part, decoded and without its trailing line end;
    // the HTML is kept as raw bytes.
    EXPECT_EQ(Text(p, PidTagBody), QString::fromUtf8("Grüße"));
    EXPECT_EQ(Bytes(p, PidTagHtml), "<p>Hi <img src=\"cid:img1@x\"></p>");
    EXPECT_EQ(Integer(p, PidTagInternetCodepage), kCodepageUtf8);
    // The has-attach flag is set because the message has attachments.
    EXPECT_EQ(Integer(p, PidTagMessageFlags), kMessageFlagRead | kMessageFlagHasAttach);

    ASSERT_EQ(m.recipients.size(), 3u);
    const std::int64_t types[] = {kRecipientTo, kRecipientTo, kRecipientCc};
    const char* addresses[] = {"ann@x.org", "bob@x.org", "c@x.org"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Integer(m.recipients[i].properties, PidTagRecipientType), types[i]);
        EXPECT_EQ(Text(m.recipients[i].properties, PidTagSmtpAddress), QString::fromLatin1(addresses[i]));
    }

    // Attachments come in the order their parts appear: the inline image from the related part,
    // then the PDF, then the embedded message.
    ASSERT_EQ(m.attachments.size(), 3u);
    const PropertyList& image = m.attachments[0].properties;
    EXPECT_EQ(Text(image, PidTagAttachLongFilename), QStringLiteral("dot.png"));
    // The Content-ID loses its angle brackets. The image is marked hidden, while the PDF has no
    // hidden property at all (see the nullptr check below).
    EXPECT_EQ(Text(image, PidTagAttachContentId), QStringLiteral("img1@x"));
    EXPECT_EQ(Integer(image, PidTagAttachmentHidden), 1);
    // The base64 body is decoded to its six bytes.
    EXPECT_EQ(Bytes(image, PidTagAttachDataBinary), std::string("\x89PNG\r\n", 6));
    const PropertyList& pdf = m.attachments[1].properties;
    EXPECT_EQ(Text(pdf, PidTagAttachLongFilename), QString::fromUtf8("résumé.pdf"));
    EXPECT_EQ(Text(pdf, PidTagAttachExtension), QStringLiteral(".pdf"));
    EXPECT_EQ(Text(pdf, PidTagAttachMimeTag), QStringLiteral("application/pdf"));
    // The size is the decoded length, 5 bytes, not the length of the base64 text.
    EXPECT_EQ(Integer(pdf, PidTagAttachSize), 5);
    EXPECT_EQ(FindProperty(pdf, PidTagAttachmentHidden), nullptr);
    const OutlookAttachment& inner = m.attachments[2];
    EXPECT_EQ(Integer(inner.properties, PidTagAttachMethod), kAttachEmbeddedMessage);
    ASSERT_NE(inner.embedded, nullptr);
    EXPECT_EQ(Text(inner.embedded->properties, PidTagSubject), QStringLiteral("Inner"));
    EXPECT_EQ(Text(inner.embedded->properties, PidTagBody), QStringLiteral("inner body"));
}

TEST(MessageBuilder, BrokenOrMissingHeadersStillGiveAMessage)
{
    struct Case {
        const char* email;
        const char* body;
    } cases[] = {
        {"Subject: no date, no from\n\nbody\n", "body\r\n"},
        {"Date: not a date\nContent-Type: multipart/mixed\n\nno boundary\n", nullptr},
        {"\n\nheaderless text\n", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const OutlookMessage m = BuildOutlookMessage(c.email, kFallback);
        // No case has a usable Date, so each falls back to kFallback. The class is still IPM.Note,
        // and no sender property is made.
        EXPECT_EQ(Integer(m.properties, PidTagClientSubmitTime), kFallback) << c.email;
        EXPECT_EQ(Text(m.properties, PidTagMessageClass), QStringLiteral("IPM.Note"));
        EXPECT_EQ(FindProperty(m.properties, PidTagSenderEmailAddress), nullptr);
        // Only the first case checks its body: its "\n" line end comes out as "\r\n". The other
        // cases only have to give a message.
        if (c.body) {
            EXPECT_EQ(Text(m.properties, PidTagBody), QString::fromLatin1(c.body)) << c.email;
        }
    }
}

TEST(MessageBuilder, ManyRecipientsEachGetARow)
{
    std::string email = "To: ";
    // The list ends with ", ", and that trailing separator must not add a recipient.
    for (int i = 0; i < 2000; ++i)
        email += "r" + std::to_string(i) + "@x.org, ";
    email += "\nSubject: many\n\nhi\n";
    const OutlookMessage m = BuildOutlookMessage(email, kFallback);
    ASSERT_EQ(m.recipients.size(), 2000u);
    // Row ids follow list position, so the last of 2000 rows is 1999.
    EXPECT_EQ(Integer(m.recipients[1999].properties, PidTagRowid), 1999);
}
