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
#include <vector>

namespace korvale::pst {

class AllocationMap {
public:
    using Bitmap = std::array<uint8_t, kPageData>;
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

    // At a commit, after the new B-trees are announced: marks the pending frees free.
    void ApplyFrees();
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
    static Bitmap EmptySection(uint64_t k);
    static uint8_t LongestRun(const Bitmap& bits);
    void AddSection();

    PstFileIo& m_io;
    std::vector<uint16_t> m_free;    // free slots per section
    std::vector<uint8_t> m_longest;  // longest run of free slots per section, capped at 255 (the FMap value)
    uint64_t m_freeSlots = 0;
    std::map<uint64_t, Held> m_held;  // bitmaps in memory, by section
    std::vector<std::pair<uint64_t, uint64_t>> m_pendingFree;
    uint64_t m_cursorSection = 0, m_cursorSlot = 0;
    bool m_stale = false;
    // While opening: per section, the sum of a hash of every slot noted and the number of slots noted.
    std::vector<uint64_t> m_noteHash;
    std::vector<uint32_t> m_noteCount;
};

}  // namespace korvale::pst
