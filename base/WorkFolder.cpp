// Private working folders: every step made and checked by the platform's MakePrivateDirectory.
#include "base/WorkFolder.h"

#include <system_error>
#include <utility>

#include "base/Files.h"
#include "base/Platform.h"

namespace korvale {

namespace fs = std::filesystem;

Result<fs::path> PrivateWorkRoot()
{
    auto root = platform::PrivateRootLocation();
    if (!root) return root;
    if (auto made = platform::MakePrivateDirectory(*root); !made) return std::move(made).Err();
    return root;
}

// Builds the path one step at a time, since MakePrivateDirectory needs an existing parent and
// checks only the last step: "korvaleOlm/PreAttach" takes two calls after the root. relative_path
// drops a leading "/", which would otherwise make the append replace the root.
Result<fs::path> PrivateFolder(const fs::path& relative)
{
    auto root = PrivateWorkRoot();
    if (!root) return root;
    fs::path folder = *root;
    for (const fs::path& step : relative.relative_path()) {
        // A trailing slash yields an empty step.
        if (step.empty() || step == ".") continue;
        if (step == "..")
            return Error(ErrorKind::kInvalidArgument, "'..' in a private folder name").In(PathUtf8(relative));
        folder /= step;
        if (auto made = platform::MakePrivateDirectory(folder); !made) return std::move(made).Err();
    }
    return folder;
}

Result<fs::path> GetWorkFolder() { return PrivateFolder(kWorkFolderName); }

ScratchFolder::ScratchFolder(ScratchFolder&& other) noexcept : m_path(std::exchange(other.m_path, {})) {}

ScratchFolder& ScratchFolder::operator=(ScratchFolder&& other) noexcept
{
    if (this != &other) {
        Remove();
        m_path = std::exchange(other.m_path, {});
    }
    return *this;
}

ScratchFolder::~ScratchFolder() { Remove(); }

void ScratchFolder::Remove()
{
    if (m_path.empty()) return;
    std::error_code ec;
    // The error_code form reports file system errors without throwing, which matters because the
    // destructor and the noexcept move assignment come through here.
    fs::remove_all(m_path, ec);
    m_path.clear();
}

Result<ScratchFolder> ScratchFolder::Create(const fs::path& under, std::string_view prefix)
{
    auto parent = PrivateFolder(under);
    if (!parent) return std::move(parent).Err();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const fs::path candidate = *parent / UnpredictableName(prefix);
        std::error_code ec;
        // MakePrivateDirectory accepts a folder that already exists, so a taken name has to be
        // skipped here, or two objects could share one folder and the first to go would delete it.
        // symlink_status makes a dangling link count as taken too.
        if (fs::exists(fs::symlink_status(candidate, ec))) continue;
        if (auto made = platform::MakePrivateDirectory(candidate); !made) return std::move(made).Err();
        ScratchFolder folder;
        folder.m_path = candidate;
        return folder;
    }
    return Error(ErrorKind::kIo, "no free scratch folder name").In(PathUtf8(*parent));
}

}  // namespace korvale
