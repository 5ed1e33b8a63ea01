// The file passes of a save: one file per mail (MSG, EML, RTF, HTML, PDF) in folders that
// mirror the ticked folders of the mailbox.
#pragma once

#include "archive/JobEvents.h"
#include "archive/MainFrameState.h"
#include "log/core/LogReport.h"
#include "save/core/SaveJob.h"
#include "save/core/SaveSettings.h"
#include "writers/MailFileWriter.h"

namespace korvale {

// The file format of a file save mode; kMsg for modes that are not file modes.
MailFileFormat MailFileFormatFor(SaveMode mode);

// Writes every mail of the ticked folders (filters applied) below settings.fileOutputFolder
// (settings.destinationPath when empty): one folder per mailbox folder, top-most first, named
// with SanitizeFileName. A mail whose file cannot be written is logged as failed and the pass
// goes on. Folders and mails are counted in `report`; state.m_bStop stops between mails.
void RunFileSavePasses(MainFrameState& state, SaveSettings& settings, JobEvents& events, LogReport& log,
                       SaveReport& report);

}  // namespace korvale
