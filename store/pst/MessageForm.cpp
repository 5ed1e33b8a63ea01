// Messages laid out as PST nodes ahead of writing them ([MS-PST] 2.4.5, 2.4.6).
#include "store/pst/MessageForm.h"

#include "store/StoreError.h"
#include "store/mapi/PropTags.h"
#include "store/mapi/Utf16.h"
#include "store/pst/NdbFormat.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <map>
#include <random>
#include <stdexcept>

namespace korvale::pst {

namespace {

constexpr uint32_t kTagRowId = 0x67F20003, kTagRowVer = 0x67F30003;
constexpr uint16_t kIdMessageFlags = 0x0E07, kIdMessageSize = 0x0E08;

}  // namespace

RawProp RawI4(int32_t v)
{
    Bytes b;
    Append32(b, uint32_t(v));
    return RawProp{PT_LONG, b};
}

RawProp RawBool(bool v) { return RawProp{PT_BOOLEAN, Bytes{uint8_t(v ? 1 : 0)}}; }

void AppendPstString(Bytes& b, const std::string& s)
{
    const size_t start = b.size();
    AppendUtf8AsUtf16Le(b, s);
    // Only a zero byte of the text becomes a zero code unit, so text without one needs no second pass.
    if (s.find('\0') == std::string::npos) return;
    for (size_t i = start; i + 1 < b.size(); i += 2)
        if (b[i] == 0 && b[i + 1] == 0) b[i] = 0xFD, b[i + 1] = 0xFF;
}

Bytes PstString(const std::string& s)
{
    Bytes b;
    b.reserve(2 * s.size());
    AppendPstString(b, s);
    return b;
}

RawProp RawStr(const std::string& s) { return RawProp{PT_UNICODE, PstString(s)}; }
RawProp RawBin(Bytes b) { return RawProp{PT_BINARY, std::move(b)}; }

int32_t RawI4Of(const RawPropMap& pc, uint16_t id)
{
    auto it = pc.find(id);
    return it != pc.end() && it->second.value.size() >= 4 ? int32_t(Get32(it->second.value.data())) : 0;
}

void AddToI4(RawPropMap& pc, uint16_t id, int32_t add)
{
    auto it = pc.find(id);
    // In 32 bits that wrap: a count read from a file may already be at the largest int32_t.
    if (it != pc.end() && it->second.type == PT_LONG && it->second.value.size() == 4 && !it->second.storedNid) {
        Put32(it->second.value.data(), Get32(it->second.value.data()) + uint32_t(add));
        return;
    }
    pc[id] = RawI4(int32_t(uint32_t(RawI4Of(pc, id)) + uint32_t(add)));
}

Bytes RandomBytes(size_t n)
{
    thread_local std::mt19937_64 rng{std::random_device{}()};
    Bytes b(n);
    for (auto& x : b) x = uint8_t(rng());
    return b;
}

Bytes FileTimeNow()
{
    using namespace std::chrono;
    uint64_t ticks = uint64_t(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) * 10 +
                     116444736000000000ull;
    Bytes b;
    Append64(b, ticks);
    return b;
}

// ---------------------------------------------------------------------------------------------
// context
// ---------------------------------------------------------------------------------------------
FormContext::FormContext(uint8_t cryptMethod, Template recipients, Template attachments,
                         const std::vector<ColumnDesc>& contentsColumns)
    : m_crypt(cryptMethod),
      m_recipients(std::move(recipients)),
      m_attachments(std::move(attachments)),
      m_contentsColumns(contentsColumns)
{
}

const Table& FormContext::RecipientTemplate() const
{
    if (!m_recipients.table) ThrowCorrupt(m_recipients.error);
    return *m_recipients.table;
}

const Table& FormContext::AttachmentTemplate() const
{
    if (!m_attachments.table) ThrowCorrupt(m_attachments.error);
    return *m_attachments.table;
}

uint16_t FormContext::NamedId(const NamedProp& prop)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_names.Add(prop);
}

