// The raw scan of an OLM file: finds every ZIP local header by its signature and files the
// entries it names (items under their folder key, attachments under their key, directory
// entries in the folder entry list), jumping over entry data it does not need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/ByteSource.h"
#include "archive/CentralDirectory.h"
#include "archive/EntryStream.h"
#include "archive/FolderRecords.h"
#include "archive/JobEvents.h"
#include "archive/MainFrameState.h"
#include "archive/ZipLocalHeader.h"

namespace korvale {

// Entry kinds of the catalogue.
inline constexpr int kEntryMessage = 0;
inline constexpr int kEntryContact = 1;
inline constexpr int kEntryGroup = 2;
inline constexpr int kEntryTask = 3;
inline constexpr int kEntryNote = 4;
inline constexpr int kEntryEvent = 5;

// One located item.
struct OlmEntryRecord {
    std::uint64_t size = 0;        // bytes of the item (uncompressed)
    std::uint64_t dataOffset = 0;  // the item's place: stored offset of its entry + offset inside it
    int kind = kEntryMessage;
    std::string folderKey;
    std::string category;
    EntryLocation location;  // how to read the item's bytes
};

// Ordered by folder key; records of one key stay in the order they were found.
using EntryCatalogue = std::multimap<std::string, OlmEntryRecord>;

struct ScanOptions {
    // Largest window read at once. A 300 MiB buffer is not needed: the walk jumps over entry
    // data with a seek, so a small window keeps memory low on archives of any size.
    std::size_t chunkSize = 4u << 20;
    // Window read after a jump. Small, so the data of the next large entry is mostly not
    // read; it doubles (up to chunkSize) while windows hold no header, as in damaged regions.
    std::size_t startWindow = 16u << 10;
    // Smallest window tried when a buffer cannot be allocated.
    std::size_t minChunkSize = 64u << 10;
    // What one entry may inflate to; entries beyond are refused and reported.
    EntryLimits limits;
    // Read the central directory as a second source: entries the walk could not reach (hidden
    // inside another entry's data) are found through it, and sizes that only a data descriptor
    // would give are taken from it.
    bool useCentralDirectory = true;
};

// Progress step arithmetic: 50 steps up to 1 GiB, else one step per 20 MiB.
struct ScanProgressPlan {
    std::uint64_t totalSteps = 0;
    std::uint64_t stepBytes = 0;
};
ScanProgressPlan PlanScanProgress(std::uint64_t fileSize);

struct ScanStats {
    std::uint64_t headers = 0;         // local headers found
    std::uint64_t skipped = 0;         // damage reports: entries passed over, refused or recovered
    std::uint64_t refused = 0;         // entries beyond the inflate limits
    std::uint64_t centralEntries = 0;  // entries the central directory lists (0: none read)
    std::uint64_t recovered = 0;       // entries found only through the central directory
    std::uint64_t impliedFolders = 0;  // folders added because items lie in them without a folder entry
    std::string centralProblem;        // why a central directory could not be used
    std::uint64_t bytesRead = 0;       // bytes read from the source by the walk and the splits
    bool stopped = false;
    std::string error;  // set when the scan ended early on an error
};

class OlmScanner {
public:
    OlmScanner(MainFrameState& state, JobEvents& events, ScanOptions options = {});

    // Walks the whole source; fills catalogue, m_mapAttachments and m_arrFolderEntries, sets
    // m_nOlmFileSize and the progress members, and counts skipped entries in
    // m_nSkippedEntries / m_arrSkippedEntries.
    ScanStats Run(ByteSource& source, EntryCatalogue& catalogue);

    // Splits an aggregate document (kinds 1 to 5) into one record per item element; each
    // record's bytes are one complete element. entry is the document's own record.
    void SplitCollection(const OlmEntryRecord& entry, ByteSource& source, int kind, EntryCatalogue& catalogue);

private:
    // Files the entry whose header is at `at`; returns where the walk goes on. A failed
    // allocation loses only this entry, reported like other damage.
    std::uint64_t HandleHeader(std::uint64_t at, const zip::LocalHeader& header, ByteSource& source,
                               EntryCatalogue& catalogue);
    std::uint64_t FileEntry(std::uint64_t at, const zip::LocalHeader& header, ByteSource& source,
                            EntryCatalogue& catalogue);
    void IndexAttachment(const std::string& name, const OlmEntryRecord& record);
    // The central directory's record of the header at `at` (marked as reached), or null.
    const zip::CentralEntry* NoteCentral(std::uint64_t at);
    // Entries of the central directory the walk did not reach.
    void RecoverFromCentral(ByteSource& source, EntryCatalogue& catalogue);
    // Remembers the folder of an item entry, so a folder without its own entry still appears.
    void NoteItemFolder(std::string_view name);
    void AddImpliedFolders();
    // Counts and reports damage: a log row, an event and a line of m_arrSkippedEntries.
    void Skip(std::string_view name, std::uint64_t at, std::string_view why, std::string_view status = "Skipped");
    void Progress(std::uint64_t position);

    MainFrameState& m_state;
    JobEvents& m_events;
    ScanOptions m_options;
    ScanProgressPlan m_plan;
    ScanStats m_stats;
    zip::CentralDirectory m_central;
    std::vector<bool> m_centralReached;
    // Header offset and data end of every entry the walk filed, in file order.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_ranges;
    std::set<std::string> m_folderPaths;  // folder entries seen ("a/b/")
    std::set<std::string> m_itemFolders;  // folders of item entries seen
    std::vector<std::string> m_itemFolderOrder;
};

// Text of a skipped-entry line kept in m_arrSkippedEntries (at most this many are kept).
inline constexpr std::size_t kMaxSkippedLines = 1000;

// A ProgressInfo snapshot of the state's progress members.
ProgressInfo SnapshotProgress(const MainFrameState& state, std::uint64_t totalSteps);

}  // namespace korvale
