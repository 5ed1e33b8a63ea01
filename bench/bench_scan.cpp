// Scan benchmark: raw scan, tree step and header step of a generated archive, beside the time
// to read the file once, and the peak resident memory.
//
//   bench_scan ARCHIVE.olm        (or KORVALE_BENCH_OLM=ARCHIVE.olm bench_scan)
//
// Make the archive with make_bench_olm. Without an archive a small one is generated in the
// temporary folder so the program still runs.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "archive/OlmArchiveReader.h"
#include "fixtures/OlmBuilder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The steady clock never jumps back when the system time is changed, so a difference is always a
// real elapsed time.
double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Reads the file start to end through a 1 MiB buffer, like `cat FILE > /dev/null`.
double ReadOnce(const fs::path& path)
{
    const auto start = Clock::now();
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buffer(1u << 20);
    // A short last read sets the fail state yet still delivers bytes, so gcount keeps the loop
    // going for it. A 2.5 MiB file takes two full reads, one of 0.5 MiB, and a fourth that gets
    // nothing and ends the loop. A file that did not open ends it at once.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {}
    return Seconds(start);
}

long PeakRssKiB()
{
#ifndef _WIN32
    // The figure is a high-water mark for the whole process: it never falls, so it can be read
    // once at the end.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#else
    return -1;
#endif
}

fs::path SmallArchive()
{
    // The name is fixed, so every run uses the same path, and the file stays there after the
    // program ends.
    const fs::path path = fs::temp_directory_path() / "korvale-bench-small.olm";
    korvale::fixtures::OlmBuilder builder(path);
    for (int i = 0; i < 2000; ++i) {
        korvale::fixtures::MailSpec mail;
        mail.subject = "Benchmark mail " + std::to_string(i);
        mail.from = korvale::fixtures::Address{"Sender", "sender@example.com"};
        mail.to = {{"Receiver", "receiver@example.com"}};
        mail.sentTime = "2024-03-05T09:15:00";
        mail.htmlBody = "<p>" + std::string(2000, 'x') + "</p>";
        // Odd numbers go to Inbox and even ones to Archive, 1000 mails each.
        builder.AddMail("bench@example.com", i % 2 ? "Inbox" : "Archive", mail);
    }
    // The archive must be finished before the path is handed back, because main opens it next.
    builder.Finish();
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    fs::path path;
    if (argc > 1)
        path = argv[1];
    else if (const char* env = std::getenv("KORVALE_BENCH_OLM"))
        path = env;
    else
        path = SmallArchive();
    std::error_code ec;
    // With the error_code overload a missing file gives a message and exit code 1 instead of an
    // exception.
    const auto size = fs::file_size(path, ec);
    if (ec) {
        std::fprintf(stderr, "bench_scan: cannot read %s\n", path.string().c_str());
        return 1;
    }

    // Reading the file before the scan also tends to leave it in the system's file cache, so the
    // scan then waits less on the disk.
    const double readSeconds = ReadOnce(path);

    korvale::MainFrameState state;
    // The reader works on this state, and the row, folder and skipped counts printed below are
    // taken from it after Scan.
    state.m_strOlmPath = path.string();
    korvale::OlmArchiveReader reader(state);
    const auto start = Clock::now();
    const korvale::ScanReport report = reader.Scan(path);
    const double total = Seconds(start);
    if (!report.opened) {
        std::fprintf(stderr, "bench_scan: %s\n", report.error.c_str());
        return 1;
    }
    std::size_t rows = 0;
    for (const auto& list : state.m_listFolderItems) rows += list.rows.size();

    const double mib = static_cast<double>(size) / (1 << 20);
    const double xmlMiB = static_cast<double>(report.headers.itemBytes) / (1 << 20);
    std::printf("archive            %s (%.1f MiB)\n", path.string().c_str(), mib);
    std::printf("read once          %.3f s (%.0f MiB/s)\n", readSeconds, mib / readSeconds);
    // The shift by 20 drops the fraction: 1.9 MiB read prints as 1.
    std::printf("raw scan           %.3f s, %llu headers, %llu MiB read by the walk\n", report.scanSeconds,
                static_cast<unsigned long long>(report.scan.headers),
                static_cast<unsigned long long>(report.scan.bytesRead >> 20));
    std::printf("tree step          %.3f s, %zu folders\n", report.treeSeconds, state.m_arrFolderRecords.size());
    std::printf("header step        %.3f s, %zu rows, %.1f MiB of item XML (%.0f MiB/s)\n", report.headerSeconds, rows,
                xmlMiB, report.headerSeconds > 0 ? xmlMiB / report.headerSeconds : 0.0);
    // The same XML size is divided by processor time here. For 100 MiB, 1 s elapsed and 4 s of
    // processor time give 100 and 25 MiB/s.
    std::printf("header step CPU    %.3f s (%.0f MiB/s of processor time)\n", report.headerCpuSeconds,
                report.headerCpuSeconds > 0 ? xmlMiB / report.headerCpuSeconds : 0.0);
    std::printf("whole scan         %.3f s\n", total);
    std::printf("skipped entries    %llu\n", static_cast<unsigned long long>(state.m_nSkippedEntries));
    // The peak covers everything since the start, including the building of the small archive when
    // one was generated.
    std::printf("peak RSS           %.1f MiB\n", static_cast<double>(PeakRssKiB()) / 1024);
    return 0;
}
