// Text of RTF notes: what is kept, what is dropped, code pages and malformed documents.
#include "items/RtfText.h"

#include <gtest/gtest.h>

#include <string>

using namespace korvale;

// Checks that HoldsRtf finds an RTF document inside other text, and that RtfToPlainText returns
// its readable text in UTF-8. A table of small documents covers formatting, code pages, Unicode
// escapes and cut-off input, and a last test converts every prefix of one document. The digit
// after \rtf matters: without it the text is not taken for RTF.
TEST(RtfText, RecognisesRtfAnywhereInTheText)
{
    EXPECT_TRUE(HoldsRtf("{\\rtf1\\ansi hello}"));
    EXPECT_TRUE(HoldsRtf("note: {\\rtf1\\ansi hello}"));
    EXPECT_FALSE(HoldsRtf("{\\rtf hello}"));
    EXPECT_FALSE(HoldsRtf("plain text"));
}

TEST(RtfText, TextOfDocuments)
{
    struct Case {
        const char* name;
        std::string rtf;
        std::string text;
    };
    const Case cases[] = {
        {"paragraphs, tabs and formatting",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}{\\colortbl;\\red255\\green0\\blue0;}"
         "\\f0\\fs24 Shopping \\b list\\b0\\par\nMilk\\tab 2\\line Bread\\par}",
         "Shopping list\nMilk\t2\nBread\n"},
        {"escaped braces and backslashes", "{\\rtf1 a\\{b\\}c\\\\d}", "a{b}c\\d"},
        {"windows-1252 bytes", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80 \\'93q\\'94}", "café € “q”"},
        {"another code page", "{\\rtf1\\ansi\\ansicpg1251 \\'cc\\'ee\\'eb\\'ee\\'ea\\'ee}", "Молоко"},
        {"unicode with its stand-in skipped", "{\\rtf1\\uc1 \\u26481?\\u20140?\\u8594?}", "東京→"},
        {"a character outside the basic plane", "{\\rtf1\\uc1\\u-10179?\\u-8704?}", "\xf0\x9f\x98\x80"},
        {"two stand-ins", "{\\rtf1\\uc2\\u233\\'65\\'27 x}", "é x"},
        {"destinations are dropped", "{\\rtf1{\\*\\generator Riched20;}{\\info{\\title T}}{\\pict 89504e47}Text}",
         "Text"},
        {"fields keep their result", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link"},
        {"quotes and dashes", "{\\rtf1\\lquote a\\rquote  \\ldblquote b\\rdblquote \\emdash\\endash}",
         "\u2018a\u2019 \u201Cb\u201D\u2014\u2013"},
        {"unbalanced closing brace ends the text", "{\\rtf1 one} two", "one"},
        {"truncated control word", "{\\rtf1 end\\", "end"},
        {"truncated hex byte", "{\\rtf1 x\\'4", "x"},
        {"text before the document", "note {\\rtf1\\ansi body}", "note body"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RtfToPlainText(c.rtf), c.text);
    }
}

TEST(RtfText, EveryPrefixOfADocumentIsRead)
{
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\uc1 caf\\'e9 \\u26481? {\\b bold}\\par end}";
    const std::string whole = RtfToPlainText(rtf);
    EXPECT_EQ(whole, "café 東 bold\nend");
    // Each prefix in a buffer of its own size, so the sanitizer build catches a read past it.
    for (std::size_t n = 0; n <= rtf.size(); ++n) {
        const std::string prefix = rtf.substr(0, n);
        // Sizes are UTF-8 bytes: the whole text has 18, with é taking 2 and 東 taking 3, so no
        // prefix may give more than 21.
        EXPECT_LE(RtfToPlainText(prefix).size(), whole.size() + 3) << n;
    }
}
