// The Microsoft 365 sign-in dialog driven as a user does, against the fake Graph server of the
// Microsoft 365 tests: its texts, the empty-field message, trimming, a refused secret, a
// successful sign-in that leaves the secret nowhere on disk, the owner's browser sign-in, and a
// window closed while the browser sign-in waits.
#include "SaveTestSupport.h"

#include "m365/M365Component.h"
#include "save/core/SaveSettings.h"
#include "save/dialogs/M365CredDlg.h"
#include "tests/m365/FakeGraph.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <curl/curl.h>

#include <thread>

using namespace korvale;
using test::DialogDriver;

namespace {

// Plays the user's browser: opens the sign-in page and follows the service's redirect back to
// the program's loopback listener.
struct Browser {
    std::thread thread;
    std::string opened;

    bool Open(const std::string& url)
    {
        opened = url;
        thread = std::thread([url] {
            CURL* curl = curl_easy_init();
            std::string target = url;
            for (int hop = 0; hop < 2; ++hop) {
                curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
                curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t s, size_t n, void*) { return s * n; });
                if (curl_easy_perform(curl) != CURLE_OK) break;
                char* next = nullptr;
                curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next);
                if (!next) break;
                target = next;
            }
            curl_easy_cleanup(curl);
        });
        return true;
    }
    ~Browser()
    {
        if (thread.joinable()) thread.join();
    }
};

// Every file below the folder that holds `needle`.
QStringList FilesHolding(const QString& folder, const QByteArray& needle)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
            found << f.fileName();
    }
    return found;
}

}  // namespace

class M365DlgTest : public QObject {
    Q_OBJECT

    testing::TempFolder m_journal;
    std::unique_ptr<testing::FakeGraph> m_server;
    std::unique_ptr<DialogDriver> m_driver;
    SaveDialogContext m_context;

    M365Settings Settings() const { return m_server->Settings(m_journal.Path()); }

    static void Fill(M365CredDlg& dlg, const QString& email, const QString& clientId, const QString& tenant,
                     const QString& secret)
    {
        dlg.EmailField()->setText(email);
        dlg.ClientIdField()->setText(clientId);
        dlg.TenantIdField()->setText(tenant);
        dlg.SecretField()->setText(secret);
    }

    // Presses Next and waits until the sign-in it started has ended.
    static void Next(M365CredDlg& dlg)
    {
        QTest::mouseClick(dlg.NextButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dlg.SigningIn(), 60000);
        QTest::qWait(50);  // the answer reaches the dialog through its event queue
    }

private slots:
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
        for (const QLabel* l : dlg.findChildren<QLabel*>())
            texts << l->text();
        QVERIFY(texts.contains(QStringLiteral("Enter the information below to export mailboxes to Microsoft 365. You got these "
                                              "details while registering the application with  Microsoft Azure AD.")));
        QVERIFY(texts.contains(QStringLiteral("Email Address:")));
        QVERIFY(texts.contains(QStringLiteral("Application (Client) ID:")));
        QVERIFY(texts.contains(QStringLiteral("Directory (Tenant) ID:")));
        QVERIFY(texts.contains(QStringLiteral("Client Secret Value:")));
        QVERIFY(dlg.RegisterLink()->text().contains(QStringLiteral(">Steps to register application <")));
        QVERIFY(dlg.FilterLink()->text().contains(QStringLiteral(">Apply Filter<")));
        QCOMPARE(dlg.findChild<QGroupBox*>()->title(), QStringLiteral("Connect to Microsoft 365"));
        QCOMPARE(dlg.NextButton()->text(), QStringLiteral("Next"));
        QCOMPARE(dlg.SecretField()->echoMode(), QLineEdit::Password);

