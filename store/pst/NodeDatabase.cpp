// NDB layer of a Unicode PST: file header, allocation maps, B-trees, blocks, data and subnode trees.
#include "store/pst/NodeDatabase.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace korvale::pst {

// ---------------------------------------------------------------------------------------------
// PstFileIo
// ---------------------------------------------------------------------------------------------
namespace {
int Seek64(std::FILE* f, uint64_t off)
{
#ifdef _WIN32
    return _fseeki64(f, static_cast<long long>(off), SEEK_SET);
#else
    return fseeko(f, static_cast<off_t>(off), SEEK_SET);
#endif
}
uint64_t Tell64(std::FILE* f)
{
#ifdef _WIN32
    return static_cast<uint64_t>(_ftelli64(f));
#else
    return static_cast<uint64_t>(ftello(f));
#endif
}
// Waits until the file's data is on the device, so a commit survives a power loss and its steps reach
// the disk in order.
int SyncToDevice(std::FILE* f)
{
#ifdef _WIN32
    return _commit(_fileno(f));
#else
    return fsync(fileno(f));
#endif
}
[[noreturn]] void ThrowIo(const std::string& what) { throw StoreError(StoreErrorKind::Io, what); }

CommitStepHook g_commitStepHook = nullptr;
void CommitStepReached(CommitStep step)
{
    if (g_commitStepHook) g_commitStepHook(step);
}
}  // namespace

void SetCommitStepHook(CommitStepHook hook) { g_commitStepHook = hook; }

PstFileIo::PstFileIo(const std::string& path, platform::PstOpenMode mode) : m_path(path)
{
    m_file = platform::OpenPstFile(path, mode);
    std::setvbuf(m_file, nullptr, _IOFBF, 1 << 20);
}

void PstFileIo::Rename(const std::string& to)
{
    platform::RenamePstFile(m_file, m_path, to);
    m_path = to;
}

PstFileIo::~PstFileIo()
{
    if (!m_file) return;
    try {
        if (m_failure.empty()) FlushGathered();
    } catch (const StoreError&) {
        // Nothing written since the last commit is referenced by the header on disk, so it may be lost here.
    }
    std::fclose(m_file);
}

void PstFileIo::Fail(const std::string& what)
{
    if (m_failure.empty()) m_failure = what;
    m_pos = UINT64_MAX;
    ThrowIo(what);
}

void PstFileIo::ThrowIfFailed() const
{
    if (!m_failure.empty()) ThrowIo(m_path + ": the file takes no more writes after an earlier error (" + m_failure + ")");
}

void PstFileIo::SeekTo(uint64_t off)
{
    if (m_pos == off) return;
    // A seek first writes out what the C library buffered, so its failure can be a failed write.
    if (Seek64(m_file, off) != 0) Fail(m_path + ": seek to " + Hex(off) + " failed: " + std::strerror(errno));
    m_pos = off;
}

