/*
 * Unit tests for the MIME transfer codecs and the codec registry. Every conversion goes through
 * Convert, which follows the order callers use: SetInput, then GetOutputLength for a bound, then
 * GetOutput into a buffer of exactly that capacity. Quoted-printable, Base64 and encoded-word
 * tests check exact output, line and word length limits, tolerant decoding of malformed input and
 * round trips. The registry tests check lookup by name ignoring case, the fallback to a plain
 * CMimeCodec, and replacing or removing a factory.
 */
#include "mime/Base64Codec_p.h"
#include "mime/CodecRegistry.h"
#include "mime/EncodedWordCodec_p.h"
#include "mime/QuotedPrintableCodec_p.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Runs one conversion the way callers do: size with GetOutputLength, then GetOutput.
std::string Convert(CMimeCodec& codec, const std::string& in, bool bEncode)
{
    codec.SetInput(in.data(), static_cast<int32_t>(in.size()), bEncode);
    const int32_t nBound = codec.GetOutputLength();
    // Eight '#' guard bytes follow the bound; if any of them change, the codec wrote past the
    // capacity it was given.
    std::string out(static_cast<size_t>(nBound) + 8, '#');
    // Only nBound is offered as capacity, so GetOutputLength must be a true upper bound or the
    // output would come back cut short.
    const int32_t n = codec.GetOutput(out.data(), nBound);
    EXPECT_LE(n, nBound) << "length function is not an upper bound for [" << in << "]";
    EXPECT_EQ(out.substr(static_cast<size_t>(nBound)), std::string(8, '#')) << "wrote past the capacity";
    // Trimming to the count GetOutput returned also drops the guard bytes.
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string QpEncode(const std::string& in, bool bQuoteLineBreak = false)
{
    CQuotedPrintableCodec codec;
    // With this flag on, CR and LF in the input are escaped as =0D=0A instead of being kept as a
    // line break, as the third case shows.
    codec.SetQuoteLineBreak(bQuoteLineBreak);
    return Convert(codec, in, true);
}
}

TEST(QuotedPrintableCodec, EncodesExactly)
{
    const std::string letters100(100, 'x');
    // 100 characters with a space at column 61; the expected output breaks right after the space
    // and keeps that space literal.
    const std::string spaced = std::string(60, 'a') + " " + std::string(39, 'b');
    // Expected rules: SPACE or TAB before a line break or at the end is escaped. A '.' alone on a
    // line is escaped as =2E only when a line break comes before it, not at the very start. Lines
    // longer than 75 characters get a soft break =\r\n.
    struct Case { std::string in; bool flag; std::string out; } cases[] = {
        {"a=b", false, "a=3Db"},
        {"a \r\nb", false, "a=20\r\nb"},
        {"a \r\nb", true, "a =0D=0Ab"},
        {"end ", false, "end=20"},
        {"end\t", false, "end=09"},
        {"a b", false, "a b"},
        {"x\r\n.\r\ny", false, "x\r\n=2E\r\ny"},
        {".\r\n", false, ".\r\n"},
        {"\r\n.\r\n", false, "\r\n=2E\r\n"},
        {"a.b", false, "a.b"},
        {"caf\xE9", false, "caf=E9"},
        {letters100, false, std::string(75, 'x') + "=\r\n" + std::string(25, 'x')},
        {spaced, false, std::string(60, 'a') + " =\r\n" + std::string(39, 'b')},
        {"", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QpEncode(c.in, c.flag), c.out) << "input [" << c.in << "] flag " << c.flag;
}

TEST(QuotedPrintableCodec, EncodedLinesStayWithin76AndDecodeBack)
{
    std::string in;
    // 37 is odd and so coprime to 256, so the 3000 bytes run through every byte value in a
    // scrambled order.
    for (int i = 0; i < 3000; ++i)
        in += static_cast<char>((i * 37) % 256);
    const std::string encoded = QpEncode(in);
    size_t nLine = 0;
    // Counts characters per encoded line; at a soft break the count is checked before the '=' is
    // added, so 75 text characters plus '=' give the 76 limit.
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded.compare(i, 3, "=\r\n") == 0) {
            EXPECT_LE(nLine, 75u);
            nLine = 0;
            // Together with the loop increment this moves past all three bytes of the soft break.
            i += 2;
        } else if (encoded[i] == '\r' || encoded[i] == '\n') { // either byte ends a line for the encoder
            nLine = 0;
        } else {
            ++nLine;
        }
    }
    CQuotedPrintableCodec decoder;
    EXPECT_EQ(Convert(decoder, encoded, false), in);
}

