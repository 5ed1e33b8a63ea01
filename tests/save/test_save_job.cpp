// The save job end to end: fixture archives converted to PST and read back with pffexport.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "writers/RecordsAndTags.h"

#include "fixtures/OlmBuilder.h"
#include "save/core/SaveFilters.h"
#include "store/MailStore.h"
#include "writers/MailFileWriter.h"
#include "tests/save/PstReadBack.h"

namespace korvale {
namespace {

using namespace korvale::testing;
using fixtures::AttachmentSpec;
using fixtures::MailSpec;
using fixtures::OlmBuilder;

std::string BinaryBytes(int n, int seed)
{
    std::string s(static_cast<std::size_t>(n), '\0');
    unsigned v = static_cast<unsigned>(seed);
    for (char& c : s) {
        v = v * 1103515245u + 12345u;
        c = static_cast<char>(v >> 16);
    }
    return s;
}

// One account with mail, contacts, calendar, tasks and notes, plus a local folder.
void BuildMailbox(const fs::path& path)
{
    OlmBuilder b;
    MailSpec first = Mail("Quarterly report & <figures>", "2024-03-05T09:15:00");
    first.to.push_back({"Bob Новиков", "bob@example.org"});
    first.cc = {{"", "dave@example.net"}};
    first.bcc = {{"Eve", "eve@example.net"}};
    first.receivedTime = "2024-03-05T09:16:10";
    first.htmlBody = "<html><body><p>Hello <b>Alice</b></p></body></html>";
    first.plainBody = "Hello Alice";
    first.priority = 2;
    first.categories = {"Work", "Urgent"};
    first.attachments = {AttachmentSpec{"data.bin", "bin", "application/octet-stream", BinaryBytes(20000, 1)},
                         AttachmentSpec{"same.txt", "txt", "text/plain", "first file"},
                         AttachmentSpec{"same.txt", "txt", "text/plain", "second file"}};
    b.AddMail(kAlice, "Inbox", first);
    b.AddMail(kAlice, "Inbox", Mail("Second", "2024-03-06T10:00:00"));
    b.AddMail(kAlice, "Inbox/Проекты", Mail("Nested", "2024-03-07T10:00:00"));
    b.AddMail(kAlice, "Deleted Items", Mail("Deleted one", "2024-03-01T08:00:00"));
    b.AddMail(kAlice, "Deleted Items/Old", Mail("Old one", "2024-02-01T08:00:00"));
    b.AddMail(kAlice, "Junk E-mail", Mail("Spam", "2024-03-02T08:00:00", "spam@bad.example"));
    b.AddMailFolder(kAlice, "Empty");

    fixtures::ContactSpec carol;
    carol.displayName = "Carol Ωmega";
    carol.firstName = "Carol";
    carol.lastName = "Ωmega";
    carol.businessCity = "Cambridge";
    carol.emails = {{"carol@example.net", "0", "Carol"}, {"carol@omega.example", "1", ""}};
    carol.photo = BinaryBytes(300, 7);
    b.AddContact(kAlice, carol);
    fixtures::GroupSpec team;
    team.displayName = "Team";
    team.members = {{"Bob", "bob@example.org"}, {"Dave", "dave@example.net"}, {"Eve", "eve@example.net"}};
    b.AddGroup(kAlice, team);

    fixtures::EventSpec meeting;
    meeting.summary = "Design review";
    meeting.location = "Room 4";
    meeting.startTime = "2024-03-04T14:00:00";
    meeting.endTime = "2024-03-04T15:30:00";
    meeting.attendees = {{"Bob", "bob@example.org"}};
    meeting.organizer = kAlice;
    b.AddEvent(kAlice, meeting);
    fixtures::EventSpec holiday;
    holiday.summary = "Holiday";
    holiday.startTime = "2024-03-08T00:00:00";
    holiday.endTime = "2024-03-09T00:00:00";
    holiday.allDay = true;
    b.AddEvent(kAlice, holiday);
    fixtures::EventSpec weekly;
    weekly.summary = "Weekly sync";
    weekly.startTime = "2024-03-04T09:00:00";
    weekly.endTime = "2024-03-04T09:30:00";
    weekly.recurrence =
        fixtures::RecurrenceSpec{"Weekly", "1", "Monday", "", "2024-03-04T00:00:00", "2024-04-01T00:00:00", ""};
    b.AddEvent(kAlice, weekly);

    fixtures::TaskSpec task;
    task.name = "Send figures";
    task.startDate = "2024-03-05T00:00:00";
    task.dueDate = "2024-03-08T00:00:00";
    task.note = "Before the board meeting.";
    b.AddTask(kAlice, task);
    fixtures::NoteSpec note;
    note.title = "Parking";
    note.text = "Level 3, bay 12";
    b.AddNote(kAlice, note);

    b.AddMail(fixtures::kLocal, "Archive", Mail("Local mail", "2023-12-24T18:00:00"));
    b.WriteTo(path);
}

class SaveJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_olm = m_dir.Path() / "box.olm";
        BuildMailbox(m_olm);
    }
    void Convert(SaveRun& run, const SaveJobOptions& options = {}, JobEvents& events = NullJobEvents())
    {
        ScanArchive(run.state, m_olm);
        RunSave(run, m_dir.Path() / "out", events, options);
    }

