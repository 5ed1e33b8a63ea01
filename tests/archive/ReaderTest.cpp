// The scan job end to end over fixture archives: header step rows and item lists, folder
// load messages, item reads, attachment extraction and the job outcomes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "ArchiveTestSupport.h"
#include "archive/OlmArchiveReader.h"
#include "base/WorkFolder.h"
#include "items/TextHelpers.h"

namespace korvale {
namespace {

using fixtures::AttachmentSpec;
using fixtures::MailSpec;
using fixtures::Method;
using fixtures::OlmBuilder;
using testing::ListOf;
using testing::NodeOf;
using testing::RecordingEvents;
using testing::ScannedArchive;
using testing::Slurp;
using testing::TempDir;

// One small archive holds items of several kinds and is scanned once. The checks then walk from
// the report to the folder lists, the per-kind item arrays, the tree and finally the messages
// sent. Nothing changes the state in between, so the references taken from it stay usable to the
// end.
TEST(ScanJob, HeaderStepFillsRowsAndItemLists)
{
    OlmBuilder b;
    MailSpec mail;
    mail.subject = "Quarterly report";
    mail.from = fixtures::Address{"Alice", "alice@example.com"};
    mail.to = {{"Bob", "bob@example.com"}};
    mail.sentTime = "2024-03-05T09:15:00";
    mail.priority = 2;
    mail.attachments = {AttachmentSpec{.fileName = "q.pdf", .extension = "pdf", .bytes = "PDFDATA"}};
    b.AddMail("alice", "Inbox", mail);
    // The subfolder needs a list of its own: the mail here must not add to the rows of
    // alice/Inbox, which is checked to hold exactly one.
    b.AddMail("alice", "Inbox/Projects", MailSpec{.subject = "Nested"});
    b.AddContact("alice", fixtures::ContactSpec{.displayName = "Carol"});
    b.AddContact("alice", fixtures::ContactSpec{.displayName = "Dave"});
    b.AddEvent("alice",
               fixtures::EventSpec{
                   .summary = "Standup", .startTime = "2024-03-05T09:00:00", .endTime = "2024-03-05T09:15:00"});
    b.AddNote("Local", fixtures::NoteSpec{.title = "Shopping", .text = "milk"});
    ScannedArchive s(b);

    EXPECT_EQ(s.outcome, ScanOutcome::MailboxFound);
    EXPECT_EQ(s.report.scan.skipped, 0u);
    const FolderItemList* inbox = ListOf(s.state, "alice/Inbox");
    ASSERT_NE(inbox, nullptr);
    ASSERT_EQ(inbox->rows.size(), 1u);
    // This refers into the state's list and is used again further down to read the item's bytes,
    // so the list must not be changed or rebuilt before then.
    const auto& row = inbox->rows[0];
    EXPECT_EQ(row.title, "Quarterly report");
    // Only the address is searched for, which leaves the way name and address are joined in the
    // row open.
    EXPECT_NE(row.from.find("alice@example.com"), std::string::npos);
    EXPECT_NE(row.to.find("bob@example.com"), std::string::npos);
    EXPECT_EQ(row.hasAttachments, 1);
    EXPECT_EQ(row.attachmentNames, "q.pdf");
    EXPECT_EQ(row.attachmentCount, 1);
    EXPECT_EQ(row.priority, 2);
    EXPECT_EQ(inbox->folderName, "Inbox");

    ASSERT_NE(ListOf(s.state, "alice/Inbox/Projects"), nullptr);
    const FolderItemList* contacts = ListOf(s.state, "alice/Contacts");
    ASSERT_NE(contacts, nullptr);
    EXPECT_EQ(contacts->rows.size(), 2u);
    // Rows keep the order in which the items were added: Carol is row 0 and Dave row 1.
    EXPECT_EQ(contacts->rows[1].title, "Dave");
    EXPECT_TRUE(contacts->rows[1].from.empty());  // no mail header fields on other kinds
    ASSERT_EQ(s.state.m_arrContactItems.size(), 2u);
    // On an item, folderName holds the whole key, while the folderName of a list, checked above
    // for Inbox, is just its last part.
    EXPECT_EQ(s.state.m_arrContactItems[0].folderName, "alice/Contacts");
    ASSERT_EQ(s.state.m_arrCalendarItems.size(), 1u);
    EXPECT_EQ(s.state.m_arrCalendarItems[0].subject, "Standup");
    ASSERT_EQ(s.state.m_arrNoteItems.size(), 1u);
    EXPECT_EQ(s.state.m_arrNoteItems[0].folderName, "Local/Notes");
    EXPECT_EQ(s.state.m_tree.Node(NodeOf(s.state, "Local/Notes")).kind, kFolderNotes);

    // The row's bytes read back as the mail document.
    OlmArchiveReader reader(s.state);
    // The reader is new and gets nothing but the scanned state, so the row and that state together
    // must be enough to find the item in the archive again.
    const auto bytes = reader.ReadItemBytes(row);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_NE(bytes->find("Quarterly report"), std::string::npos);

    // Outcome sequence: three phases, then 1039 and 1540.
    EXPECT_EQ(s.events.Count(kMsgProgressPhase), 3);
    EXPECT_EQ(s.events.Count(kMsgScanOutcome), 1);
    // The refresh has to be the last message of the job, which also places the single outcome
    // message before it.
    EXPECT_EQ(s.events.messages.back(), kMsgRefreshAfterScan);
    EXPECT_EQ(s.events.Count(kMsgSelectFirstNode), 0);  // there is an Inbox
    EXPECT_EQ(s.state.m_strValidity, "Valid File");
}

// Two loads run on one scanned state: a mail folder, which announces a count and then its rows,
// and a contacts folder, which answers with a single message and no mail rows.
TEST(ScanJob, FolderLoadSendsCountThenRows)
{
    OlmBuilder b;
    const std::string longFrom(300, 'f');
    const std::string longTitle(300, 't');
    // Every mail has a 300-character sender and only number 7 a title of that length, so row 7
    // shows both treatments side by side: the sender cut to 250, the title left at 300.
    for (int i = 0; i < 300; ++i)
        b.AddMail(
            "alice", "Archive",
            MailSpec{.subject = i == 7 ? longTitle : "m" + std::to_string(i), .from = fixtures::Address{longFrom, ""}});
    b.AddContact("alice", fixtures::ContactSpec{.displayName = "Carol"});
    ScannedArchive s(b);
    // No Inbox or Sent Mail: the first node below the root is to be selected.
    EXPECT_EQ(s.events.Count(kMsgSelectFirstNode), 1);
    EXPECT_EQ(s.state.m_tree.FirstNodeBelowRoot(), NodeOf(s.state, "alice"));

    OlmArchiveReader reader(s.state, s.events);
    // The scan reported to the same recorder, so its messages are dropped here; otherwise front()
    // below would see the scan's first message. The counts and row indexes are not cleared, so
    // comparing them exactly also shows that the scan added none.
    s.events.messages.clear();
    reader.LoadFolderItems(NodeOf(s.state, "alice/Archive"));
    ASSERT_EQ(s.events.counts, std::vector<int>{300});
    ASSERT_EQ(s.events.rowIndexes.size(), 300u);
    // Row messages must come in ascending order without gaps or repeats, index i as the i-th
    // message.
    for (std::size_t i = 0; i < 300; ++i) ASSERT_EQ(s.events.rowIndexes[i], i);
    EXPECT_EQ(s.events.messages.front(), kMsgItemsCleared);
    EXPECT_EQ(s.events.messages.back(), kMsgItemCountText);
    ASSERT_EQ(s.state.m_arrShownHeaders.size(), 300u);
    EXPECT_EQ(s.state.m_arrShownHeaders[7].title, longTitle);             // titles stay whole
    EXPECT_EQ(s.state.m_arrShownHeaders[7].from, std::string(250, 'f'));  // from is cut to 250

    // Cleared again because the first load left its mail row messages here, and the check for zero
    // of them is about the contacts folder alone.
    s.events.messages.clear();
    reader.LoadFolderItems(NodeOf(s.state, "alice/Contacts"));
    EXPECT_EQ(s.events.Count(kMsgContactsLoaded), 1);
    EXPECT_EQ(s.events.Count(kMsgMailRow), 0);
}

TEST(ScanJob, OutcomesForMissingFileAndStop)
{
    {
        MainFrameState state;
        state.m_strOlmPath = "/nonexistent/box.olm";
        RecordingEvents events;
        ScanReport report;
        // A file that cannot be opened ends the job before its first phase message, yet the report
        // carries an error text and the state is still marked and given its root node.
        EXPECT_EQ(RunScanJob(state, events, &report), ScanOutcome::NothingFound);
        EXPECT_FALSE(report.opened);
        EXPECT_FALSE(report.error.empty());
        EXPECT_EQ(events.Count(kMsgProgressPhase), 0);
        EXPECT_EQ(state.m_strValidity, "Invalid File");
        EXPECT_EQ(state.m_tree.Size(), 1u);  // the root node the job creates
    }
    {
        OlmBuilder b;
        for (int i = 0; i < 50; ++i) b.AddMail("alice", "Inbox", MailSpec{.subject = "m"});
        TempDir dir;
        const auto path = dir.path / "box.olm";
        b.WriteTo(path);
        MainFrameState state;
        state.m_strOlmPath = path.string();
        RecordingEvents events;
        // The recorder works on the state's own stop flag, so the stop comes from within the job's
        // event calls and needs no second thread or timing. Both fields must be set before the job
        // starts.
        events.stopFlag = &state.m_bStop;
        events.stopAfterSteps = 3;
        EXPECT_EQ(RunScanJob(state, events), ScanOutcome::Aborted);
        EXPECT_FALSE(state.m_bStop);  // cleared at the end of the job
    }
}

TEST(Extraction, AttachmentsGoInsideTheirFolder)
{
    OlmBuilder b;
    MailSpec mail;
    mail.subject = "with files";
    // The second attachment is compressed from 100000 equal characters, so writing out its archive
    // bytes without inflating them could not match the expected content.
    mail.attachments = {
        AttachmentSpec{.fileName = "a.txt", .extension = "txt", .bytes = "stored bytes"},
        AttachmentSpec{
            .fileName = "b.txt", .extension = "txt", .bytes = std::string(100000, 'z'), .method = Method::Deflate}};
    b.AddMail("alice", "Inbox", mail);
    ScannedArchive s(b);
    ASSERT_EQ(s.state.m_mapAttachments.size(), 2u);
    std::vector<std::string> paths;
    // The checks below take paths[0] for a.txt and paths[1] for b.txt, so they rely on the map
    // being walked in that order.
    for (const auto& [path, entry] : s.state.m_mapAttachments) paths.push_back(path);

    // A short key of exactly 10 characters is never looked up.
    s.state.m_mapAttachmentKeys["alice/0123456789"] = &s.state.m_mapAttachments[paths[0]];
    std::vector<AttachmentInfo> list(5);
    // A name that climbs two folders up. Its result is written[0], whose parent is the folder all
    // others are compared with and which must be called SaveAttach.
    list[0].fileName = "../../escape.txt";
    list[0].url = paths[0];
    list[1].fileName = "same.txt";
    list[1].url = paths[0];
    list[2].fileName = "same.txt";
    list[2].url = paths[1];
    list[3].fileName = "short.txt";
    // With no url set, the key is the only way to the entry. It is present in the key map above,
    // so the missing result comes from the key's length and not from a failed lookup.
    list[3].entryKey = "0123456789";
    list[4].fileName = "missing.txt";
    list[4].url = "Accounts/alice/com.microsoft.__Attachments/not-in-the-index-at-all";
    list[4].entryKey = "not-in-the-index-at-all";

    OlmArchiveReader reader(s.state);
    const auto written = reader.ExtractAttachments(list, OlmArchiveReader::AttachTarget::Export, "alice/Inbox");
    // Five requests give three results: the short key and the unknown entry drop out without
    // ending the run, and the two requests named same.txt each keep a result although they share
    // one path.
    ASSERT_EQ(written.size(), 3u);
    const auto folder = written[0].path.parent_path();
    EXPECT_EQ(folder.filename(), "SaveAttach");
    for (const auto& w : written) EXPECT_EQ(w.path.parent_path(), folder) << w.path;
    EXPECT_EQ(Slurp(written[0].path), "stored bytes");
    // The later attachment of the same name remains, inflated.
    EXPECT_EQ(written[1].path, written[2].path);
    EXPECT_EQ(Slurp(written[2].path), std::string(100000, 'z'));

#ifndef _WIN32
    // The private root is closed to other users (on Windows by its access list, checked with the folder).
    struct stat st {};
    const auto root = PrivateWorkRoot();
    ASSERT_TRUE(root) << root.Err().Text();
    ASSERT_EQ(::stat(root->c_str(), &st), 0);
    // The mask picks the permission bits of group and others: mode 0700 gives 0, while 0755 would
    // give 055 and fail.
    EXPECT_EQ(st.st_mode & 077, 0u);
#endif
    EntryExtractor::ClearFolder(folder);
    // The folder itself must survive the clearing, since is_empty throws for a path that does not
    // exist.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(Extraction, EmptyAndLongNamedAttachmentsAreNotLost)
{
    // An empty file has CRC 0 in its header, the mark of a directory entry; a name of 300
    // characters is more than a file system takes as one name.
    std::string cjk;
    // Each character takes three bytes in UTF-8, so 100 of them make 300 bytes, or 304 with the
    // extension. The limit counts bytes, so a name of few characters can exceed it too.
    for (int i = 0; i < 100; ++i) cjk += "\xE5\x90\x8D";  // 名
    const std::string names[] = {"empty.txt", std::string(300, 'a') + ".txt", cjk + ".pdf"};
    OlmBuilder b;
    MailSpec mail;
    mail.subject = "odd attachments";
    mail.attachments = {AttachmentSpec{.fileName = names[0], .extension = "txt", .bytes = ""},
                        AttachmentSpec{.fileName = names[1], .extension = "txt", .bytes = "long ascii"},
                        AttachmentSpec{.fileName = names[2], .extension = "pdf", .bytes = "long cjk"}};
    b.AddMail("alice", "Inbox", mail);
    ScannedArchive s(b);
    ASSERT_EQ(s.state.m_mapAttachments.size(), 3u);  // the empty one too, with size 0
    EXPECT_EQ(std::count_if(s.state.m_mapAttachments.begin(), s.state.m_mapAttachments.end(),
                            [](const auto& a) { return a.second.size == 0; }),
              1);

    const FolderItemList* inbox = ListOf(s.state, "alice/Inbox");
    ASSERT_NE(inbox, nullptr);
    ASSERT_EQ(inbox->rows.size(), 1u);
    OlmArchiveReader reader(s.state);
    const auto bytes = reader.ReadItemBytes(inbox->rows[0]);
    ASSERT_TRUE(bytes);
    const auto records = ParseItemRecords(*bytes);
    ASSERT_EQ(records.size(), 1u);
    // The requests come from the parsed mail document instead of being filled in by hand, so this
    // also covers the way from a mail's own attachment references to the indexed entries.
    const auto written =
        reader.ExtractAttachments(records[0].attachments, OlmArchiveReader::AttachTarget::Export, "alice/Inbox");
    ASSERT_EQ(written.size(), 3u);
    const std::string contents[] = {"", "long ascii", "long cjk"};
    for (std::size_t i = 0; i < 3; ++i) {
        // The result still reports the full original name; only the name on disk is shortened, and
        // the extension has to survive that.
        EXPECT_EQ(written[i].fileName, names[i]);
        EXPECT_EQ(Slurp(written[i].path), contents[i]) << names[i];
        EXPECT_LE(written[i].path.filename().string().size(), kMaxFileNameBytes);
        EXPECT_EQ(written[i].path.extension(), std::filesystem::path(names[i]).extension());
    }
    EntryExtractor::ClearFolder(written[0].path.parent_path());
}

TEST(Extraction, PreviewMailReadsBodyAndExtractsItsAttachments)
{
    OlmBuilder b;
    MailSpec mail;
    mail.subject = "preview me";
    mail.htmlBody = "<p>Hello</p>";
    mail.attachments = {AttachmentSpec{.fileName = "pic.png", .extension = "png", .bytes = "PNGDATA"}};
    b.AddMail("alice", "Inbox", mail);
    ScannedArchive s(b);
    const FolderItemList* inbox = ListOf(s.state, "alice/Inbox");
    ASSERT_NE(inbox, nullptr);
    OlmArchiveReader reader(s.state);
    // A single call reads the mail, fills the body and writes the attachments to disk. The at()
    // call throws on an empty list, so a failed scan cannot turn into an invalid access.
    const PreviewMail preview = reader.LoadPreviewMail(inbox->rows.at(0));
    ASSERT_TRUE(preview.loaded);
    EXPECT_NE(preview.body.m_strItemHtmlBody.find("Hello"), std::string::npos);
    ASSERT_EQ(preview.attachments.size(), 1u);
    EXPECT_EQ(Slurp(preview.attachments[0].path), "PNGDATA");
    // The state keeps a record of files extracted for a preview, here one for the one attachment.
    EXPECT_EQ(s.state.m_arrExtractedFiles.size(), 1u);
}

}  // namespace
}  // namespace korvale
