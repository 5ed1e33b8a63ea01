// PropertyBag: the properties of one message, recipient or attachment, tagged and named.
#pragma once

#include "store/mapi/NamedProp.h"
#include "store/mapi/PropValue.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvale {

// A named property with a numeric LID, usable in constexpr tables (see PropTags.h).
struct NamedLid {
    Guid set;
    uint32_t lid = 0;
    uint16_t type = PT_UNSPECIFIED;

    NamedProp Prop() const { return NamedProp::ById(set, lid); }
};

// Tagged properties are keyed by id (one value per id, as in MAPI); the value carries its type.
// Named properties are keyed by their identity, so a message can move between stores whose
// name-to-id maps differ; each file writer maps them to ids when it writes.
// Both are kept in vectors sorted by key: a message has a few dozen properties, built once and read
// in order by the writers, and one allocation for all of them is far cheaper than one per property.
class PropertyBag {
public:
    // Stores under the tag's id. The tag's type (PT_STRING8 counts as PT_UNICODE) must match the
    // value's; a mismatch or a named id (>= 0x8000) throws StoreError(InvalidArgument).
    void Set(PropTag tag, PropValue value);
    void Set(const NamedProp& prop, PropValue value);
    // Checks the value's type against the definition's.
    void Set(const NamedLid& def, PropValue value);

    const PropValue* Find(uint16_t id) const;
    const PropValue* Find(const NamedProp& prop) const;
    const PropValue* Find(const NamedLid& def) const { return Find(def.Prop()); }
    // Found only when the stored type matches the tag's type.
    const PropValue* FindTag(PropTag tag) const;

    bool Remove(uint16_t id);
    bool Remove(const NamedProp& prop);

    // Convenience reads that give nullopt when missing or of another type.
    std::optional<std::string> GetString(PropTag tag) const;
    std::optional<int32_t> GetLong(PropTag tag) const;
    std::optional<bool> GetBool(PropTag tag) const;

    // In key order.
    const std::vector<std::pair<uint16_t, PropValue>>& Tagged() const { return m_tagged; }
    const std::vector<std::pair<NamedProp, PropValue>>& Named() const { return m_named; }
    bool Empty() const { return m_tagged.empty() && m_named.empty(); }

private:
    std::vector<std::pair<uint16_t, PropValue>> m_tagged;
    std::vector<std::pair<NamedProp, PropValue>> m_named;
};

}  // namespace korvale
