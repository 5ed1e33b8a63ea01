// The check's block table: finding blocks by BID through the bitmap and the sorted list, and counting references
// past what a byte holds.
#include "store/pst/BlockRefTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace korvale::pst {
namespace {

struct Model {
    BlockInfo info;
    uint32_t refs = 0;
};

// Every block a table holds is found by its BID and nothing else is, whether the BID lies in the bitmap's range,
// above it, or has the reserved bit 0 set; the visit is in BID order with the counts each block was given.
TEST(PstBlockRefTable, FindsWhatAMapWouldFind)
{
    std::mt19937_64 rng(7);
    for (uint64_t limit : {uint64_t(0), uint64_t(64), uint64_t(4000), uint64_t(1) << 20}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        BlockRefTable table(limit);
        std::map<uint64_t, Model> model;
        uint64_t bid = 0;
        for (int i = 0; i < 3000; ++i) {
            bid += 1 + rng() % (i % 500 < 250 ? 6 : 40);  // dense runs and sparse stretches, some odd BIDs
            const BlockInfo info{rng() % (uint64_t(1) << 40), uint16_t(rng() % 8177),
                                 uint16_t(i % 97 == 0 ? 200 + rng() % 65336 : 1 + rng() % 3)};
            ASSERT_TRUE(table.Add(bid, info));
            model[bid] = Model{info, 0};
        }
        EXPECT_FALSE(table.Add(bid, BlockInfo{}));
        EXPECT_FALSE(table.Add(bid - 1, BlockInfo{}));
        table.Seal();
        ASSERT_EQ(table.Size(), model.size());
        for (uint64_t q = 0; q <= bid + 3; ++q) {
            const BlockRefTable::Handle h = table.Find(q);
            auto it = model.find(q);
            ASSERT_EQ(h == BlockRefTable::kNone, it == model.end()) << q;
            if (h == BlockRefTable::kNone) continue;
            EXPECT_EQ(table.CRef(h), it->second.info.cRef) << q;
            const int refs = int(rng() % 4) + (q % 211 == 0 ? 300 : 0);
            for (int r = 0; r < refs; ++r) table.AddRef(h);
            it->second.refs += uint32_t(refs);
            const auto internal = table.Internal(h);
            ASSERT_EQ(internal.has_value(), (q & kBidInternal) != 0) << q;
            if (internal) {
                EXPECT_EQ(internal->ib, it->second.info.ib) << q;
                EXPECT_EQ(internal->cb, it->second.info.cb) << q;
                EXPECT_TRUE(table.MarkDescended(h)) << q;
                EXPECT_FALSE(table.MarkDescended(h)) << q;
            } else {
                EXPECT_FALSE(table.MarkDescended(h)) << q;
            }
        }
        auto it = model.begin();
        size_t visited = 0;
        table.ForEach([&](uint64_t b, uint32_t cRef, uint32_t refs) {
            ASSERT_NE(it, model.end());
            EXPECT_EQ(b, it->first);
            EXPECT_EQ(cRef, it->second.info.cRef) << b;
            EXPECT_EQ(refs, it->second.refs) << b;
            ++it;
            ++visited;
        });
        EXPECT_EQ(visited, model.size());
    }
}

// A block's reference count goes on past a byte's worth and stops at the largest cRef a BBT entry can hold.
TEST(PstBlockRefTable, CountsManyReferencesAndStopsAtTheLargestCRef)
{
    for (uint64_t bid : {uint64_t(8), uint64_t(1) << 40}) {  // in the bitmap, above it
        BlockRefTable table(1024);
        ASSERT_TRUE(table.Add(bid, BlockInfo{0x4400, 100, UINT16_MAX}));
        table.Seal();
        const auto h = table.Find(bid);
        ASSERT_NE(h, BlockRefTable::kNone);
        for (uint32_t n = 1; n <= 70000; ++n) {
            table.AddRef(h);
            if (n == 254 || n == 255 || n == 256 || n == 65535 || n == 70000) {
                EXPECT_EQ(table.Refs(h), std::min<uint32_t>(n, UINT16_MAX)) << bid << " after " << n;
            }
        }
        EXPECT_EQ(table.CRef(h), UINT16_MAX);
    }
}

}  // namespace
}  // namespace korvale::pst
