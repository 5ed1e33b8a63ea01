// Messages prepared ahead for a PST (laid out as its nodes on another thread) read back exactly like messages the
// store lays out itself, whether the store writes the form as it was made or has to lay the message out again.
#include "test_pst_support.h"

#include "store/StoreBackend.h"
#include "store/mapi/CompleteMessage.h"
#include "store/mapi/PropTags.h"
#include "store/pst/PstStore.h"

#include <gtest/gtest.h>

#include <thread>

namespace korvale::pst {
namespace {

using namespace korvale::pst::testing;

Binary Pattern(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    Binary b(n);
    for (auto& x : b) x = uint8_t(rng());
    return b;
}

Attachment FileAttachment(const std::string& name, Binary data)
{
    Attachment a;
    a.props.Set(kPidTagAttachLongFilename, PropValue::String(name));
    a.props.Set(kPidTagAttachFilename, PropValue::String(name));
    a.data = std::move(data);
    return a;
}

// The messages of the test, each of another shape. `scratch` holds the attachment kept in a file.
std::vector<Message> Shapes(const fs::path& scratch)
{
    std::vector<Message> out;
    out.push_back(MakeMail("plain", "a short body"));

    Message people = MakeMail("people", std::string(20000, 'x') + " a body over two blocks");
    people.recipients.push_back(Recipient::Make("Alice", "alice@example.com", "SMTP", RecipientType::To));
    people.recipients.push_back(Recipient::Make("Bob", "bob@example.com", "SMTP", RecipientType::Cc));
    people.recipients.push_back(Recipient::Make("Carol", "carol@example.com", "SMTP", RecipientType::Bcc));
    const std::string html = "<html><body><p>" + std::string(5000, 'h') + "</p></body></html>";
    people.props.Set(kPidTagHtml, PropValue::Bytes(Binary(html.begin(), html.end())));
    out.push_back(std::move(people));

    // Named properties: their ids come from the store's map.
    Message named = MakeMail("named", "with categories and a location");
    named.props.Set(NamedProp::ByName(kPsPublicStrings, "Keywords"), PropValue::MvString({"red", "green"}));
    named.props.Set(NamedProp::ById(kPsetidAppointment, 0x8208), PropValue::String("Room 101"));
    out.push_back(std::move(named));

    Message attached = MakeMail("attached", "three attachments");
    attached.attachments.push_back(FileAttachment("small.txt", Pattern(100, 1)));
    attached.attachments.push_back(FileAttachment("medium.bin", Pattern(5000, 2)));
    attached.attachments.push_back(FileAttachment("large.bin", Pattern(100000, 3)));
    out.push_back(std::move(attached));

    // An embedded message and data in a file: the store lays these out itself.
    Message embedded = MakeMail("embedded", "outer");
    Attachment inner;
    inner.embedded = std::make_shared<Message>(MakeMail("inner", "inner body"));
    inner.props.Set(kPidTagDisplayName, PropValue::String("inner"));
    embedded.attachments.push_back(std::move(inner));
    out.push_back(std::move(embedded));

    Message inFile = MakeMail("in a file", "attachment streamed from a file");
    const Binary fileBytes = Pattern(50000, 4);
    std::ofstream(scratch, std::ios::binary)
        .write(reinterpret_cast<const char*>(fileBytes.data()), std::streamsize(fileBytes.size()));
    Attachment file;
    file.props.Set(kPidTagAttachLongFilename, PropValue::String("file.bin"));
    file.dataFile = scratch;
    inFile.attachments.push_back(std::move(file));
    out.push_back(std::move(inFile));

    Message read = MakeMail("read", "already read");
    read.props.Set(kPidTagMessageFlags, PropValue::Long(kMsgFlagRead));
    out.push_back(std::move(read));
    return out;
}

// Which shapes a preparer gives a form of its own (the embedded message and the file data are left to the store).
const bool kHasForm[] = {true, true, true, true, false, false, true};
// Both files commit after this message.
constexpr size_t kCommitAfter = 0;

// An item's values from pffexport's ItemValues.txt ("Entry type" -> its value lines), without those that differ
// from one write to the next: creation and modification times and the random search key.
std::map<std::string, std::string> ItemValues(const fs::path& file)
{
    std::map<std::string, std::string> values;
    std::istringstream in(Slurp(file));
    std::string line, type, value;
    auto finish = [&] {
        if (!type.empty() && type != "0x00003007" && type != "0x00003008" && type != "0x0000300b") values[type] = value;
        type.clear();
        value.clear();
    };
    while (std::getline(in, line)) {
        if (line.rfind("Entry type:", 0) == 0) {
            finish();
            type = line.substr(line.find("0x"));
        } else if (!type.empty()) {
            value += line + "\n";
        }
    }
    finish();
    return values;
}

// pffexport of every item with its values (ItemValues.txt); returns the export root.
fs::path ExportWithValues(const fs::path& pst, const fs::path& dir)
{
    const fs::path target = dir / pst.stem();
    std::string out;
    EXPECT_EQ(RunCommand("pffexport -q -d -m all -f all -t " + Quote(target) + " " + Quote(pst), out, dir), 0) << out;
    return fs::path(target.string() + ".export");
}

// Every file pffexport makes of the items of a folder, by path below it (ItemValues.txt as parsed above).
std::map<std::string, std::string> ExportedItems(const fs::path& exportRoot)
{
    std::map<std::string, std::string> out;
    const fs::path inbox = exportRoot / "Top of Outlook data file" / "Inbox";
    for (const auto& e : fs::recursive_directory_iterator(inbox)) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), inbox).generic_string();
        if (rel.find('/') == std::string::npos) continue;  // the folder's own values: it holds one more item
        if (e.path().filename() == "ItemValues.txt") {
            for (const auto& [type, value] : ItemValues(e.path())) out[rel + " " + type] = value;
        } else {
            out[rel] = Slurp(e.path());
        }
    }
    return out;
}

