// Names of save outputs: the "Converted Data(<time>)" folder, the PST of a pass and the
// numbered continuation PSTs of an auto split.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace korvale {

// "Converted Data(05-Mar-2024 02.17.09)" for that local time: day, English month abbreviation,
// four-digit year, 12-hour hour, minutes, seconds, no AM/PM. Locale-independent.
std::string ConvertedDataFolderName(std::time_t when);

// Why files of a run may not go below destination, or an empty text when they may: it must be
// a folder that this user (or the administrator) owns and that others cannot rename things in
// (writable by all only with the sticky bit, as /tmp is), reached through a link only when this
// user or the administrator made the link. Another user could otherwise swap the run's folder for
// a link to any file of ours while the run writes.
std::string CheckOutputDestination(const std::filesystem::path& destination);

// The run's own output folder: destination/ConvertedDataFolderName(when), or when that name is
// taken (by a folder of an earlier run or of another run of the same second, a file or a link)
// the first free of "... (2)", "... (3)" and so on. Created exclusively, so no two runs ever
// share a folder and nothing planted under the name is ever written into. The destination is
// created when missing and must pass CheckOutputDestination. Returns the folder, or an empty
// path with the reason in *error.
std::filesystem::path MakeConvertedDataFolder(const std::filesystem::path& destination, std::time_t when,
                                              std::string* error = nullptr);

// The PST of a pass: "<mailbox name>.pst" (name cleaned to one safe file name, "Mailbox" when
// nothing is left of it) or "Outlook.pst" when all mailboxes go into one file.
std::filesystem::path PstPathForPass(const std::filesystem::path& folder, std::string_view mailboxName,
                                     bool onePstPerMailbox);

// path itself when taken(path) is false, else the first of "<stem> (2)<ext>", "<stem> (3)<ext>"
// ... that is not taken.
std::filesystem::path FreeVariant(const std::filesystem::path& path,
                                  const std::function<bool(const std::filesystem::path&)>& taken);

// The n-th continuation file beside the current PST: "Outlook<n>.pst".
std::filesystem::path ContinuationPstPath(const std::filesystem::path& currentPst, int splitCounter);

}  // namespace korvale
