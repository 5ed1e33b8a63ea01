// bench_mail_files: processor time of turning mails into their files' bytes (MSG, EML, RTF, HTML), in
// memory, without the archive, the file system or a second thread: the serialisers alone, on mails
// made like those of make_bench_olm (subjects in several scripts, plain and HTML bodies, every fourth
// mail with an attachment of about 100 KB). Run by hand, pinned to one core:
//
//   taskset -c 2 build/bench/bench_mail_files
//
// Reports mails/s and MB/s of output per format.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "BenchText.h"
#include "fixtures/OlmBuilder.h"
#include "items/ItemParser.h"
#include "writers/ItemMessages.h"
#include "writers/MailFileWriter.h"

namespace {

using namespace korvale;
using korvale::fixtures::Address;
using korvale::fixtures::MailSpec;
using korvale::fixtures::OlmBuilder;

using korvale::bench::kWords;
using korvale::bench::Random;

struct Mail {
    OlmItemRecord record;
    Message message;
};

// Builds the corpus on the first call and hands the same vector to each later caller, so the four
// formats are measured on identical mails. Random starts from a fixed state, so runs repeat too;
// adding, dropping or reordering a draw changes the mails that follow and makes results
// incomparable with earlier ones.
std::vector<Mail>& Mails()
{
    static std::vector<Mail> mails = [] {
        std::vector<Mail> out;
        Random rng;
        for (int n = 0; n < 2000; ++n) {
            MailSpec m;
            std::string subject;
            // The count is drawn once, in the initialiser, giving 3 to 7 words; drawn in the
            // condition it would change on every pass.
            for (std::size_t i = 0, words = 3 + rng.Below(5); i < words; ++i)
                subject += (i ? " " : "") + std::string(kWords[rng.Below(kWords.size())]);
            m.subject = subject + " #" + std::to_string(n);
            const std::string who = "user" + std::to_string(rng.Below(500));
            m.from = Address{"Sender " + who, who + "@example.net"};
            m.to = {Address{"Bench User", "bench@example.com"}};
            if (rng.Below(3) == 0) m.cc = {Address{"Colleague", "colleague@example.com"}};
            m.sentTime = "2019-08-05T14:03:00";
            std::string plain;
            // 5 to 44 lines, again fixed before the loop starts.
            for (std::size_t i = 0, lines = 5 + rng.Below(40); i < lines; ++i)
                plain += "Line " + std::to_string(i) + " of the mail about the " + kWords[rng.Below(kWords.size())] +
                         ", with some more words to fill it.\n";
            m.plainBody = plain;
            m.htmlBody = "<html><body><p>" + plain + "</p></body></html>";
            std::vector<ItemAttachmentData> attachments;
            // n = 0, 4, 8 and so on: 500 of the 2000 mails. The specification gets only the name
            // and extension; the bytes go to BuildItemMessage separately, beside the parsed
            // record.
            if (n % 4 == 0) {
                fixtures::AttachmentSpec a;
                a.fileName = "figures" + std::to_string(n) + ".bin";
                a.extension = "bin";
                m.attachments = {a};
                ItemAttachmentData data;
                data.info.fileName = a.fileName;
                data.info.contentType = "application/octet-stream";
                // Between 90000 and 109999 bytes, each the low eight bits of its own draw, so the
                // content hardly compresses.
                data.bytes.resize(90000 + rng.Below(20000));
                for (std::uint8_t& b : data.bytes) b = static_cast<std::uint8_t>(rng.Next());
                attachments.push_back(std::move(data));
            }
            std::vector<OlmItemRecord> records = ParseItemRecords(OlmBuilder::MailXml(m, {}));
            // Keeps front() below off an empty vector. A skipped mail makes the corpus smaller
            // than 2000, which is why the item count uses mails.size().
            if (records.empty()) continue;
            Mail mail{std::move(records.front()), {}};
            mail.message = BuildItemMessage(mail.record, std::move(attachments));
            out.push_back(std::move(mail));
        }
        return out;
    }();
    return mails;
}

void BM_Serialise(benchmark::State& state, MailFileFormat format)
{
    // Fetched before the timed loop, so building the corpus is not counted in the first
    // benchmark's time.
    std::vector<Mail>& mails = Mails();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (Mail& mail : mails) {
            const std::optional<std::string> file = SerialiseMessage(mail.message, format);
            if (!file) {
                state.SkipWithError("a mail could not be serialised");
                return;
            }
            bytes += static_cast<std::int64_t>(file->size());
        }
    }
    // Both totals cover the whole run: one iteration serialises the entire corpus, so items are
    // iterations times its size, while bytes were summed along the way.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(mails.size()));
    state.SetBytesProcessed(bytes);
}

// The reported milliseconds are for one pass over the corpus, not for one mail.
BENCHMARK_CAPTURE(BM_Serialise, msg, MailFileFormat::kMsg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Serialise, eml, MailFileFormat::kEml)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Serialise, rtf, MailFileFormat::kRtf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Serialise, html, MailFileFormat::kHtml)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
