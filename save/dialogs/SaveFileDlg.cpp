// Save File dialog: the four options, the format list and the description area.
#include "save/dialogs/SaveFileDlg.h"

#include "app/DesktopOpen.h"
#include "app/MessageDlg.h"
#include "save/core/SaveSettings.h"
#include "save/dialogs/M365Export.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvale {

namespace {

// The entries of the format list after "Select", with their save modes.
struct FormatEntry {
    // Shown as it stands, without translation, and converted from Latin-1.
    const char* name;
    SaveMode mode;
};
// The array order is the order in the list. Since "Select" comes first, entry i sits at list index
// i + 1: PDF is entry 3 here and index 4 there. The mode travels as item data, so entries can be
// reordered or added without touching OnNext.
constexpr FormatEntry kFormats[] = {{"MSG", SaveMode::kMsg},
                                    {"EML", SaveMode::kEml},
                                    {"RTF", SaveMode::kRtf},
                                    {"PDF", SaveMode::kPdf},
                                    {"HTML", SaveMode::kHtml}};

}  // namespace

// Holds the settings by reference, so they must outlive the dialog, and keeps its own copy of the
// context. Opening the dialog already changes the settings, before the user has chosen anything.
CSaveFileDlg::CSaveFileDlg(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context)
    : QDialog(parent), m_settings(settings), m_context(context)
{
    setObjectName(QStringLiteral("CSaveFileDlg"));
    setWindowTitle(tr("Save File"));
    auto* intro = new QLabel(tr("Select the appropriate option to Save/Export selected items."), this);
    intro->setWordWrap(true);
    // The labels are matched to the options by position, so they must follow the order of the
    // Option enum.
    const QString labels[kOptionCount] = {tr("Save As PST"), tr("Export to Existing Outlook Profile"),
                                          tr("Export to Microsoft 365"), tr("Other Formats")};
    auto* group = new QButtonGroup(this);
    auto* choices = new QVBoxLayout;
    for (int o = 0; o < kOptionCount; ++o) {
        m_options[o] = new QRadioButton(labels[o], this);
        m_options[o]->setObjectName(QStringLiteral("Option%1").arg(o));
        // The button's id in the group is its Option value, which idClicked later passes straight
        // to ChooseOption.
        group->addButton(m_options[o], o);
        // "Other Formats" is left out here because it shares a row with the format list, which is
        // built below.
        if (o < kOtherFormats) choices->addWidget(m_options[o]);
    }
    m_formats = new QComboBox(this);
    m_formats->setObjectName(QStringLiteral("FormatList"));
    // "Select" carries no mode; OnNext recognises it by its index 0.
    m_formats->addItem(tr("Select"));
    for (const FormatEntry& f : kFormats) m_formats->addItem(QString::fromLatin1(f.name), int(f.mode));
    auto* other = new QHBoxLayout;
    other->addWidget(m_options[kOtherFormats]);
    other->addWidget(m_formats, 1);
    choices->addLayout(other);
    choices->addStretch(1);
    m_next = new QPushButton(tr("Next"), this);
    m_next->setObjectName(QStringLiteral("NextButton"));
    m_next->setDefault(true);

    auto* description = new QFrame(this);
    description->setObjectName(QStringLiteral("Description"));
    description->setFrameShape(QFrame::StyledPanel);
    description->setMinimumWidth(300);
    m_heading = new QLabel(description);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_text = new QLabel(description);
    m_note = new QLabel(description);
    for (QLabel* l : {m_heading, m_text, m_note}) {
        l->setWordWrap(true);
        l->setTextFormat(Qt::PlainText);
    }
    m_link = new QLabel(description);
    m_link->setObjectName(QStringLiteral("RegisterLink"));
    m_link->setTextFormat(Qt::RichText);
    // The address is read at the click, and when the context has none the user gets a notice
    // instead of a browser.
    connect(m_link, &QLabel::linkActivated, this, [this] {
        if (m_context.m365Help.isEmpty())
            ShowMessage(this, windowTitle(), tr("No address is set for this page."), kIconNotice, true);
        else
            OpenWithDesktop(this, m_context.m365Help, windowTitle());
    });
    auto* descriptionLayout = new QVBoxLayout(description);
    descriptionLayout->addWidget(m_heading);
    descriptionLayout->addWidget(m_text);
    descriptionLayout->addWidget(m_note);
    descriptionLayout->addWidget(m_link);
    descriptionLayout->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(choices);
    columns->addWidget(description, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_next);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    // idClicked answers only to the user's clicks, not to setChecked. ChooseOption can therefore
    // check a button itself without being called a second time.
    connect(group, &QButtonGroup::idClicked, this, &CSaveFileDlg::ChooseOption);
    connect(m_next, &QPushButton::clicked, this, &CSaveFileDlg::OnNext);

    // Opening arms the save for a new destination, with "Save As PST" chosen.
    m_settings.saveArmed = true;
    m_settings.newDestination = true;
    // Must come after all widgets exist, because it fills the labels and touches the format list
    // and the link.
    ChooseOption(kSaveAsPst);
    resize(640, 300);
}

