// HTML and RTF export: the header block and the body, markup kept in HTML and turned to text
// in RTF, header values escaped, non-ASCII text kept in both.
#include <gtest/gtest.h>

#include "test_mailfile_support.h"

namespace korvale {
namespace {

using namespace korvale::testing;

// The text of an HTML file as python's html.parser sees it (tags dropped, references decoded).
constexpr const char* kHtmlText = R"(
import sys
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.text = []; self.tags = []; self.charset = None; self.skip = 0
    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        if tag in ('style', 'title'): self.skip += 1
        if tag == 'meta' and dict(attrs).get('charset'): self.charset = dict(attrs)['charset']
    def handle_endtag(self, tag):
        if tag in ('style', 'title'): self.skip -= 1
    def handle_data(self, d):
        if not self.skip: self.text.append(d)
p = P()
p.feed(open(sys.argv[1], 'rb').read().decode('utf-8'))
emit('text', ' '.join(' '.join(p.text).split()))
emit('charset', p.charset)
emit('script', 'script' in p.tags)
emit('bold', 'b' in p.tags)
)";

TEST(HtmlExport, HeaderBlockEscapedAndBodyMarkupKept)
{
    TempDir dir;
    OlmItemRecord record = SampleMailRecord();
    record.message.subject = "<script>alert(1)</script> & Отчёт";
    const auto attachments = SampleAttachments();
    const fs::path html = WriteMailToFile(record, attachments, MailFileFormat::kHtml, dir.Path());
    int status = 0;
    const std::string out = RunPython(dir.Path(), std::string(kPythonEmit) + kHtmlText, html, &status);
    ASSERT_EQ(status, 0) << out;
    const auto v = ParseKeyValues(out);
    EXPECT_EQ(v.at("charset"), "utf-8");
    EXPECT_EQ(v.at("script"), "False");  // the subject is text, never markup
    EXPECT_EQ(v.at("bold"), "True");     // the body keeps its own markup
    const std::string& text = v.at("text");
    for (const char* expected :
         {"From: Zoë Müller <zoe@example.com>", "Sent: Mon, 05 Aug 2019 14:03:00 +0000",
          "To: Иван Петров <ivan@example.com>; Bob <bob@example.com>", "Cc: Κώστας <kostas@example.com>",
          "Subject: <script>alert(1)</script> & Отчёт", "Attachments: notes.txt, Отчёт 2019.bin",
          "Hello Иван , the report is attached: 東京 café."})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin: " << text;
    // The mail's own head (with its iso-8859-1 declaration) does not come along; its styles do.
    const std::string raw = Slurp(html);
    EXPECT_EQ(raw.find("iso-8859-1"), std::string::npos);
    EXPECT_NE(raw.find("p{color:red}"), std::string::npos);
}

TEST(HtmlExport, PlainBodyIsEscapedTextAndCcAndAttachmentRowsOnlyWhenPresent)
{
    TempDir dir;
    OlmItemRecord record = SampleMailRecord();
    record.htmlBody.clear();
    record.plainBody = "a < b && c > d\nnext line";
    record.recipients.pop_back();  // no Cc
    const std::string html = BuildHtmlText(BuiltView(record, {}).view);
    EXPECT_NE(html.find("a &lt; b &amp;&amp; c &gt; d\nnext line"), std::string::npos);
    EXPECT_EQ(html.find("Cc:"), std::string::npos);
    EXPECT_EQ(html.find("Attachments:"), std::string::npos);
}

// RTF read by a small reader of its own: control words dropped, \uN decoded (skipping the
// fallback character), \par and \line as line breaks. Independent of the writer's code.
constexpr const char* kRtfText = R"(
import sys, re
data = open(sys.argv[1], 'rb').read()
emit('ascii', all(b < 128 for b in data))
s = data.decode('ascii')
out = []; i = 0; units = []
def flush():
    global units
    if units:
        out.append(b''.join(u.to_bytes(2, 'little') for u in units).decode('utf-16-le')); units = []
while i < len(s):
    c = s[i]
    if c == '\\':
        m = re.match(r"\\u(-?\d+)\??", s[i:])
        if m:
            units.append(int(m.group(1)) & 0xFFFF); i += len(m.group(0)); continue
        flush()
        if s[i+1] in '\\{}':
            out.append(s[i+1]); i += 2; continue
        m = re.match(r"\\([a-z]+)(-?\d+)? ?", s[i:])
        word = m.group(1)
        if word in ('par', 'line'): out.append('\n')
        if word == 'tab': out.append('\t')
        i += len(m.group(0)); continue
    flush()
    if c in '{}\r\n': i += 1; continue
    out.append(c); i += 1
flush()
text = ''.join(out)
emit('text', text[text.index('From:'):])
emit('balanced', s.count('{') - s.count('\\{') == s.count('}') - s.count('\\}'))
)";

TEST(RtfExport, HeaderBlockAndHtmlBodyAsReadableUnicodeText)
{
    TempDir dir;
    OlmItemRecord record = SampleMailRecord();
    record.plainBody.clear();  // the HTML body alone: RTF shows its text
    record.message.subject = "Braces {x} \\ back 😀";
    const auto attachments = SampleAttachments();
    const fs::path rtf = WriteMailToFile(record, attachments, MailFileFormat::kRtf, dir.Path());
    int status = 0;
    const std::string out = RunPython(dir.Path(), std::string(kPythonEmit) + kRtfText, rtf, &status);
    ASSERT_EQ(status, 0) << out;
    const auto v = ParseKeyValues(out);
    EXPECT_EQ(v.at("ascii"), "True");
    EXPECT_EQ(v.at("balanced"), "True");
    const std::string& text = v.at("text");
    for (const char* expected :
         {"From:\tZoë Müller <zoe@example.com>\n", "Sent:\tMon, 05 Aug 2019 14:03:00 +0000\n",
          "To:\tИван Петров <ivan@example.com>; Bob <bob@example.com>\n", "Cc:\tΚώστας <kostas@example.com>\n",
          "Subject:\tBraces {x} \\ back 😀\n", "Attachments:\tnotes.txt, Отчёт 2019.bin\n", "Hello Иван,",
          "the report is attached: 東京 café."})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin: " << text;
    EXPECT_EQ(text.find("<b>"), std::string::npos);
    EXPECT_EQ(text.find("color:red"), std::string::npos);
}

}  // namespace
}  // namespace korvale
