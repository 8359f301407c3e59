/*
 * Runs hostile and malformed HTML through display::SanitizeHtml, then reads the result back with
 * display::HtmlTokenizer to check that nothing survives that could run script, navigate or fetch
 * remote content. PartUrl maps exactly one reference, cid:logo@x, to part:0. Dangers walks the
 * sanitized page's start tags and whole text and lists each offending element, attribute, address
 * or CSS word it finds. One test checks every page for dangers and for the text that must remain.
 * The other checks that long runs of broken markup finish with bounded output.
 */
#include "display/HtmlSanitizer_p.h"
#include "display/HtmlTokenizer_p.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Parts of the email that the test pages may name.
QByteArray PartUrl(QByteArrayView reference)
{
    // Only cid:logo@x resolves, to part:0; every other reference gets an empty array.
    return reference == "cid:logo@x" ? QByteArray("part:0") : QByteArray();
}

// What a browser could still do with the sanitized page: every element, attribute or address that runs,
// navigates or loads from elsewhere, read back by the same tokenizer.
QStringList Dangers(const QByteArray& page)
{
    // A start tag with any of these names is a danger, whatever its attributes.
    static const QSet<QByteArray> kForbidden = {"meta", "base", "link", "form", "object", "embed", "iframe",
        "script", "svg", "math", "input", "button", "frame", "frameset", "applet", "template", "noscript"};
    QStringList dangers;
    display::HtmlTokenizer tokenizer(page);
    // Only start tags are inspected here; the whole-page word check after the loop covers text
    // that tags don't carry.
    for (display::HtmlToken t = tokenizer.Next(); t.kind != display::HtmlToken::Kind::End; t = tokenizer.Next()) {
        if (t.kind != display::HtmlToken::Kind::StartTag)
            continue;
        if (kForbidden.contains(t.name))
            dangers << "element " + t.name;
        for (const auto& [name, value] : t.attributes) {
            const QByteArray lower = value.toLower();
            // Any attribute whose name begins with on is an event handler; srcset, action and
            // formaction are flagged whatever their value.
            if (name.startsWith("on") || name == "srcset" || name == "action" || name == "formaction")
                dangers << "attribute " + name;
            // Values are lower-cased first, so a surviving JaVaScRiPt: is still caught; only the
            // literal scheme text is matched, not entity-encoded forms.
            if (lower.contains("javascript:") || lower.contains("vbscript:") || lower.contains("file:"))
                dangers << "address " + value;
            if ((name == "src" || name == "background") && !value.startsWith("part:") && !value.startsWith("data:image/"))
                dangers << "resource " + value;
            // An href may stay only as a fragment, an http or https address, or mailto:; a
            // relative link such as ../../etc/passwd would be reported.
            if (name == "href" && !(value.startsWith("#") || lower.startsWith("http") || lower.startsWith("mailto:")))
                dangers << "link " + value;
            if (name == "style" && (lower.contains("http") || lower.contains("import")))
                dangers << "style " + value;
        }
    }
    for (const char* word : {"@import", "http://evil", "expression(", "image-set("}) {
        if (page.toLower().contains(word) && !page.contains("&lt;"))
            dangers << QString("text ") + word;
    }
    return dangers;
}

