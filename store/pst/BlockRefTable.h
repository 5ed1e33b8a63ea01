// The blocks of a PST's block B-tree as an integrity check counts the references to them, in a few bits per block.
//
// A writer hands out BIDs in sequence (bidNextB grows by 4 per block), so the BIDs of a file are dense below
// bidNextB: a bitmap of one bit per possible BID, with a running count every 512 bits, finds a block's position in
// the BBT without holding its BID. The blocks' cRef and the references counted so far take a byte each (larger
// values, which are rare, sit in a side table), and only internal blocks keep where they lie. BIDs the bitmap does
// not cover (at or above the limit, or with the reserved bit 0 set) are kept whole in a sorted list of their own.
#pragma once

#include "store/pst/NdbFormat.h"

#include <bit>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

namespace korvale::pst {

class BlockRefTable {
public:
    using Handle = uint64_t;
    static constexpr Handle kNone = UINT64_MAX;

    // BIDs below bidLimit (bit 0 clear) go into the bitmap, which takes one bit per two BID values below it at once;
    // the caller bounds the limit (a damaged header may name any bidNextB).
    explicit BlockRefTable(uint64_t bidLimit);

    // Blocks are added in ascending BID order; a BID not above the previous one is ignored (false).
    bool Add(uint64_t bid, const BlockInfo& info);
    // Ends the adding: builds the running counts that Find uses.
    void Seal();

    // The block whose BID is exactly bid, or kNone.
    Handle Find(uint64_t bid) const;
    size_t Size() const { return m_denseCount + m_sparse.size(); }

    void AddRef(Handle h);  // stops counting at UINT16_MAX
    uint32_t Refs(Handle h) const;
    uint16_t CRef(Handle h) const;

    // Where an internal block lies (nullopt for a data block).
    std::optional<BlockInfo> Internal(Handle h) const;
    // Marks an internal block whose children were counted; false when it was marked already.
    bool MarkDescended(Handle h);

    // Visits (bid, cRef, refs) of every block in BID order.
    template <class F>
    void ForEach(F&& f) const
    {
        size_t s = 0;
        Handle dense = 0;
        for (uint64_t w = 0; w < m_bits.size(); ++w) {
            for (uint64_t word = m_bits[w]; word; word &= word - 1) {
                const uint64_t bid = (w * 64 + uint64_t(std::countr_zero(word))) << 1;
                for (; s < m_sparse.size() && m_sparse[s].bid < bid; ++s)
                    f(m_sparse[s].bid, uint32_t(m_sparse[s].info.cRef), uint32_t(m_sparse[s].refs));
                f(bid, uint32_t(CRef(dense)), Refs(dense));
                ++dense;
            }
        }
        for (; s < m_sparse.size(); ++s)
            f(m_sparse[s].bid, uint32_t(m_sparse[s].info.cRef), uint32_t(m_sparse[s].refs));
    }

private:
    static constexpr Handle kSparse = Handle(1) << 63;
    static constexpr uint8_t kWide = 0xFF;  // the byte says: the value is in the side table
    struct Sparse {
        uint64_t bid = 0;
        BlockInfo info;
        uint16_t refs = 0;
        bool descended = false;
    };

    uint64_t m_keyLimit;             // keys (bid >> 1) below this are in the bitmap
    std::vector<uint64_t> m_bits;    // one bit per key below m_keyLimit
    std::vector<uint64_t> m_counts;  // blocks before each run of 512 bits (after Seal)
    uint64_t m_denseCount = 0;
    uint64_t m_lastBid = 0;
    bool m_any = false;
    // Per dense block, in BID order.
    std::deque<uint8_t> m_cRef, m_refs;
    std::unordered_map<uint64_t, uint16_t> m_wideCRef, m_wideRefs;
    // Internal dense blocks, in BID order: their position, and ib << 17 | descended << 16 | cb.
    std::deque<uint32_t> m_internalAt;
    std::deque<uint64_t> m_internalWhere;
    std::deque<Sparse> m_sparse;
};

}  // namespace korvale::pst
