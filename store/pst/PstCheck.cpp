// Integrity check and structure dump of a PST file.
//
// The check streams: B-tree pages and blocks are read as the trees are walked and judged there, and each later step
// that goes through the nodes walks the NBT's pages again rather than holding a list of them. What it holds is, per
// allocation map section, a tally of the space in use (a hash sum and a count) that its AMap is
// compared with, and only the sections whose map differs are looked at slot by slot, with further walks of the trees'
// pages that read no block (space used twice is found there too); then a walk of the BBT lists the blocks in about two
// bytes each (reference counts); the property and table contexts are read one node at a time, with long values read
// through rather than held.
#include "store/pst/PstCheck.h"

#include "store/mapi/Utf16.h"
#include "store/pst/AllocationMap.h"
#include "store/pst/BlockRefTable.h"
#include "store/pst/Ltp.h"
#include "store/pst/NdbFormat.h"
#include "store/pst/NodeDatabase.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <functional>
#include <iomanip>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>

namespace korvale::pst {

namespace {

struct Capped {};  // thrown when the error list is full

// Values longer than this (attachment data, large bodies) are read through by the check, not held.
constexpr uint64_t kCheckValueLimit = 1 << 20;
// Embedded messages inside embedded messages: deeper than this is taken for a loop.
constexpr int kMaxObjectDepth = 16;

bool IsTableType(uint8_t type)
{
    return type == kNidHierarchyTable || type == kNidContentsTable || type == kNidAssocContentsTable ||
           type == kNidSearchContentsTable || type == kNidAttachmentTable || type == kNidRecipientTable ||
           type == kNidReceiveFolderTable || type == kNidOutgoingQueueTable;
}

bool IsPcNode(uint32_t nid)
{
    const uint8_t type = NidTypeOf(nid);
    return type == kNidNormalFolder || type == kNidSearchFolder || type == kNidNormalMessage ||
           type == kNidAssocMessage || type == kNidAttachment || type == kNidSearchCriteria ||
           nid == kNidMessageStore || nid == kNidNameToIdMap;
}

// Which of its parent folder's tables lists a node: kKidFolder (hierarchy), kKidMessage (contents), kKidAssociated
// (associated contents), or -1 for a node no folder table lists.
constexpr int kKidFolder = 0, kKidMessage = 1, kKidAssociated = 2;
int KidTable(const NodeInfo& n)
{
    if (n.nid == n.nidParent) return -1;
    switch (NidTypeOf(n.nid)) {
        case kNidNormalFolder:
        case kNidSearchFolder: return kKidFolder;
        case kNidNormalMessage: return kKidMessage;
        case kNidAssocMessage: return kKidAssociated;
        default: return -1;
    }
}

class Checker {
public:
    Checker(const std::string& path, const CheckOptions& o, CheckReport& r) : m_path(path), m_opt(o), m_rep(r) {}
    void Run();

private:
    // A walk after the first reports nothing but what it is for (space used twice).
    void Error(const std::string& msg, bool evenAgain = false)
    {
        if (m_walk != Walk::Judge && !evenAgain) return;
        if (m_rep.errors.size() >= m_opt.maxErrors) {
            m_rep.truncated = true;
            throw Capped{};
        }
        m_rep.errors.push_back(msg);
    }
    void Note(const std::string& msg)
    {
        ++m_rep.noteCount;
        if (m_rep.notes.size() < m_opt.maxErrors) m_rep.notes.push_back(msg);
    }
    bool Stopped()
    {
        if (m_opt.stop && m_opt.stop->load()) m_rep.aborted = true;
        return m_rep.aborted;
    }
    bool ReadAt(uint64_t off, uint8_t* buf, size_t n);

    bool CheckFileHeader();
    template <class What>
    void Claim(uint64_t ib, uint64_t size, const What& what);
    void WalkBothTrees();
    void WalkTree(const Bref& ref, uint8_t ptype, int level, int depth, uint64_t parentKey, uint64_t& lastKey,
                  bool& any);
    void LeafEntry(uint8_t ptype, const uint8_t* e, const std::string& where);
    void CheckMaps();
    void CountRefs(uint64_t bid, const std::string& owner, int depth);
    void CheckRefs();
    void CheckLtp(NodeDatabase& db);
    // Visits the NBT's entries in NID order, as the first walk listed them (what it found wrong is not reported again).
    void ForEachNode(const std::function<void(const NodeInfo&)>& f);
    void CheckObject(const NodeDatabase& db, uint32_t nid, const SubnodeInfo& n, const std::string& where, int depth);
    void CheckMessaging(NodeDatabase& db);

    std::string m_path;
    const CheckOptions& m_opt;
    CheckReport& m_rep;
    std::unique_ptr<PstFileIo> m_io;
    uint64_t m_fileSize = 0, m_eof = 0;
    std::array<uint8_t, hdr::kSize> m_raw{};
    Header m_h;

