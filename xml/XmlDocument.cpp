// CXmlDocument: loading (encoding detection), the single-pass parser that builds the flat
// element index with recovery from malformed markup, the cursor, and text/attribute reading.
#include "xml/XmlDocument.h"

#include "xml/XmlText.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <optional>
#include <system_error>
#include <unordered_map>

namespace korvale {
namespace {

using xml_detail::AppendUtf8;

// Offsets are 32-bit; longer documents are cut (and reported) rather than mis-indexed.
constexpr std::size_t kMaxDocumentBytes = std::numeric_limits<std::uint32_t>::max() - 16;
// The limit is tested before an entry is added, so the last entry may run past it but is never cut
// in half.
constexpr std::size_t kMaxDiagnosticsChars = 1000;
// Only this much of the start of a file is searched for an encoding declaration.
constexpr std::size_t kHeadBytes = 1024;

inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Bytes from 0x80 up are accepted without decoding, so a name in any script passes as a run of its
// UTF-8 bytes. The colon counts too, which makes a namespace prefix part of the name.
constexpr bool IsNameStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

constexpr bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Folds ASCII letters only. Under kXmlIgnoreCase, accented or non-Latin letters must still match
// byte for byte.
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Sizes can be compared first because ASCII folding never changes a length.
bool NamesEqual(std::string_view a, std::string_view b, bool ignoreCase)
{
    if (a.size() != b.size()) return false;
    if (!ignoreCase) return std::memcmp(a.data(), b.data(), a.size()) == 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// IsNameChar for every byte, looked up: names are scanned several times per element.
constexpr auto kNameChars = [] {
    std::array<bool, 256> table{};
    // The counter is an int: an unsigned char would wrap after 255 and never reach 256.
    for (int c = 0; c < 256; ++c) table[std::size_t(c)] = IsNameChar(static_cast<unsigned char>(c));
    return table;
}();

// Bytes of the name that starts at pos, 0 when none starts there or pos is at the end. Callers use
// the 0 to tell a tag from a "<" in running text. For "a1-b>" the result is 4.
std::size_t NameLength(std::string_view s, std::size_t pos)
{
    std::size_t i = pos;
    if (i < s.size() && IsNameStart(static_cast<unsigned char>(s[i])))
        while (++i < s.size() && kNameChars[static_cast<unsigned char>(s[i])]) {}
    return i - pos;
}

std::size_t Find(std::string_view s, std::string_view what, std::size_t from)
{
    if (from > s.size()) return std::string_view::npos;
    return s.find(what, from);
}

// What a "<" at some offset begins. Shared by the parser and by text extraction so both
// read a document the same way.
enum class Markup {
    kNotMarkup,  // the "<" begins no valid tag: it is text
    kStartTag,
    kEmptyElementTag,
    kEndTag,
    kProcessingInstruction,
    kComment,
    kCData,
    kDocumentType,
    kUnterminated,  // runs to the end of the text; nothing after it is markup
};

// The order matters: ReportError uses the value as an index into its table of result codes, so a
// new enumerator needs an entry at the same place there.
enum class MarkupError { kNone, kFirstTag, kDoctype, kExclamation, kComment, kCData, kUnterminated, kAttribute };

// Kind and error are independent. A tag with odd attributes keeps its kind and carries kAttribute
// as well, so it is reported and still indexed. For kNotMarkup, end stays 0 and must not be used
// to move on.
struct MarkupScan {
    Markup kind = Markup::kNotMarkup;
    MarkupError error = MarkupError::kNone;
    std::size_t end = 0;         // offset after the construct
    std::size_t nameLength = 0;  // tags: bytes of the name after "<" or "</"
};

// One attribute of a start tag; value is raw (not decoded).
struct RawAttribute {
    std::string_view name;
    std::string_view value;
};

// Walks the attributes of a start tag. `pos` starts after the element name. Tolerates
// unquoted values and attributes without a value (HTML habits); reports them via `lenient`.
class AttributeCursor {
public:
    // Holds a view only, and the names and values it hands out point into the same text, which
    // must outlive them.
    AttributeCursor(std::string_view s, std::size_t pos) : m_s(s), m_pos(pos) {}

    // Returns false at ">" or "/>" (m_pos on it) or at the end of the text.
    bool Next(RawAttribute& attr)
    {
        // Goes round again only after skipping something that is no attribute; every such skip
        // moves m_pos forward, so the loop ends.
        for (;;) {
            while (m_pos < m_s.size() && IsSpace(m_s[m_pos])) ++m_pos;
            if (m_pos >= m_s.size()) return false;
            char c = m_s[m_pos];
            if (c == '>') return false;
            if (c == '/') {
                // A slash ends the tag only with ">" right behind it. In a tag like "<a / b='1'>"
                // it is skipped and b is still found.
                if (m_pos + 1 < m_s.size() && m_s[m_pos + 1] == '>') return false;
                m_lenient = true;
                ++m_pos;
                continue;
            }
            std::size_t nameLen = NameLength(m_s, m_pos);
            if (nameLen == 0) {
                // A stray character where a name should be; a stray quote starts a value to skip.
                m_lenient = true;
                if (c == '"' || c == '\'') {
                    // The quoted stretch is skipped as a whole because it may hold a ">" that
                    // would otherwise end the tag too early.
                    std::size_t close = m_s.find(c, m_pos + 1);
                    if (close == std::string_view::npos) {
                        m_pos = m_s.size();
                        m_unterminated = true;
                        return false;
                    }
                    m_pos = close + 1;
                } else {
                    ++m_pos;
                }
                continue;
            }
            attr.name = m_s.substr(m_pos, nameLen);
            // The caller reuses one RawAttribute, so the value is emptied here; an attribute
            // without a value would otherwise show the one before it.
            attr.value = {};
            m_pos += nameLen;
            // Looks ahead with a separate index. When no "=" follows, m_pos still stands right
            // after the name and the next call carries on from there.
            std::size_t i = m_pos;
            while (i < m_s.size() && IsSpace(m_s[i])) ++i;
            if (i >= m_s.size() || m_s[i] != '=') {
                m_lenient = true;  // attribute without a value
                return true;
            }
            ++i;
            while (i < m_s.size() && IsSpace(m_s[i])) ++i;
            // The text stops after the "=", so the attribute is not handed out and the tag counts
            // as unterminated.
            if (i >= m_s.size()) {
                m_pos = i;
                m_unterminated = true;
                return false;
            }
            char q = m_s[i];
            if (q == '"' || q == '\'') {
                // Only the same quote character closes the value; ">", "<" and the other kind of
                // quote may stand inside it.
                const char* close = static_cast<const char*>(std::memchr(m_s.data() + i + 1, q, m_s.size() - i - 1));
                if (!close) {
                    m_pos = m_s.size();
                    m_unterminated = true;
                    return false;
                }
                std::size_t c2 = static_cast<std::size_t>(close - m_s.data());
                // For a="xy" with the a at offset 0, the quotes are at 2 and 5: the value is the 2
                // bytes from offset 3, and m_pos becomes 6.
                attr.value = m_s.substr(i + 1, c2 - i - 1);
                m_pos = c2 + 1;
                if (m_pos < m_s.size() && !IsSpace(m_s[m_pos]) && m_s[m_pos] != '>' && m_s[m_pos] != '/')
                    m_lenient = true;  // no white space before the next attribute
            } else {
                m_lenient = true;
                // An unquoted value ends at white space, ">" or "/>". A slash elsewhere belongs to
                // it, so href=x/y/> gives "x/y" and leaves the tag an empty element.
                std::size_t e = i;
                while (e < m_s.size() && !IsSpace(m_s[e]) && m_s[e] != '>' &&
                       !(m_s[e] == '/' && e + 1 < m_s.size() && m_s[e + 1] == '>'))
                    ++e;
                attr.value = m_s.substr(i, e - i);
                m_pos = e;
            }
            return true;
        }
    }

    // Once Next has returned false and Unterminated is false, this is the offset of ">" or of the
    // slash in "/>". ScanMarkup relies on that to find the end of the tag.
    std::size_t Position() const { return m_pos; }
    bool Lenient() const { return m_lenient; }
    // Reaching the end of the text counts as unterminated too, for example after a last attribute
    // with no ">" behind it.
    bool Unterminated() const { return m_unterminated || m_pos >= m_s.size(); }

private:
    std::string_view m_s;
    std::size_t m_pos;
    // Once set it stays set, so after the last Next it speaks for the whole tag.
    bool m_lenient = false;
    bool m_unterminated = false;
};

// A construct that ends with `terminator`; without one it runs to the end of the text.
MarkupScan ScanTo(std::string_view s, std::size_t from, std::string_view terminator, Markup kind, MarkupError error)
{
    MarkupScan r;
    std::size_t close = Find(s, terminator, from);
    if (close == std::string_view::npos) {
        r.kind = Markup::kUnterminated;
        r.error = error;
        r.end = s.size();
    } else {
        r.kind = kind;
        r.end = close + terminator.size();
    }
    return r;
}

// Classifies the construct whose "<" is at lt, looking only at s. Returns that set just the error
// leave the kind at kNotMarkup, and the caller then goes on one character further. An unterminated
// construct gets the end of s as its end, which stops the caller's loop. Text extraction passes a
// view that is cut at the end of the content, so the same rules apply there without reading past
// the element.
MarkupScan ScanMarkup(std::string_view s, std::size_t lt)
{
    MarkupScan r;
    const std::size_t n = s.size();
    std::size_t p = lt + 1;
    if (p >= n) {
        r.error = MarkupError::kFirstTag;
        return r;
    }
    char c = s[p];
    // The search starts after the "?", so the one in "<?>" cannot open and close the instruction
    // at once.
    if (c == '?') return ScanTo(s, p + 1, "?>", Markup::kProcessingInstruction, MarkupError::kUnterminated);
    if (c == '!') {
        std::string_view rest = s.substr(p + 1);
        // p is at the "!", so p + 3 is the first character after "<!--". The dashes of the opening
        // are therefore not taken for those of "-->".
        if (rest.substr(0, 2) == "--") return ScanTo(s, p + 3, "-->", Markup::kComment, MarkupError::kComment);
        if (rest.substr(0, 7) == "[CDATA[") return ScanTo(s, p + 8, "]]>", Markup::kCData, MarkupError::kCData);
        if (rest.substr(0, 7) == "DOCTYPE") {
            // Brackets of an internal subset, quoted literals and comments inside it may hold ">".
            int depth = 0;
            // In a declaration such as <!DOCTYPE a [<!ENTITY b ">">]> the first ">" is skipped as
            // quoted, the second stands at depth 1, and only the last one, at depth 0, ends the
            // construct.
            for (std::size_t i = p + 8; i < n; ++i) {
                char d = s[i];
                if (d == '"' || d == '\'') {
                    std::size_t close = s.find(d, i + 1);
                    if (close == std::string_view::npos) break;
                    // Stops on the closing quote; the step of the for loop then passes it.
                    i = close;
                } else if (d == '<' && s.substr(i, 4) == "<!--") {
                    std::size_t close = Find(s, "-->", i + 4);
                    if (close == std::string_view::npos) break;
                    // This is the ">" of "-->", which the loop's own step passes, so it is never
                    // seen as the end of the declaration.
                    i = close + 2;
                } else if (d == '[') {
                    ++depth;
                } else if (d == ']') {
                    // A surplus "]" must not push the depth below 0, or no later ">" would be
                    // accepted as the end.
                    if (depth > 0) --depth;
                } else if (d == '>' && depth == 0) {
                    r.kind = Markup::kDocumentType;
                    r.end = i + 1;
                    return r;
                }
            }
            r.kind = Markup::kUnterminated;
            r.error = MarkupError::kDoctype;
            r.end = n;
            return r;
        }
        // Any other "<!" form is reported and left as text. The keywords are compared exactly, so
        // a lower-case "<!doctype" ends up here as well.
        r.error = MarkupError::kExclamation;
        return r;
    }
    if (c == '/') {
        std::size_t nameLen = NameLength(s, p + 1);
        if (nameLen == 0) {
            r.error = MarkupError::kFirstTag;
            return r;
        }
        // White space between the name and ">" is allowed in an end tag and is not reported.
        std::size_t i = p + 1 + nameLen;
        while (i < n && IsSpace(s[i])) ++i;
        if (i < n && s[i] != '>') {
            // Junk after the name: keep the end tag but report it.
            const char* gt = static_cast<const char*>(std::memchr(s.data() + i, '>', n - i));
            i = gt ? static_cast<std::size_t>(gt - s.data()) : n;
            // Set before it is known whether a ">" follows; without one the next block replaces it
            // with kUnterminated.
            r.error = MarkupError::kAttribute;
        }
        if (i >= n) {
            r.kind = Markup::kUnterminated;
            r.error = MarkupError::kUnterminated;
            r.end = n;
            return r;
        }
        r.kind = Markup::kEndTag;
        r.nameLength = nameLen;
        r.end = i + 1;
        return r;
    }
    std::size_t nameLen = NameLength(s, p);
    // No name after "<", as in "a < b" or "<3": the character is reported but stays part of the
    // text.
    if (nameLen == 0) {
        r.error = MarkupError::kFirstTag;
        return r;
    }
    AttributeCursor attrs(s, p + nameLen);
    RawAttribute a;
    // The attributes themselves are not kept. The walk is needed to find the real end of the tag,
    // since a quoted value may contain ">".
    while (attrs.Next(a)) {}
    if (attrs.Unterminated()) {
        r.kind = Markup::kUnterminated;
        r.error = MarkupError::kUnterminated;
        r.end = n;
        return r;
    }
    // The cursor stands on ">" or on the slash of "/>", hence one or two more characters to the
    // end.
    std::size_t at = attrs.Position();
    r.nameLength = nameLen;
    if (s[at] == '>') {
        r.kind = Markup::kStartTag;
        r.end = at + 1;
    } else {
        r.kind = Markup::kEmptyElementTag;
        r.end = at + 2;
    }
    // Odd attributes do not cost the tag its kind: the element is indexed and the document marked
    // ill-formed.
    if (attrs.Lenient()) r.error = MarkupError::kAttribute;
    return r;
}

std::string Decimal(std::uint64_t v) { return std::to_string(v); }

// The apostrophe needs no escape because values are written in double quotes. UpdateResult depends
// on this escaping: a raw quote or ">" in a value would mislead its search for the end of a value
// or an entry.
void AppendEscaped(std::string& out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out.push_back(c);
        }
    }
}

}  // namespace