TEST(QuotedPrintableCodec, DecodesMalformedEscapesByFixedRules)
{
    // Hex digits are taken in either case. An '=' followed by a non-hex byte is dropped and what
    // follows kept as text. An '=' with fewer than two bytes after it at the end is dropped with
    // those bytes. '_' stays a plain underscore.
    struct Case { std::string in, out; } cases[] = {
        {"=41", "A"}, {"=4a", "J"}, {"=3d", "="}, {"=a1", "\xA1"}, {"=c2=A2", "\xC2\xA2"}, {"=4G", "4G"}, {"ab=\r\ncd", "abcd"},
        {"abc=4", "abc"}, {"abc=", "abc"}, {"=\nx", "\nx"}, {"=G1", "G1"}, {"a_b", "a_b"},
    };
    for (const auto& c : cases) {
        CQuotedPrintableCodec codec;
        EXPECT_EQ(Convert(codec, c.in, false), c.out) << c.in;
    }
}

TEST(QuotedPrintableCodec, StopsAtCapacity)
{
    CQuotedPrintableCodec codec;
    const std::string in = "=41=42=43";
    codec.SetInput(in.data(), static_cast<int32_t>(in.size()), false);
    char out[2];
    // Nine input bytes hold three escapes, but decoding stops after the two that fit.
    EXPECT_EQ(codec.GetOutput(out, 2), 2);
    EXPECT_EQ(std::string(out, 2), "AB");
    // An escape that no longer fits is skipped rather than cut in half.
    codec.SetInput("\xE9", 1, true);
    char enc[2];
    // =E9 needs three output bytes against a capacity of two.
    EXPECT_EQ(codec.GetOutput(enc, 2), 0);
}

TEST(Base64Codec, EncodesWithAndWithoutLineBreaks)
{
    const std::string in57(57, 'z');
    // With breaks on, every line ends in CRLF, the last one included; empty input gives empty
    // output even then, and 1 or 2 leftover bytes are padded with '=='; or '='.
    struct Case { std::string in; bool breaks; std::string out; } cases[] = {
        {"abc", true, "YWJj\r\n"},
        {"abc", false, "YWJj"},
        {"a", false, "YQ=="},
        {"ab", false, "YWI="},
        {"", true, ""},
        {in57, true, std::string(76, '\0') + "\r\n"},
    };
    for (auto& c : cases) {
        CBase64Codec codec;
        codec.SetAddLineBreak(c.breaks);
        const std::string out = Convert(codec, c.in, true);
        // 57 input bytes encode to exactly 76 characters, one full line, so only the shape is
        // checked: 78 bytes with the only CR at 76.
        if (c.in.size() == 57) {
            ASSERT_EQ(out.size(), 78u);
            EXPECT_EQ(out.substr(76), "\r\n");
            EXPECT_EQ(out.find('\r'), 76u);
        } else {
            EXPECT_EQ(out, c.out) << c.in;
        }
    }
}

TEST(Base64Codec, SkipsBytesOutsideAlphabetAndStopsAtPadding)
{
    // Decoding skips CR, LF, space, tab and any other byte outside the alphabet and accepts
    // missing padding. A lone trailing character that cannot make a byte is dropped, and
    // everything after the first '=' is ignored.
    struct Case { std::string in, out; } cases[] = {
        {"YWJj", "abc"}, {"YW\r\nJj", "abc"}, {"YW Jj", "abc"}, {"YQ==", "a"}, {"YWI=", "ab"},
        {"YWJjZA", "abcd"}, {"Y", ""}, {"YWJj\tZGVm", "abcdef"}, {"Y\x01W*J\xFFj", "abc"}, {"YQ==YWJj", "a"}, {"", ""},
    };
    for (const auto& c : cases) {
        CBase64Codec codec;
        EXPECT_EQ(Convert(codec, c.in, false), c.out) << c.in;
    }
}