    // What the first walk finds in use, per AMap section; then, a batch of sections at a time, the exact bitmaps of
    // those whose map differs from it.
    std::optional<SectionTally> m_used;
    std::optional<SectionBitmaps> m_exact;
    // Blocks in BID order (the BBT's): their cRef, the references the nodes and internal blocks make, and where the
    // internal blocks are, for reading them while counting.
    std::optional<BlockRefTable> m_blocks;
    uint64_t m_maxPageBid = 0;
    bool m_treesOk = true;
    // The first walk judges everything; later ones only mark space in m_exact (pages and blocks, no block read), only
    // list the BBT's blocks in m_blocks, or only hand the NBT's entries to m_onNode.
    enum class Walk { Judge, Claim, List, Nodes };
    Walk m_walk = Walk::Judge;
    const std::function<void(const NodeInfo&)>* m_onNode = nullptr;
    std::optional<uint32_t> m_lastNid;  // of the node walk: entries not above it (out of order) are left out
    // Sets the kind of walk for its scope.
    class WalkAs {
    public:
        WalkAs(Checker& c, Walk w) : m_c(c), m_was(std::exchange(c.m_walk, w)) {}
        ~WalkAs() { m_c.m_walk = m_was; }

    private:
        Checker& m_c;
        Walk m_was;
    };
};

bool Checker::ReadAt(uint64_t off, uint8_t* buf, size_t n)
{
    if (off > m_fileSize || n > m_fileSize - off) return false;
    try {
        m_io->Read(off, buf, n);
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

// The header, with every field a reader relies on. False when the file cannot be walked at all.
bool Checker::CheckFileHeader()
{
    const uint8_t* raw = m_raw.data();
    const Header& h = m_h;
    if (auto problem = pst::CheckHeader(h, raw)) {
        Error("header: " + problem->what);
        // A file that is not a Unicode PST of a kind we read is not walked further; damage below the header is.
        if (problem->kind == StoreErrorKind::Unsupported || h.magic != hdr::kMagic) return false;
    }
    if (h.ver != hdr::kVerUnicode) Error("header: wVer " + std::to_string(h.ver) + ", expected 23 (Unicode)");
    // Both CRCs are reported: CheckHeader stops at the first.
    if (h.crcFull != HeaderCrcFull(raw) && h.crcPartial != HeaderCrcPartial(raw))
        Error("header: dwCRCFull " + Hex(h.crcFull) + ", computed " + Hex(HeaderCrcFull(raw)));
    if (h.sentinel != 0x80) Error("header: bSentinel " + Hex(h.sentinel) + ", expected 0x80");
    // 0 is what a writer leaves when it stops between announcing new B-trees and rewriting the maps: the trees
    // are sound, and Outlook (like our writer) rebuilds the maps before it allocates ([MS-PST] 2.2.2.6).
    if (h.amapValid == 0)
        Note(
            "header: fAMapValid 0: the allocation maps are marked invalid (an interrupted commit); "
            "they are rebuilt when the file is next written");
    else if (h.amapValid != hdr::kAMapValid2)
        Error("header: fAMapValid " + std::to_string(h.amapValid) + ", expected 2 (or 0)");
    if (h.platformCreate != 1 || h.platformAccess != 1) Error("header: bPlatformCreate/Access not 1");
    m_eof = h.fileEof;
    if (m_eof < kFirstAMap + kAMapCoverage || (m_eof - kFirstAMap) % kAMapCoverage) return false;
    if (m_fileSize < m_eof) {
        Error("file size " + Hex(m_fileSize) + " is less than ibFileEof " + Hex(m_eof));
        // What lies beyond the file cannot be walked; the space map covers what is there.
        m_eof = kFirstAMap + (m_fileSize > kFirstAMap ? (m_fileSize - kFirstAMap) / kAMapCoverage : 0) * kAMapCoverage;
    }
    const uint64_t sections = (h.fileEof - kFirstAMap) / kAMapCoverage;
    if (h.amapLast != SectionStart(sections - 1))
        Error("header: ibAMapLast " + Hex(h.amapLast) + ", expected " + Hex(SectionStart(sections - 1)));
    m_used.emplace((m_eof - kFirstAMap) / kAMapCoverage);
    return true;
}

// what() names the page or block, built only for a message.
template <class What>
void Checker::Claim(uint64_t ib, uint64_t size, const What& what)
{
    const bool outside = ib < kFirstAMap || ib % kSlot || size == 0 || ib > m_eof || size > m_eof - ib;
    const uint64_t first = outside ? 0 : (ib - kFirstAMap) / kSlot, n = (size + kSlot - 1) / kSlot;
    if (m_walk == Walk::Claim) {
        if (outside) return;  // reported by the first walk
        if (const uint64_t twice = m_exact->Mark(ib, size); twice != UINT64_MAX)
            Error(what() + " at " + Hex(ib) + " overlaps space another page or block uses", true);
        return;
    }
    if (outside) {
        Error(what() + " at " + Hex(ib) + " lies outside the data area (eof " + Hex(m_eof) + ")");
        return;
    }
    if ((ib - kFirstAMap) / kAMapCoverage != (ib + size - 1 - kFirstAMap) / kAMapCoverage)
        Error(what() + " at " + Hex(ib) + " crosses an AMap boundary");
    m_used->Note(first, n);
}

void Checker::WalkTree(const Bref& ref, uint8_t ptype, int level, int depth, uint64_t parentKey, uint64_t& lastKey,
                       bool& any)
{
    if (Stopped()) return;
    const std::string tree = ptype == kPtNBT ? "NBT" : "BBT";
    const std::string where = tree + " page " + Hex(ref.bid) + " at " + Hex(ref.ib);
    if (depth > 16) {
        Error(where + ": tree deeper than 16 levels");
        m_treesOk = false;
        return;
    }
    if (ref.ib % kPageSize) {
        Error(where + ": not 512-byte aligned");
        m_treesOk = false;
        return;
    }
    std::array<uint8_t, kPageSize> p{};
    if (!ReadAt(ref.ib, p.data(), kPageSize)) {
        Error(where + ": beyond the end of the file");
        m_treesOk = false;
        return;
    }
    if (m_walk == Walk::Judge || m_walk == Walk::Claim) Claim(ref.ib, kPageSize, [&] { return tree + " page"; });
    if (m_walk == Walk::Judge) ++m_rep.pages;
    m_maxPageBid = std::max(m_maxPageBid, ref.bid);
    const auto problems = CheckPage(p.data(), ptype, ref.bid, ref.ib);
    bool bad = false;
    for (const std::string& problem : problems) {
        Error(where + ": " + problem);
        bad |= problem.rfind("wSig", 0) != 0;  // a wrong signature alone does not stop the walk
    }
    if (bad) {
        m_treesOk = false;
        return;
    }
    const BtPageHeader bt = DecodeBtPageHeader(p.data());
    const size_t leafSize = ptype == kPtNBT ? btpage::kNbtEntrySize : btpage::kBbtEntrySize;
    if (level >= 0 && bt.cLevel != level)
        Error(where + ": cLevel " + std::to_string(bt.cLevel) + ", expected " + std::to_string(level));
    if (auto problem = CheckBtPageHeader(bt, leafSize)) {
        Error(where + ": " + *problem);
        m_treesOk = false;
        return;
    }
    if (bt.cEnt == 0 && depth > 0) Error(where + ": empty page");
    for (size_t i = 0; i < bt.cEnt; ++i) {
        const uint8_t* e = p.data() + i * bt.cbEnt;
        const uint64_t key = Get64(e);
        if (i == 0 && depth > 0 && key != parentKey)
            Error(where + ": first key " + Hex(key) + " differs from parent key " + Hex(parentKey));
        if (bt.cLevel > 0) {
            const BtEntry child = DecodeBtEntry(e);
            WalkTree(child.child, ptype, bt.cLevel - 1, depth + 1, child.key, lastKey, any);
            continue;
        }
        if (any && key <= lastKey) Error(where + ": key " + Hex(key) + " not above previous key " + Hex(lastKey));
        any = true;
        lastKey = key;
        LeafEntry(ptype, e, where);
    }
}

void Checker::LeafEntry(uint8_t ptype, const uint8_t* e, const std::string& where)
{
    if (ptype == kPtNBT) {
        const NbtEntry n = DecodeNbtEntry(e);
        if (m_walk == Walk::Judge && n.key >> 32) Error(where + ": NID " + Hex(n.key) + " above 32 bits");
        if (m_walk != Walk::Nodes || (m_lastNid && n.info.nid <= *m_lastNid)) return;
        m_lastNid = n.info.nid;
        WalkAs judge(*this, Walk::Judge);  // what the visitor finds is reported
        (*m_onNode)(n.info);
        return;
    }
    const BbtEntry b = DecodeBbtEntry(e);
    if (m_walk != Walk::Judge) {
        // Later walks see the blocks the first one judged, and nothing else.
        if (b.info.cb > kMaxBlockData || b.info.ib % 64) return;
        if (m_walk == Walk::List)
            m_blocks->Add(b.bid, b.info);
        else
            Claim(b.info.ib, BlockDiskSize(b.info.cb), [&] { return "block " + Hex(b.bid); });
        return;
    }
    ++m_rep.blocks;
    const std::string at = "block " + Hex(b.bid) + " at " + Hex(b.info.ib);
    if (b.bid & 1) Error(at + ": reserved BID bit 0 is set");
    if (b.bid >= m_h.bidNextB) Error(at + ": BID not below bidNextB " + Hex(m_h.bidNextB));
    if (b.info.cRef < 1) Error(at + ": cRef 0");
    if (b.info.cb > kMaxBlockData) {
        Error(at + ": cb " + std::to_string(b.info.cb) + " over 8176");
        return;
    }
    if (b.info.ib % 64) {
        Error(at + ": not 64-byte aligned");
        return;
    }
    const size_t size = BlockDiskSize(b.info.cb);
    Claim(b.info.ib, size, [&] { return "block " + Hex(b.bid); });
    std::array<uint8_t, kMaxBlock> buf{};
    if (!ReadAt(b.info.ib, buf.data(), size)) {
        Error(at + ": beyond the end of the file");
        return;
    }
    for (const std::string& problem : CheckBlock(buf.data(), b.bid, b.info)) Error(at + ": " + problem);
}

void Checker::WalkBothTrees()
{
    uint64_t lastKey = 0;
    bool any = false;
    WalkTree(m_h.nbt, kPtNBT, -1, 0, 0, lastKey, any);
    any = false;
    WalkTree(m_h.bbt, kPtBBT, -1, 0, 0, lastKey, any);
}

void Checker::CheckMaps()
{
    // Maps marked invalid are not compared (nothing in them is relied upon), but every section is still looked at
    // for space used twice.
    const bool compare = m_h.amapValid != 0;
    const uint64_t sections = (m_eof - kFirstAMap) / kAMapCoverage;
    uint64_t freeSlots = 0, leaked = 0;
    std::array<uint8_t, kPageSize> p{};
    auto checkMapPage = [&](uint64_t ib, uint8_t ptype, const char* name) {
        if (!ReadAt(ib, p.data(), kPageSize)) {
            Error(std::string(name) + " at " + Hex(ib) + ": beyond the end of the file");
            p.fill(0);
            return;
        }
        for (const std::string& problem : CheckPage(p.data(), ptype, ib, ib))
            Error(std::string(name) + " at " + Hex(ib) + ": " + problem);
    };
    std::vector<uint64_t> differ;  // sections whose AMap differs from the tally of what is in use
    for (uint64_t k = 0; k < sections; ++k) {
        if (Stopped()) return;
        if (!compare) {
            differ.push_back(k);
            continue;
        }
        const uint64_t start = SectionStart(k);
        if (SectionHasPMap(k)) checkMapPage(start + kPageSize, kPtPMap, "PMap");
        if (SectionHasFMap(k)) checkMapPage(start + 2 * kPageSize, kPtFMap, "FMap");
        if (SectionHasFPMap(k)) checkMapPage(start + 3 * kPageSize, kPtFPMap, "FPMap");
        // A page with a bad CRC is still compared, so the report says which slots are wrong.
        checkMapPage(start, kPtAMap, "AMap");
        for (size_t i = 0; i < kPageData; ++i) freeSlots += 8 - std::popcount(p[i]);
        if (!m_used->Matches(k, p.data())) differ.push_back(k);
    }
    m_used.reset();
    // The sections that differ, a batch at a time: the trees' pages are walked again (no block is read) to mark the
    // space each page and block takes, which finds space used twice, and the map is compared slot by slot.
    const size_t batch = std::max<size_t>(m_opt.sectionsPerWalk, 1);
    for (size_t at = 0; at < differ.size(); at += batch) {
        const size_t end = std::min(differ.size(), at + batch);
        m_exact.emplace(std::vector<uint64_t>(differ.begin() + at, differ.begin() + end));
        {
            WalkAs claim(*this, Walk::Claim);
            WalkBothTrees();
        }
        if (Stopped()) return;
        for (size_t j = 0; compare && j < m_exact->Sections().size(); ++j) {
            const uint64_t start = SectionStart(m_exact->Sections()[j]);
            const SectionBitmap& expect = m_exact->Bits(j);
            if (!ReadAt(start, p.data(), kPageSize)) p.fill(0);
            for (size_t i = 0; i < kPageData; ++i) {
                if (p[i] == expect[i]) continue;
                for (int bit = 0; bit < 8; ++bit) {
                    const uint8_t mask = uint8_t(0x80 >> bit);
                    if ((p[i] & mask) == (expect[i] & mask)) continue;
                    const uint64_t slot = start + (i * 8 + bit) * kSlot;
                    if (expect[i] & mask)
                        Error("AMap at " + Hex(start) + ": slot " + Hex(slot) + " is in use but marked free");
                    else if (leaked++ == 0)
                        Note("AMap at " + Hex(start) + ": slot " + Hex(slot) +
                             " is allocated but unused (leaked space)");
                }
            }
        }
        m_exact.reset();
    }
    if (!compare) return;
    if (leaked > 1) Note(std::to_string(leaked) + " slots of 64 bytes in all are allocated but unused (leaked space)");
    if (m_h.amapFree != freeSlots * kSlot)
        Error("header: cbAMapFree " + Hex(m_h.amapFree) + ", the AMaps have " + Hex(freeSlots * kSlot) + " free");
}

// One reference to bid from owner; the children of an internal block are counted the first time it is reached.
void Checker::CountRefs(uint64_t bid, const std::string& owner, int depth)
{
    if (!bid) return;
    const BlockRefTable::Handle i = m_blocks->Find(bid & ~uint64_t(1));
    if (i == BlockRefTable::kNone) {
        Error(owner + " refers to missing block " + Hex(bid));
        return;
    }
    m_blocks->AddRef(i);
    if (!(bid & kBidInternal) || !m_blocks->MarkDescended(i)) return;
    // Every internal block is read once, so the walk ends; the depth bound keeps a long chain of subnode trees
    // (messages embedded in messages) from exhausting the stack.
    if (depth > 32) {
        Error(owner + ": block " + Hex(bid) + " nests internal blocks too deep");
        return;
    }
    const BlockInfo b = m_blocks->Internal(i).value_or(BlockInfo{});
    std::array<uint8_t, kMaxBlock> buf{};
    if (b.cb < 8 || !ReadAt(b.ib, buf.data(), b.cb)) {
        Error("internal block " + Hex(bid) + " is too short");
        return;
    }
    const std::string where = "internal block " + Hex(bid);
    try {
        if (buf[0] == 1) {
            const XBlock x = DecodeXBlock(buf.data(), b.cb, bid);
            for (size_t k = 0; k < x.bids.size(); ++k) {
                const uint64_t child = x.bids[k];
                const bool childInternal = (child & kBidInternal) != 0;
                if (childInternal != (x.level == 2))
                    Error(where + " entry " + std::to_string(k) + ": " +
                          (x.level == 2 ? "XXBLOCK points at data block " : "XBLOCK points at internal block ") +
                          Hex(child));
                CountRefs(child, where + " entry " + std::to_string(k), depth + 1);
            }
        } else {
            const SubnodeBlock sb = DecodeSubnodeBlock(buf.data(), b.cb, bid);
            if (sb.entries.empty()) Error("subnode block " + Hex(bid) + " has no entries");
            uint32_t prev = 0;
            for (size_t k = 0; k < sb.entries.size(); ++k) {
                const SubnodeEntry& e = sb.entries[k];
                const std::string child = where + " entry " + std::to_string(k);
                if (k > 0 && e.nid <= prev) Error(child + ": subnode NID " + Hex(e.nid) + " not in ascending order");
                prev = e.nid;
                CountRefs(e.bidData, child, depth + 1);
                CountRefs(e.bidSub, child, depth + 1);
            }
        }
    } catch (const StoreError& e) {
        Error(e.what());
    }
}

void Checker::CheckRefs()
{
    uint32_t maxIndex[32] = {};
    ForEachNode([&](const NodeInfo& n) {
        ++m_rep.nodes;
        const std::string owner = "node " + Hex(n.nid);
        CountRefs(n.bidData, owner, 0);
        CountRefs(n.bidSub, owner, 0);
        if (n.bidSub && !(n.bidSub & kBidInternal))
            Error(owner + ": bidSub " + Hex(n.bidSub) + " is not an internal block");
        maxIndex[n.nid & 0x1F] = std::max(maxIndex[n.nid & 0x1F], n.nid >> 5);
    });
    if (m_rep.aborted) return;
    // Reference counts: the BBT's own reference plus one per pointer ([MS-PST] 2.2.2.7.7.3.1).
    size_t keptUnreferenced = 0;
    m_blocks->ForEach([&](uint64_t bid, uint32_t cRef, uint32_t refs) {
        if (refs == 0 && cRef == 1) {
            if (keptUnreferenced++ == 0) Note("block " + Hex(bid) + " is kept with no reference (cRef 1)");
        } else if (refs == 0) {
            Error("block " + Hex(bid) + " is not referenced by any node");
        } else if (cRef != refs + 1) {
            Error("block " + Hex(bid) + ": cRef " + std::to_string(cRef) + ", expected " + std::to_string(refs + 1));
        }
    });
    if (keptUnreferenced > 1)
        Note(std::to_string(keptUnreferenced) + " blocks in all are kept with no reference (cRef 1)");
    for (int t : {int(kNidNormalFolder), int(kNidNormalMessage), int(kNidAssocMessage)})
        if (maxIndex[t] > m_h.rgnid[t])
            Error("header: rgnid[" + std::to_string(t) + "] " + Hex(m_h.rgnid[t]) + " is below NID index " +
                  Hex(maxIndex[t]) + " in use");
}

// A node or subnode that holds a PC or TC: its heap, its BTHs, its contexts, and its own subnodes.
void Checker::CheckObject(const NodeDatabase& db, uint32_t nid, const SubnodeInfo& n, const std::string& where,
                          int depth)
{
    const uint8_t type = NidTypeOf(nid);
    const bool isTable = IsTableType(type), isPc = IsPcNode(nid);
    if ((!isTable && !isPc) || !n.bidData) return;
    if (depth > kMaxObjectDepth) {
        Error(where + ": embedded messages nest deeper than " + std::to_string(kMaxObjectDepth));
        return;
    }
    try {
        HeapReader heap(ReadDataBlocks(db, n.bidData));
        for (const std::string& e : heap.Validate()) Error(where + ": " + e);
        const uint8_t sig = heap.ClientSig();
        if (isPc && sig != kClientPc) Error(where + ": property context has client signature " + Hex(sig));
        if (sig != (isPc ? kClientPc : kClientTc)) return;  // Outlook keeps private heaps (e.g. 0xac) in some tables
        const Bytes root = heap.Item(0x20);
        if (root.size() != 8 || root[0] != kBthSig) Error(where + ": HID 0x20 is not a BTHHEADER");
        const SubnodeMap subs = db.ReadSubnodes(n.bidSub);
        const DbSubnodes source(db, subs);
        if (isTable) {
            const Table t = ReadTc(heap, source);
            for (size_t i = 1; i < t.columns.size(); ++i)
                if (t.columns[i].tag <= t.columns[i - 1].tag)
                    Error(where + ": TCOLDESC " + Hex(t.columns[i].tag) + " not sorted");
        } else {
            const RawPropMap pc = ReadPc(heap, source, kCheckValueLimit);
            for (const auto& [id, p] : pc) {
                if (p.type != 0x000D || p.value.size() != 8) continue;
                const uint32_t sub = Get32(p.value.data());
                auto it = subs.find(sub);
                if (it == subs.end())
                    Error(where + ": embedded object subnode " + Hex(sub) + " is missing");
                else
                    CheckObject(db, sub, it->second, where + " / embedded " + Hex(sub), depth + 1);
            }
        }
        for (const auto& [snid, s] : subs)
            if (NidTypeOf(snid) != kNidNormalMessage)
                CheckObject(db, snid, s, where + " / subnode " + Hex(snid), depth + 1);
    } catch (const StoreError& e) {
        Error(where + ": " + e.what());
    }
}

// Both walks read every node, so the B-tree leaves they load are let go as they go: what stays in memory is a
// working set, not the file's whole block B-tree.
void Checker::CheckLtp(NodeDatabase& db)
{
    ForEachNode([&](const NodeInfo& n) {
        CheckObject(db, n.nid, SubnodeInfo{n.bidData, n.bidSub}, "node " + Hex(n.nid), 0);
        db.TrimLeafCache();
    });
}

void Checker::ForEachNode(const std::function<void(const NodeInfo&)>& f)
{
    // A visitor may walk the nodes again (a folder's children): each walk keeps its own place.
    const auto* outer = std::exchange(m_onNode, &f);
    const std::optional<uint32_t> outerLast = std::exchange(m_lastNid, std::nullopt);
    try {
        WalkAs nodes(*this, Walk::Nodes);
        uint64_t lastKey = 0;
        bool any = false;
        WalkTree(m_h.nbt, kPtNBT, -1, 0, 0, lastKey, any);
    } catch (...) {
        m_onNode = outer;
        m_lastNid = outerLast;
        throw;
    }
    m_onNode = outer;
    m_lastNid = outerLast;
}

void Checker::CheckMessaging(NodeDatabase& db)
{
    auto hasNode = [&](uint32_t nid) { return db.FindNode(nid).has_value(); };
    for (uint32_t nid :
         {kNidMessageStore, kNidNameToIdMap, kNidRootFolder, kNidSearchManagementQueue, kNidSearchActivityList,
          kNidHierarchyTableTemplate, kNidContentsTableTemplate, kNidAssocContentsTableTemplate,
          kNidSearchContentsTableTemplate, kNidAttachmentTableTemplate, kNidRecipientTableTemplate})
        if (!hasNode(nid)) Error("mandatory node " + Hex(nid) + " is missing");
    auto pcOf = [&](uint32_t nid) {
        auto n = db.FindNode(nid);
        if (!n) return RawPropMap{};
        const SubnodeMap subs = db.ReadSubnodes(n->bidSub);
        return ReadPc(HeapReader(ReadDataBlocks(db, n->bidData)), DbSubnodes(db, subs), kCheckValueLimit);
    };
    try {
        RawPropMap store = pcOf(kNidMessageStore);
        for (uint16_t id : {0x0FF9, 0x3001, 0x35E0, 0x35E3, 0x35E7})
            if (!store.count(id)) Error("message store: property " + Hex(id) + " is missing");
        if (store.count(0x0FF9) && store[0x0FF9].value.size() != 16) Error("message store: record key is not 16 bytes");
    } catch (const StoreError& e) {
        Error(std::string("message store: ") + e.what());
    }
    // The children of each folder, by the table that lists them, are tallied (a hash sum and a count) rather than
    // listed; a table whose rows tally otherwise is told what it lacks by one more walk of the nodes.
    struct Kids {
        std::array<uint64_t, 3> hash{};
        std::array<uint32_t, 3> count{};
    };
    std::unordered_map<uint32_t, Kids> kids;  // by parent
    ForEachNode([&](const NodeInfo& n) {
        const int c = KidTable(n);
        if (c < 0) return;
        Kids& k = kids[n.nidParent];
        k.hash[size_t(c)] += SpreadHash(n.nid);
        ++k.count[size_t(c)];
        if (!hasNode(n.nidParent))
            Error("node " + Hex(n.nid) + ": parent folder " + Hex(n.nidParent) + " does not exist");
        db.TrimLeafCache();
    });
    if (m_rep.aborted) return;
    ForEachNode([&](const NodeInfo& node) {
        if (NidTypeOf(node.nid) != kNidNormalFolder) return;
        db.TrimLeafCache();
        const uint32_t nid = node.nid;
        const std::string where = "folder " + Hex(nid);
        try {
            RawPropMap pc = pcOf(nid);
            for (uint16_t id : {0x3001, 0x3602, 0x3603, 0x360A})
                if (!pc.count(id)) Error(where + ": property " + Hex(id) + " is missing");
            auto tableOf = [&](uint8_t type) -> std::optional<Table> {
                auto t = db.FindNode((nid & ~0x1Fu) | type);
                if (!t) {
                    Error(where + ": table node of type " + Hex(type) + " is missing");
                    return std::nullopt;
                }
                return ReadTc(db, t->bidData, db.ReadSubnodes(t->bidSub));
            };
            auto ht = tableOf(kNidHierarchyTable), ct = tableOf(kNidContentsTable),
                 fai = tableOf(kNidAssocContentsTable);
            const Kids& mine = kids[nid];
            auto compare = [&](const std::optional<Table>& t, int table, const char* name) {
                if (!t) return;
                std::set<uint32_t> rows;
                uint64_t hash = 0;
                uint32_t count = 0;  // of the distinct rows that are children
                for (const TableRow& r : t->rows) {
                    if (Stopped()) return;
                    const bool first = rows.insert(r.rowId).second;
                    if (!first) Error(where + ": " + name + " has row " + Hex(r.rowId) + " twice");
                    db.TrimLeafCache();
                    const std::optional<NodeInfo> node = db.FindNode(r.rowId);
                    if (!node || node->nidParent != nid || KidTable(*node) != table) {
                        Error(where + ": " + name + " row " + Hex(r.rowId) + " has no child node");
                        continue;
                    }
                    if (first) {
                        hash += SpreadHash(r.rowId);
                        ++count;
                    }
                    RawPropMap child = pcOf(r.rowId);
                    for (const auto& [tag, v] : r.cells) {
                        if (tag == 0x67F20003 || tag == 0x67F30003) continue;
                        auto it = child.find(uint16_t(tag >> 16));
                        if (it == child.end() || it->second.type != uint16_t(tag) || it->second.omitted) continue;
                        if (!std::equal(v.begin(), v.end(), it->second.value.begin(), it->second.value.end()))
                            Error(where + ": " + name + " row " + Hex(r.rowId) + " column " + Hex(tag) +
                                  " differs from the child's property");
                    }
                }
                if (hash == mine.hash[size_t(table)] && count == mine.count[size_t(table)]) return;
                ForEachNode([&](const NodeInfo& n) {
                    if (n.nidParent == nid && KidTable(n) == table && !rows.count(n.nid))
                        Error(where + ": child " + Hex(n.nid) + " has no row in the " + name);
                });
            };
            compare(ht, kKidFolder, "hierarchy table");
            compare(ct, kKidMessage, "contents table");
            compare(fai, kKidAssociated, "associated contents table");
            auto i4 = [&](uint16_t id) {
                return pc.count(id) && pc[id].value.size() >= 4 ? int64_t(Get32(pc[id].value.data())) : -1;
            };
            if (ct && i4(0x3602) != int64_t(ct->rows.size()))
                Error(where + ": PidTagContentCount " + std::to_string(i4(0x3602)) + ", contents table has " +
                      std::to_string(ct->rows.size()) + " rows");
            if (ct) {
                int64_t unread = 0;
                for (const TableRow& r : ct->rows) {
                    auto f = r.cells.find(0x0E070003);
                    if (f != r.cells.end() && f->second.size() >= 4 && !(Get32(f->second.data()) & 1)) ++unread;
                }
                if (i4(0x3603) != unread)
                    Error(where + ": PidTagContentUnreadCount " + std::to_string(i4(0x3603)) + ", contents table has " +
                          std::to_string(unread) + " unread rows");
            }
            if (ht && pc.count(0x360A) && !pc[0x360A].value.empty() && bool(pc[0x360A].value[0]) != !ht->rows.empty())
                Error(where + ": PidTagSubfolders does not match the hierarchy table");
        } catch (const StoreError& e) {
            Error(where + ": " + e.what());
        }
    });
}

void Checker::Run()
{
    try {
        m_io = std::make_unique<PstFileIo>(m_path, platform::PstOpenMode::Read);
        m_fileSize = m_io->Size();
    } catch (const StoreError& e) {
        Error(e.what());
        return;
    }
    if (!ReadAt(0, m_raw.data(), hdr::kSize)) {
        Error("file is shorter than a PST header");
        return;
    }
    m_h = DecodeHeader(m_raw.data());
    if (!CheckFileHeader()) return;
    WalkBothTrees();
    if (m_rep.aborted) return;
    if (m_maxPageBid >= m_h.bidNextP)
        Error("header: bidNextP " + Hex(m_h.bidNextP) + " is not above page BID " + Hex(m_maxPageBid));
    CheckMaps();
    if (m_rep.aborted) return;
    // The blocks are listed for counting their references by another walk of the BBT's pages (no block is read). A
    // sound file's BIDs lie below bidNextB; the bitmap that finds them is held to one bit per 64 bytes of the file
    // whatever a damaged header says.
    m_blocks.emplace(std::min(m_h.bidNextB, std::max<uint64_t>(m_eof / 32, uint64_t(1) << 20)));
    {
        WalkAs list(*this, Walk::List);
        uint64_t lastKey = 0;
        bool any = false;
        WalkTree(m_h.bbt, kPtBBT, -1, 0, 0, lastKey, any);
    }
    if (m_rep.aborted) return;
    m_blocks->Seal();
    CheckRefs();
    if (m_rep.aborted) return;
    m_blocks.reset();
    if (!m_treesOk || !m_rep.errors.empty()) return;  // deeper checks need sound B-trees and blocks
    try {
        auto db = NodeDatabase::Open(m_path, false);
        CheckLtp(*db);
        if (!m_rep.aborted) CheckMessaging(*db);
    } catch (const StoreError& e) {
        Error(e.what());
    }
}

std::string TypeName(uint8_t t)
{
    static const char* kNames[] = {"HID",
                                   "INTERNAL",
                                   "NORMAL_FOLDER",
                                   "SEARCH_FOLDER",
                                   "NORMAL_MESSAGE",
                                   "ATTACHMENT",
                                   "SEARCH_UPDATE_QUEUE",
                                   "SEARCH_CRITERIA_OBJECT",
                                   "ASSOC_MESSAGE",
                                   "?9",
                                   "CONTENTS_TABLE_INDEX",
                                   "RECEIVE_FOLDER_TABLE",
                                   "OUTGOING_QUEUE_TABLE",
                                   "HIERARCHY_TABLE",
                                   "CONTENTS_TABLE",
                                   "ASSOC_CONTENTS_TABLE",
                                   "SEARCH_CONTENTS_TABLE",
                                   "ATTACHMENT_TABLE",
                                   "RECIPIENT_TABLE",
                                   "SEARCH_TABLE_INDEX"};
    if (t < std::size(kNames)) return kNames[t];
    return t == kNidLtp ? "LTP" : "?" + std::to_string(t);
}

std::string ValueText(uint16_t type, std::span<const uint8_t> v)
{
    char buf[64];
    switch (type) {
        case 0x0002: return v.size() >= 2 ? std::to_string(int16_t(Get16(v.data()))) : "?";
        case 0x0003:
            if (v.size() < 4) return "?";
            std::snprintf(buf, sizeof buf, "%d (0x%x)", int32_t(Get32(v.data())), Get32(v.data()));
            return buf;
        case 0x000B: return v.empty() ? "?" : (v[0] ? "true" : "false");
        case 0x0014:
        case 0x0040: return v.size() >= 8 ? Hex(Get64(v.data())) : "?";
        case 0x001F: return "\"" + Utf16LeToUtf8(v.data(), v.size()) + "\"";
        default: {
            std::string s = std::to_string(v.size()) + " bytes:";
            for (size_t i = 0; i < v.size() && i < 24; ++i) {
                std::snprintf(buf, sizeof buf, " %02x", v[i]);
                s += buf;
            }
            return v.size() > 24 ? s + " ..." : s;
        }
    }
}

}  // namespace

CheckReport CheckPst(const std::string& path, const CheckOptions& options)
{
    CheckReport report;
    Checker c(path, options, report);
    try {
        c.Run();
    } catch (const Capped&) {
    } catch (const std::bad_alloc&) {
        report.errors.push_back("the check ran out of memory");
    }
    return report;
}

void DumpPst(const std::string& path, std::ostream& out, uint32_t nid)
{
    auto db = NodeDatabase::Open(path, false);
    std::array<uint8_t, hdr::kSize> raw{};
    PstFileIo(path, platform::PstOpenMode::Read).Read(0, raw.data(), raw.size());
    const Header h = DecodeHeader(raw.data());
    if (nid == 0) {
        auto f = [&](const char* name, uint64_t v) { out << std::left << std::setw(16) << name << Hex(v) << "\n"; };
        f("wVer", h.ver);
        f("wVerClient", h.verClient);
        f("bidNextP", h.bidNextP);
        f("bidNextB", h.bidNextB);
        f("dwUnique", h.unique);
        f("ibFileEof", h.fileEof);
        f("ibAMapLast", h.amapLast);
        f("cbAMapFree", h.amapFree);
        f("BREFNBT.bid", h.nbt.bid);
        f("BREFNBT.ib", h.nbt.ib);
        f("BREFBBT.bid", h.bbt.bid);
        f("BREFBBT.ib", h.bbt.ib);
        f("fAMapValid", h.amapValid);
        f("bCryptMethod", h.cryptMethod);
        for (int t = 0; t < 32; ++t)
            if (h.rgnid[t] != 0x400)
                out << "rgnid[" << t << "]" << std::string(t < 10 ? 8 : 7, ' ') << Hex(h.rgnid[t]) << "\n";
        out << "nodes " << db->NodeCount() << ", blocks " << db->BlockCount() << "\n";
        db->ForEachNode([&](const NodeInfo& n) {
            out << "node " << std::setw(10) << Hex(n.nid) << " " << std::setw(22) << TypeName(NidTypeOf(n.nid))
                << " data " << std::setw(8) << Hex(n.bidData) << " (" << db->DataSize(n.bidData) << " bytes) sub "
                << std::setw(8) << Hex(n.bidSub) << " parent " << Hex(n.nidParent) << "\n";
        });
        return;
    }
    auto node = db->FindNode(nid);
    if (!node) ThrowCorrupt("node " + Hex(nid) + " not found");
    SubnodeMap subs = db->ReadSubnodes(node->bidSub);
    HeapReader heap(ReadDataBlocks(*db, node->bidData));
    out << "node " << Hex(nid) << " heap blocks " << heap.BlockCount() << " client signature " << Hex(heap.ClientSig())
        << "\n";
    for (auto& [s, info] : subs)
        out << "subnode " << Hex(s) << " data " << Hex(info.bidData) << " sub " << Hex(info.bidSub) << "\n";
    if (heap.ClientSig() == kClientPc) {
        for (auto& [id, p] : ReadPc(heap, DbSubnodes(*db, subs)))
            out << "prop " << Hex((uint32_t(id) << 16) | p.type) << " = " << ValueText(p.type, p.value) << "\n";
    } else if (heap.ClientSig() == kClientTc) {
        Table t = ReadTc(heap, DbSubnodes(*db, subs));
        out << "rgib " << t.rgib[0] << " " << t.rgib[1] << " " << t.rgib[2] << " " << t.rgib[3] << "\n";
        for (auto& c : t.columns)
            out << "column " << Hex(c.tag) << " ib " << c.ib << " cb " << int(c.cb) << " iBit " << int(c.iBit) << "\n";
        for (auto& r : t.rows) {
            out << "row " << Hex(r.rowId) << "\n";
            for (const auto& [tag, v] : r.cells)
                out << "  " << Hex(tag) << " = " << ValueText(uint16_t(tag), v) << "\n";
        }
    }
}

int PrintCheckReport(const CheckReport& r, std::ostream& out)
{
    for (const auto& e : r.errors) out << e << "\n";
    if (r.noteCount)
        out << r.noteCount << " notes (leaked space or unreferenced blocks); first: " << r.notes[0] << "\n";
    if (r.truncated) out << "(more errors not shown)\n";
    if (r.aborted) {
        out << "aborted\n";
        return 3;
    }
    out << (r.errors.empty() ? "ok" : std::to_string(r.errors.size()) + " errors") << ": " << r.pages << " pages, "
        << r.blocks << " blocks, " << r.nodes << " nodes\n";
    return r.errors.empty() ? 0 : 1;
}

}  // namespace korvale::pst
