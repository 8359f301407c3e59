#pragma once
#include "outlook/MapiProperty.h"
#include "outlook/pst/LtpNode.h"

namespace outlook::pst {

// A subnode that a property of type Object refers to (an attached message).
struct ObjectValue {
    std::uint16_t id = 0;
    std::uint32_t nid = 0;
    std::uint32_t size = 0;
};

// Fills the node's heap with a property context of these properties (ids at or above 0x8000 need the
// named-property map and are left out).
void BuildPropertyContext(LtpNode& node, const PropertyList& properties, const std::vector<ObjectValue>& objects = {});

// The bytes a value is stored as: Unicode text as UTF-16LE, integers little-endian in their width. Binary
// values are viewed where they are (attachments can be large); the others are built in scratch.
std::string_view ValueBytes(const MapiProperty& property, std::string& scratch);

} // namespace outlook::pst
