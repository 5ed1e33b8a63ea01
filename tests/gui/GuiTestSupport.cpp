// Message-dialog answering and job waiting for the desktop tests.
#include "GuiTestSupport.h"

#include "app/MessageDlg.h"
#include "shell/MainFrame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

namespace korvale::test {

void AnswerMessage(CStartStopDlg& dlg, std::deque<bool>& answers, QStringList& captions, QStringList& texts)
{
    captions << dlg.windowTitle();
    texts << dlg.Text();
    bool yes = true;
    // An answer is taken even when the dialog has an OkButton, so a message with a single button
    // uses up a queued No. Queue one entry per message, in order of appearance.
    if (!answers.empty()) {
        yes = answers.front();
        answers.pop_front();
    }
    QPushButton* button = dlg.findChild<QPushButton*>(QStringLiteral("OkButton"));
    if (!button) button = dlg.findChild<QPushButton*>(yes ? QStringLiteral("YesButton") : QStringLiteral("NoButton"));
    // The queued click lets the poll return before the dialog starts to close.
    if (button) QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
}

MessageAnswerer::MessageAnswerer()
{
    connect(&m_timer, &QTimer::timeout, this, &MessageAnswerer::Poll);
    m_timer.start(10);
}

void MessageAnswerer::Poll()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dlg = qobject_cast<CStartStopDlg*>(w);
        if (!dlg || !dlg->isVisible() || dlg->property("answered").toBool()) continue;
        // Marked before answering, because the next poll may come before the queued click has run
        // and would record the dialog twice.
        dlg->setProperty("answered", true);
        AnswerMessage(*dlg, m_answers, m_captions, m_texts);
    }
}

bool WaitIdle(CMainFrame& frame, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    int idleRounds = 0;
    // Idle for several consecutive rounds: a job's end may start the next one from a queued event.
    while (timer.elapsed() < timeoutMs) {
        QTest::qWait(20);
        // A running job or an open modal dialog sets the count back to 0. Five rounds of 20 ms
        // mean at least 100 ms of quiet.
        idleRounds = frame.IsJobRunning() || QApplication::activeModalWidget() ? 0 : idleRounds + 1;
        if (idleRounds >= 5) return true;
    }
    return false;
}

}  // namespace korvale::test