// The single pass over the text that fills the element index.
class XmlParser {
public:
    explicit XmlParser(CXmlDocument& doc)
        : m_doc(doc),
          m_s(doc.m_strDocument),
          m_elements(doc.m_aElements),
          m_ignoreCase((doc.m_nDocFlags & kXmlIgnoreCase) != 0)
    {
        m_stack.reserve(32);  // deeper documents grow it
    }

    // Jumps from one "<" to the next, lets ScanMarkup classify it, and opens or closes elements on
    // a stack. Text between tags is not recorded; ElementTextAt reads it later from the offsets.
    // Anything still open at the end is closed by UnendFrom, after which the number of top-level
    // elements is checked.
    void Run()
    {
        const std::size_t n = m_s.size();
        m_elements.clear();
        // A guess of one element per 64 bytes: 6400 bytes reserve 108 entries. Denser documents
        // simply make the vector grow.
        m_elements.reserve(n / 64 + 8);
        // Entry 0 stands for the document itself. Since no element can have index 0, a 0 in the
        // child and sibling links and in the cursor can mean "none".
        XmlElementEntry root;
        root.length = static_cast<std::uint32_t>(n);
        m_elements.push_back(root);
        m_stack.clear();
        std::size_t pos = 0;
        while (pos < n) {
            const char* lt = static_cast<const char*>(std::memchr(m_s.data() + pos, '<', n - pos));
            if (!lt) break;
            std::size_t at = static_cast<std::size_t>(lt - m_s.data());
            MarkupScan m = ScanMarkup(m_s, at);
            if (m.error != MarkupError::kNone) ReportError(m, at);
            switch (m.kind) {
                // The scan has no end offset in this case, so the next search starts right after
                // the "<". The continue applies to the while loop and skips the assignment below
                // the switch.
                case Markup::kNotMarkup: pos = at + 1; continue;
                case Markup::kStartTag:
                case Markup::kEmptyElementTag: OpenElement(at, m); break;
                case Markup::kEndTag: CloseElement(at, m); break;
                // Comments, CDATA, instructions and the document type leave no entry. An
                // unterminated construct ends at n, so the loop stops after it.
                default: break;
            }
            pos = m.end;
        }
        if (!m_stack.empty()) UnendFrom(0, n);
        if (m_elements[0].firstChild == 0) {
            m_doc.AddResult("no_root_element", {});
        } else if (m_elements[m_elements[0].firstChild].nextSibling != 0) {
            // Names the second top-level element only, however many follow. No flag is set for
            // this or for a missing root, since IsWellFormed reads both from the links.
            m_doc.AddResult("root_has_sibling",
                            {{"tagname", m_doc.ElementNameAt(m_elements[m_elements[0].firstChild].nextSibling)}});
        }
    }

private:
    // An element waiting for its end tag. It refers to the index by number because m_elements may
    // reallocate while the element is open.
    struct Open {
        std::uint32_t index;
        std::uint32_t nameOffset;
        std::uint32_t nameLength;
    };