// ---------------------------------------------------------------------------------------------
// encoded trees
// ---------------------------------------------------------------------------------------------
EncodedTree::EncodedTree(Bytes&& plain, uint8_t cryptMethod) : m_bytes(std::move(plain))
{
    m_crcs.reserve((m_bytes.size() + kMaxBlockData - 1) / kMaxBlockData);
    for (size_t off = 0; off < m_bytes.size(); off += kMaxBlockData) {
        const size_t cb = std::min(kMaxBlockData, m_bytes.size() - off);
        // Only data blocks are encoded, and only in a permutatively encoded file ([MS-PST] 2.2.2.8.3.1.1).
        if (cryptMethod == kCryptPermute) PermuteEncode(m_bytes.data() + off, cb);
        m_crcs.push_back(Crc32(m_bytes.data() + off, cb));
    }
}

void EncodedTree::Patch(size_t offset, const uint8_t* plain, size_t n, uint8_t cryptMethod)
{
    if (m_shared || offset + n > m_bytes.size()) throw std::logic_error("patch outside an encoded tree");
    std::copy(plain, plain + n, m_bytes.begin() + std::ptrdiff_t(offset));
    if (cryptMethod == kCryptPermute) PermuteEncode(m_bytes.data() + offset, n);
    for (size_t block = offset / kMaxBlockData; block <= (offset + n - 1) / kMaxBlockData; ++block) {
        const size_t start = block * kMaxBlockData;
        m_crcs.at(block) = Crc32(m_bytes.data() + start, std::min(kMaxBlockData, m_bytes.size() - start));
    }
}

// ---------------------------------------------------------------------------------------------
// laying a message out
// ---------------------------------------------------------------------------------------------
namespace {

// A table row of a child's properties for the table's columns, byte for byte ([MS-PST] 2.4.4.3); find(id) gives the
// child's property of an id, if it has one.
template <class Find>
TableRow RowOf(const std::vector<ColumnDesc>& columns, uint32_t rowId, std::optional<uint32_t> unique, Find&& find)
{
    TableRow row;
    row.rowId = rowId;
    // The bytes of every cell first, so the row takes its buffer once.
    size_t bytes = 4;
    for (const ColumnDesc& c : columns) {
        if (c.tag == kTagRowId || c.tag == kTagRowVer) continue;
        const std::optional<RawPropView> p = find(uint16_t(c.tag >> 16));
        if (p && p->type == uint16_t(c.tag) && !p->storedNid) bytes += p->size;
    }
    row.cells.reserve(columns.size(), bytes);
    for (const ColumnDesc& c : columns) {
        if (c.tag == kTagRowId) continue;
        if (c.tag == kTagRowVer) {
            if (unique) row.cells.SetU32(c.tag, *unique);
            continue;
        }
        const std::optional<RawPropView> p = find(uint16_t(c.tag >> 16));
        if (p && p->type == uint16_t(c.tag) && !p->storedNid) row.cells.Set(c.tag, p->data, p->size);
    }
    return row;
}

}  // namespace

TableRow RowOfProps(const std::vector<ColumnDesc>& columns, uint32_t rowId, const RawPropMap& pc,
                    std::optional<uint32_t> unique)
{
    return RowOf(columns, rowId, unique, [&](uint16_t id) -> std::optional<RawPropView> {
        auto it = pc.find(id);
        if (it == pc.end()) return std::nullopt;
        return RawPropView{id, it->second.type, it->second.storedNid, it->second.value.data(), it->second.value.size()};
    });
}

namespace {

// The raw values of one property context, flat: entries by id, their bytes one after the other in one buffer, so
// laying a message out takes a few allocations rather than one or two for every property. A value set again is
// appended anew (the old bytes stay unused).
class FlatProps {
public:
    struct Entry {
        uint16_t id = 0;
        uint16_t type = 0;
        uint32_t storedNid = 0;
        size_t offset = 0;
        size_t size = 0;
    };

