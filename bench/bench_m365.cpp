// Microsoft 365 upload speed: N mails sent to the fake Graph server (tests/m365/fake_graph.py) with
// added latency per request, as items/s with the client's parallel uploads and with a serial
// upload (one request at a time) for comparison. Run by hand, at low priority:
//
//   nice -n 19 build/bench/bench_m365 [MAILS=10000] [LATENCY_MS=50]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "m365/M365Component.h"
#include "m365/FakeGraph.h"

namespace {

using namespace korvale;

OlmItemRecord BenchMail(int i, const std::string& body)
{
    OlmItemRecord r;
    r.kind = OlmItemKind::kMail;
    r.message.subject = "Benchmark message " + std::to_string(i);
    r.message.senderAddress = "sender@example.org";
    r.message.sentTime = OleDateFromUnixTime(1600000000 + i * 60);
    r.message.receivedTime = r.message.sentTime;
    r.message.isRead = true;
    r.plainBody = body;
    r.recipients.push_back({RecipientEntry::kTo, "Adele Vance", testing::kUser, {}});
    return r;
}

// Uploads `mails` mails with at most `inFlight` requests under way; returns items/s.
double Run(int mails, int latencyMs, int inFlight, const char* label)
{
    testing::TempFolder journal;
    testing::FakeGraph server;
    server.Config({{"latencyMs", latencyMs}});
    M365Settings settings = server.Settings(journal.Path());
    settings.maxInFlight = inFlight;
    // The tests' short stall limit would count a slow answer of a busy machine as a failed attempt
    // (and send it again beside the next request); the benchmark waits as the program does.
    settings.stallTimeout = M365Settings{}.stallTimeout;
    M365Component component(settings);
    if (component.Connect(testing::kUser, testing::kTenant, testing::kClientId, SecretText(server.Secret())) !=
        kM365ConnectedText) {
        std::cerr << "sign-in failed\n";
        std::exit(1);
    }
    M365Target target;
    if (!component.CreateFolder("Mailbox\\Bench\\Inbox", "IPF.Note", &target).empty()) std::exit(1);
    const std::string body(2000, 'x');
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < mails; ++i) {
        const OlmItemRecord record = BenchMail(i, body);
        component.Submit(BuildM365Item(record, {}, ItemSourceKey("Bench", "Inbox", record)), target, {});
    }
    component.Drain();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const UploadCounts counts = component.Counts();
    const double rate = counts.uploaded / seconds;
    std::printf("%-8s %6llu uploaded, %llu failed in %7.1f s: %7.1f items/s (at most %d requests under way)\n", label,
                static_cast<unsigned long long>(counts.uploaded), static_cast<unsigned long long>(counts.failed),
                seconds, rate, server.MaxInFlight());
    return rate;
}

}  // namespace

int main(int argc, char** argv)
{
    const int mails = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int latency = argc > 2 ? std::atoi(argv[2]) : 50;
    std::printf("%d mails, %d ms added latency per request\n", mails, latency);
    const double parallel = Run(mails, latency, 4, "parallel");
    const double serial = Run(mails, latency, 1, "serial");
    std::printf("parallel / serial: %.2fx\n", parallel / serial);
    return 0;
}
