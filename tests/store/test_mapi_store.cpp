// The mail store API over an in-memory backend: folders, items, properties by tag and by name,
// attachments taken from files the caller deletes, saving, replacing and deleting items.
#include "test_msg_support.h"

#include "store/MailStore.h"
#include "store/mapi/EntryId.h"
#include "store/mapi/Utf16.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace korvale {
namespace {

using test::ScratchDir;
using test::WriteTextFile;

// Keeps folders and messages in maps; enough to observe what the API hands to a store file.
class MemoryBackend : public StoreBackend {
public:
    // The folder's own id is the key in the map below, so the record stores only the link upward.
    // The tree has no child lists; Subfolders rebuilds them by scanning for a matching parent.
    struct Folder {
        FolderId parent;
        std::string name, containerClass;
    };
    // The root is preset as id 1 with parent 0, an id that is not a key here, so a listing of the
    // root's children starts out empty.
    std::map<FolderId, Folder> folders{{1, {0, "Top of Outlook data file", ""}}};
    std::map<ItemId, std::pair<FolderId, Message>> messages;
    NameIdMap names;
    bool closed = false;
    // One counter serves folders and items and is raised before use, so the first id given out is
    // 101 and an item never shares an id with a folder or with the root.
    uint64_t next = 100;

    std::string Name() const override { return "memory"; }
    FolderId RootFolder() override { return 1; }
    std::vector<FolderInfo> Subfolders(FolderId parent) override
    {
        std::vector<FolderInfo> out;
        for (const auto& [id, f] : folders) {
            // The test on id keeps a folder that is recorded as its own parent from being listed
            // as its own child. Results come out in id order, which is the order of creation.
            if (f.parent == parent && id != parent) out.push_back({id, f.name, f.containerClass});
        }
        return out;
    }
    // Neither the name nor the parent is checked here, so the refusals of empty and repeated names
    // that the folder test expects have to come from the API above the backend.
    FolderId AddSubfolder(FolderId parent, const std::string& name, const std::string& cls) override
    {
        folders[++next] = {parent, name, cls};
        return next;
    }
    ItemId AddMessage(FolderId folder, const Message& m) override
    {
        // The message is copied under a fresh id on each call, even when it replaces an earlier
        // one. That is why the resave test sees a new saved id. The copy includes the path of an
        // attachment's data file, not the file itself.
        messages[++next] = {folder, m};
        return next;
    }
    void DeleteItem(ItemId item) override
    {
        // erase returns the number of entries removed, so an unknown id, or a second deletion of
        // the same item, gives 0 and throws NotFound.
        if (!messages.erase(item)) throw StoreError(StoreErrorKind::NotFound, "no item " + std::to_string(item));
    }
    std::optional<uint16_t> NamedPropId(const NamedProp& p, bool create) override { return names.IdOf(p, create); }
    std::optional<NamedProp> NamedPropFromId(uint16_t id) override { return names.PropOf(id); }
    void Flush() override {}
    // Only the flag is set and the maps stay filled, so a test can still look at the backend after
    // the store was closed.
    void Close() override { closed = true; }
};

class StoreApiTest : public ::testing::Test {
protected:
    // The raw pointer has to be taken before the move, because the unique_ptr is empty afterwards.
    // From then on the store side owns the backend and m_backend merely observes it.
    void SetUp() override
    {
        auto backend = std::make_unique<MemoryBackend>();
        m_backend = backend.get();
        m_store = m_connection.AddStore(std::move(backend));
    }