TEST(Base64Codec, RoundTripsEveryByteValueAndHonoursCapacity)
{
    std::string in;
    // i & 0xFF repeats all 256 byte values almost four times over 1000 bytes.
    for (int i = 0; i < 1000; ++i)
        in += static_cast<char>(i & 0xFF);
    CBase64Codec encoder;
    const std::string encoded = Convert(encoder, in, true);
    CBase64Codec decoder;
    EXPECT_EQ(Convert(decoder, encoded, false), in);

    decoder.SetInput(encoded.data(), static_cast<int32_t>(encoded.size()), false);
    char out[5];
    // Five bytes are one full group of three plus two from the next, so a decode can stop partway
    // through a four-character group.
    EXPECT_EQ(decoder.GetOutput(out, 5), 5);
    EXPECT_EQ(std::string(out, 5), in.substr(0, 5));
}

TEST(Base64Codec, LengthBoundsDoNotOverflowForHugeInputs)
{
    CBase64Codec codec;
    // The length functions never read the input, so a huge length needs no buffer.
    static const char dummy = 0;
    codec.SetInput(&dummy, INT32_MAX, false);
    // Worked: 2147483647 * 3 = 6442450941, / 4 = 1610612735, + 2 = 1610612737. Doing this in 64
    // bits keeps the multiply from overflowing, and the result fits in int32_t.
    EXPECT_EQ(codec.GetOutputLength(), static_cast<int32_t>(int64_t{INT32_MAX} * 3 / 4 + 2));
    codec.SetInput(&dummy, INT32_MAX, true);
    // The encoded size of INT32_MAX bytes exceeds INT32_MAX, and the expected bound is INT32_MAX
    // itself.
    EXPECT_EQ(codec.GetOutputLength(), INT32_MAX);
}

TEST(EncodedWordCodec, DecodesWordsAndRecordsTheFirstCharset)
{
    // Adjacent encoded words separated only by white space, a fold included, join without it. The
    // charset and lowercase letter of the first word are recorded. An unknown letter leaves the
    // text as is but still records both. A word lacking its '?' separator or its start passes
    // through. A word lacking ?= decodes to the end with '_' as space.
    struct Case { std::string in, out, charset; int letter; } cases[] = {
        {"=?ISO-8859-1?Q?caf=E9?= =?ISO-8859-1?Q?_bar?=", "caf\xE9 bar", "ISO-8859-1", 'q'},
        {"Hello =?utf-8?B?w6k=?=", "Hello \xC3\xA9", "utf-8", 'b'},
        {"=?utf-8?b?w6k=?=\r\n =?koi8-r?B?w6k=?=", "\xC3\xA9\xC3\xA9", "utf-8", 'b'},
        {"=?utf-8?X?abc?= tail", "=?utf-8?X?abc?= tail", "utf-8", 'x'},
        {"=?utf-8Q?abc?=", "=?utf-8Q?abc?=", "", 0},
        {"a =?broken", "a =?broken", "", 0},
        {"=?x?q?a_b", "a b", "x", 'q'},
        {"plain text", "plain text", "", 0},
        {"a  b =?x?q?c?=", "a  b c", "x", 'q'},
    };
    for (const auto& c : cases) {
        CEncodedWordCodec codec;
        EXPECT_EQ(Convert(codec, c.in, false), c.out) << c.in;
        EXPECT_EQ(codec.GetCharset(), c.charset) << c.in;
        // A letter of 0 marks rows where no word is recognised, so no encoding is checked for
        // them.
        if (c.letter) {
            EXPECT_EQ(codec.GetEncoding(), c.letter) << c.in;
        }
    }
}

