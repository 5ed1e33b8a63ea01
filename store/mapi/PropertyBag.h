// PropertyBag: the properties of one message, recipient or attachment, tagged and named.
#pragma once

#include "store/mapi/NamedProp.h"
#include "store/mapi/PropValue.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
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

// The entries of one kind of key, looked up and walked in key order. Entries stay where they were added and a sorted
// index of their positions gives the order, so adding a property in the middle of the order moves a few 4-byte
// positions instead of every value behind it (a message's properties arrive in no particular order, and moving a
// value is a move of its string or vector).
template <class Key>
class SortedProps {
public:
    using Entry = std::pair<Key, PropValue>;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry*;
        using reference = const Entry&;

        Iterator(const std::vector<Entry>* entries, std::vector<uint32_t>::const_iterator at)
            : m_entries(entries), m_at(at)
        {
        }
        reference operator*() const { return (*m_entries)[*m_at]; }
        pointer operator->() const { return &(*m_entries)[*m_at]; }
        Iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++m_at;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_at == b.m_at; }

    private:
        const std::vector<Entry>* m_entries;
        std::vector<uint32_t>::const_iterator m_at;
    };

    Iterator begin() const { return Iterator(&m_entries, m_order.begin()); }
    Iterator end() const { return Iterator(&m_entries, m_order.end()); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    void Put(const Key& key, PropValue&& value, std::size_t expected)
    {
        if (m_entries.empty()) {
            m_entries.reserve(expected);
            m_order.reserve(expected);
        }
        auto at = Locate(key);
        if (at != m_order.end() && m_entries[*at].first == key) {
            m_entries[*at].second = std::move(value);
            return;
        }
        // The entry first: an index position without its entry would be read past the end after a failed insert.
        m_entries.emplace_back(key, std::move(value));
        try {
            m_order.insert(at, uint32_t(m_entries.size() - 1));
        } catch (...) {
            m_entries.pop_back();
            throw;
        }
    }
    const PropValue* Find(const Key& key) const
    {
        auto at = Locate(key);
        return at != m_order.end() && m_entries[*at].first == key ? &m_entries[*at].second : nullptr;
    }
    bool Erase(const Key& key)
    {
        auto at = Locate(key);
        if (at == m_order.end() || !(m_entries[*at].first == key)) return false;
        const uint32_t gone = *at;
        m_entries.erase(m_entries.begin() + std::ptrdiff_t(gone));
        m_order.erase(at);
        for (uint32_t& position : m_order)
            if (position > gone) --position;
        return true;
    }

private:
    std::vector<uint32_t>::const_iterator Locate(const Key& key) const
    {
        return std::lower_bound(m_order.begin(), m_order.end(), key,
                                [this](uint32_t position, const Key& k) { return m_entries[position].first < k; });
    }

    std::vector<Entry> m_entries;   // in the order they were first set
    std::vector<uint32_t> m_order;  // positions in m_entries, by key
};

// Tagged properties are keyed by id (one value per id, as in MAPI); the value carries its type.
// Named properties are keyed by their identity, so a message can move between stores whose
// name-to-id maps differ; each file writer maps them to ids when it writes.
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
    const SortedProps<uint16_t>& Tagged() const { return m_tagged; }
    const SortedProps<NamedProp>& Named() const { return m_named; }
    bool Empty() const { return m_tagged.empty() && m_named.empty(); }

private:
    SortedProps<uint16_t> m_tagged;
    SortedProps<NamedProp> m_named;
};

}  // namespace korvale