TEST(PstPrepared, MessagesLaidOutAheadReadBackLikeTheStoresOwn)
{
    TempDir dir;
    // The messages carry their creation and change times: the store would otherwise give them the time they are
    // completed, which differs between the two files whenever a second passes from one to the other.
    auto shapes = Shapes(dir / "attachment.bin");
    const FileTime now = FileTime::FromUnixSeconds(1767225600);
    for (Message& m : shapes) {
        m.props.Set(kPidTagCreationTime, PropValue::Time(now));
        m.props.Set(kPidTagLastModificationTime, PropValue::Time(now));
    }

    // The reference: every message laid out by the store as it adds it.
    const fs::path own = dir / "own.pst";
    {
        auto s = OpenPstBackend(own, true, "Own");
        const FolderId inbox = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
        for (size_t i = 0; i < shapes.size(); ++i) {
            Message m = shapes[i];
            CompleteMessage(m, now);
            s->AddMessage(inbox, m);
            if (i == kCommitAfter) s->Flush();
        }
        s->Close();
    }

    // The same messages, all prepared on another thread before the first is added, so those after the commit carry
    // the row versions of the commit before (the store sets them again). A third of them are prepared for another
    // store, whose name-to-id map gives other ids: the store must notice and lay them out again. One prepared
    // message is added twice (as MailItem::Save does when an item is saved again), the second time without its
    // form's table row.
    const fs::path ahead = dir / "ahead.pst";
    {
        auto other = OpenPstBackend(dir / "other.pst", true, "Other");
        other->NamedPropId(NamedProp::ByName(kPsPublicStrings, "something else first"), true);
        auto s = OpenPstBackend(ahead, true, "Ahead");
        auto* store = dynamic_cast<PstMessageStore*>(s.get());
        ASSERT_NE(store, nullptr);
        const FolderId inbox = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
        std::vector<Message> prepared = shapes;
        const auto mine = s->Preparer(), theirs = other->Preparer();
        ASSERT_TRUE(mine && theirs);
        std::thread([&] {
            for (size_t i = 0; i < prepared.size(); ++i) (i % 3 == 2 ? theirs : mine)->Prepare(prepared[i]);
        }).join();
        uint64_t expectedAsPrepared = 0;
        for (size_t i = 0; i < prepared.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(prepared[i].storeForm != nullptr, kHasForm[i]);
            s->AddMessage(inbox, prepared[i]);
            if (kHasForm[i] && i % 3 != 2) ++expectedAsPrepared;
            EXPECT_EQ(store->MessagesWrittenAsPrepared(), expectedAsPrepared);
            if (i == kCommitAfter) s->Flush();
        }
        s->AddMessage(inbox, prepared[0]);
        EXPECT_EQ(store->MessagesWrittenAsPrepared(), expectedAsPrepared);
        s->Close();
        other->Close();
    }
    ExpectCheckClean(own);
    ExpectCheckClean(ahead);

    auto ownItems = ExportedItems(ExportWithValues(own, dir.Path()));
    auto aheadItems = ExportedItems(ExportWithValues(ahead, dir.Path()));
    // The extra copy of the first message is the last item of the second file; it reads back as the first.
    const std::string extra = "Message" + std::string(5 - std::to_string(shapes.size() + 1).size(), '0') +
                              std::to_string(shapes.size() + 1) + "/";
    size_t extraFiles = 0;
    for (auto it = aheadItems.begin(); it != aheadItems.end();) {
        if (it->first.rfind(extra, 0) != 0) {
            ++it;
            continue;
        }
        const std::string first = "Message00001/" + it->first.substr(extra.size());
        EXPECT_EQ(it->second, ownItems[first]) << it->first;
        ++extraFiles;
        it = aheadItems.erase(it);
    }
    EXPECT_GT(extraFiles, 10u);  // its files and property values
    ASSERT_EQ(ownItems.size(), aheadItems.size());
    for (const auto& [name, content] : ownItems) EXPECT_EQ(aheadItems[name], content) << name;
}

}  // namespace
}  // namespace korvale::pst
