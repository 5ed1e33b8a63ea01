// Saving from the window as a user does it: "Save Converted Mailbox", the destination dialogs, the filter
// dialog, the save job behind the progress dialog, Stop, the completion dialog, and appending to an
// existing PST (passwords, a file in use, a file that is no PST). What a save writes is read back with
// pffexport and readpst.
#include "GuiTestSupport.h"
#include "SaveTestSupport.h"

#include "app/MessageDlg.h"
#include "app/Startup.h"
#include "archive/OlmArchiveReader.h"
#include "fixtures/OlmBuilder.h"
#include "preview/FolderTreeModel.h"
#include "save/core/SaveJob.h"
#include "save/core/SaveSettings.h"
#include "save/dialogs/AppendDateNew.h"
#include "save/dialogs/DestinationDlg.h"
#include "save/dialogs/M365Export.h"
#include "save/dialogs/OutlookProfiles.h"
#include "save/dialogs/SaveCommand.h"
#include "save/dialogs/SaveFileDlg.h"
#include "save/dialogs/SaveFilterDlg.h"
#include "shell/MainFrame.h"
#include "shell/ProgressDlg.h"
#include "store/MailStore.h"
#include "store/StoreError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace korvale;
using test::DialogDriver;

namespace {

QString SamplePath() { return QStringLiteral(KORVALE_SAMPLE_OLM); }

// Searches all levels and ignores the case of the suffix, so "A.PST" is found for ".pst".
QStringList FilesWithSuffix(const QString& folder, const QString& suffix)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f.endsWith(suffix, Qt::CaseInsensitive)) files << f;
    }
    return files;
}

QByteArray Sha256(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty array, which differs from the hash of any readable file,
    // even an empty one.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A fake profile layer: the interface the Windows form fills from Outlook.
class FakeProfiles final : public OutlookProfiles {
public:
    std::vector<OutlookProfile> profiles;
    // Filled by AddPst, so a test can see which PST was handed to which profile.
    std::vector<std::pair<std::string, std::string>> added;  // profile name, PST path
    std::vector<OutlookProfile> List() override { return profiles; }
    bool AddPst(const OutlookProfile& profile, const std::string& pstPath, const std::string&, std::string&) override
    {
        added.emplace_back(profile.profileName, pstPath);
        return true;
    }
};

}  // namespace

// The slots share one window and one driver and run in the order they are declared. A save clears
// the ticks, so tests that save start with TickAll, and the slots end with a driver Reset so that
// no message or step reaches the next one. A slot that opens another archive leaves it loaded
// until a later slot opens its own.
class SaveTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<DialogDriver> m_driver;
    // The picker callbacks set in initTestCase read this and m_choosePst when they are called, so
    // a test sets them just before it starts a save.
    QString m_chooseFolder;      // what the folder picker answers
    QString m_choosePst;         // what the PST picker answers
    LanguageSwitcher m_english;  // the program's singular and plural forms

    FolderTree& Tree() { return m_frame->State().m_tree; }

    // The mails of the sample (every kind's items are counted by the job).
    void OpenArchive(const QString& path)
    {
        // Opening starts a scan in the background, and the tree is complete only after the wait. A
        // failed QVERIFY returns from this helper alone: the test is marked as failed, but its
        // caller goes on.
        m_frame->OpenOlmFile(path);
        QVERIFY(test::WaitIdle(*m_frame, 120000));
    }

    void TickAll()
    {
        // A click toggles the root, so a root already ticked is left alone. An unticked root takes
        // one click. A partly ticked one takes two, the first leading to a state from which the
        // second ticks everything.
        if (Tree().CheckState(Tree().Root()) != kCheckChecked) {
            if (Tree().CheckState(Tree().Root()) == kCheckPartly) m_frame->TreeModel()->ClickCheckBox(Tree().Root());
            m_frame->TreeModel()->ClickCheckBox(Tree().Root());
        }
        QCOMPARE(Tree().CheckState(Tree().Root()), kCheckChecked);
    }

    QString NewFolder(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        // Emptied first, because ConvertedFolder accepts a base folder with exactly one result in
        // it.
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        return path;
    }

    // "Save As PST" (or a file format) into `folder` through the dialogs, then waits for the job.
    void SaveThroughDialogs(int option, int format, std::function<void(QDialog*)> destination)
    {
        // Drops steps and records of earlier work, so Done() and the message lists below speak of
        // this save alone. It also means that steps or answers queued before calling this helper
        // are lost.
        m_driver->Reset();
        m_driver->Expect(QStringLiteral("CSaveFileDlg"), [option, format](QDialog* d) {
            auto* dlg = static_cast<CSaveFileDlg*>(d);
            dlg->OptionButton(option)->click();
            // Index 0 of the list is "Select", so 0 serves callers that choose no file format.
            if (format > 0) dlg->FormatList()->setCurrentIndex(format);
            QTest::mouseClick(dlg->NextButton(), Qt::LeftButton);
        });
        // Each option leads to a different destination dialog. The name must match the dialog's
        // object name, or the driver leaves that dialog open and the wait below runs out.
        const QString next = option == CSaveFileDlg::kSaveAsPst      ? QStringLiteral("NewPstFileOptionDlg")
                             : option == CSaveFileDlg::kOtherFormats ? QStringLiteral("CMultipleSaveDlg")
                                                                     : QStringLiteral("CAppendDateNew");
        m_driver->Expect(next, std::move(destination));
        // Both steps are queued before the command runs, since the dialogs need their answers
        // while the command is being carried out.
        m_frame->RunCommand(kCmdSave);
        QVERIFY(test::WaitIdle(*m_frame, 180000));
        // Shows that both dialogs really appeared; a save that skipped one would leave its step in
        // the queue.
        QVERIFY(m_driver->Done());
    }

    static void BrowseAndSave(QDialog* d)
    {
        // The cast fits the dialogs derived from CDestinationDlg, here the PST and the file format
        // destinations. CAppendDateNew is driven by its own steps in the append tests.
        auto* dlg = static_cast<CDestinationDlg*>(d);
        QVERIFY(!dlg->SaveButton()->isEnabled());
        // Browse calls the replaced picker, so no system dialog opens. Save must be unavailable
        // before a folder is chosen and available after it.
        QTest::mouseClick(dlg->BrowseButton(), Qt::LeftButton);
        QVERIFY(dlg->SaveButton()->isEnabled());
        QTest::mouseClick(dlg->SaveButton(), Qt::LeftButton);
    }

    // The Converted Data folder the last save wrote into.
    QString ConvertedFolder(const QString& base)
    {
        // The parentheses are literal and the star stands for whatever the save puts between them.
        // None or several matches give an empty string, so a test never reads the result of
        // another save by mistake.
        const QStringList made = QDir(base).entryList({QStringLiteral("Converted Data(*)")}, QDir::Dirs);
        return made.size() == 1 ? QDir(base).filePath(made.first()) : QString();
    }

