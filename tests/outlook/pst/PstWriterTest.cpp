/*
 * Writes PST stores with PstWriter and checks each in two ways: CheckPstStructure must report no
 * problem, and the external readers pffexport and readpst must return every message with its
 * folder, text and attachment bytes. Message builds one numbered test e-mail, Sha256 gives the hex
 * digest that the readers' attachment maps are compared against, and ExpectSound turns each
 * structural problem into a non-fatal failure. The stores are sized to force deeper B-trees,
 * subnodes and chained data blocks. The CRC test pins the checksum that the file format uses.
 */
#include "outlook/PropertyIds.h"
#include "outlook/pst/PstBytes.h"
#include "outlook/pst/PstWriter.h"
#include "tests/outlook/pst/PstChecker.h"
#include "tests/outlook/pst/PstReaders.h"
#include "tests/support/TempFiles.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

using namespace outlook;

namespace {

// Builds message i with subject "Message i", body "Body i", a read flag and one SMTP recipient, so
// that every message differs in subject, body and time. An attachment named big.bin is added only
// when the given bytes are not empty.
OutlookMessage Message(int i, std::string attachment = {})
{
    const std::u16string n = QString::number(i).toStdU16String();
    OutlookMessage m;
    m.properties = {UnicodeProperty(PidTagSubject, u"Message " + n), UnicodeProperty(PidTagSenderName, u"Ann"),
                    UnicodeProperty(PidTagSenderEmailAddress, u"ann@example.com"),
                    UnicodeProperty(PidTagSenderAddressType, u"SMTP"), UnicodeProperty(PidTagBody, u"Body " + n),
                    IntegerProperty(PidTagClientSubmitTime, PropType::Time, 133000000000000000LL + i * 10000000LL),
                    IntegerProperty(PidTagMessageFlags, PropType::Integer32, kMessageFlagRead)};
    OutlookRecipient r;
    r.properties = {IntegerProperty(PidTagRecipientType, PropType::Integer32, kRecipientTo),
                    UnicodeProperty(PidTagDisplayName, u"Bob"), UnicodeProperty(PidTagEmailAddress, u"bob@example.com"),
                    UnicodeProperty(PidTagAddressType, u"SMTP")};
    m.recipients.push_back(r);
    if (!attachment.empty()) {
        OutlookAttachment a;
        a.properties = {IntegerProperty(PidTagAttachMethod, PropType::Integer32, kAttachByValue),
                        UnicodeProperty(PidTagAttachLongFilename, u"big.bin"), UnicodeProperty(PidTagAttachFilename, u"big.bin"),
                        BinaryProperty(PidTagAttachDataBinary, attachment)};
        m.attachments.push_back(std::move(a));
    }
    return m;
}

QString Sha256(const std::string& bytes)
{
    // QByteArray::toHex gives lowercase hex, which must match the form the readers report for
    // attachment digests.
    return QString::fromLatin1(QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                                        QCryptographicHash::Sha256).toHex());
}

void ExpectSound(const QString& path)
{
    // Each problem is a separate non-fatal failure, so one run lists every structural fault rather
    // than stopping at the first.
    for (const std::string& problem : CheckPstStructure(path.toStdString()))
        ADD_FAILURE() << problem;
}

} // namespace

