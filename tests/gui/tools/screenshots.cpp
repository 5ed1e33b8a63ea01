// Writes the README screenshots: the main window with the sample open (both themes, French), the
// calendar, contact, task and note views and their preview windows, the file selection dialog, the
// progress dialog, and the save dialogs (the Microsoft 365 sign-in among them) with the completion
// dialog. Run under xvfb-run: korvale-screenshots OUTPUT_DIR. The sample is opened from a copy in the
// user's Documents folder, as a user would have it, so no path of the build shows.
#include "GuiTestSupport.h"

#include "app/Startup.h"
#include "app/Theme.h"
#include "preview/CalendarView.h"
#include "preview/ContactView.h"
#include "preview/FolderTreeModel.h"
#include "preview/ItemPreviewDlg.h"
#include "preview/MailView.h"
#include "preview/TasksView.h"
#include "save/core/SaveSettings.h"
#include "save/dialogs/AppendDateNew.h"
#include "save/dialogs/DestinationDlg.h"
#if KORVALE_HAVE_M365
#include "save/dialogs/M365CredDlg.h"
#endif
#include "save/dialogs/SaveCompleteDialog.h"
#include "save/dialogs/SaveFileDlg.h"
#include "save/dialogs/SaveFilterDlg.h"
#include "search/StartRecoveryDlg.h"
#include "shell/MainFrame.h"
#include "shell/ProgressDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>

#include <cstdlib>
#include <ctime>

using namespace korvale;

static void Save(QWidget* w, const QString& dir, const QString& name)
{
    QTest::qWait(200);
    w->grab().save(dir + QLatin1Char('/') + name);
}

// The folder `name` of `account` in the tree.
static NodeId FindFolder(const FolderTree& tree, const std::string& account, const std::string& name)
{
    for (NodeId id : tree.PreOrder()) {
        const FolderTreeNode& n = tree.Node(id);
        if (n.text == name && n.parent != kNoNode && tree.Node(n.parent).text == account) return id;
    }
    return kNoNode;
}

// The calendar, contact, task and note views and their preview windows, on the sample's folders.
static void SaveKindViews(CMainFrame& frame, const QString& out)
{
    const FolderTree& tree = frame.State().m_tree;
    frame.ChooseNavigationFolder(FindFolder(tree, "alice@example.com", "Calendar"));
    test::WaitIdle(frame);
    const std::pair<int, const char*> modes[] = {{kPlannerDay, "calendar-day.png"},
                                                 {kPlannerWorkWeek, "calendar-work-week.png"},
                                                 {kPlannerWeek, "calendar-week.png"},
                                                 {kPlannerMonth, "calendar-month.png"}};
    for (const auto& [mode, file] : modes) {
        frame.SetCalendarMode(mode);
        frame.GoToDate(QDate(2024, 5, 20));
        frame.CalendarView()->Planner()->ScrollToMinute(7 * 60);
        Save(&frame, out, QString::fromLatin1(file));
    }
    for (const PlacedAppointment& a : frame.CalendarView()->Planner()->Placed())
        if (!a.item->attachmentNames.empty()) {
            frame.OpenCalendarItem(a.item);
            break;
        }
    test::WaitIdle(frame);
    Save(frame.CalendarPreview(), out, QStringLiteral("preview-calendar.png"));
    frame.CalendarPreview()->hide();

    frame.ChooseNavigationFolder(FindFolder(tree, "alice@example.com", "Contacts"));
    test::WaitIdle(frame);
    Save(&frame, out, QStringLiteral("contacts.png"));
    frame.OpenContact(frame.ContactView()->Record(0));
    Save(frame.ContactPreview(), out, QStringLiteral("preview-contact.png"));
    frame.ContactPreview()->hide();

    frame.ChooseNavigationFolder(FindFolder(tree, "alice@example.com", "Tasks"));
    test::WaitIdle(frame);
    Save(&frame, out, QStringLiteral("tasks.png"));
    frame.OpenTask(frame.TasksView()->Model().Record(frame.TasksView()->Model().index(0, 0)));
    Save(frame.TaskPreview(), out, QStringLiteral("preview-task.png"));
    frame.TaskPreview()->hide();

    frame.ChooseNavigationFolder(FindFolder(tree, "alice@example.com", "Notes"));
    test::WaitIdle(frame);
    Save(&frame, out, QStringLiteral("notes.png"));
    frame.OpenNote(frame.NotesView()->Record(1));
    Save(frame.NotePreview(), out, QStringLiteral("preview-note.png"));
    frame.NotePreview()->hide();
    frame.SelectNavigationPage(kNavMail);
}

