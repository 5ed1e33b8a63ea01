// Events a job reports while it runs on the worker thread; the GUI forwards them as queued
// signals, the CLI prints a progress line, tests record them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvale {

// The window-message numbers of the original design, kept so a trace can be matched to them.
inline constexpr int kMsgSelectFirstMailRow = 1033;  // end of a folder load
inline constexpr int kMsgProgressStep = 1036;        // one step of the progress bar
inline constexpr int kMsgProgressPhase = 1037;       // a new phase begins
inline constexpr int kMsgItemLoading = 1038;         // mail header loading begins
inline constexpr int kMsgScanOutcome = 1039;         // scan outcome, or a save that was stopped
inline constexpr int kMsgSaveFinished = 1040;        // save completed
inline constexpr int kMsgMailRow = 1042;             // one row for the mail list
inline constexpr int kMsgSelectFirstNode = 1043;     // no Inbox / Sent Mail: select first node
inline constexpr int kMsgItemCountText = 1044;       // refresh "Total Items:"
inline constexpr int kMsgContactsLoaded = 1045;
inline constexpr int kMsgCalendarLoaded = 1046;
inline constexpr int kMsgNotesLoaded = 1047;
inline constexpr int kMsgTasksLoaded = 1048;
inline constexpr int kMsgItemCount = 1050;     // show the item count
inline constexpr int kMsgItemsCleared = 1051;  // show "ITEMS: 0"
inline constexpr int kMsgRefreshAfterScan = 1540;

// Progress phases (m_nProgressPhase).
inline constexpr int kPhaseScan = 1;
inline constexpr int kPhaseTree = 2;
inline constexpr int kPhaseHeaders = 3;
inline constexpr int kPhaseSave = 4;
inline constexpr int kPhaseItemLoading = 5;

// wParam of 1039.
enum class ScanOutcome : int { Aborted = 0, MailboxFound = 1, NothingFound = 2 };

// A copy of the progress texts and counters taken when the event is raised, so a receiver on
// another thread never reads the job's state while the job changes it.
struct ProgressInfo {
    int phase = 0;                       // m_nProgressPhase
    std::uint64_t totalSteps = 0;        // wParam of 1036 / 1037
    std::uint64_t nextProgressMark = 0;  // m_nNextProgressMark (bytes)
    std::uint64_t fileSize = 0;          // m_nOlmFileSize
    std::string olmPath;                 // m_strOlmPath
    std::string currentFolderName;       // m_strCurrentFolderName
    std::string mailboxName;             // m_strMailboxName
    std::string itemTitle;               // m_strItemTitle
    int itemCount = 0;                   // m_nItemCount
};

struct RecoveredOlmHeaderData;

// Every member has a do-nothing default, so a receiver overrides only what it shows.
// All calls come from the job's thread; a receiver that touches UI must queue them.
class JobEvents {
public:
    virtual ~JobEvents() = default;

    virtual void OnNewPhase(const ProgressInfo& /*info*/) {}     // 1037
    virtual void OnStep(const ProgressInfo& /*info*/) {}         // 1036
    virtual void OnItemLoading(const ProgressInfo& /*info*/) {}  // 1038
    virtual void OnScanOutcome(ScanOutcome /*outcome*/) {}       // 1039
    virtual void OnSaveFinished() {}                             // 1040
    // 1042: one mail-list row; the row is a copy the receiver may keep.
    virtual void OnMailRow(std::size_t /*index*/, const RecoveredOlmHeaderData& /*row*/) {}
    virtual void OnSelectFirstNode() {}                 // 1043
    virtual void OnItemCountText(int /*itemCount*/) {}  // 1044
    // 1045 to 1048: a folder load of a non-mail kind ended; message is one of those numbers.
    virtual void OnKindLoaded(int /*message*/, int /*folderKind*/) {}
    virtual void OnItemCount(int /*count*/) {}          // 1050
    virtual void OnItemsCleared() {}                    // 1051
    virtual void OnSelectFirstMailRow() {}              // 1033
    virtual void OnRefreshAfterScan(int /*wParam*/) {}  // 1540
    // A damaged or unsupported entry was passed over; text says which and why.
    virtual void OnEntrySkipped(const std::string& /*text*/) {}
};

// The receiver used when nobody listens.
inline JobEvents& NullJobEvents()
{
    static JobEvents none;
    return none;
}

}  // namespace korvale
