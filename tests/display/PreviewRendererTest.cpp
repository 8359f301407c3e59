/*
 * Builds display::PreviewRenderer from whole raw emails and checks the HTML page it produces. The
 * checks cover which multipart alternative or mixed parts are shown and in what order, conversion
 * of each part from its charset to UTF-8, escaping of text parts into pre blocks, and tolerance of
 * LF-only, non-MIME, unparsable and empty input. They also cover finding inline parts by
 * Content-ID or Content-Location. Crlf and Alternative build the inputs; PageHtml optionally takes
 * a function that turns a part index into the address written into the page. A last check reads a
 * stand-alone HTML file's charset from its byte order mark.
 */
#include "display/PreviewRenderer.h"

#include <gtest/gtest.h>

namespace {

QByteArray Crlf(QByteArray text)
{
    // Each LF becomes CR LF, so the input must not already hold CR LF or it would turn into CR CR
    // LF.
    return text.replace("\n", "\r\n");
}

QByteArray Alternative(const QByteArray& plainType, const QByteArray& htmlType)
{
    // A plain part then an HTML part; each given type goes straight into its part's Content-Type
    // line, so a caller can append parameters or, after a newline, a whole extra header.
    return Crlf("From: a@x\nSubject: s\nMIME-Version: 1.0\nContent-Type: multipart/alternative; boundary=\"b\"\n\n"
                "--b\nContent-Type: " + plainType + "\n\nplain words\n"
                "--b\nContent-Type: " + htmlType + "\n\n<p>html words</p>\n--b--\n");
}

bool Contains(const QByteArray& page, const char* text)
{
    return page.contains(text);
}

TEST(PreviewRenderer, ShowsTheHtmlAlternativeWithAUtf8Charset)
{
    const display::PreviewRenderer renderer(Alternative("text/plain", "text/html; charset=us-ascii"));
    // The page declares UTF-8 first, whatever the part's own charset, here us-ascii.
    EXPECT_TRUE(renderer.PageHtml().startsWith("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(Contains(renderer.PageHtml(), "<p>html words</p>"));
    // Only one alternative is shown, and the HTML one wins over the plain text.
    EXPECT_FALSE(Contains(renderer.PageHtml(), "plain words"));
}

TEST(PreviewRenderer, EmptyHtmlAlternativeGivesWayToThePlainText)
{
    // An HTML part that is empty or holds only white space counts as missing.
    for (const QByteArray& html : {QByteArray(""), QByteArray(" \n\t\n")}) {
        const display::PreviewRenderer renderer(Crlf("From: a@x\nMIME-Version: 1.0\nContent-Type: multipart/alternative; boundary=b\n\n"
                                            "--b\nContent-Type: text/plain\n\nplain words\n"
                                            "--b\nContent-Type: text/html\n\n" + html + "\n--b--\n"));
        EXPECT_TRUE(Contains(renderer.PageHtml(), "plain words")) << renderer.PageHtml().toStdString();
    }
}

TEST(PreviewRenderer, MixedShowsEveryInlineTextPartInOrder)
{
    const display::PreviewRenderer renderer(Crlf("From: a@x\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=m\n\n"
                                        "--m\nContent-Type: multipart/alternative; boundary=b\n\n"
                                        "--b\nContent-Type: text/plain\n\nplain words\n"
                                        "--b\nContent-Type: text/html\n\n<p>html words</p>\n--b--\n"
                                        "--m\nContent-Type: text/plain\n\nfooter words\n"
                                        "--m\nContent-Type: text/plain\nContent-Disposition: attachment; filename=a.txt\n\nfile words\n"
                                        "--m--\n"));
    const QByteArray& page = renderer.PageHtml();
    // The nested alternative shows only its HTML part, and a text/plain part marked as an
    // attachment is not shown.
    EXPECT_FALSE(Contains(page, "plain words"));
    EXPECT_FALSE(Contains(page, "file words"));
    // Inline parts appear in the order they come in the email.
    EXPECT_LT(page.indexOf("html words"), page.indexOf("footer words"));
    EXPECT_GE(page.indexOf("html words"), 0);
}

TEST(PreviewRenderer, HtmlAttachmentIsNotThePage)
{
    // The appended line gives the HTML part a disposition of attachment, so the plain alternative
    // is shown instead.
    const display::PreviewRenderer renderer(Alternative("text/plain", "text/html\nContent-Disposition: attachment"));
    EXPECT_TRUE(Contains(renderer.PageHtml(), "plain words"));
    EXPECT_FALSE(Contains(renderer.PageHtml(), "html words"));
}

TEST(PreviewRenderer, ConvertsEachPartFromItsCharsetToUtf8)
{
    struct Case {
        QByteArray headers;
        QByteArray body;
        QByteArray shown;
    };
    // Each case is one single-part email; shown is the UTF-8 the page must contain once the
    // transfer encoding is undone and the charset converted.
    const Case cases[] = {
        {"Content-Type: text/plain; charset=ISO-8859-1", "caf\xE9", "caf\xC3\xA9"},
        {"Content-Type: text/html; charset=iso-8859-1", "<b>caf\xE9</b>", "<b>caf\xC3\xA9</b>"},
        {"Content-Type: text/plain; charset=utf-8", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"Content-Type: text/html; charset=ISO-8859-1\nContent-Transfer-Encoding: quoted-printable",
            "caf=E9 =\nsoft", "caf\xC3\xA9 soft"},
        {"Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable", "=C3=A9t=C3=A9",
            "\xC3\xA9t\xC3\xA9"},
        // Without a charset iconv knows: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
        {"Content-Type: text/plain", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"Content-Type: text/plain; charset=x-unheard-of", "\x80 caf\xE9", "\xE2\x82\xAC caf\xC3\xA9"},
        // A page that names its charset only in its own markup.
        {"Content-Type: text/html", "<meta charset=\"Shift_JIS\"><p>\x93\xFA\x96\x7B\x8C\xEA</p>",
            "<p>\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E</p>"},
        {"Content-Type: text/html", "<META HTTP-EQUIV=Content-Type CONTENT='text/html; charset=koi8-r'>\xF0",
            "\xD0\x9F"},
        // Lower-case hex in quoted-printable; base64 with blanks and stray bytes between its characters.
        {"Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable", "=c2=a2 =E2=82=ac",
            "\xC2\xA2 \xE2\x82\xAC"},
        {"Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64", "5pel 5p\x01ys\n", "\xE6\x97\xA5\xE6\x9C\xAC"},
    };
    for (const Case& c : cases) {
        // Headers and body are joined by CR LF, so the soft break =\n in the quoted-printable case
        // becomes = CR LF before decoding.
        const display::PreviewRenderer renderer(Crlf("From: a@x\nMIME-Version: 1.0\n" + c.headers + "\n\n" + c.body + "\n"));
        EXPECT_TRUE(Contains(renderer.PageHtml(), c.shown)) << c.headers.toStdString() << "\n"
                                                           << renderer.PageHtml().toStdString();
    }
}

TEST(PreviewRenderer, TextPartsAreEscapedInPreWithTheirLineBreaks)
{
    const display::PreviewRenderer renderer(Crlf("From: a@x\nContent-Type: multipart/mixed; boundary=b\n\n"
                                        "--b\nContent-Type: text/plain\n\n<script>alert(1)</script>\nline & two\n"
                                        "--b\nContent-Type: text/plain\n\nsecond part\n--b--\n"));
    const QByteArray& page = renderer.PageHtml();
    EXPECT_FALSE(Contains(page, "<script>"));
    // One pre per part, escaped, with CR LF turned into LF; the line end before the next boundary
    // belongs to the boundary, so the pre ends right after two.
    EXPECT_TRUE(Contains(page, "<pre style=\"white-space: pre-wrap\">&lt;script&gt;alert(1)&lt;/script&gt;\n"
                               "line &amp; two</pre>"));
    EXPECT_TRUE(Contains(page, ">second part</pre>"));
    // No CR is left anywhere in the page.
    EXPECT_FALSE(Contains(page, "\r"));
}

TEST(PreviewRenderer, LfOnlyAndNonMimeMailsShowTheirBody)
{
    // Without any CR the boundary lines still split the parts, and they do not show on the page.
    const display::PreviewRenderer lf("From: a@x\nContent-Type: multipart/alternative; boundary=b\n\n"
                             "--b\nContent-Type: text/plain\n\nplain\n--b\nContent-Type: text/html\n\n<i>lf</i>\n--b--\n");
    EXPECT_TRUE(Contains(lf.PageHtml(), "<i>lf</i>"));
    EXPECT_FALSE(Contains(lf.PageHtml(), "--b"));

    // An mbox separator and no MIME headers: the body after the blank line is shown as text, and
    // the headers are not.
    const display::PreviewRenderer plain("From sender Mon Jan  1 10:00:00 2024\nFrom: a@x\nSubject: hi\n\nJust text,\nno MIME.\n");
    // With no boundary after it, the body's last line end stays inside the pre.
    EXPECT_TRUE(Contains(plain.PageHtml(), ">Just text,\nno MIME.\n</pre>"));
    EXPECT_FALSE(Contains(plain.PageHtml(), "Subject"));
}

TEST(PreviewRenderer, UnparsableHeaderStillShowsTheBytes)
{
    // A header block that cannot be parsed is still shown, escaped, with CR LF made LF.
    const display::PreviewRenderer broken("no colon on this line\r\nstill <readable>\r\n");
    EXPECT_TRUE(Contains(broken.PageHtml(), "no colon on this line\nstill &lt;readable&gt;\n"));
    const display::PreviewRenderer empty{QByteArray()};
    // Even an empty email gives a page with a body element.
    EXPECT_TRUE(Contains(empty.PageHtml(), "<body>"));
}

TEST(PreviewRenderer, FindsInlineImagesByContentIdAndLocation)
{
    // Eleven bytes with a zero among them, so the decoded part must come back whole, not cut at
    // the zero.
    const QByteArray png("\x89PNG\r\n\x1A\n\0\x01\xFF", 11);
    // The HTML part has a Content-Location, so the relative pics/b.gif resolves against its folder
    // to the gif's own location.
    const QByteArray email = Crlf("From: a@x\nContent-Type: multipart/related; boundary=r\n\n"
                                  "--r\nContent-Type: text/html\nContent-Location: http://example.org/mail/page.html\n\n"
                                  "<img src=\"cid:logo%40x\"><img src='pics/b.gif'><img src=cid:nothing>\n"
                                  "--r\nContent-Type: image/png; name=logo.png\nContent-Transfer-Encoding: base64\n"
                                  "Content-ID: <logo@x>\n\n" + png.toBase64() + "\n"
                                  "--r\nContent-Type: image/gif\nContent-Location: http://example.org/mail/pics/b.gif\n\n"
                                  "GIF89a\n--r--\n");
    const display::PreviewRenderer renderer(email);
    // Only the two image parts are listed; the HTML part that makes the page is not one of them.
    ASSERT_EQ(renderer.Parts().size(), 2u);
    // A cid reference is matched after percent-decoding, so %40 finds the part whose Content-ID is
    // <logo@x>, and as CID: shows, the scheme matches in any case.
    const qsizetype logo = renderer.FindPart("cid:logo%40x");
    ASSERT_EQ(logo, 0);
    EXPECT_EQ(renderer.Parts()[0].bytes, png);
    EXPECT_EQ(renderer.Parts()[0].contentType, "image/png");
    EXPECT_EQ(renderer.FindPart("CID:logo@x"), 0);
    // A part is found by its full Content-Location or by a relative reference resolved against the
    // page's own location.
    EXPECT_EQ(renderer.FindPart("http://example.org/mail/pics/b.gif"), 1);
    EXPECT_EQ(renderer.FindPart("pics/b.gif"), 1);
    EXPECT_EQ(renderer.FindPart("cid:nothing"), -1);

    // Each reference that finds a part is rewritten through this function; cid:nothing finds none
    // and its src is dropped, leaving a bare img.
    const QByteArray page = renderer.PageHtml([](qsizetype i) { return "?part=" + QByteArray::number(i); });
    EXPECT_TRUE(Contains(page, "<img src=\"?part=0\"><img src=\"?part=1\"><img>"));
}

// Each "=" once opened a scan to the end of the run for a reference, so this took minutes; now it finishes.
TEST(PreviewRenderer, ALongRunOfReferenceOpenersBesideAnInlinePartFinishes)
{
    // A run of 400,000 equals signs stands before a single cid reference in the HTML part of a
    // multipart/related email.
    const QByteArray email = Crlf("Content-Type: multipart/related; boundary=r\n\n--r\nContent-Type: text/html\n\n")
        + QByteArray(400'000, '=') + Crlf("<img src=cid:a>\n--r\nContent-Type: image/png\nContent-ID: <a>\n\nPNG\n--r--\n");
    const display::PreviewRenderer renderer(email);
    const QByteArray page = renderer.PageHtml([](qsizetype i) { return "part:" + QByteArray::number(i); });
    // The whole run must come through unchanged, followed by the rewritten image.
    EXPECT_TRUE(Contains(page, QByteArray(400'000, '=') + "<img src=\"part:0\">"));
}

TEST(PreviewRenderer, HtmlFileCharsetComesFromItsByteOrderMark)
{
    // A UTF-16 or UTF-8 byte order mark names the charset; without one the type carries no charset
    // parameter.
    EXPECT_EQ(display::HtmlFileContentType("\xFF\xFE<\0"), "text/html; charset=utf-16le");
    EXPECT_EQ(display::HtmlFileContentType("\xFE\xFF\0<"), "text/html; charset=utf-16be");
    EXPECT_EQ(display::HtmlFileContentType("\xEF\xBB\xBF<html>"), "text/html; charset=utf-8");
    EXPECT_EQ(display::HtmlFileContentType("<html>"), "text/html");
}

} // namespace