    TempDir m_dir{"job"};
    fs::path m_olm;
};

TEST_F(SaveJobTest, WritesEveryFolderAndItemOfEachMailbox)
{
    SaveRun run;
    fs::create_directories(m_dir.Path() / "out");
    Convert(run);
    ASSERT_EQ(run.report.outcome, SaveOutcome::kCompleted) << run.report.message;
    EXPECT_EQ(run.report.itemsFailed, 0u);
    EXPECT_EQ(run.report.itemsWritten, 14u);
    ASSERT_EQ(run.report.pstFiles.size(), 2u);
    EXPECT_EQ(run.report.pstFiles[0].filename(), "alice@example.com.pst");
    EXPECT_EQ(run.report.pstFiles[1].filename(), "On My Computer.pst");
    for (const auto& pst : run.report.pstFiles) EXPECT_EQ(PstCheckText(pst), "ok") << pst;

    const ExportedPst alice = ExportPst(run.report.pstFiles[0], m_dir.Path());
    const std::vector<std::string> folders = {"Calendar", "Contacts", "Deleted Items", "Deleted Items/Old",
                                              "Empty",    "Inbox",    "Inbox/Проекты", "Junk E-mail",
                                              "Notes",    "Tasks"};
    EXPECT_EQ(alice.folders, folders);
    const std::map<std::string, std::size_t> counts = {
        {"Inbox", 2},       {"Inbox/Проекты", 1}, {"Deleted Items", 1}, {"Deleted Items/Old", 1},
        {"Junk E-mail", 1}, {"Contacts", 2},      {"Calendar", 3},      {"Tasks", 1},
        {"Notes", 1},       {"Empty", 0}};
    for (const auto& [folder, n] : counts) EXPECT_EQ(alice.In(folder).size(), n) << folder;

    const ExportedPst local = ExportPst(run.report.pstFiles[1], m_dir.Path());
    ASSERT_EQ(local.In("Archive").size(), 1u);
    EXPECT_EQ(Field(ExportedPst::Texts(local.In("Archive")[0]), "Subject"), "Local mail");

    // Container classes, read back through our own store.
    StoreConnection connection;
    auto store = connection.OpenPstStore(run.report.pstFiles[0]);
    std::map<std::string, std::string> classes;
    for (const auto& f : store->RootFolder()->Subfolders()) classes[f->Name()] = f->ContainerClass();
    EXPECT_EQ(classes["Inbox"], "IPF.Note");
    EXPECT_EQ(classes["Calendar"], "IPF.Appointment");
    EXPECT_EQ(classes["Contacts"], "IPF.Contact");
    EXPECT_EQ(classes["Tasks"], "IPF.Task");
    EXPECT_EQ(classes["Notes"], "IPF.StickyNote");
    connection.Logoff();
}

