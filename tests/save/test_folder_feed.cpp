// The feed of a folder's documents: read and parsed on a thread of their own ahead of the sink,
// it hands over the same items and logs the same failures, in the same order, as read in turn,
// also when the loop aborts or the user stops it part way.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>

#include "archive/ByteSource.h"
#include "fixtures/OlmBuilder.h"
#include "save/core/FolderItemFeed.h"
#include "tests/save/PstReadBack.h"

namespace korvale {
namespace {

using namespace korvale::testing;
using fixtures::Address;
using fixtures::ContactSpec;
using fixtures::MailSpec;
using fixtures::OlmBuilder;

// Takes mails only (as the mail-file targets do) and notes each item handed over. Preparing an
// item leaves a scratch file naming it and a log row, as reading its attachments does; writing it
// checks that the prepared part belongs to the item.
class RecordingSink final : public FeedSink {
public:
    explicit RecordingSink(fs::path scratch) : m_scratch(std::move(scratch)) {}
    bool WantsKind(OlmItemKind kind) override { return kind == OlmItemKind::kMail; }
    void PrepareItem(OlmItemRecord& record, PreparedItem& prepared, EntryReader* reader) override
    {
        EXPECT_NE(reader, nullptr);
        const auto outstanding =
            static_cast<std::size_t>(std::distance(fs::directory_iterator(m_scratch), fs::directory_iterator()));
        maxOutstanding = std::max(maxOutstanding, outstanding + 1);
        ItemAttachmentData scratchFile;
        scratchFile.file = m_scratch / std::to_string(++m_nPrepared);
        std::ofstream(scratchFile.file) << record.message.subject;
        prepared.attachments.push_back(std::move(scratchFile));
        prepared.rows.push_back({"Attachment", "a", record.message.subject, "Prepared", {}, {}, {}});
        prepared.bytesInMemory = bytesEach;
        if (prepared.writerBusy) ++preparedForBusyWriter;
    }
    void WriteItem(OlmItemRecord& record, PreparedItem& prepared) override
    {
        ASSERT_EQ(prepared.attachments.size(), 1u);
        std::ifstream in(prepared.attachments.front().file);
        const std::string preparedFor((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(preparedFor, record.message.subject);
        for (const LogHeader& row : prepared.rows) log->Add(row.itemType, row.attachment, row.description, row.status);
        items.push_back(record.message.subject + " in " + record.folderKey);
        // A slow writer lets the read-ahead run as far as it may.
        if (bytesEach) std::this_thread::sleep_for(std::chrono::milliseconds(items.size() == 1 ? 50 : 3));
        if (onItem) onItem(items.size());
    }
    LogReport* log = nullptr;
    std::vector<std::string> items;
    std::function<void(std::size_t)> onItem;
    std::uint64_t bytesEach = 0;
    std::size_t maxOutstanding = 0;  // items prepared and not yet let go of, at most
    std::size_t preparedForBusyWriter = 0;

private:
    fs::path m_scratch;
    std::uint64_t m_nPrepared = 0;
};

struct Fed {
    std::vector<std::string> items;
    std::vector<std::string> rows;
    std::uint64_t failed = 0;
    std::size_t documentsSeen = 0;  // documents after which the loop asked whether to abort
    std::size_t maxOutstanding = 0;
    std::size_t preparedForBusyWriter = 0;
};

enum class End { kNone, kAbortAfterTenDocuments, kStopDuringTheTwelfthItem };

// Two openings of the scanned archive: one for the loop, one for the read-ahead.
struct Readers {
    explicit Readers(const MainFrameState& state)
        : source(FileByteSource::Open(fs::u8path(state.m_strOlmPath), &error)),
          aheadSource(FileByteSource::Open(fs::u8path(state.m_strOlmPath), &error))
    {
        EXPECT_TRUE(source && aheadSource) << error;
    }
    std::string error;
    std::unique_ptr<FileByteSource> source, aheadSource;
    EntryReader reader{*source};
    EntryReader aheadReader{*aheadSource};
};

Fed Feed(const MainFrameState& state, const FolderItemList& items, bool ahead, End end, std::uint64_t bytesEach = 0)
{
    Readers readers(state);
    EntryReader& reader = readers.reader;
    EntryReader& aheadReader = readers.aheadReader;
    TempDir scratch("feed-scratch");
    RecordingSink sink(scratch.Path());
    sink.bytesEach = bytesEach;
    std::atomic<bool> stop{false};
    if (end == End::kStopDuringTheTwelfthItem)
        sink.onItem = [&](std::size_t n) {
            if (n == 12) stop = true;
        };
    LogReport log;
    sink.log = &log;
    Fed out;
    auto abort = [&] { return ++out.documentsSeen == 10 && end == End::kAbortAfterTenDocuments; };
    FeedFolderItems(items, &reader, sink, log, stop, out.failed, abort, ahead ? &aheadReader : nullptr);
    out.items = sink.items;
    out.maxOutstanding = sink.maxOutstanding;
    out.preparedForBusyWriter = sink.preparedForBusyWriter;
    for (const LogHeader& r : log.Rows()) out.rows.push_back(r.itemType + " | " + r.description + " | " + r.status);
    // Whatever was prepared, written or not, leaves no scratch file behind.
    EXPECT_TRUE(fs::is_empty(scratch.Path())) << (ahead ? "reading ahead" : "reading in turn");
    return out;
}

TEST(FolderFeed, ReadingAheadHandsOverAndLogsExactlyWhatReadingInTurnDoes)
{
    TempDir dir("feed");
    OlmBuilder b;
    // More documents than the read-ahead holds, with documents that fail and one the sink does
    // not want among them.
    for (int i = 1; i <= 40; ++i) {
        MailSpec m;
        m.subject = "Mail " + std::to_string(i);
        m.from = Address{"Carol", "carol@example.net"};
        m.to = {{"Alice", kAlice}};
        m.sentTime = "2024-03-05T09:15:00";
        m.plainBody = std::string(static_cast<std::size_t>(i) * 1000, 'x');
        b.AddMail(kAlice, "Inbox", m);
        if (i == 3) b.AddMailDocument(kAlice, "Inbox", "not an item document at all");
        if (i == 7) b.AddMailDocument(kAlice, "Inbox", "<?xml version=\"1.0\"?><emails></emails>");
        if (i == 20) {
            ContactSpec c;
            c.displayName = "A contact among the mails";
            b.AddContact(kAlice, c, "Inbox");
        }
    }
    b.WriteTo(dir.Path() / "a.olm");
    MainFrameState state;
    ScanArchive(state, dir.Path() / "a.olm");
    const FolderItemList* inbox = nullptr;
    for (const auto& record : state.m_arrFolderRecords) {
        const FolderItemList* list = FolderItemsOf(state, record.treeItem);
        if (list && (!inbox || list->rows.size() > inbox->rows.size())) inbox = list;
    }
    ASSERT_NE(inbox, nullptr);
    ASSERT_EQ(inbox->rows.size(), 43u);

    const struct {
        End end;
        std::size_t items;  // handed over
        std::size_t rows;   // failure rows and the rows of preparing the items handed over
    } kCases[] = {
        {End::kNone, 40, 42},
        {End::kAbortAfterTenDocuments, 8, 10},
        {End::kStopDuringTheTwelfthItem, 12, 14},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.end));
        const Fed inTurn = Feed(state, *inbox, false, c.end);
        const Fed ahead = Feed(state, *inbox, true, c.end);
        EXPECT_EQ(inTurn.items.size(), c.items);
        EXPECT_EQ(inTurn.rows.size(), c.rows);
        EXPECT_EQ(ahead.items, inTurn.items);
        EXPECT_EQ(ahead.rows, inTurn.rows);
        EXPECT_EQ(ahead.failed, inTurn.failed);
        EXPECT_EQ(ahead.documentsSeen, inTurn.documentsSeen);
        EXPECT_EQ(inTurn.preparedForBusyWriter, 0u);
    }

