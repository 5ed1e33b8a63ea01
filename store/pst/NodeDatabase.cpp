// NDB layer of a Unicode PST: file header, allocation maps, B-trees, blocks, data and subnode trees.
#include "store/pst/NodeDatabase.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <set>

namespace korvale::pst {

namespace {
CommitStepHook g_commitStepHook = nullptr;
void CommitStepReached(CommitStep step)
{
    if (g_commitStepHook) g_commitStepHook(step);
}

NodeInfo ParseNbt(const uint8_t* e) { return DecodeNbtEntry(e).info; }
void PutNbt(uint8_t* e, uint64_t, const NodeInfo& n) { EncodeNbtEntry(e, n); }
BlockInfo ParseBbt(const uint8_t* e) { return DecodeBbtEntry(e).info; }
void PutBbt(uint8_t* e, uint64_t key, const BlockInfo& b) { EncodeBbtEntry(e, key, b); }

// rgnid of a new file ([MS-PST] 2.2.2.6).
constexpr uint32_t kInitialNidIndex[32] = {
    0x400, 0x400, 0x400, 0x4000, 0x10000, 0x400, 0x400, 0x400, 0x8000, 0x400, 0x400, 0x400, 0x400, 0x400, 0x400, 0x400,
    0x400, 0x400, 0x400, 0x400,  0x400,   0x400, 0x400, 0x400, 0x400,  0x400, 0x400, 0x400, 0x400, 0x400, 0x400, 0x400};
}  // namespace

void SetCommitStepHook(CommitStepHook hook) { g_commitStepHook = hook; }

// ---------------------------------------------------------------------------------------------
// open / create
// ---------------------------------------------------------------------------------------------
std::unique_ptr<NodeDatabase> NodeDatabase::Create(const std::string& path)
{
    std::unique_ptr<NodeDatabase> db(new NodeDatabase());
    db->m_io = std::make_unique<PstFileIo>(path, platform::PstOpenMode::CreateNew);
    db->m_map = std::make_unique<AllocationMap>(*db->m_io);
    try {
        db->InstallLoaders();
        db->InitNew();
    } catch (...) {
        db.reset();
        platform::RemovePstFile(path);  // the file this call created, never one that was there before
        throw;
    }
    return db;
}

std::unique_ptr<NodeDatabase> NodeDatabase::Open(const std::string& path, bool writable)
{
    std::unique_ptr<NodeDatabase> db(new NodeDatabase());
    db->m_writable = writable;
    db->m_io = std::make_unique<PstFileIo>(path, writable ? platform::PstOpenMode::Write : platform::PstOpenMode::Read);
    if (writable) db->m_map = std::make_unique<AllocationMap>(*db->m_io);
    db->InstallLoaders();
    db->LoadExisting();
    return db;
}

NodeDatabase::~NodeDatabase() = default;

void NodeDatabase::InitNew()
{
    uint8_t* h = m_header.data();
    Put32(h, hdr::kMagic);
    Put16(h + hdr::kMagicClientOff, hdr::kMagicClient);
    Put16(h + hdr::kVer, hdr::kVerUnicode);
    Put16(h + hdr::kVerClient, hdr::kVerClientValue);
    h[hdr::kPlatformCreate] = 1;
    h[hdr::kPlatformAccess] = 1;
    Put64(h + hdr::kBidNextP, 1);
    Put32(h + hdr::kUnique, 1);
    for (int i = 0; i < 32; ++i) Put32(h + hdr::kRgnid + 4 * i, kInitialNidIndex[i]);
    std::memset(h + hdr::kRgbFM, 0xFF, 128);
    std::memset(h + hdr::kRgbFP, 0xFF, 128);
    h[hdr::kSentinel] = 0x80;
    h[hdr::kCryptMethod] = kCryptPermute;
    Put64(h + hdr::kBidNextB, 4);
    // The reserved area up to the first AMap is zero ([MS-PST] 1.3.2.2).
    Bytes zero(kFirstAMap, 0);
    m_io->Write(0, zero.data(), zero.size());
    m_map->InitNew();
    Put64(h + hdr::kFileEof, m_map->FileEof());
    Put64(h + hdr::kAMapLast, SectionStart(m_map->Sections() - 1));
    m_uncommitted = true;
}

void NodeDatabase::LoadExisting()
{
    m_io->Read(0, m_header.data(), hdr::kSize);
    const uint8_t* h = m_header.data();
    const Header header = DecodeHeader(h);
    if (auto problem = CheckHeader(header, h)) throw StoreError(problem->kind, problem->what);
    const uint64_t eof = header.fileEof;
    if (m_io->Size() < eof) ThrowCorrupt("file is shorter than header ibFileEof " + Hex(eof));

    // A writer checks the allocation maps against what the B-trees use (and rebuilds those that differ), so maps
    // that another writer left stale or marked invalid never lead it to overwrite live data. Readers need no maps.
    const uint64_t sections = (eof - kFirstAMap) / kAMapCoverage;
    if (m_map) m_map->BeginOpen(sections);
    // Leaves are visited as they are read and then left on disk, so opening a large file does not hold it all.
    LoadTree<NodeInfo>(m_nbt, header.nbt, kPtNBT, ParseNbt, btpage::kNbtEntrySize, {});
    LoadTree<BlockInfo>(
        m_bbt, header.bbt, kPtBBT, ParseBbt, btpage::kBbtEntrySize, [&](uint64_t bid, const BlockInfo& b) {
            if (b.ib < kFirstAMap || b.ib % 64 != 0 || b.cb > kMaxBlockData || b.ib + BlockDiskSize(b.cb) > eof)
                ThrowCorrupt("block " + Hex(bid) + " at " + Hex(b.ib) + " lies outside the file");
            if (m_map) m_map->Note(b.ib, BlockDiskSize(b.cb));
        });
    if (!m_map) return;
    m_map->FinishOpen(
        [&](const std::function<void(uint64_t, uint64_t)>& used) {
            m_nbt.ForEachPage([&](const Bref& r) { used(r.ib, kPageSize); });
            m_bbt.ForEachPage([&](const Bref& r) { used(r.ib, kPageSize); });
            m_bbt.ForEach([&](uint64_t, const BlockInfo& b) { used(b.ib, BlockDiskSize(b.cb)); });
        },
        header.amapValid == hdr::kAMapValid2);
    // Maps that differ from what is in use, or that a stopped commit left marked invalid, are written at the next
    // flush.
    m_uncommitted = m_map->Stale();
}

void NodeDatabase::ReadTreePage(const Bref& ref, uint8_t ptype, size_t entrySize, std::array<uint8_t, kPageSize>& buf)
{
    const std::string where =
        std::string(ptype == kPtNBT ? "NBT" : "BBT") + " page " + Hex(ref.bid) + " at " + Hex(ref.ib);
    if (ref.ib < kFirstAMap || ref.ib % kPageSize != 0 || ref.ib + kPageSize > FileEof())
        ThrowCorrupt(where + " is outside the file or misaligned");
    m_io->Read(ref.ib, buf.data(), kPageSize);
    if (auto problems = CheckPage(buf.data(), ptype, ref.bid, ref.ib); !problems.empty())
        ThrowCorrupt(where + ": " + problems[0]);
    if (auto problem = CheckBtPageHeader(DecodeBtPageHeader(buf.data()), entrySize))
        ThrowCorrupt(where + ": " + *problem);
}

template <class V>
std::unique_ptr<typename PageTree<V>::Page> NodeDatabase::LoadPage(const Bref& ref, uint8_t ptype,
                                                                   V (*parse)(const uint8_t*), size_t entrySize,
                                                                   TreeWalk& walk, int depth,
                                                                   const EntryVisitor<V>& visit)
{
    if (depth > 16) ThrowCorrupt("B-tree deeper than 16 levels at page " + Hex(ref.ib));
    std::array<uint8_t, kPageSize> buf{};
    ReadTreePage(ref, ptype, entrySize, buf);
    auto page = std::make_unique<typename PageTree<V>::Page>();
    page->disk = ref;
    page->dirty = false;
    const BtPageHeader bt = DecodeBtPageHeader(buf.data());
    page->level = bt.cLevel;
    // A page reached twice (a loop or a shared child) is refused by the depth bound or by the key order.
    if (m_map) m_map->Note(ref.ib, kPageSize);
    for (size_t i = 0; i < bt.cEnt; ++i) {
        const uint8_t* e = buf.data() + i * bt.cbEnt;
        const uint64_t key = Get64(e);
        // Keys ascend through the whole tree, or lookups by binary search would miss entries.
        if (walk.any && key <= walk.lastKey && bt.cLevel == 0)
            ThrowCorrupt("B-tree page at " + Hex(ref.ib) + ": key " + Hex(key) + " is not above the previous key " +
                         Hex(walk.lastKey));
        if (bt.cLevel == 0) {
            walk.any = true;
            walk.lastKey = key;
            V v = parse(e);
            if (visit) visit(key, v);
            ++walk.count;
            if (depth == 0) {  // a root leaf stays in memory
                page->keys.push_back(key);
                page->values.push_back(v);
            }
        } else {
            const BtEntry child = DecodeBtEntry(e);
            page->keys.push_back(child.key);
            page->kids.push_back(LoadPage<V>(child.child, ptype, parse, entrySize, walk, depth + 1, visit));
            if (page->kids.back()->level != bt.cLevel - 1)
                ThrowCorrupt("B-tree page at " + Hex(ref.ib) + ": child level mismatch");
        }
    }
    // Below the root the page is let go once it is walked (its children are by then): opening a file holds one path
    // of its trees, and what a lookup needs later is read back.
    if (depth > 0) {
        std::vector<uint64_t>().swap(page->keys);
        page->kids.clear();
        page->resident = false;
    }
    return page;
}

template <class V>
void NodeDatabase::LoadTree(PageTree<V>& tree, const Bref& root, uint8_t ptype, V (*parse)(const uint8_t*),
                            size_t entrySize, const EntryVisitor<V>& visit)
{
    TreeWalk walk;
    tree.Root() = LoadPage<V>(root, ptype, parse, entrySize, walk, 0, visit);
    tree.SetSize(walk.count);
    tree.EvictClean();
}

template <class V>
void NodeDatabase::ReloadPage(typename PageTree<V>::Page& page, uint8_t ptype, V (*parse)(const uint8_t*),
                              size_t entrySize)
{
    std::array<uint8_t, kPageSize> buf{};
    ReadTreePage(page.disk, ptype, entrySize, buf);
    if (buf[btpage::kCLevel] != page.level)
        ThrowCorrupt("page at " + Hex(page.disk.ib) + ": level " + std::to_string(page.level) + " expected, level " +
                     std::to_string(buf[btpage::kCLevel]));
    uint8_t cEnt = buf[btpage::kCEnt];
    page.keys.clear();
    page.values.clear();
    page.kids.clear();
    page.keys.reserve(cEnt);
    if (page.level == 0) page.values.reserve(cEnt);
    for (size_t i = 0; i < cEnt; ++i) {
        if (page.level == 0) {
            const uint8_t* e = buf.data() + i * entrySize;
            page.keys.push_back(Get64(e));
            page.values.push_back(parse(e));
            continue;
        }
        const BtEntry child = DecodeBtEntry(buf.data() + i * btpage::kBtEntrySize);
        auto kid = std::make_unique<typename PageTree<V>::Page>();
        kid->level = uint8_t(page.level - 1);
        kid->disk = child.child;
        kid->dirty = false;
        kid->resident = false;
        page.keys.push_back(child.key);
        page.kids.push_back(std::move(kid));
    }
}

void NodeDatabase::InstallLoaders()
{
    m_nbt.SetLoader(
        [this](PageTree<NodeInfo>::Page& p) { ReloadPage<NodeInfo>(p, kPtNBT, ParseNbt, btpage::kNbtEntrySize); });
    m_bbt.SetLoader(
        [this](PageTree<BlockInfo>::Page& p) { ReloadPage<BlockInfo>(p, kPtBBT, ParseBbt, btpage::kBbtEntrySize); });
}

// ---------------------------------------------------------------------------------------------
// allocation ([MS-PST] 2.6.1.1)
// ---------------------------------------------------------------------------------------------
uint64_t NodeDatabase::Allocate(size_t bytes, bool page)
{
    if (!m_writable) throw StoreError(StoreErrorKind::Io, "the PST was opened read-only");
    const uint64_t ib = m_map->Allocate(bytes, page);
    // A new section grows the file at once, so what is written there reads back before the next commit.
    uint8_t* h = m_header.data();
    if (Get64(h + hdr::kFileEof) != m_map->FileEof()) {
        Put64(h + hdr::kFileEof, m_map->FileEof());
        Put64(h + hdr::kAMapLast, SectionStart(m_map->Sections() - 1));
    }
    m_uncommitted = true;
    return ib;
}

uint64_t NodeDatabase::NextPageBid()
{
    uint64_t bid = Get64(m_header.data() + hdr::kBidNextP);
    Put64(m_header.data() + hdr::kBidNextP, bid + 1);
    return bid;
}

uint32_t NodeDatabase::AllocateNid(uint8_t type)
{
    uint8_t* p = m_header.data() + hdr::kRgnid + 4 * (type & 0x1F);
    uint32_t index = Get32(p) + 1;
    if (index >= (1u << 27))
        throw StoreError(StoreErrorKind::Unsupported, "node IDs of type " + std::to_string(type) + " are exhausted");
    Put32(p, index);
    m_uncommitted = true;
    return MakeNid(type, index);
}

void NodeDatabase::ReserveNidIndex(uint8_t type, uint32_t index)
{
    uint8_t* p = m_header.data() + hdr::kRgnid + 4 * (type & 0x1F);
    if (Get32(p) < index) {
        Put32(p, index);
        m_uncommitted = true;
    }
}

void NodeDatabase::EndUndo(bool commit)
{
    m_undoActive = false;
    if (!commit) {
        for (uint64_t bid : m_undo) {
            const BlockInfo* b = m_bbt.Find(bid);
            if (!b) continue;
            m_map->Free(b->ib, BlockDiskSize(b->cb));
            m_bbt.Erase(bid);
        }
    }
    m_undo.clear();
}

// ---------------------------------------------------------------------------------------------
// blocks
// ---------------------------------------------------------------------------------------------
uint8_t* NodeDatabase::NewBlock(size_t cb, bool internal, uint64_t& bid, uint64_t& ib)
{
    if (cb > kMaxBlockData) throw std::logic_error("block payload over 8176 bytes");
    uint8_t* h = m_header.data();
    uint64_t next = Get64(h + hdr::kBidNextB);
    bid = next | (internal ? kBidInternal : 0);
    Put64(h + hdr::kBidNextB, next + 4);
    ib = Allocate(BlockDiskSize(cb), false);
    return m_io->WriteSpan(ib, BlockDiskSize(cb));
}

void NodeDatabase::BlockWritten(uint64_t bid, uint64_t ib, size_t cb)
{
    m_bbt.Insert(bid, BlockInfo{ib, uint16_t(cb), 2});
    ++m_blocksWritten;
    m_blockBytesWritten += cb;
    if (m_undoActive) m_undo.push_back(bid);
}

uint64_t NodeDatabase::WriteBlock(const uint8_t* data, size_t cb, bool internal)
{
    uint64_t bid = 0, ib = 0;
    // The block is built in place in the file's write buffer: one pass encodes, one computes the CRC.
    uint8_t* buf = NewBlock(cb, internal, bid, ib);
    // Only external (data) blocks are encoded ([MS-PST] 2.2.2.8.3.1.1).
    if (!internal && CryptMethod() == kCryptPermute)
        PermuteEncodeTo(data, buf, cb);
    else
        std::memcpy(buf, data, cb);
    std::memset(buf + cb, 0, BlockDiskSize(cb) - cb);
    SealBlock(buf, cb, bid, ib);
    BlockWritten(bid, ib, cb);
    return bid;
}

uint64_t NodeDatabase::WriteEncodedBlock(const uint8_t* encoded, size_t cb, uint32_t crc)
{
    uint64_t bid = 0, ib = 0;
    uint8_t* buf = NewBlock(cb, false, bid, ib);
    std::memcpy(buf, encoded, cb);
    std::memset(buf + cb, 0, BlockDiskSize(cb) - cb);
    SealBlock(buf, cb, bid, ib, crc);
    BlockWritten(bid, ib, cb);
    return bid;
}

Bytes NodeDatabase::ReadRawBlock(uint64_t bid, BlockInfo& info) const
{
    const BlockInfo* b = FindBlock(bid);
    if (!b) ThrowCorrupt("block " + Hex(bid) + " is not in the block B-tree");
    info = *b;
    size_t size = BlockDiskSize(b->cb);
    if (b->cb > kMaxBlockData || b->ib < kFirstAMap || b->ib + size > FileEof())
        ThrowCorrupt("block " + Hex(bid) + " at " + Hex(b->ib) + " of " + std::to_string(b->cb) +
                     " bytes lies outside the file");
    Bytes buf(size);
    m_io->Read(b->ib, buf.data(), size);
    if (auto problems = CheckBlock(buf.data(), bid, *b); !problems.empty())
        ThrowCorrupt("block " + Hex(bid) + " at " + Hex(b->ib) + ": " + problems[0]);
    buf.resize(b->cb);
    return buf;
}

Bytes NodeDatabase::ReadBlock(uint64_t bid) const
{
    BlockInfo info;
    Bytes data = ReadRawBlock(bid, info);
    if (!(bid & kBidInternal) && CryptMethod() == kCryptPermute) PermuteDecode(data.data(), data.size());
    return data;
}

void NodeDatabase::AddRef(uint64_t bid)
{
    if (!bid) return;
    BlockInfo* b = m_bbt.FindMutable(bid & ~uint64_t(1));
    if (!b) ThrowCorrupt("reference to missing block " + Hex(bid));
    if (b->cRef == 0xFFFF)
        throw StoreError(StoreErrorKind::Unsupported, "block " + Hex(bid) + " has too many references");
    ++b->cRef;
    m_uncommitted = true;
}

void NodeDatabase::FreeBlockChildren(uint64_t bid, const Bytes& d)
{
    if (d.size() >= 2 && d[0] == 1) {
        for (uint64_t child : DecodeXBlock(d.data(), d.size(), bid).bids) Release(child);
    } else if (d.size() >= 2 && d[0] == 2) {
        for (const SubnodeEntry& e : DecodeSubnodeBlock(d.data(), d.size(), bid).entries) {
            Release(e.bidData);
            Release(e.bidSub);
        }
    }
}

void NodeDatabase::Release(uint64_t bid)
{
    if (!bid) return;
    uint64_t key = bid & ~uint64_t(1);
    BlockInfo* b = m_bbt.FindMutable(key);
    if (!b) ThrowCorrupt("release of missing block " + Hex(bid));
    m_uncommitted = true;
    if (b->cRef > 2) {
        --b->cRef;
        return;
    }
    BlockInfo info = *b;
    if (bid & kBidInternal) {
        BlockInfo tmp;
        FreeBlockChildren(bid, ReadRawBlock(bid, tmp));
    }
    m_bbt.Erase(key);
    m_map->Free(info.ib, BlockDiskSize(info.cb));
}

void NodeDatabase::FreeBlockAlone(uint64_t bid)
{
    const uint64_t key = bid & ~uint64_t(1);
    const BlockInfo* b = m_bbt.Find(key);
    if (!b) ThrowCorrupt("release of missing block " + Hex(bid));
    const BlockInfo info = *b;
    m_bbt.Erase(key);
    m_map->Free(info.ib, BlockDiskSize(info.cb));
    m_uncommitted = true;
}

bool NodeDatabase::OwnsTreeAlone(uint64_t bid) const
{
    if (!(bid & kBidInternal)) return true;
    const BlockInfo* b = FindBlock(bid);
    if (!b || b->cRef != 2) return false;
    const Bytes raw = ReadBlock(bid);
    if (raw.size() >= 2 && raw[0] == 1 && raw[1] == 2) {
        for (uint64_t x : DecodeXBlock(raw.data(), raw.size(), bid).bids)
            if (const BlockInfo* xb = FindBlock(x); !xb || xb->cRef != 2) return false;
    } else if (raw.size() >= 2 && raw[0] == 2 && raw[1] == 1) {
        for (const SubnodeEntry& e : DecodeSubnodeBlock(raw.data(), raw.size(), bid).entries)
            if (const BlockInfo* sl = FindBlock(e.bidData); !sl || sl->cRef != 2) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// data trees ([MS-PST] 2.2.2.8.3.2)
// ---------------------------------------------------------------------------------------------
uint64_t NodeDatabase::WriteData(const uint8_t* data, size_t n)
{
    DataWriter w(*this);
    w.Append(data, n);
    return w.Finish();
}

uint64_t NodeDatabase::WriteDataBlocks(const std::vector<Bytes>& blocks)
{
    if (blocks.empty()) return 0;
    if (blocks.size() == 1) return WriteBlock(blocks[0].data(), blocks[0].size(), false);
    DataWriter w(*this);
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i + 1 < blocks.size() && blocks[i].size() != kMaxBlockData)
            throw std::logic_error("non-last block of a data tree must be full");
        w.Append(blocks[i].data(), blocks[i].size());
    }
    return w.Finish();
}

void NodeDatabase::DataWriter::Append(const uint8_t* data, size_t n)
{
    m_total += n;
    while (n > 0) {
        if (m_buf.empty() && n >= kMaxBlockData) {
            m_bids.push_back(m_db.WriteBlock(data, kMaxBlockData, false));
            data += kMaxBlockData;
            n -= kMaxBlockData;
            continue;
        }
        size_t take = std::min(n, kMaxBlockData - m_buf.size());
        m_buf.insert(m_buf.end(), data, data + take);
        data += take;
        n -= take;
        if (m_buf.size() == kMaxBlockData) {
            m_bids.push_back(m_db.WriteBlock(m_buf.data(), m_buf.size(), false));
            m_buf.clear();
        }
    }
}

void NodeDatabase::DataWriter::AppendEncoded(const uint8_t* encoded, size_t n, const std::vector<uint32_t>& blockCrcs)
{
    if (m_total || !m_buf.empty()) throw std::logic_error("encoded data must start a data tree");
    if (blockCrcs.size() != (n + kMaxBlockData - 1) / kMaxBlockData)
        throw std::logic_error("one CRC per block of encoded data expected");
    m_total = n;
    for (size_t i = 0; i < blockCrcs.size(); ++i) {
        const size_t off = i * kMaxBlockData;
        m_bids.push_back(m_db.WriteEncodedBlock(encoded + off, std::min(kMaxBlockData, n - off), blockCrcs[i]));
    }
}

uint64_t NodeDatabase::DataWriter::Finish()
{
    if (!m_buf.empty()) {
        m_bids.push_back(m_db.WriteBlock(m_buf.data(), m_buf.size(), false));
        m_buf.clear();
    }
    if (m_bids.empty()) return 0;
    if (m_bids.size() == 1) return m_bids[0];
    if (m_total > 0xFFFFFFFFull)
        throw StoreError(StoreErrorKind::Unsupported,
                         "a single value of " + std::to_string(m_total) + " bytes exceeds the 4 GB PST limit");
    const size_t per = kXBlockMaxEnt;
    if (m_bids.size() <= per) {
        Bytes x = EncodeXBlock(1, m_bids.data(), m_bids.size(), uint32_t(m_total));
        return m_db.WriteBlock(x.data(), x.size(), true);
    }
    if (m_bids.size() > per * per)
        throw StoreError(StoreErrorKind::Unsupported, "value too large for one PST data tree");
    std::vector<uint64_t> xbids;
    for (size_t i = 0; i < m_bids.size(); i += per) {
        size_t cnt = std::min(per, m_bids.size() - i);
        uint64_t sub = i + cnt == m_bids.size() ? m_total - uint64_t(i) * kMaxBlockData : uint64_t(cnt) * kMaxBlockData;
        Bytes x = EncodeXBlock(1, m_bids.data() + i, cnt, uint32_t(sub));
        xbids.push_back(m_db.WriteBlock(x.data(), x.size(), true));
    }
    Bytes xx = EncodeXBlock(2, xbids.data(), xbids.size(), uint32_t(m_total));
    return m_db.WriteBlock(xx.data(), xx.size(), true);
}

void NodeDatabase::ForEachDataBlock(uint64_t bid, const std::function<void(const Bytes&)>& f) const
{
    if (!bid) return;
    if (!(bid & kBidInternal)) {
        f(ReadBlock(bid));
        return;
    }
    // A tree names every block once and its sizes add up, so what a damaged tree makes us read stays within
    // the blocks the file really holds.
    std::set<uint64_t> seen;
    auto walk = [&](auto& self, uint64_t xbid, uint8_t level) -> uint64_t {
        if (!seen.insert(xbid & ~uint64_t(1)).second)
            ThrowCorrupt("data tree " + Hex(bid) + " names block " + Hex(xbid) + " twice");
        const Bytes raw = ReadBlock(xbid);
        const XBlock x = DecodeXBlock(raw.data(), raw.size(), xbid);
        if (x.level != level)
            ThrowCorrupt("internal block " + Hex(xbid) + " is not an " + (level == 1 ? "XBLOCK" : "XXBLOCK"));
        uint64_t total = 0;
        for (uint64_t child : x.bids) {
            if (level == 1) {
                if (child & kBidInternal)
                    ThrowCorrupt("XBLOCK " + Hex(xbid) + " points at internal block " + Hex(child));
                if (!seen.insert(child & ~uint64_t(1)).second)
                    ThrowCorrupt("data tree " + Hex(bid) + " names block " + Hex(child) + " twice");
                Bytes data = ReadBlock(child);
                total += data.size();
                f(data);
            } else {
                if (!(child & kBidInternal))
                    ThrowCorrupt("XXBLOCK " + Hex(xbid) + " points at data block " + Hex(child));
                total += self(self, child, 1);
            }
        }
        if (total != x.total)
            ThrowCorrupt("XBLOCK " + Hex(xbid) + ": lcbTotal " + std::to_string(x.total) + ", its blocks hold " +
                         std::to_string(total));
        return total;
    };
    const Bytes head = ReadBlock(bid);
    walk(walk, bid, DecodeXBlock(head.data(), head.size(), bid).level);
}

std::vector<uint64_t> NodeDatabase::DataTreeBlocks(uint64_t bid) const
{
    if (!bid) return {};
    if (!(bid & kBidInternal)) return {bid};
    std::vector<uint64_t> out;
    std::set<uint64_t> seen;
    auto take = [&](uint64_t child) {
        if (child & kBidInternal) ThrowCorrupt("data tree " + Hex(bid) + " names internal block " + Hex(child));
        if (!seen.insert(child).second) ThrowCorrupt("data tree " + Hex(bid) + " names block " + Hex(child) + " twice");
        out.push_back(child);
    };
    const Bytes head = ReadBlock(bid);
    const XBlock top = DecodeXBlock(head.data(), head.size(), bid);
    if (top.level == 1) {
        for (uint64_t child : top.bids) take(child);
        return out;
    }
    for (uint64_t xbid : top.bids) {
        if (!(xbid & kBidInternal)) ThrowCorrupt("XXBLOCK " + Hex(bid) + " points at data block " + Hex(xbid));
        const Bytes raw = ReadBlock(xbid);
        const XBlock x = DecodeXBlock(raw.data(), raw.size(), xbid);
        if (x.level != 1) ThrowCorrupt("internal block " + Hex(xbid) + " is not an XBLOCK");
        for (uint64_t child : x.bids) take(child);
    }
    return out;
}

uint64_t NodeDatabase::ReviseDataTree(uint64_t bid, const std::map<size_t, Bytes>& replaced,
                                      const std::vector<Bytes>& appended)
{
    if (!OwnsTreeAlone(bid)) throw std::logic_error("revision of a data tree that shares its XBLOCKs");
    const std::vector<uint64_t> old = DataTreeBlocks(bid);
    if (!replaced.empty() && replaced.rbegin()->first >= old.size())
        throw std::logic_error("replaced block beyond the end of the data tree");
    // The old tree's internal blocks, and for an XXBLOCK the children of each of its XBLOCKs, which a new XBLOCK
    // with the same children can keep.
    std::vector<uint64_t> internals;
    std::map<std::vector<uint64_t>, std::pair<uint64_t, uint32_t>> oldGroups;  // children -> XBLOCK, lcbTotal
    if (bid & kBidInternal) {
        internals.push_back(bid);
        const Bytes head = ReadBlock(bid);
        const XBlock top = DecodeXBlock(head.data(), head.size(), bid);
        if (top.level == 2) {
            for (uint64_t xbid : top.bids) {
                const Bytes raw = ReadBlock(xbid);
                const XBlock x = DecodeXBlock(raw.data(), raw.size(), xbid);
                oldGroups[x.bids] = {xbid, x.total};
                internals.push_back(xbid);
            }
        }
    }
    struct Child {
        uint64_t bid;  // 0 until a new block is written
        size_t size;
        const Bytes* data;  // a new block's payload
    };
    std::vector<Child> children;
    std::vector<uint64_t> released;
    for (size_t i = 0; i < old.size(); ++i) {
        auto it = replaced.find(i);
        if (it != replaced.end()) {
            released.push_back(old[i]);
            children.push_back({0, it->second.size(), &it->second});
            continue;
        }
        const BlockInfo* b = FindBlock(old[i]);
        if (!b) ThrowCorrupt("data tree " + Hex(bid) + " names missing block " + Hex(old[i]));
        children.push_back({old[i], b->cb, nullptr});
    }
    for (const Bytes& b : appended) children.push_back({0, b.size(), &b});
    // Checked before anything is written: a block the old tree keeps must be full when more follow it.
    for (size_t i = 0; i + 1 < children.size(); ++i) {
        if (children[i].size == kMaxBlockData) continue;
        if (!children[i].data)
            ThrowCorrupt("data tree " + Hex(bid) + ": block " + Hex(children[i].bid) + " in the middle is not full");
        throw std::logic_error("non-last block of a data tree must be full");
    }
    uint64_t total = 0;
    for (const Child& c : children) total += c.size;
    if (total > 0xFFFFFFFFull) throw StoreError(StoreErrorKind::Unsupported, "data tree over 4 GB");
    const size_t per = kXBlockMaxEnt;
    if (children.size() > per * per) throw StoreError(StoreErrorKind::Unsupported, "data tree too large");
    for (Child& c : children)
        if (c.data) c.bid = WriteBlock(c.data->data(), c.data->size(), false);

    uint64_t root = 0;
    std::vector<uint64_t> kept;  // old XBLOCKs the new tree keeps
    auto writeX = [&](size_t first, size_t count, uint32_t sum) {
        std::vector<uint64_t> bids;
        for (size_t i = first; i < first + count; ++i) bids.push_back(children[i].bid);
        if (auto it = oldGroups.find(bids); it != oldGroups.end()) {
            kept.push_back(it->second.first);
            return it->second.first;
        }
        const Bytes x = EncodeXBlock(1, bids.data(), bids.size(), sum);
        return WriteBlock(x.data(), x.size(), true);
    };
    if (children.size() == 1) {
        root = children[0].bid;
    } else if (children.size() <= per) {
        root = writeX(0, children.size(), uint32_t(total));
    } else {
        std::vector<uint64_t> xbids;
        for (size_t i = 0; i < children.size(); i += per) {
            const size_t count = std::min(per, children.size() - i);
            uint64_t sum = 0;
            for (size_t j = i; j < i + count; ++j) sum += children[j].size;
            xbids.push_back(writeX(i, count, uint32_t(sum)));
        }
        const Bytes xx = EncodeXBlock(2, xbids.data(), xbids.size(), uint32_t(total));
        root = WriteBlock(xx.data(), xx.size(), true);
    }
    for (uint64_t b : released) Release(b);
    for (uint64_t b : internals)
        if (std::find(kept.begin(), kept.end(), b) == kept.end()) FreeBlockAlone(b);
    return root;
}

Bytes NodeDatabase::ReadData(uint64_t bid) const
{
    Bytes out;
    ForEachDataBlock(bid, [&](const Bytes& b) { out.insert(out.end(), b.begin(), b.end()); });
    return out;
}

uint64_t NodeDatabase::DataSize(uint64_t bid) const
{
    if (!bid) return 0;
    if (!(bid & kBidInternal)) {
        const BlockInfo* b = FindBlock(bid);
        return b ? b->cb : 0;
    }
    const Bytes x = ReadBlock(bid);
    return DecodeXBlock(x.data(), x.size(), bid).total;
}

// ---------------------------------------------------------------------------------------------
// subnode trees ([MS-PST] 2.2.2.8.3.3)
// ---------------------------------------------------------------------------------------------
SubnodeMap NodeDatabase::ReadSubnodes(uint64_t bidSub) const
{
    SubnodeMap out;
    if (!bidSub) return out;
    const Bytes top = ReadBlock(bidSub);
    const SubnodeBlock block = DecodeSubnodeBlock(top.data(), top.size(), bidSub);
    auto take = [&](const SubnodeBlock& sl) {
        for (const SubnodeEntry& e : sl.entries) out[e.nid] = SubnodeInfo{e.bidData, e.bidSub};
    };
    if (block.level == 0) {
        take(block);
        return out;
    }
    // An SIBLOCK points at SLBLOCKs only ([MS-PST] 2.2.2.8.3.3.2), so the walk is two levels deep at most.
    for (const SubnodeEntry& e : block.entries) {
        const Bytes raw = ReadBlock(e.bidData);
        const SubnodeBlock sl = DecodeSubnodeBlock(raw.data(), raw.size(), e.bidData);
        if (sl.level != 0)
            ThrowCorrupt("SIBLOCK " + Hex(bidSub) + " points at block " + Hex(e.bidData) + ", which is not an SLBLOCK");
        take(sl);
    }
    return out;
}

uint64_t NodeDatabase::WriteSubnodes(const SubnodeMap& entries)
{
    if (entries.empty()) return 0;
    std::vector<SubnodeEntry> leaves;  // first nid and SLBLOCK bid of each leaf
    std::vector<SubnodeEntry> leaf;
    leaf.reserve(std::min(entries.size(), kSlBlockMaxEnt));
    auto it = entries.begin();
    while (it != entries.end()) {
        leaf.clear();
        for (; it != entries.end() && leaf.size() < kSlBlockMaxEnt; ++it)
            leaf.push_back(SubnodeEntry{it->first, it->second.bidData, it->second.bidSub});
        const Bytes b = EncodeSlBlock(leaf);
        leaves.push_back(SubnodeEntry{leaf.front().nid, WriteBlock(b.data(), b.size(), true), 0});
    }
    if (leaves.size() == 1) return leaves[0].bidData;
    if (leaves.size() > kSiBlockMaxEnt) throw StoreError(StoreErrorKind::Unsupported, "too many subnodes in one item");
    const Bytes si = EncodeSiBlock(leaves);
    return WriteBlock(si.data(), si.size(), true);
}

uint64_t NodeDatabase::ReviseSubnodes(uint64_t bidSub, const SubnodeMap& changed)
{
    if (!OwnsTreeAlone(bidSub)) throw std::logic_error("revision of a subnode tree that shares its blocks");
    SubnodeMap all = ReadSubnodes(bidSub);
    std::vector<uint64_t> internals;
    if (bidSub) {
        internals.push_back(bidSub);
        const Bytes top = ReadBlock(bidSub);
        const SubnodeBlock block = DecodeSubnodeBlock(top.data(), top.size(), bidSub);
        if (block.level == 1)
            for (const SubnodeEntry& e : block.entries) internals.push_back(e.bidData);
    }
    for (const auto& [nid, info] : changed) all[nid] = info;
    const uint64_t root = WriteSubnodes(all);
    for (uint64_t b : internals) FreeBlockAlone(b);
    return root;
}

// ---------------------------------------------------------------------------------------------
// nodes
// ---------------------------------------------------------------------------------------------
std::optional<NodeInfo> NodeDatabase::FindNode(uint32_t nid) const
{
    const NodeInfo* n = m_nbt.Find(nid);
    if (!n) return std::nullopt;
    return *n;
}

void NodeDatabase::PutNode(const NodeInfo& info)
{
    m_uncommitted = true;
    if (NodeInfo* old = m_nbt.FindMutable(info.nid)) {
        NodeInfo prev = *old;
        *old = info;
        Release(prev.bidData);
        Release(prev.bidSub);
        return;
    }
    m_nbt.Insert(info.nid, info);
}

void NodeDatabase::PutRevisedNode(const NodeInfo& info)
{
    NodeInfo* old = m_nbt.FindMutable(info.nid);
    if (!old) throw std::logic_error("revised node " + Hex(info.nid) + " does not exist");
    *old = info;
    m_uncommitted = true;
}

void NodeDatabase::DeleteNode(uint32_t nid)
{
    const NodeInfo* n = m_nbt.Find(nid);
    if (!n) return;
    NodeInfo prev = *n;
    m_uncommitted = true;
    m_nbt.Erase(nid);
    Release(prev.bidData);
    Release(prev.bidSub);
}

// ---------------------------------------------------------------------------------------------
// flush
// ---------------------------------------------------------------------------------------------
void NodeDatabase::WritePage(uint64_t ib, uint8_t ptype, uint64_t bid, uint8_t* page)
{
    SealPage(page, ptype, bid, ib);
    m_io->Write(ib, page, kPageSize);
}

template <class V>
Bref NodeDatabase::WriteTree(typename PageTree<V>::Page* p, uint8_t ptype, void (*put)(uint8_t*, uint64_t, const V&),
                             size_t entrySize, size_t maxLeaf)
{
    std::array<uint8_t, kPageSize> buf{};
    if (p->level > 0) {
        for (size_t i = 0; i < p->kids.size(); ++i) {
            if (!p->kids[i]->dirty) continue;
            WriteTree<V>(p->kids[i].get(), ptype, put, entrySize, maxLeaf);
            p->dirty = true;
        }
    }
    if (!p->dirty) return p->disk;
    if (p->disk.ib) m_map->Free(p->disk.ib, kPageSize);
    size_t n = p->keys.size();
    if (p->level == 0) {
        for (size_t i = 0; i < n; ++i) put(buf.data() + i * entrySize, p->keys[i], p->values[i]);
    } else {
        for (size_t i = 0; i < n; ++i)
            EncodeBtEntry(buf.data() + i * btpage::kBtEntrySize,
                          BtEntry{p->kids[i]->keys.empty() ? p->keys[i] : p->kids[i]->keys[0], p->kids[i]->disk});
    }
    buf[btpage::kCEnt] = uint8_t(n);
    buf[btpage::kCEntMax] = uint8_t(p->level == 0 ? maxLeaf : btpage::kMaxBt);
    buf[btpage::kCbEnt] = uint8_t(p->level == 0 ? entrySize : btpage::kBtEntrySize);
    buf[btpage::kCLevel] = p->level;
    uint64_t ib = Allocate(kPageSize, true);
    uint64_t bid = NextPageBid();
    WritePage(ib, ptype, bid, buf.data());
    p->disk = Bref{bid, ib};
    p->dirty = false;
    return p->disk;
}

void NodeDatabase::Flush()
{
    if (!m_writable || !m_uncommitted) return;
    uint8_t* h = m_header.data();
    Bref nbt = WriteTree<NodeInfo>(m_nbt.Root().get(), kPtNBT, PutNbt, btpage::kNbtEntrySize, btpage::kMaxNbt);
    Bref bbt = WriteTree<BlockInfo>(m_bbt.Root().get(), kPtBBT, PutBbt, btpage::kBbtEntrySize, btpage::kMaxBbt);
    for (auto* discarded : {&m_nbt.Discarded(), &m_bbt.Discarded()}) {
        for (const Bref& r : *discarded)
            if (r.ib) m_map->Free(r.ib, kPageSize);
        discarded->clear();
    }
    uint64_t eof = FileEof();
    if (m_io->Size() < eof) {
        uint8_t zero = 0;
        m_io->Write(eof - 1, &zero, 1);
    }
    m_io->Sync();
    CommitStepReached(CommitStep::PagesWritten);

    auto writeHeader = [&](uint8_t amapValid) {
        Put32(h + hdr::kUnique, Get32(h + hdr::kUnique) + 1);
        Put64(h + hdr::kBrefNbt, nbt.bid);
        Put64(h + hdr::kBrefNbt + 8, nbt.ib);
        Put64(h + hdr::kBrefBbt, bbt.bid);
        Put64(h + hdr::kBrefBbt + 8, bbt.ib);
        Put64(h + hdr::kPMapFree, 0);
        h[hdr::kAMapValid] = amapValid;
        Put64(h + hdr::kAMapFree, m_map->FreeBytes());
        SealHeader(h);
        m_io->Write(0, h, hdr::kSize);
        m_io->Sync();
    };
    // The new trees are on disk; announce them with the maps marked invalid, update the maps, then mark
    // them valid. A stop at any point leaves either the old state or the new one ([MS-PST] 2.6.1.3.7).
    writeHeader(0);
    CommitStepReached(CommitStep::HeaderMapsInvalid);
    m_map->ApplyFrees();
    m_map->WritePages(Get64(m_header.data() + hdr::kBidNextP));
    m_io->Sync();
    CommitStepReached(CommitStep::MapsWritten);
    writeHeader(hdr::kAMapValid2);
    m_uncommitted = false;
    // Every page is on disk now; leaves beyond a working set are dropped from memory and read back on demand.
    if (m_nbt.ResidentLeaves() > m_leafCacheLimit) m_nbt.EvictClean();
    if (m_bbt.ResidentLeaves() > m_leafCacheLimit) m_bbt.EvictClean();
    CommitStepReached(CommitStep::Committed);
}

}  // namespace korvale::pst
