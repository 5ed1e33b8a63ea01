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
#include <span>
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
    // A stream of bytes the caller keeps, unchanged, until Write has returned (no copy is made).
    void AddStreamView(uint32_t parent, const std::string& name, std::span<const uint8_t> data);
    void AddStream(uint32_t parent, const std::string& name, uint64_t size, Source source);
    void SetClsid(uint32_t storage, const Guid& clsid);

    // Writes the whole file. Throws StoreError(Io) when the stream fails and StoreError(Internal)
    // when a source delivers another size than announced.
    void Write(std::ostream& out);
    // The same, appended to `out`, which is grown once to the file's size.
    void Write(std::string& out);

private:
    static constexpr size_t kMaxName = 31;

    struct Entry {
        char16_t name[kMaxName] = {};
        char16_t upper[kMaxName] = {};  // the name upper-cased, as names are compared
        uint8_t nameLength = 0;
        uint8_t type = 0;  // 1 storage, 2 stream, 5 root
        Guid clsid;
        uint32_t parent = 0;
        std::vector<uint32_t> children;
        std::vector<uint8_t> data;      // streams given as bytes (and small streams pulled from a source)
        const uint8_t* view = nullptr;  // or bytes the caller keeps
        Source source;                  // large streams given by a source
        uint64_t size = 0;
        // Filled during layout.
        uint32_t left = 0xFFFFFFFF, right = 0xFFFFFFFF, child = 0xFFFFFFFF;
        bool red = false;
        uint32_t start = 0xFFFFFFFE;

        const uint8_t* Bytes() const { return view ? view : data.data(); }
    };
    // Where Write puts the file's bytes.
    struct Output {
        virtual ~Output() = default;
        virtual void Put(const uint8_t* data, size_t size) = 0;
    };

    uint32_t AddEntry(uint32_t parent, const std::string& name, uint8_t type);
    uint32_t BuildTree(std::vector<uint32_t>& sorted, size_t lo, size_t hi, int depth, int maxDepth);
    // Lays the file out (trees, chains, FAT) and returns its size in bytes.
    uint64_t Layout();
    void WriteOut(Output& out);

    std::vector<Entry> m_entries;
    // Filled by Layout for WriteOut.
    std::vector<uint32_t> m_fat;
    std::vector<uint32_t> m_miniFat;
    std::vector<uint32_t> m_largeStreams;
    uint32_t m_dirStart = 0, m_miniFatStart = 0, m_miniFatSectors = 0, m_fatStart = 0, m_difatStart = 0;
    uint64_t m_fatSectors = 0, m_difatSectors = 0;
};

}  // namespace korvale
