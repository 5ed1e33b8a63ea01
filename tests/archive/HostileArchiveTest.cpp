// Archives built to mislead the reader: attachments of two accounts with one name, attachments
// named like item documents, entries hidden inside other entries, folders without entries,
// backslash names, decompression bombs, damaged CRCs and sizes, and memory running out.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>

#include "ArchiveTestSupport.h"
#include "archive/EntryStream.h"
#include "archive/HeaderStep.h"
#include "archive/OlmArchiveReader.h"
#include "fixtures/ChildProcess.h"
#include "items/ItemParser.h"

namespace korvale {
namespace {

using fixtures::AttachmentSpec;
using fixtures::EntryOptions;
using fixtures::MailSpec;
using fixtures::Method;
using fixtures::OlmBuilder;
using testing::ListOf;
using testing::RawScan;
using testing::RecordingEvents;
using testing::RunRawScan;
using testing::ScannedArchive;
using testing::Slurp;

const std::string kMsgDir = "Accounts/alice/com.microsoft.__Messages/";

void Put64(std::string& bytes, std::uint64_t at, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The attachments of the first mail of a folder, as the save road extracts them: file name -> bytes.
std::map<std::string, std::string> AttachmentsOf(ScannedArchive& s, const std::string& folderKey)
{
    std::map<std::string, std::string> out;
    const FolderItemList* list = ListOf(s.state, folderKey);
    EXPECT_NE(list, nullptr) << folderKey;
    if (!list || list->rows.empty()) return out;
    OlmArchiveReader reader(s.state);
    const auto bytes = reader.ReadItemBytes(list->rows[0]);
    EXPECT_TRUE(bytes);
    const auto records = ParseItemRecords(bytes.value_or(""));
    EXPECT_EQ(records.size(), 1u);
    if (records.empty()) return out;
    for (const auto& w :
         reader.ExtractAttachments(records[0].attachments, OlmArchiveReader::AttachTarget::Export, list->folderKey))
        out[w.fileName] = Slurp(w.path);
    return out;
}

TEST(HostileArchive, AnAttachmentIsFoundInItsOwnAccountOnly)
{
    // Three accounts store an attachment entry of the same file name; a fourth names it with a
    // URL that is no entry and has none of its own.
    const std::string entry = "<att00001_report.txt@host.invalid>";
    OlmBuilder b;
    for (const std::string account : {"alice", "bob"}) {
        MailSpec mail;
        mail.subject = account + "'s mail";
        mail.attachments = {
            AttachmentSpec{.fileName = "report.txt", .bytes = account + "'s report", .entryFileName = entry}};
        b.AddMail(account, "Inbox", mail);
    }
    // dave's URL differs from the entry's name: the short key finds dave's own entry.
    MailSpec dave;
    dave.subject = "dave's mail";
    dave.attachments = {AttachmentSpec{
        .fileName = "report.txt", .bytes = "dave's report", .entryFileName = entry, .url = "elsewhere/" + entry}};
    b.AddMail("dave", "Inbox", dave);
    MailSpec carol;
    carol.subject = "carol's mail";
    carol.attachments = {AttachmentSpec{.fileName = "report.txt",
                                        .bytes = "",
                                        .entryFileName = entry,
                                        .url = "Accounts/carol/com.microsoft.__Attachments/" + entry,
                                        .writeEntry = false}};
    b.AddMail("carol", "Inbox", carol);
    ScannedArchive s(b);
    EXPECT_EQ(s.state.m_mapAttachments.size(), 3u);

    EXPECT_EQ(AttachmentsOf(s, "alice/Inbox"), (std::map<std::string, std::string>{{"report.txt", "alice's report"}}));
    EXPECT_EQ(AttachmentsOf(s, "bob/Inbox"), (std::map<std::string, std::string>{{"report.txt", "bob's report"}}));
    EXPECT_EQ(AttachmentsOf(s, "dave/Inbox"), (std::map<std::string, std::string>{{"report.txt", "dave's report"}}));
    EXPECT_TRUE(AttachmentsOf(s, "carol/Inbox").empty());  // never another account's file
}

TEST(HostileArchive, EntriesInTheAttachmentsFolderAreAttachmentsWhateverTheirName)
{
    const std::vector<std::string> names = {"message_log.txt", "Contacts.xml",  "Team Calendar.xml",
                                            "Notes.xml",       "Tasks.xml.bak", "Groups.xml"};
    OlmBuilder b;
    MailSpec mail;
    mail.subject = "logs and lists";
    for (const auto& name : names)
        mail.attachments.push_back(
            AttachmentSpec{.fileName = name, .bytes = "bytes of " + name, .entryFileName = name});
    b.AddMail("alice", "Inbox", mail);
    ScannedArchive s(b);
    EXPECT_EQ(s.state.m_nSkippedEntries, 0u);
    EXPECT_EQ(s.state.m_mapAttachments.size(), names.size());
    EXPECT_TRUE(s.state.m_arrContactItems.empty());
    EXPECT_TRUE(s.state.m_arrCalendarItems.empty());
    EXPECT_TRUE(s.state.m_arrNoteItems.empty());
    EXPECT_TRUE(s.state.m_arrTaskItems.empty());
    for (const auto& record : s.state.m_arrFolderRecords) EXPECT_NE(record.displayName, "com.microsoft.__Attachments");
    const auto found = AttachmentsOf(s, "alice/Inbox");
    ASSERT_EQ(found.size(), names.size());
    for (const auto& name : names) EXPECT_EQ(found.at(AttachmentFileName(name, "")), "bytes of " + name) << name;
}

std::vector<std::string> SubjectsOf(RawScan& scan, ByteSource& source)
{
    std::vector<std::string> out;
    EntryReader reader(source);
    for (const auto& [key, r] : scan.catalogue) {
        const auto bytes = reader.ReadItem(r.location, r.size);
        const auto records = ParseItemRecords(bytes.value_or(""));
        out.push_back(records.empty() ? "?" : records[0].message.subject);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(HostileArchive, AnEntryHiddenInsideAnotherIsFoundThroughTheCentralDirectory)
{
    OlmBuilder b;
    b.AddDirectoryTree(kMsgDir + "Inbox");
    const std::string firstName = kMsgDir + "Inbox/message_00001.xml";
    const auto& first = b.AddFile(firstName, OlmBuilder::MailXml(MailSpec{.subject = "first"}, {}));
    const std::uint64_t firstHeader = first.headerOffset;
    const std::uint64_t firstData = first.dataOffset;
    b.AddFile(kMsgDir + "Inbox/message_00002.xml", OlmBuilder::MailXml(MailSpec{.subject = "hidden"}, {}));
    const auto& third =
        b.AddFile(kMsgDir + "Inbox/message_00003.xml", OlmBuilder::MailXml(MailSpec{.subject = "third"}, {}));
    const std::uint64_t thirdHeader = third.headerOffset;
    std::string archive = b.Finish();
    // The first entry's local sizes now cover the second entry's header and data.
    const std::uint64_t covering = thirdHeader - firstData;
    Put64(archive, firstData - 16, covering);
    Put64(archive, firstData - 8, covering);
    MemoryByteSource source(archive);
    {
        RawScan scan;
        ScanOptions walkOnly;
        walkOnly.useCentralDirectory = false;
        RunRawScan(scan, source, walkOnly);
        const auto subjects = SubjectsOf(scan, source);
        EXPECT_EQ(std::count(subjects.begin(), subjects.end(), "hidden"), 0);  // the fault: a mail gone
    }
    {
        // The central directory's sizes end the first entry where it really ends.
        RawScan scan;
        RecordingEvents events;
        RunRawScan(scan, source, {}, events);
        EXPECT_EQ(SubjectsOf(scan, source), (std::vector<std::string>{"first", "hidden", "third"}));
        EXPECT_EQ(scan.stats.recovered, 0u);
        ASSERT_EQ(events.skipped.size(), 1u);  // reported as damage all the same
        EXPECT_NE(events.skipped[0].find("the central directory's are used"), std::string::npos) << events.skipped[0];
    }
    // The directory agrees with the covering sizes: the hidden entry is read where the
    // directory says it is, and the overlap is reported.
    std::string overlapping = archive;
    const std::uint64_t centralName = overlapping.find(firstName, firstData);
    ASSERT_NE(centralName, std::string::npos);
    Put64(overlapping, centralName + firstName.size() + 4, covering);
    Put64(overlapping, centralName + firstName.size() + 12, covering);
    MemoryByteSource overlappingSource(overlapping);
    RawScan scan;
    RecordingEvents events;
    RunRawScan(scan, overlappingSource, {}, events);
    const auto subjects = SubjectsOf(scan, overlappingSource);
    EXPECT_EQ(std::count(subjects.begin(), subjects.end(), "hidden"), 1);
    EXPECT_EQ(std::count(subjects.begin(), subjects.end(), "third"), 1);
    EXPECT_EQ(scan.stats.recovered, 1u);
    // The overlap is reported as damage, so a run over this archive does not claim success.
    EXPECT_EQ(scan.state.m_nSkippedEntries, 1u);
    ASSERT_EQ(events.skipped.size(), 1u);
    EXPECT_NE(events.skipped[0].find("message_00002.xml"), std::string::npos);
    EXPECT_NE(events.skipped[0].find("inside the data of the entry at offset " + std::to_string(firstHeader)),
              std::string::npos)
        << events.skipped[0];
    EXPECT_NE(events.skipped[0].find("overlapping"), std::string::npos);

    // A central directory that names an entry where there is none: that entry is reported lost.
    OlmBuilder::Corrupt(overlapping, thirdHeader, "XXXX");
    MemoryByteSource damagedSource(overlapping);
    RawScan damaged;
    RunRawScan(damaged, damagedSource);
    EXPECT_EQ(damaged.stats.recovered, 1u);
    EXPECT_EQ(damaged.state.m_nSkippedEntries, 2u);
    EXPECT_NE(damaged.state.m_arrSkippedEntries.back().find("no matching local header"), std::string::npos);
}

TEST(HostileArchive, FoldersWithoutEntriesAndBackslashNamesKeepTheirMails)
{
    OlmBuilder b;
    // No directory entries at all for these two.
    b.AddFile(kMsgDir + "Orphan/Deeper/message_00001.xml", OlmBuilder::MailXml(MailSpec{.subject = "orphan"}, {}));
    const std::string att = "Accounts\\bob\\com.microsoft.__Attachments\\<att1_notes.txt@host>";
    b.AddFile(att, "bob's notes");
    MailSpec bob;
    bob.subject = "windows names";
    bob.attachments = {
        AttachmentSpec{.fileName = "notes.txt", .entryFileName = "unused", .url = att, .writeEntry = false}};
    b.AddFile("Accounts\\bob\\com.microsoft.__Messages\\Inbox\\message_00001.xml", OlmBuilder::MailXml(bob, {att}));
    ScannedArchive s(b);
    EXPECT_EQ(s.state.m_nSkippedEntries, 0u);
    const FolderItemList* orphan = ListOf(s.state, "alice/Orphan/Deeper");
    ASSERT_NE(orphan, nullptr);
    ASSERT_EQ(orphan->rows.size(), 1u);
    EXPECT_EQ(orphan->rows[0].title, "orphan");
    EXPECT_NE(testing::NodeOf(s.state, "alice/Orphan"), kNoNode);
    const FolderItemList* inbox = ListOf(s.state, "bob/Inbox");
    ASSERT_NE(inbox, nullptr);
    ASSERT_EQ(inbox->rows.size(), 1u);
    EXPECT_EQ(AttachmentsOf(s, "bob/Inbox"), (std::map<std::string, std::string>{{"notes.txt", "bob's notes"}}));
}

// Contacts that deflate to next to nothing: a few KiB stored, megabytes inflated.
std::string ContactBomb(std::size_t contacts)
{
    std::vector<std::string> items(
        contacts, OlmBuilder::ContactXml(fixtures::ContactSpec{.displayName = "Same Person", .firstName = "Same"}));
    return OlmBuilder::AggregateXml("contacts", items);
}

TEST(HostileArchive, EntriesBeyondTheInflateLimitsAreRefusedAndReported)
{
    const std::string bomb = ContactBomb(20000);
    ASSERT_GT(bomb.size(), 2u << 20);
    OlmBuilder b;
    b.AddDirectoryTree("Accounts/alice/Contacts");
    const auto& info = b.AddFile("Accounts/alice/Contacts/Contacts.xml", bomb, Method::Deflate);
    ASSERT_GT(info.uncompressedSize / info.compressedSize, 100u);
    b.AddMail("alice", "Inbox", MailSpec{.subject = "still here", .plainBody = std::string(5000, 'x')});
    const std::string archive = b.Finish();
    MemoryByteSource source(archive);

    RawScan refused;
    RecordingEvents events;
    RunRawScan(refused, source, {}, events);
    EXPECT_EQ(refused.stats.refused, 1u);
    EXPECT_EQ(refused.state.m_nSkippedEntries, 1u);
    ASSERT_EQ(events.skipped.size(), 1u);
    EXPECT_NE(events.skipped[0].find("Contacts.xml"), std::string::npos);
    EXPECT_NE(events.skipped[0].find("more than 100 times"), std::string::npos) << events.skipped[0];
    EXPECT_EQ(refused.catalogue.count("alice/Contacts"), 0u);
    EXPECT_LT(refused.stats.bytesRead, archive.size());  // the bomb is never inflated
    EXPECT_EQ(refused.catalogue.count("alice/Inbox"), 1u);

    // Both bounds are settings: a higher ratio lets the document through, a small absolute cap
    // refuses even a stored mail.
    ScanOptions lenient;
    lenient.limits.maxInflateRatio = 10000;
    RawScan allowed;
    RunRawScan(allowed, source, lenient);
    EXPECT_EQ(allowed.stats.refused, 0u);
    EXPECT_EQ(allowed.catalogue.count("alice/Contacts"), 20000u);

    ScanOptions strict;
    strict.limits.maxEntryBytes = 4000;
    RawScan capped;
    RunRawScan(capped, source, strict);
    EXPECT_EQ(capped.stats.refused, 2u);
    EXPECT_EQ(capped.catalogue.count("alice/Inbox"), 0u);
    EXPECT_NE(capped.state.m_arrSkippedEntries.back().find("limit of 4000 bytes"), std::string::npos);
}

TEST(HostileArchive, DamagedDataIsReportedNotConverted)
{
    OlmBuilder b;
    b.AddMailFolder("alice", "Inbox");
    const std::string good = OlmBuilder::MailXml(MailSpec{.subject = "good"}, {});
    b.AddFile(kMsgDir + "Inbox/message_00001.xml", good);
    EntryOptions badCrc;
    badCrc.crcOverride = 0x12345678;
    b.AddFile(kMsgDir + "Inbox/message_00002.xml", OlmBuilder::MailXml(MailSpec{.subject = "bad crc"}, {}), badCrc);
    // Declares fewer bytes than its deflate stream gives.
    EntryOptions longer;
    longer.method = Method::Deflate;
    const std::string longMail =
        OlmBuilder::MailXml(MailSpec{.subject = "too long", .plainBody = std::string(3000, 'l')}, {});
    longer.localSizeOverride = longMail.size() - 100;
    longer.omitFromCentralDirectory = true;  // no second source for the size
    b.AddFile(kMsgDir + "Inbox/message_00003.xml", longMail, longer);
    EntryOptions deflatedBadCrc = badCrc;
    deflatedBadCrc.method = Method::Deflate;
    b.AddFile(kMsgDir + "Inbox/message_00004.xml", OlmBuilder::MailXml(MailSpec{.subject = "bad crc, deflated"}, {}),
              deflatedBadCrc);
    ScannedArchive s(b);
    const FolderItemList* inbox = ListOf(s.state, "alice/Inbox");
    ASSERT_NE(inbox, nullptr);
    ASSERT_EQ(inbox->rows.size(), 1u);
    EXPECT_EQ(inbox->rows[0].title, "good");
    EXPECT_EQ(s.state.m_nSkippedEntries, 3u);
    const auto& lines = s.state.m_arrSkippedEntries;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("CRC-32"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("inflates past the entry's size"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("CRC-32"), std::string::npos) << lines[2];

    // An attachment whose CRC does not match is not extracted.
    OlmBuilder a;
    MailSpec mail;
    mail.subject = "attachment";
    const std::string url = "Accounts/alice/com.microsoft.__Attachments/<att1_x.bin@h>";
    mail.attachments = {
        AttachmentSpec{.fileName = "x.bin", .entryFileName = "unused", .url = url, .writeEntry = false}};
    a.AddFile(url, std::string(100000, 'a'), deflatedBadCrc);
    a.AddMail("alice", "Inbox", mail);
    ScannedArchive t(a);
    EXPECT_TRUE(AttachmentsOf(t, "alice/Inbox").empty());
}

TEST(HostileArchive, BodiesOfLargeMailsAreStreamedPastWhenListing)
{
    const std::string mail =
        "<emails><email><OPFMessageCopyBody>plain &lt;b&gt; text</OPFMessageCopyBody>"
        "<OPFMessageCopyBodyless>kept</OPFMessageCopyBodyless><OPFMessageCopyHTMLBody/>"
        "<OPFMessageCopyHTMLBody charset=\"x\">&lt;p&gt;</OPFMessageCopyHTMLBody>"
        "<OPFMessageCopySubject>subject</OPFMessageCopySubject></email></emails>";
    const std::string expected =
        "<emails><email><OPFMessageCopyBody></OPFMessageCopyBody>"
        "<OPFMessageCopyBodyless>kept</OPFMessageCopyBodyless><OPFMessageCopyHTMLBody/>"
        "<OPFMessageCopyHTMLBody charset=\"x\"></OPFMessageCopyHTMLBody>"
        "<OPFMessageCopySubject>subject</OPFMessageCopySubject></email></emails>";
    // Every piece length puts tags and end tags across the boundaries.
    for (std::size_t piece = 1; piece <= mail.size(); ++piece) {
        BodylessCopy copy;
        for (std::size_t at = 0; at < mail.size(); at += piece)
            copy.Feed(mail.data() + at, std::min(piece, mail.size() - at));
        ASSERT_EQ(copy.Finish(), expected) << "pieces of " << piece;
    }
}

// Scans the archive in a child process whose address space is limited to what it holds now
// plus `headroom` bytes; returns "rows <n> skipped <n>" for alice/Inbox and the damage lines.
std::string ScanUnderMemoryLimit(const std::filesystem::path& path, std::size_t headroom)
{
    const auto result = fixtures::RunInChild([&] {
        long pages = 0;
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + headroom;
        const rlimit rl{limit, limit};
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &rl) != 0) return std::string("no limit");
        MainFrameState state;
        state.m_strOlmPath = path.string();
        ScanOptions options;
        options.limits.maxInflateRatio = 0;
        ScanReport report;
        RunScanJob(state, NullJobEvents(), &report, options);
        const FolderItemList* inbox = ListOf(state, "alice/Inbox");
        std::string text = "rows " + std::to_string(inbox ? inbox->rows.size() : 0) + " skipped " +
                           std::to_string(state.m_nSkippedEntries);
        for (const auto& line : state.m_arrSkippedEntries) text += "\n" + line;
        return text;
    });
    EXPECT_EQ(result.status, 0) << result.text;
    return result.text;
}

TEST(HostileArchive, MemoryRunsOutOnlyForWhatMustBeHeldAndThatIsReported)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit cannot be set under AddressSanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "an address-space limit cannot be set under AddressSanitizer";
#endif
#endif
    // Two deflated mails of 64 MiB each, far more than the 16 MiB the scan may take besides
    // what it holds: one in its body, which listing streams past; one in an element the
    // listing must read.
    testing::TempDir dir;
    auto build = [&](const std::string& name, const std::string& open, const std::string& close) {
        OlmBuilder b;
        b.AddMailFolder("alice", "Inbox");
        b.AddMail("alice", "Inbox", MailSpec{.subject = "small"});
        std::string big = OlmBuilder::MailXml(MailSpec{.subject = "big"}, {});
        big.insert(big.find("</email>"), open + std::string(64u << 20, 'b') + close);
        b.AddFile(kMsgDir + "Inbox/message_00002.xml", big, Method::Deflate);
        b.WriteTo(dir.path / name);
        return dir.path / name;
    };
    const auto body = build("body.olm", "<OPFMessageCopyBody>", "</OPFMessageCopyBody>");
    const auto other = build("other.olm", "<OPFMessageCopyUnknown>", "</OPFMessageCopyUnknown>");

    const std::string listed = ScanUnderMemoryLimit(body, 16u << 20);
    ASSERT_NE(listed, "no limit");
    EXPECT_EQ(listed, "rows 2 skipped 0");
    const std::string lost = ScanUnderMemoryLimit(other, 16u << 20);
    EXPECT_EQ(lost.substr(0, lost.find('\n')), "rows 1 skipped 1") << lost;
    EXPECT_NE(lost.find("not enough memory"), std::string::npos) << lost;
}

}  // namespace
}  // namespace korvale
