// Rows added to a stored contents table are appended to it: what a commit writes follows the rows added, not the size
// of the table, and old and new rows read back in our reader and in the independent ones.
#include "readers/NodeReaders.h"
#include "test_pst_support.h"

#include "store/pst/PstStore.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include <set>

namespace korvale::pst {
namespace {

using namespace korvale::pst::testing;

constexpr uint32_t kSubject = 0x0037001F, kSender = 0x0C1A001F, kFlags = 0x0E070003, kTime = 0x0E060040;

uint32_t RowIdOf(size_t i) { return MakeNid(kNidNormalMessage, uint32_t(0x10000 + 3 * i)); }

Bytes Utf16(const std::string& s) { return Utf8ToUtf16Le(s); }

TableRow MakeRow(size_t i, size_t subjectChars = 0)
{
    TableRow r;
    r.rowId = RowIdOf(i);
    std::string subject = "Subject " + std::to_string(i);
    if (subjectChars) subject.resize(subjectChars, 'x');
    r.cells.Set(kSubject, Utf16(subject));
    if (i % 3) r.cells.Set(kSender, Utf16("Sender " + std::to_string(i % 17)));
    Bytes flags, time;
    Append32(flags, uint32_t(i));
    Append64(time, 0x01D5000000000000ull + i);
    r.cells.Set(kFlags, flags);
    r.cells.Set(kTime, time);
    return r;
}

// A contents-table-like table of `count` rows written whole as node `kNid` of a fresh database, and committed.
const uint32_t kNid = MakeNid(kNidContentsTable, 0x500);

Table WriteTable(NodeDatabase& db, size_t count, size_t subjectChars = 0)
{
    Table t = Table::WithColumns({kSubject, kSender, kFlags, kTime});
    for (size_t i = 0; i < count; ++i) t.rows.push_back(MakeRow(i, subjectChars));
    SubnodeNids nids;
    LtpImage image = BuildTc(db, t, nids);
    db.PutNode({kNid, db.WriteDataBlocks(image.heapBlocks), db.WriteSubnodes(image.subnodes), 0});
    db.Flush();
    t.MarkStored();
    return t;
}

// Appends what the table gained and commits; returns the blocks written, or nothing when the table was not appended.
std::optional<uint64_t> AppendAndCommit(NodeDatabase& db, Table& t)
{
    const uint64_t before = db.BlocksWritten();
    const NodeInfo node = *db.FindNode(kNid);
    auto revised = AppendTcRows(db, SubnodeInfo{node.bidData, node.bidSub}, t);
    if (!revised) return std::nullopt;
    db.PutRevisedNode({kNid, revised->bidData, revised->bidSub, 0});
    db.Flush();
    t.MarkStored();
    return db.BlocksWritten() - before;
}

// Every block of the database is reachable from the one node exactly once and held by one reference: nothing the
// revision gave up is left behind, and nothing still in use was freed.
void ExpectBlocksOwnedOnce(const NodeDatabase& db)
{
    std::multiset<uint64_t> reached;
    auto walk = [&](auto& self, uint64_t bid) -> void {
        if (!bid) return;
        reached.insert(bid & ~uint64_t(1));
        if (!(bid & kBidInternal)) return;
        const Bytes raw = db.ReadBlock(bid);
        if (raw[0] == 1) {
            for (uint64_t child : DecodeXBlock(raw.data(), raw.size(), bid).bids) self(self, child);
        } else {
            for (const SubnodeEntry& e : DecodeSubnodeBlock(raw.data(), raw.size(), bid).entries) {
                self(self, e.bidData);
                self(self, e.bidSub);
            }
        }
    };
    const NodeInfo node = *db.FindNode(kNid);
    walk(walk, node.bidData);
    walk(walk, node.bidSub);
    std::multiset<uint64_t> held;
    db.ForEachBlock([&](uint64_t bid, const BlockInfo& info) {
        held.insert(bid);
        EXPECT_EQ(info.cRef, 2) << Hex(bid);
    });
    EXPECT_EQ(reached, held);
}

// The stored table reads back as the one in memory: every row and cell in matrix order, a valid heap, and a row index
// that names each row's position, sorted by row id.
void ExpectStoredTable(const NodeDatabase& db, const Table& expected)
{
    const NodeInfo node = *db.FindNode(kNid);
    const SubnodeMap subs = db.ReadSubnodes(node.bidSub);
    const HeapReader heap(ReadDataBlocks(db, node.bidData));
    EXPECT_TRUE(heap.Validate().empty()) << heap.Validate()[0];
    const Table read = ReadTc(heap, DbSubnodes(db, subs));
    ASSERT_EQ(read.rows.size(), expected.rows.size());
    for (size_t i = 0; i < read.rows.size(); ++i) {
        ASSERT_EQ(read.rows[i].rowId, expected.rows[i].rowId) << i;
        RowCells cells = read.rows[i].cells;
        cells.erase(0x67F20003);  // the row id, which every row has
        ASSERT_EQ(cells, expected.rows[i].cells) << i;
    }
    const Bytes info = heap.Item(heap.UserRoot());
    const std::vector<Bytes> index = ReadBth(heap, Get32(info.data() + 10), 4, 4);
    ASSERT_EQ(index.size(), expected.rows.size());
    for (size_t i = 0; i < index.size(); ++i) {
        const uint32_t key = Get32(index[i].data()), row = Get32(index[i].data() + 4);
        if (i) {
            EXPECT_LT(Get32(index[i - 1].data()), key);
        }
        ASSERT_LT(row, expected.rows.size());
        EXPECT_EQ(expected.rows[row].rowId, key) << i;
    }
}

// A row's cells share one buffer: values set, replaced by shorter and longer ones, taken from the row itself and
// erased read back like a map of tag to bytes, and rows that hold the same cells compare equal however they got
// them.
TEST(PstTableRow, CellsReadBackLikeAMapHoweverTheyWereSet)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        RowCells cells;
        std::map<uint32_t, Bytes> expected;
        for (int step = 0; step < 40; ++step) {
            const uint32_t tag = (0x3000u + rng() % 24) << 16 | 0x0102;
            switch (rng() % 6) {
                case 0: EXPECT_EQ(cells.erase(tag), expected.erase(tag)); break;
                case 1:
                    if (!cells.empty()) {
                        // A value of the row itself, which the row may move while it stores the copy.
                        const auto first = *cells.begin();
                        const Bytes value(first.second.begin(), first.second.end());
                        cells.Set(tag, first.second);
                        expected[tag] = value;
                    }
                    break;
                default: {
                    Bytes value(rng() % 40, 0);
                    for (uint8_t& b : value) b = uint8_t(rng());
                    cells.Set(tag, value);
                    expected[tag] = value;
                }
            }
        }
        std::map<uint32_t, Bytes> read;
        for (const auto& [tag, v] : cells) {
            EXPECT_TRUE(read.empty() || read.rbegin()->first < tag) << "cells out of tag order";
            read[tag] = Bytes(v.begin(), v.end());
        }
        ASSERT_EQ(read, expected) << "round " << round;
        RowCells rebuilt;
        for (const auto& [tag, v] : expected) rebuilt.Set(tag, v);
        EXPECT_TRUE(rebuilt == cells);
        if (!expected.empty()) {
            rebuilt.Set(expected.begin()->first, Bytes{0xEE});
            EXPECT_FALSE(rebuilt == cells);
        }
    }
}

