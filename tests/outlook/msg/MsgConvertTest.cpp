#include "outlook/MailDate.h"
#include "tests/outlook/msg/MsgFiles.h"
#include "tests/support/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// 2023-12-31 00:00:00 UTC: what the e-mails without a Date header were sent at.
constexpr std::int64_t kFallbackUnixSeconds = 1703980800;


class MsgConvert : public testing::TestWithParam<const char*> {};

// Writes source as .msg, turns it back into an e-mail with msgconvert and compares both with Python's
// e-mail parser: subject, sender, To and Cc, date, plain and HTML text, attachments and their bytes.
void ExpectReadsBack(TempFiles& temp, const QString& source, const QString& msg)
{
    ASSERT_TRUE(WriteMsgOf(ReadWholeFile(source),
        outlook::FileTimeFromUnixMilliseconds(kFallbackUnixSeconds * 1000), msg));
    QProcess check;
    check.setWorkingDirectory(temp.Folder());
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral("python3"), {MsgFixturePath(QStringLiteral("compare_msg.py")), source, msg,
        QString::number(kFallbackUnixSeconds)});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
}

} // namespace

TEST_P(MsgConvert, ReadsBackAsTheSourceEmail)
{
    TempFiles temp;
    ExpectReadsBack(temp, MsgFixturePath(QStringLiteral("emails/%1.eml").arg(QLatin1String(GetParam()))),
        temp.Path(QStringLiteral("%1.msg").arg(QLatin1String(GetParam()))));
}

// An attachment too large to hold in the model is decoded again from the e-mail while the file is written.
TEST(MsgConvertLarge, StreamedAttachmentReadsBackWhole)
{
    TempFiles temp;
    QByteArray data;
    for (int i = 0; data.size() < 3 << 20; ++i)
        data += QByteArray::number(qint64(i) * 7919) + char(i);
    QByteArray base64 = data.toBase64();
    for (qsizetype at = 76; at < base64.size(); at += 78)
        base64.insert(at, "\n");
    const QString source = temp.Path(QStringLiteral("large.eml"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("From: Ann <ann@example.com>\nTo: bob@example.com\nSubject: Large\nDate: Tue, 2 Jan 2024 10:00:00 +0000\n"
               "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\nSee it\n"
               "--b\nContent-Type: application/octet-stream\nContent-Disposition: attachment; filename=big.bin\n"
               "Content-Transfer-Encoding: base64\n\n" + base64 + "\n--b--\n");
    file.close();
    ExpectReadsBack(temp, source, temp.Path(QStringLiteral("large.msg")));
}

INSTANTIATE_TEST_SUITE_P(Emails, MsgConvert,
    testing::Values("plain", "html-inline-image", "alternative", "charsets", "attached-message", "no-date",
        "8bit-headers"),
    [](const testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });
