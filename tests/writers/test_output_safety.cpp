// What the archive may put into the files we write: no header of its choosing in an EML file,
// no active content in an HTML page. Read back with Python's email package and html.parser.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include "fixtures/ChildProcess.h"
#include "test_mailfile_support.h"
#include "writers/HeaderText.h"
#include "writers/HtmlSanitizer.h"
#include "writers/PdfWriter.h"

namespace korvale {
namespace {

using namespace korvale::testing;

// Runs each input through both cleaners. CleanHeaderText turns a run of control characters, with
// the spaces beside it, into one space and trims the ends, while CleanHeaderToken removes white
// space as well as controls. So "a\r\nBcc: x" becomes "a Bcc: x" as text and "aBcc:x" as a token,
// and neither can start a new header line.
TEST(HeaderText, ControlCharactersNeverReachAHeader)
{
    // One input with two expected results: text for free-form values such as a subject, token for
    // values that may hold no white space.
    struct Case {
        std::string in, text, token;
    };
    // The C1 controls U+0085 and U+009F arrive as two UTF-8 bytes (C2 85, C2 9F), so a cleaner
    // that looked at single bytes below 0x20 would miss them. The row with é and 名 guards the
    // other side: bytes of 0x80 and above that belong to ordinary characters must survive. Double
    // spaces inside a text are kept, since no control character is involved.
    const Case cases[] = {
        {"plain subject", "plain subject", "plainsubject"},
        {"a\r\nBcc: eve@evil.example", "a Bcc: eve@evil.example", "aBcc:eve@evil.example"},
        {"\r\n\r\nbody", "body", "body"},
        {"tab\tand\x01\x1f\x7f end", "tab and end", "tabandend"},
        {"c1\xc2\x85next\xc2\x9f", "c1 next", "c1next"},
        {"  keeps  inner  spaces ", "keeps  inner  spaces", "keepsinnerspaces"},
        {"ümlaut \xc3\xa9 \xe5\x90\x8d", "ümlaut \xc3\xa9 \xe5\x90\x8d", "ümlaut\xc3\xa9\xe5\x90\x8d"},
        {"<id@host>\n", "<id@host>", "<id@host>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CleanHeaderText(c.in), c.text) << c.in;
        EXPECT_EQ(CleanHeaderToken(c.in), c.token) << c.in;
    }
}

// Runs after kPythonEmit, which supplies emit(). The header names are lower-cased and sorted, so
// the test can compare the whole set with one string, and an injected header shows up as an extra
// name. 'plain' is the first text/plain part in walk order, or '-' when there is none, so the body
// has to come before a text attachment.
constexpr const char* kReadHeaders = R"(
import sys, email
from email import policy
raw = open(sys.argv[1], 'rb').read()
m = email.message_from_bytes(raw, policy=policy.compat32)
emit('names', ','.join(sorted(set(k.lower() for k in m.keys()))))
emit('defects', len(m.defects))
emit('subject', m['Subject'])
emit('message_id', m['Message-ID'])
emit('references', m['References'])
emit('from', m['From'])
emit('to', m['To'])
plain = [p for p in m.walk() if p.get_content_type() == 'text/plain']
emit('plain', plain[0].get_payload(decode=True).decode() if plain else '-')
atts = [p for p in m.walk() if p.get_filename()]
emit('attachments', len(atts))
for i, p in enumerate(atts):
    emit('name%d' % i, p.get_filename())
    emit('cid%d' % i, p['Content-ID'])
    emit('part_names%d' % i, ','.join(sorted(k.lower() for k in p.keys())))
)";

// Puts line breaks into the subject, ids, names, addresses and attachment fields, writes the mail,
// and lets an independent parser say which headers it sees.
TEST(EmlHeaders, ArchiveValuesCannotAddHeadersOrHideTheBody)
{
    TempDir dir;
    OlmItemRecord record = SampleMailRecord();
    // Without an HTML body the plain text is the body, so the 'plain' value below can be compared
    // exactly.
    record.htmlBody.clear();
    record.plainBody = "the real body";
    record.message.subject = "Hello\r\nBcc: eve@evil.example\r\nX-Injected: subject";
    // The empty line in this value would end the header block if it were written as it stands, and
    // "fake body" would then be read in place of the real one.
    record.message.messageId = "<id@host>\r\nBcc: eve@evil.example\r\n\r\nfake body";
    record.message.references = "<a@host>\r\nX-Injected: references";
    // A bare \n, without \r, must be handled like \r\n, because parsers accept it as a line end
    // too.
    record.message.inReplyTo = "<b@host>\nX-Injected: reply";
    record.message.senderName = "Zoë\r\nX-Injected: from";
    record.recipients = {{RecipientEntry::kSender, "Zoë\r\nX-Injected: from", "zoe@example.com\r\nX-Injected: a", ""},
                         {RecipientEntry::kTo, "Bob\nX-Injected: to", "bob@example.com", ""}};
    std::vector<ItemAttachmentData> attachments(1);
    attachments[0].info.fileName = "report\r\nX-Injected: name.txt";
    attachments[0].info.contentId = "part1\r\nX-Injected: cid";
    attachments[0].info.contentType = "text/plain\r\nX-Injected: type";
    attachments[0].bytes = {'a', 't', 't'};
    const fs::path eml = dir.Path() / "mail.eml";
    WriteEmlFile(BuiltView(record, attachments).view, eml);

    int status = 0;
    const auto values = ParseKeyValues(RunPython(dir.Path(), std::string(kPythonEmit) + kReadHeaders, eml, &status));
    ASSERT_EQ(status, 0);
    // The exact set of names: a bcc or x-injected entry would change the string, and so would the
    // loss of a legitimate header.
    EXPECT_EQ(values.at("names"), "content-type,date,from,in-reply-to,message-id,mime-version,references,subject,to");
    EXPECT_EQ(values.at("defects"), "0");
    EXPECT_EQ(values.at("subject"), "Hello Bcc: eve@evil.example X-Injected: subject");
    EXPECT_EQ(values.at("message_id"), "<id@host>");
    EXPECT_EQ(values.at("plain"), "the real body");
    EXPECT_EQ(values.at("attachments"), "1");
    EXPECT_EQ(values.at("name0"), "report X-Injected: name.txt");
    // The content id is cleaned as a token and then put in angle brackets, so the injected text
    // stays inside the one value, with its space gone.
    EXPECT_EQ(values.at("cid0"), "<part1X-Injected:cid>");
    EXPECT_EQ(values.at("part_names0"), "content-disposition,content-id,content-transfer-encoding,content-type");
}

TEST(HtmlSanitizer, KeepsMarkupAndDropsActiveContent)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // The rows show three kinds of removal. Script, iframe, object, svg and noscript go with their
    // content, and an unclosed script takes the rest of the input; form and input lose their tags
    // but the text stays; a bad attribute goes while its element stays. URL schemes are judged
    // after decoding references and ignoring white space and case: "  JaVa&#x53;cript&colon;"
    // counts as "javascript:". A data:image URL is accepted in an img src but not in a link.
    const Case cases[] = {
        {"<p>Hello <b>World</b></p>", "<p>Hello <b>World</b></p>"},
        {"<P ALIGN=center Class='x'>t</P>", "<p align=\"center\" class=\"x\">t</p>"},
        {"a<script>alert(1)</script>b", "ab"},
        {"a<SCRIPT type=x>if (a</b) x()</SCRIPT >b", "ab"},
        {"<script>never closed", ""},
        {"<iframe src=\"file:///etc/passwd\">inside</iframe>after", "after"},
        {"<object data=\"file:///etc/passwd\"><param name=a value=b>fallback</object>after", "after"},
        {"<embed src=x.swf>e", "e"},
        {"<svg><script>x</script><a href=javascript:1>s</a></svg>t", "t"},
        {"<img src=x onerror=alert(1) alt=pic>", "<img src=\"x\" alt=\"pic\">"},
        {"<a href=\"javascript:alert(1)\">j</a>", "<a>j</a>"},
        {"<a href=\"  JaVa&#x53;cript&colon;alert(1)\">j</a>", "<a>j</a>"},
        {"<a href=\"java\tscript:alert(1)\">j</a>", "<a>j</a>"},
        {"<a href=\"vbscript:x\">v</a><a href=\"file:///etc/passwd\">f</a>", "<a>v</a><a>f</a>"},
        {"<a href=\"https://example.com/?a=1&amp;b=2\" target=_blank>l</a>",
         "<a href=\"https://example.com/?a=1&amp;b=2\">l</a>"},
        {"<a href=\"mailto:bob@example.com\">m</a><a href=\"#top\">t</a>",
         "<a href=\"mailto:bob@example.com\">m</a><a href=\"#top\">t</a>"},
        {"<img src=\"cid:part1\"><img src=\"data:image/png;base64,AAA\"><img src=\"data:text/html,<script>\">",
         "<img src=\"cid:part1\"><img src=\"data:image/png;base64,AAA\"><img>"},
        {"<a href=\"data:image/png;base64,AAA\">d</a>", "<a>d</a>"},
        {"<div style=\"color:red\">c</div><div style=\"width:expression(alert(1))\">e</div>",
         "<div style=\"color:red\">c</div><div>e</div>"},
        {"<style>p{color:red}</style><style>@import url(http://x)</style>", "<style>p{color:red}</style>"},
        {"<!-- <script>x</script> -->c<!--x--!>d", "cd"},
        {"<![CDATA[<script>]]>c", "c"},
        {"<form action=http://x><input name=a>f</form>", "f"},
        {"<meta http-equiv=refresh content=\"0;url=http://x\"><base href=http://x><link rel=stylesheet href=http://x>b",
         "b"},
        {"1 < 2 and 3 > 2", "1 &lt; 2 and 3 > 2"},
        {"<p title='\"><script>alert(1)</script>'>q</p>",
         "<p title=\"&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\">q</p>"},
        {"<p/onclick=alert(1)>x", "<p>x"},
        {"<img src=x", ""},
        {"<noscript><p>n</p></noscript>k", "k"},
    };
    for (const Case& c : cases) EXPECT_EQ(SanitizeHtml(c.in), c.out) << c.in;
}

constexpr const char* kReadPage = R"(
import sys
from html.parser import HTMLParser
active = {'script', 'iframe', 'frame', 'frameset', 'object', 'embed', 'applet', 'form', 'base', 'link', 'svg', 'math'}
found = []
first_in_head = []
class P(HTMLParser):
    def handle_starttag(self, tag, attrs):
        if tag in active:
            found.append(tag)
        if tag == 'meta' and dict(attrs).get('http-equiv', '').lower() == 'refresh':
            found.append('refresh')
        if tag not in ('html', 'head') and len(first_in_head) < 2:
            first_in_head.append((tag, dict(attrs)))
        for name, value in attrs:
            if name.startswith('on'):
                found.append(name)
            v = (value or '').strip().lower()
            if name in ('href', 'src', 'background', 'action') and ':' in v.split('/')[0] and \
               not v.startswith(('http:', 'https:', 'mailto:', 'cid:', 'data:image/')):
                found.append(name + '=' + v)
    def handle_data(self, data):
        if 'VISIBLE' in data:
            found.append('visible')
p = P()
p.feed(open(sys.argv[1], encoding='utf-8').read())
emit('found', ' '.join(found))
emit('csp_first', first_in_head[1][1].get('content', '') if len(first_in_head) > 1 and first_in_head[1][0] == 'meta' else '')
)";