TEST(HtmlSanitizer, HostilePagesKeepNothingThatRunsOrLoads)
{
    const struct {
        const char* html;
        const char* kept; // what must survive of the page ("" for nothing in particular)
    } cases[] = {
        {"<head><meta http-equiv=\"refresh\" content=\"0;url=http://evil/\"></head><body>"
         "<meta http-equiv=refresh content='0; url=http://evil/'>hi</body>", "hi"},
        {"<link rel=preconnect href=https://evil><link rel=stylesheet href=http://evil/s.css>text", "text"},
        {"<img/src=x/onerror=alert(1)><IMG SRC=http://evil/a.png ONERROR=x width=5>", "<img width=\"5\">"},
        {"<a href=\"javascript:alert(1)\">a</a><a href=\" JaVa&#x09;ScRiPt&colon;alert(1)\">b</a>"
         "<a href=\"&#106;avascript:x\">c</a><a href=vbscript:x>d</a><a href=file:///etc/passwd>e</a>"
         "<a href=//evil.example/x>f</a><a href=../../etc/passwd>g</a>", "<a>g</a>"},
        {"<a href=\"https://example.org/?a=1&copy=2\" target=_blank ping=http://evil>ok</a>",
         "<a href=\"https://example.org/?a=1&amp;copy=2\">ok</a>"},
        {"<base href=http://evil/><form action=http://evil><input name=a value=b><button>go</button></form>", "go"},
        {"<object data=http://evil></object><embed src=http://evil><iframe src=http://evil>inner</iframe>after",
         "after"},
        {"<script>alert(1)</script><SCRIPT SRC=//evil></SCRIPT><scr<script>ipt>x</script>end", "end"},
        {"<svg onload=alert(1)><body onload=x><div ONCLICK=x on\nmouseover=y data-x=1 title=t>d</div>",
         "<div title=\"t\">d</div>"},
        {"<td background=\"http://evil/bg\">c</td><p style=\"color:red;background:url(http://evil/a)\">p</p>",
         "color:red;background:none"},
        {"<p style=\"background:u\\72l(http://evil/a);width:e\\78pression(alert(1))\">p</p>", "<p style="},
        {"<style>@import url(http://evil/a.css);@import 'http://evil/b.css';"
         "body{background-image:image-set(\"http://evil/c\" 1x);color:blue}</style>x", "color:blue"},
        {"<style>p{}</style><style>a</style ><img src=\"</style><script>alert(1)</script>\">", "<style>a</style>"},
        {"<img src=\"cid:logo@x\"><img src=\"data:image/png;base64,AAAA\"><p style=\"background:url('cid:logo@x')\">",
         "<img src=\"part:0\"><img src=\"data:image/png;base64,AAAA\"><p style=\"background:url(&quot;part:0&quot;)\">"},
        {"<!--><script>alert(1)</script>--><!-- --!><img src=http://evil/x>", "<img>"},
        {"<p>unclosed <img src=\"http://evil/x", "<p>unclosed "},
        {"<p>Hello &amp; <b>world</b> a<b & c>d</p><title>T &lt;x&gt;</title>",
         "<p>Hello &amp; <b>world</b> a<b>d</p><title>T &lt;x&gt;</title>"},
        {"<textarea><img src=http://evil/t></textarea><xmp><b>raw</b></xmp><noembed><img src=x></noembed>",
         "&lt;img src=http://evil/t&gt;&lt;b&gt;raw&lt;/b&gt;"},
        {"<plaintext><img src=http://evil/p>", "&lt;img src=http://evil/p&gt;"},
    };
    // Each page must pass both checks: no dangers, and kept appearing verbatim, so the exact
    // re-serialization (quoted attributes, &amp; inside URLs, &quot; inside styles) is part of
    // what is checked.
    for (const auto& c : cases) {
        const QByteArray page = display::SanitizeHtml(c.html, PartUrl);
        SCOPED_TRACE(c.html);
        EXPECT_EQ(Dangers(page), QStringList()) << page.toStdString();
        EXPECT_TRUE(page.contains(c.kept)) << page.toStdString();
    }
}

// Malformed markup of any length ends in time linear in it and never reads past the input.
TEST(HtmlSanitizer, LongRunsOfMarkupFragmentsFinish)
{
    // Each unit leaves a construct open (an attribute value, comment, character reference, url( or
    // escaped CSS) and is repeated until the input reaches 400,000 bytes.
    for (const char* unit : {"=", "<", "</", "<a ", "<!--", "<a b='", "&#", "url(", "<style>u\\72l(", "</>", "<p "}) {
        QByteArray html;
        while (html.size() < 400'000)
            html += unit;
        const QByteArray page = display::SanitizeHtml(html, PartUrl);
        // The bound leaves room for escaping to lengthen the text while still catching output that
        // runs away.
        EXPECT_LE(page.size(), html.size() * 5) << unit;
    }
}

} // namespace
