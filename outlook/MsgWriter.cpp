#include "outlook/MsgWriter.h"

#include "outlook/PropertyIds.h"

#include <gsf/gsf.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace outlook {

namespace {

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
using OutputPtr = std::unique_ptr<GsfOutput, GObjectUnref>;

// Readable and writable, as Outlook marks the properties it saves.
constexpr std::uint32_t kPropertyFlags = 0x6;
constexpr std::uint32_t kObjectSize = 0xFFFFFFFF;
// Root storage class of an Outlook item: {00020D0B-0000-0000-C000-000000000046}.
constexpr guint8 kMessageClassId[16] = {0x0B, 0x0D, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
const char kPropertyStream[] = "__properties_version1.0";
// The most recipient and attachment storages an item file may hold.
constexpr std::size_t kMaxRows = 2048;

// Which object a property stream belongs to: its header differs.
enum class Owner { TopMessage, EmbeddedMessage, Row };

void PutLittleEndian(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Hex8(std::uint32_t value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

std::string Utf16Le(const std::u16string& text)
{
    std::string out(text.size() * 2, '\0');
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out.data(), text.data(), out.size());
    } else {
        for (std::size_t i = 0; i < text.size(); ++i) {
            out[2 * i] = static_cast<char>(text[i] & 0xFF);
            out[2 * i + 1] = static_cast<char>(text[i] >> 8);
        }
    }
    return out;
}

bool IsStreamed(PropType type)
{
    return type == PropType::Unicode || type == PropType::Binary;
}

std::size_t StreamSize(const MapiProperty& p)
{
    if (p.type == PropType::Unicode)
        return p.text.size() * 2;
    return p.streamed ? std::size_t(p.streamed->size) : p.bytes.size();
}

int FixedSize(PropType type)
{
    switch (type) {
    case PropType::Integer16:
    case PropType::Boolean:
        return 2;
    case PropType::Integer32:
        return 4;
    default:
        return 8;
    }
}

// A fixed-size value in the 8 bytes of its entry, zero after its own size.
void PutFixedValue(std::string& out, const MapiProperty& p)
{
    const int size = FixedSize(p.type);
    PutLittleEndian(out, static_cast<std::uint64_t>(p.integer), size);
    out.append(8 - size, '\0');
}

// The property stream: a header for the owner, then one 16-byte entry per property. A streamed value's
// entry holds its size (a string's with its terminating zero); a fixed value is held in place.
std::string PropertyStream(const PropertyList& list, Owner owner, std::size_t recipients, std::size_t attachments,
    bool hasEmbedded)
{
    std::string out(8, '\0');
    if (owner != Owner::Row) {
        PutLittleEndian(out, recipients, 4);  // next recipient id
        PutLittleEndian(out, attachments, 4); // next attachment id
        PutLittleEndian(out, recipients, 4);
        PutLittleEndian(out, attachments, 4);
        if (owner == Owner::TopMessage)
            out.append(8, '\0');
    }
    for (const MapiProperty& p : list) {
        PutLittleEndian(out, p.Tag(), 4);
        PutLittleEndian(out, kPropertyFlags, 4);
        if (IsStreamed(p.type))
            PutLittleEndian(out, StreamSize(p) + (p.type == PropType::Unicode ? 2 : 0), 8);
        else
            PutFixedValue(out, p);
    }
    if (hasEmbedded) {
        PutLittleEndian(out, PropertyTag(PidTagAttachDataObject, PropType::Object), 4);
        PutLittleEndian(out, kPropertyFlags, 4);
        PutLittleEndian(out, kObjectSize, 4);
        out.append(4, '\0');
    }
    return out;
}

std::string SubstreamName(std::uint32_t tag)
{
    return "__substg1.0_" + Hex8(tag);
}

class MsgWriter {
public:
    // Writes one stream under parent.
    static bool WriteStream(GsfOutfile* parent, const std::string& name, std::string_view bytes)
    {
        OutputPtr child(gsf_outfile_new_child(parent, name.c_str(), FALSE));
        if (!child)
            return false;
        const bool written = bytes.empty()
            || gsf_output_write(child.get(), bytes.size(), reinterpret_cast<const guint8*>(bytes.data()));
        return gsf_output_close(child.get()) && written;
    }

    // Writes one stream under parent from a value read in pieces.
    static bool WriteStreamed(GsfOutfile* parent, const std::string& name, const StreamedBytes& streamed)
    {
        OutputPtr child(gsf_outfile_new_child(parent, name.c_str(), FALSE));
        if (!child)
            return false;
        std::uint64_t written = 0;
        const bool read = streamed.read([&](std::string_view piece) {
            written += piece.size();
            return written <= streamed.size
                && gsf_output_write(child.get(), piece.size(), reinterpret_cast<const guint8*>(piece.data()));
        });
        return gsf_output_close(child.get()) && read && written == streamed.size;
    }

    // Writes a storage under parent and fills it with fill(storage).
    template <typename Fill> static bool WriteStorage(GsfOutfile* parent, const std::string& name, Fill&& fill)
    {
        OutputPtr child(gsf_outfile_new_child(parent, name.c_str(), TRUE));
        if (!child)
            return false;
        const bool filled = fill(GSF_OUTFILE(child.get()));
        return gsf_output_close(child.get()) && filled;
    }

    static bool WriteProperties(GsfOutfile* storage, const PropertyList& list, Owner owner, std::size_t recipients,
        std::size_t attachments, bool hasEmbedded)
    {
        if (!WriteStream(storage, kPropertyStream, PropertyStream(list, owner, recipients, attachments, hasEmbedded)))
            return false;
        for (const MapiProperty& p : list) {
            if (!IsStreamed(p.type))
                continue;
            // Binary values are written from where they are: an attachment's bytes are not copied again.
            const std::string name = SubstreamName(p.Tag());
            const bool written = p.type == PropType::Unicode ? WriteStream(storage, name, Utf16Le(p.text))
                : p.streamed                                 ? WriteStreamed(storage, name, *p.streamed)
                                                             : WriteStream(storage, name, p.bytes);
            if (!written)
                return false;
        }
        return true;
    }

    static bool WriteMessage(GsfOutfile* storage, const OutlookMessage& message, Owner owner)
    {
        // Outlook opens no item with more rows than that; further recipients stay in the display and header
        // texts, while attachments cannot be dropped unseen: the e-mail is refused.
        const std::size_t recipients = std::min(message.recipients.size(), kMaxRows);
        if (message.attachments.size() > kMaxRows)
            return false;
        if (!WriteProperties(storage, message.properties, owner, recipients, message.attachments.size(), false))
            return false;
        for (std::size_t i = 0; i < recipients; ++i) {
            const bool ok = WriteStorage(storage, "__recip_version1.0_#" + Hex8(std::uint32_t(i)), [&](GsfOutfile* s) {
                return WriteProperties(s, message.recipients[i].properties, Owner::Row, 0, 0, false);
            });
            if (!ok)
                return false;
        }
        for (std::size_t i = 0; i < message.attachments.size(); ++i) {
            const OutlookAttachment& attachment = message.attachments[i];
            const bool ok = WriteStorage(storage, "__attach_version1.0_#" + Hex8(std::uint32_t(i)), [&](GsfOutfile* s) {
                return WriteProperties(s, attachment.properties, Owner::Row, 0, 0, attachment.embedded != nullptr)
                    && (!attachment.embedded || WriteEmbedded(s, *attachment.embedded));
            });
            if (!ok)
                return false;
        }
        return true;
    }

    static bool WriteEmbedded(GsfOutfile* attachment, const OutlookMessage& message)
    {
        const std::uint32_t tag = PropertyTag(PidTagAttachDataObject, PropType::Object);
        return WriteStorage(attachment, SubstreamName(tag),
            [&](GsfOutfile* s) { return WriteMessage(s, message, Owner::EmbeddedMessage); });
    }

    // The named-property mapping: present, with its three streams, though this writer names no property.
    static bool WriteNameIdMapping(GsfOutfile* root)
    {
        return WriteStorage(root, "__nameid_version1.0", [](GsfOutfile* s) {
            return WriteStream(s, "__substg1.0_00020102", {}) && WriteStream(s, "__substg1.0_00030102", {})
                && WriteStream(s, "__substg1.0_00040102", {});
        });
    }
};

} // namespace

bool WriteMsgFile(const OutlookMessage& message, int fd)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { gsf_init(); });
    // The compound file writes through a descriptor of its own; the caller keeps owning fd.
    const int own = dup(fd);
    FILE* stream = own < 0 ? nullptr : fdopen(own, "wb");
    if (!stream) {
        if (own >= 0)
            close(own);
        return false;
    }
    OutputPtr sink(gsf_output_stdio_new_FILE("message.msg", stream, FALSE));
    if (!sink) {
        std::fclose(stream);
        return false;
    }
    OutputPtr root(GSF_OUTPUT(gsf_outfile_msole_new(sink.get())));
    if (!root)
        return false;
    GsfOutfile* outfile = GSF_OUTFILE(root.get());
    const bool written = gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(outfile), kMessageClassId)
        && MsgWriter::WriteMessage(outfile, message, Owner::TopMessage) && MsgWriter::WriteNameIdMapping(outfile);
    // Closing the compound file writes its header, allocation tables and directory, then closes the sink.
    const bool closed = gsf_output_close(root.get());
    return written && closed && !gsf_output_error(sink.get());
}

} // namespace outlook
