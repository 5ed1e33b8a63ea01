// Opening a page or a file with the desktop's own program, and saying so when there is none.
#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace korvale {

// Opens `target` with the program the desktop chooses for it. When nothing could open it (no desktop
// launcher, nothing registered for the type), a message titled `caption` gives the address or path so
// the user can open it another way. Returns whether it was opened.
bool OpenWithDesktop(QWidget* parent, const QUrl& target, const QString& caption);

// The text of that message for `target`.
QString NotOpenedText(const QUrl& target);

}  // namespace korvale
