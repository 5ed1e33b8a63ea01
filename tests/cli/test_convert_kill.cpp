// olmconv convert killed with SIGKILL while it writes a PST: the file left behind passes our check and the
// independent readers, and holds every folder it finished whole (a commit follows each folder).
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>

#include "fixtures/OlmBuilder.h"
#include "store/pst/PstCheck.h"
#include "support/Slurp.h"

namespace {

namespace fs = std::filesystem;
using korvale::fixtures::Address;
using korvale::fixtures::MailSpec;
using korvale::fixtures::OlmBuilder;

// Kills olmconv at different moments while it converts one archive of 1800 mails (6 folders of
// 300) to PST, then examines the file left on disk. Each round has its own destination, waits for
// a PST to appear, sleeps a little longer, sends SIGKILL and collects the exit status. CheckPst,
// readpst and pffinfo then read the file, and each mail folder that readpst lists must hold all
// its mails.
constexpr int kFolders = 6, kPerFolder = 300;

using korvale::testing::Slurp;

// Only the last extension counts, so "x.pst.partial" is not taken for a PST. A missing folder
// gives an empty list.
std::vector<fs::path> PstFilesBelow(const fs::path& dir)
{
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".pst") out.push_back(it->path());
    return out;
}

TEST(ConvertKill, KilledConversionLeavesAValidPstOfWholeFolders)
{
    const fs::path dir = fs::temp_directory_path() / ("korvale-convert-kill-" + std::to_string(std::rand()));
    // The number in the name can repeat between runs, so whatever an earlier one left there is
    // cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path olm = dir / "kill.olm";
    {
        OlmBuilder b;
        for (int f = 0; f < kFolders; ++f)
            for (int i = 0; i < kPerFolder; ++i) {
                MailSpec m;
                m.subject = "F" + std::to_string(f) + " mail " + std::to_string(i);
                m.from = Address{"Sender", "sender@example.net"};
                m.to = {{"Owner", "owner@example.com"}};
                m.sentTime = "2024-05-01T10:00:00";
                m.receivedTime = m.sentTime;
                m.plainBody = std::string(3000, 'k');
                b.AddMail("owner@example.com", "Folder " + std::to_string(f), m);
            }
        b.WriteTo(olm);
    }
    // Kills after the PST appears: at once, and later into the run (the later ones may find the job done).
    int killedWhileWriting = 0;
    std::string kept;  // whole folders in each run's PST
    for (int delayMs : {0, 40, 120, 300, 700}) {
        SCOPED_TRACE(delayMs);
        const fs::path dest = dir / ("out" + std::to_string(delayMs));
        fs::create_directories(dest);
        const pid_t pid = fork();
        if (pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            execl(KORVALE_OLMCONV, "olmconv", "convert", olm.c_str(), "--format", "pst", "--dest", dest.c_str(),
                  nullptr);
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        bool ended = false;
        // Polls each millisecond for the first PST, and also notices a child that ends before one
        // is seen.
        while (PstFilesBelow(dest).empty() && std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A child that has ended was already reaped by the loop, and its process id may belong to
        // another process by now, so it must not be signalled.
        if (!ended) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            kill(pid, SIGKILL);
            // If the job finished during the delay, the signal has no effect and the status still
            // shows an ordinary exit, which the next lines require to be 0.
            waitpid(pid, &status, 0);
        }
        if (WIFSIGNALED(status)) {
            ++killedWhileWriting;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }

        const auto psts = PstFilesBelow(dest);
        // Must stop the test on failure, since psts[0] is read next.
        ASSERT_EQ(psts.size(), 1u);
        const fs::path pst = psts[0];
        const korvale::pst::CheckReport report = korvale::pst::CheckPst(pst.string());
        std::string errors;
        for (const auto& e : report.errors) errors += e + "\n";
        EXPECT_TRUE(report.Ok()) << errors;
        // This state comes as a note and not as an error, so Ok() alone would let it pass.
        for (const auto& n : report.notes) EXPECT_NE(n.find("fAMapValid 0"), std::string::npos) << n;

        const fs::path log = dest / "readpst.txt";
        fs::create_directories(dest / "readpst");
        // -j 0 keeps readpst in a single process, and -te limits it to e-mail.
        const std::string cmd = "readpst -j 0 -te -o '" + (dest / "readpst").string() + "' '" + pst.string() + "' >'" +
                                log.string() + "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << Slurp(log);
        const std::string text = Slurp(log);
        // Matches lines such as "Folder 3" - 300 items done, with the name and the count as
        // groups; folders with other names are left out.
        static const std::regex line("\"(Folder [0-9]+)\" - ([0-9]+) items done");
        int folders = 0;
        for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
            // A folder may be absent after a kill, but one that is listed must be complete: 299
            // mails would fail.
            EXPECT_EQ(std::stoi((*it)[2]), kPerFolder) << (*it)[1];
            ++folders;
        }
        // Only a run that finished must have all six folders; after a kill the number depends on
        // timing.
        if (!WIFSIGNALED(status)) {
            EXPECT_EQ(folders, kFolders);
        }
        kept += " " + std::to_string(folders);
        const std::string cmd2 = "pffinfo '" + pst.string() + "' >'" + log.string() + "' 2>&1";
        EXPECT_EQ(std::system(cmd2.c_str()), 0) << Slurp(log);
    }
    // Printed and not checked, because how many kills land during the writing depends on the speed
    // of the machine.
    std::cout << "runs killed while writing: " << killedWhileWriting << " of 5; folders kept:" << kept << "\n";
    fs::remove_all(dir);
}

}  // namespace
