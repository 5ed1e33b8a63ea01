// Benchmarks of the item parsers on mail documents as Outlook for Mac exports them: the list
// header road (run over every mail when an archive is opened; goal >= 100 MB/s of item XML on
// one core), the save road and the reading-pane body.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "fixtures/OlmBuilder.h"
#include "items/ItemParser.h"

namespace {

using korvale::fixtures::Address;
using korvale::fixtures::MailSpec;
using korvale::fixtures::OlmBuilder;

// Mails with an HTML body of about bodyKilobytes, its plain copy, a few recipients and one
// attachment reference.
std::vector<std::string> MakeMails(int count, int bodyKilobytes)
{
    std::vector<std::string> docs;
    // The HTML holds characters outside ASCII and a bare ampersand, so the documents are not made
    // of plain letters alone.
    const std::string paragraph =
        "<p style=\"font-family: Calibri\">Dear team, the quarterly figures are attached \u2013 please review "
        "them before Friday. Grüße, café & more.</p>\n";
    for (int n = 0; n < count; ++n) {
        MailSpec m;
        m.subject = "Quarterly figures \u2013 Q3 #" + std::to_string(n);
        m.from = Address{"The Boss", "boss@example.com"};
        for (int i = 0; i < 4; ++i)
            m.to.push_back({"Person " + std::to_string(i), "p" + std::to_string(i) + "@example.com"});
        m.cc = {{"Team", "team@example.com"}};
        m.sentTime = "2019-08-05T14:03:00";
        m.receivedTime = "2019-08-05T14:03:10";
        std::string html;
        std::string plain;
        // Whole paragraphs are added until the limit is reached, so a body overshoots by less than
        // one paragraph: for 2 the loop stops at the first size of 2048 bytes or more. The plain
        // text gains one shorter line per round and stays smaller than the HTML.
        while (html.size() < static_cast<std::size_t>(bodyKilobytes) * 1024) {
            html += paragraph;
            plain += "Dear team, the quarterly figures are attached - please review them before Friday.\n";
        }
        m.htmlBody = html;
        m.plainBody = plain;
        m.priority = 3;
        m.categories = {"Work"};
        korvale::fixtures::AttachmentSpec a;
        a.fileName = "figures.xlsx";
        a.extension = "xlsx";
        m.attachments = {a};
        docs.push_back(OlmBuilder::MailXml(m, {"Accounts/a/com.microsoft.__Attachments/figures.xlsx@A1B2C3"}));
    }
    return docs;
}

// Call this after the timing loop, when state.iterations() is final. One pass over docs is summed
// and multiplied by the iterations, which holds only if each iteration parses every document once.
// The bytes are those of the whole XML, not just of the bodies.
void ReportBytes(benchmark::State& state, const std::vector<std::string>& docs)
{
    std::int64_t bytes = 0;
    for (const std::string& d : docs) bytes += static_cast<std::int64_t>(d.size());
    state.SetBytesProcessed(bytes * state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(docs.size()) * state.iterations());
}

// The mails are built before the loop, so their making is not timed. The sink adds up title
// lengths over all iterations; the sum is not reported and only gives DoNotOptimize a result that
// depends on the parsing.
void BM_PreviewMail(benchmark::State& state)
{
    const std::vector<std::string> docs = MakeMails(200, static_cast<int>(state.range(0)));
    struct Counter : korvale::PreviewSink {
        std::size_t n = 0;
        void OnMail(korvale::MailPreviewHeader&& h) override { n += h.m_strItemTitle.size(); }
    } sink;
    for (auto _ : state) {
        for (const std::string& d : docs) korvale::PreviewItemDocument(d, "Inbox", sink);
    }
    benchmark::DoNotOptimize(sink.n);
    ReportBytes(state, docs);
}
// Each Arg is a separate run with that body size in kilobytes, which shows how the speed changes
// as bodies grow around the same header fields.
BENCHMARK(BM_PreviewMail)->Arg(2)->Arg(8)->Arg(32);

// Works like BM_PreviewMail, but its sink reads the HTML body's length from each converted record.
void BM_ConvertMail(benchmark::State& state)
{
    const std::vector<std::string> docs = MakeMails(200, static_cast<int>(state.range(0)));
    struct Counter : korvale::ItemSink {
        std::size_t n = 0;
        void WriteItem(korvale::OlmItemRecord& r) override { n += r.htmlBody.size(); }
    } sink;
    for (auto _ : state) {
        for (const std::string& d : docs) korvale::ConvertItemDocument(d, sink);
    }
    benchmark::DoNotOptimize(sink.n);
    ReportBytes(state, docs);
}
BENCHMARK(BM_ConvertMail)->Arg(8);

void BM_ReadItemBody(benchmark::State& state)
{
    // The size is fixed because the benchmark is registered without an Arg, so state.range(0) has
    // no value here. One iteration reads 50 bodies of at least 32768 bytes of HTML each.
    const std::vector<std::string> docs = MakeMails(50, 32);
    std::size_t n = 0;
    for (auto _ : state) {
        for (const std::string& d : docs) n += korvale::ReadItemBody(d).m_strItemHtmlBody.size();
    }
    benchmark::DoNotOptimize(n);
    ReportBytes(state, docs);
}
BENCHMARK(BM_ReadItemBody);

}  // namespace

// Defines main, so it stands outside the unnamed namespace; the BENCHMARK lines have registered
// their functions before it runs.
BENCHMARK_MAIN();
