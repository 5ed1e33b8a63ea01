// bench_eml: EML export of a large archive (scan, then one file per mail), in items per second
// and peak memory, beside the time of copying the archive file. Run by hand:
//
//   build/bench/make_bench_olm /tmp/bench.olm          (about 1 GB, 50000 mails)
//   KORVALE_BENCH_OLM=/tmp/bench.olm build/bench/bench_eml
//
// The output folder is made below the system's temporary folder and removed afterwards.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "archive/OlmArchiveReader.h"
#include "log/core/LogReport.h"
#include "save/core/SaveJob.h"

namespace {

namespace fs = std::filesystem;
using namespace korvale;

struct QuietEvents final : JobEvents {
    void OnStep(const ProgressInfo&) override {}
};

fs::path BenchArchive()
{
    const char* path = std::getenv("KORVALE_BENCH_OLM");
    return path ? fs::path(path) : fs::path();
}

fs::path ScratchFolder(const char* name)
{
    std::random_device rd;
    const fs::path p = fs::temp_directory_path() / (std::string(name) + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}

double PeakMemoryMiB()
{
#ifndef _WIN32
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
#else
    return 0.0;
#endif
}

// The yardstick: copying the archive file once.
void BM_CopyArchive(benchmark::State& state)
{
    const fs::path archive = BenchArchive();
    if (archive.empty()) {
        state.SkipWithError("set KORVALE_BENCH_OLM to an archive (bench/make_bench_olm makes one)");
        return;
    }
    const fs::path dir = ScratchFolder("korvale-bench-copy-");
    for (auto _ : state) {
        fs::copy_file(archive, dir / "copy.olm", fs::copy_options::overwrite_existing);
        fs::remove(dir / "copy.olm");
    }
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(fs::file_size(archive)) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    fs::remove_all(dir);
}

void BM_EmlExport(benchmark::State& state)
{
    const fs::path archive = BenchArchive();
    if (archive.empty()) {
        state.SkipWithError("set KORVALE_BENCH_OLM to an archive (bench/make_bench_olm makes one)");
        return;
    }
    std::uint64_t items = 0;
    for (auto _ : state) {
        const fs::path dir = ScratchFolder("korvale-bench-eml-");
        MainFrameState frame;
        QuietEvents events;
        frame.m_strOlmPath = archive.string();
        RunScanJob(frame, events);
        SaveSettings settings;
        ResetForNewSave(settings);
        settings.mode = SaveMode::kEml;
        settings.newDestination = true;
        settings.destinationPath = dir.string();
        settings.fileOutputFolder = dir.string();
        LogReport log;
        const SaveReport report = RunSaveJob(frame, settings, events, log);
        items += report.itemsWritten;
        state.PauseTiming();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["items/s"] = benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsRate);
    state.counters["peak MiB"] = PeakMemoryMiB();
}

BENCHMARK(BM_CopyArchive)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_EmlExport)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
