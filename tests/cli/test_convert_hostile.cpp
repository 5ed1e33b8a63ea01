// olmconv convert against careless and hostile use: signals, unwritable logs, odd destination
// names, archives beyond the inflate limits; what it prints and its exit code stay true.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/OlmBuilder.h"
#include "save/core/OutputNaming.h"
#include "store/pst/PstCheck.h"
#include "support/Slurp.h"

namespace korvale {
namespace {

namespace fs = std::filesystem;
using fixtures::MailSpec;
using fixtures::Method;
using fixtures::OlmBuilder;

struct Scratch {
    fs::path path;
    Scratch()
    {
        std::random_device rd;
        path = fs::temp_directory_path() / ("olmconv-hostile-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~Scratch()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

using testing::Slurp;

struct OlmconvRun {
    int status = -1;  // as waitpid reports it
    std::string out;  // standard output
    std::string err;  // standard error
    int ExitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
    std::string LastLine() const
    {
        std::string text = out;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text.substr(text.rfind('\n') + 1);
    }
};

// The user the runs of the tests below act as: when the tests run as root, an unprivileged
// one (through setpriv), so the file system's own checks apply to them as to any user.
constexpr uid_t kRunner = 65534;
bool RunAsRunner() { return ::geteuid() == 0 && ::access("/usr/bin/setpriv", X_OK) == 0; }

// Starts olmconv with args (as kRunner when RunAsRunner()), its output going to files in dir.
pid_t StartOlmconv(const std::vector<std::string>& args, const fs::path& dir, const std::string& tag = "")
{
    const fs::path out = dir / ("stdout" + tag + ".txt"), err = dir / ("stderr" + tag + ".txt");
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen(out.c_str(), "w", stdout);
        std::freopen(err.c_str(), "w", stderr);
        std::vector<std::string> all;
        if (RunAsRunner())
            all = {"/usr/bin/setpriv", "--reuid=" + std::to_string(kRunner), "--regid=" + std::to_string(kRunner),
                   "--clear-groups"};
        all.push_back(KORVALE_OLMCONV);
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Starts olmconv with args, its output going to files in dir; `whileRunning` is called with its
// process id until it returns false or the process ends.
OlmconvRun Olmconv(const std::vector<std::string>& args, const fs::path& dir,
                   const std::function<bool(pid_t)>& whileRunning = {}, const std::string& tag = "")
{
    const fs::path out = dir / ("stdout" + tag + ".txt"), err = dir / ("stderr" + tag + ".txt");
    const pid_t pid = StartOlmconv(args, dir, tag);
    OlmconvRun run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    bool watching = static_cast<bool>(whileRunning);
    for (;;) {
        if (waitpid(pid, &run.status, watching ? WNOHANG : 0) == pid) break;
        if (watching && (!whileRunning(pid) || std::chrono::steady_clock::now() > deadline)) watching = false;
        if (watching) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
}

// A folder the runner may write into (it owns it), readable by all.
fs::path RunnerFolder(const fs::path& path)
{
    fs::create_directories(path);
    if (RunAsRunner()) {
        EXPECT_EQ(::chown(path.c_str(), kRunner, kRunner), 0);
    }
    return path;
}

std::vector<fs::path> FilesBelow(const fs::path& dir)
{
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) out.push_back(it->path());
    return out;
}

fs::path SmallArchive(const fs::path& dir, int mails = 3)
{
    OlmBuilder b;
    for (int i = 0; i < mails; ++i)
        b.AddMail("alice", "Inbox",
                  MailSpec{.subject = "mail " + std::to_string(i), .plainBody = std::string(2000, 'p')});
    const fs::path olm = dir / "small.olm";
    b.WriteTo(olm);
    return olm;
}

TEST(ConvertHostile, SigtermStopsLikeCtrlCAndLeavesOnlyWholeFiles)
{
    Scratch s;
    const fs::path olm = SmallArchive(s.path, 600);
    const fs::path dest = RunnerFolder(s.path / "out");
    bool sent = false;
    const OlmconvRun run =
        Olmconv({"convert", olm.string(), "--format", "pdf", "--dest", dest.string()}, s.path, [&](pid_t pid) {
            for (const fs::path& f : FilesBelow(dest))
                if (f.extension() == ".pdf") {
                    kill(pid, SIGTERM);
                    sent = true;
                    return false;
                }
            return true;
        });
    ASSERT_TRUE(sent) << "the run ended before a PDF appeared";
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by a signal: " << run.status;
    EXPECT_EQ(run.ExitCode(), 1);
    EXPECT_NE(run.err.find("stopped"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_directory(fs::u8path(run.LastLine()))) << run.LastLine();
    int pdfs = 0;
    for (const fs::path& f : FilesBelow(dest)) {
        EXPECT_EQ(f.extension(), ".pdf") << f;  // no temporary file left behind
        const std::string bytes = Slurp(f);
        EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u) << f;
        EXPECT_NE(bytes.find("%%EOF"), std::string::npos) << f;
        ++pdfs;
    }
    EXPECT_GT(pdfs, 0);
    EXPECT_LT(pdfs, 600);
}

TEST(ConvertHostile, AnUnwritableLogFailsTheRun)
{
    Scratch s;
    const fs::path olm = SmallArchive(s.path);
    RunnerFolder(s.path / "out");
    for (const fs::path& log : {s.path / "no" / "such" / "folder" / "run.log", s.path / "out"}) {
        const OlmconvRun run = Olmconv(
            {"convert", olm.string(), "--format", "eml", "--dest", (s.path / "out").string(), "--log", log.string()},
            s.path);
        EXPECT_EQ(run.ExitCode(), 1) << log;
        EXPECT_NE(run.err.find("cannot write the log file"), std::string::npos) << run.err;
        // The conversion itself happened, and its folder is still the last line.
        EXPECT_NE(run.out.find("items written: 3"), std::string::npos) << run.out;
        EXPECT_TRUE(fs::is_directory(fs::u8path(run.LastLine()))) << run.LastLine();
    }
}

TEST(ConvertHostile, UsageErrorsForLineBreaksAndBadLimits)
{
    Scratch s;
    const fs::path olm = SmallArchive(s.path);
    for (const std::vector<std::string>& extra :
         std::vector<std::vector<std::string>>{{"--dest", (s.path / "a\nb").string()},
                                               {"--dest", (s.path / "a\rb").string()},
                                               {"--dest", s.path.string(), "--max-inflate-ratio", "lots"},
                                               {"--dest", s.path.string(), "--max-entry-size", "0"},
                                               {"--dest", s.path.string(), "--max-entry-size"}}) {
        std::vector<std::string> args{"convert", olm.string(), "--format", "eml"};
        args.insert(args.end(), extra.begin(), extra.end());
        const OlmconvRun run = Olmconv(args, s.path);
        EXPECT_EQ(run.ExitCode(), 2) << extra.back() << "\n" << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    EXPECT_FALSE(fs::exists(s.path / "a\nb"));
}

TEST(ConvertHostile, AnEntryBeyondTheInflateLimitsFailsTheRunWithItsReason)
{
    Scratch s;
    OlmBuilder b;
    b.AddMail("alice", "Inbox", MailSpec{.subject = "fine"});
    MailSpec bomb;
    bomb.subject = "bomb";
    bomb.plainBody = std::string(8u << 20, 'z');
    const std::string xml = OlmBuilder::MailXml(bomb, {});
    b.AddFile("Accounts/alice/com.microsoft.__Messages/Inbox/message_00009.xml", xml, Method::Deflate);
    const fs::path olm = s.path / "bomb.olm";
    b.WriteTo(olm);
    const fs::path dest = RunnerFolder(s.path / "out");
    const OlmconvRun refused = Olmconv({"convert", olm.string(), "--format", "eml", "--dest", dest.string()}, s.path);
    EXPECT_EQ(refused.ExitCode(), 1);
    EXPECT_NE(refused.out.find("items written: 1,"), std::string::npos) << refused.out;
    EXPECT_NE(refused.err.find("refused: inflates from"), std::string::npos) << refused.err;
    // The limit is a setting: raised, the same archive converts whole.
    const OlmconvRun allowed = Olmconv(
        {"convert", olm.string(), "--format", "eml", "--dest", dest.string(), "--max-inflate-ratio", "0"}, s.path);
    EXPECT_EQ(allowed.ExitCode(), 0) << allowed.err;
    EXPECT_NE(allowed.out.find("items written: 2,"), std::string::npos) << allowed.out;
}

fs::path MailboxArchive(const fs::path& dir, const std::string& name, int mails)
{
    OlmBuilder b;
    for (int i = 0; i < mails; ++i)
        b.AddMail("alice", "Inbox",
                  MailSpec{.subject = name + " " + std::to_string(i), .plainBody = "body of " + name});
    const fs::path olm = dir / (name + ".olm");
    b.WriteTo(olm);
    return olm;
}

// The "pst: " lines of a run's output.
std::vector<fs::path> PstLines(const OlmconvRun& run)
{
    std::vector<fs::path> out;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("pst: ", 0) == 0) out.push_back(fs::u8path(line.substr(5)));
    return out;
}

TEST(ConvertHostile, TwoRunsIntoOneDestinationNeverShareAFolder)
{
    Scratch s;
    const fs::path a = MailboxArchive(s.path, "A", 60), b = MailboxArchive(s.path, "B", 60);
    for (const std::string format : {"pst", "msg"}) {
        SCOPED_TRACE(format);
        const fs::path dest = RunnerFolder(s.path / ("dest-" + format));
        // Both start at once, so they mostly meet in one second and the same folder name.
        const pid_t first =
            StartOlmconv({"convert", a.string(), "--format", format, "--dest", dest.string()}, s.path, "a");
        const pid_t second =
            StartOlmconv({"convert", b.string(), "--format", format, "--dest", dest.string()}, s.path, "b");
        std::map<std::string, OlmconvRun> runs;
        for (const auto& [tag, pid] : {std::pair<std::string, pid_t>{"A", first}, {"B", second}}) {
            OlmconvRun& run = runs[tag];
            waitpid(pid, &run.status, 0);
            run.out = Slurp(s.path / ("stdout" + std::string(tag == "A" ? "a" : "b") + ".txt"));
            run.err = Slurp(s.path / ("stderr" + std::string(tag == "A" ? "a" : "b") + ".txt"));
            EXPECT_EQ(run.ExitCode(), 0) << run.err;
        }
        const fs::path folderA = fs::u8path(runs["A"].LastLine()), folderB = fs::u8path(runs["B"].LastLine());
        EXPECT_NE(folderA, folderB);
        for (const auto& [tag, folder] : {std::pair<std::string, fs::path>{"A", folderA}, {"B", folderB}}) {
            ASSERT_TRUE(fs::is_directory(folder)) << folder;
            // Each folder holds its own run's mails, all of them, and nothing of the other's.
            int files = 0;
            for (const fs::path& f : FilesBelow(folder)) {
                ++files;
                if (format == "msg") {
                    EXPECT_EQ(f.filename().string().rfind(tag + " ", 0), 0u) << f;
                }
            }
            if (format == "msg") {
                EXPECT_EQ(files, 60);
            }
            if (format == "pst") {
                const auto psts = PstLines(runs[tag]);
                ASSERT_EQ(psts.size(), 1u);
                EXPECT_EQ(psts[0].parent_path(), folder);
                ASSERT_TRUE(fs::is_regular_file(psts[0])) << psts[0];
                EXPECT_TRUE(pst::CheckPst(psts[0].string()).Ok());
                EXPECT_EQ(files, 1);
            }
        }
    }
}

TEST(ConvertHostile, APlantedOutputFolderAndItsLinksAreNeverWrittenThrough)
{
    Scratch s;
    const fs::path olm = MailboxArchive(s.path, "mail", 3);
    // A shared destination as /tmp is: writable by all, sticky.
    const fs::path shared = s.path / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    const fs::path victim = RunnerFolder(s.path / "home") / "precious.txt";
    std::ofstream(victim) << "precious";
    if (RunAsRunner()) {
        ASSERT_EQ(::chown(victim.c_str(), kRunner, kRunner), 0);
    }
    // Output folders for the next minute, each with links where the run's files would go.
    const std::time_t now = std::time(nullptr);
    std::vector<fs::path> planted;
    std::set<fs::path> plantedFolders;
    for (std::time_t t = now - 1; t < now + 60; ++t) {
        const fs::path folder = shared / ConvertedDataFolderName(t);
        plantedFolders.insert(folder);
        fs::create_directories(folder / "alice" / "Inbox");
        for (const fs::path name :
             {folder / "alice.pst", folder / "alice.pst.partial", folder / "alice" / "Inbox" / "mail 0.eml"}) {
            fs::create_symlink(victim, name);
            planted.push_back(name);
        }
    }
    for (const std::string format : {"pst", "eml"}) {
        const OlmconvRun run =
            Olmconv({"convert", olm.string(), "--format", format, "--dest", shared.string()}, s.path);
        EXPECT_EQ(run.ExitCode(), 0) << run.err;
        const fs::path folder = fs::u8path(run.LastLine());
        EXPECT_EQ(plantedFolders.count(folder), 0u) << folder;
        EXPECT_TRUE(fs::is_directory(folder) && !fs::is_symlink(folder)) << folder;
        EXPECT_EQ(FilesBelow(folder).size(), format == "pst" ? 1u : 3u);
    }
    EXPECT_EQ(Slurp(victim), "precious");
    for (const fs::path& link : planted) EXPECT_TRUE(fs::is_symlink(link)) << link;
}

TEST(ConvertHostile, ADestinationAnotherUserControlsIsRefused)
{
    if (!RunAsRunner()) GTEST_SKIP() << "needs root to act as two users (setpriv)";
    Scratch s;
    const fs::path olm = MailboxArchive(s.path, "mail", 2);
    // A folder of another user, and a link another user made to the runner's own folder.
    const fs::path theirs = s.path / "theirs";
    fs::create_directories(theirs);
    fs::permissions(theirs, fs::perms::all | fs::perms::sticky_bit);
    ASSERT_EQ(::chown(theirs.c_str(), 12345, 12345), 0);
    const fs::path mine = RunnerFolder(s.path / "mine");
    const fs::path link = s.path / "link";
    fs::create_directory_symlink(mine, link);
    ASSERT_EQ(::lchown(link.c_str(), 12345, 12345), 0);
    for (const auto& [dest, why] : {std::pair<fs::path, std::string>{theirs, "belongs to another user"},
                                    {link, "a link that another user made"}}) {
        const OlmconvRun run = Olmconv({"convert", olm.string(), "--format", "eml", "--dest", dest.string()}, s.path);
        EXPECT_EQ(run.ExitCode(), 1);
        EXPECT_NE(run.err.find(why), std::string::npos) << run.err;
    }
    EXPECT_TRUE(fs::is_empty(theirs));
    EXPECT_TRUE(fs::is_empty(mine));
    // The runner's own folder, given directly, is fine.
    const OlmconvRun ok = Olmconv({"convert", olm.string(), "--format", "eml", "--dest", mine.string()}, s.path);
    EXPECT_EQ(ok.ExitCode(), 0) << ok.err;
}

}  // namespace
}  // namespace korvale
