// CXmlDocument: a small, fast, non-validating XML reader with a flat element index and a
// three-level cursor (parent, current element, current child). Loading never throws;
// malformed markup is recovered from and reported in a diagnostics text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvale {

// Kinds of nodes; bit values so that sets of kinds can be given.
enum XmlNodeKind : std::uint32_t {
    kXmlNodeNone = 0,
    kXmlNodeElement = 1,
    kXmlNodeText = 2,
    kXmlNodeWhitespace = 4,
    kXmlNodeCData = 8,
    kXmlNodeProcessingInstruction = 16,
    kXmlNodeComment = 32,
    kXmlNodeDocumentType = 64,
    kXmlNodeLoneEndTag = 128,
};

// Document flags.
enum XmlDocumentFlags : std::uint32_t {
    kXmlUtf16LeFile = 0x1,          // the loaded bytes were UTF-16LE
    kXmlUtf8Bom = 0x4,              // the loaded bytes began with a UTF-8 byte-order mark
    kXmlIgnoreCase = 0x8,           // compare element and attribute names ignoring ASCII case
    kXmlUtf16BeFile = 0x80,         // the loaded bytes were UTF-16BE
    kXmlTrimWhitespace = 0x100,     // trim white space at both ends of returned text
    kXmlCollapseWhitespace = 0x200  // also turn each run of white space inside text into one space
};

// Element flags.
enum XmlElementFlags : std::uint32_t {
    kXmlElementEmpty = 0x1,       // written as one self-closing tag
    kXmlElementNotEnded = 0x2,    // no end tag closed it; its children were re-hung after it
    kXmlElementFirstChild = 0x4,  // first child of its parent
    kXmlElementIllFormed = 0x8,   // on entry 0: something in the document was wrong
};

// One element of the flat index. Offsets are byte offsets into the UTF-8 document text.
// Index 0 is the document itself and the parent of the root; 0 means "no element".
struct XmlElementEntry {
    std::uint32_t start = 0;           // offset of the "<" of the start tag
    std::uint32_t length = 0;          // from "<" of the start tag to the end of the end tag
    std::uint32_t startTagLength = 0;  // the whole tag for an empty-element tag
    std::uint32_t endTagLength = 0;    // 0 for an empty-element tag or a not-ended element
    std::uint32_t nameLength = 0;      // bytes of the name after "<"
    std::uint32_t flags = 0;           // XmlElementFlags
    std::uint32_t parent = 0;
    std::uint32_t firstChild = 0;
    std::uint32_t nextSibling = 0;
    std::uint32_t prevSibling = 0;  // on the first child: the last child
};

class CXmlDocument {
public:
    CXmlDocument();
    CXmlDocument(const CXmlDocument&) = default;
    CXmlDocument(CXmlDocument&&) noexcept = default;
    CXmlDocument& operator=(const CXmlDocument&) = default;
    CXmlDocument& operator=(CXmlDocument&&) noexcept = default;

    // --- Loading. Each returns whether the document is well formed (exactly one top-level
    // element, nothing recovered from); the document is usable as far as it was understood
    // either way. LoadFile returns false when the file cannot be read (text left empty).

    // Reads a file of any supported encoding (BOM, XML declaration, HTML meta charset,
    // UTF-8 detection; other charsets through the platform converter).
    bool LoadFile(const std::filesystem::path& path);
    // The same detection and conversion on bytes already in memory (e.g. an archive entry).
    bool LoadBuffer(std::string_view bytes);
    // Text that is already UTF-8 (invalid sequences are replaced by U+FFFD and reported).
    bool SetDocumentText(std::string_view utf8Text = {});
    const std::string& DocumentText() const { return m_strDocument; }

    // Markup text of the results of the last load: one empty element per result, e.g.
    // <read encoding="UTF-8" length="1234"/><lone_end_tag tagname="c" offset="17"/>.
    const std::string& XmlDiagnostics() const { return m_strDiagnostics; }
    bool IsWellFormed() const;
    std::uint32_t DocumentFlags() const { return m_nDocFlags; }
    void SetDocumentFlags(std::uint32_t flags) { m_nDocFlags = flags; }
    // Encoding found by the last LoadFile/LoadBuffer ("UTF-8", "UTF-16LE", "windows-1252", ...).
    const std::string& DetectedEncoding() const { return m_strEncoding; }

