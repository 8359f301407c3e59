/*
 * Maps Content-Transfer-Encoding names to codec factories held in one registry built on first use:
 * CreateCodec looks the name up and calls the factory, and RegisterCodec adds or replaces entries.
 * Quoted-printable and base64 are registered when the registry is first built.
 */
#include "mime/CodecRegistry.h"

#include "mime/Base64Codec_p.h"
#include "mime/MimeRegistry_p.h"
#include "mime/QuotedPrintableCodec_p.h"

namespace mime {

namespace {
std::unique_ptr<CMimeCodec> NewQuotedPrintable() { return std::make_unique<CQuotedPrintableCodec>(); }
std::unique_ptr<CMimeCodec> NewBase64() { return std::make_unique<CBase64Codec>(); }

CMimeRegistry<MimeCodecFactory>& Codecs()
{
    // Built on first use (thread-safe), so nothing depends on the order of static initialisation.
    static CMimeRegistry<MimeCodecFactory> registry = [] {
        CMimeRegistry<MimeCodecFactory> r;
        r.Register("quoted-printable", NewQuotedPrintable);
        r.Register("base64", NewBase64);
        return r;
    }();
    return registry;
}
}

std::unique_ptr<CMimeCodec> CreateCodec(const char* pszName)
{
    const MimeCodecFactory factory = Codecs().Find(pszName ? pszName : "");
    // A name with no factory gets a plain CMimeCodec, so callers always receive a codec.
    return factory ? factory() : std::make_unique<CMimeCodec>();
}

// A null name is stored under the empty name, the same name CreateCodec looks up for null.
void RegisterCodec(const char* pszName, MimeCodecFactory pfnFactory) { Codecs().Register(pszName ? pszName : "", pfnFactory); }

} // namespace mime
