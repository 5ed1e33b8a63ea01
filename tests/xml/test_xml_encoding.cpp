// CXmlDocument loading: byte-order marks, declared encodings, UTF-8 detection, NUL removal,
// conversion losses, and loading from files.
#include "XmlTestUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace korvale;
using korvale::test::HasCode;

namespace {

// The text every encoded variant must read as: "<r a="é">Grüße €</r>" in UTF-8.
const std::string kExpectedText =
    "Gr\xC3\xBC\xC3\x9F"
    "e \xE2\x82\xAC";
// One character but two bytes in UTF-8. The single-byte variants below store it as E9, so a match
// proves that attribute values are converted along with the text.
const std::string kExpectedAttr = "\xC3\xA9";

// Writes each 16-bit unit as two bytes by shifting, not by copying memory, so the result doesn't
// depend on the byte order of the machine running the test.
std::string Utf16(const std::u16string& s, bool bigEndian, bool bom)
{
    std::string out;
    if (bom) out += bigEndian ? std::string("\xFE\xFF", 2) : std::string("\xFF\xFE", 2);
    // For the euro sign U+20AC the high byte is 20 and the low byte AC, so big-endian output is 20
    // AC and little-endian AC 20. Surrogates are written like other units, which lets a test pass
    // an unmatched one.
    for (char16_t c : s) {
        char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        if (bigEndian) {
            out += hi;
            out += lo;
        } else {
            out += lo;
            out += hi;
        }
    }
    return out;
}

struct EncodingCase {
    // Also used as the file name in LoadsEachEncodingFromAFile, so it must be unique and contain
    // only characters allowed in a file name.
    const char* label;
    // A std::string because the UTF-16 variants contain zero bytes, at which a C string would end.
    std::string bytes;
    // Compared exactly, so a declared name is expected in the spelling of the document, such as
    // "utf-8" or "Windows-1252". It is empty where nothing was declared or detected.
    const char* encoding;  // DetectedEncoding()
    std::uint32_t flags;   // file flags expected
};

std::vector<EncodingCase> Cases()
{
    const std::u16string doc16 = u"<r a=\"\u00E9\">Gr\u00FC\u00DFe \u20AC</r>";
    // The euro sign tells the single-byte sets apart: it is 80 in windows-1252 but A4 in
    // ISO-8859-15. The undeclared case starts with a space because text starting with "<" is taken
    // as UTF-8. Literals are split before "e", which would otherwise be read as another digit of
    // the hex escape.
    return {
        {"utf8-no-bom",
         "<r a=\"\xC3\xA9\">Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC</r>",
         "UTF-8", 0},
        {"utf8-bom",
         "\xEF\xBB\xBF<r a=\"\xC3\xA9\">Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC</r>",
         "UTF-8", kXmlUtf8Bom},
        {"utf8-declared-after-space",
         "  <?xml version='1.0' encoding='utf-8'?><r a=\"\xC3\xA9\">Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC</r>",
         "utf-8", 0},
        {"utf16le-bom", Utf16(doc16, false, true), "UTF-16LE", kXmlUtf16LeFile},
        {"utf16be-bom", Utf16(doc16, true, true), "UTF-16BE", kXmlUtf16BeFile},
        {"utf16le-no-bom", Utf16(doc16, false, false), "UTF-16LE", kXmlUtf16LeFile},
        {"utf16be-no-bom", Utf16(doc16, true, false), "UTF-16BE", kXmlUtf16BeFile},
        {"windows-1252",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r a=\"\xE9\">Gr\xFC\xDF"
         "e \x80</r>",
         "windows-1252", 0},
        {"iso-8859-15",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><r a=\"\xE9\">Gr\xFC\xDF"
         "e \xA4</r>",
         "ISO-8859-15", 0},
        {"html-meta",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Windows-1252\">"
         "</head><r a=\"\xE9\">Gr\xFC\xDF"
         "e \x80</r></html>",
         "Windows-1252", 0},
        {"undeclared-ansi",
         " <r a=\"\xE9\">Gr\xFC\xDF"
         "e \x80</r>",
         "", 0},
    };
}

TEST(XmlEncoding, EveryVariantReadsTheSameText)
{
    for (const auto& c : Cases()) {
        CXmlDocument doc;
        // The result is not checked because the html-meta case has a <meta> that is never closed,
        // so it is not well formed although its text can be read.
        doc.LoadBuffer(c.bytes);
        EXPECT_EQ(doc.DetectedEncoding(), c.encoding) << c.label;
        EXPECT_EQ(doc.DocumentFlags(), c.flags) << c.label;
        // The path looks at any depth because r is the root in most variants but sits inside
        // <html> in the html-meta one.
        ASSERT_TRUE(doc.FindElement("//r")) << c.label << " " << doc.XmlDiagnostics();
        EXPECT_EQ(doc.ElementText(), kExpectedText) << c.label;
        EXPECT_EQ(doc.AttributeValue("a"), kExpectedAttr) << c.label;
    }
}

TEST(XmlEncoding, Latin1DeclaredKeepsC1Controls)
{
    // ISO-8859-1 is Latin-1 proper: 0x80 is U+0080, not the euro sign of windows-1252.
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadBuffer("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9\x80</r>"));
    ASSERT_TRUE(doc.FindElement("r"));
    // E9 becomes C3 A9 and 80 becomes C2 80. Treating the name as windows-1252 would give E2 82 AC
    // for the second byte.
    EXPECT_EQ(doc.ElementText(), "\xC3\xA9\xC2\x80");
}

