/*
 * Tests CMimeBody and CMimeMessage parsing, part trees and storing. Load parses a header and keeps
 * the rest as content; for a multipart type with a boundary it splits the rest into child parts,
 * and it returns the bytes consumed. LoadHeadersOnly builds the same tree without content and can
 * keep only the fields a filter accepts. GetBodyPartList flattens the tree into leaf parts in
 * document order. A tree written by Store must load back into the same fields, contents and
 * children.
 */
#include "mime/MimeMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
int64_t LoadInto(CMimeBody& body, const std::string& text)
{
    return body.Load(text.data(), static_cast<int64_t>(text.size()));
}

std::string Content(const CMimeBody& body)
{
    // A part without content has a null pointer; it maps to an empty string here.
    return body.GetContent() ? std::string(body.GetContent(), static_cast<size_t>(body.GetContentLength())) : "";
}

std::string Store(const CMimeBody& body)
{
    // The buffer is sized by GetLength. A non-positive Store result fails the expectation and is
    // clamped so resize never gets a negative size.
    std::string out(static_cast<size_t>(body.GetLength()), '\0');
    const int64_t n = body.Store(out.data(), static_cast<int64_t>(out.size()));
    EXPECT_GT(n, 0);
    out.resize(static_cast<size_t>(std::max<int64_t>(n, 0)));
    return out;
}

// Compares two part trees: fields, contents and children.
void ExpectSameTree(const CMimeBody& a, const CMimeBody& b, bool bCompareContent)
{
    // ASSERT_EQ returns from this call only, so a count mismatch stops the comparison at this
    // node.
    ASSERT_EQ(a.GetFields().size(), b.GetFields().size());
    for (size_t i = 0; i < a.GetFields().size(); ++i) {
        EXPECT_STREQ(a.GetFields()[i].GetName(), b.GetFields()[i].GetName());
        EXPECT_STREQ(a.GetFields()[i].GetValue(), b.GetFields()[i].GetValue());
        EXPECT_STREQ(a.GetFields()[i].GetCharset(), b.GetFields()[i].GetCharset());
    }
    if (bCompareContent) {
        EXPECT_EQ(Content(a), Content(b));
    }
    ASSERT_EQ(a.GetParts().size(), b.GetParts().size());
    for (size_t i = 0; i < a.GetParts().size(); ++i)
        ExpectSameTree(*a.GetParts()[i], *b.GetParts()[i], bCompareContent);
}

// Two parts, plain text and a base64 attachment with a name, then the closing delimiter and an
// epilogue that Load is expected to leave unconsumed.
const std::string kMixed = "Content-Type: multipart/mixed; boundary=b\r\n\r\n"
                           "--b\r\nContent-Type: text/plain\r\n\r\none\r\n"
                           "--b\r\nContent-Type: application/pdf; name=a.pdf\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                           "JVBERg==\r\n"
                           "--b--\r\nepilogue";
}

TEST(MimeBody, SinglePartMessage)
{
    CMimeMessage msg;
    const std::string text = "To: a@b.c\r\nSubject: Hi\r\n\r\nHello\r\n";
    EXPECT_EQ(LoadInto(msg, text), static_cast<int64_t>(text.size()));
    // Field lookup by name ignores case.
    EXPECT_STREQ(msg.FindField("to")->GetValue(), "a@b.c");
    EXPECT_EQ(Content(msg), "Hello\r\n");
    // Content has a NUL byte just past its length, so it can also be read as a C string.
    EXPECT_EQ(msg.GetContent()[msg.GetContentLength()], '\0');
    std::list<CMimeBody*> parts;
    // A single-part message lists itself as its only leaf.
    EXPECT_EQ(msg.GetBodyPartList(parts), 1);
    EXPECT_EQ(parts.front(), &msg);
}