    const std::vector<Entry>& Entries() const { return m_entries; }
    // PropsOf sizes a context from the values it will hold before adding them.
    void Reserve(size_t entries, size_t bytes)
    {
        m_entries.reserve(entries);
        m_bytes.reserve(bytes);
    }
    const Entry* Find(uint16_t id) const
    {
        auto it = Locate(id);
        return it != m_entries.end() && it->id == id ? &*it : nullptr;
    }
    bool Has(uint16_t id) const { return Find(id) != nullptr; }
    const uint8_t* Data(const Entry& e) const { return m_bytes.data() + e.offset; }
    int32_t I4(uint16_t id) const
    {
        const Entry* e = Find(id);
        return e && e->size >= 4 ? int32_t(Get32(Data(*e))) : 0;
    }

    // A value of `id` written by appending to the buffer Begin gives, until End: so text goes straight in as UTF-16.
    Bytes& Begin(uint16_t id, uint16_t type, uint32_t storedNid = 0)
    {
        m_pending = Entry{id, type, storedNid, m_bytes.size(), 0};
        return m_bytes;
    }
    void End()
    {
        m_pending.size = m_bytes.size() - m_pending.offset;
        auto it = Locate(m_pending.id);
        if (it != m_entries.end() && it->id == m_pending.id)
            *it = m_pending;
        else
            m_entries.insert(it, m_pending);
    }
    void Set(uint16_t id, uint16_t type, const uint8_t* data, size_t n, uint32_t storedNid = 0)
    {
        Bytes& b = Begin(id, type, storedNid);
        b.insert(b.end(), data, data + n);
        End();
    }
    void SetI4(uint16_t id, int32_t v)
    {
        Append32(Begin(id, PT_LONG), uint32_t(v));
        End();
    }
    void SetString(uint16_t id, const std::string& text)
    {
        AppendPstString(Begin(id, PT_UNICODE), text);
        End();
    }
    void Erase(uint16_t id)
    {
        auto it = Locate(id);
        if (it != m_entries.end() && it->id == id) m_entries.erase(it);
    }
    std::vector<RawPropView> Views() const
    {
        std::vector<RawPropView> views;
        views.reserve(m_entries.size());
        for (const Entry& e : m_entries) views.push_back({e.id, e.type, e.storedNid, Data(e), e.size});
        return views;
    }

private:
    std::vector<Entry>::const_iterator Locate(uint16_t id) const
    {
        return std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                [](const Entry& e, uint16_t key) { return e.id < key; });
    }
    std::vector<Entry>::iterator Locate(uint16_t id)
    {
        return std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                [](const Entry& e, uint16_t key) { return e.id < key; });
    }

    std::vector<Entry> m_entries;
    Bytes m_bytes;
    Entry m_pending;
};

// At least the bytes AddRaw writes for a value (UTF-8 text takes at most two UTF-16 bytes per byte).
size_t EncodedSizeBound(const PropValue& v)
{
    switch (v.Type()) {
        case PT_UNICODE: return 2 * v.AsString().size();
        case PT_BINARY: return v.AsBinary().size();
        case PT_CLSID: return 16;
        case PT_MV_LONG: return 4 * v.AsMvLong().size();
        case PT_MV_UNICODE: {
            size_t n = 4;
            for (const std::string& item : v.AsMvString()) n += 4 + 2 * item.size();
            return n;
        }
        case PT_MV_BINARY: {
            size_t n = 4;
            for (const Binary& item : v.AsMvBinary()) n += 4 + item.size();
            return n;
        }
        default: return 8;
    }
}

