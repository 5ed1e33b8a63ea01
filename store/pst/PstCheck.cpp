// Integrity check and structure dump of a PST file.
#include "store/pst/PstCheck.h"

#include "store/pst/Ltp.h"
#include "store/pst/NodeDatabase.h"
#include "store/mapi/Utf16.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <set>

namespace korvale::pst {

namespace {

struct Capped {};  // thrown when the error list is full

class Checker {
public:
    Checker(const std::string& path, const CheckOptions& o, CheckReport& r) : m_path(path), m_opt(o), m_rep(r) {}
    void Run();

private:
    void Error(const std::string& msg)
    {
        if (m_rep.errors.size() >= m_opt.maxErrors) {
            m_rep.truncated = true;
            throw Capped{};
        }
        m_rep.errors.push_back(msg);
    }
    bool Stopped() const { return m_opt.stop && m_opt.stop->load(); }
    bool ReadAt(uint64_t off, uint8_t* buf, size_t n);
    void Claim(uint64_t ib, uint64_t size, const std::string& what);
    void CheckHeader();
    void WalkTree(uint64_t bid, uint64_t ib, uint8_t ptype, int level, uint64_t& lastKey, uint64_t firstKey,
                  const std::string& tree, int depth);
    void CheckBlocks();
    void CheckMaps();
    void CheckNodes();
    void CountRefs(uint64_t bid, const std::string& owner, int depth);
    void CheckLtp(NodeDatabase& db);
    void CheckMessaging(NodeDatabase& db);

