// CSaveCompleteDialog, "Conversion Completed": the end of a save, with "Open Containing Folder"; when
// items failed, attachments were missing or damaged entries were skipped it says how many and offers the
// log report instead of looking like a clean success.
#pragma once

#include <QDialog>
#include <QUrl>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

namespace korvale {

struct SaveCompletion {
    std::uint64_t itemsWritten = 0;
    std::uint64_t itemsFailed = 0;
    std::uint64_t attachmentsMissing = 0;
    std::uint64_t entriesSkipped = 0;       // damaged archive entries the scan passed over
    std::uint64_t itemsAlreadyPresent = 0;  // Microsoft 365: an earlier export put them there; not sent again
    QString folder;                         // what "Open Containing Folder" opens; empty: no link (Microsoft 365)
    bool Clean() const { return itemsFailed == 0 && attachmentsMissing == 0 && entriesSkipped == 0; }
};

class CSaveCompleteDialog : public QDialog {
    Q_OBJECT
public:
    CSaveCompleteDialog(QWidget* parent, const SaveCompletion& completion);

    QString Text() const;
    QLabel* FolderLink() const { return m_link; }
    QPushButton* LogButton() const { return m_log; }
    QPushButton* OkButton() const { return m_ok; }
    bool LinkVisited() const { return m_bVisited; }
    QString Folder() const { return m_completion.folder; }
    void OpenFolder();
    // What "View Log Report" shows (the window's log dialog).
    std::function<void(QWidget*)> m_showLog;

protected:
    void showEvent(QShowEvent* event) override;

private:
    SaveCompletion m_completion;
    QLabel* m_text = nullptr;
    QLabel* m_link = nullptr;
    QPushButton* m_log = nullptr;
    QPushButton* m_ok = nullptr;
    bool m_bVisited = false;
};

}  // namespace korvale
