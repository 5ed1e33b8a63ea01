// The allocation maps of a PST being written ([MS-PST] 2.2.2.7.2 - 2.2.2.7.6, 2.6.1.1): which 64-byte slots of each
// AMap section are in use.
//
// Memory stays flat however large the file: per section the map keeps its free count and its longest free run (3
// bytes); the bitmap of a section is held only while it differs from the one in the file (allocated from or freed in
// since the last commit, or found stale when the file was opened) and is read back from the file otherwise.
//
// Opening a file checks its maps against what its B-trees use, without holding every bitmap: each page and block is
// noted as the trees are walked, adding a hash of every slot it covers to its section; a section whose map on disk
// hashes differently (a stale map, space used twice) is rebuilt exactly with a second walk and written at the next
// commit.
#pragma once

#include "store/pst/PstFileIo.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace korvale::pst {

// A 64-bit mix of a number (splitmix64's finalizer): sums of it over two sets are equal when the sets are, and
// otherwise but with a chance of 2^-64, so sets too large to hold are compared by their sums.
uint64_t SpreadHash(uint64_t x);

// The bits of one AMap page: one per 64-byte slot of its section, the first slot in the high bit of byte 0.
using SectionBitmap = std::array<uint8_t, kPageData>;
// A section with nothing in use but its own map pages, which each mark themselves ([MS-PST] 2.2.2.7.2).
SectionBitmap SectionMapPages(uint64_t k);

// What is in use, as a walk of the B-trees notes it, tallied per AMap section without a bitmap: the sum of a hash of
// every slot noted and how many were noted (12 bytes a section, 2.5 MB for a 50 GB file). A section whose map on disk
// sets exactly the slots noted, each once, sums alike; one that differs in any way (a slot in use marked free, space
// marked but unused, space noted twice) sums otherwise but with a chance of 2^-64, and is looked at exactly with
// SectionBitmaps.
class SectionTally {
public:
    explicit SectionTally(uint64_t sections);  // each section's map pages noted already
    // Slots at kFirstAMap + s * kSlot for s in [first, first + n), counted from the first AMap on, in any sections.
    void Note(uint64_t first, uint64_t n);
    bool Matches(uint64_t k, const uint8_t* mapBits) const;  // the kPageData bytes of section k's AMap page

private:
    std::vector<uint64_t> m_hash;
    std::vector<uint32_t> m_count;
};

// Exact bitmaps of a few sections (those a SectionTally found to differ), marked by a walk of what is in use.
class SectionBitmaps {
public:
    // Sections looked at per walk: a bound on the bitmaps held at once (8 MB, 4 GB of file).
    static constexpr size_t kBatch = 16384;
    // The sections, ascending, each with its map pages marked.
    explicit SectionBitmaps(std::vector<uint64_t> sections);
    // Marks the slots of [ib, ib + bytes) that lie in these sections; the first slot found marked already, or
    // UINT64_MAX when none was (space used twice).
    uint64_t Mark(uint64_t ib, uint64_t bytes);
    const std::vector<uint64_t>& Sections() const { return m_sections; }
    const SectionBitmap& Bits(size_t i) const { return m_bits[i]; }  // of Sections()[i]

private:
    std::vector<uint64_t> m_sections;
    std::vector<SectionBitmap> m_bits;
};

class AllocationMap {
public:
    using Bitmap = SectionBitmap;
    // Hands every page and block in use to the visitor (ib, bytes): a walk of both B-trees.
    using UsedWalk = std::function<void(const std::function<void(uint64_t ib, uint64_t bytes)>&)>;

    explicit AllocationMap(PstFileIo& io) : m_io(io) {}

    // A new file: one empty section, whose pages the next commit writes.
    void InitNew();
    // An existing file of this many sections: Note every page and block in use, then FinishOpen.
    void BeginOpen(uint64_t sections);
    void Note(uint64_t ib, uint64_t bytes);
    // Compares with the maps in the file; sections that differ are rebuilt with walk (space used twice is damage).
    void FinishOpen(const UsedWalk& walk, bool mapsMarkedValid);
    // Some map on disk differs from what is in use (or the header said the maps are invalid): commit needed.
    bool Stale() const { return m_stale; }

    // Room for bytes (a page: 512-byte aligned), taken from free space of the last commit; adds sections as needed.
    uint64_t Allocate(size_t bytes, bool page);
    // Space that stops being used; it becomes free at the next commit (the last commit may still use it).
    void Free(uint64_t ib, uint64_t bytes) { m_pendingFree.emplace_back(ib, bytes); }

    // At a commit, after the new B-trees are announced: marks the pending frees free. Allocation goes back to take
    // up freed space once the space freed since it last did comes to a share of the file (kReuseShare): going back
    // for every few pages freed would walk it over the small free places of every section after each commit (a map
    // read, a partial page written and a map written again for each), while this way the file carries at most that
    // share of it freed but not yet taken up again.
    void ApplyFrees();
    static constexpr uint64_t kReuseShare = 64;
    // Writes every changed map page (AMap, PMap, FPMap, FMap) and the DList, then drops the bitmaps from memory.
    void WritePages(uint64_t dlistBid);

    uint64_t Sections() const { return m_free.size(); }
    uint64_t FileEof() const { return SectionStart(Sections()); }
    uint64_t FreeBytes() const { return m_freeSlots * kSlot; }
    // Bitmaps held in memory now (for tests of the memory bound).
    size_t HeldBitmaps() const { return m_held.size(); }

private:
    struct Held {
        Bitmap bits{};
        bool dirty = false;
    };
    Held& Load(uint64_t k);
    void Mark(uint64_t ib, uint64_t bytes, bool used);
    static uint8_t LongestRun(const Bitmap& bits);
    void AddSection();
    // The AMap, PMap and FPMap pages of section k for these bits, and its FMap if withFMap (else WriteFMap's).
    void WriteSectionPages(uint64_t k, const Bitmap& bits, bool withFMap);
    // The FMap page of the sections from owner on.
    void WriteFMap(uint64_t owner);
    // Allocation moves on from the new section k, whose map is then final until the next commit: its free tail is
    // written as zeros and its AMap put over the one written ahead while both are still gathered, so the section's
    // bytes reach the file in one run and the commit need not write its AMap.
    void Leave(uint64_t k);
    uint64_t FMapOwner(uint64_t k) const
    {
        return kFMapFirstSection + (k - kFMapFirstSection) / kFMapEvery * kFMapEvery;
    }

    PstFileIo& m_io;
    std::vector<uint16_t> m_free;    // free slots per section
    std::vector<uint8_t> m_longest;  // longest run of free slots per section, capped at 255 (the FMap value)
    uint64_t m_freeSlots = 0;
    std::map<uint64_t, Held> m_held;  // bitmaps in memory, by section
    std::vector<std::pair<uint64_t, uint64_t>> m_pendingFree;
    uint64_t m_cursorSection = 0, m_cursorSlot = 0;
    // Space freed by the commits since allocation last went back, and the lowest place of it.
    uint64_t m_freedSinceReuse = 0, m_lowestFreed = UINT64_MAX;
    // Sections from this one on are new since the last commit: nothing the file's header names lies in them.
    uint64_t m_committedSections = 0;
    std::vector<uint64_t> m_fmapOwners;  // FMaps to write at the commit for sections Leave made clean
    bool m_stale = false;
    std::optional<SectionTally> m_noted;  // while opening: what the B-trees use
};

}  // namespace korvale::pst
