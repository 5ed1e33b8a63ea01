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

// Variable-size multi-valued encoding of a PC/TC value ([MS-PST] 2.3.3.4.2).
Bytes MvVariable(const std::vector<Bytes>& items)
{
    Bytes out;
    Append32(out, uint32_t(items.size()));
    uint32_t off = uint32_t(4 + 4 * items.size());
    for (const auto& i : items) {
        Append32(out, off);
        off += uint32_t(i.size());
    }
    for (const auto& i : items) out.insert(out.end(), i.begin(), i.end());
    return out;
}

}  // namespace

RawProp RawI4(int32_t v)
{
    Bytes b;
    Append32(b, uint32_t(v));
    return RawProp{PT_LONG, b};
}

RawProp RawBool(bool v) { return RawProp{PT_BOOLEAN, Bytes{uint8_t(v ? 1 : 0)}}; }

Bytes PstString(const std::string& s)
{
    Bytes b = Utf8ToUtf16Le(s);
    for (size_t i = 0; i + 1 < b.size(); i += 2)
        if (b[i] == 0 && b[i + 1] == 0) b[i] = 0xFD, b[i + 1] = 0xFF;
    return b;
}

RawProp RawStr(const std::string& s) { return RawProp{PT_UNICODE, PstString(s)}; }
RawProp RawBin(Bytes b) { return RawProp{PT_BINARY, std::move(b)}; }

int32_t RawI4Of(const RawPropMap& pc, uint16_t id)
{
    auto it = pc.find(id);
    return it != pc.end() && it->second.value.size() >= 4 ? int32_t(Get32(it->second.value.data())) : 0;
}

RawProp ToRaw(const PropValue& v)
{
    RawProp r{StoredType(v.Type()), {}};
    Bytes& b = r.value;
    switch (v.Type()) {
        case PT_SHORT: Append16(b, uint16_t(v.AsShort())); break;
        case PT_LONG: Append32(b, uint32_t(v.AsLong())); break;
        case PT_DOUBLE: Append64(b, std::bit_cast<uint64_t>(v.AsDouble())); break;
        case PT_BOOLEAN: b.push_back(v.AsBool() ? 1 : 0); break;
        case PT_I8: Append64(b, uint64_t(v.AsI8())); break;
        case PT_SYSTIME: Append64(b, v.AsTime().ticks); break;
        case PT_UNICODE: b = PstString(v.AsString()); break;
        case PT_BINARY: b = v.AsBinary(); break;
        case PT_CLSID: {
            auto g = v.AsClsid().ToBytes();
            b.assign(g.begin(), g.end());
            break;
        }
        case PT_MV_LONG:
            for (int32_t x : v.AsMvLong()) Append32(b, uint32_t(x));
            break;
        case PT_MV_UNICODE: {
            std::vector<Bytes> items;
            for (const auto& s : v.AsMvString()) items.push_back(PstString(s));
            b = MvVariable(items);
            break;
        }
        case PT_MV_BINARY: b = MvVariable(v.AsMvBinary()); break;
        default:
            throw StoreError(StoreErrorKind::InvalidArgument,
                             "property type " + Hex(v.Type()) + " cannot be written to a PST");
    }
    return r;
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
TableRow RowOfProps(const std::vector<ColumnDesc>& columns, uint32_t rowId, const RawPropMap& pc,
                    std::optional<uint32_t> unique)
{
    TableRow row;
    row.rowId = rowId;
    row.cells.reserve(columns.size());
    for (const ColumnDesc& c : columns) {
        if (c.tag == kTagRowId) continue;
        if (c.tag == kTagRowVer) {
            if (!unique) continue;
            Bytes v;
            Append32(v, *unique);
            row.cells[c.tag] = v;
            continue;
        }
        auto it = pc.find(uint16_t(c.tag >> 16));
        if (it != pc.end() && it->second.type == uint16_t(c.tag) && !it->second.storedNid)
            row.cells[c.tag] = it->second.value;
    }
    return row;
}

namespace {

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
        RawPropMap pc;
    };

    // False when the options leave the message to the store.
    bool LayOut(const Message& m, Laid& out);

private:
    RawPropMap PropsOf(const PropertyBag& bag)
    {
        RawPropMap pc;
        for (const auto& [id, v] : bag.Tagged()) pc[id] = ToRaw(v);
        for (const auto& [prop, v] : bag.Named()) pc[m_context.NamedId(prop)] = ToRaw(v);
        return pc;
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
            node.subnodes.emplace_back(nid, std::move(value));
        }
        return node;
    }
    // The subnodes of a node: those of its own layout, and the ones the message gives it (tables, attachments).
    static void AddSubnodes(NodeForm& node, std::map<uint32_t, NodeForm>&& more)
    {
        for (auto& kv : node.subnodes) more.emplace(kv.first, std::move(kv.second));
        node.subnodes.clear();
        node.subnodes.reserve(more.size());
        for (auto& kv : more) node.subnodes.emplace_back(kv.first, std::move(kv.second));
    }

    FormContext& m_context;
    const FormOptions& m_options;
    const uint32_t m_unique;
};