TEST(XmlEncoding, ConverterHandlesMultiByteCharsets)
{
    // "日本" in Shift_JIS.
    CXmlDocument doc;
    // Each character takes two bytes, and the last one, 7B, is "{" in ASCII. Converting byte by
    // byte would therefore leave a stray brace in the text.
    ASSERT_TRUE(doc.LoadBuffer("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r>\x93\xFA\x96\x7B</r>"));
    ASSERT_TRUE(doc.FindElement("r"));
    EXPECT_EQ(doc.ElementText(), "\xE6\x97\xA5\xE6\x9C\xAC");
}

TEST(XmlEncoding, UnknownOrSuspiciousCharsetNamesFallBackToWindows1252)
{
    // Byte 80 shows which conversion ran: windows-1252 makes it the euro sign, while UTF-8 would
    // reject it. So the second name must not be accepted as UTF-8 with a suffix.
    for (const char* name : {"x-no-such-charset", "UTF-8//TRANSLIT", "latin1 ; drop"}) {
        CXmlDocument doc;
        std::string xml = std::string("<?xml version=\"1.0\" encoding=\"") + name + "\"?><r>\x80</r>";
        doc.LoadBuffer(xml);
        ASSERT_TRUE(doc.FindElement("r")) << name;
        EXPECT_EQ(doc.ElementText(), "\xE2\x82\xAC") << name;
    }
}

TEST(XmlEncoding, InvalidUtf8BecomesReplacementCharacters)
{
    // Starts with "<", so it is UTF-8; the stray bytes are replaced, never passed through.
    CXmlDocument doc;
    // FF can't occur in UTF-8, and C3 needs a continuation byte but is followed by "<". Only C3
    // may be replaced, because losing the "<" as well would destroy the end tag.
    doc.LoadBuffer(
        "<r>a\xFF"
        "b\xC3</r>");
    EXPECT_TRUE(HasCode(doc, "conversion_loss"));
    ASSERT_TRUE(doc.FindElement("r"));
    EXPECT_EQ(doc.ElementText(),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    // Overlong forms and encoded surrogates are invalid too.
    doc.SetDocumentText("<r>\xC0\xAF\xED\xA0\x80</r>");
    ASSERT_TRUE(doc.FindElement("r"));
    // C0 AF is an overlong "/" and ED A0 80 encodes the surrogate D800. The test asks only that C0
    // is gone and the loss is reported, not how many replacement characters appear.
    EXPECT_EQ(doc.ElementText().find('\xC0'), std::string::npos);
    EXPECT_TRUE(HasCode(doc, "conversion_loss"));
}

TEST(XmlEncoding, UnmatchedSurrogatesInUtf16AreReplaced)
{
    std::u16string s = u"<r>x</r>";
    // Index 4 is just after x, so the unit that follows the surrogate is the "<" of the end tag,
    // which must survive the replacement.
    s.insert(4, 1, char16_t(0xD800));  // a high surrogate with no low one
    CXmlDocument doc;
    doc.LoadBuffer(Utf16(s, false, true));
    ASSERT_TRUE(doc.FindElement("r"));
    EXPECT_EQ(doc.ElementText(), "x\xEF\xBF\xBD");
    EXPECT_TRUE(HasCode(doc, "conversion_loss"));
}

TEST(XmlEncoding, NulsAreRemovedWherever)
{
    // The explicit length of 12 is needed because the constructor without one would stop at the
    // first zero, after "<r>". One of the three zeros sits inside the end tag, so they must go
    // before tags are parsed.
    std::string bytes("<r>\0a\0b</\0r>", 12);
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadBuffer(bytes));
    EXPECT_NE(doc.XmlDiagnostics().find("<nulls_removed count=\"3\"/>"), std::string::npos);
    ASSERT_TRUE(doc.FindElement("r"));
    EXPECT_EQ(doc.ElementText(), "ab");
    // Zero units in UTF-16 go as well.
    std::u16string s = u"<r>ab</r>";
    s.insert(4, 1, char16_t(0));
    ASSERT_TRUE(doc.LoadBuffer(Utf16(s, true, true)));
    ASSERT_TRUE(doc.FindElement("r"));
    EXPECT_EQ(doc.ElementText(), "ab");
}

