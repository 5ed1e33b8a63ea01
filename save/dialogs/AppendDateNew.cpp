// Profile and existing-PST dialog, and the password dialog of a protected PST.
#include "save/dialogs/AppendDateNew.h"

#include "app/MessageDlg.h"
#include "save/core/SaveSettings.h"
#include "save/dialogs/DestinationRows.h"
#include "save/dialogs/SaveFilterDlg.h"
#include "save/core/AppendTarget.h"

#include <QButtonGroup>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace korvale {

// ---------------------------------------------------------------- CEnterPstPwdDlg

CEnterPstPwdDlg::CEnterPstPwdDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CEnterPstPwdDlg"));
    setWindowTitle(tr("Enter Password"));
    auto* text = new QLabel(tr("Enter the password of selected Profile/PST to save converted mailbox."), this);
    text->setWordWrap(true);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("PasswordField"));
    m_password->setEchoMode(QLineEdit::Password);
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("OkButton"));
    m_ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Password:"), this));
    row->addWidget(m_password, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(row);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CEnterPstPwdDlg::OnOk);
    setMinimumWidth(380);
}

std::string CEnterPstPwdDlg::Password() const { return m_password->text().toStdString(); }

void CEnterPstPwdDlg::OnOk()
{
    if (m_password->text().isEmpty()) {
        ShowMessage(this, tr("Save as PST File"), tr("Enter Outlook PST file password to proceed."), kIconNotice, true);
        return;
    }
    accept();
}

void CEnterPstPwdDlg::showEvent(QShowEvent* event)
{
    CenterOnOwnerWindow(this);
    QDialog::showEvent(event);
}

// ---------------------------------------------------------------- CAppendDateNew

