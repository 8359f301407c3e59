/*
 * Writes messages with WriteMsgFile into temporary files, reads the bytes back and checks them
 * with CompoundFileReader. One small message is compared with a hand-checked layout: its storage
 * and stream paths, its property stream headers and entries, and which streams lie in the mini
 * stream. Other tests damage a good file to see that the reader reports it, and push the recipient
 * and attachment counts past the writer's limits.
 */
#include "outlook/MsgWriter.h"
#include "outlook/PropertyIds.h"
#include "tests/outlook/msg/CompoundFileReader.h"
#include "tests/outlook/msg/MsgFiles.h"
#include "tests/support/TempFiles.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace outlook;

namespace {

std::uint32_t U32At(const QByteArray& b, qsizetype at)
{
    // No bounds check: callers pass offsets inside the stream.
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

// A message small enough to check by hand: a subject, a flag, one recipient, a 5,000-byte attachment
// (above the mini-stream cutoff) and an attached message.
OutlookMessage SmallMessage()
{
    OutlookMessage m;
    m.properties.push_back(UnicodeProperty(PidTagSubject, u"Hi"));
    m.properties.push_back(IntegerProperty(PidTagMessageFlags, PropType::Integer32, kMessageFlagRead));
    OutlookRecipient r;
    r.properties.push_back(UnicodeProperty(PidTagDisplayName, u"Ann"));
    m.recipients.push_back(std::move(r));
    OutlookAttachment file;
    // 5000 bytes is above the 4096-byte cutoff, so this stream goes to regular sectors instead of
    // the mini stream.
    file.properties.push_back(BinaryProperty(PidTagAttachDataBinary, std::string(5000, 'x')));
    m.attachments.push_back(std::move(file));
    OutlookAttachment attached;
    attached.properties.push_back(IntegerProperty(PidTagAttachMethod, PropType::Integer32, kAttachEmbeddedMessage));
    // With the embedded-message method and an embedded message set, the attachment is written as a
    // nested storage, which the path list below shows.
    attached.embedded = std::make_unique<OutlookMessage>();
    attached.embedded->properties.push_back(UnicodeProperty(PidTagSubject, u"In"));
    m.attachments.push_back(std::move(attached));
    return m;
}

QByteArray WrittenFile(const OutlookMessage& message)
{
    TempFiles temp;
    QFile file(temp.Path(QStringLiteral("small.msg")));
    // EXPECT rather than ASSERT because the helper returns a value. A failed write leaves bytes
    // that the reader then reports.
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    EXPECT_TRUE(WriteMsgFile(message, file.handle()));
    file.close();
    // The file is read before returning, because temp is destroyed on return.
    return ReadWholeFile(file.fileName());
}

} // namespace

TEST(CompoundFile, SmallMessageHasTheHandCheckedLayout)
{
    const CompoundFileReader cfb(WrittenFile(SmallMessage()));
    ASSERT_TRUE(cfb.Problems().isEmpty()) << cfb.Problems().join(u'\n').toStdString();
    EXPECT_EQ(cfb.ClassId(QString()), QByteArray::fromHex("0B0D020000000000C000000000000046"));

    // The reader returns paths in sorted order, so this list is sorted too, and the root has no
    // entry of its own.
    const std::vector<QString> want = {
        "__attach_version1.0_#00000000",
        "__attach_version1.0_#00000000/__properties_version1.0",
        "__attach_version1.0_#00000000/__substg1.0_37010102",
        "__attach_version1.0_#00000001",
        "__attach_version1.0_#00000001/__properties_version1.0",
        "__attach_version1.0_#00000001/__substg1.0_3701000D",
        "__attach_version1.0_#00000001/__substg1.0_3701000D/__properties_version1.0",
        "__attach_version1.0_#00000001/__substg1.0_3701000D/__substg1.0_0037001F",
        "__nameid_version1.0",
        "__nameid_version1.0/__substg1.0_00020102",
        "__nameid_version1.0/__substg1.0_00030102",
        "__nameid_version1.0/__substg1.0_00040102",
        "__properties_version1.0",
        "__recip_version1.0_#00000000",
        "__recip_version1.0_#00000000/__properties_version1.0",
        "__recip_version1.0_#00000000/__substg1.0_3001001F",
        "__substg1.0_0037001F",
    };
    EXPECT_EQ(cfb.Paths(), want);

    // Top-level header: 8 reserved, next recipient id 1, next attachment id 2, counts 1 and 2, 8 reserved;
    // then the subject (size 2 * 2 + 2 with its terminating zero) and the flags (value in place).
    const QByteArray props = cfb.Stream(QStringLiteral("__properties_version1.0"));
    // A 32-byte header plus one 16-byte entry per property.
    ASSERT_EQ(props.size(), 32 + 2 * 16);
    EXPECT_EQ(props.first(32), QByteArray::fromHex("0000000000000000" "01000000" "02000000" "01000000" "02000000"
                                                   "0000000000000000"));
    EXPECT_EQ(props.sliced(32), QByteArray::fromHex("1F003700" "06000000" "0600000000000000"
                                                    "0300070E" "06000000" "0100000000000000"));
    // The stream holds only the two UTF-16 code units. The terminating zero counts in the size
    // above but is not stored.
    EXPECT_EQ(cfb.Stream(QStringLiteral("__substg1.0_0037001F")), QByteArray("H\0i\0", 4));
    EXPECT_TRUE(cfb.InMiniStream(QStringLiteral("__substg1.0_0037001F")));

    // Recipient and attachment objects have an 8-byte header; the attached message's entry is an object.
    EXPECT_EQ(cfb.Stream(QStringLiteral("__recip_version1.0_#00000000/__properties_version1.0")).size(), 8 + 16);
    const QString big = QStringLiteral("__attach_version1.0_#00000000/__substg1.0_37010102");
    EXPECT_FALSE(cfb.InMiniStream(big));
    EXPECT_EQ(cfb.Stream(big), QByteArray(5000, 'x'));
    const QByteArray attached = cfb.Stream(QStringLiteral("__attach_version1.0_#00000001/__properties_version1.0"));
    // The writer adds a second property to the one set in SmallMessage, so there are two entries.
    ASSERT_EQ(attached.size(), 8 + 2 * 16);
    // Skipping the 8-byte header and the first 16-byte entry leaves the second entry.
    EXPECT_EQ(attached.sliced(24), QByteArray::fromHex("0D000137" "06000000" "FFFFFFFF00000000"));
    // An embedded message's header lacks the final 8 reserved bytes.
    const QByteArray inner = cfb.Stream(
        QStringLiteral("__attach_version1.0_#00000001/__substg1.0_3701000D/__properties_version1.0"));
    // A 24-byte header and one entry for the only property, the subject.
    ASSERT_EQ(inner.size(), 24 + 16);
    EXPECT_EQ(U32At(inner, 24), PropertyTag(PidTagSubject, PropType::Unicode));
}

TEST(CompoundFile, ReaderFindsDamage)
{
    const QByteArray good = WrittenFile(SmallMessage());
    QByteArray badSignature = good;
    badSignature[0] = 'X';
    QByteArray version4 = good;
    version4[0x1A] = 4;
    // Three kinds of damage: a broken signature, a changed header field and a missing last sector.
    QByteArray cut = good.first(good.size() - 512);
    for (const QByteArray& bad : {badSignature, version4, cut})
        EXPECT_FALSE(CompoundFileReader(bad).Problems().isEmpty());
}

TEST(CompoundFile, RowsBeyondWhatOutlookOpensAreCappedOrRefused)
{
    OutlookMessage many;
    // 2100 empty recipients. The writer keeps 2048 rows, numbered 0 to 7FF hex, and writes that
    // count at offset 16 of the top-level header.
    many.recipients.resize(2100);
    const CompoundFileReader cfb(WrittenFile(many));
    EXPECT_TRUE(cfb.Problems().isEmpty()) << cfb.Problems().join(u'\n').left(300).toStdString();
    EXPECT_TRUE(cfb.Has(QStringLiteral("__recip_version1.0_#000007FF")));
    EXPECT_FALSE(cfb.Has(QStringLiteral("__recip_version1.0_#00000800")));
    EXPECT_EQ(U32At(cfb.Stream(QStringLiteral("__properties_version1.0")), 16), 2048u);

    // One attachment past 2048 makes the writer refuse the whole file instead of capping it.
    many.attachments.resize(2049);
    TempFiles temp;
    QFile file(temp.Path(QStringLiteral("refused.msg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_FALSE(WriteMsgFile(many, file.handle()));
}
