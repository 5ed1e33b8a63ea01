// The Microsoft 365 sign-in dialog driven as a user does, against the fake Graph server of the
// Microsoft 365 tests: its texts, the empty-field message, trimming, a refused secret, a
// successful sign-in that leaves the secret nowhere on disk, the owner's browser sign-in, a
// window closed while the browser sign-in waits, and the whole export from the main window.
#include "GuiTestSupport.h"
#include "SaveTestSupport.h"

#include "app/AppSettings.h"
#include "fixtures/SampleMailbox.h"
#include "log/core/LogReport.h"
#include "m365/M365Component.h"
#include "preview/FolderTreeModel.h"
#include "save/core/SaveSettings.h"
#include "save/dialogs/M365CredDlg.h"
#include "save/dialogs/M365Export.h"
#include "save/dialogs/SaveFileDlg.h"
#include "shell/Commands.h"
#include "shell/MainFrame.h"
#include "tests/m365/FakeBrowser.h"
#include "tests/m365/FakeGraph.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdio>
#include <set>
#include <thread>

#include <unistd.h>

using namespace korvale;
using test::DialogDriver;

namespace {

using Browser = testing::FakeBrowser;

// Every file below the folder that holds `needle`.
QStringList FilesHolding(const QString& folder, const QByteArray& needle)
{
    QStringList found;
    // Hidden is asked for because QDirIterator otherwise passes over dot files, and a settings or
    // journal file may well be one. Subdirectories makes the search cover the whole tree below the
    // folder, not just its top level.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle)) found << f.fileName();
    }
    return found;
}

// Sends what the program writes to stderr into a file until Finish, which returns it.
class StderrCapture {
public:
    // The flush comes before the descriptor is switched, so text still buffered from earlier goes
    // to the real stderr and not into the capture. m_saved keeps a duplicate of the original
    // descriptor 2, which Finish needs to put it back.
    StderrCapture()
    {
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_saved = dup(2);
        if (m_file) dup2(fileno(m_file), 2);
    }
    // A failed check returns from the test function early, so the destructor restores stderr in
    // that case. After an explicit Finish it does nothing, because m_saved is then -1.
    ~StderrCapture() { Finish(); }
    QByteArray Finish()
    {
        // A second call finds m_saved at -1 and returns an empty text, so the captured text can be
        // had from the first call only.
        if (m_saved < 0) return {};
        // Flushed while descriptor 2 still points at the temporary file. Flushing after the dup2
        // below would send the last buffered lines to the terminal and leave them out of the
        // returned text.
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        m_saved = -1;
        QByteArray text;
        if (m_file) {
            // Descriptor 2 was a duplicate of this file's descriptor and shares its position,
            // which now stands at the end of what was written. Without the rewind the loop would
            // read nothing.
            std::rewind(m_file);
            char buf[4096];
            // Reads blocks of up to 4096 bytes until fread returns 0. 5000 captured bytes, for
            // example, are appended as 4096 and then 904.
            for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, m_file)) > 0;) text.append(buf, qsizetype(n));
            std::fclose(m_file);
        }
        // What was captured still shows in the test's output.
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
        return text;
    }

private:
    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

}  // namespace

// One server, one driver and one journal folder serve the whole class. Qt Test runs the private
// slots in the order of their declaration, so requests recorded by one test are still there for
// the next, and each test resets the driver before it relies on its messages.
class M365DlgTest : public QObject {
    Q_OBJECT

    testing::TempFolder m_journal;
    std::unique_ptr<testing::FakeGraph> m_server;
    std::unique_ptr<DialogDriver> m_driver;
    SaveDialogContext m_context;

    // Every call names the same server and the same journal folder, so separate dialogs, and both
    // exports in the last test, work against the same mailbox and the same files.
    M365Settings Settings() const { return m_server->Settings(m_journal.Path()); }

    // Sets the texts directly instead of typing them, so it also works on the secret field while
    // the owner sign-in has it disabled. Nothing is trimmed or checked here; that is left to the
    // dialog.
    static void Fill(M365CredDlg& dlg, const QString& email, const QString& clientId, const QString& tenant,
                     const QString& secret)
    {
        dlg.EmailField()->setText(email);
        dlg.ClientIdField()->setText(clientId);
        dlg.TenantIdField()->setText(tenant);
        dlg.SecretField()->setText(secret);
    }

