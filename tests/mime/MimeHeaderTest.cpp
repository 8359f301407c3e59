/*
 * Tests CMimeHeaderField and CMimeHeader: loading one field or a whole header from raw bytes,
 * looking fields up, and reading Content-Type and Content-Disposition parameters. Load returns the
 * bytes consumed and 0 when the input ends before a complete line or header. Encoded words in a
 * loaded value are kept raw until the value is first read. Store and GetLength write a header back
 * in the same form, and MimeFindParameter joins RFC 2231 sections and decodes percent escapes with
 * their charset.
 */
#include "mime/MimeHeader.h"

#include <gtest/gtest.h>

#include <string>

namespace {
int64_t LoadInto(CMimeHeader& header, const std::string& text)
{
    return header.Load(text.data(), static_cast<int64_t>(text.size()));
}

CMimeHeader HeaderWith(const char* pszName, const char* pszValue)
{
    CMimeHeader header;
    header.AddField(pszName, pszValue);
    return header;
}
}

TEST(MimeHeaderField, ParsesOneFieldWithFoldsAndStrayLines)
{
    // Folds stay in the value, and the name keeps a space before the colon. A line with no colon
    // gives an empty name and the whole line as value. A leading stray continuation line is
    // skipped, but one followed only by the blank line consumes nothing. Input ending mid-field
    // returns 0, and white space after the colon is dropped, so a value of spaces and tabs is
    // empty.
    struct Case { std::string text; int64_t consumed; std::string name, value; } cases[] = {
        {"Subject: Hello\r\n World\r\n\r\n", 24, "Subject", "Hello\r\n World"},
        {"X-Test:value\r\n", 14, "X-Test", "value"},
        {"Subject :x\r\n", 12, "Subject ", "x"},
        {"no colon here\r\n", 15, "", "no colon here"},
        {" stray\r\nA: b\r\n", 14, "A", "b"},
        {"\tstray\r\n\r\n", 0, "", ""},
        {"A: b", 0, "A", ""},
        {"A: b\r\n\tc", 0, "A", ""},
        {"A:\t  \r\n", 7, "A", ""},
    };
    for (const auto& c : cases) {
        CMimeHeaderField field;
        EXPECT_EQ(field.Load(c.text.data(), static_cast<int64_t>(c.text.size())), c.consumed) << c.text;
        // On a result of 0 the name and value are left unchecked.
        if (c.consumed != 0) {
            EXPECT_EQ(field.GetName(), c.name) << c.text;
            EXPECT_EQ(field.GetValue(), c.value) << c.text;
        }
    }
}

TEST(MimeHeaderField, LoadedEncodedValueDecodesAtFirstUse)
{
    const std::string text = "Subject: =?ISO-8859-1?Q?caf=E9?=\r\n";
    CMimeHeaderField field;
    ASSERT_EQ(field.Load(text.data(), static_cast<int64_t>(text.size())), static_cast<int64_t>(text.size()));
    EXPECT_EQ(field.GetRawValueString(), "=?ISO-8859-1?Q?caf=E9?=");
    const CMimeHeaderField copy = field; // copied while its value is still encoded
    // The copy decodes on its own first read, giving both the bytes and the charset from the
    // encoded word.
    EXPECT_STREQ(copy.GetValue(), "caf\xE9");
    EXPECT_STREQ(copy.GetCharset(), "ISO-8859-1");

    // Storing writes the encoded form again, so a fresh field loads back the same bytes while the
    // original's raw string stays encoded.
    std::string out(static_cast<size_t>(field.GetLength()), '\0');
    out.resize(static_cast<size_t>(field.Store(out.data(), static_cast<int64_t>(out.size()))));
    CMimeHeaderField back;
    ASSERT_EQ(back.Load(out.data(), static_cast<int64_t>(out.size())), static_cast<int64_t>(out.size()));
    EXPECT_STREQ(back.GetValue(), "caf\xE9");
    EXPECT_EQ(field.GetRawValueString(), "=?ISO-8859-1?Q?caf=E9?=");

    // A field loaded again forgets the value it had not decoded.
    const std::string plain = "A: b\r\n";
    // "A: b\r\n" is 6 bytes, consumed whole.
    ASSERT_EQ(field.Load(plain.data(), static_cast<int64_t>(plain.size())), 6);
    EXPECT_STREQ(field.GetValue(), "b");
    EXPECT_STREQ(field.GetCharset(), "");
}

