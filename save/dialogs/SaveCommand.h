// The save command's dialogs: resets the save settings, checks that something is ticked, and leads the
// user through the destination dialogs. The window then runs the save job (the same RunSaveJob as olmconv).
#pragma once

#include "save/dialogs/OutlookProfiles.h"
#include "save/dialogs/SaveDialogContext.h"

class QWidget;

namespace korvale {

class FolderTree;
struct SaveSettings;

struct SaveChoice {
    bool start = false;      // the dialogs were confirmed: run the save job
    OutlookProfile profile;  // for a profile export: the profile the written PST is added to
};

SaveChoice ChooseSaveDestination(QWidget* parent, const FolderTree& tree, SaveSettings& settings,
                                 const SaveDialogContext& context);

}  // namespace korvale