QString CSaveFileDlg::Heading() const { return m_heading->text(); }
QString CSaveFileDlg::Description() const { return m_text->text(); }
QString CSaveFileDlg::Note() const { return m_note->text(); }

// Makes an option current, whether it was clicked or set by code: it checks the button, resets the
// format list and refreshes the description. The settings are left alone until OnNext.
void CSaveFileDlg::ChooseOption(int option)
{
    // The value indexes m_options, so anything outside 0 to 3 is ignored and the current option
    // stays.
    if (option < 0 || option >= kOptionCount) return;
    m_nOption = option;
    // The group is exclusive, so checking this button clears the one checked before.
    m_options[option]->setChecked(true);
    // Only "Other Formats" offers the list, starting again at "Select".
    m_formats->setCurrentIndex(0);
    m_formats->setEnabled(option == kOtherFormats);
    ShowDescription();
}

void CSaveFileDlg::ShowDescription()
{
    // Stays empty for "Save As PST", which hides the note label below.
    QString note;
    switch (m_nOption) {
        case kSaveAsPst:
            m_heading->setText(tr("Save as PST"));
            m_text->setText(tr("Select this option if you want to save the converted mailbox as a new PST file."));
            break;
        case kExportToProfile:
            m_heading->setText(tr("Export to Existing Outlook Profile."));
            m_text->setText(tr(
                "This option allows you to save the converted mailbox as a part of an existing MS Outlook profile."));
            note = tr(
                "This will not make any changes to the settings of your exisitng profile. If the selected profile is "
                "password protected, you will be asked to provide the password.");
            break;
        case kExportToM365:
            m_heading->setText(tr("Export to Microsoft 365"));
            m_text->setText(tr("To export mailboxes to your Microsoft 365 account, you must:"));
            note = tr("Register an application with Azure AD.");
            if (!M365ExportAvailable())
                note += QStringLiteral("\n\n") + tr("Export to Microsoft 365 is not available in this version.");
            break;
        // Covers kOtherFormats, the one value left, as ChooseOption lets no other through.
        default:
            m_heading->setText(tr("Other Formats."));
            m_text->setText(
                tr("You can save the mails of the converted mailbox in other formats as well like MSG, EML, RTF, PDF, "
                   "HTML."));
            note = tr("All the mails are saved in the folder hierarchy similar to the mailbox folder structure.");
            break;
    }
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
    m_link->setText(
        QStringLiteral("<a href=\"#\">%1</a>").arg(tr("Steps to register application with Azure AD").toHtmlEscaped()));
    m_link->setVisible(m_nOption == kExportToM365);
}

// Translates the option into mode and newDestination, the two fields ChooseSaveDestination
// branches on. The mode is written only just before accept(), so a refused choice leaves it as it
// was and the dialog open for another try.
void CSaveFileDlg::OnNext()
{
    switch (m_nOption) {
        case kSaveAsPst:
            m_settings.mode = SaveMode::kPst;
            m_settings.newDestination = true;
            accept();
            return;
        case kExportToProfile:
            m_settings.mode = SaveMode::kPst;
            // The mode is the same as for a new PST; this flag alone makes ChooseSaveDestination
            // open CAppendDateNew instead of NewPstFileOptionDlg.
            m_settings.newDestination = false;
            accept();
            return;
        case kExportToM365:
            // The option can be chosen and read about even when the export is unavailable; it is
            // stopped here, before any setting changes.
            if (!M365ExportAvailable()) {
                ShowMessage(this, tr("Export to Microsoft 365"),
                            tr("Export to Microsoft 365 is not available in this version."), kIconNotice, true);
                return;
            }
            m_settings.mode = SaveMode::kM365;
            m_settings.newDestination = false;
            accept();
            return;
        default:
            m_settings.newDestination = false;
            // Index 0 is "Select", and a combo box without a current entry reports -1, so both
            // count as no format chosen.
            if (m_formats->currentIndex() <= 0) {
                ShowMessage(this, tr("Select Format"), tr("Select the format to save mail item"), kIconNotice, true);
                return;
            }
            // The mode was stored as an int in the item data and is cast back; with PDF chosen
            // this gives SaveMode::kPdf.
            m_settings.mode = SaveMode(m_formats->currentData().toInt());
            accept();
            return;
    }
}

// QDialog comes here for the Escape key and the window's close button as well, so each way of
// leaving without "Next" disarms the save.
void CSaveFileDlg::reject()
{
    // Closing the dialog saves nothing.
    m_settings.saveArmed = false;
    QDialog::reject();
}

void CSaveFileDlg::showEvent(QShowEvent* event)
{
    CenterOnOwnerWindow(this);
    QDialog::showEvent(event);
}

}  // namespace korvale
