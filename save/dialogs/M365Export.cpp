// The registered Microsoft 365 destination dialog.
#include "save/dialogs/M365Export.h"

#include "save/core/SaveSettings.h"

namespace korvale {

namespace {
// Keeps one destination function for the whole program, created empty on first use; registering
// replaces it, and while it is empty the run returns false without showing anything.
M365DestinationDialog& Registered()
{
    static M365DestinationDialog dialog;
    return dialog;
}
}  // namespace

void RegisterM365DestinationDialog(M365DestinationDialog dialog) { Registered() = std::move(dialog); }

bool M365ExportAvailable() { return bool(Registered()); }

bool RunM365DestinationDialog(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context)
{
    return Registered() ? Registered()(parent, settings, context) : false;
}

}  // namespace korvale
