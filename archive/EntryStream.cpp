// Stored copy and zlib raw-deflate inflation of archive entries ([APPNOTE] 4.4.5, RFC 1951).
#include "archive/EntryStream.h"

#include <zlib.h>

#include "base/Crc32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace korvale {
namespace {

std::string CrcMismatchText(std::uint32_t found, std::uint32_t expected)
{
    char text[64];
    std::snprintf(text, sizeof text, "CRC-32 %08x of the data, expected %08x", static_cast<unsigned>(found),
                  static_cast<unsigned>(expected));
    return text;
}

}  // namespace

struct EntryStream::Inflater {
    z_stream z{};
    bool initialised = false;
    bool finished = false;
    std::vector<char> input = std::vector<char>(1u << 16);
    ~Inflater()
    {
        if (initialised) inflateEnd(&z);
    }
};

std::string CheckEntryLimits(const EntryLimits& limits, std::uint64_t storedSize, std::uint64_t uncompressedSize)
{
    if (uncompressedSize > limits.maxEntryBytes)
        return "inflates to " + std::to_string(uncompressedSize) + " bytes, more than the limit of " +
               std::to_string(limits.maxEntryBytes) + " bytes per entry";
    if (uncompressedSize > limits.ratioExemptBytes && limits.maxInflateRatio > 0 &&
        uncompressedSize / limits.maxInflateRatio > storedSize)
        return "inflates from " + std::to_string(storedSize) + " to " + std::to_string(uncompressedSize) +
               " bytes, more than " + std::to_string(limits.maxInflateRatio) + " times its stored size";
    return {};
}

EntryStream::EntryStream(ByteSource& source, const EntryLocation& location, std::uint64_t uncompressedSize)
    : m_source(source),
      m_location(location),
      m_size(uncompressedSize),
      m_wholeEntry(location.innerOffset == 0 && uncompressedSize == location.entrySize)
{
    if (location.compression == kMethodDeflate) {
        m_inflater = std::make_unique<Inflater>();
        // Negative window bits: a raw deflate stream without zlib header, as ZIP stores it.
        if (inflateInit2(&m_inflater->z, -MAX_WBITS) != Z_OK)
            m_error = "cannot start inflating";
        else
            m_inflater->initialised = true;
    } else if (location.compression != kMethodStored) {
        m_error = "unsupported compression method " + std::to_string(location.compression);
    }
}

EntryStream::~EntryStream() = default;

std::size_t EntryStream::Read(char* buffer, std::size_t len)
{
    if (Failed() || m_position >= m_size || len == 0) return 0;
    len = static_cast<std::size_t>(std::min<std::uint64_t>(len, m_size - m_position));
    const std::size_t got =
        m_location.compression == kMethodDeflate ? ReadDeflated(buffer, len) : ReadStored(buffer, len);
    m_position += got;
    if (got == 0 && !Failed())
        m_error = "entry data ends after " + std::to_string(m_position) + " of " + std::to_string(m_size) + " bytes";
    if (got > 0 && m_wholeEntry) {
        m_crc = ZipCrc32(m_crc, reinterpret_cast<const std::uint8_t*>(buffer), got);
        if (m_position == m_size) CheckEnd();
    }
    return Failed() ? 0 : got;
}

void EntryStream::CheckEnd()
{
    if (m_location.compression == kMethodDeflate && !m_inflater->finished) {
        // The declared size is reached; the stream must end here, not give more.
        char extra = 0;
        Inflater& inf = *m_inflater;
        inf.z.next_out = reinterpret_cast<Bytef*>(&extra);
        inf.z.avail_out = 1;
        while (!inf.finished && inf.z.avail_out == 1 && m_error.empty()) {
            if (inf.z.avail_in == 0) {
                const std::uint64_t left = m_location.storedSize - m_storedConsumed;
                const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, inf.input.size()));
                const std::size_t got =
                    want ? ReadFully(m_source, m_location.storedOffset + m_storedConsumed, inf.input.data(), want) : 0;
                if (got == 0) {
                    m_error = "deflate data does not end at the entry's size of " + std::to_string(m_size) + " bytes";
                    return;
                }
                m_storedConsumed += got;
                inf.z.next_in = reinterpret_cast<Bytef*>(inf.input.data());
                inf.z.avail_in = static_cast<uInt>(got);
            }
            const int rc = inflate(&inf.z, Z_NO_FLUSH);
            if (rc == Z_STREAM_END)
                inf.finished = true;
            else if (rc != Z_OK && rc != Z_BUF_ERROR)
                m_error = std::string("deflate data damaged (") + (inf.z.msg ? inf.z.msg : "zlib error") + ")";
        }
        if (inf.z.avail_out == 0) {
            m_error = "deflate data inflates past the entry's size of " + std::to_string(m_size) + " bytes";
            return;
        }
        if (!m_error.empty()) return;
    }
    if (m_location.crcKnown && m_crc != m_location.crc) m_error = CrcMismatchText(m_crc, m_location.crc);
}