void PstFileIo::Read(uint64_t off, uint8_t* buf, size_t n)
{
    if (m_gatherLen && off < m_gatherOff + m_gatherLen && m_gatherOff < off + n) FlushGathered();
    if (m_lastWrite) {
        if (std::fflush(m_file) != 0) Fail(m_path + ": write failed: " + std::strerror(errno));
        m_pos = UINT64_MAX;
        m_lastWrite = false;
    }
#ifndef _WIN32
    // Reads are scattered (B-tree leaves, blocks of one item): read just what is asked for rather than let the
    // stream fill its whole buffer after every seek.
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::pread(fileno(m_file), buf + got, n - got, static_cast<off_t>(off + got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += size_t(r);
    }
#else
    SeekTo(off);
    size_t got = std::fread(buf, 1, n, m_file);
    m_pos = UINT64_MAX;
#endif
    if (got != n) ThrowCorrupt(m_path + ": short read of " + std::to_string(n) + " bytes at " + Hex(off));
#ifdef _WIN32
    m_pos = off + n;
#endif
}

void PstFileIo::WriteOut(uint64_t off, const uint8_t* buf, size_t n)
{
    ThrowIfFailed();
    if (!m_lastWrite) { m_pos = UINT64_MAX; m_lastWrite = true; }
    SeekTo(off);
    if (std::fwrite(buf, 1, n, m_file) != n)
        Fail(m_path + ": write of " + std::to_string(n) + " bytes at " + Hex(off) + " failed: " + std::strerror(errno));
    m_pos = off + n;
}

void PstFileIo::FlushGathered()
{
    if (!m_gatherLen) return;
    size_t n = m_gatherLen;
    m_gatherLen = 0;
    WriteOut(m_gatherOff, m_gather.data(), n);
}

uint8_t* PstFileIo::WriteSpan(uint64_t off, size_t n)
{
    ThrowIfFailed();
    if (n > kGatherSize) throw std::logic_error("write span larger than the gather buffer");
    if (m_gather.empty()) m_gather.resize(kGatherSize);
    if (!m_gatherLen || off != m_gatherOff + m_gatherLen || m_gatherLen + n > kGatherSize) {
        FlushGathered();
        m_gatherOff = off;
    }
    uint8_t* p = m_gather.data() + m_gatherLen;
    m_gatherLen += n;
    return p;
}

void PstFileIo::Write(uint64_t off, const uint8_t* buf, size_t n)
{
    if (n > kGatherSize) {
        FlushGathered();
        WriteOut(off, buf, n);
        return;
    }
    std::memcpy(WriteSpan(off, n), buf, n);
}

uint64_t PstFileIo::Size()
{
    FlushGathered();
    if (std::fflush(m_file) != 0) Fail(m_path + ": write failed: " + std::strerror(errno));
    if (std::fseek(m_file, 0, SEEK_END) != 0) ThrowIo(m_path + ": seek failed");
    m_pos = UINT64_MAX;
    return Tell64(m_file);
}

void PstFileIo::Sync()
{
    ThrowIfFailed();
    FlushGathered();
    if (std::fflush(m_file) != 0) Fail(m_path + ": write failed: " + std::strerror(errno));
    if (SyncToDevice(m_file) != 0) Fail(m_path + ": sync failed: " + std::strerror(errno));
}

// ---------------------------------------------------------------------------------------------
// PageTree
// ---------------------------------------------------------------------------------------------
namespace {
size_t ChildIndex(const std::vector<uint64_t>& keys, uint64_t key)
{
    auto it = std::upper_bound(keys.begin(), keys.end(), key);
    return it == keys.begin() ? 0 : size_t(it - keys.begin()) - 1;
}
}  // namespace

template <class V>
const V* PageTree<V>::Find(uint64_t key) const
{
    const Page* p = m_root.get();
    while (p->level > 0) {
        if (p->kids.empty() || key < p->keys[0]) return nullptr;
        p = p->kids[ChildIndex(p->keys, key)].get();
    }
    Touch(p);
    auto it = std::lower_bound(p->keys.begin(), p->keys.end(), key);
    if (it == p->keys.end() || *it != key) return nullptr;
    return &p->values[size_t(it - p->keys.begin())];
}

template <class V>
void PageTree<V>::Touch(const Page* p) const
{
    if (p->resident) return;
    if (!m_load) throw std::logic_error("evicted B-tree page without a loader");
    Page* q = const_cast<Page*>(p);  // entries are a cache of the page on disk; reading them back is not a change
    m_load(*q);
    q->resident = true;
    ++m_resident;
}

template <class V>
void PageTree<V>::Evict(Page* p) const
{
    if (!p->resident || p->dirty || !p->disk.ib || p->level != 0 || p == m_root.get()) return;
    std::vector<uint64_t>().swap(p->keys);
    std::vector<V>().swap(p->values);
    p->resident = false;
    if (m_resident) --m_resident;
}

template <class V>
void PageTree<V>::EvictBelow(Page* p)
{
    for (auto& k : p->kids) {
        if (k->level > 0) {
            EvictBelow(k.get());
            continue;
        }
        Evict(k.get());
        if (k->resident) ++m_resident;
    }
}

template <class V>
void PageTree<V>::EvictClean()
{
    if (!m_load) return;
    m_resident = 0;
    EvictBelow(m_root.get());
}

template <class V>
V* PageTree<V>::FindMutable(uint64_t key)
{
    // Callers change the value in place, so every page on the path must be rewritten.
    Page* p = m_root.get();
    std::vector<Page*> path;
    while (p->level > 0) {
        if (p->kids.empty() || key < p->keys[0]) return nullptr;
        path.push_back(p);
        p = p->kids[ChildIndex(p->keys, key)].get();
    }
    Touch(p);
    auto it = std::lower_bound(p->keys.begin(), p->keys.end(), key);
    if (it == p->keys.end() || *it != key) return nullptr;
    for (Page* q : path) q->dirty = true;
    p->dirty = true;
    return &p->values[size_t(it - p->keys.begin())];
}

template <class V>
std::unique_ptr<typename PageTree<V>::Page> PageTree<V>::InsertAt(Page* p, uint64_t key, const V& v, bool& added)
{
    Touch(p);
    p->dirty = true;
    size_t maxEntries = p->level == 0 ? m_maxLeaf : btpage::kMaxBt;
    size_t pos;
    if (p->level == 0) {
        auto it = std::lower_bound(p->keys.begin(), p->keys.end(), key);
        pos = size_t(it - p->keys.begin());
        if (it != p->keys.end() && *it == key) {
            p->values[pos] = v;
            added = false;
            return nullptr;
        }
        p->keys.insert(it, key);
        p->values.insert(p->values.begin() + pos, v);
        added = true;
    } else {
        pos = ChildIndex(p->keys, key);
        auto sib = InsertAt(p->kids[pos].get(), key, v, added);
        p->keys[pos] = p->kids[pos]->keys[0];
        if (sib) {
            p->keys.insert(p->keys.begin() + pos + 1, sib->keys[0]);
            p->kids.insert(p->kids.begin() + pos + 1, std::move(sib));
            ++pos;
        }
    }
    if (p->keys.size() <= maxEntries) return nullptr;
    // Appends (ever-growing BIDs and NIDs) keep the left page full; other inserts split in half.
    size_t cut = pos == p->keys.size() - 1 ? maxEntries : p->keys.size() / 2;
    auto right = std::make_unique<Page>();
    right->level = p->level;
    if (p->level == 0) ++m_resident;
    right->keys.assign(p->keys.begin() + cut, p->keys.end());
    p->keys.resize(cut);
    if (p->level == 0) {
        right->values.assign(p->values.begin() + cut, p->values.end());
        p->values.resize(cut);
    } else {
        for (size_t i = cut; i < p->kids.size(); ++i) right->kids.push_back(std::move(p->kids[i]));
        p->kids.resize(cut);
    }
    return right;
}

template <class V>
void PageTree<V>::Insert(uint64_t key, const V& v)
{
    bool added = false;
    auto sib = InsertAt(m_root.get(), key, v, added);
    if (sib) {
        auto root = std::make_unique<Page>();
        root->level = uint8_t(m_root->level + 1);
        root->keys = {m_root->keys[0], sib->keys[0]};
        root->kids.push_back(std::move(m_root));
        root->kids.push_back(std::move(sib));
        m_root = std::move(root);
    }
    if (added) ++m_size;
}

template <class V>
bool PageTree<V>::EraseAt(Page* p, uint64_t key)
{
    if (p->level == 0) {
        Touch(p);
        auto it = std::lower_bound(p->keys.begin(), p->keys.end(), key);
        if (it == p->keys.end() || *it != key) return false;
        size_t pos = size_t(it - p->keys.begin());
        p->keys.erase(it);
        p->values.erase(p->values.begin() + pos);
        p->dirty = true;
        return true;
    }
    if (p->kids.empty() || key < p->keys[0]) return false;
    size_t pos = ChildIndex(p->keys, key);
    if (!EraseAt(p->kids[pos].get(), key)) return false;
    p->dirty = true;
    if (p->kids[pos]->keys.empty()) {
        if (p->kids[pos]->level == 0 && m_resident) --m_resident;
        m_discarded.push_back(p->kids[pos]->disk);
        p->kids.erase(p->kids.begin() + pos);
        p->keys.erase(p->keys.begin() + pos);
    } else {
        p->keys[pos] = p->kids[pos]->keys[0];
    }
    return true;
}

template <class V>
bool PageTree<V>::Erase(uint64_t key)
{
    if (!EraseAt(m_root.get(), key)) return false;
    --m_size;
    if (m_root->level > 0 && m_root->kids.empty()) {
        m_discarded.push_back(m_root->disk);
        m_root = std::make_unique<Page>();
    }
    return true;
}

template class PageTree<NodeInfo>;
template class PageTree<BlockInfo>;

// ---------------------------------------------------------------------------------------------
// entry codecs
// ---------------------------------------------------------------------------------------------
namespace {
NodeInfo ParseNbt(const uint8_t* e)
{
    return NodeInfo{uint32_t(Get64(e)), Get64(e + 8), Get64(e + 16), Get32(e + 24)};
}
void PutNbt(uint8_t* e, uint64_t key, const NodeInfo& n)
{
    Put64(e, key);
    Put64(e + 8, n.bidData);
    Put64(e + 16, n.bidSub);
    Put32(e + 24, n.nidParent);
    Put32(e + 28, 0);
}
BlockInfo ParseBbt(const uint8_t* e) { return BlockInfo{Get64(e + 8), Get16(e + 16), Get16(e + 18)}; }
void PutBbt(uint8_t* e, uint64_t key, const BlockInfo& b)
{
    Put64(e, key);
    Put64(e + 8, b.ib);
    Put16(e + 16, b.cb);
    Put16(e + 18, b.cRef);
    Put32(e + 20, 0);
}
constexpr uint32_t kInitialNidIndex[32] = {
    0x400, 0x400, 0x400, 0x4000, 0x10000, 0x400, 0x400, 0x400, 0x8000, 0x400, 0x400, 0x400, 0x400, 0x400, 0x400, 0x400,
    0x400, 0x400, 0x400, 0x400, 0x400, 0x400, 0x400, 0x400, 0x400, 0x400, 0x400, 0x400, 0x400, 0x400, 0x400, 0x400};
}  // namespace

// ---------------------------------------------------------------------------------------------
// open / create
// ---------------------------------------------------------------------------------------------
std::unique_ptr<NodeDatabase> NodeDatabase::Create(const std::string& path)
{
    std::unique_ptr<NodeDatabase> db(new NodeDatabase());
    db->m_io = std::make_unique<PstFileIo>(path, platform::PstOpenMode::CreateNew);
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
    Put64(h + hdr::kFileEof, kFirstAMap);
    std::memset(h + hdr::kRgbFM, 0xFF, 128);
    std::memset(h + hdr::kRgbFP, 0xFF, 128);
    h[hdr::kSentinel] = 0x80;
    h[hdr::kCryptMethod] = kCryptPermute;
    Put64(h + hdr::kBidNextB, 4);
    // The reserved area up to the first AMap is zero ([MS-PST] 1.3.2.2).
    Bytes zero(kFirstAMap, 0);
    m_io->Write(0, zero.data(), zero.size());
    AddSection();
}

void NodeDatabase::LoadExisting()
{
    m_io->Read(0, m_header.data(), hdr::kSize);
    const uint8_t* h = m_header.data();
    if (Get32(h) != hdr::kMagic) ThrowCorrupt("not a PST file: header magic " + Hex(Get32(h)) + ", expected 0x4e444221");
    uint16_t ver = Get16(h + hdr::kVer);
    if (ver == 14 || ver == 15)
        throw StoreError(StoreErrorKind::Unsupported, "ANSI PST files (Outlook 97-2002 format) are not supported; only Unicode PST files can be opened");
    if (ver < 23 || ver > 37 || ver == 36)
        throw StoreError(StoreErrorKind::Unsupported, "unsupported PST format version " + std::to_string(ver));
    if (Get16(h + hdr::kMagicClientOff) != hdr::kMagicClient)
        throw StoreError(StoreErrorKind::Unsupported, "file is an OST or address book, not a PST (client magic " +
                                                        Hex(Get16(h + hdr::kMagicClientOff)) + ")");
    uint32_t crcPartial = Crc32(h + 8, 471), crcFull = Crc32(h + 8, 516);
    if (crcPartial != Get32(h + hdr::kCrcPartial) || crcFull != Get32(h + hdr::kCrcFull))
        ThrowCorrupt("header CRC mismatch: found " + Hex(Get32(h + hdr::kCrcFull)) + ", computed " + Hex(crcFull));
    uint8_t crypt = h[hdr::kCryptMethod];
    if (crypt != kCryptNone && crypt != kCryptPermute)
        throw StoreError(StoreErrorKind::Unsupported, "PST encryption method " + std::to_string(crypt) +
                                                        " is not supported (only none and compressible encoding)");
    uint64_t eof = FileEof();
    if (eof < kFirstAMap + kAMapCoverage || (eof - kFirstAMap) % kAMapCoverage != 0)
        ThrowCorrupt("header ibFileEof " + Hex(eof) + " is not a whole number of AMap sections");
    if (m_io->Size() < eof) ThrowCorrupt("file is shorter than header ibFileEof " + Hex(eof));

    // The allocation bitmaps are rebuilt from what the B-trees reference, so maps that another writer left
    // stale (or marked invalid) never lead us to overwrite live data.
    uint64_t sections = (eof - kFirstAMap) / kAMapCoverage;
    m_amaps.assign(sections, {});
    m_amapDirty.assign(sections, false);
    m_sectionFree.assign(sections, 0);
    m_freeSlots = 0;
    for (uint64_t k = 0; k < sections; ++k) InitSection(k);
    // Leaves are visited as they are read and then left on disk, so opening a large file does not hold it all.
    LoadTree<NodeInfo>(m_nbt, Bref{Get64(h + hdr::kBrefNbt), Get64(h + hdr::kBrefNbt + 8)}, kPtNBT, ParseNbt,
                       btpage::kNbtEntrySize, {});
    LoadTree<BlockInfo>(m_bbt, Bref{Get64(h + hdr::kBrefBbt), Get64(h + hdr::kBrefBbt + 8)}, kPtBBT, ParseBbt,
                        btpage::kBbtEntrySize, [&](uint64_t bid, const BlockInfo& b) {
                            if (b.ib < kFirstAMap || b.ib + BlockDiskSize(b.cb) > eof || b.ib % 64 != 0)
                                ThrowCorrupt("block " + Hex(bid) + " at " + Hex(b.ib) + " lies outside the file");
                            MarkSlots(b.ib, BlockDiskSize(b.cb), true);
                        });
    // Maps that a stopped commit left marked invalid are written again, with the header, at the next flush.
    m_uncommitted = m_writable && h[hdr::kAMapValid] != hdr::kAMapValid2;
    // Where the stored maps differ from what is in use, they are rewritten at the next flush.
    for (uint64_t k = 0; k < sections; ++k) {
        std::array<uint8_t, kPageSize> page{};
        m_io->Read(SectionStart(k), page.data(), kPageSize);
        if (std::memcmp(page.data(), m_amaps[k].data(), kPageData) != 0) {
            m_amapDirty[k] = true;
            m_uncommitted = m_writable;
        }
    }
}

void NodeDatabase::ReadTreePage(const Bref& ref, uint8_t ptype, size_t entrySize, std::array<uint8_t, kPageSize>& buf)
{
    if (ref.ib < kFirstAMap || ref.ib % kPageSize != 0 || ref.ib + kPageSize > FileEof())
        ThrowCorrupt("B-tree page " + Hex(ref.bid) + " at " + Hex(ref.ib) + " is outside the file or misaligned");
    m_io->Read(ref.ib, buf.data(), kPageSize);
    const uint8_t* t = buf.data() + kPageData;
    if (t[0] != ptype || t[1] != ptype)
        ThrowCorrupt("page at " + Hex(ref.ib) + ": type " + Hex(t[0]) + ", expected " + Hex(ptype));
    if (Get32(t + 4) != Crc32(buf.data(), kPageData)) ThrowCorrupt("page at " + Hex(ref.ib) + ": CRC mismatch");
    if (Get64(t + 8) != ref.bid)
        ThrowCorrupt("page at " + Hex(ref.ib) + ": BID " + Hex(Get64(t + 8)) + ", expected " + Hex(ref.bid));
    uint8_t cEnt = buf[btpage::kCEnt], cbEnt = buf[btpage::kCbEnt], level = buf[btpage::kCLevel];
    size_t expected = level == 0 ? entrySize : btpage::kBtEntrySize;
    if (cbEnt != expected || size_t(cEnt) * cbEnt > btpage::kEntriesSize)
        ThrowCorrupt("page at " + Hex(ref.ib) + ": cbEnt " + std::to_string(cbEnt) + " cEnt " + std::to_string(cEnt));
}

template <class V>
std::unique_ptr<typename PageTree<V>::Page> NodeDatabase::LoadPage(const Bref& ref, uint8_t ptype,
                                                                   V (*parse)(const uint8_t*), size_t entrySize,
                                                                   size_t& count, int depth, const EntryVisitor<V>& visit)
{
    if (depth > 16) ThrowCorrupt("B-tree deeper than 16 levels at page " + Hex(ref.ib));
    std::array<uint8_t, kPageSize> buf{};
    ReadTreePage(ref, ptype, entrySize, buf);
    auto page = std::make_unique<typename PageTree<V>::Page>();
    page->disk = ref;
    page->dirty = false;
    uint8_t cEnt = buf[btpage::kCEnt], cbEnt = buf[btpage::kCbEnt], level = buf[btpage::kCLevel];
    page->level = level;
    MarkSlots(ref.ib, kPageSize, true);
    for (size_t i = 0; i < cEnt; ++i) {
        const uint8_t* e = buf.data() + i * cbEnt;
        if (level == 0) {
            V v = parse(e);
            if (visit) visit(Get64(e), v);
            ++count;
            if (depth == 0) {  // a root leaf stays in memory
                page->keys.push_back(Get64(e));
                page->values.push_back(v);
            }
        } else {
            page->keys.push_back(Get64(e));
            page->kids.push_back(LoadPage<V>(Bref{Get64(e + 8), Get64(e + 16)}, ptype, parse, entrySize, count, depth + 1, visit));
            if (page->kids.back()->level != level - 1) ThrowCorrupt("page at " + Hex(ref.ib) + ": child level mismatch");
        }
    }
    if (level == 0 && depth > 0) page->resident = false;
    return page;
}

template <class V>
void NodeDatabase::LoadTree(PageTree<V>& tree, const Bref& root, uint8_t ptype, V (*parse)(const uint8_t*),
                            size_t entrySize, const EntryVisitor<V>& visit)
{
    size_t count = 0;
    tree.Root() = LoadPage<V>(root, ptype, parse, entrySize, count, 0, visit);
    tree.SetSize(count);
    tree.EvictClean();
}

template <class V>
void NodeDatabase::ReloadLeaf(typename PageTree<V>::Page& page, uint8_t ptype, V (*parse)(const uint8_t*), size_t entrySize)
{
    std::array<uint8_t, kPageSize> buf{};
    ReadTreePage(page.disk, ptype, entrySize, buf);
    if (buf[btpage::kCLevel] != 0) ThrowCorrupt("page at " + Hex(page.disk.ib) + ": leaf expected, level " + std::to_string(buf[btpage::kCLevel]));
    uint8_t cEnt = buf[btpage::kCEnt];
    page.keys.clear();
    page.values.clear();
    page.keys.reserve(cEnt);
    page.values.reserve(cEnt);
    for (size_t i = 0; i < cEnt; ++i) {
        const uint8_t* e = buf.data() + i * entrySize;
        page.keys.push_back(Get64(e));
        page.values.push_back(parse(e));
    }
}

void NodeDatabase::InstallLoaders()
{
    m_nbt.SetLoader([this](PageTree<NodeInfo>::Page& p) { ReloadLeaf<NodeInfo>(p, kPtNBT, ParseNbt, btpage::kNbtEntrySize); });
    m_bbt.SetLoader([this](PageTree<BlockInfo>::Page& p) { ReloadLeaf<BlockInfo>(p, kPtBBT, ParseBbt, btpage::kBbtEntrySize); });
}

// ---------------------------------------------------------------------------------------------
// allocation ([MS-PST] 2.6.1.1)
// ---------------------------------------------------------------------------------------------
void NodeDatabase::MarkSlots(uint64_t ib, uint64_t bytes, bool used)
{
    uint64_t k = (ib - kFirstAMap) / kAMapCoverage;
    uint64_t slot = (ib - SectionStart(k)) / kSlot, n = bytes / kSlot;
    if (k >= m_amaps.size() || slot + n > kSlotsPerSection)
        ThrowCorrupt("allocation at " + Hex(ib) + " of " + std::to_string(bytes) + " bytes crosses an AMap section");
    auto& bm = m_amaps[k];
    uint64_t changed = 0;
    for (uint64_t i = slot; i < slot + n; ++i) {
        uint8_t bit = uint8_t(0x80 >> (i % 8));
        if (used) {
            if (bm[i / 8] & bit) ThrowCorrupt("space at " + Hex(SectionStart(k) + i * kSlot) + " is used twice");
            bm[i / 8] |= bit;
            ++changed;
        } else if (bm[i / 8] & bit) {
            bm[i / 8] &= uint8_t(~bit);
            ++changed;
        }
    }
    if (used) {
        m_sectionFree[k] = uint16_t(m_sectionFree[k] - changed);
        m_freeSlots -= changed;
    } else {
        m_sectionFree[k] = uint16_t(m_sectionFree[k] + changed);
        m_freeSlots += changed;
    }
    m_amapDirty[k] = true;
    m_uncommitted = true;
}

void NodeDatabase::InitSection(uint64_t k)
{
    auto& bm = m_amaps[k];
    bm.fill(0);
    bm[0] = 0xFF;
    if (SectionHasPMap(k)) bm[1] = 0xFF;
    if (SectionHasFMap(k)) bm[2] = 0xFF;
    if (SectionHasFPMap(k)) bm[3] = 0xFF;
    uint64_t used = 0;
    for (size_t i = 0; i < 4; ++i) used += uint64_t(std::popcount(bm[i]));
    m_sectionFree[k] = uint16_t(kSlotsPerSection - used);
    m_freeSlots += kSlotsPerSection - used;
}

void NodeDatabase::AddSection()
{
    uint64_t k = m_amaps.size();
    m_amaps.push_back({});
    m_amapDirty.push_back(true);
    m_sectionFree.push_back(0);
    InitSection(k);
    uint8_t* h = m_header.data();
    Put64(h + hdr::kFileEof, SectionStart(k + 1));
    Put64(h + hdr::kAMapLast, SectionStart(k));
    m_newSections = true;
    m_uncommitted = true;
}

uint64_t NodeDatabase::Allocate(size_t bytes, bool page)
{
    if (!m_writable) throw StoreError(StoreErrorKind::Io, "the PST was opened read-only");
    const uint64_t n = (bytes + kSlot - 1) / kSlot, align = page ? 8 : 1;
    for (uint64_t k = m_cursorSection;; ++k) {
        if (k >= m_amaps.size()) AddSection();
        if (m_sectionFree[k] < n) continue;
        const auto& bm = m_amaps[k];
        uint64_t i = k == m_cursorSection ? m_cursorSlot : 0;
        i = (i + align - 1) / align * align;
        while (i + n <= kSlotsPerSection) {
            if (i % 8 == 0 && bm[i / 8] == 0xFF) {
                i += 8;
                continue;
            }
            uint64_t j = 0;
            while (j < n && !(bm[(i + j) / 8] & (0x80 >> ((i + j) % 8)))) ++j;
            if (j == n) {
                m_cursorSection = k;
                m_cursorSlot = i + n;
                uint64_t ib = SectionStart(k) + i * kSlot;
                MarkSlots(ib, n * kSlot, true);
                return ib;
            }
            i = (i + j + 1 + align - 1) / align * align;
        }
    }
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
    if (index >= (1u << 27)) throw StoreError(StoreErrorKind::Unsupported, "node IDs of type " + std::to_string(type) + " are exhausted");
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
            m_pendingFree.emplace_back(b->ib, BlockDiskSize(b->cb));
            m_bbt.Erase(bid);
        }
    }
    m_undo.clear();
}

