// The store's named-property map (node 0x61): GUID, entry and string streams plus hash buckets ([MS-PST] 2.4.7).
//
//   NAMEID (8 bytes, [MS-PST] 2.4.7.1): dwPropertyID(4) = LID or string-stream offset | wGuid<<1 | N (2) | wPropIdx (2)
//   wGuid: 1 = PS_MAPI, 2 = PS_PUBLIC_STRINGS, n >= 3 = GUID stream entry n - 3; property id = 0x8000 + wPropIdx
//   string stream: length(4) + UTF-16LE name, each entry padded to 4 bytes ([MS-PST] 2.4.7.4)
//   bucket 0x1000 + ((K ^ (wGuid<<1 | N)) % 251), K = LID or CRC-32 of the UTF-16LE name ([MS-PST] 2.4.7.5)
#pragma once

#include "store/mapi/NamedProp.h"
#include "store/pst/Ltp.h"

#include <map>
#include <optional>

namespace korvale::pst {

class NameToIdMap {
public:
    static constexpr uint32_t kBucketCount = 251;

    void Load(const RawPropMap& pc);
    RawPropMap Serialize() const;
    std::optional<uint16_t> Find(const NamedProp& prop) const;
    uint16_t Add(const NamedProp& prop);  // returns the new id; throws when all 0x7FFF ids are used
    std::optional<NamedProp> FromId(uint16_t id) const;
    bool Dirty() const { return m_dirty; }
    void ClearDirty() { m_dirty = false; }
    size_t Size() const { return m_entries.size(); }

private:
    uint16_t GuidIndex(const Guid& g, bool add);
    std::vector<Guid> m_guids;         // GUID stream
    std::vector<NamedProp> m_entries;  // by wPropIdx
    std::map<NamedProp, uint16_t> m_ids;
    bool m_dirty = false;
};

}  // namespace korvale::pst
