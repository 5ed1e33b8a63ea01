// HtmlToText: a small, forgiving HTML-to-text pass for the plain body derived from an HTML body.
#include "store/mapi/HtmlText.h"

#include "store/mapi/Utf16.h"

#include <cstdlib>

namespace korvale {

namespace {

std::string LowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return out;
}

// Decodes the reference starting at html[i] == '&'; appends the text and returns the length consumed,
// or 0 when it is no reference we know (the '&' is then kept as text).
size_t DecodeReference(std::string_view html, size_t i, std::string& out)
{
    const size_t semi = html.find(';', i);
    if (semi == std::string_view::npos || semi - i > 10)
        return 0;
    const std::string name = LowerAscii(html.substr(i + 1, semi - i - 1));
    if (!name.empty() && name[0] == '#') {
        const bool hex = name.size() > 1 && name[1] == 'x';
        const std::string digits = name.substr(hex ? 2 : 1);
        if (digits.empty())
            return 0;
        char* end = nullptr;
        const unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        if (*end != '\0')
            return 0;
        AppendCodePointUtf8(out, cp == 0 || cp > 0x10FFFF ? char32_t(0xFFFD) : char32_t(cp));
        return semi - i + 1;
    }
    static const struct {
        const char* name;
        unsigned long cp;
    } kNamed[] = { { "amp", '&' }, { "lt", '<' }, { "gt", '>' }, { "quot", '"' }, { "apos", '\'' },
        { "nbsp", 0xA0 }, { "copy", 0xA9 }, { "reg", 0xAE }, { "euro", 0x20AC }, { "hellip", 0x2026 },
        { "mdash", 0x2014 }, { "ndash", 0x2013 }, { "lsquo", 0x2018 }, { "rsquo", 0x2019 }, { "ldquo", 0x201C },
        { "rdquo", 0x201D } };
    for (const auto& n : kNamed) {
        if (name == n.name) {
            AppendCodePointUtf8(out, char32_t(n.cp));
            return semi - i + 1;
        }
    }
    return 0;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

} // namespace

std::string HtmlToText(std::string_view html)
{
    std::string out;
    bool pendingSpace = false;
    auto newline = [&out, &pendingSpace] {
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        out += "\r\n";
        pendingSpace = false;
    };
    size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            if (html.compare(i, 4, "<!--") == 0) {
                const size_t end = html.find("-->", i + 4);
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            const size_t end = html.find('>', i + 1);
            if (end == std::string_view::npos)
                break;
            std::string_view tag = html.substr(i + 1, end - i - 1);
            const bool closing = !tag.empty() && tag[0] == '/';
            if (closing)
                tag.remove_prefix(1);
            size_t nameEnd = 0;
            while (nameEnd < tag.size() && !IsSpace(tag[nameEnd]) && tag[nameEnd] != '/')
                ++nameEnd;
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
                    if (LowerAscii(html.substr(pos, close.size())) == close) {
                        const size_t gt = html.find('>', pos);
                        i = gt == std::string_view::npos ? html.size() : gt + 1;
                        break;
                    }
                    pos += 2;
                }
                continue;
            }
            if (name == "br" || (closing && (name == "p" || name == "div" || name == "tr" || name == "li"
                                     || name == "h1" || name == "h2" || name == "h3" || name == "h4"
                                     || name == "table" || name == "blockquote"))
                || (!closing && (name == "p" || name == "hr") && !out.empty() && out.back() != '\n'))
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
        if (pendingSpace && !out.empty() && out.back() != '\n')
            out += ' ';
        pendingSpace = false;
        if (c == '&') {
            const size_t used = DecodeReference(html, i, out);
            if (used) {
                i += used;
                continue;
            }
        }
        out += c;
        ++i;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

} // namespace korvale