// ---------------------------------------------------------------------------------------------
// blocks
// ---------------------------------------------------------------------------------------------
uint64_t NodeDatabase::WriteBlock(const uint8_t* data, size_t cb, bool internal)
{
    if (cb > kMaxBlockData) throw std::logic_error("block payload over 8176 bytes");
    uint8_t* h = m_header.data();
    uint64_t next = Get64(h + hdr::kBidNextB);
    uint64_t bid = next | (internal ? kBidInternal : 0);
    Put64(h + hdr::kBidNextB, next + 4);
    size_t size = BlockDiskSize(cb);
    uint64_t ib = Allocate(size, false);
    // The block is built in place in the file's write buffer: one pass encodes, one computes the CRC.
    uint8_t* buf = m_io->WriteSpan(ib, size);
    // Only external (data) blocks are encoded ([MS-PST] 2.2.2.8.3.1.1).
    if (!internal && CryptMethod() == kCryptPermute) PermuteEncodeTo(data, buf, cb);
    else std::memcpy(buf, data, cb);
    std::memset(buf + cb, 0, size - cb);
    uint8_t* t = buf + size - kBlockTrailer;
    Put16(t, uint16_t(cb));
    Put16(t + 2, Signature(ib, bid));
    Put32(t + 4, Crc32(buf, cb));
    Put64(t + 8, bid);
    m_bbt.Insert(bid, BlockInfo{ib, uint16_t(cb), 2});
    if (m_undoActive) m_undo.push_back(bid);
    return bid;
}