// A property value as a PC holds it ([MS-PST] 2.3.3.3), added to `props`: fixed sizes in their natural size,
// strings as UTF-16LE without terminator.
void AddRaw(FlatProps& props, uint16_t id, const PropValue& v)
{
    // Multi-valued variable-size values: count, offsets from the value's start, then the items ([MS-PST] 2.3.3.4.2).
    auto multi = [](Bytes& b, size_t count, const auto& appendItem) {
        const size_t start = b.size();
        Append32(b, uint32_t(count));
        b.resize(b.size() + 4 * count);
        for (size_t i = 0; i < count; ++i) {
            Put32(b.data() + start + 4 + 4 * i, uint32_t(b.size() - start));
            appendItem(b, i);
        }
    };
    const uint16_t type = StoredType(v.Type());
    switch (v.Type()) {
        case PT_SHORT: Append16(props.Begin(id, type), uint16_t(v.AsShort())); break;
        case PT_LONG: Append32(props.Begin(id, type), uint32_t(v.AsLong())); break;
        case PT_DOUBLE: Append64(props.Begin(id, type), std::bit_cast<uint64_t>(v.AsDouble())); break;
        case PT_BOOLEAN: props.Begin(id, type).push_back(v.AsBool() ? 1 : 0); break;
        case PT_I8: Append64(props.Begin(id, type), uint64_t(v.AsI8())); break;
        case PT_SYSTIME: Append64(props.Begin(id, type), v.AsTime().ticks); break;
        case PT_UNICODE: AppendPstString(props.Begin(id, type), v.AsString()); break;
        case PT_BINARY: {
            const Binary& bin = v.AsBinary();
            Bytes& b = props.Begin(id, type);
            b.insert(b.end(), bin.begin(), bin.end());
            break;
        }
        case PT_CLSID: {
            const auto g = v.AsClsid().ToBytes();
            Bytes& b = props.Begin(id, type);
            b.insert(b.end(), g.begin(), g.end());
            break;
        }
        case PT_MV_LONG: {
            Bytes& b = props.Begin(id, type);
            for (int32_t x : v.AsMvLong()) Append32(b, uint32_t(x));
            break;
        }
        case PT_MV_UNICODE: {
            const auto& items = v.AsMvString();
            multi(props.Begin(id, type), items.size(), [&](Bytes& b, size_t i) { AppendPstString(b, items[i]); });
            break;
        }
        case PT_MV_BINARY: {
            const auto& items = v.AsMvBinary();
            multi(props.Begin(id, type), items.size(),
                  [&](Bytes& b, size_t i) { b.insert(b.end(), items[i].begin(), items[i].end()); });
            break;
        }
        default:
            throw StoreError(StoreErrorKind::InvalidArgument,
                             "property type " + Hex(v.Type()) + " cannot be written to a PST");
    }
    props.End();
}

// RowOfProps for flat properties.
TableRow RowOfFlat(const std::vector<ColumnDesc>& columns, uint32_t rowId, const FlatProps& pc,
                   std::optional<uint32_t> unique)
{
    return RowOf(columns, rowId, unique, [&](uint16_t id) -> std::optional<RawPropView> {
        const FlatProps::Entry* e = pc.Find(id);
        if (!e) return std::nullopt;
        return RawPropView{id, e->type, e->storedNid, pc.Data(*e), e->size};
    });
}

// Builds the nodes of one message (and, recursively, of its embedded messages) the way the store writes them.
class MessageLayout {
public:
    MessageLayout(FormContext& context, const FormOptions& options)
        : m_context(context), m_options(options), m_unique(context.Unique())
    {
    }
    uint32_t Unique() const { return m_unique; }

    struct Laid {
        NodeForm node;
        uint64_t size = 0;
        uint64_t written = 0;
        FlatProps pc;
    };

