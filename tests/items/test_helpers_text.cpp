// Text helpers: file-name cleaning, short names, code-point cuts, display paths, category
// lists, number texts and the EML "Received" header writer.
#include "items/TextHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace korvale;

namespace {

// Holds std::string, not const char*, so that a row can carry an embedded NUL with an explicit
// length.
struct NameCase {
    std::string in;
    std::string out;
};

TEST(TextHelpers, SanitizeFileNameCases)
{
    // Outer spaces and dots go first, then each forbidden or control byte becomes one "_", so
    // "../../etc/passwd" loses its leading dots and keeps the rest as "_.._etc_passwd". A device
    // name is matched as a prefix without regard to case, hence "_console"; "com" and "lpt" need a
    // digit from 1 to 9. The literals with "e" are split because that letter would otherwise
    // extend the hex escape.
    const NameCase cases[] = {
        {" ..report:final?. ", "report_final_"},
        {"aux", "_aux"},
        {"Compiled", "Compiled"},
        {"CON.txt", "_CON.txt"},
        {"console", "_console"},
        {"com", "com"},
        {"Com7 notes", "_Com7 notes"},
        {"lpt0", "lpt0"},
        {"LPT9", "_LPT9"},
        {"a/b\\c|d*e\"f<g>h", "a_b_c_d_e_f_g_h"},
        {"line\r\nbreak\ttab", "line__break_tab"},
        {std::string("nul\0byte", 8), "_nul_byte"},
        {"..", ""},
        {"../../etc/passwd", "_.._etc_passwd"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e: ok",
         "Gr\xC3\xBC\xC3\x9F"
         "e_ ok"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SanitizeFileName(c.in), c.out) << c.in;
}

TEST(TextHelpers, SanitizedNamesNeverEscapeTheirFolder)
{
    for (const std::string& hostile : std::initializer_list<std::string>{
             "../x", "..\\..\\x", "/abs/path", "C:\\Windows", ". .", " / ", std::string("\0\x01\x1f\x7f", 4)}) {
        std::string s = SanitizeFileName(hostile);
        // The explicit length 4 puts the NUL into the searched set; a plain literal would end
        // before it.
        EXPECT_EQ(s.find_first_of(std::string("/\\:\0", 4)), std::string::npos) << hostile;
        EXPECT_NE(s, ".");
        EXPECT_NE(s, "..");
        for (unsigned char c : s) EXPECT_GE(c, 0x20u) << hostile;
    }
}

TEST(TextHelpers, CutsNeverSplitASequence)
{
    // The characters take 1, 2, 3 and 4 bytes, ten in all, so each sequence length is met once.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀
    EXPECT_EQ(CountCodePoints(text), 4u);
    EXPECT_EQ(TruncateCodePoints(text, 2), "a\xC3\xA9");
    EXPECT_EQ(TruncateCodePoints(text, 10), text);
    EXPECT_EQ(TruncateCodePoints(text, 0), "");
    for (std::size_t bytes = 0; bytes <= text.size(); ++bytes) {
        std::string cut = TruncateUtf8Bytes(text, bytes);
        EXPECT_LE(cut.size(), bytes);
        EXPECT_EQ(text.compare(0, cut.size(), cut), 0);
        // The first byte left out must not be a continuation byte (10xxxxxx). With a budget of 5
        // the cut stays at 3 bytes, because the euro sign would need 6.
        EXPECT_TRUE(cut.size() == text.size() || (static_cast<unsigned char>(text[cut.size()]) & 0xC0) != 0x80)
            << bytes;
    }
}

TEST(TextHelpers, FitFileNameBytesKeepsTheExtensionAndWholeCharacters)
{
    struct Case {
        std::string name;
        std::size_t maxBytes;
        std::string expected;
    };
    const std::string han = "\xE6\xBC\xA2";  // 漢, three bytes
    std::string han100;
    for (int i = 0; i < 100; ++i) han100 += han;
    // The extension is paid for first: 10 bytes less ".pdf" leave 6 for the stem. With 14 bytes,
    // 10 remain, which hold three 3-byte characters and waste one byte. In
    // "report.final.version.docx" the stem shrinks to "report." and then loses its trailing dot.
    const Case cases[] = {
        {"short.txt", 20, "short.txt"},                             // fits: unchanged
        {"abcdefghij.pdf", 10, "abcdef.pdf"},                       // the stem gives way
        {han100 + ".pdf", 14, han + han + han + ".pdf"},            // never half a character
        {"abc defgh.txt", 8, "abc.txt"},                            // no space before the dot
        {"report.final.version.docx", 12, "report.docx"},           // last extension only
        {"noextension" + std::string(50, 'z'), 11, "noextension"},  // no dot: plain cut
        {"name.averyveryverylongextension", 10, "name.avery"},      // long "extension" is text
        {".hidden", 4, ".hid"},                                     // a leading dot is no extension
    };
    for (const Case& c : cases) {
        const std::string fitted = FitFileNameBytes(c.name, c.maxBytes);
        EXPECT_EQ(fitted, c.expected) << c.name;
        EXPECT_LE(fitted.size(), c.maxBytes) << c.name;
    }
    // With no limit given, the default applies; this 600-byte name has no dot, so it is cut
    // plainly.
    EXPECT_LE(FitFileNameBytes(han100 + han100).size(), kMaxFileNameBytes);
}

TEST(TextHelpers, PathsListsAndNumbers)
{
    EXPECT_EQ(MailboxFolderPath("Inbox/Projects"), "Mailbox\\Inbox\\Projects");
    EXPECT_EQ(MailboxFolderPath(""), "Mailbox\\");
    EXPECT_EQ(FirstPathSegment("Account/Inbox/Sub"), "Account");
    EXPECT_EQ(FirstPathSegment("Inbox"), "Inbox");
    EXPECT_EQ(TrimTrailingSemicolon("Work;Home;"), "Work;Home");
    EXPECT_EQ(TrimTrailingSemicolon("Work;Home"), "Work;Home");
    // Exactly one semicolon is removed, so an empty last entry stays visible.
    EXPECT_EQ(TrimTrailingSemicolon(";;"), ";");
    EXPECT_EQ(TrimTrailingSemicolon(""), "");
    EXPECT_EQ(FormatInt(-42), "-42");
    // INT32_MIN has no positive 32-bit counterpart, so formatting by negating first would
    // overflow.
    EXPECT_EQ(FormatLong(INT32_MIN), "-2147483648");
    EXPECT_EQ(FormatBool(true), "TRUE");
    EXPECT_EQ(FormatBool(false), "FALSE");
}

}  // namespace
