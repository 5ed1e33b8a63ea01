// NameIdMap: sequential assignment of named-property ids.
#include "store/mapi/NameIdMap.h"

#include "store/StoreError.h"

namespace korvale {

// Hands out ids in first-use order and keeps the map and the vector in step: a property's vector
// index plus 0x8000 is its id, so the reverse lookup needs no search.
std::optional<uint16_t> NameIdMap::IdOf(const NamedProp& prop, bool create)
{
    if (auto it = m_ids.find(prop); it != m_ids.end()) return it->second;
    if (!create) return std::nullopt;
    // The last id given is 0x8000 + 0x7FFE = 0xFFFE.
    if (m_props.size() >= 0x7FFF)
        throw StoreError(StoreErrorKind::InvalidArgument, "named property map is full (32767 entries)");
    const auto id = uint16_t(0x8000 + m_props.size());
    m_ids.emplace(prop, id);
    m_props.push_back(prop);
    return id;
}

std::optional<NamedProp> NameIdMap::PropOf(uint16_t id) const
{
    if (id < 0x8000 || size_t(id - 0x8000) >= m_props.size()) return std::nullopt;
    return m_props[id - 0x8000];
}

}  // namespace korvale
