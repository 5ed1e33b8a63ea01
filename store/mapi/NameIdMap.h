// NameIdMap: an in-memory name-to-id map (0x8000 upward) for stores that keep none of their own.
#pragma once

#include "store/mapi/NamedProp.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace korvale {

class NameIdMap {
public:
    // The id of prop; assigned in first-use order when create is set. Throws StoreError(InvalidArgument)
    // when the 32766 ids are used up.
    std::optional<uint16_t> IdOf(const NamedProp& prop, bool create);
    std::optional<NamedProp> PropOf(uint16_t id) const;
    size_t Size() const { return m_props.size(); }

private:
    std::map<NamedProp, uint16_t> m_ids;
    std::vector<NamedProp> m_props;
};

}  // namespace korvale
