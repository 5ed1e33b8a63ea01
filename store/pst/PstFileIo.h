// File access of the PST store: random reads, gathered writes, sync, rename, with the writer's lock held while open.
#pragma once

#include "store/pst/PstFileOpen.h"
#include "store/pst/PstLayout.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace korvale::pst {

// Random-access file with 64-bit offsets; the only place that touches the C library's file API.
//
// Writes are gathered in one buffer, as runs of contiguous bytes (a run of freshly allocated blocks; the next run
// starts where the allocation went on, past the allocation map page at the start of each 248 KB section), and reach
// the file in large pieces, a few system calls per megabytes, not one per block. Reads and Size() see pending
// writes: a read inside a gathered run is served from it, so bytes written since the last commit reach the file
// only with the next one (or when the buffer is full). A write over bytes of a run of the buffer hands the buffer
// over first, so the runs of one buffer never overlap and buffers reach the file in order.
//
// A full buffer is written out by a thread of this object while the caller goes on filling the next one, so
// copying the bytes into the system's cache costs the caller nothing; at most kBuffersInFlight buffers wait for
// it. Everything else that touches the file (Sync, a read of bytes still on their way, Rename; Size on Windows) first
// waits until the thread has written what it was given, in order, so the file sees the writes in the order they were
// made and a commit's sync covers all of them.
//
// After a write or flush fails, every further write and flush fails too: bytes written before it may not have
// reached the file (on Windows, bytes the C library buffered may be lost), so nothing written after the error may
// be committed. A failure of the thread's write
// is reported by the next write or sync.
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
    // Puts n bytes over bytes written earlier that are all still gathered in one run of the current buffer, and
    // true; false, writing nothing, when they are not.
    bool Overwrite(uint64_t off, const uint8_t* buf, size_t n);
    uint64_t Size();
    // Writes out pending writes and waits until everything written is on the device.
    void Sync();
    // Gives the file a new name that nothing has yet; it stays open and locked.
    void Rename(const std::string& to);
    const std::string& Path() const { return m_path; }

    static constexpr size_t kGatherSize = size_t(4) << 20;
    static constexpr size_t kPage = 4096;  // what writes to the device are aligned to (any logical block up to it)
    static constexpr size_t kBuffersInFlight = 2;

private:
    // One run of a buffer: len bytes from bytes[start], for the file at off.
    struct Run {
        uint64_t off = 0;
        size_t start = 0;
        size_t len = 0;
        bool Overlaps(uint64_t o, size_t n) const { return o < off + len && off < o + n; }
        bool Holds(uint64_t o, size_t n) const { return o >= off && o + n <= off + len; }
    };
    // A gathered buffer on its way to the file.
    struct Pending {
        std::vector<uint8_t> bytes;
        std::vector<Run> runs;
    };
#ifdef _WIN32
    void SeekTo(uint64_t off);
#endif
    void WriteOut(uint64_t off, const uint8_t* buf, size_t n);
    // The writing thread's write of one run: straight to the device where it can (see m_directFd).
    void WriteRun(const uint8_t* data, uint64_t off, size_t len);
    // Hands the gathered bytes to the writing thread.
    void FlushGathered();
    // Waits until the writing thread has written everything handed to it and is idle; only then may this thread
    // touch m_file (or, on Windows, m_pos and m_lastWrite).
    void Drain();
    // Whether bytes handed to the writing thread and not yet written overlap [off, off + n).
    bool InFlight(uint64_t off, size_t n);
    void WriterLoop();
    void StopWriter();
    [[noreturn]] void Fail(const std::string& what);
    void ThrowIfFailed();
    std::FILE* m_file = nullptr;
    std::string m_failure;  // the first write error; set, the file takes no more writes (guarded by m_mutex)
#ifdef _WIN32
    // The stream's position and whether its last use was a write: kept by whichever thread may use m_file (POSIX
    // reads and writes are positioned and leave the stream alone).
    uint64_t m_pos = UINT64_MAX;
    bool m_lastWrite = false;
#endif
    std::string m_path;
    // The runs gathered so far; a byte of a run sits where its file offset has its place in a page of memory.
    std::vector<uint8_t> m_gather;
    std::vector<Run> m_runs;
    size_t m_gatherUsed = 0;  // bytes of m_gather the runs take, with what aligns them
#ifndef _WIN32
    uint64_t m_handedEnd = 0;  // the end of the furthest byte handed to the writing thread or written (for Size)
#endif
    // Linux: a second opening of the file with O_DIRECT, through which the writing thread writes the whole pages of
    // each buffer straight from it to the device (no copy into the page cache, no pages to find for it, nothing left
    // for the commit's sync but what is in flight); -1 where the file system does not take it. The first opening
    // holds the lock and serves everything else, reads included (the kernel keeps both views of the file alike).
    int m_directFd = -1;

    std::mutex m_mutex;
    std::condition_variable m_work;  // the writing thread waits here for buffers
    std::condition_variable m_done;  // callers wait here for buffers to be written
    std::deque<Pending> m_pending;   // handed over, in order; the front one is being written while m_bWriting
    std::vector<std::vector<uint8_t>> m_spare;  // written buffers, for the next FlushGathered
    std::vector<Run> m_writing;                 // the runs of the buffer being written, while m_bWriting
    bool m_bWriting = false;
    bool m_bStopWriter = false;
    bool m_bFailureReported = false;  // m_failure reached a caller
    std::thread m_writer;             // started with the first buffer handed over
};

}  // namespace korvale::pst