bool EntryStream::Skip(std::uint64_t count)
{
    if (m_location.compression == kMethodStored) {
        if (count > m_size - std::min(m_size, m_position)) return false;
        m_position += count;
        m_storedConsumed = m_position;
        if (count > 0) m_wholeEntry = false;  // bytes not read are not in the CRC
        return true;
    }
    std::vector<char> scratch(1u << 16);
    while (count > 0) {
        const std::size_t got =
            Read(scratch.data(), static_cast<std::size_t>(std::min<std::uint64_t>(count, scratch.size())));
        if (got == 0) return false;
        count -= got;
    }
    return true;
}

std::size_t EntryStream::ReadStored(char* buffer, std::size_t len)
{
    if (m_storedConsumed + len > m_location.storedSize) {
        m_error = "stored data shorter than its size";
        return 0;
    }
    const std::size_t got = ReadFully(m_source, m_location.storedOffset + m_storedConsumed, buffer, len);
    m_storedConsumed += got;
    return got;
}

std::size_t EntryStream::ReadDeflated(char* buffer, std::size_t len)
{
    Inflater& inf = *m_inflater;
    inf.z.next_out = reinterpret_cast<Bytef*>(buffer);
    // zlib counts in uInt; len is at most 64 KiB chunks from our callers but clamp anyway.
    inf.z.avail_out = static_cast<uInt>(std::min<std::size_t>(len, 1u << 30));
    const uInt wanted = inf.z.avail_out;
    while (inf.z.avail_out > 0 && !inf.finished) {
        if (inf.z.avail_in == 0) {
            const std::uint64_t left = m_location.storedSize - m_storedConsumed;
            if (left == 0) {
                m_error = "deflate data ends early";
                break;
            }
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, inf.input.size()));
            const std::size_t got =
                ReadFully(m_source, m_location.storedOffset + m_storedConsumed, inf.input.data(), want);
            if (got == 0) {
                m_error = "cannot read deflate data";
                break;
            }
            m_storedConsumed += got;
            inf.z.next_in = reinterpret_cast<Bytef*>(inf.input.data());
            inf.z.avail_in = static_cast<uInt>(got);
        }
        const int rc = inflate(&inf.z, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) {
            inf.finished = true;
        } else if (rc != Z_OK) {
            m_error = std::string("deflate data damaged (") + (inf.z.msg ? inf.z.msg : "zlib error") + ")";
            break;
        }
    }
    const std::size_t produced = wanted - inf.z.avail_out;
    if (inf.finished && m_position + produced < m_size && inf.z.avail_out > 0 && m_error.empty())
        m_error = "deflate data gives fewer bytes than the entry's size";
    return Failed() ? 0 : produced;
}

EntryStream* EntryReader::StreamAt(const EntryLocation& location, std::uint64_t entrySize, std::string* error)
{
    // Stored entries are read directly at the item's place; deflated ones continue the open
    // stream when it is the same entry and has not passed the item yet.
    if (location.compression == kMethodStored) {
        EntryLocation direct = location;
        if (location.innerOffset > location.storedSize) {
            if (error) *error = "item lies outside its entry";
            return nullptr;
        }
        direct.storedOffset += location.innerOffset;
        direct.storedSize -= location.innerOffset;
        direct.innerOffset = 0;
        m_stream = std::make_unique<EntryStream>(m_source, direct, entrySize - location.innerOffset);
        return m_stream.get();
    }
    const bool reuse = m_stream && !m_stream->Failed() && m_stream->Location().storedOffset == location.storedOffset &&
                       m_stream->Location().compression == location.compression &&
                       m_stream->Position() <= location.innerOffset;
    if (!reuse) {
        // Items read out of order start the entry's stream again.
        EntryLocation whole = location;
        whole.innerOffset = 0;
        m_stream = std::make_unique<EntryStream>(m_source, whole, location.entrySize);
    }
    if (entrySize > location.entrySize || !m_stream->Skip(location.innerOffset - m_stream->Position())) {
        if (error) *error = m_stream->Failed() ? m_stream->Error() : "item lies outside its entry";
        m_stream.reset();
        return nullptr;
    }
    return m_stream.get();
}

