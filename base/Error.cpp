// Error: kind names and the text of an error with its context.
#include "base/Error.h"

#include <cstdio>

namespace korvale {

const char* ErrorKindName(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::kIo: return "i/o error";
    case ErrorKind::kCorrupt: return "corrupt";
    case ErrorKind::kUnsupported: return "unsupported";
    case ErrorKind::kCancelled: return "cancelled";
    case ErrorKind::kInvalidArgument: return "invalid argument";
    case ErrorKind::kNotFound: return "not found";
    case ErrorKind::kInUse: return "in use";
    case ErrorKind::kExists: return "already exists";
    case ErrorKind::kInternal: return "internal error";
    }
    return "error";
}

std::string Error::Text() const
{
    std::string text;
    for (auto it = m_context.rbegin(); it != m_context.rend(); ++it) {
        text += it->name;
        if (it->offset) {
            char hex[32];
            std::snprintf(hex, sizeof hex, " at offset 0x%llx", static_cast<unsigned long long>(*it->offset));
            text += hex;
        }
        text += ": ";
    }
    return text + m_message;
}

} // namespace korvale
