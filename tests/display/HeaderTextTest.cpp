#include "display/HeaderText.h"
#include "mime/MimeMessage.h"

#include <gtest/gtest.h>

namespace {

// Each raw header value, the charset the message declares for its body, and the text a reader must see.
struct HeaderCase {
    const char* raw;
    const char* declared;
    const char16_t* expected;
};

TEST(DecodeHeaderText, DecodesEveryCharsetTheWordsName)
{
    const HeaderCase cases[] = {
        {"=?koi8-r?B?4c7UydfJ0tXTzs/FIMHHxc7U09TXzw==?=", "", u"Антивирусное агентство"}, // koi8-r
        {"=?windows-1251?Q?=CF=F0=E8=E2=E5=F2,_=EC=E8=F0?=", "", u"Привет, мир"}, // windows-1251
        {"=?iso-8859-5?B?vN7h2tLQ?=", "", u"Москва"}, // iso-8859-5
        {"=?iso-8859-7?Q?=CA=E1=EB=E7=EC=DD=F1=E1?=", "", u"Καλημέρα"}, // iso-8859-7
        {"=?iso-8859-2?Q?Za=bf=f3=b3=e6_g=ea=b6l=b1_ja=bc=f1?=", "", u"Zażółć gęślą jaźń"}, // iso-8859-2
        {"=?windows-1250?B?UPjtbGmaIJ5sdZ1vdehr/SBr+fI=?=", "", u"Příliš žluťoučký kůň"}, // windows-1250
        {"=?iso-8859-1?q?Caf=E9_cr=E8me?=", "", u"Café crème"}, // iso-8859-1
        {"=?windows-1252?B?k1NtYXJ0lCBxdW90ZXMgliCANQ==?=", "", u"“Smart” quotes – €5"}, // windows-1252
        {"=?shift_jis?B?k/qWe4zqgsyMj5a8?=", "", u"日本語の件名"}, // shift_jis
        {"=?euc-jp?B?svG1xKTOzb3E6g==?=", "", u"会議の予定"}, // euc-jp
        {"=?iso-2022-jp?B?GyRCJDMkcyRLJEEkT0AkMyYbKEI=?=", "", u"こんにちは世界"}, // iso-2022-jp
        {"=?gb2312?B?1tDOxNPKvP7W98zi?=", "", u"中文邮件主题"}, // gb2312
        {"=?gb18030?Q?=bc=f2=cc=e5=d6=d0=ce=c4=b2=e2=ca=d4?=", "", u"简体中文测试"}, // gb18030
        {"=?big5?B?wWPF6aSkpOW2bKXz?=", "", u"繁體中文郵件"}, // big5
        {"=?euc-kr?B?x9Gxub7uIMGmuPE=?=", "", u"한국어 제목"}, // euc-kr
        {"=?ks_c_5601-1987?B?vsiz58fPvLy/5A==?=", "", u"안녕하세요"}, // ks_c_5601-1987
        {"=?tis-620?B?wNLJ0uS3wg==?=", "", u"ภาษาไทย"}, // tis-620
        {"=?windows-1256?B?49HNyMcgyMfh2sfh4w==?=", "", u"مرحبا بالعالم"}, // windows-1256
        {"=?iso-8859-6?Q?=C7=E4=D3=E4=C7=E5?=", "", u"السلام"}, // iso-8859-6
        {"=?iso-8859-8?B?+ezl7SDy5ezt?=", "", u"שלום עולם"}, // iso-8859-8
        {"=?windows-1255?Q?=F2=E1=F8=E9=FA?=", "", u"עברית"}, // windows-1255
        {"=?utf-7?B?R3IrQVB3QTN3LWUgK0lLdy0=?=", "", u"Grüße €"}, // utf-7
        {"=?KOI8-U?B?9cvSwafOwQ==?=", "", u"Україна"}, // KOI8-U
        // Lower-case hex, a character split across two words (joined before conversion), folds between words.
        {"=?utf-8?q?=c2=a2?=", "", u"¢"},
        {"=?UTF-8?B?Q2Fmww==?=\r\n =?utf-8?B?qQ==?=", "", u"Café"},
        {"=?shift_jis?Q?=93?= =?shift_jis?q?=fa=96{?=", "", u"日本"},
        // Words mixed with text as written: only the white space between two words goes.
        {"Re: =?koi8-r?B?8NLJ18XU?= [list] =?utf-8?q?=C3=A9t=C3=A9?=", "", u"Re: Привет [list] été"},
        {"plain\r\n\tfolded", "", u"plain\r\n\tfolded"},
        {"=?utf-8*en?Q?language_suffix?=", "", u"language suffix"},
        // Unknown or broken charsets fall back to UTF-8 when valid, else Windows-1252.
        {"=?x-unknown?Q?caf=C3=A9?=", "", u"café"},
        {"=?us-ascii?Q?caf=E9?=", "", u"café"},
        // Not a word: kept as written.
        {"=?utf-8?X?abc?= =?utf-8?q?no end", "", u"=?utf-8?X?abc?= =?utf-8?q?no end"},
        // 8-bit bytes as written: UTF-8 when valid, else the body's declared charset, else Windows-1252.
        {"Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln", "koi8-r", u"Grüße aus Köln"},
        {"\xF0\xD2\xC9\xD7\xC5\xD4", "koi8-r", u"Привет"},
        {"Caf\xE9 \x80", "", u"Café €"},
    };
    for (const HeaderCase& c : cases)
        EXPECT_EQ(display::DecodeHeaderText(c.raw, c.declared), QString::fromUtf16(c.expected)) << c.raw;
}

TEST(HeaderFieldText, ReadsRawBytesInTheCharsetOfTheTopLevelContentType)
{
    const char email[] = "From: \xF0\xD2\xC9\xD7\xC5\xD4 <p@example.org>\r\n"
                         "Subject: =?windows-1251?B?z/Do4uXy?=\r\n"
                         "Content-Type: text/plain; charset=\"KOI8-R\"\r\n\r\nbody\r\n";
    CMimeMessage message;
    ASSERT_GT(message.LoadHeadersOnly(email, sizeof email - 1), 0);
    const QByteArray declared = display::DeclaredCharset(message);
    EXPECT_EQ(declared, "KOI8-R");
    EXPECT_EQ(display::HeaderFieldText(message, "From", declared), QStringLiteral(u"Привет <p@example.org>"));
    EXPECT_EQ(display::HeaderFieldText(message, "Subject", declared), QStringLiteral(u"Привет"));
    EXPECT_EQ(display::HeaderFieldText(message, "To", declared), QString());
}

} // namespace