TEST(MimeBody, HeaderOnlyAndBrokenHeader)
{
    CMimeMessage msg;
    const std::string headerOnly = "Subject: x\r\n\r\n";
    EXPECT_EQ(LoadInto(msg, headerOnly), static_cast<int64_t>(headerOnly.size()));
    // A header with nothing after its empty line gives a null content pointer and length 0, not an
    // empty buffer.
    EXPECT_EQ(msg.GetContent(), nullptr);
    EXPECT_EQ(msg.GetContentLength(), 0);

    CMimeMessage broken;
    // The second field never ends with a line break, so Load returns 0, yet the first complete
    // field is kept.
    EXPECT_EQ(LoadInto(broken, "A: 1\r\nB: no line end"), 0);
    EXPECT_EQ(broken.GetFields().size(), 1u);
    EXPECT_EQ(broken.GetContent(), nullptr);
}

TEST(MimeBody, MultipartSplitsAtDelimitersAndStopsAfterClosingLine)
{
    CMimeMessage msg;
    const int64_t nConsumed = LoadInto(msg, kMixed);
    EXPECT_EQ(nConsumed, static_cast<int64_t>(kMixed.size() - std::string("epilogue").size()));
    EXPECT_EQ(msg.GetContent(), nullptr); // no preamble
    ASSERT_EQ(msg.GetParts().size(), 2u);
    // Part content excludes the CRLF before the next delimiter, and base64 content is stored
    // decoded.
    EXPECT_EQ(Content(*msg.GetParts()[0]), "one");
    EXPECT_EQ(Content(*msg.GetParts()[1]), "%PDF");
    std::list<CMimeBody*> parts;
    EXPECT_EQ(msg.GetBodyPartList(parts), 2);
    EXPECT_FALSE(parts.front()->IsAttachment());
    // The part whose Content-Type has a name parameter counts as an attachment, and GetName
    // returns that name.
    EXPECT_TRUE(parts.back()->IsAttachment());
    EXPECT_EQ(parts.back()->GetName(), "a.pdf");
}

TEST(MimeBody, PreambleAndMissingOrBrokenDelimiters)
{
    const std::string head = "Content-Type: multipart/mixed; boundary=b\r\n\r\n";
    // consumedLess is 0 in every row, so each body is consumed to its end. A preamble keeps its
    // line end and becomes the parent's content. A last part with no closing delimiter keeps its
    // trailing CRLF. A delimiter line with extra text, --bc, still opens a part, and text with no
    // delimiter stays preamble.
    struct Case { std::string body; std::string preamble; std::vector<std::string> parts; int64_t consumedLess; } cases[] = {
        {"\r\n--b\r\n\r\nx\r\n--b--\r\n", "\r\n", {"x"}, 0},
        {"intro\r\n--b\r\n\r\nx\r\n--b--\r\n", "intro\r\n", {"x"}, 0},
        {"--b\r\n\r\nx\r\n--b\r\n\r\ny\r\n", "", {"x", "y\r\n"}, 0},
        {"--b\r\n\r\nx\r\n--b", "", {"x"}, 0},
        {"--bc\r\n\r\nx\r\n--b--\r\n", "", {"x"}, 0},
        {"no delimiter at all", "no delimiter at all", {}, 0},
        {"--b\r\n\r\nx\r\n--b--", "", {"x"}, 0},
    };
    for (const auto& c : cases) {
        CMimeMessage msg;
        const std::string text = head + c.body;
        EXPECT_EQ(LoadInto(msg, text), static_cast<int64_t>(text.size()) - c.consumedLess) << c.body;
        EXPECT_EQ(Content(msg), c.preamble) << c.body;
        ASSERT_EQ(msg.GetParts().size(), c.parts.size()) << c.body;
        for (size_t i = 0; i < c.parts.size(); ++i)
            EXPECT_EQ(Content(*msg.GetParts()[i]), c.parts[i]) << c.body;
    }
    CMimeMessage noBoundary;
    const std::string text = "Content-Type: multipart/mixed\r\n\r\n--b\r\n\r\nx\r\n";
    LoadInto(noBoundary, text);
    // Without a boundary parameter the body stays as content, and the message lists no leaf at
    // all, not even itself.
    EXPECT_EQ(Content(noBoundary), "--b\r\n\r\nx\r\n");
    std::list<CMimeBody*> parts;
    EXPECT_EQ(noBoundary.GetBodyPartList(parts), 0);
}

