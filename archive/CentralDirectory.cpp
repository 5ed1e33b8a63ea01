// Reading the ZIP end records and the central directory ([APPNOTE] 4.3.12 to 4.3.16).
#include "archive/CentralDirectory.h"

#include <algorithm>
#include <cstring>

#include "archive/ZipLocalHeader.h"

namespace korvale::zip {
namespace {

constexpr std::uint32_t kCentralSignature = 0x02014B50;
constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr std::uint32_t kZip64EndSignature = 0x06064B50;
constexpr std::size_t kCentralFixedSize = 46;
constexpr std::size_t kEndFixedSize = 22;
constexpr std::size_t kLocatorSize = 20;
constexpr std::size_t kZip64EndFixedSize = 56;
constexpr std::size_t kMaxComment = 0xFFFF;

// Where the directory lies and how many entries it claims.
struct EndInfo {
    bool found = false;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t count = 0;
};

EndInfo FindEnd(ByteSource& source, std::string& problem)
{
    EndInfo info;
    const std::uint64_t fileSize = source.Size();
    if (fileSize < kEndFixedSize) return info;
    const std::size_t tailSize =
        static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kEndFixedSize + kMaxComment + kLocatorSize));
    const std::uint64_t tailStart = fileSize - tailSize;
    std::string tail(tailSize, '\0');
    if (ReadFully(source, tailStart, tail.data(), tailSize) != tailSize) return info;
    const auto* t = reinterpret_cast<const unsigned char*>(tail.data());
    // The record is the last signature whose comment reaches exactly to the end of the file.
    std::size_t at = std::string::npos;
    for (std::size_t p = tailSize - kEndFixedSize + 1; p-- > 0;) {
        if (Get32(t + p) == kEndSignature && p + kEndFixedSize + Get16(t + p + 20) == tailSize) {
            at = p;
            break;
        }
    }
    if (at == std::string::npos) return info;
    info.found = true;
    info.count = Get16(t + at + 10);
    info.size = Get32(t + at + 12);
    info.offset = Get32(t + at + 16);
    if (at >= kLocatorSize && Get32(t + at - kLocatorSize) == kZip64LocatorSignature) {
        const std::uint64_t endOffset = Get64(t + at - kLocatorSize + 8);
        unsigned char z[kZip64EndFixedSize];
        if (endOffset > fileSize - kZip64EndFixedSize ||
            ReadFully(source, endOffset, reinterpret_cast<char*>(z), sizeof z) != sizeof z ||
            Get32(z) != kZip64EndSignature) {
            problem = "the ZIP64 end record named at offset " + std::to_string(tailStart + at - kLocatorSize) +
                      " is not where it points";
            info.found = false;
            return info;
        }
        info.count = Get64(z + 32);
        info.size = Get64(z + 40);
        info.offset = Get64(z + 48);
    }
    return info;
}

// Sequential reads of the directory through a buffer.
class Cursor {
public:
    Cursor(ByteSource& source, std::uint64_t offset, std::uint64_t end) : m_source(source), m_pos(offset), m_end(end) {}
    // The next n bytes (n up to 64 KiB + 46), or null when they run past the end.
    const unsigned char* Take(std::size_t n)
    {
        if (n > m_end - m_pos) return nullptr;
        if (m_bufPos + n > m_buf.size()) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(m_end - m_pos, std::max<std::size_t>(n, 1u << 20)));
            m_buf.resize(want);
            if (ReadFully(m_source, m_pos, m_buf.data(), want) != want) return nullptr;
            m_bufPos = 0;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(m_buf.data() + m_bufPos);
        m_bufPos += n;
        m_pos += n;
        return p;
    }
    std::uint64_t Position() const { return m_pos; }

private:
    ByteSource& m_source;
    std::uint64_t m_pos;
    std::uint64_t m_end;
    std::string m_buf;
    std::size_t m_bufPos = 0;
};

}  // namespace

std::uint64_t NameHash(std::string_view name)
{
    // FNV-1a, 64 bits.
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ull;
    }
    return h;
}

CentralDirectory ReadCentralDirectory(ByteSource& source)
{
    CentralDirectory dir;
    const EndInfo end = FindEnd(source, dir.problem);
    if (!end.found) return dir;
    const std::uint64_t fileSize = source.Size();
    if (end.offset > fileSize || end.size > fileSize - end.offset) {
        dir.problem = "the central directory of " + std::to_string(end.size) + " bytes at offset " +
                      std::to_string(end.offset) + " lies outside the file";
        return dir;
    }
    dir.present = true;
    // A record takes at least 46 bytes, so the claimed count cannot make the list grow past what
    // the directory's size holds.
    dir.entries.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(end.count, end.size / kCentralFixedSize)));
    Cursor cursor(source, end.offset, end.offset + end.size);
    while (cursor.Position() < end.offset + end.size) {
        const std::uint64_t at = cursor.Position();
        const unsigned char* h = cursor.Take(kCentralFixedSize);
        if (!h || Get32(h) != kCentralSignature) {
            dir.problem = "the central directory breaks off at offset " + std::to_string(at);
            break;
        }
        CentralEntry e;
        e.flags = Get16(h + 8);
        e.method = Get16(h + 10);
        e.crc = Get32(h + 16);
        e.compressedSize = Get32(h + 20);
        e.uncompressedSize = Get32(h + 24);
        e.headerOffset = Get32(h + 42);
        const std::size_t n = Get16(h + 28);
        const std::size_t m = Get16(h + 30);
        const std::size_t k = Get16(h + 32);
        const bool wideUncompressed = e.uncompressedSize == 0xFFFFFFFFu;
        const bool wideCompressed = e.compressedSize == 0xFFFFFFFFu;
        const bool wideOffset = e.headerOffset == 0xFFFFFFFFu;
        const unsigned char* rest = cursor.Take(n + m + k);
        if (!rest) {
            dir.problem = "the central directory breaks off at offset " + std::to_string(at);
            break;
        }
        e.nameHash = NameHash(std::string_view(reinterpret_cast<const char*>(rest), n));
        const unsigned char* extra = rest + n;
        for (std::size_t pos = 0; pos + 4 <= m;) {
            const std::uint16_t id = Get16(extra + pos);
            const std::uint16_t len = Get16(extra + pos + 2);
            const std::size_t dataPos = pos + 4;
            if (dataPos + len > m) break;
            if (id == kZip64ExtraId) {
                std::size_t f = dataPos;
                const std::size_t fieldEnd = dataPos + len;
                if (wideUncompressed && f + 8 <= fieldEnd) {
                    e.uncompressedSize = Get64(extra + f);
                    f += 8;
                }
                if (wideCompressed && f + 8 <= fieldEnd) {
                    e.compressedSize = Get64(extra + f);
                    f += 8;
                }
                if (wideOffset && f + 8 <= fieldEnd) e.headerOffset = Get64(extra + f);
                break;
            }
            pos = dataPos + len;
        }
        dir.entries.push_back(e);
    }
    std::stable_sort(dir.entries.begin(), dir.entries.end(),
                     [](const CentralEntry& a, const CentralEntry& b) { return a.headerOffset < b.headerOffset; });
    return dir;
}

}  // namespace korvale::zip