Bytes NodeDatabase::ReadRawBlock(uint64_t bid, BlockInfo& info) const
{
    const BlockInfo* b = FindBlock(bid);
    if (!b) ThrowCorrupt("block " + Hex(bid) + " is not in the block B-tree");
    info = *b;
    size_t size = BlockDiskSize(b->cb);
    Bytes buf(size);
    m_io->Read(b->ib, buf.data(), size);
    const uint8_t* t = buf.data() + size - kBlockTrailer;
    if (Get16(t) != b->cb || (Get64(t + 8) & ~uint64_t(1)) != (bid & ~uint64_t(1)))
        ThrowCorrupt("block " + Hex(bid) + " at " + Hex(b->ib) + ": trailer names block " + Hex(Get64(t + 8)) +
                     " of " + std::to_string(Get16(t)) + " bytes");
    if (Get32(t + 4) != Crc32(buf.data(), b->cb)) ThrowCorrupt("block " + Hex(bid) + " at " + Hex(b->ib) + ": CRC mismatch");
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
    if (b->cRef == 0xFFFF) throw StoreError(StoreErrorKind::Unsupported, "block " + Hex(bid) + " has too many references");
    ++b->cRef;
    m_uncommitted = true;
}

void NodeDatabase::FreeBlockChildren(const Bytes& d)
{
    if (d.size() < 8) return;
    uint8_t btype = d[0], level = d[1];
    uint16_t cEnt = Get16(d.data() + 2);
    if (btype == 1) {
        for (size_t i = 0; i < cEnt && 8 + 8 * i + 8 <= d.size(); ++i) Release(Get64(d.data() + 8 + 8 * i));
    } else if (btype == 2 && level == 0) {
        for (size_t i = 0; i < cEnt && 8 + 24 * i + 24 <= d.size(); ++i) {
            Release(Get64(d.data() + 8 + 24 * i + 8));
            Release(Get64(d.data() + 8 + 24 * i + 16));
        }
    } else if (btype == 2 && level == 1) {
        for (size_t i = 0; i < cEnt && 8 + 16 * i + 16 <= d.size(); ++i) Release(Get64(d.data() + 8 + 16 * i + 8));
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
        FreeBlockChildren(ReadRawBlock(bid, tmp));
    }
    m_bbt.Erase(key);
    m_pendingFree.emplace_back(info.ib, BlockDiskSize(info.cb));
}

