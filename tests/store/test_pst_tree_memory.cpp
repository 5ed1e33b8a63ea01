// The B-trees of an open PST hold only the root, what changed since the last commit and what is in use: leaves and
// internal pages alike are let go once written and read back when a lookup, a change or a walk needs them.
#include "test_pst_support.h"

namespace korvale::pst::testing {
namespace {

Bytes Payload(uint32_t i)
{
    Bytes b(8);
    Put32(b.data(), i);
    Put32(b.data() + 4, ~i);
    return b;
}

TEST(PstTreeMemory, PagesBelowTheRootAreLetGoAndReadBackForLookupsChangesAndWalks)
{
    // 24,000 blocks fill 1,200 BBT leaves under 60 + 3 internal pages, so the root is three levels above the leaves
    // and lookups pass through internal pages that were let go.
    constexpr uint32_t kBlocks = 24000, kNodes = 3000;
    TempDir dir;
    const fs::path path = dir / "tree.pst";
    std::vector<uint64_t> bids;
    std::vector<uint32_t> nids;
    {
        auto db = NodeDatabase::Create(path.string());
        db->SetLeafCacheLimit(0);
        for (uint32_t i = 0; i < kBlocks; ++i) {
            const Bytes b = Payload(i);
            bids.push_back(db->WriteBlock(b.data(), b.size(), false));
        }
        for (uint32_t i = 0; i < kNodes; ++i) {
            nids.push_back(db->AllocateNid(kNidNormalMessage));
            db->PutNode(NodeInfo{nids.back(), 0, 0, kNidRootFolder});
        }
        db->Flush();
        EXPECT_EQ(db->ResidentTreePages(), 0u) << "a commit with no cache lets every written page go";

        // Lookups read the pages on their way back ...
        for (uint32_t i = 0; i < kBlocks; i += 97) ASSERT_EQ(db->ReadBlock(bids[i]), Payload(i)) << i;
        for (uint32_t i = 0; i < kNodes; i += 31) ASSERT_TRUE(db->FindNode(nids[i])) << i;
        EXPECT_GT(db->ResidentTreePages(), 0u);
        db->TrimLeafCache();
        EXPECT_EQ(db->ResidentTreePages(), 0u);

        // ... and so do changes to entries whose pages were let go: a reference count, a deleted node.
        db->AddRef(bids[5]);
        db->DeleteNode(nids[7]);
        db->Flush();
        EXPECT_EQ(db->ResidentTreePages(), 0u);
    }
    {
        auto db = NodeDatabase::Open(path.string(), false);
        db->SetLeafCacheLimit(0);
        EXPECT_EQ(db->ResidentTreePages(), 0u) << "opening holds one path of the trees, not every page";
        ASSERT_TRUE(db->FindBlock(bids[5]));
        ASSERT_TRUE(db->FindBlock(bids[6]));
        EXPECT_EQ(db->FindBlock(bids[5])->cRef, db->FindBlock(bids[6])->cRef + 1);
        EXPECT_FALSE(db->FindNode(nids[7]));
        EXPECT_TRUE(db->FindNode(nids[8]));
        EXPECT_GT(db->ResidentTreePages(), 0u);
        db->TrimLeafCache();
        ASSERT_EQ(db->ResidentTreePages(), 0u);
        size_t blocks = 0, nodes = 0;
        uint64_t lastBid = 0;
        db->ForEachBlock([&](uint64_t bid, const BlockInfo&) {
            EXPECT_GT(bid, lastBid);
            lastBid = bid;
            ++blocks;
        });
        db->ForEachNode([&](const NodeInfo&) { ++nodes; });
        EXPECT_EQ(blocks, kBlocks);
        EXPECT_EQ(nodes, kNodes - 1);
        EXPECT_EQ(db->ResidentTreePages(), 0u) << "a walk lets go of the pages it read behind it";
        EXPECT_EQ(db->ReadBlock(bids.back()), Payload(kBlocks - 1));
    }
    {
        // A writer reopening the file checks its maps against every page and block in use (a walk through pages let
        // go), finds them in agreement, and appends.
        auto db = NodeDatabase::Open(path.string(), true);
        db->SetLeafCacheLimit(0);
        EXPECT_FALSE(db->HasUncommittedChanges());
        const Bytes b = Payload(kBlocks);
        const uint64_t bid = db->WriteBlock(b.data(), b.size(), false);
        db->Release(bids[0]);
        db->Flush();
        EXPECT_EQ(db->ResidentTreePages(), 0u);
        bids.push_back(bid);
    }
    auto db = NodeDatabase::Open(path.string(), false);
    EXPECT_EQ(db->BlockCount(), kBlocks);  // one added, one released
    EXPECT_FALSE(db->FindBlock(bids[0]));
    EXPECT_EQ(db->ReadBlock(bids.back()), Payload(kBlocks));
}

}  // namespace
}  // namespace korvale::pst::testing
