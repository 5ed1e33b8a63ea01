// Completion dialog of a save.
#include "save/dialogs/SaveCompleteDialog.h"

#include "app/DesktopOpen.h"
#include "app/MessageDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace korvale {

// Reports how a save ended, from a copy of the counts and folder it is given. Clean() steers the
// whole dialog: it picks the icon, the wording and whether the log button appears. The log itself
// comes from the m_showLog callback, which the owner sets after construction and which is looked
// up at each click.
CSaveCompleteDialog::CSaveCompleteDialog(QWidget* parent, const SaveCompletion& completion)
    : QDialog(parent), m_completion(completion)
{
    setObjectName(QStringLiteral("CSaveCompleteDialog"));
    setWindowTitle(tr("Conversion Completed"));
    auto* icon = new QLabel(this);
    icon->setPixmap(style()
                        ->standardIcon(completion.Clean() ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxWarning)
                        .pixmap(48, 48));
    QString text;
    if (completion.Clean()) {
        text = tr("Selected Mailboxes Converted  and Saved Successfully.");
    } else {
        QStringList lines;
        lines << tr("The selected mailboxes were saved, but not everything could be converted:");
        // Counts of zero get no line. With 3 failed items, no missing attachments and 1 skipped
        // entry, the text has four lines: the introduction, the items, the entries and the pointer
        // to the log.
        if (completion.itemsFailed)
            lines << tr("%n item(s) could not be converted.", nullptr, int(completion.itemsFailed));
        if (completion.attachmentsMissing)
            lines << tr("%n attachment(s) are missing from the archive.", nullptr, int(completion.attachmentsMissing));
        if (completion.entriesSkipped)
            lines << tr("%n damaged archive entry(ies) were skipped.", nullptr, int(completion.entriesSkipped));
        lines << tr("The log report lists each of them.");
        text = lines.join(QLatin1Char('\n'));
    }
    // Outside the branches above because items already present do not make a save unclean; the
    // note can follow either text.
    if (completion.itemsAlreadyPresent)
        text += QStringLiteral("\n\n") + tr("%n item(s) were already in the mailbox from an earlier export and were "
                                            "not sent again.",
                                            nullptr, int(completion.itemsAlreadyPresent));
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("CompletionText"));
    // Keeps the newlines joined above as line breaks, which rich text would fold into spaces.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setMinimumWidth(360);
    m_link = new QLabel(this);
    m_link->setObjectName(QStringLiteral("FolderLink"));
    m_link->setTextFormat(Qt::RichText);
    // The "#" target only makes the text clickable; OpenFolder takes the path from m_completion.
    m_link->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(tr("Open Containing Folder").toHtmlEscaped()));
    m_link->setVisible(!completion.folder.isEmpty());
    connect(m_link, &QLabel::linkActivated, this, &CSaveCompleteDialog::OpenFolder);
    m_log = new QPushButton(tr("View Log Report"), this);
    m_log->setObjectName(QStringLiteral("LogButton"));
    m_log->setVisible(!completion.Clean());
    connect(m_log, &QPushButton::clicked, this, [this] {
        // Without a callback the click does nothing, since calling an empty std::function would
        // throw.
        if (m_showLog) m_showLog(this);
    });
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("OkButton"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(m_text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_link);
    buttons->addStretch(1);
    buttons->addWidget(m_log);
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

QString CSaveCompleteDialog::Text() const { return m_text->text(); }

void CSaveCompleteDialog::OpenFolder()
{
    OpenWithDesktop(this, QUrl::fromLocalFile(m_completion.folder), windowTitle());
    // Drawn as a visited link from now on.
    m_bVisited = true;
    // The color has to be written into the markup, so the whole link text is set again.
    m_link->setText(
        QStringLiteral("<a href=\"#\" style=\"color:%1\">%2</a>")
            .arg(palette().color(QPalette::LinkVisited).name(), tr("Open Containing Folder").toHtmlEscaped()));
}

void CSaveCompleteDialog::showEvent(QShowEvent* event)
{
    CenterOnOwnerWindow(this);
    QDialog::showEvent(event);
}

}  // namespace korvale
