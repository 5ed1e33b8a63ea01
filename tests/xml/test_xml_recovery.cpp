// CXmlDocument on malformed input: recovery rules, diagnostics, every malformed prefix of
// each construct, and progressive truncation at the end of an exactly-sized buffer.
#include "XmlTestUtil.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <memory>

using namespace korvale;
using korvale::test::DiagnosticCodes;
using korvale::test::HasCode;
using korvale::test::WalkAll;

namespace {

// An end tag may close an element further out than the innermost open one. </a> passes over the
// open b, which is marked as not ended and shrinks to its start tag, while a is closed normally.
TEST(XmlRecovery, UnclosedChildIsNotEndedAndParentStillCloses)
{
    CXmlDocument doc;
    EXPECT_FALSE(doc.SetDocumentText("<a><b>x</a>"));
    EXPECT_EQ(DiagnosticCodes(doc), std::vector<std::string>{"unended_start_tag"});
    ASSERT_TRUE(doc.FindElement("a"));
    // The length runs from <a> to the end of </a>: 3 + 3 + 1 + 4 = 11.
    EXPECT_EQ(doc.Element(doc.CurrentPosition()).length, 11u);  // closed by </a>
    ASSERT_TRUE(doc.FindChildElement("b"));
    EXPECT_EQ(doc.ChildElementText(), "");  // its start tag alone
    const XmlElementEntry& b = doc.Element(doc.ChildPosition());
    EXPECT_TRUE(b.flags & kXmlElementNotEnded);
    EXPECT_EQ(b.length, b.startTagLength);
    // Entry 0 stands for the document as a whole, so this flag tells that something was wrong
    // without searching the elements.
    EXPECT_TRUE(doc.Element(0).flags & kXmlElementIllFormed);
}

TEST(XmlRecovery, ChildrenOfAnUnendedElementBecomeItsFollowingSiblings)
{
    CXmlDocument doc;
    // When </r> arrives, both p and q are still open. Each is reduced to its start tag, and what
    // was parsed inside it moves up to the level of r's children.
    EXPECT_FALSE(doc.SetDocumentText("<r><p><c1>1</c1><q><c2>2</c2></r><after/>"));
    std::string dump;
    WalkAll(doc, &dump);
    // p and q keep no children; c1, q and c2 now follow p under r; <after/> is a second root.
    EXPECT_EQ(dump, "<r><p>/<c1>1/<q>/<c2>2/|<after>|");
    EXPECT_TRUE(HasCode(doc, "root_has_sibling"));
    // WalkAll takes the document by value and moves only its copy, so the cursor here is still at
    // the start.
    ASSERT_TRUE(doc.FindElement("r"));
    ASSERT_TRUE(doc.FindChildElement("c2"));
    // The parent link must be updated along with the sibling order. Otherwise leaving c2 would
    // lead to q, which no longer contains it.
    EXPECT_EQ(doc.Element(doc.ChildPosition()).parent, doc.CurrentPosition());
}

TEST(XmlRecovery, LoneEndTagStaysInPlaceAndClosesNothing)
{
    CXmlDocument doc;
    EXPECT_FALSE(doc.SetDocumentText("<a><b>1</b></c><d>2</d></a>"));
    EXPECT_EQ(DiagnosticCodes(doc), std::vector<std::string>{"lone_end_tag"});
    // Offsets count from 0: <a>, <b>, 1 and </b> take 3 + 3 + 1 + 4 = 11 characters, so the stray
    // tag starts at 11.
    EXPECT_NE(doc.XmlDiagnostics().find("tagname=\"c\" offset=\"11\""), std::string::npos);
    ASSERT_TRUE(doc.FindChildElement("d"));
    EXPECT_EQ(doc.ChildElementText(), "2");
}

TEST(XmlRecovery, SecondTopLevelElementIsNavigableButNotWellFormed)
{
    CXmlDocument doc;
    EXPECT_FALSE(doc.SetDocumentText("<a>1</a><b>2</b>"));
    EXPECT_EQ(DiagnosticCodes(doc), std::vector<std::string>{"root_has_sibling"});
    // Top-level elements are linked as siblings, so a search from the start passes a and reaches
    // b, even though a document may have only one root.
    ASSERT_TRUE(doc.FindElement("b"));
    EXPECT_EQ(doc.ElementText(), "2");
}

TEST(XmlRecovery, WellFormedPartsAfterAnErrorAreStillRead)
{
    CXmlDocument doc;
    // Mixes a broken declaration, an unquoted value and an attribute without a value. None of them
    // may swallow the elements that follow, and the unquoted value must still be readable.
    EXPECT_FALSE(doc.SetDocumentText("<email><!bogus><x>1</x><y a=b c>2</y><z>3</z></email>"));
    EXPECT_TRUE(HasCode(doc, "exclamation_tag_syntax"));
    EXPECT_TRUE(HasCode(doc, "first_tag_syntax"));  // the unquoted/valueless attributes
    ASSERT_TRUE(doc.FindChildElement("x"));
    EXPECT_EQ(doc.ChildElementText(), "1");
    ASSERT_TRUE(doc.FindChildElement("y"));
    EXPECT_EQ(doc.ChildAttributeValue("a"), "b");
    EXPECT_EQ(doc.ChildElementText(), "2");
    ASSERT_TRUE(doc.FindChildElement("z"));
    EXPECT_EQ(doc.ChildElementText(), "3");
}

// Every prefix of a construct that is not complete, with the result code it must give.
struct MalformedCase {
    const char* xml;
    // Only has to be among the reported codes, since one broken input may give several.
    const char* code;
};

// Names the case by its input in test listings.
inline void PrintTo(const MalformedCase& c, std::ostream* os)
{
    for (const char* p = c.xml; *p; ++p) {
        auto b = static_cast<unsigned char>(*p);
        if (b < 0x20 || b >= 0x7F)
            *os << '%' << std::hex << int(b) << std::dec;  // keeps listings on one line
        else
            *os << *p;
    }
}

// One instance per MalformedCase, so each broken input shows up as a test of its own.
class MalformedPrefix : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedPrefix, GivesItsDiagnosticAndNeverWellFormed)
{
    CXmlDocument doc;
    EXPECT_FALSE(doc.SetDocumentText(GetParam().xml)) << GetParam().xml;
    EXPECT_TRUE(HasCode(doc, GetParam().code)) << GetParam().xml << " -> " << doc.XmlDiagnostics();
    // The count is of no interest here. The walk has to finish and read names, text and attributes
    // without failing on a partly built index.
    WalkAll(doc);
}

