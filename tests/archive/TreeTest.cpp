// Folder tree: node building from directory entries, kinds and images, and the check-box rules.
#include <gtest/gtest.h>

#include "ArchiveTestSupport.h"
#include "archive/TreeStep.h"

namespace korvale {
namespace {

using testing::RecordingEvents;

// Holds everything a TreeStep works on, so a test can inspect the state, the tree and the recorded
// events afterwards. Catalogue records must be added before Run, because folder kinds may depend
// on them.
struct Built {
    MainFrameState state;
    EntryCatalogue catalogue;
    RecordingEvents events;

    void Run(const std::vector<std::string>& dirs)
    {
        // This path becomes the text of the root node, which is why the tests expect it as the
        // parent of top-level folders.
        state.m_strOlmPath = "/data/box.olm";
        for (const auto& d : dirs) state.m_arrFolderEntries.push_back({d, {}});
        TreeStep(state, events, catalogue).Run();
    }
    // Returns null when no record has the key. The pointer leads into the record array, so it is
    // good only while that array is left unchanged.
    const Name_detailsNew* Record(const std::string& key) const
    {
        for (const auto& r : state.m_arrFolderRecords)
            if (r.folderKey == key) return &r;
        return nullptr;
    }
    // Goes from the record to its node and on to the parent node, so it suits only records whose
    // node lies below the root.
    std::string ParentText(const Name_detailsNew& r) const
    {
        return state.m_tree.Node(state.m_tree.Node(r.treeItem).parent).text;
    }
};

// An account gets its node only once a folder below it needs one, so these two entries leave the
// tree with its root and no start node.
TEST(TreeStep, AccountAloneMakesNoNode)
{
    Built b;
    b.Run({"Accounts/", "Accounts/alice/"});
    EXPECT_EQ(b.state.m_tree.Size(), 1u);  // the root only
    EXPECT_FALSE(b.state.m_bTreeHasFolders);
    EXPECT_EQ(b.state.m_hStartNode, kNoNode);
}

TEST(TreeStep, NodesKindsImagesAndParents)
{
    Built b;
    b.catalogue.emplace("alice/Stuff", OlmEntryRecord{10, 100, kEntryMessage, "alice/Stuff", "message", {}});
    // A second record under the same key but of another kind. The name "Stuff" says nothing about
    // its contents, so the catalogue has to settle the kind.
    b.catalogue.emplace("alice/Stuff", OlmEntryRecord{10, 200, kEntryContact, "alice/Stuff", "Contacts.xml", {}});
    b.Run({"Accounts/alice/com.microsoft.__Messages/Inbox/",
           "Accounts/alice/com.microsoft.__Messages/Inbox/",  // listed twice: one node
           "Accounts/alice/com.microsoft.__Messages/Inbox/Archive/",
           "Accounts/alice/com.microsoft.__Messages/Junk E-Mail/", "Accounts/alice/com.microsoft.__Messages/Sent Mail/",
           "Accounts/alice/Calendar/Meetings/", "Accounts/alice/Stuff/", "Accounts/alice/com.microsoft.__Attachments/",
           "Local/com.microsoft.__Messages/Projects/", "Local/Contacts/"});

    struct Expect {
        const char* key;
        const char* name;
        const char* parent;
        int kind;
        int image;
        const char* type;
    };
    // "alice" and "alice/Calendar" have no directory entry of their own and are created on the way
    // to deeper folders. Keys do not always mirror the tree: Meetings hangs below Calendar, yet
    // its key is "alice/Meetings". "Local" gets no node, so its folders sit directly under the
    // root with the top-level image.
    const Expect expected[] = {
        {"alice", "alice", "/data/box.olm", kFolderMail, kImageTopLevel, "Account"},
        {"alice/Inbox", "Inbox", "alice", kFolderMail, 0, "Folder"},
        {"alice/Inbox/Archive", "Archive", "Inbox", kFolderMail, 9, "Folder"},
        {"alice/Junk E-Mail", "Junk E-Mail", "alice", kFolderMail, 9, "Folder"},
        {"alice/Sent Mail", "Sent Mail", "alice", kFolderMail, 9, "Folder"},
        {"alice/Calendar", "Calendar", "alice", kFolderCalendar, 5, "Folder"},
        {"alice/Meetings", "Meetings", "Calendar", kFolderCalendar, 5, "Folder"},
        {"alice/Stuff", "Stuff", "alice", kFolderContacts, 6, "Folder"},  // the last catalogue record decides
        {"Local/Projects", "Projects", "/data/box.olm", kFolderMail, kImageTopLevel, "Folder"},
        {"Local/Contacts", "Contacts", "/data/box.olm", kFolderContacts, kImageTopLevel, "Folder"},
    };
    // Together with the lookup of each key below, the equal count rules out additional records,
    // such as one for the attachments folder or a second Inbox.
    ASSERT_EQ(b.state.m_arrFolderRecords.size(), std::size(expected));
    for (const auto& e : expected) {
        SCOPED_TRACE(e.key);
        const Name_detailsNew* r = b.Record(e.key);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->displayName, e.name);
        EXPECT_EQ(b.ParentText(*r), e.parent);
        EXPECT_EQ(r->kind, e.kind);
        EXPECT_EQ(b.state.m_tree.Node(r->treeItem).image, e.image);
        EXPECT_EQ(r->typeWord, e.type);
        EXPECT_EQ(b.state.m_tree.CheckState(r->treeItem), kCheckChecked);
        EXPECT_TRUE(b.state.m_tree.Node(r->treeItem).expanded);
    }
    EXPECT_TRUE(b.state.m_bTreeHasFolders);
    // The last "Inbox" or "Sent Mail" node is the start node.
    EXPECT_EQ(b.state.m_hStartNode, b.Record("alice/Sent Mail")->treeItem);
    // Only alice counts as an account; "Local" does not.
    ASSERT_EQ(b.state.m_arrAccounts.size(), 1u);
    // Calendar and Meetings here; Stuff and Local/Contacts in the next check.
    EXPECT_EQ(b.state.m_arrCalendarFolders.size(), 2u);
    EXPECT_EQ(b.state.m_arrContactFolders.size(), 2u);
    // Root, then the phase's first step, then one step per folder entry.
    EXPECT_EQ(b.events.Count(kMsgProgressPhase), 1);
    // One step plus ten folder entries. The repeated Inbox and the attachments folder count too,
    // although they add no node.
    EXPECT_EQ(b.events.Count(kMsgProgressStep), 11);
}

TEST(TreeStep, ClassificationByNameAndTopFolder)
{
    struct Case {
        const char* name;
        const char* top;
        int kind;
        int image;
    };
    // A top folder of "x" matches no rule, so those rows test the name alone; rows such as "Work"
    // under "Calendars" test the top folder alone. Image 9 is the result for mail folders that no
    // rule singles out.
    const Case cases[] = {
        {"Inbox", "Inbox", kFolderMail, 0},
        {"Outbox", "Outbox", kFolderMail, 1},
        {"Sent Items", "Sent Items", kFolderMail, 2},
        {"Trash", "Trash", kFolderMail, 3},
        {"Deleted Items", "x", kFolderMail, 3},
        {"Drafts", "Drafts", kFolderMail, 4},
        {"Work", "Calendars", kFolderCalendar, 5},
        {"Alarms", "x", kFolderCalendar, 5},
        {"Friends", "Address Book", kFolderContacts, 6},
        {"Junk E-Mail", "Junk E-Mail", kFolderMail, 9},
        {"Ideas", "Note", kFolderNotes, 7},
        {"Later", "ToDo", kFolderTasks, 8},
        {"Follow-Up", "x", kFolderMail, 9},
        {"Anything", "Anything", kFolderMail, 9},
        // Name rules come before the top-folder rules.
        {"Inbox", "Calendar", kFolderMail, 0},
    };
    // With no records to consult, the names alone decide the result.
    const EntryCatalogue empty;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FolderNodeSpec spec{c.name, "k", "p", "Folder", c.top};
        const auto ki = ClassifyFolder(spec, empty);
        EXPECT_EQ(ki.kind, c.kind);
        EXPECT_EQ(ki.image, c.image);
    }
}

