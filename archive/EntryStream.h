// Sequential reading of one archive entry's uncompressed bytes (stored entries are copied,
// deflated entries are inflated with zlib), and item reads built on it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "archive/ByteSource.h"
#include "archive/FolderRecords.h"

namespace korvale {

// Largest item document read into memory; bigger items are reported as unreadable so a
// hostile size cannot exhaust memory.
inline constexpr std::uint64_t kMaxItemBytes = 256ull << 20;

// What one archive entry may inflate to. The scan refuses (and reports) entries beyond either
// bound, so a small archive cannot unfold into gigabytes of work; no read ever yields more
// than an entry's declared size.
struct EntryLimits {
    std::uint64_t maxEntryBytes = 4ull << 30;     // uncompressed size of any one entry
    std::uint32_t maxInflateRatio = 100;          // uncompressed bytes per stored byte
    std::uint64_t ratioExemptBytes = 1ull << 20;  // entries up to this size are not held to the ratio
};

// Why an entry of these sizes is refused, or an empty text when it is within the limits.
std::string CheckEntryLimits(const EntryLimits& limits, std::uint64_t storedSize, std::uint64_t uncompressedSize);

class EntryStream {
public:
    // uncompressedSize is what the entry must yield; a deflate stream that gives more or
    // fewer bytes is damaged.
    EntryStream(ByteSource& source, const EntryLocation& location, std::uint64_t uncompressedSize);
    ~EntryStream();
    EntryStream(const EntryStream&) = delete;
    EntryStream& operator=(const EntryStream&) = delete;

    // Reads up to len bytes; 0 at the end or on failure (see Failed()). When the stream covers
    // the whole entry, reaching its end checks that the data ends there too (a deflate stream
    // that would give more is damaged) and, when the location's CRC is known, the CRC-32.
    std::size_t Read(char* buffer, std::size_t len);
    // Skips count bytes; false when the entry ends or fails first.
    bool Skip(std::uint64_t count);
    std::uint64_t Position() const { return m_position; }
    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }
    const EntryLocation& Location() const { return m_location; }

private:
    std::size_t ReadStored(char* buffer, std::size_t len);
    std::size_t ReadDeflated(char* buffer, std::size_t len);
    void CheckEnd();

    ByteSource& m_source;
    EntryLocation m_location;
    std::uint64_t m_size;
    std::uint64_t m_position = 0;        // uncompressed bytes handed out
    std::uint64_t m_storedConsumed = 0;  // stored bytes read from the source
    bool m_wholeEntry = false;           // the stream covers the entry from its first byte to its end
    std::uint32_t m_crc = 0;             // CRC-32 of the bytes handed out
    std::string m_error;
    struct Inflater;
    std::unique_ptr<Inflater> m_inflater;
};

// Reads items by location. Consecutive reads of items of one deflated entry, in order,
// continue one inflate stream instead of starting over for each item.
class EntryReader {
public:
    explicit EntryReader(ByteSource& source) : m_source(source) {}
    // The size bytes of the item at location; nullopt with a message when they cannot be read.
    std::optional<std::string> ReadItem(const EntryLocation& location, std::uint64_t size,
                                        std::string* error = nullptr);
    // The same into `bytes`, whose memory is reused: a reader of item after item allocates once instead of
    // once per item. False (bytes unspecified) when they cannot be read.
    bool ReadItemInto(const EntryLocation& location, std::uint64_t size, std::string& bytes,
                      std::string* error = nullptr);
    // Streams the item's bytes to a sink callback (for attachments of any size).
    template <class Sink>
    bool CopyItem(const EntryLocation& location, std::uint64_t size, Sink&& sink, std::string* error = nullptr);
    ByteSource& Source() { return m_source; }
    // Reads length bytes at offset in one go for the stored items about to be read from that
    // span (a caller that knows its next items batches the reads of neighbours). False when the
    // span cannot be read or is larger than kMaxBatchBytes; the items are then read one by one.
    bool ReadAhead(std::uint64_t offset, std::size_t length);
    // Whether [offset, offset + length) is held from an earlier read.
    bool Holds(std::uint64_t offset, std::uint64_t length) const;
    static constexpr std::size_t kMaxBatchBytes = 1u << 20;

private:
    EntryStream* StreamAt(const EntryLocation& location, std::uint64_t entrySize, std::string* error);
    bool ReadStoredCached(std::uint64_t offset, char* out, std::size_t size);
    bool Fill(std::uint64_t offset, std::size_t length);

    ByteSource& m_source;
    std::unique_ptr<EntryStream> m_stream;
    // Bytes read ahead for small stored items, so one read serves several neighbouring items.
    // A guessed read-ahead is only repeated while it pays off (some later item came from it),
    // so items scattered through the file are not read with kilobytes of their neighbours.
    std::unique_ptr<char[]> m_cache;
    std::size_t m_cacheCapacity = 0;
    std::size_t m_cacheLength = 0;
    std::uint64_t m_cacheOffset = 0;
    bool m_cacheServed = true;  // an item came from the current read-ahead
    unsigned m_exactReads = 0;  // items read alone since a guessed read-ahead missed
};

template <class Sink>
bool EntryReader::CopyItem(const EntryLocation& location, std::uint64_t size, Sink&& sink, std::string* error)
{
    EntryStream* stream = StreamAt(location, location.innerOffset + size, error);
    if (!stream) return false;
    std::string buffer(static_cast<std::size_t>(std::min<std::uint64_t>(size, 1u << 16)), '\0');
    std::uint64_t left = size;
    while (left > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        const std::size_t got = stream->Read(buffer.data(), want);
        if (got == 0) {
            if (error) *error = stream->Failed() ? stream->Error() : "entry ends early";
            m_stream.reset();
            return false;
        }
        if (!sink(buffer.data(), got)) return false;
        left -= got;
    }
    return true;
}

}  // namespace korvale
