/*
 * Turns MAPI properties into their stored bytes and lays them out as a property context. The
 * context is a heap B-tree of 8-byte records (id, type, value) sorted by id. Small integers sit in
 * the record itself, 64-bit values go to the heap, and text and binary go through node.Store.
 * Object properties come only from the separate ObjectValue list, as 8-byte nid and size
 * references on the heap.
 */
#include "outlook/pst/PropertyContext.h"

#include "outlook/pst/PstBytes.h"

#include <algorithm>
#include <map>

namespace outlook::pst {

std::string_view ValueBytes(const MapiProperty& p, std::string& out)
{
    out.clear();
    switch (p.type) {
    case PropType::Integer16:
        PutU16(out, std::uint16_t(p.integer));
        break;
    case PropType::Integer32:
        PutU32(out, std::uint32_t(p.integer));
        break;
    case PropType::Boolean:
        PutU8(out, p.integer ? 1 : 0);
        break;
    case PropType::Integer64:
    case PropType::Time:
        PutU64(out, std::uint64_t(p.integer));
        break;
    case PropType::Unicode:
        // Each UTF-16 code unit becomes two bytes, low byte first, so u"A" gives 0x41 0x00.
        out.resize(p.text.size() * 2);
        for (std::size_t i = 0; i < p.text.size(); ++i) {
            out[2 * i] = char(p.text[i] & 0xFF);
            out[2 * i + 1] = char(p.text[i] >> 8);
        }
        break;
    case PropType::Binary:
    case PropType::Object:
        // The view aliases p.bytes, so it is valid only while p lives; out stays empty.
        return p.bytes;
    }
    return out;
}

void BuildPropertyContext(LtpNode& node, const PropertyList& properties, const std::vector<ObjectValue>& objects)
{
    std::map<std::uint16_t, std::string> records; // by id: the first of two with one id wins
    auto record = [](std::uint16_t id, std::uint16_t type, std::uint32_t value) {
        std::string r;
        PutU16(r, id);
        PutU16(r, type);
        PutU32(r, value);
        return r;
    };
    for (const MapiProperty& p : properties) {
        // Named ids, Object properties (which come from objects instead) and any id already
        // recorded are skipped.
        if (p.id >= 0x8000 || p.type == PropType::Object || records.count(p.id))
            continue;
        std::string scratch;
        const std::string_view bytes = ValueBytes(p, scratch);
        std::uint32_t value = 0;
        switch (p.type) {
        case PropType::Integer16:
        case PropType::Integer32:
        case PropType::Boolean:
            // The value is read back at its own width and zero-extended: an Integer16 of -2 gives
            // 0xFFFE, stored as 0x0000FFFE.
            value = std::uint32_t(GetU(bytes, 0, int(bytes.size())));
            break;
        case PropType::Integer64:
        case PropType::Time:
            value = node.Heap().Allocate(bytes);
            break;
        default:
            // A streamed value is stored from its stream instead of from bytes.
            value = p.streamed ? node.Store(*p.streamed) : node.Store(bytes);
        }
        records[p.id] = record(p.id, std::uint16_t(p.type), value);
    }
    for (const ObjectValue& o : objects) {
        std::string ref;
        PutU32(ref, o.nid);
        PutU32(ref, o.size);
        // An object reference replaces any record already held under that id.
        records[o.id] = record(o.id, std::uint16_t(PropType::Object), node.Heap().Allocate(ref));
    }
    std::vector<std::string> sorted;
    // std::map iteration yields ascending ids, the order the B-tree needs.
    for (auto& [id, r] : records)
        sorted.push_back(std::move(r));
    // Each record splits into a 2-byte key (the id) and 6 bytes of data.
    node.Heap().SetRoot(node.Heap().AllocateBTree(2, 6, sorted));
}

} // namespace outlook::pst
