// Conversion of the less common charsets to UTF-8 through the Windows code pages
// (MultiByteToWideChar): the charset name is looked up in a table of names and aliases.
#ifdef _WIN32
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "xml/XmlText.h"

namespace korvale::xml_detail {
namespace {

struct CodePageName {
    const char* name;
    unsigned codePage;
};

// Names as mail programs and the IANA registry spell them; lower case.
constexpr CodePageName kCodePages[] = {
    {"iso-8859-2", 28592},  {"iso8859-2", 28592},   {"latin2", 28592},       {"iso-8859-3", 28593},
    {"iso-8859-4", 28594},  {"iso-8859-5", 28595},  {"iso8859-5", 28595},    {"iso-8859-6", 28596},
    {"iso-8859-7", 28597},  {"iso8859-7", 28597},   {"iso-8859-8", 28598},   {"iso-8859-8-i", 38598},
    {"iso-8859-9", 28599},  {"latin5", 28599},      {"iso-8859-11", 874},    {"iso-8859-13", 28603},
    {"iso-8859-15", 28605}, {"iso8859-15", 28605},  {"latin-9", 28605},      {"koi8-r", 20866},
    {"koi8-u", 21866},      {"shift_jis", 932},     {"shift-jis", 932},      {"sjis", 932},
    {"x-sjis", 932},        {"ms_kanji", 932},      {"windows-31j", 932},    {"euc-jp", 20932},
    {"iso-2022-jp", 50220}, {"csiso2022jp", 50220}, {"gb2312", 936},         {"gbk", 936},
    {"x-gbk", 936},         {"euc-cn", 936},        {"gb18030", 54936},      {"big5", 950},
    {"big5-hkscs", 950},    {"euc-kr", 949},        {"ks_c_5601-1987", 949}, {"iso-2022-kr", 50225},
    {"utf-7", 65000},       {"macintosh", 10000},   {"x-mac-roman", 10000},  {"ibm866", 866},
    {"ibm850", 850},        {"ibm437", 437},        {"tis-620", 874},        {"windows-874", 874},
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The code page of a charset name, 0 when it is unknown. "windows-NNNN", "cpNNNN" and "ibmNNN" name
// their code page directly.
unsigned CodePageOf(std::string_view charset)
{
    std::string name;
    for (char c : charset) name.push_back(Lower(c));
    for (const auto& entry : kCodePages)
        if (name == entry.name) return entry.codePage;
    for (std::string_view prefix : {"windows-", "cp", "x-cp", "ibm"}) {
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
            const std::string digits = name.substr(prefix.size());
            if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 5) return 0;
            return static_cast<unsigned>(std::strtoul(digits.c_str(), nullptr, 10));
        }
    }
    return 0;
}

// Stateful code pages take no flags; the others are asked to report invalid bytes.
bool TakesNoFlags(unsigned codePage)
{
    return (codePage >= 50220 && codePage <= 50229) || codePage == 65000 || codePage == 42 ||
           (codePage >= 57002 && codePage <= 57011);
}

void AppendWide(std::string& out, const wchar_t* text, int length)
{
    for (int i = 0; i < length; ++i) {
        char32_t c = static_cast<char16_t>(text[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length) {
            const char32_t low = static_cast<char16_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        AppendUtf8(out, c);
    }
}

// Converts bytes, returning false when they hold an invalid sequence (nothing appended then).
bool ConvertRun(std::string& out, unsigned codePage, DWORD flags, const char* bytes, int length)
{
    const int wide = MultiByteToWideChar(codePage, flags, bytes, length, nullptr, 0);
    if (wide <= 0) return false;
    std::vector<wchar_t> buffer(static_cast<std::size_t>(wide));
    if (MultiByteToWideChar(codePage, flags, bytes, length, buffer.data(), wide) != wide) return false;
    AppendWide(out, buffer.data(), wide);
    return true;
}

}  // namespace

bool AppendCharsetAsUtf8(std::string& out, std::string_view bytes, std::string_view charset, std::size_t& losses)
{
    const unsigned codePage = CodePageOf(charset);
    if (codePage == 0 || !IsValidCodePage(codePage)) return false;
    if (bytes.empty()) return true;
    if (bytes.size() > 0x7FFFFFFF) return false;
    const DWORD flags = TakesNoFlags(codePage) ? 0 : MB_ERR_INVALID_CHARS;
    if (ConvertRun(out, codePage, flags, bytes.data(), static_cast<int>(bytes.size()))) return true;
    if (flags == 0) {
        // Stateful code pages report no single bad byte: the text is lost as a whole.
        AppendUtf8(out, 0xFFFD);
        losses += bytes.size();
        return true;
    }
    // Some byte is invalid: go character by character (at most four bytes each in any code page), and
    // mark each byte that starts no valid character, as the iconv form does.
    std::size_t i = 0;
    while (i < bytes.size()) {
        int taken = 0;
        for (int n = 1; n <= 4 && i + n <= bytes.size(); ++n) {
            if (ConvertRun(out, codePage, flags, bytes.data() + i, n)) {
                taken = n;
                break;
            }
        }
        if (taken == 0) {
            AppendUtf8(out, 0xFFFD);
            ++losses;
            taken = 1;
        }
        i += static_cast<std::size_t>(taken);
    }
    return true;
}

}  // namespace korvale::xml_detail
#endif
