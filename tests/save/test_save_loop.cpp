// The one save loop: the same log policy for every destination, one clear end when the archive
// cannot be read, and the PST of a draft read back with pffexport and readpst.
#include <gtest/gtest.h>

#include <sstream>

#include "fixtures/OlmBuilder.h"
#include "readers/NodeReaders.h"
#include "save/core/SaveFilters.h"
#include "tests/save/PstReadBack.h"

namespace korvale {
namespace {

using namespace korvale::testing;
using fixtures::EventSpec;
using fixtures::MailSpec;
using fixtures::OlmBuilder;
using fixtures::RecurrenceSpec;

// Three mails in two folders: "Kept", one from the sender that Save filters out, and a draft. The
// counts in the tests below (two written, one filtered) rest on this content, so a mail added here
// changes them.
fs::path BuildArchive(const fs::path& dir)
{
    OlmBuilder b;
    b.AddMail(kAlice, "Inbox", Mail("Kept", "2024-03-05T09:15:00", "carol@example.net"));
    b.AddMail(kAlice, "Inbox", Mail("From a blocked sender", "2024-03-06T09:15:00", "spam@bad.example"));
    MailSpec draft = Mail("Unsent draft", "2024-03-07T10:00:00", "alice@example.com");
    // The draft keeps only a received time. A submit time found in the PST can then only come from
    // that fallback, which DraftInThePstCarriesItsReceivedTime checks.
    draft.sentTime.reset();
    draft.receivedTime = "2024-03-07T10:00:00";
    b.AddMail(kAlice, "Drafts", draft);
    // A folder without mail, so that the comparison of log rows also covers an empty folder.
    b.AddMailFolder(kAlice, "Empty");
    const fs::path olm = dir / "box.olm";
    b.WriteTo(olm);
    return olm;
}

struct Saved {
    SaveReport report;
    std::vector<LogHeader> rows;
};

// Scans the archive and saves it with a fresh state, settings and log, so runs share nothing but
// the archive file. With removeArchive the file is out of reach during the save only: the scan has
// already succeeded by then, and the file is back in place on return.
Saved Save(const fs::path& olm, SaveMode mode, const fs::path& dest, bool removeArchive = false)
{
    MainFrameState state;
    ScanArchive(state, olm);
    // Must come after the scan: renamed earlier, the archive would already fail there and the save
    // loop would not be tested.
    if (removeArchive) fs::rename(olm, olm.string() + ".gone");
    SaveSettings settings;
    settings.mode = mode;
    settings.newDestination = true;
    settings.destinationPath = dest.string();
    AddExcludedSender(settings.filter, "spam@bad.example");
    LogReport log;
    Saved out;
    out.report = RunSaveJob(state, settings, NullJobEvents(), log);
    out.rows = log.Rows();
    // The caller's next mode scans the same path again, so the archive has to get its name back.
    if (removeArchive) fs::rename(olm.string() + ".gone", olm);
    return out;
}

// The rows that describe folders and items (not the start and end times or the size estimate).
std::vector<std::string> ItemRows(const std::vector<LogHeader>& rows)
{
    std::vector<std::string> out;
    // Start and end times differ from run to run and would spoil a comparison between
    // destinations.
    for (const LogHeader& r : rows)
        if (r.itemType != "Saving Start Time:" && r.itemType != "Saving Completed Time:" &&
            r.itemType != "Saving Size:")
            out.push_back(r.itemType + " | " + r.attachment + " | " + r.description + " | " + r.status);
    return out;
}

TEST(SaveLoop, EveryDestinationLogsFoldersAndItemsTheSameWay)
{
    TempDir dir("loop");
    const fs::path olm = BuildArchive(dir.Path());
    const Saved pst = Save(olm, SaveMode::kPst, dir.Path() / "pst");
    const Saved eml = Save(olm, SaveMode::kEml, dir.Path() / "eml");
    const Saved msg = Save(olm, SaveMode::kMsg, dir.Path() / "msg");
    ASSERT_EQ(pst.report.outcome, SaveOutcome::kCompleted) << pst.report.message;
    ASSERT_EQ(eml.report.outcome, SaveOutcome::kCompleted) << eml.report.message;
    // A filtered mail is logged as filtered, not as converted, and counted once.
    for (const Saved* s : {&pst, &eml, &msg}) {
        // Of the three mails one is filtered, and "Kept" and the draft are written: 1 + 2 + 0
        // accounts for the whole archive.
        EXPECT_EQ(s->report.itemsFiltered, 1u);
        EXPECT_EQ(s->report.itemsWritten, 2u);
        EXPECT_EQ(s->report.itemsFailed, 0u);
        const auto rows = ItemRows(s->rows);
        EXPECT_NE(std::find(rows.begin(), rows.end(), "Message | -- | From a blocked sender | Filtered"), rows.end());
        EXPECT_NE(std::find(rows.begin(), rows.end(), "Message | -- | Kept | Converted"), rows.end());
    }
    // The item and folder rows of a mail-only mailbox are the same for every destination.
    EXPECT_EQ(ItemRows(pst.rows), ItemRows(eml.rows));
    // Equal vectors mean the same rows in the same order. With the line above, this also makes the
    // PST rows equal to the MSG rows.
    EXPECT_EQ(ItemRows(eml.rows), ItemRows(msg.rows));
}

TEST(SaveLoop, AnArchiveThatCannotBeReadEndsTheJobWithOneMessage)
{
    TempDir dir("gone");
    const fs::path olm = BuildArchive(dir.Path());
    for (SaveMode mode : {SaveMode::kPst, SaveMode::kEml}) {
        // The mode's number in the folder name gives each run its own destination.
        const Saved s = Save(olm, mode, dir.Path() / ("out" + std::to_string(int(mode))), true);
        EXPECT_EQ(s.report.outcome, SaveOutcome::kArchiveUnreadable);
        EXPECT_NE(s.report.message.find(olm.string()), std::string::npos) << s.report.message;
        // The scan found three mails, yet none of them may be counted as failed: the unreadable
        // archive is one failure of the job, not one for each item.
        EXPECT_EQ(s.report.itemsFailed, 0u) << "no failure per item";
        EXPECT_EQ(s.report.itemsWritten, 0u);
        const auto rows = ItemRows(s.rows);
        // Stops the test here unless there is exactly one row, since rows[0] is read next.
        ASSERT_EQ(rows.size(), 1u) << ::testing::PrintToString(rows);
        // rfind with position 0 is a prefix test, so text after "Failed" in the status is allowed.
        EXPECT_EQ(rows[0].rfind("Archive | -- | " + olm.string() + " | Failed", 0), 0u) << rows[0];
        EXPECT_TRUE(s.report.pstFiles.empty());
    }
}

TEST(SaveLoop, DraftInThePstCarriesItsReceivedTime)
{
    TempDir dir("draft");
    const fs::path olm = BuildArchive(dir.Path());
    const Saved pst = Save(olm, SaveMode::kPst, dir.Path() / "pst");
    ASSERT_EQ(pst.report.pstFiles.size(), 1u);
    const ExportedPst exported = ExportPst(pst.report.pstFiles[0], dir.Path());
    const auto& drafts = exported.In("Drafts");
    ASSERT_EQ(drafts.size(), 1u);
    const std::string text = ExportedPst::Texts(drafts[0]);
    // The archive gave no sent time, so the received time must stand in both properties.
    EXPECT_EQ(Field(text, "Client submit time"), "Mar 07, 2024 10:00:00.000000000 UTC") << text;
    EXPECT_EQ(Field(text, "Delivery time"), "Mar 07, 2024 10:00:00.000000000 UTC") << text;
    // readpst writes the mail with the date it found.
    const fs::path out = dir.Path() / "readpst";
    fs::create_directories(out);
    const std::string cmd =
        "readpst -j 0 -q -D -o '" + out.string() + "' '" + pst.report.pstFiles[0].string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string mbox;
    // Looks for the mail by its subject, so the test does not depend on how readpst names its
    // files and folders.
    for (const auto& e : fs::recursive_directory_iterator(out))
        if (e.is_regular_file() && Slurp(e.path()).find("Unsent draft") != std::string::npos) mbox = Slurp(e.path());
    ASSERT_FALSE(mbox.empty());
    EXPECT_NE(mbox.find("Date: Thu, 07 Mar 2024 10:00:00 +0000"), std::string::npos) << mbox.substr(0, 1500);
    EXPECT_EQ(mbox.find("1899"), std::string::npos);
}

// readpst's text of the PST: every file it wrote below out, joined.
std::string ReadPstText(const fs::path& pst, const fs::path& out)
{
    fs::create_directories(out);
    const std::string cmd = "readpst -j 0 -q -D -o '" + out.string() + "' '" + pst.string() + "' >/dev/null 2>&1";
    // EXPECT, not ASSERT: gtest's ASSERT macros need a function returning void. After a failure
    // the function still returns the text it finds.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string all;
    // The order in which the iterator visits files is unspecified, so callers may search the
    // joined text but not rely on positions in it.
    for (const auto& e : fs::recursive_directory_iterator(out))
        if (e.is_regular_file()) all += Slurp(e.path());
    return all;
}

// The line of `text` that starts with `key`, without its line end; empty when there is none.
std::string LineStarting(const std::string& text, const std::string& key)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // getline cuts at the line feed only. The carriage return of a CRLF line would stay and
        // break an exact comparison such as the one of the RRULE line below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(key, 0) == 0) return line;
    }
    return {};
}

