// PST writing speed: N mails of about 10 KB with one 50 KB attachment each, reported as items/s and MB/s.
//
//   bench_pst                       Google Benchmark run (1,000 mails per iteration)
//   bench_pst --write N FILE        writes N mails into FILE, then reports items/s, MB/s, peak memory and the
//                                   time `cp` needs for a file of the same size (hand-run, e.g. N = 100000)
//   bench_pst --size GB FILE        writes mails until FILE passes GB gibibytes (e.g. 5 or 20), then runs the check;
//                                   the writer's and the check's peak memory are reported apart
//   ... --no-cp                     (after --write or --size) leaves out the cp, which needs as much free disk again
//                                   as the file (a 20 GB run would need 46 GB); the write speed is still reported
//   bench_pst --check FILE          the check alone, with its time and peak memory (what --write and --size run in a
//                                   process of its own, so the writer's heap does not count for it)
//   bench_pst --locate FILE         where the mails' blocks lie: subject and lowest/highest block offset of the
//                                   first, middle and last mail and of the first mail wholly past 4 GiB, so an
//                                   independent reader's output can be checked for items beyond that mark
#include "store/StoreBackend.h"
#include "store/mapi/PropTags.h"
#include "store/mapi/Utf16.h"
#include "store/pst/Ltp.h"
#include "store/pst/PstCheck.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using namespace korvale;
namespace fs = std::filesystem;

struct Corpus {
    std::string body;
    Binary attachment;
    Corpus()
    {
        std::mt19937 rng(1);
        for (int i = 0; i < 10 * 1024; ++i) body += char('a' + rng() % 26 + (i % 73 == 0 ? -65 + 32 : 0));
        attachment.resize(50 * 1024);
        for (auto& b : attachment) b = uint8_t(rng());
    }
};

Message MakeMail(const Corpus& c, uint64_t i)
{
    Message m;
    m.SetMessageClass("IPM.Note");
    m.props.Set(kPidTagSubject, PropValue::String("Benchmark message " + std::to_string(i)));
    m.props.Set(kPidTagBody, PropValue::String(c.body));
    m.props.Set(kPidTagSenderName, PropValue::String("Sender"));
    m.recipients.push_back(Recipient::Make("Recipient", "recipient@example.com", "SMTP", RecipientType::To));
    Attachment a;
    a.props.Set(kPidTagAttachLongFilename, PropValue::String("data.bin"));
    a.data = c.attachment;
    m.attachments.push_back(std::move(a));
    return m;
}

long PeakRssKb()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// Time of the last and the slowest commit (Flush) of a run, with the file size at that point.
struct FlushTimes {
    double last = 0, slowest = 0;
    uint64_t lastSize = 0;
    void Add(double secs, uint64_t size)
    {
        last = secs;
        lastSize = size;
        slowest = std::max(slowest, secs);
    }
};
FlushTimes g_flushes;

// Writes mails until count is reached or the file passes maxBytes; returns the number written.
uint64_t WriteMails(const fs::path& path, uint64_t count, uint64_t maxBytes)
{
    Corpus c;
    fs::remove(path);
    auto s = OpenPstBackend(path, true, "Benchmark");
    FolderId f = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
    uint64_t i = 0;
    for (; i < count; ++i) {
        // A folder per 20,000 mails keeps contents tables at the size Outlook handles well.
        if (i && i % 20000 == 0) {
            f = s->AddSubfolder(s->RootFolder(), "Inbox " + std::to_string(i / 20000), "IPF.Note");
            auto f0 = std::chrono::steady_clock::now();
            s->Flush();
            g_flushes.Add(Seconds(f0, std::chrono::steady_clock::now()), fs::file_size(path));
            if (maxBytes && fs::file_size(path) >= maxBytes) break;
        }
        s->AddMessage(f, MakeMail(c, i));
    }
    auto f0 = std::chrono::steady_clock::now();
    s->Flush();
    g_flushes.Add(Seconds(f0, std::chrono::steady_clock::now()), fs::file_size(path));
    s->Close();
    return i;
}