// root -> a -> (a1, a2 -> (a21, a22)), b
struct CheckTree {
    FolderTree tree;
    NodeId root, a, a1, a2, a21, a22, b;
    // Parents are inserted before their children, because Insert needs the parent's id. The order
    // also matches the pre-order that States relies on.
    CheckTree()
    {
        root = tree.Insert(kNoNode, "root", 10, -1, "");
        a = tree.Insert(root, "a", 11, 1, "a");
        a1 = tree.Insert(a, "a1", 9, 1, "a/1");
        a2 = tree.Insert(a, "a2", 9, 1, "a/2");
        a21 = tree.Insert(a2, "a21", 9, 1, "a/2/1");
        a22 = tree.Insert(a2, "a22", 9, 1, "a/2/2");
        b = tree.Insert(root, "b", 11, 1, "b");
    }
    // One digit per node in pre-order: 1 is unchecked, 2 checked and 3 partly checked. A whole
    // tree can then be compared as one string, as long as each state stays a single digit.
    std::string States() const
    {
        std::string s;
        for (NodeId n : tree.PreOrder()) s += static_cast<char>('0' + tree.CheckState(n));
        return s;
    }
};

TEST(FolderTreeChecks, ClickRules)
{
    CheckTree t;
    t.tree.SetAllChecks(kCheckUnchecked);
    // Pre-order: root a a1 a2 a21 a22 b.
    ASSERT_TRUE(t.tree.ClickCheckBox(t.a21));
    EXPECT_EQ(t.States(), "3313211");  // parent partly, ancestors partly up to the root
    t.tree.ClickCheckBox(t.a22);
    EXPECT_EQ(t.States(), "3312221");  // a2 has all children checked: checked
    t.tree.ClickCheckBox(t.a);         // partly -> unchecked, with the whole subtree
    EXPECT_EQ(t.States(), "1111111");
    t.tree.ClickCheckBox(t.a);  // ticks the subtree
    EXPECT_EQ(t.States(), "3222221");
    t.tree.ClickCheckBox(t.b);
    EXPECT_EQ(t.States(), "2222222");
    t.tree.ClickCheckBox(t.a1);  // unticking one child leaves its ancestors partly
    EXPECT_EQ(t.States(), "3312222");
    // A partly checked node counts as ticked, since something below it is still selected.
    EXPECT_TRUE(t.tree.IsTicked(t.a));
    EXPECT_FALSE(t.tree.IsTicked(t.a1));
    // Unticking a2 clears its subtree and leaves a with nothing ticked, so a becomes unchecked
    // while b keeps the root partly checked: "3111112". The click on b then clears the root as
    // well.
    t.tree.ClickCheckBox(t.a2);
    t.tree.ClickCheckBox(t.b);
    EXPECT_EQ(t.States(), "1111111");  // the last ticked child unticked: all the way up
}

TEST(FolderTreeChecks, RootWithoutChildrenIgnoresClicks)
{
    FolderTree tree;
    const NodeId root = tree.Insert(kNoNode, "root", 10, -1, "");
    // Set explicitly, so that the check after the click would notice any change.
    tree.SetCheckState(root, kCheckChecked);
    EXPECT_FALSE(tree.ClickCheckBox(root));
    EXPECT_EQ(tree.CheckState(root), kCheckChecked);
    EXPECT_EQ(tree.FirstNodeBelowRoot(), kNoNode);
}

}  // namespace
}  // namespace korvale