TEST(SaveLoop, AllDaySeriesKeepsItsCountInEveryZone)
{
    // Ten all-day days from 1 March; the archive writes all-day times as UTC midnights.
    TempDir dir("allday");
    OlmBuilder b;
    EventSpec e;
    e.summary = "Conference days";
    e.startTime = "2024-03-01T00:00:00";
    e.endTime = "2024-03-02T00:00:00";
    e.allDay = true;
    // 1 to 10 March, both included, are ten days, so the end date and the count agree.
    e.recurrence = RecurrenceSpec{"Daily", "1", "", "", "2024-03-01T00:00:00", "2024-03-10T00:00:00", "10"};
    b.AddEvent(kAlice, e);
    const fs::path olm = dir.Path() / "calendar.olm";
    b.WriteTo(olm);
    // Zones on both sides of UTC: midnight UTC on 1 March is 09:00 that day in Tokyo but 19:00 on
    // 29 February in New York. Taking the times as local moments would move the series to another
    // day. New York also changes to daylight time on 10 March 2024, inside the series.
    for (const char* zone : {"UTC", "Europe/Berlin", "Asia/Tokyo", "America/New_York"}) {
        fixtures::ScopedTz tz(zone);
        // The slash in a zone name makes a nested folder, as in Europe/Berlin. The readpst output
        // goes to Europe/Berlin-readpst beside it, outside the saved data.
        const Saved pst = Save(olm, SaveMode::kPst, dir.Path() / zone);
        ASSERT_EQ(pst.report.outcome, SaveOutcome::kCompleted) << zone << ": " << pst.report.message;
        ASSERT_EQ(pst.report.pstFiles.size(), 1u) << zone;
        const std::string text = ReadPstText(pst.report.pstFiles[0], dir.Path() / (std::string(zone) + "-readpst"));
        // The whole line is compared, so an added UNTIL or a different count fails. Without an
        // RRULE line the left side is empty and fails too.
        EXPECT_EQ(LineStarting(text, "RRULE:"), "RRULE:FREQ=DAILY;COUNT=10") << zone << "\n" << text;
    }
}