// ---------------------------------------------------------------------------------------------
// data trees ([MS-PST] 2.2.2.8.3.2)
// ---------------------------------------------------------------------------------------------
namespace {
Bytes XBlock(uint8_t level, const uint64_t* bids, size_t n, uint32_t total)
{
    Bytes b;
    b.reserve(8 + 8 * n);
    b.push_back(1);
    b.push_back(level);
    Append16(b, uint16_t(n));
    Append32(b, total);
    for (size_t i = 0; i < n; ++i) Append64(b, bids[i]);
    return b;
}
}  // namespace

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

uint64_t NodeDatabase::DataWriter::Finish()
{
    if (!m_buf.empty()) {
        m_bids.push_back(m_db.WriteBlock(m_buf.data(), m_buf.size(), false));
        m_buf.clear();
    }
    if (m_bids.empty()) return 0;
    if (m_bids.size() == 1) return m_bids[0];
    if (m_total > 0xFFFFFFFFull)
        throw StoreError(StoreErrorKind::Unsupported, "a single value of " + std::to_string(m_total) + " bytes exceeds the 4 GB PST limit");
    const size_t per = kXBlockMaxEnt;
    if (m_bids.size() <= per) {
        Bytes x = XBlock(1, m_bids.data(), m_bids.size(), uint32_t(m_total));
        return m_db.WriteBlock(x.data(), x.size(), true);
    }
    if (m_bids.size() > per * per) throw StoreError(StoreErrorKind::Unsupported, "value too large for one PST data tree");
    std::vector<uint64_t> xbids;
    for (size_t i = 0; i < m_bids.size(); i += per) {
        size_t cnt = std::min(per, m_bids.size() - i);
        uint64_t sub = i + cnt == m_bids.size() ? m_total - uint64_t(i) * kMaxBlockData : uint64_t(cnt) * kMaxBlockData;
        Bytes x = XBlock(1, m_bids.data() + i, cnt, uint32_t(sub));
        xbids.push_back(m_db.WriteBlock(x.data(), x.size(), true));
    }
    Bytes xx = XBlock(2, xbids.data(), xbids.size(), uint32_t(m_total));
    return m_db.WriteBlock(xx.data(), xx.size(), true);
}

