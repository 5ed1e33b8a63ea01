// The save job over archives built to mislead it: what one account's mail may take from the
// archive, read back from the files written with Python's email parser.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "fixtures/OlmBuilder.h"
#include "save/core/OutputNaming.h"
#include "save/core/SaveEstimate.h"
#include "tests/save/PstReadBack.h"

namespace korvale {
namespace {

using namespace korvale::testing;
using fixtures::AttachmentSpec;
using fixtures::MailSpec;
using fixtures::OlmBuilder;

// Runs a command and returns what it printed.
std::string Output(const std::string& command)
{
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// "<subject>: <attachment name>=<decoded content>" for every EML file below dir, sorted.
std::string EmlAttachments(const fs::path& dir)
{
    const std::string script =
        "import email, email.policy, pathlib, sys\n"
        "rows = []\n"
        "for p in sorted(pathlib.Path(sys.argv[1]).rglob('*.eml')):\n"
        "    m = email.message_from_bytes(p.read_bytes(), policy=email.policy.default)\n"
        "    for part in m.iter_attachments():\n"
        "        rows.append('%s: %s=%s' % (m['subject'], part.get_filename(), part.get_content()))\n"
        "print('\\n'.join(sorted(rows)))\n";
    return Output("/usr/bin/python3 -c \"$(cat <<'EOF'\n" + script + "EOF\n)\" '" + dir.string() + "'");
}

TEST(SaveHostileTest, EachAccountsMailGetsItsOwnAttachmentOfTheSameName)
{
    TempDir dir("accounts");
    const std::string entry = "<att00001_report.txt@host.invalid>";
    OlmBuilder b;
    for (const std::string account : {"alice", "bob"}) {
        MailSpec mail;
        mail.subject = account + " mail";
        mail.plainBody = "see the report";
        mail.attachments = {AttachmentSpec{.fileName = "report.txt",
                                           .contentType = "text/plain",
                                           .bytes = account + " report",
                                           .entryFileName = entry}};
        b.AddMail(account, "Inbox", mail);
    }
    // carol names the entry by a URL that is none and has no entry of her own.
    MailSpec carol;
    carol.subject = "carol mail";
    carol.attachments = {AttachmentSpec{.fileName = "report.txt",
                                        .entryFileName = entry,
                                        .url = "Accounts/carol/com.microsoft.__Attachments/" + entry,
                                        .writeEntry = false}};
    b.AddMail("carol", "Inbox", carol);
    b.WriteTo(dir.Path() / "box.olm");

    SaveRun run;
    ScanArchive(run.state, dir.Path() / "box.olm");
    run.settings.mode = SaveMode::kEml;
    run.settings.newDestination = true;
    run.settings.destinationPath = (dir.Path() / "out").string();
    LogReport log;
    run.report = RunSaveJob(run.state, run.settings, NullJobEvents(), log);
    EXPECT_EQ(run.report.itemsWritten, 3u);
    EXPECT_EQ(run.report.attachmentsMissing, 1u);  // carol's, reported instead of borrowed
    EXPECT_EQ(EmlAttachments(dir.Path() / "out"),
              "alice mail: report.txt=alice report\n"
              "bob mail: report.txt=bob report\n");
}

TEST(SaveHostileTest, TheLogSaysHowMuchTheRunWillWriteBeforeItStarts)
{
    // One 300 KB attachment that 20 mails name: every mail file holds its own copy.
    TempDir dir("estimate");
    const std::string url = "Accounts/alice/com.microsoft.__Attachments/<att1_big.bin@host>";
    OlmBuilder b;
    b.AddFile(url, std::string(300u << 10, 'x'));
    for (int i = 0; i < 20; ++i) {
        MailSpec mail;
        mail.subject = "mail " + std::to_string(i);
        mail.attachments = {
            AttachmentSpec{.fileName = "big.bin", .entryFileName = "unused", .url = url, .writeEntry = false}};
        b.AddMail("alice", "Inbox", mail);
    }
    b.AddContact("alice", fixtures::ContactSpec{.displayName = "Carol"});
    b.WriteTo(dir.Path() / "box.olm");
    SaveRun run;
    ScanArchive(run.state, dir.Path() / "box.olm");
    run.settings.mode = SaveMode::kEml;
    const SaveEstimate files = EstimateSave(run.state, run.settings);
    EXPECT_EQ(files.items, 20u);  // the contact is no mail file
    EXPECT_EQ(files.attachmentBytes, 20u * (300u << 10));
    run.settings.mode = SaveMode::kPst;
    EXPECT_EQ(EstimateSave(run.state, run.settings).items, 21u);
    EXPECT_EQ(DescribeEstimate(files, std::nullopt),
              "about " + SizeText(files.Total()) + " for 20 items (5.86 MB of it attachments)");
    EXPECT_NE(DescribeEstimate(files, 1000).find("the destination has only 1000 bytes free"), std::string::npos);
    EXPECT_EQ(DescribeEstimate(files, files.Total()).find("free"), std::string::npos);

    run.settings.mode = SaveMode::kEml;
    run.settings.newDestination = true;
    run.settings.destinationPath = (dir.Path() / "out").string();
    LogReport log;
    run.report = RunSaveJob(run.state, run.settings, NullJobEvents(), log);
    EXPECT_EQ(run.report.itemsWritten, 20u);
    const auto& rows = log.Rows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].itemType, "Saving Start Time:");
    EXPECT_EQ(rows[1].itemType, "Saving Size:");
    EXPECT_EQ(rows[1].description.rfind("about " + SizeText(files.Total()) + " for 20 items", 0), 0u)
        << rows[1].description;
}

TEST(SaveHostileTest, MailboxesWhoseNamesCleanToOneFileNameGetAPstEach)
{
    TempDir dir("names");
    OlmBuilder b;
    for (const std::string account : {"x:y", "x_y", "X_Y"})
        for (int i = 0; i < 3; ++i) b.AddMail(account, "Inbox", MailSpec{.subject = account + " " + std::to_string(i)});
    b.WriteTo(dir.Path() / "box.olm");
    SaveRun run;
    ScanArchive(run.state, dir.Path() / "box.olm");
    RunSave(run, dir.Path() / "out");
    EXPECT_EQ(run.report.outcome, SaveOutcome::kCompleted) << run.report.message;
    EXPECT_EQ(run.report.itemsWritten, 9u);
    ASSERT_EQ(run.report.pstFiles.size(), 3u);
    std::set<std::string> names;
    for (const fs::path& pst : run.report.pstFiles) {
        names.insert(pst.filename().string());
        EXPECT_EQ(PstCheckText(pst), "ok") << pst;
        // Each file holds the three mails of its own mailbox only.
        const ExportedPst e = ExportPst(pst, dir.Path());
        EXPECT_EQ(e.In("Inbox").size(), 3u) << pst;
    }
    EXPECT_EQ(names, (std::set<std::string>{"x_y.pst", "x_y (2).pst", "X_Y (3).pst"}));
}

TEST(SaveHostileTest, EveryRunGetsAnOutputFolderOfItsOwn)
{
    TempDir dir("folders");
    const std::time_t when = 1709648229;
    const std::string base = ConvertedDataFolderName(when);
    // Taken names: an earlier run's folder (or one of 12 hours before: the name has no AM/PM),
    // a file, and a link to a folder elsewhere.
    fs::create_directories(dir.Path() / base / "inside");
    std::ofstream(dir.Path() / (base + " (2)")) << "a file";
    fs::create_directories(dir.Path() / "elsewhere");
    fs::create_directory_symlink(dir.Path() / "elsewhere", dir.Path() / (base + " (3)"));
    fs::create_symlink(dir.Path() / "nowhere", dir.Path() / (base + " (4)"));
    std::string error;
    const fs::path first = MakeConvertedDataFolder(dir.Path(), when, &error);
    EXPECT_EQ(first, dir.Path() / (base + " (5)")) << error;
    const fs::path second = MakeConvertedDataFolder(dir.Path(), when, &error);
    EXPECT_EQ(second, dir.Path() / (base + " (6)")) << error;
    EXPECT_TRUE(fs::is_directory(first) && !fs::is_symlink(first));
    EXPECT_TRUE(fs::is_empty(dir.Path() / "elsewhere"));
    EXPECT_EQ(Slurp(dir.Path() / (base + " (2)")), "a file");
    // A missing destination is created.
    EXPECT_EQ(MakeConvertedDataFolder(dir.Path() / "new" / "dest", when, &error), dir.Path() / "new" / "dest" / base);
}

TEST(SaveHostileTest, ADestinationOthersCanRearrangeIsRefused)
{
    TempDir dir("dest");
    const std::time_t when = 1709648229;
    std::string error;
    const fs::path open = dir.Path() / "open";
    fs::create_directories(open);
    fs::permissions(open, fs::perms::all);  // 0777 without the sticky bit
    EXPECT_TRUE(MakeConvertedDataFolder(open, when, &error).empty());
    EXPECT_NE(error.find("writable by all without the sticky bit"), std::string::npos) << error;
    fs::permissions(open, fs::perms::all | fs::perms::sticky_bit);  // as /tmp is
    EXPECT_FALSE(MakeConvertedDataFolder(open, when, &error).empty()) << error;
    std::ofstream(dir.Path() / "file") << "x";
    EXPECT_TRUE(MakeConvertedDataFolder(dir.Path() / "file", when, &error).empty());
    // Our own link to our own folder is fine.
    fs::create_directory_symlink(open, dir.Path() / "mine");
    EXPECT_TRUE(CheckOutputDestination(dir.Path() / "mine").empty());

    if (::geteuid() != 0) GTEST_SKIP() << "folders and links of another user need root to make";
    // A folder and a link that another user owns.
    const fs::path theirs = dir.Path() / "theirs";
    fs::create_directories(theirs);
    ASSERT_EQ(::chown(theirs.c_str(), 12345, 12345), 0);
    EXPECT_TRUE(MakeConvertedDataFolder(theirs, when, &error).empty());
    EXPECT_NE(error.find("belongs to another user"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(theirs));
    const fs::path link = dir.Path() / "their-link";
    fs::create_directory_symlink(open, link);
    ASSERT_EQ(::lchown(link.c_str(), 12345, 12345), 0);
    EXPECT_NE(CheckOutputDestination(link).find("a link that another user made"), std::string::npos);
}

}  // namespace
}  // namespace korvale
