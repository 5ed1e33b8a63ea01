// Stopping a scan from the progress dialog: the confirmation, the outcome, and answering No.
#include "GuiTestSupport.h"

#include "fixtures/OlmBuilder.h"
#include "preview/FolderTreeModel.h"
#include "shell/MainFrame.h"
#include "shell/ProgressDlg.h"

#include <QTemporaryDir>
#include <QTest>

using namespace korvale;

class StopScanTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_archive;

private slots:
    void initTestCase()
    {
        // Enough mails that the scan is still running when Stop is answered, even when this program gets little of
        // a busy machine while the worker runs on (6,000 were scanned before the answer came, now and then, under a
        // parallel test run).
        fixtures::OlmBuilder builder(std::filesystem::path(m_dir.filePath(QStringLiteral("big.olm")).toStdString()));
        builder.KeepEntryList(false);
        for (int i = 0; i < 60000; ++i) {
            fixtures::MailSpec mail;
            mail.subject = "Mail " + std::to_string(i);
            mail.from = fixtures::Address{"Sender", "sender@example.com"};
            mail.plainBody = std::string(400, 'x');
            builder.AddMail("user@example.com", i % 2 ? "Inbox" : "Archive", mail);
        }
        builder.Finish();
        m_archive = m_dir.filePath(QStringLiteral("big.olm"));
    }

    void stopAnsweredYesAbortsTheScan()
    {
        test::MessageAnswerer answers;
        CMainFrame frame(AppSettings{}, nullptr);
        frame.show();
        frame.OpenOlmFile(m_archive);
        QVERIFY(frame.IsJobRunning());
        QPointer<CProgressControlDlg> progress = frame.ProgressDialog();
        QVERIFY(progress);
        answers.QueueAnswer(true);
        progress->OnStop();  // the Stop button
        QVERIFY(frame.State().m_bStop || !frame.IsJobRunning());
        QVERIFY(test::WaitIdle(frame));
        QCOMPARE(answers.Captions(), (QStringList{QStringLiteral("Stop Process"), QStringLiteral("Stop Process")}));
        QCOMPARE(answers.Texts().value(0),
                 QStringLiteral("The process can't be resumed from current stage.\n\nDo you want to stop it?"));
        QCOMPARE(answers.Texts().value(1), QStringLiteral("Process aborted by the user."));
        QCOMPARE(frame.CurrentState(), FrameState::NothingFound);
        QCOMPARE(frame.State().m_strSaveState, std::string("SaveAborted"));
        QVERIFY(!frame.State().m_bStop);
        // What was found before the stop stays shown.
        QVERIFY(!frame.State().m_tree.Empty());
        QCOMPARE(frame.TreeModel()->rowCount(), 1);
        answers.QueueAnswer(true);
        frame.close();
    }

    void stopAnsweredNoLetsTheScanFinish()
    {
        test::MessageAnswerer answers;
        CMainFrame frame(AppSettings{}, nullptr);
        frame.show();
        frame.OpenOlmFile(m_archive);
        QPointer<CProgressControlDlg> progress = frame.ProgressDialog();
        QVERIFY(progress);
        answers.QueueAnswer(false);
        progress->OnStop();
        QVERIFY(!frame.State().m_bStop);
        QVERIFY(test::WaitIdle(frame, 60000));
        QCOMPARE(answers.Texts().value(1), QStringLiteral("Conversion completed successfully."));
        QCOMPARE(frame.CurrentState(), FrameState::MailboxShown);
        answers.QueueAnswer(true);
        frame.close();
    }
};

QTEST_MAIN(StopScanTest)
#include "test_stopscan.moc"
