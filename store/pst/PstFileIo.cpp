// File access of the PST store: pread for reads, a gather buffer for writes, fsync for commits.
#include "store/pst/PstFileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korvale::pst {

namespace {
#ifdef _WIN32
int Seek64(std::FILE* f, uint64_t off) { return _fseeki64(f, static_cast<long long>(off), SEEK_SET); }
uint64_t Tell64(std::FILE* f) { return static_cast<uint64_t>(_ftelli64(f)); }
#else
// Writes n bytes at off, on from `done` (what is written so far); 0, or the errno of the write that failed (ENOSPC
// for one that wrote nothing).
int WriteAllAt(int fd, const uint8_t* buf, size_t n, uint64_t off, size_t& done)
{
    while (done < n) {
        const ssize_t w = ::pwrite(fd, buf + done, n - done, static_cast<off_t>(off + done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return w < 0 ? errno : ENOSPC;
        done += size_t(w);
    }
    return 0;
}
#endif
// Waits until the file's data is on the device, so a commit survives a power loss and its steps reach
// the disk in order.
int SyncToDevice(std::FILE* f)
{
#ifdef _WIN32
    return _commit(_fileno(f));
#else
    return fsync(fileno(f));
#endif
}
[[noreturn]] void ThrowIo(const std::string& what) { throw StoreError(StoreErrorKind::Io, what); }
// Set on the thread that writes gathered buffers out: a failure there reaches the caller later.
thread_local bool t_bWritingThread = false;
}  // namespace

PstFileIo::PstFileIo(const std::string& path, platform::PstOpenMode mode) : m_path(path)
{
    m_file = platform::OpenPstFile(path, mode);
#ifdef _WIN32
    std::setvbuf(m_file, nullptr, _IOFBF, 1 << 20);
#endif
#if defined(__linux__) && defined(O_DIRECT)
    // Reopened through /proc, so it is the same file whatever its name does meanwhile; the lock stays with the first
    // opening (flock locks belong to an opening, not to the process).
    if (mode != platform::PstOpenMode::Read) {
        const std::string self = "/proc/self/fd/" + std::to_string(fileno(m_file));
        m_directFd = ::open(self.c_str(), O_WRONLY | O_DIRECT | O_CLOEXEC);
    }
#endif
}

void PstFileIo::Rename(const std::string& to)
{
    Drain();
    platform::RenamePstFile(m_file, m_path, to);
    m_path = to;
}

PstFileIo::~PstFileIo()
{
    // Writes still gathered or on their way belong to no commit (a commit syncs them out), so they are dropped,
    // not written.
    StopWriter();
#ifndef _WIN32
    if (m_directFd >= 0) ::close(m_directFd);
#endif
    if (m_file) std::fclose(m_file);
}

void PstFileIo::Fail(const std::string& what)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_failure.empty()) {
            m_failure = what;
            m_bFailureReported = !t_bWritingThread;
        }
    }
#ifdef _WIN32
    m_pos = UINT64_MAX;
#endif
    ThrowIo(what);
}

void PstFileIo::ThrowIfFailed()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_failure.empty()) return;
    // A failure of the writing thread reaches the caller as it was the first time.
    const std::string failure = m_failure;
    const bool first = !m_bFailureReported;
    m_bFailureReported = true;
    lock.unlock();
    if (first) ThrowIo(failure);
    ThrowIo(m_path + ": the file takes no more writes after an earlier error (" + failure + ")");
}

#ifdef _WIN32
void PstFileIo::SeekTo(uint64_t off)
{
    if (m_pos == off) return;
    // A seek first writes out what the C library buffered, so its failure can be a failed write.
    if (Seek64(m_file, off) != 0) Fail(m_path + ": seek to " + Hex(off) + " failed: " + std::strerror(errno));
    m_pos = off;
}
#endif