TEST_F(SaveJobTest, MailKeepsHeadersRecipientsBodiesAndAttachmentBytes)
{
    SaveRun run;
    Convert(run);
    ASSERT_EQ(run.report.outcome, SaveOutcome::kCompleted);
    const ExportedPst alice = ExportPst(run.report.pstFiles[0], m_dir.Path());
    ASSERT_EQ(alice.In("Inbox").size(), 2u);
    fs::path mail;
    for (const auto& item : alice.In("Inbox"))
        if (Field(ExportedPst::Texts(item), "Subject") == "Quarterly report & <figures>") mail = item;
    ASSERT_FALSE(mail.empty());
    const std::string headers = Slurp(mail / "OutlookHeaders.txt");
    EXPECT_EQ(Field(headers, "Sender name"), "Carol Ωmega");
    EXPECT_EQ(Field(headers, "Sender email address"), "carol@example.net");
    EXPECT_EQ(Field(headers, "Sent representing email address"), "carol@example.net");
    EXPECT_EQ(Field(headers, "Client submit time"), "Mar 05, 2024 09:15:00.000000000 UTC");
    EXPECT_EQ(Field(headers, "Delivery time"), "Mar 05, 2024 09:16:10.000000000 UTC");
    EXPECT_EQ(Field(headers, "Importance"), "High");
    EXPECT_NE(Field(headers, "Flags").find("Read"), std::string::npos);

    const std::string recipients = Slurp(mail / "Recipients.txt");
    for (const char* expected : {"Recipient type:\t\tTo", "Recipient type:\t\tCC", "Recipient type:\t\tBCC",
                                 "bob@example.org", "Bob Новиков", "dave@example.net", "Eve"})
        EXPECT_NE(recipients.find(expected), std::string::npos) << expected;

    // HTML is the body pffexport picks; the plain text is kept beside it.
    const std::string body = Slurp(mail / "Message.html");
    EXPECT_NE(body.find("Hello <b>Alice</b>"), std::string::npos) << body;

    // Attachments byte for byte, including two with the same name.
    std::map<std::string, std::string> files;
    for (const auto& f : fs::directory_iterator(mail / "Attachments"))
        files[f.path().filename().string()] = Slurp(f.path());
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files["1_data.bin"], BinaryBytes(20000, 1));
    EXPECT_EQ(files["2_same.txt"], "first file");
    EXPECT_EQ(files["3_same.txt"], "second file");
}

TEST_F(SaveJobTest, ContactsListsTasksAndNotesKeepTheirFields)
{
    SaveRun run;
    Convert(run);
    ASSERT_EQ(run.report.outcome, SaveOutcome::kCompleted);
    const ExportedPst alice = ExportPst(run.report.pstFiles[0], m_dir.Path());
    std::string contact, list;
    for (const auto& item : alice.In("Contacts")) {
        const std::string t = ExportedPst::Texts(item);
        if (item.filename().string().rfind("Contact", 0) == 0) {
            contact = t;
            ASSERT_TRUE(fs::exists(item / "Attachments"));
        } else {
            list = t;
        }
    }
    EXPECT_EQ(Field(contact, "Subject"), "Carol Ωmega");
    EXPECT_EQ(Field(contact, "Given name"), "Carol");
    EXPECT_EQ(Field(contact, "Surname"), "Ωmega");
    EXPECT_EQ(Field(contact, "Locality"), "Cambridge");
    EXPECT_EQ(Field(contact, "Email address 1"), "carol@example.net");
    EXPECT_EQ(Field(contact, "Email address 2"), "carol@omega.example");
    EXPECT_EQ(Field(list, "Subject"), "Team");

    ASSERT_EQ(alice.In("Tasks").size(), 1u);
    const std::string task = ExportedPst::Texts(alice.In("Tasks")[0]);
    EXPECT_EQ(Field(task, "Subject"), "Send figures");
    EXPECT_EQ(Field(task, "Start date"), "Mar 05, 2024 00:00:00.000000000 UTC");
    EXPECT_EQ(Field(task, "Due date"), "Mar 08, 2024 00:00:00.000000000 UTC");
    EXPECT_NE(task.find("Before the board meeting."), std::string::npos);

    ASSERT_EQ(alice.In("Notes").size(), 1u);
    const std::string note = ExportedPst::Texts(alice.In("Notes")[0]);
    EXPECT_EQ(Field(note, "Subject"), "Parking");
    EXPECT_NE(note.find("Level 3, bay 12"), std::string::npos);
}

