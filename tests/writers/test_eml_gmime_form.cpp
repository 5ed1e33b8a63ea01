// The EML writer against GMime's own writer: whatever a mail's texts, names, addresses and
// attachments, its EML is byte for byte what GMime's object tree writes (the random multipart
// boundaries aside), whether made in memory or written to a file, attachments in memory or in
// scratch files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "GMimeReference.h"
#include "fixtures/ScopedTz.h"
#include "test_mailfile_support.h"

namespace korvale {
namespace {

using namespace korvale::testing;

// The first line where two texts part, for the failure message.
std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    std::size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
    const std::size_t from = expected.rfind('\n', i == 0 ? 0 : i - 1);
    const std::size_t start = from == std::string::npos ? 0 : from + 1;
    auto line = [&](const std::string& s) { return s.substr(start, std::min<std::size_t>(160, s.size() - start)); };
    return "at byte " + std::to_string(i) + "\nGMime:  [" + line(expected) + "]\nwriter: [" + line(actual) + "]";
}

// Pieces the random texts are made of: the line ends of every kind, the words GMime's choice of
// encoding turns on ("From " at a line's start, 8-bit text, NUL, long lines), characters QP must
// encode and spaces before line ends.
const std::vector<std::string> kTextPieces = {
    "a",
    "word ",
    " ",
    "\n",
    "\r\n",
    "\r",
    "From ",
    "From",
    "é",
    "東京",
    "\t",
    "=",
    ".",
    "  \n",
    "\t\r\n",
    "=\r\n",
    "?",
    "\xff",
    "\x80",
    "😀",
    ">From ",
    "line\n",
    "x\r",
    "\r\r\n",
    "--",
    "\xc3",
    "+",
    "/",
    "~",
    "\f",
    // Runs that end a quoted-printable line near its limit, so a blank, "=" or an 8-bit byte lands
    // where the soft line break goes.
    std::string(70, 'x'),
    std::string(72, 'x'),
    std::string(74, 'x'),
    std::string(75, 'x'),
};

std::string RandomText(std::mt19937& rng)
{
    std::string text;
    const int shape = std::uniform_int_distribution<int>(0, 9)(rng);
    if (shape == 0) return text;
    if (shape == 1) text.append(std::uniform_int_distribution<std::size_t>(990, 1010)(rng), 'x');  // one long line
    if (shape == 2) text.push_back('\0');
    const int pieces = std::uniform_int_distribution<int>(1, shape == 3 ? 3000 : 120)(rng);
    std::uniform_int_distribution<std::size_t> pick(0, kTextPieces.size() - 1);
    for (int i = 0; i < pieces; ++i) text += kTextPieces[pick(rng)];
    if (shape == 4) text.append(std::uniform_int_distribution<std::size_t>(900, 1100)(rng), 'y');
    return text;
}

template <typename T>
const T& OneOf(std::mt19937& rng, const std::vector<T>& values)
{
    return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(rng)];
}

const std::vector<std::string> kNames = {
    "",
    "Bob",
    "Alice Wonderland-Smith",
    "Иван Петров",
    "Zoë Müller",
    "Carol \"Q\" Public, Esq.",
    "J. R. R. Tolkien",
    "=?utf-8?q?not encoded?=",
    "東京 支社",
    "someone@example.com",
    "A very long display name that on its own fills most of a header line of seventy-eight",
    "tab\there",
    "(comment) name",
    "O'Brien",
    "UPPER Case",
    "Dr. Who",
    "x_y-z",
    "two  spaces",
    "a",
};

// A name, subject or id of a random length made of plain words, to reach the lengths where GMime
// starts folding a line.
std::string RandomWords(std::mt19937& rng, std::size_t from, std::size_t to)
{
    static const std::vector<std::string> kWords = {"report", "Q3", "a", "budget_2019", "x-y", "meeting", "zz"};
    const std::size_t length = std::uniform_int_distribution<std::size_t>(from, to)(rng);
    std::string text;
    while (text.size() < length) text += (text.empty() ? "" : " ") + OneOf(rng, kWords);
    return text;
}

const std::vector<std::string> kAddresses = {
    "bob@example.com",
    "alice.wonderland@example.org",
    "",
    "x@y",
    "ivan@пример.рф",
    "very.long.address.of.someone@a.long.domain.example.com",
    "Bob@Example.COM",
    "first.last+tag@sub.example.co.uk",
    "no-at-sign",
    "@x",
    "x@",
    "a..b@c",
    "a@b@c",
    "user@[10.0.0.1]",
};

const std::vector<std::string> kFileNames = {
    "report.pdf",
    "",
    "my report.pdf",
    "Отчёт 2019.bin",
    "a(b).pdf",
    "x=y.txt",
    "semi;colon.txt",
    "quote\"d.txt",
    "UPPER.PDF",
    "dots...",
    "~tilde",
    "a-b_c.d",
    "pct%20.txt",
    "a,b",
    "name with trailing space ",
    "a_file_name_that_is_long_enough_to_make_the_header_line_fold.pdf",
    "a_very_long_file_name_that_goes_on_and_on_and_on_and_on_for_ever_and_ever_more.pdf",
    "日本語のファイル名.docx",
    "x+y.txt",
    "emoji😀.png",
};