TEST(MimeBody, NestedPartsListLeavesInDocumentOrder)
{
    const std::string text =
        "Content-Type: multipart/mixed; boundary=outer\r\n\r\n"
        "--outer\r\nContent-Type: multipart/alternative; boundary=inner\r\n\r\n"
        "--inner\r\nContent-Type: text/plain\r\n\r\nplain\r\n"
        "--inner\r\nContent-Type: text/html\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n<p>caf=E9 =\r\nok</p>\r\n"
        "--inner--\r\n"
        "--outer\r\nContent-Type: message/rfc822\r\n\r\nSubject: inner\r\n\r\nbody\r\n"
        "--outer\r\nContent-Type: image/png; name=x.png\r\n\r\nPNG\r\n"
        "--outer--\r\n";
    CMimeMessage msg;
    EXPECT_EQ(LoadInto(msg, text), static_cast<int64_t>(text.size()));
    std::list<CMimeBody*> parts;
    // The leaves are the two alternatives, the message/rfc822 part and the image; the multipart
    // containers themselves are not listed.
    ASSERT_EQ(msg.GetBodyPartList(parts), 4);
    std::vector<CMimeBody*> leaves(parts.begin(), parts.end());
    EXPECT_EQ(Content(*leaves[0]), "plain");
    // Quoted-printable content is decoded, and the soft break joins the two halves of the line.
    EXPECT_EQ(Content(*leaves[1]), "<p>caf\xE9 ok</p>");
    EXPECT_EQ(leaves[2]->GetMediaType(), MEDIA_MESSAGE);
    // A message/rfc822 part is not split into children; the embedded message stays as its content.
    EXPECT_EQ(Content(*leaves[2]), "Subject: inner\r\n\r\nbody");
    EXPECT_TRUE(leaves[2]->GetParts().empty());
    EXPECT_EQ(leaves[3]->GetName(), "x.png");
}

TEST(MimeBody, LoadHeadersOnlyGivesTheSameTreeWithoutContent)
{
    CMimeMessage full;
    CMimeMessage headers;
    // Both loads must report the same byte count, and the trees match in fields and structure.
    EXPECT_EQ(headers.LoadHeadersOnly(kMixed.data(), static_cast<int64_t>(kMixed.size())), LoadInto(full, kMixed));
    ExpectSameTree(full, headers, false);
    std::list<CMimeBody*> parts;
    headers.GetBodyPartList(parts);
    for (const CMimeBody* part : parts) {
        EXPECT_EQ(part->GetContent(), nullptr);
        EXPECT_EQ(part->GetContentLength(), 0);
    }
}

TEST(MimeBody, HeadersOnlyWithAFilterKeepsTheTreeAndOnlyTheFieldsItAccepts)
{
    const std::string text = "To: a@b.c\r\nReceived: from x\r\n\tby y\r\n" + kMixed;
    CMimeMessage all;
    CMimeMessage kept;
    // Only Content-Type passes the filter, yet the boundary is still found, so the parts are split
    // the same way.
    const auto typeOnly = [](std::string_view name) { return mime::MimeFieldNameIs(name, "content-type"); };
    EXPECT_EQ(kept.LoadHeadersOnly(text.data(), static_cast<int64_t>(text.size()), typeOnly),
        all.LoadHeadersOnly(text.data(), static_cast<int64_t>(text.size())));
    ASSERT_EQ(kept.GetFields().size(), 1u);
    EXPECT_EQ(kept.GetBoundary(), "b");
    std::list<CMimeBody*> allParts;
    std::list<CMimeBody*> keptParts;
    all.GetBodyPartList(allParts);
    kept.GetBodyPartList(keptParts);
    ASSERT_EQ(keptParts.size(), 2u);
    ASSERT_EQ(allParts.size(), 2u);
    // Raw offsets and lengths match the full load, and attachment status still comes out the same
    // although Content-Transfer-Encoding was dropped.
    for (auto a = allParts.begin(), k = keptParts.begin(); k != keptParts.end(); ++a, ++k) {
        EXPECT_EQ((*k)->GetRawContentOffset(), (*a)->GetRawContentOffset());
        EXPECT_EQ((*k)->GetRawContentLength(), (*a)->GetRawContentLength());
        EXPECT_EQ((*k)->IsAttachment(), (*a)->IsAttachment());
        EXPECT_EQ((*k)->FindField("Content-Transfer-Encoding"), nullptr);
    }
}