CAppendDateNew::CAppendDateNew(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context)
    : QDialog(parent), m_settings(settings), m_context(context)
{
    setObjectName(QStringLiteral("CAppendDateNew"));
    setWindowTitle(tr("Select Outlook Profile and PST"));
    auto* intro = new QLabel(tr("Save the converted mailbox to an existing MS Outlook profile (as a separate PST) or "
                                "append data to an existing PST"),
                             this);
    intro->setWordWrap(true);
    m_profileRadio = new QRadioButton(tr("Save to MS Outlook Profile"), this);
    m_profileRadio->setObjectName(QStringLiteral("ProfileRadio"));
    m_pstRadio = new QRadioButton(tr("Append to existing PST"), this);
    m_pstRadio->setObjectName(QStringLiteral("PstRadio"));
    auto* radios = new QButtonGroup(this);
    radios->addButton(m_profileRadio);
    radios->addButton(m_pstRadio);

    m_profileArea = new QStackedWidget(this);
    m_profileList = new QTreeWidget(m_profileArea);
    m_profileList->setObjectName(QStringLiteral("ProfileList"));
    m_profileList->setRootIsDecorated(false);
    m_profileList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_profileList->setHeaderLabels({tr("Profile Name")});
    m_noProfile = new QLabel(tr("No Outlook profile on this computer. To save the converted mailbox into an existing "
                                "PST file, choose \"Append to existing PST\"."),
                             m_profileArea);
    m_noProfile->setObjectName(QStringLiteral("NoProfileText"));
    m_noProfile->setWordWrap(true);
    m_noProfile->setAlignment(Qt::AlignCenter);
    m_noProfile->setFrameShape(QFrame::StyledPanel);
    m_profileArea->addWidget(m_profileList);
    m_profileArea->addWidget(m_noProfile);

    m_pathRow = MakePathRow(this, tr("Browse"));
    m_bottom = MakeConfirmRow(this, tr("Apply Advance Filter"), tr("Save"), QStringLiteral("SaveButton"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_profileRadio);
    layout->addWidget(m_profileArea, 1);
    layout->addWidget(m_pstRadio);
    layout->addLayout(m_pathRow.layout);
    layout->addLayout(m_bottom.layout);

    connect(m_profileRadio, &QRadioButton::clicked, this, &CAppendDateNew::ChooseProfileRadio);
    connect(m_pstRadio, &QRadioButton::clicked, this, &CAppendDateNew::ChoosePstRadio);
    connect(m_pathRow.browse, &QPushButton::clicked, this, &CAppendDateNew::OnBrowse);
    connect(m_bottom.button, &QPushButton::clicked, this, &CAppendDateNew::OnSave);
    connect(m_profileList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { m_bottom.button->setEnabled(item != nullptr || m_pstRadio->isChecked()); });
    connect(m_bottom.filterLink, &QLabel::linkActivated, this, [this] {
        CSaveFilterDlg filter(this, m_settings, m_context);
        filter.exec();
    });
    m_askPassword = [](QWidget* parent) -> std::optional<std::string> {
        CEnterPstPwdDlg dlg(parent);
        if (dlg.exec() != QDialog::Accepted) return std::nullopt;
        return dlg.Password();
    };

    // The profiles are listed each time the dialog opens.
    if (m_context.profiles) m_profiles = m_context.profiles->List();
    for (const OutlookProfile& p : m_profiles)
        new QTreeWidgetItem(m_profileList, {QString::fromStdString(p.profileName)});
    m_profileArea->setCurrentWidget(m_profiles.empty() ? static_cast<QWidget*>(m_noProfile) : m_profileList);
    resize(560, 380);
    if (m_profiles.empty())
        ChoosePstRadio();
    else
        ChooseProfileRadio();
}

void CAppendDateNew::ChooseProfileRadio()
{
    m_profileRadio->setChecked(true);
    m_pathRow.path->clear();
    m_pathRow.path->setEnabled(false);
    m_pathRow.browse->setEnabled(false);
    m_profileList->setEnabled(true);
    m_settings.exportToProfile = true;
    if (m_profiles.size() == 1) {
        m_profileList->setCurrentItem(m_profileList->topLevelItem(0));
        m_bottom.button->setEnabled(true);
    } else {
        m_profileList->setCurrentItem(nullptr);
        m_profileList->clearSelection();
        m_bottom.button->setEnabled(false);
    }
    if (m_profiles.empty()) ShowMessage(this, tr("Profile"), tr("No MS Outlook Profile Found."), kIconNotice, true);
}

void CAppendDateNew::ChoosePstRadio()
{
    m_pstRadio->setChecked(true);
    m_profileList->setEnabled(false);
    m_pathRow.path->setEnabled(true);
    m_pathRow.browse->setEnabled(true);
    m_pathRow.path->setText(QDir::toNativeSeparators(m_strPstPath));
    m_bottom.button->setEnabled(!m_strPstPath.isEmpty());
    m_settings.exportToProfile = false;
}

void CAppendDateNew::OnBrowse()
{
    const QString file = m_context.choosePst ? m_context.choosePst(this, tr("Select Outlook PST file")) : QString();
    if (!file.isEmpty()) {
        m_strPstPath = file;
        m_settings.destinationPath = file.toStdString();
        m_pathRow.path->setText(QDir::toNativeSeparators(file));
    }
    m_bottom.button->setEnabled(!m_strPstPath.isEmpty());
}

void CAppendDateNew::OnSave()
{
    m_settings.saveArmed = true;
    m_settings.pstPassword.clear();
    if (m_profileRadio->isChecked()) {
        if (m_profiles.empty()) {
            m_settings.saveArmed = false;
            ShowMessage(this, tr("Profile"), tr("No MS Outlook Profile Found."), kIconNotice, true);
            return;
        }
        const int row =
            m_profileList->currentItem() ? m_profileList->indexOfTopLevelItem(m_profileList->currentItem()) : -1;
        if (row < 0) {
            m_settings.saveArmed = false;
            ShowMessage(this, tr("Profile"), tr("Select a profile to continue."), kIconNotice, true);
            return;
        }
        m_chosen = m_profiles[std::size_t(row)];
        // The new PST goes beside the profile's store file ("Outlook Converted.pst", numbered when taken).
        const std::string target = ProfilePstPath(m_chosen.storeFilePath, tr("Converted").toStdString());
        if (target.empty()) return;  // the store is neither a .pst nor an .ost file
        m_settings.exportToProfile = true;
        m_settings.newDestination = false;
        m_settings.destinationPath = target;
        m_settings.pstDisplayName = m_chosen.storeDisplayText;
        accept();
        return;
    }
    if (m_strPstPath.isEmpty()) {
        m_settings.saveArmed = false;
        ShowMessage(this, tr("Profile"), tr("Select a profile to continue."), kIconNotice, true);
        return;
    }
    m_settings.exportToProfile = false;
    m_settings.newDestination = false;
    m_settings.destinationPath = m_strPstPath.toStdString();
    m_settings.pstDisplayName.clear();
    if (CheckTargetPst())
        accept();
    else
        m_settings.saveArmed = false;
}

// The existing PST must be a Unicode PST this store opens, not in use by another program, and, when it
// is protected, given its password: the password is asked until it is right or the user cancels. The
// checks read the file and write nothing to it.
bool CAppendDateNew::CheckTargetPst()
{
    const std::string& target = m_settings.destinationPath;
    if (QString::fromStdString(target).toLower().indexOf(QLatin1String(".pst")) < 0) return true;
    const std::filesystem::path path = std::filesystem::u8path(target);
    const QString caption = tr("PST File");
    bool entered = false;
    for (;;) {
        const std::optional<std::string> password =
            entered ? std::optional<std::string>(m_settings.pstPassword) : std::nullopt;
        const AppendTargetCheck check = CheckAppendTarget(path, password);
        switch (check.problem) {
            case AppendTargetProblem::kNone: return true;
            case AppendTargetProblem::kNotUnicodePst:
                ShowMessage(this, caption,
                            tr("Invalid Outlook PST file selected.Select a valid Outlook PST to save mails."),
                            kIconWarning, true);
                return false;
            case AppendTargetProblem::kInUse:
                ShowMessage(this, caption,
                            tr("The PST file is in use by another program. Close it there, then save again."),
                            kIconWarning, true);
                return false;
            case AppendTargetProblem::kPasswordRequired:
            case AppendTargetProblem::kWrongPassword: break;
        }
        if (entered)
            ShowMessage(this, tr("File Password"), tr("Password mismatch.Enter correct password."), kIconWarning, true);
        const std::optional<std::string> typed = m_askPassword(this);
        if (!typed) {
            // Cancelled: the dialog stays with the chosen file shown again.
            m_settings.pstPassword.clear();
            m_pathRow.path->setText(QDir::toNativeSeparators(m_strPstPath));
            return false;
        }
        m_settings.pstPassword = *typed;
        entered = true;
    }
}

void CAppendDateNew::reject()
{
    m_settings.saveArmed = false;
    m_settings.pstPassword.clear();
    QDialog::reject();
}

void CAppendDateNew::showEvent(QShowEvent* event)
{
    CenterOnOwnerWindow(this);
    QDialog::showEvent(event);
}

}  // namespace korvale
