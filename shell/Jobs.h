// The bodies of the folder-load and reading-pane jobs the main window runs on its worker thread, over
// the reading core (the scan job is the core's RunScanJob).
#pragma once

#include "archive/FolderRecords.h"
#include "archive/JobEvents.h"
#include "archive/MainFrameState.h"

#include <string>
#include <utility>
#include <vector>

namespace korvale {

// Mode 4: loads the rows of the folder behind `node` (mail rows arrive through OnMailRow), then asks
// for the first mail row to be selected.
void RunFolderLoadJob(MainFrameState& state, JobEvents& events, NodeId node);

// What the reading pane shows of one mail, read from the archive.
struct ReadingPaneResult {
    bool loaded = false;
    std::string subject;
    std::string from;
    std::string to;
    std::string body;
    bool isHtml = false;
    std::vector<std::string> attachmentNames;
    std::vector<std::string> attachmentPaths;                      // extracted files, in the order of the names
    std::vector<std::pair<std::string, std::string>> inlineParts;  // content id -> extracted file
};

// The reading-pane loader: reads the mail of `row` and extracts its attachments.
ReadingPaneResult RunReadingPaneJob(MainFrameState& state, JobEvents& events, const RecoveredOlmHeaderData& row);

// The folder the reading pane's files live in: "korvaleOlm" in the private working folder.
std::string PreviewFolder();
// Files the reading pane may load or open: everything inside the private working folder.
std::string PrivateRoot();

}  // namespace korvale
