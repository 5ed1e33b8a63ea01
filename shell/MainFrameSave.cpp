// The save command of the main window: the destination dialogs, the save job on the worker behind the
// progress dialog (RunSaveJob, the same job olmconv runs), and what the window shows when it ends.
#include "shell/MainFrame.h"

#include "app/MessageDlg.h"
#include "app/Startup.h"
#include "log/core/LogReport.h"
#include "log/dialog/LogReportDlg.h"
#include "preview/FolderTreeModel.h"
#include "save/dialogs/SaveCompleteDialog.h"

#include <QFileInfo>

namespace korvale {

// The default context has to be assigned first: SetOutlookProfiles writes the profiles pointer
// into it, and assigning the defaults afterwards would overwrite that pointer.
void CMainFrame::InitSaving()
{
    m_saveContext = SaveDialogContext::Default();
    SetOutlookProfiles(MakeOutlookProfiles());
    m_saveContext.displayScale = m_settings.m_nDisplayScale;
    m_saveContext.m365Help =
        m_settings.m_strM365HelpLink.isEmpty() ? QUrl() : QUrl::fromUserInput(m_settings.m_strM365HelpLink);
}

// m_profiles owns the layer and the save context only borrows it. Taking the new owner destroys
// the previous layer, so the borrowed pointer has to be renewed at once, before a dialog can use
// it.
void CMainFrame::SetOutlookProfiles(std::unique_ptr<OutlookProfiles> profiles)
{
    m_profiles = std::move(profiles);
    m_saveContext.profiles = m_profiles.get();
}

void CMainFrame::OnSaveCommand()
{
    if (m_runner.IsRunning() || !m_state.m_bSaveEnabled) return;
    // The filter dialog's help button opens the part of the help on filters, in the current language.
    QUrl help = HelpTarget(m_settings, Language());
    // Only a help file on disk gets the section added; any other target is passed on as HelpTarget
    // returned it.
    if (help.isLocalFile()) help.setFragment(QStringLiteral("filters"));
    m_saveContext.filterHelp = help;
    // The choice is kept in a member because ShowSaveCompletion still needs its profile after the
    // job has ended.
    m_saveChoice = ChooseSaveDestination(this, m_state.m_tree, m_saveSettings, m_saveContext);
    if (!m_saveChoice.start) return;
    StartSave();
}

// The worker fills the shared report and OnSaveFinished reads it once the job is over. The mailbox
// state is handed over by address, not copied, so it has to outlive the job.
void CMainFrame::StartSave()
{
    m_frameState = FrameState::Saving;
    m_saveSettings.saveArmed = false;
    auto report = std::make_shared<SaveReport>();
    m_saveReport = report;
    MainFrameState* state = &m_state;
    // The job works on its own copy of the settings, taken after saveArmed was cleared, so later
    // changes to m_saveSettings do not reach it.
    auto settings = std::make_shared<SaveSettings>(m_saveSettings);
    StartJob(kJobSave, CProgressControlDlg::kFull, [state, settings, report](JobEvents& events) {
        SaveJobOptions options;
        options.clearTicksAtEnd = false;  // done on this thread once the job has ended
        *report = RunSaveJob(*state, *settings, events, ProcessLog(), options);
    });
}

void CMainFrame::OnSaveFinished()
{
    m_frameState = FrameState::MailboxShown;
    // The next save starts with nothing ticked.
    if (!m_state.m_tree.Empty()) m_state.m_tree.SetAllChecks(kCheckUnchecked);
    // Reloading comes after the unticking so that the tree is shown with the cleared ticks. The
    // selected folder is then set again, provided the tree still contains it.
    m_treeModel->Reload();
    m_tree->expandAll();
    const NodeId selected = m_state.m_hSelectedNode;
    if (selected != kNoNode && m_state.m_tree.Contains(selected)) {
        // The flag is raised just for this call, because the selection signals arrive before
        // setCurrentIndex returns. It marks the change as the program's own, not the user's.
        m_bSelectingProgrammatically = true;
        m_tree->setCurrentIndex(m_treeModel->IndexOf(selected));
        m_bSelectingProgrammatically = false;
    }
    // Moving the report out leaves m_saveReport empty, so the same result cannot be shown twice.
    // The local pointer keeps the report alive while the modal boxes below run.
    std::shared_ptr<SaveReport> report = std::move(m_saveReport);
    if (!report) return;
    m_lastSaveReport = report;
    // The state text is set before the message box opens, as the box blocks until it is closed.
    // Only a completed save counts as "SaveCompleted"; the other four outcomes end as
    // "SaveAborted".
    switch (report->outcome) {
        case SaveOutcome::kCompleted:
            m_state.m_strSaveState = "SaveCompleted";
            ShowSaveCompletion(*report);
            break;
        case SaveOutcome::kStopped:
            m_state.m_strSaveState = "SaveAborted";
            AddLogRow("", "", "", "");
            ShowMessage(this, tr("Stop Process"), tr("Process aborted by the user."), kIconNotice, true);
            break;
        case SaveOutcome::kLoginFailed:
            m_state.m_strSaveState = "SaveAborted";
            ShowMessage(this, tr("Login Failed"),
                        tr("Login failed while creating .pst file") + QStringLiteral("\n\n") +
                            QString::fromStdString(report->message),
                        kIconError, true);
            break;
        case SaveOutcome::kWriteFailed:
            m_state.m_strSaveState = "SaveAborted";
            ShowMessage(
                this, tr("Save"),
                tr("Saving stopped because the PST file could not be written. It keeps what was saved before.") +
                    QStringLiteral("\n\n") + QString::fromStdString(report->message),
                kIconError, true);
            break;
        case SaveOutcome::kUnsupported:
            m_state.m_strSaveState = "SaveAborted";
            ShowMessage(this, tr("Save"), tr("This kind of output is not available in this version."), kIconNotice,
                        true);
            break;
    }
}

void CMainFrame::ShowSaveCompletion(const SaveReport& report)
{
    // A profile export: the written PST is added to the chosen Outlook profile.
    if (m_saveSettings.exportToProfile && m_profiles) {
        // A failure here is just a warning: the PST is already written, so the completion dialog
        // still follows.
        std::string error;
        if (!m_profiles->AddPst(m_saveChoice.profile, m_saveSettings.destinationPath, m_saveSettings.pstDisplayName,
                                error))
            ShowMessage(this, tr("Profile"),
                        tr("The PST file was written but could not be added to the Outlook profile:") +
                            QStringLiteral("\n\n") + QString::fromStdString(error),
                        kIconWarning, true);
    }
    SaveCompletion completion;
    completion.itemsWritten = report.itemsWritten;
    completion.itemsFailed = report.itemsFailed;
    completion.attachmentsMissing = report.attachmentsMissing;
    // This count comes from the mailbox state, unlike the others, which the save job reported.
    completion.entriesSkipped = m_state.m_nSkippedEntries;
    completion.itemsAlreadyPresent = report.itemsAlreadyPresent;
    // The Converted Data folder of a new destination; the folder holding the PST otherwise.
    const QString destination = QString::fromStdString(m_saveSettings.destinationPath);
    // With the destination "/out/Mail.pst" and newDestination false the folder is "/out"; with
    // newDestination true the destination itself is the folder. A Microsoft 365 save leaves the
    // folder unset.
    if (m_saveSettings.mode != SaveMode::kM365)
        completion.folder = m_saveSettings.newDestination ? destination : QFileInfo(destination).absolutePath();
    CSaveCompleteDialog dlg(this, completion);
    dlg.m_showLog = [](QWidget* parent) {
        CLogReportDlg log(parent, ProcessLog());
        log.exec();
    };
    dlg.exec();
}

}  // namespace korvale
