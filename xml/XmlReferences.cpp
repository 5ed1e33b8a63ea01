// Character references of XML text, decoded by the shared reader of base/CharacterReferences.
#include "xml/XmlText.h"

#include "base/CharacterReferences.h"
#include "xml/XmlDocument.h"

#include <cstring>

namespace korvale {

// Copies text to out in runs between ampersands, handing each "&" to DecodeCharacterReference,
// which appends the decoded character and gives the position to resume from. Output is never
// rescanned, so "&amp;lt;" yields "&lt;".
void CXmlDocument::AppendDecoded(std::string& out, std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char* amp = static_cast<const char*>(std::memchr(text.data() + pos, '&', text.size() - pos));
        if (!amp) {
            out.append(text.data() + pos, text.size() - pos);
            return;
        }
        std::size_t at = static_cast<std::size_t>(amp - text.data());
        out.append(text.data() + pos, at - pos);
        std::size_t next = DecodeCharacterReference(out, text, at);
        // Zero means no reference starts here. Keeping the "&" and moving one byte on guarantees
        // progress and leaves "a & b" unchanged.
        if (next == 0) {
            out.push_back('&');
            next = at + 1;
        }
        pos = next;
    }
}

std::string CXmlDocument::DecodeReferences(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendDecoded(out, text);
    return out;
}

}  // namespace korvale
