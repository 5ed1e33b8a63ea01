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
             uint64_t ib = db->FindBlock(db->FindNode(folder)->bidData)->ib;
             uint64_t slot = (ib - kFirstAMap) / kSlot;
             PatchByte(p, kFirstAMap + slot / 8, uint8_t(0x80 >> (slot % 8)));
             FixPageCrc(p, kFirstAMap);
         },
         "in use but marked free"},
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
             uint32_t message = 0;
             db->ForEachNode([&](const NodeInfo& n) {
                 if (NidTypeOf(n.nid) == kNidNormalMessage) message = n.nid;
             });
             ASSERT_NE(message, 0u);
             const NodeInfo n = *db->FindNode(message);
             ASSERT_NE(n.bidSub, 0u);
             PatchLeafEntry(p, kPtNBT, message, 16, uint8_t(kBidInternal));
         },
         "is not an internal block"},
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

}  // namespace
}  // namespace korvale::pst