// The code depends on how much of the construct was recognised: "<!-" is still an unknown
// exclamation tag, while "<!--" is already a comment without an end. In the same way "<" has no
// name yet and gives first_tag_syntax, but "<r" is a tag that never ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedPrefix,
    ::testing::Values(
        MalformedCase{"", "no_root_element"}, MalformedCase{"text only", "no_root_element"},
        MalformedCase{"<", "first_tag_syntax"}, MalformedCase{"< r/>", "first_tag_syntax"},
        MalformedCase{"<1/>", "first_tag_syntax"}, MalformedCase{"<r>", "unended_start_tag"},
        MalformedCase{"<r", "unterminated_tag_syntax"}, MalformedCase{"<r a", "unterminated_tag_syntax"},
        MalformedCase{"<r a=", "unterminated_tag_syntax"}, MalformedCase{"<r a='", "unterminated_tag_syntax"},
        MalformedCase{"<r a='v", "unterminated_tag_syntax"}, MalformedCase{"<r a='v'", "unterminated_tag_syntax"},
        MalformedCase{"<r a='v'/", "unterminated_tag_syntax"}, MalformedCase{"<r/><", "first_tag_syntax"},
        MalformedCase{"<r></", "first_tag_syntax"}, MalformedCase{"<r></r", "unterminated_tag_syntax"},
        MalformedCase{"<r></r x>", "first_tag_syntax"}, MalformedCase{"<r>x</s>", "lone_end_tag"},
        MalformedCase{"<r/><!", "exclamation_tag_syntax"}, MalformedCase{"<r/><!-", "exclamation_tag_syntax"},
        MalformedCase{"<r/><!--", "comment_tag_syntax"}, MalformedCase{"<r/><!-- x -", "comment_tag_syntax"},
        MalformedCase{"<r/><!-- x --", "comment_tag_syntax"}, MalformedCase{"<r><![CDATA[", "cdata_section_syntax"},
        MalformedCase{"<r><![CDATA[x]]", "cdata_section_syntax"}, MalformedCase{"<r><![CDAT", "exclamation_tag_syntax"},
        MalformedCase{"<!DOCTYPE", "doctype_tag_syntax"}, MalformedCase{"<!DOCTYPE r [", "doctype_tag_syntax"},
        MalformedCase{"<!DOCTYPE r [<!ENTITY e 'x>", "doctype_tag_syntax"},
        MalformedCase{"<!DOCTYPE r [<!-- ] > -->", "doctype_tag_syntax"},
        MalformedCase{"<?xml", "unterminated_tag_syntax"}, MalformedCase{"<?xml ?", "unterminated_tag_syntax"},
        MalformedCase{"<r/><r/>", "root_has_sibling"}));

TEST(XmlRecovery, DoctypeWithInternalSubsetIsSkippedWhole)
{
    CXmlDocument doc;
    // The subset holds a ">" in a quoted entity value and "] >" in a comment. Neither may end the
    // declaration, or the rest of the subset would be read as document content.
    ASSERT_TRUE(doc.SetDocumentText("<!DOCTYPE r [<!ENTITY e '>'><!-- ] > --><!ELEMENT r ANY>]><r>ok</r>"))
        << doc.XmlDiagnostics();
    ASSERT_TRUE(doc.FindElement("r"));
    EXPECT_EQ(doc.ElementText(), "ok");
}

