// The HTML sanitiser: a tokenizer that re-emits allowed tags and attributes, after the rules of
// the HTML tokenizer for tags, attributes, comments and raw-text elements.
#include "writers/HtmlSanitizer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace korvale {
namespace {

bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

template <std::size_t N>
bool OneOf(std::string_view name, const std::string_view (&names)[N])
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Elements kept with their tags.
constexpr std::string_view kAllowedElements[] = {
    "a",       "abbr",       "acronym", "address", "area",    "article", "aside", "b",          "bdi",      "bdo",
    "big",     "blockquote", "br",      "caption", "center",  "cite",    "code",  "col",        "colgroup", "dd",
    "del",     "details",    "dfn",     "div",     "dl",      "dt",      "em",    "figcaption", "figure",   "font",
    "footer",  "h1",         "h2",      "h3",      "h4",      "h5",      "h6",    "header",     "hr",       "i",
    "img",     "ins",        "kbd",     "li",      "main",    "map",     "mark",  "nav",        "ol",       "p",
    "pre",     "q",          "s",       "samp",    "section", "small",   "span",  "strike",     "strong",   "sub",
    "summary", "sup",        "table",   "tbody",   "td",      "tfoot",   "th",    "thead",      "tr",       "tt",
    "u",       "ul",         "var",     "wbr",     "label",
};

// Elements whose content is raw text up to their end tag: dropped with it. (style is kept when
// its text is harmless, see below.)
constexpr std::string_view kRawTextDropped[] = {
    "script", "iframe", "noembed", "noframes", "noscript", "xmp", "textarea", "title", "plaintext", "style",
};

// Elements dropped with everything inside them (their content is markup).
constexpr std::string_view kContainersDropped[] = {
    "object", "applet", "svg", "math", "template", "frameset", "select", "video", "audio",
};

// Attributes kept (URL attributes are checked further).
constexpr std::string_view kAllowedAttributes[] = {
    "abbr",   "align",    "alt",    "axis",    "background", "bgcolor", "border",  "cellpadding", "cellspacing",
    "char",   "charoff",  "cite",   "class",   "clear",      "color",   "cols",    "colspan",     "compact",
    "coords", "datetime", "dir",    "face",    "frame",      "headers", "height",  "href",        "hspace",
    "id",     "lang",     "name",   "noshade", "nowrap",     "rows",    "rowspan", "rules",       "scope",
    "shape",  "size",     "span",   "src",     "start",      "style",   "summary", "title",       "type",
    "valign", "value",    "vspace", "width",   "open",
};

constexpr std::string_view kUrlAttributes[] = {"href", "src", "background", "cite"};

// Decodes the character references a browser would decode in an attribute value: numeric ones
// and the few named ones that can spell a scheme ("&colon;", "&Tab;", "&NewLine;", ...).
std::string DecodeReferences(std::string_view text)
{
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"colon", ':'}, {"tab", '\t'}, {"newline", '\n'}, {"amp", '&'}, {"lt", '<'},
        {"gt", '>'},    {"quot", '"'}, {"apos", '\''},    {"sol", '/'},
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        std::size_t j = i + 1;
        if (j < text.size() && text[j] == '#') {
            ++j;
            const bool hex = j < text.size() && (text[j] == 'x' || text[j] == 'X');
            if (hex) ++j;
            std::uint32_t value = 0;
            const std::size_t digits = j;
            while (j < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[j])) != 0
                                           : std::isdigit(static_cast<unsigned char>(text[j])) != 0)) {
                if (value < 0x110000)
                    value =
                        value * (hex ? 16 : 10) +
                        static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(text[j]))
                                                       ? text[j] - '0'
                                                       : std::tolower(static_cast<unsigned char>(text[j])) - 'a' + 10);
                ++j;
            }
            if (j == digits) {
                out += '&';
                continue;
            }
            if (j < text.size() && text[j] == ';') ++j;
            // Only ASCII matters for the checks; anything else stands as a placeholder.
            out += value > 0 && value < 0x80 ? static_cast<char>(value) : '?';
            i = j - 1;
            continue;
        }
        std::size_t end = j;
        while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end])) != 0) ++end;
        const std::string name = Lower(text.substr(j, end - j));
        const auto it =
            std::find_if(std::begin(kNamed), std::end(kNamed), [&](const auto& n) { return n.first == name; });
        if (it == std::end(kNamed)) {
            out += '&';
            continue;
        }
        out += it->second;
        i = (end < text.size() && text[end] == ';') ? end : end - 1;
    }
    return out;
}

