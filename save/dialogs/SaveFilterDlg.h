// CSaveFilterDlg, "Apply Filter": auto split, the junk and deleted-items exclusions, the date range and
// the senders to leave out, written into the save settings by "Next".
#pragma once

#include "save/dialogs/SaveDialogContext.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace korvale {

struct SaveSettings;

class CSaveFilterDlg : public QDialog {
    Q_OBJECT
public:
    CSaveFilterDlg(QWidget* parent, SaveSettings& settings, const SaveDialogContext& context);

    QCheckBox* AutoSplitBox() const { return m_autoSplit; }
    QCheckBox* JunkBox() const { return m_junk; }
    QCheckBox* DeletedBox() const { return m_deleted; }
    QCheckBox* AfterBox() const { return m_afterOn; }
    QDateEdit* AfterPicker() const { return m_after; }
    QCheckBox* BeforeBox() const { return m_beforeOn; }
    QDateEdit* BeforePicker() const { return m_before; }
    QLineEdit* SenderEdit() const { return m_sender; }
    QPushButton* AddButton() const { return m_add; }
    QTreeWidget* SenderList() const { return m_senders; }
    QToolButton* HelpButton() const { return m_help; }
    QPushButton* NextButton() const { return m_next; }

    void OnAddToList();
    void OnNext();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddSenderRow(const QString& address, bool ticked);

    SaveSettings& m_settings;
    SaveDialogContext m_context;
    QCheckBox* m_autoSplit = nullptr;
    QCheckBox* m_junk = nullptr;
    QCheckBox* m_deleted = nullptr;
    QCheckBox* m_afterOn = nullptr;
    QDateEdit* m_after = nullptr;
    QCheckBox* m_beforeOn = nullptr;
    QDateEdit* m_before = nullptr;
    QLineEdit* m_sender = nullptr;
    QPushButton* m_add = nullptr;
    QTreeWidget* m_senders = nullptr;
    QToolButton* m_help = nullptr;
    QPushButton* m_next = nullptr;
};

// The OLE date of a day at 00:00, as the pickers give it.
double OleDateOfDay(const class QDate& day);

}  // namespace korvale
