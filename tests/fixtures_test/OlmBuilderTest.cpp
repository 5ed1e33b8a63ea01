// Tests of the OLM fixture builder against independent readers (Python's zipfile and
// ElementTree, Info-ZIP unzip) and against the local-header layout OLM readers rely on.
#include "fixtures/OlmBuilder.h"
#include "fixtures/SampleMailbox.h"
#include "support/Slurp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace korvale::fixtures {
namespace {

namespace fs = std::filesystem;

// A scratch folder removed at the end of the test.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp fills in the six X characters in place, so the pattern lives in a writable
        // string. After a successful call that same string holds the name of the folder just made.
        std::string pattern = (fs::temp_directory_path() / "korvale-fixtures-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempDir()
    {
        // The error_code overload reports a failed removal through ec instead of throwing, since
        // an exception leaving a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

void WriteFile(const fs::path& path, std::string_view bytes)
{
    // Binary mode and an explicit length keep NUL bytes and line ends as they are. Opening
    // truncates an existing file, which the damage test needs when it writes damaged.olm once per
    // case.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct RunResult {
    // Stays -1 when the pipe cannot be opened, and is set to -1 when the shell did not exit
    // normally, so a comparison with 0 fails in both cases.
    int exitCode = -1;
    std::string output;
};

// Runs a shell command, capturing stdout and stderr together.
RunResult RunCommand(const std::string& command)
{
    RunResult r;
    // The command goes through the shell, so paths in it must be quoted. The added redirection
    // lets a Python traceback or an unzip message show up in the failure text.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    // Reads to end of file before pclose, so the command can write all its output without meeting
    // a closed pipe. Appending by count keeps NUL bytes.
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Single quotes stop the shell from splitting or expanding the path. The path must not contain a
// single quote itself, as that would end the quoted part.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs a Python script with the system interpreter (it has the modules the checks need).
RunResult RunPython(const TempDir& dir, const std::string& script, const fs::path& archive)
{
    // Each call overwrites the same check.py, and the folder's destructor removes it. The archive
    // path reaches the script as sys.argv[1].
    const fs::path scriptPath = dir.Path() / "check.py";
    WriteFile(scriptPath, script);
    return RunCommand("/usr/bin/python3 " + Quote(scriptPath) + " " + Quote(archive));
}

// Reads a little-endian number of up to 8 bytes, highest byte first: for the bytes 14 00 (hex) and
// size 2, v is 0 after the second byte and 0x14 = 20 after the first. The unsigned char cast stops
// a byte such as 0xFF from being sign-extended over the bits already gathered. at() throws past
// the end, so a short archive fails the test instead of being read out of bounds.
std::uint64_t Le(std::string_view bytes, std::uint64_t offset, int size)
{
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(offset + i));
    return v;
}

// An archive with every entry form the builder offers.
std::string MixedArchive(OlmBuilder& b)
{
    b.AddDirectory("Accounts/a/com.microsoft.__Messages/Inbox");
    // The explicit length is needed because the content begins with a NUL: 4 escaped bytes and the
    // 7 of " binary" make 11. Without it the string would be empty.
    b.AddFile("stored.bin", std::string("\x00\x01\x02\xff binary", 11));
    b.AddFile("deflated.txt", std::string(5000, 'x') + "tail", Method::Deflate);
    EntryOptions dd;
    dd.dataDescriptor = true;
    b.AddFile("descriptor-stored.txt", "stored with a data descriptor", dd);
    // dd keeps dataDescriptor set from the entry before, so this one combines a data descriptor
    // with deflate.
    dd.method = Method::Deflate;
    b.AddFile("descriptor-deflated.txt", std::string(300, 'y'), dd);
    EntryOptions classic;
    classic.zip64Extra = false;
    b.AddFile("classic.txt", "no ZIP64 extra field", classic);
    // zipfile decodes a name as UTF-8 when the entry's UTF-8 flag is set and as code page 437
    // otherwise. The name therefore compares equal only if the flag is written.
    b.AddFile("Ünïcode/日本語.txt", "名前");
    b.AddFile("empty.txt", "");
    return b.Finish();
}

// Python's zipfile must list every entry, read it back with a good CRC, and see the same bytes.
TEST(OlmBuilderZip, PythonZipfileReadsEveryEntryForm)
{
    TempDir dir;
    OlmBuilder b;
    const std::string bytes = MixedArchive(b);
    const fs::path archive = dir.Path() / "mixed.olm";
    WriteFile(archive, bytes);

    // testzip reads the entries and returns the name of the first one with a bad CRC, or None. A
    // failed assert ends the script with a non-zero exit code, which the ASSERT below reports with
    // the traceback.
    const RunResult r = RunPython(dir, R"(
import sys, zipfile, zlib
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None, "bad CRC"
for i in z.infolist():
    data = z.read(i)
    print("%s\t%d\t%d\t%08x" % (i.filename, i.compress_type, len(data), zlib.crc32(data)))
)",
                                  archive);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    std::ostringstream expected;
    // Writes the script's line format from the builder's own records. The comparison covers the
    // order of entries too, because infolist follows the central directory. The method is printed
    // as a number, so the enum values must equal the ZIP method codes that zipfile reports in
    // compress_type.
    for (const EntryInfo& e : b.Entries()) {
        char crc[16];
        std::snprintf(crc, sizeof crc, "%08x", e.crc);
        expected << e.name << '\t' << static_cast<int>(e.method) << '\t' << e.uncompressedSize << '\t' << crc << '\n';
    }
    EXPECT_EQ(r.output, expected.str());
}

TEST(OlmBuilderZip, UnzipTestsMixedArchiveAndSampleMailbox)
{
    TempDir dir;
    OlmBuilder b;
    const fs::path mixed = dir.Path() / "mixed.olm";
    WriteFile(mixed, MixedArchive(b));
    const fs::path sample = dir.Path() / "sample.olm";
    WriteFile(sample, SampleMailboxBytes());
    for (const fs::path& p : {mixed, sample}) {
        // unzip -t decompresses and checks the CRCs without writing files. It exits with 1 for
        // mere warnings, so expecting 0 is stricter than asking whether the archive could be read.
        const RunResult r = RunCommand("unzip -t " + Quote(p));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("No errors detected"), std::string::npos) << r.output;
    }
}

// The local header of every entry sits where a raw scanner looks: signature and version 45, CRC,
// name at 30, the 20-byte ZIP64 extra with the uncompressed size at 34 + n, data at 50 + n.
TEST(OlmBuilderZip, LocalHeadersHaveTheOutlookLayout)
{
    // The bytes and the entry records come from two separate builds of the mailbox. Offsets of one
    // fit the other only because building is deterministic, which the streaming test checks.
    const std::string bytes = SampleMailboxBytes();
    OlmBuilder b;
    BuildSampleMailbox(b);
    b.Finish();
    ASSERT_FALSE(b.Entries().empty());
    for (const EntryInfo& e : b.Entries()) {
        SCOPED_TRACE(e.name);
        const std::uint64_t p = e.headerOffset;
        const std::uint64_t n = e.name.size();
        EXPECT_EQ(bytes.substr(p, 5), std::string("PK\x03\x04\x2d", 5));
        EXPECT_EQ(Le(bytes, p + 14, 4), e.isDirectory ? 0u : e.crc);
        // An empty file has CRC 0, so this check also requires that no file entry of the sample
        // mailbox is empty.
        if (!e.isDirectory) {
            EXPECT_NE(e.crc, 0u);
        }
        // All ones in the two 32-bit size fields tell a reader to take the sizes from the ZIP64
        // extra field.
        EXPECT_EQ(Le(bytes, p + 18, 4), 0xFFFFFFFFu);
        EXPECT_EQ(Le(bytes, p + 22, 4), 0xFFFFFFFFu);
        EXPECT_EQ(Le(bytes, p + 26, 2), n);
        // 20 is the whole extra field: 2 bytes of id, 2 bytes of length and the 16 bytes of two
        // 8-byte sizes. The id 1 and the length 16 are checked below.
        EXPECT_EQ(Le(bytes, p + 28, 2), 20u);
        EXPECT_EQ(bytes.substr(p + 30, n), e.name);
        EXPECT_EQ(Le(bytes, p + 30 + n, 2), 1u);
        EXPECT_EQ(Le(bytes, p + 32 + n, 2), 16u);
        EXPECT_EQ(Le(bytes, p + 34 + n, 8), e.uncompressedSize);
        EXPECT_EQ(Le(bytes, p + 42 + n, 8), e.compressedSize);
        // The data follows the 30 fixed bytes, the name and the 20 bytes of extra field: a 9-byte
        // name puts it at p + 59.
        EXPECT_EQ(e.dataOffset, p + 50 + n);
    }
}

// Mail documents and aggregate documents parse as XML, carry the subjects of the specs (escaping
// and UTF-8 intact), every attachment URL names an entry, and aggregate documents start with the
// exact head a raw splitter skips.
TEST(OlmBuilderDocuments, SampleMailboxDocumentsParseAndResolve)
{
    TempDir dir;
    const fs::path archive = dir.Path() / "sample.olm";
    WriteFile(archive, SampleMailboxBytes());
    // ElementTree undoes the escaping, so the printed subjects can be compared with the plain ones
    // of the specs. The head is compared as one string, so even a line break between declaration,
    // root and first item fails. A root name without an entry in heads raises KeyError and fails
    // the test as well.
    const RunResult r = RunPython(dir, R"(
import sys, zipfile, xml.etree.ElementTree as ET
z = zipfile.ZipFile(sys.argv[1])
names = set(z.namelist())
heads = {"contacts": '<contact xml:space="preserve">', "groups": '<group xml:space="preserve">',
         "appointments": '<appointment xml:space="preserve">', "tasks": '<task xml:space="preserve">',
         "notes": '<note xml:space="preserve">'}
for n in sorted(names):
    if n.endswith("/"):
        continue
    leaf = n.rsplit("/", 1)[-1]
    if leaf.startswith("message_"):
        root = ET.fromstring(z.read(n))
        assert root.tag == "emails" and len(root) == 1 and root[0].tag == "email", n
        for a in root.iter("messageAttachment"):
            assert a.get("OPFAttachmentURL") in names, a.get("OPFAttachmentURL")
        subject = root[0].find("OPFMessageCopySubject")
        print("mail\t" + (subject.text if subject is not None else ""))
    elif leaf.endswith(".xml"):
        data = z.read(n).decode("utf-8")
        root = ET.fromstring(data)
        decl = '<?xml version="1.0" encoding="UTF-8"?>'
        assert data.startswith(decl + "<" + root.tag + ">" + heads[root.tag]), n
        assert data.endswith("</" + root.tag + ">"), n
        for a in root.iter("appointmentAttachment"):
            assert a.get("OPFAttachmentURL") in names, a.get("OPFAttachmentURL")
        print("%s\t%d" % (root.tag, len(root)))
)",
                                  archive);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const SampleMailboxSpec& s = SampleMailbox();
    // The script goes through the names in sorted order, which is not the order of the specs, so
    // both sides are compared as multisets. Equal lines still count separately.
    std::multiset<std::string> expected;
    for (const auto& m : s.mails) expected.insert("mail\t" + m.spec.subject.value_or(""));
    // One aggregate document per (account, folder); count the items each should hold.
    std::map<std::string, int> perDocument;
    // The key is root, account and folder joined by "|". Two contacts of one account and folder
    // give one key with the value 2 and so the expected line "contacts", tab, 2. The root stands
    // first because the loop below cuts the key at the first "|".
    auto count = [&](const auto& items, const char* root) {
        for (const auto& item : items) ++perDocument[std::string(root) + "|" + item.account + "|" + item.folder];
    };
    count(s.contacts, "contacts");
    count(s.groups, "groups");
    count(s.events, "appointments");
    count(s.tasks, "tasks");
    count(s.notes, "notes");
    for (const auto& [key, n] : perDocument) expected.insert(key.substr(0, key.find('|')) + "\t" + std::to_string(n));

