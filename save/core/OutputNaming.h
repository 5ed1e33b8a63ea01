// Names of save outputs: the "Converted Data(<time>)" folder, the PST of a pass and the
// numbered continuation PSTs of an auto split.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace korvale {

// "Converted Data(05-Mar-2024 02.17.09)" for that local time: day, English month abbreviation,
// four-digit year, 12-hour hour, minutes, seconds, no AM/PM. Locale-independent.
std::string ConvertedDataFolderName(std::time_t when);

// destination/ConvertedDataFolderName(when), created (an existing folder is reused).
// Returns the folder path; std::nullopt-like empty path when it could not be created.
std::filesystem::path MakeConvertedDataFolder(const std::filesystem::path& destination,
                                              std::time_t when);

// The PST of a pass: "<mailbox name>.pst" (name cleaned to one safe file name, "Mailbox" when
// nothing is left of it) or "Outlook.pst" when all mailboxes go into one file.
std::filesystem::path PstPathForPass(const std::filesystem::path& folder,
                                     std::string_view mailboxName, bool onePstPerMailbox);

// The n-th continuation file beside the current PST: "Outlook<n>.pst".
std::filesystem::path ContinuationPstPath(const std::filesystem::path& currentPst, int splitCounter);

}  // namespace korvale
