// Crash safety of the PST writer: a writer process killed with SIGKILL (at random moments and between the steps
// of a commit) or stopped by a full disk leaves a file that our check, pffinfo and readpst accept, holding every
// item committed before, with the folder tables in step with their items.
#include "test_pst_support.h"

#include "fixtures/ChildProcess.h"

#include "store/StoreError.h"
#include "store/mapi/PropTags.h"
#include "store/pst/PstStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __linux__
#include <fcntl.h>
#include <sys/mman.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <set>
#include <thread>

namespace korvale::pst {
namespace {

using namespace korvale::pst::testing;

// ---- the writer, run in a child process ----

// One line the child sends per event: what happened and how many items it had handed to the store by then.
enum class Event : int32_t { Step = 1, WriteError = 2, FailedAfterError = 3, RefusedAfterError = 4, Done = 5 };
struct Record {
    Event event;
    int32_t detail;  // the CommitStep, or the error kind
    int32_t added;
};

int g_fd = -1;
int32_t g_added = 0;
int g_commits = 0;
int g_killCommit = -100;  // SIGKILL at this commit (counted from the first one after the store is open) ...
CommitStep g_killStep = CommitStep::Committed;  // ... once this step is reached

void Send(Event e, int32_t detail)
{
    Record r{e, detail, g_added};
    if (write(g_fd, &r, sizeof r) != ssize_t(sizeof r)) _exit(90);
}

void OnCommitStep(CommitStep step)
{
    Send(Event::Step, int32_t(step));
    if (g_commits == g_killCommit && step == g_killStep) raise(SIGKILL);
    if (step == CommitStep::Committed) ++g_commits;
}

constexpr int kItemsPerFolder = 150;

std::string SubjectOf(int i) { return "Item " + std::to_string(i); }
std::string FolderOf(int i) { return "F" + std::to_string(i / kItemsPerFolder); }

Message Mail(int i, size_t bodyBytes)
{
    Message m;
    m.SetMessageClass("IPM.Note");
    m.props.Set(kPidTagSubject, PropValue::String(SubjectOf(i)));
    std::string body = "body of item " + std::to_string(i) + "\n";
    body.resize(std::max(body.size(), bodyBytes), 'b');
    m.props.Set(kPidTagBody, PropValue::String(body));
    m.recipients.push_back(Recipient::Make("To " + std::to_string(i), "to" + std::to_string(i) + "@example.com", "SMTP",
                                           RecipientType::To));
    return m;
}

// Writes `count` items, a new folder every kItemsPerFolder, with the store committing every 40 items on its
// own. Every commit step is reported; the first failure ends the loop, after which the store must refuse
// every further change.
[[noreturn]] void RunWriter(const fs::path& pst, int count, size_t bodyBytes)
{
    try {
        g_commits = -1;  // the commit that creates the store is not counted
        SetCommitStepHook(OnCommitStep);
        auto s = OpenPstBackend(pst, true, "Crash");
        g_commits = 0;
        s->SetCommitPolicy(CommitPolicy{40, 0});
        FolderId folder = 0;
        try {
            for (int i = 0; i < count; ++i) {
                if (i % kItemsPerFolder == 0) folder = s->AddSubfolder(s->RootFolder(), FolderOf(i), "IPF.Note");
                ++g_added;
                s->AddMessage(folder, Mail(i, bodyBytes));
            }
            s->Close();
            Send(Event::Done, 0);
        } catch (const StoreError& e) {
            Send(Event::WriteError, int32_t(e.Kind()));
            // Nothing may report success once a write has failed.
            auto refused = [&](auto&& f) {
                try {
                    f();
                    Send(Event::FailedAfterError, 0);
                } catch (const StoreError&) {
                    Send(Event::RefusedAfterError, 0);
                }
            };
            refused([&] { s->AddMessage(folder, Mail(999999, 10)); });
            refused([&] { s->Flush(); });
            refused([&] { s->Close(); });
        }
    } catch (...) {
        _exit(80);
    }
    _exit(0);
}

struct ChildRun {
    std::vector<Record> records;
    int status = 0;
};

// Forks the writer and collects its records. When `killAfter` says yes to a record, the parent waits
// `killDelayUs` and kills the child with SIGKILL.
ChildRun RunChild(const std::function<void()>& childSetup, const fs::path& pst, int count, size_t bodyBytes,
                  const std::function<bool(const Record&)>& killAfter = {}, int killDelayUs = 0)
{
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        g_fd = fds[1];
        if (childSetup) childSetup();
        RunWriter(pst, count, bodyBytes);
    }
    close(fds[1]);
    ChildRun run;
    Record r;
    bool killed = false;
    while (read(fds[0], &r, sizeof r) == ssize_t(sizeof r)) {
        run.records.push_back(r);
        if (!killed && killAfter && killAfter(r)) {
            std::this_thread::sleep_for(std::chrono::microseconds(killDelayUs));
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    close(fds[0]);
    waitpid(pid, &run.status, 0);
    return run;
}

// What the file must hold after the child ended: the items of the last commit whose header reached the disk
// (at least), no more than were handed over, and always a prefix of the sequence written.
void ExpectCommittedPrefix(const fs::path& pst, const ChildRun& run, const fs::path& scratch, bool readers = true)
{
    int32_t committed = 0, announced = -1;
    for (const Record& r : run.records) {
        if (r.event != Event::Step) continue;
        auto step = CommitStep(r.detail);
        if (step == CommitStep::PagesWritten) announced = -1;
        if (step == CommitStep::HeaderMapsInvalid) announced = r.added;
        if (step == CommitStep::Committed) committed = r.added, announced = -1;
    }
    const int32_t added = run.records.empty() ? 0 : run.records.back().added;
    if (!fs::exists(pst)) {
        // Only a writer stopped before its first commit leaves no file (and no partial file under the name).
        EXPECT_EQ(committed, 0);
        return;
    }
    CheckReport report = CheckPst(pst.string());
    std::string errors;
    for (auto& e : report.errors) errors += e + "\n";
    ASSERT_TRUE(report.Ok()) << errors;
    for (auto& n : report.notes) EXPECT_NE(n.find("fAMapValid 0"), std::string::npos) << n;

    auto subjects = SubjectsByFolder(pst);
    std::set<int> items;
    for (auto& [folder, list] : subjects) {
        for (const std::string& subject : list) {
            ASSERT_EQ(subject.rfind("Item ", 0), 0u) << folder << ": " << subject;
            int item = std::stoi(subject.substr(5));
            EXPECT_EQ(folder, FolderOf(item)) << subject;
            EXPECT_TRUE(items.insert(item).second) << subject << " twice";
        }
    }
    const int32_t total = int32_t(items.size());
    if (total) {
        EXPECT_EQ(*items.rbegin(), total - 1) << "the items kept are not the first ones written";
    }
    EXPECT_GE(total, committed);
    EXPECT_LE(total, added);
    if (announced >= 0) {
        EXPECT_EQ(total, announced);  // the header with the new trees was written
    }                                 // the header with the new trees was written
    if (!readers) return;

    std::string out;
    EXPECT_EQ(RunCommand("pffinfo " + Quote(pst), out, scratch), 0) << out;
    fs::remove_all(scratch / "readpst");
    auto counts = ReadPstCounts(ReadPst(pst, scratch / "readpst"));
    for (auto& [folder, list] : subjects)
        if (!list.empty()) {
            EXPECT_EQ(counts[folder], list.size()) << folder;
        }

    // Appending to the file afterwards rebuilds what the stop left behind and commits cleanly.
    {
        auto s = OpenPstBackend(pst, false, "");
        FolderId f = s->AddSubfolder(s->RootFolder(), "After", "IPF.Note");
        s->AddMessage(f, Mail(0, 10));
        s->Close();
    }
    ExpectCheckClean(pst);
}

TEST(PstCrash, KillBetweenTheStepsOfACommit)
{
    for (CommitStep step :
         {CommitStep::PagesWritten, CommitStep::HeaderMapsInvalid, CommitStep::MapsWritten, CommitStep::Committed}) {
        SCOPED_TRACE(int(step));
        TempDir dir;
        fs::path pst = dir / "crash.pst";
        // The fifth commit falls in the second folder, after a new folder and its first items.
        ChildRun run = RunChild(
            [step] {
                g_killCommit = 4;
                g_killStep = step;
            },
            pst, 400, 200);
        ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL) << run.status;
        ASSERT_FALSE(run.records.empty());
        EXPECT_EQ(CommitStep(run.records.back().detail), step);
        for (const auto& e : fs::directory_iterator(dir.Path()))
            EXPECT_EQ(e.path().extension(), ".pst") << "left behind: " << e.path();
        ExpectCommittedPrefix(pst, run, dir.Path());
        if (step == CommitStep::HeaderMapsInvalid || step == CommitStep::MapsWritten) {
            // The header names the new trees and says the maps are to be rebuilt; the reopen above did that.
            EXPECT_EQ(run.records.back().added, 200);
        }
    }
}

TEST(PstCrash, KillAtRandomMoments)
{
    // Each run is killed a random 0-3 ms after the writer reports a different point: a commit step at a different
    // number of items. The kills land in item writing and inside commits, wherever the machine's timing puts them.
    std::mt19937 rng(20261214);
    const std::pair<int, CommitStep> points[] = {
        {0, CommitStep::Committed},           {80, CommitStep::PagesWritten},  {160, CommitStep::HeaderMapsInvalid},
        {320, CommitStep::Committed},         {480, CommitStep::PagesWritten}, {640, CommitStep::MapsWritten},
        {800, CommitStep::Committed},         {960, CommitStep::PagesWritten}, {1120, CommitStep::Committed},
        {1280, CommitStep::HeaderMapsInvalid}};
    int killedMidCommit = 0;
    for (auto [items, step] : points) {
        const int delay = int(rng() % 3000);
        SCOPED_TRACE(std::to_string(items) + " items, step " + std::to_string(int(step)) + ", " +
                     std::to_string(delay) + " us");
        TempDir dir;
        fs::path pst = dir / "random.pst";
        auto when = [items = items, step = step](const Record& r) {
            return r.event == Event::Step && r.added >= items && CommitStep(r.detail) == step;
        };
        ChildRun run = RunChild({}, pst, 1500, 300, when, delay);
        ASSERT_TRUE(WIFSIGNALED(run.status)) << "the writer finished before the kill";
        if (run.records.back().event == Event::Step && CommitStep(run.records.back().detail) != CommitStep::Committed)
            ++killedMidCommit;
        ExpectCommittedPrefix(pst, run, dir.Path());
    }
    // Not asserted (timing decides it), but shown: how many kills fell inside a commit.
    std::cout << "kills inside a commit: " << killedMidCommit << " of " << std::size(points) << "\n";
}

TEST(PstCrash, FullDiskFailsTheWriteThatMeetsItAndKeepsTheLastCommit)
{
    // The file may not grow beyond 3 MB; writes past that fail with EFBIG (SIGXFSZ ignored).
    for (rlim_t limit : {rlim_t(3) << 20, (rlim_t(3) << 20) + 12345}) {
        SCOPED_TRACE(limit);
        TempDir dir;
        fs::path pst = dir / "full.pst";
        auto setup = [limit] {
            signal(SIGXFSZ, SIG_IGN);
            rlimit rl{limit, limit};
            setrlimit(RLIMIT_FSIZE, &rl);
        };
        ChildRun run = RunChild(setup, pst, 2000, 4000);
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
        int errors = 0, refused = 0, accepted = 0;
        for (const Record& r : run.records) {
            if (r.event == Event::WriteError) {
                ++errors;
                EXPECT_EQ(StoreErrorKind(r.detail), StoreErrorKind::Io);
            }
            refused += r.event == Event::RefusedAfterError;
            accepted += r.event == Event::FailedAfterError;
        }
        ASSERT_EQ(errors, 1) << "the writer never met the limit";
        EXPECT_EQ(refused, 3);
        EXPECT_EQ(accepted, 0);
        ExpectCommittedPrefix(pst, run, dir.Path());
    }
}

TEST(PstCrash, FileTakesNoWritesAfterOneFailed)
{
    // Bytes buffered before a failed write may be lost with it, so once a write has failed even a write that
    // would fit must fail: a commit after it could name blocks that never reached the file.
    TempDir dir;
    const fs::path file = dir / "io.bin";
    const fixtures::ChildResult child = fixtures::RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit rl{1 << 20, 1 << 20};
        setrlimit(RLIMIT_FSIZE, &rl);
        std::string result;
        auto attempt = [&](const char* what, auto&& f) {
            try {
                f();
                result += std::string(what) + " ok\n";
            } catch (const StoreError& e) {
                result += std::string(what) + " failed: " + e.what() + "\n";
            }
        };
        PstFileIo io(file.string(), platform::PstOpenMode::CreateNew);
        std::vector<uint8_t> block(4096, 0x11);
        attempt("below", [&] {
            io.Write(0, block.data(), block.size());
            io.Sync();
        });
        attempt("beyond", [&] {
            io.Write(2 << 20, block.data(), block.size());
            io.Sync();
        });
        attempt("below again", [&] {
            io.Write(8192, block.data(), block.size());
            io.Sync();
        });
        attempt("sync", [&] { io.Sync(); });
        std::vector<uint8_t> back(4096);
        attempt("read", [&] { io.Read(0, back.data(), back.size()); });
        return result;
    });
    const std::string& text = child.text;
    ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << child.status;
    EXPECT_NE(text.find("below ok\n"), std::string::npos) << text;
    EXPECT_NE(text.find("beyond failed"), std::string::npos) << text;
    EXPECT_NE(text.find("below again failed: " + file.string() + ": the file takes no more writes"), std::string::npos)
        << text;
    EXPECT_NE(text.find("sync failed"), std::string::npos) << text;
    EXPECT_NE(text.find("read ok\n"), std::string::npos) << text;  // what was written stays readable
    EXPECT_EQ(fs::file_size(file), 4096u);                         // nothing after the failure reached the file
}

