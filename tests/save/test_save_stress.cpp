// The save job on large archives and under failure: a user stop after 10,000 items, and a disk that fills up.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "fixtures/ChildProcess.h"
#include "fixtures/OlmBuilder.h"
#include "tests/save/PstReadBack.h"

namespace korvale {
namespace {

using namespace korvale::testing;
using fixtures::Address;
using fixtures::MailSpec;
using fixtures::OlmBuilder;

constexpr const char* kOwner = "owner@example.com";

MailSpec SmallMail(const std::string& subject, size_t bodyBytes = 0)
{
    MailSpec m;
    m.subject = subject;
    m.from = Address{"Sender", "sender@example.net"};
    m.to = {{"Owner", kOwner}};
    m.sentTime = "2024-05-01T10:00:00";
    m.receivedTime = m.sentTime;
    std::string body = "Body of " + subject;
    if (bodyBytes > body.size()) body.resize(bodyBytes, 'z');
    m.plainBody = body;
    return m;
}

// readpst's "<n> items done" per folder.
std::map<std::string, size_t> ReadPstCounts(const fs::path& pst, const fs::path& dir)
{
    fs::create_directories(dir);
    const fs::path log = dir / "readpst.txt";
    const std::string cmd =
        "readpst -j 0 -te -o '" + dir.string() + "' '" + pst.string() + "' >'" + log.string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << Slurp(log);
    const std::string out = Slurp(log);
    std::map<std::string, size_t> counts;
    static const std::regex line("\"([^\"]*)\" - ([0-9]+) items done");
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
        counts[(*it)[1]] += std::stoul((*it)[2]);
    return counts;
}

TEST(SaveJobStress, UserStopAfterTenThousandItemsLeavesExactlyThoseItems)
{
    TempDir dir("stop10k");
    const fs::path olm = dir.Path() / "big.olm";
    // 10,600 small mails in two folders; either may be walked first.
    const std::map<std::string, int> sizes = {{"Inbox", 6100}, {"Archive", 4500}};
    {
        OlmBuilder b;
        for (const auto& [folder, n] : sizes)
            for (int i = 0; i < n; ++i) b.AddMail(kOwner, folder, SmallMail(folder + " " + std::to_string(i)));
        b.WriteTo(olm);
    }
    SaveRun run;
    ScanArchive(run.state, olm);
    StopAfter stop(run.state, 10000);
    RunSave(run, dir.Path() / "out", stop);

    EXPECT_EQ(run.report.outcome, SaveOutcome::kStopped);
    EXPECT_EQ(run.state.m_strSaveState, "SaveAborted");
    EXPECT_EQ(run.report.itemsWritten, 10000u);
    EXPECT_EQ(run.report.itemsFailed, 0u);
    ASSERT_EQ(run.report.pstFiles.size(), 1u);
    const fs::path pst = run.report.pstFiles[0];
    EXPECT_EQ(PstCheckText(pst), "ok");

    auto counts = ReadPstCounts(pst, dir.Path() / "readpst");
    const size_t inbox = counts["Inbox"], archive = counts["Archive"];
    EXPECT_EQ(inbox + archive, 10000u);
    // The folder walked first is complete, the second holds its first items.
    EXPECT_TRUE(inbox == 6100 || archive == 4500) << inbox << " " << archive;
    const std::string partial = inbox == 6100 ? "Archive" : "Inbox";
    const size_t kept = partial == "Inbox" ? inbox : archive;
    const std::string mbox = Slurp(dir.Path() / "readpst" / (partial + ".mbox"));
    EXPECT_NE(mbox.find("Subject: " + partial + " " + std::to_string(kept - 1) + "\n"), std::string::npos);
    EXPECT_EQ(mbox.find("Subject: " + partial + " " + std::to_string(kept) + "\n"), std::string::npos);
    // pffexport of 10,000 items would write 50,000 files; the save job tests export smaller files with it.
}

TEST(SaveJobStress, FullDiskEndsTheJobWithWriteFailedAndKeepsFinishedFolders)
{
    TempDir dir("full");
    const fs::path olm = dir.Path() / "full.olm";
    constexpr int kFolders = 6, kPerFolder = 60;
    {
        OlmBuilder b;
        for (int f = 0; f < kFolders; ++f)
            for (int i = 0; i < kPerFolder; ++i)
                b.AddMail(kOwner, "Folder " + std::to_string(f),
                          SmallMail("F" + std::to_string(f) + " " + std::to_string(i), 12000));
        b.WriteTo(olm);
    }
    // Each folder takes about 1.5 MB of PST; the file may not grow beyond 4 MB.
    const rlim_t limit = rlim_t(4) << 20;
    const fixtures::ChildResult child = fixtures::RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit rl{limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        SaveRun run;
        run.state.m_strOlmPath = olm.string();
        if (RunScanJob(run.state, NullJobEvents()) != ScanOutcome::MailboxFound) return std::string("scan failed");
        RunSave(run, dir.Path() / "out");
        return std::to_string(int(run.report.outcome)) + " " + std::to_string(run.report.itemsWritten) + " " +
               (run.report.pstFiles.empty() ? std::string("-") : run.report.pstFiles[0].string()) + "\n" +
               run.report.message;
    });
    const std::string& text = child.text;
    ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << child.status;
    std::istringstream in(text);
    int outcome = 0;
    uint64_t written = 0;
    std::string pstPath;
    in >> outcome >> written >> pstPath;
    EXPECT_EQ(SaveOutcome(outcome), SaveOutcome::kWriteFailed) << text;
    EXPECT_NE(text.find("failed"), std::string::npos) << text;
    EXPECT_LT(written, uint64_t(kFolders * kPerFolder));
    const fs::path pst = pstPath;
    ASSERT_TRUE(fs::exists(pst)) << text;
    EXPECT_EQ(PstCheckText(pst), "ok");

    // Every folder committed before the disk filled up is there whole; the one being written is not.
    auto counts = ReadPstCounts(pst, dir.Path() / "readpst");
    size_t total = 0;
    for (const auto& [folder, n] : counts) {
        if (folder.rfind("Folder ", 0) != 0) continue;  // readpst counts the subfolders of the top as its items
        EXPECT_EQ(n, size_t(kPerFolder)) << folder;
        total += n;
    }
    EXPECT_GE(total, size_t(kPerFolder));
    // The count the job reports is what the PST holds: items saved after the last commit are not counted.
    EXPECT_EQ(written, total);
    const ExportedPst e = ExportPst(pst, dir.Path());
    size_t exported = 0;
    for (const auto& [folder, list] : e.items) exported += list.size();
    EXPECT_EQ(exported, total);
}

}  // namespace
}  // namespace korvale
