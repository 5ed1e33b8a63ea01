// Outlook profiles of this computer: the platform layer behind "Save to MS Outlook Profile". On Linux
// there is no Outlook and the list is empty; the Windows form (OutlookProfilesWindows.cpp) reads the
// profiles through Outlook's automation interface and adds a written PST to a profile with
// Namespace.AddStoreEx.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace korvale {

// One listed profile: its default store (a PST or OST file that can be read).
struct OutlookProfile {
    std::string profileName;       // shown in the list
    std::string storeDisplayText;  // the default store's display name; names the new PST
    std::string storeFilePath;     // the default store's file
    std::string storeName;         // the default store's Name, to find it again
};

class OutlookProfiles {
public:
    virtual ~OutlookProfiles() = default;
    // The profiles whose default store file can be read, in Outlook's order.
    virtual std::vector<OutlookProfile> List() = 0;
    // Adds the PST at `pstPath` to `profile` (after a save into it); false with `error` set when it
    // could not be added.
    virtual bool AddPst(const OutlookProfile& profile, const std::string& pstPath, const std::string& displayName,
                        std::string& error) = 0;
};

// The form of this platform.
std::unique_ptr<OutlookProfiles> MakeOutlookProfiles();

// The PST a profile export writes beside the profile's store file: the store path without its 4-character
// extension, a blank and "Converted" (`convertedWord`, translated), then ".pst"; when that file exists,
// the stem with 1, 2, ... ("Outlook Converted1.pst"). Empty when the store file is not a .pst or .ost.
std::string ProfilePstPath(const std::string& storeFilePath, const std::string& convertedWord);

}  // namespace korvale
