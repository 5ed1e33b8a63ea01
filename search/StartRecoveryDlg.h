// CStartRecoveryDlg, "Select OLM File": choose an OLM file with Browse or find OLM files below a folder
// on a background thread, list them with their sizes, and hand the chosen one to the scan.
#pragma once

#include "search/FileFinder.h"

#include <QDialog>
#include <QStringList>
#include <atomic>
#include <set>
#include <thread>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace korvale {

class CStartRecoveryDlg : public QDialog {
    Q_OBJECT
public:
    // `mailboxLoaded`: a scanned mailbox is shown, so Convert asks before replacing it.
    CStartRecoveryDlg(QWidget* parent, bool mailboxLoaded);
    ~CStartRecoveryDlg() override;

    // After "Convert": the OLM path and the hand-off text for a restart.
    QString OlmPath() const { return m_strOlmPath; }
    QString HandOffText() const { return m_strHandOffText; }
    static QString HandOffTextFor(const QString& path);

    // What Browse does with the files chosen in the file dialog.
    void AddChosenFiles(const QStringList& files);
    // Find over `folder` (what Find does after the folder picker).
    void StartFind(const QString& folder);
    bool Searching() const { return m_thread.joinable(); }
    void Convert();
    void ClearList();
    void StopSearch();  // the Stop button

    QTreeWidget* Grid() const { return m_grid; }
    QLineEdit* PathField() const { return m_path; }
    QPushButton* ConvertButton() const { return m_convert; }
    QPushButton* ClearButton() const { return m_clear; }
    QPushButton* StopButton() const { return m_stop; }
    QPushButton* FindButton() const { return m_find; }
    QPushButton* BrowseButton() const { return m_browse; }

signals:
    void findFinished(int count);  // 1035, after the grid was filled and the report shown

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;  // closing the dialog (8)

private:
    void OnBrowse();
    void OnFind();
    void OnFindFinished(int count);
    void AddRow(const QString& path, std::uint64_t size);
    void SetSearchingUi(bool searching);
    void JoinSearch();

    QLineEdit* m_path = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_convert = nullptr;
    QTreeWidget* m_grid = nullptr;
    QProgressBar* m_animation = nullptr;

    bool m_bMailboxLoaded = false;
    bool m_bChosenByBrowse = false;
    bool m_bClosing = false;
    QString m_strOlmPath;
    QString m_strHandOffText;
    std::set<QString> m_listed;  // paths already in the grid
    std::vector<FoundOlmFile> m_found;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

}  // namespace korvale