    // --- Cursor (forward-only searches). A name may be empty (any element), a plain name,
    // or a simple path: "/a/b" anchored at the document level, "//b" at any depth below
    // the search level, "b[2]" the second match, "b[@id]" / "b[@id='x']" by attribute.

    // Searches the siblings at the parent level after the current element; the found
    // element becomes current and the child position is cleared. On failure nothing moves.
    bool FindElement(std::string_view name = {});
    // Searches the children of the current element after the current child (finding the
    // first element at the parent level first when there is no current element).
    bool FindChildElement(std::string_view name = {});
    // parent := current, current := child, child := none.
    bool EnterElement();
    // child := current, current := parent, parent := parent's parent.
    bool LeaveElement();
    // Back to the document level / to before the first child of the current element.
    void ResetPos();
    void ResetChildPos() { m_iPosChild = 0; }
    void ResetMainPos()
    {
        m_iPos = 0;
        m_iPosChild = 0;
    }

    // --- Reading at the cursor. Empty when there is no such element or attribute.
    std::string ChildAttributeValue(std::string_view name) const;
    std::string ChildElementText() const;
    std::string ChildElementName() const;
    std::string AttributeValue(std::string_view name) const;  // of the current element
    std::string ElementText() const;                          // of the current element
    std::string ElementName() const;
    bool HasChildElements() const;  // the current element has child elements
    // All attributes of the current child / current element (decoded), in document order.
    std::vector<std::pair<std::string, std::string>> ChildAttributes() const;
    std::vector<std::pair<std::string, std::string>> Attributes() const;

    // --- Direct access to the index (for tools, tests and fast walkers).
    std::uint32_t ParentPosition() const { return m_iPosParent; }
    std::uint32_t CurrentPosition() const { return m_iPos; }
    std::uint32_t ChildPosition() const { return m_iPosChild; }
    std::uint32_t ElementCount() const { return static_cast<std::uint32_t>(m_aElements.size()); }
    const XmlElementEntry& Element(std::uint32_t index) const { return m_aElements[index]; }
    std::string_view ElementNameAt(std::uint32_t index) const;
    std::string ElementTextAt(std::uint32_t index) const;
    bool AttributeValueAt(std::uint32_t index, std::string_view name, std::string& value) const;
    std::vector<std::pair<std::string, std::string>> AttributesAt(std::uint32_t index) const;

    // Decodes character references (numeric and the HTML 4 named set) in text or an
    // attribute value; anything that is not a reference stays as it stands.
    static std::string DecodeReferences(std::string_view text);
    static void AppendDecoded(std::string& out, std::string_view text);

private:
    friend class XmlParser;

    bool Parse();
    bool SetDocumentTextImpl(std::string_view utf8Text);
    bool LoadBufferImpl(std::string_view bytes);
    bool FailLoad(std::string_view message);
    void AddResult(std::string_view code, std::initializer_list<std::pair<std::string_view, std::string_view>> attrs);
    void UpdateResult(std::string_view code, std::string_view attr, std::string_view value);
    bool NameMatches(std::uint32_t index, std::string_view name) const;
    std::uint32_t FindSibling(std::uint32_t parent, std::uint32_t after, std::string_view name) const;
    std::uint32_t FindPath(std::uint32_t parent, std::uint32_t after, std::string_view path) const;
    std::string FinishText(std::string text) const;

    std::string m_strDocument;
    std::string m_strDiagnostics;
    std::string m_strEncoding;
    std::vector<XmlElementEntry> m_aElements;
    std::uint32_t m_iPosParent = 0;
    std::uint32_t m_iPos = 0;
    std::uint32_t m_iPosChild = 0;
    std::uint32_t m_nDocFlags = 0;
    bool m_bDiagnosticsFull = false;
};

}  // namespace korvale