// The file holds exactly these bytes.
void ExpectFileHolds(const fs::path& file, const std::vector<uint8_t>& expected)
{
#ifdef _WIN32
    // The writer of a file being created holds it with delete access (to give it its name), which the C
    // library's fopen under Slurp does not share; a reader of the store's own kind shares everything.
    std::string onDisk(expected.size() + 1, '\0');
    {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(
            platform::OpenPstFile(file.string(), platform::PstOpenMode::Read), std::fclose);
        onDisk.resize(std::fread(onDisk.data(), 1, onDisk.size(), f.get()));
    }
#else
    const std::string onDisk = Slurp(file);
#endif
    ASSERT_EQ(onDisk.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), reinterpret_cast<const uint8_t*>(onDisk.data())));
}

TEST(PstFileIo, WritesOnTheirWayAreReadBackAndReachTheFileInOrder)
{
    // Several gather buffers' worth of contiguous writes (written out by the file's own thread while more are
    // made), with writes that go back over bytes still on their way and reads of every range right after it is
    // written: each read sees the latest bytes, and the file ends as the writes left it, in their order.
    TempDir dir;
    const fs::path file = dir / "order.bin";
    const size_t piece = 60000;
    const size_t pieces = 6 * PstFileIo::kGatherSize / piece;
    std::vector<uint8_t> expected(pieces * piece);
    PstFileIo io(file.string(), platform::PstOpenMode::CreateNew);
    std::mt19937 rng(7);
    std::vector<uint8_t> bytes(piece), back(piece);
    auto write = [&](uint64_t off) {
        for (auto& b : bytes) b = uint8_t(rng());
        if (rng() % 2)
            io.Write(off, bytes.data(), bytes.size());
        else
            std::memcpy(io.WriteSpan(off, bytes.size()), bytes.data(), bytes.size());
        std::memcpy(expected.data() + off, bytes.data(), bytes.size());
    };
    auto readBack = [&](uint64_t off) {
        io.Read(off, back.data(), back.size());
        ASSERT_TRUE(std::equal(back.begin(), back.end(), expected.begin() + std::ptrdiff_t(off))) << "at " << off;
    };
    for (size_t i = 0; i < pieces; ++i) {
        write(i * piece);
        readBack(i * piece);
        if (i % 50 == 49) {
            // Back over a piece of the last few buffers, then on where the run ended.
            const uint64_t earlier = (i - 1 - rng() % 40) * piece;
            write(earlier);
            readBack(earlier);
            readBack(i * piece);
        }
    }
    EXPECT_EQ(io.Size(), expected.size());
    io.Sync();
    ExpectFileHolds(file, expected);
}