TEST(EncodedWordCodec, EncodesBAndQWords)
{
    // The letter is written in upper case, and space, '_' and '?' are escaped in Q. An empty
    // charset leaves the input unchanged, and empty input gives empty output.
    struct Case { std::string in; char letter; std::string charset, out; } cases[] = {
        {"\xE9", 'Q', "ISO-8859-1", "=?ISO-8859-1?Q?=E9?="},
        {"\xE9", 'B', "ISO-8859-1", "=?ISO-8859-1?B?6Q==?="},
        {"a b_c?", 'q', "x", "=?x?Q?a=20b=5Fc=3F?="},
        {"\xE9", 'Q', "", "\xE9"},
        {"", 'Q', "utf-8", ""},
    };
    for (const auto& c : cases) {
        CEncodedWordCodec codec;
        codec.SetEncoding(c.letter, c.charset);
        EXPECT_EQ(Convert(codec, c.in, true), c.out) << c.in;
    }
}

TEST(EncodedWordCodec, LongInputSplitsIntoWordsOfAtMost75AndDecodesBack)
{
    std::string in;
    for (int i = 0; i < 500; ++i)
        in += static_cast<char>(0x80 + i % 100);
    for (const char letter : {'B', 'Q'}) {
        CEncodedWordCodec encoder;
        encoder.SetEncoding(letter, "windows-1252");
        const std::string encoded = Convert(encoder, in, true);
        size_t nStart = 0;
        // Words are split at single spaces, and each must be at most 75 characters; the decoder
        // must then join them back into the original bytes.
        while (nStart < encoded.size()) {
            const size_t nSpace = encoded.find(' ', nStart);
            const size_t nEnd = nSpace == std::string::npos ? encoded.size() : nSpace;
            EXPECT_LE(nEnd - nStart, 75u) << letter;
            nStart = nEnd + 1;
        }
        CEncodedWordCodec decoder;
        EXPECT_EQ(Convert(decoder, encoded, false), in) << letter;
    }
}

TEST(EncodedWordCodec, CharsetTooLongForAWordIsWrittenAsIs)
{
    // A 64-byte charset leaves no room for text in a 75-character word; before, the bound divided by zero.
    for (const char letter : {'B', 'Q'}) {
        CEncodedWordCodec codec;
        codec.SetEncoding(letter, std::string(64, 'c'));
        // With either letter the bytes come back unchanged instead of inside an encoded word.
        EXPECT_EQ(Convert(codec, "\xE9\xE9", true), "\xE9\xE9");
    }
}

TEST(CodecRegistry, CreatesByNameAndFallsBackToIdentity)
{
    // Names match ignoring case.
    EXPECT_NE(dynamic_cast<CQuotedPrintableCodec*>(mime::CreateCodec("Quoted-Printable").get()), nullptr);
    EXPECT_NE(dynamic_cast<CBase64Codec*>(mime::CreateCodec("BASE64").get()), nullptr);
    // Unknown names, an empty name, a null pointer and a name with a trailing space all give a
    // plain CMimeCodec. That codec copies input up to the capacity, here 3 of 5 bytes.
    for (const char* name : {"7bit", "8bit", "", static_cast<const char*>(nullptr), "base64 "}) {
        auto codec = mime::CreateCodec(name);
        EXPECT_EQ(typeid(*codec), typeid(CMimeCodec)) << (name ? name : "(null)");
        codec->SetInput("abcde", 5, false);
        char out[3];
        EXPECT_EQ(codec->GetOutput(out, 3), 3);
        EXPECT_EQ(std::string(out, 3), "abc");
    }
}

TEST(CodecRegistry, RegisterReplacesAndNullFactoryRemoves)
{
    // The factory registered under X-Test is found as x-test and removed by registering null under
    // x-TEST, after which lookup falls back to the plain codec.
    mime::RegisterCodec("X-Test", [] { return std::unique_ptr<CMimeCodec>(std::make_unique<CBase64Codec>()); });
    EXPECT_NE(dynamic_cast<CBase64Codec*>(mime::CreateCodec("x-test").get()), nullptr);
    mime::RegisterCodec("x-TEST", nullptr);
    EXPECT_EQ(typeid(*mime::CreateCodec("X-Test")), typeid(CMimeCodec));
}
