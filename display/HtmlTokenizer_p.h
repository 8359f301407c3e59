#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <utility>
#include <vector>

namespace display {

// One token of an HTML document as a browser's tokenizer splits it. Names are lower case; attribute
// values have their character references decoded.
struct HtmlToken {
    enum class Kind { Text, StartTag, EndTag, Comment, Doctype, End };

    Kind kind = Kind::End;
    QByteArray name;                                      // tag name
    std::vector<std::pair<QByteArray, QByteArray>> attributes; // first of each name only, in order
    QByteArrayView text;                                  // Text: the raw bytes (references not decoded)
};

// Splits HTML into tokens in one pass, following the HTML tokenizer's states closely enough that a tag,
// an attribute or a comment is seen where a browser sees it: attributes separated by "/" as well as by
// space, unquoted values, raw text in script, style, textarea, title, xmp, iframe, noembed, noframes and
// plaintext, comments and bogus comments. Never reads past the input; time is linear in its size.
class HtmlTokenizer {
public:
    explicit HtmlTokenizer(QByteArrayView html) : m_html(html) {}

    // The next token; Kind::End at the end of the input.
    HtmlToken Next();

private:
    HtmlToken Tag(qsizetype open, bool end);
    HtmlToken SkipComment(qsizetype open);
    HtmlToken RawText();
    void ReadAttributes(HtmlToken& token);
    QByteArray AttributeValue();

    QByteArrayView m_html;
    qsizetype m_pos = 0;
    QByteArray m_rawTextEnd; // the element whose raw text comes next, "" when none
};

// Character references of text decoded as a browser decodes them in an attribute value: numeric ones,
// and the common named ones with their ";" (an unknown name stays as written).
QByteArray DecodeCharacterReferences(QByteArrayView text);

} // namespace display
