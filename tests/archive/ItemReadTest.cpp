// Item reads: neighbouring items come in one read, items scattered through the file are read
// without kilobytes of their neighbours, and batched reads give the same rows as single ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "archive/EntryStream.h"

namespace korvale {
namespace {

using fixtures::AttachmentSpec;
using fixtures::MailSpec;
using fixtures::OlmBuilder;
using testing::ListOf;

// Counts the reads and bytes asked of a memory source.
class CountingSource final : public ByteSource {
public:
    explicit CountingSource(std::string_view bytes) : m_inner(bytes) {}
    std::uint64_t Size() const override { return m_inner.Size(); }
    std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t len) override
    {
        ++reads;
        const std::size_t got = m_inner.ReadAt(offset, buffer, len);
        bytes += got;
        return got;
    }
    int reads = 0;
    std::uint64_t bytes = 0;

private:
    MemoryByteSource m_inner;
};

// A stored item of `size` bytes at `offset`, as the scan locates it.
EntryLocation StoredAt(std::uint64_t offset, std::uint64_t size)
{
    EntryLocation location;
    location.storedOffset = offset;
    location.storedSize = size;
    location.entrySize = size;
    return location;
}

// File bytes where byte i is a function of i, so a read from a wrong place shows.
std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return bytes;
}

TEST(ItemReads, NeighboursInOneReadScatteredItemsWithoutTheirNeighbours)
{
    const std::string file = Pattern(4u << 20);
    struct Case {
        const char* name;
        std::uint64_t stride;  // distance between item starts
        bool batched;          // the caller announces the span of all items first
        int maxReads;
        std::uint64_t maxBytes;
    };
    constexpr std::uint64_t kItem = 300;
    constexpr int kItems = 60;
    const Case cases[] = {
        // Items separated by 50 KB attachments: a few guessed read-aheads at most, not one per item.
        {"scattered", 50'000, false, kItems, kItems * kItem + 4 * (32u << 10)},
        // Items back to back, announced: one read for all of them.
        {"neighbours announced", kItem + 120, true, 1, kItems * (kItem + 120)},
        // Items back to back, not announced: the read-ahead pays off and keeps reading ahead.
        {"neighbours guessed", kItem + 120, false, 3, 3 * (32u << 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingSource source(file);
        EntryReader reader(source);
        if (c.batched) {
            ASSERT_TRUE(reader.ReadAhead(1000, static_cast<std::size_t>(c.stride * (kItems - 1) + kItem)));
        }
        for (int i = 0; i < kItems; ++i) {
            const std::uint64_t offset = 1000 + c.stride * i;
            const auto bytes = reader.ReadItem(StoredAt(offset, kItem), kItem);
            ASSERT_TRUE(bytes.has_value()) << i;
            ASSERT_EQ(*bytes, file.substr(offset, kItem)) << i;
        }
        EXPECT_LE(source.reads, c.maxReads);
        EXPECT_LE(source.bytes, c.maxBytes);
    }

    // A span beyond the batch bound or the end of the file is refused; items still read alone.
    CountingSource source(file);
    EntryReader reader(source);
    EXPECT_FALSE(reader.ReadAhead(0, EntryReader::kMaxBatchBytes + 1));
    EXPECT_FALSE(reader.ReadAhead(file.size() - 100, 200));
    const auto last = reader.ReadItem(StoredAt(file.size() - 100, 100), 100);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(*last, file.substr(file.size() - 100));
}

TEST(ItemReads, BatchedHeaderStepGivesEveryRowOfInterleavedFolders)
{
    // Mails of two folders alternate in the file, every third with an attachment between them,
    // and a run of Inbox mails lies back to back: every row must still be its own mail's.
    OlmBuilder b;
    std::vector<std::string> inbox;
    std::vector<std::string> sent;
    for (int i = 0; i < 30; ++i) {
        MailSpec mail;
        mail.subject = "mail " + std::to_string(i);
        if (i % 3 == 0)
            mail.attachments = {
                AttachmentSpec{.fileName = "a.bin", .extension = "bin", .bytes = std::string(20000, 'x')}};
        const bool toInbox = i % 2 == 0 || i >= 20;
        b.AddMail("alice", toInbox ? "Inbox" : "Sent Items", mail);
        (toInbox ? inbox : sent).push_back(*mail.subject);
    }
    testing::ScannedArchive s(b);
    EXPECT_EQ(s.report.headers.unreadable, 0u);
    for (const auto& [key, subjects] : {std::pair{"alice/Inbox", inbox}, std::pair{"alice/Sent Items", sent}}) {
        const FolderItemList* list = ListOf(s.state, key);
        ASSERT_NE(list, nullptr) << key;
        std::vector<std::string> titles;
        for (const auto& row : list->rows) titles.push_back(row.title);
        EXPECT_EQ(titles, subjects) << key;
    }
}

}  // namespace
}  // namespace korvale
