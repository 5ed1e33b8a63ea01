// Where "Export to Microsoft 365" of the Save File dialog leads: the Microsoft 365 layer registers its
// credentials dialog here. Until one is registered the option says the export is not available.
#pragma once

#include <functional>

class QWidget;

namespace korvale {

struct SaveDialogContext;
struct SaveSettings;

// Shows the Microsoft 365 sign-in (M365CredDlg) for a save; true when it was confirmed and the save
// settings hold what the Microsoft 365 passes need (it arms the save).
using M365DestinationDialog =
    std::function<bool(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context)>;

// Registers the dialog (an empty function removes it).
void RegisterM365DestinationDialog(M365DestinationDialog dialog);
bool M365ExportAvailable();
// Runs the registered dialog; false when none is registered.
bool RunM365DestinationDialog(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context);

}  // namespace korvale
