// make_bench_olm: writes a large, deterministic OLM archive for the scan and save benchmarks.
//
//   make_bench_olm OUTPUT.olm [MAILS] [TARGET_SIZE] [FOLDERS]
//
// MAILS defaults to 50000, TARGET_SIZE to 1G (suffixes K, M, G; plain numbers are bytes), FOLDERS
// (the mail folders the mails are dealt round, at least the 12 named ones) to 12. The
// archive is streamed to disk, so memory stays small whatever the size. Every fourth mail carries
// an attachment of pseudo-random (incompressible) bytes sized so the archive ends near the
// target; contacts, events, tasks and notes are added at one per hundred mails.
#include "BenchText.h"
#include "fixtures/OlmBuilder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

using namespace korvale::fixtures;

constexpr const char* kAccount = "bench@example.com";

using korvale::bench::kWords;
using korvale::bench::Random;

constexpr std::array kFolders = {"Inbox",        "Inbox/Projects", "Inbox/Projects/Север", "Inbox/Clients",
                                 "Sent Items",   "Drafts",         "Deleted Items",        "Junk E-mail",
                                 "Archive/2019", "Archive/2020",   "Archive/2021",         "Archive/Ωmega"};

// The mail folder of the n-th slot: the named folders first, then numbered project folders
// below Inbox/Projects and Archive, so deep and wide branches both occur.
std::string FolderName(std::size_t slot)
{
    if (slot < kFolders.size()) return kFolders[slot];
    const std::size_t n = slot - kFolders.size() + 1;
    return (n % 2 ? "Inbox/Projects/Project " : "Archive/Box ") + std::to_string(n);
}

std::string Words(Random& rng, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i) out += ' ';
        out += kWords[rng.Below(kWords.size())];
    }
    return out;
}

// "2015-01-01T00:00:00" plus `minutes`, as OLM writes UTC times.
std::string IsoTime(std::uint64_t minutes)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::uint64_t days = minutes / 1440;
    const int hour = static_cast<int>(minutes % 1440 / 60);
    const int minute = static_cast<int>(minutes % 60);
    int year = 2015;
    for (;;) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        const int yearDays = leap ? 366 : 365;
        if (days < static_cast<std::uint64_t>(yearDays)) break;
        days -= yearDays;
        ++year;
    }
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int month = 0;
    for (;; ++month) {
        const int monthDays = kDays[month] + (month == 1 && leap ? 1 : 0);
        if (days < static_cast<std::uint64_t>(monthDays)) break;
        days -= monthDays;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:00", year, month + 1, static_cast<int>(days) + 1, hour,
                  minute);
    return buf;
}

std::uint64_t ParseSize(const char* text)
{
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || value < 0) throw std::invalid_argument(std::string("bad size: ") + text);
    double factor = 1;
    switch (*end) {
        case 'k':
        case 'K':
            factor = 1024.0;
            ++end;
            break;
        case 'm':
        case 'M':
            factor = 1024.0 * 1024;
            ++end;
            break;
        case 'g':
        case 'G':
            factor = 1024.0 * 1024 * 1024;
            ++end;
            break;
        default: break;
    }
    if (*end != '\0') throw std::invalid_argument(std::string("bad size: ") + text);
    return static_cast<std::uint64_t>(value * factor);
}