TEST(HtmlExport, APageShowsTheMailAndNothingElse)
{
    TempDir dir;
    OlmItemRecord record = SampleMailRecord();
    // Mixes harmless content (the VISIBLE paragraph and a style rule) with active elements, event
    // handlers and disguised URLs; "jav&#x09;ascript" hides a tab inside the scheme.
    record.htmlBody =
        "<html><head><style onload=alert(1)>p{color:blue}</style><script>steal()</script></head>"
        "<body onload=\"alert(1)\"><p>VISIBLE text</p>"
        "<script>document.cookie</script><iframe src=\"file:///etc/passwd\"></iframe>"
        "<object data=\"file:///etc/passwd\"></object><embed src=\"x\"><applet code=x></applet>"
        "<a href=\"javascript:alert(1)\" onclick=\"x()\">link</a><a href=\"jav&#x09;ascript:alert(1)\">l2</a>"
        "<img src=\"https://tracker.example/pixel.gif?id=1\" width=1 height=1>"
        "<form action=\"https://evil.example\"><input type=password></form>"
        "<meta http-equiv=\"refresh\" content=\"0; url=https://evil.example\"><base href=\"https://evil.example/\">"
        "<svg onload=alert(1)><circle/></svg><math><mi xlink:href=\"javascript:alert(1)\">x</mi></math>"
        "</body></html>";
    const fs::path page = dir.Path() / "mail.html";
    WriteHtmlFile(BuiltView(record, {}).view, page);
    int status = 0;
    const auto values = ParseKeyValues(RunPython(dir.Path(), std::string(kPythonEmit) + kReadPage, page, &status));
    ASSERT_EQ(status, 0);
    EXPECT_EQ(values.at("found"), "visible");  // the mail's text, and nothing active
    // The policy comes right after the charset and blocks every remote load (the tracking
    // image stays in the page but is never fetched).
    EXPECT_EQ(values.at("csp_first"), kExportContentSecurityPolicy);
    // The parser's findings don't cover text left over from a removed script, so the raw page is
    // searched as well: the style rule must remain although its onload attribute goes, and the
    // script's source must not appear as text.
    const std::string text = Slurp(page);
    EXPECT_NE(text.find("p{color:blue}"), std::string::npos);
    EXPECT_EQ(text.find("steal"), std::string::npos);
}

