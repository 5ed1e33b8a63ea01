// pst-tool's integrity check: silent on sound files, and it finds faults planted in a copy.
#include "test_pst_support.h"

#include "store/StoreBackend.h"
#include "store/mapi/PropTags.h"
#include "store/pst/Ltp.h"
#include "store/pst/NodeDatabase.h"

#include <algorithm>
#include <functional>

namespace korvale::pst {
namespace {

using namespace korvale::pst::testing;

void PatchByte(const fs::path& p, uint64_t off, uint8_t x)
{
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(std::streamoff(off));
    char c = 0;
    f.get(c);
    f.seekp(std::streamoff(off));
    f.put(char(uint8_t(c) ^ x));
}

// Recomputes a page's CRC so that only the planted change is wrong.
void FixPageCrc(const fs::path& p, uint64_t page)
{
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    std::array<uint8_t, kPageSize> buf{};
    f.seekg(std::streamoff(page));
    f.read(reinterpret_cast<char*>(buf.data()), kPageSize);
    Put32(buf.data() + kPageData + 4, Crc32(buf.data(), kPageData));
    f.seekp(std::streamoff(page));
    f.write(reinterpret_cast<char*>(buf.data()), kPageSize);
}

// Changes one byte of the leaf entry with the given key in the file's current NBT or BBT (found from the header's
// root down, not among the superseded pages a commit leaves), and reseals that page.
void PatchLeafEntry(const fs::path& p, uint8_t ptype, uint64_t key, size_t at, uint8_t x)
{
    // Large enough for the header (564 bytes) and for a page (512).
    std::array<uint8_t, std::max<size_t>(hdr::kSize, kPageSize)> buf{};
    auto read = [&](uint64_t ib, size_t size) {
        std::ifstream f(p, std::ios::binary);
        f.seekg(std::streamoff(ib));
        f.read(reinterpret_cast<char*>(buf.data()), std::streamsize(size));
    };
    read(0, hdr::kSize);
    const Header h = DecodeHeader(buf.data());
    uint64_t ib = (ptype == kPtNBT ? h.nbt : h.bbt).ib;
    for (;;) {
        read(ib, kPageSize);
        const size_t n = buf[btpage::kCEnt], cb = buf[btpage::kCbEnt];
        if (buf[btpage::kCLevel] == 0) {
            for (size_t i = 0; i < n; ++i) {
                if (Get64(buf.data() + i * cb) != key) continue;
                PatchByte(p, ib + i * cb + at, x);
                FixPageCrc(p, ib);
                return;
            }
            FAIL() << "no leaf entry " << Hex(key);
        }
        size_t child = 0;
        while (child + 1 < n && Get64(buf.data() + (child + 1) * cb) <= key) ++child;
        ib = Get64(buf.data() + child * cb + 16);
    }
}

// Points the BBT entry of block bid, which names `from`, at `to` instead.
void MoveBlockEntry(const fs::path& p, uint64_t bid, uint64_t from, uint64_t to)
{
    for (size_t i = 0; i < 8; ++i)
        if (const uint8_t x = uint8_t((from ^ to) >> (8 * i))) PatchLeafEntry(p, kPtBBT, bid, 8 + i, x);
}

// Flips the bit of the AMap that covers the slot at ib, and reseals that AMap.
void FlipAMapBit(const fs::path& p, uint64_t ib)
{
    const uint64_t start = SectionStart((ib - kFirstAMap) / kAMapCoverage), i = (ib - start) / kSlot;
    PatchByte(p, start + i / 8, uint8_t(0x80 >> (i % 8)));
    FixPageCrc(p, start);
}

// Sets the header's fAMapValid to 0, as a commit stopped before its maps were written leaves it.
void MarkMapsInvalid(const fs::path& p)
{
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    std::array<uint8_t, hdr::kSize> h{};
    f.read(reinterpret_cast<char*>(h.data()), std::streamsize(h.size()));
    h[hdr::kAMapValid] = 0;
    SealHeader(h.data());
    f.seekp(0);
    f.write(reinterpret_cast<char*>(h.data()), std::streamsize(h.size()));
}

uint32_t FirstMessage(const NodeDatabase& db)
{
    uint32_t message = 0;
    db.ForEachNode([&](const NodeInfo& n) {
        if (!message && NidTypeOf(n.nid) == kNidNormalMessage) message = n.nid;
    });
    return message;
}

// Puts the BBT entry of the folder's property context block where the message's property context block lies.
void OverlapTwoBlocks(const fs::path& p, uint32_t folder)
{
    auto db = NodeDatabase::Open(p.string(), false);
    const uint64_t moved = db->FindNode(folder)->bidData;
    const uint64_t from = db->FindBlock(moved)->ib, to = db->FindBlock(db->FindNode(FirstMessage(*db))->bidData)->ib;
    db.reset();
    MoveBlockEntry(p, moved, from, to);
}

// Writes a small store with one folder holding one message; returns the folder's NID.
uint32_t WriteSample(const fs::path& pst)
{
    auto s = OpenPstBackend(pst, true, "Sample");
    FolderId f = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
    Message m;
    m.props.Set(kPidTagSubject, PropValue::String("planted"));
    m.props.Set(kPidTagBody, PropValue::String(std::string(20000, 'x')));  // a multi-block body
    s->AddMessage(f, m);
    s->Close();
    return uint32_t(f);
}

TEST(PstCheck, FindsPlantedFaults)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&, uint32_t folder)> plant;
        const char* expected;
    };
    const Case cases[] = {
        {"header CRC", [](const fs::path& p, uint32_t) { PatchByte(p, hdr::kBidNextB, 0x40); }, "dwCRCFull"},
        {"data block byte",
         [](const fs::path& p, uint32_t folder) {
             auto db = NodeDatabase::Open(p.string(), false);
             PatchByte(p, db->FindBlock(db->FindNode(folder)->bidData)->ib + 3, 0x01);
         },
         "CRC"},
        {"AMap bit of a used block",
         [](const fs::path& p, uint32_t folder) {
             auto db = NodeDatabase::Open(p.string(), false);
             FlipAMapBit(p, db->FindBlock(db->FindNode(folder)->bidData)->ib);
         },
         "in use but marked free"},
        {"two blocks in one place", OverlapTwoBlocks, "overlaps space another page or block uses"},
        // Maps marked invalid are not compared, but space used twice is still looked for.
        {"two blocks in one place, maps marked invalid",
         [](const fs::path& p, uint32_t folder) {
             OverlapTwoBlocks(p, folder);
             MarkMapsInvalid(p);
         },
         "overlaps space another page or block uses"},
        {"folder count out of step with its contents table",
         [](const fs::path& p, uint32_t folder) {
             auto db = NodeDatabase::Open(p.string(), true);
             auto node = *db->FindNode(folder);
             RawPropMap pc = ReadPc(*db, node.bidData, {});
             pc[0x3602].value = {5, 0, 0, 0};
             SubnodeNids nids;
             LtpImage img = BuildPc(*db, pc, nids);
             node.bidData = db->WriteDataBlocks(img.heapBlocks);
             db->PutNode(node);
             db->Flush();
         },
         "PidTagContentCount 5"},
        // Reference counts: the BBT's cRef of the folder's PC block is 2 (its own reference and the node's).
        {"cRef one too high",
         [](const fs::path& p, uint32_t folder) {
             uint64_t bid = NodeDatabase::Open(p.string(), false)->FindNode(folder)->bidData;
             PatchLeafEntry(p, kPtBBT, bid, 18, 0x01);
         },
         ": cRef 3, expected 2"},
        {"node names a block the BBT lacks",
         [](const fs::path& p, uint32_t folder) { PatchLeafEntry(p, kPtNBT, folder, 8 + 4, 0x10); },
         "refers to missing block"},
        {"block no node names",
         [](const fs::path& p, uint32_t folder) { PatchLeafEntry(p, kPtNBT, folder, 8 + 4, 0x10); },
         "is not referenced by any node"},
        {"node's bidSub a data block",
         [](const fs::path& p, uint32_t) {
             auto db = NodeDatabase::Open(p.string(), false);
             const uint32_t message = FirstMessage(*db);
             ASSERT_NE(message, 0u);
             const NodeInfo n = *db->FindNode(message);
             ASSERT_NE(n.bidSub, 0u);
             PatchLeafEntry(p, kPtNBT, message, 16, uint8_t(kBidInternal));
         },
         "is not an internal block"},
        // Folders against the nodes they hold.
        {"message whose parent folder does not exist",
         [](const fs::path& p, uint32_t) {
             const uint32_t message = FirstMessage(*NodeDatabase::Open(p.string(), false));
             PatchLeafEntry(p, kPtNBT, message, 24 + 2, 0x40);
         },
         "does not exist"},
        {"contents table row whose message is gone",
         [](const fs::path& p, uint32_t) {
             auto db = NodeDatabase::Open(p.string(), true);
             db->DeleteNode(FirstMessage(*db));
             db->Flush();
         },
         "has no child node"},
        {"message missing from its folder's contents table",
         [](const fs::path& p, uint32_t folder) {
             auto db = NodeDatabase::Open(p.string(), true);
             NodeInfo copy = *db->FindNode(FirstMessage(*db));
             db->AddRef(copy.bidData);
             db->AddRef(copy.bidSub);
             copy.nid = db->AllocateNid(kNidNormalMessage);
             ASSERT_EQ(copy.nidParent, folder);
             db->PutNode(copy);
             db->Flush();
         },
         "has no row in the contents table"},
        {"mandatory node missing",
         [](const fs::path& p, uint32_t) {
             auto db = NodeDatabase::Open(p.string(), true);
             db->DeleteNode(kNidSearchActivityList);
             db->Flush();
         },
         "mandatory node 0x201 is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::path pst = dir / "sample.pst";
        uint32_t folder = WriteSample(pst);
        ExpectCheckClean(pst);
        c.plant(pst, folder);
        CheckReport r = CheckPst(pst.string());
        std::string all;
        for (auto& e : r.errors) all += e + "\n";
        EXPECT_FALSE(r.Ok());
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
    }
}

