// The item-preview job (mode 5): the attachments of a calendar item are extracted into the preview
// folder before its preview window opens.
#pragma once

#include "archive/JobEvents.h"
#include "archive/MainFrameState.h"

#include <string>
#include <vector>

namespace korvale {

// Extracts `item`'s attachments; returns the written paths in the order of its attachment names
// (empty where an attachment could not be extracted).
std::vector<std::string> RunItemPreviewJob(MainFrameState& state, JobEvents& events, const CalendarItem& item);

}  // namespace korvale