TEST(PstTableAppend, OneRowCostsTheSameInATableOfTwoThousandAndOfTwentyThousandRows)
{
    std::map<size_t, uint64_t> appendBlocks;
    for (size_t count : {size_t(2000), size_t(20000)}) {
        SCOPED_TRACE(count);
        TempDir dir;
        auto db = NodeDatabase::Create((dir / "t.pst").string());
        const uint64_t beforeWhole = db->BlocksWritten();
        Table t = WriteTable(*db, count);
        const uint64_t whole = db->BlocksWritten() - beforeWhole;
        for (size_t round = 0; round < 3; ++round) {
            t.rows.push_back(MakeRow(count + round));
            auto blocks = AppendAndCommit(*db, t);
            ASSERT_TRUE(blocks);
            // The heap's last block, the matrix's last block, the two XBLOCKs, the subnode block, and at most a
            // row-index node's block and the block holding the fill levels.
            EXPECT_LE(*blocks, 7u) << "table written whole: " << whole << " blocks";
            appendBlocks[count] = std::max(appendBlocks[count], *blocks);
        }
        if (count == 20000) {
            EXPECT_GT(whole, 20 * appendBlocks[count]);
        }
        ExpectStoredTable(*db, t);
        ExpectBlocksOwnedOnce(*db);
    }
    EXPECT_EQ(appendBlocks[2000], appendBlocks[20000]);
}

