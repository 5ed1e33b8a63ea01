// The feed of a folder's documents: read and parsed on a thread of their own ahead of the sink,
// it hands over the same items and logs the same failures, in the same order, as read in turn,
// also when the loop aborts or the user stops it part way.
#include <gtest/gtest.h>

#include <functional>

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

constexpr const char* kAlice = "alice@example.com";

// Takes mails only (as the mail-file targets do) and notes each item handed over.
class RecordingSink final : public ItemSink {
public:
    bool WantsKind(OlmItemKind kind) override { return kind == OlmItemKind::kMail; }
    void WriteItem(OlmItemRecord& record) override
    {
        items.push_back(record.message.subject + " in " + record.folderKey);
        if (onItem) onItem(items.size());
    }
    std::vector<std::string> items;
    std::function<void(std::size_t)> onItem;
};

struct Fed {
    std::vector<std::string> items;
    std::vector<std::string> rows;
    std::uint64_t failed = 0;
    std::size_t documentsSeen = 0;  // documents after which the loop asked whether to abort
};

enum class End { kNone, kAbortAfterTenDocuments, kStopDuringTheTwelfthItem };

Fed Feed(const MainFrameState& state, const FolderItemList& items, bool ahead, End end)
{
    std::string error;
    auto source = FileByteSource::Open(fs::u8path(state.m_strOlmPath), &error);
    auto aheadSource = FileByteSource::Open(fs::u8path(state.m_strOlmPath), &error);
    EXPECT_TRUE(source && aheadSource) << error;
    EntryReader reader(*source);
    EntryReader aheadReader(*aheadSource);
    RecordingSink sink;
    std::atomic<bool> stop{false};
    if (end == End::kStopDuringTheTwelfthItem)
        sink.onItem = [&](std::size_t n) {
            if (n == 12) stop = true;
        };
    LogReport log;
    Fed out;
    auto abort = [&] { return ++out.documentsSeen == 10 && end == End::kAbortAfterTenDocuments; };
    FeedFolderItems(items, &reader, sink, log, stop, out.failed, abort, ahead ? &aheadReader : nullptr);
    out.items = sink.items;
    for (const LogHeader& r : log.Rows()) out.rows.push_back(r.itemType + " | " + r.description + " | " + r.status);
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
        std::size_t rows;   // failure rows
    } kCases[] = {
        {End::kNone, 40, 2},
        {End::kAbortAfterTenDocuments, 8, 2},
        {End::kStopDuringTheTwelfthItem, 12, 2},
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
    }
}

}  // namespace
}  // namespace korvale
