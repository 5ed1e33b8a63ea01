// The save job: one loop over the ticked mailboxes (a pass each, or one for all), their ticked
// folders and items, for every destination (PST, mail files, Microsoft 365), with filters, one
// log policy, stop and the PST's auto split.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/JobEvents.h"
#include "archive/MainFrameState.h"
#include "log/core/LogReport.h"
#include "save/core/AutoSplit.h"
#include "save/core/SaveSettings.h"
#include "writers/MailFileWriter.h"

namespace korvale {

// Our store writes Unicode PSTs as Outlook 2010 and later do; that is the version the split
// limit is chosen by.
inline constexpr int kStoreOutlookMajorVersion = 16;

enum class SaveOutcome {
    kCompleted,          // 1040: every pass ran
    kStopped,            // 1039: the stop flag ended the job; the files written so far are valid
    kLoginFailed,        // a PST could not be created or opened ("Login failed while creating .pst file")
    kWriteFailed,        // writing a PST failed (disk full, device error); the job ended there and the file
                         // holds what was committed before (every folder finished, and the items of the
                         // store's last periodic commit)
    kUnsupported,        // the save mode has no writer yet
    kArchiveUnreadable,  // the archive could not be opened again for the save; nothing was written
};

struct SaveJobOptions {
    std::uint64_t splitLimit = 0;                  // 0: the limit of settings.outlookMajorVersion
    int splitCheckInterval = kSplitCheckInterval;  // items between two size checks
    // The desktop program clears the ticks itself on its own thread, where its tree view reads them.
    bool clearTicksAtEnd = true;
};

struct SaveReport {
    SaveOutcome outcome = SaveOutcome::kCompleted;
    std::string message;                          // why the job ended early
    std::vector<std::filesystem::path> pstFiles;  // every PST written, in order (with continuations)
    std::uint64_t itemsWritten = 0;               // for Microsoft 365: items uploaded by this run
    std::uint64_t itemsAlreadyPresent = 0;        // Microsoft 365: skipped, an earlier run uploaded them
    std::uint64_t itemsFailed = 0;                // unreadable documents and items the store refused
    std::uint64_t itemsFiltered = 0;              // mails left out by the date or sender filter
    std::uint64_t attachmentsMissing = 0;         // attachments an item names that the archive lacks
    std::uint64_t foldersWritten = 0;
};

// The mailbox (and PST) name of the folders an archive keeps outside any account.
inline constexpr const char* kLocalMailboxName = "On My Computer";

// The file format of a file save mode; kMsg for modes that are not file modes.
MailFileFormat MailFileFormatFor(SaveMode mode);

// The text shown when a PST cannot be created or opened.
inline constexpr const char* kLoginFailedText = "Login failed while creating .pst file";

// Runs the save job of settings.mode on the scanned mailbox of `state` (its tree ticks choose
// the folders; state.m_bStop stops it between items). For a new destination,
// settings.destinationPath is the Converted Data folder. Writes log rows to `log`, reports
// progress (1036) and the outcome (1039 stopped, 1040 finished) through `events`, and clears
// every tick at the end.
SaveReport RunSaveJob(MainFrameState& state, SaveSettings& settings, JobEvents& events, LogReport& log,
                      const SaveJobOptions& options = {});

}  // namespace korvale
