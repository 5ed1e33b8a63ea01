// Character references as HTML and XML write them ("&eacute;", "&#233;", "&#xE9;"): the HTML 4
// named set plus "apos", numeric references (a UTF-16 surrogate pair written as two references
// is one character), and UTF-8 output. The XML reader and the text made of HTML bodies decode
// with these, so both read the same characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvale {

// Appends one code point as UTF-8 (the caller passes a valid code point).
void AppendUtf8(std::string& out, char32_t codePoint);
// The code point of a named reference ("eacute"; names are case-sensitive).
bool LookupNamedReference(std::string_view name, char32_t& codePoint);
// Reads the reference at text[pos] == '&'. On success appends its character (U+FFFD for a lone
// surrogate) and returns the offset after the ";"; otherwise returns 0 and appends nothing.
std::size_t DecodeCharacterReference(std::string& out, std::string_view text, std::size_t pos);

}  // namespace korvale
