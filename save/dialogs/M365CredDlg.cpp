// The Microsoft 365 sign-in dialog of a save: the four values, trimmed, signed in on a thread
// of its own so the window stays responsive (a browser sign-in may take minutes), and closed
// only when the component answers the exact connected text.
#include "save/dialogs/M365CredDlg.h"

#include "app/DesktopOpen.h"
#include "app/MessageDlg.h"
#include "app/Registry.h"
#include "app/core/RegistryKey.h"
#include "m365/M365Component.h"
#include "save/core/SaveSettings.h"
#include "save/dialogs/DestinationRows.h"
#include "save/dialogs/M365Export.h"
#include "save/dialogs/SaveFilterDlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <ctime>

namespace korvale {

namespace {

// Collects the sign-in values, signs in on a worker thread and hands the connected component to
// the save settings. OnNext checks the fields, locks them and starts the worker; the worker queues
// its status to the dialog's thread, where Finish joins it and either accepts the dialog or leaves
// it open for another try. A joinable m_worker is the busy state, so a worker has to be joined
// before the next one is started. The functions at the end read the configuration and register the
// dialog as a destination of the save.
QLineEdit* Field(QWidget* parent, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMinimumWidth(320);
    return field;
}

}  // namespace

// `settings` is held by reference and has to outlive the dialog; the context and the Microsoft 365
// settings are copies.
M365CredDlg::M365CredDlg(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context, M365Settings m365)
    : QDialog(parent), m_settings(settings), m_context(context), m_m365(std::move(m365))
{
    setObjectName(QStringLiteral("M365CredDlg"));
    setWindowTitle(tr("Microsoft 365 Login Credentials"));
    auto* intro =
        new QLabel(tr("Enter the information below to export mailboxes to Microsoft 365. You got these details "
                      "while registering the application with  Microsoft Azure AD."),
                   this);
    intro->setWordWrap(true);
    intro->setTextFormat(Qt::PlainText);
    m_registerLink = MakeLinkLabel(this, tr("Steps to register application "), QStringLiteral("RegisterLink"));

    auto* group = new QGroupBox(tr("Connect to Microsoft 365"), this);
    m_email = Field(group, "EmailField");
    m_clientId = Field(group, "ClientIdField");
    m_tenantId = Field(group, "TenantIdField");
    m_secret = Field(group, "SecretField");
    m_secret->setEchoMode(QLineEdit::Password);
    m_owner = new QCheckBox(tr("Sign in as the mailbox owner in the browser instead (no client secret)"), group);
    m_owner->setObjectName(QStringLiteral("OwnerSignIn"));
    auto* form = new QFormLayout(group);
    form->addRow(tr("Email Address:"), m_email);
    form->addRow(tr("Application (Client) ID:"), m_clientId);
    form->addRow(tr("Directory (Tenant) ID:"), m_tenantId);
    form->addRow(tr("Client Secret Value:"), m_secret);
    form->addRow(m_owner);

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("SignInStatus"));
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_statusLabel->setWordWrap(true);
    const ConfirmRow bottom = MakeConfirmRow(this, tr("Apply Filter"), tr("Next"), QStringLiteral("NextButton"));
    m_filterLink = bottom.filterLink;
    m_next = bottom.button;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_registerLink);
    layout->addWidget(group);
    layout->addWidget(m_statusLabel);
    layout->addStretch(1);
    layout->addLayout(bottom.layout);

    connect(m_next, &QPushButton::clicked, this, &M365CredDlg::OnNext);
    connect(m_filterLink, &QLabel::linkActivated, this, &M365CredDlg::OnFilterLink);
    connect(m_registerLink, &QLabel::linkActivated, this, [this] {
        if (m_context.m365Help.isEmpty())
            ShowMessage(this, windowTitle(), tr("No address is set for this page."), kIconNotice, true);
        else
            OpenWithDesktop(this, m_context.m365Help, windowTitle());
    });
    connect(m_owner, &QCheckBox::toggled, this, [this](bool owner) { m_secret->setEnabled(!owner); });

    // The page of the owner's sign-in opens in the desktop's browser, from the user-interface thread.
    m_openBrowser = [this](const std::string& url) {
        // Called on the sign-in thread, where no widget may be touched, so the opening is queued
        // to the dialog's thread with its own copy of the address. The result true means queued,
        // not that a browser has opened.
        const QUrl page(QString::fromStdString(url));
        QMetaObject::invokeMethod(
            this, [this, page] { OpenWithDesktop(this, page, windowTitle()); }, Qt::QueuedConnection);
        return true;
    };

    // Opening arms the save.
    m_settings.saveArmed = true;
}