TEST(PdfOutput, AWriteThatFailsFailsThePdf)
{
    const std::string body(20000, 'x');
    // A sink that takes only the first 1,000 bytes.
    std::size_t taken = 0;
    // RenderPdf has to turn a refusal by the sink into an exception; otherwise a truncated file
    // would pass for a finished one.
    EXPECT_THROW(RenderPdf("From: a *&", "To: b *&", "", "Subject: s *&", "", body,
                           [&](const unsigned char*, std::size_t n) {
                               // A piece that would cross the limit is refused whole and not
                               // counted: with 900 bytes taken, a piece of 200 is refused and
                               // taken stays 900. A smaller piece could still be accepted
                               // afterwards, so one refusal must be enough to fail the PDF.
                               if (taken + n > 1000) return false;
                               taken += n;
                               return true;
                           }),
                 std::runtime_error);
    // The counterpart with a sink that accepts everything: the output starts with the PDF
    // signature and reaches the end-of-file marker.
    std::string whole;
    RenderPdf("From: a *&", "", "", "", "", body, [&](const unsigned char* d, std::size_t n) {
        whole.append(reinterpret_cast<const char*>(d), n);
        return true;
    });
    EXPECT_EQ(whole.rfind("%PDF-", 0), 0u);
    EXPECT_NE(whole.find("%%EOF"), std::string::npos);
}