void NodeDatabase::ForEachDataBlock(uint64_t bid, const std::function<void(const Bytes&)>& f) const
{
    if (!bid) return;
    if (!(bid & kBidInternal)) {
        f(ReadBlock(bid));
        return;
    }
    Bytes x = ReadBlock(bid);
    if (x.size() < 8 || x[0] != 1 || (x[1] != 1 && x[1] != 2))
        ThrowCorrupt("internal block " + Hex(bid) + " is not an XBLOCK/XXBLOCK");
    uint16_t cEnt = Get16(x.data() + 2);
    if (8 + size_t(cEnt) * 8 > x.size()) ThrowCorrupt("XBLOCK " + Hex(bid) + ": cEnt overruns the block");
    for (size_t i = 0; i < cEnt; ++i) {
        uint64_t child = Get64(x.data() + 8 + 8 * i);
        if (x[1] == 1) {
            if (child & kBidInternal) ThrowCorrupt("XBLOCK " + Hex(bid) + " points at internal block " + Hex(child));
            f(ReadBlock(child));
        } else {
            if (!(child & kBidInternal)) ThrowCorrupt("XXBLOCK " + Hex(bid) + " points at data block " + Hex(child));
            ForEachDataBlock(child, f);
        }
    }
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
    Bytes x = ReadBlock(bid);
    return x.size() >= 8 ? Get32(x.data() + 4) : 0;
}

