/*
 * Maps header field names to factories for their coders. On first use the table is filled with a
 * coder type for each listed field. RegisterFieldCoder changes the table, and CreateFieldCoder
 * looks a name up and calls the factory it finds.
 */
#include "mime/FieldCoderRegistry.h"

#include "mime/MimeRegistry_p.h"

namespace mime {

namespace {
// Each instantiation converts to a FieldCoderFactory, so the table holds one plain function per
// coder type.
template <typename Coder> std::unique_ptr<CFieldCoder> NewCoder() { return std::make_unique<Coder>(); }

CMimeRegistry<FieldCoderFactory>& FieldCoders()
{
    // Built on first use (thread-safe); the last name registered is searched first, as RegisterFieldCoder does.
    static CMimeRegistry<FieldCoderFactory> registry = [] {
        CMimeRegistry<FieldCoderFactory> r;
        const std::pair<const char*, FieldCoderFactory> defaults[] = {
            {"Subject", NewCoder<CTextFieldCoder>},
            {"Comments", NewCoder<CTextFieldCoder>},
            {"Content-Description", NewCoder<CTextFieldCoder>},
            {"From", NewCoder<CAddressFieldCoder>},
            {"To", NewCoder<CAddressFieldCoder>},
            {"Resent-To", NewCoder<CAddressFieldCoder>},
            {"Cc", NewCoder<CAddressFieldCoder>},
            {"Resent-Cc", NewCoder<CAddressFieldCoder>},
            {"Bcc", NewCoder<CAddressFieldCoder>},
            {"Resent-Bcc", NewCoder<CAddressFieldCoder>},
            {"Reply-To", NewCoder<CAddressFieldCoder>},
            {"Resent-Reply-To", NewCoder<CAddressFieldCoder>},
            {"Content-Type", NewCoder<CParameterFieldCoder>},
            {"Content-Disposition", NewCoder<CParameterFieldCoder>},
        };
        for (const auto& [name, factory] : defaults)
            r.Register(name, factory);
        return r;
    }();
    return registry;
}
}

std::unique_ptr<CFieldCoder> CreateFieldCoder(const char* pszName)
{
    // A null name is looked up as the empty name; when no factory is found, the caller gets a
    // plain CFieldCoder.
    const FieldCoderFactory factory = FieldCoders().Find(pszName ? pszName : "");
    return factory ? factory() : std::make_unique<CFieldCoder>();
}

void RegisterFieldCoder(const char* pszName, FieldCoderFactory pfnFactory)
{
    FieldCoders().Register(pszName ? pszName : "", pfnFactory);
}

} // namespace mime