// The save dialogs, one after the other, as "Save Converted Mailbox" shows them, and the save's progress
// and completion.
static void SaveSaveDialogs(CMainFrame& frame, const QString& out, const QString& documents)
{
    SaveSettings settings;
    SaveDialogContext context = frame.SaveContext();
    context.chooseFolder = [documents](QWidget*, const QString&) { return documents; };
    context.choosePst = [documents](QWidget*, const QString&) { return documents + QStringLiteral("/Outlook.pst"); };

    CSaveFileDlg saveFile(&frame, settings, context);
    saveFile.show();
    Save(&saveFile, out, QStringLiteral("save-file.png"));
    saveFile.hide();

    NewPstFileOptionDlg pst(&frame, settings, context);
    pst.show();
    pst.OnBrowse();
    Save(&pst, out, QStringLiteral("save-file-option.png"));
    pst.hide();

    CMultipleSaveDlg files(&frame, settings, context);
    files.show();
    files.OnBrowse();
    Save(&files, out, QStringLiteral("select-destination.png"));
    files.hide();

    CSaveFilterDlg filter(&frame, settings, context);
    filter.JunkBox()->setChecked(true);
    filter.AfterBox()->setChecked(true);
    filter.AfterPicker()->setDate(QDate(2024, 1, 1));
    filter.BeforeBox()->setChecked(true);
    filter.BeforePicker()->setDate(QDate(2024, 6, 30));
    filter.SenderEdit()->setText(QStringLiteral("newsletter@example.com"));
    filter.OnAddToList();
    filter.show();
    Save(&filter, out, QStringLiteral("apply-filter.png"));
    filter.hide();

    CAppendDateNew append(&frame, settings, context);
    append.show();
    append.OnBrowse();
    Save(&append, out, QStringLiteral("append-to-pst.png"));
    append.hide();

#if KORVALE_HAVE_M365
    // Filled in as a user would before "Next"; nothing signs in.
    M365CredDlg m365(&frame, settings, context);
    m365.EmailField()->setText(QStringLiteral("alice@contoso.onmicrosoft.com"));
    m365.ClientIdField()->setText(QStringLiteral("5e3a1c2b-8f47-4d1e-9b6a-2c0d7f81a9e4"));
    m365.TenantIdField()->setText(QStringLiteral("c1f0e2d3-4b5a-4c6d-8e7f-90a1b2c3d4e5"));
    m365.SecretField()->setText(QStringLiteral("client secret value"));
    m365.show();
    Save(&m365, out, QStringLiteral("m365-credentials.png"));
    m365.hide();
#endif

    CEnterPstPwdDlg password(&frame);
    password.PasswordField()->setText(QStringLiteral("password"));
    password.show();
    Save(&password, out, QStringLiteral("enter-password.png"));
    password.hide();

    std::atomic<bool> stop{false};
    CProgressControlDlg progress(&frame, stop, CProgressControlDlg::kFull);
    ProgressInfo info;
    info.phase = kPhaseSave;
    info.mailboxName = "alice@example.com";
    info.currentFolderName = "Inbox";
    info.itemTitle = "Quarterly report & <figures>";
    progress.OnSteps(info, 180);
    progress.show();
    Save(&progress, out, QStringLiteral("progress-save.png"));
    progress.hide();

    SaveCompletion clean;
    clean.itemsWritten = 31;
    clean.folder = documents + QStringLiteral("/Converted Data(05-Mar-2024 02.17.09)");
    CSaveCompleteDialog done(&frame, clean);
    done.show();
    Save(&done, out, QStringLiteral("conversion-completed.png"));
    done.hide();
    SaveCompletion incomplete = clean;
    incomplete.itemsFailed = 2;
    incomplete.attachmentsMissing = 1;
    CSaveCompleteDialog partly(&frame, incomplete);
    partly.show();
    Save(&partly, out, QStringLiteral("conversion-completed-incomplete.png"));
    partly.hide();
}

int main(int argc, char** argv)
{
    // The sample's times as written (UTC), whatever the machine's zone.
    setenv("TZ", "UTC", 1);
    tzset();
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    test::MessageAnswerer answers;
    LanguageSwitcher languages;
    ApplyTheme(app, kThemeColourful);
    // The sample as a user has it: in the Documents folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    const QString sample = documents + QStringLiteral("/Sample Mailbox.olm");
    const bool copied = !QFile::exists(sample) && QFile::copy(QStringLiteral(KORVALE_SAMPLE_OLM), sample);
    CMainFrame frame(AppSettings{}, &languages);
    frame.resize(1280, 800);
    frame.show();
    frame.OpenOlmFile(sample);
    if (!test::WaitIdle(frame)) return 1;
    // Alice's Inbox and its mail with attachments, so the reading pane shows its strip.
    const FolderTree& tree = frame.State().m_tree;
    for (NodeId id : tree.PreOrder()) {
        const FolderTreeNode& n = tree.Node(id);
        if (n.text == "Inbox" && n.parent != kNoNode && tree.Node(n.parent).text == "alice@example.com") {
            frame.TreeView()->setCurrentIndex(frame.TreeModel()->IndexOf(id));
            break;
        }
    }
    test::WaitIdle(frame);
    MailListModel& model = frame.MailView()->Model();
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.index(r, kColSubject).data().toString().startsWith(QStringLiteral("Quarterly")))
            frame.MailView()->List()->setCurrentIndex(model.index(r, 0));
    test::WaitIdle(frame);
    Save(&frame, out, QStringLiteral("main-colourful.png"));
    frame.SetTheme(kCmdThemeWhite);
    Save(&frame, out, QStringLiteral("main-white.png"));
    frame.SetTheme(kCmdThemeColourful);
    frame.SetLanguage(kFrench);
    Save(&frame, out, QStringLiteral("main-french.png"));
    frame.SetLanguage(kEnglish);
    SaveKindViews(frame, out);

    CStartRecoveryDlg select(&frame, false);
    select.AddChosenFiles({sample});
    select.show();
    Save(&select, out, QStringLiteral("select-olm-file.png"));
    select.hide();

    std::atomic<bool> stop{false};
    CProgressControlDlg progress(&frame, stop, CProgressControlDlg::kFull);
    ProgressInfo info;
    info.phase = kPhaseScan;
    info.totalSteps = 50;
    info.olmPath = sample.toStdString();
    info.fileSize = 2ull << 30;
    info.nextProgressMark = 700ull << 20;
    progress.OnNewPhase(info);
    for (int i = 0; i < 17; ++i) progress.OnStep(info);
    progress.show();
    Save(&progress, out, QStringLiteral("progress.png"));
    progress.hide();
    SaveSaveDialogs(frame, out, documents);
    answers.QueueAnswer(true);
    frame.close();
    if (copied) QFile::remove(sample);
    return 0;
}
