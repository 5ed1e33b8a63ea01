// Internal text helpers of the XML reader: UTF-8 checks and repair, UTF-16 and charset
// conversion to UTF-8, encoding detection from byte-order marks and declarations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/CharacterReferences.h"

namespace korvale::xml_detail {

using korvale::AppendUtf8;
using korvale::LookupNamedReference;

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
// Offset of the first byte at or after from that does not start a valid sequence (a sequence cut off by the end
// is not one), or bytes.size(). The bytes before from are not looked at.
std::size_t FirstInvalidUtf8(std::string_view bytes, std::size_t from = 0);

// The ways FirstInvalidUtf8 can scan: byte by byte, or 16 or 32 bytes at a time with x86 vector instructions. It
// uses the widest this build has and the processor supports; tests compare each available one with kBytewise.
enum class Utf8Scan { kBytewise, kSsse3, kAvx2 };
bool Utf8ScanAvailable(Utf8Scan scan);
// FirstInvalidUtf8 by the given scan; one that is not available falls back to kBytewise.
std::size_t FirstInvalidUtf8Using(Utf8Scan scan, std::string_view bytes, std::size_t from = 0);
// Appends bytes as UTF-8, each invalid byte replaced by U+FFFD; returns the replacements.
std::size_t AppendRepairedUtf8(std::string& out, std::string_view bytes);

// Appends UTF-16 code units (bigEndian as given) as UTF-8. Zero units are dropped and
// counted in nulls; unpaired surrogates and a trailing odd byte become U+FFFD (returned).
std::size_t AppendUtf16AsUtf8(std::string& out, std::string_view bytes, bool bigEndian, std::size_t& nulls);

enum class ByteOrderMark { kNone, kUtf8, kUtf16Le, kUtf16Be };
ByteOrderMark DetectByteOrderMark(std::string_view bytes, std::size_t& markLength);
// UTF-16 text without a mark, recognised by an ASCII "<" or "<?" in 16-bit units.
ByteOrderMark DetectUnmarkedUtf16(std::string_view bytes);

// The encoding named by a leading XML declaration, or by an HTML
// <meta http-equiv="Content-Type" content="...; charset=X"> (or <meta charset="X">) in
// head. Empty when none is declared or the name is not a plausible charset name.
std::string FindDeclaredEncoding(std::string_view head);

enum class CharsetKind { kUtf8, kUtf16, kWindows1252, kLatin1, kOther };
// Classifies a charset name (case-insensitive, common aliases); an empty or implausible name is kWindows1252.
CharsetKind ClassifyCharset(std::string_view name);

// windows-1252 and ISO-8859-1, converted without a converter library.
void AppendWindows1252AsUtf8(std::string& out, std::string_view bytes);
void AppendLatin1AsUtf8(std::string& out, std::string_view bytes);
// Any other charset through the platform converter (iconv). Returns false when the charset
// is unknown to it (nothing appended); losses counts bytes that could not be converted.
bool AppendCharsetAsUtf8(std::string& out, std::string_view bytes, std::string_view charset, std::size_t& losses);

}  // namespace korvale::xml_detail
