// UTF-8 <-> UTF-16LE conversion at the PST/MSG boundary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvale {

// Invalid UTF-8 sequences become U+FFFD, so any byte string converts.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// UTF-16LE bytes, optionally followed by a two-byte NUL.
std::vector<uint8_t> Utf8ToUtf16Le(std::string_view utf8, bool withNul = false);
// The same appended to `out`.
void AppendUtf8AsUtf16Le(std::vector<uint8_t>& out, std::string_view utf8);
std::string Utf16LeToUtf8(const uint8_t* bytes, size_t size);
// Appends one code point as UTF-8 (surrogates and values above U+10FFFF become U+FFFD).
void AppendCodePointUtf8(std::string& out, char32_t cp);
// ASCII-only upper-casing used for address search keys and case-insensitive folder names.
constexpr char AsciiUpperChar(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
std::string AsciiUpper(std::string_view text);
bool AsciiUpperEquals(std::string_view a, std::string_view b);

}  // namespace korvale
