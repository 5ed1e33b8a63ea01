// Helpers of the save tests: a driver that answers the save dialogs as a user would, and the independent
// PST readers (pffexport, readpst) run on what a save wrote.
#pragma once

#include <QDialog>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>

namespace korvale::test {

// Watches the top-level dialogs. Each dialog whose object name is the next expected one gets that step's
// action (run inside the dialog's own event loop); message dialogs (CStartStopDlg) are recorded and
// answered Yes/OK unless an answer is queued; the completion dialog is recorded and closed with OK.
class DialogDriver : public QObject {
    Q_OBJECT
public:
    DialogDriver();
    void Expect(const QString& objectName, std::function<void(QDialog*)> action);
    void QueueMessageAnswer(bool yes) { m_answers.push_back(yes); }
    bool Done() const { return m_steps.empty(); }
    QStringList MessageCaptions() const { return m_captions; }
    QStringList Messages() const { return m_texts; }
    QString CompletionText() const { return m_completion; }
    QString CompletionFolder() const { return m_completionFolder; }
    bool CompletionOffersLog() const { return m_completionLog; }
    int CompletionCount() const { return m_nCompletions; }
    void Reset();

private:
    void Poll();
    struct Step {
        QString objectName;
        std::function<void(QDialog*)> action;
    };
    QTimer m_timer;
    std::deque<Step> m_steps;
    std::deque<bool> m_answers;
    QStringList m_captions;
    QStringList m_texts;
    QString m_completion;
    QString m_completionFolder;
    bool m_completionLog = false;
    int m_nCompletions = 0;
};

// Runs a program and returns its exit code (-1 when it could not start); `output` gets stdout and stderr.
int RunTool(const QString& program, const QStringList& args, QString* output = nullptr, int timeoutMs = 120000);

// Every file and folder below `folder`, as relative path -> content (folders end in "/" and have none).
// Lines "DTSTAMP:" (the time readpst wrote a calendar item) are left out of the contents.
std::map<QString, QByteArray> TreeBelow(const QString& folder);

// The item folders pffexport wrote ("Message00001", "Contact00001", ...) below `folder`.
int CountExportedItems(const QString& folder);

// pffexport of a PST into `outFolder` (items, folders as directories); true when it read the whole file.
bool PffExport(const QString& pst, const QString& outFolder);
// readpst of a PST into `outFolder`, one file per item; true when it read the whole file.
bool ReadPst(const QString& pst, const QString& outFolder);

}  // namespace korvale::test
