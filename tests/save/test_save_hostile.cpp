// The save job over archives built to mislead it: what one account's mail may take from the
// archive, read back from the files written with Python's email parser.
#include <gtest/gtest.h>

#include <cstdio>

#include "fixtures/OlmBuilder.h"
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
        mail.attachments = {AttachmentSpec{.fileName = "report.txt", .contentType = "text/plain",
                                           .bytes = account + " report", .entryFileName = entry}};
        b.AddMail(account, "Inbox", mail);
    }
    // carol names the entry by a URL that is none and has no entry of her own.
    MailSpec carol;
    carol.subject = "carol mail";
    carol.attachments = {AttachmentSpec{.fileName = "report.txt", .entryFileName = entry,
                                        .url = "Accounts/carol/com.microsoft.__Attachments/" + entry, .writeEntry = false}};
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
    EXPECT_EQ(EmlAttachments(dir.Path() / "out"), "alice mail: report.txt=alice report\n"
                                                  "bob mail: report.txt=bob report\n");
}

}  // namespace
}  // namespace korvale
