// Start-up pieces and the file selection dialog: settings and their clamping, display scale, size texts,
// the one-instance lock, help targets, language persistence, and Browse/Find/Convert of "Select OLM File".
#include "GuiTestSupport.h"

#include "app/AppSettings.h"
#include "app/Registry.h"
#include "app/Startup.h"
#include "search/FileFinder.h"
#include "search/StartRecoveryDlg.h"
#include "shell/MainFrame.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <filesystem>

using namespace korvale;

namespace {

// Creates missing parent folders first, so a test can lay out a whole tree with plain calls. A
// size of 0 leaves an empty file. A failing QVERIFY leaves this helper only: the failure is
// recorded, but the calling test goes on.
void WriteFile(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
}

// Opens the very file CRegistry maps the settings key to, so the tests and the program read and
// write the same values. QSettings cannot be copied; returning it works because the object is
// built directly in the caller.
QSettings ConfigFile()
{
    return QSettings(CRegistry::FileForKey(QString::fromLatin1(kConfigKeyPath)), QSettings::IniFormat);
}

}  // namespace

// Qt Test runs the slots in the order they are declared. The settings tests share one
// configuration file, so they clear it before they store values or after they are done; a new test
// that writes settings has to do the same.
class AppTest : public QObject {
    Q_OBJECT

private slots:
    // Supplies the rows for settingsAreReadAndClamped, which runs once per row. Values out of
    // range do not all end the same way: CalendarView 9 goes to the upper limit 3, while
    // LanguageType 7 and MailView 5 fall back to 0. A name used here also needs an entry in the
    // map of that test.
    void settingsAreReadAndClamped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("language 7 is English") << "LanguageType"
                                               << "7" << 0;
        QTest::newRow("language 3 is Italian") << "LanguageType"
                                               << "3" << 3;
        QTest::newRow("language text is ignored") << "LanguageType"
                                                  << "French" << 0;
        QTest::newRow("calendar view 9 becomes 3") << "CalendarView"
                                                   << "9" << 3;
        QTest::newRow("calendar view 2 stays") << "CalendarView"
                                               << "2" << 2;
        QTest::newRow("mail view 5 becomes 0") << "MailView"
                                               << "5" << 0;
        QTest::newRow("mail view 2 stays") << "MailView"
                                           << "2" << 2;
        QTest::newRow("theme 2") << "AppTheme"
                                 << "2" << 2;
    }
    void settingsAreReadAndClamped()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(int, expected);
        {
            // The inner block destroys config before the settings are loaded, which writes the
            // value out to the file. clear() drops what the previous row stored, so a single key
            // is present.
            QSettings config = ConfigFile();
            config.clear();
            config.setValue(name, stored);
        }
        const AppSettings s = AppSettings::LoadFromConfig();
        // Ties each settings key to the field it is loaded into. at() throws for a key without an
        // entry, so a misspelt row cannot pass by comparing with a default 0.
        const std::map<QString, int> values = {{"LanguageType", s.m_nLanguage},
                                               {"CalendarView", s.m_nCalendarView},
                                               {"MailView", s.m_nMailView},
                                               {"AppTheme", s.m_nAppTheme}};
        QCOMPARE(values.at(name), expected);
    }

    // Writes a value and reads it back through the same open key, then checks which file stands
    // behind it.
    void registryKeepsValuesInTheConfigFolder()
    {
        CRegistry reg;
        QVERIFY(reg.Open(RegistryRoot::LocalMachine, QString::fromLatin1(kConfigKeyPath)));
        // The root shows up in the key's name only; FileForKey takes the path without a root.
        QCOMPARE(reg.KeyName(), QStringLiteral("HKEY_LOCAL_MACHINE\\") + QString::fromLatin1(kConfigKeyPath));
        QVERIFY(reg.WriteString(QStringLiteral("Update"), QStringLiteral("https://updates.example/olm")));
        QString out;
        QVERIFY(reg.ReadString(QStringLiteral("Update"), out));
        QCOMPARE(out, QStringLiteral("https://updates.example/olm"));
        QVERIFY(!reg.ReadString(QStringLiteral("Nothing"), out));
        // The expected path is built from XDG_CONFIG_HOME, so that variable has to be set when the
        // test runs.
        QCOMPARE(CRegistry::FileForKey(QString::fromLatin1(kConfigKeyPath)),
                 qEnvironmentVariable("XDG_CONFIG_HOME") +
                     QStringLiteral("/Korvale Data Recovery/Korvale Converter for OLM Tech.conf"));
        // A key text cannot lead outside the configuration folder.
        QVERIFY(CRegistry::FileForKey(QStringLiteral("Software\\..\\..\\etc\\x"))
                    .startsWith(CRegistry::ConfigFolder() + "/"));
        // A root number without a name gives this fixed text instead of an empty one.
        QCOMPARE(RegistryRootName(9), QStringLiteral("CRegistry needs an update!"));
        // Removes the "Update" value again, so later tests that use the same file do not meet it.
        ConfigFile().clear();
    }

    void displayScaleFollowsThePixelDensity()
    {
        // The cases sit on both sides of each step: 119 still gives 100 and 120 gives 125, 143 and
        // 144 part 125 from 150, 191 and 192 part 150 from 200. Below 96 the scale stays at 100,
        // above 192 at 200.
        const std::pair<int, int> cases[] = {{72, 100},  {96, 100},  {119, 100}, {120, 125}, {143, 125},
                                             {144, 150}, {191, 150}, {192, 200}, {288, 200}};
        for (auto [dpi, scale] : cases) QCOMPARE(DisplayScaleFromDpi(dpi), scale);
    }

    void sizeTexts()
    {
        // A unit starts at exactly 1024 of the one before, so 1023 stays in bytes, with two
        // decimals like the rest. 1572864 is 1.5 * 1024 * 1024, hence 1.50 MB.
        QCOMPARE(FormatFileSize(1023), QStringLiteral("1023.00 bytes"));
        QCOMPARE(FormatFileSize(1024), QStringLiteral("1.00 KB"));
        QCOMPARE(FormatFileSize(1572864), QStringLiteral("1.50 MB"));
        QCOMPARE(FormatFileSize(1610612736ULL), QStringLiteral("1.50 GB"));
        // The file list cuts instead of rounding and writes the unit without a blank.
        QCOMPARE(FileListSizeText(1610612736ULL), QStringLiteral("1.50GB"));
        // Sizes below 1 KB get no text at all in the file list. The next case shows the cutting:
        // 2047 / 1024 is 1.999, which rounding would turn into 2.00KB.
        QCOMPARE(FileListSizeText(1023), QString());
        QCOMPARE(FileListSizeText(2047), QStringLiteral("1.99KB"));
        // Turns the list's text back into bytes, so the result is only as exact as the two
        // decimals shown. An empty text counts as 0.
        QCOMPARE(FileListSizeFromText(QStringLiteral("1.50GB")), 1.5 * 1024 * 1024 * 1024);
        QCOMPARE(FileListSizeFromText(QString()), 0.0);
    }

    // Two objects on the same lock file stand for two running programs, although both live in this
    // process. The refused one can acquire the lock with the same object once the first has
    // released it.
    void secondInstanceIsRefused()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("instance.lock"));
        SingleInstance first(lock);
        QVERIFY(first.Acquire());
        SingleInstance second(lock);
        QVERIFY(!second.Acquire());
        first.Release();
        QVERIFY(second.Acquire());
        // The number is the language: 2 gives the German text, and 7, which is no language, falls
        // back to English.
        QCOMPARE(SecondInstanceMessage(2), QStringLiteral("Ein anderer Vorgang dieser Anwendung läuft bereits."));
        QCOMPARE(SecondInstanceMessage(7), QStringLiteral("Another instance of this application is already running."));
    }

    // One settings object is changed step by step, so the order of the checks matters. Type 1
    // gives a local file that must exist, type 2 the help link, and type 0 the online link with
    // %LANG% replaced by the language's code.
    void helpTargets()
    {
        AppSettings s;
        s.m_nHelpType = 1;
        const QUrl local = HelpTarget(s, kEnglish);
        QVERIFY(local.isLocalFile());
        QVERIFY2(QFile::exists(local.toLocalFile()), qPrintable(local.toLocalFile()));
        s.m_nHelpType = 2;
        // Type 2 with no link set yet gives an empty URL; the same call succeeds once
        // m_strHelpLink is filled.
        QVERIFY(HelpTarget(s, kEnglish).isEmpty());
        s.m_strHelpLink = QStringLiteral("https://help.example/olm");
        QCOMPARE(HelpTarget(s, kEnglish), QUrl(QStringLiteral("https://help.example/olm")));
        s.m_nHelpType = 0;
        s.m_strHelpOnlineLink = QStringLiteral("https://help.example/%LANG%/olm");
        QCOMPARE(HelpTarget(s, kGerman), QUrl(QStringLiteral("https://help.example/de/olm")));
        s.m_nHelpType = 5;
        // Both links are filled by now, so the empty result comes from the unknown type 5 alone.
        QVERIFY(HelpTarget(s, kEnglish).isEmpty());
        QCOMPARE(CheckForUpdate(QString()), 0);
    }

    // First calls the search function directly, then runs the same search through the dialog. The
    // sizes are chosen for the list texts checked further down: 2048 bytes show as 2.00KB and 3 *
    // 1024 * 1024 as 3.00MB. TWO.OLM also shows that the case of the extension does not matter.
    void findListsOlmFilesBelowAFolder()
    {
        QTemporaryDir dir;
        WriteFile(dir.filePath(QStringLiteral("a/one.olm")), 2048);
        WriteFile(dir.filePath(QStringLiteral("a/b/TWO.OLM")), 3 * 1024 * 1024);
        WriteFile(dir.filePath(QStringLiteral("a/empty.olm")), 0);  // 0 bytes: not found
        WriteFile(dir.filePath(QStringLiteral("a/notes.txt")), 100);
        WriteFile(dir.filePath(QStringLiteral(".hidden/three.olm")), 100);  // hidden folder: not searched
        // A link back up would make the search run forever if it were followed.
        std::filesystem::create_directory_symlink(dir.path().toStdString(),
                                                  dir.filePath(QStringLiteral("a/loop")).toStdString());

        std::atomic<bool> stop{false};
        std::vector<FoundOlmFile> found;
        QCOMPARE(FindOlmFiles(dir.path().toStdString(), stop, found), std::size_t(2));
        // The flag is already set when the second search starts, so it returns without a single
        // file although the folder holds two.
        stop = true;
        std::vector<FoundOlmFile> none;
        QCOMPARE(FindOlmFiles(dir.path().toStdString(), stop, none), std::size_t(0));

        // Must exist before the dialog reports anything, so the text of each closing message can
        // be read afterwards.
        test::MessageAnswerer answers;
        LanguageSwitcher english;  // the program's singular and plural forms
        QVERIFY(english.Apply(kEnglish));
        CStartRecoveryDlg dlg(nullptr, false);
        QSignalSpy finished(&dlg, &CStartRecoveryDlg::findFinished);
        dlg.StartFind(dir.filePath(QStringLiteral("a")));
        // The dialog itself is never shown, so isVisible() would be false for its buttons;
        // isVisibleTo() asks whether they would show along with it. These checks come before
        // wait(), which runs the event loop.
        QVERIFY(dlg.StopButton()->isVisibleTo(&dlg));
        QVERIFY(!dlg.FindButton()->isEnabled());
        QVERIFY(finished.wait(10000));
        QCOMPARE(answers.LastText(), QStringLiteral("Find process complete. 2 OLM files were found."));
        QCOMPARE(dlg.Grid()->topLevelItemCount(), 2);
        QVERIFY(dlg.ClearButton()->isVisibleTo(&dlg));

        // A second, overlapping search lists nothing twice but still reports what it found.
        dlg.StartFind(dir.filePath(QStringLiteral("a/b")));
        // Only TWO.OLM lies below a/b, and it is already listed: the message counts 1, while the
        // grid keeps its 2 rows.
        QVERIFY(finished.wait(10000));
        QCOMPARE(answers.LastText(), QStringLiteral("Find process complete. 1 OLM file was found."));
        QCOMPARE(dlg.Grid()->topLevelItemCount(), 2);

        // Sorting by size uses the bytes the size text stands for.
        dlg.Grid()->sortByColumn(1, Qt::DescendingOrder);
        QCOMPARE(dlg.Grid()->topLevelItem(0)->text(1), QStringLiteral("3.00MB"));
        dlg.Grid()->sortByColumn(1, Qt::AscendingOrder);
        QCOMPARE(dlg.Grid()->topLevelItem(0)->text(1), QStringLiteral("2.00KB"));

        dlg.StartFind(dir.filePath(QStringLiteral("a/b/nothing-here")));
        // A folder that does not exist ends like a search without hits: the signal still comes, so
        // the dialog does not stay in its searching state.
        QVERIFY(finished.wait(10000));
        QCOMPARE(answers.LastText(), QStringLiteral("No OLM files found."));

        dlg.ClearList();
        QCOMPARE(dlg.Grid()->topLevelItemCount(), 0);
        QVERIFY(!dlg.ClearButton()->isVisibleTo(&dlg));
    }

    // Covers Convert with no file, with a chosen row and with a mailbox already open. The & in the
    // first file name is there for the escaping check of the hand-off text.
    void convertUsesTheSelectedRow()
    {
        QTemporaryDir dir;
        const QString browsed = dir.filePath(QStringLiteral("browsed & chosen.olm"));
        const QString other = dir.filePath(QStringLiteral("other.olm"));
        WriteFile(browsed, 5000);
        WriteFile(other, 6000);
        test::MessageAnswerer answers;

        CStartRecoveryDlg empty(nullptr, false);
        empty.Convert();
        QCOMPARE(answers.LastText(), QStringLiteral("Select an OLM file."));
        // Rejected is also the result of a dialog that was never closed, so this shows that
        // Convert did not accept it.
        QCOMPARE(empty.result(), int(QDialog::Rejected));

        CStartRecoveryDlg dlg(nullptr, false);
        dlg.AddChosenFiles({other, browsed});
        // The path field takes the last of the added files, here browsed.
        QCOMPARE(dlg.PathField()->text(), QDir::toNativeSeparators(browsed));
        QVERIFY(dlg.ConvertButton()->isEnabled());
        // Rows are found by their native path in the first column; value(0) gives null instead of
        // failing when no row matches.
        QTreeWidgetItem* otherRow = dlg.Grid()->findItems(QDir::toNativeSeparators(other), Qt::MatchExactly).value(0);
        QVERIFY(otherRow);
        // Makes the other file current, although browsed was added last, so the path and hand-off
        // text below have to come from the selected row.
        dlg.Grid()->setCurrentItem(otherRow);
        dlg.Convert();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.OlmPath(), QDir::toNativeSeparators(other));
        QCOMPARE(dlg.HandOffText(), QStringLiteral("<Details><FilePath>") + QDir::toNativeSeparators(other) +
                                        QStringLiteral("</FilePath></Details>"));
        // A path with markup characters stays well-formed in the hand-off text.
        QCOMPARE(
            CStartRecoveryDlg::HandOffTextFor(browsed),
            QStringLiteral("<Details><FilePath>") + browsed.toHtmlEscaped() + QStringLiteral("</FilePath></Details>"));

        // With a mailbox shown, Convert asks first; No closes without converting.
        CStartRecoveryDlg loaded(nullptr, true);
        loaded.AddChosenFiles({browsed});
        // Queued before Convert, because the question comes up and is answered inside that call.
        answers.QueueAnswer(false);
        loaded.Convert();
        QCOMPARE(
            answers.LastText(),
            QStringLiteral("Previous scan results will be lost.\nDo you want to scan the newly selected OLM mailbox?"));
        QCOMPARE(loaded.result(), int(QDialog::Rejected));
    }

    void languageSwitchPersistsAndTranslates()
    {
        // Starts without a stored language, so the value found after the switch was written by the
        // command.
        ConfigFile().clear();
        test::MessageAnswerer answers;
        LanguageSwitcher languages;
        CMainFrame frame(AppSettings{}, &languages);
        QCOMPARE(frame.CommandAction(kCmdSelectOlm)->text(), QStringLiteral("Select OLM Mailbox"));
        // A language command is the first language command plus the language's number. French is
        // 1, which is the "1" the configuration file holds afterwards.
        frame.RunCommand(kCmdLanguageFirst + kFrench);
        QCOMPARE(frame.Language(), int(kFrench));
        QVERIFY(frame.CommandAction(kCmdLanguageFirst + kFrench)->isChecked());
        QCOMPARE(frame.CommandAction(kCmdSelectOlm)->text(), QStringLiteral("Sélectionner une boîte OLM"));
        QCOMPARE(frame.StatusCountText(), QStringLiteral("ÉLÉMENTS : 0"));
        QCOMPARE(ConfigFile().value(QStringLiteral("LanguageType")).toString(), QStringLiteral("1"));
        QCOMPARE(AppSettings::LoadFromConfig().m_nLanguage, int(kFrench));
        // Going back to English both restores the texts and stores "0", so the switch is shown to
        // work in both directions.
        frame.RunCommand(kCmdLanguageFirst + kEnglish);
        QCOMPARE(frame.CommandAction(kCmdSelectOlm)->text(), QStringLiteral("Select OLM Mailbox"));
        QCOMPARE(ConfigFile().value(QStringLiteral("LanguageType")).toString(), QStringLiteral("0"));

        // The update command says why there is no update.
        frame.RunCommand(kCmdUpdateWizard);
        QVERIFY(answers.LastText().startsWith(QStringLiteral("No update address is set")));
    }

    void everyLanguageFileIsComplete()
    {
        // Every text of the program is translated in every language file, and all files cover the same texts.
        QSet<QString> reference;
        // English is left out, since the texts in the source code are English already.
        for (int language = kFrench; language <= kSpanish; ++language) {
            // KORVALE_TS_DIR has to be a string literal supplied by the build, because it is
            // joined with the next literal at compile time.
            QFile ts(QStringLiteral(KORVALE_TS_DIR "/korvale_") + LanguageSwitcher::FileSuffix(language) +
                     QStringLiteral(".ts"));
            QVERIFY(ts.open(QIODevice::ReadOnly));
            QXmlStreamReader xml(&ts);
            QSet<QString> sources;
            QString context, source;
            while (!xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement()) continue;
                // In a language file the context's name comes first and each source comes before
                // its translation, so context and source hold the right texts when a translation
                // is reached.
                if (xml.name() == QLatin1String("name"))
                    context = xml.readElementText();
                else if (xml.name() == QLatin1String("source"))
                    source = xml.readElementText();
                else if (xml.name() == QLatin1String("translation")) {
                    const QString type = xml.attributes().value(QLatin1String("type")).toString();
                    // Entries the program no longer uses are passed over; their text is neither
                    // checked nor added to the set.
                    if (type == QLatin1String("vanished") || type == QLatin1String("obsolete")) continue;
                    // A counted text holds its singular and plural forms as child elements.
                    const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    // Any other type, such as "unfinished", fails just like an empty text, and the
                    // message names the file, context and source text to mend.
                    QVERIFY2(type.isEmpty() && !text.isEmpty(),
                             qPrintable(ts.fileName() + ": " + context + ": " + source));
                    // The context is part of the key, since two contexts may use the same source
                    // text and each needs its own translation.
                    sources.insert(context + QLatin1Char('|') + source);
                }
            }
            // atEnd() is also true after a parse error, so without this check a broken file would
            // only look shorter.
            QVERIFY(!xml.hasError());
            // Keeps a nearly empty file from passing, above all the first one, which becomes the
            // reference for the rest.
            QVERIFY(sources.size() > 100);
            // Only the first pass, French, finds the reference empty; the other languages are then
            // compared with the French set, so a text missing on either side fails.
            if (reference.isEmpty()) reference = sources;
            QCOMPARE(sources, reference);
            LanguageSwitcher switcher;
            QVERIFY(switcher.Apply(language));
        }
    }
};

// Supplies a main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(AppTest)
#include "test_app.moc"
