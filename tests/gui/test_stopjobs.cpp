// Stopping the jobs of a large archive at several moments: a folder load and a scan (first and
// repeated), with the confirmation answered Yes while the job runs, No, or only after the job ended.
// The archive's size is KORVALE_STOP_MAILS mails in one folder (20,000 by default; the field report
// had 150,000).
#include "GuiTestSupport.h"

#include "app/MessageDlg.h"
#include "fixtures/OlmBuilder.h"
#include "preview/FolderTreeModel.h"
#include "preview/MailView.h"
#include "shell/JobRunner.h"
#include "shell/MainFrame.h"
#include "shell/ProgressDlg.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

using namespace korvale;

namespace {

enum class Moment { AtOnce, InHeaders, AfterTheEnd };
enum class Answer { Yes, No };

// Answers the program's message dialogs itself: the Stop confirmation with `answer`, but only once
// `mayAnswer` allows it; every other dialog (outcome notices, the exit question) with Yes/OK.
class Answerer : public QObject {
public:
    Answerer(Answer answer, std::function<bool()> mayAnswer) : m_answer(answer), m_mayAnswer(std::move(mayAnswer))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start(5);
    }
    QStringList texts;
    int stopQuestionsAnswered = 0;

private:
    void Poll()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dlg = qobject_cast<CStartStopDlg*>(w);
            if (!dlg || !dlg->isVisible() || dlg->property("answered").toBool()) continue;
            const bool stopQuestion = dlg->Text().startsWith(QStringLiteral("The process can't be resumed"));
            if (stopQuestion && !m_mayAnswer()) continue;
            dlg->setProperty("answered", true);
            texts << dlg->Text();
            const bool yes = !stopQuestion || m_answer == Answer::Yes;
            stopQuestionsAnswered += stopQuestion ? 1 : 0;
            QPushButton* button = dlg->findChild<QPushButton*>(QStringLiteral("OkButton"));
            if (!button)
                button = dlg->findChild<QPushButton*>(yes ? QStringLiteral("YesButton") : QStringLiteral("NoButton"));
            if (button) button->click();
        }
    }
    QTimer m_timer;
    Answer m_answer;
    std::function<bool()> m_mayAnswer;
};

// Presses Stop in the progress dialog of the running job at `moment`.
bool PressStopAt(CMainFrame& frame, Moment moment)
{
    QPointer<CProgressControlDlg> progress = frame.ProgressDialog();
    if (!progress) return false;
    if (moment == Moment::InHeaders) {
        if (!QTest::qWaitFor(
                [&] { return !progress || progress->Title().startsWith(QStringLiteral("Processing headers")); },
                120000))
            return false;
        if (!progress) return false;
    }
    QMetaObject::invokeMethod(progress.data(), &CProgressControlDlg::OnStop, Qt::QueuedConnection);
    return true;
}

}  // namespace

Q_DECLARE_METATYPE(Moment)
Q_DECLARE_METATYPE(Answer)

class StopJobsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_archive;
    int m_nMails = 0;