TEST(PstFileIo, ScatteredRunsOfOneBufferReadBackAndReachTheFile)
{
    // Writes at scattered offsets and lengths (runs of one gather buffer that do not meet, some over bytes written
    // before, in this buffer or on their way), each range read back at once and now and then a random range; after
    // the sync the file holds the last bytes written everywhere. Unwritten places keep zeros.
    TempDir dir;
    const fs::path file = dir / "scattered.bin";
    const size_t span = 3 * PstFileIo::kGatherSize;
    std::vector<uint8_t> expected(span, 0);
    PstFileIo io(file.string(), platform::PstOpenMode::CreateNew);
    // The file has its size on disk first, so that every range reads back.
    for (size_t off = 0; off < span; off += 65536) io.Write(off, expected.data(), 65536);
    io.Sync();
    std::mt19937 rng(19);
    std::vector<uint8_t> bytes, back;
    for (int i = 0; i < 3000; ++i) {
        const size_t n = 1 + rng() % (i % 10 == 0 ? 70000 : 9000);
        const size_t off = rng() % (span - n);
        bytes.resize(n);
        for (auto& b : bytes) b = uint8_t(rng());
        if (rng() % 2)
            io.Write(off, bytes.data(), n);
        else
            std::memcpy(io.WriteSpan(off, n), bytes.data(), n);
        std::memcpy(expected.data() + off, bytes.data(), n);
        back.resize(n);
        io.Read(off, back.data(), n);
        ASSERT_TRUE(back == bytes) << "write " << i << " at " << off;
        if (i % 7 == 0) {
            const size_t m = 1 + rng() % 20000, at = rng() % (span - m);
            back.resize(m);
            io.Read(at, back.data(), m);
            ASSERT_TRUE(std::equal(back.begin(), back.end(), expected.begin() + std::ptrdiff_t(at))) << "read " << i;
        }
    }
    EXPECT_EQ(io.Size(), span);
    io.Sync();
    ExpectFileHolds(file, expected);
}

