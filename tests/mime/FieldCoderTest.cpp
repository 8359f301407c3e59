/*
 * Tests the header field coders. mime::CreateFieldCoder picks a coder class from the field name.
 * Each coder converts a value with the same SetInput, GetOutputLength, GetOutput sequence as the
 * transfer codecs. Decoding turns encoded words into bytes and records their charset; encoding
 * decides by field kind which words become encoded words and where to fold. Two globals,
 * g_bAutoFolding and g_strDefaultCharset, change the result, so tests that set them reset them
 * before they end.
 */
#include "mime/FieldCoderRegistry.h"
#include "mime/MimeEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace {
std::string Convert(CFieldCoder& coder, const std::string& in, bool bEncode)
{
    coder.SetInput(in.data(), static_cast<int32_t>(in.size()), bEncode);
    const int32_t nBound = coder.GetOutputLength();
    // No guard bytes here; the string is cut to the count GetOutput returned.
    std::string out(static_cast<size_t>(nBound), '\0');
    out.resize(static_cast<size_t>(coder.GetOutput(out.data(), nBound)));
    return out;
}

std::string EncodeField(const char* pszName, const std::string& strCharset, const std::string& in)
{
    auto coder = mime::CreateFieldCoder(pszName);
    coder->SetCharset(strCharset);
    return Convert(*coder, in, true);
}

// Sets the process-wide folding switch for one test and restores it.
struct AutoFolding {
    // On destruction the switch is set to false, whatever it held before construction.
    explicit AutoFolding(bool b) { g_bAutoFolding = b; }
    ~AutoFolding() { g_bAutoFolding = false; }
};
}

TEST(FieldCoderRegistry, ChoosesCoderByNameIgnoringCase)
{
    // Subject and Content-Description get the text coder. Address fields, Resent-Bcc included, get
    // the address coder. Content-Type and Content-Disposition get the parameter coder. Any other
    // name, Sender and the empty name included, gets the base CFieldCoder.
    struct Case { const char* name; const std::type_info& type; } cases[] = {
        {"SUBJECT", typeid(CTextFieldCoder)},      {"subject", typeid(CTextFieldCoder)},
        {"Content-Description", typeid(CTextFieldCoder)}, {"reply-to", typeid(CAddressFieldCoder)},
        {"Resent-Bcc", typeid(CAddressFieldCoder)}, {"content-type", typeid(CParameterFieldCoder)},
        {"Content-Disposition", typeid(CParameterFieldCoder)}, {"X-Mailer", typeid(CFieldCoder)},
        {"Date", typeid(CFieldCoder)},             {"Sender", typeid(CFieldCoder)},
        {"", typeid(CFieldCoder)},
    };
    for (const auto& c : cases) {
        auto coder = mime::CreateFieldCoder(c.name);
        EXPECT_EQ(typeid(*coder), c.type) << c.name;
        // Every newly created coder starts with an empty charset.
        EXPECT_TRUE(coder->GetCharset().empty());
    }
}

TEST(FieldCoderRegistry, RegisterReplacesAndNullFactoryRemoves)
{
    // A factory registered in lower case is found by a mixed-case name, and a null factory under
    // an upper-case name removes it again.
    mime::RegisterFieldCoder("x-list", [] { return std::unique_ptr<CFieldCoder>(std::make_unique<CAddressFieldCoder>()); });
    EXPECT_EQ(typeid(*mime::CreateFieldCoder("X-List")), typeid(CAddressFieldCoder));
    mime::RegisterFieldCoder("X-LIST", nullptr);
    EXPECT_EQ(typeid(*mime::CreateFieldCoder("X-List")), typeid(CFieldCoder));
}

