// Allocation maps of a PST being written: free space by section, bitmaps read back on demand, checked at open by hash.
#include "store/pst/AllocationMap.h"

#include "store/pst/NdbFormat.h"

#include <algorithm>
#include <bit>

namespace korvale::pst {

namespace {

// A slot's hash: SpreadHash of its index from the first AMap on. A section's sum over its used slots is compared with
// the sum over the bits its map on disk sets, so a map is checked without holding it.
uint64_t SlotHash(uint64_t slot) { return SpreadHash(slot); }

bool Bit(const SectionBitmap& b, uint64_t i) { return (b[i / 8] & (0x80 >> (i % 8))) != 0; }

}  // namespace

uint64_t SpreadHash(uint64_t x)
{
    uint64_t z = x + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

SectionBitmap SectionMapPages(uint64_t k)
{
    SectionBitmap b{};
    b[0] = 0xFF;
    if (SectionHasPMap(k)) b[1] = 0xFF;
    if (SectionHasFMap(k)) b[2] = 0xFF;
    if (SectionHasFPMap(k)) b[3] = 0xFF;
    return b;
}

SectionTally::SectionTally(uint64_t sections) : m_hash(sections, 0), m_count(sections, 0)
{
    for (uint64_t k = 0; k < sections; ++k) {
        // The map pages take at most the first four pages of a section.
        constexpr uint64_t kMapSlots = 4 * kPageSize / kSlot;
        const SectionBitmap own = SectionMapPages(k);
        for (uint64_t i = 0; i < kMapSlots; ++i)
            if (Bit(own, i)) Note(k * kSlotsPerSection + i, 1);
    }
}

void SectionTally::Note(uint64_t first, uint64_t n)
{
    for (uint64_t s = first; s < first + n; ++s) {
        const uint64_t k = s / kSlotsPerSection;
        if (k >= m_hash.size()) return;
        m_hash[k] += SlotHash(s);
        ++m_count[k];
    }
}

bool SectionTally::Matches(uint64_t k, const uint8_t* mapBits) const
{
    uint64_t hash = 0, count = 0;
    for (uint64_t i = 0; i < kSlotsPerSection; ++i)
        if (mapBits[i / 8] & (0x80 >> (i % 8))) {
            hash += SlotHash(k * kSlotsPerSection + i);
            ++count;
        }
    return hash == m_hash[k] && count == m_count[k];
}

SectionBitmaps::SectionBitmaps(std::vector<uint64_t> sections) : m_sections(std::move(sections))
{
    m_bits.reserve(m_sections.size());
    for (uint64_t k : m_sections) m_bits.push_back(SectionMapPages(k));
}

uint64_t SectionBitmaps::Mark(uint64_t ib, uint64_t bytes)
{
    uint64_t twice = UINT64_MAX;
    if (ib < kFirstAMap || m_sections.empty()) return twice;
    const uint64_t first = (ib - kFirstAMap) / kSlot, n = (bytes + kSlot - 1) / kSlot;
    size_t at = SIZE_MAX;
    uint64_t atSection = UINT64_MAX;
    for (uint64_t s = first; s < first + n; ++s) {
        const uint64_t k = s / kSlotsPerSection;
        if (k != atSection) {
            atSection = k;
            auto it = std::lower_bound(m_sections.begin(), m_sections.end(), k);
            at = it != m_sections.end() && *it == k ? size_t(it - m_sections.begin()) : SIZE_MAX;
        }
        if (at == SIZE_MAX) continue;
        const uint64_t i = s % kSlotsPerSection;
        uint8_t& byte = m_bits[at][i / 8];
        const uint8_t bit = uint8_t(0x80 >> (i % 8));
        if ((byte & bit) && twice == UINT64_MAX) twice = s;
        byte |= bit;
    }
    return twice;
}

uint8_t AllocationMap::LongestRun(const Bitmap& bits)
{
    uint64_t best = 0, run = 0;
    for (uint64_t i = 0; i < kSlotsPerSection && best < 255; ++i) {
        if (Bit(bits, i))
            run = 0;
        else
            best = std::max(best, ++run);
    }
    return uint8_t(std::min<uint64_t>(best, 255));
}

void AllocationMap::InitNew() { AddSection(); }

void AllocationMap::AddSection()
{
    const uint64_t k = Sections();
    Held& h = m_held[k];
    h.bits = SectionMapPages(k);
    h.dirty = true;
    uint64_t used = 0;
    for (uint8_t byte : h.bits) used += uint64_t(std::popcount(byte));
    m_free.push_back(uint16_t(kSlotsPerSection - used));
    m_longest.push_back(LongestRun(h.bits));
    m_freeSlots += kSlotsPerSection - used;
    // A section no commit knows yet has its map pages written ahead, in the order of the file so they join the run
    // of the blocks before them; the FMap as it stands now (the commit writes it again for this section's and its
    // neighbours' runs).
    if (k >= m_committedSections) WriteSectionPages(k, h.bits, true);
}

namespace {

// A section's AMap page: its bitmap, sealed for its place.
std::array<uint8_t, kPageSize> AMapPage(const SectionBitmap& bits, uint64_t k)
{
    std::array<uint8_t, kPageSize> page{};
    std::copy(bits.begin(), bits.end(), page.begin());
    SealPage(page.data(), kPtAMap, SectionStart(k), SectionStart(k));
    return page;
}

}  // namespace

void AllocationMap::WriteSectionPages(uint64_t k, const Bitmap& bits, bool withFMap)
{
    const uint64_t start = SectionStart(k);
    m_io.Write(start, AMapPage(bits, k).data(), kPageSize);
    // PMaps and FPMaps are deprecated but must exist with a valid CRC; Outlook writes them all allocated.
    auto allocated = [&](PageType type, uint64_t at) {
        std::array<uint8_t, kPageSize> page{};
        std::fill(page.begin(), page.begin() + kPageData, 0xFF);
        SealPage(page.data(), type, at, at);
        m_io.Write(at, page.data(), kPageSize);
    };
    if (SectionHasPMap(k)) allocated(kPtPMap, start + kPageSize);
    if (withFMap && SectionHasFMap(k)) WriteFMap(k);
    if (SectionHasFPMap(k)) allocated(kPtFPMap, start + 3 * kPageSize);
}

void AllocationMap::WriteFMap(uint64_t owner)
{
    // One byte per AMap, the longest run of free slots in it, capped at 255 ([MS-PST] 2.2.2.7.5).
    std::array<uint8_t, kPageSize> page{};
    for (uint64_t j = 0; j < kPageData && owner + j < Sections(); ++j) page[j] = m_longest[owner + j];
    const uint64_t at = SectionStart(owner) + 2 * kPageSize;
    SealPage(page.data(), kPtFMap, at, at);
    m_io.Write(at, page.data(), kPageSize);
}

void AllocationMap::Leave(uint64_t k)
{
    if (k < m_committedSections || k >= Sections()) return;
    auto it = m_held.find(k);
    if (it == m_held.end() || !it->second.dirty) return;
    Held& h = it->second;
    const uint64_t start = SectionStart(k);
    // The free tail: never written since the section was added (no space is freed before a commit).
    uint64_t tail = kSlotsPerSection;
    while (tail > 0 && !Bit(h.bits, tail - 1)) --tail;
    constexpr uint64_t kMaxTailSlots = 256;  // 16 KB: more is left as a gap
    if (tail < kSlotsPerSection && kSlotsPerSection - tail <= kMaxTailSlots) {
        static const std::array<uint8_t, kMaxTailSlots * kSlot> kZeros{};
        m_io.Write(start + tail * kSlot, kZeros.data(), (kSlotsPerSection - tail) * kSlot);
    }
    if (!m_io.Overwrite(start, AMapPage(h.bits, k).data(), kPageSize)) return;
    h.dirty = false;
    m_longest[k] = LongestRun(h.bits);
    if (k >= kFMapFirstSection && (m_fmapOwners.empty() || m_fmapOwners.back() != FMapOwner(k)))
        m_fmapOwners.push_back(FMapOwner(k));
}

void AllocationMap::BeginOpen(uint64_t sections)
{
    m_committedSections = sections;
    m_free.assign(sections, 0);
    m_longest.assign(sections, 0);
    m_noted.emplace(sections);
}

void AllocationMap::Note(uint64_t ib, uint64_t bytes)
{
    const uint64_t eof = FileEof();
    if (ib < kFirstAMap || ib % kSlot || bytes == 0 || ib > eof || bytes > eof - ib)
        ThrowCorrupt("space at " + Hex(ib) + " of " + std::to_string(bytes) + " bytes lies outside the file");
    const uint64_t k = (ib - kFirstAMap) / kAMapCoverage, first = (ib - SectionStart(k)) / kSlot,
                   n = (bytes + kSlot - 1) / kSlot;
    if (first + n > kSlotsPerSection)
        ThrowCorrupt("space at " + Hex(ib) + " of " + std::to_string(bytes) + " bytes crosses an AMap section");
    m_noted->Note(k * kSlotsPerSection + first, n);
}

void AllocationMap::FinishOpen(const UsedWalk& walk, bool mapsMarkedValid)
{
    std::vector<uint64_t> stale;
    std::array<uint8_t, kPageSize> page{};
    for (uint64_t k = 0; k < Sections(); ++k) {
        const uint64_t start = SectionStart(k);
        m_io.Read(start, page.data(), kPageSize);
        if (!CheckPage(page.data(), kPtAMap, start, start).empty() || !m_noted->Matches(k, page.data())) {
            stale.push_back(k);
            continue;
        }
        Bitmap bits;
        std::copy_n(page.begin(), kPageData, bits.begin());
        uint64_t used = 0;
        for (uint8_t byte : bits) used += uint64_t(std::popcount(byte));
        m_free[k] = uint16_t(kSlotsPerSection - used);
        m_longest[k] = LongestRun(bits);
        m_freeSlots += m_free[k];
    }
    m_noted.reset();
    m_stale = !stale.empty() || !mapsMarkedValid;
    // The stale sections are rebuilt exactly, a batch at a time, and kept until the next commit writes them.
    for (size_t at = 0; at < stale.size(); at += SectionBitmaps::kBatch) {
        const size_t end = std::min(stale.size(), at + SectionBitmaps::kBatch);
        SectionBitmaps batch(std::vector<uint64_t>(stale.begin() + at, stale.begin() + end));
        walk([&](uint64_t ib, uint64_t bytes) {
            if (const uint64_t twice = batch.Mark(ib, bytes); twice != UINT64_MAX)
                ThrowCorrupt("space at " + Hex(kFirstAMap + twice * kSlot) + " is used twice");
        });
        for (size_t i = 0; i < batch.Sections().size(); ++i) {
            const uint64_t k = batch.Sections()[i];
            const Bitmap& bits = batch.Bits(i);
            uint64_t used = 0;
            for (uint8_t byte : bits) used += uint64_t(std::popcount(byte));
            m_free[k] = uint16_t(kSlotsPerSection - used);
            m_longest[k] = LongestRun(bits);
            m_freeSlots += m_free[k];
            m_held[k] = Held{bits, true};
        }
    }
}

AllocationMap::Held& AllocationMap::Load(uint64_t k)
{
    auto it = m_held.find(k);
    if (it != m_held.end()) return it->second;
    // Not held: the map in the file is what is in use (it was checked at open, or written by the last commit).
    std::array<uint8_t, kPageSize> page{};
    m_io.Read(SectionStart(k), page.data(), kPageSize);
    Held& h = m_held[k];
    std::copy_n(page.begin(), kPageData, h.bits.begin());
    return h;
}

void AllocationMap::Mark(uint64_t ib, uint64_t bytes, bool used)
{
    const uint64_t k = (ib - kFirstAMap) / kAMapCoverage;
    const uint64_t first = (ib - SectionStart(k)) / kSlot, n = bytes / kSlot;
    if (ib < kFirstAMap || k >= Sections() || first + n > kSlotsPerSection)
        ThrowCorrupt("allocation at " + Hex(ib) + " of " + std::to_string(bytes) + " bytes crosses an AMap section");
    Held& h = Load(k);
    uint64_t changed = 0;
    for (uint64_t i = first; i < first + n; ++i) {
        uint8_t& byte = h.bits[i / 8];
        const uint8_t bit = uint8_t(0x80 >> (i % 8));
        if (used) {
            if (byte & bit) ThrowCorrupt("space at " + Hex(SectionStart(k) + i * kSlot) + " is used twice");
            byte |= bit;
            ++changed;
        } else if (byte & bit) {
            byte &= uint8_t(~bit);
            ++changed;
        }
    }
    if (used) {
        m_free[k] = uint16_t(m_free[k] - changed);
        m_freeSlots -= changed;
    } else {
        m_free[k] = uint16_t(m_free[k] + changed);
        m_freeSlots += changed;
    }
    h.dirty = true;
}

uint64_t AllocationMap::Allocate(size_t bytes, bool page)
{
    const uint64_t n = (bytes + kSlot - 1) / kSlot, align = page ? kPageSize / kSlot : 1;
    for (uint64_t k = m_cursorSection;; ++k) {
        if (k >= Sections()) AddSection();
        if (m_free[k] >= n) {
            const bool wasHeld = m_held.count(k) != 0;
            const Bitmap& bm = Load(k).bits;
            uint64_t i = k == m_cursorSection ? m_cursorSlot : 0;
            i = (i + align - 1) / align * align;
            while (i + n <= kSlotsPerSection) {
                if (i % 8 == 0 && bm[i / 8] == 0xFF) {
                    i += 8;
                    continue;
                }
                uint64_t j = 0;
                while (j < n && !Bit(bm, i + j)) ++j;
                if (j == n) {
                    m_cursorSection = k;
                    m_cursorSlot = i + n;
                    const uint64_t ib = SectionStart(k) + i * kSlot;
                    Mark(ib, n * kSlot, true);
                    return ib;
                }
                i = (i + j + 1 + align - 1) / align * align;
            }
            // Free slots, but no run long enough here: the map read for the search is not kept.
            if (!wasHeld) m_held.erase(k);
        }
        if (k == m_cursorSection) Leave(k);
    }
}

void AllocationMap::ApplyFrees()
{
    for (const auto& [ib, bytes] : m_pendingFree) {
        Mark(ib, bytes, false);
        m_lowestFreed = std::min(m_lowestFreed, ib);
        m_freedSinceReuse += bytes;
    }
    m_pendingFree.clear();
    if (m_lowestFreed == UINT64_MAX || m_freedSinceReuse * kReuseShare < FileEof()) return;
    const uint64_t k = (m_lowestFreed - kFirstAMap) / kAMapCoverage, slot = (m_lowestFreed - SectionStart(k)) / kSlot;
    if (k < m_cursorSection || (k == m_cursorSection && slot < m_cursorSlot)) {
        m_cursorSection = k;
        m_cursorSlot = slot;
    }
    m_freedSinceReuse = 0;
    m_lowestFreed = UINT64_MAX;
}

void AllocationMap::WritePages(uint64_t dlistBid)
{
    std::vector<uint64_t> fmaps = std::move(m_fmapOwners);
    m_fmapOwners.clear();
    for (auto& [k, h] : m_held) {
        if (!h.dirty) continue;
        WriteSectionPages(k, h.bits, false);
        m_longest[k] = LongestRun(h.bits);
        if (k >= kFMapFirstSection) fmaps.push_back(FMapOwner(k));
    }
    std::sort(fmaps.begin(), fmaps.end());
    fmaps.erase(std::unique(fmaps.begin(), fmaps.end()), fmaps.end());
    for (uint64_t owner : fmaps) WriteFMap(owner);
    // DList ([MS-PST] 2.2.2.7.4): an empty list, as Outlook writes for a fresh file; its BID is bidNextP.
    std::array<uint8_t, kPageSize> page{};
    SealPage(page.data(), kPtDList, dlistBid, kDListOffset);
    m_io.Write(kDListOffset, page.data(), kPageSize);
    m_held.clear();
    m_stale = false;
    m_committedSections = Sections();
}

}  // namespace korvale::pst
