// The destination dialogs of a new PST (NewPstFileOptionDlg, "Save File Option") and of the file formats
// (CMultipleSaveDlg, "Select Destination "): a folder chosen with Browse, "Save", which makes the
// "Converted Data(<time>)" folder in it, and the "Apply Advance Filter" link.
#pragma once

#include "save/dialogs/DestinationRows.h"
#include "save/dialogs/SaveDialogContext.h"

#include <QDialog>
#include <ctime>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace korvale {

struct SaveSettings;

class CDestinationDlg : public QDialog {
    Q_OBJECT
public:
    QLineEdit* PathField() const { return m_pathRow.path; }
    QPushButton* BrowseButton() const { return m_pathRow.browse; }
    QPushButton* SaveButton() const { return m_bottom.button; }
    QLabel* FilterLink() const { return m_bottom.filterLink; }

    void OnBrowse();
    void OnSave();
    void OnFilterLink();
    // The time the Converted Data folder is named after (tests fix it).
    std::function<std::time_t()> m_now = [] { return std::time(nullptr); };

protected:
    CDestinationDlg(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context,
                    const QString& pathLabel);
    // Called with the Converted Data folder made by Save, before the dialog closes.
    virtual void Confirm(const std::string& folder) = 0;
    QVBoxLayout* OptionsLayout() const { return m_options; }
    void showEvent(QShowEvent* event) override;

    SaveSettings& m_settings;
    SaveDialogContext m_context;

private:
    QVBoxLayout* m_options = nullptr;
    PathRow m_pathRow;    // the path field and its "Browse" button
    ConfirmRow m_bottom;  // "Apply Advance Filter" and "Save"
    QString m_strChosen;
};

class NewPstFileOptionDlg : public CDestinationDlg {
    Q_OBJECT
public:
    NewPstFileOptionDlg(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context);
    QRadioButton* EachMailboxButton() const { return m_each; }
    QRadioButton* SinglePstButton() const { return m_single; }

protected:
    void Confirm(const std::string& folder) override;
    void reject() override;

private:
    QRadioButton* m_each = nullptr;
    QRadioButton* m_single = nullptr;
};

class CMultipleSaveDlg : public CDestinationDlg {
    Q_OBJECT
public:
    CMultipleSaveDlg(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context);

protected:
    void Confirm(const std::string& folder) override;
};

}  // namespace korvale