    // Contacts and groups are separate lists in the sample but both arrive as contacts, so both
    // belong in the sum. Folders are not counted, in line with the row count at the end of the
    // export test.
    static std::size_t ItemCount()
    {
        const auto& sample = fixtures::SampleMailbox();
        return sample.mails.size() + sample.contacts.size() + sample.groups.size() + sample.events.size() +
               sample.tasks.size() + sample.notes.size();
    }

    // Ticks every mailbox and runs "Save Converted Mailbox" > "Export to Microsoft 365" >
    // sign-in with `secret` > the save, as a user does; the completion dialog is answered.
    void ExportEverything(CMainFrame& frame, const std::string& secret)
    {
        FolderTree& tree = frame.State().m_tree;
        // A click on a partly checked node unticks its subtree, so that state needs two clicks to
        // become fully checked. An unchecked root needs one and a checked root none, which is the
        // case when the second export starts.
        if (tree.CheckState(tree.Root()) != kCheckChecked) {
            if (tree.CheckState(tree.Root()) == kCheckPartly) frame.TreeModel()->ClickCheckBox(tree.Root());
            frame.TreeModel()->ClickCheckBox(tree.Root());
        }
        QCOMPARE(tree.CheckState(tree.Root()), kCheckChecked);

        // Makes the export open its sign-in dialog with the settings of the fake server. This has
        // to come before the command runs, and the registration is emptied again once the job has
        // ended.
        RegisterM365CredDlg(Settings());
        // The reset drops messages and completions of an earlier run, so the count of 1 checked
        // below is that of this export. Both dialogs are announced before the command, since they
        // open while it is being carried out.
        m_driver->Reset();
        m_driver->Expect(QStringLiteral("CSaveFileDlg"), [](QDialog* d) {
            auto* dlg = static_cast<CSaveFileDlg*>(d);
            dlg->OptionButton(CSaveFileDlg::kExportToM365)->click();
            QTest::mouseClick(dlg->NextButton(), Qt::LeftButton);
        });
        // The secret is captured by value, so the handler holds its own copy when the dialog
        // appears. A failed QCOMPARE in here leaves the handler only; the test is marked as
        // failed, but the code after RunCommand still runs.
        m_driver->Expect(QStringLiteral("M365CredDlg"), [secret](QDialog* d) {
            auto* dlg = static_cast<M365CredDlg*>(d);
            QCOMPARE(dlg->SecretField()->echoMode(), QLineEdit::Password);
            Fill(*dlg, QString::fromLatin1(testing::kUser), QString::fromLatin1(testing::kClientId),
                 QString::fromLatin1(testing::kTenant), QString::fromStdString(secret));
            QTest::mouseClick(dlg->NextButton(), Qt::LeftButton);
        });
        frame.RunCommand(kCmdSave);
        // The save goes on after RunCommand has returned, so the results may be looked at only
        // once the window is idle. The limit is five minutes for the whole sample.
        QVERIFY(test::WaitIdle(frame, 300000));
        RegisterM365DestinationDialog({});
        QVERIFY(m_driver->Done());
        QVERIFY2(m_driver->Messages().isEmpty(), qPrintable(m_driver->Messages().join(QLatin1Char('\n'))));
        QCOMPARE(m_driver->CompletionCount(), 1);
        QVERIFY(m_driver->CompletionFolder().isEmpty());
        QVERIFY(!m_driver->CompletionOffersLog());
    }

    // Presses Next and waits until the sign-in it started has ended.
    static void Next(M365CredDlg& dlg)
    {
        QTest::mouseClick(dlg.NextButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.SigningIn(), 60000);
        QTest::qWait(50);  // the answer reaches the dialog through its event queue
    }

private slots:
    // Runs once before the other slots, so the server and the driver exist before any test calls
    // Settings or m_driver.
    void initTestCase()
    {
        m_server = std::make_unique<testing::FakeGraph>();
        m_driver = std::make_unique<DialogDriver>();
    }

