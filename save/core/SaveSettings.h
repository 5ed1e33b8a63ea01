// The save settings of one save job: output kind, destination, PST options, auto split and filters.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace korvale {

class M365Component;

// Kind of output; the numbers are the ones the desktop program stores and traces.
enum class SaveMode : std::int32_t {
    kNone = 0,
    kEml = 6,
    kMsg = 7,
    kPst = 8,
    kM365 = 9,
    kRtf = 10,
    kHtml = 11,
    kPdf = 12,
};

// True for exactly the one-file-per-mail modes (EML, MSG, RTF, HTML, PDF).
bool IsFileMode(SaveMode mode);

// Which items and folders a save leaves out. Dates are OLE automation dates (local days at
// 00:00 as the user picked them); 0 means "not given".
struct SaveFilter {
    bool excludeJunk = false;
    bool excludeDeleted = false;
    double startDate = 0.0;
    double endDate = 0.0;
    bool dateFilter = false;
    bool anyFilter = false;
    std::vector<std::string> senders;  // excluded sender addresses, in list order, no repeats
    std::set<std::string> senderSet;   // the same, to drop repeats while the list is built
};

struct SaveSettings {
    SaveMode mode = SaveMode::kNone;
    std::string destinationPath;  // the Converted Data folder once the destination is confirmed
    bool newDestination = false;
    bool onePstPerMailbox = true;
    bool saveArmed = false;
    bool exportToProfile = false;
    std::string pstPassword;     // of an existing PST that is appended to; kept in memory only
    std::string pstDisplayName;  // display name of the PST a profile export creates (empty: the file's stem)
    std::string currentPstPath;
    bool autoSplit = false;
    std::int32_t outlookMajorVersion = 0;
    SaveFilter filter;
    std::string fileOutputFolder;
    std::string currentMailboxName;

    // Microsoft 365 (mode 9): the values as typed, trimmed (the client secret is not kept
    // here: the signed-in component holds it in memory for this export only), the status text
    // of the last sign-in and its time (seconds since the epoch), and the component, signed in
    // by the credentials dialog or olmconv and used by the save job until it ends.
    std::string m365Email;
    std::string m365ClientId;
    std::string m365TenantId;
    std::string m365Status;
    std::int64_t m365SignInTime = 0;
    std::shared_ptr<M365Component> m365;
};

// What the save command does first: every filter field back to "no filter", destination and
// armed state cleared; the auto-split choice survives from one save to the next.
void ResetForNewSave(SaveSettings& settings);

}  // namespace korvale