// Appointments keep their UTC instant in every zone; all-day events stay on their day, which
// Outlook stores as local midnight of this machine's zone.
TEST_F(SaveJobTest, CalendarTimesAreRightInAnyZone)
{
    struct Zone {
        const char* tz;
        const char* allDayStart;
        const char* allDayEnd;
    };
    const Zone zones[] = {
        {"America/Los_Angeles", "Mar 08, 2024 08:00:00.000000000 UTC", "Mar 09, 2024 08:00:00.000000000 UTC"},
        {"Asia/Tokyo", "Mar 07, 2024 15:00:00.000000000 UTC", "Mar 08, 2024 15:00:00.000000000 UTC"},
    };
    for (const Zone& zone : zones) {
        fixtures::ScopedTz tz(zone.tz);
        SaveRun run;
        ScanArchive(run.state, m_olm);
        RunSave(run, m_dir.Path() / zone.tz);
        ASSERT_EQ(run.report.outcome, SaveOutcome::kCompleted);
        const ExportedPst alice = ExportPst(run.report.pstFiles[0], m_dir.Path() / zone.tz);
        std::map<std::string, std::string> bySubject;
        for (const auto& item : alice.In("Calendar")) {
            const std::string t = ExportedPst::Texts(item);
            bySubject[Field(t, "Subject")] = t;
        }
        const std::string& review = bySubject["Design review"];
        EXPECT_EQ(Field(review, "Start time"), "Mar 04, 2024 14:00:00.000000000 UTC") << zone.tz;
        EXPECT_EQ(Field(review, "End time"), "Mar 04, 2024 15:30:00.000000000 UTC") << zone.tz;
        EXPECT_EQ(Field(review, "Location"), "Room 4");
        EXPECT_NE(review.find("bob@example.org"), std::string::npos);
        const std::string& holiday = bySubject["Holiday"];
        EXPECT_EQ(Field(holiday, "Start time"), zone.allDayStart) << zone.tz;
        EXPECT_EQ(Field(holiday, "End time"), zone.allDayEnd) << zone.tz;
        const std::string& weekly = bySubject["Weekly sync"];
        EXPECT_EQ(Field(weekly, "Start time"), "Mar 04, 2024 09:00:00.000000000 UTC") << zone.tz;
        EXPECT_FALSE(Field(weekly, "Last effective time").empty()) << "not stored as a series";
    }
}

TEST_F(SaveJobTest, FiltersLeaveOutFoldersAndMails)
{
    struct Case {
        const char* what;
        bool junk, deleted;
        const char* after;
        const char* before;
        const char* sender;
        std::uint64_t mails;  // mails written (the archive has 7 plus 7 other items)
    };
    const Case cases[] = {
        {"no filter", false, false, "", "", "", 7},
        {"junk", true, false, "", "", "", 6},
        {"deleted (its subfolder stays)", false, true, "", "", "", 6},
        {"both", true, true, "", "", "", 5},
        {"range 5..6 March keeps both whole days", false, false, "2024-03-05", "2024-03-06", "", 2},
        {"only before 1 March", false, false, "", "2024-03-01", "", 3},
        {"sender substring, any case", false, false, "", "", "SPAM@BAD", 6},
    };
    auto day = [](const char* text) {
        if (!*text) return 0.0;
        OleDateParts p;
        std::sscanf(text, "%d-%d-%d", &p.year, &p.month, &p.day);
        return OleDateFromParts(p).value;
    };
    for (const Case& c : cases) {
        SaveRun run;
        ScanArchive(run.state, m_olm);
        run.settings.filter.excludeJunk = c.junk;
        run.settings.filter.excludeDeleted = c.deleted;
        if (*c.sender) AddExcludedSender(run.settings.filter, c.sender);
        SetDateRange(run.settings.filter, day(c.after), day(c.before));
        RunSave(run, m_dir.Path() / "filters");
        ASSERT_EQ(run.report.outcome, SaveOutcome::kCompleted) << c.what;
        EXPECT_EQ(run.report.itemsWritten, c.mails + 7) << c.what;
        EXPECT_EQ(run.report.itemsWritten + run.report.itemsFiltered, 14u - (c.junk ? 1 : 0) - (c.deleted ? 1 : 0))
            << c.what;
        fs::remove_all(m_dir.Path() / "filters");
    }
}

