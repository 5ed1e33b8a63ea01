// Pieces the save's destination dialogs share: a link label, the read-only path field with its
// "Browse" button, and the bottom row with the filter link on the left and the button that
// confirms the dialog on the right. The texts come from each dialog, translated in its own context.
#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace korvale {

// A label showing `text` as a link (its linkActivated signal is the click).
QLabel* MakeLinkLabel(QWidget* owner, const QString& text, const QString& objectName);

struct PathRow {
    QLineEdit* path = nullptr;      // "PathField", read-only: filled by Browse
    QPushButton* browse = nullptr;  // "BrowseButton"
    QHBoxLayout* layout = nullptr;  // the two side by side, for the dialog's layout
};
PathRow MakePathRow(QWidget* owner, const QString& browseText);

struct ConfirmRow {
    QLabel* filterLink = nullptr;   // "FilterLink"
    QPushButton* button = nullptr;  // the dialog's default button
    QHBoxLayout* layout = nullptr;
};
ConfirmRow MakeConfirmRow(QWidget* owner, const QString& filterText, const QString& buttonText,
                          const QString& buttonName);

}  // namespace korvale
