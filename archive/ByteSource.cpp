// File and memory byte sources.
#include "archive/ByteSource.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace korvale {

std::size_t ReadFully(ByteSource& source, std::uint64_t offset, char* buffer, std::size_t len)
{
    std::size_t done = 0;
    while (done < len) {
        const std::size_t got = source.ReadAt(offset + done, buffer + done, len - done);
        if (got == 0) break;
        done += got;
    }
    return done;
}

#ifdef _WIN32
std::unique_ptr<FileByteSource> FileByteSource::Open(const std::filesystem::path& path, std::string* error)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        if (error) *error = "file does not exist";
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(status)) {
        if (error) *error = "not a regular file";
        return nullptr;
    }
    auto source = std::unique_ptr<FileByteSource>(new FileByteSource);
    source->m_file.open(path, std::ios::binary);
    if (!source->m_file) {
        if (error) *error = "cannot open the file for reading";
        return nullptr;
    }
    source->m_file.seekg(0, std::ios::end);
    const auto end = source->m_file.tellg();
    if (end < 0) {
        if (error) *error = "cannot determine the file size";
        return nullptr;
    }
    source->m_size = static_cast<std::uint64_t>(end);
    return source;
}

FileByteSource::~FileByteSource() = default;

std::size_t FileByteSource::ReadAt(std::uint64_t offset, char* buffer, std::size_t len)
{
    if (offset >= m_size || len == 0) return 0;
    len = static_cast<std::size_t>(std::min<std::uint64_t>(len, m_size - offset));
    m_file.clear();
    m_file.seekg(static_cast<std::streamoff>(offset));
    if (!m_file) return 0;
    m_file.read(buffer, static_cast<std::streamsize>(len));
    const auto got = m_file.gcount();
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}
#else
std::unique_ptr<FileByteSource> FileByteSource::Open(const std::filesystem::path& path, std::string* error)
{
    auto fail = [error](const char* why) {
        if (error) *error = why;
        return nullptr;
    };
    // Opened without blocking, so a FIFO planted under the archive's name cannot hang the
    // open; only a regular file is read, and its size is taken from the file that was opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(errno == ENOENT ? "file does not exist" : "cannot open the file for reading");
    auto source = std::unique_ptr<FileByteSource>(new FileByteSource);
    source->m_fd = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail("cannot determine the file size");
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    source->m_size = static_cast<std::uint64_t>(st.st_size);
    return source;
}

FileByteSource::~FileByteSource()
{
    if (m_fd >= 0) ::close(m_fd);
}

std::size_t FileByteSource::ReadAt(std::uint64_t offset, char* buffer, std::size_t len)
{
    if (offset >= m_size || len == 0) return 0;
    len = static_cast<std::size_t>(std::min<std::uint64_t>(len, m_size - offset));
    for (;;) {
        const ssize_t got = ::pread(m_fd, buffer, len, static_cast<off_t>(offset));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) return 0;
    }
}
#endif

std::size_t MemoryByteSource::ReadAt(std::uint64_t offset, char* buffer, std::size_t len)
{
    if (offset >= m_bytes.size()) return 0;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(len, m_bytes.size() - offset));
    std::memcpy(buffer, m_bytes.data() + offset, n);
    return n;
}

}  // namespace korvale