    void textsAndEmptyFields()
    {
        SaveSettings settings;
        M365CredDlg dlg(nullptr, settings, m_context, Settings());
        QVERIFY(settings.saveArmed);
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Microsoft 365 Login Credentials"));
        QStringList texts;
        for (const QLabel* l : dlg.findChildren<QLabel*>()) texts << l->text();
        // QStringList::contains compares whole strings, so the two spaces before "Microsoft Azure
        // AD" are part of the expected text.
        QVERIFY(texts.contains(
            QStringLiteral("Enter the information below to export mailboxes to Microsoft 365. You got these "
                           "details while registering the application with  Microsoft Azure AD.")));
        QVERIFY(texts.contains(QStringLiteral("Email Address:")));
        QVERIFY(texts.contains(QStringLiteral("Application (Client) ID:")));
        QVERIFY(texts.contains(QStringLiteral("Directory (Tenant) ID:")));
        QVERIFY(texts.contains(QStringLiteral("Client Secret Value:")));
        // The link texts are looked for between the tag brackets, so the address and attributes of
        // the link do not matter, while its wording and the blank at its end do.
        QVERIFY(dlg.RegisterLink()->text().contains(QStringLiteral(">Steps to register application <")));
        QVERIFY(dlg.FilterLink()->text().contains(QStringLiteral(">Apply Filter<")));
        QCOMPARE(dlg.findChild<QGroupBox*>()->title(), QStringLiteral("Connect to Microsoft 365"));
        QCOMPARE(dlg.NextButton()->text(), QStringLiteral("Next"));
        QCOMPARE(dlg.SecretField()->echoMode(), QLineEdit::Password);

        // Each field left empty, or holding blanks only, keeps the dialog open with the same message.
        const QString empty = QStringLiteral("Some or all of the fields are empty. Enter all fields to proceed.");
        const QString values[4] = {QString::fromLatin1(testing::kUser), QString::fromLatin1(testing::kClientId),
                                   QString::fromLatin1(testing::kTenant), QString::fromStdString(m_server->Secret())};
        // Each round spoils one field and keeps the other three valid. Rounds 0 and 2 clear the
        // email and the tenant, rounds 1 and 3 put three blanks into the client ID and the secret.
        // With blank = 1, v[1] is "   " and the sign-in must still not start.
        for (int blank = 0; blank < 4; ++blank) {
            // Without a reset in every round the messages would add up, and the comparison with a
            // list of exactly one text would fail from the second round on.
            m_driver->Reset();
            QString v[4] = {values[0], values[1], values[2], values[3]};
            v[blank] = blank % 2 ? QStringLiteral("   ") : QString();
            Fill(dlg, v[0], v[1], v[2], v[3]);
            QTest::mouseClick(dlg.NextButton(), Qt::LeftButton);
            QCOMPARE(m_driver->Messages(), QStringList{empty});
            QVERIFY(!dlg.SigningIn());
            QVERIFY(dlg.isVisible());
        }
        // After four refused attempts no connection may have been put into the settings.
        QVERIFY(!settings.m365);
        m_driver->Reset();
    }

    void aRefusedSecretShowsTheReasonAndStays()
    {
        SaveSettings settings;
        M365CredDlg dlg(nullptr, settings, m_context, Settings());
        dlg.show();
        m_driver->Reset();
        // The email gets two blanks in front and one behind, the client ID a leading tab. The
        // tenant and the secret get their blanks in the next test, so the two tests together cover
        // trimming for all four fields.
        Fill(dlg, QStringLiteral("  %1 ").arg(QString::fromLatin1(testing::kUser)),
             QStringLiteral("\t%1").arg(QString::fromLatin1(testing::kClientId)), QString::fromLatin1(testing::kTenant),
             QStringLiteral("not-the-secret"));
        Next(dlg);
        QCOMPARE(m_driver->Messages().size(), 1);
        QVERIFY2(m_driver->Messages().value(0).startsWith(
                     QStringLiteral("Login Failed: AADSTS7000215: Invalid client secret provided.")),
                 qPrintable(m_driver->Messages().value(0)));
        QVERIFY(dlg.isVisible());
        // A QDialog reports Rejected before it has ever been closed, so this line alone would not
        // show that the dialog stayed open. The visibility check above does that; this one shows
        // it was not accepted.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(settings.m365Status.empty());
        QVERIFY(!settings.m365);
        // The values were trimmed into the settings before the sign-in.
        QCOMPARE(settings.m365Email, std::string(testing::kUser));
        QCOMPARE(settings.m365ClientId, std::string(testing::kClientId));
        // After a refusal the user must be able to correct the secret and press Next again in the
        // same dialog.
        QVERIFY(dlg.NextButton()->isEnabled());
        m_driver->Reset();
    }

