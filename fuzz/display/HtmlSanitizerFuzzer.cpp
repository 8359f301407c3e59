// Sanitizes arbitrary bytes as a page, then reads the result back and stops at anything that could run or
// load: a forbidden element, an event handler, a resource that is no part of the email.
#include "display/HtmlSanitizer_p.h"
#include "display/HtmlTokenizer_p.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool IsForbidden(const QByteArray& name)
{
    for (const char* bad : {"script", "meta", "base", "link", "form", "object", "embed", "iframe", "svg", "math"}) {
        if (name == bad)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView html(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray page = display::SanitizeHtml(html, [](QByteArrayView reference) {
        return reference.startsWith("cid:") ? QByteArray("part:1") : QByteArray();
    });
    display::HtmlTokenizer tokenizer(page);
    for (display::HtmlToken t = tokenizer.Next(); t.kind != display::HtmlToken::Kind::End; t = tokenizer.Next()) {
        if (t.kind != display::HtmlToken::Kind::StartTag)
            continue;
        if (IsForbidden(t.name))
            std::abort();
        for (const auto& [name, value] : t.attributes) {
            const bool resource = name == "src" || name == "background";
            if (name.startsWith("on") || (resource && value != "part:1" && !value.toLower().startsWith("data:image/")))
                std::abort();
        }
    }
    return 0;
}
