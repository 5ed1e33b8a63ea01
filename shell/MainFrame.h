// CMainFrame: the main window and controller of the desktop program. It owns the state of the open
// mailbox, handles the commands, runs every long job on the worker behind the progress dialog and
// shows what the jobs produce.
#pragma once

#include "app/AppSettings.h"
#include "archive/MainFrameState.h"
#include "shell/Commands.h"
#include "shell/JobRunner.h"
#include "shell/Jobs.h"
#include "save/core/SaveJob.h"
#include "save/core/SaveSettings.h"
#include "save/dialogs/OutlookProfiles.h"
#include "save/dialogs/SaveCommand.h"
#include "save/dialogs/SaveDialogContext.h"
#include "shell/ProgressDlg.h"

#include <QDate>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QActionGroup;
class QButtonGroup;
class QDockWidget;
class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvale {

class CCalendarBar;
class CCalendarPreviewDlg;
class CCalendarView;
class CContactDetailsDlg;
class CContactFormView;
class CLeftTreeCtrl;
class CMailView;
class CNotesListView;
class CNotesPreviewDlg;
class CTasksJournalPreviewDlg;
class CTasksView;
class CReadingPaneFormView;
class FolderTreeModel;
class LanguageSwitcher;
class RibbonBar;
class RibbonPanel;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(const AppSettings& settings, LanguageSwitcher* languages, QWidget* parent = nullptr);
    ~CMainFrame() override;

    MainFrameState& State() { return m_state; }
    const AppSettings& Settings() const { return m_settings; }

    // --- commands ---
    QAction* CommandAction(int command) const;
    void RunCommand(int command);
    // Refreshes every command's enabled and checked state from its rule.
    void UpdateCommandStates();

    // --- opening and jobs ---
    void OnSelectOlmMailbox();              // 104, step A
    void OpenOlmFile(const QString& path);  // what "Convert" of the file dialog leads to
    void StartScan();
    void StartFolderLoad(NodeId node);
    void StartReadingPane(const RecoveredOlmHeaderData& row);
    bool IsJobRunning() const { return m_runner.IsRunning(); }
    FrameState CurrentState() const { return m_frameState; }
    static QString HandOffPath();
    // The restart procedure: writes the hand-off file for the archive chosen last in the file selection
    // dialog, so that the next start scans it again, and starts that next instance through `launch`
    // (the program itself when none is given) before this one ends. There is no component download:
    // nothing downloaded is ever run.
    bool RestartWithHandOff(const std::function<bool()>& launch = {});
    QString HandOffTextOfLastChoice() const { return m_strHandOffText; }
    // The four OLM files opened last, newest first (listed in the main menu).
    QStringList RecentFiles() const;
    QMenu* MainMenu() const { return m_appMenu; }

    // --- the parts of the window ---
    RibbonBar* Ribbon() const { return m_ribbon; }
    CLeftTreeCtrl* TreeView() const { return m_tree; }
    FolderTreeModel* TreeModel() const { return m_treeModel; }
    CMailView* MailView() const { return m_mailView; }
    CMailView* StartList() const { return m_startList; }
    CReadingPaneFormView* ReadingPane() const { return m_readingPane; }
    QDockWidget* NavigationPane() const { return m_navigation; }
    int NavigationPage() const;
    void SelectNavigationPage(int page);
    int CurrentView() const { return m_nCurrentView; }
    QString StatusCountText() const;
    CProgressControlDlg* ProgressDialog() const { return m_progress; }
    bool ReadingPaneBelow() const;
    int Language() const;
    int ThemeNumber() const { return m_nTheme; }

    void SetLanguage(int language);
    void SetTheme(int command);

    // --- calendar, contact, task and note views, their navigation pages and preview windows
    //     (MainFrameViews.cpp) ---
    CCalendarView* CalendarView() const { return m_calendarView; }
    CContactFormView* ContactView() const { return m_contactView; }
    CTasksView* TasksView() const { return m_tasksView; }
    CNotesListView* NotesView() const { return m_notesView; }
    CCalendarBar* CalendarBar() const { return m_calendarBar; }
    // The folder list of navigation page 1 (calendar) to 4 (notes): mailbox headings with their folders.
    QTreeWidget* NavigationFolderList(int page) const;
    // What choosing a folder on a navigation page does: the folder is loaded as a tree selection does.
    void ChooseNavigationFolder(NodeId node);
    void SetCalendarMode(int mode);                   // 32931..32934: the planner's mode, stored in "CalendarView"
    void ShowToday();                                 // 32871
    void GoToDate(QDate date);                        // what "OK" in "GO to Date" does
    void OpenCalendarItem(const CalendarItem* item);  // the calendar preview (attachments extracted first)
    void OpenTask(const TasksItem* item);
    void OpenNote(const RecoveredNotesData* note);
    void OpenContact(const ContactsDetailsData* record);
    CCalendarPreviewDlg* CalendarPreview();
    CTasksJournalPreviewDlg* TaskPreview();
    CNotesPreviewDlg* NotePreview();
    CContactDetailsDlg* ContactPreview();

    // --- saving (MainFrameSave.cpp) ---
    // 106: the destination dialogs, then the save job behind the progress dialog.
    void OnSaveCommand();
    SaveSettings& CurrentSaveSettings() { return m_saveSettings; }
    // The pickers and the profile layer the save dialogs use (tests answer the pickers through it).
    SaveDialogContext& SaveContext() { return m_saveContext; }
    void SetOutlookProfiles(std::unique_ptr<OutlookProfiles> profiles);
    // What the last save job reported (null before the first save).
    const SaveReport* LastSaveReport() const { return m_lastSaveReport.get(); }

signals:
    // After the UI handled the end of a job (outcome shown, views switched).
    void jobFinished(int mode);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateCommands();
    void CreateRibbon();
    void CreateNavigationPane();
    void CreateViewArea();
    void RetranslateUi();
    void RestoreWorkspace();
    void SaveWorkspace();

