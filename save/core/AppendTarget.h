// The checks an existing PST passes before a save appends to it, made without writing to it: a Unicode
// PST this store opens, no other writer holding it, and the right password when it has one. Used by the
// desktop program's PST dialog and by olmconv convert --append-to.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace korvale {

enum class AppendTargetProblem {
    kNone,
    kNotUnicodePst,     // not a PST, an ANSI PST, an OST, damaged, unreadable or missing
    kInUse,             // another program (or another conversion) is writing it
    kPasswordRequired,  // protected, and no password was given
    kWrongPassword,     // protected by another password
};

struct AppendTargetCheck {
    AppendTargetProblem problem = AppendTargetProblem::kNone;
    std::string detail;  // why, for a message (never the password)
};

AppendTargetCheck CheckAppendTarget(const std::filesystem::path& pst, const std::optional<std::string>& password);

}  // namespace korvale
