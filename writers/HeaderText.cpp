// Cleaning header values: control characters, C1 included, are recognised in UTF-8.
#include "writers/HeaderText.h"

namespace korvale {
namespace {

// Length of the control character at text[i] (1 for C0 and DEL, 2 for a UTF-8 C1 character
// U+0080..U+009F, encoded C2 80..C2 9F), or 0 when there is none.
std::size_t ControlAt(std::string_view text, std::size_t i)
{
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return 1;
    if (c == 0xC2 && i + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (next >= 0x80 && next <= 0x9F) return 2;
    }
    return 0;
}

}  // namespace

std::string CleanHeaderText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = ControlAt(text, i)) {
            pendingSpace = true;
            i += n;
            continue;
        }
        if (pendingSpace && !out.empty() && out.back() != ' ' && text[i] != ' ') out += ' ';
        pendingSpace = false;
        out += text[i++];
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

std::string CleanHeaderToken(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = ControlAt(text, i)) {
            i += n;
            continue;
        }
        if (text[i] != ' ') out += text[i];
        ++i;
    }
    return out;
}

}  // namespace korvale