    // False when the options leave the message to the store.
    bool LayOut(const Message& m, Laid& out);

private:
    void PropsOf(const PropertyBag& bag, FlatProps& pc)
    {
        // Room for every value up front, so a long body does not make the buffer grow and copy what came before.
        size_t bytes = 0;
        for (const auto& [id, v] : bag.Tagged()) bytes += EncodedSizeBound(v);
        for (const auto& [prop, v] : bag.Named()) bytes += EncodedSizeBound(v);
        pc.Reserve(bag.Tagged().size() + bag.Named().size() + 16, bytes + 256);
        for (const auto& [id, v] : bag.Tagged()) AddRaw(pc, id, v);
        for (const auto& [prop, v] : bag.Named()) AddRaw(pc, m_context.NamedId(prop), v);
    }
    // A PC or TC layout as a node: its heap, whose bytes count as written, and its subnodes.
    NodeForm NodeOf(LtpLayout&& layout, uint64_t& written) const
    {
        auto versionsIn = [&](uint32_t nid) {
            std::vector<size_t> at;
            for (const auto& [where, offset] : layout.rowVersions)
                if (where == nid) at.push_back(offset);
            return at;
        };
        NodeForm node;
        Bytes heap;
        size_t total = 0;
        for (const Bytes& b : layout.heapBlocks) total += b.size();
        if (layout.heapBlocks.size() == 1) {
            heap = std::move(layout.heapBlocks.front());
        } else {
            heap.reserve(total);
            for (const Bytes& b : layout.heapBlocks) heap.insert(heap.end(), b.begin(), b.end());
        }
        written += total;
        node.data = EncodedTree(std::move(heap), m_context.CryptMethod());
        node.rowVersions = versionsIn(0);
        node.subnodes.reserve(layout.subnodeData.size());
        for (auto& [nid, data] : layout.subnodeData) {
            NodeForm value;
            value.data = EncodedTree(std::move(data), m_context.CryptMethod());
            value.rowVersions = versionsIn(nid);
            node.subnodes.push_back(SubnodeForm{nid, std::move(value)});
        }
        return node;
    }
    // The subnodes of a node: those of its own layout, and the ones the message gives it (tables, attachments).
    static void AddSubnodes(NodeForm& node, std::map<uint32_t, NodeForm>&& more)
    {
        for (auto& sub : node.subnodes) more.emplace(sub.nid, std::move(sub.node));
        node.subnodes.clear();
        node.subnodes.reserve(more.size());
        for (auto& [nid, child] : more) node.subnodes.push_back(SubnodeForm{nid, std::move(child)});
    }

    FormContext& m_context;
    const FormOptions& m_options;
    const uint32_t m_unique;
};

