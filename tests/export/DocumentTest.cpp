/*
 * Table tests for the encoders the exports build on: RTF escaping and a whole RTF document, HTML
 * reduced to plain text, CSV fields, and the HTML page of one email. Each case pairs an input with
 * its exact output, or with properties the output must keep, such as staying ASCII or holding
 * nothing that can run.
 */
#include "export/CsvIndex_p.h"
#include "export/HtmlPage_p.h"
#include "display/HtmlText.h"
#include "export/RtfDocument_p.h"

#include <gtest/gtest.h>

TEST(ExportRtf, EscapesAsciiAndWritesUnicodeAsSigned16BitUnits)
{
    const struct {
        QString text;
        QByteArray rtf;
    } cases[] = {
        {QStringLiteral("plain"), "plain"},
        {QStringLiteral("a\\b{c}"), "a\\\\b\\{c\\}"},
        {QStringLiteral("\u00E9"), "\\u233?"},
        {QStringLiteral("\u20AC"), "\\u8364?"},
        {QStringLiteral("\u4E2D"), "\\u20013?"},
        {QStringLiteral("\uFFFD"), "\\u-3?"},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), "\\u-10179?\\u-8704?"},
        {QStringLiteral("a\r\nb\rc\nd"), "a\\line\nb\\line\nc\\line\nd"},
        {QStringLiteral("t\tx\x01y"), "t\\tab xy"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exports::RtfEscape(c.text), c.rtf) << c.text.toStdString();
}

TEST(ExportRtf, DocumentIsPlainAsciiRtfWithHeadersAndBody)
{
    EmailSummary summary;
    summary.strSubject = QStringLiteral("Gr\u00FC\u00DFe {}");
    summary.strFrom = QStringLiteral("a@example.com");
    const QByteArray rtf = exports::RtfDocument(summary, {QStringLiteral("a.pdf"), QStringLiteral("b.doc")},
                                       QStringLiteral("line 1\nline 2"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    EXPECT_TRUE(rtf.contains("Gr\\u252?\\u223?e \\{\\}"));
    EXPECT_TRUE(rtf.contains("a.pdf, b.doc"));
    EXPECT_TRUE(rtf.contains("line 1\\line\nline 2"));
    // Escaped backslashes are removed before escaped braces, so a backslash pair followed by a
    // brace still counts that brace. The depth must never drop below zero and must end at zero, so
    // every group closes.
    QByteArray groups = rtf;
    groups.replace("\\\\", "").replace("\\{", "").replace("\\}", "");
    int depth = 0;
    for (const char c : rtf)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    for (const char c : groups) {
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        EXPECT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
}

TEST(ExportHtmlText, ReducesHtmlToWhatAReaderSees)
{
    // Paragraph ends give a blank line and br a single break. Whitespace outside pre collapses to
    // one space. Head, style, script and comments vanish. Known entities and numeric references
    // decode, while an unknown entity or a bare ampersand stays. Zero, a lone surrogate or a code
    // point past the Unicode range each become U+FFFD, and an unclosed tag is dropped.
    const struct {
        QString html;
        QString text;
    } cases[] = {
        {QStringLiteral("<p>a</p><p>b</p>"), QStringLiteral("a\n\nb")},
        {QStringLiteral("x<br>y<BR/>z"), QStringLiteral("x\ny\nz")},
        {QStringLiteral("<head><title>T</title><style>p{}</style></head><body>a  \n  b</body>"), QStringLiteral("a b")},
        {QStringLiteral("<script>alert(1)</script>ok<!-- hidden <p> -->"), QStringLiteral("ok")},
        {QStringLiteral("&lt;&amp;&gt; &#233;&#x20AC; &bogus; &"), QStringLiteral("<&> \u00E9\u20AC &bogus; &")},
        {QStringLiteral("<pre>a\n  b</pre>"), QStringLiteral("a\n  b")},
        {QStringLiteral("&#0;&#xD800;&#99999999;"), QStringLiteral("\uFFFD\uFFFD\uFFFD")},
        {QStringLiteral("unclosed <b"), QStringLiteral("unclosed")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(display::HtmlToPlainText(c.html), c.text) << c.html.toStdString();
}

TEST(ExportCsv, FieldsAreQuotedFormulasDefusedAndControlsReplaced)
{
    // A comma or a quote forces quoting, with quotes doubled. CR and LF each become a space. Other
    // control characters, C1 ones and DEL included, become U+FFFD, but tab is kept. A field
    // starting with = or @ gets a leading apostrophe. A CR before = turns into a space, so that
    // field gets no apostrophe but comes out quoted. An empty string stays empty.
    const struct {
        QString text;
        QString field;
    } cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("a,b"), QStringLiteral("\"a,b\"")},
        {QStringLiteral("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\"")},
        {QStringLiteral("two\r\nlines"), QStringLiteral("two  lines")},
        {QStringLiteral("\x1b]0;owned\x07\x1b[2Jtab\tkept\u009b31m\x7f"),
            QStringLiteral("\uFFFD]0;owned\uFFFD\uFFFD[2Jtab\tkept\uFFFD31m\uFFFD")},
        {QStringLiteral("\r=1+1"), QStringLiteral("\" =1+1\"")},
        {QStringLiteral("=HYPERLINK(\"x\")"), QStringLiteral("\"'=HYPERLINK(\"\"x\"\")\"")},
        {QStringLiteral("@SUM(1)"), QStringLiteral("'@SUM(1)")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exports::CsvField(c.text), c.field) << c.text.toStdString();
}

TEST(ExportHtml, PageEmbedsInlineImagesAndKeepsNothingLive)
{
    // A multipart/related email: an ISO-8859-1 HTML part with a cid image, a remote image, a
    // script and an event handler, plus a PNG part whose name tries to break out of an attribute.
    exports::ExportedEmail email;
    email.summary.strSubject = QStringLiteral("Caf\u00E9 <b>");
    email.bytes = "From: a@x\nSubject: s\nMIME-Version: 1.0\nContent-Type: multipart/related; boundary=r\n\n"
                  "--r\nContent-Type: text/html; charset=ISO-8859-1\n\n"
                  "<p>caf\xE9</p><img src=\"cid:dot@x\"><img src=\"https://tracker.example/o.png\">"
                  "<script>alert(1)</script><a onclick=\"x()\">k</a>\n"
                  "--r\nContent-Type: image/png; name=\"a\\\" onerror=\\\"x.png\"\nContent-ID: <dot@x>\n"
                  "Content-Transfer-Encoding: base64\n\niVBORw0K\n--r--\n";
    const QString page = QString::fromUtf8(exports::HtmlPage(email));
    EXPECT_TRUE(page.contains(QStringLiteral("<td>Caf\u00E9 &lt;b&gt;</td>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<p>caf\u00E9</p>")));
    // The cid reference becomes a data URL built from the part's content type and its base64 text,
    // and the Latin-1 body decodes to é.
    EXPECT_TRUE(page.contains(QStringLiteral("<img src=\"data:image/png;base64,iVBORw0K\">")));
    EXPECT_FALSE(page.contains(QStringLiteral("cid:")));
    EXPECT_FALSE(page.contains(QStringLiteral("<script")));
    EXPECT_FALSE(page.contains(QStringLiteral("onclick")));
    // The page's content security policy blocks every source except data: images, so the remote
    // image cannot load.
    EXPECT_TRUE(page.contains(QStringLiteral("default-src 'none'; img-src data:")));
}