    std::multiset<std::string> actual;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) actual.insert(line);
    EXPECT_EQ(actual, expected);
}

// Item parsers read children forward only, so an element written out of order is lost. Mail,
// contact, group, task and note children stand in alphabetical order; an appointment puts its
// organizer before its modification date.
TEST(OlmBuilderDocuments, SampleItemChildrenStandInReadingOrder)
{
    TempDir dir;
    const fs::path archive = dir.Path() / "sample.olm";
    WriteFile(archive, SampleMailboxBytes());
    // An item fails on a repeated child. An appointment's tags must equal event_order reduced to
    // the tags present, so a tag missing from that list fails too. For a mail document the
    // children of its one email element are checked.
    const RunResult r = RunPython(dir, R"(
import sys, zipfile, xml.etree.ElementTree as ET
event_order = ["OPFCalendarEventCopyAttachmentList", "OPFCalendarEventCopyAttendeeList",
    "OPFCalendarEventCopyCategoryList", "OPFCalendarEventCopyDescription", "OPFCalendarEventCopyEndTime",
    "OPFCalendarEventCopyFreeBusyStatus", "OPFCalendarEventCopyLocation", "OPFCalendarEventCopyOrganizer",
    "OPFCalendarEventCopyModDate", "OPFCalendarEventCopyRecurrence", "OPFCalendarEventCopyReminderDelta",
    "OPFCalendarEventCopyStartTime", "OPFCalendarEventCopySummary", "OPFCalendarEventGetHasReminder",
    "OPFCalendarEventGetIsAllDayEvent", "OPFCalendarEventGetIsPrivate", "OPFCalendarEventIsRecurring"]
z = zipfile.ZipFile(sys.argv[1])
checked = 0
for n in z.namelist():
    if not n.endswith(".xml"):
        continue
    root = ET.fromstring(z.read(n))
    items = [root[0]] if root.tag == "emails" else list(root)
    for item in items:
        tags = [c.tag for c in item]
        assert len(tags) == len(set(tags)), (n, tags)
        if item.tag == "appointment":
            assert tags == [t for t in event_order if t in tags], (n, tags)
        else:
            assert tags == sorted(tags), (n, item.tag, tags)
        checked += 1
print(checked)
)",
                                  archive);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const SampleMailboxSpec& s = SampleMailbox();
    // The script prints how many items it checked. Matching the total of the specs shows that none
    // was skipped, and the exact comparison admits no other output.
    const std::size_t items =
        s.mails.size() + s.contacts.size() + s.groups.size() + s.events.size() + s.tasks.size() + s.notes.size();
    EXPECT_EQ(r.output, std::to_string(items) + "\n");
}

