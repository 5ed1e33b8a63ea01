// Helpers of the desktop tests: answering the program's message dialogs and waiting for jobs.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>

namespace korvale {
class CMainFrame;
class CStartStopDlg;
}  // namespace korvale

namespace korvale::test {

// Records the caption and text of a message dialog and presses the next of `answers` (Yes/OK when none is
// left).
void AnswerMessage(korvale::CStartStopDlg& dlg, std::deque<bool>& answers, QStringList& captions, QStringList& texts);

// Watches for the program's message dialogs (CStartStopDlg), records caption and text, and presses
// the next queued answer (Yes/OK when the queue is empty).
class MessageAnswerer : public QObject {
    Q_OBJECT
public:
    MessageAnswerer();
    void QueueAnswer(bool yes) { m_answers.push_back(yes); }
    QStringList Captions() const { return m_captions; }
    QStringList Texts() const { return m_texts; }
    QString LastText() const { return m_texts.isEmpty() ? QString() : m_texts.last(); }
    void Reset()
    {
        m_captions.clear();
        m_texts.clear();
        m_answers.clear();
    }

private:
    void Poll();
    QTimer m_timer;
    std::deque<bool> m_answers;
    QStringList m_captions;
    QStringList m_texts;
};

// Waits until the frame runs no job and no job follows (a scan selects a folder, which loads the
// reading pane); false after `timeoutMs`.
bool WaitIdle(korvale::CMainFrame& frame, int timeoutMs = 20000);

}  // namespace korvale::test
