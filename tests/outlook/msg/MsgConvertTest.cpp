#include "outlook/MailDate.h"
#include "tests/outlook/msg/MsgFiles.h"
#include "tests/support/TempFiles.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// 2023-12-31 00:00:00 UTC: what the e-mails without a Date header were sent at.
constexpr std::int64_t kFallbackUnixSeconds = 1703980800;


class MsgConvert : public testing::TestWithParam<const char*> {};

} // namespace

// Each e-mail is written as .msg, turned back into an e-mail by msgconvert, and both are compared by
// Python's e-mail parser: subject, sender, To and Cc, date, plain and HTML text, attachments and their bytes.
TEST_P(MsgConvert, ReadsBackAsTheSourceEmail)
{
    TempFiles temp;
    const QString source = MsgFixturePath(QStringLiteral("emails/%1.eml").arg(QLatin1String(GetParam())));
    const QString msg = temp.Path(QStringLiteral("%1.msg").arg(QLatin1String(GetParam())));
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

INSTANTIATE_TEST_SUITE_P(Emails, MsgConvert,
    testing::Values("plain", "html-inline-image", "alternative", "charsets", "attached-message", "no-date",
        "8bit-headers"),
    [](const testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });
