// Cost of PST commits (Flush), run by hand:
//
//   bench_pst_commit --growth MB FILE   writes mails of ~60 KB, 1,000 to a folder, committing after each folder, until
//                                       FILE passes MB megabytes; prints the time of every tenth commit against the
//                                       file size (a commit must cost the same in a 50 MB and a 5 GB file)
//   bench_pst_commit --folder N FILE    writes N tiny mails into one folder twice: committing only at the end, and
//                                       with the default commit policy; prints both times (the policy's overhead
//                                       must stay a fixed share however large the folder grows)
//   bench_pst_commit --siblings FILE    2,000, 4,000 and 8,000 folders under one parent, each found (or not) by
//                                       name, created, given one mail and committed, as a PST save does; the time
//                                       per folder must not grow with the number of siblings
//   bench_pst_commit --big-folder N FILE  fills one folder with N tiny mails and commits, then adds one mail and
//                                       commits, 20 times; prints the median wall and CPU time and the bytes
//                                       written per one-mail commit (they must not grow with N)
#include "store/MailStore.h"
#include "store/StoreBackend.h"
#include "store/mapi/PropTags.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using namespace korvale;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// CPU seconds this process has used (user + system): on a shared, loaded machine a steadier figure than wall time.
double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

Message Mail(uint64_t i, const std::string& body, const Binary* attachment)
{
    Message m;
    m.SetMessageClass("IPM.Note");
    m.props.Set(kPidTagSubject, PropValue::String("Commit benchmark " + std::to_string(i)));
    m.props.Set(kPidTagBody, PropValue::String(body));
    m.recipients.push_back(Recipient::Make("Recipient", "recipient@example.com", "SMTP", RecipientType::To));
    if (attachment) {
        Attachment a;
        a.props.Set(kPidTagAttachLongFilename, PropValue::String("data.bin"));
        a.data = *attachment;
        m.attachments.push_back(std::move(a));
    }
    return m;
}

int Growth(uint64_t megabytes, const fs::path& path)
{
    std::mt19937 rng(1);
    Binary attachment(50 * 1024);
    for (auto& b : attachment) b = uint8_t(rng());
    const std::string body(8 * 1024, 'b');
    fs::remove(path);
    auto s = OpenPstBackend(path, true, "Commit growth");
    std::printf("%10s %12s %10s\n", "items", "file MB", "commit ms");
    FolderId f = 0;
    for (uint64_t i = 0, commits = 0;; ++i) {
        if (i % 1000 == 0) {
            if (i) {
                auto t0 = Clock::now();
                s->Flush();
                auto t1 = Clock::now();
                const uint64_t size = fs::file_size(path);
                if (commits++ % 10 == 0)
                    std::printf("%10llu %12.1f %10.2f\n", (unsigned long long)i, size / 1048576.0, Ms(t0, t1));
                if (size > megabytes << 20) break;
            }
            f = s->AddSubfolder(s->RootFolder(), "Folder " + std::to_string(i / 1000), "IPF.Note");
        }
        s->AddMessage(f, Mail(i, body, &attachment));
    }
    s->Close();
    return 0;
}

double WriteFolder(uint64_t count, const fs::path& path, const CommitPolicy& policy)
{
    fs::remove(path);
    auto t0 = Clock::now();
    auto s = OpenPstBackend(path, true, "Commit folder");
    s->SetCommitPolicy(policy);
    FolderId f = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
    for (uint64_t i = 0; i < count; ++i) s->AddMessage(f, Mail(i, "short body " + std::to_string(i), nullptr));
    s->Close();
    return Ms(t0, Clock::now()) / 1000.0;
}

// Bytes this process has handed to write calls so far.
uint64_t BytesWritten()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "wchar:") return value;
    return 0;
}

int BigFolder(uint64_t count, const fs::path& path)
{
    fs::remove(path);
    auto s = OpenPstBackend(path, true, "Big folder");
    FolderId f = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
    for (uint64_t i = 0; i < count; ++i) s->AddMessage(f, Mail(i, "short body " + std::to_string(i), nullptr));
    auto t0 = Clock::now();
    s->Flush();
    std::printf("%llu mails in one folder, first commit %.1f ms\n", (unsigned long long)count, Ms(t0, Clock::now()));
    std::vector<double> wall, cpu, bytes;
    for (uint64_t i = 0; i < 20; ++i) {
        s->AddMessage(f, Mail(count + i, "one more", nullptr));
        const double c0 = CpuSeconds();
        const uint64_t b0 = BytesWritten();
        t0 = Clock::now();
        s->Flush();
        wall.push_back(Ms(t0, Clock::now()));
        cpu.push_back((CpuSeconds() - c0) * 1000.0);
        bytes.push_back(double(BytesWritten() - b0));
    }
    s->Close();
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("commit of one mail: median %.2f ms wall, %.2f ms CPU, %.0f bytes written\n", median(wall), median(cpu),
                median(bytes));
    return 0;
}

int Folder(uint64_t count, const fs::path& path)
{
    const double none = WriteFolder(count, path, CommitPolicy{});
    const double policy = WriteFolder(count, path, kDefaultPstCommitPolicy);
    std::printf("%llu tiny mails in one folder: %.2f s with one commit, %.2f s with the default policy (%+.0f %%)\n",
                (unsigned long long)count, none, policy, (policy / none - 1) * 100);
    return 0;
}

// Folders the way the PST writer makes them: look the name up among the siblings, create it, write its items,
// commit. Returns wall and CPU seconds.
std::pair<double, double> Siblings(uint64_t count, const fs::path& path)
{
    fs::remove(path);
    auto t0 = Clock::now();
    const double cpu0 = CpuSeconds();
    StoreConnection connection;
    auto store = connection.OpenPstStore(path, "Siblings");
    auto parent = store->RootFolder()->AddSubfolder("Parent", "IPF.Note");
    for (uint64_t i = 0; i < count; ++i) {
        const std::string name = "Folder " + std::to_string(i);
        auto folder = parent->FindSubfolder(name);
        if (!folder) folder = parent->AddSubfolder(name, "IPF.Note");
        auto item = folder->AddItem("IPM.Note");
        item->SetProp(kPidTagSubject, "Mail in " + name);
        item->Save();
        store->Flush();
    }
    connection.Logoff();
    return {Ms(t0, Clock::now()) / 1000.0, CpuSeconds() - cpu0};
}

int SiblingRun(const fs::path& path)
{
    double first = 0;
    for (uint64_t n : {2000, 4000, 8000}) {
        const auto [wall, cpu] = Siblings(n, path);
        if (!first) first = cpu / double(n);
        std::printf(
            "%6llu sibling folders: %7.2f s (CPU %7.2f s), %.2f ms CPU per folder (%.2fx the per-folder CPU of "
            "2,000)\n",
            (unsigned long long)n, wall, cpu, cpu * 1000 / double(n), cpu / double(n) / first);
        std::fflush(stdout);
    }
    fs::remove(path);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--growth") return Growth(std::strtoull(argv[2], nullptr, 10), argv[3]);
    if (argc == 4 && std::string(argv[1]) == "--folder") return Folder(std::strtoull(argv[2], nullptr, 10), argv[3]);
    if (argc == 3 && std::string(argv[1]) == "--siblings") return SiblingRun(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "--big-folder")
        return BigFolder(std::strtoull(argv[2], nullptr, 10), argv[3]);
    std::fprintf(
        stderr, "usage: bench_pst_commit --growth MB FILE | --folder N FILE | --siblings FILE | --big-folder N FILE\n");
    return 2;
}