bool MessageLayout::LayOut(const Message& m, Laid& out)
{
    uint64_t written = 0;
    FlatProps& pc = out.pc;
    PropsOf(m.props, pc);
    if (!pc.Has(0x001A)) pc.SetString(0x001A, "IPM.Note");
    if (!pc.Has(kIdMessageFlags)) pc.SetI4(kIdMessageFlags, kMsgFlagRead);
    if (!pc.Has(0x0E17)) pc.SetI4(0x0E17, 0);
    for (uint16_t id : {uint16_t(0x3007), uint16_t(0x3008)})
        if (!pc.Has(id)) {
            const Bytes now = FileTimeNow();
            pc.Set(id, PT_SYSTIME, now.data(), now.size());
        }
    if (!pc.Has(0x300B)) {
        const Bytes key = RandomBytes(16);
        pc.Set(0x300B, PT_BINARY, key.data(), key.size());
    }
    int32_t flags = pc.I4(kIdMessageFlags);
    flags = m.attachments.empty() ? flags & ~kMsgFlagHasAttach : flags | kMsgFlagHasAttach;
    pc.SetI4(kIdMessageFlags, flags);
    // A PST subject starts with 0x0001 and the length of its prefix plus one ([MS-PST] 2.5.3.1.1).
    if (const FlatProps::Entry* subject = pc.Find(0x0037); subject && subject->type == PT_UNICODE) {
        size_t prefix = 0;
        if (const FlatProps::Entry* p = pc.Find(0x003D);
            p && p->size / 2 <= 0xFFFE && p->size <= subject->size &&
            std::equal(pc.Data(*p), pc.Data(*p) + p->size, pc.Data(*subject)))
            prefix = p->size / 2;
        Bytes v{0x01, 0x00};
        Append16(v, uint16_t(prefix + 1));
        v.insert(v.end(), pc.Data(*subject), pc.Data(*subject) + subject->size);
        pc.Set(0x0037, PT_UNICODE, v.data(), v.size());
    }

    // PidTagDisplayTo/Cc/Bcc are what Outlook computes from the recipient table; fill them when the caller did not.
    const std::pair<uint16_t, RecipientType> displays[] = {
        {0x0E04, RecipientType::To}, {0x0E03, RecipientType::Cc}, {0x0E02, RecipientType::Bcc}};
    for (auto [id, type] : displays) {
        if (pc.Has(id)) continue;
        std::string names;
        for (const Recipient& r : m.recipients) {
            if (r.props.GetLong(kPidTagRecipientType).value_or(0) != int32_t(type)) continue;
            if (!names.empty()) names += "; ";
            names += r.props.GetString(kPidTagDisplayName).value_or("");
        }
        if (!names.empty()) pc.SetString(id, names);
    }

    std::map<uint32_t, NodeForm> subs;
    // Recipient table ([MS-PST] 2.4.5.3): every recipient property is a column.
    std::vector<uint32_t> recipientTags;
    for (const auto& c : m_context.RecipientTemplate().columns) recipientTags.push_back(c.tag);
    std::vector<FlatProps> recipients;
    recipients.reserve(m.recipients.size());
    for (const Recipient& r : m.recipients) {
        PropsOf(r.props, recipients.emplace_back());
        for (const FlatProps::Entry& e : recipients.back().Entries())
            if (std::find(recipientTags.begin(), recipientTags.end(), (uint32_t(e.id) << 16) | e.type) ==
                recipientTags.end())
                recipientTags.push_back((uint32_t(e.id) << 16) | e.type);
    }
    if (recipientTags.size() > 255)
        throw StoreError(StoreErrorKind::InvalidArgument, "recipients carry more than 253 distinct properties");
    Table rt = Table::WithColumns(recipientTags);
    rt.rows.reserve(recipients.size());
    for (size_t i = 0; i < recipients.size(); ++i)
        rt.rows.push_back(RowOfFlat(rt.columns, uint32_t(i + 1), recipients[i], m_unique));
    {
        SubnodeNids tn;
        subs[kNidRecipientTableTemplate] = NodeOf(LayOutTc(rt, tn), written);
    }

    if (!m.attachments.empty()) {
        Table at = m_context.AttachmentTemplate();
        for (size_t i = 0; i < m.attachments.size(); ++i) {
            const Attachment& a = m.attachments[i];
            FlatProps apc;
            PropsOf(a.props, apc);
            std::map<uint32_t, NodeForm> asubs;
            AttachMethod method = a.Method();
            apc.SetI4(0x3705, int32_t(method));
            if (!apc.Has(0x370B)) apc.SetI4(0x370B, -1);
            uint64_t dataSize = 0;
            if (method == AttachMethod::EmbeddedMessage) {
                if (!a.embedded)
                    throw StoreError(StoreErrorKind::InvalidArgument, "embedded-message attachment without a message");
                if (!m_options.allocateNid) return false;
                Laid em;
                if (!LayOut(*a.embedded, em)) return false;
                uint32_t enid = m_options.allocateNid();
                asubs[enid] = std::move(em.node);
                written += em.written;
                Bytes obj;
                Append32(obj, enid);
                Append32(obj, uint32_t(std::min<uint64_t>(em.size, 0xFFFFFFFF)));
                apc.Set(0x3701, PT_OBJECT, obj.data(), obj.size());
                dataSize = em.size;
            } else {
                if (!a.encoded && !a.dataFile.empty() && !m_options.streamFiles) return false;
                dataSize = a.DataSize();
                if (dataSize <= kMaxHeapItem) {
                    Bytes& data = apc.Begin(0x3701, PT_BINARY);
                    a.ReadData([&](const uint8_t* p, size_t n) { data.insert(data.end(), p, p + n); });
                    apc.End();
                } else {
                    // Large data goes into its own data tree; data encoded ahead for this file's encoding keeps its
                    // blocks as they are.
                    NodeForm value;
                    const auto permuted = std::dynamic_pointer_cast<const PermutedData>(a.encoded);
                    if (permuted && m_context.CryptMethod() == kCryptPermute) {
                        value.data = EncodedTree(permuted);
                    } else if (m_options.streamFiles) {
                        value.streamed = &a;  // written while the message lives: read from where it is
                    } else {
                        Bytes data;
                        data.reserve(size_t(dataSize));
                        a.ReadData([&](const uint8_t* p, size_t n) { data.insert(data.end(), p, p + n); });
                        value.data = EncodedTree(std::move(data), m_context.CryptMethod());
                    }
                    uint32_t vnid = MakeNid(kNidLtp, 1);
                    asubs[vnid] = std::move(value);
                    written += dataSize;
                    apc.Set(0x3701, PT_BINARY, nullptr, 0, vnid);
                }
            }
            apc.SetI4(0x0E20, int32_t(std::min<uint64_t>(dataSize, 0x7FFFFFFF)));
            SubnodeNids anids(2);
            NodeForm node = NodeOf(LayOutPc(apc.Views(), anids), written);
            AddSubnodes(node, std::move(asubs));
            uint32_t anid = MakeNid(kNidAttachment, uint32_t(i + 1));
            subs[anid] = std::move(node);
            at.rows.push_back(RowOfFlat(at.columns, anid, apc, m_unique));
        }
        SubnodeNids tn;
        subs[kNidAttachmentTableTemplate] = NodeOf(LayOutTc(at, tn), written);
    }

    pc.SetI4(kIdMessageSize, 0);
    uint64_t estimate = written;
    for (const FlatProps::Entry& e : pc.Entries()) estimate += 8 + e.size;
    pc.SetI4(kIdMessageSize, int32_t(std::min<uint64_t>(estimate, 0x7FFFFFFF)));
    SubnodeNids nids(uint32_t(subs.size() + 16));
    out.node = NodeOf(LayOutPc(pc.Views(), nids), written);
    AddSubnodes(out.node, std::move(subs));
    out.size = estimate;
    out.written = written;
    return true;
}

}  // namespace

