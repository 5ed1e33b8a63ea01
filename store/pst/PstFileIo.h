// File access of the PST store: random reads, gathered writes, sync, rename, with the writer's lock held while open.
#pragma once

#include "store/pst/PstFileOpen.h"
#include "store/pst/PstLayout.h"

#include <cstdio>
#include <string>
#include <vector>

namespace korvale::pst {

// Random-access file with 64-bit offsets; the only place that touches the C library's file API.
//
// Writes that continue where the previous one ended are gathered in one buffer and reach the file in large
// pieces, so a run of freshly allocated blocks costs a few system calls per megabytes, not one per block.
// Reads and Size() see pending writes: a read inside the gathered range is served from it, so bytes written since the
// last commit reach the file only with the next one (or when the buffer is full).
//
// After a write or flush fails, every further write and flush fails too: bytes that the C library
// buffered may be lost, so nothing written after the error may be committed.
//
// A file opened for writing or created is locked against other writers for as long as this object lives
// (see PstFileOpen.h).
class PstFileIo {
public:
    PstFileIo(const std::string& path, platform::PstOpenMode mode);
    ~PstFileIo();
    PstFileIo(const PstFileIo&) = delete;
    PstFileIo& operator=(const PstFileIo&) = delete;
    void Read(uint64_t off, uint8_t* buf, size_t n);
    void Write(uint64_t off, const uint8_t* buf, size_t n);
    // Room for n bytes that will be written at off; valid until the next call on this object.
    uint8_t* WriteSpan(uint64_t off, size_t n);
    uint64_t Size();
    // Writes out pending writes and waits until everything written is on the device.
    void Sync();
    // Gives the file a new name that nothing has yet; it stays open and locked.
    void Rename(const std::string& to);
    const std::string& Path() const { return m_path; }

    static constexpr size_t kGatherSize = size_t(4) << 20;

private:
    void SeekTo(uint64_t off);
    void WriteOut(uint64_t off, const uint8_t* buf, size_t n);
    void FlushGathered();
    [[noreturn]] void Fail(const std::string& what);
    void ThrowIfFailed() const;
    std::FILE* m_file = nullptr;
    std::string m_failure;  // the first write error; set, the file takes no more writes
    uint64_t m_pos = UINT64_MAX;
    bool m_lastWrite = false;
    std::string m_path;
    std::vector<uint8_t> m_gather;  // bytes for [m_gatherOff, m_gatherOff + m_gatherLen)
    uint64_t m_gatherOff = 0;
    size_t m_gatherLen = 0;
};

}  // namespace korvale::pst