TEST(PstCheck, ToolReportsAndCapsErrors)
{
    TempDir dir;
    fs::path pst = dir / "sample.pst";
    WriteSample(pst);
    CheckReport clean = CheckPst(pst.string());
    EXPECT_TRUE(clean.Ok());
    EXPECT_GT(clean.blocks, 3u);
    // Invert the whole first AMap: every slot is then reported, and the list stops at the cap.
    for (uint64_t i = 0; i < kPageData; ++i) PatchByte(pst, kFirstAMap + i, 0xFF);
    CheckOptions opt;
    opt.maxErrors = 5;
    CheckReport r = CheckPst(pst.string(), opt);
    EXPECT_EQ(r.errors.size(), 5u);
    EXPECT_TRUE(r.truncated);
    std::atomic<bool> stop{true};
    opt.stop = &stop;
    opt.maxErrors = 1000;
    EXPECT_TRUE(CheckPst(pst.string(), opt).aborted);
}

TEST(PstCheck, SpaceFindingsDoNotDependOnHowManySectionsAWalkCompares)
{
    // A 6 MB attachment spreads the file over about 25 AMap sections. Planted: three used slots marked free, in three
    // sections; a free slot marked used (leaked); one full block moved onto another in a further section.
    TempDir dir;
    const fs::path pst = dir / "wide.pst";
    {
        auto s = OpenPstBackend(pst, true, "Wide");
        FolderId f = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
        Message m;
        m.props.Set(kPidTagSubject, PropValue::String("wide"));
        Attachment a;
        a.props.Set(kPidTagAttachLongFilename, PropValue::String("data.bin"));
        a.data.resize(6 << 20);
        uint32_t x = 1;
        for (auto& b : a.data) b = uint8_t((x = x * 1103515245 + 12345) >> 16);
        m.attachments.push_back(std::move(a));
        s->AddMessage(f, m);
        s->Close();
    }
    ExpectCheckClean(pst);
    std::map<uint64_t, std::vector<std::pair<uint64_t, BlockInfo>>> fullBySection;
    uint64_t lastSection = 0;
    {
        auto db = NodeDatabase::Open(pst.string(), false);
        db->ForEachBlock([&](uint64_t bid, const BlockInfo& b) {
            const uint64_t k = (b.ib - kFirstAMap) / kAMapCoverage;
            if (b.cb == kMaxBlockData && !(bid & kBidInternal)) fullBySection[k].push_back({bid, b});
        });
        lastSection = (db->FileEof() - kFirstAMap) / kAMapCoverage - 1;
    }
    ASSERT_GE(fullBySection.size(), 12u);
    std::vector<uint64_t> sections;
    for (const auto& [k, blocks] : fullBySection) sections.push_back(k);
    for (size_t i : {1, 5, 9}) FlipAMapBit(pst, fullBySection[sections[i]].front().second.ib);
    const auto& [movedBid, moved] = fullBySection[sections[3]].front();
    const uint64_t target = fullBySection[sections[7]].front().second.ib;
    MoveBlockEntry(pst, movedBid, moved.ib, target);
    {
        // The last slot of the file's last section is free (a new section starts with room).
        std::ifstream f(pst, std::ios::binary);
        f.seekg(std::streamoff(SectionStart(lastSection) + kPageData - 1));
        ASSERT_EQ(f.get() & 1, 0);
    }
    FlipAMapBit(pst, SectionStart(lastSection) + kAMapCoverage - kSlot);

    std::vector<std::string> first;
    for (size_t perWalk : {size_t(1), size_t(2), size_t(5), CheckOptions{}.sectionsPerWalk}) {
        SCOPED_TRACE(perWalk);
        CheckOptions o;
        o.sectionsPerWalk = perWalk;
        o.maxErrors = 1000;
        const CheckReport r = CheckPst(pst.string(), o);
        std::vector<std::string> all = r.errors;
        std::sort(all.begin(), all.end());
        std::string text;
        for (const std::string& e : all) text += e + "\n";
        auto count = [&](const std::string& what) {
            return std::count_if(all.begin(), all.end(),
                                 [&](const std::string& e) { return e.find(what) != std::string::npos; });
        };
        EXPECT_EQ(count("is in use but marked free"), 3) << text;
        // Named for whichever of the two the BBT lists second.
        EXPECT_EQ(count(" at " + Hex(target) + " overlaps space another page or block uses"), 1) << text;
        EXPECT_EQ(count("cbAMapFree"), 1) << text;
        // The moved block's own slots and the one planted: 128 + 1 leaked slots.
        ASSERT_FALSE(r.notes.empty());
        EXPECT_NE(r.notes[0].find("allocated but unused"), std::string::npos) << r.notes[0];
        EXPECT_NE(std::find(r.notes.begin(), r.notes.end(),
                            "129 slots of 64 bytes in all are allocated but unused (leaked space)"),
                  r.notes.end());
        all.insert(all.end(), r.notes.begin(), r.notes.end());
        if (first.empty())
            first = all;
        else
            EXPECT_EQ(all, first);
    }
}

}  // namespace
}  // namespace korvale::pst
