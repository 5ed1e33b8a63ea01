// PropertyBag: typed storage of tagged and named properties.
#include "store/mapi/PropertyBag.h"

#include "store/StoreError.h"

#include <algorithm>
#include <cstdio>

namespace korvale {

namespace {

// Keeps property values in two maps, one by 16-bit id and one by named identity, and checks types
// on the way in and out. Set by tag or by NamedLid runs CheckType before storing, while Set by
// NamedProp has no declared type to check. FindTag applies the same StoredType mapping when
// reading, and the getters that return optionals build on it.
std::string Hex(uint32_t v, int width)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*X", width, unsigned(v));
    return buf;
}

// `what` names the property; it is only asked for when the type is wrong.
template <typename Describe>
void CheckType(uint16_t expected, const PropValue& value, const Describe& what)
{
    if (StoredType(expected) != value.Type())
        throw StoreError(StoreErrorKind::InvalidArgument, what() + ": value of type " + Hex(value.Type(), 4) +
                                                              ", expected " + Hex(StoredType(expected), 4));
}

}  // namespace

// A message carries a few dozen tagged properties and a handful of named ones; room for that many from the
// start saves growing the vectors while a message is built.
constexpr std::size_t kExpectedTagged = 48, kExpectedNamed = 16;

void PropertyBag::Set(PropTag tag, PropValue value)
{
    const uint16_t id = PropIdOf(tag);
    if (IsNamedId(id) || id == 0xFFFF)
        throw StoreError(StoreErrorKind::InvalidArgument,
                         "property " + Hex(tag, 8) + ": named ids are set by name, not by tag");
    CheckType(PropTypeOf(tag), value, [&] { return "property " + Hex(tag, 8); });
    m_tagged.Put(id, std::move(value), kExpectedTagged);
}

void PropertyBag::Set(const NamedProp& prop, PropValue value) { m_named.Put(prop, std::move(value), kExpectedNamed); }

void PropertyBag::Set(const NamedLid& def, PropValue value)
{
    CheckType(def.type, value, [&] { return "named property " + def.set.ToString() + "/" + Hex(def.lid, 4); });
    m_named.Put(def.Prop(), std::move(value), kExpectedNamed);
}

const PropValue* PropertyBag::Find(uint16_t id) const { return m_tagged.Find(id); }

const PropValue* PropertyBag::Find(const NamedProp& prop) const { return m_named.Find(prop); }

const PropValue* PropertyBag::FindTag(PropTag tag) const
{
    const PropValue* v = Find(PropIdOf(tag));
    return v && v->Type() == StoredType(PropTypeOf(tag)) ? v : nullptr;
}

bool PropertyBag::Remove(uint16_t id) { return m_tagged.Erase(id); }
bool PropertyBag::Remove(const NamedProp& prop) { return m_named.Erase(prop); }

std::optional<std::string> PropertyBag::GetString(PropTag tag) const
{
    const PropValue* v = FindTag(tag);
    // FindTag only proves that value and tag agree. A PT_LONG tag could get this far with a long,
    // on which AsString would throw.
    if (!v || v->Type() != PT_UNICODE) return std::nullopt;
    return v->AsString();
}

std::optional<int32_t> PropertyBag::GetLong(PropTag tag) const
{
    const PropValue* v = FindTag(tag);
    if (!v || v->Type() != PT_LONG) return std::nullopt;
    return v->AsLong();
}

std::optional<bool> PropertyBag::GetBool(PropTag tag) const
{
    const PropValue* v = FindTag(tag);
    if (!v || v->Type() != PT_BOOLEAN) return std::nullopt;
    return v->AsBool();
}

}  // namespace korvale
