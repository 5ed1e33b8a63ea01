// CXmlDocument: cursor semantics, text content, character references, attributes, paths.
#include "XmlTestUtil.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace korvale;
using korvale::test::DiagnosticCodes;

namespace {

// Eight elements, with one address attribute in double quotes and the other in single quotes, a
// named and a numeric reference inside attribute values, and a double space in the subject. The
// double space must come back unchanged, because default reading neither trims nor collapses text.
constexpr const char* kMail = R"(<?xml version="1.0" encoding="UTF-8"?>
<emails>
  <email>
    <OPFMessageCopyToAddresses>
      <emailAddress OPFContactEmailAddressAddress="ann@example.com" OPFContactEmailAddressName="Ann &amp; Co"/>
      <emailAddress OPFContactEmailAddressAddress='bob@example.com' OPFContactEmailAddressName="B&#246;b"/>
    </OPFMessageCopyToAddresses>
    <OPFMessageCopySentTime>2019-08-05T14:03:00</OPFMessageCopySentTime>
    <OPFMessageCopySubject>Quarterly  report &lt;draft&gt;</OPFMessageCopySubject>
    <OPFMessageGetPriority>3</OPFMessageGetPriority>
  </email>
</emails>
)";

// Walks the document the way a mail reader would: find a child, enter it, read its children,
// leave, then go on to the next sibling. The lookups follow document order because each search
// goes forward from the current child.
TEST(XmlDocument, ReadsAMailDocumentInTheCallersPattern)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.SetDocumentText(kMail)) << doc.XmlDiagnostics();
    ASSERT_TRUE(doc.FindChildElement("email"));  // finds the root implicitly
    EXPECT_EQ(doc.ElementName(), "emails");
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.FindChildElement("OPFMessageCopyToAddresses"));
    EXPECT_EQ(doc.ChildElementText(), "");  // has child elements
    ASSERT_TRUE(doc.EnterElement());
    std::vector<std::string> names, addresses;
    // Each successful search moves the child on by one match. The failed search that ends the loop
    // leaves the child on the last emailAddress.
    while (doc.FindChildElement("emailAddress")) {
        names.push_back(doc.ChildAttributeValue("OPFContactEmailAddressName"));
        addresses.push_back(doc.ChildAttributeValue("OPFContactEmailAddressAddress"));
    }
    // The expected name is split after \xB6 because a hex escape takes every hex digit that
    // follows, so a "b" in the same literal would become part of the escape.
    EXPECT_EQ(names, (std::vector<std::string>{"Ann & Co",
                                               "B\xC3\xB6"
                                               "b"}));
    EXPECT_EQ(addresses, (std::vector<std::string>{"ann@example.com", "bob@example.com"}));
    // Leaving makes OPFMessageCopyToAddresses the current child again, so the search on the next
    // line carries on with the siblings after it and needs no reset.
    ASSERT_TRUE(doc.LeaveElement());
    ASSERT_TRUE(doc.FindChildElement("OPFMessageCopySentTime"));
    EXPECT_EQ(doc.ChildElementText(), "2019-08-05T14:03:00");
    ASSERT_TRUE(doc.FindChildElement("OPFMessageCopySubject"));
    EXPECT_EQ(doc.ChildElementText(), "Quarterly  report <draft>");
    ASSERT_TRUE(doc.FindChildElement("OPFMessageGetPriority"));
    EXPECT_EQ(doc.ChildElementText(), "3");
    EXPECT_TRUE(doc.LeaveElement());
    EXPECT_EQ(doc.ElementName(), "emails");
    EXPECT_FALSE(doc.LeaveElement());  // no parent above the root level
}

