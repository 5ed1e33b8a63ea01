// Desktop opening with a message instead of a silent failure.
#include "app/DesktopOpen.h"

#include "app/MessageDlg.h"

#include <QCoreApplication>
#include <QDesktopServices>

namespace korvale {

QString NotOpenedText(const QUrl& target)
{
    const QString where = target.isLocalFile() ? target.toLocalFile() : target.toString();
    return QCoreApplication::translate(
               "korvale::DesktopOpen",
               "No program to open this was found on this computer. You can open it yourself:\n\n%1")
        .arg(where);
}

bool OpenWithDesktop(QWidget* parent, const QUrl& target, const QString& caption)
{
    if (QDesktopServices::openUrl(target)) return true;
    ShowMessage(parent, caption, NotOpenedText(target), kIconWarning, true);
    return false;
}

}  // namespace korvale
