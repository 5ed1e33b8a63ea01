// PDF export: the line layout (cuts at 80 characters, line steps, page breaks) and the file
// read back with pdftotext and pdffonts (non-Latin text, embedded fonts, pages).
#include <gtest/gtest.h>

#include "items/TextHelpers.h"
#include "test_mailfile_support.h"
#include "writers/PdfWriter.h"

namespace korvale {
namespace {

using namespace korvale::testing;

TEST(PdfLayout, LinesAreCutAtTheLastSpaceWithinEightyCharacters)
{
    // 200 characters: words of 9 letters and a space.
    std::string body;
    for (int i = 0; i < 20; ++i) body += std::string(9, static_cast<char>('a' + i)) + " ";
    const auto lines = LayoutPdfText({"From: A *&", "", body});
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "From: A ");
    EXPECT_EQ(lines[0].y, kPdfTop);
    EXPECT_EQ(lines[1].y, kPdfTop - 15);  // the empty block takes no line
    // The space at a cut begins the next piece, as the layout keeps it.
    EXPECT_EQ(lines[1].text, body.substr(0, 79));
    EXPECT_EQ(lines[2].text, body.substr(79, 70));
    EXPECT_EQ(lines[3].text, body.substr(149));
    for (const PdfLine& l : lines) EXPECT_LT(CountCodePoints(l.text), kPdfLineChars);
    // No space to cut at: 80 characters a line, counted in code points.
    std::string cyr;
    for (int i = 0; i < 170; ++i) cyr += "Ж";
    const auto hard = LayoutPdfText({cyr});
    ASSERT_EQ(hard.size(), 3u);
    EXPECT_EQ(CountCodePoints(hard[0].text), 80u);
    EXPECT_EQ(CountCodePoints(hard[2].text), 10u);
}

TEST(PdfLayout, LineBreaksOfTheBodyTakeALineEachAndPagesBreakAtTheBottom)
{
    std::string body;
    for (int i = 1; i <= 100; ++i) body += "line " + std::to_string(i) + "\r\n";
    const auto lines = LayoutPdfText({"From: A *&", "To: B *&", body});
    ASSERT_EQ(lines.size(), 102u);
    // 730, 715, ... down to 85: 44 lines a page; the next line starts a page at the top.
    const int perPage = 44;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].page, static_cast<int>(i) / perPage) << i;
        EXPECT_EQ(lines[i].y, kPdfTop - 15.0 * (static_cast<int>(i) % perPage)) << i;
        EXPECT_GT(lines[i].y, kPdfPageBreakAt);
    }
    EXPECT_EQ(lines[perPage].text, "line 43");
}

TEST(PdfExport, NonLatinTextPrintsWithEmbeddedFontsAndPagesBreak)
{
    TempDir dir;
    OlmItemRecord record = SampleMailRecord();
    record.message.subject = "Отчёт Σύνοψη 報告書 naïve";
    record.plainBody.clear();
    for (int i = 1; i <= 60; ++i) record.plainBody += "Строка " + std::to_string(i) + " γραμμή 行\n";
    const auto attachments = SampleAttachments();
    const fs::path pdf = WriteMailToFile(record, attachments, MailFileFormat::kPdf, dir.Path());
    ASSERT_EQ(pdf.extension(), ".pdf");
    int status = 0;
    const std::string text = RunCommand("pdftotext -layout " + Quote(pdf) + " - 2>&1", &status);
    ASSERT_EQ(status, 0) << text;
    for (const char* expected :
         {"From: Zoë Müller", "To: Иван Петров; Bob", "Cc: Κώστας", "Subject: Отчёт Σύνοψη 報告書 naïve",
          "Attachment : notes.txt Отчёт 2019.bin", "Строка 1 γραμμή 行", "Строка 60 γραμμή 行"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin:\n" << text;
    // Five header lines and 60 body lines: 44 on the first page, the rest on the second.
    const auto pageBreak = text.find('\f');
    ASSERT_NE(pageBreak, std::string::npos);
    EXPECT_NE(text.find("Строка 39 "), std::string::npos);
    EXPECT_LT(text.find("Строка 39 "), pageBreak);
    EXPECT_GT(text.find("Строка 40 "), pageBreak);
    const std::string info = RunCommand("pdfinfo " + Quote(pdf) + " 2>&1");
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    // Every font the file uses is embedded (the "emb" column).
    const std::string fonts = RunCommand("pdffonts " + Quote(pdf) + " 2>&1");
    EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("WenQuanYi"), std::string::npos) << fonts;
    std::istringstream rows(fonts);
    std::string row;
    int checked = 0;
    while (std::getline(rows, row)) {
        if (row.find('+') == std::string::npos) continue;  // subset fonts have a "ABCDEF+" prefix
        EXPECT_NE(row.find(" yes "), std::string::npos) << row;
        ++checked;
    }
    EXPECT_GE(checked, 2);
}

TEST(PdfExport, NoCcAndNoAttachmentLinesWhenTheMailHasNone)
{
    TempDir dir;
    OlmItemRecord record = SampleMailRecord();
    record.recipients.pop_back();
    const fs::path pdf = WriteMailToFile(record, {}, MailFileFormat::kPdf, dir.Path());
    const std::string text = RunCommand("pdftotext " + Quote(pdf) + " - 2>&1");
    EXPECT_NE(text.find("From: Zoë Müller"), std::string::npos) << text;
    EXPECT_EQ(text.find("Cc:"), std::string::npos) << text;
    EXPECT_EQ(text.find("Attachment"), std::string::npos) << text;
}

}  // namespace
}  // namespace korvale
