// The dialog chain of the save command.
#include "save/dialogs/SaveCommand.h"

#include "app/MessageDlg.h"
#include "archive/FolderTree.h"
#include "save/core/SaveJob.h"
#include "save/core/SaveSettings.h"
#include "save/dialogs/AppendDateNew.h"
#include "save/dialogs/DestinationDlg.h"
#include "save/dialogs/M365Export.h"
#include "save/dialogs/SaveFileDlg.h"

#include <QCoreApplication>

namespace korvale {

// Takes the user from the ticked folder tree to a confirmed save. After the settings are reset and
// the selection is checked, a first dialog picks the kind of output, and the mode and
// newDestination it leaves in the shared settings decide which second dialog asks for the
// destination. The result's start flag stays false unless that second dialog is confirmed.
SaveChoice ChooseSaveDestination(QWidget* parent, const FolderTree& tree, SaveSettings& settings,
                                 const SaveDialogContext& context)
{
    SaveChoice choice;
    // Each save starts without filters or destination; the auto-split choice is kept.
    ResetForNewSave(settings);
    settings.exportToProfile = false;
    settings.pstPassword.clear();
    settings.pstDisplayName.clear();
    // Emptiness is tested first, so Root() is asked for only when the tree has folders.
    if (tree.Empty() || tree.CheckState(tree.Root()) == kCheckUnchecked) {
        ShowMessage(
            parent, QCoreApplication::translate("korvale::SaveCommand", "Korvale Converter for OLM"),
            QCoreApplication::translate("korvale::SaveCommand", "No mailbox selected. Select a mailbox to save."),
            kIconNotice, true);
        return choice;
    }
    // Our store writes the PSTs of Outlook 2010 and later, which is what the split limit follows.
    settings.outlookMajorVersion = kStoreOutlookMajorVersion;
    // A mode left from an earlier save must not select a branch below.
    settings.mode = SaveMode::kNone;

    CSaveFileDlg saveFile(parent, settings, context);
    if (saveFile.exec() != QDialog::Accepted) return choice;
    if (IsFileMode(settings.mode)) {
        CMultipleSaveDlg files(parent, settings, context);
        choice.start = files.exec() == QDialog::Accepted;
        return choice;
    }
    if (settings.mode == SaveMode::kM365) {
        // Two conditions must hold: the dialog was confirmed and saveArmed, set when CSaveFileDlg
        // opened, is still on.
        choice.start = RunM365DestinationDialog(parent, settings, context) && settings.saveArmed;
        return choice;
    }
    if (settings.mode != SaveMode::kPst) return choice;
    if (settings.newDestination) {
        NewPstFileOptionDlg pst(parent, settings, context);
        choice.start = pst.exec() == QDialog::Accepted && settings.saveArmed;
        return choice;
    }
    CAppendDateNew existing(parent, settings, context);
    choice.start = existing.exec() == QDialog::Accepted && settings.saveArmed;
    // exportToProfile was cleared above, so it is true here only if set during these dialogs.
    if (choice.start && settings.exportToProfile) choice.profile = existing.ChosenProfile();
    return choice;
}

}  // namespace korvale
