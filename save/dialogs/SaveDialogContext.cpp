// The system's file and folder pickers for the save dialogs.
#include "save/dialogs/SaveDialogContext.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace korvale {

// Fills a context with Qt's folder and file pickers, which return an empty string on cancel, as
// the context's fields require. Profiles and help addresses stay unset and the scale stays at 100.
SaveDialogContext SaveDialogContext::Default()
{
    SaveDialogContext context;
    context.chooseFolder = [](QWidget* parent, const QString& title) {
        return QFileDialog::getExistingDirectory(parent, title, QString(), QFileDialog::ShowDirsOnly);
    };
    context.choosePst = [](QWidget* parent, const QString& title) {
        return QFileDialog::getOpenFileName(
            parent, title, QString(), QCoreApplication::translate("korvale::CAppendDateNew", "PST File (*.PST *.pst)"));
    };
    return context;
}

}  // namespace korvale