namespace {
// A guessed read-ahead: the bytes after an item, read with it in case the next items follow.
constexpr std::size_t kReadAhead = 32u << 10;
// Items read alone before a read-ahead is guessed again after one that served nothing.
constexpr unsigned kExactReadsBeforeRetry = 16;
}  // namespace

bool EntryReader::Fill(std::uint64_t offset, std::size_t length)
{
    if (length > m_cacheCapacity) {
        m_cache.reset(new char[length]);
        m_cacheCapacity = length;
    }
    m_cacheLength = ReadFully(m_source, offset, m_cache.get(), length);
    m_cacheOffset = offset;
    return m_cacheLength == length;
}

bool EntryReader::Holds(std::uint64_t offset, std::uint64_t length) const
{
    return offset >= m_cacheOffset && offset - m_cacheOffset <= m_cacheLength &&
           length <= m_cacheLength - (offset - m_cacheOffset);
}

bool EntryReader::ReadAhead(std::uint64_t offset, std::size_t length)
{
    if (length > kMaxBatchBytes) return false;
    if (Holds(offset, length)) return true;
    // Items of an explicit batch are read by the caller; this is no guess to be judged.
    m_cacheServed = true;
    m_exactReads = 0;
    if (Fill(offset, length)) return true;
    m_cacheLength = 0;
    return false;
}

bool EntryReader::ReadStoredCached(std::uint64_t offset, char* out, std::size_t size)
{
    if (Holds(offset, size)) {
        std::memcpy(out, m_cache.get() + (offset - m_cacheOffset), size);
        m_cacheServed = true;
        return true;
    }
    const bool guess = size <= kReadAhead / 2 && (m_cacheServed || m_exactReads >= kExactReadsBeforeRetry);
    if (!guess) {
        ++m_exactReads;
        return ReadFully(m_source, offset, out, size) == size;
    }
    m_cacheServed = false;
    m_exactReads = 0;
    Fill(offset, kReadAhead);
    if (m_cacheLength < size) return false;
    std::memcpy(out, m_cache.get(), size);
    return true;
}

std::optional<std::string> EntryReader::ReadItem(const EntryLocation& location, std::uint64_t size, std::string* error)
{
    std::string bytes;
    if (!ReadItemInto(location, size, bytes, error)) return std::nullopt;
    return bytes;
}

bool EntryReader::ReadItemInto(const EntryLocation& location, std::uint64_t size, std::string& bytes,
                               std::string* error)
{
    if (size > kMaxItemBytes) {
        if (error) *error = "item of " + std::to_string(size) + " bytes is larger than the limit";
        return false;
    }
    bytes.clear();
    if (location.compression == kMethodStored) {
        // Stored items are one read straight into the result.
        if (location.innerOffset > location.storedSize || size > location.storedSize - location.innerOffset) {
            if (error) *error = "item lies outside its entry";
            return false;
        }
        bytes.resize(static_cast<std::size_t>(size));
        if (!ReadStoredCached(location.storedOffset + location.innerOffset, bytes.data(), bytes.size())) {
            if (error)
                *error = "cannot read " + std::to_string(size) + " bytes at offset " +
                         std::to_string(location.storedOffset + location.innerOffset);
            return false;
        }
        if (location.crcKnown && location.innerOffset == 0 && size == location.entrySize) {
            const std::uint32_t sum = ZipCrc32(0, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            if (sum != location.crc) {
                if (error) *error = CrcMismatchText(sum, location.crc);
                return false;
            }
        }
        return true;
    }
    // The size of a deflated entry is only a claim until the data is inflated; memory grows
    // with what actually arrives.
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size, 1u << 20)));
    return CopyItem(
        location, size,
        [&bytes](const char* data, std::size_t n) {
            bytes.append(data, n);
            return true;
        },
        error);
}

}  // namespace korvale