TEST(MimeBody, StoredMessageLoadsBackTheSame)
{
    CMimeMessage msg;
    msg.AddField("From", "J\xF6rg <j@x.org>", "ISO-8859-1");
    msg.AddField("Subject", "Report \xE9t\xE9", "ISO-8859-1");
    msg.AddField("Content-Type", "multipart/mixed; boundary=\"==sep==\"");
    CMimeBody* text = msg.AddPart(std::make_unique<CMimeBody>());
    text->AddField("Content-Type", "text/plain; charset=ISO-8859-1");
    text->AddField("Content-Transfer-Encoding", "quoted-printable");
    // A 200-character line, a lone '.' line and a space before CRLF all need quoted-printable
    // handling on store.
    const std::string body = std::string(200, 'w') + " caf\xE9\r\n.\r\nend \r\n";
    text->SetContent(body.data(), static_cast<int64_t>(body.size()));
    CMimeBody* alt = msg.AddPart(std::make_unique<CMimeBody>());
    alt->AddField("Content-Type", "multipart/alternative; boundary=alt");
    CMimeBody* html = alt->AddPart(std::make_unique<CMimeBody>());
    html->AddField("Content-Type", "text/html");
    html->SetContent("<b>x</b>", 8);
    CMimeBody* bin = msg.AddPart(std::make_unique<CMimeBody>());
    bin->AddField("Content-Type", "application/octet-stream; name=\"d.bin\"");
    bin->AddField("Content-Transfer-Encoding", "base64");
    std::string bytes;
    // i * 7 truncated to char spreads the byte values; 5000 bytes make many base64 lines.
    for (int i = 0; i < 5000; ++i)
        bytes += static_cast<char>(i * 7);
    bin->SetContent(bytes.data(), static_cast<int64_t>(bytes.size()));

    const std::string stored = Store(msg);
    CMimeMessage back;
    EXPECT_EQ(LoadInto(back, stored), static_cast<int64_t>(stored.size()));
    // Content is compared too, so every part must round-trip byte for byte after decoding.
    ExpectSameTree(msg, back, true);
}

TEST(MimeBody, StoreFailures)
{
    CMimeMessage msg;
    msg.AddField("Content-Type", "multipart/mixed");
    msg.AddPart(std::make_unique<CMimeBody>())->AddField("A", "b");
    std::string out(200, '\0');
    // A multipart type with no boundary parameter gives -1 with 200 bytes of room, while a
    // five-byte buffer gives 0 instead.
    EXPECT_EQ(msg.Store(out.data(), 200), -1);
    EXPECT_EQ(msg.Store(out.data(), 5), 0);
}

TEST(MimeBody, DeepNestingIsCappedAndDoesNotExhaustTheStack)
{
    // Each level opens a multipart with its own boundary and starts its first part at once, so the
    // nesting is 10000 deep with no closing lines.
    const int nLevels = 10000;
    std::string text;
    for (int i = 0; i < nLevels; ++i)
        text += "Content-Type: multipart/mixed; boundary=b" + std::to_string(i) + "x\r\n\r\n--b" + std::to_string(i) + "x\r\n";
    text += "Content-Type: text/plain\r\n\r\nleaf\r\n";
    CMimeMessage msg;
    EXPECT_EQ(LoadInto(msg, text), static_cast<int64_t>(text.size()));
    int nDepth = 0;
    const CMimeBody* part = &msg;
    while (!part->GetParts().empty()) {
        part = part->GetParts().front().get();
        ++nDepth;
    }
    // Following first children stops after exactly kMaxPartDepth levels.
    EXPECT_EQ(nDepth, CMimeBody::kMaxPartDepth);
    EXPECT_GT(part->GetContentLength(), 0); // the rest of the nesting stays as this part's content
    std::list<CMimeBody*> parts;
    // The capped part still has a multipart Content-Type but no children, and such a part is not
    // listed, so the count is 0.
    EXPECT_EQ(msg.GetBodyPartList(parts), 0);
}
