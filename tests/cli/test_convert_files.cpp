// olmconv convert to one file per mail: the sample in every format with its folder tree and
// file counts, duplicate names, hostile names, filters and the log.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "fixtures/OlmBuilder.h"
#include "fixtures/SampleMailbox.h"
#include "support/RunOlmconv.h"
#include "items/TextHelpers.h"
#include "writers/MailFileWriter.h"

namespace korvale {
namespace {

namespace fs = std::filesystem;

std::string ShellQuote(const std::string& text)
{
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

using ConvertRun = testing::OlmconvRun;
using testing::RunOlmconv;

// A relative path as UTF-8 with "/" between its parts, on every system.
std::string GenericUtf8(const fs::path& p)
{
    const std::u8string text = p.generic_u8string();
    return {text.begin(), text.end()};
}

// All it printed, on stdout and stderr.
std::string Printed(const ConvertRun& r) { return r.out + r.err; }

// The last line olmconv printed: the Converted Data folder.
fs::path OutputFolder(const ConvertRun& r)
{
    std::string text = r.out;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return fs::u8path(text.substr(text.rfind('\n') + 1));
}

struct Scratch {
    fs::path path;
    Scratch()
    {
        std::random_device rd;
        path = fs::temp_directory_path() / ("olmconv-files-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~Scratch()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Files of each folder below root (relative folder path -> count), every file.
std::map<std::string, int> CountFiles(const fs::path& root)
{
    std::map<std::string, int> counts;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) ++counts[PathUtf8(fs::relative(e.path().parent_path(), root))];
    return counts;
}

// Where the sample's mails should land: account folder (none for local folders), then the
// mailbox folders, each name cleaned.
std::map<std::string, int> ExpectedSampleCounts()
{
    std::map<std::string, int> counts;
    for (const auto& m : fixtures::SampleMailbox().mails) {
        fs::path dir;
        if (m.account != "Local") dir /= fs::u8path(SanitizeFileName(m.account));
        std::stringstream parts(m.folder);
        std::string part;
        while (std::getline(parts, part, '/')) dir /= fs::u8path(SanitizeFileName(part));
        ++counts[PathUtf8(dir)];
    }
    return counts;
}

TEST(ConvertFiles, SampleInEveryFormatMirrorsTheMailboxFolders)
{
    const std::map<std::string, int> expected = ExpectedSampleCounts();
    for (MailFileFormat kind : {MailFileFormat::kMsg, MailFileFormat::kEml, MailFileFormat::kRtf, MailFileFormat::kHtml,
                                MailFileFormat::kPdf}) {
        const std::string format = std::string(MailFileExtension(kind)).substr(1);
        Scratch dest;
        const ConvertRun r = RunOlmconv("convert " + ShellQuote(KORVALE_SAMPLE_OLM) + " --format " + format +
                                        " --dest " + ShellQuote(dest.path.string()));
        if (!MailFileFormatBuilt(kind)) {
            // A build without the format's library says which one it lacks, and writes nothing.
            EXPECT_EQ(r.rc, 1) << format << "\n" << Printed(r);
            EXPECT_NE(r.err.find(MailFileFormatMissingText(kind)), std::string::npos) << Printed(r);
            EXPECT_TRUE(fs::is_empty(dest.path)) << format;
            continue;
        }
        ASSERT_EQ(r.rc, 0) << format << "\n" << Printed(r);
        const fs::path out = OutputFolder(r);
        EXPECT_EQ(out.parent_path(), dest.path);
        EXPECT_EQ(out.filename().string().rfind("Converted Data(", 0), 0u) << out;
        EXPECT_EQ(CountFiles(out), expected) << format;
        for (const auto& e : fs::recursive_directory_iterator(out)) {
            if (!e.is_regular_file()) continue;
            EXPECT_EQ(e.path().extension(), std::string(".") + format) << e.path();
            EXPECT_GT(e.file_size(), 0u) << e.path();
        }
    }
}

TEST(ConvertFiles, DuplicateAndHostileSubjectsFiltersAndLog)
{
    Scratch dir;
    fixtures::OlmBuilder builder;
    auto mail = [](std::string subject, std::string from, std::string sent) {
        fixtures::MailSpec m;
        m.subject = std::move(subject);
        m.from = fixtures::Address{"Sender", std::move(from)};
        m.to = {fixtures::Address{"Dana", "dana@example.com"}};
        m.sentTime = std::move(sent);
        m.plainBody = "body";
        return m;
    };
    builder.AddMail("me@example.com", "Inbox", mail("Same", "a@example.com", "2024-03-05T09:15:00"));
    builder.AddMail("me@example.com", "Inbox", mail("Same", "a@example.com", "2024-03-06T09:15:00"));
    builder.AddMail("me@example.com", "Inbox", mail("../../escape", "a@example.com", "2024-03-07T09:15:00"));
    builder.AddMail("me@example.com", "Inbox", mail("Spam", "spam@example.com", "2024-03-07T09:15:00"));
    builder.AddMail("me@example.com", "Inbox", mail("Old", "a@example.com", "2020-01-01T09:15:00"));
    // Too long for a file name on Linux (360 bytes): written under a name cut to fit.
    std::string longSubject;
    for (int i = 0; i < 120; ++i) longSubject += "報";
    builder.AddMail("me@example.com", "Inbox", mail(longSubject, "a@example.com", "2024-03-08T09:15:00"));
    // A document that is no mail: logged as failed, and the job goes on.
    builder.AddMailDocument("me@example.com", "Inbox", "<?xml version=\"1.0\"?><garbage/>");
    builder.AddMail("me@example.com", "Inbox", mail("After", "a@example.com", "2024-03-09T09:15:00"));
    const fs::path archive = dir.path / "dup.olm";
    std::ofstream(archive, std::ios::binary) << builder.Finish();
    const fs::path log = dir.path / "log.txt";
    // EML, or on a build without GMime RTF, which numbers a repeated name the same way (Same0).
    const std::string format = MailFileFormatBuilt(MailFileFormat::kEml) ? "eml" : "rtf";

    const ConvertRun r =
        RunOlmconv("convert " + ShellQuote(archive.string()) + " --format " + format + " --dest " +
                   ShellQuote((dir.path / "out").string()) +
                   " --exclude-sender spam@example.com --after 2024-01-01 --log " + ShellQuote(log.string()));
    // The job goes on past the failed document and ends with the output folder, but the
    // run is not reported as a success.
    EXPECT_EQ(r.rc, 1) << Printed(r);
    EXPECT_NE(Printed(r).find("incomplete: 1 item(s) could not be converted"), std::string::npos) << Printed(r);
    EXPECT_NE(Printed(r).find("not an item document"), std::string::npos) << Printed(r);
    const fs::path out = OutputFolder(r);
    std::map<std::string, int> names;
    for (const auto& e : fs::recursive_directory_iterator(dir.path / "out"))
        if (e.is_regular_file()) names[GenericUtf8(fs::relative(e.path(), out))]++;
    const std::string inbox = "me@example.com/Inbox/", ext = "." + format;
    // Cut to fit one file name; or, where the whole path would reach 250 characters (a deep temporary
    // folder), to its first five characters.
    const bool pathOver250 =
        CountCodePoints(PathUtf8(out / fs::u8path(inbox))) + CountCodePoints(longSubject) + ext.size() >= 250;
    const std::string cutSubject =
        pathOver250 ? TruncateCodePoints(longSubject, 5) : FitFileNameBytes(longSubject, kMaxFileNameBytes - 16);
    const std::map<std::string, int> expected{{inbox + "Same" + ext, 1},
                                              {inbox + "Same0" + ext, 1},
                                              {inbox + "_.._escape" + ext, 1},
                                              {inbox + cutSubject + ext, 1},
                                              {inbox + "After" + ext, 1}};
    EXPECT_EQ(names, expected);
    EXPECT_NE(Printed(r).find("items written: 5, failed: 1"), std::string::npos) << Printed(r);
    EXPECT_NE(Printed(r).find("filtered: 2"), std::string::npos) << Printed(r);
    std::stringstream logText;
    logText << std::ifstream(log).rdbuf();
    EXPECT_NE(logText.str().find("../../escape"), std::string::npos) << logText.str();
    EXPECT_NE(logText.str().find("Converted"), std::string::npos);
    EXPECT_NE(logText.str().find("Failed"), std::string::npos);
}

TEST(ConvertFiles, UnknownFormatIsAUsageError)
{
    const ConvertRun r = RunOlmconv("convert " + ShellQuote(KORVALE_SAMPLE_OLM) + " --format docx --dest /tmp");
    EXPECT_EQ(r.rc, 2);
    EXPECT_NE(Printed(r).find("unknown format docx"), std::string::npos) << Printed(r);
}

}  // namespace
}  // namespace korvale