MailSpec MakeMail(Random& rng, std::uint64_t index)
{
    MailSpec m;
    m.subject = Words(rng, 3 + static_cast<int>(rng.Below(5))) + " #" + std::to_string(index);
    const std::string who = "user" + std::to_string(rng.Below(500));
    m.from = Address{"Sender " + who, who + "@example.net"};
    m.to = {Address{"Bench User", kAccount}};
    if (rng.Below(3) == 0) m.cc = {Address{"Colleague", "colleague" + std::to_string(rng.Below(50)) + "@example.com"}};
    m.sentTime = IsoTime(index * 7);
    m.receivedTime = IsoTime(index * 7 + 1);
    const std::string body = Words(rng, 60 + static_cast<int>(rng.Below(120)));
    m.plainBody = body;
    m.htmlBody = "<html><body><p>" + body + "</p></body></html>";
    m.priority = 3;
    return m;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 5) {
        std::fputs("usage: make_bench_olm OUTPUT.olm [MAILS=50000] [TARGET_SIZE=1G] [FOLDERS=12]\n", stderr);
        return 2;
    }
    try {
        const std::uint64_t mails = argc > 2 ? std::stoull(argv[2]) : 50000;
        const std::uint64_t target = argc > 3 ? ParseSize(argv[3]) : 1024ULL * 1024 * 1024;
        const std::size_t folders = std::max<std::size_t>(argc > 4 ? std::stoul(argv[4]) : 0, kFolders.size());
        Random rng;
        OlmBuilder builder{std::filesystem::path(argv[1])};
        builder.KeepEntryList(false);
        std::string attachmentBytes;
        constexpr std::uint64_t kAttachmentEvery = 4;
        for (std::uint64_t i = 0; i < mails; ++i) {
            MailSpec mail = MakeMail(rng, i);
            if (i % kAttachmentEvery == 0) {
                // Spread what is left of the target over the attachments still to come.
                const std::uint64_t mailsLeft = mails - i;
                const std::uint64_t attachmentsLeft = (mailsLeft + kAttachmentEvery - 1) / kAttachmentEvery;
                const std::uint64_t written = builder.Offset();
                const std::uint64_t docsLeft = mailsLeft * 2200;  // document, headers, central record
                const std::uint64_t left = target > written + docsLeft ? target - written - docsLeft : 0;
                const std::uint64_t share = left / attachmentsLeft;
                // Vary sizes around the share (50% to 150%) so readers see small and large entries.
                const std::uint64_t size = share / 2 + (share ? rng.Next() % (share + 1) : 0);
                if (size > 0) {
                    rng.Fill(attachmentBytes, static_cast<std::size_t>(size));
                    AttachmentSpec a;
                    a.fileName = "attachment-" + std::to_string(i) + ".bin";
                    a.extension = "bin";
                    a.contentType = "application/octet-stream";
                    a.bytes = attachmentBytes;
                    mail.attachments.push_back(std::move(a));
                }
            }
            const std::string account = i % 10 == 9 ? std::string(kLocal) : std::string(kAccount);
            builder.AddMail(account, FolderName(i % folders), mail);

            if (i % 100 == 0) {
                ContactSpec c;
                c.displayName = "Contact " + std::to_string(i);
                c.firstName = "Contact";
                c.lastName = std::to_string(i);
                c.emails = {{"contact" + std::to_string(i) + "@example.org", "0", ""}};
                builder.AddContact(kAccount, c);
                EventSpec e;
                e.summary = Words(rng, 3);
                e.startTime = IsoTime(i * 7);
                e.endTime = IsoTime(i * 7 + 60);
                builder.AddEvent(kAccount, e);
                TaskSpec t;
                t.name = Words(rng, 4);
                t.dueDate = IsoTime(i * 7 + 1440);
                builder.AddTask(kAccount, t);
                NoteSpec n;
                n.title = Words(rng, 2);
                n.text = Words(rng, 20);
                n.creationDate = IsoTime(i * 7);
                builder.AddNote(kAccount, n);
            }
            if ((i + 1) % 5000 == 0)
                std::fprintf(stderr, "%llu mails, %llu MiB\n", static_cast<unsigned long long>(i + 1),
                             static_cast<unsigned long long>(builder.Offset() >> 20));
        }
        builder.Finish();
        std::printf("%s: %llu mails, %d attachments\n", argv[1], static_cast<unsigned long long>(mails),
                    builder.AttachmentCount());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_bench_olm: %s\n", e.what());
        return 1;
    }
    return 0;
}