// ---------------------------------------------------------------------------------------------
// subnode trees ([MS-PST] 2.2.2.8.3.3)
// ---------------------------------------------------------------------------------------------
SubnodeMap NodeDatabase::ReadSubnodes(uint64_t bidSub) const
{
    SubnodeMap out;
    if (!bidSub) return out;
    Bytes b = ReadBlock(bidSub);
    if (b.size() < 8 || b[0] != 2) ThrowCorrupt("subnode block " + Hex(bidSub) + " is not an SLBLOCK/SIBLOCK");
    uint16_t cEnt = Get16(b.data() + 2);
    size_t es = b[1] == 0 ? 24 : 16;
    if (8 + cEnt * es > b.size()) ThrowCorrupt("subnode block " + Hex(bidSub) + ": cEnt overruns the block");
    for (size_t i = 0; i < cEnt; ++i) {
        const uint8_t* e = b.data() + 8 + i * es;
        if (b[1] == 0) {
            out[uint32_t(Get64(e))] = SubnodeInfo{Get64(e + 8), Get64(e + 16)};
        } else {
            if (Get64(e + 8) == bidSub) ThrowCorrupt("SIBLOCK " + Hex(bidSub) + " refers to itself");
            for (auto& kv : ReadSubnodes(Get64(e + 8))) out.insert(kv);
        }
    }
    return out;
}