private slots:
    void initTestCase()
    {
        // Checked first, with a hint on where the file comes from, since most of the tests depend
        // on this mailbox.
        QVERIFY2(QFile::exists(SamplePath()), "the sample mailbox is built by the sample_olm target");
        // The tests compare visible texts word for word, so the language is fixed before the
        // window is built.
        QVERIFY(m_english.Apply(kEnglish));
        // Created before the window, so a modal message raised from here on is answered instead of
        // waiting for a user.
        m_driver = std::make_unique<DialogDriver>();
        m_frame = std::make_unique<CMainFrame>(AppSettings{}, nullptr);
        m_frame->resize(1200, 800);
        m_frame->show();
        // Answers only a request with exactly this title, and any other title gets an empty path.
        // This way the tests check the caption of the picker as well.
        m_frame->SaveContext().chooseFolder = [this](QWidget*, const QString& title) {
            return title == QStringLiteral("Select Destination:") ? m_chooseFolder : QString();
        };
        m_frame->SaveContext().choosePst = [this](QWidget*, const QString&) { return m_choosePst; };
        QVERIFY(!m_frame->CommandAction(kCmdSave)->isEnabled());  // nothing scanned yet
        OpenArchive(SamplePath());
        m_driver->Reset();
    }

    void saveCommandNeedsATickedMailbox()
    {
        QVERIFY(m_frame->CommandAction(kCmdSave)->isEnabled());
        // One click on the ticked root must clear the whole tree; the next line confirms it.
        m_frame->TreeModel()->ClickCheckBox(Tree().Root());  // everything unticked
        QCOMPARE(Tree().CheckState(Tree().Root()), kCheckUnchecked);
        m_frame->RunCommand(kCmdSave);
        // value(0) gives an empty string when no message was recorded, so a missing message fails
        // the comparison instead of reading beyond the list.
        QCOMPARE(m_driver->MessageCaptions().value(0), QStringLiteral("Korvale Converter for OLM"));
        QCOMPARE(m_driver->Messages().value(0), QStringLiteral("No mailbox selected. Select a mailbox to save."));
        QVERIFY(!m_frame->IsJobRunning());
        // Restores the ticks for the tests that follow.
        TickAll();
        m_driver->Reset();
    }

    void saveFileDialogShowsEachOption()
    {
        SaveSettings settings;
        // The dialog writes into settings as soon as it is constructed: a save to a new
        // destination is armed before any button is pressed. The end of this test checks that
        // closing takes the arming back.
        CSaveFileDlg dlg(m_frame.get(), settings, m_frame->SaveContext());
        QVERIFY(settings.saveArmed);
        QVERIFY(settings.newDestination);
        QVERIFY(dlg.OptionButton(CSaveFileDlg::kSaveAsPst)->isChecked());
        QCOMPARE(dlg.FormatList()->currentText(), QStringLiteral("Select"));
        QVERIFY(!dlg.FormatList()->isEnabled());
        QStringList formats;
        for (int i = 0; i < dlg.FormatList()->count(); ++i) formats << dlg.FormatList()->itemText(i);
        // The positions matter, not just the names: saveFileFormats_data passes 1 to 5 as indexes
        // into this list.
        QCOMPARE(formats, (QStringList{"Select", "MSG", "EML", "RTF", "PDF", "HTML"}));
        struct Row {
            int option;
            QString heading, text, note;
        };
        // Headings and texts are compared to the letter, so a change of wording in the dialog must
        // be made here too. A note is matched by its beginning, and an empty one must be exactly
        // empty.
        const Row rows[] = {
            {CSaveFileDlg::kSaveAsPst, "Save as PST",
             "Select this option if you want to save the converted mailbox as a new PST file.", ""},
            {CSaveFileDlg::kExportToProfile, "Export to Existing Outlook Profile.",
             "This option allows you to save the converted mailbox as a part of an existing MS Outlook profile.",
             "This will not make any changes to the settings of your exisitng profile. If the selected profile is "
             "password "
             "protected, you will be asked to provide the password."},
            {CSaveFileDlg::kExportToM365, "Export to Microsoft 365",
             "To export mailboxes to your Microsoft 365 account, you must:", "Register an application with Azure AD."},
            {CSaveFileDlg::kOtherFormats, "Other Formats.",
             "You can save the mails of the converted mailbox in other formats as well like MSG, EML, RTF, PDF, HTML.",
             "All the mails are saved in the folder hierarchy similar to the mailbox folder structure."},
        };
        // isVisible is false for the children of a window that is not shown, so the link check
        // below needs the dialog on screen.
        dlg.show();
        for (const Row& r : rows) {
            dlg.OptionButton(r.option)->click();
            QCOMPARE(dlg.Heading(), r.heading);
            QCOMPARE(dlg.Description(), r.text);
            QVERIFY2(r.note.isEmpty() ? dlg.Note().isEmpty() : dlg.Note().startsWith(r.note),
                     qPrintable(r.heading + QStringLiteral(": ") + dlg.Note()));
            QCOMPARE(dlg.FormatList()->isEnabled(), r.option == CSaveFileDlg::kOtherFormats);
            QCOMPARE(dlg.RegisterLink()->isVisible(), r.option == CSaveFileDlg::kExportToM365);
            // Exactly the chosen option may be checked, so each button is compared with whether it
            // is that option.
            for (int o = 0; o < CSaveFileDlg::kOptionCount; ++o)
                QCOMPARE(dlg.OptionButton(o)->isChecked(), o == r.option);
        }
        // "Other Formats" with "Select" still shown keeps the dialog open.
        QTest::mouseClick(dlg.NextButton(), Qt::LeftButton);
        QCOMPARE(m_driver->MessageCaptions().value(0), QStringLiteral("Select Format"));
        QCOMPARE(m_driver->Messages().value(0), QStringLiteral("Select the format to save mail item"));
        QVERIFY(dlg.isVisible());
        // Without the Microsoft 365 layer the option says the export is not available.
        dlg.OptionButton(CSaveFileDlg::kExportToM365)->click();
        QVERIFY(dlg.Note().contains(QStringLiteral("not available")));
        QTest::mouseClick(dlg.NextButton(), Qt::LeftButton);
        // The driver was not reset after the format message, so this second message has index 1.
        QCOMPARE(m_driver->Messages().value(1),
                 QStringLiteral("Export to Microsoft 365 is not available in this version."));
        QVERIFY(dlg.isVisible());
        // Closing the dialog saves nothing.
        dlg.close();
        QVERIFY(!settings.saveArmed);
        m_driver->Reset();
    }

    void microsoft365LeadsToTheRegisteredDialog()
    {
        SaveSettings settings;
        int shown = 0;
        // Stands in for the Microsoft 365 dialog: counts its calls and arms the save as an
        // accepted dialog would. It refers to the local counter, so it must be unregistered before
        // this test returns.
        RegisterM365DestinationDialog([&](QWidget*, SaveSettings& s, const SaveDialogContext&) {
            ++shown;
            s.saveArmed = true;
            return true;
        });
        m_driver->Expect(QStringLiteral("CSaveFileDlg"), [](QDialog* d) {
            auto* dlg = static_cast<CSaveFileDlg*>(d);
            QVERIFY(!dlg->Note().contains(QStringLiteral("not available")));
            dlg->ChooseOption(CSaveFileDlg::kExportToM365);
            dlg->OnNext();
        });
        // Runs the choice without starting a job, so only the returned decision and the settings
        // are checked.
        const SaveChoice choice = ChooseSaveDestination(m_frame.get(), Tree(), settings, m_frame->SaveContext());
        // Unregistered before the checks, because a failing one returns at once. The handler would
        // otherwise stay behind with a reference to a variable that no longer exists.
        RegisterM365DestinationDialog({});
        QVERIFY(choice.start);
        QCOMPARE(shown, 1);
        QCOMPARE(settings.mode, SaveMode::kM365);
        // Cleared by choosing this option, although the dialog sets it when it opens.
        QVERIFY(!settings.newDestination);
        m_driver->Reset();
    }

    void filterDialogChecksWhatIsTyped()
    {
        SaveSettings settings;
        SaveDialogContext context = m_frame->SaveContext();
        CSaveFilterDlg dlg(m_frame.get(), settings, context);
        dlg.show();
        QCOMPARE(dlg.HelpButton()->toolTip(), QStringLiteral("Click here to see details."));

        // Addresses: each piece of a ";" list is tested; good ones are listed ticked, bad ones reported.
        const QString invalid = QStringLiteral("Email address is invalid, Please re-enter email.");
        // The first address is good and the second lacks a dot in its domain, so one click both
        // adds a row and raises one message.
        QTest::keyClicks(dlg.SenderEdit(), QStringLiteral("first.one@example.com;second@nodot"));
        QTest::mouseClick(dlg.AddButton(), Qt::LeftButton);
        QTRY_COMPARE(m_driver->Messages(), QStringList{invalid});
        QCOMPARE(m_driver->MessageCaptions(), QStringList{invalid});
        // The field is emptied even though one piece was refused, so the next address is typed
        // into a blank field.
        QVERIFY(dlg.SenderEdit()->text().isEmpty());
        // Two of these six pass. The refused ones have an underscore in the domain, no dot in the
        // domain, two at signs and a space. An underscore before the at sign is allowed.
        for (const QString& address :
             {QStringLiteral("under_score@example.com"), QStringLiteral("bad@exa_mple.com"), QStringLiteral("a@bc"),
              QStringLiteral("two@at@example.com"), QStringLiteral("sp ace@example.com"),
              QStringLiteral("UPPER-case@Example.COM")}) {
            QTest::keyClicks(dlg.SenderEdit(), address);
            QTest::mouseClick(dlg.AddButton(), Qt::LeftButton);
        }
        // One message from the first click and four from the loop make five, since the driver has
        // not been reset in between.
        QTRY_COMPARE(m_driver->Messages().size(), 5);
        QStringList listed;
        for (int i = 0; i < dlg.SenderList()->topLevelItemCount(); ++i)
            listed << dlg.SenderList()->topLevelItem(i)->text(0);
        // Accepted addresses keep their order and their spelling, capitals included.
        QCOMPARE(listed, (QStringList{"first.one@example.com", "under_score@example.com", "UPPER-case@Example.COM"}));
        // An unticked row is not used.
        dlg.SenderList()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);

        // Only "After" ticked: the end date 0 is before it, so the range is refused and the dialog stays.
        m_driver->Reset();
        dlg.AfterBox()->setChecked(true);
        dlg.AfterPicker()->setDate(QDate(2024, 3, 1));
        QTest::mouseClick(dlg.NextButton(), Qt::LeftButton);
        // QTRY_COMPARE repeats the check while events are processed, which gives the driver's
        // timer the chance to record the message.
        QTRY_COMPARE(m_driver->MessageCaptions(), QStringList{"Select start date smaller than end date."});
        QCOMPARE(m_driver->Messages(), QStringList{"Please select valid date range."});
        QVERIFY(dlg.isVisible());
        // The same day in both pickers turns the date filter off.
        dlg.BeforeBox()->setChecked(true);
        dlg.BeforePicker()->setDate(QDate(2024, 3, 1));
        dlg.JunkBox()->setChecked(true);
        QTest::mouseClick(dlg.NextButton(), Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        // With equal dates Next succeeds, but no date filter is set. The dates themselves are
        // kept, as the reopened dialog shows below.
        QVERIFY(!settings.filter.dateFilter);
        QVERIFY(settings.filter.excludeJunk);
        QVERIFY(!settings.filter.excludeDeleted);
        // The row unticked above is missing here. It is not remembered either: the reopened dialog
        // lists 2 senders, not 3.
        QCOMPARE(settings.filter.senders,
                 (std::vector<std::string>{"first.one@example.com", "UPPER-case@Example.COM"}));
        QVERIFY(settings.filter.anyFilter);

        // Opened again, the dialog shows what was set; a real range is kept with both dates at 00:00.
        CSaveFilterDlg again(m_frame.get(), settings, context);
        QVERIFY(again.JunkBox()->isChecked());
        QCOMPARE(again.SenderList()->topLevelItemCount(), 2);
        QVERIFY(again.AfterBox()->isChecked());
        QCOMPARE(again.AfterPicker()->date(), QDate(2024, 3, 1));
        // Only the end date is changed, so the range now runs from the stored first of March to
        // the 31st and the date filter comes on.
        again.BeforePicker()->setDate(QDate(2024, 3, 31));
        again.OnNext();
        QVERIFY(settings.filter.dateFilter);
        QCOMPARE(settings.filter.startDate, OleDateOfDay(QDate(2024, 3, 1)));
        QCOMPARE(settings.filter.endDate, OleDateOfDay(QDate(2024, 3, 31)));

        // "Auto split PST file" takes effect at once, and a new save keeps it while the filters start over.
        again.AutoSplitBox()->click();
        // No Next follows the click, so the box must have written the setting itself.
        QVERIFY(settings.autoSplit);
        ResetForNewSave(settings);
        QVERIFY(settings.autoSplit);
        // Unlike the split choice, the filters must not carry over, or a later save would silently
        // leave out mails.
        QVERIFY(!settings.filter.anyFilter && settings.filter.senders.empty() && !settings.filter.excludeJunk);
        m_driver->Reset();
    }

    void savePst_data()
    {
        QTest::addColumn<bool>("single");
        QTest::newRow("one PST per mailbox") << false;
        QTest::newRow("all mailboxes in one PST") << true;
    }

    void savePst()
    {
        QFETCH(bool, single);
        TickAll();
        // Each data row gets its own base folder, as ConvertedFolder needs exactly one result per
        // folder.
        m_chooseFolder = NewFolder(single ? QStringLiteral("single") : QStringLiteral("each"));
        SaveThroughDialogs(CSaveFileDlg::kSaveAsPst, 0, [single](QDialog* d) {
            auto* dlg = static_cast<NewPstFileOptionDlg*>(d);
            // One PST per mailbox is the preset, so only the single-file row has to press a
            // button.
            QVERIFY(dlg->EachMailboxButton()->isChecked());
            if (single) dlg->SinglePstButton()->click();
            BrowseAndSave(d);
        });
        const QString out = ConvertedFolder(m_chooseFolder);
        QVERIFY2(!out.isEmpty(), qPrintable(m_chooseFolder));
        const SaveReport* report = m_frame->LastSaveReport();
        QVERIFY(report);
        // Cast to int so that a failing comparison prints both values.
        QCOMPARE(int(report->outcome), int(SaveOutcome::kCompleted));
        // Without a lower bound, an empty save would pass the count comparison further down with 0
        // on both sides.
        QVERIFY(report->itemsWritten > 10);
        QCOMPARE(m_driver->CompletionText(), QStringLiteral("Selected Mailboxes Converted  and Saved Successfully."));
        // canonicalPath resolves links and relative parts, so the same folder compares equal even
        // if it is spelled differently.
        QCOMPARE(QDir(m_driver->CompletionFolder()).canonicalPath(), QDir(out).canonicalPath());
        QCOMPARE(m_frame->State().m_strSaveState, std::string("SaveCompleted"));

        // A single file must be the only PST and be named Outlook.pst. With one per mailbox there
        // must be at least two, and none may have that name.
        const QStringList psts = FilesWithSuffix(out, QStringLiteral(".pst"));
        if (single)
            QCOMPARE(psts, QStringList{QDir(out).filePath(QStringLiteral("Outlook.pst"))});
        else
            QVERIFY2(psts.size() >= 2 && !psts.contains(QDir(out).filePath(QStringLiteral("Outlook.pst"))),
                     qPrintable(psts.join('\n')));
        // Both independent readers read every PST, and pffexport finds every item the job wrote.
        int exported = 0;
        for (const QString& pst : psts) {
            const QString base = m_dir.filePath(QStringLiteral("export-") + QFileInfo(pst).completeBaseName());
            // A folder left by an earlier export is removed so that only items of this run are
            // counted.
            QDir(base + QStringLiteral(".export")).removeRecursively();
            QVERIFY2(test::PffExport(pst, base), qPrintable(pst));
            exported += test::CountExportedItems(base + QStringLiteral(".export"));
            QVERIFY2(test::ReadPst(pst, base + QStringLiteral("-readpst")), qPrintable(pst));
        }
        // The sum over all PSTs must equal what the job reports, so an item lost or written twice
        // shows up in either mode.
        QCOMPARE(exported, int(report->itemsWritten));
        // The ticks were cleared for the next save.
        QCOMPARE(Tree().CheckState(Tree().Root()), kCheckUnchecked);
        QVERIFY(m_frame->CommandAction(kCmdSave)->isEnabled());
        m_driver->Reset();
    }

    void saveFileFormats_data()
    {
        // The column holds the index in the dialog's format list, where "Select" is 0 and MSG is
        // therefore 1.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("MSG") << 1 << ".msg";
        QTest::newRow("EML") << 2 << ".eml";
        QTest::newRow("RTF") << 3 << ".rtf";
        QTest::newRow("PDF") << 4 << ".pdf";
        QTest::newRow("HTML") << 5 << ".html";
    }

    void saveFileFormats()
    {
        QFETCH(int, format);
        QFETCH(QString, suffix);
        TickAll();
        m_chooseFolder = NewFolder(QStringLiteral("files") + suffix);
        SaveThroughDialogs(CSaveFileDlg::kOtherFormats, format, [](QDialog* d) {
            // The title ends in a space, which the comparison includes.
            QCOMPARE(d->windowTitle(), QStringLiteral("Select Destination "));
            BrowseAndSave(d);
        });
        const QString out = ConvertedFolder(m_chooseFolder);
        QVERIFY(!out.isEmpty());
        const SaveReport* report = m_frame->LastSaveReport();
        QVERIFY(report && report->outcome == SaveOutcome::kCompleted);
        QCOMPARE(m_driver->CompletionCount(), 1);
        const QStringList files = FilesWithSuffix(out, suffix);
        QVERIFY(!files.isEmpty());
        // One file per item. This counts by suffix at all levels, so any further file with the
        // same suffix would break the equality.
        QCOMPARE(files.size(), int(report->itemsWritten));
        if (suffix == QLatin1String(".eml")) {
            // Python's email package reads every file as a message with a subject.
            QString output;
            // With -c, sys.argv[0] is "-c" itself and the files start at 1, so the script prints
            // the number of files it has read without a failed assert.
            const QStringList args =
                QStringList{
                    QStringLiteral("-c"),
                    QStringLiteral("import sys,email,email.policy\n"
                                   "for f in sys.argv[1:]:\n"
                                   "  m=email.message_from_binary_file(open(f,'rb'),policy=email.policy.default)\n"
                                   "  assert m['Subject'] is not None, f\n"
                                   "print(len(sys.argv)-1)")} +
                files;
            const int rc = test::RunTool(QStringLiteral("/usr/bin/python3"), args, &output);
            QCOMPARE(rc, 0);
            QCOMPARE(output.trimmed(), QString::number(files.size()));
        }
        m_driver->Reset();
    }

    void filtersAndAutoSplitThroughTheDialogs()
    {
        TickAll();
        m_chooseFolder = NewFolder(QStringLiteral("filtered"));
        // OnNext without choosing an option relies on the preset "Save as PST", hence the PST
        // destination dialog as the next step.
        m_driver->Expect(QStringLiteral("CSaveFileDlg"), [](QDialog* d) { static_cast<CSaveFileDlg*>(d)->OnNext(); });
        // The step for the filter dialog is queued from inside this action, just before the link
        // opens it. That works because the driver has already removed the running step, so the new
        // one is at the front.
        m_driver->Expect(QStringLiteral("NewPstFileOptionDlg"), [this](QDialog* d) {
            auto* dlg = static_cast<NewPstFileOptionDlg*>(d);
            // The link opens the filter dialog over this one.
            m_driver->Expect(QStringLiteral("CSaveFilterDlg"), [](QDialog* f) {
                auto* filter = static_cast<CSaveFilterDlg*>(f);
                // The frame's settings must start without auto split here. The filter dialog test
                // changed settings of its own, not those of the frame.
                QVERIFY(!filter->AutoSplitBox()->isChecked());
                filter->AutoSplitBox()->click();
                filter->JunkBox()->setChecked(true);
                filter->DeletedBox()->setChecked(true);
                QTest::mouseClick(filter->NextButton(), Qt::LeftButton);
            });
            dlg->OnFilterLink();
            dlg->SinglePstButton()->click();
            BrowseAndSave(d);
        });
        m_frame->RunCommand(kCmdSave);
        QVERIFY(test::WaitIdle(*m_frame, 180000));
        QVERIFY(m_driver->Done());
        // The setting chosen in the nested dialog must have reached the frame's settings, not just
        // a copy held by the dialog.
        QVERIFY(m_frame->CurrentSaveSettings().autoSplit);
        const QString pst = QDir(ConvertedFolder(m_chooseFolder)).filePath(QStringLiteral("Outlook.pst"));
        const QString base = m_dir.filePath(QStringLiteral("export-filtered"));
        QVERIFY(test::PffExport(pst, base));
        // The mails of the junk and deleted-items folders were left out (the PST has such folders of its own).
        int excludedFolders = 0;
        QDirIterator it(base + QStringLiteral(".export"), QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            // Compares the folder names pffexport made: "Deleted Items" exactly and junk folders
            // by their beginning. Other folders are passed over.
            if (it.fileName() != QLatin1String("Deleted Items") && !it.fileName().startsWith(QLatin1String("Junk")))
                continue;
            ++excludedFolders;
            QCOMPARE(test::CountExportedItems(it.filePath()), 0);
        }
        // Makes sure the loop met at least one such folder; with none, its checks would pass
        // without testing anything.
        QVERIFY(excludedFolders >= 1);
        QVERIFY(m_frame->LastSaveReport()->itemsWritten < 31);

        // The next save starts without filters but with the auto-split choice kept.
        TickAll();
        // Also sets the completion count back to 0, which the last check needs to show that no
        // second save ended.
        m_driver->Reset();
        m_driver->Expect(QStringLiteral("CSaveFileDlg"), [](QDialog* d) { static_cast<CSaveFileDlg*>(d)->OnNext(); });
        m_driver->Expect(QStringLiteral("NewPstFileOptionDlg"), [this](QDialog* d) {
            // The second filter dialog is only looked at and then rejected, so it cannot change
            // the settings it displays.
            m_driver->Expect(QStringLiteral("CSaveFilterDlg"), [](QDialog* f) {
                auto* filter = static_cast<CSaveFilterDlg*>(f);
                QVERIFY(filter->AutoSplitBox()->isChecked());
                QVERIFY(!filter->JunkBox()->isChecked());
                QVERIFY(!filter->DeletedBox()->isChecked());
                f->reject();
            });
            static_cast<NewPstFileOptionDlg*>(d)->OnFilterLink();
            d->reject();  // closing it saves nothing
        });
        // Nothing is saved this time, so the default timeout is enough.
        m_frame->RunCommand(kCmdSave);
        QVERIFY(test::WaitIdle(*m_frame));
        QVERIFY(m_driver->Done());
        // Rejecting the destination dialog must take back the arming, or the frame would hold a
        // save without a destination.
        QVERIFY(!m_frame->CurrentSaveSettings().saveArmed);
        QCOMPARE(m_driver->CompletionCount(), 0);
        m_driver->Reset();
    }

    void appendToAnOutlookPstKeepsWhatItHeld_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::newRow("Empty.pst") << "Empty.pst";
        QTest::newRow("dist-list.pst") << "dist-list.pst";
    }

    void appendToAnOutlookPstKeepsWhatItHeld()
    {
        QFETCH(QString, sample);
        const QString pst = m_dir.filePath(QStringLiteral("append-") + sample);
        // QFile::copy refuses to overwrite, so an older copy goes first. The copy also takes over
        // the permissions of the test data, which may be read-only, so writing is allowed
        // explicitly below.
        QFile::remove(pst);
        QVERIFY(QFile::copy(QStringLiteral(KORVALE_TEST_DATA "/outlook/") + sample, pst));
        QFile::setPermissions(pst, QFile::ReadOwner | QFile::WriteOwner);
        const QString before = m_dir.filePath(QStringLiteral("before-") + sample);
        const QString after = m_dir.filePath(QStringLiteral("after-") + sample);
        // Old exports are deleted for both states, since a leftover file would look like an item
        // that survived the append.
        for (const QString& d : {before, after}) {
            QDir(d + QStringLiteral(".export")).removeRecursively();
            QDir(d + QStringLiteral("-readpst")).removeRecursively();
        }
        // Both readers run before the save, because the file is changed in place and its earlier
        // state cannot be read afterwards.
        QVERIFY(test::PffExport(pst, before));
        QVERIFY(test::ReadPst(pst, before + QStringLiteral("-readpst")));
        const int itemsBefore = test::CountExportedItems(before + QStringLiteral(".export"));

        TickAll();
        // What the replaced PST picker will return when the dialog's Browse button is clicked.
        m_choosePst = pst;
        SaveThroughDialogs(CSaveFileDlg::kExportToProfile, 0, [](QDialog* d) {
            auto* dlg = static_cast<CAppendDateNew*>(d);
            // No Outlook here: the dialog says so and offers the PST choice.
            QVERIFY(dlg->PstButton()->isChecked());
            QVERIFY(dlg->NoProfileText()->isVisible());
            QVERIFY(!dlg->SaveButton()->isEnabled());
            QTest::mouseClick(dlg->BrowseButton(), Qt::LeftButton);
            QTest::mouseClick(dlg->SaveButton(), Qt::LeftButton);
        });
        const SaveReport* report = m_frame->LastSaveReport();
        QVERIFY(report && report->outcome == SaveOutcome::kCompleted);
        // QFileInfo::canonicalPath leaves out the file name, so the completion dialog must name
        // the folder that holds the PST.
        QCOMPARE(QDir(m_driver->CompletionFolder()).canonicalPath(), QFileInfo(pst).canonicalPath());

        // Everything both readers found before is still there, byte for byte; the new items are added.
        QVERIFY(test::PffExport(pst, after));
        QVERIFY(test::ReadPst(pst, after + QStringLiteral("-readpst")));
        // Old plus new must match exactly: with 3 items before and 20 written, 23 folders are
        // expected. A smaller number means a loss, a larger one a duplicate.
        QCOMPARE(test::CountExportedItems(after + QStringLiteral(".export")), itemsBefore + int(report->itemsWritten));
        for (const QString& suffix : {QStringLiteral(".export"), QStringLiteral("-readpst")}) {
            const auto old = test::TreeBelow(before + suffix);
            const auto now = test::TreeBelow(after + suffix);
            QVERIFY(!old.empty());
            // The readers number items by position, so this also demands that old items keep their
            // place: a new item put before them would shift the names. TreeBelow drops the DTSTAMP
            // lines, which differ between two readpst runs.
            for (const auto& [name, bytes] : old) {
                const auto it = now.find(name);
                QVERIFY2(it != now.end(), qPrintable(suffix + QLatin1Char(' ') + name));
                QVERIFY2(it->second == bytes, qPrintable(suffix + QLatin1Char(' ') + name));
            }
            // Ensures that the new items are visible to this reader too, besides the old ones
            // being unchanged.
            QVERIFY(now.size() > old.size());
        }
        m_driver->Reset();
    }

    void appendAsksForThePassword()
    {
        // A protected PST of our own store.
        const QString pst = m_dir.filePath(QStringLiteral("protected.pst"));
        QFile::remove(pst);
        {
            // Creates the file, as the line above removed any old one. Logoff must come before the
            // dialog touches the PST, because a store that is still open counts as in use. The
            // accented letter in the password checks that it passes through unharmed as UTF-8.
            StoreConnection connection;
            PstOpenOptions options;
            options.password = "Sésame 1";
            connection.OpenPstStore(std::filesystem::path(pst.toStdU16String()), "Protected", options);
            connection.Logoff();
        }
        SaveSettings settings;
        // Set to true beforehand, so that the check after Cancel can see the dialog clear it.
        settings.saveArmed = true;
        CAppendDateNew dlg(m_frame.get(), settings, m_frame->SaveContext());
        // The answers to come, in order; nullopt stands for Cancel.
        std::vector<std::optional<std::string>> typed = {std::nullopt};
        int asked = 0;
        // Replaces the password dialog and takes one answer per question. The list must hold an
        // answer for every question asked, since front() of an empty vector is undefined.
        dlg.m_askPassword = [&](QWidget*) {
            ++asked;
            auto answer = typed.front();
            typed.erase(typed.begin());
            return answer;
        };
        m_choosePst = pst;
        dlg.show();
        dlg.OnBrowse();
        // Cancelled: the dialog stays with the file shown again.
        dlg.OnSave();
        QCOMPARE(asked, 1);
        QVERIFY(dlg.isVisible());
        QVERIFY(dlg.PathField()->text().endsWith(QStringLiteral("protected.pst")));
        QVERIFY(!settings.saveArmed);
        // A wrong password is reported and asked again; the right one closes the dialog.
        m_driver->Reset();
        typed = {std::string("wrong"), std::string("Sésame 1")};
        dlg.OnSave();
        // One question from the cancelled try and two from this one: the wrong password and then
        // the right one, all within a single OnSave.
        QCOMPARE(asked, 3);
        QCOMPARE(m_driver->MessageCaptions(), QStringList{"File Password"});
        QCOMPARE(m_driver->Messages(), QStringList{"Password mismatch.Enter correct password."});
        QVERIFY(!dlg.isVisible());
        QVERIFY(settings.saveArmed);
        QCOMPARE(settings.pstPassword, std::string("Sésame 1"));
        // The password and the path are stored together once the check has passed; the save job
        // needs both to open the file.
        QCOMPARE(settings.destinationPath, pst.toStdString());

        // The password dialog insists on a password.
        CEnterPstPwdDlg password(m_frame.get());
        password.show();
        m_driver->Reset();
        // Confirms with an empty field, which must raise the message and leave the dialog open.
        password.OnOk();
        QCOMPARE(m_driver->MessageCaptions(), QStringList{"Save as PST File"});
        QCOMPARE(m_driver->Messages(), QStringList{"Enter Outlook PST file password to proceed."});
        QVERIFY(password.isVisible());
        QCOMPARE(password.PasswordField()->echoMode(), QLineEdit::Password);

        // The save itself appends with the password, and the file keeps it.
        TickAll();
        SaveThroughDialogs(CSaveFileDlg::kExportToProfile, 0, [](QDialog* d) {
            auto* dlg = static_cast<CAppendDateNew*>(d);
            // The frame creates its own dialog for this save, so the hook has to be set again on
            // that one.
            dlg->m_askPassword = [](QWidget*) { return std::optional<std::string>("Sésame 1"); };
            dlg->OnBrowse();
            dlg->OnSave();
        });
        const SaveReport* report = m_frame->LastSaveReport();
        QVERIFY(report && report->outcome == SaveOutcome::kCompleted);
        QVERIFY(report->itemsWritten > 10);
        // Probing after the save shows that appending did not remove the protection.
        QVERIFY(ProbePstFile(std::filesystem::path(pst.toStdU16String())).passwordSet);
        // pffexport is given no password and must still read the file. The PST held no items
        // before, so its count equals what this save wrote.
        QVERIFY(test::PffExport(pst, m_dir.filePath(QStringLiteral("export-protected"))));
        QCOMPARE(test::CountExportedItems(m_dir.filePath(QStringLiteral("export-protected.export"))),
                 int(report->itemsWritten));
        m_driver->Reset();
    }

    void appendRefusesWhatItCannotUse()
    {
        SaveSettings settings;
        CAppendDateNew dlg(m_frame.get(), settings, m_frame->SaveContext());
        dlg.show();
        const QString invalid =
            QStringLiteral("Invalid Outlook PST file selected.Select a valid Outlook PST to save mails.");
        // A file that is not a PST.
        m_choosePst = m_dir.filePath(QStringLiteral("not-a.pst"));
        // Readable and of some length but filled with the letter x, so it is the content that must
        // be refused, not a missing or empty file.
        QFile text(m_choosePst);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray(4096, 'x'));
        text.close();
        dlg.OnBrowse();
        dlg.OnSave();
        QCOMPARE(m_driver->MessageCaptions(), QStringList{"PST File"});
        QCOMPARE(m_driver->Messages(), QStringList{invalid});
        QVERIFY(dlg.isVisible());
        QVERIFY(!settings.saveArmed);

        // A PST another writer holds.
        const QString pst = m_dir.filePath(QStringLiteral("in-use.pst"));
        QFile::remove(pst);
        QVERIFY(QFile::copy(QStringLiteral(KORVALE_TEST_DATA "/outlook/Empty.pst"), pst));
        QFile::setPermissions(pst, QFile::ReadOwner | QFile::WriteOwner);
        // Taken before the file is opened by anyone, for the comparison at the end of the test.
        const QByteArray hash = Sha256(pst);
        {
            // Keeps the PST open while the dialog checks it. The block limits how long it is held,
            // and Logoff releases it before the hash is taken again.
            StoreConnection holder;
            holder.OpenPstStore(std::filesystem::path(pst.toStdU16String()));
            m_driver->Reset();
            m_choosePst = pst;
            dlg.OnBrowse();
            dlg.OnSave();
            QCOMPARE(m_driver->Messages().size(), 1);
            // Only the part that names the reason is compared, not the whole message.
            QVERIFY2(m_driver->Messages().value(0).contains(QStringLiteral("in use")),
                     qPrintable(m_driver->Messages().value(0)));
            QVERIFY(dlg.isVisible());
            holder.Logoff();
        }
        // Checking a file changes nothing in it.
        m_driver->Reset();
        const QString fresh = m_dir.filePath(QStringLiteral("checked.pst"));
        QFile::remove(fresh);
        QVERIFY(QFile::copy(QStringLiteral(KORVALE_TEST_DATA "/outlook/dist-list.pst"), fresh));
        QFile::setPermissions(fresh, QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray freshHash = Sha256(fresh);
        // The same dialog is used a third time. Two refusals must leave it in a state in which a
        // good file is still accepted.
        m_choosePst = fresh;
        dlg.OnBrowse();
        dlg.OnSave();
        QVERIFY(m_driver->Messages().isEmpty());
        QVERIFY(settings.saveArmed);
        // The dialog accepted this file but only examined it. Equal hashes show that nothing was
        // written before the save itself starts.
        QCOMPARE(Sha256(fresh), freshHash);
        // The refused file must be unchanged too, after having been opened and closed by the other
        // connection and examined by the dialog.
        QCOMPARE(Sha256(pst), hash);
        m_driver->Reset();
    }

    void profilesComeFromThePlatformLayer()
    {
        // The form of this platform lists none.
        QVERIFY(MakeOutlookProfiles()->List().empty());

        // The layer's interface, as the Windows form fills it.
        QTemporaryDir dir;
        const QString store = dir.filePath(QStringLiteral("Outlook.pst"));
        // An empty file is enough here, since only names are looked at. The second file occupies
        // the first name the dialog would choose.
        QFile(store).open(QIODevice::WriteOnly);
        QFile(dir.filePath(QStringLiteral("Outlook Converted.pst"))).open(QIODevice::WriteOnly);
        auto fake = std::make_unique<FakeProfiles>();
        fake->profiles = {{"Home", "Home mail", store.toStdString(), "Home mail"},
                          {"Work", "Work mail", dir.filePath(QStringLiteral("work.ost")).toStdString(), "Work mail"}};
        // The frame takes ownership of the fake further down. This plain pointer stays usable
        // until the frame is given another layer, so the recorded calls are read before that.
        FakeProfiles* profiles = fake.get();
        SaveDialogContext context = m_frame->SaveContext();
        // Only this copy of the context knows the fake; the frame's own context is untouched until
        // SetOutlookProfiles.
        context.profiles = profiles;
        SaveSettings settings;
        CAppendDateNew dlg(m_frame.get(), settings, context);
        dlg.show();
        QVERIFY(dlg.ProfileButton()->isChecked());
        QCOMPARE(dlg.ProfileList()->topLevelItemCount(), 2);
        QVERIFY(!dlg.SaveButton()->isEnabled());  // several profiles: none chosen yet
        QVERIFY(!dlg.BrowseButton()->isEnabled());
        QVERIFY(settings.exportToProfile);
        // Called directly because the button is disabled, which checks that OnSave guards against
        // a missing choice by itself.
        dlg.OnSave();
        QCOMPARE(m_driver->Messages(), QStringList{"Select a profile to continue."});
        dlg.ProfileList()->setCurrentItem(dlg.ProfileList()->topLevelItem(0));
        QVERIFY(dlg.SaveButton()->isEnabled());
        dlg.OnSave();
        QVERIFY(!dlg.isVisible());
        // "Outlook Converted.pst" exists, so the new PST is numbered.
        QCOMPARE(QString::fromStdString(settings.destinationPath),
                 dir.filePath(QStringLiteral("Outlook Converted1.pst")));
        // The display name comes from the chosen profile's data, not from the file name.
        QCOMPARE(settings.pstDisplayName, std::string("Home mail"));
        QCOMPARE(dlg.ChosenProfile().profileName, std::string("Home"));
        // The ending is matched without regard to case and replaced by ".pst", with the word put
        // before it. An ending it does not accept gives an empty string.
        QCOMPARE(ProfilePstPath("/x/Mail.OST", "Converted"), std::string("/x/Mail Converted.pst"));
        QCOMPARE(ProfilePstPath("/x/Mail.nst", "Converted"), std::string());

        // A save into a profile writes that PST and adds it to the profile.
        TickAll();
        m_frame->SetOutlookProfiles(std::move(fake));
        SaveThroughDialogs(CSaveFileDlg::kExportToProfile, 0, [](QDialog* d) {
            auto* dlg = static_cast<CAppendDateNew*>(d);
            dlg->ProfileList()->setCurrentItem(dlg->ProfileList()->topLevelItem(0));
            dlg->OnSave();
        });
        // The first dialog only chose this name and wrote no file, so the save arrives at the same
        // number again.
        const QString written = dir.filePath(QStringLiteral("Outlook Converted1.pst"));
        // Exactly one call: the save adds its PST once, and choosing a profile in the first dialog
        // added nothing.
        QCOMPARE(profiles->added.size(), std::size_t(1));
        QCOMPARE(profiles->added[0].first, std::string("Home"));
        QCOMPARE(QString::fromStdString(profiles->added[0].second), written);
        QVERIFY(test::PffExport(written, dir.filePath(QStringLiteral("export"))));
        // Puts the platform's own layer back, so later tests do not see the fake profiles. The
        // plain pointer must not be used from here on.
        m_frame->SetOutlookProfiles(MakeOutlookProfiles());
        m_driver->Reset();
    }

    void stopDuringASave()
    {
        // An archive large enough that the save is still running when Stop is answered.
        const QString archive = m_dir.filePath(QStringLiteral("many.olm"));
        {
            // Writes straight to the file. The block makes sure the builder has finished and is
            // gone before the window opens the archive.
            fixtures::OlmBuilder builder(std::filesystem::path(archive.toStdString()));
            builder.KeepEntryList(false);
            for (int i = 0; i < 4000; ++i) {
                fixtures::MailSpec mail;
                mail.subject = "Mail " + std::to_string(i);
                mail.from = fixtures::Address{"Sender", "sender@example.com"};
                mail.sentTime = "2024-03-05T09:15:00";
                mail.plainBody = std::string(300, 'x');
                // Alternating i puts 2000 mails into each of the two folders.
                builder.AddMail("user@example.com", i % 2 ? "Inbox" : "Archive", mail);
            }
            builder.Finish();
        }
        OpenArchive(archive);
        m_driver->Reset();
        TickAll();
        m_chooseFolder = NewFolder(QStringLiteral("stopped"));
        m_driver->Expect(QStringLiteral("CSaveFileDlg"), [](QDialog* d) { static_cast<CSaveFileDlg*>(d)->OnNext(); });
        m_driver->Expect(QStringLiteral("NewPstFileOptionDlg"), [this](QDialog* d) {
            BrowseAndSave(d);
            // Stop as soon as the progress dialog is there.
            QTimer::singleShot(0, m_frame.get(), [this] {
                if (CProgressControlDlg* progress = m_frame->ProgressDialog()) progress->OnStop();
            });
        });
        m_frame->RunCommand(kCmdSave);
        QVERIFY(test::WaitIdle(*m_frame, 180000));
        // No answer is queued, so the driver says Yes to this question. The notice of the abort
        // follows as the second message.
        QCOMPARE(m_driver->Messages().value(0),
                 QStringLiteral("The process can't be resumed from current stage.\n\nDo you want to stop it?"));
        QCOMPARE(m_driver->Messages().value(1), QStringLiteral("Process aborted by the user."));
        // A stopped save must not show the completion dialog on top of the abort message.
        QCOMPARE(m_driver->CompletionCount(), 0);
        const SaveReport* report = m_frame->LastSaveReport();
        QVERIFY(report && report->outcome == SaveOutcome::kStopped);
        // Fewer than all mails proves that the job was really interrupted and did not finish
        // first.
        QVERIFY(report->itemsWritten < 4000);
        QCOMPARE(m_frame->State().m_strSaveState, std::string("SaveAborted"));
        // The stop request must be cleared, or the next save would end at once.
        QVERIFY(!m_frame->State().m_bStop);
        // What was written before the stop is a PST both readers read.
        for (const QString& pst : FilesWithSuffix(ConvertedFolder(m_chooseFolder), QStringLiteral(".pst"))) {
            // Uses names of its own for the exports, so they cannot mix with those of the other
            // tests. The loop checks however many PSTs exist, which depends on when the stop took
            // effect.
            QVERIFY(test::PffExport(
                pst, m_dir.filePath(QStringLiteral("export-stopped-") + QFileInfo(pst).completeBaseName())));
            QVERIFY(test::ReadPst(
                pst, m_dir.filePath(QStringLiteral("readpst-stopped-") + QFileInfo(pst).completeBaseName())));
        }
        m_driver->Reset();
    }

    void completionSaysWhatWasMissing()
    {
        const QString archive = m_dir.filePath(QStringLiteral("incomplete.olm"));
        {
            fixtures::OlmBuilder builder(std::filesystem::path(archive.toStdString()));
            for (int i = 0; i < 3; ++i) {
                fixtures::MailSpec mail;
                mail.subject = "Report " + std::to_string(i);
                mail.from = fixtures::Address{"Sender", "sender@example.com"};
                mail.plainBody = std::string("body");
                fixtures::AttachmentSpec a;
                a.fileName = "figures-" + std::to_string(i) + ".txt";
                a.extension = "txt";
                a.contentType = "text/plain";
                a.bytes = "1 2 3";
                // The mail still lists the attachment while its entry is not written, so the save
                // finds a reference to a file that does not exist. Only the middle one of the
                // three mails is affected.
                a.writeEntry = i != 1;  // the archive lacks this one
                mail.attachments.push_back(a);
                builder.AddMail("user@example.com", "Inbox", mail);
            }
            builder.Finish();
        }
        OpenArchive(archive);
        m_driver->Reset();
        TickAll();
        m_chooseFolder = NewFolder(QStringLiteral("incomplete"));
        SaveThroughDialogs(CSaveFileDlg::kSaveAsPst, 0, [](QDialog* d) { BrowseAndSave(d); });
        const SaveReport* report = m_frame->LastSaveReport();
        // A missing attachment does not make the save fail: the outcome is still completed, and
        // the gap appears in the counter and in the text.
        QVERIFY(report && report->outcome == SaveOutcome::kCompleted);
        QCOMPARE(report->attachmentsMissing, std::uint64_t(1));
        // The count of 1 also tests the singular form. The surrounding line breaks show that the
        // sentence stands on a line of its own.
        QVERIFY2(m_driver->CompletionText().contains(QStringLiteral("\n1 attachment is missing from the archive.\n")),
                 qPrintable(m_driver->CompletionText()));
        QVERIFY(!m_driver->CompletionText().contains(QStringLiteral("Successfully")));
        QVERIFY(m_driver->CompletionOffersLog());
        // Loads the sample again, so a test added after this one starts from the same mailbox as
        // the earlier ones.
        OpenArchive(SamplePath());
        m_driver->Reset();
    }

    void cleanupTestCase()
    {
        // Queued in case closing the window asks for confirmation; Yes lets it close.
        m_driver->QueueMessageAnswer(true);
        m_frame->close();
    }
};

// Provides main with a QApplication and runs the slots. The class is declared in a .cpp file, so
// the generated moc code has to be included below it.
QTEST_MAIN(SaveTest)
#include "test_save.moc"