// Whether a URL may stay: no scheme (relative, fragment), or one of the safe ones. Browsers
// ignore tabs and line breaks inside a URL and leading controls and spaces, so they are
// removed before the scheme is read.
bool SafeUrl(std::string_view raw, bool image)
{
    std::string url;
    for (const char c : DecodeReferences(raw)) {
        if (c == '\t' || c == '\n' || c == '\r') continue;
        if (url.empty() && static_cast<unsigned char>(c) <= 0x20) continue;
        url += c;
    }
    url = Lower(url);
    const std::size_t colon = url.find(':');
    const std::size_t delimiter = url.find_first_of("/?#");
    if (colon == std::string::npos || (delimiter != std::string::npos && delimiter < colon)) return true;  // relative
    const std::string scheme = url.substr(0, colon);
    if (scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "cid") return true;
    if (image && scheme == "data") {
        for (const std::string_view type :
             {"image/png", "image/gif", "image/jpeg", "image/jpg", "image/webp", "image/bmp"})
            if (url.compare(colon + 1, type.size(), type) == 0) return true;
    }
    return false;
}

// Style text that could run code in some browser, or reach out of the page.
bool DangerousCss(std::string_view raw)
{
    std::string css = Lower(DecodeReferences(raw));
    css.erase(std::remove_if(css.begin(), css.end(), [](char c) { return IsHtmlSpace(c) || c == '\\'; }), css.end());
    for (const std::string_view bad :
         {"expression(", "javascript:", "vbscript:", "behavior:", "-moz-binding", "@import", "</style"})
        if (css.find(bad) != std::string::npos) return true;
    return false;
}