// Contains one of each construct the parser knows, so cutting it at every byte stops in the middle
// of each of them. It has seven elements; the tags inside the CDATA section are text and don't
// count.
constexpr const char* kSample = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE emails>
<emails><email>
<OPFMessageCopySubject>Caf&#233; &amp; more</OPFMessageCopySubject>
<OPFMessageCopyFromAddresses><emailAddress OPFContactEmailAddressAddress="a@b.c" OPFContactEmailAddressName='A'/></OPFMessageCopyFromAddresses>
<!-- comment --><?pi data?>
<OPFMessageCopyHTMLBody><![CDATA[<html><body>Hi</body></html>]]></OPFMessageCopyHTMLBody>
<OPFMessageCopyBody>Line 1&#13;&#10;Line 2 &#x1F600;</OPFMessageCopyBody>
</email></emails>
)";

// Each prefix sits at the very end of a heap block of its own size, so reading one byte
// past the end is an AddressSanitizer error rather than a silent success.
TEST(XmlRecovery, EveryPrefixParsesWithinItsBuffer)
{
    const std::size_t total = std::strlen(kSample);
    std::size_t fullCount = 0;
    // Runs from the empty text up to and including the whole sample, so the last round also checks
    // that the uncut text is well formed.
    for (std::size_t len = 0; len <= total; ++len) {
        // One byte is allocated for length 0, but the view below still has length 0, so the parser
        // must not read that byte.
        auto buffer = std::make_unique<char[]>(len ? len : 1);
        std::memcpy(buffer.get(), kSample, len);
        std::string_view prefix(buffer.get(), len);
        CXmlDocument fromText, fromBytes;
        bool wellFormed = fromText.SetDocumentText(prefix);
        fromBytes.LoadBuffer(prefix);
        std::size_t seen = WalkAll(fromText);
        // Loading as bytes adds encoding detection, which must not change the elements found,
        // however short the prefix is.
        EXPECT_EQ(seen, WalkAll(fromBytes)) << len;
        EXPECT_EQ(seen + 1, fromText.ElementCount()) << len;  // every indexed element is reachable
        if (len == total) {
            EXPECT_TRUE(wellFormed) << fromText.XmlDiagnostics();
            fullCount = seen;
        } else if (len + 1 < total) {
            EXPECT_FALSE(wellFormed) << len;  // only the final newline is optional
        }
    }
    EXPECT_EQ(fullCount, 7u);
}

// Guards the running time as well as the result. Comparing each of the 200,000 end tags with each
// of the 200,000 open elements would take 40 billion steps.
TEST(XmlRecovery, DeepUnclosedNestingStaysLinear)
{
    // 200,000 unclosed start tags, then end tags that match nothing: quadratic recovery
    // would take minutes here.
    std::string xml;
    const int depth = 200000;
    for (int i = 0; i < depth; ++i) xml += "<a>";
    for (int i = 0; i < depth; ++i) xml += "</b>";
    xml += "</a>";
    CXmlDocument doc;
    EXPECT_FALSE(doc.SetDocumentText(xml));
    // 200,000 lone end tags would otherwise give a report many megabytes long, so the text has to
    // stop growing at a limit.
    EXPECT_LE(doc.XmlDiagnostics().size(), 1100u);  // capped
    // The last </a> closes the innermost a; all others end unclosed and become siblings.
    ASSERT_TRUE(doc.FindElement("a"));
    // Starts at 1 because the search above has already found the first element.
    std::size_t topLevel = 1;
    while (doc.FindElement("a")) ++topLevel;
    EXPECT_EQ(topLevel, static_cast<std::size_t>(depth));
    // Equal to the top-level count, so no element is nested inside another after recovery.
    EXPECT_EQ(WalkAll(doc), static_cast<std::size_t>(depth));
}

// 100,000 levels would exhaust the call stack if parsing or walking used one call per level.
TEST(XmlRecovery, DeepWellFormedNestingNeedsNoRecursion)
{
    std::string xml;
    const int depth = 100000;
    for (int i = 0; i < depth; ++i) xml += "<n>";
    xml += "leaf";
    for (int i = 0; i < depth; ++i) xml += "</n>";
    CXmlDocument doc;
    ASSERT_TRUE(doc.SetDocumentText(xml));
    EXPECT_EQ(WalkAll(doc), static_cast<std::size_t>(depth));
    // Entries are numbered in document order from 1, so the innermost element is entry 100,000,
    // the same number as the depth.
    EXPECT_EQ(doc.ElementTextAt(depth), "leaf");
}

}  // namespace