#ifdef __linux__
TEST(PstFileIo, WholePagesGoToTheDeviceWithoutThePageCache)
{
    // Buffers of bytes at an offset inside a page: their whole pages are written through a second, O_DIRECT opening
    // of the file, so once they are synced the page cache holds at most the partial pages at the ends of each
    // buffer. (mincore tells which pages of a mapping of the file are in the cache.)
    TempDir dir;
    const fs::path file = dir / "direct.bin";
    {
        const int probe = ::open((dir / "probe.bin").c_str(), O_CREAT | O_WRONLY | O_DIRECT, 0600);
        if (probe < 0) GTEST_SKIP() << "the temporary folder's file system does not take O_DIRECT";
        ::close(probe);
    }
    const size_t total = 3 * PstFileIo::kGatherSize + 1000;
    std::vector<uint8_t> expected(100 + total);
    {
        PstFileIo io(file.string(), platform::PstOpenMode::CreateNew);
        std::mt19937 rng(3);
        for (size_t off = 100; off < expected.size(); off += 7000) {
            const size_t n = std::min<size_t>(7000, expected.size() - off);
            uint8_t* span = io.WriteSpan(off, n);
            for (size_t i = 0; i < n; ++i) span[i] = expected[off + i] = uint8_t(rng());
        }
        io.Sync();
    }
    const int fd = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    void* map = ::mmap(nullptr, expected.size(), PROT_READ, MAP_SHARED, fd, 0);
    ASSERT_NE(map, MAP_FAILED);
    const size_t pages = (expected.size() + 4095) / 4096;
    std::vector<unsigned char> resident(pages);
    ASSERT_EQ(::mincore(map, expected.size(), resident.data()), 0);
    const size_t cached =
        size_t(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
    EXPECT_LE(cached, 8u) << "of " << pages << " pages";
    // And the file holds every byte.
    EXPECT_TRUE(std::equal(expected.begin() + 100, expected.end(), static_cast<const uint8_t*>(map) + 100));
    ::munmap(map, expected.size());
    ::close(fd);
}
#endif

}  // namespace
}  // namespace korvale::pst