    // Goes through a string_view because substr on the string itself would copy. The result points
    // into the document and also serves as a key of m_byName.
    std::string_view Name(const Open& o) const { return std::string_view(m_s).substr(o.nameOffset, o.nameLength); }

    // The flag is kept on the document's entry, where IsWellFormed looks for it.
    void SetIllFormed() { m_elements[0].flags |= kXmlElementIllFormed; }

    void ReportError(const MarkupScan& m, std::size_t at)
    {
        // Every reported error counts, including lenient attribute syntax in a tag that is
        // otherwise used normally.
        SetIllFormed();
        // Indexed by MarkupError. The attribute error shares its code with the first-character
        // error and is told apart by the extra type attribute.
        static constexpr std::string_view kCodes[] = {"",
                                                      "first_tag_syntax",
                                                      "doctype_tag_syntax",
                                                      "exclamation_tag_syntax",
                                                      "comment_tag_syntax",
                                                      "cdata_section_syntax",
                                                      "unterminated_tag_syntax",
                                                      "first_tag_syntax"};
        std::string offset = Decimal(at);
        if (m.error == MarkupError::kAttribute)
            m_doc.AddResult(kCodes[static_cast<int>(m.error)], {{"type", "attribute"}, {"offset", offset}});
        else
            m_doc.AddResult(kCodes[static_cast<int>(m.error)], {{"offset", offset}});
    }

    // Appends in constant time without a last-child field: the prevSibling of a first child points
    // to the last child instead. With children 4, 7 and 9, entry 4 has prevSibling 9.
    // kXmlElementFirstChild marks the entry whose back link has this meaning, so a walk backwards
    // must stop there.
    void AppendChild(std::uint32_t parent, std::uint32_t child)
    {
        XmlElementEntry& p = m_elements[parent];
        XmlElementEntry& c = m_elements[child];
        c.parent = parent;
        c.nextSibling = 0;
        if (p.firstChild == 0) {
            p.firstChild = child;
            // An only child is also the last one, so it points to itself.
            c.prevSibling = child;
            c.flags |= kXmlElementFirstChild;
        } else {
            XmlElementEntry& first = m_elements[p.firstChild];
            std::uint32_t last = first.prevSibling;
            m_elements[last].nextSibling = child;
            c.prevSibling = last;
            first.prevSibling = child;
        }
    }

    void OpenElement(std::size_t at, const MarkupScan& m)
    {
        // Indexes are 32-bit, so a tag beyond the limit gets no entry.
        if (m_elements.size() >= std::numeric_limits<std::uint32_t>::max() - 1) return;
        std::uint32_t parent = m_stack.empty() ? 0 : m_stack.back().index;
        auto index = static_cast<std::uint32_t>(m_elements.size());
        XmlElementEntry e;
        e.start = static_cast<std::uint32_t>(at);
        e.startTagLength = static_cast<std::uint32_t>(m.end - at);
        // Covers the start tag alone until CloseElement finds the end tag and extends it.
        e.length = e.startTagLength;
        e.nameLength = static_cast<std::uint32_t>(m.nameLength);
        if (m.kind == Markup::kEmptyElementTag) e.flags |= kXmlElementEmpty;
        m_elements.push_back(e);
        // Called after the entry is in the vector and given indexes, because push_back may have
        // moved all the entries.
        AppendChild(parent, index);
        // An empty element waits for no end tag and so never goes on the stack.
        if (m.kind == Markup::kStartTag) {
            Open o{index, static_cast<std::uint32_t>(at + 1), static_cast<std::uint32_t>(m.nameLength)};
            m_stack.push_back(o);
            // Once the name map exists it must mirror the stack, so each push is recorded with its
            // depth; PopStack does the reverse.
            if (m_byName) (*m_byName)[Name(o)].push_back(static_cast<std::uint32_t>(m_stack.size() - 1));
        }
    }

