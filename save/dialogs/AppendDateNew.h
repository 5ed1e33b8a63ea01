// CAppendDateNew, "Select Outlook Profile and PST": save into a new PST added to an Outlook profile, or
// append to an existing PST file (with its password, asked by CEnterPstPwdDlg, "Enter Password").
#pragma once

#include "save/dialogs/DestinationRows.h"
#include "save/dialogs/OutlookProfiles.h"
#include "save/dialogs/SaveDialogContext.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;

namespace korvale {

struct SaveSettings;

class CEnterPstPwdDlg : public QDialog {
    Q_OBJECT
public:
    explicit CEnterPstPwdDlg(QWidget* parent);
    QLineEdit* PasswordField() const { return m_password; }
    QPushButton* OkButton() const { return m_ok; }
    // The password typed (UTF-8); kept only in memory, for this save.
    std::string Password() const;
    void OnOk();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_password = nullptr;
    QPushButton* m_ok = nullptr;
};

class CAppendDateNew : public QDialog {
    Q_OBJECT
public:
    CAppendDateNew(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context);

    QRadioButton* ProfileButton() const { return m_profileRadio; }
    QRadioButton* PstButton() const { return m_pstRadio; }
    QTreeWidget* ProfileList() const { return m_profileList; }
    QLabel* NoProfileText() const { return m_noProfile; }
    QLineEdit* PathField() const { return m_pathRow.path; }
    QPushButton* BrowseButton() const { return m_pathRow.browse; }
    QPushButton* SaveButton() const { return m_bottom.button; }
    QLabel* FilterLink() const { return m_bottom.filterLink; }
    // The profile chosen for a profile export (valid after "Save" with the profile radio).
    const OutlookProfile& ChosenProfile() const { return m_chosen; }

    void ChooseProfileRadio();
    void ChoosePstRadio();
    void OnBrowse();
    void OnSave();
    // The password dialog; replaceable so a test can answer it (empty: cancelled).
    std::function<std::optional<std::string>(QWidget* parent)> m_askPassword;

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    bool CheckTargetPst();

    SaveSettings& m_settings;
    SaveDialogContext m_context;
    std::vector<OutlookProfile> m_profiles;
    OutlookProfile m_chosen;
    QRadioButton* m_profileRadio = nullptr;
    QRadioButton* m_pstRadio = nullptr;
    QStackedWidget* m_profileArea = nullptr;
    QTreeWidget* m_profileList = nullptr;
    QLabel* m_noProfile = nullptr;
    PathRow m_pathRow;    // the path field and its "Browse" button
    ConfirmRow m_bottom;  // "Apply Advance Filter" and "Save"
    QString m_strPstPath;
};

}  // namespace korvale
