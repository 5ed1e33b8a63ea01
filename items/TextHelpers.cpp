// File-name cleaning, mailbox display paths, category lists, number formatting and the
// EML "Received" header writer.
#include "items/TextHelpers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace korvale {
namespace {

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Characters that Windows does not allow in a file name, plus control characters (a NUL
// would cut the name short in C interfaces; Windows rejects 1-31 as well).
bool IsReservedFileNameChar(char ch)
{
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return true;
    switch (c) {
        case '\\':
        case '/':
        case ':':
        case '?':
        case '*':
        case '"':
        case '<':
        case '>':
        case '|': return true;
        default: return false;
    }
}

std::string ReplaceReserved(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (IsReservedFileNameChar(c)) c = '_';
    return out;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (AsciiLower(text[i]) != prefix[i]) return false;
    return true;
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string SanitizeFileName(std::string_view name)
{
    std::string s = ReplaceReserved(name);
    std::size_t b = 0, e = s.size();
    while (e > b && IsAsciiSpace(s[e - 1])) --e;
    while (b < e && IsAsciiSpace(s[b])) ++b;
    while (e > b && (s[e - 1] == '.' || s[e - 1] == ' ')) --e;
    while (b < e && (s[b] == '.' || s[b] == ' ')) ++b;
    s = s.substr(b, e - b);
    static constexpr std::array<std::string_view, 4> kDevices = {"con", "prn", "aux", "nul"};
    bool reserved =
        std::any_of(kDevices.begin(), kDevices.end(), [&](std::string_view d) { return StartsWithIgnoreCase(s, d); });
    if (!reserved && s.size() >= 4 && s[3] >= '1' && s[3] <= '9')
        reserved = StartsWithIgnoreCase(s, "com") || StartsWithIgnoreCase(s, "lpt");
    if (reserved) s.insert(s.begin(), '_');
    return s;
}

std::size_t CountCodePoints(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

std::string TruncateCodePoints(std::string_view text, std::size_t maxCodePoints)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i])) continue;
        if (count == maxCodePoints) return std::string(text.substr(0, i));
        ++count;
    }
    return std::string(text);
}

std::string TruncateUtf8Bytes(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) return std::string(text);
    std::size_t cut = maxBytes;
    while (cut > 0 && IsContinuationByte(text[cut])) --cut;
    return std::string(text.substr(0, cut));
}

std::string FitFileNameBytes(std::string_view name, std::size_t maxBytes)
{
    if (name.size() <= maxBytes) return std::string(name);
    std::string_view extension;
    const auto dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0 && name.size() - dot <= 16 && name.size() - dot < maxBytes)
        extension = name.substr(dot);
    std::string stem = TruncateUtf8Bytes(name.substr(0, name.size() - extension.size()), maxBytes - extension.size());
    // A cut may leave a space or dot at the end, which Windows drops from names.
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.pop_back();
    return stem + std::string(extension);
}

std::string MailboxFolderPath(std::string_view archiveFolderPath)
{
    std::string out = "Mailbox\\";
    out.reserve(out.size() + archiveFolderPath.size());
    for (char c : archiveFolderPath) out.push_back(c == '/' ? '\\' : c);
    return out;
}

std::string FirstPathSegment(std::string_view path) { return std::string(path.substr(0, path.find('/'))); }

std::string TrimTrailingSemicolon(std::string_view text)
{
    if (!text.empty() && text.back() == ';') text.remove_suffix(1);
    return std::string(text);
}

std::string FormatInt(std::int32_t value) { return std::to_string(value); }
std::string FormatLong(std::int32_t value) { return std::to_string(value); }
std::string FormatBool(bool value) { return value ? "TRUE" : "FALSE"; }

}  // namespace korvale
