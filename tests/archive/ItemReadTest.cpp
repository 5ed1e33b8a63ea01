// Item reads: neighbouring items come in one read, items scattered through the file are read
// without kilobytes of their neighbours, and batched reads give the same rows as single ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArchiveTestSupport.h"
#include "archive/EntryStream.h"
#include "archive/TreeStep.h"

namespace korvale {
namespace {

using fixtures::AttachmentSpec;
using fixtures::EntryOptions;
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

// What the header step leaves in the state, as text to compare: every list with every row's fields, the item
// lists of the other kinds, the skipped entries and the counts.
std::vector<std::string> HeaderStepResult(const MainFrameState& state, const ScanReport& report,
                                          const testing::RecordingEvents& events)
{
    std::vector<std::string> out;
    for (const FolderItemList& list : state.m_listFolderItems) {
        out.push_back("list " + list.folderKey + " " + std::to_string(list.rows.size()));
        for (const auto& r : list.rows)
            out.push_back(r.title + "|" + r.from + "|" + r.to + "|" + r.cc + "|" + r.date + "|" +
                          std::to_string(r.dataOffset) + "|" + std::to_string(r.size) + "|" + r.attachmentNames + "|" +
                          std::to_string(r.attachmentCount) + "|" + std::to_string(r.attachmentBytes) + "|" +
                          std::to_string(r.priority));
    }
    for (const auto& c : state.m_arrContactItems) out.push_back("contact " + c.displayName);
    for (const auto& e : state.m_arrCalendarItems) out.push_back("event " + e.subject);
    for (const auto& t : state.m_arrTaskItems) out.push_back("task " + t.name);
    for (const auto& n : state.m_arrNoteItems) out.push_back("note " + n.title);
    for (const auto& line : state.m_arrSkippedEntries) out.push_back("skipped " + line);
    for (const auto& line : events.skipped) out.push_back("event skipped " + line);
    out.push_back("counts " + std::to_string(report.headers.items) + " " + std::to_string(report.headers.unreadable) +
                  " " + std::to_string(report.headers.itemBytes) + " " + std::to_string(state.m_nSkippedEntries) +
                  " steps " + std::to_string(events.steps.size()));
    return out;
}

TEST(ItemReads, HeaderStepReadsTheSameWithASecondReader)
{
    // Folders of many items are read in pieces, a second reader taking some of them on a thread of its own (the
    // scan of a file opens it twice; the scan of bytes in memory reads alone). Both must leave the same lists in
    // the same order: damaged items among the good ones, items of every kind, an empty folder, and a stop.
    OlmBuilder b;
    const std::string dir = "Accounts/alice/com.microsoft.__Messages/";
    EntryOptions badCrc;
    badCrc.crcOverride = 0x12345678;
    b.AddMailFolder("alice", "Archive");
    for (int i = 0; i < 700; ++i) {
        MailSpec m{.subject = "inbox " + std::to_string(i), .plainBody = std::string(8000 + i % 50, 'b')};
        m.from = fixtures::Address{"Sender " + std::to_string(i % 9), "s" + std::to_string(i % 9) + "@example.com"};
        m.sentTime = "2024-03-05T09:" + std::to_string(10 + i % 50) + ":00";
        if (i % 7 == 0)
            m.attachments = {AttachmentSpec{
                .fileName = "a" + std::to_string(i) + ".bin", .extension = "bin", .bytes = std::string(3000 + i, 'x')}};
        b.AddMail("alice", "Inbox", m);
        if (i == 5 || i == 300 || i == 650)
            b.AddFile(dir + "Inbox/message_9" + std::to_string(i) + ".xml",
                      OlmBuilder::MailXml(MailSpec{.subject = "damaged " + std::to_string(i)}, {}), badCrc);
        if (i % 3 == 0) b.AddMail("alice", "Sent Items", MailSpec{.subject = "sent " + std::to_string(i)});
        if (i % 2 == 0) b.AddContact("alice", fixtures::ContactSpec{.displayName = "Contact " + std::to_string(i)});
        if (i % 50 == 0) {
            b.AddEvent("alice", fixtures::EventSpec{.summary = "Event " + std::to_string(i),
                                                    .startTime = "2024-03-05T09:00:00",
                                                    .endTime = "2024-03-05T09:15:00"});
            b.AddTask("alice", fixtures::TaskSpec{.name = "Task " + std::to_string(i)});
            b.AddNote("alice", fixtures::NoteSpec{.title = "Note " + std::to_string(i), .text = "n"});
        }
    }
    testing::TempDir dir2;
    const auto path = dir2.path / "box.olm";
    b.WriteTo(path);
    const std::string bytes = testing::Slurp(path);

    struct Run {
        MainFrameState state;
        testing::RecordingEvents events;
        ScanReport report;
    };
    auto scan = [&](bool fromFile, int stopAfterSteps) {
        auto run = std::make_unique<Run>();
        run->state.m_strOlmPath = path.string();
        run->events.stopFlag = &run->state.m_bStop;
        run->events.stopAfterSteps = stopAfterSteps;
        static const EntryCatalogue kNoEntries;
        TreeStep(run->state, run->events, kNoEntries).EnsureRoot();
        OlmArchiveReader reader(run->state, run->events);
        MemoryByteSource memory(bytes);
        run->report = fromFile ? reader.Scan(path) : reader.Scan(memory);
        return run;
    };
    const auto alone = scan(false, -1);
    const auto whole = HeaderStepResult(alone->state, alone->report, alone->events);
    ASSERT_EQ(alone->report.headers.unreadable, 3u);
    ASSERT_EQ(ListOf(alone->state, "alice/Inbox")->rows.size(), 700u);
    const int steps = static_cast<int>(alone->events.steps.size());
    // Stopped at the header step's first folder, at a later one, and at its last; each a few times, as which
    // pieces the second reader takes depends on the threads' pace.
    for (int round = 0; round < 4; ++round)
        for (int stopAt : {-1, steps - 8, steps - 3, steps - 1}) {
            SCOPED_TRACE(stopAt);
            const auto a = scan(false, stopAt);
            const auto b2 = scan(true, stopAt);
            EXPECT_EQ(HeaderStepResult(b2->state, b2->report, b2->events),
                      HeaderStepResult(a->state, a->report, a->events));
            // Without a stop the step reads everything; a stop leaves it short.
            EXPECT_EQ(HeaderStepResult(b2->state, b2->report, b2->events) == whole, stopAt < 0);
        }
}

}  // namespace
}  // namespace korvale
