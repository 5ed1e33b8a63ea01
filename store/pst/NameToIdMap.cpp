// The store's named-property map (node 0x61) ([MS-PST] 2.4.7).
#include "store/pst/NameToIdMap.h"

#include "store/mapi/Utf16.h"

namespace korvale::pst {

namespace {
// Converts the named-property map between the streams of a property context and three members kept
// in step: the GUID list, the entry list and a lookup from property to id. Load fills them from
// the streams, Find and FromId answer from memory, and Serialize rebuilds each stream and the hash
// buckets from the lists. An id is the entry's position plus 0x8000, so Add only appends;
// reordering or removing entries would change ids already handed out. Load does not read the
// stored buckets, and the dirty flag is left to Add and ClearDirty.
constexpr uint16_t kPropBucketCount = 0x0001, kPropGuids = 0x0002, kPropEntries = 0x0003, kPropStrings = 0x0004;
constexpr uint16_t kFirstBucket = 0x1000;
}  // namespace

// The two well-known sets have fixed indexes and take no room in the GUID stream, so the first
// stream GUID is index 3. That holds on both paths: a match at i = 0 returns 3, and so does a push
// into an empty list (size 1 + 2). With add false an unknown GUID gives 0, an index Load rejects.
uint16_t NameToIdMap::GuidIndex(const Guid& g, bool add)
{
    if (g == kPsMapi) return 1;
    if (g == kPsPublicStrings) return 2;
    for (size_t i = 0; i < m_guids.size(); ++i)
        if (m_guids[i] == g) return uint16_t(i + 3);
    if (!add) return 0;
    m_guids.push_back(g);
    return uint16_t(m_guids.size() + 2);
}

void NameToIdMap::Load(const RawPropMap& pc)
{
    m_guids.clear();
    m_entries.clear();
    m_ids.clear();
    // Returns a reference, so an absent stream needs an object that outlives the call, hence the
    // static. A context without these streams loads as an empty map instead of failing.
    auto stream = [&](uint16_t id) -> const Bytes& {
        static const Bytes kEmpty;
        auto it = pc.find(id);
        return it == pc.end() ? kEmpty : it->second.value;
    };
    const Bytes& guids = stream(kPropGuids);
    for (size_t off = 0; off + 16 <= guids.size(); off += 16) m_guids.push_back(Guid::FromBytes(guids.data() + off));
    const Bytes& entries = stream(kPropEntries);
    const Bytes& strings = stream(kPropStrings);
    for (size_t off = 0; off + 8 <= entries.size(); off += 8) {
        uint32_t value = Get32(entries.data() + off);
        uint16_t guidKind = Get16(entries.data() + off + 4), index = Get16(entries.data() + off + 6);
        // Bit 0 says name or LID, the rest is the GUID index: 0x0007 is a named entry with wGuid
        // 3, the first GUID of the stream.
        uint16_t wGuid = guidKind >> 1;
        Guid set = wGuid == 1 ? kPsMapi : wGuid == 2 ? kPsPublicStrings : Guid{};
        if (wGuid >= 3) {
            if (size_t(wGuid - 3) >= m_guids.size())
                ThrowCorrupt("name-to-id entry " + std::to_string(index) + " names missing GUID " +
                             std::to_string(wGuid));
            set = m_guids[wGuid - 3];
        } else if (wGuid == 0) {
            ThrowCorrupt("name-to-id entry " + std::to_string(index) + " has GUID index 0");
        }
        NamedProp p;
        if (guidKind & 1) {
            if (value + 4 > strings.size())
                ThrowCorrupt("name-to-id string offset " + Hex(value) + " outside the string stream");
            uint32_t len = Get32(strings.data() + value);
            if (value + 4 + uint64_t(len) > strings.size())
                ThrowCorrupt("name-to-id string at " + Hex(value) + " overruns the stream");
            p = NamedProp::ByName(set, Utf16LeToUtf8(strings.data() + value + 4, len));
        } else {
            p = NamedProp::ById(set, value);
        }
        // The id comes from the stored index while FromId looks up by position, so the two must
        // agree for each entry.
        if (index != m_entries.size())
            ThrowCorrupt("name-to-id entry index " + std::to_string(index) + " out of sequence");
        // emplace keeps the first entry when a property occurs twice: Find then gives the lower
        // id, while FromId still resolves both. It has to run before the move below empties p.
        m_ids.emplace(p, uint16_t(0x8000 + index));
        m_entries.push_back(std::move(p));
    }
}

std::optional<uint16_t> NameToIdMap::Find(const NamedProp& prop) const
{
    auto it = m_ids.find(prop);
    if (it == m_ids.end()) return std::nullopt;
    return it->second;
}

std::optional<NamedProp> NameToIdMap::FromId(uint16_t id) const
{
    // The first test keeps the subtraction from going negative for ordinary property ids below
    // 0x8000.
    if (id < 0x8000 || size_t(id - 0x8000) >= m_entries.size()) return std::nullopt;
    return m_entries[id - 0x8000];
}

uint16_t NameToIdMap::Add(const NamedProp& prop)
{
    // A known property returns its existing id and leaves the map clean.
    if (auto id = Find(prop)) return *id;
    // The last entry accepted is number 0x7FFE, with id 0xFFFE; 0xFFFF is not handed out.
    if (m_entries.size() >= 0x7FFF)
        throw StoreError(StoreErrorKind::Unsupported, "the store's named-property map is full (32,767 entries)");
    // The result is not needed here. The call puts a new set into the GUID list, because Serialize
    // looks sets up with add false and would otherwise write index 0.
    GuidIndex(prop.set, true);
    uint16_t id = uint16_t(0x8000 + m_entries.size());
    m_entries.push_back(prop);
    m_ids.emplace(prop, id);
    m_dirty = true;
    return id;
}

RawPropMap NameToIdMap::Serialize() const
{
    RawPropMap pc;
    Bytes count;
    Append32(count, kBucketCount);
    pc[kPropBucketCount] = RawProp{0x0003, count};
    Bytes guids, entries, strings;
    for (const Guid& g : m_guids) {
        auto b = g.ToBytes();
        guids.insert(guids.end(), b.begin(), b.end());
    }
    std::map<uint16_t, Bytes> buckets;
    // GuidIndex is not const because it can append; with add false it changes nothing, so the cast
    // keeps this method's promise.
    auto* self = const_cast<NameToIdMap*>(this);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const NamedProp& p = m_entries[i];
        uint16_t wGuid = self->GuidIndex(p.set, false);
        uint16_t kind = p.kind == NamedProp::Kind::Name ? 1 : 0;
        // For a LID both are the number itself. For a name, value becomes the string's offset and
        // hashKey the CRC of its UTF-16LE bytes.
        uint32_t value = p.lid, hashKey = p.lid;
        if (kind) {
            Bytes name = Utf8ToUtf16Le(p.name);
            // The offset is taken before the length is appended, so it points at the length field.
            // The length counts bytes without padding: a five-letter name takes 4 + 10 = 14 bytes,
            // padded to 16, where the next entry starts.
            value = uint32_t(strings.size());
            Append32(strings, uint32_t(name.size()));
            strings.insert(strings.end(), name.begin(), name.end());
            while (strings.size() % 4) strings.push_back(0);
            hashKey = Crc32(name.data(), name.size());
        }
        uint16_t guidKind = uint16_t((wGuid << 1) | kind);
        Append32(entries, value);
        Append16(entries, guidKind);
        Append16(entries, uint16_t(i));
        // LID 0x8501 in the first stream GUID has guidKind 6: 0x8501 ^ 6 = 0x8507 = 34055, and
        // 34055 % 251 = 170, so it goes to bucket 0x10AA.
        Bytes& bucket = buckets[uint16_t(kFirstBucket + (hashKey ^ guidKind) % kBucketCount)];
        Append32(bucket, hashKey);
        Append16(bucket, guidKind);
        Append16(bucket, uint16_t(i));
    }
    pc[kPropGuids] = RawProp{0x0102, guids};
    pc[kPropEntries] = RawProp{0x0102, entries};
    pc[kPropStrings] = RawProp{0x0102, strings};
    // A bucket no entry hashed to gets no property at all.
    for (auto& [id, b] : buckets) pc[id] = RawProp{0x0102, b};
    return pc;
}

}  // namespace korvale::pst
