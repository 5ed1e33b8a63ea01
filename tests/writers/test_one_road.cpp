// Every mail file format is a serialisation of the one Message the writers build: fields mapped
// once read back the same in MSG (olefile, msgconvert, msgreader), EML (Python's email) and PDF
// (pdftotext). Also the faults that one mapping mended: drafts without a sent time, reply
// addresses and threading, text that looks like an encoded word, HTML entities in derived text,
// symbols and emoji in PDFs.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>

#include "readers/NodeReaders.h"
#include "store/mapi/HtmlText.h"
#include "store/test_msg_support.h"
#include "test_mailfile_support.h"

namespace korvale {
namespace {

using namespace korvale::testing;

// Key prefix of a named property in the JSON that DumpMsg returns: the GUID of the
// PS_PUBLIC_STRINGS property set and a slash, with the property's name appended, as in
// "{00020329-...}/Keywords".
const std::string kPsPublicStrings = "{00020329-0000-0000-C000-000000000046}/";

// Python's email package on an EML file: the listed headers (decoded), the plain text.
std::map<std::string, std::string> ReadEml(const TempDir& dir, const fs::path& eml)
{
    // The script prints through emit, whose escaping ParseKeyValues undoes, so a value with line
    // breaks still travels as one line. A header the mail lacks comes back from Python as None and
    // is printed as the text "None"; the tests compare with that to prove absence. RunPython joins
    // stderr to the output, so a failed status shows the traceback.
    int status = 0;
    const std::string out = RunPython(dir.Path(), std::string(kPythonEmit) + R"(
import sys, email
from email import policy
m = email.message_from_bytes(open(sys.argv[1], 'rb').read(), policy=policy.default)
for h in ('Subject', 'Date', 'Reply-To', 'In-Reply-To', 'References', 'Keywords', 'X-Priority', 'From'):
    emit(h, m[h])
body = m.get_body(('plain',))
emit('plain', body.get_content().replace('\r\n', '\n') if body else '')
)",
                                      eml, &status);
    EXPECT_EQ(status, 0) << out;
    return ParseKeyValues(out);
}

// msgconvert's MIME form of an MSG file (its own reading of the properties).
std::string MsgConvert(const TempDir& dir, const fs::path& msg)
{
    // A fixed plain name lets the command below run inside the folder without quoting the mail's
    // own name. Overwriting allows several calls on one TempDir.
    const fs::path copy = dir.Path() / "converted.msg";
    fs::copy_file(msg, copy, fs::copy_options::overwrite_existing);
    int status = 0;
    const std::string out =
        RunCommand("cd " + Quote(dir.Path()) + " && msgconvert --outfile - converted.msg 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    return out;
}

// Value of the first line that starts with the name, matched case-sensitively, or empty when there
// is none. A folded header yields its first line only.
std::string HeaderLine(const std::string& mime, const std::string& name)
{
    // The leading newline ties the match to a line start, and the one put before the text lets the
    // very first line match too. That shifts positions by one, hence the -1 below: for "Date: Tue"
    // the key has 7 characters and is found at 0, so the value starts at 6, the "T".
    const std::string key = "\n" + name + ": ";
    const auto pos = ("\n" + mime).find(key);
    if (pos == std::string::npos) return {};
    const auto start = pos + key.size() - 1;
    std::string line = mime.substr(start, mime.find('\n', start) - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();  // msgconvert ends lines with CRLF
    return line;
}

TEST(OneRoad, ImportanceIsMappedOnceForMsgAndEml)
{
    // Archive priority 2 is high and 4 low; every other value is normal, in every format.
    struct Case {
        int priority;
        // MAPI's scale: 0 low, 1 normal, 2 high.
        int importance;
        // Text as ReadEml gives it; "None" means that a mail of normal importance carries no
        // X-Priority header at all.
        const char* xPriority;
    };
    const Case cases[] = {{2, 2, "1"}, {4, 0, "5"}, {1, 1, "None"}, {3, 1, "None"}, {5, 1, "None"}};
    for (const Case& c : cases) {
        TempDir dir;
        test::ScratchDir scratch;
        OlmItemRecord record = SampleMailRecord();
        record.message.priority = c.priority;
        const auto msg = DumpMsg(WriteMailToFile(record, {}, MailFileFormat::kMsg, dir.Path()), scratch);
        // DumpMsg keys are property id and type in hex: 0017 is the importance, 0003 a 32-bit
        // integer.
        EXPECT_EQ(msg["message"]["00170003"], c.importance) << c.priority;
        const auto eml = ReadEml(dir, WriteMailToFile(record, {}, MailFileFormat::kEml, dir.Path()));
        EXPECT_EQ(eml.at("X-Priority"), c.xPriority) << c.priority;
    }
}

TEST(OneRoad, DraftWithoutSentTimeCarriesItsReceivedTime)
{
    // A draft has no sent time: the parser leaves the 1899-12-30 placeholder (value 0, valid).
    TempDir dir;
    test::ScratchDir scratch;
    OlmItemRecord record = SampleMailRecord();
    record.message.sentTime = OleDateValue{};
    record.message.receivedTime = OleDateFromParts({2021, 6, 1, 8, 30, 0});
    // Expected value comes from the program's own date conversion, so the two tick checks prove
    // which time was chosen; the written-out dates further down check the conversion itself
    // through outside readers.
    const std::int64_t ticks =
        static_cast<std::int64_t>(FileTime::FromOleDate(record.message.receivedTime.value).ticks);

    const fs::path msg = WriteMailToFile(record, {}, MailFileFormat::kMsg, dir.Path());
    const auto dump = DumpMsg(msg, scratch);
    EXPECT_EQ(dump["message"]["00390040"], ticks) << "PidTagClientSubmitTime";
    EXPECT_EQ(dump["message"]["0E060040"], ticks) << "PidTagMessageDeliveryTime";
    EXPECT_EQ(HeaderLine(MsgConvert(dir, msg), "Date"), "Tue, 01 Jun 2021 08:30:00 +0000");
    const auto eml = ReadEml(dir, WriteMailToFile(record, {}, MailFileFormat::kEml, dir.Path()));
    EXPECT_EQ(eml.at("Date"), "Tue, 01 Jun 2021 08:30:00 +0000");

    // Without any date the mail has none (no 1899 date in any format).
    record.message.receivedTime = OleDateValue{};
    const auto none = DumpMsg(WriteMailToFile(record, {}, MailFileFormat::kMsg, dir.Path()), scratch);
    EXPECT_FALSE(none["message"].contains("00390040"));
    EXPECT_EQ(ReadEml(dir, WriteMailToFile(record, {}, MailFileFormat::kEml, dir.Path())).at("Date"), "None");
}

TEST(OneRoad, ReplyToAndThreadingReachMsgAndEml)
{
    TempDir dir;
    test::ScratchDir scratch;
    OlmItemRecord record = SampleMailRecord();
    record.message.inReplyTo = "<parent.1@example.com>";
    record.message.references = "<root.0@example.com> <parent.1@example.com>";
    // The second address has no display name, so the address itself must stand in for it in the
    // MSG names and appear bare in the EML header.
    record.message.replyTo = {{RecipientEntry::kTo, "Team Ünïcode", "team@example.com", ""},
                              {RecipientEntry::kTo, "", "desk@example.org", ""}};
    record.message.replyToList = "team@example.com,desk@example.org";
    // The trailing semicolon must not produce a third, empty category.
    record.message.categories = "Work;Urgent;";
    record.message.categoryCount = 2;

    const fs::path msg = WriteMailToFile(record, {}, MailFileFormat::kMsg, dir.Path());
    const auto m = DumpMsg(msg, scratch)["message"];
    EXPECT_EQ(m["1042001F"], "<parent.1@example.com>") << "PidTagInReplyToId";
    EXPECT_EQ(m["1039001F"], "<root.0@example.com> <parent.1@example.com>") << "PidTagInternetReferences";
    EXPECT_EQ(m["0050001F"], "Team Ünïcode;desk@example.org") << "PidTagReplyRecipientNames";
    // PidTagReplyRecipientEntries: a FlatEntryList of two one-off EntryIDs that name the addresses.
    const std::string entries = m.value("004F0102", "");
    // The list opens with its entry count as a little-endian 32-bit number, so two entries read
    // 02000000. A missing property gives an empty string, which fails here instead of throwing.
    EXPECT_EQ(entries.substr(0, 8), "02000000");
    // Hex of the UTF-16LE form, for ASCII input only: each byte is followed by a zero byte, so "t"
    // (0x74) becomes "7400".
    auto hexUtf16 = [](const std::string& s) {
        std::string out;
        // Unsigned, so that the shift and the mask can't give a negative index.
        for (unsigned char c : s) {
            static const char* d = "0123456789abcdef";
            out += d[c >> 4];
            out += d[c & 15];
            out += "00";
        }
        return out;
    };
    EXPECT_NE(entries.find(hexUtf16("team@example.com")), std::string::npos) << entries;
    EXPECT_NE(entries.find(hexUtf16("desk@example.org")), std::string::npos) << entries;
    EXPECT_EQ(m[kPsPublicStrings + "Keywords"], nlohmann::json({"Work", "Urgent"}));
    const std::string mime = MsgConvert(dir, msg);
    EXPECT_EQ(HeaderLine(mime, "In-Reply-To"), "<parent.1@example.com>");
    EXPECT_EQ(HeaderLine(mime, "References"), "<root.0@example.com> <parent.1@example.com>");

    const auto eml = ReadEml(dir, WriteMailToFile(record, {}, MailFileFormat::kEml, dir.Path()));
    EXPECT_EQ(eml.at("Reply-To"), "Team Ünïcode <team@example.com>, desk@example.org");
    EXPECT_EQ(eml.at("In-Reply-To"), "<parent.1@example.com>");
    EXPECT_EQ(eml.at("References"), "<root.0@example.com> <parent.1@example.com>");
    EXPECT_EQ(eml.at("Keywords"), "Work, Urgent");
}

TEST(EmlExport, TextThatLooksLikeAnEncodedWordReadsBackAsWritten)
{
    // RFC 2047 section 5: such text must itself be encoded, or readers decode it.
    const std::string cases[] = {
        "=?utf-8?q?caf=C3=A9?=",
        "Re: =?ISO-8859-1?B?SGVsbG8=?= world",
        "Zoë asks: what is =?x?q?y?= " + std::string(80, 'z') + " 報告",
        "almost =? but not quite",
    };
    for (const std::string& subject : cases) {
        TempDir dir;
        OlmItemRecord record = SampleMailRecord();
        record.message.subject = subject;
        // No case contains a semicolon, so the whole subject stays a single category.
        record.message.categories = subject + ";";
        record.message.categoryCount = 1;
        const fs::path eml = WriteMailToFile(record, {}, MailFileFormat::kEml, dir.Path());
        const auto v = ReadEml(dir, eml);
        // Written raw, the first case would come back from Python as "café".
        EXPECT_EQ(v.at("Subject"), subject);
        EXPECT_EQ(v.at("Keywords"), subject);
    }
}

TEST(HtmlText, EntitiesAreDecodedLikeTheXmlReader)
{
    struct Case {
        const char* html;
        const char* text;
    };
    // The fourth case joins a surrogate pair: 55357 is 0xD83D and 56832 is 0xDE00, giving 0x10000
    // + (0x3D << 10) + 0x200 = 0x1F600, the same character as 128512.
    const Case cases[] = {
        {"Quoted text &eacute;l&egrave;ve &copy; 2024", "Quoted text \u00e9l\u00e8ve \u00a9 2024"},
        {"&Eacute;t&eacute; &amp; &lt;hiver&gt; &hellip;", "\u00c9t\u00e9 & <hiver> \u2026"},
        {"smile &#x1F600; and &#128512;", "smile \U0001F600 and \U0001F600"},
        {"pair &#55357;&#56832; one", "pair \U0001F600 one"},
        {"unknown &bogus; and &#xZZ; stay", "unknown &bogus; and &#xZZ; stay"},
    };
    for (const Case& c : cases) EXPECT_EQ(HtmlToText(c.html), c.text) << c.html;
}

TEST(RtfPdfExport, HtmlBodiesGiveTheirTextWithEntitiesDecoded)
{
    TempDir dir;
    OlmItemRecord record = SampleMailRecord();
    // With no plain body, both formats have to derive their text from the HTML.
    record.plainBody.clear();
    record.htmlBody =
        "<html><body><blockquote>Quoted text &eacute;l&egrave;ve &copy; Zo&euml;</blockquote></body></html>";
    const std::string rtf = Slurp(WriteMailToFile(record, {}, MailFileFormat::kRtf, dir.Path()));
    EXPECT_NE(rtf.find("Quoted text \\u233?l\\u232?ve \\u169? Zo\\u235?"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("&eacute;"), std::string::npos);
    const fs::path pdf = WriteMailToFile(record, {}, MailFileFormat::kPdf, dir.Path());
    const std::string text = RunCommand("pdftotext -enc UTF-8 " + Quote(pdf) + " - 2>&1");
    EXPECT_NE(text.find("Quoted text \u00e9l\u00e8ve \u00a9 Zo\u00eb"), std::string::npos) << text;
}

TEST(PdfExport, SymbolsAndEmojiAreDrawnAndKeepTheWordsAroundThem)
{
    TempDir dir;
    OlmItemRecord record = SampleMailRecord();
    record.htmlBody.clear();
    record.message.hasHtmlText = "0";
    record.plainBody = "Lunch \u2615 at noon \U0001F355 then \u2713 done \u2605 thanks \U0001F600 bye";
    const fs::path pdf = WriteMailToFile(record, {}, MailFileFormat::kPdf, dir.Path());
    const std::string text = RunCommand("pdftotext -enc UTF-8 " + Quote(pdf) + " - 2>&1");
    // Matches the body as one unbroken string, so it must stay short enough to fit on one line of
    // the page.
    EXPECT_NE(text.find(record.plainBody), std::string::npos) << text;
    // "01F" begins the six-digit codes 01F355 and 01F600 of the two emoji.
    EXPECT_EQ(text.find("01F"), std::string::npos) << "hex boxes instead of glyphs: " << text;
    // The symbols come from an embedded font of their own.
    const std::string fonts = RunCommand("pdffonts " + Quote(pdf) + " 2>&1");
    EXPECT_NE(fonts.find("Symbola"), std::string::npos) << fonts;
    // pdffonts: name, type, encoding, then emb sub uni object ID; every font is embedded.
    std::istringstream lines(fonts);
    std::string line;
    int fontLines = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
        // Skips the column titles, the dashed rule and anything too short to be a font row.
        if (w.size() < 7 || w[0] == "name" || w[0].rfind("---", 0) == 0) continue;
        ++fontLines;
        // Counted from the end because the type may hold a space: in "CID TrueType Identity-H yes
        // yes yes 12 0" the last five words are emb, sub, uni and the two parts of the object ID.
        EXPECT_EQ(w[w.size() - 5], "yes") << line;
    }
    // At least the text font and the symbol font; it also keeps the loop from passing when no row
    // was recognised.
    EXPECT_GE(fontLines, 2) << fonts;
}

}  // namespace
}  // namespace korvale