    void theRightSecretSignsInAndIsKeptNowhere()
    {
        SaveSettings settings;
        M365CredDlg dlg(nullptr, settings, m_context, Settings());
        dlg.show();
        m_driver->Reset();
        const QString secret = QString::fromStdString(m_server->Secret());
        Fill(dlg, QString::fromLatin1(testing::kUser), QString::fromLatin1(testing::kClientId),
             QStringLiteral(" %1 ").arg(QString::fromLatin1(testing::kTenant)), QStringLiteral(" %1 ").arg(secret));
        Next(dlg);
        QVERIFY2(m_driver->Messages().isEmpty(), qPrintable(m_driver->Messages().join(QLatin1Char('\n'))));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(settings.m365Status, std::string(kM365ConnectedText));
        QVERIFY(settings.m365 && settings.m365->Connected());
        QVERIFY(settings.m365SignInTime > 0);
        QCOMPARE(settings.m365TenantId, std::string(testing::kTenant));
        // The dialog object still exists after it was accepted, so the secret must also be gone
        // from its field.
        QVERIFY(dlg.SecretField()->text().isEmpty());
        // The sign-in went to the service with the trimmed secret, which no file holds.
        const auto tokens = m_server->RequestsTo("POST", "/oauth2/v2.0/token$");
        QVERIFY(!tokens.empty());
        QCOMPARE(tokens.back()["form"]["client_secret"].get<std::string>(), m_server->Secret());
        // The connection is ended before the folders are searched, so the files are examined in
        // the state it leaves behind.
        settings.m365->Disconnect();
        QVERIFY(FilesHolding(QString::fromStdString(m_journal.Path().string()), secret.toUtf8()).isEmpty());
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");  // the test's own settings folder
        if (!config.isEmpty()) QVERIFY(FilesHolding(config, secret.toUtf8()).isEmpty());
    }

    void theOwnerSignsInInTheBrowser()
    {
        SaveSettings settings;
        M365CredDlg dlg(nullptr, settings, m_context, Settings());
        dlg.show();
        m_driver->Reset();
        Browser browser;
        // The hook takes the place of the system's browser and hands the address to the fake one.
        // `browser` is captured by reference and must stay alive until the sign-in has ended.
        dlg.m_openBrowser = [&](const std::string& url) { return browser.Open(url); };
        dlg.OwnerSignInBox()->setChecked(true);
        // Ticking the box disables the secret field, and the empty secret filled in below must
        // then not bring up the empty-field message.
        QVERIFY(!dlg.SecretField()->isEnabled());
        Fill(dlg, QString::fromLatin1(testing::kUser), QString::fromLatin1(testing::kClientId),
             QString::fromLatin1(testing::kTenant), QString());
        Next(dlg);
        QVERIFY2(m_driver->Messages().isEmpty(), qPrintable(m_driver->Messages().join(QLatin1Char('\n'))));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(settings.m365 && settings.m365->Connected());
        // S256 in the address shows that the sign-in uses PKCE with a hashed challenge. The grant
        // type checked below shows that the code from the browser was exchanged for the token, not
        // a client secret grant.
        QVERIFY(QString::fromStdString(browser.opened).contains(QStringLiteral("code_challenge_method=S256")));
        const auto tokens = m_server->RequestsTo("POST", "/oauth2/v2.0/token$");
        QCOMPARE(tokens.back()["form"]["grant_type"].get<std::string>(), std::string("authorization_code"));
        settings.m365->Disconnect();
    }

    // The browser never comes back: closing the window ends the wait and keeps nothing.
    void closingTheWindowEndsASignInUnderWay()
    {
        SaveSettings settings;
        M365CredDlg dlg(nullptr, settings, m_context, Settings());
        dlg.show();
        m_driver->Reset();
        bool opened = false;
        // The assignment sets the flag and also yields true, so the dialog is told that the
        // browser opened although nobody visits the address.
        dlg.m_openBrowser = [&](const std::string&) { return opened = true; };
        dlg.OwnerSignInBox()->setChecked(true);
        Fill(dlg, QString::fromLatin1(testing::kUser), QString::fromLatin1(testing::kClientId),
             QString::fromLatin1(testing::kTenant), QString());
        // Clicked directly and not through Next, which would wait for a sign-in that cannot end
        // here. The button must be disabled meanwhile, so a second click cannot start another one.
        QTest::mouseClick(dlg.NextButton(), Qt::LeftButton);
        QVERIFY(dlg.SigningIn());
        QVERIFY(!dlg.NextButton()->isEnabled());
        // Closing earlier could end the sign-in before it had asked for the browser, and the test
        // would then not cover the wait for its answer.
        QTRY_VERIFY_WITH_TIMEOUT(opened, 20000);
        dlg.close();  // the window's close button
        QVERIFY(!dlg.SigningIn());
        QVERIFY(!dlg.isVisible());
        // Gives events still queued by the ended sign-in time to arrive. A late failure message or
        // a late connection would show up in the two checks below.
        QTest::qWait(50);
        QVERIFY2(m_driver->Messages().isEmpty(), qPrintable(m_driver->Messages().join(QLatin1Char('\n'))));
        QVERIFY(!settings.m365);
    }