TEST(MimeHeaderField, FindsParameters)
{
    // Names match ignoring case, with spaces allowed around '=', and quotes are removed. The name*
    // form is not found, and after a bare parameter with no '=' a later one is not found either.
    // An unclosed quote or an empty value is found as empty. A backslash before a quote is kept,
    // and the quote ends the value.
    struct Case { std::string value, param; bool found; std::string result; } cases[] = {
        {"multipart/mixed; boundary=\"abc def\"", "boundary", true, "abc def"},
        {"multipart/mixed; boundary=abc;x=y", "boundary", true, "abc"},
        {"multipart/mixed; BOUNDARY = abc", "boundary", true, "abc"},
        {"text/plain", "boundary", false, ""},
        {"attachment; filename*=utf-8''a.pdf", "filename", false, ""},
        {"text/plain; foo; name=x", "name", false, ""},
        {"text/plain; name=\"unclosed", "name", true, ""},
        {"text/plain; filename=a; name=b.txt", "name", true, "b.txt"},
        {"text/plain; name=", "name", true, ""},
        {"a; x=\"q\\\"r\"", "x", true, "q\\"},
    };
    for (const auto& c : cases) {
        CMimeHeaderField field;
        field.SetValue(c.value);
        std::string out = "junk";
        // out starts as "junk" to show it is emptied even when nothing is found.
        EXPECT_EQ(field.GetParameter(c.param.c_str(), out), c.found) << c.value;
        EXPECT_EQ(out, c.result) << c.value;
    }
    CMimeHeaderField field;
    field.SetValue("a/b; name=\"x y\"");
    int64_t nOffset = 0;
    int64_t nLength = 0;
    ASSERT_TRUE(field.FindParameter("name", nOffset, nLength));
    // "a/b; name=" is 10 characters, so the place starts at offset 10 on the opening quote, and
    // the quoted "x y" is 5 characters long.
    EXPECT_EQ(nOffset, 10);
    EXPECT_EQ(nLength, 5); // the quotes are part of the place found
}

TEST(MimeHeaderField, ValueWithoutParameters)
{
    // The text before ';' has trailing white space trimmed; with no ';' the value comes back as
    // is, trailing spaces included.
    struct Case { std::string value, out; } cases[] = {
        {"TEXT/HTML; charset=x", "TEXT/HTML"}, {"text/plain \t;x", "text/plain"}, {"text/plain  ", "text/plain  "},
    };
    for (const auto& c : cases) {
        CMimeHeaderField field;
        field.SetValue(c.value);
        std::string out;
        field.GetValueWithoutParameters(out);
        EXPECT_EQ(out, c.out);
    }
}

TEST(MimeHeader, LoadReturnsBytesConsumed)
{
    // A header is consumed through its empty line. Complete lines without an empty line are
    // consumed whole, but an unfinished last line gives 0 while keeping the fields before it. A
    // NUL byte ends the header after 6 bytes, a lone CR after the last field counts as the end
    // (7), and a leading continuation line gives 0.
    struct Case { std::string text; int64_t consumed; size_t fields; } cases[] = {
        {"Subject: Hello\r\n World\r\n\r\nbody", 26, 1},
        {"\r\nbody", 2, 0},
        {"A: 1\r\nB: 2", 0, 1},
        {"A: 1\r\nB: 2\r\n", 12, 2},
        {std::string("A: 1\r\n\0B: 2\r\n", 13), 6, 1},
        {" lead\r\n\r\n", 0, 0},
        {"A: 1\r\n\r", 7, 1},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        CMimeHeader header;
        EXPECT_EQ(LoadInto(header, c.text), c.consumed) << c.text;
        EXPECT_EQ(header.GetFields().size(), c.fields) << c.text;
    }
}

TEST(MimeHeader, LookupIsCaseInsensitiveAndFirstWins)
{
    CMimeHeader header;
    LoadInto(header, "Received: one\r\nreceived: two\r\nSubject :x\r\n\r\n");
    ASSERT_EQ(header.GetFields().size(), 3u);
    // Of two fields with the same name ignoring case, the first wins; the name "Subject " keeps
    // its space, so Subject is not found.
    EXPECT_STREQ(header.GetFieldValue("RECEIVED"), "one");
    EXPECT_STREQ(header.GetFields()[1].GetValue(), "two");
    EXPECT_EQ(header.FindField("Subject"), nullptr);
    EXPECT_EQ(header.GetFieldValue("Missing"), nullptr);
}

TEST(MimeHeader, MediaTypeAndMainType)
{
    // The main type is matched ignoring case. texture/x giving MEDIA_TEXT shows the main type is
    // not compared as a whole word, while model/x is unknown and a value with no slash still gives
    // video.
    struct Case { const char* value; MediaType type; std::string main; } cases[] = {
        {"TEXT/HTML; charset=x", MEDIA_TEXT, "TEXT"}, {"texture/x", MEDIA_TEXT, "texture"},
        {"model/x", MEDIA_UNKNOWN, "model"},           {"image/png", MEDIA_IMAGE, "image"},
        {"Multipart/Mixed", MEDIA_MULTIPART, "Multipart"}, {"message/rfc822", MEDIA_MESSAGE, "message"},
        {"video", MEDIA_VIDEO, "video"},                {"", MEDIA_UNKNOWN, ""},
    };
    for (const auto& c : cases) {
        const CMimeHeader header = HeaderWith("content-type", c.value);
        EXPECT_EQ(header.GetMediaType(), c.type) << c.value;
        std::string main;
        header.GetMainType(main);
        EXPECT_EQ(main, c.main) << c.value;
    }
    const CMimeHeader none;
    // With no Content-Type the header counts as text, and boundary and name are empty.
    EXPECT_EQ(none.GetMediaType(), MEDIA_TEXT);
    std::string main;
    none.GetMainType(main);
    EXPECT_EQ(main, "text");
    EXPECT_EQ(none.GetBoundary(), "");
    EXPECT_EQ(none.GetName(), "");
}

