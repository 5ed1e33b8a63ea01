// Tests of the in-memory log and its saved text form.
#include "log/core/LogReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace korvale {
namespace {

// Takes the four columns in the order the log writes them. Each string is taken by value and moved
// into the row, so literals and temporaries both work.
LogHeader Row(std::string type, std::string att, std::string desc, std::string status)
{
    LogHeader row;
    row.itemType = std::move(type);
    row.attachment = std::move(att);
    row.description = std::move(desc);
    row.status = std::move(status);
    return row;
}

TEST(LogText, ScanOnlyRunStartsWithTitleAndSourceRows)
{
    // Both rows leave attachment and status empty, so neither yields an "Attachment" or "Status"
    // line. A type line is followed by an empty line here, whereas the full folder row in
    // RowShapes has its type line followed directly by the attachment.
    const std::string text = FormatLogText({Row("Source File Location:", "", "/data/a.olm", ""),
                                            Row("Conversion Start Time:", "", "Mon Dec 14 10:00:00 2026", "")});
    EXPECT_EQ(text,
              "Item Type: Korvale Converter for OLM \r\n\r\n"
              "Item Type: Source File Location:\r\n\r\n"
              "Description: /data/a.olm\r\n"
              "Item Type: Conversion Start Time:\r\n\r\n"
              "Description: Mon Dec 14 10:00:00 2026\r\n");
}

TEST(LogText, RowShapes)
{
    struct Case {
        LogHeader row;
        std::string expected;
    };
    // Each case is formatted as a log of one row, so its expected text is only what follows the
    // title.
    const Case cases[] = {
        // A folder row: four lines and an empty line.
        {Row("Folder", "--", "Inbox", "Converted"),
         "Item Type: Folder\r\nAttachment --\r\nDescription: Inbox\r\nStatus: Converted\r\n\r\n"},
        // No type and no status: the description alone; the attachment is not written.
        {Row("", "3", "just text", ""), "just text\r\n"},
        {Row("", "", "", ""), ""},
        // No type but a status: the other columns follow.
        {Row("", "2", "Subject", "Converted"), "Attachment 2\r\nDescription: Subject\r\nStatus: Converted\r\n\r\n"},
        // Non-ASCII text passes through as UTF-8.
        {Row("Message", "--", "Grüße 日本", "Converted"),
         "Item Type: Message\r\nAttachment --\r\nDescription: Grüße 日本\r\nStatus: Converted\r\n\r\n"},
    };
    const std::string title = "Item Type: Korvale Converter for OLM \r\n\r\n";
    // The title is written even when the single row has four empty columns; for that case the
    // whole text is the title.
    for (const auto& c : cases) EXPECT_EQ(FormatLogText({c.row}), title + c.expected) << c.row.description;
}

TEST(LogText, FileNameExtensionRule)
{
    EXPECT_EQ(LogFileName("report.TXT"), "report.TXT");
    EXPECT_EQ(LogFileName("report.txt"), "report.txt");
    EXPECT_EQ(LogFileName("report"), "report.txt");
    // A name that is nothing but ".txt" counts as having no extension, so one is added. Another
    // extension is kept and extended, not replaced.
    EXPECT_EQ(LogFileName(".txt"), ".txt.txt");
    EXPECT_EQ(LogFileName("a.log"), "a.log.txt");
}

TEST(LogReport, ConcurrentAppendsKeepEveryRow)
{
    // The descriptions are numbers from t * 1000 + i: thread 0 writes 0 to 499, thread 3 writes
    // 3000 to 3499. No two threads share a number, and the highest fits the 4000 flags below.
    LogReport log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 500; ++i) log.Add("Message", "--", std::to_string(t * 1000 + i), "Converted");
        });
    for (auto& th : threads) th.join();
    const auto rows = log.Rows();
    // The size and the flags work together: 2000 rows that cover 2000 different numbers leave no
    // room for a lost or doubled row. The order of the rows is not checked, since it depends on
    // how the threads interleave.
    ASSERT_EQ(rows.size(), 2000u);
    std::vector<bool> seen(4000, false);
    for (const auto& r : rows) seen[std::stoul(r.description)] = true;
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 500; ++i) EXPECT_TRUE(seen[t * 1000 + i]);
}

TEST(LogReport, SaveWritesBytesAndReportsFailure)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("korvale-log-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "log.txt";
    const std::vector<LogHeader> rows{Row("Folder", "--", "Inbox", "Converted")};
    ASSERT_TRUE(SaveLogFile(path, rows));
    std::stringstream buffer;
    {
        std::ifstream in(path, std::ios::binary);  // closed before the folder goes (Windows keeps open files)
        buffer << in.rdbuf();
    }
    // The file is read in binary mode, so the CR LF pairs are compared as they were written.
    EXPECT_EQ(buffer.str(), FormatLogText(rows));
    // No partial file may remain beside the log after a successful save.
    EXPECT_FALSE(std::filesystem::exists(dir / "log.txt.part"));
    // A missing parent folder is reported as false; the save neither throws nor creates the
    // folder.
    EXPECT_FALSE(SaveLogFile(dir / "missing-dir" / "log.txt", rows));
    std::filesystem::remove_all(dir);
}

TEST(LogReport, CurrentTimeTextHasCtimeLayout)
{
    const std::string text = CurrentTimeText();
    // The layout is that of "Mon Dec 14 10:00:00 2026": 24 characters without a line end, a space
    // at index 3 and the first colon at index 13. The assertion stops the test before a shorter
    // text is indexed.
    ASSERT_EQ(text.size(), 24u) << text;
    EXPECT_EQ(text[3], ' ');
    EXPECT_EQ(text[13], ':');
}

}  // namespace
}  // namespace korvale
