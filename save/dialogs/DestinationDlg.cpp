// The two folder destination dialogs and what their "Save" does.
#include "save/dialogs/DestinationDlg.h"

#include "app/MessageDlg.h"
#include "save/core/OutputNaming.h"
#include "save/core/SaveSettings.h"
#include "save/dialogs/DestinationRows.h"
#include "save/dialogs/SaveFilterDlg.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>

namespace korvale {

CDestinationDlg::CDestinationDlg(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context,
                                 const QString& pathLabel)
    : QDialog(parent), m_settings(settings), m_context(context)
{
    m_options = new QVBoxLayout;
    auto* label = new QLabel(pathLabel, this);
    m_pathRow = MakePathRow(this, tr("Browse"));
    m_bottom = MakeConfirmRow(this, tr("Apply Advance Filter"), tr("Save"), QStringLiteral("SaveButton"));
    m_bottom.button->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_options);
    layout->addWidget(label);
    layout->addLayout(m_pathRow.layout);
    layout->addStretch(1);
    layout->addLayout(m_bottom.layout);

    connect(m_pathRow.browse, &QPushButton::clicked, this, &CDestinationDlg::OnBrowse);
    connect(m_bottom.button, &QPushButton::clicked, this, &CDestinationDlg::OnSave);
    connect(m_bottom.filterLink, &QLabel::linkActivated, this, &CDestinationDlg::OnFilterLink);
}

void CDestinationDlg::OnBrowse()
{
    const QString folder = m_context.chooseFolder ? m_context.chooseFolder(this, tr("Select Destination:")) : QString();
    if (!folder.isEmpty()) {
        m_strChosen = folder;
        m_pathRow.path->setText(QDir::toNativeSeparators(folder));
    }
    // Cancelling keeps Save as it was: enabled only when a folder was chosen before.
    m_bottom.button->setEnabled(!m_strChosen.isEmpty());
}

void CDestinationDlg::OnSave()
{
    if (m_strChosen.isEmpty()) return;
    const std::filesystem::path base(m_strChosen.toStdU16String());
    const std::filesystem::path folder = MakeConvertedDataFolder(base, m_now());
    if (folder.empty()) {
        // A folder that cannot be made here would fail every file of the save.
        ShowMessage(this, windowTitle(),
                    tr("The output folder cannot be created in %1. Choose another folder.")
                        .arg(QDir::toNativeSeparators(m_strChosen)),
                    kIconWarning, true);
        return;
    }
    Confirm(QString::fromStdU16String(folder.u16string()).toStdString());
    accept();
}

void CDestinationDlg::OnFilterLink()
{
    CSaveFilterDlg filter(this, m_settings, m_context);
    filter.exec();
}

void CDestinationDlg::showEvent(QShowEvent* event)
{
    CenterOnOwnerWindow(this);
    QDialog::showEvent(event);
}

NewPstFileOptionDlg::NewPstFileOptionDlg(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context)
    : CDestinationDlg(parent, settings, context, tr("Destination Path:"))
{
    setObjectName(QStringLiteral("NewPstFileOptionDlg"));
    setWindowTitle(tr("Save File Option"));
    m_each = new QRadioButton(tr("Save each mailbox as individual PST"), this);
    m_each->setObjectName(QStringLiteral("EachMailbox"));
    m_single = new QRadioButton(tr("Save all mailboxes in single PST"), this);
    m_single->setObjectName(QStringLiteral("SinglePst"));
    m_each->setChecked(true);
    OptionsLayout()->addWidget(m_each);
    OptionsLayout()->addWidget(m_single);
    m_settings.saveArmed = true;
}

void NewPstFileOptionDlg::Confirm(const std::string& folder)
{
    m_settings.destinationPath = folder;
    m_settings.onePstPerMailbox = m_each->isChecked();
}

void NewPstFileOptionDlg::reject()
{
    m_settings.saveArmed = false;
    QDialog::reject();
}

CMultipleSaveDlg::CMultipleSaveDlg(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context)
    : CDestinationDlg(parent, settings, context, tr("Select the destination Path:"))
{
    setObjectName(QStringLiteral("CMultipleSaveDlg"));
    setWindowTitle(tr("Select Destination "));
    m_settings.newDestination = true;
}

void CMultipleSaveDlg::Confirm(const std::string& folder)
{
    m_settings.destinationPath = folder;
    m_settings.fileOutputFolder = folder;
}

}  // namespace korvale
