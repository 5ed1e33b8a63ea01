// HtmlToText: a small, forgiving HTML-to-text pass for the plain body derived from an HTML body.
#include "store/mapi/HtmlText.h"

#include "base/CharacterReferences.h"

namespace korvale {

namespace {

// Turns HTML into plain text in a single pass over the input. Tags are dropped, except that some
// produce a line break or a space, and the content of scripts, styles and the head is skipped.
// White space is not copied at once but remembered in pendingSpace, which the next visible
// character turns into one space. Malformed input raises no error.
std::string LowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return out;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

}  // namespace

std::string HtmlToText(std::string_view html)
{
    std::string out;
    bool pendingSpace = false;
    // Removes spaces already written at the end of the line and forgets a pending one, so lines
    // neither end nor begin with collapsed white space.
    auto newline = [&out, &pendingSpace] {
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += "\r\n";
        pendingSpace = false;
    };
    size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            if (html.compare(i, 4, "<!--") == 0) {
                const size_t end = html.find("-->", i + 4);
                // A comment that is never closed swallows the rest of the input.
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            const size_t end = html.find('>', i + 1);
            if (end == std::string_view::npos) break;
            std::string_view tag = html.substr(i + 1, end - i - 1);
            const bool closing = !tag.empty() && tag[0] == '/';
            if (closing) tag.remove_prefix(1);
            size_t nameEnd = 0;
            while (nameEnd < tag.size() && !IsSpace(tag[nameEnd]) && tag[nameEnd] != '/') ++nameEnd;
            const std::string name = LowerAscii(tag.substr(0, nameEnd));
            i = end + 1;
            if (!closing && (name == "script" || name == "style" || name == "head" || name == "title")) {
                const std::string close = "</" + name;
                size_t pos = i;
                for (;;) {
                    pos = html.find("</", pos);
                    if (pos == std::string_view::npos) {
                        i = html.size();
                        break;
                    }
                    // Compared in lower case, so "</SCRIPT>" also ends a script; anything else
                    // starting with "</" is passed over as content.
                    if (LowerAscii(html.substr(pos, close.size())) == close) {
                        const size_t gt = html.find('>', pos);
                        i = gt == std::string_view::npos ? html.size() : gt + 1;
                        break;
                    }
                    pos += 2;
                }
                continue;
            }
            // An opening p breaks the line only when text stands on it, so "<p>a</p><p>b</p>"
            // yields one break between a and b, not two.
            if (name == "br" ||
                (closing &&
                 (name == "p" || name == "div" || name == "tr" || name == "li" || name == "h1" || name == "h2" ||
                  name == "h3" || name == "h4" || name == "table" || name == "blockquote")) ||
                (!closing && (name == "p" || name == "hr") && !out.empty() && out.back() != '\n'))
                newline();
            else if (name == "td" || name == "th")
                pendingSpace = true;
            continue;
        }
        if (IsSpace(c)) {
            pendingSpace = true;
            ++i;
            continue;
        }
        // At the start of the text or of a line the space is dropped; elsewhere any run of white
        // space becomes one.
        if (pendingSpace && !out.empty() && out.back() != '\n') out += ' ';
        pendingSpace = false;
        if (c == '&') {
            // The same references as the XML reader decodes (every HTML 4 name, numeric ones, a
            // surrogate pair written as two references as one character).
            if (const size_t next = DecodeCharacterReference(out, html, i)) {
                i = next;
                continue;
            }
        }
        out += c;
        ++i;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace korvale