    // Matches an end tag to the innermost open element of that name. Elements opened inside it and
    // never closed are ended first: in "<a><b><c></a>" the end tag finds a at depth 0,
    // UnendFrom(1) deals with b and c, and both end up as children of a.
    void CloseElement(std::size_t at, const MarkupScan& m)
    {
        std::string_view name = std::string_view(m_s).substr(at + 2, m.nameLength);
        std::size_t depth = std::string_view::npos;
        // The normal, well-nested case, settled with one comparison and without the name map.
        if (!m_stack.empty() && NamesEqual(Name(m_stack.back()), name, m_ignoreCase)) {
            depth = m_stack.size() - 1;
        } else if (!m_stack.empty()) {
            depth = FindOpen(name);
        }
        // No open element has this name. The tag is reported and ignored, and the open elements
        // stay as they are.
        if (depth == std::string_view::npos) {
            SetIllFormed();
            m_doc.AddResult("lone_end_tag", {{"tagname", name}, {"offset", Decimal(at)}});
            return;
        }
        if (m_stack.size() > depth + 1) UnendFrom(depth + 1, at);
        // A copy, since PopStack destroys the stack's own. After UnendFrom the matching element is
        // on top.
        Open o = m_stack.back();
        PopStack();
        XmlElementEntry& e = m_elements[o.index];
        // For "<a>xy</a>" at offset 0 the end tag starts at 5 and ends at 9, so the length is 9
        // and the end tag length 4.
        e.length = static_cast<std::uint32_t>(m.end - e.start);
        e.endTagLength = static_cast<std::uint32_t>(m.end - at);
    }

    // Innermost open element named `name`, or npos. Mismatched end tags are rare, so the
    // name map that keeps hostile input linear is built only when the first one is seen.
    std::size_t FindOpen(std::string_view name)
    {
        if (!m_byName) {
            // Filled from the bottom of the stack upwards, so the last depth in each list is the
            // innermost element of that name.
            m_byName.emplace();
            for (std::size_t d = 0; d < m_stack.size(); ++d)
                (*m_byName)[Name(m_stack[d])].push_back(static_cast<std::uint32_t>(d));
        }
        if (m_ignoreCase) {
            // Case-folded lookups are not worth a second map: scan the stack.
            for (std::size_t d = m_stack.size(); d-- > 0;)
                if (NamesEqual(Name(m_stack[d]), name, true)) return d;
            return std::string_view::npos;
        }
        auto it = m_byName->find(name);
        // A name whose elements have all been closed keeps its key with an empty list.
        if (it == m_byName->end() || it->second.empty()) return std::string_view::npos;
        return it->second.back();
    }

    // The map has to be updated first, while the top entry can still supply its name. The top of
    // the stack is also the deepest element of that name, so its depth is the last in the list.
    void PopStack()
    {
        if (m_byName) {
            auto it = m_byName->find(Name(m_stack.back()));
            if (it != m_byName->end() && !it->second.empty()) it->second.pop_back();
        }
        m_stack.pop_back();
    }

    // Ends every element open at stack depth >= `depth` without an end tag: each keeps its
    // start tag alone and its children become its following siblings. Working outermost
    // first, every child is moved once (into the element at depth - 1, or the document), so
    // a long chain of unclosed tags costs linear time.
    void UnendFrom(std::size_t depth, std::size_t abandonedAt)
    {
        SetIllFormed();
        for (std::size_t d = depth; d < m_stack.size(); ++d) {
            // Nothing is popped until the loop is over, so this reference and the names stay
            // valid.
            const Open& o = m_stack[d];
            XmlElementEntry& e = m_elements[o.index];
            e.flags |= kXmlElementNotEnded;
            e.length = e.startTagLength;
            // Together with the flag this marks the element as having no content of its own;
            // ElementTextAt returns an empty text for it.
            e.endTagLength = 0;
            m_doc.AddResult("unended_start_tag",
                            {{"tagname", Name(o)}, {"offset", Decimal(e.start)}, {"offset2", Decimal(abandonedAt)}});
            std::uint32_t first = e.firstChild;
            if (first == 0) continue;
            // e is the last child of its parent (it was open), so its children go right after it.
            std::uint32_t parent = e.parent;
            // The back link of the first child gives the last one. It must be read before that
            // link is overwritten below.
            std::uint32_t last = m_elements[first].prevSibling;
            e.firstChild = 0;
            e.nextSibling = first;
            m_elements[first].flags &= ~kXmlElementFirstChild;
            // The former first child now follows e, so its back link becomes an ordinary one and
            // the first-child flag has to go.
            m_elements[first].prevSibling = o.index;
            for (std::uint32_t c = first; c != 0; c = m_elements[c].nextSibling) m_elements[c].parent = parent;
            // The moved children end the parent's list, so the first child's link to the last must
            // follow. For "<a><b><c></a>" with entries 1, 2 and 3, entry 3 moves from b to a and
            // entry 2 gets prevSibling 3. The next open element is again the last child of its
            // parent, as the next round requires.
            m_elements[m_elements[parent].firstChild].prevSibling = last;
        }
        while (m_stack.size() > depth) PopStack();
    }

    CXmlDocument& m_doc;
    // Must not change during the pass: the keys of m_byName are views into it.
    const std::string& m_s;
    std::vector<XmlElementEntry>& m_elements;
    bool m_ignoreCase;
    std::vector<Open> m_stack;
    std::optional<std::unordered_map<std::string_view, std::vector<std::uint32_t>>> m_byName;
};

// Parsing the empty text creates entry 0, so m_aElements[0] can be read even before anything is
// loaded.
CXmlDocument::CXmlDocument() { Parse(); }

// Rebuilds the index from m_strDocument. The cursor is reset first because its numbers refer to
// the old index. Diagnostics are not cleared here, so what a loader noted about encoding or length
// stays ahead of the parser's results.
bool CXmlDocument::Parse()
{
    m_iPosParent = m_iPos = m_iPosChild = 0;
    XmlParser(*this).Run();
    return IsWellFormed();
}

// True when no markup error was flagged and there is exactly one top-level element.
bool CXmlDocument::IsWellFormed() const
{
    const XmlElementEntry& root = m_aElements[0];
    return (root.flags & kXmlElementIllFormed) == 0 && root.firstChild != 0 &&
           m_aElements[root.firstChild].nextSibling == 0;
}

// Appends one result as a small empty element, for example <lone_end_tag tagname="b"
// offset="12"/>. Once the size limit is reached all further results are dropped, while the
// ill-formed flag is kept separately and is still set.
void CXmlDocument::AddResult(std::string_view code,
                             std::initializer_list<std::pair<std::string_view, std::string_view>> attrs)
{
    if (m_bDiagnosticsFull) return;
    if (m_strDiagnostics.size() >= kMaxDiagnosticsChars) {
        m_bDiagnosticsFull = true;
        return;
    }
    m_strDiagnostics += '<';
    m_strDiagnostics += code;
    for (const auto& [name, value] : attrs) {
        m_strDiagnostics += ' ';
        m_strDiagnostics += name;
        m_strDiagnostics += "=\"";
        AppendEscaped(m_strDiagnostics, value);
        m_strDiagnostics += '"';
    }
    m_strDiagnostics += "/>";
}