std::unique_ptr<MessageForm> MakeMessageForm(const Message& message, const std::shared_ptr<FormContext>& context,
                                             const std::vector<ColumnDesc>& contentsColumns, const FormOptions& options)
{
    MessageLayout layout(*context, options);
    MessageLayout::Laid laid;
    if (!layout.LayOut(message, laid)) return nullptr;
    auto form = std::make_unique<MessageForm>();
    form->node = std::move(laid.node);
    form->size = laid.size;
    form->written = laid.written;
    form->flags = laid.pc.I4(kIdMessageFlags);
    form->rowVersion = layout.Unique();
    form->contentsRow = RowOfFlat(contentsColumns, 0, laid.pc, std::nullopt);
    form->rowColumns.reserve(contentsColumns.size());
    for (const ColumnDesc& c : contentsColumns) form->rowColumns.push_back(c.tag);
    form->context = context;
    return form;
}

// ---------------------------------------------------------------------------------------------
// writing a form
// ---------------------------------------------------------------------------------------------
SubnodeInfo WriteNodeForm(NodeDatabase& db, NodeForm& node, uint32_t laidOutWith, uint32_t rowVersion)
{
    SubnodeMap subs;
    for (auto& [nid, child] : node.subnodes) subs[nid] = WriteNodeForm(db, child, laidOutWith, rowVersion);
    if (rowVersion != laidOutWith) {
        Bytes version;
        Append32(version, rowVersion);
        for (size_t at : node.rowVersions) node.data.Patch(at, version.data(), version.size(), db.CryptMethod());
    }
    SubnodeInfo info;
    NodeDatabase::DataWriter w(db);
    if (node.streamed)
        node.streamed->ReadData([&](const uint8_t* p, size_t n) { w.Append(p, n); });
    else if (node.data.Size())
        w.AppendEncoded(node.data.Data(), node.data.Size(), node.data.Crcs());
    info.bidData = w.Finish();
    info.bidSub = db.WriteSubnodes(subs);
    return info;
}

}  // namespace korvale::pst