void PstFileIo::Read(uint64_t off, uint8_t* buf, size_t n)
{
    for (const Run& r : m_runs) {
        if (!r.Overlaps(off, n)) continue;
        // What was just written is read back from the gather buffer, so it reaches the file only with its commit.
        if (r.Holds(off, n)) {
            std::memcpy(buf, m_gather.data() + r.start + (off - r.off), n);
            return;
        }
        FlushGathered();
        break;
    }
#ifndef _WIN32
    // Writes bypass the C library's buffer, so the file holds everything but the bytes still on their way to it.
    if (InFlight(off, n)) Drain();
    // Reads are scattered (B-tree leaves, blocks of one item): read just what is asked for rather than let the
    // stream fill its whole buffer after every seek.
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::pread(fileno(m_file), buf + got, n - got, static_cast<off_t>(off + got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += size_t(r);
    }
#else
    Drain();
    if (m_lastWrite) {
        if (std::fflush(m_file) != 0) Fail(m_path + ": write failed: " + std::strerror(errno));
        m_pos = UINT64_MAX;
        m_lastWrite = false;
    }
    SeekTo(off);
    size_t got = std::fread(buf, 1, n, m_file);
    m_pos = UINT64_MAX;
#endif
    if (got != n) ThrowCorrupt(m_path + ": short read of " + std::to_string(n) + " bytes at " + Hex(off));
#ifdef _WIN32
    m_pos = off + n;
#endif
}

void PstFileIo::WriteOut(uint64_t off, const uint8_t* buf, size_t n)
{
#ifndef _WIN32
    // Positioned writes, as the reads are: a seek of the stream would first read the file around the new position
    // into its buffer, and pages the device was given straight (m_directFd) are not in the cache, so every write of
    // a partial page would wait for the disk.
    size_t done = 0;
    if (const int error = WriteAllAt(fileno(m_file), buf, n, off, done))
        Fail(m_path + ": write of " + std::to_string(n) + " bytes at " + Hex(off) + " failed: " + std::strerror(error));
#else
    if (!m_lastWrite) {
        m_pos = UINT64_MAX;
        m_lastWrite = true;
    }
    SeekTo(off);
    if (std::fwrite(buf, 1, n, m_file) != n || std::fflush(m_file) != 0)
        Fail(m_path + ": write of " + std::to_string(n) + " bytes at " + Hex(off) + " failed: " + std::strerror(errno));
    m_pos = off + n;
#endif
}

void PstFileIo::WriteRun(const uint8_t* data, uint64_t off, size_t len)
{
#if defined(__linux__) && defined(O_DIRECT)
    if (m_directFd >= 0) {
        // The partial pages at either end go through the first opening; the whole pages between them straight to the
        // device (the run is placed in the buffer so that they start on a page of memory as well).
        const size_t head = std::min(len, size_t((kPage - off % kPage) % kPage));
        const size_t whole = (len - head) / kPage * kPage;
        if (whole > 0) {
            if (head) WriteOut(off, data, head);
            size_t done = 0;
            const int error = WriteAllAt(m_directFd, data + head, whole, off + head, done);
            // EINVAL before anything is written: not for this file system after all.
            if (error && !(error == EINVAL && done == 0))
                Fail(m_path + ": write of " + std::to_string(whole - done) + " bytes at " + Hex(off + head + done) +
                     " failed: " + std::strerror(error));
            if (!error) {
                if (head + whole < len) WriteOut(off + head + whole, data + head + whole, len - head - whole);
                return;
            }
            ::close(m_directFd);
            m_directFd = -1;
        }
    }
#endif
    WriteOut(off, data, len);
#if defined(__linux__) && defined(SYNC_FILE_RANGE_WRITE)
    // The device starts on these bytes now rather than when the commit's sync asks for all of them at once; the sync
    // still waits for every byte (a failure here is the sync's to report).
    (void)::sync_file_range(fileno(m_file), static_cast<off_t>(off), static_cast<off_t>(len), SYNC_FILE_RANGE_WRITE);
#endif
}

void PstFileIo::WriterLoop()
{
    t_bWritingThread = true;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [this] { return m_bStopWriter || !m_pending.empty(); });
        if (m_bStopWriter) return;
        Pending job = std::move(m_pending.front());
        m_pending.pop_front();
        m_writing = job.runs;
        m_bWriting = true;
        // After a failure nothing more reaches the file.
        const bool failed = !m_failure.empty();
        lock.unlock();
        if (!failed) {
            try {
                for (const Run& r : job.runs) WriteRun(job.bytes.data() + r.start, r.off, r.len);
            } catch (const StoreError&) {
                // Kept in m_failure by Fail, for the caller's next write or sync.
            }
        }
        lock.lock();
        m_bWriting = false;
        m_spare.push_back(std::move(job.bytes));
        m_done.notify_all();
    }
}

void PstFileIo::StopWriter()
{
    if (!m_writer.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStopWriter = true;
        m_pending.clear();
    }
    m_work.notify_all();
    m_writer.join();
}

void PstFileIo::Drain()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_pending.empty() && !m_bWriting; });
}

