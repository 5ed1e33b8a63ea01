// olmconv convert against careless and hostile use: signals, unwritable logs, odd destination
// names, archives beyond the inflate limits; what it prints and its exit code stay true.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/OlmBuilder.h"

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

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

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

// Starts olmconv with args, its output going to files in dir; `whileRunning` is called with its
// process id until it returns false or the process ends.
OlmconvRun Olmconv(const std::vector<std::string>& args, const fs::path& dir,
            const std::function<bool(pid_t)>& whileRunning = {})
{
    const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen(out.c_str(), "w", stdout);
        std::freopen(err.c_str(), "w", stderr);
        std::vector<char*> argv{const_cast<char*>("olmconv")};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(KORVALE_OLMCONV, argv.data());
        _exit(127);
    }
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

std::vector<fs::path> FilesBelow(const fs::path& dir)
{
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) out.push_back(it->path());
    return out;
}

fs::path SmallArchive(const fs::path& dir, int mails = 3)
{
    OlmBuilder b;
    for (int i = 0; i < mails; ++i)
        b.AddMail("alice", "Inbox", MailSpec{.subject = "mail " + std::to_string(i), .plainBody = std::string(2000, 'p')});
    const fs::path olm = dir / "small.olm";
    b.WriteTo(olm);
    return olm;
}

TEST(ConvertHostile, SigtermStopsLikeCtrlCAndLeavesOnlyWholeFiles)
{
    Scratch s;
    const fs::path olm = SmallArchive(s.path, 600);
    const fs::path dest = s.path / "out";
    fs::create_directories(dest);
    bool sent = false;
    const OlmconvRun run = Olmconv({"convert", olm.string(), "--format", "pdf", "--dest", dest.string()}, s.path, [&](pid_t pid) {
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
    fs::create_directories(s.path / "out");
    for (const fs::path& log : {s.path / "no" / "such" / "folder" / "run.log", s.path / "out"}) {
        const OlmconvRun run = Olmconv({"convert", olm.string(), "--format", "eml", "--dest", (s.path / "out").string(),
                                 "--log", log.string()}, s.path);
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
    for (const std::vector<std::string>& extra : std::vector<std::vector<std::string>>{
             {"--dest", (s.path / "a\nb").string()},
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
    const fs::path dest = s.path / "out";
    fs::create_directories(dest);
    const OlmconvRun refused = Olmconv({"convert", olm.string(), "--format", "eml", "--dest", dest.string()}, s.path);
    EXPECT_EQ(refused.ExitCode(), 1);
    EXPECT_NE(refused.out.find("items written: 1,"), std::string::npos) << refused.out;
    EXPECT_NE(refused.err.find("refused: inflates from"), std::string::npos) << refused.err;
    // The limit is a setting: raised, the same archive converts whole.
    const OlmconvRun allowed = Olmconv({"convert", olm.string(), "--format", "eml", "--dest", dest.string(),
                                 "--max-inflate-ratio", "0"}, s.path);
    EXPECT_EQ(allowed.ExitCode(), 0) << allowed.err;
    EXPECT_NE(allowed.out.find("items written: 2,"), std::string::npos) << allowed.out;
}

}  // namespace
}  // namespace korvale