bool MessageLayout::LayOut(const Message& m, Laid& out)
{
    uint64_t written = 0;
    RawPropMap pc = PropsOf(m.props);
    if (!pc.count(0x001A)) pc[0x001A] = RawStr("IPM.Note");
    if (!pc.count(kIdMessageFlags)) pc[kIdMessageFlags] = RawI4(kMsgFlagRead);
    if (!pc.count(0x0E17)) pc[0x0E17] = RawI4(0);
    if (!pc.count(0x3007)) pc[0x3007] = RawProp{PT_SYSTIME, FileTimeNow()};
    if (!pc.count(0x3008)) pc[0x3008] = RawProp{PT_SYSTIME, FileTimeNow()};
    if (!pc.count(0x300B)) pc[0x300B] = RawBin(RandomBytes(16));
    int32_t flags = RawI4Of(pc, kIdMessageFlags);
    flags = m.attachments.empty() ? flags & ~kMsgFlagHasAttach : flags | kMsgFlagHasAttach;
    pc[kIdMessageFlags] = RawI4(flags);
    // A PST subject starts with 0x0001 and the length of its prefix plus one ([MS-PST] 2.5.3.1.1).
    if (auto it = pc.find(0x0037); it != pc.end() && it->second.type == PT_UNICODE) {
        size_t prefix = 0;
        if (auto p = pc.find(0x003D);
            p != pc.end() && p->second.value.size() / 2 <= 0xFFFE &&
            p->second.value.size() <= it->second.value.size() &&
            std::equal(p->second.value.begin(), p->second.value.end(), it->second.value.begin()))
            prefix = p->second.value.size() / 2;
        Bytes v{0x01, 0x00};
        Append16(v, uint16_t(prefix + 1));
        v.insert(v.end(), it->second.value.begin(), it->second.value.end());
        it->second.value = std::move(v);
    }

    // PidTagDisplayTo/Cc/Bcc are what Outlook computes from the recipient table; fill them when the caller did not.
    const std::pair<uint16_t, RecipientType> displays[] = {
        {0x0E04, RecipientType::To}, {0x0E03, RecipientType::Cc}, {0x0E02, RecipientType::Bcc}};
    for (auto [id, type] : displays) {
        if (pc.count(id)) continue;
        std::string names;
        for (const Recipient& r : m.recipients) {
            if (r.props.GetLong(kPidTagRecipientType).value_or(0) != int32_t(type)) continue;
            if (!names.empty()) names += "; ";
            names += r.props.GetString(kPidTagDisplayName).value_or("");
        }
        if (!names.empty()) pc[id] = RawStr(names);
    }

    std::map<uint32_t, NodeForm> subs;
    // Recipient table ([MS-PST] 2.4.5.3): every recipient property is a column.
    std::vector<uint32_t> recipientTags;
    for (const auto& c : m_context.RecipientTemplate().columns) recipientTags.push_back(c.tag);
    std::vector<RawPropMap> recipients;
    for (const Recipient& r : m.recipients) {
        recipients.push_back(PropsOf(r.props));
        for (const auto& [id, p] : recipients.back())
            if (std::find(recipientTags.begin(), recipientTags.end(), (uint32_t(id) << 16) | p.type) ==
                recipientTags.end())
                recipientTags.push_back((uint32_t(id) << 16) | p.type);
    }
    if (recipientTags.size() > 255)
        throw StoreError(StoreErrorKind::InvalidArgument, "recipients carry more than 253 distinct properties");
    Table rt = Table::WithColumns(recipientTags);
    for (size_t i = 0; i < recipients.size(); ++i)
        rt.rows.push_back(RowOfProps(rt.columns, uint32_t(i + 1), recipients[i], m_unique));
    {
        SubnodeNids tn;
        subs[kNidRecipientTableTemplate] = NodeOf(LayOutTc(rt, tn), written);
    }

    if (!m.attachments.empty()) {
        Table at = m_context.AttachmentTemplate();
        for (size_t i = 0; i < m.attachments.size(); ++i) {
            const Attachment& a = m.attachments[i];
            RawPropMap apc = PropsOf(a.props);
            std::map<uint32_t, NodeForm> asubs;
            AttachMethod method = a.Method();
            apc[0x3705] = RawI4(int32_t(method));
            if (!apc.count(0x370B)) apc[0x370B] = RawI4(-1);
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
                apc.erase(0x3701);
                apc[0x3701] = RawProp{PT_OBJECT, obj};
                dataSize = em.size;
            } else {
                if (!a.encoded && !a.dataFile.empty() && !m_options.streamFiles) return false;
                dataSize = a.DataSize();
                if (dataSize <= kMaxHeapItem) {
                    Bytes data;
                    a.ReadData([&](const uint8_t* p, size_t n) { data.insert(data.end(), p, p + n); });
                    apc[0x3701] = RawProp{PT_BINARY, data};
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
                    apc[0x3701] = RawProp{PT_BINARY, {}, vnid};
                }
            }
            apc[0x0E20] = RawI4(int32_t(std::min<uint64_t>(dataSize, 0x7FFFFFFF)));
            SubnodeNids anids(2);
            NodeForm node = NodeOf(LayOutPc(apc, anids), written);
            AddSubnodes(node, std::move(asubs));
            uint32_t anid = MakeNid(kNidAttachment, uint32_t(i + 1));
            subs[anid] = std::move(node);
            at.rows.push_back(RowOfProps(at.columns, anid, apc, m_unique));
        }
        SubnodeNids tn;
        subs[kNidAttachmentTableTemplate] = NodeOf(LayOutTc(at, tn), written);
    }

    pc[kIdMessageSize] = RawI4(0);
    uint64_t estimate = written;
    for (const auto& [id, p] : pc) estimate += 8 + p.value.size();
    pc[kIdMessageSize] = RawI4(int32_t(std::min<uint64_t>(estimate, 0x7FFFFFFF)));
    SubnodeNids nids(uint32_t(subs.size() + 16));
    out.node = NodeOf(LayOutPc(pc, nids), written);
    AddSubnodes(out.node, std::move(subs));
    out.size = estimate;
    out.written = written;
    out.pc = std::move(pc);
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
    form->flags = RawI4Of(laid.pc, kIdMessageFlags);
    form->rowVersion = layout.Unique();
    form->contentsRow = RowOfProps(contentsColumns, 0, laid.pc, std::nullopt);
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