TEST(PstTableAppend, AppendsReadBackWhereverTheNewRowsLand)
{
    const size_t perBlock = kMaxBlockData / Table::WithColumns({kSubject, kSender, kFlags, kTime}).rgib[3];
    const size_t perLeaf = kMaxHeapItem / 8;
    struct Case {
        const char* what;
        size_t stored, added;
        size_t longSubjectAt = SIZE_MAX;  // a row whose subject is too long for the heap
        size_t subjectChars = 0;          // of the stored rows
    };
    const Case cases[] = {
        {"one row", 500, 1},
        {"the row index's only leaf is full: a new root", perLeaf, 1},
        {"the matrix's last block is full", perBlock * 3, 1},
        {"many new blocks, leaves and heap blocks", 1000, 2500},
        {"a value kept in a subnode of its own", 300, 5, 302},
        {"a heap of more than 1,021 blocks (an XXBLOCK)", 60000, 3000, SIZE_MAX, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto db = NodeDatabase::Create((dir / "t.pst").string());
        Table t = WriteTable(*db, c.stored, c.subjectChars);
        // Appended in two commits, so the second one extends what the first appended.
        const size_t half = c.added / 2;
        for (size_t part : {half, c.added - half}) {
            if (!part) continue;
            const size_t from = t.rows.size();
            for (size_t i = from; i < from + part; ++i) t.rows.push_back(MakeRow(i, i == c.longSubjectAt ? 2500 : 0));
            ASSERT_TRUE(AppendAndCommit(*db, t));
        }
        ExpectStoredTable(*db, t);
        ExpectBlocksOwnedOnce(*db);
    }
}

TEST(PstTableAppend, TablesThatCannotBeExtendedAreLeftAsTheyAre)
{
    struct Case {
        const char* what;
        size_t stored;
        std::function<void(Table&)> change;
    };
    const Case cases[] = {
        {"a row matrix small enough for the heap", 20, [](Table& t) { t.rows.push_back(MakeRow(20)); }},
        {"a new row id below the stored ones", 500,
         [](Table& t) {
             TableRow r = MakeRow(500);
             r.rowId = RowIdOf(10) + 1;
             t.rows.push_back(r);
         }},
        {"a stored row changed", 500,
         [](Table& t) {
             t.EditRow(RowIdOf(3))->cells.Set(kFlags, Bytes{1, 0, 0, 0});
             t.rows.push_back(MakeRow(500));
         }},
        {"a stored row removed", 500,
         [](Table& t) {
             t.EraseRow(RowIdOf(3));
             t.rows.push_back(MakeRow(500));
         }},
        {"another column", 500,
         [](Table& t) {
             Table wider = Table::WithColumns({kSubject, kSender, kFlags, kTime, 0x0E080003});
             wider.rows = t.rows;
             wider.MarkStored();
             wider.rows.push_back(MakeRow(500));
             t = wider;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto db = NodeDatabase::Create((dir / "t.pst").string());
        Table t = WriteTable(*db, c.stored);
        const Table before = t;
        const NodeInfo node = *db->FindNode(kNid);
        const uint64_t blocks = db->BlocksWritten();
        c.change(t);
        EXPECT_FALSE(AppendTcRows(*db, SubnodeInfo{node.bidData, node.bidSub}, t));
        EXPECT_EQ(db->BlocksWritten(), blocks);
        EXPECT_FALSE(db->HasUncommittedChanges());
        ExpectStoredTable(*db, before);
    }
}

// A folder filled over many commits, with subjects too long for the heap among them: our check, our reader, readpst,
// pffexport and pst-extractor all see every message in order, and commits after the first append to the table.
TEST(PstTableAppend, FolderFilledOverManyCommitsReadsBackInEveryReader)
{
    TempDir dir;
    const fs::path pst = dir / "commits.pst";
    constexpr int kCount = 700, kPerCommit = 70;
    std::vector<std::string> subjects;
    std::vector<uint64_t> commitBlocks;
    {
        auto s = PstMessageStore::Create(pst.string(), "Commits");
        const FolderId inbox = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
        for (int i = 0; i < kCount; ++i) {
            std::string subject = "Message " + std::to_string(i);
            if (i % 250 == 123) subject += " " + std::string(2000, 'L');
            subjects.push_back(subject);
            s->AddMessage(inbox, MakeMail(subject, "Body " + std::to_string(i)));
            if (i % kPerCommit == kPerCommit - 1) {
                const uint64_t before = s->Db().BlocksWritten();
                s->Flush();
                commitBlocks.push_back(s->Db().BlocksWritten() - before);
            }
        }
        s->Close();
    }
    // The first commit writes the table whole; later ones cost about the same though the table grows tenfold.
    ASSERT_EQ(commitBlocks.size(), size_t(kCount / kPerCommit));
    for (size_t i = 2; i < commitBlocks.size(); ++i) EXPECT_LE(commitBlocks[i], commitBlocks[1] + 3) << i;

    ExpectCheckClean(pst);
    EXPECT_EQ(SubjectsByFolder(pst)["Inbox"], subjects);

    auto counts = ReadPstCounts(ReadPst(pst, dir / "readpst"));
    EXPECT_EQ(counts["Inbox"], size_t(kCount));

    const fs::path exported = PffExport(pst, dir.Path()) / "Top of Outlook data file" / "Inbox";
    size_t messages = 0;
    for (const auto& e : fs::directory_iterator(exported))
        if (e.path().filename().string().rfind("Message", 0) == 0) ++messages;
    EXPECT_EQ(messages, size_t(kCount));

    const nlohmann::json dump = readers::PstExtractorDump(pst);
    const nlohmann::json* inbox = readers::FolderAt(dump["root"], "Top of Outlook data file/Inbox");
    ASSERT_TRUE(inbox);
    ASSERT_EQ((*inbox)["items"].size(), size_t(kCount));
    for (int i = 0; i < kCount; ++i) EXPECT_EQ((*inbox)["items"][i]["subject"], subjects[i]) << i;
}

}  // namespace
}  // namespace korvale::pst
