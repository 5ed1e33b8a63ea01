// The profile PST name, and the form of the platforms without Outlook: no profiles.
#include "save/dialogs/OutlookProfiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace korvale {

// Picks the file name for the PST of a profile export, and supplies the profile layer of platforms
// other than Windows, where the list is empty and adding a PST fails with a message. Picking a
// name creates no file.
std::string ProfilePstPath(const std::string& storeFilePath, const std::string& convertedWord)
{
    // A name of four characters or fewer, such as ".pst", has no stem before its extension.
    if (storeFilePath.size() <= 4) return {};
    std::string extension = storeFilePath.substr(storeFilePath.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (extension != ".pst" && extension != ".ost") return {};
    const std::string stem = storeFilePath.substr(0, storeFilePath.size() - 4) + " " + convertedWord;
    std::error_code ec;
    std::string candidate = stem + ".pst";
    // With an error code, exists() returns false on a failed check instead of throwing, so a path
    // that cannot be examined ends the search with that name.
    for (int n = 1; std::filesystem::exists(std::filesystem::u8path(candidate), ec); ++n)
        candidate = stem + std::to_string(n) + ".pst";
    return candidate;
}

#ifndef _WIN32
namespace {

class NoOutlookProfiles final : public OutlookProfiles {
public:
    std::vector<OutlookProfile> List() override { return {}; }
    bool AddPst(const OutlookProfile&, const std::string&, const std::string&, std::string& error) override
    {
        error = "there is no Outlook on this computer";
        return false;
    }
};

}  // namespace

std::unique_ptr<OutlookProfiles> MakeOutlookProfiles() { return std::make_unique<NoOutlookProfiles>(); }
#endif

}  // namespace korvale
