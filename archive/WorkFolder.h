// The private per-user working folder under the system's temporary folder, and its named
// sub-folders: "Korvale1" (work folder with the attachment folders), "korvaleOlmSave" (save
// job) and "korvaleOlm" (reading-pane files).
#pragma once

#include <filesystem>
#include <string>

namespace korvale {

inline constexpr const char* kWorkFolderName = "Korvale1";
inline constexpr const char* kSaveFolderName = "korvaleOlmSave";
inline constexpr const char* kPreviewFolderName = "korvaleOlm";
inline constexpr const char* kPreviewAttachName = "PreAttach";
inline constexpr const char* kSaveAttachName = "SaveAttach";

// The private root: <temp>/korvale-<user id> on POSIX, created with mode 0700; an existing
// one must be a real directory owned by this user and closed to others, or the call fails
// (someone else could read or plant files there). Empty path and *error on failure.
std::filesystem::path PrivateWorkRoot(std::string* error = nullptr);

// A named sub-folder of the private root (sub-paths allowed), created when missing.
std::filesystem::path PrivateFolder(const std::filesystem::path& relative, std::string* error = nullptr);

// The work folder ("Korvale1"), created on every call.
std::filesystem::path GetWorkFolder(std::string* error = nullptr);

}  // namespace korvale