        // Each field left empty, or holding blanks only, keeps the dialog open with the same message.
        const QString empty = QStringLiteral("Some or all of the fields are empty. Enter all fields to proceed.");
        const QString values[4] = {QString::fromLatin1(testing::kUser), QString::fromLatin1(testing::kClientId),
                                   QString::fromLatin1(testing::kTenant), QString::fromStdString(m_server->Secret())};
        for (int blank = 0; blank < 4; ++blank) {
            m_driver->Reset();
            QString v[4] = {values[0], values[1], values[2], values[3]};
            v[blank] = blank % 2 ? QStringLiteral("   ") : QString();
            Fill(dlg, v[0], v[1], v[2], v[3]);
            QTest::mouseClick(dlg.NextButton(), Qt::LeftButton);
            QCOMPARE(m_driver->Messages(), QStringList{empty});
            QVERIFY(!dlg.SigningIn());
            QVERIFY(dlg.isVisible());
        }
        QVERIFY(!settings.m365);
        m_driver->Reset();
    }

    void aRefusedSecretShowsTheReasonAndStays()
    {
        SaveSettings settings;
        M365CredDlg dlg(nullptr, settings, m_context, Settings());
        dlg.show();
        m_driver->Reset();
        Fill(dlg, QStringLiteral("  %1 ").arg(QString::fromLatin1(testing::kUser)),
             QStringLiteral("\t%1").arg(QString::fromLatin1(testing::kClientId)), QString::fromLatin1(testing::kTenant),
             QStringLiteral("not-the-secret"));
        Next(dlg);
        QCOMPARE(m_driver->Messages().size(), 1);
        QVERIFY2(m_driver->Messages().value(0).startsWith(QStringLiteral("Login Failed: AADSTS7000215: Invalid client secret provided.")),
                 qPrintable(m_driver->Messages().value(0)));
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(settings.m365Status.empty());
        QVERIFY(!settings.m365);
        // The values were trimmed into the settings before the sign-in.
        QCOMPARE(settings.m365Email, std::string(testing::kUser));
        QCOMPARE(settings.m365ClientId, std::string(testing::kClientId));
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
        QVERIFY(dlg.SecretField()->text().isEmpty());
        // The sign-in went to the service with the trimmed secret, which no file holds.
        const auto tokens = m_server->RequestsTo("POST", "/oauth2/v2.0/token$");
        QVERIFY(!tokens.empty());
        QCOMPARE(tokens.back()["form"]["client_secret"].get<std::string>(), m_server->Secret());
        settings.m365->Disconnect();
        QVERIFY(FilesHolding(QString::fromStdString(m_journal.Path().string()), secret.toUtf8()).isEmpty());
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");  // the test's own settings folder
        if (!config.isEmpty())
            QVERIFY(FilesHolding(config, secret.toUtf8()).isEmpty());
    }

    void theOwnerSignsInInTheBrowser()
    {
        SaveSettings settings;
        M365CredDlg dlg(nullptr, settings, m_context, Settings());
        dlg.show();
        m_driver->Reset();
        Browser browser;
        dlg.m_openBrowser = [&](const std::string& url) { return browser.Open(url); };
        dlg.OwnerSignInBox()->setChecked(true);
        QVERIFY(!dlg.SecretField()->isEnabled());
        Fill(dlg, QString::fromLatin1(testing::kUser), QString::fromLatin1(testing::kClientId),
             QString::fromLatin1(testing::kTenant), QString());
        Next(dlg);
        QVERIFY2(m_driver->Messages().isEmpty(), qPrintable(m_driver->Messages().join(QLatin1Char('\n'))));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(settings.m365 && settings.m365->Connected());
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
        dlg.m_openBrowser = [&](const std::string&) { return opened = true; };
        dlg.OwnerSignInBox()->setChecked(true);
        Fill(dlg, QString::fromLatin1(testing::kUser), QString::fromLatin1(testing::kClientId),
             QString::fromLatin1(testing::kTenant), QString());
        QTest::mouseClick(dlg.NextButton(), Qt::LeftButton);
        QVERIFY(dlg.SigningIn());
        QVERIFY(!dlg.NextButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(opened, 20000);
        dlg.close();  // the window's close button
        QVERIFY(!dlg.SigningIn());
        QVERIFY(!dlg.isVisible());
        QTest::qWait(50);
        QVERIFY2(m_driver->Messages().isEmpty(), qPrintable(m_driver->Messages().join(QLatin1Char('\n'))));
        QVERIFY(!settings.m365);
    }
};

QTEST_MAIN(M365DlgTest)
#include "test_m365dlg.moc"
