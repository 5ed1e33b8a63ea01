// Integrity check and structure dump of a PST file, in the spirit of SQLite's integrity_check and showdb.
#pragma once

#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace korvale::pst {

struct CheckOptions {
    size_t maxErrors = 100;                   // stop collecting after this many problems (notes are capped alike)
    const std::atomic<bool>* stop = nullptr;  // polled between nodes; a set flag ends the walk as "aborted"
    // Allocation map sections whose map differs from what is in use are compared slot by slot, this many per further
    // walk of the B-trees: a bound on the bitmaps held (496 bytes a section; 8 MB by default). Tests lower it.
    size_t sectionsPerWalk = 16384;
};

struct CheckReport {
    std::vector<std::string> errors;  // each names where the problem is and what was expected
    std::vector<std::string> notes;   // harmless oddities Outlook also leaves (leaked space, cRef-1 blocks), capped
    size_t noteCount = 0;             // notes in all, kept or not
    bool aborted = false;
    bool truncated = false;  // more errors existed than maxErrors
    size_t pages = 0, blocks = 0, nodes = 0;
    bool Ok() const { return errors.empty() && !aborted; }
};

// Walks the whole file: header, every B-tree page and block (in range, referenced exactly once, CRCs,
// signatures, key order), allocation maps against what is in use, reference counts, heaps, BTHs, property
// and table contexts, mandatory nodes, folder tables against the items they index.
CheckReport CheckPst(const std::string& path, const CheckOptions& options = {});

// Prints a report the way the command-line tools show it and returns their exit code:
// 0 clean, 1 errors found, 3 interrupted.
int PrintCheckReport(const CheckReport& report, std::ostream& out);

// Prints the header, the node B-tree and (with nid != 0) one node's properties or table as labelled fields.
void DumpPst(const std::string& path, std::ostream& out, uint32_t nid = 0);

}  // namespace korvale::pst
