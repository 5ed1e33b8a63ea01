// PropertyBag: typed storage of tagged and named properties.
#include "store/mapi/PropertyBag.h"

#include "store/StoreError.h"

#include <algorithm>
#include <cstdio>

namespace korvale {

namespace {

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

namespace {

// The entry of a key in a sorted vector, or where it goes.
template <class Entries, class Key>
auto Locate(Entries& entries, const Key& key)
{
    return std::lower_bound(entries.begin(), entries.end(), key,
                            [](const auto& entry, const Key& k) { return entry.first < k; });
}

template <class Entries, class Key>
void Put(Entries& entries, const Key& key, PropValue&& value)
{
    if (entries.empty()) entries.reserve(16);
    auto it = Locate(entries, key);
    if (it != entries.end() && it->first == key) {
        it->second = std::move(value);
        return;
    }
    entries.emplace(it, key, std::move(value));
}

template <class Entries, class Key>
const PropValue* Lookup(const Entries& entries, const Key& key)
{
    auto it = Locate(entries, key);
    return it != entries.end() && it->first == key ? &it->second : nullptr;
}

template <class Entries, class Key>
bool Erase(Entries& entries, const Key& key)
{
    auto it = Locate(entries, key);
    if (it == entries.end() || !(it->first == key)) return false;
    entries.erase(it);
    return true;
}

}  // namespace

void PropertyBag::Set(PropTag tag, PropValue value)
{
    const uint16_t id = PropIdOf(tag);
    if (IsNamedId(id) || id == 0xFFFF)
        throw StoreError(StoreErrorKind::InvalidArgument,
                         "property " + Hex(tag, 8) + ": named ids are set by name, not by tag");
    CheckType(PropTypeOf(tag), value, [&] { return "property " + Hex(tag, 8); });
    Put(m_tagged, id, std::move(value));
}

void PropertyBag::Set(const NamedProp& prop, PropValue value) { Put(m_named, prop, std::move(value)); }

void PropertyBag::Set(const NamedLid& def, PropValue value)
{
    CheckType(def.type, value, [&] { return "named property " + def.set.ToString() + "/" + Hex(def.lid, 4); });
    Put(m_named, def.Prop(), std::move(value));
}

const PropValue* PropertyBag::Find(uint16_t id) const { return Lookup(m_tagged, id); }

const PropValue* PropertyBag::Find(const NamedProp& prop) const { return Lookup(m_named, prop); }

const PropValue* PropertyBag::FindTag(PropTag tag) const
{
    const PropValue* v = Find(PropIdOf(tag));
    return v && v->Type() == StoredType(PropTypeOf(tag)) ? v : nullptr;
}

bool PropertyBag::Remove(uint16_t id) { return Erase(m_tagged, id); }
bool PropertyBag::Remove(const NamedProp& prop) { return Erase(m_named, prop); }

std::optional<std::string> PropertyBag::GetString(PropTag tag) const
{
    const PropValue* v = FindTag(tag);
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
