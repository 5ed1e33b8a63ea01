/*
 * Finds blocks by BID through a bitmap and counts the references to them in one byte each while
 * the values are small. Add takes the blocks in ascending order, Seal then builds the running
 * counts, and only after that can Find turn a BID into the handle the other methods take. A dense
 * handle is the block's rank among the set bits and indexes the per-block arrays; one with its top
 * bit set indexes the sorted list of the remaining BIDs.
 */
#include "store/pst/BlockRefTable.h"

#include <algorithm>
#include <utility>

namespace korvale::pst {

namespace {

constexpr uint64_t kWordsPerCount = 8;  // a running count every 512 bits
constexpr uint64_t kIbLimit = uint64_t(1) << 47;

}  // namespace

// The cap on the keys also keeps each dense position within the 32 bits m_internalAt stores.
BlockRefTable::BlockRefTable(uint64_t bidLimit)
    : m_keyLimit(std::min<uint64_t>(bidLimit >> 1, uint64_t(UINT32_MAX))), m_bits((m_keyLimit + 63) / 64, 0)
{
}

bool BlockRefTable::Add(uint64_t bid, const BlockInfo& info)
{
    // Ascending order makes each push_back land at the block's rank and keeps m_sparse sorted for
    // Find; m_any lets BID 0 come first.
    if (m_any && bid <= m_lastBid) return false;
    m_any = true;
    m_lastBid = bid;
    const bool internal = (bid & kBidInternal) != 0;
    if ((bid & 1) || (bid >> 1) >= m_keyLimit) {
        m_sparse.push_back(Sparse{bid, info, 0, false});
        return true;
    }
    const uint64_t key = bid >> 1;
    m_bits[key / 64] |= uint64_t(1) << (key % 64);
    // A cRef of exactly 255 goes to the side table too, since that byte value is the marker.
    if (info.cRef >= kWide) m_wideCRef[m_denseCount] = info.cRef;
    m_cRef.push_back(uint8_t(std::min<uint16_t>(info.cRef, kWide)));
    m_refs.push_back(0);
    if (internal) {
        m_internalAt.push_back(uint32_t(m_denseCount));
        const uint64_t ib = info.ib < kIbLimit ? info.ib : kIbLimit - 1;  // past any file: its read fails
        m_internalWhere.push_back(ib << 17 | info.cb);
    }
    ++m_denseCount;
    return true;
}

void BlockRefTable::Seal()
{
    m_counts.assign(m_bits.size() / kWordsPerCount + 1, 0);
    uint64_t n = 0;
    for (size_t w = 0; w < m_bits.size(); ++w) {
        if (w % kWordsPerCount == 0) m_counts[w / kWordsPerCount] = n;
        n += uint64_t(std::popcount(m_bits[w]));
    }
}

BlockRefTable::Handle BlockRefTable::Find(uint64_t bid) const
{
    if (!(bid & 1) && (bid >> 1) < m_keyLimit) {
        const uint64_t key = bid >> 1, w = key / 64, bit = uint64_t(1) << (key % 64);
        if (!(m_bits[w] & bit)) return kNone;
        // BID 1284 has key 642, so word 10, bit 2: the count before word 8, plus the bits of words
        // 8 and 9, plus bits 0 and 1 of word 10.
        uint64_t rank = m_counts[w / kWordsPerCount];
        for (uint64_t i = w - w % kWordsPerCount; i < w; ++i) rank += uint64_t(std::popcount(m_bits[i]));
        return rank + uint64_t(std::popcount(m_bits[w] & (bit - 1)));
    }
    auto it =
        std::lower_bound(m_sparse.begin(), m_sparse.end(), bid, [](const Sparse& s, uint64_t b) { return s.bid < b; });
    return it != m_sparse.end() && it->bid == bid ? kSparse | Handle(it - m_sparse.begin()) : kNone;
}

void BlockRefTable::AddRef(Handle h)
{
    if (h & kSparse) {
        uint16_t& refs = m_sparse[h & ~kSparse].refs;
        if (refs < UINT16_MAX) ++refs;
        return;
    }
    uint8_t& small = m_refs[h];
    if (small < kWide - 1) {
        ++small;
        return;
    }
    // The byte counts to 254; the next reference turns it into the marker and starts the side
    // table at 255.
    if (small == kWide - 1) {
        small = kWide;
        m_wideRefs[h] = kWide;
        return;
    }
    uint16_t& wide = m_wideRefs[h];
    if (wide < UINT16_MAX) ++wide;
}

uint32_t BlockRefTable::Refs(Handle h) const
{
    if (h & kSparse) return m_sparse[h & ~kSparse].refs;
    return m_refs[h] == kWide ? m_wideRefs.at(h) : m_refs[h];
}

uint16_t BlockRefTable::CRef(Handle h) const
{
    if (h & kSparse) return m_sparse[h & ~kSparse].info.cRef;
    return m_cRef[h] == kWide ? m_wideCRef.at(h) : m_cRef[h];
}

std::optional<BlockInfo> BlockRefTable::Internal(Handle h) const
{
    if (h & kSparse) {
        const Sparse& s = m_sparse[h & ~kSparse];
        if (!(s.bid & kBidInternal)) return std::nullopt;
        return s.info;
    }
    // Positions were appended in rising order, so a binary search works; a miss means a data
    // block.
    auto it = std::lower_bound(m_internalAt.begin(), m_internalAt.end(), uint32_t(h));
    if (it == m_internalAt.end() || *it != h) return std::nullopt;
    const uint64_t where = m_internalWhere[size_t(it - m_internalAt.begin())];
    return BlockInfo{where >> 17, uint16_t(where & 0xFFFF), CRef(h)};
}

bool BlockRefTable::MarkDescended(Handle h)
{
    if (h & kSparse) {
        Sparse& s = m_sparse[h & ~kSparse];
        return (s.bid & kBidInternal) && !std::exchange(s.descended, true);
    }
    auto it = std::lower_bound(m_internalAt.begin(), m_internalAt.end(), uint32_t(h));
    if (it == m_internalAt.end() || *it != h) return false;
    uint64_t& where = m_internalWhere[size_t(it - m_internalAt.begin())];
    // Bit 16 lies between cb and ib, so the shift and mask in Internal drop it.
    const uint64_t flag = uint64_t(1) << 16;
    if (where & flag) return false;
    where |= flag;
    return true;
}

}  // namespace korvale::pst
