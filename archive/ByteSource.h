// Random-access byte sources the archive reader reads from: the OLM file, or a memory buffer
// (tests and the fuzzer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace korvale {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads up to len bytes at offset; may return fewer (end of data, short read, I/O error).
    virtual std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t len) = 0;
};

// Repeats ReadAt until len bytes are read or the source gives no more; returns the count.
std::size_t ReadFully(ByteSource& source, std::uint64_t offset, char* buffer, std::size_t len);

// A file opened for binary reading (shared with other readers and writers). On POSIX systems a
// read is one pread(2) straight into the caller's buffer, with no stream buffer between.
class FileByteSource final : public ByteSource {
public:
    // Null with a message in *error when the file cannot be opened or is not a regular file.
    static std::unique_ptr<FileByteSource> Open(const std::filesystem::path& path, std::string* error);
    ~FileByteSource() override;
    std::uint64_t Size() const override { return m_size; }
    std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t len) override;

private:
    FileByteSource() = default;
#ifdef _WIN32
    std::ifstream m_file;
#else
    int m_fd = -1;
#endif
    std::uint64_t m_size = 0;
};

// A view of bytes owned by the caller.
class MemoryByteSource final : public ByteSource {
public:
    explicit MemoryByteSource(std::string_view bytes) : m_bytes(bytes) {}
    std::uint64_t Size() const override { return m_bytes.size(); }
    std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t len) override;

private:
    std::string_view m_bytes;
};

}  // namespace korvale
