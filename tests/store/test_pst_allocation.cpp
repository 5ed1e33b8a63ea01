// The allocation maps of a PST being written: only changed bitmaps are held, freed space is reused after a commit
// only, once it adds up to a share of the file, and the check at open finds exactly the sections whose maps differ
// from what is in use.
#include "store/pst/AllocationMap.h"
#include "test_pst_support.h"

#include <numeric>

namespace korvale::pst::testing {
namespace {

struct Extent {
    uint64_t ib;
    uint64_t bytes;
};

// A fresh file with one map and `blocks` full-size blocks allocated and committed.
struct MappedFile {
    TempDir dir;
    fs::path path = dir / "maps.pst";
    std::vector<Extent> used;

    std::unique_ptr<PstFileIo> Create(size_t blocks)
    {
        auto io = std::make_unique<PstFileIo>(path.string(), platform::PstOpenMode::CreateNew);
        AllocationMap map(*io);
        map.InitNew();
        for (size_t i = 0; i < blocks; ++i) {
            const uint64_t bytes = BlockDiskSize(kMaxBlockData);
            used.push_back({map.Allocate(bytes, false), bytes});
        }
        map.WritePages(1);
        io->Sync();
        sections = map.Sections();
        freeBytes = map.FreeBytes();
        return io;
    }
    uint64_t sections = 0;
    uint64_t freeBytes = 0;
};

uint64_t TotalBytes(const std::vector<Extent>& extents)
{
    return std::accumulate(extents.begin(), extents.end(), uint64_t(0),
                           [](uint64_t s, const Extent& e) { return s + e.bytes; });
}

// Opens the maps of the file as a writer does, with `used` as what the B-trees use.
std::unique_ptr<AllocationMap> OpenMaps(PstFileIo& io, uint64_t sections, const std::vector<Extent>& used,
                                        bool markedValid = true)
{
    auto map = std::make_unique<AllocationMap>(io);
    map->BeginOpen(sections);
    for (const Extent& e : used) map->Note(e.ib, e.bytes);
    map->FinishOpen(
        [used](const std::function<void(uint64_t, uint64_t)>& f) {
            for (const Extent& e : used) f(e.ib, e.bytes);
        },
        markedValid);
    return map;
}

TEST(PstAllocationMap, HoldsOnlyChangedSectionsAndReusesFreedSpaceAfterACommitOnceItAddsUp)
{
    MappedFile f;
    auto io = f.Create(100);  // about 3.3 sections of 8 KB blocks
    ASSERT_GE(f.sections, 4u);
    for (const Extent& e : f.used) {
        EXPECT_EQ(e.ib % kSlot, 0u);
        EXPECT_EQ((e.ib - kFirstAMap) / kAMapCoverage, (e.ib + e.bytes - 1 - kFirstAMap) / kAMapCoverage)
            << "a block crosses a section boundary at " << e.ib;
    }
    const uint64_t inUse = TotalBytes(f.used);
    uint64_t mapPages = 0;
    for (uint64_t k = 0; k < f.sections; ++k) mapPages += SectionHasPMap(k) ? 2 : 1;
    EXPECT_EQ(f.freeBytes, f.sections * kAMapCoverage - inUse - mapPages * kPageSize);

    // Reopened as a writer would: the maps on disk agree with what is in use, so nothing is held or stale.
    auto opened = OpenMaps(*io, f.sections, f.used);
    AllocationMap& map = *opened;
    EXPECT_FALSE(map.Stale());
    EXPECT_EQ(map.HeldBitmaps(), 0u);
    EXPECT_EQ(map.FreeBytes(), f.freeBytes);

    // Space freed is not handed out again before the commit (the last commit may still use it) ...
    const Extent first = f.used.front();
    map.Free(first.ib, first.bytes);
    const uint64_t before = map.Allocate(first.bytes, false);
    EXPECT_NE(before, first.ib);
    // ... nor after it while what was freed is a small share of the file: allocation goes on where it was ...
    map.ApplyFrees();
    const uint64_t onwards = map.Allocate(first.bytes, false);
    EXPECT_GT(onwards, before);
    // ... and once the space freed comes to that share, the lowest freed place is taken first, with only the
    // sections touched held.
    uint64_t freed = first.bytes;
    for (size_t i = 1; freed * AllocationMap::kReuseShare < map.FileEof(); ++i) {
        ASSERT_LT(i, f.used.size());
        map.Free(f.used[i].ib, f.used[i].bytes);
        freed += f.used[i].bytes;
    }
    EXPECT_NE(map.Allocate(first.bytes, false), first.ib);  // still not before the commit
    map.ApplyFrees();
    EXPECT_EQ(map.Allocate(first.bytes, false), first.ib);
    EXPECT_LE(map.HeldBitmaps(), 3u);
    map.WritePages(1);
    EXPECT_EQ(map.HeldBitmaps(), 0u);

    // A page lands on a 512-byte boundary.
    const uint64_t page = map.Allocate(kPageSize, true);
    EXPECT_EQ((page - kFirstAMap) % kPageSize, 0u);
}

TEST(PstAllocationMap, OpenRebuildsExactlyTheSectionsThatDifferAndRefusesDamage)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<Extent>& notes)> change;
        bool corrupt;          // FinishOpen or Note must refuse the file
        size_t staleSections;  // otherwise: sections rebuilt and held
    };
    const std::vector<Case> cases = {
        {"a block the map marks is no longer used", [](auto& n) { n.erase(n.begin() + 40); }, false, 1},
        {"a used block the map marks free",
         [](auto& n) {
             n.push_back({n.back().ib + n.back().bytes, 64});
         },
         false, 1},
        {"blocks of two sections unused",
         [](auto& n) {
             n.erase(n.begin() + 70);
             n.erase(n.begin() + 5);
         },
         false, 2},
        {"one block used twice", [](auto& n) { n.push_back(n[10]); }, true, 0},
        {"two blocks overlapping",
         [](auto& n) {
             n.push_back({n[10].ib + 64, 128});
         },
         true, 0},
        {"space before the first map",
         [](auto& n) {
             n.push_back({kFirstAMap - 512, 512});
         },
         true, 0},
        {"space past the end of the file",
         [](auto& n) {
             n.push_back({SectionStart(100), 512});
         },
         true, 0},
        {"space across a section boundary",
         [](auto& n) {
             n.push_back({SectionStart(1) - 64, 128});
         },
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MappedFile f;
        auto io = f.Create(100);
        std::vector<Extent> notes = f.used;
        c.change(notes);
        std::unique_ptr<AllocationMap> opened;
        try {
            opened = OpenMaps(*io, f.sections, notes);
            EXPECT_FALSE(c.corrupt) << "damage accepted";
        } catch (const StoreError& e) {
            EXPECT_TRUE(c.corrupt) << e.what();
            EXPECT_EQ(e.Kind(), StoreErrorKind::Corrupt) << e.what();
            continue;
        }
        AllocationMap& map = *opened;
        EXPECT_TRUE(map.Stale());
        EXPECT_EQ(map.HeldBitmaps(), c.staleSections);
        EXPECT_EQ(map.FreeBytes(), f.freeBytes + TotalBytes(f.used) - TotalBytes(notes));
        // Once written, the rebuilt maps are what a second open finds.
        map.WritePages(1);
        auto again = OpenMaps(*io, f.sections, notes);
        EXPECT_FALSE(again->Stale());
        EXPECT_EQ(again->FreeBytes(), map.FreeBytes());
    }
}

TEST(PstAllocationMap, MapsMarkedInvalidAreWrittenAgainEvenWhenTheyAgree)
{
    MappedFile f;
    auto io = f.Create(10);
    auto map = OpenMaps(*io, f.sections, f.used, /*markedValid=*/false);
    EXPECT_TRUE(map->Stale());
    EXPECT_EQ(map->HeldBitmaps(), 0u);
}

}  // namespace
}  // namespace korvale::pst::testing