    // "Save Converted Mailbox", "Export to Microsoft 365", the sign-in, the one save job: every
    // item of the sample arrives as what it is, the completion dialog offers no folder to open,
    // the same export again sends nothing and says so, and the secret typed into the dialog is
    // in no file, log row or line on stderr afterwards.
    void exportFromTheMainWindow()
    {
        const std::string secret = m_server->Secret();
        // The log is shared by the whole process, so the place where this test's rows begin is
        // noted first. The requests are cleared for a similar reason: the first token request
        // found later then belongs to this export.
        const std::size_t rowsBefore = ProcessLog().Rows().size();
        m_server->ResetRequests();
        // Declared outside the block that holds the window, so the capture also takes in what is
        // written while the window is destroyed at the end of that block.
        StderrCapture err;
        {
            CMainFrame frame(AppSettings{}, nullptr);
            frame.resize(1200, 800);
            frame.show();
            frame.OpenOlmFile(QStringLiteral(KORVALE_SAMPLE_OLM));
            QVERIFY(test::WaitIdle(frame, 120000));
            ExportEverything(frame, secret);
            // A failed check inside ExportEverything returns from that helper only, so the failure
            // has to be asked for here to stop the test.
            if (QTest::currentTestFailed()) return;
            QVERIFY2(!m_driver->CompletionText().contains(QStringLiteral("already in the mailbox")),
                     qPrintable(m_driver->CompletionText()));
            // The same export again sends nothing and says why.
            ExportEverything(frame, secret);
            if (QTest::currentTestFailed()) return;
            // (English plural forms come from the translation the program loads; none is loaded here.)
            const QString again = m_driver->CompletionText();
            QVERIFY2(again.contains(QStringLiteral("\n\n%1 item").arg(ItemCount())) &&
                         again.endsWith(QStringLiteral("already in the mailbox from an earlier export and were not "
                                                       "sent again.")),
                     qPrintable(again));
        }
        const QByteArray stderrText = err.Finish();

        // Every item went up through the sign-in made in the dialog.
        const auto tokens = m_server->RequestsTo("POST", "/oauth2/v2.0/token$");
        QVERIFY(!tokens.empty());
        QCOMPARE(tokens.front()["form"]["client_secret"].get<std::string>(), secret);

        const auto& sample = fixtures::SampleMailbox();
        const nlohmann::json box = m_server->Mailbox();
        // Mails and notes (notes become mails in a Notes folder) by subject, received and not drafts.
        std::multiset<std::string> subjects;
        for (const auto& [id, m] : box["messages"].items()) {
            // The default of true makes a message without an isDraft value fail as well as one
            // that is marked as a draft.
            QVERIFY2(!m.value("isDraft", true), m.value("subject", std::string()).c_str());
            subjects.insert(m.value("subject", std::string()));
        }
        // Erases by iterator and so takes out a single entry; erasing by the text would remove all
        // equal ones. Two sample mails with the same subject thus need two messages in the
        // mailbox.
        const auto takeSubject = [&subjects](const std::string& subject) {
            const auto it = subjects.find(subject);
            if (it == subjects.end()) return false;
            subjects.erase(it);
            return true;
        };
        std::size_t attachmentsExpected = 0;
        for (const auto& p : sample.mails) {
            attachmentsExpected += p.spec.attachments.size();
            // A mail without a subject cannot be looked for by name. Its attachments are still
            // counted, and the total of items further down includes it.
            if (p.spec.subject) QVERIFY2(takeSubject(*p.spec.subject), p.spec.subject->c_str());
        }
        for (const auto& p : sample.notes) QVERIFY2(takeSubject(p.spec.title), p.spec.title.c_str());
        // Attachments byte for byte: every sample attachment's content is stored on some message.
        std::multiset<std::string> stored;
        for (const auto& [id, m] : box["messages"].items())
            for (const auto& a : m["attachments"])
                if (a.contains("contentBase64"))
                    stored.insert(
                        QByteArray::fromBase64(QByteArray::fromStdString(a["contentBase64"].get<std::string>()))
                            .toStdString());
        // A match is removed once it is used, so two attachments with the same bytes need two
        // stored copies. The search goes by content alone and does not check which message holds
        // it.
        std::size_t attachmentsFound = 0;
        for (const auto& p : sample.mails)
            for (const auto& a : p.spec.attachments)
                if (const auto it = stored.find(a.bytes); it != stored.end()) {
                    stored.erase(it);
                    ++attachmentsFound;
                }
        QCOMPARE(attachmentsFound, attachmentsExpected);

        // Contacts and groups as contacts, events, tasks, by name.
        std::multiset<std::string> contacts, events, tasks;
        for (const auto& [id, c] : box["contacts"].items()) contacts.insert(c.value("displayName", std::string()));
        for (const auto& [id, e] : box["events"].items()) events.insert(e.value("subject", std::string()));
        for (const auto& [id, t] : box["tasks"].items()) tasks.insert(t.value("title", std::string()));
        // These checks only ask whether a name is present and remove nothing, so one entry would
        // satisfy two items of the same name. The total below catches a missing or an extra entry.
        for (const auto& p : sample.contacts) QVERIFY2(contacts.count(p.spec.displayName), p.spec.displayName.c_str());
        for (const auto& p : sample.groups) QVERIFY2(contacts.count(p.spec.displayName), p.spec.displayName.c_str());
        for (const auto& p : sample.events) QVERIFY2(events.count(p.spec.summary), p.spec.summary.c_str());
        for (const auto& p : sample.tasks) QVERIFY2(tasks.count(p.spec.name), p.spec.name.c_str());
        const std::size_t items = ItemCount();
        // The mailbox was read after both exports. Had the second one sent its items again, the
        // sum would be above `items`.
        QCOMPARE(box["messages"].size() + box["contacts"].size() + box["events"].size() + box["tasks"].size(), items);

        // One log row per item after the save's start, none failed; no row, file or stderr line
        // holds the secret.
        std::size_t converted = 0;
        const auto rows = ProcessLog().Rows();
        // The indexes of the two start rows split the log: rows before the first belong to opening
        // the sample, those up to the second to the first export, and the rest to the repeated
        // one.
        std::vector<std::size_t> saveStarts;
        for (std::size_t i = rowsBefore; i < rows.size(); ++i)
            if (rows[i].itemType == "Saving Start Time:") saveStarts.push_back(i);
        QCOMPARE(saveStarts.size(), std::size_t(2));
        std::size_t skipped = 0;
        for (std::size_t i = saveStarts[0]; i < rows.size(); ++i) {
            // rfind with position 0 can match only at the start of the text, so this is a test for
            // the prefix "Failed". The same form is used for "Converted" below.
            QVERIFY2(rows[i].status.rfind("Failed", 0) != 0, (rows[i].description + ": " + rows[i].status).c_str());
            if (i < saveStarts[1])
                converted += rows[i].itemType != "Folder" && rows[i].status.rfind("Converted", 0) == 0;
            else
                skipped += rows[i].status == "Skipped: already in the mailbox";
        }
        QCOMPARE(converted, items);
        QCOMPARE(skipped, items);
        const QByteArray secretBytes = QByteArray::fromStdString(secret);
        QVERIFY(!QByteArray::fromStdString(FormatLogText(rows)).contains(secretBytes));
        QVERIFY(!stderrText.contains(secretBytes));
        QVERIFY(FilesHolding(QString::fromStdString(m_journal.Path().string()), secretBytes).isEmpty());
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        // The variable must be set here, otherwise the search of the settings folder below would
        // have no folder to look in and would prove nothing.
        QVERIFY(!config.isEmpty());
        QVERIFY(FilesHolding(config, secretBytes).isEmpty());
        m_driver->Reset();
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(M365DlgTest)
#include "test_m365dlg.moc"