TEST_F(SaveJobTest, OnePstForAllKeepsMailboxesAsTopFolders)
{
    SaveRun run;
    ScanArchive(run.state, m_olm);
    run.settings.onePstPerMailbox = false;
    RunSave(run, m_dir.Path() / "single");
    ASSERT_EQ(run.report.outcome, SaveOutcome::kCompleted);
    ASSERT_EQ(run.report.pstFiles.size(), 1u);
    EXPECT_EQ(run.report.pstFiles[0].filename(), "Outlook.pst");
    const ExportedPst all = ExportPst(run.report.pstFiles[0], m_dir.Path());
    EXPECT_EQ(all.In("alice_example.com/Inbox").size(), 2u);  // pffexport writes "@" as "_"
    EXPECT_EQ(all.In("Archive").size(), 1u);
    EXPECT_EQ(run.report.itemsWritten, 14u);
}

TEST_F(SaveJobTest, UntickedFoldersAreNotWrittenAndTicksAreClearedAfterwards)
{
    SaveRun run;
    ScanArchive(run.state, m_olm);
    FolderTree& tree = run.state.m_tree;
    for (NodeId id : tree.PreOrder())
        if (tree.Node(id).text == "Calendar" || tree.Node(id).text == "Archive") tree.ClickCheckBox(id);
    RunSave(run, m_dir.Path() / "ticks");
    ASSERT_EQ(run.report.outcome, SaveOutcome::kCompleted);
    EXPECT_EQ(run.report.itemsWritten, 10u);
    EXPECT_EQ(run.report.pstFiles.size(), 1u);  // nothing of the local folders is ticked
    for (NodeId id : tree.PreOrder()) EXPECT_FALSE(tree.IsTicked(id));
}

TEST(SaveJobSplitTest, ContinuesInNumberedPstsPastTheLimit)
{
    TempDir dir("split");
    OlmBuilder b;
    for (int i = 0; i < 24; ++i) {
        MailSpec m = Mail("Mail " + std::to_string(i), "2024-03-05T09:15:00");
        m.attachments = {AttachmentSpec{"blob.bin", "bin", "", BinaryBytes(200000, i)}};
        b.AddMail(kAlice, "Inbox", m);
    }
    b.WriteTo(dir.Path() / "big.olm");
    SaveRun run;
    ScanArchive(run.state, dir.Path() / "big.olm");
    run.settings.autoSplit = true;
    SaveJobOptions options;
    options.splitLimit = 1000000;
    options.splitCheckInterval = 4;
    RunSave(run, dir.Path() / "out", NullJobEvents(), options);
    ASSERT_EQ(run.report.outcome, SaveOutcome::kCompleted) << run.report.message;
    ASSERT_GE(run.report.pstFiles.size(), 3u);
    EXPECT_EQ(run.report.pstFiles[1].filename(), "Outlook1.pst");
    EXPECT_EQ(run.report.pstFiles[2].filename(), "Outlook2.pst");
    std::size_t total = 0;
    for (const auto& pst : run.report.pstFiles) {
        EXPECT_EQ(PstCheckText(pst), "ok") << pst;
        const ExportedPst e = ExportPst(pst, dir.Path());
        EXPECT_FALSE(e.In("Inbox").empty()) << pst;  // the next item lands in the same folder
        total += e.In("Inbox").size();
    }
    EXPECT_EQ(total, 24u);
    EXPECT_EQ(run.report.itemsWritten, 24u);
}

TEST(SaveJobFailureTest, PstThatCannotBeCreatedEndsWithLoginFailed)
{
    TempDir dir("fail");
    OlmBuilder b;
    b.AddMail(kAlice, "Inbox", Mail("One", "2024-03-05T09:15:00"));
    b.WriteTo(dir.Path() / "a.olm");
    std::ofstream(dir.Path() / "not-a-folder") << "x";
    SaveRun run;
    ScanArchive(run.state, dir.Path() / "a.olm");
    RunSave(run, dir.Path() / "not-a-folder");
    EXPECT_EQ(run.report.outcome, SaveOutcome::kLoginFailed);
    EXPECT_NE(run.report.message.find(kLoginFailedText), std::string::npos);
    EXPECT_EQ(run.report.itemsWritten, 0u);
    EXPECT_TRUE(run.report.pstFiles.empty());
}

