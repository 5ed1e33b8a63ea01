// Names of save outputs: Converted Data folder, pass PSTs and continuation PSTs.
#include "save/core/OutputNaming.h"

#include <cstdio>
#include <system_error>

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
                  kMonths[local.tm_mon % 12], local.tm_year + 1900, hour12, local.tm_min,
                  local.tm_sec);
    return buf;
}

std::filesystem::path MakeConvertedDataFolder(const std::filesystem::path& destination,
                                              std::time_t when)
{
    std::filesystem::path folder = destination / ConvertedDataFolderName(when);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) return {};
    return folder;
}

std::filesystem::path PstPathForPass(const std::filesystem::path& folder,
                                     std::string_view mailboxName, bool onePstPerMailbox)
{
    if (!onePstPerMailbox) return folder / "Outlook.pst";
    std::string stem = FitFileNameBytes(SanitizeFileName(mailboxName), kMaxFileNameBytes - 16);
    if (stem.empty()) stem = "Mailbox";
    return folder / (stem + ".pst");
}

std::filesystem::path ContinuationPstPath(const std::filesystem::path& currentPst, int splitCounter)
{
    return currentPst.parent_path() / ("Outlook" + std::to_string(splitCounter) + ".pst");
}

}  // namespace korvale
