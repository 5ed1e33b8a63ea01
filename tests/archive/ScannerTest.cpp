// Raw scan: entry filing, window boundaries and fragmented reads, compression methods,
// damaged and truncated archives, progress and stop.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "ArchiveTestSupport.h"
#include "archive/EntryStream.h"
#include "archive/OlmKeys.h"

namespace korvale {
namespace {

using fixtures::EntryOptions;
using fixtures::Method;
using fixtures::OlmBuilder;
using testing::FragmentedSource;
using testing::RawScan;
using testing::RecordingEvents;
using testing::RunRawScan;

// Both prefixes end in a slash, so tests append a folder or file name directly. A document under
// kMsgDir + "Inbox/" is later looked up as "alice/Inbox": the catalogue key keeps the account and
// drops "Accounts/" and the com.microsoft part.
const std::string kMsgDir = "Accounts/alice/com.microsoft.__Messages/";
const std::string kAttDir = "Accounts/alice/com.microsoft.__Attachments/";

// Wraps each body in a start tag that carries an attribute, so the scanner has to recognise an
// item by more than the bare tag. The tests compare against this exact text, so a change to the
// attribute or the spacing here must be repeated in their expected strings.
std::string Aggregate(std::string_view root, std::string_view tag, const std::vector<std::string>& bodies)
{
    std::vector<std::string> items;
    for (const auto& b : bodies)
        items.push_back("<" + std::string(tag) + " xml:space=\"preserve\">" + b + "</" + std::string(tag) + ">");
    return OlmBuilder::AggregateXml(root, items);
}

// A small archive with every kind of entry, mixed stored and deflated.
std::string MixedArchive(Method method)
{
    // The given method goes to each file entry alike. Two calls with different methods therefore
    // give the same names and contents in the same order, which lets a test walk both scan results
    // side by side.
    OlmBuilder b;
    b.AddDirectoryTree(kMsgDir + "Inbox/Project");
    b.AddDirectoryTree(kAttDir);
    b.AddFile(kMsgDir + "Inbox/message_00001.xml", "<emails><email>one</email></emails>", method);
    b.AddFile(kMsgDir + "Inbox/Project/message_00001.xml", std::string(5000, 'x'), method);
    b.AddFile(kAttDir + "<att1_report.pdf@host>", std::string(3000, 'p'), method);
    // This name and the one before it share the text in front of the at sign and the ending
    // "ost>", the two pieces seen in the key "att1_report.pdfost>". The contents differ in length,
    // 3000 against 24 bytes, so a test can tell which entry a lookup found.
    b.AddFile(kAttDir + "<att1_report.pdf@other-host>", "second with the same key", method);
    b.AddFile(kAttDir + "<att2_empty.txt@host>", "", method);
    // Starts with a local header signature that no real header follows, so the scan must give it
    // up and search on. It ends in a bare "PK" directly before the next entry's own "PK", so a
    // half-matched signature must not swallow the real one.
    b.AddRaw("PK\x03\x04 junk between entries PK");
    b.AddFile("Accounts/alice/Contacts/Contacts.xml",
              Aggregate("contacts", "contact", {"<a>1</a>", "<a>2</a>", "<a>3</a>"}), method);
    b.AddFile("Accounts/alice/Notes/Notes.xml", Aggregate("notes", "note", {"n1"}), method);
    // A document without items: it adds nothing to the catalogue, yet its folder is still expected
    // among the implied ones.
    b.AddFile("Accounts/alice/Tasks/Tasks.xml", OlmBuilder::AggregateXml("tasks", {}), method);
    b.AddFile("Contacts.xml", Aggregate("contacts", "contact", {"top"}), method);  // name starts with it
    return b.Finish();
}

// What a scan found, in a comparable form: catalogue (key, kind, offset, size) and
// attachment index, plus the folder entries.
std::string Summary(const RawScan& scan)
{
    // Offsets and sizes are part of the text, so a scan that places an item one byte off no longer
    // compares equal. The bytes themselves are not read, which means the source is not needed
    // here.
    std::string out;
    for (const auto& [key, r] : scan.catalogue)
        out += key + " " + std::to_string(r.kind) + " " + std::to_string(r.dataOffset) + " " + std::to_string(r.size) +
               "\n";
    for (const auto& [path, a] : scan.state.m_mapAttachments)
        out += "att " + path + " " + std::to_string(a.dataOffset) + " " + std::to_string(a.size) + "\n";
    for (const auto& f : scan.state.m_arrFolderEntries) out += "dir " + f.path + "\n";
    return out;
}

// Each call makes its own reader, so no decompression position carries over from an earlier item.
// The check is an EXPECT because the ASSERT macros need a function returning void; a failed read
// is recorded and the caller goes on with an empty string.
std::string ItemText(ByteSource& source, const OlmEntryRecord& r)
{
    EntryReader reader(source);
    std::string error;
    auto bytes = reader.ReadItem(r.location, r.size, &error);
    EXPECT_TRUE(bytes.has_value()) << error;
    return bytes.value_or("");
}

TEST(Scanner, FilesEveryKindOfEntry)
{
    const std::string archive = MixedArchive(Method::Stored);
    MemoryByteSource source(archive);
    RawScan scan;
    RunRawScan(scan, source);
    // The planted junk signature must not be counted as a skipped entry.
    EXPECT_EQ(scan.stats.skipped, 0u);
    EXPECT_EQ(scan.state.m_nOlmFileSize, archive.size());

    ASSERT_EQ(scan.catalogue.count("alice/Inbox"), 1u);
    ASSERT_EQ(scan.catalogue.count("alice/Inbox/Project"), 1u);
    EXPECT_EQ(ItemText(source, scan.catalogue.find("alice/Inbox")->second), "<emails><email>one</email></emails>");

    // Aggregate items keep their start tag and end before the root end tag.
    auto contacts = scan.catalogue.equal_range("alice/Contacts");
    std::vector<std::string> texts;
    for (auto it = contacts.first; it != contacts.second; ++it) {
        EXPECT_EQ(it->second.kind, kEntryContact);
        texts.push_back(ItemText(source, it->second));
    }
    // Asserted, because the next lines index into the vector.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "<contact xml:space=\"preserve\"><a>1</a></contact>");
    EXPECT_EQ(texts[2], "<contact xml:space=\"preserve\"><a>3</a></contact>");
    ASSERT_EQ(scan.catalogue.count("alice/Notes"), 1u);
    EXPECT_EQ(ItemText(source, scan.catalogue.find("alice/Notes")->second), "<note xml:space=\"preserve\">n1</note>");
    EXPECT_EQ(scan.catalogue.count("alice/Tasks"), 0u);  // no item start tag
    EXPECT_EQ(scan.catalogue.count("/"), 0u);            // "Contacts.xml" at the start of the name

    // Every attachment is filed under its full name, the empty one too; of two entries of one
    // account with the same short key, the first is the one the key finds.
    ASSERT_EQ(scan.state.m_mapAttachments.size(), 3u);
    EXPECT_EQ(scan.state.m_mapAttachments.at(kAttDir + "<att2_empty.txt@host>").size, 0u);
    ASSERT_EQ(scan.state.m_mapAttachmentKeys.count("alice/att1_report.pdfost>"), 1u);
    const auto& att = *scan.state.m_mapAttachmentKeys.at("alice/att1_report.pdfost>");
    EXPECT_EQ(att.key, "att1_report.pdfost>");
    EXPECT_EQ(att.size, 3000u);
    // Comparing addresses shows that the key index refers to the element inside m_mapAttachments
    // and not to a copy. Those elements must therefore stay where they are for as long as the
    // index is used.
    EXPECT_EQ(&att, &scan.state.m_mapAttachments.at(kAttDir + "<att1_report.pdf@host>"));

    // Directory entries in order, the attachments folder left out; then the folders that hold
    // documents but have no entry of their own.
    std::vector<std::string> dirs;
    for (const auto& f : scan.state.m_arrFolderEntries) dirs.push_back(f.path);
    EXPECT_EQ(dirs,
              (std::vector<std::string>{"Accounts/", "Accounts/alice/", "Accounts/alice/com.microsoft.__Messages/",
                                        "Accounts/alice/com.microsoft.__Messages/Inbox/",
                                        "Accounts/alice/com.microsoft.__Messages/Inbox/Project/",
                                        "Accounts/alice/Contacts/", "Accounts/alice/Notes/", "Accounts/alice/Tasks/"}));
    // Contacts, Notes and Tasks. Tasks counts although its document held no item, and the
    // "Contacts.xml" at the top of the archive adds none.
    EXPECT_EQ(scan.stats.impliedFolders, 3u);
}

// One scan with default options gives the reference, and 8 window sizes times 3 fragment sizes
// give 24 further scans that must match it exactly. A fragment of 1000000 is larger than the
// archive, so those runs vary the window alone.
TEST(Scanner, WindowSizesAndFragmentedReadsFindTheSameEntries)
{
    const std::string archive = MixedArchive(Method::Stored);
    MemoryByteSource whole(archive);
    RawScan reference;
    RunRawScan(reference, whole);
    const std::string expected = Summary(reference);
    // With an empty reference, scans that find nothing would pass as equal.
    ASSERT_FALSE(expected.empty());

    // Tiny windows put signatures, headers and item tags across every boundary.
    for (std::size_t chunk : {1u, 5u, 7u, 31u, 64u, 100u, 257u, 4096u}) {
        for (std::size_t fragment : {1u, 3u, 1000000u}) {
            SCOPED_TRACE("chunk " + std::to_string(chunk) + " fragment " + std::to_string(fragment));
            FragmentedSource source(archive, fragment);
            RawScan scan;
            ScanOptions options;
            options.chunkSize = chunk;
            // Lowered along with the chunk size, so that no size in the list lies below the
            // minimum.
            options.minChunkSize = 1;
            RunRawScan(scan, source, options);
            EXPECT_EQ(Summary(scan), expected);
            EXPECT_EQ(scan.stats.skipped, 0u);
        }
    }
}

TEST(Scanner, DeflatedEntriesAreInflatedAndJumpedByCompressedSize)
{
    const std::string stored = MixedArchive(Method::Stored);
    const std::string deflated = MixedArchive(Method::Deflate);
    // Makes sure that compression really shortened the data; otherwise jumping by the compressed
    // size would hardly be put to the test.
    ASSERT_LT(deflated.size(), stored.size());
    MemoryByteSource storedSource(stored), deflatedSource(deflated);
    RawScan a, b;
    RunRawScan(a, storedSource);
    RunRawScan(b, deflatedSource);
    EXPECT_EQ(b.stats.skipped, 0u);
    // The loop below tests only the first iterator for its end, so equal sizes are what keeps the
    // second one in range.
    ASSERT_EQ(a.catalogue.size(), b.catalogue.size());
    for (auto ia = a.catalogue.begin(), ib = b.catalogue.begin(); ia != a.catalogue.end(); ++ia, ++ib) {
        EXPECT_EQ(ia->first, ib->first);
        EXPECT_EQ(ib->second.location.compression, kMethodDeflate);
        // Offsets and stored lengths may differ between the two archives, so the items are
        // compared by the text that is read back.
        EXPECT_EQ(ItemText(storedSource, ia->second), ItemText(deflatedSource, ib->second));
    }
    ASSERT_EQ(b.state.m_mapAttachments.size(), 3u);
    const auto& att = b.state.m_mapAttachments.at(kAttDir + "<att1_report.pdf@host>");
    EntryReader reader(deflatedSource);
    EXPECT_EQ(reader.ReadItem(att.location, att.size).value_or(""), std::string(3000, 'p'));
}

TEST(Scanner, ItemsOfOneDeflatedDocumentReadInAnyOrder)
{
    std::vector<std::string> bodies;
    // The padding of i % 17 letters gives the items uneven lengths: item 16 has sixteen, item 17
    // none, item 150 fourteen. Offsets therefore cannot be right by a fixed stride.
    for (int i = 0; i < 300; ++i) bodies.push_back("<n>" + std::to_string(i) + std::string(i % 17, 'z') + "</n>");
    OlmBuilder b;
    b.AddFile("Accounts/alice/Notes/Notes.xml", Aggregate("notes", "note", bodies), Method::Deflate);
    const std::string archive = b.Finish();
    MemoryByteSource source(archive);
    RawScan scan;
    RunRawScan(scan, source);
    // Copied to a vector for access by index. This counts on records with an equal key keeping
    // their order in the document.
    std::vector<OlmEntryRecord> records;
    for (const auto& [key, r] : scan.catalogue) records.push_back(r);
    ASSERT_EQ(records.size(), 300u);
    EntryReader reader(source);  // one reader: forward reads continue, backward reads restart
    // Covers neighbouring items (0, 1), forward gaps (150, 299), a step back (2), a long way
    // forward (298) and a return to the very start (0).
    for (int i : {0, 1, 150, 299, 2, 298, 0}) {
        const std::string expected =
            "<note xml:space=\"preserve\"><n>" + std::to_string(i) + std::string(i % 17, 'z') + "</n></note>";
        EXPECT_EQ(reader.ReadItem(records[i].location, records[i].size).value_or("?"), expected) << i;
    }
}

TEST(Scanner, UnreadableEntriesAreSkippedAndTheRestIsFound)
{
    OlmBuilder b;
    b.AddFile(kMsgDir + "Inbox/message_00001.xml", "first");
    EntryOptions descriptor;
    descriptor.dataDescriptor = true;
    descriptor.method = Method::Deflate;
    b.AddFile(kMsgDir + "Inbox/message_00002.xml", std::string(2000, 'd'), descriptor);
    const auto& odd = b.AddFile(kMsgDir + "Inbox/message_00003.xml", "odd method");
    // The offset is copied at once, so nothing depends on the returned reference staying valid
    // while more files are added.
    const std::uint64_t oddHeader = odd.headerOffset;
    EntryOptions wrongSize;
    // The local header claims 5 bytes while the entry holds 24.
    wrongSize.localSizeOverride = 5;
    b.AddFile(kMsgDir + "Inbox/message_00004.xml", "stored with a wrong size", wrongSize);
    b.AddFile(kMsgDir + "Inbox/message_00005.xml", "last");
    // Sizes after the data and no central directory record to give them: the end is unknown.
    descriptor.omitFromCentralDirectory = true;
    b.AddFile(kMsgDir + "Inbox/message_00006.xml", std::string(2000, 'e'), descriptor);
    std::string archive = b.Finish();
    // The compression method is the two-byte little-endian field at offset 8 of a local header, so
    // these bytes read as 12. The length is passed explicitly because the string contains a zero
    // byte. Only the local header changes; the central directory stays as written.
    OlmBuilder::Corrupt(archive, oddHeader + 8, std::string("\x0c\x00", 2));  // bzip2
    MemoryByteSource source(archive);
    RawScan scan;
    RecordingEvents events;
    RunRawScan(scan, source, {}, events);

    std::vector<std::string> found;
    for (const auto& [key, r] : scan.catalogue) found.push_back(ItemText(source, r));
    // The entries the central directory lists are read with its sizes: the data descriptor
    // entry without a word, the one whose local size is wrong with a damage report.
    EXPECT_EQ(found, (std::vector<std::string>{"first", std::string(2000, 'd'), "stored with a wrong size", "last"}));
    // Six entries give four items and three reports, because message_00004 appears in both: its
    // content is recovered, and the damage is still counted. The other two are message_00003 and
    // message_00006.
    EXPECT_EQ(scan.stats.skipped, 3u);
    EXPECT_EQ(scan.state.m_nSkippedEntries, 3u);
    ASSERT_EQ(events.skipped.size(), 3u);
    EXPECT_NE(events.skipped[0].find("compression method 12"), std::string::npos);
    EXPECT_NE(events.skipped[1].find("message_00004.xml"), std::string::npos);
    EXPECT_NE(events.skipped[1].find("central directory"), std::string::npos);
    EXPECT_NE(events.skipped[2].find("message_00006.xml"), std::string::npos);
    EXPECT_NE(events.skipped[2].find("data descriptor"), std::string::npos);
}

// Four rules in one archive: a mail entry with a zero CRC is filed as a folder entry, a header
// with version 20 is ignored, the attachments folder is left out, and an entry without the ZIP64
// extra field is still read.
TEST(Scanner, HeaderRulesForDirectoriesAndSignatures)
{
    OlmBuilder b;
    EntryOptions crcZero;
    crcZero.crcOverride = 0;
    b.AddFile(kMsgDir + "Inbox/message_00001.xml", "looks like a mail", crcZero);  // not content
    EntryOptions version20;
    version20.versionNeeded = 20;
    b.AddFile(kMsgDir + "Inbox/message_00002.xml", "not ZIP64", version20);  // not a header
    b.AddDirectory("Accounts/alice/com.microsoft.__Attachments/");
    EntryOptions classic;
    classic.zip64Extra = false;
    b.AddFile(kMsgDir + "Inbox/message_00003.xml", "classic header", classic);
    const std::string archive = b.Finish();
    MemoryByteSource source(archive);
    RawScan scan;
    RunRawScan(scan, source);
    ASSERT_EQ(scan.catalogue.size(), 1u);
    EXPECT_EQ(ItemText(source, scan.catalogue.begin()->second), "classic header");
    ASSERT_EQ(scan.state.m_arrFolderEntries.size(), 2u);
    // Filed under its full name, although it ends in .xml and carries 17 bytes of data.
    EXPECT_EQ(scan.state.m_arrFolderEntries[0].path, kMsgDir + "Inbox/message_00001.xml");
    EXPECT_EQ(scan.state.m_arrFolderEntries[1].path, kMsgDir + "Inbox/");  // implied by the mail
}

TEST(Scanner, EveryTruncationKeepsTheCompleteEntriesBeforeTheCut)
{
    OlmBuilder b;
    for (int i = 1; i <= 6; ++i)
        b.AddMail("alice", i % 2 ? "Inbox" : "Sent Items", fixtures::MailSpec{.subject = "mail " + std::to_string(i)});
    const std::string full = b.Finish();
    // An entry is complete once its last data byte is present. Nearly all cuts also lose some or
    // all of the central directory, so entries must be found from their local headers alone.
    std::vector<std::uint64_t> ends;
    for (const auto& e : b.Entries())
        if (!e.isDirectory) ends.push_back(e.dataOffset + e.compressedSize);

    // Cut 0 is an empty source, which must scan to an empty catalogue.
    for (std::uint64_t cut = 0; cut <= full.size(); cut += 7) {
        // A copy of exactly `cut` bytes, so AddressSanitizer sees any read past the end.
        std::vector<char> bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        MemoryByteSource source(std::string_view(bytes.data(), bytes.size()));
        RawScan scan;
        ScanOptions options;
        options.chunkSize = 97;
        RunRawScan(scan, source, options);
        // An entry that ends at 700 counts for a cut at 700 but not for one at 693, since an end
        // equal to the cut means that all its data is there.
        const auto complete =
            static_cast<std::size_t>(std::count_if(ends.begin(), ends.end(), [cut](auto end) { return end <= cut; }));
        ASSERT_EQ(scan.catalogue.size(), complete) << "cut at " << cut;
    }
}

TEST(Scanner, RandomBytesGiveNothing)
{
    // The fixed seed gives the same bytes on each run, because the standard defines this
    // generator's output exactly.
    std::mt19937 random(20261214);
    std::string bytes(300000, '\0');
    for (auto& c : bytes) c = static_cast<char>(random());
    // Plant a few signatures with impossible sizes to exercise the resynchronisation.
    for (std::size_t at : {100u, 5000u, 299990u}) OlmBuilder::Corrupt(bytes, at, std::string("PK\x03\x04\x2d", 5));
    MemoryByteSource source(bytes);
    RawScan scan;
    RunRawScan(scan, source);
    EXPECT_TRUE(scan.catalogue.empty());
    EXPECT_TRUE(scan.state.m_mapAttachments.empty());
    // At most 500000 bytes for a 300000-byte file: going back after a false header may repeat some
    // reading, but not without limit.
    EXPECT_LE(scan.stats.bytesRead, bytes.size() + 200000);
}

TEST(Scanner, ProgressPlan)
{
    // Up to 0x40000000 bytes the file is split into 50 steps, here of 21474836 bytes. One byte
    // more switches to a fixed step of 20971520 bytes, which fits 51 whole times.
    EXPECT_EQ(PlanScanProgress(0x40000000).totalSteps, 50u);
    EXPECT_EQ(PlanScanProgress(0x40000000).stepBytes, 0x40000000u / 50);
    EXPECT_EQ(PlanScanProgress(0x40000001).totalSteps, 51u);
    EXPECT_EQ(PlanScanProgress(0x40000001).stepBytes, 0x1400000u);
    // In integer division 10 / 50 is 0, so the result is raised to 1.
    EXPECT_EQ(PlanScanProgress(10).stepBytes, 1u);  // never a zero step
}

TEST(Scanner, ProgressStepsCoverTheFileAndStopEndsTheWalk)
{
    OlmBuilder b;
    for (int i = 0; i < 200; ++i)
        b.AddMail("alice", "Inbox",
                  fixtures::MailSpec{.subject = "m" + std::to_string(i), .plainBody = std::string(500, 'b')});
    const std::string archive = b.Finish();
    MemoryByteSource source(archive);
    {
        RawScan scan;
        RecordingEvents events;
        RunRawScan(scan, source, {}, events);
        EXPECT_EQ(events.messages.front(), kMsgProgressPhase);
        // Every mark below the file size is reported once: about 50 steps, never more.
        EXPECT_GE(events.Count(kMsgProgressStep), 49);
        EXPECT_LE(events.Count(kMsgProgressStep), 51);
        EXPECT_EQ(scan.catalogue.size(), 200u);
    }
    {
        RawScan scan;
        RecordingEvents events;
        // The recorder sets the scan's own stop flag while the scan is running. It holds a pointer
        // into scan, so scan is declared first and outlives it.
        events.stopFlag = &scan.state.m_bStop;
        events.stopAfterSteps = 10;
        ScanOptions options;
        // Two hundred entries cannot fit into one 4096-byte window, so the walk still has reads
        // ahead of it when the flag is set.
        options.chunkSize = 4096;
        RunRawScan(scan, source, options, events);
        EXPECT_TRUE(scan.stats.stopped);
        // Both bounds matter: what was found before the stop is kept, and the walk did not run to
        // the end.
        EXPECT_GT(scan.catalogue.size(), 0u);
        EXPECT_LT(scan.catalogue.size(), 200u);
    }
}

TEST(Scanner, EntryDataIsJumpedNotRead)
{
    // Attachments smaller than the largest window but larger than the window after a jump:
    // their data is seeked over with the default options.
    OlmBuilder b;
    for (int i = 0; i < 12; ++i) {
        // A mail follows each attachment, so every jump has to land where the next header can be
        // found.
        b.AddFile(kAttDir + "<file" + std::to_string(i) + ".bin@x>",
                  std::string(300u << 10, static_cast<char>('a' + i)));
        b.AddMail("alice", "Inbox", fixtures::MailSpec{.subject = "mail " + std::to_string(i)});
    }
    const std::string archive = b.Finish();
    MemoryByteSource source(archive);
    RawScan scan;
    RunRawScan(scan, source);
    EXPECT_EQ(scan.catalogue.size(), 12u);
    EXPECT_EQ(scan.state.m_mapAttachments.size(), 12u);
    // The attachments hold 12 times 307200, or 3686400 bytes. Stored as they are, a fifth of the
    // archive is roughly 740000 bytes, so reading even three of them in full (921600) would break
    // the limit.
    EXPECT_LT(scan.stats.bytesRead, archive.size() / 5);
}

}  // namespace
}  // namespace korvale