// Destroying a std::thread that is still joinable ends the program, so the worker is joined before
// the members go.
M365CredDlg::~M365CredDlg() { StopSignIn(); }

void M365CredDlg::StopSignIn()
{
    if (!m_worker.joinable()) return;
    // The join blocks the dialog's thread until the sign-in call returns, so the component is
    // asked to cancel first.
    if (m_component) m_component->Cancel();
    m_worker.join();
}

void M365CredDlg::SetBusy(bool busy)
{
    for (QWidget* w :
         {static_cast<QWidget*>(m_email), static_cast<QWidget*>(m_clientId), static_cast<QWidget*>(m_tenantId),
          static_cast<QWidget*>(m_owner), static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_filterLink)})
        w->setEnabled(!busy);
    // The secret field also depends on the check box: after a failed sign-in as the mailbox owner
    // it stays disabled while the other fields open again.
    m_secret->setEnabled(!busy && !m_owner->isChecked());
    if (!busy) m_statusLabel->clear();
}

void M365CredDlg::OnNext()
{
    // Assigning a new thread to m_worker while the old one is joinable would end the program, so a
    // second Next is ignored.
    if (SigningIn()) return;
    const bool owner = m_owner->isChecked();
    // Stored before the check for empty fields, so these values stay in the settings even when the
    // attempt is refused or fails.
    m_settings.m365Email = m_email->text().trimmed().toStdString();
    m_settings.m365ClientId = m_clientId->text().trimmed().toStdString();
    m_settings.m365TenantId = m_tenantId->text().trimmed().toStdString();
    // The secret is not kept in the settings: it goes from the field to the component.
    std::string secret = m_secret->text().trimmed().toStdString();
    // The owner's sign-in needs no secret, and no application ID when the program has its own.
    const bool missing = m_settings.m365Email.empty() || m_settings.m365TenantId.empty() ||
                         (m_settings.m365ClientId.empty() && !(owner && !m_m365.publicClientId.empty())) ||
                         (!owner && secret.empty());
    // With the owner box ticked and a publicClientId set, an e-mail address and a tenant ID are
    // enough. With the box clear all four values are needed. A field holding only blanks counts as
    // empty, as the values are trimmed.
    if (missing) {
        // This return does not reach the wipe at the end of the method, so it needs its own.
        WipeText(secret);
        ShowMessage(this, windowTitle(), tr("Some or all of the fields are empty. Enter all fields to proceed."),
                    kIconNotice, true);
        return;
    }

    // A new component for every sign-in; the worker signs in with copies of the values.
    m_component = std::make_shared<M365Component>(m_m365);
    SetBusy(true);
    m_statusLabel->setText(owner ? tr("Finish the sign-in in the browser window that opens.")
                                 : tr("Signing in to Microsoft 365..."));
    // The worker holds its own reference, so the component lives until the sign-in call has
    // returned, whatever happens to m_component. The strings are copied so that the thread never
    // reads m_settings.
    std::shared_ptr<M365Component> component = m_component;
    const std::string email = m_settings.m365Email;
    const std::string tenant = m_settings.m365TenantId;
    const std::string clientId = m_settings.m365ClientId;
    std::function<bool(const std::string&)> openBrowser = m_openBrowser;
    QPointer<M365CredDlg> self(this);
    // The secret travels from the local string into the capture and from there into Connect;
    // `mutable` is what allows moving it out of the capture. The owner's sign-in leaves it unused.
    m_worker = std::thread([self, component, email, tenant, clientId, owner, openBrowser,
                            secretText = SecretText(std::move(secret))]() mutable {
        std::string status;
        if (owner) {
            DelegatedPrompt prompt;
            prompt.openBrowser = openBrowser;
            status = component->ConnectDelegated(email, tenant, clientId, true, prompt);
        } else {
            status = component->Connect(email, tenant, clientId, std::move(secretText));
        }
        // The dialog may be gone (closed during the sign-in): then the answer is dropped.
        if (self)
            QMetaObject::invokeMethod(
                self.data(),
                [self, status] {
                    // Runs on the dialog's thread, because Finish changes widgets and joins the
                    // worker, and a thread cannot join itself.
                    if (self) self->Finish(status);
                },
                Qt::QueuedConnection);
    });
    // A string that was moved from may still hold its characters, so what is left of it is wiped
    // too.
    WipeText(secret);
}

