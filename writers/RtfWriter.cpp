// RTF export: one mail as an RTF document, its header block in bold labels above the body
// text; non-ASCII characters are written as \uN escapes with a "?" for readers without Unicode.
#include "writers/MailFileWriter.h"

namespace korvale {

namespace fs = std::filesystem;

namespace {

// Next code point of UTF-8 text; a malformed byte stands for U+FFFD and is passed over.
char32_t NextCodePoint(std::string_view text, std::size_t& i)
{
    const auto b = static_cast<unsigned char>(text[i]);
    int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += length;
    return cp;
}

// \uN takes a signed 16-bit number ([RTF 1.9.1] "\uN"); code points above U+FFFF go as a
// UTF-16 surrogate pair.
void AppendUnicode(std::string& out, char32_t cp)
{
    auto unit = [&](unsigned value) {
        out += "\\u";
        out += std::to_string(static_cast<int>(static_cast<std::int16_t>(value)));
        out += '?';
    };
    if (cp > 0xFFFF) {
        cp -= 0x10000;
        unit(0xD800 + (cp >> 10));
        unit(0xDC00 + (cp & 0x3FF));
    } else {
        unit(cp);
    }
}

// Text as RTF: control characters of RTF escaped, line breaks as \line, tabs as \tab.
std::string EscapeRtf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodePoint(text, i);
        switch (cp) {
            case '\\': out += "\\\\"; break;
            case '{': out += "\\{"; break;
            case '}': out += "\\}"; break;
            case '\t': out += "\\tab "; break;
            case '\r':
                if (i < text.size() && text[i] == '\n') ++i;
                out += "\\line\n";
                break;
            case '\n': out += "\\line\n"; break;
            default:
                if (cp < 0x20) break;  // other control characters have no meaning in the text
                if (cp < 0x80)
                    out += static_cast<char>(cp);
                else
                    AppendUnicode(out, cp);
        }
    }
    return out;
}

}  // namespace

std::string BuildRtfText(const MailFileView& view)
{
    std::string out;
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
    out += "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n";
    out += "\\viewkind4\\pard\\f0\\fs20\n";
    for (const auto& [label, text] : MailHeaderRows(view)) {
        out += "{\\b " + EscapeRtf(label) + ":}\\tab " + EscapeRtf(text) + "\\par\n";
    }
    out += "\\par\n";
    // An HTML body is shown as its text (the view derives it when there is no plain body).
    out += EscapeRtf(view.plainBody);
    out += "\\par\n}\n";
    return out;
}

Result<void> WriteRtf(const MailFileView& view, OutputFile& file) { return file.Write(BuildRtfText(view)); }

}  // namespace korvale
