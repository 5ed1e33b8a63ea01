// What the program leaves behind: the exit report for the uninstaller ("UninstallURL") and the hand-off file
// "Setting.xml" that makes the next start scan the same archive again.
#include "GuiTestSupport.h"

#include "app/Registry.h"
#include "search/StartRecoveryDlg.h"
#include "shell/ExitReport.h"
#include "shell/MainFrame.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace korvale;

namespace {

QString SamplePath() { return QStringLiteral(KORVALE_SAMPLE_OLM); }

// QSettings cannot be copied, so the object is built directly in the caller (C++17); returning a
// named local would not compile. Each call opens the file anew.
QSettings ConfigFile()
{
    return QSettings(CRegistry::FileForKey(QString::fromLatin1(kConfigKeyPath)), QSettings::IniFormat);
}

}  // namespace

class RestartTest : public QObject {
    Q_OBJECT

private slots:
    // exitReportAddress() takes the seven facts by position, so their order here is fixed: system
    // name, system bits, Outlook version, Outlook bits, scan state, validity, save state.
    void exitReportAddress_data()
    {
        QTest::addColumn<QStringList>("facts");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("query");
        // An empty product becomes "korvaleconverterforolm". In the values a space turns into %20,
        // "/" into %2F and the parentheses into %28 and %29.
        QTest::newRow("a whole run")
            << QStringList{"Debian GNU/Linux 12 (bookworm)",
                           "64",
                           "Not found",
                           "Not found",
                           "ScanCompleted",
                           "Good",
                           "SaveCompleted"}
            << QString()
            << "?product=korvaleconverterforolm&os_ver=Debian%20GNU%2FLinux%2012%20%28bookworm%29"
               "&os_bit=64&outlook_ver=Not%20found&outlook_bit=Not%20found&scan_status=ScanCompleted"
               "&file_stat=Good&save_status=SaveCompleted";
        // A run that scanned nothing: the empty values remove their placeholders.
        QTest::newRow("nothing scanned") << QStringList{"Linux", "64", "Not found", "Not found", "", "", ""}
                                         << "Korvale OLM"
                                         << "?product=Korvale%20OLM&os_ver=Linux&os_bit=64&outlook_ver=Not%20found"
                                            "&outlook_bit=Not%20found&scan_status=&file_stat=&save_status=";
        // A value cannot add parameters of its own.
        QTest::newRow("escaped") << QStringList{"A&b=c?#", "64", "", "", "", "Bad", "SaveAborted"} << QString()
                                 << "?product=korvaleconverterforolm&os_ver=A%26b%3Dc%3F%23&os_bit=64&outlook_ver="
                                    "&outlook_bit=&scan_status=&file_stat=Bad&save_status=SaveAborted";
    }

    void exitReportAddress()
    {
        QFETCH(QStringList, facts);
        QFETCH(QString, product);
        QFETCH(QString, query);
        ExitReportFacts f;
        f.osName = facts[0];
        f.osBits = facts[1];
        f.outlookVersion = facts[2];
        f.outlookBits = facts[3];
        f.scanState = facts[4];
        f.validity = facts[5];
        f.saveState = facts[6];
        QCOMPARE(ExitReportUrl(QStringLiteral("https://feedback.example/olm"), f, product),
                 QStringLiteral("https://feedback.example/olm") + query);
    }

    void exitStoresTheReportOfTheRun()
    {
        // Clears out a report stored by an earlier run, which could otherwise satisfy the checks
        // below.
        ConfigFile().clear();
        {
            // The inner scope destroys this object, which writes its pending change to the file
            // before the window is created.
            QSettings config = ConfigFile();
            config.setValue(QStringLiteral("UninstallPage"), QStringLiteral("https://feedback.example/olm"));
        }
        test::MessageAnswerer answers;
        CMainFrame frame(AppSettings{}, nullptr);
        frame.show();
        frame.OpenOlmFile(SamplePath());
        QVERIFY(test::WaitIdle(frame));
        // A message box raised inside close() would hold up the call, so its answer has to be
        // waiting beforehand.
        answers.QueueAnswer(true);
        QVERIFY(frame.close());
        const QString url = ConfigFile().value(QStringLiteral("UninstallURL")).toString();
        QVERIFY2(url.startsWith(QStringLiteral("https://feedback.example/olm?product=korvaleconverterforolm&os_ver=")),
                 qPrintable(url));
        // The match stops right after "save_status=", which leaves that value open: this run scans
        // but saves nothing.
        QVERIFY(url.contains(QStringLiteral(
            "&outlook_ver=Not%20found&outlook_bit=Not%20found&scan_status=ScanCompleted&file_stat=Good&save_status=")));
        QVERIFY(!url.contains(QLatin1Char('<')));
    }