TEST(SaveLoop, ReplyAddressesAndThreadingReachThePst)
{
    TempDir dir("reply");
    OlmBuilder b;
    MailSpec m = Mail("Re: plans", "2024-03-05T09:15:00", "carol@example.net");
    // The angle brackets of the message ids are escaped as XML text here and must come back as
    // plain < and > in the checks below.
    m.extraXml =
        "<OPFMessageCopyInReplyTo>&lt;parent.1@example.com&gt;</OPFMessageCopyInReplyTo>"
        "<OPFMessageCopyReferences>&lt;root.0@example.com&gt; &lt;parent.1@example.com&gt;</OPFMessageCopyReferences>"
        "<OPFMessageCopyReplyToAddresses><emailAddress OPFContactEmailAddressAddress=\"team@example.com\" "
        "OPFContactEmailAddressName=\"Team\"/></OPFMessageCopyReplyToAddresses>";
    b.AddMail(kAlice, "Inbox", m);
    const fs::path olm = dir.Path() / "reply.olm";
    b.WriteTo(olm);
    const Saved pst = Save(olm, SaveMode::kPst, dir.Path() / "pst");
    ASSERT_EQ(pst.report.pstFiles.size(), 1u) << pst.report.message;
    // pst-extractor's reading of the properties Outlook replies and threads by.
    const nlohmann::json dump = readers::PstExtractorDump(pst.report.pstFiles[0]);
    const nlohmann::json* mail = nullptr;
    // Depth-first walk with an explicit stack of pointers into dump, which is const and outlives
    // them. Reading through a const json adds no missing keys, so "root" and each folder's "items"
    // and "folders" must exist.
    std::vector<const nlohmann::json*> pending{&dump["root"]};
    while (!pending.empty() && !mail) {
        const nlohmann::json* folder = pending.back();
        pending.pop_back();
        for (const auto& item : (*folder)["items"])
            if (item.value("subject", "") == "Re: plans") mail = &item;
        for (const auto& sub : (*folder)["folders"]) pending.push_back(&sub);
    }
    ASSERT_NE(mail, nullptr) << dump.dump(1);
    EXPECT_EQ((*mail)["inReplyTo"], "<parent.1@example.com>");
    EXPECT_EQ((*mail)["references"], "<root.0@example.com> <parent.1@example.com>");
    EXPECT_EQ((*mail)["replyRecipientNames"], "Team");
    // Compares the whole array: a second recipient or an extra key would fail, while the order of
    // keys within an object does not matter.
    EXPECT_EQ((*mail)["replyTo"],
              nlohmann::json::parse(R"([{"name": "Team", "addressType": "SMTP", "address": "team@example.com"}])"));
}

}  // namespace
}  // namespace korvale
