// The archive limits that olmconv scan and convert take as options: what one entry may
// inflate to (--max-entry-size BYTES) and by how much (--max-inflate-ratio N, 0 for no ratio).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "archive/EntryStream.h"

namespace korvale {

inline constexpr const char* kLimitUsage = "[--max-entry-size BYTES] [--max-inflate-ratio N]";

// When arg is one of the limit options: takes its value from argv[i + 1] (advancing i) into
// limits and returns true; *error tells what was wrong with the value. False for other arguments.
inline bool ParseLimitOption(std::string_view arg, int argc, char** argv, int& i, EntryLimits& limits,
                             std::string* error)
{
    if (arg != "--max-entry-size" && arg != "--max-inflate-ratio") return false;
    error->clear();
    if (i + 1 >= argc) {
        *error = std::string(arg) + " needs a number";
        return true;
    }
    const std::string value = argv[++i];
    std::uint64_t number = 0;
    bool ok = !value.empty() && value.size() <= 19 && value.find_first_not_of("0123456789") == std::string::npos;
    if (ok) number = std::stoull(value);
    if (arg == "--max-entry-size") {
        ok = ok && number > 0;
        limits.maxEntryBytes = number;
    } else {
        ok = ok && number <= 0xFFFFFFFFu;
        limits.maxInflateRatio = static_cast<std::uint32_t>(number);
    }
    if (!ok)
        *error =
            std::string(arg) + ": not a " + (arg == "--max-entry-size" ? "positive " : "") + "whole number: " + value;
    return true;
}

}  // namespace korvale
