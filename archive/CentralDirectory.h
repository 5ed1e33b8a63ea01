// The ZIP central directory as a second source of entries: read from the end records, it
// names every entry with its local header offset, sizes and CRC-32 ([APPNOTE] 4.3.12, 4.3.14,
// 4.3.15, 4.3.16, 4.5.3).
//
// Central directory header (46 bytes and the variable fields):
//
//   offset size  field
//        0    4  signature 50 4B 01 02
//        4    2  version made by
//        6    2  version needed to extract
//        8    2  general purpose flags
//       10    2  compression method
//       12    4  DOS time and date
//       16    4  CRC-32
//       20    4  compressed size (0xFFFFFFFF: in the ZIP64 extra field)
//       24    4  uncompressed size (0xFFFFFFFF: in the ZIP64 extra field)
//       28    2  file name length n
//       30    2  extra field length m
//       32    2  comment length k
//       34    2  disk number start
//       36    2  internal attributes
//       38    4  external attributes
//       42    4  local header offset (0xFFFFFFFF: in the ZIP64 extra field)
//       46    n  file name
//     46+n    m  extra fields; the ZIP64 one (id 1) holds, in this order and only for the
//                fields that are 0xFFFFFFFF: uncompressed size, compressed size, offset
//   46+n+m    k  comment
//
// End of central directory record (22 bytes + comment), found from the end of the file:
//   0 signature 50 4B 05 06, 10 entries in total (2), 12 directory size (4),
//   16 directory offset (4), 20 comment length (2).
// ZIP64 end of central directory locator (20 bytes, right before the record above):
//   0 signature 50 4B 06 07, 8 offset of the ZIP64 end record (8).
// ZIP64 end of central directory record:
//   0 signature 50 4B 06 06, 32 entries in total (8), 40 directory size (8),
//   48 directory offset (8).
// OLM writers put odd disk numbers into the end records; they are not read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ByteSource.h"

namespace korvale::zip {

// One entry as the central directory lists it.
struct CentralEntry {
    std::uint64_t headerOffset = 0;  // offset of the entry's local header
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint64_t nameHash = 0;  // NameHash of the stored name
    std::uint32_t crc = 0;
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
};

struct CentralDirectory {
    bool present = false;               // end records found and the directory read
    std::string problem;                // why a directory that seems present could not be read
    std::vector<CentralEntry> entries;  // sorted by headerOffset
};

// A short hash of an entry name, so the directory need not keep every name in memory.
std::uint64_t NameHash(std::string_view name);

// Reads the central directory named by the end records of source. Absent end records give
// present = false and no problem (a truncated archive has none); records that point outside
// the file or a directory that breaks off give a problem text and the entries read so far.
CentralDirectory ReadCentralDirectory(ByteSource& source);

}  // namespace korvale::zip