void CXmlDocument::UpdateResult(std::string_view code, std::string_view attr, std::string_view value)
{
    // Rewrites attr="..." of the first <code .../> result in place.
    std::string open = "<" + std::string(code) + ' ';
    // The search text ends in a space, so a longer code with the same beginning does not match,
    // nor does an entry without attributes.
    std::size_t at = m_strDiagnostics.find(open);
    if (at == std::string::npos) return;
    std::size_t end = m_strDiagnostics.find("/>", at);
    std::string key = ' ' + std::string(attr) + "=\"";
    std::size_t k = m_strDiagnostics.find(key, at);
    std::string escaped;
    AppendEscaped(escaped, value);
    // The key may have been found in a later entry; only one before this entry's end belongs to
    // it.
    if (k != std::string::npos && k < end) {
        std::size_t vs = k + key.size();
        std::size_t ve = m_strDiagnostics.find('"', vs);
        m_strDiagnostics.replace(vs, ve - vs, escaped);
    } else {
        m_strDiagnostics.insert(end, key + escaped + '"');
    }
}

// Running out of memory becomes a failed load with a diagnostic instead of an exception to the
// caller.
bool CXmlDocument::SetDocumentText(std::string_view utf8Text)
{
    try {
        return SetDocumentTextImpl(utf8Text);
    } catch (const std::bad_alloc&) {
        return FailLoad("out of memory");
    }
}

bool CXmlDocument::LoadBuffer(std::string_view bytes)
{
    try {
        return LoadBufferImpl(bytes);
    } catch (const std::bad_alloc&) {
        return FailLoad("out of memory");
    }
}

// Leaves an empty but usable document whose only diagnostic is the message. The old buffers are
// released before Parse because the failure may be a lack of memory and Parse allocates again.
bool CXmlDocument::FailLoad(std::string_view message)
{
    m_strDocument.clear();
    m_strDocument.shrink_to_fit();
    m_strEncoding.clear();
    m_aElements.clear();
    m_aElements.shrink_to_fit();
    Parse();
    // Must come after Parse, which has just reported the missing root of the empty text; only the
    // file error is to remain.
    m_strDiagnostics.clear();
    m_bDiagnosticsFull = false;
    AddResult("file_error", {{"msg", message}});
    return false;
}

// The argument must not be a view into this document's own text, which is emptied before the
// argument is read.
bool CXmlDocument::SetDocumentTextImpl(std::string_view utf8Text)
{
    m_strDiagnostics.clear();
    m_bDiagnosticsFull = false;
    m_strDocument.clear();
    if (utf8Text.size() > kMaxDocumentBytes) {
        AddResult("truncation_error", {{"length", Decimal(utf8Text.size())}});
        utf8Text = utf8Text.substr(0, kMaxDocumentBytes);
    }
    if (xml_detail::IsValidUtf8(utf8Text)) {
        m_strDocument.assign(utf8Text);
    } else {
        m_strDocument.reserve(utf8Text.size() + 16);
        std::size_t losses = xml_detail::AppendRepairedUtf8(m_strDocument, utf8Text);
        AddResult("conversion_loss", {{"encoding", "UTF-8"}, {"count", Decimal(losses)}});
    }
    // The limit is applied again because the repair may have changed the length.
    if (m_strDocument.size() > kMaxDocumentBytes) m_strDocument.resize(kMaxDocumentBytes);
    return Parse();
}

// Settles the encoding in a fixed order: byte order mark, UTF-16 recognised without a mark,
// declaration near the start, and last a test for valid UTF-8. The text is then converted to
// UTF-8, cut to the size limit and parsed. Each step leaves a diagnostic, so the results read as a
// log of the load.
bool CXmlDocument::LoadBufferImpl(std::string_view bytes)
{
    using namespace xml_detail;
    m_strDiagnostics.clear();
    m_bDiagnosticsFull = false;
    m_strDocument.clear();
    m_strEncoding.clear();
    // Clears only the flags that describe the last loaded file; reading options such as
    // kXmlIgnoreCase stay in force.
    m_nDocFlags &= ~(kXmlUtf16LeFile | kXmlUtf16BeFile | kXmlUtf8Bom);
    if (bytes.size() > kMaxDocumentBytes) {
        AddResult("truncation_error", {{"length", Decimal(bytes.size())}});
        bytes = bytes.substr(0, kMaxDocumentBytes);
    }

    std::size_t markLength = 0;
    ByteOrderMark bom = DetectByteOrderMark(bytes, markLength);
    if (bom == ByteOrderMark::kNone) bom = DetectUnmarkedUtf16(bytes);
    if (bom == ByteOrderMark::kUtf8) {
        m_strEncoding = "UTF-8";
        m_nDocFlags |= kXmlUtf8Bom;
    } else if (bom == ByteOrderMark::kUtf16Le) {
        m_strEncoding = "UTF-16LE";
        m_nDocFlags |= kXmlUtf16LeFile;
    } else if (bom == ByteOrderMark::kUtf16Be) {
        m_strEncoding = "UTF-16BE";
        m_nDocFlags |= kXmlUtf16BeFile;
    }
    if (markLength) AddResult("bom", {{"encoding", m_strEncoding}});
    bytes.remove_prefix(markLength);

    std::size_t nulls = 0, losses = 0;
    if (bom == ByteOrderMark::kUtf16Le || bom == ByteOrderMark::kUtf16Be) {
        // The length is given in 16-bit units here, in bytes for the other encodings.
        AddResult("read", {{"encoding", m_strEncoding}, {"length", Decimal(bytes.size() / 2)}});
        if (bom == ByteOrderMark::kUtf16Be) AddResult("endian_swap", {});
        losses = AppendUtf16AsUtf8(m_strDocument, bytes, bom == ByteOrderMark::kUtf16Be, nulls);
        if (nulls) AddResult("nulls_removed", {{"count", Decimal(nulls)}});
    } else {
        if (m_strEncoding.empty()) {
            m_strEncoding = FindDeclaredEncoding(bytes.substr(0, kHeadBytes));
            // Without a declaration, text that begins with "<" is taken as XML, whose default is
            // UTF-8. Invalid bytes in it are then repaired instead of leading to the detection
            // below.
            if (m_strEncoding.empty() && !bytes.empty() && bytes[0] == '<') m_strEncoding = "UTF-8";
        }
        AddResult("read", {{"encoding", m_strEncoding}, {"length", Decimal(bytes.size())}});
        // Zero bytes are dropped before anything else reads the text.
        std::string withoutNulls;
        // The copy is made only when there is a zero byte to remove.
        if (std::memchr(bytes.data(), 0, bytes.size())) {
            withoutNulls.reserve(bytes.size());
            for (char c : bytes) {
                if (c)
                    withoutNulls.push_back(c);
                else
                    ++nulls;
            }
            // From here on bytes points into withoutNulls, which is declared outside this block so
            // that it lives until the conversion is done.
            bytes = withoutNulls;
            AddResult("nulls_removed", {{"count", Decimal(nulls)}});
        }
        if (m_strEncoding.empty()) {
            bool utf8 = IsValidUtf8(bytes);
            if (utf8) {
                m_strEncoding = "UTF-8";
                // The "read" result was written before the encoding was known, so its attribute is
                // filled in afterwards.
                UpdateResult("read", "encoding", m_strEncoding);
            }
            AddResult("utf8_detection", {{"encoding", utf8 ? "UTF-8" : "windows-1252"}});
        }
        CharsetKind kind = ClassifyCharset(m_strEncoding);
        // The declaration was found by reading single bytes, so the text cannot really be stored
        // in 16-bit units, whatever it says.
        if (kind == CharsetKind::kUtf16) kind = CharsetKind::kUtf8;  // declared, but stored as bytes
        bool converted = true;
        switch (kind) {
            case CharsetKind::kUtf8:
                if (IsValidUtf8(bytes)) {
                    m_strDocument.assign(bytes);
                    // The text is taken over unchanged, so no "converted_to" result is due.
                    converted = false;
                } else {
                    m_strDocument.reserve(bytes.size() + 16);
                    losses = AppendRepairedUtf8(m_strDocument, bytes);
                }
                break;
            case CharsetKind::kLatin1: AppendLatin1AsUtf8(m_strDocument, bytes); break;
            case CharsetKind::kOther:
                // A false return comes before anything is appended, in the iconv form and in the
                // Windows form alike, so the fallback below starts with an empty document.
                if (AppendCharsetAsUtf8(m_strDocument, bytes, m_strEncoding, losses)) break;
                AddResult("converted_to", {{"encoding", "windows-1252"}, {"msg", "unknown charset " + m_strEncoding}});
                // This case has to stay directly above the windows-1252 one, which does the
                // conversion for unknown charsets.
                [[fallthrough]];
            case CharsetKind::kWindows1252: AppendWindows1252AsUtf8(m_strDocument, bytes); break;
            // Not reached, since kUtf16 was replaced above; it keeps the switch complete.
            case CharsetKind::kUtf16: break;
        }
        if (converted) AddResult("converted_to", {{"encoding", "UTF-8"}, {"length", Decimal(m_strDocument.size())}});
    }
    if (losses) AddResult("conversion_loss", {{"count", Decimal(losses)}});
    // Checked a second time because conversion can lengthen the text: the euro sign is one byte in
    // windows-1252 and three in UTF-8.
    if (m_strDocument.size() > kMaxDocumentBytes) {
        AddResult("truncation_error", {{"length", Decimal(m_strDocument.size())}});
        // Cut at a character boundary so the text stays valid UTF-8.
        std::size_t cut = kMaxDocumentBytes;
        while (cut > 0 && (static_cast<unsigned char>(m_strDocument[cut]) & 0xC0) == 0x80) --cut;
        // The loop has stepped back over continuation bytes to the first byte of a character. That
        // byte is cut off too, so no partial character remains.
        m_strDocument.resize(cut);
    }
    return Parse();
}

