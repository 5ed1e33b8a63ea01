// The restart procedure of the main window: the next instance scans again the archive chosen last.
#include "shell/MainFrame.h"

#include "shell/ExitReport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

namespace korvale {

bool CMainFrame::RestartWithHandOff(const std::function<bool()>& launch)
{
    if (m_runner.IsRunning() || m_strHandOffText.isEmpty()) return false;
    if (!WriteHandOffFile(HandOffPath(), m_strHandOffText)) return false;
    ClearMailboxView();
    m_state.ReleaseScanResults();
    SaveWorkspace();
    const bool started =
        launch ? launch() : QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
    if (!started) {
        QFile::remove(HandOffPath());
        return false;
    }
    if (!launch) QCoreApplication::quit();  // the next instance waits for this one's lock
    return true;
}

}  // namespace korvale
