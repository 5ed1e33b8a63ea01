// The Microsoft 365 item target driven the way the save loop drives it: mailbox and folder
// creation, items of every kind, log rows, counts, duplicates, renewal every sixth item, a
// refused item that does not stop the pass, and a second run that skips everything.
#include <gtest/gtest.h>

#include <fstream>

#include "fixtures/SampleMailbox.h"
#include "items/ItemParser.h"
#include "save/core/M365SaveTarget.h"
#include "tests/items/ItemTestSupport.h"
#include "tests/m365/FakeGraph.h"

namespace korvale {
namespace {

using namespace korvale::fixtures;
using testing::FakeGraph;
using testing::ParseOne;
using testing::TempFolder;
using json = nlohmann::json;

// Builds a record directly, without XML or parser, for tests where only the number and fate of the
// items matter. The subject is the only thing that varies, so callers number it to keep the items
// distinct.
OlmItemRecord PlainMail(const std::string& subject)
{
    OlmItemRecord r;
    r.kind = OlmItemKind::kMail;
    r.message.subject = subject;
    r.plainBody = "text";
    return r;
}

// Feeds the folders of the sample's first account to the target, as a pass would.
void FeedAlice(M365SaveTarget& target, int copiesOfFirstMail = 1)
{
    const std::string alice = SampleMailbox().accounts.front();
    // A failed ASSERT leaves only this function, not the calling test, which goes on with fewer
    // items and then reports wrong counts too.
    ASSERT_TRUE(target.BeginMailbox(alice));
    // Grouping first means each folder is opened once, and the map's sorted order makes a repeated
    // pass feed the items in the same sequence. The pointers require the sample's mails to stay in
    // place until the loop below has ended.
    std::map<std::string, std::vector<const MailSpec*>> mails;
    for (const auto& p : SampleMailbox().mails)
        if (p.account == alice) mails[p.folder].push_back(&p.spec);
    for (const auto& [folder, list] : mails) {
        std::vector<std::string> names = {alice};
        // Splits the folder path at each slash. For "Inbox/Projects" the first round takes 0 to 5
        // and moves to 6; the second finds no slash, so min() turns npos into the length 14, and
        // pos becomes 15, which ends the loop. The <= lets an empty path still give one name.
        for (std::size_t pos = 0; pos <= folder.size();) {
            const auto end = std::min(folder.find('/', pos), folder.size());
            names.push_back(folder.substr(pos, end - pos));
            pos = end + 1;
        }
        ASSERT_TRUE(target.OpenFolder(names, 1));
        for (const MailSpec* m : list) {
            // The comparison is by pointer and holds for the first mail of every folder, not just
            // of the whole pass. With two copies, a folder of three mails yields four items.
            const int copies = m == list.front() ? copiesOfFirstMail : 1;
            for (int i = 0; i < copies; ++i) {
                OlmItemRecord record =
                    ParseOne(OlmBuilder::MailXml(*m, std::vector<std::string>(m->attachments.size(), "x@y")));
                std::vector<ItemAttachmentData> data;
                // Entries and bytes are matched by position with the spec's list, so the record
                // must not have more attachments than the spec.
                for (std::size_t a = 0; a < record.attachments.size(); ++a) {
                    ItemAttachmentData d;
                    d.info = record.attachments[a];
                    d.bytes.assign(m->attachments[a].bytes.begin(), m->attachments[a].bytes.end());
                    data.push_back(std::move(d));
                }
                target.WriteItem(record, std::move(data));
            }
        }
    }
    ASSERT_TRUE(target.OpenFolder({alice, "Contacts"}, 3));
    for (const auto& p : SampleMailbox().contacts)
        if (p.account == alice) target.WriteItem(ParseOne(OlmBuilder::ContactXml(p.spec)), {});
    for (const auto& p : SampleMailbox().groups)
        if (p.account == alice) target.WriteItem(ParseOne(OlmBuilder::GroupXml(p.spec)), {});
    ASSERT_TRUE(target.OpenFolder({alice, "Calendar"}, 2));
    // Events with attachments are left out because this call hands over no attachment data.
    for (const auto& p : SampleMailbox().events)
        if (p.account == alice && p.spec.attachments.empty())
            target.WriteItem(ParseOne(OlmBuilder::EventXml(p.spec, {})), {});
    ASSERT_TRUE(target.OpenFolder({alice, "Tasks"}, 6));
    for (const auto& p : SampleMailbox().tasks)
        if (p.account == alice) target.WriteItem(ParseOne(OlmBuilder::TaskXml(p.spec)), {});
    ASSERT_TRUE(target.OpenFolder({alice, "Notes"}, 5));
    for (const auto& p : SampleMailbox().notes)
        if (p.account == alice) target.WriteItem(ParseOne(OlmBuilder::NoteXml(p.spec)), {});
}

class M365TargetTest : public ::testing::Test {
protected:
    // Each call gives a new component on the same server and journal, so a later pass meets what
    // an earlier one left there. A failed sign-in is reported, but the component is still
    // returned.
    std::unique_ptr<M365Component> Connected()
    {
        auto c = std::make_unique<M365Component>(server.Settings(journal.Path()));
        EXPECT_EQ(c->Connect(testing::kUser, testing::kTenant, testing::kClientId, SecretText(server.Secret())),
                  kM365ConnectedText);
        return c;
    }
    // As fixture members, these two outlive the components and targets, which the tests hold as
    // local variables.
    TempFolder journal;
    FakeGraph server;
};

TEST_F(M365TargetTest, APassPutsEveryItemInItsPlaceAndARerunSkipsThemAll)
{
    const std::string alice = SampleMailbox().accounts.front();
    std::uint64_t expected = 0;
    LogReport log;
    {
        // The block ends the first target and component before the rerun, so only the server's
        // mailbox and the journal carry over to the second pass.
        auto component = Connected();
        M365SaveTarget target(*component, log);
        FeedAlice(target, 2);
        // The target's own count serves as the yardstick: the upload count, the server's tables
        // and the log rows must all agree with it.
        expected = target.ItemsWritten();
        const M365SaveCounts counts = target.Finish();
        EXPECT_EQ(counts.uploaded, expected);
        EXPECT_EQ(counts.failed, 0u);
    }
    json box = server.Mailbox();
    std::size_t stored = 0;
    for (const char* table : {"messages", "contacts", "events", "tasks"}) stored += box[table].size();
    EXPECT_EQ(stored, expected) << "the duplicated mail is kept twice, as the archive has it twice";

    // Folders: the mailbox's folder holds the mail folders and the notes; contacts, calendar
    // and tasks go to the mailbox's own ones.
    std::set<std::string> folderNames;
    for (const auto& [id, f] : box["folders"].items()) folderNames.insert(f["displayName"]);
    EXPECT_TRUE(folderNames.count(alice));
    EXPECT_TRUE(folderNames.count("Notes"));
    // Contacts were stored, but in the mailbox's own contacts folder, so no further contact folder
    // may have been made.
    EXPECT_TRUE(box["contactFolders"].empty());

    int converted = 0, notes = 0, groups = 0;
    for (const LogHeader& row : log.Rows()) {
        EXPECT_EQ(row.status.rfind("Failed", 0), std::string::npos) << row.description << ": " << row.status;
        // The comparison gives 0 or 1, so adding it counts the matching rows. The total below must
        // equal the number of items, which leaves none without its row.
        converted += row.status.rfind("Converted", 0) == 0;
        notes += row.itemType == "Note" && row.status == "Converted (as a mail in " + alice + "\\Notes)";
        groups +=
            row.itemType == "Contact Group" && row.status.find("as a contact whose notes list") != std::string::npos;
    }
    EXPECT_EQ(converted, static_cast<int>(expected));
    EXPECT_GT(notes, 0);
    EXPECT_EQ(groups, 1);

    // The same pass again: nothing is sent, each item is reported as already there.
    LogReport again;
    auto component = Connected();
    M365SaveTarget second(*component, again);
    // Cleared after the sign-in and before the second pass, so the requests examined below belong
    // to that pass alone.
    server.ResetRequests();
    // The number of copies must be the same as in the first pass; a further copy would be new to
    // the mailbox and would be uploaded.
    FeedAlice(second, 2);
    const M365SaveCounts counts = second.Finish();
    EXPECT_EQ(counts.alreadyPresent, expected);
    EXPECT_EQ(counts.uploaded, 0u);
    // 201 is HTTP's Created. Other POST requests may occur; what must not happen is that one of
    // them creates something.
    for (const json& r : server.Requests()) EXPECT_EQ(r["method"] == "POST" && r["answer"] == 201, false) << r["path"];
    int skipped = 0;
    for (const LogHeader& row : again.Rows()) skipped += row.status == "Skipped: already in the mailbox";
    EXPECT_EQ(skipped, static_cast<int>(expected));
}

TEST_F(M365TargetTest, ARefusedItemIsLoggedAndThePassGoesOnAndTheSignInIsRenewedEverySixthItemWhenDue)
{
    // Has to come before Connected(), since the first token is issued there.
    server.Config({{"tokenLifetime", 2}});
    LogReport log;
    auto component = Connected();
    M365SaveTarget target(*component, log);
    // Set after the sign-in and limited to one use, so exactly one message upload is refused and
    // the other eleven can go through.
    server.Fault({{{"method", "POST"}, {"path", "/mailFolders/.*/messages$"}, {"status", 400}, {"times", 1}}});
    ASSERT_TRUE(target.BeginMailbox("Box"));
    ASSERT_TRUE(target.OpenFolder({"Box", "Inbox"}, 1));
    for (int i = 0; i < 12; ++i) {
        target.WriteItem(PlainMail("Mail " + std::to_string(i)), {});
        // The pause follows the sixth item, where the renewal check falls due, and lets the
        // short-lived sign-in age before the remaining six are handed over.
        if (i == 5) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    const M365SaveCounts counts = target.Finish();
    EXPECT_EQ(counts.failed, 1u);
    EXPECT_EQ(counts.uploaded, 11u);
    int failedRows = 0;
    for (const LogHeader& row : log.Rows())
        if (row.status.rfind("Failed: ", 0) == 0) {
            ++failedRows;
            EXPECT_EQ(row.status, "Failed: HTTP 400 BadRequest: injected") << "the reason as the service gave it";
        }
    EXPECT_EQ(failedRows, 1);
    // One request is the sign-in itself, so a second proves a renewal. The upper end is left open
    // because it depends on timing.
    EXPECT_GE(server.RequestsTo("POST", "/oauth2/v2.0/token$").size(), 2u);
    // Not a single 401 may occur: the renewal has to come before the service rejects the old
    // token, not as a reaction to it.
    for (const json& r : server.Requests()) EXPECT_NE(r["answer"], 401);
}

// The desktop program signs in before the job exists, so the job's stop flag reaches the
// component only with the target: raising it ends the queued items, and once the target is
// gone the component no longer follows that flag.
TEST_F(M365TargetTest, TheJobsStopFlagEndsQueuedItemsAndIsLeftWithTheTarget)
{
    // Slow answers keep items waiting in the queue, so some are still unsent when the flag goes
    // up.
    server.Config({{"latencyMs", 150}});
    auto component = Connected();
    // The target is given the flag's address, so the flag is declared outside the block and
    // outlives it.
    std::atomic<bool> stop{false};
    LogReport log;
    M365SaveCounts counts;
    {
        M365SaveTarget target(*component, log, &stop);
        ASSERT_TRUE(target.BeginMailbox("Box"));
        ASSERT_TRUE(target.OpenFolder({"Box", "Inbox"}, 1));
        for (int i = 0; i < 24; ++i) {
            target.WriteItem(PlainMail("Mail " + std::to_string(i)), {});
            // Raised after the ninth item, while the other fifteen are still handed over; those
            // must be accounted for as well.
            if (i == 8) stop = true;
        }
        counts = target.Finish();
    }
    // How many items get through depends on timing, so only a lower bound is checked. The sum that
    // follows is exact: each of the 24 ends in one of the three counts.
    EXPECT_GT(counts.stopped, 0u);
    EXPECT_EQ(counts.uploaded + counts.stopped + counts.failed, 24u);
    EXPECT_EQ(counts.failed, 0u);
    EXPECT_EQ(server.Mailbox()["messages"].size(), counts.uploaded);
    std::uint64_t stoppedRows = 0;
    for (const LogHeader& row : log.Rows()) stoppedRows += row.status == "Failed: stopped";
    EXPECT_EQ(stoppedRows, counts.stopped);

    // The flag is still raised, but a new target without it uploads normally.
    server.Config({{"latencyMs", 0}});
    LogReport again;
    // Uses the same component on purpose: had it kept following the raised flag, this upload would
    // be stopped as well.
    M365SaveTarget next(*component, again);
    ASSERT_TRUE(next.BeginMailbox("Box"));
    ASSERT_TRUE(next.OpenFolder({"Box", "Inbox"}, 1));
    next.WriteItem(PlainMail("After the stop"), {});
    EXPECT_EQ(next.Finish().uploaded, 1u);
}

// An item's attachments extracted to files are read while it is sent and deleted once it has
// ended, whichever way it ended.
TEST_F(M365TargetTest, AnItemsExtractedAttachmentFilesAreDeletedHoweverItEnds)
{
    // Each value names the point at which the item's way ends; the loop below brings it about by
    // injecting a fault, signing out or raising the flag at the matching step.
    enum class Ending { kUploaded, kRefusedByTheService, kFolderNotMade, kNotSignedIn, kStopped };
    const struct {
        const char* name;
        Ending ending;
        const char* status;
    } cases[] = {
        {"uploaded", Ending::kUploaded, "Converted"},
        {"refused by the service", Ending::kRefusedByTheService, "Failed: HTTP 400 BadRequest: injected"},
        {"its folder was not made", Ending::kFolderNotMade, "Failed: its folder could not be made in the mailbox"},
        {"not signed in", Ending::kNotSignedIn, "Failed: not signed in to Microsoft 365"},
        {"stopped", Ending::kStopped, "Failed: stopped"},
    };
    TempFolder scratch;
    const std::string bytes = "attachment bytes read from a scratch file\n";
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one server, so each gets its own mailbox folder, and subjects and file
        // names are numbered likewise.
        const std::string box = "Box " + std::to_string(++n);
        auto component = Connected();
        std::atomic<bool> stop{false};
        LogReport log;
        const std::filesystem::path file = scratch.Path() / ("a" + std::to_string(n));
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the target can read it.
        std::ofstream(file, std::ios::binary) << bytes;
        OlmItemRecord record = PlainMail("With a file " + std::to_string(n));
        ItemAttachmentData data;
        data.info.fileName = "notes.txt";
        data.info.contentType = "text/plain";
        data.file = file;
        // The record receives its copy of the info before data is moved into the attachment list;
        // after the move its contents could no longer be relied on.
        record.attachments.push_back(data.info);
        std::vector<ItemAttachmentData> attachments;
        attachments.push_back(std::move(data));
        {
            M365SaveTarget target(*component, log, &stop);
            ASSERT_TRUE(target.BeginMailbox(box));
            // Injected after BeginMailbox and before OpenFolder, so it hits the making of the
            // inner folder. Ten uses keep repeated attempts from succeeding.
            if (c.ending == Ending::kFolderNotMade)
                server.Fault({{{"method", "POST"}, {"path", "/childFolders$"}, {"status", 400}, {"times", 10}}});
            EXPECT_EQ(target.OpenFolder({box, "Inbox"}, 1), c.ending != Ending::kFolderNotMade);
            if (c.ending == Ending::kRefusedByTheService)
                server.Fault({{{"method", "POST"}, {"path", "/messages$"}, {"status", 400}, {"times", 1}}});
            // Signing out and stopping wait until the folder is open, so that it is the item that
            // fails and not the folder.
            if (c.ending == Ending::kNotSignedIn) component->Disconnect();
            if (c.ending == Ending::kStopped) stop = true;
            // Written even when OpenFolder returned false: the target must still take the item,
            // log it as failed and delete its file.
            target.WriteItem(record, std::move(attachments));
            target.Finish();
            // Checked while the target still exists, so the file must be gone by the end of
            // Finish() and not merely once the target is destroyed.
            EXPECT_FALSE(std::filesystem::exists(file));
        }
        const auto rows = log.Rows();
        ASSERT_FALSE(rows.empty());
        // Only the last row is compared, as it belongs to the item; rows logged before it do not
        // matter here.
        EXPECT_EQ(rows.back().status, c.status);
        if (c.ending == Ending::kUploaded) {
            // The file was still there when the item went up: its bytes arrived whole.
            std::size_t found = 0;
            // A named copy is needed because items() only refers to the json it is called on; a
            // temporary would be gone before the loop ran.
            json messages = server.Mailbox()["messages"];
            for (const auto& [id, m] : messages.items())
                for (const json& a : m["attachments"]) found += a["name"] == "notes.txt" && a["size"] == bytes.size();
            EXPECT_EQ(found, 1u);
        }
        // Unused repeats, such as the rest of the ten folder refusals, would otherwise hit the
        // next case.
        server.ClearFaults();
    }
}

}  // namespace
}  // namespace korvale