// Each way of failing only fills in the error text, and FailLoad is called in one place after the
// try block. Diagnostics explain a false return: either a file error or the parser's findings.
bool CXmlDocument::LoadFile(const std::filesystem::path& path)
{
    std::string bytes;
    std::string error;
    try {
        std::error_code ec;
        auto status = std::filesystem::status(path, ec);
        if (ec) {
            error = ec.message();
        } else if (!std::filesystem::is_regular_file(status)) {
            // Directories, devices and pipes are refused before they are opened.
            error = "not a regular file";
        } else {
            // Opening a stream need not set errno, so an old value must not be taken for the
            // reason.
            errno = 0;
            std::ifstream in(path, std::ios::binary);
            if (!in) {
                error = errno ? std::strerror(errno) : "cannot open file";
            } else {
                // Read to the end rather than trusting a size taken beforehand.
                char block[65536];
                // The last read usually comes up short and fails, but its bytes still count. A
                // file of 70000 bytes gives one full block of 65536 and then a failed read with
                // 4464 bytes, which gcount reports.
                while (in.read(block, sizeof block) || in.gcount() > 0)
                    bytes.append(block, static_cast<std::size_t>(in.gcount()));
                // The fail state is normal at the end of a file; only badbit means that reading
                // itself went wrong.
                if (in.bad()) error = "read error";
            }
        }
    } catch (const std::exception& e) {  // e.g. a file too large for memory
        error = e.what();
    }
    if (!error.empty()) return FailLoad(error);
    // The return value can be ignored: a load that failed inside leaves no root element, so
    // IsWellFormed is false then as well.
    LoadBuffer(bytes);
    return IsWellFormed();
}

// ---------------------------------------------------------------------------------------
// Cursor and reading

std::string_view CXmlDocument::ElementNameAt(std::uint32_t index) const
{
    // Entry 0 is the document and has no name. The same test lets callers pass an unset cursor
    // position.
    if (index == 0 || index >= m_aElements.size()) return {};
    const XmlElementEntry& e = m_aElements[index];
    return std::string_view(m_strDocument).substr(e.start + 1, e.nameLength);
}

// An empty name matches every element. "Next element of any name" and the "*" of a path both rest
// on this.
bool CXmlDocument::NameMatches(std::uint32_t index, std::string_view name) const
{
    return name.empty() || NamesEqual(ElementNameAt(index), name, (m_nDocFlags & kXmlIgnoreCase) != 0);
}

// Starts at the first child of parent when after is 0, otherwise just behind after, in which case
// parent is not consulted. Passing back the last result walks through all the matches; 0 means
// there are no more.
std::uint32_t CXmlDocument::FindSibling(std::uint32_t parent, std::uint32_t after, std::string_view name) const
{
    std::uint32_t i = after ? m_aElements[after].nextSibling : m_aElements[parent].firstChild;
    for (; i != 0; i = m_aElements[i].nextSibling)
        if (NameMatches(i, name)) return i;
    return 0;
}

