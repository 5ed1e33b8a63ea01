// Names of save outputs: Converted Data folder, pass PSTs and continuation PSTs.
#include "save/core/OutputNaming.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "items/TextHelpers.h"

namespace korvale {

std::string ConvertedDataFolderName(std::time_t when)
{
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &when);
#else
    localtime_r(&when, &local);
#endif
    int hour12 = local.tm_hour % 12;
    if (hour12 == 0) hour12 = 12;
    char buf[64];
    std::snprintf(buf, sizeof buf, "Converted Data(%02d-%s-%04d %02d.%02d.%02d)", local.tm_mday,
                  kMonths[local.tm_mon % 12], local.tm_year + 1900, hour12, local.tm_min, local.tm_sec);
    return buf;
}

std::string CheckOutputDestination(const std::filesystem::path& destination)
{
#ifdef _WIN32
    (void)destination;
    return {};
#else
    const std::string name = destination.string();
    struct stat link {};
    if (::lstat(destination.c_str(), &link) != 0) return name + " cannot be read: " + std::strerror(errno);
    const uid_t me = ::geteuid();
    if (S_ISLNK(link.st_mode) && link.st_uid != me && link.st_uid != 0)
        return name + " is a link that another user made";
    struct stat st {};
    if (::stat(destination.c_str(), &st) != 0) return name + " cannot be read: " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return name + " is not a folder";
    if (st.st_uid != me && st.st_uid != 0) return name + " belongs to another user";
    if ((st.st_mode & S_IWOTH) && !(st.st_mode & S_ISVTX))
        return name + " can be changed by every user (writable by all without the sticky bit)";
    return {};
#endif
}

std::filesystem::path MakeConvertedDataFolder(const std::filesystem::path& destination, std::time_t when,
                                              std::string* error)
{
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::filesystem::path();
    };
    std::error_code ec;
    std::filesystem::create_directories(destination, ec);
    if (std::string why = CheckOutputDestination(destination); !why.empty()) return fail(why);
    const std::string base = ConvertedDataFolderName(when);
    for (int variant = 1; variant <= 10000; ++variant) {
        const std::filesystem::path folder =
            destination / (variant == 1 ? base : base + " (" + std::to_string(variant) + ")");
        // create_directory makes the folder or reports that the name exists (as a folder, or as
        // anything else with "file exists"); an existing name is never used.
        if (std::filesystem::create_directory(folder, ec)) return folder;
        if (ec && ec != std::errc::file_exists) return fail("cannot create " + folder.string() + ": " + ec.message());
    }
    return fail("no free name for the output folder in " + destination.string());
}

std::filesystem::path PstPathForPass(const std::filesystem::path& folder, std::string_view mailboxName,
                                     bool onePstPerMailbox)
{
    if (!onePstPerMailbox) return folder / "Outlook.pst";
    std::string stem = FitFileNameBytes(SanitizeFileName(mailboxName), kMaxFileNameBytes - 16);
    if (stem.empty()) stem = "Mailbox";
    return folder / std::filesystem::u8path(stem + ".pst");
}

std::filesystem::path FreeVariant(const std::filesystem::path& path,
                                  const std::function<bool(const std::filesystem::path&)>& taken)
{
    if (!taken(path)) return path;
    const std::filesystem::path stem = path.stem();
    const std::filesystem::path extension = path.extension();
    for (int n = 2;; ++n) {
        std::filesystem::path next = path.parent_path() / stem;
        next += " (" + std::to_string(n) + ")";
        next += extension;
        if (!taken(next)) return next;
    }
}

std::filesystem::path ContinuationPstPath(const std::filesystem::path& currentPst, int splitCounter)
{
    return currentPst.parent_path() / ("Outlook" + std::to_string(splitCounter) + ".pst");
}

}  // namespace korvale