bool PstFileIo::InFlight(uint64_t off, size_t n)
{
    auto overlaps = [&](const std::vector<Run>& runs) {
        return std::any_of(runs.begin(), runs.end(), [&](const Run& r) { return r.Overlaps(off, n); });
    };
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bWriting && overlaps(m_writing)) return true;
    return std::any_of(m_pending.begin(), m_pending.end(), [&](const Pending& p) { return overlaps(p.runs); });
}

void PstFileIo::FlushGathered()
{
    if (m_runs.empty()) return;
#ifndef _WIN32
    for (const Run& r : m_runs) m_handedEnd = std::max<uint64_t>(m_handedEnd, r.off + r.len);
#endif
    Pending job{std::move(m_gather), std::move(m_runs)};
    m_gather.clear();
    m_runs.clear();
    m_gatherUsed = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_writer.joinable()) m_writer = std::thread([this] { WriterLoop(); });
    m_pending.push_back(std::move(job));
    m_work.notify_one();
    // Room for the next buffer: at most kBuffersInFlight are given to the thread at once, the one it writes
    // included.
    m_done.wait(lock, [this] { return m_pending.size() + (m_bWriting ? 1 : 0) < kBuffersInFlight + 1; });
    if (!m_spare.empty()) {
        m_gather = std::move(m_spare.back());
        m_spare.pop_back();
    }
}

uint8_t* PstFileIo::WriteSpan(uint64_t off, size_t n)
{
    ThrowIfFailed();
    if (n > kGatherSize) throw std::logic_error("write span larger than the gather buffer");
    if (!m_runs.empty() && off == m_runs.back().off + m_runs.back().len && m_gatherUsed + n <= m_gather.size()) {
        Run& r = m_runs.back();
        uint8_t* p = m_gather.data() + r.start + r.len;
        r.len += n;
        m_gatherUsed += n;
        return p;
    }
    // A new run: over bytes of a run of this buffer, or without room for it, the buffer goes first.
    const bool overlaps = std::any_of(m_runs.begin(), m_runs.end(), [&](const Run& r) { return r.Overlaps(off, n); });
    if (overlaps || (!m_runs.empty() && m_gatherUsed + kPage + n > m_gather.size())) FlushGathered();
    if (m_gather.size() < kGatherSize + kPage) m_gather.resize(kGatherSize + kPage);
    const auto at = reinterpret_cast<uintptr_t>(m_gather.data()) + m_gatherUsed;
    const size_t start = m_gatherUsed + size_t((off % kPage + kPage - at % kPage) % kPage);
    m_runs.push_back(Run{off, start, n});
    m_gatherUsed = start + n;
    return m_gather.data() + start;
}

bool PstFileIo::Overwrite(uint64_t off, const uint8_t* buf, size_t n)
{
    for (const Run& r : m_runs)
        if (r.Holds(off, n)) {
            std::memcpy(m_gather.data() + r.start + (off - r.off), buf, n);
            return true;
        }
    return false;
}

void PstFileIo::Write(uint64_t off, const uint8_t* buf, size_t n)
{
    if (n > kGatherSize) {
        ThrowIfFailed();
        FlushGathered();
        Drain();
        ThrowIfFailed();
        WriteOut(off, buf, n);
#ifndef _WIN32
        m_handedEnd = std::max<uint64_t>(m_handedEnd, off + n);
#endif
        return;
    }
    std::memcpy(WriteSpan(off, n), buf, n);
}

uint64_t PstFileIo::Size()
{
#ifndef _WIN32
    // The file's size and what is on its way to it: nothing needs to wait for the writing thread.
    struct stat st {};
    if (::fstat(fileno(m_file), &st) != 0) ThrowIo(m_path + ": stat failed: " + std::strerror(errno));
    uint64_t end = std::max<uint64_t>(static_cast<uint64_t>(st.st_size), m_handedEnd);
#else
    Drain();
    if (std::fflush(m_file) != 0) Fail(m_path + ": write failed: " + std::strerror(errno));
    if (std::fseek(m_file, 0, SEEK_END) != 0) ThrowIo(m_path + ": seek failed");
    m_pos = UINT64_MAX;
    uint64_t end = Tell64(m_file);
#endif
    for (const Run& r : m_runs) end = std::max<uint64_t>(end, r.off + r.len);
    return end;
}

void PstFileIo::Sync()
{
    ThrowIfFailed();
    FlushGathered();
    Drain();
    ThrowIfFailed();
    if (std::fflush(m_file) != 0) Fail(m_path + ": write failed: " + std::strerror(errno));
    if (SyncToDevice(m_file) != 0) Fail(m_path + ": sync failed: " + std::strerror(errno));
}

}  // namespace korvale::pst