namespace {

// Neither character can occur in an element name, so a plain name is never mistaken for a path.
bool IsPath(std::string_view name) { return name.find_first_of("/[") != std::string_view::npos; }

// The views point into the path given to ParsePath and are valid only as long as it is. An empty
// name stands for any element.
struct PathStep {
    bool descendant = false;
    std::string_view name;
    std::size_t position = 0;    // [n]; 0: any
    std::string_view attrName;   // [@name]
    std::string_view attrValue;  // [@name='value']
    bool hasAttrValue = false;
};

// Splits "a/b[2]//c[@id='x']" into steps; false on syntax it does not know.
bool ParsePath(std::string_view path, std::vector<PathStep>& steps, bool& anchored)
{
    anchored = false;
    // One leading slash ties the path to the document. Two do not: "//b" searches below the
    // element the search starts from.
    if (path.substr(0, 1) == "/" && path.substr(0, 2) != "//") {
        anchored = true;
        path.remove_prefix(1);
    }
    while (!path.empty()) {
        PathStep step;
        if (path.substr(0, 2) == "//") {
            step.descendant = true;
            path.remove_prefix(2);
        } else if (path[0] == '/') {
            path.remove_prefix(1);
        }
        // Finds the slash that ends this step. Slashes in quotes are passed over, so
        // a[@href='x/y'] stays one step.
        std::size_t end = 0;
        char quote = 0;
        for (; end < path.size(); ++end) {
            char c = path[end];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '/') {
                break;
            }
        }
        std::string_view part = path.substr(0, end);
        path.remove_prefix(end);
        std::size_t br = part.find('[');
        step.name = part.substr(0, br);
        if (step.name == "*") step.name = {};
        if (br != std::string_view::npos) {
            if (part.back() != ']') return false;
            // For "b[2]" the bracket is at 1 and the size is 4, so one character from offset 2 is
            // taken: "2".
            std::string_view pred = part.substr(br + 1, part.size() - br - 2);
            if (!pred.empty() && pred[0] == '@') {
                std::size_t eq = pred.find('=');
                // The length leaves out the "@": with "@id='x'" the "=" is at 3 and the name is
                // the 2 characters from offset 1.
                step.attrName = pred.substr(1, eq == std::string_view::npos ? std::string_view::npos : eq - 1);
                if (eq != std::string_view::npos) {
                    std::string_view v = pred.substr(eq + 1);
                    // The size test keeps a single quote character from passing as both the
                    // opening and the closing one.
                    if (v.size() < 2 || (v[0] != '\'' && v[0] != '"') || v.back() != v[0]) return false;
                    step.attrValue = v.substr(1, v.size() - 2);
                    step.hasAttrValue = true;
                }
            } else {
                // Nine digits at most keep the number, up to 999999999, within 32 bits.
                if (pred.empty() || pred.size() > 9) return false;
                for (char c : pred) {
                    if (c < '0' || c > '9') return false;
                    step.position = step.position * 10 + static_cast<std::size_t>(c - '0');
                }
                // Positions count from 1; 0 is the internal mark for "no position given" and would
                // match everything.
                if (step.position == 0) return false;
            }
        }
        // An empty part, as behind the slash of "a/", adds no step. After "//" it is kept and
        // means any descendant.
        if (step.name.empty() && !step.descendant && step.attrName.empty() && step.position == 0 &&
            br == std::string_view::npos && part.empty())
            continue;
        steps.push_back(step);
    }
    // A path without steps, such as "/" alone, is refused, so FindPath may rely on steps[0].
    return !steps.empty();
}

}  // namespace

// Index of the first element that fits the whole path, or 0. With after set, the first step
// resumes behind that element, which is how repeated calls reach the next match.
std::uint32_t CXmlDocument::FindPath(std::uint32_t parent, std::uint32_t after, std::string_view path) const
{
    std::vector<PathStep> steps;
    bool anchored = false;
    if (!ParsePath(path, steps, anchored)) return 0;
    if (anchored) {
        // An anchored path starts from the document and forgets where the last search stopped, so
        // repeating it finds the same element again.
        parent = 0;
        after = 0;
    }
    auto matches = [&](std::uint32_t i, const PathStep& st) {
        if (!NameMatches(i, st.name)) return false;
        if (st.attrName.empty()) return true;
        std::string v;
        if (!AttributeValueAt(i, st.attrName, v)) return false;
        // Values in the document are compared decoded, so references in the path's value are
        // decoded too. Without a value it is enough that the attribute exists.
        return !st.hasAttrValue || v == CXmlDocument::DecodeReferences(st.attrValue);
    };
    // Depth-first over the steps with an explicit stack; candidates are tried in document order.
    struct Frame {
        std::uint32_t context;
        std::uint32_t next;        // next candidate to examine
        std::uint32_t subtreeEnd;  // for descendant steps: stop when leaving the context
        std::size_t step;
        // Matches met so far in this context, for [n]. Each frame counts for itself, so "a/b[2]"
        // means the second b within one a, not the second overall.
        std::size_t seen;
    };
    // Used for the first step only; the frames of later steps begin at the first child of the
    // element just matched.
    auto firstCandidate = [&](std::uint32_t context, std::uint32_t afterNode, const PathStep& st) -> std::uint32_t {
        if (afterNode) {
            if (!st.descendant) return m_aElements[afterNode].nextSibling;
            // Next element after the subtree of afterNode, staying inside context.
            for (std::uint32_t a = afterNode; a != context && a != 0; a = m_aElements[a].parent)
                if (m_aElements[a].nextSibling) return m_aElements[a].nextSibling;
            return 0;
        }
        return m_aElements[context].firstChild;
    };
    // For a descendant step this is document order: first child, else next sibling, else the next
    // sibling of the nearest ancestor that has one. Climbing stops at the context, so the search
    // never leaves its subtree.
    auto advance = [&](std::uint32_t context, std::uint32_t i, const PathStep& st) -> std::uint32_t {
        if (!st.descendant) return m_aElements[i].nextSibling;
        if (m_aElements[i].firstChild) return m_aElements[i].firstChild;
        for (std::uint32_t a = i; a != context && a != 0; a = m_aElements[a].parent)
            if (m_aElements[a].nextSibling) return m_aElements[a].nextSibling;
        return 0;
    };
    std::vector<Frame> stack;
    stack.push_back({parent, firstCandidate(parent, after, steps[0]), 0, 0, 0});
    while (!stack.empty()) {
        Frame& f = stack.back();
        const PathStep& st = steps[f.step];
        std::uint32_t i = f.next;
        if (i == 0) {
            stack.pop_back();
            continue;
        }
        // The frame is moved on before the candidate is judged, so it is ready to continue if the
        // deeper steps fail. It also has to happen before the push below, which may reallocate the
        // stack and invalidate f.
        f.next = advance(f.context, i, st);
        if (!matches(i, st)) continue;
        ++f.seen;
        if (st.position && f.seen != st.position) continue;
        if (st.position) f.next = 0;  // only the n-th counts
        if (f.step + 1 == steps.size()) return i;
        // Tries the next step inside this match. For "a/b[2]" with one b in the first a and two in
        // the second, the first frame runs out and is popped, and the search goes on with the
        // second a.
        stack.push_back({i, m_aElements[i].firstChild, 0, f.step + 1, 0});
    }
    return 0;
}

// Moves to the next match after the current element, or to the first one when there is none. On
// failure the cursor stays where it was, so a loop over this call ends on its last match.
bool CXmlDocument::FindElement(std::string_view name)
{
    std::uint32_t found;
    if (IsPath(name)) {
        found = FindPath(m_iPosParent, m_iPos, name);
        if (!found) return false;
        // A path can end on another level, so the parent is taken from the element found. A plain
        // name stays among the siblings and needs no change.
        m_iPosParent = m_aElements[found].parent;
    } else {
        found = FindSibling(m_iPosParent, m_iPos, name);
        if (!found) return false;
    }
    m_iPos = found;
    m_iPosChild = 0;
    return true;
}

// Searches the children of the current element, behind the current child. With no current element
// it first moves to the next one at this level, and that move remains even when no child is found.
bool CXmlDocument::FindChildElement(std::string_view name)
{
    if (m_iPos == 0 && !FindElement()) return false;
    std::uint32_t found;
    if (IsPath(name)) {
        found = FindPath(m_iPos, m_iPosChild, name);
        if (!found) return false;
        std::uint32_t parentOfFound = m_aElements[found].parent;
        // A path may lead deeper than one level. The main position then moves to the parent of the
        // match, which keeps m_iPosChild a direct child of m_iPos.
        if (parentOfFound != m_iPos) {
            m_iPos = parentOfFound;
            m_iPosParent = m_aElements[parentOfFound].parent;
        }
    } else {
        found = FindSibling(m_iPos, m_iPosChild, name);
        if (!found) return false;
    }
    m_iPosChild = found;
    return true;
}

