// Writes the README screenshots: the main window with the sample open (both themes, French), the
// calendar, contact, task and note views and their preview windows, the file selection dialog and the
// progress dialog. Run under xvfb-run: korvale-screenshots OUTPUT_DIR.
#include "GuiTestSupport.h"

#include "app/Startup.h"
#include "app/Theme.h"
#include "preview/CalendarView.h"
#include "preview/ContactView.h"
#include "preview/FolderTreeModel.h"
#include "preview/ItemPreviewDlg.h"
#include "preview/MailView.h"
#include "preview/TasksView.h"
#include "search/StartRecoveryDlg.h"
#include "shell/MainFrame.h"
#include "shell/ProgressDlg.h"

#include <QApplication>
#include <QDir>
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
        if (n.text == name && n.parent != kNoNode && tree.Node(n.parent).text == account)
            return id;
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
    CMainFrame frame(AppSettings{}, &languages);
    frame.resize(1280, 800);
    frame.show();
    frame.OpenOlmFile(QStringLiteral(KORVALE_SAMPLE_OLM));
    if (!test::WaitIdle(frame))
        return 1;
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
    select.AddChosenFiles({QStringLiteral(KORVALE_SAMPLE_OLM)});
    select.show();
    Save(&select, out, QStringLiteral("select-olm-file.png"));
    select.hide();

    std::atomic<bool> stop{false};
    CProgressControlDlg progress(&frame, stop, CProgressControlDlg::kFull);
    ProgressInfo info;
    info.phase = kPhaseScan;
    info.totalSteps = 50;
    info.olmPath = KORVALE_SAMPLE_OLM;
    info.fileSize = 2ull << 30;
    info.nextProgressMark = 700ull << 20;
    progress.OnNewPhase(info);
    for (int i = 0; i < 17; ++i)
        progress.OnStep(info);
    progress.show();
    Save(&progress, out, QStringLiteral("progress.png"));
    progress.hide();
    answers.QueueAnswer(true);
    frame.close();
    return 0;
}
