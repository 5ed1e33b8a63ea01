// Stored copy and zlib raw-deflate inflation of archive entries ([APPNOTE] 4.4.5, RFC 1951).
#include "archive/EntryStream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace korvale {

struct EntryStream::Inflater {
    z_stream z{};
    bool initialised = false;
    bool finished = false;
    std::vector<char> input = std::vector<char>(1u << 16);
    ~Inflater()
    {
        if (initialised)
            inflateEnd(&z);
    }
};

EntryStream::EntryStream(ByteSource& source, const EntryLocation& location, std::uint64_t uncompressedSize)
    : m_source(source), m_location(location), m_size(uncompressedSize)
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
    if (Failed() || m_position >= m_size || len == 0)
        return 0;
    len = static_cast<std::size_t>(std::min<std::uint64_t>(len, m_size - m_position));
    const std::size_t got = m_location.compression == kMethodDeflate ? ReadDeflated(buffer, len)
                                                                     : ReadStored(buffer, len);
    m_position += got;
    if (got == 0 && !Failed())
        m_error = "entry data ends after " + std::to_string(m_position) + " of " + std::to_string(m_size) + " bytes";
    return got;
}

bool EntryStream::Skip(std::uint64_t count)
{
    if (m_location.compression == kMethodStored) {
        if (count > m_size - std::min(m_size, m_position))
            return false;
        m_position += count;
        m_storedConsumed = m_position;
        return true;
    }
    std::vector<char> scratch(1u << 16);
    while (count > 0) {
        const std::size_t got = Read(scratch.data(), static_cast<std::size_t>(std::min<std::uint64_t>(count, scratch.size())));
        if (got == 0)
            return false;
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
            const std::size_t got = ReadFully(m_source, m_location.storedOffset + m_storedConsumed, inf.input.data(), want);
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
            if (error)
                *error = "item lies outside its entry";
            return nullptr;
        }
        direct.storedOffset += location.innerOffset;
        direct.storedSize -= location.innerOffset;
        direct.innerOffset = 0;
        m_stream = std::make_unique<EntryStream>(m_source, direct, entrySize - location.innerOffset);
        return m_stream.get();
    }
    const bool reuse = m_stream && !m_stream->Failed() &&
                       m_stream->Location().storedOffset == location.storedOffset &&
                       m_stream->Location().compression == location.compression &&
                       m_stream->Position() <= location.innerOffset;
    if (!reuse) {
        // Items read out of order start the entry's stream again.
        EntryLocation whole = location;
        whole.innerOffset = 0;
        m_stream = std::make_unique<EntryStream>(m_source, whole, location.entrySize);
    }
    if (entrySize > location.entrySize || !m_stream->Skip(location.innerOffset - m_stream->Position())) {
        if (error)
            *error = m_stream->Failed() ? m_stream->Error() : "item lies outside its entry";
        m_stream.reset();
        return nullptr;
    }
    return m_stream.get();
}

namespace {
constexpr std::size_t kReadAhead = 32u << 10;
}

bool EntryReader::ReadStoredCached(std::uint64_t offset, char* out, std::size_t size)
{
    if (size > kReadAhead / 2)
        return ReadFully(m_source, offset, out, size) == size;
    const bool cached = offset >= m_cacheOffset && offset - m_cacheOffset <= m_cache.size() &&
                        size <= m_cache.size() - (offset - m_cacheOffset);
    if (!cached) {
        m_cache.resize(kReadAhead);
        m_cache.resize(ReadFully(m_source, offset, m_cache.data(), kReadAhead));
        m_cacheOffset = offset;
        if (m_cache.size() < size)
            return false;
    }
    std::memcpy(out, m_cache.data() + (offset - m_cacheOffset), size);
    return true;
}

std::optional<std::string> EntryReader::ReadItem(const EntryLocation& location, std::uint64_t size, std::string* error)
{
    if (size > kMaxItemBytes) {
        if (error)
            *error = "item of " + std::to_string(size) + " bytes is larger than the limit";
        return std::nullopt;
    }
    std::string bytes;
    if (location.compression == kMethodStored) {
        // Stored items are one read straight into the result.
        if (location.innerOffset > location.storedSize || size > location.storedSize - location.innerOffset) {
            if (error)
                *error = "item lies outside its entry";
            return std::nullopt;
        }
        bytes.resize(static_cast<std::size_t>(size));
        if (!ReadStoredCached(location.storedOffset + location.innerOffset, bytes.data(), bytes.size())) {
            if (error)
                *error = "cannot read " + std::to_string(size) + " bytes at offset " +
                         std::to_string(location.storedOffset + location.innerOffset);
            return std::nullopt;
        }
        return bytes;
    }
    // The size of a deflated entry is only a claim until the data is inflated; memory grows
    // with what actually arrives.
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size, 1u << 20)));
    const bool ok = CopyItem(location, size, [&bytes](const char* data, std::size_t n) {
        bytes.append(data, n);
        return true;
    }, error);
    if (!ok)
        return std::nullopt;
    return bytes;
}

}  // namespace korvale