TEST(FieldCoder, DecodesEncodedWordsAndKeepsFoldsWhileFoldingIsOff)
{
    auto subject = mime::CreateFieldCoder("Subject");
    // Two encoded words separated by a space decode to their bytes with no space between, and the
    // charset comes from the words.
    EXPECT_EQ(Convert(*subject, "=?utf-8?B?w6k=?= =?utf-8?B?w6k=?=", false), "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(subject->GetCharset(), "utf-8");

    auto date = mime::CreateFieldCoder("Date");
    EXPECT_EQ(Convert(*date, "Mon, 1 Jan 2024 10:00:00 +0000", false), "Mon, 1 Jan 2024 10:00:00 +0000");
    EXPECT_TRUE(date->GetCharset().empty());

    // The same coder is reused; with folding off the CRLF plus space of the fold stays in the
    // decoded value.
    EXPECT_EQ(Convert(*subject, "Hello\r\n World", false), "Hello\r\n World");
}

TEST(FieldCoder, UnfoldsWhenAutoFoldingIsOn)
{
    AutoFolding folding(true);
    auto subject = mime::CreateFieldCoder("Subject");
    // A fold, CRLF followed by any run of spaces and tabs, becomes one space, and the bare CRLF
    // before X also becomes a space.
    EXPECT_EQ(Convert(*subject, "Hello\r\n \t World\r\nX", false), "Hello World X");
}

TEST(FieldCoder, FindWordEndFollowsQuotesCommentsAndAngleBrackets)
{
    // The state column is the context FindWordEnd starts in and leaves in: 0 outside, '"' in a
    // quoted string, ')' in a comment, '>' in angle brackets. A word ends at white space, at a
    // closing quote or '>', or at an opening quote or '(' that switches the state. With state 255
    // the whole text, spaces and comma included, is one word.
    struct Case { std::string text; int state; int32_t length; int32_t nonAscii; int stateAfter; } cases[] = {
        {"word rest", 0, 4, 0, 0},
        {"J\xF6hn <a>", 0, 4, 1, 0},
        {"\"quoted", 0, 0, 0, '"'},
        {"in quote\" x", '"', 8, 0, 0},
        {"a@b.c> x", '>', 5, 0, 0},
        {"(comment", 0, 0, 0, ')'},
        {"all, of it", 255, 10, 0, 255},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows FindWordEnd always writes the count of bytes above 127 in the word,
        // even when it is 0.
        int32_t nNonAscii = -1;
        int nState = c.state;
        EXPECT_EQ(CFieldCoder::FindWordEnd(c.text.data(), static_cast<int32_t>(c.text.size()), nNonAscii, nState),
                  c.length) << c.text;
        EXPECT_EQ(nNonAscii, c.nonAscii) << c.text;
        EXPECT_EQ(nState, c.stateAfter) << c.text;
    }
}

TEST(FieldCoder, EncodesByFieldKind)
{
    struct Case { const char* name; std::string charset, in, out; } cases[] = {
        // No charset: byte for byte.
        {"To", "", "J\xF6hn <j@x.org>, Bob <b@y.org>", "J\xF6hn <j@x.org>, Bob <b@y.org>"},
        // Address fields: encoded word for the non-ASCII word only, a fold after the comma, its SPACE dropped.
        {"To", "ISO-8859-1", "J\xF6hn <j@x.org>, Bob <b@y.org>",
         "=?ISO-8859-1?Q?J=F6hn?= <j@x.org>,\r\n\tBob <b@y.org>"},
        // Parameter fields fold after ";".
        {"Content-Type", "utf-8", "text/plain; charset=utf-8", "text/plain;\r\n\tcharset=utf-8"},
        // Text fields are one word.
        {"Subject", "ISO-8859-1", "caf\xE9 ok", "=?ISO-8859-1?Q?caf=E9=20ok?="},
        // Mostly non-ASCII words take B.
        {"Subject", "utf-8", "\xC3\xA9\xC3\xA9\xC3\xA9", "=?utf-8?B?w6nDqcOp?="},
        {"X-Other", "utf-8", "a, b", "a, b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeField(c.name, c.charset, c.in), c.out) << c.name << ": " << c.in;
}

TEST(FieldCoder, DefaultCharsetAppliesWhenTheCoderHasNone)
{
    // Set just before encoding and cleared right after, so no later test sees a default charset;
    // the coder, having none of its own, uses it.
    g_strDefaultCharset = "utf-8";
    const std::string out = EncodeField("Subject", "", "\xC3\xA9");
    g_strDefaultCharset.clear();
    EXPECT_EQ(out, "=?utf-8?B?w6k=?=");
}

TEST(FieldCoder, AutoFoldingBreaksLongLinesAtWhiteSpace)
{
    AutoFolding folding(true);
    std::string in;
    // word0 to word9 take 6 bytes each with the space and word10 to word29 take 7, a 200-character
    // value that has to be folded.
    for (int i = 0; i < 30; ++i)
        in += "word" + std::to_string(i) + " ";
    const std::string out = EncodeField("X-Long", "", in);
    size_t nLine = 0;
    // Each line after the first is counted with the CR, LF and TAB of the fold that starts it,
    // because the loop does not skip them.
    for (size_t i = 0; i < out.size(); ++i) {
        if (out.compare(i, 3, "\r\n\t") == 0) {
            EXPECT_LE(nLine, 77u);
            nLine = 0;
        }
        ++nLine;
    }
    std::string unfolded;
    // Removing every CRLF TAB must give back the input exactly, so folding only inserts breaks and
    // drops nothing.
    for (size_t i = 0; i < out.size(); ++i)
        if (out.compare(i, 3, "\r\n\t") == 0)
            i += 2;
        else
            unfolded += out[i];
    EXPECT_EQ(unfolded, in);
    EXPECT_NE(out.find("\r\n\t"), std::string::npos);
}