// Shifts the cursor one level down: parent 0, element 1, child 2 become 1, 2, 0. With no current
// child the position becomes 0, so the next FindElement returns the first child. Fails only
// without a current element.
bool CXmlDocument::EnterElement()
{
    if (m_iPos == 0) return false;
    m_iPosParent = m_iPos;
    m_iPos = m_iPosChild;
    m_iPosChild = 0;
    return true;
}

// Undoes EnterElement: 1, 2, 0 become 0, 1, 2. The element just left becomes the current child, so
// the next FindChildElement continues behind it.
bool CXmlDocument::LeaveElement()
{
    if (m_iPosParent == 0) return false;
    m_iPosChild = m_iPos;
    m_iPos = m_iPosParent;
    m_iPosParent = m_aElements[m_iPosParent].parent;
    return true;
}

void CXmlDocument::ResetPos() { m_iPosParent = m_iPos = m_iPosChild = 0; }

// Attributes are not in the index, so each call reads the start tag again. The first attribute of
// that name wins, and value is left untouched when there is none.
bool CXmlDocument::AttributeValueAt(std::uint32_t index, std::string_view name, std::string& value) const
{
    if (index == 0 || index >= m_aElements.size()) return false;
    const XmlElementEntry& e = m_aElements[index];
    std::string_view tag = std::string_view(m_strDocument).substr(e.start, e.startTagLength);
    // Offsets are relative to the tag here: one for the "<" plus the name.
    AttributeCursor cursor(tag, 1 + e.nameLength);
    RawAttribute a;
    bool ignoreCase = (m_nDocFlags & kXmlIgnoreCase) != 0;
    while (cursor.Next(a)) {
        if (NamesEqual(a.name, name, ignoreCase)) {
            value.clear();
            AppendDecoded(value, a.value);
            return true;
        }
    }
    return false;
}

// All attributes in the order of the tag, values decoded. Repeated names are kept, unlike in
// AttributeValueAt.
std::vector<std::pair<std::string, std::string>> CXmlDocument::AttributesAt(std::uint32_t index) const
{
    std::vector<std::pair<std::string, std::string>> out;
    if (index == 0 || index >= m_aElements.size()) return out;
    const XmlElementEntry& e = m_aElements[index];
    std::string_view tag = std::string_view(m_strDocument).substr(e.start, e.startTagLength);
    AttributeCursor cursor(tag, 1 + e.nameLength);
    RawAttribute a;
    while (cursor.Next(a)) out.emplace_back(std::string(a.name), DecodeReferences(a.value));
    return out;
}

// Text of an element without children. Text mixed with child elements is not returned, and empty
// or unended elements have none.
std::string CXmlDocument::ElementTextAt(std::uint32_t index) const
{
    if (index == 0 || index >= m_aElements.size()) return {};
    const XmlElementEntry& e = m_aElements[index];
    if (e.firstChild != 0 || e.endTagLength == 0) return {};
    // For "<a>xy</a>" at offset 0 the content runs from 3 to 9 - 4 = 5.
    std::size_t begin = e.start + e.startTagLength;
    std::size_t end = e.start + e.length - e.endTagLength;
    // The view ends with the content, so no construct inside can be read past it.
    std::string_view s = std::string_view(m_strDocument).substr(0, end);
    std::string out;
    // Most direct case: no markup inside, so the content is decoded in one go. White space alone
    // is kept here, unless FinishText trims it.
    if (!std::memchr(s.data() + begin, '<', end - begin)) {
        out.reserve(end - begin);
        AppendDecoded(out, s.substr(begin));
        return FinishText(std::move(out));
    }
    // Text runs are decoded, CDATA is taken as it stands, everything else contributes nothing.
    std::size_t runStart = begin, pos = begin;
    // Runs of white space only are dropped once the content holds other constructs, so a CDATA
    // section set on a line of its own gives just its text.
    auto flushRun = [&](std::size_t runEnd) {
        std::string_view run = s.substr(runStart, runEnd - runStart);
        bool blank = std::all_of(run.begin(), run.end(), IsSpace);
        if (!blank) AppendDecoded(out, run);
    };
    while (pos < end) {
        const char* lt = static_cast<const char*>(std::memchr(s.data() + pos, '<', end - pos));
        if (!lt) break;
        std::size_t at = static_cast<std::size_t>(lt - s.data());
        MarkupScan m = ScanMarkup(s, at);
        if (m.kind == Markup::kNotMarkup) {
            pos = at + 1;  // a stray "<" is part of the text run
            continue;
        }
        flushRun(at);
        // Nine characters open the section and three close it: <![CDATA[x]]> is 13 long, which
        // leaves 1.
        if (m.kind == Markup::kCData) out.append(s.substr(at + 9, m.end - at - 12));
        pos = runStart = m.end;
    }
    flushRun(end);
    return FinishText(std::move(out));
}

// Collapsing includes trimming. With it "  a \n b " becomes "a b"; with trimming alone the inner
// white space stays as it is.
std::string CXmlDocument::FinishText(std::string text) const
{
    if (!(m_nDocFlags & (kXmlTrimWhitespace | kXmlCollapseWhitespace))) return text;
    std::size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    if (!(m_nDocFlags & kXmlCollapseWhitespace)) return text.substr(b, e - b);
    std::string out;
    out.reserve(e - b);
    for (std::size_t i = b; i < e; ++i) {
        if (IsSpace(text[i])) {
            // The last character tells whether this run already gave its space, whatever mix of
            // tabs and line breaks it holds.
            if (!out.empty() && out.back() == ' ') continue;
            out.push_back(' ');
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// A missing attribute and an empty one both give an empty string; ChildAttributes tells them
// apart.
std::string CXmlDocument::ChildAttributeValue(std::string_view name) const
{
    std::string v;
    AttributeValueAt(m_iPosChild, name, v);
    return v;
}

std::string CXmlDocument::AttributeValue(std::string_view name) const
{
    std::string v;
    AttributeValueAt(m_iPos, name, v);
    return v;
}

std::string CXmlDocument::ChildElementText() const { return ElementTextAt(m_iPosChild); }
std::string CXmlDocument::ElementText() const { return ElementTextAt(m_iPos); }
std::string CXmlDocument::ChildElementName() const { return std::string(ElementNameAt(m_iPosChild)); }
std::string CXmlDocument::ElementName() const { return std::string(ElementNameAt(m_iPos)); }
// The test for 0 is needed because entry 0 has the root element as its child and would answer true
// without a current element.
bool CXmlDocument::HasChildElements() const { return m_iPos != 0 && m_aElements[m_iPos].firstChild != 0; }

std::vector<std::pair<std::string, std::string>> CXmlDocument::ChildAttributes() const
{
    return AttributesAt(m_iPosChild);
}
std::vector<std::pair<std::string, std::string>> CXmlDocument::Attributes() const { return AttributesAt(m_iPos); }

}  // namespace korvale