    // Members are destroyed in reverse order, so the store handle and the connection are gone
    // before the scratch folder is.
    ScratchDir m_dir;
    StoreConnection m_connection;
    MemoryBackend* m_backend = nullptr;
    std::shared_ptr<MailStore> m_store;
};

TEST_F(StoreApiTest, FoldersAreFoundWithoutRegardToCaseAndNeverDuplicated)
{
    EXPECT_EQ(m_connection.Stores().DefaultStore(), m_store);
    EXPECT_EQ(m_store->Name(), "memory");
    auto root = m_store->RootFolder();
    EXPECT_EQ(root->FindSubfolder("Inbox"), nullptr);
    auto inbox = root->AddSubfolder("Inbox", "IPF.Note");
    auto sub = inbox->AddSubfolder("Projects", "IPF.Note");
    // This one is an ASSERT because the next lines dereference the result; a folder that is not
    // found comes back as a null pointer, as the first lookup of Inbox shows.
    ASSERT_NE(root->FindSubfolder("INBOX"), nullptr);
    EXPECT_EQ(root->FindSubfolder("INBOX")->Id(), inbox->Id());
    EXPECT_EQ(root->FindSubfolder("inbox")->ContainerClass(), "IPF.Note");
    EXPECT_EQ(inbox->FindSubfolder("projects")->Id(), sub->Id());
    EXPECT_EQ(root->FindSubfolder("Projects"), nullptr) << "only direct children";
    EXPECT_THROW(root->AddSubfolder("inbox", "IPF.Note"), StoreError);
    EXPECT_THROW(root->AddSubfolder("", "IPF.Note"), StoreError);
    // The two refused calls must leave nothing behind, and Projects belongs to Inbox, so the root
    // still has one child.
    EXPECT_EQ(root->Subfolders().size(), 1u);
}

TEST_F(StoreApiTest, SaveHandsACompletedMessageToTheStoreAndResaveReplacesIt)
{
    auto folder = m_store->RootFolder()->AddSubfolder("Inbox", "IPF.Note");
    auto item = folder->AddItem("IPM.Note");
    item->SetProp(kPidTagMessageFlags, 0);  // read flag cleared, unsent flag cleared
    item->AddRecipient("Ann", "ann@example.org", "", 1);
    item->AddRecipient("", "bob@example.org", "SMTP", 1);
    item->AddRecipient("Cy", "cy@example.org", "SMTP", 3);
    // Saving splits the subject: "RE: Plans" gives the prefix "RE: ", with its space, and the
    // normalized subject "Plans".
    item->SetProp(kPidTagSubject, "RE: Plans");
    item->SetProp(0x0C1E001E, "SMTP");  // PT_STRING8 tags are stored as PT_UNICODE
    // A double is taken as an OLE date, counted in days from 30 December 1899. 1 January 1970 is
    // day 25569, so 45000.25 is 19431.25 days later, and times 86400 that is the 1678860000
    // seconds expected below.
    item->SetProp(kPidTagClientSubmitTime, 45000.25);
    item->Save();
    ASSERT_EQ(m_backend->messages.size(), 1u);
    const ItemId first = *item->SavedId();
    // These names refer into the map node of the first copy. The second Save erases that node, so
    // parent and m must not be used after it.
    const auto& [parent, m] = m_backend->messages.at(first);
    EXPECT_EQ(parent, folder->Id());
    EXPECT_EQ(m.MessageClass(), "IPM.Note");
    EXPECT_EQ(m.props.GetString(kPidTagDisplayTo), "Ann; bob@example.org");
    EXPECT_EQ(m.props.GetString(kPidTagDisplayBcc), "Cy");
    EXPECT_EQ(m.props.GetString(kPidTagDisplayCc), "");
    EXPECT_EQ(m.props.GetString(kPidTagSubjectPrefix), "RE: ");
    EXPECT_EQ(m.props.GetString(kPidTagNormalizedSubject), "Plans");
    EXPECT_EQ(m.props.GetString(kPidTagSenderAddressType), "SMTP");
    EXPECT_EQ(m.props.GetLong(kPidTagMessageFlags), 0) << "unread, sent, no attachments";
    EXPECT_EQ(m.props.FindTag(kPidTagClientSubmitTime)->AsTime().ToUnixSeconds(), 1678860000);
    EXPECT_EQ(m.recipients[1].props.GetString(kPidTagAddressType), "SMTP");
    EXPECT_EQ(m.recipients[2].props.GetLong(kPidTagRecipientType), 3);

    item->SetProp(kPidTagSubject, "Second");
    item->Save();
    ASSERT_EQ(m_backend->messages.size(), 1u) << "the first copy is gone";
    // The backend gives out a new id for the replacement, so a stored item id is no longer valid
    // once the item was saved again.
    EXPECT_NE(*item->SavedId(), first);
    EXPECT_EQ(m_backend->messages.begin()->second.second.props.GetString(kPidTagSubject), "Second");
    item->DeleteItem(2);
    EXPECT_TRUE(m_backend->messages.empty());
}

TEST_F(StoreApiTest, NamedPropertiesGoThroughTheStoresMap)
{
    auto item = m_store->RootFolder()->AddItem("IPM.Appointment");
    // The returned tag has the property id in its upper 16 bits and zero in the lower 16. The
    // caller adds the type with an OR before setting or getting the value.
    const PropTag keywords = item->NamedPropTag("{00020329-0000-0000-C000-000000000046}", "Keywords");
    const PropTag location = item->NamedPropTag("{00062002-0000-0000-C000-000000000046}", 0x8208u);
    EXPECT_EQ(PropTypeOf(keywords), 0) << "the tag comes without type bits";
    EXPECT_GE(PropIdOf(keywords), 0x8000);
    // The GUID is written with a small c here. The same tag must come back, so GUID text is
    // compared by value and no second id is made for the name.
    EXPECT_EQ(item->NamedPropTag("{00020329-0000-0000-c000-000000000046}", "Keywords"), keywords);
    item->SetProp(keywords | PT_MV_STRING8, std::vector<std::string>{"a", "b"});
    item->SetProp(location | PT_STRING8, "Room 2");
    // The value was set through a PT_STRING8 tag and is read through a PT_UNICODE one, so both
    // types must lead to the same stored string.
    EXPECT_EQ(item->GetProp(location | PT_UNICODE)->AsString(), "Room 2");
    EXPECT_EQ(item->Model().props.Find(kPidLidLocation)->AsString(), "Room 2") << "stored by name";
    EXPECT_EQ(item->Model().props.Find(KeywordsProp())->AsMvString(), (std::vector<std::string>{"a", "b"}));

    EXPECT_THROW(item->NamedPropTag("not a guid", "x"), StoreError);
    // 0x9999 lies in the range of named ids, but this store's map has handed it to no name, so
    // there is nothing to file the value under.
    EXPECT_THROW(item->SetProp(MakeTag(0x9999, PT_LONG), 1), StoreError) << "id not in the map";
    EXPECT_THROW(item->SetProp(location | PT_LONG, 1), StoreError) << "value of another type than the tag";
    // A number for a string property and a string for a numeric one are both refused; no
    // conversion is tried.
    EXPECT_THROW(item->SetProp(kPidTagSubject, 5), StoreError);
    EXPECT_THROW(item->SetProp(kPidTagMessageFlags, "text"), StoreError);
}

TEST_F(StoreApiTest, AttachmentsSurviveTheDeletionOfTheirSourceFiles)
{
    const auto small = m_dir / "small.txt";
    const auto large = m_dir / "large.bin";
    WriteTextFile(small, "hello");
    // This is 3145728 bytes, enough for the data to be kept in a file of its own, while the five
    // bytes of the small one stay in memory. The checks below look at both forms.
    WriteTextFile(large, std::string(3 << 20, 'z'));
    auto item = m_store->RootFolder()->AddItem("IPM.Note");
    // The first element spells out std::pair and so fixes the element type of the list; the second
    // can then be plain braces.
    for (const auto& [file, name] : {std::pair{small, "small.txt"}, {large, "large.bin"}}) {
        auto att = item->AddAttachment(file, kAttachByValue, 1, name);
        att->SetProp(0x3704001E, std::string(name));
        att->Save();
        // The source goes away before the item is saved, so the content has to be taken over by
        // the time the attachment's own Save returns.
        std::filesystem::remove(file);
    }
    // A failed call must not leave a half-made attachment behind: the count checked after saving
    // is still two.
    EXPECT_THROW(item->AddAttachment(m_dir / "missing.bin", kAttachByValue, 3, "x"), StoreError);
    item->Save();
    const Message& m = m_backend->messages.begin()->second.second;
    ASSERT_EQ(m.attachments.size(), 2u);
    std::string got;
    // The data arrives in pieces of n bytes without a terminator, so they have to be appended by
    // length.
    m.attachments[1].ReadData([&got](const uint8_t* p, size_t n) { got.append(reinterpret_cast<const char*>(p), n); });
    EXPECT_EQ(got, std::string(3 << 20, 'z'));
    EXPECT_EQ(m.attachments[0].data, (Binary{'h', 'e', 'l', 'l', 'o'}));
    // Attachment numbers start at 0, so the second attachment has number 1. Neither the number nor
    // the extension below, with its dot, was set by the test.
    EXPECT_EQ(m.attachments[1].props.GetLong(kPidTagAttachNumber), 1);
    EXPECT_EQ(m.attachments[1].props.GetString(kPidTagAttachExtension), ".bin");
    EXPECT_EQ(m.props.GetLong(kPidTagMessageFlags).value() & kMsgFlagHasAttach, kMsgFlagHasAttach);

    // The kept copy of the large file goes with the item.
    const auto copy = m.attachments[1].dataFile;
    // The path was copied out of the message, so it can still be checked once the item is gone.
    // The file must exist here, or its disappearance below would prove nothing.
    ASSERT_TRUE(std::filesystem::exists(copy));
#ifndef _WIN32
    // On Windows the folder is kept private by its access list, not by mode bits (FilesWindowsTest).
    EXPECT_EQ(std::filesystem::status(copy.parent_path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
#endif
    // The backend's message still names the file after this, but the item owned it, so the large
    // attachment can no longer be read through m.
    item.reset();
    EXPECT_FALSE(std::filesystem::exists(copy));
}

TEST_F(StoreApiTest, ImportFileAndClosedStore)
{
    const auto html = m_dir / "File.txt";
    // The NUL is appended as a char because one inside the literal would end the string there. The
    // .txt name shows that the format comes from the argument and not from the extension.
    WriteTextFile(html, std::string("<p>a&nbsp;b</p><script>x()</script><br>c &lt;d&gt; &#x4E16;") + '\0');
    auto item = m_store->RootFolder()->AddItem("IPM.Note");
    item->ImportFile(html, ImportFormat::Html);
    EXPECT_EQ(item->GetProp(kPidTagHtml)->AsBinary().back(), uint8_t(';')) << "terminating NUL dropped";
    EXPECT_EQ(item->GetProp(kPidTagBody)->AsString(), "a\u00A0b\r\n\r\nc <d> 世");
    EXPECT_THROW(item->ImportFile(m_dir / "none.html", ImportFormat::Html), StoreError);
    EXPECT_THROW(item->SaveAsFile(m_dir / "x.eml", SaveAsFormat::Mime), StoreError);

    m_connection.Logoff();
    EXPECT_TRUE(m_backend->closed);
    // Handles obtained before Logoff outlive it, so the item and the store must report the closed
    // state by throwing.
    EXPECT_THROW(item->Save(), StoreError);
    EXPECT_THROW(m_store->RootFolder(), StoreError);
}

// A property bag set, overwritten and thinned in random order reads back like an ordered map: every value under its
// key, and the walk in key order (which is the order the writers lay properties out in).
TEST(PropertyBagOrder, ReadsBackLikeAnOrderedMapWhateverOrderItWasBuiltIn)
{
    // The seed is fixed and the generator's output is laid down by the standard, so a failing
    // round repeats on the next run.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        PropertyBag bag;
        std::map<uint16_t, std::string> tagged;
        std::map<NamedProp, std::string> named;
        for (int step = 0; step < 120; ++step) {
            // With 60 tagged ids and 20 named ones for 120 steps, keys repeat often, so
            // overwriting and successful removal both get exercised.
            const uint16_t id = uint16_t(0x0E00 + rng() % 60);
            const NamedProp prop = NamedProp::ById(Guid{}, 0x8000 + rng() % 20);
            const std::string text = "v" + std::to_string(step);
            // Values 3 and 4 both reach the default branch, so on average 48 of the 120 steps set
            // a tagged property and 24 go to each other case.
            switch (rng() % 5) {
                // Remove reports whether the key was there, and the reference map's erase count
                // must agree, including for keys that are absent.
                case 0: EXPECT_EQ(bag.Remove(id), tagged.erase(id) == 1); break;
                case 1: EXPECT_EQ(bag.Remove(prop), named.erase(prop) == 1); break;
                case 2:
                    bag.Set(prop, PropValue::String(text));
                    named[prop] = text;
                    break;
                default: bag.Set(PropTag(uint32_t(id) << 16 | PT_UNICODE), PropValue::String(text)); tagged[id] = text;
            }
        }
        std::vector<std::pair<uint16_t, std::string>> walked;
        for (const auto& [id, value] : bag.Tagged()) walked.emplace_back(id, value.AsString());
        using TaggedList = std::vector<std::pair<uint16_t, std::string>>;
        // Comparing sequences checks the order as well as the content, since the reference map is
        // walked in ascending key order.
        ASSERT_EQ(walked, TaggedList(tagged.begin(), tagged.end()));
        std::vector<std::pair<NamedProp, std::string>> walkedNamed;
        for (const auto& [prop, value] : bag.Named()) walkedNamed.emplace_back(prop, value.AsString());
        using NamedList = std::vector<std::pair<NamedProp, std::string>>;
        ASSERT_EQ(walkedNamed, NamedList(named.begin(), named.end()));
        // The loop covers ids that were not set or were removed again, for which Find has to
        // return null.
        for (uint16_t id = 0x0E00; id < 0x0E00 + 60; ++id) {
            const PropValue* found = bag.Find(id);
            ASSERT_EQ(found != nullptr, tagged.count(id) == 1);
            if (found) {
                // operator[] would add a missing key, but the ASSERT above has shown that the id
                // is present.
                EXPECT_EQ(found->AsString(), tagged[id]);
            }
        }
    }
}

// A one-off entry id ([MS-OXCDATA] 2.2.5.1): flags, the one-off provider UID, version 0, the Unicode/no-rich-text
// flags, then name, address type and address as zero-terminated UTF-16LE; the search key is "TYPE:ADDRESS" in upper
// case with a zero byte.
TEST(AddressEntries, OneOffEntryIdAndSearchKeyBytes)
{
    const Binary id = MakeOneOffEntryId("J\xC3\xA9", "SMTP", "j@x.org");
    Binary expected = {0,    0,    0,    0,    0x81, 0x2B, 0x1F, 0xA4, 0xBE, 0xA3, 0x10, 0x19,
                       0x9D, 0x6E, 0x00, 0xDD, 0x01, 0x0F, 0x54, 0x02, 0,    0,    0x01, 0x80};
    // The terminators are added by hand because the strings do not carry them. That makes 3 + 5 +
    // 8 = 16 units, or 32 bytes, after the 24 fixed ones; é is written as E9 00, low byte first.
    for (char16_t c : std::u16string(u"J\u00E9") + u'\0' + u"SMTP" + u'\0' + u"j@x.org" + u'\0') {
        expected.push_back(uint8_t(c & 0xFF));
        expected.push_back(uint8_t(c >> 8));
    }
    EXPECT_EQ(id, expected);
    const Binary key = MakeAddressSearchKey("smtp", "Jo.Doe@x.org");
    // Building the string from iterators keeps the closing zero byte in the comparison: 17
    // characters and the zero make 18 bytes.
    EXPECT_EQ(std::string(key.begin(), key.end()), std::string("SMTP:JO.DOE@X.ORG") + '\0');

    EXPECT_TRUE(AsciiUpperEquals("SmTp", "smtp"));
    EXPECT_FALSE(AsciiUpperEquals("smtp", "smtpx"));
    EXPECT_FALSE(AsciiUpperEquals("ex", "ey"));
    // The last bytes A9 and 89 differ by 0x20, just like a small and a capital ASCII letter, so
    // folding by that bit without a range check would wrongly make é and É equal.
    EXPECT_FALSE(AsciiUpperEquals("\xC3\xA9", "\xC3\x89"));  // only ASCII letters fold
}

}  // namespace
}  // namespace korvale