const std::vector<std::string> kContentTypes = {
    "application/pdf",
    "image/PNG",
    "text/plain",
    "",
    "application/octet-stream",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
    "weird",
    "a/b(c)",
    "x/y@z",
    "image/svg+xml",
    "/",
    "text/",
};

const std::vector<std::string> kContentIds = {
    "",
    "",
    "logo@x",
    "image001.png@01D5A1B2.C3D4E5F0",
    "a b",
    "<bracketed@x>",
    "id$1",
    "über@x",
    "a.very.long.content.id.that.runs.past.the.end.of.a.header.line@example.com",
};

const std::vector<std::size_t> kSizes = {0, 1, 2, 3, 4, 56, 57, 58, 114, 171, 1000, 4096, 70000};

// A random mail, its attachments held by `attachments` (some in scratch files below dir).
MailFileView RandomView(std::mt19937& rng, std::vector<Attachment>& attachments, std::vector<std::string>& texts,
                        const fs::path& dir)
{
    MailFileView view;
    auto address = [&] {
        // Now and then a long plain name, so the line ends near where GMime folds it.
        if (rng() % 4 == 0) return MailAddress{RandomWords(rng, 40, 70), OneOf(rng, kAddresses)};
        return MailAddress{OneOf(rng, kNames), OneOf(rng, kAddresses)};
    };
    auto list = [&](int most) {
        std::vector<MailAddress> out(std::uniform_int_distribution<int>(0, most)(rng));
        for (MailAddress& a : out) a = address();
        return out;
    };
    view.from = address();
    view.to = list(4);
    view.cc = list(2);
    view.bcc = list(1);
    view.replyTo = list(1);
    view.subject = rng() % 2 ? RandomWords(rng, 55, 80) : OneOf(rng, kNames) + " " + OneOf(rng, kFileNames);
    if (rng() % 2 == 0)
        view.sentTime = OleDateFromParts({1990 + int(rng() % 40), 1 + int(rng() % 12), 1 + int(rng() % 28),
                                          int(rng() % 24), int(rng() % 60), int(rng() % 60)});
    const std::vector<std::string> ids = {
        "<abc." + std::to_string(rng() % 1000) + "@example.com>",
        "",
        "<" + std::string(std::uniform_int_distribution<int>(50, 70)(rng), 'i') + "@x>",
        "abc@no.brackets",
        "<two@ids> <more@ids>",
        "<odd chars!@x>"};
    view.messageId = OneOf(rng, ids);
    if (rng() % 4 == 0) view.inReplyTo = OneOf(rng, ids);
    if (rng() % 4 == 0) {
        for (int n = std::uniform_int_distribution<int>(1, 4)(rng); n > 0; --n)
            view.references += (view.references.empty() ? "" : rng() % 8 ? " " : "  ") + OneOf(rng, ids);
    }
    if (rng() % 4 == 0) view.categories = {"Work", OneOf(rng, kNames)};
    if (rng() % 8 == 0) view.categories = {RandomWords(rng, 50, 70)};
    view.importance = int(rng() % 3);
    texts.push_back(RandomText(rng));
    texts.push_back(rng() % 3 ? RandomText(rng) : std::string());
    view.plainBody = texts[texts.size() - 2];
    view.htmlBody = texts.back();
    const int count = std::uniform_int_distribution<int>(0, 3)(rng);
    attachments.resize(count);
    for (int i = 0; i < count; ++i) {
        Attachment& a = attachments[i];
        std::string bytes;
        const std::size_t size = OneOf(rng, kSizes);
        for (std::size_t k = 0; k < size; ++k) bytes.push_back(static_cast<char>(rng()));
        if (rng() % 3 == 0) {
            a.dataFile = dir / ("attachment" + std::to_string(rng()));
            std::ofstream(a.dataFile, std::ios::binary) << bytes;
        } else {
            a.data.assign(bytes.begin(), bytes.end());
        }
        MailAttachmentView item;
        item.fileName = OneOf(rng, kFileNames);
        item.contentType = OneOf(rng, kContentTypes);
        item.contentId = OneOf(rng, kContentIds);
        item.isInline = rng() % 2;
        item.data = &a;
        // An inline part the HTML refers to goes into multipart/related.
        if (item.isInline && !view.htmlBody.empty() && rng() % 2) {
            texts.back() += "<img src=\"cid:" + item.contentId + "\">";
            view.htmlBody = texts.back();
        }
        view.attachments.push_back(std::move(item));
    }
    return view;
}