    // Items that hold much in memory are prepared only a few megabytes ahead: 8 MB each against
    // the read-ahead's 32 MB leaves four waiting, besides the one written and the one prepared.
    const Fed heavy = Feed(state, *inbox, true, End::kNone, std::uint64_t(8) << 20);
    EXPECT_EQ(heavy.items.size(), 40u);
    EXPECT_LE(heavy.maxOutstanding, 6u);
    EXPECT_GE(heavy.maxOutstanding, 1u);
    // A writer that falls behind is told so, to take work off it: here by the bytes waiting, as few documents
    // fill the queue.
    EXPECT_GT(heavy.preparedForBusyWriter, 0u);
}

TEST(FolderFeed, OneReadAheadOverSeveralFoldersHandsOverWhatEachFolderReadInTurnDoes)
{
    // The read-ahead of a pass goes on into the next folder while the loop finishes the last. The loop may pass a
    // folder over (its target folder could not be opened) or leave one part way (the loop aborted it): what each
    // folder fed hands over and logs is what it does read in turn, and nothing prepared is left behind.
    TempDir dir("feed-folders");
    OlmBuilder b;
    const std::vector<std::pair<std::string, int>> folders = {{"Inbox", 15}, {"Sent", 9}, {"Archive", 12}};
    for (const auto& [name, count] : folders)
        for (int i = 1; i <= count; ++i) {
            MailSpec m;
            m.subject = name + " mail " + std::to_string(i);
            m.from = Address{"Carol", "carol@example.net"};
            m.to = {{"Alice", kAlice}};
            m.sentTime = "2024-03-05T09:15:00";
            m.plainBody = std::string(static_cast<std::size_t>(i) * 500, 'y');
            b.AddMail(kAlice, name, m);
            if (i == 4) b.AddMailDocument(kAlice, name, "not an item document at all");
        }
    b.WriteTo(dir.Path() / "f.olm");
    MainFrameState state;
    ScanArchive(state, dir.Path() / "f.olm");
    std::vector<const FolderItemList*> lists;
    for (const auto& [name, count] : folders)
        for (const auto& record : state.m_arrFolderRecords)
            if (record.displayName == name) lists.push_back(FolderItemsOf(state, record.treeItem));
    ASSERT_EQ(lists.size(), 3u);
    for (const FolderItemList* list : lists) ASSERT_NE(list, nullptr);

    Readers readers(state);
    EntryReader& reader = readers.reader;
    EntryReader& aheadReader = readers.aheadReader;
    const struct {
        const char* name;
        bool skipSecond;
        std::size_t abortFirstAfter;  // documents; 0: none
    } kCases[] = {{"all", false, 0}, {"second passed over", true, 0}, {"first left part way", false, 6}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto feedAll = [&](bool ahead) {
            TempDir scratch("feed-folders-scratch");
            RecordingSink sink(scratch.Path());
            LogReport log;
            sink.log = &log;
            std::atomic<bool> stop{false};
            std::uint64_t failed = 0;
            {
                std::optional<FolderReadAhead> readAhead;
                if (ahead) readAhead.emplace(lists, aheadReader, sink, stop);
                for (std::size_t f = 0; f < lists.size(); ++f) {
                    if (f == 1 && c.skipSecond) continue;
                    std::size_t seen = 0;
                    auto abort = [&] { return f == 0 && c.abortFirstAfter && ++seen == c.abortFirstAfter; };
                    FeedFolderItems(*lists[f], &reader, sink, log, stop, failed, abort,
                                    readAhead ? &*readAhead : nullptr);
                }
            }
            EXPECT_TRUE(fs::is_empty(scratch.Path())) << (ahead ? "reading ahead" : "reading in turn");
            std::vector<std::string> out = sink.items;
            for (const LogHeader& r : log.Rows()) out.push_back(r.itemType + " | " + r.description + " | " + r.status);
            out.push_back("failed " + std::to_string(failed));
            return out;
        };
        const auto inTurn = feedAll(false);
        EXPECT_EQ(feedAll(true), inTurn);
        EXPECT_GT(inTurn.size(), 20u);
    }
}

}  // namespace
}  // namespace korvale