uint64_t NodeDatabase::WriteSubnodes(const SubnodeMap& entries)
{
    if (entries.empty()) return 0;
    std::vector<std::pair<uint32_t, uint64_t>> leaves;  // first nid, SLBLOCK bid
    auto it = entries.begin();
    while (it != entries.end()) {
        Bytes b{2, 0, 0, 0, 0, 0, 0, 0};
        uint32_t first = it->first;
        size_t n = 0;
        for (; it != entries.end() && n < kSlBlockMaxEnt; ++it, ++n) {
            Append64(b, it->first);
            Append64(b, it->second.bidData);
            Append64(b, it->second.bidSub);
        }
        Put16(b.data() + 2, uint16_t(n));
        leaves.emplace_back(first, WriteBlock(b.data(), b.size(), true));
    }
    if (leaves.size() == 1) return leaves[0].second;
    if (leaves.size() > kSiBlockMaxEnt) throw StoreError(StoreErrorKind::Unsupported, "too many subnodes in one item");
    Bytes si{2, 1, 0, 0, 0, 0, 0, 0};
    Put16(si.data() + 2, uint16_t(leaves.size()));
    for (auto& [nid, bid] : leaves) {
        Append64(si, nid);
        Append64(si, bid);
    }
    return WriteBlock(si.data(), si.size(), true);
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
    uint8_t* t = page + kPageData;
    t[0] = ptype;
    t[1] = ptype;
    bool map = ptype == kPtAMap || ptype == kPtPMap || ptype == kPtFMap || ptype == kPtFPMap;
    Put16(t + 2, map ? 0 : Signature(ib, bid));
    Put32(t + 4, Crc32(page, kPageData));
    Put64(t + 8, bid);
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
    if (p->disk.ib) m_pendingFree.emplace_back(p->disk.ib, kPageSize);
    size_t n = p->keys.size();
    if (p->level == 0) {
        for (size_t i = 0; i < n; ++i) put(buf.data() + i * entrySize, p->keys[i], p->values[i]);
    } else {
        for (size_t i = 0; i < n; ++i) {
            uint8_t* e = buf.data() + i * btpage::kBtEntrySize;
            Put64(e, p->kids[i]->keys.empty() ? p->keys[i] : p->kids[i]->keys[0]);
            Put64(e + 8, p->kids[i]->disk.bid);
            Put64(e + 16, p->kids[i]->disk.ib);
        }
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

void NodeDatabase::WriteMapPages()
{
    std::array<uint8_t, kPageSize> page{};
    std::vector<uint64_t> fmaps;
    for (uint64_t k = 0; k < m_amaps.size(); ++k) {
        if (!m_amapDirty[k]) continue;
        std::memcpy(page.data(), m_amaps[k].data(), kPageData);
        WritePage(SectionStart(k), kPtAMap, SectionStart(k), page.data());
        if (SectionHasPMap(k)) {
            // PMaps are deprecated but must exist with a valid CRC; Outlook writes all pages as allocated.
            std::memset(page.data(), 0xFF, kPageData);
            WritePage(SectionStart(k) + kPageSize, kPtPMap, SectionStart(k) + kPageSize, page.data());
        }
        if (SectionHasFPMap(k)) {
            std::memset(page.data(), 0xFF, kPageData);
            WritePage(SectionStart(k) + 3 * kPageSize, kPtFPMap, SectionStart(k) + 3 * kPageSize, page.data());
        }
        if (k >= kFMapFirstSection) {
            uint64_t owner = kFMapFirstSection + (k - kFMapFirstSection) / kFMapEvery * kFMapEvery;
            if (fmaps.empty() || fmaps.back() != owner) fmaps.push_back(owner);
        }
        m_amapDirty[k] = false;
    }
    // FMap: one byte per AMap, the longest run of free slots in it, capped at 255 ([MS-PST] 2.2.2.7.5).
    for (uint64_t owner : fmaps) {
        std::memset(page.data(), 0, kPageData);
        for (uint64_t j = 0; j < kPageData && owner + j < m_amaps.size(); ++j) {
            const auto& bm = m_amaps[owner + j];
            uint64_t best = 0, run = 0;
            for (uint64_t i = 0; i < kSlotsPerSection && best < 255; ++i) {
                if (bm[i / 8] & (0x80 >> (i % 8))) run = 0;
                else best = std::max(best, ++run);
            }
            page[j] = uint8_t(std::min<uint64_t>(best, 255));
        }
        WritePage(SectionStart(owner) + 2 * kPageSize, kPtFMap, SectionStart(owner) + 2 * kPageSize, page.data());
    }
    // DList ([MS-PST] 2.2.2.7.4): an empty list, as Outlook writes for a fresh file; its BID is bidNextP.
    std::memset(page.data(), 0, kPageSize);
    WritePage(kDListOffset, kPtDList, Get64(m_header.data() + hdr::kBidNextP), page.data());
}

void NodeDatabase::Flush()
{
    if (!m_writable || !m_uncommitted) return;
    uint8_t* h = m_header.data();
    Bref nbt = WriteTree<NodeInfo>(m_nbt.Root().get(), kPtNBT, PutNbt, btpage::kNbtEntrySize, btpage::kMaxNbt);
    Bref bbt = WriteTree<BlockInfo>(m_bbt.Root().get(), kPtBBT, PutBbt, btpage::kBbtEntrySize, btpage::kMaxBbt);
    for (auto* discarded : {&m_nbt.Discarded(), &m_bbt.Discarded()}) {
        for (const Bref& r : *discarded)
            if (r.ib) m_pendingFree.emplace_back(r.ib, kPageSize);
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
        Put64(h + hdr::kAMapFree, m_freeSlots * kSlot);
        Put32(h + hdr::kCrcPartial, Crc32(h + 8, 471));
        Put32(h + hdr::kCrcFull, Crc32(h + 8, 516));
        m_io->Write(0, h, hdr::kSize);
        m_io->Sync();
    };
    // The new trees are on disk; announce them with the maps marked invalid, update the maps, then mark
    // them valid. A stop at any point leaves either the old state or the new one ([MS-PST] 2.6.1.3.7).
    writeHeader(0);
    CommitStepReached(CommitStep::HeaderMapsInvalid);
    uint64_t minFreed = UINT64_MAX;
    for (auto& [ib, bytes] : m_pendingFree) {
        MarkSlots(ib, bytes, false);
        minFreed = std::min(minFreed, ib);
    }
    m_pendingFree.clear();
    if (minFreed != UINT64_MAX) {
        uint64_t k = (minFreed - kFirstAMap) / kAMapCoverage;
        if (k < m_cursorSection || (k == m_cursorSection && (minFreed - SectionStart(k)) / kSlot < m_cursorSlot)) {
            m_cursorSection = k;
            m_cursorSlot = (minFreed - SectionStart(k)) / kSlot;
        }
    }
    WriteMapPages();
    m_io->Sync();
    CommitStepReached(CommitStep::MapsWritten);
    writeHeader(hdr::kAMapValid2);
    m_newSections = false;
    m_uncommitted = false;
    // Every page is on disk now; leaves beyond a working set are dropped from memory and read back on demand.
    if (m_nbt.ResidentLeaves() > m_leafCacheLimit) m_nbt.EvictClean();
    if (m_bbt.ResidentLeaves() > m_leafCacheLimit) m_bbt.EvictClean();
    CommitStepReached(CommitStep::Committed);
}

}  // namespace korvale::pst