void ExpectGMimeForm(const MailFileView& view, const fs::path& dir, const std::string& what)
{
    const std::string expected = NormaliseBoundaries(GMimeReferenceEml(view));
    const std::string built = NormaliseBoundaries(BuildEmlText(view));
    EXPECT_EQ(built == expected, true) << what << ": " << FirstDifference(expected, built);
    if (built != expected && std::getenv("KORVALE_EML_DUMP")) {
        std::ofstream(std::string(std::getenv("KORVALE_EML_DUMP")) + ".gmime", std::ios::binary) << expected;
        std::ofstream(std::string(std::getenv("KORVALE_EML_DUMP")) + ".writer", std::ios::binary) << built;
    }
    const fs::path file = dir / "out.eml";
    fs::remove(file);
    WriteEmlFile(view, file);
    const std::string written = NormaliseBoundaries(Slurp(file));
    EXPECT_EQ(written == expected, true) << what << " (written to a file): " << FirstDifference(expected, written);
}

TEST(EmlGMimeForm, FixtureMailsAreWrittenAsGMimeWritesThem)
{
    if (!HaveGMimeReference()) GTEST_SKIP() << "a build without GMime writes no EML";
    TempDir dir;
    const BuiltView sample(SampleMailRecord(), SampleAttachments());
    ExpectGMimeForm(sample.view, dir.Path(), "sample mail");
    OlmItemRecord plain = SampleMailRecord();
    plain.htmlBody.clear();
    plain.message.hasHtmlText = "0";
    plain.plainBody = "no line end at the end";
    ExpectGMimeForm(BuiltView(plain, {}).view, dir.Path(), "plain mail without a final line end");
    plain.plainBody = "ends in a carriage return\r";
    ExpectGMimeForm(BuiltView(plain, {}).view, dir.Path(), "plain mail ending in CR");
    plain.plainBody.clear();
    ExpectGMimeForm(BuiltView(plain, {}).view, dir.Path(), "mail without any text");

    // 7-bit texts whose line beginning "From " (or only "Fro", "From") starts around the end of
    // one of the 4096-byte pieces GMime's filter reads: GMime's choice of encoding there depends on
    // where the piece ends.
    for (const std::string& start : {std::string("From x"), std::string("Fro"), std::string("From")})
        for (std::size_t at : {4086, 4090, 4091, 4092, 4093, 4094, 4095, 4096, 4097, 4098, 4100, 8191, 8192, 8193}) {
            std::string text;
            while (text.size() + 100 <= at) text += std::string(99, 'y') + "\n";
            if (text.size() < at) text += std::string(at - text.size() - 1, 'z') + "\n";
            text += start + "\nend\n";
            plain.plainBody = text;
            ExpectGMimeForm(
                BuiltView(plain, {}).view, dir.Path(),
                "\"" + start + "\" at " + std::to_string(at) + " (" + std::to_string(text.size()) + " bytes)");
        }

    // Attachments of a few megabytes, one in memory and one in a scratch file: a file being written
    // gets the text in many pieces, and the scratch file is read in many.
    std::vector<Attachment> big(2);
    std::mt19937 rng(5);
    big[0].data.resize(3 * 1024 * 1024 + 7);
    for (std::uint8_t& b : big[0].data) b = static_cast<std::uint8_t>(rng());
    big[1].dataFile = dir.Path() / "big.bin";
    {
        std::string bytes(2 * 1024 * 1024 + 1, '\0');
        for (char& b : bytes) b = static_cast<char>(rng());
        std::ofstream(big[1].dataFile, std::ios::binary) << bytes;
    }
    MailFileView view = sample.view;
    view.attachments.clear();
    for (const Attachment& a : big) view.attachments.push_back({"big.bin", "application/octet-stream", "", false, &a});
    ExpectGMimeForm(view, dir.Path(), "mail with attachments of megabytes");
}

TEST(EmlGMimeForm, RandomMailsAreWrittenAsGMimeWritesThem)
{
    if (!HaveGMimeReference()) GTEST_SKIP() << "a build without GMime writes no EML";
    TempDir dir;
    // KORVALE_EML_FORM_CASES=N SEED runs N mails from another seed, by hand.
    const char* more = std::getenv("KORVALE_EML_FORM_CASES");
    const int cases = more ? std::atoi(more) : 1500;
    const char* seed = more ? std::strchr(more, ' ') : nullptr;
    std::mt19937 rng(seed ? std::uint32_t(std::strtoul(seed, nullptr, 10)) : 20270103u);
    // Dates in zones east and west of UTC, some with half and quarter hours.
    const std::vector<std::string> zones = {"UTC",          "Europe/Berlin",   "America/St_Johns",
                                            "Asia/Kolkata", "Pacific/Chatham", "America/Los_Angeles"};
    for (int i = 0; i < cases && !::testing::Test::HasFailure(); ++i) {
        fixtures::ScopedTz zone(zones[i % zones.size()].c_str());
        std::vector<Attachment> attachments;
        std::vector<std::string> texts;
        texts.reserve(8);
        const MailFileView view = RandomView(rng, attachments, texts, dir.Path());
        ExpectGMimeForm(view, dir.Path(), "random mail " + std::to_string(i));
        for (const Attachment& a : attachments)
            if (!a.dataFile.empty()) fs::remove(a.dataFile);
    }
}

}  // namespace
}  // namespace korvale
