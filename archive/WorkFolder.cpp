// Private working folder: creation with owner and permission checks (the only platform
// calls of the archive layer).
#include "archive/WorkFolder.h"

#include <cerrno>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korvale {
namespace {

bool Fail(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
    return false;
}

#ifndef _WIN32
// The folder must be a directory (not a link) owned by us with no access for group or others.
bool CheckPrivate(const std::filesystem::path& dir, std::string* error)
{
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0)
        return Fail(error, "cannot inspect " + dir.string());
    if (!S_ISDIR(st.st_mode))
        return Fail(error, dir.string() + " is not a directory");
    if (st.st_uid != ::getuid())
        return Fail(error, dir.string() + " belongs to another user");
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
        return Fail(error, dir.string() + " is open to other users and cannot be closed");
    return true;
}
#endif

}  // namespace

std::filesystem::path PrivateWorkRoot(std::string* error)
{
    std::error_code ec;
    const auto temp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        Fail(error, "no temporary folder: " + ec.message());
        return {};
    }
#ifdef _WIN32
    // The Windows temporary folder is already per user.
    const auto root = temp / "korvale";
    std::filesystem::create_directories(root, ec);
    if (ec) {
        Fail(error, "cannot create " + root.string() + ": " + ec.message());
        return {};
    }
    return root;
#else
    const auto root = temp / ("korvale-" + std::to_string(::getuid()));
    if (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST) {
        Fail(error, "cannot create " + root.string());
        return {};
    }
    if (!CheckPrivate(root, error))
        return {};
    return root;
#endif
}

std::filesystem::path PrivateFolder(const std::filesystem::path& relative, std::string* error)
{
    const auto root = PrivateWorkRoot(error);
    if (root.empty())
        return {};
    const auto folder = root / relative;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Fail(error, "cannot create " + folder.string() + ": " + ec.message());
        return {};
    }
    return folder;
}

std::filesystem::path GetWorkFolder(std::string* error)
{
    return PrivateFolder(kWorkFolderName, error);
}

}  // namespace korvale
