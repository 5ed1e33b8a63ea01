// Golden files: the EML, HTML and RTF of a few fixture mails, compared byte for byte with the
// files in tests/writers/golden after pinning the time zone and normalising what varies (MIME
// boundaries). A difference fails with `diff -u`; KORVALE_UPDATE_GOLDEN=1 rewrites the files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "fixtures/ScopedTz.h"
#include "test_mailfile_support.h"

namespace korvale {
namespace {

using namespace korvale::testing;

const fs::path kGoldenDir = fs::path(KORVALE_SOURCE_DIR) / "tests" / "writers" / "golden";

// The fixture mails: the multilingual sample with attachments, a plain mail with a long line and
// a draft without sent time, and an HTML-only mail with entities, an inline image and threading.
std::vector<std::pair<std::string, OlmItemRecord>> Fixtures(std::vector<ItemAttachmentData>& inlineImage)
{
    std::vector<std::pair<std::string, OlmItemRecord>> out;
    out.emplace_back("sample", SampleMailRecord());

    OlmItemRecord plain = SampleMailRecord();
    plain.htmlBody.clear();
    plain.message.hasHtmlText = "0";
    plain.message.subject = "Draft: =?utf-8?q?not encoded?= plan";
    plain.message.sentTime = OleDateValue{};
    plain.message.receivedTime = OleDateFromParts({2020, 1, 15, 23, 45, 0});
    plain.message.priority = 4;
    plain.plainBody = "Line one\r\n\r\n" + std::string(120, 'w') + " end\r\nTabs\tand {braces} and \\backslash\r\n";
    out.emplace_back("plain-draft", std::move(plain));

    OlmItemRecord html = SampleMailRecord();
    html.plainBody.clear();
    html.message.priority = 2;
    html.message.inReplyTo = "<parent@example.com>";
    html.message.references = "<root@example.com> <parent@example.com>";
    html.message.replyTo = {{RecipientEntry::kTo, "Support", "help@example.com", ""}};
    html.message.categories = "Work;Follow up;";
    html.message.categoryCount = 2;
    html.htmlBody =
        "<html><head><style>p{margin:0}</style></head><body><p>R&eacute;sum&eacute; &amp; "
        "&laquo;quotes&raquo; &#x1F600;</p><p><img src=\"cid:logo@x\"></p></body></html>";
    ItemAttachmentData image;
    image.info.fileName = "logo.png";
    image.info.contentType = "image/png";
    image.info.contentId = "logo@x";
    image.info.isInline = true;
    image.bytes = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 0};
    inlineImage = {image};
    out.emplace_back("html-inline", std::move(html));
    return out;
}

TEST(GoldenFiles, EmlHtmlAndRtfOfTheFixtureMails)
{
    // The golden dates are written east of UTC with summer time.
    fixtures::ScopedTz zone("Europe/Berlin");
    const bool update = std::getenv("KORVALE_UPDATE_GOLDEN") != nullptr;
    std::vector<ItemAttachmentData> inlineImage;
    const auto fixtures = Fixtures(inlineImage);
    for (const auto& [name, record] : fixtures) {
        const std::vector<ItemAttachmentData> attachments = name == "sample"        ? SampleAttachments()
                                                            : name == "html-inline" ? inlineImage
                                                                                    : std::vector<ItemAttachmentData>{};
        for (MailFileFormat format : {MailFileFormat::kEml, MailFileFormat::kHtml, MailFileFormat::kRtf})
            // Written straight from the message, and from its bytes made beforehand (as the save
            // loop makes them on its read-ahead thread): both must be the golden file.
            for (const bool madeAhead : {false, true}) {
                SCOPED_TRACE(name + MailFileExtension(format) + (madeAhead ? " made ahead" : ""));
                TempDir dir;
                fs::path written;
                if (madeAhead) {
                    Message message = BuildMailMessage(record, attachments);
                    const std::optional<std::string> bytes = SerialiseMessage(message, format);
                    ASSERT_TRUE(bytes);
                    auto file = WriteMessageFileBytes(*bytes, format, dir.Path(), record.message.subject);
                    ASSERT_TRUE(file) << file.Err().Text();
                    written = *file;
                } else {
                    written = WriteMailToFile(record, attachments, format, dir.Path());
                }
                const std::string actual = NormaliseBoundaries(Slurp(written));
                const fs::path golden = kGoldenDir / (name + MailFileExtension(format));
                if (update) {
                    fs::create_directories(kGoldenDir);
                    std::ofstream(golden, std::ios::binary) << actual;
                    continue;
                }
                const std::string expected = Slurp(golden);
                if (actual == expected) continue;
                const fs::path actualFile = dir.Path() / ("actual" + std::string(MailFileExtension(format)));
                std::ofstream(actualFile, std::ios::binary) << actual;
                ADD_FAILURE() << golden << " differs (KORVALE_UPDATE_GOLDEN=1 rewrites it):\n"
                              << RunCommand("diff -u " + Quote(golden) + " " + Quote(actualFile) + " 2>&1");
            }
    }
}

}  // namespace
}  // namespace korvale