TEST(XmlDocument, SearchesAreForwardOnlyAndFailuresDoNotMove)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.SetDocumentText("<r><A>1</A><B>2</B><C>3</C><B>4</B></r>"));
    ASSERT_TRUE(doc.FindChildElement("C"));
    // The position is an index entry number, so comparing it before and after a failed search
    // shows that the cursor did not move, which a name alone would not prove when siblings share a
    // name.
    std::uint32_t onC = doc.ChildPosition();
    EXPECT_FALSE(doc.FindChildElement("Z"));
    EXPECT_EQ(doc.ChildPosition(), onC);
    ASSERT_TRUE(doc.FindChildElement("B"));  // the B after C
    EXPECT_EQ(doc.ChildElementText(), "4");
    // A is the first child and lies behind the cursor, so it is not found, and the child stays on
    // the second B with text 4.
    EXPECT_FALSE(doc.FindChildElement("A"));
    EXPECT_EQ(doc.ChildElementText(), "4");
    // Puts the child cursor back before the first child while the current element stays r, which
    // is the way to reach an earlier sibling again.
    doc.ResetChildPos();
    ASSERT_TRUE(doc.FindChildElement("A"));
    EXPECT_EQ(doc.ChildElementText(), "1");
    // Searching for B after C among A, B, C fails and stays on C.
    ASSERT_TRUE(doc.SetDocumentText("<r><A/><B/><C/></r>"));
    ASSERT_TRUE(doc.FindChildElement("C"));
    EXPECT_FALSE(doc.FindChildElement("B"));
    EXPECT_EQ(doc.ChildElementName(), "C");
}

// The cursor holds a parent, a current element and a child. Entering shifts child to current and
// current to parent, and leaving shifts them back, so the element just left becomes the child and
// the search can go on from there.
TEST(XmlDocument, EnterAndLeaveMoveTheThreeLevelCursor)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.SetDocumentText("<a><b><c>t</c></b><d/></a>"));
    EXPECT_FALSE(doc.EnterElement());  // nothing current yet
    ASSERT_TRUE(doc.FindElement("a"));
    ASSERT_TRUE(doc.FindChildElement("b"));
    ASSERT_TRUE(doc.EnterElement());  // parent a, current b, no child
    EXPECT_EQ(doc.ElementName(), "b");
    // Position 0 means that nothing is selected, since entry 0 of the index is not an element.
    EXPECT_EQ(doc.ChildPosition(), 0u);
    ASSERT_TRUE(doc.FindChildElement("c"));
    EXPECT_EQ(doc.ChildElementText(), "t");
    ASSERT_TRUE(doc.LeaveElement());  // current a, child b
    EXPECT_EQ(doc.ChildElementName(), "b");
    // Without a name the search takes the next sibling whatever it is called, here d after b, and
    // fails once d, the last one, is the child.
    ASSERT_TRUE(doc.FindChildElement());
    EXPECT_EQ(doc.ChildElementName(), "d");
    EXPECT_FALSE(doc.FindChildElement());
    // Entering with no child makes the next FindElement start at the first child.
    doc.ResetPos();
    ASSERT_TRUE(doc.FindElement("a"));
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_EQ(doc.CurrentPosition(), 0u);
    // The search runs among the children of a, because entering made a the parent. It passes over
    // b, whose name does not match.
    ASSERT_TRUE(doc.FindElement("d"));
    EXPECT_EQ(doc.ElementName(), "d");
}

TEST(XmlDocument, CopiesCarryTheirOwnCursor)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.SetDocumentText("<r><a>1</a><b>2</b></r>"));
    ASSERT_TRUE(doc.FindChildElement("a"));
    // The copy starts with the same child as the original. Moving it to b must leave the original
    // on a, so one loaded document can be walked from two places.
    CXmlDocument copy = doc;
    ASSERT_TRUE(copy.FindChildElement("b"));
    EXPECT_EQ(doc.ChildElementText(), "1");
    EXPECT_EQ(copy.ChildElementText(), "2");
    // Reloading the original replaces its text and index. The copy still has to read 2 from its
    // own.
    doc.SetDocumentText("<x/>");
    EXPECT_EQ(copy.ChildElementText(), "2");  // the copy owns its text
}

struct TextCase {
    const char* xml;
    const char* text;  // ChildElementText of the root's first child
};

// Names the case by its input in test listings.
inline void PrintTo(const TextCase& c, std::ostream* os)
{
    for (const char* p = c.xml; *p; ++p) {
        auto b = static_cast<unsigned char>(*p);
        if (b < 0x20 || b >= 0x7F)
            *os << '%' << std::hex << int(b) << std::dec;  // keeps listings on one line
        else
            *os << *p;
    }
}

