// RTF to plain text: a single pass over groups and control words that keeps the document's
// characters and drops its tables and destinations.
#include "items/RtfText.h"

#include <array>
#include <cstdint>
#include <vector>

#include "xml/XmlText.h"

namespace korvale {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Destinations whose content is not text of the document.
constexpr std::array<std::string_view, 24> kSkippedDestinations{
    "fonttbl",      "colortbl",          "stylesheet", "info",      "pict",     "header",    "headerl",
    "headerr",      "headerf",           "footer",     "footerl",   "footerr",  "footerf",   "object",
    "listtable",    "listoverridetable", "rsidtbl",    "generator", "xmlnstbl", "themedata", "colorschememapping",
    "latentstyles", "datastore",         "fldinst"};

struct Special {
    std::string_view word;
    char32_t codePoint;
};
constexpr std::array<Special, 11> kSpecialWords{{{"par", U'\n'},
                                                 {"line", U'\n'},
                                                 {"tab", U'\t'},
                                                 {"emdash", U'\u2014'},
                                                 {"endash", U'\u2013'},
                                                 {"lquote", U'\u2018'},
                                                 {"rquote", U'\u2019'},
                                                 {"ldblquote", U'\u201C'},
                                                 {"rdblquote", U'\u201D'},
                                                 {"bullet", U'\u2022'},
                                                 {"emspace", U' '}}};

class RtfReader {
public:
    explicit RtfReader(std::string_view rtf) : m_rtf(rtf) {}

    std::string Run()
    {
        const std::size_t n = m_rtf.size();
        std::size_t i = 0;
        while (i < n) {
            const char c = m_rtf[i];
            if (c == '{') {
                Flush();
                m_stack.push_back(m_group);
                ++i;
            } else if (c == '}') {
                Flush();
                // The document ends with its outermost group (or at a brace that closes nothing).
                if (m_stack.empty()) break;
                m_group = m_stack.back();
                m_stack.pop_back();
                if (m_stack.empty()) break;
                ++i;
            } else if (c == '\\') {
                if (i + 1 >= n) break;
                i = IsLetter(m_rtf[i + 1]) ? ControlWord(i + 1) : ControlSymbol(i + 1);
            } else {
                ++i;
                if (c == '\r' || c == '\n') continue;
                if (m_ucSkip > 0) {
                    --m_ucSkip;
                    continue;
                }
                if (m_group.skip) continue;
                if (static_cast<unsigned char>(c) < 0x80) {
                    Emit(static_cast<unsigned char>(c));
                } else {
                    m_bytes.push_back(c);  // 8-bit text in the document's code page
                }
            }
        }
        Flush();
        return std::move(m_out);
    }

private:
    struct Group {
        bool skip = false;
        int uc = 1;  // characters that stand in for each \uN
    };

    // At `i` the word's first letter; returns the position after the word and its delimiter.
    std::size_t ControlWord(std::size_t i)
    {
        const std::size_t n = m_rtf.size();
        std::size_t j = i;
        while (j < n && IsLetter(m_rtf[j])) ++j;
        const std::string_view word = m_rtf.substr(i, j - i);
        bool negative = false;
        if (j < n && m_rtf[j] == '-' && j + 1 < n && IsDigit(m_rtf[j + 1])) {
            negative = true;
            ++j;
        }
        bool hasParam = false;
        std::int64_t param = 0;
        for (; j < n && IsDigit(m_rtf[j]); ++j) {
            hasParam = true;
            if (param < 100000000) param = param * 10 + (m_rtf[j] - '0');
        }
        if (negative) param = -param;
        if (j < n && m_rtf[j] == ' ') ++j;

        if (word == "u" && hasParam) {
            char32_t cp = static_cast<char32_t>(param < 0 ? param + 65536 : param);
            if (!m_group.skip) EmitUtf16(cp);
            m_ucSkip = m_group.uc;
            return j;
        }
        if (word == "uc" && hasParam) {
            m_group.uc = static_cast<int>(param < 0 ? 0 : param);
            return j;
        }
        if (word == "ansicpg" && hasParam) {
            m_codePage = "CP" + std::to_string(param);
            return j;
        }
        for (std::string_view skipped : kSkippedDestinations) {
            if (word == skipped) {
                Flush();
                m_group.skip = true;
                return j;
            }
        }
        for (const Special& s : kSpecialWords) {
            if (word == s.word) {
                if (!m_group.skip) Emit(s.codePoint);
                return j;
            }
        }
        return j;  // formatting: ignored
    }

    // At `i` the character after the backslash; returns the position after the symbol.
    std::size_t ControlSymbol(std::size_t i)
    {
        const char d = m_rtf[i];
        switch (d) {
            case '\'': {
                const int hi = i + 1 < m_rtf.size() ? HexValue(m_rtf[i + 1]) : -1;
                const int lo = i + 2 < m_rtf.size() ? HexValue(m_rtf[i + 2]) : -1;
                if (hi < 0) return i + 1;
                if (lo < 0) return i + 2;  // a broken byte is dropped with its one digit
                if (m_ucSkip > 0) {
                    --m_ucSkip;
                } else if (!m_group.skip) {
                    m_bytes.push_back(static_cast<char>(hi * 16 + lo));
                }
                return i + 3;
            }
            case '*':
                Flush();
                m_group.skip = true;
                break;
            case '~':
                if (!m_group.skip) Emit(U'\u00A0');
                break;
            case '_':
                if (!m_group.skip) Emit(U'-');
                break;
            case '\r':
            case '\n':
                if (!m_group.skip) Emit(U'\n');
                break;
            case '\\':
            case '{':
            case '}':
                if (m_ucSkip > 0) {
                    --m_ucSkip;
                } else if (!m_group.skip) {
                    Emit(static_cast<unsigned char>(d));
                }
                break;
            default: break;  // optional hyphen and other symbols
        }
        return i + 1;
    }

    // \uN values are UTF-16 units: a high surrogate waits for its low half.
    void EmitUtf16(char32_t unit)
    {
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            Flush();
            m_highSurrogate = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF && m_highSurrogate != 0) {
            const char32_t cp = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00);
            m_highSurrogate = 0;
            xml_detail::AppendUtf8(m_out, cp);
            return;
        }
        Emit(unit >= 0xD800 && unit <= 0xDFFF ? U'\uFFFD' : unit);
    }

    void Emit(char32_t cp)
    {
        Flush();
        xml_detail::AppendUtf8(m_out, cp);
    }

    // Bytes of the document's code page, converted in runs so multi-byte code pages decode.
    void Flush()
    {
        if (m_highSurrogate != 0) {
            m_highSurrogate = 0;
            xml_detail::AppendUtf8(m_out, U'\uFFFD');
        }
        if (m_bytes.empty()) return;
        std::size_t losses = 0;
        if (xml_detail::ClassifyCharset(m_codePage) == xml_detail::CharsetKind::kWindows1252 ||
            !xml_detail::AppendCharsetAsUtf8(m_out, m_bytes, m_codePage, losses)) {
            xml_detail::AppendWindows1252AsUtf8(m_out, m_bytes);
        }
        m_bytes.clear();
    }

    std::string_view m_rtf;
    std::string m_out;
    std::string m_bytes;
    std::string m_codePage = "windows-1252";
    std::vector<Group> m_stack;
    Group m_group;
    int m_ucSkip = 0;
    char32_t m_highSurrogate = 0;
};

}  // namespace

bool HoldsRtf(std::string_view text) { return text.find("{\\rtf1\\") != std::string_view::npos; }

std::string RtfToPlainText(std::string_view rtf) { return RtfReader(rtf).Run(); }

}  // namespace korvale