    void StartJob(int mode, int progressLayout, std::function<void(JobEvents&)> job);
    void OnJobFinished(int mode);
    void OnScanFinished();
    void OnFolderLoadFinished();
    void OnTreeSelectionChanged(const QModelIndex& current);
    void SelectTreeNode(NodeId node);
    void SelectFirstNodeBelowRoot();  // 1043
    void ShowView(int view);
    void SetItemCount(int count);  // 1050 / 1051
    void ClearMailboxView();
    void FillNavigationLists();
    void ShowNotice(const QString& caption, const QString& text);

    void InitSaving();
    void StartSave();
    void OnSaveFinished();
    void ShowSaveCompletion(const SaveReport& report);

    void FillRecentFilesMenu();
    void OpenRecentFile(const QString& path);

    // Calendar, contact, task and note views (MainFrameViews.cpp).
    void CreateKindViews();
    void CreateNavigationPages();
    void OnCalendarCommand(int command);
    void OnGoToDate();
    void UpdateCalendarCommands(bool idle);
    bool CalendarFolderShown() const;
    void FillKindView(int kind);
    void ClearKindViews();
    void FillNavigationPages();
    void RetranslateKindViews();
    void ShowMailboxTotal(NodeId mailbox);
    void SelectNavigationFolder(int page, NodeId node);
    void OnItemPreviewFinished();

    void OnSwitchReadingPane();
    void OnLogReport();
    void OnUpdateWizard();
    void OnHelp();
    void OpenConfiguredPage(const QString& address, const QString& caption);
    void OnAbout();

    AppSettings m_settings;
    LanguageSwitcher* m_languages = nullptr;
    MainFrameState m_state;
    JobRunner m_runner;
    FrameState m_frameState = FrameState::NoMailbox;

    std::map<int, QAction*> m_commands;
    QActionGroup* m_languageGroup = nullptr;
    QActionGroup* m_themeGroup = nullptr;
    QMenu* m_appMenu = nullptr;
    QAction* m_recentSeparator = nullptr;
    std::vector<QAction*> m_recentActions;
    QMenu* m_languageMenu = nullptr;
    QMenu* m_styleMenu = nullptr;
    QMenu* m_goToMenu = nullptr;
    QToolButton* m_languageButton = nullptr;
    QToolButton* m_styleButton = nullptr;
    QToolButton* m_goToButton = nullptr;
    RibbonBar* m_ribbon = nullptr;
    std::vector<RibbonPanel*> m_panels;

    QDockWidget* m_navigation = nullptr;
    QStackedWidget* m_navPages = nullptr;
    QButtonGroup* m_navButtons = nullptr;
    CCalendarBar* m_calendarBar = nullptr;
    std::vector<QTreeWidget*> m_navLists;  // calendar, contacts, tasks, notes folders
    CLeftTreeCtrl* m_tree = nullptr;
    FolderTreeModel* m_treeModel = nullptr;

    QStackedWidget* m_viewArea = nullptr;
    CMailView* m_startList = nullptr;
    CMailView* m_mailView = nullptr;
    CReadingPaneFormView* m_readingPane = nullptr;
    QSplitter* m_mailSplitter = nullptr;
    std::vector<QWidget*> m_kindViews;  // calendar, contacts, tasks, notes
    CCalendarView* m_calendarView = nullptr;
    CContactFormView* m_contactView = nullptr;
    CTasksView* m_tasksView = nullptr;
    CNotesListView* m_notesView = nullptr;
    QPointer<CCalendarPreviewDlg> m_calendarPreview;
    QPointer<CTasksJournalPreviewDlg> m_taskPreview;
    QPointer<CNotesPreviewDlg> m_notePreview;
    QPointer<CContactDetailsDlg> m_contactPreview;
    const CalendarItem* m_pPreviewItem = nullptr;  // calendar item whose attachments are being extracted
    std::shared_ptr<std::vector<std::string>> m_itemPreviewPaths;
    int m_nCurrentView = kViewStart;
    QLabel* m_statusCount = nullptr;
    QLabel* m_statusTotal = nullptr;
    int m_nItemCountShown = 0;

    QPointer<CProgressControlDlg> m_progress;
    int m_nScanOutcome = -1;
    bool m_bSelectFirstNodePending = false;
    bool m_bSelectFirstRowPending = false;
    bool m_bSwitchReadingPaneEnabled = false;
    bool m_bLogReportEnabled = false;
    bool m_bUpdateWizardEnabled = true;
    bool m_bSelectingProgrammatically = false;
    QString m_strHandOffText;  // the restart description of the archive chosen last
    SaveSettings m_saveSettings;
    SaveDialogContext m_saveContext;
    std::unique_ptr<OutlookProfiles> m_profiles;
    SaveChoice m_saveChoice;
    std::shared_ptr<SaveReport> m_saveReport;  // filled by the running save job
    std::shared_ptr<SaveReport> m_lastSaveReport;
    std::vector<RecoveredOlmHeaderData> m_pendingRows;
    std::shared_ptr<ReadingPaneResult> m_previewResult;
    QString m_pendingNoticeCaption;
    QString m_pendingNoticeText;
    int m_nTheme = 1;
    int m_nLookCommand = 0;
};

}  // namespace korvale