TEST(OlmBuilderDocuments, MailElementsFollowTheReadingOrderAndEscape)
{
    MailSpec m;
    m.subject = "a & b <c> \"d\" ё";
    m.from = Address{"Ann \"A\"", "ann@example.com"};
    m.to = {{"", "p@example.com"}};
    m.cc = {{"Cc", "c@example.com"}};
    m.bcc = {{"Bcc", "b@example.com"}};
    m.plainBody = "plain";
    m.htmlBody = "<p>x</p>";
    m.sentTime = "2024-01-01T00:00:00";
    m.receivedTime = "2024-01-01T00:00:01";
    m.priority = 2;
    m.categories = {"K"};
    AttachmentSpec attachment;
    attachment.fileName = "f.txt";
    attachment.bytes = "1";
    m.attachments = {attachment};
    const std::string xml = OlmBuilder::MailXml(m, {"u"});
    // The order goes by byte value, where capitals precede small letters: BCCAddresses comes
    // before Body and CCAddresses before CategoryList. The last two entries include the value, so
    // they check the content as well.
    const char* order[] = {
        "<OPFMessageCopyAttachmentList>", "<OPFMessageCopyBCCAddresses>", "<OPFMessageCopyBody>",
        "<OPFMessageCopyCCAddresses>",    "<OPFMessageCopyCategoryList>", "<OPFMessageCopyFromAddresses>",
        "<OPFMessageCopyHTMLBody>",       "<OPFMessageCopyReceivedTime>", "<OPFMessageCopySentTime>",
        "<OPFMessageCopySubject>",        "<OPFMessageCopyToAddresses>",  "<OPFMessageGetHasHTML>1<",
        "<OPFMessageGetPriority>2<"};
    std::size_t last = 0;
    for (const char* tag : order) {
        const auto at = xml.find(tag);
        // This must stop the test: npos is larger than any position and would pass the order check
        // below.
        ASSERT_NE(at, std::string::npos) << tag;
        EXPECT_GT(at, last) << tag << " out of order";
        last = at;
    }
    // Quotes stay as they are in element text, while in an attribute, checked next, they must
    // become &quot; because they would end the value.
    EXPECT_NE(xml.find("<OPFMessageCopySubject>a &amp; b &lt;c&gt; \"d\" ё</OPFMessageCopySubject>"),
              std::string::npos);
    EXPECT_NE(xml.find("OPFContactEmailAddressName=\"Ann &quot;A&quot;\""), std::string::npos);
    EXPECT_NE(xml.find("<OPFMessageCopyHTMLBody>&lt;p&gt;x&lt;/p&gt;</OPFMessageCopyHTMLBody>"), std::string::npos);

    // Fields left unset must write no element at all, not an empty one.
    MailSpec bare;
    bare.subject = "only";
    const std::string minimal = OlmBuilder::MailXml(bare, {});
    EXPECT_EQ(minimal.find("OPFMessageCopyBody"), std::string::npos);
    EXPECT_EQ(minimal.find("OPFMessageGetPriority"), std::string::npos);
}