TEST_F(SaveJobTest, StopEndsBetweenItemsWithValidFiles)
{
    SaveRun run;
    ScanArchive(run.state, m_olm);
    StopAfter stop(run.state, 3);
    RunSave(run, m_dir.Path() / "stop", stop);
    EXPECT_EQ(run.report.outcome, SaveOutcome::kStopped);
    EXPECT_LT(run.report.itemsWritten, 14u);
    EXPECT_GE(run.report.itemsWritten, 2u);
    ASSERT_EQ(run.report.pstFiles.size(), 1u);
    EXPECT_EQ(PstCheckText(run.report.pstFiles[0]), "ok");
    const ExportedPst e = ExportPst(run.report.pstFiles[0], m_dir.Path());
    std::size_t exported = 0;
    for (const auto& [folder, list] : e.items) exported += list.size();
    EXPECT_EQ(exported, run.report.itemsWritten);
}

}  // namespace
}  // namespace korvale

namespace korvale {
namespace {

// What the archive cannot deliver is counted and logged, in every save mode: documents that
// are no items, mails whose attachment entry is missing. Empty attachments are kept.
TEST(SaveJobDamageTest, UnreadableDocumentsAndMissingAttachmentsAreCountedAndLogged)
{
    TempDir dir("damage");
    OlmBuilder b;
    b.AddMail(kAlice, "Inbox", Mail("Good", "2024-03-05T09:15:00"));
    MailSpec missing = Mail("Missing attachment", "2024-03-05T09:16:00");
    missing.attachments = {
        AttachmentSpec{.fileName = "gone.pdf", .extension = "pdf", .bytes = "x", .writeEntry = false},
        AttachmentSpec{.fileName = "here.txt", .extension = "txt", .bytes = "here"}};
    b.AddMail(kAlice, "Inbox", missing);
    MailSpec empty = Mail("Empty attachment", "2024-03-05T09:17:00");
    empty.attachments = {AttachmentSpec{.fileName = "empty.txt", .extension = "txt", .bytes = ""}};
    b.AddMail(kAlice, "Inbox", empty);
    b.AddMailDocument(kAlice, "Inbox", "not an item document at all");
    b.AddMailDocument(kAlice, "Inbox", "<?xml version=\"1.0\"?><emails></emails>");
    b.WriteTo(dir.Path() / "a.olm");

    for (const SaveMode mode : {SaveMode::kPst, SaveMode::kEml, SaveMode::kMsg}) {
        if (mode == SaveMode::kEml && !MailFileFormatBuilt(MailFileFormat::kEml)) continue;  // a build without GMime
        SCOPED_TRACE(static_cast<int>(mode));
        MainFrameState state;
        ScanArchive(state, dir.Path() / "a.olm");
        SaveSettings settings;
        settings.mode = mode;
        settings.newDestination = true;
        settings.destinationPath = (dir.Path() / ("out" + std::to_string(static_cast<int>(mode)))).string();
        LogReport log;
        const SaveReport report = RunSaveJob(state, settings, NullJobEvents(), log);
        EXPECT_EQ(report.outcome, SaveOutcome::kCompleted);
        EXPECT_EQ(report.itemsWritten, 3u);
        EXPECT_EQ(report.itemsFailed, 2u);
        EXPECT_EQ(report.attachmentsMissing, 1u);
        int failedDocuments = 0;
        int failedAttachments = 0;
        for (const LogHeader& row : log.Rows()) {
            if (row.status.rfind("Failed", 0) != 0) continue;
            if (row.itemType == "Item") ++failedDocuments;
            if (row.itemType == "Attachment" && row.attachment == "gone.pdf") ++failedAttachments;
        }
        EXPECT_EQ(failedDocuments, 2);
        EXPECT_EQ(failedAttachments, 1);
        if (mode == SaveMode::kEml) {
            const fs::path eml = fs::path(settings.destinationPath) / kAlice / "Inbox" / "Empty attachment.eml";
            std::ifstream in(eml, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(text.find("empty.txt"), std::string::npos) << text;
        }
        if (mode == SaveMode::kPst) {
            ASSERT_EQ(report.pstFiles.size(), 1u);
            EXPECT_EQ(PstCheckText(report.pstFiles[0]), "ok");
        }
    }
}

}  // namespace
}  // namespace korvale
