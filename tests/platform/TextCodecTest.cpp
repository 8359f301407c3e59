/*
 * Checks the platform text conversions with GoogleTest: single-byte ANSI to QString and back,
 * UTF-8 to QString with replacement of bad input, and conversion from a named charset to UTF-8 or
 * to QString. Each test feeds fixed bytes or UTF-16 units into one conversion and compares the
 * result with a literal expectation. The last test instead compares the built-in path with the
 * same conversion reached through another name for the charset. No state is shared between tests.
 */
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

namespace {

// Appends raw UTF-16 code units one by one, so inputs such as lone surrogates can be written that
// a string literal cannot hold.
QString Units(std::initializer_list<char16_t> units)
{
    QString text;
    for (char16_t unit : units)
        text.append(QChar(unit));
    return text;
}

TEST(TextCodec, AnsiBytes80To9FMapToWindows1252AndBack)
{
    // 0x81 0x8D 0x8F 0x90 0x9D have no Windows-1252 character and keep their value as C1 controls.
    const char16_t expected[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
        0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // The 32 bytes are framed by '<' and '>' so the test also sees that nothing is dropped or
    // added at the edges: 1 + 32 + 1 gives the 34 units checked below.
    QByteArray bytes("<");
    for (int b = 0x80; b <= 0x9F; ++b)
        bytes.append(char(b));
    bytes.append(">");

    const QString wide = platform::AnsiToWide(bytes.constData(), bytes.size());
    ASSERT_EQ(wide.size(), 34);
    EXPECT_EQ(wide.front(), u'<');
    EXPECT_EQ(wide.back(), u'>');
    // Position i + 1 skips the leading '<'; the message names the failing byte in hex.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(wide[i + 1].unicode(), expected[i]) << "byte 0x" << std::hex << (0x80 + i);
    // The way back must restore every byte, including the ones kept as C1 controls.
    EXPECT_EQ(platform::WideToAnsi(wide), bytes);
}

TEST(TextCodec, EveryAnsiByteSurvivesTheRoundTrip)
{
    // All 256 byte values, including 0, so the length is always passed explicitly rather than
    // found by a terminator.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString wide = platform::AnsiToWide(all.constData(), all.size());
    // Each byte must become exactly one UTF-16 unit.
    EXPECT_EQ(wide.size(), 256);
    EXPECT_EQ(platform::WideToAnsi(wide), all);
    // A null pointer with length zero must give an empty string.
    EXPECT_EQ(platform::AnsiToWide(nullptr, 0), QString());
}

TEST(TextCodec, WideCharactersWithoutAnAnsiByteBecomeOneQuestionMarkEach)
{
    // Each case pairs UTF-16 input with the expected ANSI bytes. Every character without a byte in
    // the code page becomes one '?', so a surrogate pair counts as one character and a lone
    // surrogate at either end also gives one '?'.
    const struct {
        QString wide;
        QByteArray ansi;
    } cases[] = {
        {Units({0x0100, 0x20AC, 0x0041}), "?\x80" "A"},
        {QString::fromUtf8("\xF0\x9F\x98\x80") + "x", "?x"}, // a surrogate pair is one character
        {Units({0xD800, 0x0041}), "?A"},                     // a lone surrogate
        {Units({0x0041, 0xDC00}), "A?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WideToAnsi(c.wide), c.ansi) << c.ansi.toStdString();
}

TEST(TextCodec, Utf8ToWideReplacesEachInvalidSequenceOnce)
{
    // Valid sequences give one or two units, and an embedded NUL passes through because the length
    // is given. A sequence cut short gives one U+FFFD, whether more input follows or not. Bytes
    // that cannot begin or continue a valid sequence give one U+FFFD each: stray continuations, an
    // overlong lead, an encoded surrogate, a value above U+10FFFF.
    const struct {
        QByteArray utf8;
        QString wide;
    } cases[] = {
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", Units({u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00})},
        {QByteArray("a\0b", 3), Units({u'a', 0, u'b'})},
        {"\xE2\x82" "A", Units({0xFFFD, u'A'})},          // truncated three-byte sequence
        {"a\xF0\x9F\x98", Units({u'a', 0xFFFD})},         // truncated at the end
        {"\x80\xBF", Units({0xFFFD, 0xFFFD})},            // stray continuation bytes
        {"\xC0\xAF", Units({0xFFFD, 0xFFFD})},            // overlong form
        {"\xED\xA0\x80", Units({0xFFFD, 0xFFFD, 0xFFFD})}, // encoded surrogate
        {"\xF4\x90\x80\x80", Units({0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD})}, // above U+10FFFF
        {"\xFF" "b", Units({0xFFFD, u'b'})},
    };
    // The input is printed in hex so a failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(platform::Utf8ToWide(c.utf8.constData(), c.utf8.size()), c.wide) << c.utf8.toHex().toStdString();
}

TEST(TextCodec, ConvertToUtf8FromNamedCharsets)
{
    // known is the expected return value. When the name is not accepted, out must come back empty:
    // an unknown name, a name with an iconv suffix and an empty name are all refused.
    const struct {
        QByteArray charset;
        QByteArray bytes;
        bool known;
        QByteArray utf8;
    } cases[] = {
        {"ISO-8859-1", "caf\xE9 \x80", true, "caf\xC3\xA9 \xC2\x80"},
        {"windows-1252", "\x93" "caf\xE9\x94 \x80", true, "\xE2\x80\x9C" "caf\xC3\xA9\xE2\x80\x9D \xE2\x82\xAC"},
        {"windows-1252", "a\x81" "b", true, "a\xEF\xBF\xBD" "b"}, // undefined byte: replaced, not the end
        {"UTF-8", "a\xFF" "b\xE2\x82", true, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"x-no-such-charset", "abc", false, ""},
        {"UTF-8//IGNORE", "abc", false, ""},
        {"", "abc", false, ""},
    };
    for (const auto& c : cases) {
        // Preset to non-empty text so the test sees that out is overwritten on both success and
        // refusal.
        QByteArray out = "stale";
        EXPECT_EQ(platform::ConvertToUtf8(c.bytes, c.charset, out), c.known) << c.charset.toStdString();
        EXPECT_EQ(out, c.utf8) << c.charset.toStdString();
    }
}

// UTF-8 and ISO-8859-1 are converted without iconv; iconv, reached by other names of the same charsets,
// gives the same text and the same verdict for every kind of sequence.
TEST(TextCodec, CharsetToWideGivesIconvsTextForUtf8AndLatin1)
{
    // Samples cover empty input, an embedded NUL, a byte order mark, a sequence cut short,
    // invalid, overlong, surrogate, out-of-range and noncharacter sequences, and high Latin-1
    // bytes.
    const QByteArray samples[] = {"", "plain", QByteArray("nul\0inside", 10), "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
        "\xEF\xBB\xBF" "bom", "\xC3", "a\xFF" "b", "\xC0\xAF" "overlong", "\xED\xA0\x80" "surrogate",
        "\xF4\x90\x80\x80" "beyond", "\xEF\xBF\xBE" "nonchar", "caf\xE9 \x80\x9F\xFF"};
    // The first name of each pair takes the built-in path, the second reaches the same charset
    // through iconv.
    const std::pair<QByteArrayView, QByteArrayView> names[] = {{"utf-8", "UTF8"}, {"ISO-8859-1", "ISO_8859-1"}};
    for (const auto& [fast, viaIconv] : names) {
        for (const QByteArray& bytes : samples) {
            QString got;
            QString want;
            // Both the return value and the decoded text must agree for each sample.
            EXPECT_EQ(platform::CharsetToWide(bytes, fast, got), platform::CharsetToWide(bytes, viaIconv, want)) << bytes.toHex().data();
            EXPECT_EQ(got, want) << fast.data() << " " << bytes.toHex().data();
        }
    }
}

} // namespace
