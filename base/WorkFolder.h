// The private per-user working folder under the system's temporary folder, its named
// sub-folders ("Korvale1" with the attachment folders, "korvaleOlmSave" for save jobs,
// "korvaleOlm" for reading-pane files), and scratch folders a job makes and removes.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/Error.h"

namespace korvale {

inline constexpr const char* kWorkFolderName = "Korvale1";
inline constexpr const char* kSaveFolderName = "korvaleOlmSave";
inline constexpr const char* kPreviewFolderName = "korvaleOlm";
inline constexpr const char* kPreviewAttachName = "PreAttach";
inline constexpr const char* kSaveAttachName = "SaveAttach";

// The private root: <temp>/korvale-<user id> on POSIX, created 0700. An existing one must be a
// real folder owned by this user and closed to others (it is closed when open), or the call
// fails: someone else could read or plant files there.
Result<std::filesystem::path> PrivateWorkRoot();

// A named sub-folder of the private root (sub-paths allowed, no ".."), every step created and
// checked like the root.
Result<std::filesystem::path> PrivateFolder(const std::filesystem::path& relative);

// The work folder ("Korvale1").
Result<std::filesystem::path> GetWorkFolder();

// A folder of its own with an unpredictable name below a private folder, removed with all it
// holds when the object goes.
class ScratchFolder {
public:
    ScratchFolder() = default;
    ScratchFolder(ScratchFolder&& other) noexcept;
    ScratchFolder& operator=(ScratchFolder&& other) noexcept;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    // <private root>/<under>/<prefix><random>.
    static Result<ScratchFolder> Create(const std::filesystem::path& under, std::string_view prefix);

    const std::filesystem::path& Path() const { return m_path; }
    bool Empty() const { return m_path.empty(); }

private:
    void Remove();
    std::filesystem::path m_path;
};

}  // namespace korvale
