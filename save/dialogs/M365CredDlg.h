// M365CredDlg, "Microsoft 365 Login Credentials": the e-mail address, application (client) ID,
// directory (tenant) ID and client secret of an export to Microsoft 365, signed in with "Next".
// The secret is typed into a masked field and goes to the component for this export only.
// Without an administrator's application the mailbox owner can sign in in the browser instead.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "m365/M365Settings.h"
#include "save/dialogs/SaveDialogContext.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvale {

class M365Component;
struct SaveSettings;

class M365CredDlg : public QDialog {
    Q_OBJECT
public:
    M365CredDlg(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context, M365Settings m365 = {});
    ~M365CredDlg() override;

    QLineEdit* EmailField() const { return m_email; }
    QLineEdit* ClientIdField() const { return m_clientId; }
    QLineEdit* TenantIdField() const { return m_tenantId; }
    QLineEdit* SecretField() const { return m_secret; }
    QCheckBox* OwnerSignInBox() const { return m_owner; }
    QPushButton* NextButton() const { return m_next; }
    QLabel* RegisterLink() const { return m_registerLink; }
    QLabel* FilterLink() const { return m_filterLink; }
    QLabel* StatusLabel() const { return m_statusLabel; }
    // True while a sign-in is under way.
    bool SigningIn() const { return m_worker.joinable(); }

    void OnNext();
    void OnFilterLink();

    // Opens the sign-in page of the owner's sign-in (from the sign-in thread); the desktop's
    // browser unless replaced.
    std::function<bool(const std::string& url)> m_openBrowser;

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void Finish(const std::string& status);
    void SetBusy(bool busy);
    void StopSignIn();

    SaveSettings& m_settings;
    SaveDialogContext m_context;
    M365Settings m_m365;
    std::shared_ptr<M365Component> m_component;
    std::thread m_worker;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_clientId = nullptr;
    QLineEdit* m_tenantId = nullptr;
    QLineEdit* m_secret = nullptr;
    QCheckBox* m_owner = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_registerLink = nullptr;
    QLabel* m_filterLink = nullptr;
    QLabel* m_statusLabel = nullptr;
};

// The Microsoft 365 settings of the desktop program: the sign-in and Graph addresses and the
// public client ID from the configuration ("M365LoginUrl", "M365GraphUrl", "M365PublicClientId"),
// the global cloud where they are not set.
M365Settings M365SettingsFromConfig();

// Shows the dialog for a save: true when it signed in (the settings then hold the component
// and are armed).
bool ShowM365CredDlg(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context,
                     const M365Settings& m365);

// Makes M365CredDlg the "Export to Microsoft 365" destination of the save dialogs, signing in
// with `m365`.
void RegisterM365CredDlg(M365Settings m365);

}  // namespace korvale