private slots:
    void initTestCase()
    {
        m_nMails = qEnvironmentVariableIntValue("KORVALE_STOP_MAILS");
        if (m_nMails <= 0) m_nMails = 20000;
        m_archive = m_dir.filePath(QStringLiteral("big.olm"));
        fixtures::OlmBuilder builder(std::filesystem::path(m_archive.toStdString()));
        builder.KeepEntryList(false);
        for (int i = 0; i < m_nMails; ++i) {
            fixtures::MailSpec mail;
            mail.subject = "Mail " + std::to_string(i);
            mail.from = fixtures::Address{"Sender", "sender@example.com"};
            mail.to = {fixtures::Address{"User", "user@example.com"}};
            // Recipients are what the header step parses of each mail (it skips bodies), so enough of them keep
            // the step long enough for a Stop pressed in it to land there.
            for (int r = 0; r < 24; ++r)
                mail.cc.push_back(
                    fixtures::Address{"Copy " + std::to_string(r), "copy" + std::to_string(r) + "@example.org"});
            mail.sentTime = "2024-03-05T09:15:00";
            mail.plainBody = std::string(200, 'x');
            builder.AddMail("user@example.com", "Inbox", mail);
        }
        builder.Finish();
    }

    // The worker's events reach the user-interface thread in a few deliveries however many there are,
    // in order, with every step counted and every row kept.
    void eventsArriveInBatches()
    {
        QtJobEvents events;
        qulonglong steps = 0;
        std::size_t rows = 0;
        QStringList order;
        connect(&events, &QtJobEvents::newPhase,
                [&](const ProgressInfo& info) { order << QStringLiteral("phase %1").arg(info.phase); });
        connect(&events, &QtJobEvents::steps, [&](const ProgressInfo& info, qulonglong count) {
            steps += count;
            if (order.isEmpty() || !order.last().startsWith(QStringLiteral("steps"))) order << QStringLiteral("steps");
            QCOMPARE(info.itemTitle, std::string("last"));
        });
        connect(&events, &QtJobEvents::mailRows, [&](const std::vector<RecoveredOlmHeaderData>& batch) {
            for (const auto& r : batch) QCOMPARE(r.title, "row " + std::to_string(rows++));
        });
        connect(&events, &QtJobEvents::scanOutcome,
                [&](int outcome) { order << QStringLiteral("outcome %1").arg(outcome); });
        std::thread worker([&] {
            ProgressInfo info;
            info.phase = kPhaseItemLoading;
            events.OnNewPhase(info);
            for (int i = 0; i < 100000; ++i) {
                info.itemTitle = i == 99999 ? "last" : "not last";
                events.OnStep(info);
                RecoveredOlmHeaderData row;
                row.title = "row " + std::to_string(i);
                events.OnMailRow(std::size_t(i), row);
            }
            events.OnScanOutcome(ScanOutcome::Aborted);
        });
        worker.join();
        QCoreApplication::processEvents();
        QCOMPARE(events.DeliveryCount(), 1);
        QCOMPARE(steps, qulonglong(100000));
        QCOMPARE(rows, std::size_t(100000));
        QCOMPARE(order, (QStringList{QStringLiteral("phase 5"), QStringLiteral("steps"), QStringLiteral("outcome 0")}));
    }

    void stopFolderLoad_data()
    {
        QTest::addColumn<Moment>("moment");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("at once, yes") << Moment::AtOnce << Answer::Yes;
        QTest::newRow("at once, no") << Moment::AtOnce << Answer::No;
        QTest::newRow("answered after the end") << Moment::AfterTheEnd << Answer::Yes;
    }

    void stopFolderLoad()
    {
        QFETCH(Moment, moment);
        QFETCH(Answer, answer);
        CMainFrame frame(AppSettings{}, nullptr);
        Answerer answers(answer, [&] { return moment != Moment::AfterTheEnd || !frame.IsJobRunning(); });
        frame.show();
        frame.OpenOlmFile(m_archive);
        QVERIFY(test::WaitIdle(frame, 120000));
        const NodeId inbox = frame.State().m_hStartNode;
        QVERIFY(inbox != kNoNode);
        QCOMPARE(frame.MailView()->Model().RowCountAll(), m_nMails);

        // Load the folder again (the root first, so the selection changes) and stop it.
        frame.TreeView()->setCurrentIndex(frame.TreeModel()->IndexOf(frame.State().m_tree.Root()));
        frame.TreeView()->setCurrentIndex(frame.TreeModel()->IndexOf(inbox));
        QVERIFY(frame.IsJobRunning());
        QVERIFY(PressStopAt(frame, moment));
        QVERIFY(test::WaitIdle(frame, 120000));

        QVERIFY(!frame.State().m_bStop);
        QCOMPARE(frame.CurrentState(), FrameState::MailboxShown);
        const int listed = frame.MailView()->Model().RowCountAll();
        QVERIFY(listed <= m_nMails);
        QCOMPARE(frame.StatusCountText(),
                 listed ? QStringLiteral("ITEMS: %1").arg(listed) : QStringLiteral("ITEMS: 0"));
        if (answer == Answer::No) QCOMPARE(listed, m_nMails);
        if (moment == Moment::AfterTheEnd) {
            // The job's end closed the question unanswered; nothing was stopped.
            QCOMPARE(answers.stopQuestionsAnswered, 0);
            QCOMPARE(listed, m_nMails);
        }

        // The next load is whole: no stop request outlives the job it was meant for.
        frame.TreeView()->setCurrentIndex(frame.TreeModel()->IndexOf(frame.State().m_tree.Root()));
        frame.TreeView()->setCurrentIndex(frame.TreeModel()->IndexOf(inbox));
        QVERIFY(test::WaitIdle(frame, 120000));
        QCOMPARE(frame.MailView()->Model().RowCountAll(), m_nMails);
        frame.close();
    }

    void stopScan_data()
    {
        QTest::addColumn<Moment>("moment");
        QTest::addColumn<bool>("rescan");
        QTest::newRow("at once") << Moment::AtOnce << false;
        QTest::newRow("in the header step") << Moment::InHeaders << false;
        QTest::newRow("re-scan, at once") << Moment::AtOnce << true;
        QTest::newRow("re-scan, in the header step") << Moment::InHeaders << true;
        QTest::newRow("answered after the end") << Moment::AfterTheEnd << false;
    }

    void stopScan()
    {
        QFETCH(Moment, moment);
        QFETCH(bool, rescan);
        CMainFrame frame(AppSettings{}, nullptr);
        Answerer answers(Answer::Yes, [&] { return moment != Moment::AfterTheEnd || !frame.IsJobRunning(); });
        frame.show();
        if (rescan) {
            frame.OpenOlmFile(m_archive);
            QVERIFY(test::WaitIdle(frame, 120000));
            QCOMPARE(frame.MailView()->Model().RowCountAll(), m_nMails);
            answers.texts.clear();
        }
        frame.OpenOlmFile(m_archive);
        QVERIFY(frame.IsJobRunning());
        QVERIFY(PressStopAt(frame, moment));
        QVERIFY(test::WaitIdle(frame, 120000));

        QVERIFY(!frame.State().m_bStop);
        // In the header step the scan may end before the question is answered (on a busy machine the
        // step can be shown only as the scan ends); then the question is closed unanswered. It may also
        // end while the answer is on its way: the stop then comes after the last item, and the scan's
        // outcome stands.
        const bool endedFirst = answers.texts.value(1) == QStringLiteral("Conversion completed successfully.");
        const bool ended = moment == Moment::AfterTheEnd || answers.stopQuestionsAnswered == 0 ||
                           (moment == Moment::InHeaders && endedFirst);
        QVERIFY(moment != Moment::AtOnce || !ended);
        if (ended) {
            QCOMPARE(answers.texts.value(answers.stopQuestionsAnswered),
                     QStringLiteral("Conversion completed successfully."));
            QCOMPARE(frame.CurrentState(), FrameState::MailboxShown);
        } else {
            QCOMPARE(answers.texts.value(0),
                     QStringLiteral("The process can't be resumed from current stage.\n\nDo you want to stop it?"));
            QCOMPARE(answers.texts.value(1), QStringLiteral("Process aborted by the user."));
            QCOMPARE(frame.CurrentState(), FrameState::NothingFound);
            QCOMPARE(frame.State().m_strSaveState, std::string("SaveAborted"));
            // What the scan found before the stop stays shown.
            QCOMPARE(frame.TreeModel()->rowCount(), 1);
        }

        // The window works on: the same archive scanned again is whole.
        answers.texts.clear();
        frame.OpenOlmFile(m_archive);
        QVERIFY(test::WaitIdle(frame, 120000));
        QCOMPARE(answers.texts.value(0), QStringLiteral("Conversion completed successfully."));
        QCOMPARE(frame.MailView()->Model().RowCountAll(), m_nMails);
        frame.close();
    }
};

QTEST_MAIN(StopJobsTest)
#include "test_stopjobs.moc"