void AppendEscapedAttribute(std::string& out, std::string_view value)
{
    for (const char c : value) {
        switch (c) {
            case '"': out += "&quot;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
}

struct Attribute {
    std::string name;   // lower case
    std::string value;  // as written (references not decoded)
};

// Reads the attributes of a tag from p (just after its name) to the closing ">"; returns the
// position after it, or npos when the tag does not end. *selfClosing tells "/>".
std::size_t ReadAttributes(std::string_view html, std::size_t p, std::vector<Attribute>& attributes, bool* selfClosing)
{
    *selfClosing = false;
    while (p < html.size()) {
        while (p < html.size() && (IsHtmlSpace(html[p]) || html[p] == '/')) {
            *selfClosing = html[p] == '/';
            ++p;
        }
        if (p >= html.size()) return std::string_view::npos;
        if (html[p] == '>') return p + 1;
        *selfClosing = false;
        const std::size_t nameStart = p;
        ++p;  // a name may begin with "=" in the HTML tokenizer
        while (p < html.size() && !IsHtmlSpace(html[p]) && html[p] != '/' && html[p] != '>' && html[p] != '=') ++p;
        Attribute a{Lower(html.substr(nameStart, p - nameStart)), {}};
        while (p < html.size() && IsHtmlSpace(html[p])) ++p;
        if (p < html.size() && html[p] == '=') {
            ++p;
            while (p < html.size() && IsHtmlSpace(html[p])) ++p;
            if (p < html.size() && (html[p] == '"' || html[p] == '\'')) {
                const char quote = html[p++];
                const std::size_t end = html.find(quote, p);
                if (end == std::string_view::npos) return std::string_view::npos;
                a.value = std::string(html.substr(p, end - p));
                p = end + 1;
            } else {
                const std::size_t start = p;
                while (p < html.size() && !IsHtmlSpace(html[p]) && html[p] != '>') ++p;
                a.value = std::string(html.substr(start, p - start));
            }
        }
        attributes.push_back(std::move(a));
    }
    return std::string_view::npos;
}

// Position of the end tag "</name" (any case) at or after p, or npos.
std::size_t FindEndTag(std::string_view html, std::size_t p, std::string_view name)
{
    for (;;) {
        p = html.find("</", p);
        if (p == std::string_view::npos) return p;
        const std::string_view candidate = html.substr(p + 2, name.size());
        const std::size_t after = p + 2 + name.size();
        if (Lower(candidate) == name &&
            (after >= html.size() || IsHtmlSpace(html[after]) || html[after] == '>' || html[after] == '/'))
            return p;
        p += 2;
    }
}

void EmitTag(std::string& out, const std::string& name, const std::vector<Attribute>& attributes)
{
    out += '<';
    out += name;
    for (const Attribute& a : attributes) {
        if (!OneOf(a.name, kAllowedAttributes))
            continue;  // on... handlers, xmlns, srcset, formaction, target and the rest
        if (OneOf(a.name, kUrlAttributes) && !SafeUrl(a.value, a.name == "src" || a.name == "background")) continue;
        if (a.name == "style" && DangerousCss(a.value)) continue;
        out += ' ';
        out += a.name;
        out += "=\"";
        AppendEscapedAttribute(out, a.value);
        out += '"';
    }
    out += '>';
}

}  // namespace

std::string ContentSecurityPolicyMeta()
{
    return std::string("<meta http-equiv=\"Content-Security-Policy\" content=\"") + kExportContentSecurityPolicy +
           "\">";
}

std::string SanitizeHtml(std::string_view html)
{
    std::string out;
    out.reserve(html.size());
    std::vector<std::string> dropped;  // open containers whose content is dropped, innermost last
    std::size_t p = 0;
    while (p < html.size()) {
        const std::size_t lt = html.find('<', p);
        if (dropped.empty()) out.append(html.substr(p, (lt == std::string_view::npos ? html.size() : lt) - p));
        if (lt == std::string_view::npos) break;
        p = lt;
        const std::string_view rest = html.substr(p);
        if (rest.rfind("<!--", 0) == 0) {
            // A comment ends at "-->" (or "--!>"); one that does not end takes the rest.
            std::size_t end = html.find("-->", p + 4);
            const std::size_t bang = html.find("--!>", p + 4);
            if (bang != std::string_view::npos && (end == std::string_view::npos || bang < end)) end = bang + 1;
            p = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        if (rest.rfind("<![CDATA[", 0) == 0) {
            const std::size_t end = html.find("]]>", p);
            p = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        if (rest.size() >= 2 && (rest[1] == '!' || rest[1] == '?')) {
            const std::size_t end = html.find('>', p);
            p = end == std::string_view::npos ? html.size() : end + 1;
            continue;
        }
        const bool endTag = rest.size() >= 2 && rest[1] == '/';
        const std::size_t nameStart = p + (endTag ? 2 : 1);
        if (nameStart >= html.size() || !IsAsciiAlpha(html[nameStart])) {
            if (endTag) {
                // "</" not followed by a name is a bogus comment up to ">".
                const std::size_t end = html.find('>', p);
                p = end == std::string_view::npos ? html.size() : end + 1;
            } else {
                if (dropped.empty()) out += "&lt;";
                ++p;
            }
            continue;
        }
        std::size_t nameEnd = nameStart;
        while (nameEnd < html.size() && !IsHtmlSpace(html[nameEnd]) && html[nameEnd] != '/' && html[nameEnd] != '>')
            ++nameEnd;
        const std::string name = Lower(html.substr(nameStart, nameEnd - nameStart));
        std::vector<Attribute> attributes;
        bool selfClosing = false;
        const std::size_t after = ReadAttributes(html, nameEnd, attributes, &selfClosing);
        if (after == std::string_view::npos)
            break;  // a tag that never ends: nothing after it is markup we can vouch for
        p = after;

        if (endTag) {
            if (!dropped.empty()) {
                if (dropped.back() == name) dropped.pop_back();
            } else if (OneOf(name, kAllowedElements)) {
                out += "</" + name + ">";
            }
            continue;
        }
        if (OneOf(name, kRawTextDropped)) {
            const std::size_t end = name == "plaintext" ? std::string_view::npos : FindEndTag(html, p, name);
            const std::string_view text = html.substr(p, (end == std::string_view::npos ? html.size() : end) - p);
            // A style sheet of plain rules stays; the policy keeps it from loading anything.
            if (name == "style" && dropped.empty() && !DangerousCss(text)) {
                out += "<style>";
                out.append(text);
                out += "</style>";
            }
            if (end == std::string_view::npos) {
                p = html.size();
            } else {
                const std::size_t gt = html.find('>', end);
                p = gt == std::string_view::npos ? html.size() : gt + 1;
            }
            continue;
        }
        if (OneOf(name, kContainersDropped)) {
            if (!selfClosing) dropped.push_back(name);
            continue;
        }
        if (!dropped.empty()) continue;
        if (OneOf(name, kAllowedElements)) EmitTag(out, name, attributes);
        // Any other tag (html, head, body, meta, link, base, form, input, embed, ...) goes; its
        // text stays.
    }
    return out;
}

}  // namespace korvale