// The damage hooks must produce archives that an independent reader rejects at the damaged entry.
TEST(OlmBuilderDamage, DamagedArchivesFailWhereDamaged)
{
    struct Case {
        const char* what;
        std::function<std::string()> make;
        const char* expect;  // text the Python check prints
    };
    // victim.txt is added last, so Entries().back() is its record. testzip names the first bad
    // entry, so the expected output also proves that good.txt still reads well.
    auto base = [](OlmBuilder& b, const EntryOptions& options) {
        b.AddFile("good.txt", "good content");
        b.AddFile("victim.txt", "victim content", options);
    };
    const std::vector<Case> cases = {
        {"flipped data byte",
         [&] {
             OlmBuilder b;
             base(b, {});
             // The byte is replaced after Finish, so the CRC already recorded belongs to the
             // earlier content.
             const std::uint64_t at = b.Entries().back().dataOffset;
             std::string bytes = b.Finish();
             OlmBuilder::Corrupt(bytes, at, "V");
             return bytes;
         },
         "bad victim.txt"},
        {"wrong CRC",
         [&] {
             OlmBuilder b;
             EntryOptions o;
             o.crcOverride = 0x12345678;
             base(b, o);
             return b.Finish();
         },
         "bad victim.txt"},
        {"cut before the central directory",
         [&] {
             OlmBuilder b;
             base(b, {});
             // Taken before Finish, this is where the entries end and the central directory will
             // start. Cutting there leaves the entries whole but removes the end record, without
             // which zipfile refuses the file when opening it.
             const std::uint64_t end = b.Offset();
             std::string bytes = b.Finish();
             OlmBuilder::Truncate(bytes, end);
             return bytes;
         },
         "not a zip"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path archive = dir.Path() / "damaged.olm";
        WriteFile(archive, c.make());
        // An archive without damage would print "bad None", which matches no case.
        const RunResult r = RunPython(dir, R"(
import sys, zipfile
try:
    z = zipfile.ZipFile(sys.argv[1])
except zipfile.BadZipFile:
    print("not a zip"); sys.exit(0)
print("bad %s" % z.testzip())
)",
                                      archive);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output, std::string(c.expect) + "\n");
    }
}

// Streaming to a file (the benchmark generator's mode) writes the same bytes as building in memory.
TEST(OlmBuilderStreaming, FileModeMatchesMemoryModeAndIsDeterministic)
{
    TempDir dir;
    const fs::path path = dir.Path() / "streamed.olm";
    {
        // The block destroys the builder before the file is read back. Finish returns an empty
        // string here because the bytes went to the file.
        OlmBuilder streamed(path);
        BuildSampleMailbox(streamed);
        EXPECT_EQ(streamed.Finish(), "");
    }
    const std::string memory = SampleMailboxBytes();
    EXPECT_EQ(testing::Slurp(path), memory);
    EXPECT_EQ(SampleMailboxBytes(), memory);
    // The side file next to the archive must be gone once the archive is finished.
    EXPECT_FALSE(fs::exists(path.string() + ".central.tmp"));
}

}  // namespace
}  // namespace korvale::fixtures
