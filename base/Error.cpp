// Error: kind names and the text of an error with its context.
#include "base/Error.h"

#include <cstdio>

namespace korvale {

// Gives errors their wording and maps system error codes to an ErrorKind; the kind names are fixed
// strings the caller must not free.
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
        case ErrorKind::kPasswordRequired: return "password required";
        case ErrorKind::kWrongPassword: return "wrong password";
        case ErrorKind::kExists: return "already exists";
        case ErrorKind::kInternal: return "internal error";
    }
    return "error";
}

ErrorKind ErrorKindOf(std::error_code code)
{
    // Converts a platform code to its portable condition first, so the std::errc comparisons do
    // not depend on the system's own numbers.
    const std::error_condition c = code.default_error_condition();
    if (c == std::errc::file_exists) return ErrorKind::kExists;
    if (c == std::errc::no_such_file_or_directory) return ErrorKind::kNotFound;
    if (c == std::errc::device_or_resource_busy || c == std::errc::text_file_busy) return ErrorKind::kInUse;
    if (c == std::errc::filename_too_long || c == std::errc::illegal_byte_sequence ||
        c == std::errc::invalid_argument || c == std::errc::not_a_directory || c == std::errc::is_a_directory)
        return ErrorKind::kInvalidArgument;
    // Whatever is not listed above, such as a full disk, counts as an i/o error.
    return ErrorKind::kIo;
}

std::string Error::Text() const
{
    std::string text;
    // Walks the context backwards, last element first: "a", then "b" with offset 31, and message
    // "m" give "b at offset 0x1f: a: m".
    for (auto it = m_context.rbegin(); it != m_context.rend(); ++it) {
        text += it->name;
        if (it->offset) {
            // Prefix, 16 hex digits and the terminator take 30 bytes, so a 64-bit offset fits.
            char hex[32];
            std::snprintf(hex, sizeof hex, " at offset 0x%llx", static_cast<unsigned long long>(*it->offset));
            text += hex;
        }
        text += ": ";
    }
    return text + m_message;
}

}  // namespace korvale