// An answer already queued when the user closes the window still arrives here afterwards. reject()
// has reset m_component by then, and that is how the late answer is recognised and dropped.
void M365CredDlg::Finish(const std::string& status)
{
    // The worker has already queued its answer, so this wait is short. It also makes SigningIn()
    // false, without which Next would stay without effect.
    if (m_worker.joinable()) m_worker.join();
    // The window was closed during the sign-in: its answer is no longer wanted.
    if (!m_component) return;
    SetBusy(false);
    // ShowM365CredDlg compares this status once more after the dialog closes, so on success it has
    // to stay. A failure clears it below, while the time of the attempt remains.
    m_settings.m365Status = status;
    m_settings.m365SignInTime = static_cast<std::int64_t>(std::time(nullptr));
    // Only the exact connected text is a success; other text is treated as the reason for the
    // failure and shown to the user.
    if (status == kM365ConnectedText) {
        m_settings.m365 = m_component;
        m_secret->clear();
        accept();
        return;
    }
    // After a failure the settings hold no component, not even one from an earlier sign-in. The
    // typed values, the secret included, stay in the fields for the next try.
    m_settings.m365Status.clear();
    m_settings.m365.reset();
    if (m_component) m_component->Disconnect();
    m_component.reset();
    ShowMessage(this, windowTitle(), status.empty() ? tr("Login Failed.") : QString::fromStdString(status),
                kIconWarning, true);
}

void M365CredDlg::OnFilterLink()
{
    CSaveFilterDlg filter(this, m_settings, m_context);
    filter.exec();
}

void M365CredDlg::reject()
{
    // Closing the window ends a sign-in under way; nothing of it is kept.
    StopSignIn();
    // Reset only after StopSignIn, which needs the component to cancel the sign-in.
    m_component.reset();
    m_secret->clear();
    QDialog::reject();
}

void M365CredDlg::showEvent(QShowEvent* event)
{
    CenterOnOwnerWindow(this);
    QDialog::showEvent(event);
}

// Starts from the defaults of M365Settings and replaces only what the configuration supplies. A
// blank login or Graph address leaves the default in place, while the public client ID is taken
// even when blank.
M365Settings M365SettingsFromConfig()
{
    M365Settings m365;
    CRegistry reg;
    if (!reg.Open(RegistryRoot::LocalMachine, QString::fromLatin1(kConfigKeyPath))) return m365;
    QString value;
    if (reg.ReadString(QStringLiteral("M365LoginUrl"), value) && !value.trimmed().isEmpty())
        m365.loginUrl = value.trimmed().toStdString();
    // One variable serves the three reads, so it is emptied to keep one setting's text from being
    // taken for the next.
    value.clear();
    if (reg.ReadString(QStringLiteral("M365GraphUrl"), value) && !value.trimmed().isEmpty())
        m365.graphUrl = value.trimmed().toStdString();
    value.clear();
    if (reg.ReadString(QStringLiteral("M365PublicClientId"), value))
        m365.publicClientId = value.trimmed().toStdString();
    return m365;
}

bool ShowM365CredDlg(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context,
                     const M365Settings& m365)
{
    M365CredDlg dlg(parent, settings, context, m365);
    // Acceptance alone is not enough: the settings must also hold a component and the connected
    // text.
    return dlg.exec() == QDialog::Accepted && settings.m365 && settings.m365Status == kM365ConnectedText;
}

void RegisterM365CredDlg(M365Settings m365)
{
    // The settings are copied into the registered function, so later runs of the dialog use the
    // values as they were at registration.
    RegisterM365DestinationDialog([m365](QWidget* parent, SaveSettings& settings, const SaveDialogContext& context) {
        return ShowM365CredDlg(parent, settings, context, m365);
    });
}

}  // namespace korvale