// One fixture instance per TextCase, so a failing input is reported by itself and does not hide
// the others.
class ElementText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ElementText, MatchesTheContentRules)
{
    CXmlDocument doc;
    // The result is not checked because some inputs are deliberately ill-formed, such as the lone
    // end tag in the last case. Their text must be readable all the same.
    doc.SetDocumentText(GetParam().xml);
    ASSERT_TRUE(doc.FindChildElement()) << GetParam().xml;
    EXPECT_EQ(doc.ChildElementText(), GetParam().text) << GetParam().xml;
}

// References that can't be decoded stay as written, such as &bogus; or &#x110000;, which is past
// the last code point U+10FFFF. Two decimal surrogates join into one character: 55357 is D83D and
// 56832 is DE00, giving 10000 + 3D * 400 + 200 = 1F600 in hex. A surrogate on its own, such as
// D800, becomes U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElementText,
    ::testing::Values(
        TextCase{"<r><x>a &amp; b &#x41; &#66; &bogus; &</x></r>", "a & b A B &bogus; &"},
        TextCase{"<r><x><![CDATA[<p>&amp;</p>]]></x></r>", "<p>&amp;</p>"},
        TextCase{"<r><x>  keep  spaces \n</x></r>", "  keep  spaces \n"},
        TextCase{"<r><x>a<!-- note -->b<?pi x?>c</x></r>", "abc"},
        TextCase{"<r><x> <![CDATA[y]]> </x></r>", "y"},  // blank runs between nodes drop
        TextCase{"<r><x>text<y/>more</x></r>", ""},      // has a child element
        TextCase{"<r><x/></r>", ""}, TextCase{"<r><x></x></r>", ""},
        TextCase{"<r><x>&lt;&gt;&quot;&apos;&nbsp;&euro;&hearts;</x></r>", "<>\"'\xC2\xA0\xE2\x82\xAC\xE2\x99\xA5"},
        TextCase{"<r><x>&#0; &#x110000; &#xZZ; &#; &amp &#1234567890;</x></r>",
                 "&#0; &#x110000; &#xZZ; &#; &amp &#1234567890;"},
        TextCase{"<r><x>&#x1F600; &#55357;&#56832; &#xD800;</x></r>", "\xF0\x9F\x98\x80 \xF0\x9F\x98\x80 \xEF\xBF\xBD"},
        TextCase{"<r><x>&thetasym; &averylongname;</x></r>", "\xCF\x91 &averylongname;"},
        TextCase{"<r><x>a < b</x></r>", "a < b"},  // a stray "<" is text
        TextCase{"<r><x>1</y>2</x></r>", "12"}));  // lone end tag inside

TEST(XmlDocument, AttributesDecodeAndKeepOrder)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.SetDocumentText("<r><e a=\"1\" b='two &lt; 3' c=\"&#x263A;\" d=\"\"/></r>"));
    ASSERT_TRUE(doc.FindChildElement("e"));
    EXPECT_EQ(doc.ChildAttributeValue("b"), "two < 3");
    EXPECT_EQ(doc.ChildAttributeValue("c"), "\xE2\x98\xBA");
    // An attribute with an empty value and a missing one both read as an empty string. To tell
    // them apart, look through ChildAttributes, which does list the empty d.
    EXPECT_EQ(doc.ChildAttributeValue("d"), "");
    EXPECT_EQ(doc.ChildAttributeValue("missing"), "");
    EXPECT_EQ(doc.ChildAttributeValue("A"), "");  // names are case-sensitive by default
    auto attrs = doc.ChildAttributes();
    ASSERT_EQ(attrs.size(), 4u);
    EXPECT_EQ(attrs[0], (std::pair<std::string, std::string>{"a", "1"}));
    EXPECT_EQ(attrs[3].first, "d");
    // Reading with no current child gives nothing.
    doc.ResetPos();
    EXPECT_EQ(doc.ChildAttributeValue("a"), "");
    EXPECT_EQ(doc.ChildElementText(), "");
}