// An empty store, and one big enough for two levels of B-tree pages on both trees, a folder table in a
// subnode and an attachment that needs an XXBLOCK: sound, and both readers see every message.
TEST(PstWriter, EmptyAndLargeStoresAreSoundAndReadable)
{
    TempFiles files;
    const QString empty = files.Path(QStringLiteral("empty.pst"));
    {
        pst::PstWriter writer;
        ASSERT_TRUE(writer.Create(empty.toStdString(), u"Empty"));
        writer.AddFolder(u"Inbox");
        ASSERT_TRUE(writer.Finish());
    }
    ExpectSound(empty);
    // Starts as true so that the check below proves the reader cleared it, not that it was never
    // set.
    bool failed = true;
    EXPECT_TRUE(ReadWithPffexport(empty, failed).empty());
    EXPECT_FALSE(failed);
    EXPECT_TRUE(ReadWithReadpst(empty, failed).empty());
    EXPECT_FALSE(failed);

    const int count = 2500;
    // 9 MiB of data, more blocks than one XBLOCK can list, so the writer must add an XXBLOCK level
    // above the XBLOCKs.
    std::string big(9 * 1024 * 1024, '\0'); // beyond 1021 blocks: an XXBLOCK over XBLOCKs
    // Each byte depends on its position, so any block that is written out of order or twice
    // changes the digest.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = char((i * 2654435761u) >> 13);
    const QString large = files.Path(QStringLiteral("large.pst"));
    {
        pst::PstWriter writer;
        ASSERT_TRUE(writer.Create(large.toStdString(), u"Large"));
        const std::uint32_t inbox = writer.AddFolder(u"Inbox");
        const std::uint32_t sub = writer.AddFolder(u"Sub", inbox);
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(writer.AddMessage(i % 2 ? sub : inbox, Message(i, i == 7 ? big : std::string())));
        ASSERT_TRUE(writer.Finish());
    }
    ExpectSound(large);
    // The same checks run against both readers because each one parses the file independently.
    for (auto read : {ReadWithPffexport, ReadWithReadpst}) {
        const std::vector<ReadBackEmail> emails = read(large, failed);
        EXPECT_FALSE(failed);
        ASSERT_EQ(emails.size(), std::size_t(count));
        int inSub = 0;
        for (const ReadBackEmail& email : emails) {
            // endsWith is used because each reader puts its own store prefix in front of the
            // folder path.
            inSub += email.folder.endsWith(QStringLiteral("Inbox/Sub"));
            if (email.subject == QStringLiteral("Message 7")) {
                ASSERT_EQ(email.attachments.size(), 1u);
                EXPECT_EQ(email.attachments.begin()->second, Sha256(big));
            }
        }
        // count / 2 = 1,250, the number of odd indexes below 2,500.
        EXPECT_EQ(inSub, count / 2);
    }
}

// Text and binary cells larger than a heap item go to subnodes; a file refuses to be created over another.
TEST(PstWriter, LargeValuesAndExistingFiles)
{
    TempFiles files;
    const QString path = files.Path(QStringLiteral("values.pst"));
    OutlookMessage m = Message(1);
    const std::u16string longSubject(5000, u's');
    // Index 0 is the subject and index 4 is the body, in the order Message builds them.
    m.properties[0] = UnicodeProperty(PidTagSubject, longSubject);
    m.properties[4] = UnicodeProperty(PidTagBody, std::u16string(100000, u'x'));
    {
        pst::PstWriter writer;
        ASSERT_TRUE(writer.Create(path.toStdString(), u"Values"));
        ASSERT_TRUE(writer.AddMessage(writer.AddFolder(u"Inbox"), m));
        ASSERT_TRUE(writer.Finish());
    }
    ExpectSound(path);
    bool failed = true;
    const std::vector<ReadBackEmail> emails = ReadWithPffexport(path, failed);
    ASSERT_EQ(emails.size(), 1u);
    EXPECT_EQ(emails[0].subject, QString::fromStdU16String(longSubject));
    // 100,000 UTF-16 units, which is far larger than one heap item can hold, so the full length
    // proves the subnode was read back.
    EXPECT_EQ(emails[0].body.size(), 100000);

    pst::PstWriter again;
    // The store written above is still on disk, so Create must refuse to write over it.
    EXPECT_FALSE(again.Create(path.toStdString(), u"Again"));
}

// The file's CRC variant (reflected polynomial, started at 0, not inverted) on fixed inputs, long enough
// to take both the eight-byte steps and the byte tail.
TEST(PstWriter, CrcOfKnownInputs)
{
    // "123456789" is the usual check input, nine bytes long: one eight-byte step and a one-byte
    // tail.
    EXPECT_EQ(pst::PstCrc("123456789"), 0x2DFD2D88u);
    std::string bytes;
    // 768 bytes holding 0 to 255 three times, which is a whole number of eight-byte steps.
    for (int i = 0; i < 3 * 256; ++i)
        bytes.push_back(char(i));
    EXPECT_EQ(pst::PstCrc(bytes), 0x45602B3Fu);
}