int HandRun(const std::string& mode, double amount, const fs::path& path, bool copy)
{
    auto t0 = std::chrono::steady_clock::now();
    uint64_t n = mode == "--write" ? WriteMails(path, uint64_t(amount), 0)
                                   : WriteMails(path, UINT64_MAX, uint64_t(amount * (1ull << 30)));
    auto t1 = std::chrono::steady_clock::now();
    double mb = double(fs::file_size(path)) / 1e6, secs = Seconds(t0, t1);
    std::printf("wrote %llu mails, %.1f MB in %.1f s: %.0f items/s, %.1f MB/s, writer peak RSS %ld KB\n",
                (unsigned long long)n, mb, secs, n / secs, mb / secs, PeakRssKb());
    std::printf("commit (Flush): last %.3f s at %.1f MB, slowest %.3f s\n", g_flushes.last,
                double(g_flushes.lastSize) / 1e6, g_flushes.slowest);
    if (copy) {
        fs::path copy = path.string() + ".copy";
        auto t2 = std::chrono::steady_clock::now();
        int rc = std::system(("cp '" + path.string() + "' '" + copy.string() + "' && sync").c_str());
        auto t3 = std::chrono::steady_clock::now();
        fs::remove(copy);
        std::printf("cp of the same size: %.1f s (%.1f MB/s), rc %d; write/cp ratio %.2f\n", Seconds(t2, t3),
                    mb / Seconds(t2, t3), rc, secs / Seconds(t2, t3));
    }
    // The check runs as a process of its own: the writer's heap, which stays mapped after it is freed, would count
    // for the check otherwise. The child reports its own VmHWM; its ru_maxrss would not do, since posix_spawn starts
    // it in this process's address space, whose peak the kernel carries over into the child's at exec.
    std::fflush(stdout);
    std::string self = fs::read_symlink("/proc/self/exe").string(), file = path.string();
    char check[] = "--check";
    char* args[] = {self.data(), check, file.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, args, environ) != 0) {
        std::perror("posix_spawn");
        return 1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
        std::perror("waitpid");
        return 1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

int CheckOnly(const fs::path& path)
{
    auto t0 = std::chrono::steady_clock::now();
    auto report = pst::CheckPst(path.string());
    std::printf("check: %zu errors, %zu pages, %zu blocks, %zu nodes in %.1f s, peak RSS %ld KB\n",
                report.errors.size(), report.pages, report.blocks, report.nodes,
                Seconds(t0, std::chrono::steady_clock::now()), PeakRssKb());
    for (size_t i = 0; i < report.errors.size() && i < 10; ++i) std::printf("  %s\n", report.errors[i].c_str());
    return report.Ok() ? 0 : 1;
}

// Lowest and highest file offset of every block a node uses (data tree and subnode tree, recursively).
void BlockSpan(const pst::NodeDatabase& db, uint64_t bid, uint64_t& lo, uint64_t& hi)
{
    if (!bid) return;
    const pst::BlockInfo* b = db.FindBlock(bid);
    if (!b) return;
    lo = std::min(lo, b->ib);
    hi = std::max(hi, b->ib);
    if (!(bid & pst::kBidInternal)) return;
    pst::Bytes x = db.ReadBlock(bid);
    if (x.size() < 8) return;
    uint16_t n = pst::Get16(x.data() + 2);
    if (x[0] == 1) {
        for (size_t i = 0; i < n; ++i) BlockSpan(db, pst::Get64(x.data() + 8 + 8 * i), lo, hi);
    } else if (x[0] == 2) {
        size_t es = x[1] == 0 ? 24 : 16;
        for (size_t i = 0; i < n; ++i) {
            BlockSpan(db, pst::Get64(x.data() + 8 + es * i + 8), lo, hi);
            if (es == 24) BlockSpan(db, pst::Get64(x.data() + 8 + es * i + 16), lo, hi);
        }
    }
}

int Locate(const fs::path& path)
{
    auto db = pst::NodeDatabase::Open(path.string(), false);
    std::vector<pst::NodeInfo> mails;
    db->ForEachNode([&](const pst::NodeInfo& n) {
        if (pst::NidTypeOf(n.nid) == pst::kNidNormalMessage) mails.push_back(n);
    });
    const uint64_t fourGiB = 1ull << 32;
    size_t past = 0, firstPast = SIZE_MAX;
    std::vector<std::pair<uint64_t, uint64_t>> spans;
    for (size_t i = 0; i < mails.size(); ++i) {
        uint64_t lo = UINT64_MAX, hi = 0;
        BlockSpan(*db, mails[i].bidData, lo, hi);
        BlockSpan(*db, mails[i].bidSub, lo, hi);
        spans.emplace_back(lo, hi);
        if (lo >= fourGiB) {
            ++past;
            if (firstPast == SIZE_MAX) firstPast = i;
        }
    }
    std::printf("%zu mails, %zu wholly past 4 GiB\n", mails.size(), past);
    auto show = [&](const char* what, size_t i) {
        if (i >= mails.size()) return;
        auto pc = pst::ReadPc(*db, mails[i].bidData, db->ReadSubnodes(mails[i].bidSub));
        std::string subject;
        if (auto it = pc.find(0x0037); it != pc.end() && it->second.value.size() >= 4)
            subject = Utf16LeToUtf8(it->second.value.data() + 4, it->second.value.size() - 4);
        std::printf("%-10s nid 0x%x  \"%s\"  blocks 0x%llx .. 0x%llx\n", what, mails[i].nid, subject.c_str(),
                    (unsigned long long)spans[i].first, (unsigned long long)spans[i].second);
    };
    show("first", 0);
    show("middle", mails.size() / 2);
    show("past 4GiB", firstPast);
    show("last", mails.size() - 1);
    return 0;
}

void BM_WriteMails(benchmark::State& state)
{
    fs::path path = fs::temp_directory_path() / "korvale-bench.pst";
    uint64_t bytes = 0;
    for (auto _ : state) {
        WriteMails(path, uint64_t(state.range(0)), 0);
        bytes += fs::file_size(path);
    }
    state.SetItemsProcessed(int64_t(state.iterations() * state.range(0)));
    state.SetBytesProcessed(int64_t(bytes));
    fs::remove(path);
}
BENCHMARK(BM_WriteMails)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if ((argc == 4 || (argc == 5 && std::string(argv[4]) == "--no-cp")) &&
        (std::string(argv[1]) == "--write" || std::string(argv[1]) == "--size"))
        return HandRun(argv[1], std::atof(argv[2]), argv[3], argc == 4);
    if (argc == 3 && std::string(argv[1]) == "--locate") return Locate(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--check") return CheckOnly(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