TEST(XmlDocument, FlagsCanIgnoreCaseAndTrimOrCollapseText)
{
    CXmlDocument doc;
    // The flags have to be set before loading, because ignoring case also decides whether </ITEM>
    // closes <Item>. With exact matching this text would not load as well formed.
    doc.SetDocumentFlags(kXmlIgnoreCase | kXmlCollapseWhitespace);
    ASSERT_TRUE(doc.SetDocumentText("<Root><Item Key=\"v\">  a \n\t b  </ITEM></root>"));
    ASSERT_TRUE(doc.FindChildElement("item"));
    EXPECT_EQ(doc.ChildAttributeValue("KEY"), "v");
    EXPECT_EQ(doc.ChildElementText(), "a b");
    // Whitespace handling is applied when text is read, so a flag change takes effect without
    // loading again. Trimming removes the blanks at both ends but keeps the newline and tab
    // between a and b.
    doc.SetDocumentFlags(kXmlTrimWhitespace);
    EXPECT_EQ(doc.ChildElementText(), "a \n\t b");
}

TEST(XmlDocument, SimplePathsSelectByPositionAttributeAndDepth)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.SetDocumentText("<r><g><i id='1'>a</i><i id='2'>b</i></g><g><i>c</i><i id=\"3\">d</i></g></r>"));
    // Positions count from 1, so g[2] is the second group. Its first i has no id and is passed
    // over by the attribute test.
    ASSERT_TRUE(doc.FindElement("/r/g[2]/i[@id='3']"));
    EXPECT_EQ(doc.ElementText(), "d");
    doc.ResetPos();
    ASSERT_TRUE(doc.FindElement("//i[@id=\"2\"]"));
    EXPECT_EQ(doc.ElementText(), "b");
    doc.ResetPos();
    ASSERT_TRUE(doc.FindElement("r"));
    // A position also works in a child search, where it is relative to the current element r.
    ASSERT_TRUE(doc.FindChildElement("g[2]"));
    ASSERT_TRUE(doc.EnterElement());
    // Without a value the test asks only that the attribute exists, so <i>c</i> is skipped.
    ASSERT_TRUE(doc.FindChildElement("i[@id]"));
    EXPECT_EQ(doc.ChildElementText(), "d");
    doc.ResetPos();
    EXPECT_FALSE(doc.FindElement("//i[@id='9']"));
    // Zero matches nothing because positions start at 1. After both failures the cursor is still
    // where ResetPos left it.
    EXPECT_FALSE(doc.FindElement("r[0]"));
    EXPECT_EQ(doc.CurrentPosition(), 0u);
}

TEST(XmlDocument, IndexLinksSiblingsBothWays)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.SetDocumentText("<r><a/><b>x</b><c/></r>"));
    const XmlElementEntry& r = doc.Element(1);
    ASSERT_EQ(doc.ElementCount(), 5u);  // entry 0 + four elements
    std::uint32_t a = r.firstChild;
    EXPECT_EQ(doc.ElementNameAt(a), "a");
    // The backward link of a first child wraps round to the last sibling, which gives the last
    // child without walking the list. Code that goes backwards must therefore stop at
    // kXmlElementFirstChild, as the link itself doesn't end there.
    EXPECT_EQ(doc.ElementNameAt(doc.Element(a).prevSibling), "c");  // first child points at the last
    EXPECT_TRUE(doc.Element(a).flags & kXmlElementFirstChild);
    EXPECT_TRUE(doc.Element(a).flags & kXmlElementEmpty);
    std::uint32_t b = doc.Element(a).nextSibling;
    EXPECT_EQ(doc.Element(b).startTagLength, 3u);
    EXPECT_EQ(doc.Element(b).endTagLength, 4u);
    // The length covers both tags and the content: 3 for <b>, 1 for x and 4 for </b> make 8.
    EXPECT_EQ(doc.Element(b).length, 8u);
    EXPECT_EQ(doc.Element(b).parent, 1u);
    EXPECT_TRUE(DiagnosticCodes(doc).empty());
}

TEST(XmlDocument, EmptyDocumentHasNoRoot)
{
    CXmlDocument doc;
    EXPECT_EQ(doc.ElementCount(), 1u);  // entry 0 exists from construction
    EXPECT_FALSE(doc.SetDocumentText(""));
    EXPECT_EQ(DiagnosticCodes(doc), std::vector<std::string>{"no_root_element"});
    EXPECT_FALSE(doc.FindElement());
    // A child search with nothing current first tries to select the root, so without a root it
    // fails as well.
    EXPECT_FALSE(doc.FindChildElement());
    EXPECT_EQ(doc.ChildElementText(), "");
}

}  // namespace
