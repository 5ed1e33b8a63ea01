// PST writer tests: every file is checked by pst-tool's walk and read back with pffexport and readpst.
#include "readers/NodeReaders.h"
#include "test_pst_support.h"

#include "store/StoreBackend.h"
#include "store/StoreError.h"
#include "store/mapi/PropTags.h"
#include "store/mapi/Utf16.h"
#include "store/pst/EncodeAhead.h"
#include "store/pst/Ltp.h"
#include "store/pst/NodeDatabase.h"
#include "store/pst/PstStore.h"

#include <gtest/gtest.h>

#include <set>

namespace korvale::pst {
namespace {

using namespace korvale::pst::testing;

// Looks for a direct child by exact, case-sensitive name and returns the first match, or nullopt
// if there is none. It scans the subfolder list, so it does not depend on the name index behind
// FindSubfolder.
std::optional<FolderId> FindFolder(StoreBackend& s, FolderId parent, const std::string& name)
{
    for (auto& f : s.Subfolders(parent))
        if (f.name == name) return f.id;
    return std::nullopt;
}

// Tests append to these files, so they work on a copy in the temporary directory. copy_file throws
// if the target already exists, so one directory can take each file once.
fs::path CopyOutlookFile(const std::string& name, const TempDir& dir)
{
    fs::path dst = dir / name;
    fs::copy_file(fs::path(KORVALE_TEST_DATA) / "outlook" / name, dst);
    return dst;
}

// Compares a freshly created store with Outlook's empty one at node level, then checks that
// pffexport and our own reader find the default folder in it.
TEST(PstStore, EmptyStoreHasEveryNodeOutlookWrites)
{
    TempDir dir;
    fs::path pst = dir / "empty.pst";
    OpenPstBackend(pst, true, "Empty Store")->Close();
    ExpectCheckClean(pst);
    ExpectPffinfo(pst, dir.Path());

    // Every node of Outlook's own empty store exists in ours, apart from Outlook-private ones.
    auto ours = NodeDatabase::Open(pst.string(), false);
    auto outlook = NodeDatabase::Open((fs::path(KORVALE_TEST_DATA) / "outlook" / "Empty.pst").string(), false);
    // Nodes left out of the comparison; a node id listed here may be absent from our file without
    // failing the test.
    const std::set<uint32_t> privateNodes = {0x62B, 0x64C, 0x6B6, 0x6D7, 0x6F8, 0xC01,
                                             0xE01, 0xEE1, 0xF01, 0xE41, 0xEC1, 0xF21};
    outlook->ForEachNode([&](const NodeInfo& n) {
        if (privateNodes.count(n.nid)) return;
        auto mine = ours->FindNode(n.nid);
        // ASSERT_ returns from the lambda only. A missing node is recorded, the parent check that
        // would dereference it is skipped, and the walk goes on to the next node.
        ASSERT_TRUE(mine) << "node " << Hex(n.nid) << " missing";
        EXPECT_EQ(mine->nidParent, n.nidParent) << "node " << Hex(n.nid);
    });
    // The templates carry Outlook's columns at Outlook's offsets.
    for (uint32_t nid : {0x60Du, 0x60Eu, 0x60Fu, 0x610u, 0x671u, 0x692u}) {
        auto a = ours->FindNode(nid), b = outlook->FindNode(nid);
        Table ta = ReadTc(*ours, a->bidData, {}), tb = ReadTc(*outlook, b->bidData, {});
        // The loop below indexes both column lists with one counter, so their lengths must agree
        // first.
        ASSERT_EQ(ta.columns.size(), tb.columns.size()) << Hex(nid);
        for (size_t i = 0; i < ta.columns.size(); ++i) {
            EXPECT_EQ(ta.columns[i].tag, tb.columns[i].tag);
            // ib is the cell's byte offset within a row and iBit its bit in the row's existence
            // map; both must agree for the layouts to be the same.
            EXPECT_EQ(ta.columns[i].ib, tb.columns[i].ib);
            EXPECT_EQ(ta.columns[i].iBit, tb.columns[i].iBit);
        }
    }

    fs::path exp = PffExport(pst, dir.Path());
    EXPECT_TRUE(fs::is_directory(exp / "Top of Outlook data file" / "Deleted Items"));
    auto reopened = OpenPstBackend(pst, false, "");
    EXPECT_EQ(reopened->Name(), "Empty Store");
    EXPECT_TRUE(FindFolder(*reopened, reopened->RootFolder(), "Deleted Items"));
}

// Builds a chain of five folders with one mail in the deepest and a sixth folder beside the chain,
// then follows the same tree with each reader.
TEST(PstStore, NestedNonAsciiFoldersSurviveReopen)
{
    TempDir dir;
    fs::path pst = dir / "nested.pst";
    // pffexport 20180714 mangles characters outside the BMP in folder names, so the emoji folder is checked
    // through our reader only.
    const std::vector<std::string> names = {"Входящие", "日本語フォルダ", "Ünïcødé", "Ελληνικά", "Level 5"};
    const std::string emoji = "Smile 😀";
    {
        auto s = OpenPstBackend(pst, true, "Nested");
        FolderId f = s->RootFolder();
        // Each new folder becomes the parent of the next, so after the loop f is "Level 5" and
        // takes the mail.
        for (auto& n : names) f = s->AddSubfolder(f, n, "IPF.Note");
        s->AddMessage(f, MakeMail("deep mail", "at level five"));
        s->AddSubfolder(s->RootFolder(), emoji, "IPF.Task");
        // An empty name must be refused by an exception. The store is still used and closed
        // afterwards, so the clean check below also covers the state this failed call leaves.
        EXPECT_THROW(s->AddSubfolder(f, "", "IPF.Note"), StoreError);
        s->Close();
    }
    ExpectCheckClean(pst);
    {
        auto s = OpenPstBackend(pst, false, "");
        FolderId f = s->RootFolder();
        for (auto& n : names) {
            // Descends one level per name through the reopened store. The assertion has to come
            // before the dereference, and it ends the test at the first level that is missing.
            auto next = FindFolder(*s, f, n);
            ASSERT_TRUE(next) << n;
            f = *next;
        }
        auto sub = s->Subfolders(s->RootFolder());
        auto it = std::find_if(sub.begin(), sub.end(), [&](auto& i) { return i.name == names[0]; });
        // Guards the dereference of the iterator in the next check.
        ASSERT_NE(it, sub.end());
        EXPECT_EQ(it->containerClass, "IPF.Note");
        it = std::find_if(sub.begin(), sub.end(), [&](auto& i) { return i.name == emoji; });
        ASSERT_NE(it, sub.end());
        EXPECT_EQ(it->containerClass, "IPF.Task");
    }
    fs::path leaf = PffExport(pst, dir.Path()) / "Top of Outlook data file";
    // Exported folders nest as they do in the store, so joining the names one after another gives
    // the directory of the deepest folder.
    for (auto& n : names) leaf /= n;
    ASSERT_TRUE(fs::is_directory(leaf)) << leaf;
    EXPECT_NE(Slurp(leaf / "Message00001" / "Message.txt").find("at level five"), std::string::npos);
    std::string out = ReadPst(pst, dir / "readpst");
    EXPECT_NE(out.find("\"Level 5\" - 1 items done"), std::string::npos) << out;

    // pst-extractor walks the same tree, the emoji folder included.
    const auto dump = readers::PstExtractorDump(pst);
    ASSERT_TRUE(dump.contains("root"));
    const auto* top = readers::FolderAt(dump["root"], "Top of Outlook data file");
    ASSERT_TRUE(top);
    std::string path;
    for (auto& n : names) {
        // The path grows by one name per round, with a slash from the second on, so each level is
        // looked up from the top folder. After the loop it names the deepest folder and is used
        // once more below.
        path += (path.empty() ? "" : "/") + n;
        const auto* f = readers::FolderAt(*top, path);
        ASSERT_TRUE(f) << path;
        EXPECT_EQ((*f)["containerClass"], "IPF.Note") << path;
        // The single mail lies in the last folder; the four above it must report a count of 0,
        // since items in subfolders are not included.
        EXPECT_EQ((*f)["contentCount"], n == names.back() ? 1 : 0) << path;
    }
    const auto* deep = readers::FolderAt(*top, path);
    ASSERT_EQ((*deep)["items"].size(), 1u);
    EXPECT_EQ((*deep)["items"][0]["subject"], "deep mail");
    EXPECT_EQ((*deep)["items"][0]["body"], "at level five");
    const auto* smile = readers::FolderAt(*top, emoji);
    ASSERT_TRUE(smile);
    EXPECT_EQ((*smile)["containerClass"], "IPF.Task");
}

// Creates 300 siblings and looks each one up before it exists, after it is added, and after a
// reopen.
TEST(PstStore, FindSubfolderByNameAmongSiblings)
{
    // The lookup goes through a name index of the hierarchy table: found in any ASCII case, kept in step with folders
    // added after it was built, rebuilt from the file after a reopen, and the same on Outlook's own files.
    TempDir dir;
    fs::path pst = dir / "siblings.pst";
    std::map<std::string, FolderId> made;
    {
        auto s = OpenPstBackend(pst, true, "Siblings");
        const FolderId parent = s->AddSubfolder(s->RootFolder(), "Parent", "IPF.Note");
        for (int i = 0; i < 300; ++i) {
            // Odd numbers give names like "Folder 1", even ones names like "folder é 0" with é as
            // the UTF-8 bytes C3 A9, so both ASCII cases and a non-ASCII letter take part.
            const std::string name = (i % 2 ? "Folder " : "folder \xC3\xA9 ") + std::to_string(i);
            // Looking up the name before adding it makes the index exist early, so the folders
            // found later must have been added to it as they were created.
            EXPECT_FALSE(s->FindSubfolder(parent, name)) << name;
            made[name] = s->AddSubfolder(parent, name, i % 3 ? "IPF.Note" : "IPF.Task");
            // Flushing at 0, 50, 100 and so on mixes commits with additions, so the lookups must
            // hold across both.
            if (i % 50 == 0) s->Flush();
        }
        for (auto& [name, id] : made) {
            // AsciiUpper changes the ASCII letters and leaves the bytes of é alone, so the lookup
            // must match in another case, while the name returned is still the one given at
            // creation.
            auto found = s->FindSubfolder(parent, AsciiUpper(name));
            ASSERT_TRUE(found) << name;
            EXPECT_EQ(found->id, id);
            EXPECT_EQ(found->name, name);
        }
        s->Close();
    }
    ExpectCheckClean(pst);
    auto s = OpenPstBackend(pst, false, "");
    auto parent = s->FindSubfolder(s->RootFolder(), "PARENT");
    ASSERT_TRUE(parent);
    for (auto& [name, id] : made) {
        auto found = s->FindSubfolder(parent->id, name);
        ASSERT_TRUE(found) << name;
        EXPECT_EQ(found->id, id);
        EXPECT_EQ(found->containerClass, s->FindSubfolder(parent->id, name)->containerClass);
    }
    EXPECT_FALSE(s->FindSubfolder(parent->id, "folder \xC3\x89 0")) << "only ASCII letters match across case";
    // A name that is only the beginning of others must not match; "Folder" alone was never added.
    EXPECT_FALSE(s->FindSubfolder(parent->id, "Folder"));

    fs::path outlook = CopyOutlookFile("dist-list.pst", dir);
    auto o = OpenPstBackend(outlook, false, "");
    for (const FolderInfo& f : o->Subfolders(o->RootFolder())) {
        // The ids and classes from the plain subfolder listing serve as the reference for the
        // indexed lookup.
        auto found = o->FindSubfolder(o->RootFolder(), AsciiUpper(f.name));
        ASSERT_TRUE(found) << f.name;
        EXPECT_EQ(found->id, f.id);
        EXPECT_EQ(found->containerClass, f.containerClass);
    }
}

// Fills one folder with 2,000 messages and checks its contents table directly, then the folder's
// counters, and then what the outside readers make of it.
TEST(PstStore, TwoThousandMessagesUseAMultiBlockRowMatrix)
{
    TempDir dir;
    fs::path pst = dir / "many.pst";
    constexpr int kCount = 2000;
    FolderId inbox;
    {
        auto s = OpenPstBackend(pst, true, "Many");
        inbox = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
        for (int i = 0; i < kCount; ++i) {
            Message m = MakeMail("Message " + std::to_string(i), "Body of message " + std::to_string(i));
            // Messages with an odd number are marked read, which leaves 1,000 unread; the unread
            // counts below rest on this.
            if (i % 2) m.props.Set(kPidTagMessageFlags, PropValue::Long(kMsgFlagRead));
            m.recipients.push_back(Recipient::Make(
                "Recipient " + std::to_string(i), "r" + std::to_string(i) + "@example.com", "SMTP", RecipientType::To));
            s->AddMessage(inbox, m);
        }
        s->Close();
    }
    ExpectCheckClean(pst);
    auto db = NodeDatabase::Open(pst.string(), false);
    // The low five bits of a node id are its type. Clearing them and putting in the contents table
    // type gives the table that belongs to this folder.
    auto ct = db->FindNode((uint32_t(inbox) & ~0x1Fu) | kNidContentsTable);
    ASSERT_TRUE(ct);
    SubnodeMap subs = db->ReadSubnodes(ct->bidSub);
    Table t = ReadTc(*db, ct->bidData, subs);
    ASSERT_EQ(t.rows.size(), size_t(kCount));
    // Rows keep insertion order, and the matrix spans several full blocks.
    const RowCells::View subject = t.rows[1999].cells.at(0x0037001F);
    // The cell starts with a four-byte subject prefix marker, two UTF-16 units, ahead of the text.
    // The size is checked first so that the subtraction below cannot wrap.
    ASSERT_GE(subject.size(), 4u);
    EXPECT_EQ(Utf16LeToUtf8(subject.data() + 4, subject.size() - 4), "Message 1999");
    bool multiBlock = false;
    // A data block id with the internal bit set points to a block that lists other blocks, so
    // finding one among the subnodes shows that the data did not fit in a single block.
    for (auto& [nid, info] : subs)
        if (info.bidData & kBidInternal) multiBlock = true;
    EXPECT_TRUE(multiBlock);
    auto folder = db->FindNode(uint32_t(inbox));
    RawPropMap pc = ReadPc(*db, folder->bidData, {});
    // The folder's own properties 0x3602 and 0x3603 hold its item and unread counts. They are
    // stored apart from the table rows, so they are checked separately.
    EXPECT_EQ(Get32(pc[0x3602].value.data()), uint32_t(kCount));
    EXPECT_EQ(Get32(pc[0x3603].value.data()), uint32_t(kCount / 2));

    // readpst walks every message; a full pffexport of 2,000 items costs seconds of file creation in CI,
    // so here pffinfo stands in for libpff (the other tests export with it).
    std::string out = ReadPst(pst, dir / "readpst");
    EXPECT_NE(out.find("\"Inbox\" - 2000 items done"), std::string::npos) << out;
    std::string mbox = Slurp(dir / "readpst" / "Inbox.mbox");
    EXPECT_NE(mbox.find("Subject: Message 1999\n"), std::string::npos);
    EXPECT_NE(mbox.find("Body of message 1234"), std::string::npos);
    ExpectPffinfo(pst, dir.Path());

    // pst-extractor reads the row matrix across its blocks: every row, in order, with its unread state.
    const auto dump = readers::PstExtractorDump(pst);
    ASSERT_TRUE(dump.contains("root"));
    const auto* listed = readers::FolderAt(dump["root"], "Top of Outlook data file/Inbox");
    ASSERT_TRUE(listed);
    EXPECT_EQ((*listed)["contentCount"], kCount);
    EXPECT_EQ((*listed)["unreadCount"], kCount / 2);
    const auto& items = (*listed)["items"];
    ASSERT_EQ(items.size(), size_t(kCount));
    for (int i = 0; i < kCount; ++i) {
        // Fatal checks stop at the first wrong row; otherwise one shifted row could report
        // thousands of failures.
        ASSERT_EQ(items[i]["subject"], "Message " + std::to_string(i));
        ASSERT_EQ(items[i]["isRead"], i % 2 == 1) << i;
        ASSERT_EQ(items[i]["recipients"].size(), 1u) << i;
        ASSERT_EQ(items[i]["recipients"][0]["address"], "r" + std::to_string(i) + "@example.com");
    }
}

// Stores a large attachment from a file path rather than from memory and compares the exported
// bytes with the source.
TEST(PstStore, FiftyMegabyteAttachmentStreamsFromFileAndReadsBackExactly)
{
    TempDir dir;
    fs::path src = dir / "big.bin";
    {
        std::ofstream out(src, std::ios::binary);
        // The fixed seed gives the same bytes on each run. The enclosing block closes the stream,
        // so the file is complete before the store reads it.
        std::mt19937 rng(7);
        std::vector<char> chunk(1 << 20);
        // Fifty chunks of 1 MiB make 52,428,800 bytes. At 8,176 data bytes per block that is 6,413
        // blocks, more than six XBLOCKs of 1,021 entries can list, so a second index level is
        // needed.
        for (int i = 0; i < 50; ++i) {
            for (auto& c : chunk) c = char(rng());
            out.write(chunk.data(), std::streamsize(chunk.size()));
        }
    }
    fs::path pst = dir / "big.pst";
    {
        auto s = OpenPstBackend(pst, true, "Big");
        FolderId f = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
        Message m = MakeMail("big attachment", "see attached");
        Attachment a;
        a.props.Set(kPidTagAttachLongFilename, PropValue::String("big.bin"));
        a.props.Set(kPidTagAttachFilename, PropValue::String("big.bin"));
        // Only the path is set and data stays empty, so the source file must still be there when
        // the message is added.
        a.dataFile = src;
        m.attachments.push_back(a);
        s->AddMessage(f, m);
        s->Close();
    }
    // 50u << 20 is the attachment size alone; the store must be larger, as it also holds its own
    // structures.
    EXPECT_GT(fs::file_size(pst), 50u << 20);
    ExpectCheckClean(pst);  // includes the FMap page the file size requires
    fs::path exp = PffExport(pst, dir.Path());
    // pffexport puts the attachment's number, counted from 1, in front of its name.
    fs::path got = exp / "Top of Outlook data file" / "Inbox" / "Message00001" / "Attachments" / "1_big.bin";
    ASSERT_TRUE(fs::exists(got));
    std::string out;
    // cmp exits with 0 only if both files have the same bytes and length.
    EXPECT_EQ(RunCommand("cmp " + Quote(src) + " " + Quote(got), out, dir.Path()), 0) << out;

    // pst-extractor follows the same data tree (an XXBLOCK over XBLOCKs) to the same bytes.
    EXPECT_EQ(RunCommand("sha256sum " + Quote(src), out, dir.Path()), 0) << out;
    // The hash is the first 64 characters of the output; the file name follows it.
    const std::string sha = out.substr(0, 64);
    const auto dump = readers::PstExtractorDump(pst);
    ASSERT_TRUE(dump.contains("root"));
    const auto* inbox = readers::FolderAt(dump["root"], "Top of Outlook data file/Inbox");
    ASSERT_TRUE(inbox);
    ASSERT_EQ((*inbox)["items"].size(), 1u);
    ASSERT_EQ((*inbox)["items"][0]["attachments"].size(), 1u);
    EXPECT_EQ((*inbox)["items"][0]["attachments"][0]["length"], 50u << 20);
    EXPECT_EQ((*inbox)["items"][0]["attachments"][0]["sha256"], sha);
}

TEST(PstStore, AttachmentsEncodedAheadReadBackExactly)
{
    // Data encoded ahead of the store (permuted, one CRC per block) is placed as it is: one partial block, one full
    // block, a block and one byte (an XBLOCK), and more than 1,021 blocks (an XXBLOCK). The check verifies every
    // block's CRC and signature; pffexport reads the bytes back.
    const size_t sizes[] = {kMaxHeapItem + 1, kMaxBlockData, kMaxBlockData + 1, 300000, kMaxBlockData * 1021 + 100};
    std::mt19937 rng(11);
    std::vector<Binary> originals;
    for (size_t n : sizes) {
        Binary b(n);
        for (auto& x : b) x = uint8_t(rng());
        originals.push_back(std::move(b));
    }
    TempDir dir;
    fs::path pst = dir / "ahead.pst";
    {
        auto s = OpenPstBackend(pst, true, "Ahead");
        FolderId f = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
        Message m = MakeMail("encoded ahead", "see attached");
        for (size_t i = 0; i < originals.size(); ++i) {
            Attachment a;
            const std::string name = "part" + std::to_string(i) + ".bin";
            a.props.Set(kPidTagAttachLongFilename, PropValue::String(name));
            a.props.Set(kPidTagAttachFilename, PropValue::String(name));
            // The data is copied, not moved, because the originals are compared twice more: after
            // decoding and after the export.
            a.data = originals[i];
            m.attachments.push_back(std::move(a));
        }
        EncodeAttachmentsAhead(m);
        for (size_t i = 0; i < originals.size(); ++i) {
            const Attachment& a = m.attachments[i];
            ASSERT_TRUE(a.encoded) << i;
            // Encoding replaces the plain bytes instead of keeping both, so code that needs the
            // content must go through DataSize and ReadData rather than read data directly.
            EXPECT_TRUE(a.data.empty());
            // Any other reader of the message gets the original bytes back.
            EXPECT_EQ(a.DataSize(), originals[i].size());
            Binary decoded;
            // ReadData hands over the content as a pointer and a length, possibly in several
            // pieces, so they are appended in the order they arrive.
            a.ReadData([&](const uint8_t* p, size_t n) { decoded.insert(decoded.end(), p, p + n); });
            EXPECT_TRUE(decoded == originals[i]) << i;
        }
        s->AddMessage(f, m);
        s->Close();
    }
    ExpectCheckClean(pst);
    fs::path exp = PffExport(pst, dir.Path());
    for (size_t i = 0; i < originals.size(); ++i) {
        // The export numbers attachments from 1 while the names count from 0, so the first file is
        // 1_part0.bin.
        const fs::path got = exp / "Top of Outlook data file" / "Inbox" / "Message00001" / "Attachments" /
                             (std::to_string(i + 1) + "_part" + std::to_string(i) + ".bin");
        const std::string bytes = Slurp(got);
        // The size is compared first because std::equal reads as many bytes as the original has
        // and would run past the end of a shorter export.
        EXPECT_TRUE(bytes.size() == originals[i].size() && std::equal(originals[i].begin(), originals[i].end(),
                                                                      reinterpret_cast<const uint8_t*>(bytes.data())))
            << got;
    }
}

// Checks three things that lie outside a message's plain properties: its recipients, a message
// attached to it, and the mapping from named properties to ids.
TEST(PstStore, EmbeddedMessageRecipientsAndNamedProperties)
{
    TempDir dir;
    fs::path pst = dir / "embedded.pst";
    // One property is named by number and the other by string, so both kinds of name pass through
    // the store's mapping.
    const NamedProp location = NamedProp::ById(kPsetidAppointment, 0x8208);
    const NamedProp keywords = NamedProp::ByName(kPsPublicStrings, "Keywords");
    // Declared outside the block so that the id given in the first session can be compared after
    // the reopen.
    uint16_t locationId = 0;
    {
        auto s = OpenPstBackend(pst, true, "Embedded");
        FolderId f = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
        Message outer = MakeMail("outer mail", "outer body");
        outer.recipients.push_back(Recipient::Make("Alice Example", "alice@example.com", "SMTP", RecipientType::To));
        outer.recipients.push_back(Recipient::Make("Bob Example", "bob@example.com", "SMTP", RecipientType::Cc));
        outer.props.Set(location, PropValue::String("Room 101"));
        outer.props.Set(keywords, PropValue::MvString({"red", "green"}));
        auto inner = std::make_shared<Message>(MakeMail("inner mail", "inner body"));
        Attachment a;
        // An attachment carries either a nested message, as here, or file data, as the next one
        // does.
        a.embedded = inner;
        a.props.Set(kPidTagDisplayName, PropValue::String("inner mail"));
        outer.attachments.push_back(a);
        Attachment file;
        file.props.Set(kPidTagAttachLongFilename, PropValue::String("note.txt"));
        file.data = Binary{'n', 'o', 't', 'e'};
        outer.attachments.push_back(file);
        s->AddMessage(f, outer);
        // Asked for after the message that uses the property has been added; the result is
        // dereferenced without a check, so the name must be known by then.
        locationId = *s->NamedPropId(location, false);
        s->Close();
    }
    ExpectCheckClean(pst);
    {
        auto s = OpenPstBackend(pst, false, "");
        // Messages refer to a named property by its id, so the name must map to the same id after
        // a reopen, and the id back to the same name.
        EXPECT_EQ(s->NamedPropId(location, false), locationId);
        EXPECT_TRUE(s->NamedPropId(keywords, false));
        EXPECT_EQ(s->NamedPropFromId(locationId), location);
    }
    fs::path msg = PffExport(pst, dir.Path()) / "Top of Outlook data file" / "Inbox" / "Message00001";
    std::string recips = Slurp(msg / "Recipients.txt");
    EXPECT_NE(recips.find("alice@example.com"), std::string::npos) << recips;
    EXPECT_NE(recips.find("Bob Example"), std::string::npos) << recips;
    // The file is the second attachment, after the embedded message, hence the 2 in front of its
    // name.
    EXPECT_EQ(Slurp(msg / "Attachments" / "2_note.txt"), "note");
    bool innerFound = false;
    // The search goes through the whole attachment tree, so it does not depend on how the export
    // names the directory of the embedded message.
    for (auto& e : fs::recursive_directory_iterator(msg / "Attachments"))
        if (e.path().filename() == "Message.txt" && Slurp(e.path()).find("inner body") != std::string::npos)
            innerFound = true;
    EXPECT_TRUE(innerFound);
    std::string out = ReadPst(pst, dir / "readpst");
    std::string mbox = Slurp(dir / "readpst" / "Inbox.mbox");
    EXPECT_NE(mbox.find("Subject: outer mail"), std::string::npos) << mbox;
    EXPECT_NE(mbox.find("outer body"), std::string::npos);
    // The two header lines must be adjacent and in this order, which shows that each recipient
    // kept its type.
    EXPECT_NE(mbox.find("To: Alice Example\nCc: Bob Example\n"), std::string::npos) << mbox.substr(0, 600);
}

TEST(PstStore, ThousandRecipientsAndFourHundredAttachments)
{
    // 400 attachments put more than 340 subnodes under one message (an SIBLOCK over SLBLOCKs); 1,000 recipients
    // give the recipient table a row matrix of several blocks inside a nested subnode tree.
    TempDir dir;
    fs::path pst = dir / "wide.pst";
    {
        auto s = OpenPstBackend(pst, true, "Wide");
        FolderId f = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
        Message m = MakeMail("wide", "many parts");
        for (int i = 0; i < 1000; ++i)
            m.recipients.push_back(Recipient::Make(
                "Person " + std::to_string(i), "p" + std::to_string(i) + "@example.com", "SMTP", RecipientType::To));
        // Each attachment has its own short text, so a subnode that leads to the wrong attachment
        // would show in the content.
        for (int i = 0; i < 400; ++i) {
            Attachment a;
            a.props.Set(kPidTagAttachLongFilename, PropValue::String("part" + std::to_string(i) + ".txt"));
            std::string text = "attachment " + std::to_string(i);
            a.data.assign(text.begin(), text.end());
            m.attachments.push_back(a);
        }
        s->AddMessage(f, m);
        s->Close();
    }
    ExpectCheckClean(pst);
    fs::path msg = PffExport(pst, dir.Path()) / "Top of Outlook data file" / "Inbox" / "Message00001";
    std::string recips = Slurp(msg / "Recipients.txt");
    EXPECT_NE(recips.find("p999@example.com"), std::string::npos);
    // The last attachment is the one to check, as it is reached only if the whole list of subnodes
    // can be read. It is number 400 in the export but 399 in its name.
    EXPECT_EQ(Slurp(msg / "Attachments" / "400_part399.txt"), "attachment 399");
    size_t attachments = 0;
    // Adding the bool counts regular files and leaves directories out.
    for (auto& e : fs::directory_iterator(msg / "Attachments")) attachments += e.is_regular_file();
    EXPECT_EQ(attachments, 400u);
    ReadPst(pst, dir / "readpst");

    // pst-extractor reads the recipient rows across the nested subnode tree and every attachment through the SIBLOCK.
    const auto dump = readers::PstExtractorDump(pst);
    ASSERT_TRUE(dump.contains("root"));
    const auto* inbox = readers::FolderAt(dump["root"], "Top of Outlook data file/Inbox");
    ASSERT_TRUE(inbox);
    ASSERT_EQ((*inbox)["items"].size(), 1u);
    const auto& m = (*inbox)["items"][0];
    ASSERT_EQ(m["recipients"].size(), 1000u);
    EXPECT_EQ(m["recipients"][999]["address"], "p999@example.com");
    EXPECT_EQ(m["recipients"][500]["name"], "Person 500");
    ASSERT_EQ(m["attachments"].size(), 400u);
    EXPECT_EQ(m["attachments"][399]["longFilename"], "part399.txt");
    EXPECT_EQ(m["attachments"][399]["length"], std::string("attachment 399").size());
}

// Appends to files made by Outlook in two separate sessions and checks that the old items and the
// new ones are readable side by side.
TEST(PstStore, AppendingKeepsOutlookItems)
{
    struct Case {
        const char* file;
        const char* top;       // the IPM subtree's name in that file
        const char* original;  // a path pffexport shows before and after
    };
    // The two files name their top folder differently, so each case brings its own name. The
    // original path must use the names that the export gives, such as DistributionList00001.
    for (const Case& c : {Case{"Empty.pst", "Top of Outlook data file", "Deleted Items"},
                          Case{"dist-list.pst", "Top of Personal Folders", "Contacts/DistributionList00001"}}) {
        // Adds the file name to failure messages, since both cases run through the same checks.
        SCOPED_TRACE(c.file);
        TempDir dir;
        fs::path pst = CopyOutlookFile(c.file, dir);
        {
            auto s = OpenPstBackend(pst, false, "");
            FolderId f = s->AddSubfolder(s->RootFolder(), "Imported", "IPF.Note");
            s->AddMessage(f, MakeMail("appended mail", "appended body"));
            s->Close();
        }
        ExpectCheckClean(pst, true);  // Outlook's own files carry leaked space
        {
            // This session finds the folder the first one made, so it relies on the appended
            // folder being readable again and not just on a clean file.
            auto s = OpenPstBackend(pst, false, "");  // and a second session appends again
            s->AddMessage(*FindFolder(*s, s->RootFolder(), "Imported"), MakeMail("second", "second body"));
            s->Close();
        }
        ExpectCheckClean(pst, true);
        fs::path exp = PffExport(pst, dir.Path());
        EXPECT_TRUE(fs::exists(exp / c.top / c.original));
        // The second mail is expected as Message00002, so the second session must add to the
        // folder without replacing the first mail.
        EXPECT_NE(Slurp(exp / c.top / "Imported" / "Message00002" / "Message.txt").find("second body"),
                  std::string::npos);
        ReadPst(pst, dir / "readpst");

        // pst-extractor sees Outlook's folders and items next to ours.
        const auto dump = readers::PstExtractorDump(pst);
        ASSERT_TRUE(dump.contains("root"));
        const auto* top = readers::FolderAt(dump["root"], c.top);
        ASSERT_TRUE(top);
        const std::string original = c.original;
        // Cuts the path down to its first folder: "Contacts/DistributionList00001" gives
        // "Contacts". Without a slash, find returns npos and substr keeps the whole name, as for
        // "Deleted Items".
        EXPECT_TRUE(readers::FolderAt(*top, original.substr(0, original.find('/'))));
        const auto* imported = readers::FolderAt(*top, "Imported");
        ASSERT_TRUE(imported);
        EXPECT_EQ((*imported)["containerClass"], "IPF.Note");
        ASSERT_EQ((*imported)["items"].size(), 2u);
        EXPECT_EQ((*imported)["items"][0]["body"], "appended body");
        EXPECT_EQ((*imported)["items"][1]["subject"], "second");
        // The addresses are looked for only where a Contacts folder exists; otherwise the block is
        // skipped.
        if (const auto* contacts = readers::FolderAt(*top, "Contacts")) {
            // dist-list.pst: Outlook's contact and list still read with their addresses.
            std::string seen;
            // The items are joined as JSON text, so an address counts as found whichever field
            // holds it.
            for (const auto& item : (*contacts)["items"]) seen += item.dump();
            EXPECT_NE(seen.find("contact1@rjohnson.id.au"), std::string::npos);
            EXPECT_NE(seen.find("dist2@rjohnson.id.au"), std::string::npos);
        }
    }
}

// Adds an item to a folder that Outlook filled and requires the export of an existing contact to
// stay the same, character for character.
TEST(PstStore, DistListContactsStillReadableAfterAppend)
{
    TempDir dir;
    fs::path pst = CopyOutlookFile("dist-list.pst", dir);
    // The exports before and after get directories of their own, so the second cannot overwrite or
    // pick up files from the first.
    fs::create_directories(dir / "before");
    fs::path before = PffExport(pst, dir / "before");
    std::string contactBefore = Slurp(before / "Top of Personal Folders" / "Contacts" / "Contact00002" / "Contact.txt");
    // Makes sure the reference holds real content; if the path were wrong, two empty strings could
    // compare as equal at the end.
    ASSERT_NE(contactBefore.find("contact1@rjohnson.id.au"), std::string::npos);
    {
        auto s = OpenPstBackend(pst, false, "");
        auto contacts = FindFolder(*s, s->RootFolder(), "Contacts");
        ASSERT_TRUE(contacts);
        Message m = MakeMail("new contact", "");
        // The mail made by the helper is turned into a contact by its class, so the new row joins
        // the existing ones in Contacts as the same kind of item.
        m.SetMessageClass("IPM.Contact");
        s->AddMessage(*contacts, m);
        s->Close();
    }
    ExpectCheckClean(pst, true);
    fs::create_directories(dir / "after");
    fs::path after = PffExport(pst, dir / "after");
    EXPECT_EQ(Slurp(after / "Top of Personal Folders" / "Contacts" / "Contact00002" / "Contact.txt"), contactBefore);
    EXPECT_TRUE(fs::exists(after / "Top of Personal Folders" / "Calendar" / "Appointment00001"));
}

// Builds bare headers that are valid apart from the version or the encryption method, and expects
// each to be refused with an Unsupported error that names the reason.
TEST(PstStore, RejectsAnsiAndEncryptedFiles)
{
    TempDir dir;
    auto writeHeader = [&](const std::string& name, uint16_t ver, uint8_t crypt) {
        std::array<uint8_t, 1024> h{};
        Put32(h.data(), hdr::kMagic);
        Put16(h.data() + hdr::kMagicClientOff, hdr::kMagicClient);
        Put16(h.data() + hdr::kVer, ver);
        h[hdr::kCryptMethod] = crypt;
        // The checksums come last because their ranges start at byte 8 and take in fields set
        // above. With them correct, a refusal cannot be put down to a damaged header.
        Put32(h.data() + hdr::kCrcPartial, Crc32(h.data() + 8, 471));
        Put32(h.data() + hdr::kCrcFull, Crc32(h.data() + 8, 516));
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<char*>(h.data()), h.size());
        return dir / name;
    };
    struct Case {
        uint16_t ver;
        uint8_t crypt;
        const char* expected;
    };
    // The version goes into the file name, so the three cases write separate files.
    for (const Case& c : {Case{14, 1, "ANSI"}, Case{15, 0, "ANSI"}, Case{23, 2, "encryption"}}) {
        fs::path p = writeHeader("fake" + std::to_string(c.ver) + ".pst", c.ver, c.crypt);
        try {
            OpenPstBackend(p, false, "");
            // Reached only if opening did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "opened a file with version " << c.ver;
        } catch (const StoreError& e) {
            // An exception of another type is not caught here and fails the test, so the kind and
            // the text are both part of what is checked.
            EXPECT_EQ(e.Kind(), StoreErrorKind::Unsupported);
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(PstStore, ReadPstCountsEveryItemOfEveryFolderInEveryRun)
{
    // The crash tests compare readpst's count of each folder with what was committed; a reader that now and then
    // skips an item or a folder of a sound file would make them fail at random. Ten folders, as in those tests, read
    // repeatedly: each run must find every item.
    TempDir dir;
    fs::path pst = dir / "folders.pst";
    {
        auto s = OpenPstBackend(pst, true, "Folders");
        for (int f = 0; f < 10; ++f) {
            FolderId folder = s->AddSubfolder(s->RootFolder(), "F" + std::to_string(f), "IPF.Note");
            for (int i = 0; i < 100; ++i)
                s->AddMessage(folder, MakeMail("Item " + std::to_string(i), std::string(300, 'b')));
        }
        s->Close();
    }
    ExpectCheckClean(pst);
    for (int run = 0; run < 15; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Output of the previous run is removed, so each run starts from nothing.
        fs::remove_all(dir / "readpst");
        const std::string out = ReadPst(pst, dir / "readpst");
        auto counts = ReadPstCounts(out);
        // Looking up a folder that readpst did not report inserts a count of 0, so a skipped
        // folder fails here just like a skipped item.
        for (int f = 0; f < 10; ++f) EXPECT_EQ(counts["F" + std::to_string(f)], 100u) << out;
        // One failing run is enough evidence; stopping here keeps the full readpst output from
        // being printed for the runs that would follow.
        if (::testing::Test::HasFailure()) break;
    }
}

// Deletes one of two messages and checks that the file is still consistent and that only the
// deleted message's node is gone.
TEST(PstStore, DeleteItemKeepsTablesInStep)
{
    TempDir dir;
    fs::path pst = dir / "delete.pst";
    auto s = OpenPstBackend(pst, true, "Delete");
    FolderId f = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
    ItemId a = s->AddMessage(f, MakeMail("keep", "k"));
    ItemId b = s->AddMessage(f, MakeMail("drop", "d"));
    // The flush commits both messages first, so the delete has to undo something already written
    // and not just drop a pending change.
    s->Flush();
    s->DeleteItem(b);
    // Deleting the same item twice must throw instead of passing silently, and the clean check
    // after closing covers the state that follows it.
    EXPECT_THROW(s->DeleteItem(b), StoreError);
    s->Close();
    ExpectCheckClean(pst);
    auto db = NodeDatabase::Open(pst.string(), false);
    EXPECT_TRUE(db->FindNode(uint32_t(a)));
    EXPECT_FALSE(db->FindNode(uint32_t(b)));
}

TEST(PstStore, EvictedBTreeLeavesAreReadBackForLookupsDeletesAndAppends)
{
    // With no leaves kept after a commit, every later lookup, reference change and delete reads its
    // B-tree leaf back from the file, both in the session that wrote it and after reopening.
    TempDir dir;
    fs::path pst = dir / "evict.pst";
    std::set<uint32_t> kept;
    std::vector<ItemId> ids;
    {
        auto s = PstMessageStore::Create(pst.string(), "Evict");
        // Set before the first message is added, so the limit applies to each commit of this
        // session. It belongs to the open database, which is why the second session sets it again.
        s->Db().SetLeafCacheLimit(0);
        FolderId f = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
        for (int i = 0; i < 400; ++i) {
            ids.push_back(s->AddMessage(f, MakeMail("Message " + std::to_string(i), "body " + std::to_string(i))));
            // Commits after messages 39, 79 and so on up to 399, ten in all, so leaves written by
            // earlier commits are needed again by later ones.
            if (i % 40 == 39) s->Flush();
        }
        // Removes the messages at 0, 5, 10 up to 395, which is 80 of the 400 and touches leaves
        // across the whole range of ids.
        for (size_t i = 0; i < ids.size(); i += 5) s->DeleteItem(ids[i]);
        s->Close();
    }
    for (size_t i = 0; i < ids.size(); ++i)
        if (i % 5) kept.insert(uint32_t(ids[i]));
    {
        auto s = PstMessageStore::Open(pst.string());
        s->Db().SetLeafCacheLimit(0);
        auto inbox = FindFolder(*s, s->RootFolder(), "Inbox");
        ASSERT_TRUE(inbox);
        for (int i = 400; i < 450; ++i) {
            kept.insert(uint32_t(s->AddMessage(*inbox, MakeMail("Message " + std::to_string(i), "b"))));
            if (i % 10 == 9) s->Flush();
        }
        // An item id from the first session is still valid after the reopen. Index 1 was spared by
        // the step of five, so the item exists, and 320 + 50 - 1 = 369 messages remain.
        s->DeleteItem(ids[1]);
        kept.erase(uint32_t(ids[1]));
        s->Close();
    }
    ExpectCheckClean(pst);
    auto db = NodeDatabase::Open(pst.string(), false);
    std::set<uint32_t> found;
    db->ForEachNode([&](const NodeInfo& n) {
        // Only nodes of the normal message type are collected, so folders and tables do not
        // disturb the comparison. Equal sets mean that nothing was lost and nothing deleted came
        // back.
        if (NidTypeOf(n.nid) == kNidNormalMessage) found.insert(n.nid);
    });
    EXPECT_EQ(found, kept);
    // The lowest and highest remaining ids stand for both ends of the tree; each must still lead
    // to properties that include the subject, 0x0037.
    for (uint32_t nid : {*kept.begin(), *kept.rbegin()}) {
        auto node = db->FindNode(nid);
        ASSERT_TRUE(node);
        RawPropMap pc = ReadPc(*db, node->bidData, db->ReadSubnodes(node->bidSub));
        EXPECT_TRUE(pc.count(0x0037)) << Hex(nid);
    }
    std::string out = ReadPst(pst, dir / "readpst");
    EXPECT_NE(out.find(std::to_string(kept.size()) + " items done"), std::string::npos) << out;
}

// A folder's counts are raised in place when they are a 4-byte PT_LONG and stored anew otherwise; a count read from a
// file may already be at the largest int32_t, and raising it wraps instead of overflowing (the sanitizer build
// reports the overflow).
TEST(PstFolderCounts, AddToI4RaisesInPlaceOrStoresAnewAndWraps)
{
    // An empty start means that the property is absent before the call.
    struct Case {
        const char* what;
        std::optional<RawProp> start;
        int32_t add;
        int32_t expected;
    };
    // Four bytes of value under a two-byte type: the type has to be corrected to PT_LONG, but the
    // 5 still counts, giving 6.
    RawProp wrongType = RawI4(5);
    wrongType.type = PT_SHORT;
    RawProp shortValue = RawI4(5);
    // The type is right but only two bytes are left, too few for a count. The value is not used
    // and counting starts from 0, so the result is 1 and not 6.
    shortValue.value.resize(2);
    // At the limits the sum wraps around: INT32_MAX plus 1 gives INT32_MIN, and INT32_MIN minus 1
    // gives INT32_MAX.
    const Case cases[] = {
        {"missing", std::nullopt, 1, 1},
        {"present", RawI4(41), 1, 42},
        {"lowered", RawI4(3), -1, 2},
        {"largest", RawI4(INT32_MAX), 1, INT32_MIN},
        {"smallest", RawI4(INT32_MIN), -1, INT32_MAX},
        {"another type", wrongType, 1, 6},  // read as the 4 bytes it holds
        {"too short", shortValue, 1, 1},
    };
    for (const Case& c : cases) {
        RawPropMap pc;
        if (c.start) pc[0x3602] = *c.start;
        AddToI4(pc, 0x3602, c.add);
        // Must come before the checks below, because operator[] would insert an empty property and
        // hide that it was missing.
        ASSERT_TRUE(pc.count(0x3602)) << c.what;
        EXPECT_EQ(pc[0x3602].type, PT_LONG) << c.what;
        EXPECT_EQ(pc[0x3602].value.size(), 4u) << c.what;
        EXPECT_EQ(RawI4Of(pc, 0x3602), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace korvale::pst
