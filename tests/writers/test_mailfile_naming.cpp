// Names of mail files: cleaning, length cuts, duplicate numbering per format, folders that
// stay inside the output folder, and mails whose file cannot be written.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "items/TextHelpers.h"
#include "test_mailfile_support.h"

namespace korvale {
namespace {

using namespace korvale::testing;

TEST(MailFileNaming, DuplicatesAreNumberedTheWayEachFormatDoes)
{
    struct Case {
        MailFileFormat format;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {MailFileFormat::kMsg, {"Report.msg", "Report1.msg", "Report2.msg"}},
        {MailFileFormat::kEml, {"Report.eml", "Report0.eml", "Report1.eml"}},
        {MailFileFormat::kRtf, {"Report.rtf", "Report0.rtf", "Report1.rtf"}},
        {MailFileFormat::kHtml, {"Report.html", "Report.0.html", "Report.1.html"}},
        {MailFileFormat::kPdf, {"Report.pdf", "Report0.pdf", "Report1.pdf"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        OlmItemRecord record = SampleMailRecord();
        record.message.subject = "Report";
        if (!MailFileFormatBuilt(c.format)) {
            // A build without the format's library refuses it by name and leaves no file behind.
            try {
                WriteMailToFile(record, {}, c.format, dir.Path());
                ADD_FAILURE() << MailFileExtension(c.format) << " written by a build without it";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(MailFileFormatMissingText(c.format)), std::string::npos)
                    << e.what();
            }
            EXPECT_TRUE(fs::is_empty(dir.Path())) << MailFileExtension(c.format);
            continue;
        }
        std::vector<std::string> got;
        for (int i = 0; i < 3; ++i)
            got.push_back(WriteMailToFile(record, {}, c.format, dir.Path()).filename().string());
        EXPECT_EQ(got, c.names) << MailFileExtension(c.format);
        std::set<std::string> onDisk;
        for (const auto& e : fs::directory_iterator(dir.Path())) onDisk.insert(e.path().filename().string());
        EXPECT_EQ(onDisk, std::set<std::string>(c.names.begin(), c.names.end())) << "no temporary files left";
        for (const auto& n : c.names) EXPECT_GT(fs::file_size(dir.Path() / n), 0u) << n;
    }
}

TEST(MailFileNaming, OtherFormatsTakeTheFirstFreeMsgName)
{
    // The other formats are named after the MSG file the mail would get: with Report.msg and
    // Report1.msg taken (by anything, a dangling link too), an EML becomes Report2.eml.
    TempDir dir;
    std::ofstream(dir.Path() / "Report.msg") << "x";
    fs::create_symlink(dir.Path() / "nowhere", dir.Path() / "Report1.msg");
    OlmItemRecord record = SampleMailRecord();
    record.message.subject = "Report";
    for (MailFileFormat f : {MailFileFormat::kEml, MailFileFormat::kHtml}) {
        if (!MailFileFormatBuilt(f)) continue;
        const std::string expected = f == MailFileFormat::kEml ? "Report2.eml" : "Report2.html";
        EXPECT_EQ(WriteMailToFile(record, {}, f, dir.Path()).filename(), expected);
    }
    EXPECT_FALSE(fs::exists(dir.Path() / "nowhere"));
}

TEST(MailFileNaming, WritersRacingForOneMsgNameEachKeepTheirOwnFile)
{
    // Two writers save mails of one subject into one folder at once. A name is settled by
    // creating it, so neither may take a name the other is writing (a look followed by a rename
    // would let the second rename replace the first file). Every mail must be its own file.
    TempDir dir;
    constexpr int kEach = 40;
    auto writer = [&](char who) {
        for (int i = 0; i < kEach; ++i) {
            OlmItemRecord record = SampleMailRecord();
            record.message.subject = "Report";
            record.plainBody = std::string("mail ") + who + std::to_string(i);
            record.htmlBody.clear();
            WriteMailToFile(record, {}, MailFileFormat::kMsg, dir.Path());
        }
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();
    const std::string out = RunPython(dir.Path(), R"(
import os, sys, olefile
for name in sorted(os.listdir(sys.argv[1])):
    if name.endswith('.msg'):
        ole = olefile.OleFileIO(os.path.join(sys.argv[1], name))
        print(ole.openstream('__substg1.0_1000001F').read().decode('utf-16-le').rstrip('\0'))
    elif name != 'check.py':
        print('stray ' + name)
)",
                                      dir.Path());
    std::set<std::string> bodies;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("mail ", 0), 0u) << line;
        bodies.insert(line);
    }
    EXPECT_EQ(bodies.size(), 2u * kEach) << out;
}

TEST(MailFileNaming, SubjectsAreCleanedCutAndFallBackToUnknown)
{
    TempDir dir;
    const auto never = [](const fs::path&) { return false; };
    const fs::path d = dir.Path();
    struct Case {
        std::string subject;
        std::string expected;  // file name
    };
    const std::size_t room = 250 - CountCodePoints(PathUtf8(d / "")) - 4;  // characters left for the subject
    const Case cases[] = {
        {"", "unknown.msg"},
        {"  ", "unknown.msg"},
        {"Re: a/b\\c?*", "Re_ a_b_c__.msg"},
        {"../../etc/passwd", "_.._etc_passwd.msg"},
        {"short", "short.msg"},
        {std::string(room - 1, 'k'), std::string(room - 1, 'k') + ".msg"},  // 249 characters: kept
        {std::string(room, 'k'), "kkkkk.msg"},                              // 250: cut to 5
        {"Ж" + std::string(room, 'k'), "Жkkkk.msg"},                        // cut in code points
    };
    for (const Case& c : cases) {
        const fs::path p = MsgFileCandidate(d, c.subject, never);
        EXPECT_EQ(PathUtf8(p.filename()), c.expected) << c.subject;
        EXPECT_EQ(p.parent_path(), d);
    }
    // A folder so deep that five characters still reach 251: cut to three.
    const fs::path deep = d / std::string(250 - CountCodePoints(PathUtf8(d / "")) - 6, 'f');
    EXPECT_EQ(MsgFileCandidate(deep, "a long subject here", never).filename(), "a l.msg");
    // Numbering of a long candidate also cuts the subject.
    int calls = 0;
    const auto firstExists = [&](const fs::path&) { return calls++ == 0; };
    EXPECT_EQ(MsgFileCandidate(d, std::string(room, 'k'), firstExists).filename(), "kkkkk1.msg");
}

TEST(MailFileNaming, FolderNamesAreCleanedAndStayInsideTheOutputFolder)
{
    TempDir dir;
    const fs::path out =
        *MakeFolderOutputDirectory(dir.Path(), {"Acme <x@y.com>", "..", "", "Inbox/../../up", "Projekte: 2024"});
    EXPECT_EQ(out, dir.Path() / "Acme _x@y.com_" / "Inbox_.._.._up" / "Projekte_ 2024");
    EXPECT_TRUE(fs::is_directory(out));
    // Existing folders are reused.
    EXPECT_EQ(*MakeFolderOutputDirectory(dir.Path(), {"Acme <x@y.com>"}), dir.Path() / "Acme _x@y.com_");
}

TEST(MailFileNaming, OverlongNamesAreCutToWhatAFileSystemTakes)
{
    TempDir dir;
    OlmItemRecord record = SampleMailRecord();
    // Under the 250-character rule but over the 255 bytes a Linux file name may have: 120 CJK
    // characters (360 bytes) and 84 four-byte emoji (336 bytes).
    std::string cjk, emoji;
    for (int i = 0; i < 120; ++i) cjk += "報";
    for (int i = 0; i < 84; ++i) emoji += "😀";
    for (const std::string& subject : {cjk, emoji}) {
        record.message.subject = subject;
        for (MailFileFormat f : {MailFileFormat::kMsg, MailFileFormat::kEml, MailFileFormat::kPdf}) {
            if (!MailFileFormatBuilt(f)) continue;  // refused by name: DuplicatesAreNumberedTheWayEachFormatDoes
            fs::path written;
            ASSERT_NO_THROW(written = WriteMailToFile(record, {}, f, dir.Path())) << MailFileExtension(f);
            const std::string name = PathUtf8(written.filename());
            EXPECT_LE(name.size(), kMaxFileNameBytes) << name;
            EXPECT_EQ(name.rfind(subject.substr(0, 12), 0), 0u)
                << "starts with the subject, whole characters: " << name;
            EXPECT_GT(fs::file_size(written), 0u);
        }
    }
    // Folder names of 300 characters: every level is cut, the tree is still made.
    const fs::path out = *MakeFolderOutputDirectory(dir.Path(), {std::string(300, 'x'), cjk + cjk, "Inbox"});
    EXPECT_TRUE(fs::is_directory(out));
    for (fs::path p = out; p != dir.Path(); p = p.parent_path())
        EXPECT_LE(PathUtf8(p.filename()).size(), kMaxFileNameBytes);
    EXPECT_EQ(out.filename(), "Inbox");
}

TEST(MailFileNaming, UnwritableFolderFailsWithoutLeavingFiles)
{
    TempDir dir;
    OlmItemRecord record = SampleMailRecord();
    // A folder that cannot be written to: here its path runs through a file.
    const fs::path blocked = dir.Path() / "file";
    std::ofstream(blocked) << "x";
    record.message.subject = "fine";
    for (MailFileFormat f : {MailFileFormat::kMsg, MailFileFormat::kEml, MailFileFormat::kHtml})
        EXPECT_ANY_THROW(WriteMailToFile(record, {}, f, blocked / "Inbox")) << MailFileExtension(f);
    EXPECT_EQ(Slurp(blocked), "x");
}

}  // namespace
}  // namespace korvale