    std::string m_path;
    const CheckOptions& m_opt;
    CheckReport& m_rep;
    std::ifstream m_in;
    uint64_t m_fileSize = 0, m_eof = 0;
    std::array<uint8_t, hdr::kSize> m_h{};
    std::map<uint64_t, std::pair<uint64_t, std::string>> m_used;  // ib -> (size, what)
    std::map<uint64_t, BlockInfo> m_blocks;
    std::map<uint64_t, NodeInfo> m_nodes;
    std::map<uint64_t, uint32_t> m_refs;
    uint64_t m_maxPageBid = 0;
    bool m_treesOk = true;
};

bool Checker::ReadAt(uint64_t off, uint8_t* buf, size_t n)
{
    if (off + n > m_fileSize) return false;
    m_in.clear();
    m_in.seekg(std::streamoff(off));
    m_in.read(reinterpret_cast<char*>(buf), std::streamsize(n));
    return size_t(m_in.gcount()) == n;
}

void Checker::Claim(uint64_t ib, uint64_t size, const std::string& what)
{
    auto next = m_used.lower_bound(ib);
    if (next != m_used.end() && next->first < ib + size)
        Error(what + " at " + Hex(ib) + " overlaps " + next->second.second + " at " + Hex(next->first));
    if (next != m_used.begin()) {
        auto prev = std::prev(next);
        if (prev->first + prev->second.first > ib)
            Error(what + " at " + Hex(ib) + " overlaps " + prev->second.second + " at " + Hex(prev->first));
    }
    if (ib < kFirstAMap || ib + size > m_eof) Error(what + " at " + Hex(ib) + " lies outside the data area (eof " + Hex(m_eof) + ")");
    uint64_t k = (ib - kFirstAMap) / kAMapCoverage;
    if (ib >= kFirstAMap && (ib + size - 1 - kFirstAMap) / kAMapCoverage != k) Error(what + " at " + Hex(ib) + " crosses an AMap boundary");
    m_used[ib] = {size, what};
}

void Checker::CheckHeader()
{
    const uint8_t* h = m_h.data();
    if (Get32(h) != hdr::kMagic) Error("header: magic " + Hex(Get32(h)) + ", expected 0x4e444221");
    if (Get16(h + hdr::kVer) != hdr::kVerUnicode) Error("header: wVer " + std::to_string(Get16(h + hdr::kVer)) + ", expected 23 (Unicode)");
    if (Get16(h + hdr::kMagicClientOff) != hdr::kMagicClient) Error("header: wMagicClient " + Hex(Get16(h + 8)) + ", expected 0x4d53");
    if (Get32(h + hdr::kCrcPartial) != Crc32(h + 8, 471)) Error("header: dwCRCPartial " + Hex(Get32(h + 4)) + ", computed " + Hex(Crc32(h + 8, 471)));
    if (Get32(h + hdr::kCrcFull) != Crc32(h + 8, 516)) Error("header: dwCRCFull " + Hex(Get32(h + hdr::kCrcFull)) + ", computed " + Hex(Crc32(h + 8, 516)));
    if (h[hdr::kSentinel] != 0x80) Error("header: bSentinel " + Hex(h[hdr::kSentinel]) + ", expected 0x80");
    if (h[hdr::kCryptMethod] > 1) Error("header: bCryptMethod " + std::to_string(h[hdr::kCryptMethod]) + " not none/permute");
    // 0 is what a writer leaves when it stops between announcing new B-trees and rewriting the maps: the trees
    // are sound, and Outlook (like our writer) rebuilds the maps before it allocates ([MS-PST] 2.2.2.6).
    if (h[hdr::kAMapValid] == 0)
        m_rep.notes.push_back("header: fAMapValid 0: the allocation maps are marked invalid (an interrupted commit); "
                              "they are rebuilt when the file is next written");
    else if (h[hdr::kAMapValid] != hdr::kAMapValid2)
        Error("header: fAMapValid " + std::to_string(h[hdr::kAMapValid]) + ", expected 2 (or 0)");
    if (h[hdr::kPlatformCreate] != 1 || h[hdr::kPlatformAccess] != 1) Error("header: bPlatformCreate/Access not 1");
    m_eof = Get64(h + hdr::kFileEof);
    if (m_eof < kFirstAMap + kAMapCoverage || (m_eof - kFirstAMap) % kAMapCoverage)
        Error("header: ibFileEof " + Hex(m_eof) + " is not 0x4400 + n * 0x3e000");
    if (m_fileSize < m_eof) Error("file size " + Hex(m_fileSize) + " is less than ibFileEof " + Hex(m_eof));
    uint64_t sections = m_eof > kFirstAMap ? (m_eof - kFirstAMap) / kAMapCoverage : 0;
    if (sections && Get64(h + hdr::kAMapLast) != SectionStart(sections - 1))
        Error("header: ibAMapLast " + Hex(Get64(h + hdr::kAMapLast)) + ", expected " + Hex(SectionStart(sections - 1)));
}

void Checker::WalkTree(uint64_t bid, uint64_t ib, uint8_t ptype, int level, uint64_t& lastKey, uint64_t firstKey,
                       const std::string& tree, int depth)
{
    std::string where = tree + " page " + Hex(bid) + " at " + Hex(ib);
    if (depth > 16) { Error(where + ": tree deeper than 16 levels"); m_treesOk = false; return; }
    if (ib % kPageSize) { Error(where + ": not 512-byte aligned"); m_treesOk = false; return; }
    Claim(ib, kPageSize, tree + " page");
    std::array<uint8_t, kPageSize> p{};
    if (!ReadAt(ib, p.data(), kPageSize)) { Error(where + ": beyond the end of the file"); m_treesOk = false; return; }
    ++m_rep.pages;
    m_maxPageBid = std::max(m_maxPageBid, bid);
    const uint8_t* t = p.data() + kPageData;
    bool bad = false;
    if (t[0] != ptype || t[1] != ptype) { Error(where + ": ptype " + Hex(t[0]) + "/" + Hex(t[1]) + ", expected " + Hex(ptype)); bad = true; }
    if (Get32(t + 4) != Crc32(p.data(), kPageData)) { Error(where + ": CRC " + Hex(Get32(t + 4)) + ", computed " + Hex(Crc32(p.data(), kPageData))); bad = true; }
    if (Get64(t + 8) != bid) { Error(where + ": trailer BID " + Hex(Get64(t + 8))); bad = true; }
    if (Get16(t + 2) != Signature(ib, bid)) Error(where + ": wSig " + Hex(Get16(t + 2)) + ", expected " + Hex(Signature(ib, bid)));
    if (bad) { m_treesOk = false; return; }
    uint8_t cEnt = p[btpage::kCEnt], cEntMax = p[btpage::kCEntMax], cbEnt = p[btpage::kCbEnt], cLevel = p[btpage::kCLevel];
    size_t leafSize = ptype == kPtNBT ? btpage::kNbtEntrySize : btpage::kBbtEntrySize;
    size_t want = cLevel == 0 ? leafSize : btpage::kBtEntrySize;
    if (level >= 0 && cLevel != level) Error(where + ": cLevel " + std::to_string(cLevel) + ", expected " + std::to_string(level));
    if (cbEnt != want || cEnt > cEntMax || size_t(cEnt) * cbEnt > btpage::kEntriesSize || cEntMax != btpage::kEntriesSize / want) {
        Error(where + ": cEnt/cEntMax/cbEnt " + std::to_string(cEnt) + "/" + std::to_string(cEntMax) + "/" + std::to_string(cbEnt) + " invalid");
        m_treesOk = false;
        return;
    }
    if (cEnt == 0 && depth > 0) Error(where + ": empty page");
    for (size_t i = 0; i < cEnt; ++i) {
        const uint8_t* e = p.data() + i * cbEnt;
        uint64_t key = Get64(e);
        if (i == 0 && depth > 0 && key != firstKey) Error(where + ": first key " + Hex(key) + " differs from parent key " + Hex(firstKey));
        if (m_rep.pages + m_rep.blocks > 0 && key <= lastKey && !(lastKey == 0 && key == 0 && i == 0))
            if (key <= lastKey && lastKey != UINT64_MAX) Error(where + ": key " + Hex(key) + " not above previous key " + Hex(lastKey));
        if (cLevel > 0) {
            WalkTree(Get64(e + 8), Get64(e + 16), ptype, cLevel - 1, lastKey, key, tree, depth + 1);
            continue;
        }
        lastKey = key;
        if (ptype == kPtNBT) {
            NodeInfo n{uint32_t(key), Get64(e + 8), Get64(e + 16), Get32(e + 24)};
            if (key >> 32) Error(where + ": NID " + Hex(key) + " above 32 bits");
            m_nodes[key] = n;
        } else {
            m_blocks[key] = BlockInfo{Get64(e + 8), Get16(e + 16), Get16(e + 18)};
            if (Get64(e) != key) Error(where + ": entry key mismatch");
        }
    }
}

void Checker::CheckBlocks()
{
    uint64_t nextB = Get64(m_h.data() + hdr::kBidNextB);
    std::array<uint8_t, kMaxBlock> buf{};
    for (auto& [bid, b] : m_blocks) {
        if (Stopped()) { m_rep.aborted = true; return; }
        ++m_rep.blocks;
        std::string where = "block " + Hex(bid) + " at " + Hex(b.ib);
        if (bid & 1) Error(where + ": reserved BID bit 0 is set");
        if (bid >= nextB) Error(where + ": BID not below bidNextB " + Hex(nextB));
        if (b.cb > kMaxBlockData) { Error(where + ": cb " + std::to_string(b.cb) + " over 8176"); continue; }
        if (b.ib % 64) { Error(where + ": not 64-byte aligned"); continue; }
        size_t size = BlockDiskSize(b.cb);
        Claim(b.ib, size, "block " + Hex(bid));
        if (!ReadAt(b.ib, buf.data(), size)) { Error(where + ": beyond the end of the file"); continue; }
        const uint8_t* t = buf.data() + size - kBlockTrailer;
        if (Get16(t) != b.cb) Error(where + ": trailer cb " + std::to_string(Get16(t)) + ", BBT says " + std::to_string(b.cb));
        if (Get64(t + 8) != bid) Error(where + ": trailer BID " + Hex(Get64(t + 8)));
        if (Get16(t + 2) != Signature(b.ib, bid)) Error(where + ": wSig " + Hex(Get16(t + 2)) + ", expected " + Hex(Signature(b.ib, bid)));
        if (Get32(t + 4) != Crc32(buf.data(), b.cb)) Error(where + ": CRC " + Hex(Get32(t + 4)) + ", computed " + Hex(Crc32(buf.data(), b.cb)));
        if (b.cRef < 1) Error(where + ": cRef 0");
    }
}

void Checker::CheckMaps()
{
    if (m_h[hdr::kAMapValid] == 0) return;  // marked invalid: nothing in them is relied upon
    uint64_t sections = m_eof > kFirstAMap ? (m_eof - kFirstAMap) / kAMapCoverage : 0;
    uint64_t freeSlots = 0;
    std::array<uint8_t, kPageSize> p{};
    auto checkMapPage = [&](uint64_t ib, uint8_t ptype, const char* name) -> bool {
        if (!ReadAt(ib, p.data(), kPageSize)) {
            Error(std::string(name) + " at " + Hex(ib) + ": beyond the end of the file");
            p.fill(0);
            return false;
        }
        const uint8_t* t = p.data() + kPageData;
        bool ok = true;
        if (t[0] != ptype || t[1] != ptype) { Error(std::string(name) + " at " + Hex(ib) + ": ptype " + Hex(t[0])); ok = false; }
        if (Get32(t + 4) != Crc32(p.data(), kPageData)) { Error(std::string(name) + " at " + Hex(ib) + ": CRC mismatch"); ok = false; }
        if (Get64(t + 8) != ib) Error(std::string(name) + " at " + Hex(ib) + ": BID " + Hex(Get64(t + 8)) + ", expected its offset");
        return ok;
    };
    for (uint64_t k = 0; k < sections; ++k) {
        if (Stopped()) { m_rep.aborted = true; return; }
        uint64_t start = SectionStart(k);
        std::array<uint8_t, kPageData> expect{};
        expect[0] = 0xFF;
        if (SectionHasPMap(k)) { expect[1] = 0xFF; checkMapPage(start + kPageSize, kPtPMap, "PMap"); }
        if (SectionHasFMap(k)) { expect[2] = 0xFF; checkMapPage(start + 2 * kPageSize, kPtFMap, "FMap"); }
        if (SectionHasFPMap(k)) { expect[3] = 0xFF; checkMapPage(start + 3 * kPageSize, kPtFPMap, "FPMap"); }
        for (auto it = m_used.lower_bound(start); it != m_used.end() && it->first < start + kAMapCoverage; ++it) {
            uint64_t slot = (it->first - start) / kSlot, n = (it->second.first + kSlot - 1) / kSlot;
            for (uint64_t i = slot; i < slot + n && i < kSlotsPerSection; ++i) expect[i / 8] |= uint8_t(0x80 >> (i % 8));
        }
        // A page with a bad CRC is still compared, so the report says which slots are wrong.
        checkMapPage(start, kPtAMap, "AMap");
        for (size_t i = 0; i < kPageData; ++i) {
            freeSlots += 8 - std::popcount(p[i]);
            if (p[i] == expect[i]) continue;
            uint8_t diff = p[i] ^ expect[i];
            int bit = std::countl_zero(diff);
            uint64_t at = start + (i * 8 + bit) * kSlot;
            if (expect[i] & (0x80 >> bit)) Error("AMap at " + Hex(start) + ": slot " + Hex(at) + " is in use but marked free");
            else m_rep.notes.push_back("AMap at " + Hex(start) + ": slot " + Hex(at) + " is allocated but unused (leaked space)");
        }
    }
    uint64_t cbFree = Get64(m_h.data() + hdr::kAMapFree);
    if (cbFree != freeSlots * kSlot) Error("header: cbAMapFree " + Hex(cbFree) + ", the AMaps have " + Hex(freeSlots * kSlot) + " free");
}

void Checker::CountRefs(uint64_t bid, const std::string& owner, int depth)
{
    if (!bid) return;
    auto it = m_blocks.find(bid & ~uint64_t(1));
    if (it == m_blocks.end()) { Error(owner + " refers to missing block " + Hex(bid)); return; }
    if (m_refs[it->first]++ > 0 || !(bid & kBidInternal) || depth > 8) return;  // children counted once
    std::array<uint8_t, kMaxBlock> buf{};
    const BlockInfo& b = it->second;
    if (!ReadAt(b.ib, buf.data(), b.cb) || b.cb < 8) { Error("internal block " + Hex(bid) + " is too short"); return; }
    uint8_t btype = buf[0], lvl = buf[1];
    size_t cEnt = Get16(buf.data() + 2), es = btype == 1 ? 8 : (lvl == 0 ? 24 : 16);
    if ((btype != 1 && btype != 2) || 8 + cEnt * es > b.cb) { Error("internal block " + Hex(bid) + ": btype " + std::to_string(btype) + " cEnt " + std::to_string(cEnt) + " invalid"); return; }
    if (btype == 2 && cEnt == 0) Error("subnode block " + Hex(bid) + " has no entries");
    uint64_t prevNid = 0;
    for (size_t i = 0; i < cEnt; ++i) {
        const uint8_t* e = buf.data() + 8 + i * es;
        std::string child = "block " + Hex(bid) + " entry " + std::to_string(i);
        if (btype == 1) {
            CountRefs(Get64(e), child, depth + 1);
        } else {
            // Only the low 32 bits of an SLENTRY/SIENTRY nid are the NID; Outlook leaves junk above them.
            uint32_t snid = uint32_t(Get64(e));
            if (i > 0 && snid <= prevNid) Error(child + ": subnode NID " + Hex(snid) + " not in ascending order");
            prevNid = snid;
            CountRefs(Get64(e + 8), child, depth + 1);
            if (lvl == 0) CountRefs(Get64(e + 16), child, depth + 1);
        }
    }
}

void Checker::CheckNodes()
{
    uint32_t maxIndex[32] = {};
    for (auto& [nid, n] : m_nodes) {
        ++m_rep.nodes;
        std::string owner = "node " + Hex(nid);
        CountRefs(n.bidData, owner, 0);
        CountRefs(n.bidSub, owner, 0);
        if (n.bidData & kBidInternal) {
            auto b = m_blocks.find(n.bidData);
            if (b == m_blocks.end()) continue;
        }
        if (n.bidSub && !(n.bidSub & kBidInternal)) Error(owner + ": bidSub " + Hex(n.bidSub) + " is not an internal block");
        maxIndex[nid & 0x1F] = std::max(maxIndex[nid & 0x1F], uint32_t(nid >> 5));
    }
    // Reference counts: the BBT's own reference plus one per pointer ([MS-PST] 2.2.2.7.7.3.1).
    for (auto& [bid, b] : m_blocks) {
        uint32_t refs = m_refs.count(bid) ? m_refs[bid] : 0;
        if (refs == 0 && b.cRef == 1) m_rep.notes.push_back("block " + Hex(bid) + " is kept with no reference (cRef 1)");
        else if (refs == 0) Error("block " + Hex(bid) + " at " + Hex(b.ib) + " is not referenced by any node");
        else if (b.cRef != refs + 1) Error("block " + Hex(bid) + ": cRef " + std::to_string(b.cRef) + ", expected " + std::to_string(refs + 1));
    }
    for (int t : {int(kNidNormalFolder), int(kNidNormalMessage), int(kNidAssocMessage)}) {
        uint32_t stored = Get32(m_h.data() + hdr::kRgnid + 4 * t);
        if (maxIndex[t] > stored) Error("header: rgnid[" + std::to_string(t) + "] " + Hex(stored) + " is below NID index " + Hex(maxIndex[t]) + " in use");
    }
}

void Checker::CheckLtp(NodeDatabase& db)
{
    // Returns the heap's client signature, 0 when the heap is unreadable.
    auto checkHeap = [&](uint64_t bidData, const std::string& where) -> uint8_t {
        try {
            HeapReader heap(ReadDataBlocks(db, bidData));
            for (auto& e : heap.Validate()) Error(where + ": " + e);
            if (heap.ClientSig() != kClientPc && heap.ClientSig() != kClientTc) return heap.ClientSig();
            Bytes root = heap.Item(0x20);
            if (root.size() != 8 || root[0] != kBthSig) Error(where + ": HID 0x20 is not a BTHHEADER");
            return heap.ClientSig();
        } catch (const StoreError& e) {
            Error(where + ": " + e.what());
            return 0;
        }
    };
    std::function<void(uint32_t, const SubnodeInfo&, const SubnodeMap&, const std::string&)> checkObject;
    checkObject = [&](uint32_t nid, const SubnodeInfo& n, const SubnodeMap& siblings, const std::string& where) {
        uint8_t type = NidTypeOf(nid);
        bool isTable = type == kNidHierarchyTable || type == kNidContentsTable || type == kNidAssocContentsTable ||
                       type == kNidSearchContentsTable || type == kNidAttachmentTable || type == kNidRecipientTable ||
                       type == kNidReceiveFolderTable || type == kNidOutgoingQueueTable;
        bool isPc = type == kNidNormalFolder || type == kNidSearchFolder || type == kNidNormalMessage ||
                    type == kNidAssocMessage || type == kNidAttachment || type == kNidSearchCriteria ||
                    nid == kNidMessageStore || nid == kNidNameToIdMap;
        if ((!isTable && !isPc) || !n.bidData) return;
        uint8_t sig = checkHeap(n.bidData, where);
        if (isPc && sig != kClientPc) Error(where + ": property context has client signature " + Hex(sig));
        if (sig != (isPc ? kClientPc : kClientTc)) return;  // Outlook keeps private heaps (e.g. 0xac) in some tables
        try {
            SubnodeMap subs = db.ReadSubnodes(n.bidSub);
            if (isTable) {
                Table t = ReadTc(db, n.bidData, subs);
                uint32_t prev = 0;
                for (size_t i = 0; i < t.columns.size(); ++i) {
                    if (i && t.columns[i].tag <= prev) Error(where + ": TCOLDESC " + Hex(t.columns[i].tag) + " not sorted");
                    prev = t.columns[i].tag;
                }
            } else {
                RawPropMap pc = ReadPc(db, n.bidData, subs);
                for (auto& [id, p] : pc) {
                    if (p.type == 0x000D && p.value.size() == 8) {
                        uint32_t sub = Get32(p.value.data());
                        auto it = subs.find(sub);
                        if (it == subs.end()) Error(where + ": embedded object subnode " + Hex(sub) + " is missing");
                        else checkObject(sub, it->second, subs, where + " / embedded " + Hex(sub));
                    }
                }
            }
            for (auto& [snid, s] : subs)
                if (NidTypeOf(snid) != kNidNormalMessage) checkObject(snid, s, subs, where + " / subnode " + Hex(snid));
        } catch (const StoreError& e) {
            Error(where + ": " + e.what());
        }
        (void)siblings;
    };
    for (auto& [nid, n] : m_nodes) {
        if (Stopped()) { m_rep.aborted = true; return; }
        checkObject(uint32_t(nid), SubnodeInfo{n.bidData, n.bidSub}, {}, "node " + Hex(nid));
    }
}

void Checker::CheckMessaging(NodeDatabase& db)
{
    for (uint32_t nid : {kNidMessageStore, kNidNameToIdMap, kNidRootFolder, kNidSearchManagementQueue, kNidSearchActivityList,
                         kNidHierarchyTableTemplate, kNidContentsTableTemplate, kNidAssocContentsTableTemplate,
                         kNidSearchContentsTableTemplate, kNidAttachmentTableTemplate, kNidRecipientTableTemplate})
        if (!m_nodes.count(nid)) Error("mandatory node " + Hex(nid) + " is missing");
    auto pcOf = [&](uint32_t nid) {
        auto n = db.FindNode(nid);
        if (!n) return RawPropMap{};
        return ReadPc(db, n->bidData, db.ReadSubnodes(n->bidSub));
    };
    try {
        RawPropMap store = pcOf(kNidMessageStore);
        for (uint16_t id : {0x0FF9, 0x3001, 0x35E0, 0x35E3, 0x35E7})
            if (!store.count(id)) Error("message store: property " + Hex(id) + " is missing");
        if (store.count(0x0FF9) && store[0x0FF9].value.size() != 16) Error("message store: record key is not 16 bytes");
    } catch (const StoreError& e) {
        Error(std::string("message store: ") + e.what());
    }
    std::map<uint32_t, std::vector<uint32_t>> children;  // folder -> child folders and messages
    for (auto& [nid, n] : m_nodes) {
        uint8_t t = NidTypeOf(uint32_t(nid));
        if ((t == kNidNormalFolder || t == kNidSearchFolder || t == kNidNormalMessage || t == kNidAssocMessage) && nid != n.nidParent) {
            children[n.nidParent].push_back(uint32_t(nid));
            if (!m_nodes.count(n.nidParent)) Error("node " + Hex(nid) + ": parent folder " + Hex(n.nidParent) + " does not exist");
        }
    }
    for (auto& [nid, n] : m_nodes) {
        if (Stopped()) { m_rep.aborted = true; return; }
        if (NidTypeOf(uint32_t(nid)) != kNidNormalFolder) continue;
        std::string where = "folder " + Hex(nid);
        try {
            RawPropMap pc = pcOf(uint32_t(nid));
            for (uint16_t id : {0x3001, 0x3602, 0x3603, 0x360A})
                if (!pc.count(id)) Error(where + ": property " + Hex(id) + " is missing");
            auto tableOf = [&](uint8_t type) -> std::optional<Table> {
                auto t = db.FindNode((uint32_t(nid) & ~0x1Fu) | type);
                if (!t) { Error(where + ": table node of type " + Hex(type) + " is missing"); return std::nullopt; }
                return ReadTc(db, t->bidData, db.ReadSubnodes(t->bidSub));
            };
            auto ht = tableOf(kNidHierarchyTable), ct = tableOf(kNidContentsTable), fai = tableOf(kNidAssocContentsTable);
            std::set<uint32_t> folderKids, msgKids, faiKids;
            for (uint32_t c : children[uint32_t(nid)]) {
                uint8_t t = NidTypeOf(c);
                (t == kNidNormalMessage ? msgKids : t == kNidAssocMessage ? faiKids : folderKids).insert(c);
            }
            auto compare = [&](const std::optional<Table>& t, const std::set<uint32_t>& kids, const char* name) {
                if (!t) return;
                std::set<uint32_t> rows;
                for (const TableRow& r : t->rows) {
                    if (!rows.insert(r.rowId).second) Error(where + ": " + name + " has row " + Hex(r.rowId) + " twice");
                    if (!kids.count(r.rowId)) { Error(where + ": " + name + " row " + Hex(r.rowId) + " has no child node"); continue; }
                    RawPropMap child = pcOf(r.rowId);
                    for (auto& [tag, v] : r.cells) {
                        if (tag == 0x67F20003 || tag == 0x67F30003) continue;
                        auto it = child.find(uint16_t(tag >> 16));
                        if (it == child.end() || it->second.type != uint16_t(tag)) continue;
                        if (it->second.value != v) Error(where + ": " + name + " row " + Hex(r.rowId) + " column " + Hex(tag) + " differs from the child's property");
                    }
                }
                for (uint32_t k : kids)
                    if (!rows.count(k)) Error(where + ": child " + Hex(k) + " has no row in the " + name);
            };
            compare(ht, folderKids, "hierarchy table");
            compare(ct, msgKids, "contents table");
            compare(fai, faiKids, "associated contents table");
            auto i4 = [&](uint16_t id) { return pc.count(id) && pc[id].value.size() >= 4 ? int64_t(Get32(pc[id].value.data())) : -1; };
            if (ct && i4(0x3602) != int64_t(ct->rows.size()))
                Error(where + ": PidTagContentCount " + std::to_string(i4(0x3602)) + ", contents table has " + std::to_string(ct->rows.size()) + " rows");
            if (ct) {
                int64_t unread = 0;
                for (auto& r : ct->rows) {
                    auto f = r.cells.find(0x0E070003);
                    if (f != r.cells.end() && f->second.size() >= 4 && !(Get32(f->second.data()) & 1)) ++unread;
                }
                if (i4(0x3603) != unread) Error(where + ": PidTagContentUnreadCount " + std::to_string(i4(0x3603)) + ", contents table has " + std::to_string(unread) + " unread rows");
            }
            if (ht && pc.count(0x360A) && !pc[0x360A].value.empty() && bool(pc[0x360A].value[0]) != !ht->rows.empty())
                Error(where + ": PidTagSubfolders does not match the hierarchy table");
        } catch (const StoreError& e) {
            Error(where + ": " + e.what());
        }
    }
}

void Checker::Run()
{
    m_in.open(std::filesystem::u8path(m_path), std::ios::binary);
    if (!m_in) { Error("cannot open '" + m_path + "'"); return; }
    m_in.seekg(0, std::ios::end);
    m_fileSize = uint64_t(m_in.tellg());
    if (!ReadAt(0, m_h.data(), hdr::kSize)) { Error("file is shorter than a PST header"); return; }
    CheckHeader();
    if (Get16(m_h.data() + hdr::kVer) != hdr::kVerUnicode || Get32(m_h.data()) != hdr::kMagic) return;
    uint64_t lastKey = UINT64_MAX;
    const uint8_t* h = m_h.data();
    m_rep.pages = 0;
    WalkTree(Get64(h + hdr::kBrefNbt), Get64(h + hdr::kBrefNbt + 8), kPtNBT, -1, lastKey, 0, "NBT", 0);
    lastKey = UINT64_MAX;
    WalkTree(Get64(h + hdr::kBrefBbt), Get64(h + hdr::kBrefBbt + 8), kPtBBT, -1, lastKey, 0, "BBT", 0);
    if (m_maxPageBid >= Get64(h + hdr::kBidNextP)) Error("header: bidNextP " + Hex(Get64(h + hdr::kBidNextP)) + " is not above page BID " + Hex(m_maxPageBid));
    CheckBlocks();
    if (m_rep.aborted) return;
    CheckMaps();
    if (m_rep.aborted) return;
    CheckNodes();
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
    static const char* kNames[] = {"HID", "INTERNAL", "NORMAL_FOLDER", "SEARCH_FOLDER", "NORMAL_MESSAGE", "ATTACHMENT",
        "SEARCH_UPDATE_QUEUE", "SEARCH_CRITERIA_OBJECT", "ASSOC_MESSAGE", "?9", "CONTENTS_TABLE_INDEX",
        "RECEIVE_FOLDER_TABLE", "OUTGOING_QUEUE_TABLE", "HIERARCHY_TABLE", "CONTENTS_TABLE", "ASSOC_CONTENTS_TABLE",
        "SEARCH_CONTENTS_TABLE", "ATTACHMENT_TABLE", "RECIPIENT_TABLE", "SEARCH_TABLE_INDEX"};
    if (t < std::size(kNames)) return kNames[t];
    return t == kNidLtp ? "LTP" : "?" + std::to_string(t);
}

std::string ValueText(uint16_t type, const Bytes& v)
{
    char buf[64];
    switch (type) {
    case 0x0002: return v.size() >= 2 ? std::to_string(int16_t(Get16(v.data()))) : "?";
    case 0x0003: std::snprintf(buf, sizeof buf, "%d (0x%x)", int32_t(Get32(v.data())), Get32(v.data())); return buf;
    case 0x000B: return v.empty() ? "?" : (v[0] ? "true" : "false");
    case 0x0014: case 0x0040: return v.size() >= 8 ? Hex(Get64(v.data())) : "?";
    case 0x001F: return "\"" + Utf16LeToUtf8(v.data(), v.size()) + "\"";
    default: {
        std::string s = std::to_string(v.size()) + " bytes:";
        for (size_t i = 0; i < v.size() && i < 24; ++i) { std::snprintf(buf, sizeof buf, " %02x", v[i]); s += buf; }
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
    }
    return report;
}

void DumpPst(const std::string& path, std::ostream& out, uint32_t nid)
{
    auto db = NodeDatabase::Open(path, false);
    std::array<uint8_t, hdr::kSize> h{};
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    in.read(reinterpret_cast<char*>(h.data()), hdr::kSize);
    if (nid == 0) {
        auto f = [&](const char* name, uint64_t v) { out << std::left << std::setw(16) << name << Hex(v) << "\n"; };
        f("wVer", Get16(h.data() + hdr::kVer));
        f("wVerClient", Get16(h.data() + hdr::kVerClient));
        f("bidNextP", Get64(h.data() + hdr::kBidNextP));
        f("bidNextB", Get64(h.data() + hdr::kBidNextB));
        f("dwUnique", Get32(h.data() + hdr::kUnique));
        f("ibFileEof", Get64(h.data() + hdr::kFileEof));
        f("ibAMapLast", Get64(h.data() + hdr::kAMapLast));
        f("cbAMapFree", Get64(h.data() + hdr::kAMapFree));
        f("BREFNBT.bid", Get64(h.data() + hdr::kBrefNbt));
        f("BREFNBT.ib", Get64(h.data() + hdr::kBrefNbt + 8));
        f("BREFBBT.bid", Get64(h.data() + hdr::kBrefBbt));
        f("BREFBBT.ib", Get64(h.data() + hdr::kBrefBbt + 8));
        f("fAMapValid", h[hdr::kAMapValid]);
        f("bCryptMethod", h[hdr::kCryptMethod]);
        for (int t = 0; t < 32; ++t)
            if (Get32(h.data() + hdr::kRgnid + 4 * t) != 0x400)
                out << "rgnid[" << t << "]" << std::string(t < 10 ? 8 : 7, ' ') << Hex(Get32(h.data() + hdr::kRgnid + 4 * t)) << "\n";
        out << "nodes " << db->NodeCount() << ", blocks " << db->BlockCount() << "\n";
        db->ForEachNode([&](const NodeInfo& n) {
            out << "node " << std::setw(10) << Hex(n.nid) << " " << std::setw(22) << TypeName(NidTypeOf(n.nid))
                << " data " << std::setw(8) << Hex(n.bidData) << " (" << db->DataSize(n.bidData) << " bytes) sub "
                << std::setw(8) << Hex(n.bidSub) << " parent " << Hex(n.nidParent) << "\n";
        });
        return;
    }
    auto node = db->FindNode(nid);
    if (!node) throw StoreError(StoreErrorKind::Corrupt, "node " + Hex(nid) + " not found");
    SubnodeMap subs = db->ReadSubnodes(node->bidSub);
    HeapReader heap(ReadDataBlocks(*db, node->bidData));
    out << "node " << Hex(nid) << " heap blocks " << heap.BlockCount() << " client signature " << Hex(heap.ClientSig()) << "\n";
    for (auto& [s, info] : subs) out << "subnode " << Hex(s) << " data " << Hex(info.bidData) << " sub " << Hex(info.bidSub) << "\n";
    if (heap.ClientSig() == kClientPc) {
        for (auto& [id, p] : ReadPc(*db, node->bidData, subs))
            out << "prop " << Hex((uint32_t(id) << 16) | p.type) << " = " << ValueText(p.type, p.value) << "\n";
    } else if (heap.ClientSig() == kClientTc) {
        Table t = ReadTc(*db, node->bidData, subs);
        out << "rgib " << t.rgib[0] << " " << t.rgib[1] << " " << t.rgib[2] << " " << t.rgib[3] << "\n";
        for (auto& c : t.columns) out << "column " << Hex(c.tag) << " ib " << c.ib << " cb " << int(c.cb) << " iBit " << int(c.iBit) << "\n";
        for (auto& r : t.rows) {
            out << "row " << Hex(r.rowId) << "\n";
            for (auto& [tag, v] : r.cells) out << "  " << Hex(tag) << " = " << ValueText(uint16_t(tag), v) << "\n";
        }
    }
}

int PrintCheckReport(const CheckReport& r, std::ostream& out)
{
    for (const auto& e : r.errors) out << e << "\n";
    if (!r.notes.empty())
        out << r.notes.size() << " notes (leaked space or unreferenced blocks); first: " << r.notes[0] << "\n";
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
