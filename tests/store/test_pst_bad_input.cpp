// Values a PST cannot hold as given: each is refused with a StoreError of the right kind or written as the
// documented substitute, and the file stays sound (our check, pffexport, readpst).
#include "test_pst_support.h"

#include "store/MailStore.h"
#include "store/mapi/PropTags.h"

#include <gtest/gtest.h>

#include <functional>

namespace korvale::pst {
namespace {

using namespace korvale::pst::testing;

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

TEST(PstBadInput, RefusedOrSubstitutedAndTheFileStaysSound)
{
    TempDir dir;
    fs::path pst = dir / "bad.pst";
    StoreConnection connection;
    auto store = connection.OpenPstStore(pst);
    auto inbox = store->RootFolder()->AddSubfolder("Inbox", "IPF.Note");

    struct Case {
        const char* name;
        std::function<void(MailFolder&)> act;
        std::optional<StoreErrorKind> refused;  // nullopt: written, as `subject` below
        std::string subject;                    // the subject our reader must find afterwards
    };
    auto item = [](MailFolder& f, const std::string& subject) {
        auto i = f.AddItem("IPM.Note");
        i->SetProp(kPidTagSubject, subject);
        return i;
    };
    const std::string longSubject = "long " + std::string(3 << 20, 'x');
    const Case cases[] = {
        {"empty folder name",
         [](MailFolder& f) { f.AddSubfolder("", "IPF.Note"); },
         StoreErrorKind::InvalidArgument,
         {}},
        {"folder name a sibling has (case aside)",
         [](MailFolder& f) {
             f.AddSubfolder("Dup", "");
             f.AddSubfolder("DUP", "");
         },
         StoreErrorKind::InvalidArgument,
         {}},
        {"recipient without name and address",
         [&](MailFolder& f) { item(f, "no recipient")->AddRecipient("", "", "", 1); },
         StoreErrorKind::InvalidArgument,
         {}},
        {"recipient type out of range",
         [&](MailFolder& f) { item(f, "bad type")->AddRecipient("A", "a@example.com", "", 7); },
         StoreErrorKind::InvalidArgument,
         {}},
        {"text for a binary property",
         [&](MailFolder& f) { item(f, "text as binary")->SetProp(kPidTagSearchKey, std::string("text")); },
         StoreErrorKind::InvalidArgument,
         {}},
        {"binary for a string property",
         [&](MailFolder& f) {
             item(f, "binary as text")->SetProp(kPidTagSubject, Binary{1, 2, 3});
         },
         StoreErrorKind::InvalidArgument,
         {}},
        {"integer for a time property",
         [&](MailFolder& f) { item(f, "int as time")->SetProp(PropTag(0x00390040), 5); },
         StoreErrorKind::InvalidArgument,
         {}},
        {"attachment file that does not exist",
         [&](MailFolder& f) { item(f, "missing file")->AddAttachment(dir / "nowhere.bin", kAttachByValue, -1, "x"); },
         StoreErrorKind::NotFound,
         {}},
        {"attachment by reference",
         [&](MailFolder& f) { item(f, "by reference")->AddAttachment(pst, 2, -1, "x"); },
         StoreErrorKind::Unsupported,
         {}},
        {"recipient without address",
         [&](MailFolder& f) {
             auto i = item(f, "name only");
             i->AddRecipient("Only A Name", "", "", 1);
             i->Save();
         },
         std::nullopt, "name only"},
        {"NUL inside a string", [&](MailFolder& f) { item(f, std::string("before\0after", 12))->Save(); }, std::nullopt,
         std::string("before") + kReplacement + "after"},
        {"invalid UTF-8", [&](MailFolder& f) { item(f, "caf\xE9 \xFF!")->Save(); }, std::nullopt,
         std::string("caf") + kReplacement + " " + kReplacement + "!"},
        {"3 MB subject (a table cell in a subnode)", [&](MailFolder& f) { item(f, longSubject)->Save(); }, std::nullopt,
         longSubject},
        {"2 MB binary in a contents table column",
         [&](MailFolder& f) {
             auto i = item(f, "big conversation index");
             i->SetProp(kPidTagConversationIndex, Binary(2 << 20, 0x5A));
             i->Save();
         },
         std::nullopt, "big conversation index"},
    };
    std::vector<std::string> written;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.act(*inbox);
            EXPECT_FALSE(c.refused) << "accepted";
        } catch (const StoreError& e) {
            ASSERT_TRUE(c.refused) << e.what();
            EXPECT_EQ(e.Kind(), *c.refused) << e.what();
        }
        if (!c.refused) written.push_back(c.subject);
    }
    connection.Logoff();

    ExpectCheckClean(pst);
    auto subjects = SubjectsByFolder(pst);
    EXPECT_EQ(subjects["Inbox"], written);
    EXPECT_EQ(subjects.count("Inbox/Dup"), 1u);

    fs::path inboxDir = PffExport(pst, dir.Path()) / "Top of Outlook data file" / "Inbox";
    const std::string recipients = Slurp(inboxDir / "Message00001" / "Recipients.txt");
    EXPECT_NE(recipients.find("Only A Name"), std::string::npos) << recipients;
    const std::string nul = Slurp(inboxDir / "Message00002" / "OutlookHeaders.txt");
    EXPECT_NE(nul.find(std::string("before") + kReplacement + "after"), std::string::npos) << nul;
    auto counts = ReadPstCounts(ReadPst(pst, dir / "readpst"));
    EXPECT_EQ(counts["Inbox"], written.size() + 1);  // and the folder "Dup"
}

}  // namespace
}  // namespace korvale::pst
