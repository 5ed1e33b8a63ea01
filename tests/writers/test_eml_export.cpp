// EML export read back with python's email package: headers, both bodies, attachments, line ends.
#include <gtest/gtest.h>

#include "fixtures/ScopedTz.h"
#include "test_mailfile_support.h"

namespace korvale {
namespace {

using namespace korvale::testing;

constexpr const char* kReadEml = R"(
import sys, email
from email import policy
raw = open(sys.argv[1], 'rb').read()
m = email.message_from_bytes(raw, policy=policy.default)
lines = raw.split(b'\r\n')
emit('bare_lf', raw.replace(b'\r\n', b'').count(b'\n'))
emit('max_line', max(len(l) for l in lines))
emit('header_ascii', all(b < 128 for b in raw.split(b'\r\n\r\n')[0]))
for h in ('From', 'To', 'Cc', 'Subject', 'Date', 'Message-ID', 'MIME-Version', 'Received'):
    emit(h, m[h])
emit('type', m.get_content_type())
emit('plain', m.get_body(('plain',)).get_content().replace('\r\n', '\n'))
emit('html', m.get_body(('html',)).get_content())
atts = list(m.iter_attachments())
emit('attachments', len(atts))
for i, p in enumerate(atts):
    emit('name%d' % i, p.get_filename())
    emit('cte%d' % i, p['Content-Transfer-Encoding'])
    emit('data%d' % i, p.get_payload(decode=True).hex())
emit('rfc2231', b"filename*=" in raw)
)";

std::string Hex(const Binary& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::map<std::string, std::string> ReadBack(const TempDir& dir, const fs::path& eml)
{
    int status = 0;
    const std::string out = RunPython(dir.Path(), std::string(kPythonEmit) + kReadEml, eml, &status);
    EXPECT_EQ(status, 0) << out;
    return ParseKeyValues(out);
}

TEST(EmlExport, MailClientReadsHeadersBodiesAndAttachmentsBack)
{
    TempDir dir;
    const OlmItemRecord record = SampleMailRecord();
    const auto attachments = SampleAttachments();
    const fs::path eml = WriteMailToFile(record, attachments, MailFileFormat::kEml, dir.Path());
    ASSERT_EQ(eml.extension(), ".eml");
    const auto v = ReadBack(dir, eml);

    EXPECT_EQ(v.at("bare_lf"), "0");  // every line ends in CRLF
    EXPECT_LE(std::stoi(v.at("max_line")), 998);
    EXPECT_EQ(v.at("header_ascii"), "True");  // non-ASCII only as RFC 2047 encoded words
    EXPECT_EQ(v.at("From"), "Zoë Müller <zoe@example.com>");
    EXPECT_EQ(v.at("To"), "Иван Петров <ivan@example.com>, Bob <bob@example.com>");
    EXPECT_EQ(v.at("Cc"), "Κώστας <kostas@example.com>");
    EXPECT_EQ(v.at("Subject"), record.message.subject);
    EXPECT_EQ(v.at("Date"), "Mon, 05 Aug 2019 14:03:00 +0000");
    EXPECT_EQ(v.at("Message-ID"), "<abc.123@example.com>");
    EXPECT_EQ(v.at("MIME-Version"), "1.0");
    EXPECT_EQ(v.at("Received"), "None");  // the upload file's header is not part of an EML export
    EXPECT_EQ(v.at("type"), "multipart/mixed");
    EXPECT_EQ(v.at("plain"), record.plainBody);
    EXPECT_NE(v.at("html").find("<b>Иван</b>"), std::string::npos);

    ASSERT_EQ(v.at("attachments"), "2");
    EXPECT_EQ(v.at("name0"), "notes.txt");
    EXPECT_EQ(v.at("name1"), "Отчёт 2019.bin");
    EXPECT_EQ(v.at("cte0"), "base64");
    EXPECT_EQ(v.at("cte1"), "base64");
    EXPECT_EQ(v.at("data0"), Hex(attachments[0].bytes));
    EXPECT_EQ(v.at("data1"), Hex(attachments[1].bytes));
    EXPECT_EQ(v.at("rfc2231"), "True") << Slurp(eml).substr(0, 3000);
}

TEST(EmlExport, DateCarriesTheLocalOffsetInForceThatDay)
{
    fixtures::ScopedTz zone("Europe/Berlin");
    TempDir dir;
    OlmItemRecord record = SampleMailRecord();
    const fs::path summer = WriteMailToFile(record, {}, MailFileFormat::kEml, dir.Path());
    record.message.sentTime = OleDateFromParts({2019, 12, 5, 14, 3, 0});
    const fs::path winter = WriteMailToFile(record, {}, MailFileFormat::kEml, dir.Path());
    const auto s = ReadBack(dir, summer);
    const auto w = ReadBack(dir, winter);
    EXPECT_EQ(s.at("Date"), "Mon, 05 Aug 2019 16:03:00 +0200");
    EXPECT_EQ(w.at("Date"), "Thu, 05 Dec 2019 15:03:00 +0100");
    EXPECT_EQ(s.at("type"), "multipart/alternative");  // no attachments: the two bodies alone
}

TEST(EmlExport, PlainOnlyMailAndLongLinesStayWithinLimits)
{
    TempDir dir;
    OlmItemRecord record = SampleMailRecord();
    record.htmlBody.clear();
    record.message.hasHtmlText = "0";
    record.message.subject = std::string(300, 'x') + " Ä";
    record.plainBody = std::string(5000, 'a') + "\nü\n";
    const fs::path eml = WriteMailToFile(record, {}, MailFileFormat::kEml, dir.Path());
    const std::string raw = Slurp(eml);
    // Python reports a missing html body as an error; read the plain one only.
    int status = 0;
    const std::string out = RunPython(dir.Path(), std::string(kPythonEmit) + R"(
import sys, email
from email import policy
raw = open(sys.argv[1], 'rb').read()
m = email.message_from_bytes(raw, policy=policy.default)
emit('type', m.get_content_type())
emit('plain', m.get_content().replace('\r\n', '\n'))
emit('subject', m['Subject'])
emit('max_line', max(len(l) for l in raw.split(b'\r\n')))
)",
                                      eml, &status);
    ASSERT_EQ(status, 0) << out;
    const auto v = ParseKeyValues(out);
    EXPECT_EQ(v.at("type"), "text/plain");
    EXPECT_EQ(v.at("plain"), record.plainBody);
    EXPECT_EQ(v.at("subject"), record.message.subject);
    EXPECT_LE(std::stoi(v.at("max_line")), 998);
}

// Long recipient lists (mailing lists, announcements) keep every address, in To and Cc alike.
TEST(EmlExport, ThousandsOfRecipientsAreAllKept)
{
    TempDir dir;
    OlmItemRecord record = SampleMailRecord();
    record.recipients.resize(1);  // the sender
    for (int i = 0; i < 3000; ++i)
        record.recipients.push_back({i % 3 == 0 ? RecipientEntry::kCc : RecipientEntry::kTo,
                                     "Name " + std::to_string(i), "r" + std::to_string(i) + "@example.com", ""});
    const fs::path eml = WriteMailToFile(record, {}, MailFileFormat::kEml, dir.Path());
    int status = 0;
    const std::string out = RunPython(dir.Path(), std::string(kPythonEmit) + R"(
import sys, email
from email import policy
m = email.message_from_bytes(open(sys.argv[1], 'rb').read(), policy=policy.default)
emit('to', len(m['To'].addresses))
emit('cc', len(m['Cc'].addresses))
emit('last', m['To'].addresses[-1].addr_spec)
)",
                                      eml, &status);
    ASSERT_EQ(status, 0) << out;
    const auto v = ParseKeyValues(out);
    EXPECT_EQ(v.at("to"), "2000");
    EXPECT_EQ(v.at("cc"), "1000");
    EXPECT_EQ(v.at("last"), "r2999@example.com");
}

}  // namespace
}  // namespace korvale
