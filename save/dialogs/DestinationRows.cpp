// The shared rows of the save's destination dialogs.
#include "save/dialogs/DestinationRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace korvale {

// Builds the widgets the destination dialogs share and hands them back with no signal connected,
// so wiring the clicks is left to the caller. The widgets are children of `owner`, which deletes
// them. The row layouts have no parent until the caller adds them to a layout of its own.
QLabel* MakeLinkLabel(QWidget* owner, const QString& text, const QString& objectName)
{
    // The label is rich text, so a "<" or "&" in a translated text would be read as markup if it
    // were not escaped.
    auto* link = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), owner);
    link->setObjectName(objectName);
    link->setTextFormat(Qt::RichText);
    return link;
}

PathRow MakePathRow(QWidget* owner, const QString& browseText)
{
    PathRow row;
    row.path = new QLineEdit(owner);
    row.path->setObjectName(QStringLiteral("PathField"));
    row.path->setReadOnly(true);
    row.path->setMinimumWidth(360);
    row.browse = new QPushButton(browseText, owner);
    row.browse->setObjectName(QStringLiteral("BrowseButton"));
    row.layout = new QHBoxLayout;
    row.layout->addWidget(row.path, 1);
    row.layout->addWidget(row.browse);
    return row;
}

ConfirmRow MakeConfirmRow(QWidget* owner, const QString& filterText, const QString& buttonText,
                          const QString& buttonName)
{
    ConfirmRow row;
    row.button = new QPushButton(buttonText, owner);
    row.button->setObjectName(buttonName);
    row.button->setDefault(true);
    row.filterLink = MakeLinkLabel(owner, filterText, QStringLiteral("FilterLink"));
    row.layout = new QHBoxLayout;
    row.layout->addWidget(row.filterLink);
    row.layout->addStretch(1);
    row.layout->addWidget(row.button);
    return row;
}

}  // namespace korvale