TEST(XmlEncoding, DiagnosticsRecordTheReadingSteps)
{
    CXmlDocument doc;
    doc.LoadBuffer(Utf16(u"<r/>", true, true));
    // The length counts 16-bit units, 4 for <r/>, and not the 8 bytes they take up. In the UTF-8
    // text below it counts bytes: 1 + 3 + 2 + 4 = 10.
    EXPECT_EQ(doc.XmlDiagnostics(),
              "<bom encoding=\"UTF-16BE\"/><read encoding=\"UTF-16BE\" length=\"4\"/><endian_swap/>");
    doc.LoadBuffer(" <r>\xC3\xA9</r>");  // no "<" first: detection decides, and updates "read"
    EXPECT_EQ(doc.XmlDiagnostics(), "<read encoding=\"UTF-8\" length=\"10\"/><utf8_detection encoding=\"UTF-8\"/>");
}

// Gives each test a temporary directory of its own, named after the test, and removes it with its
// contents afterwards.
class XmlFileTest : public ::testing::Test {
protected:
    std::filesystem::path m_dir;
    void SetUp() override
    {
        // Built here and not in a constant because current_test_info() is set only while a test is
        // running.
        m_dir = std::filesystem::temp_directory_path() /
                ("korvale-xml-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
};

TEST_F(XmlFileTest, LoadsEachEncodingFromAFile)
{
    for (const auto& c : Cases()) {
        auto path = m_dir / (std::string(c.label) + ".xml");
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before LoadFile opens the path. Binary mode keeps line-end translation from changing
        // them.
        std::ofstream(path, std::ios::binary) << c.bytes;
        CXmlDocument doc;
        doc.LoadFile(path);
        ASSERT_TRUE(doc.FindElement("//r")) << c.label;
        EXPECT_EQ(doc.ElementText(), kExpectedText) << c.label;
    }
}

TEST_F(XmlFileTest, MissingFileIsAFileErrorWithEmptyText)
{
    CXmlDocument doc;
    // Loads something first, so the checks below prove that a failed load also clears the old text
    // and elements instead of leaving them readable.
    ASSERT_TRUE(doc.SetDocumentText("<old/>"));
    EXPECT_FALSE(doc.LoadFile(m_dir / "absent.xml"));
    EXPECT_TRUE(HasCode(doc, "file_error"));
    EXPECT_NE(doc.XmlDiagnostics().find("No such file"), std::string::npos) << doc.XmlDiagnostics();
    EXPECT_EQ(doc.DocumentText(), "");
    EXPECT_FALSE(doc.FindElement());
    // A directory is not a document (and must not be sized and read as one).
    EXPECT_FALSE(doc.LoadFile(m_dir));
    EXPECT_TRUE(HasCode(doc, "file_error"));
    // An empty file reads as empty text: no root, but not a file error.
    std::ofstream(m_dir / "empty.xml").close();
    // Returns false just like a missing file, so a caller who needs to know the difference must
    // look at the diagnostics.
    EXPECT_FALSE(doc.LoadFile(m_dir / "empty.xml"));
    EXPECT_FALSE(HasCode(doc, "file_error"));
    EXPECT_TRUE(HasCode(doc, "no_root_element"));
}

}  // namespace