    void handOffFileRestartsTheScan()
    {
        const QString handOff = CMainFrame::HandOffPath();
        QFile::remove(handOff);
        test::MessageAnswerer answers;
        CMainFrame frame(AppSettings{}, nullptr);
        frame.show();
        // Nothing chosen yet: there is nothing to scan again.
        int launched = 0;
        // The callback counts its calls and reports success, so launched shows whether the launch
        // was reached at all.
        QVERIFY(!frame.RestartWithHandOff([&] { return ++launched > 0; }));
        QCOMPARE(launched, 0);

        // The file selection dialog's Convert gives the restart description.
        QTimer::singleShot(50, this, [] {
            // The timer is set before the command because the command runs the dialog modally; it
            // fires in the dialog's own event loop. The command creates the dialog itself, so it
            // has to be looked up among the top-level widgets.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dlg = qobject_cast<CStartRecoveryDlg*>(w); dlg && dlg->isVisible()) {
                    dlg->AddChosenFiles({SamplePath()});
                    dlg->Grid()->setCurrentItem(dlg->Grid()->topLevelItem(0));
                    dlg->Convert();
                }
        });
        frame.RunCommand(kCmdSelectOlm);
        QVERIFY(test::WaitIdle(frame));
        QCOMPARE(frame.HandOffTextOfLastChoice(), HandOffText(SamplePath()));

        QVERIFY(frame.RestartWithHandOff([&] { return ++launched > 0; }));
        QCOMPARE(launched, 1);
        QFile file(handOff);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds the UTF-8 text plus one closing zero byte, so it is one byte longer than
        // the text.
        QCOMPARE(file.readAll(), HandOffText(SamplePath()).toUtf8() + QByteArray(1, '\0'));
        file.close();
        // The mask keeps just the read bits of group and others; an empty result means that
        // neither is set.
        QCOMPARE(QFile::permissions(handOff) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

        // The next start scans that archive without asking, and the file is used once.
        CMainFrame next(AppSettings{}, nullptr);
        next.show();
        // Drops the first window's messages, so that Texts().value(0) belongs to the scan of the
        // next window.
        answers.Reset();
        next.RunCommand(kCmdSelectOlm);
        QVERIFY(test::WaitIdle(next));
        QVERIFY(!QFile::exists(handOff));
        QCOMPARE(QString::fromStdString(next.State().m_strOlmPath), SamplePath());
        QCOMPARE(answers.Texts().value(0), QStringLiteral("Conversion completed successfully."));

        // A launch that fails leaves no hand-off file behind.
        QVERIFY(!frame.RestartWithHandOff([] { return false; }));
        QVERIFY(!QFile::exists(handOff));
        // A hand-off without a path is dropped.
        QVERIFY(WriteHandOffFile(handOff, QStringLiteral("<Details><FilePath></FilePath></Details>")));
        QCOMPARE(TakeHandOffFile(handOff), QString());
        QVERIFY(!QFile::exists(handOff));
        QVERIFY(WriteHandOffFile(handOff, QString()));  // an empty text writes nothing
        QVERIFY(!QFile::exists(handOff));
        // One answer for each of the two windows closed below.
        answers.QueueAnswer(true);
        answers.QueueAnswer(true);
        next.close();
        frame.close();
    }
};

QTEST_MAIN(RestartTest)
#include "test_restart.moc"
