// Dialog driver and reader runs of the save tests.
#include "SaveTestSupport.h"

#include "GuiTestSupport.h"

#include "app/MessageDlg.h"
#include "save/dialogs/SaveCompleteDialog.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <map>

namespace korvale::test {

DialogDriver::DialogDriver()
{
    connect(&m_timer, &QTimer::timeout, this, &DialogDriver::Poll);
    m_timer.start(10);
}

void DialogDriver::Expect(const QString& objectName, std::function<void(QDialog*)> action)
{
    // Steps are served strictly from the front, so they must be queued in the order in which the
    // dialogs open.
    m_steps.push_back({objectName, std::move(action)});
}

void DialogDriver::Reset()
{
    m_steps.clear();
    m_answers.clear();
    m_captions.clear();
    m_texts.clear();
    m_completion.clear();
    m_completionFolder.clear();
    m_completionLog = false;
    m_nCompletions = 0;
}

void DialogDriver::Poll()
{
    // Only the dialog on top acts: the others wait behind it.
    QWidget* top = QApplication::activeModalWidget();
    // With no modal widget the cast gives null. The "driven" mark keeps the 10 ms timer from
    // serving a dialog again while its click or action is still pending.
    auto* dlg = qobject_cast<QDialog*>(top);
    if (!dlg || !dlg->isVisible() || dlg->property("driven").toBool()) return;
    if (auto* message = qobject_cast<CStartStopDlg*>(dlg)) {
        dlg->setProperty("driven", true);
        AnswerMessage(*message, m_answers, m_captions, m_texts);
        return;
    }
    if (auto* done = qobject_cast<CSaveCompleteDialog*>(dlg)) {
        dlg->setProperty("driven", true);
        ++m_nCompletions;
        // Text, log button and folder are copied now because the dialog may be gone once the
        // queued click has closed it. The folder stays empty when its link is not shown.
        m_completion = done->Text();
        m_completionLog = done->LogButton()->isVisibleTo(done);
        m_completionFolder = done->FolderLink()->isVisibleTo(done) ? done->Folder() : QString();
        QMetaObject::invokeMethod(done->OkButton(), &QPushButton::click, Qt::QueuedConnection);
        return;
    }
    // A dialog that is not the next expected one is left open and unmarked. A test then fails
    // through WaitIdle, which counts an open modal dialog as busy.
    if (m_steps.empty() || m_steps.front().objectName != dlg->objectName()) return;
    dlg->setProperty("driven", true);
    Step step = std::move(m_steps.front());
    // Removed before the action runs, so an action may call Expect for a dialog it is about to
    // open. Done() can therefore be true while the last action is still to run.
    m_steps.pop_front();
    QPointer<QDialog> guard(dlg);
    // Posting the action lets Poll return first, so the timer can serve dialogs the action opens.
    // With dlg as context the call is dropped if the dialog is destroyed before.
    QTimer::singleShot(0, dlg, [guard, action = std::move(step.action)] {
        if (guard) action(guard.data());
    });
}

int RunTool(const QString& program, const QStringList& args, QString* output, int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(10000)) return -1;
    p.waitForFinished(timeoutMs);
    if (output) *output = QString::fromUtf8(p.readAll());
    // A crash gives -1 too, since the exit code has meaning only after a normal exit.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

std::map<QString, QByteArray> TreeBelow(const QString& folder)
{
    std::map<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    const QDir base(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isDir()) {
            // Folders get an entry of their own, so an empty one that disappears is noticed.
            tree[base.relativeFilePath(path) + QLatin1Char('/')] = {};
            continue;
        }
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        // Each kept line gets a line end, even the last, so contents can differ from the file by
        // one. Compare trees only with other trees made here.
        QByteArray kept;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.startsWith("DTSTAMP:")) kept += line + '\n';
        tree[base.relativeFilePath(path)] = kept;
    }
    return tree;
}

int CountExportedItems(const QString& folder)
{
    // Anchored at both ends with exactly five digits: "Message00001" counts, "Message0001" or
    // "Message00001x" does not.
    static const QRegularExpression item(
        QStringLiteral("^(Message|Contact|Appointment|Meeting|Task|Note|DistributionList|Distribution "
                       "list|Activity|Document)\\d{5}$"));
    int n = 0;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (item.match(it.fileName()).hasMatch()) ++n;
    }
    return n;
}

bool PffExport(const QString& pst, const QString& outFolder)
{
    QString output;
    // pffexport adds ".export" to the target given with -t, so callers look for the items in
    // outFolder + ".export".
    const int rc = RunTool(
        QStringLiteral("pffexport"),
        {QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("items"), QStringLiteral("-t"), outFolder, pst},
        &output);
    return rc == 0;
}

bool ReadPst(const QString& pst, const QString& outFolder)
{
    // readpst writes into an existing folder and does not create it.
    QDir().mkpath(outFolder);
    QString output;
    const int rc = RunTool(QStringLiteral("readpst"),
                           {QStringLiteral("-j"), QStringLiteral("0"), QStringLiteral("-q"), QStringLiteral("-S"),
                            QStringLiteral("-D"), QStringLiteral("-o"), outFolder, pst},
                           &output);
    return rc == 0;
}

}  // namespace korvale::test