// In a child whose files may not grow past `limit` bytes (as on a full disk: writes fail with
// EFBIG, the signal ignored), writes the mail as a PDF; returns what happened and which files
// the folder holds afterwards.
std::string PdfUnderFileSizeLimit(const fs::path& dir, rlim_t limit, bool wholeMail)
{
    // A child process is needed because the limit applies to a whole process, and lowering the
    // hard limit can't be undone without privileges. The test process stays unlimited and can call
    // this again with a larger limit.
    const auto result = fixtures::RunInChild([&] {
        // The default action of SIGXFSZ ends the process, so without this the child would die
        // before the writer could see the failed write and clean up.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{limit, limit};
        // This text matches none of the results the tests expect, so a limit that could not be set
        // fails the test instead of letting it pass untested.
        if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) return std::string("no limit");
        std::string outcome = "written";
        try {
            OlmItemRecord record = SampleMailRecord();
            record.plainBody = std::string(30000, 'b');
            // Covers both ways in: the complete mail export, which picks its own file name, and
            // WritePdf called directly with a given path.
            if (wholeMail)
                WriteMailToFile(record, {}, MailFileFormat::kPdf, dir);
            else
                WritePdf("From: a *&", "", "", "", "", record.plainBody, dir / "direct.pdf");
        } catch (const std::exception&) {
            outcome = "failed";
        }
        // Each remaining file adds a space and its name, so a result of exactly "failed" also
        // means that the folder is empty, with no partial or temporary file left behind.
        for (const auto& e : fs::directory_iterator(dir)) outcome += " " + e.path().filename().string();
        return outcome;
    });
    EXPECT_EQ(result.status, 0) << result.text;
    return result.text;
}

TEST(PdfOutput, AFullDiskLeavesNoPdfAndFailsTheMail)
{
    TempDir dir;
    // The folder is shared by the three calls, so a file left by one of them would also show in
    // the result of the next.
    EXPECT_EQ(PdfUnderFileSizeLimit(dir.Path(), 4096, false), "failed");
    EXPECT_EQ(PdfUnderFileSizeLimit(dir.Path(), 4096, true), "failed");
    // With room, the same mail is written whole.
    const std::string fine = PdfUnderFileSizeLimit(dir.Path(), 64u << 20, true);
    // The space after "written" requires at least one file name to follow; rfind with position 0
    // tests for a prefix.
    EXPECT_EQ(fine.rfind("written ", 0), 0u) << fine;
    EXPECT_NE(fine.find(".pdf"), std::string::npos);
    EXPECT_EQ(fine.find(".tmp"), std::string::npos);
}

TEST(PdfOutput, APdfIsNeverWrittenThroughALinkOrOverAFile)
{
    TempDir dir;
    const fs::path victim = dir.Path() / "victim.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the writer and Slurp get to it.
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, dir.Path() / "link.pdf");
    // The link points to an existing file, so opening it in the usual way would follow it and
    // overwrite the victim. WritePdf must refuse the path instead.
    EXPECT_THROW(WritePdf("From: a *&", "", "", "", "", "body", dir.Path() / "link.pdf"), std::runtime_error);
    EXPECT_THROW(WritePdf("From: a *&", "", "", "", "", "body", victim), std::runtime_error);
    // Checked after both attempts: refusing is not enough if the file was truncated before the
    // exception was thrown.
    EXPECT_EQ(Slurp(victim), "keep me");
    // The link itself must survive too, which rules out replacing it with a new PDF of the same
    // name.
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.pdf"));
}

}  // namespace
}  // namespace korvale
