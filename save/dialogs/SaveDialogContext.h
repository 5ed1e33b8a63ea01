// What the save dialogs need from the window that runs them: the file and folder pickers (replaceable,
// so tests can answer them), the Outlook profile layer, help addresses and the display scale.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace korvale {

class OutlookProfiles;

struct SaveDialogContext {
    // Folder picker ("Select Destination:"); an empty result means cancelled.
    std::function<QString(QWidget* parent, const QString& title)> chooseFolder;
    // File picker for an existing PST ("PST File (*.PST)").
    std::function<QString(QWidget* parent, const QString& title)> choosePst;
    OutlookProfiles* profiles = nullptr;  // none: no profiles are listed
    QUrl filterHelp;                      // the help topic on filters
    QUrl m365Help;                        // how to register an application with Azure AD
    int displayScale = 100;

    // The system's pickers.
    static SaveDialogContext Default();
};

}  // namespace korvale