TEST(MimeHeader, AttachmentTest)
{
    // A disposition of attachment counts, and inline counts only with a filename, even one split
    // into RFC 2231 sections. A Content-Type name parameter counts, even after a bare foo
    // parameter. filename, names or an empty name do not.
    struct Case { const char* field; const char* value; bool attachment; } cases[] = {
        {"Content-Disposition", "attachment; filename=a.pdf", true},
        {"Content-Disposition", "attachment", true},
        {"Content-Disposition", "inline", false},
        {"Content-Disposition", "inline; filename*0=a; filename*1=.pdf", true},
        {"Content-Type", "application/pdf; name=\"a.pdf\"", true},
        {"Content-Type", "text/plain; foo; name=x", true},
        {"Content-Type", "text/plain; filename=x; names=y; name=\"\"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeaderWith(c.field, c.value).IsAttachment(), c.attachment) << c.value;
}

TEST(MimeHeader, StoresFieldsAndReportsLackOfSpace)
{
    CMimeHeader header;
    const std::string text = "Subject: Hello\r\n World\r\nX-A: b\r\n\r\n";
    ASSERT_EQ(LoadInto(header, text), static_cast<int64_t>(text.size()));
    // GetLength equals the loaded text size, so Store reproduces the header, the empty line
    // included, exactly.
    EXPECT_EQ(header.GetLength(), static_cast<int64_t>(text.size()));
    std::string out(text.size(), '\0');
    EXPECT_EQ(header.Store(out.data(), static_cast<int64_t>(out.size())), static_cast<int64_t>(text.size()));
    EXPECT_EQ(out, text);
    EXPECT_EQ(header.Store(out.data(), static_cast<int64_t>(text.size()) - 1), 0); // no room for the empty line
    // Too little room gives 0 rather than a partial count.
    EXPECT_EQ(header.Store(out.data(), 5), 0);

    CMimeHeaderField field;
    field.SetName("To");
    field.SetValue("J\xF6hn <j@x.org>, b@y.org");
    field.SetCharset("ISO-8859-1");
    std::string line(static_cast<size_t>(field.GetLength()), '\0');
    line.resize(static_cast<size_t>(field.Store(line.data(), static_cast<int64_t>(line.size()))));
    // With a charset set, the non-ASCII word becomes a Q encoded word and a fold follows the
    // comma; the stored line ends in CRLF.
    EXPECT_EQ(line, "To: =?ISO-8859-1?Q?J=F6hn?= <j@x.org>,\r\n\tb@y.org\r\n");
}

TEST(MimeHeader, EncodedFieldRoundTrips)
{
    CMimeHeader header;
    header.AddField("Subject", "caf\xE9 au lait", "ISO-8859-1");
    std::string out(static_cast<size_t>(header.GetLength()), '\0');
    out.resize(static_cast<size_t>(header.Store(out.data(), static_cast<int64_t>(out.size()))));
    CMimeHeader back;
    ASSERT_EQ(LoadInto(back, out), static_cast<int64_t>(out.size()));
    EXPECT_STREQ(back.GetFieldValue("Subject"), "caf\xE9 au lait");
    // The charset written into the encoded word comes back with the loaded value.
    EXPECT_STREQ(back.FindField("Subject")->GetCharset(), "ISO-8859-1");
}

TEST(MimeFindParameter, JoinsRfc2231SectionsInOrderAndUnquotes)
{
    // Valid percent escapes decode, and invalid ones like %zz stay literal. The charset before the
    // first quote is reported and the language is dropped. A fold inside a quoted value is
    // removed, keeping its space. Sections join in number order and stop at the first missing
    // number. filenames and filename*x do not match, and an unterminated quote takes the rest.
    struct Case { const char* raw; const char* bytes; const char* charset; bool found; } cases[] = {
        {"attachment; filename=\"a \\\"b\\\"; c.txt\"", "a \"b\"; c.txt", "", true},
        {"attachment; FileName*=utf-8'en'%e2%82%AC%zz.txt", "\xE2\x82\xAC%zz.txt", "utf-8", true},
        // Sections arrive in any order; a missing one ends the name, a repeated one is ignored.
        {"x; filename*1=\"b\"; filename*0*=iso-8859-1''%E9; filename*3=d; filename*1=z", "\xE9" "b", "iso-8859-1", true},
        {"x; filename*0=\"a\r\n b\"", "a b", "", true},
        {"x; filename*=''plain", "plain", "", true},
        {"x; filenames=a; filename*x=b", "", "", false},
        {"x; filename=\"unterminated", "unterminated", "", true},
    };
    for (const auto& c : cases) {
        mime::MimeParameterValue value;
        EXPECT_EQ(mime::MimeFindParameter(c.raw, "filename", value), c.found) << c.raw;
        EXPECT_EQ(value.strBytes, c.bytes) << c.raw;
        EXPECT_EQ(value.strCharset, c.charset) << c.raw;
    }
}
