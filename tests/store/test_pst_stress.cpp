// Stress cases of the PST writer: a folder of 20,000 items, a folder tree 30 levels deep and 5,000 named
// properties. Every file passes our check and is read back by pffinfo, pffexport and readpst.
#include "test_pst_support.h"

#include "store/mapi/PropTags.h"
#include "store/pst/PstStore.h"

#include <gtest/gtest.h>

namespace korvale::pst {
namespace {

using namespace korvale::pst::testing;

TEST(PstStress, TwentyThousandItemsInOneFolder)
{
    TempDir dir;
    fs::path pst = dir / "twenty.pst";
    constexpr int kCount = 20000;
    {
        auto s = OpenPstBackend(pst, true, "Twenty");
        // Periodic commits as the save job has them, each rewriting the growing contents table.
        s->SetCommitPolicy(CommitPolicy{1000, 0});
        FolderId inbox = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
        for (int i = 0; i < kCount; ++i) {
            Message m = MakeMail("Mail " + std::to_string(i), "b" + std::to_string(i));
            m.props.Set(kPidTagMessageFlags, PropValue::Long(i % 3 ? kMsgFlagRead : 0));
            s->AddMessage(inbox, m);
        }
        s->Close();
    }
    ExpectCheckClean(pst);  // includes the content and unread counts against the table

    auto subjects = SubjectsByFolder(pst)["Inbox"];
    ASSERT_EQ(subjects.size(), size_t(kCount));
    for (int i : {0, 1, 999, 1000, 12345, kCount - 1}) EXPECT_EQ(subjects[size_t(i)], "Mail " + std::to_string(i));

    std::string out = ReadPst(pst, dir / "readpst");
    EXPECT_EQ(ReadPstCounts(out)["Inbox"], size_t(kCount)) << out;
    std::string mbox = Slurp(dir / "readpst" / "Inbox.mbox");
    for (int i : {0, 7777, kCount - 1}) {
        auto at = mbox.find("Subject: Mail " + std::to_string(i) + "\n");
        ASSERT_NE(at, std::string::npos) << i;
        EXPECT_NE(mbox.find("\nb" + std::to_string(i) + "\n", at), std::string::npos) << i;
    }
    // pffexport would write 100,000 files for this store (half a minute or more), so libpff reads the file
    // through pffinfo here; the other stress cases export with it.
    ExpectPffinfo(pst, dir.Path());
}

TEST(PstStress, FolderTreeThirtyLevelsDeep)
{
    TempDir dir;
    fs::path pst = dir / "deep.pst";
    constexpr int kDepth = 30;
    std::vector<std::string> names;
    for (int i = 1; i <= kDepth; ++i)
        names.push_back((i % 3 == 0 ? "Ébène " : i % 3 == 1 ? "Level " : "層 ") + std::to_string(i));
    {
        auto s = OpenPstBackend(pst, true, "Deep");
        FolderId f = s->RootFolder();
        for (int i = 0; i < kDepth; ++i) {
            f = s->AddSubfolder(f, names[size_t(i)], "IPF.Note");
            s->AddMessage(f, MakeMail("at level " + std::to_string(i + 1), "depth " + std::to_string(i + 1)));
            if (i == kDepth / 2) s->Flush();  // the lower half is appended to a committed tree
        }
        s->Close();
    }
    ExpectCheckClean(pst);

    // Our reader: every level has its one item, under the path of its ancestors.
    auto subjects = SubjectsByFolder(pst);
    std::string path;
    for (int i = 0; i < kDepth; ++i) {
        path += (i ? "/" : "") + names[size_t(i)];
        ASSERT_EQ(subjects[path].size(), 1u) << path;
        EXPECT_EQ(subjects[path][0], "at level " + std::to_string(i + 1));
    }
    EXPECT_EQ(subjects.size(), size_t(kDepth) + 1);  // and Deleted Items

    fs::path leaf = PffExport(pst, dir.Path()) / "Top of Outlook data file";
    for (const auto& n : names) leaf /= n;
    ASSERT_TRUE(fs::is_directory(leaf)) << leaf;
    EXPECT_NE(Slurp(leaf / "Message00001" / "Message.txt").find("depth 30"), std::string::npos);
    auto counts = ReadPstCounts(ReadPst(pst, dir / "readpst"));
    for (const auto& n : names)
        EXPECT_EQ(counts[n], n == names.back() ? 1u : 2u) << n;  // the item and the child folder
    ExpectPffinfo(pst, dir.Path());
}

TEST(PstStress, FiveThousandNamedPropertiesSurviveReopenAndAppend)
{
    TempDir dir;
    fs::path pst = dir / "named.pst";
    static const Guid kCustomSet{0x4A2B7C11, 0x1234, 0x5678, {0x9A, 0xBC, 0xDE, 0xF0, 0x11, 0x22, 0x33, 0x44}};
    // Even numbers are string names in PS_PUBLIC_STRINGS, odd ones numeric ids in a set of our own.
    auto prop = [](int n) {
        return n % 2 ? NamedProp::ById(kCustomSet, 0x10000 + uint32_t(n))
                     : NamedProp::ByName(kPsPublicStrings, "x-prop-" + std::to_string(n));
    };
    auto value = [](int n) { return "value " + std::to_string(n); };
    constexpr int kPerMessage = 100, kFirst = 4000, kTotal = 5000;
    auto writeMessages = [&](StoreBackend& s, FolderId f, int from, int to) {
        for (int m = from; m < to; m += kPerMessage) {
            Message msg = MakeMail("named " + std::to_string(m), "props from " + std::to_string(m));
            for (int n = m; n < m + kPerMessage; ++n) msg.props.Set(prop(n), PropValue::String(value(n)));
            s.AddMessage(f, msg);
        }
    };
    std::map<int, uint16_t> ids;
    {
        auto s = OpenPstBackend(pst, true, "Named");
        FolderId f = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
        writeMessages(*s, f, 0, kFirst);
        for (int n = 0; n < kFirst; ++n) ids[n] = *s->NamedPropId(prop(n), false);
        s->Close();
    }
    ExpectCheckClean(pst);
    {
        auto s = OpenPstBackend(pst, false, "");
        for (int n = 0; n < kFirst; n += 37) EXPECT_EQ(s->NamedPropId(prop(n), false), ids[n]) << n;
        FolderId f = s->AddSubfolder(s->RootFolder(), "Appended", "IPF.Note");
        writeMessages(*s, f, kFirst, kTotal);
        for (int n = kFirst; n < kTotal; ++n) ids[n] = *s->NamedPropId(prop(n), false);
        s->Close();
    }
    ExpectCheckClean(pst);

    // Every name keeps one id of its own, and each id names its property again.
    auto s = OpenPstBackend(pst, false, "");
    std::set<uint16_t> distinct;
    for (int n = 0; n < kTotal; ++n) {
        ASSERT_EQ(s->NamedPropId(prop(n), false), ids[n]) << n;
        EXPECT_GE(ids[n], 0x8000);
        EXPECT_EQ(s->NamedPropFromId(ids[n]), prop(n)) << n;
        distinct.insert(ids[n]);
    }
    EXPECT_EQ(distinct.size(), size_t(kTotal));

    // The map's entry stream (8 bytes a name) spans several blocks of a data tree.
    auto db = NodeDatabase::Open(pst.string(), false);
    auto mapNode = db->FindNode(kNidNameToIdMap);
    ASSERT_TRUE(mapNode);
    SubnodeMap mapSubs = db->ReadSubnodes(mapNode->bidSub);
    RawPropMap mapPc = ReadPc(*db, mapNode->bidData, mapSubs);
    EXPECT_EQ(mapPc[0x0003].value.size(), 8u * (kTotal + 1));  // and the name every new store has
    bool multiBlock = false;
    for (auto& [nid, sub] : mapSubs)
        multiBlock |= (sub.bidData & kBidInternal) && db->DataSize(sub.bidData) > kMaxBlockData;
    EXPECT_TRUE(multiBlock);

    // The values on the messages, under the ids the map gives.
    int checked = 0;
    db->ForEachNode([&](const NodeInfo& node) {
        if (NidTypeOf(node.nid) != kNidNormalMessage) return;
        RawPropMap pc = ReadPc(*db, node.bidData, db->ReadSubnodes(node.bidSub));
        std::string subject = Utf16LeToUtf8(pc[0x0037].value.data() + 4, pc[0x0037].value.size() - 4);
        int first = std::stoi(subject.substr(6));
        for (int n = first; n < first + kPerMessage; n += 9) {
            auto it = pc.find(ids[n]);
            ASSERT_NE(it, pc.end()) << n;
            EXPECT_EQ(Utf16LeToUtf8(it->second.value.data(), it->second.value.size()), value(n)) << n;
            ++checked;
        }
    });
    EXPECT_EQ(checked, kTotal / kPerMessage * 12);

    auto counts = ReadPstCounts(ReadPst(pst, dir / "readpst"));
    EXPECT_EQ(counts["Inbox"], size_t(kFirst / kPerMessage));
    EXPECT_EQ(counts["Appended"], size_t((kTotal - kFirst) / kPerMessage));
    fs::path exp = PffExport(pst, dir.Path()) / "Top of Outlook data file";
    EXPECT_NE(Slurp(exp / "Appended" / "Message00010" / "Message.txt").find("props from 4900"), std::string::npos);
    ExpectPffinfo(pst, dir.Path());
}

}  // namespace
}  // namespace korvale::pst
