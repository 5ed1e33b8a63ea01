// CfbWriter: writes a Compound File Binary file, version 3 (512-byte sectors), from a tree of
// storages and streams whose large streams are pulled from their sources while the file is written.
//
// File layout we produce ([MS-CFB] 2.2-2.6), every part a whole number of 512-byte sectors:
//
//   [header 512 B][regular streams, each one contiguous chain][mini stream][directory][mini FAT][FAT][DIFAT]
//
// Streams below 4096 bytes live in the mini stream (64-byte mini sectors, chained by the mini FAT);
// the mini stream is the root entry's own chain. Each storage's children form a red-black tree
// ordered by [MS-CFB] 2.6.4 (shorter name first, then code unit by code unit after upper-casing).
#pragma once

#include "store/mapi/Guid.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace korvale {

class CfbWriter {
public:
    using Sink = std::function<void(const uint8_t*, size_t)>;
    // Produces exactly the announced number of bytes through the sink, in any chunking.
    using Source = std::function<void(const Sink&)>;

    static constexpr uint32_t kRoot = 0;

    CfbWriter();

    // Names are UTF-8, at most 31 UTF-16 code units, without '/', '\\', ':' or '!', and unique among
    // their siblings regardless of case; otherwise StoreError(InvalidArgument).
    uint32_t AddStorage(uint32_t parent, const std::string& name, const Guid& clsid = {});
    void AddStream(uint32_t parent, const std::string& name, std::vector<uint8_t> data);
    void AddStream(uint32_t parent, const std::string& name, uint64_t size, Source source);
    void SetClsid(uint32_t storage, const Guid& clsid);

    // Writes the whole file. Throws StoreError(Io) when the stream fails and StoreError(Internal)
    // when a source delivers another size than announced.
    void Write(std::ostream& out);

private:
    struct Entry {
        std::u16string name;
        uint8_t type = 0;  // 1 storage, 2 stream, 5 root
        Guid clsid;
        uint32_t parent = 0;
        std::vector<uint32_t> children;
        std::vector<uint8_t> data;  // small streams (and streams given as bytes)
        Source source;              // large streams given by a source
        uint64_t size = 0;
        // Filled during layout.
        uint32_t left = 0xFFFFFFFF, right = 0xFFFFFFFF, child = 0xFFFFFFFF;
        bool red = false;
        uint32_t start = 0xFFFFFFFE;
    };

    uint32_t AddEntry(uint32_t parent, const std::string& name, uint8_t type);
    uint32_t BuildTree(std::vector<uint32_t>& sorted, size_t lo, size_t hi, int depth, int maxDepth);

    std::vector<Entry> m_entries;
};

}  // namespace korvale
