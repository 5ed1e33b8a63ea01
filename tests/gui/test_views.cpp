// The calendar, contact, task and note views driven as a user would: the navigation pages, the planner's
// modes under time zones east and west of UTC, recurring series, contact tiles, the task grid, the notes,
// the preview windows, the calendar commands and the status counts.
#include "GuiTestSupport.h"

#include "app/AppSettings.h"
#include "app/Registry.h"
#include "app/Startup.h"
#include "archive/OlmArchiveReader.h"
#include "fixtures/OlmBuilder.h"
#include "fixtures/SampleMailbox.h"
#include "fixtures/ScopedTz.h"
#include "preview/CalendarView.h"
#include "preview/ContactView.h"
#include "preview/FolderTreeModel.h"
#include "preview/ItemPreviewDlg.h"
#include "preview/TasksView.h"
#include "shell/MainFrame.h"
#include "shell/Ribbon.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>

using namespace korvale;
namespace fx = korvale::fixtures;

namespace {

// The scan converts the archive's UTC times with the TZ of the moment.
using fx::ScopedTz;

NodeId FindNode(const FolderTree& tree, const std::string& text, const std::string& parentText)
{
    for (NodeId id : tree.PreOrder()) {
        const FolderTreeNode& n = tree.Node(id);
        if (n.text == text && n.parent != kNoNode && tree.Node(n.parent).text == parentText) return id;
    }
    return kNoNode;
}

// A double click as the window system delivers it: press, release, then the double-click event.
void DoubleClick(QWidget* widget, const QPoint& pos)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
}

const char* const kAlice = "alice@example.com";
const char* const kBob = "bob@example.org";
const char* const kZone = "zones@example.com";

// The account name a sample folder key starts with.
std::string AccountOf(const std::string& key) { return key.substr(0, key.find('/')); }

std::vector<PlacedAppointment> PlacedOf(const CPlannerCtrl* planner, const QString& subject)
{
    std::vector<PlacedAppointment> out;
    for (const PlacedAppointment& a : planner->Placed())
        if (QString::fromStdString(a.item->subject) == subject) out.push_back(a);
    return out;
}

// One expected occurrence: local day, minute of the day, all day or not.
struct Expected {
    QDate day;
    int minute = 0;
    bool allDay = false;
};

fx::EventSpec Event(std::string summary, std::string start, std::string end)
{
    fx::EventSpec e;
    e.summary = std::move(summary);
    e.startTime = std::move(start);
    e.endTime = std::move(end);
    return e;
}

// An archive of events around 5 March 2024 (a week before summer time starts in New York), a contact
// with long details and a task, in one account.
void WriteZoneArchive(const QString& path)
{
    fx::OlmBuilder b;
    b.AddMailFolder(kZone, "Inbox");
    b.AddEvent(kZone, Event("Late call", "2024-03-05T16:30:00", "2024-03-05T17:15:00"));
    fx::EventSpec dayOff = Event("Day off", "2024-03-06T00:00:00", "2024-03-07T00:00:00");
    dayOff.allDay = true;
    b.AddEvent(kZone, dayOff);
    b.AddEvent(kZone, Event("Review A", "2024-03-07T15:00:00", "2024-03-07T16:00:00"));
    b.AddEvent(kZone, Event("Review B", "2024-03-07T15:30:00", "2024-03-07T16:30:00"));
    fx::EventSpec fortnightly = Event("Fortnightly", "2024-03-04T14:00:00", "2024-03-04T14:45:00");
    fortnightly.recurrence = fx::RecurrenceSpec{"Weekly", "2", "Monday", "", "2024-03-04T00:00:00", "", ""};
    b.AddEvent(kZone, fortnightly);
    fx::EventSpec mornings = Event("Three mornings", "2024-03-11T01:00:00", "2024-03-11T01:30:00");
    mornings.recurrence = fx::RecurrenceSpec{"Daily", "1", "", "", "2024-03-11T00:00:00", "", "3"};
    b.AddEvent(kZone, mornings);
    fx::ContactSpec c;
    c.displayName = "Maximilian Long";
    c.businessCompany = "International Business Machines Corp";  // 36 characters
    c.businessTitle = "Senior Vice President of Engineering";
    c.emails = {{"max@example.com", "0", ""}};
    b.AddContact(kZone, c);
    b.WriteTo(path.toStdString());
}

// Where the zone archive's events fall in local time.
std::map<QString, std::vector<Expected>> ExpectedEvents(const QString& zone)
{
    const bool ny = zone == QLatin1String("America/New_York");
    auto d = [](int m, int day) { return QDate(2024, m, day); };
    std::map<QString, std::vector<Expected>> e;
    e[QStringLiteral("Day off")] = {{d(3, 6), 0, true}};
    if (ny) {
        e[QStringLiteral("Late call")] = {{d(3, 5), 11 * 60 + 30}};
        e[QStringLiteral("Review A")] = {{d(3, 7), 10 * 60}};
        e[QStringLiteral("Review B")] = {{d(3, 7), 10 * 60 + 30}};
        // 09:00 local every other Monday, before and after summer time starts (10 March).
        e[QStringLiteral("Fortnightly")] = {
            {d(3, 4), 9 * 60}, {d(3, 18), 9 * 60}, {d(4, 1), 9 * 60}, {d(4, 15), 9 * 60}};
        e[QStringLiteral("Three mornings")] = {{d(3, 10), 21 * 60}, {d(3, 11), 21 * 60}, {d(3, 12), 21 * 60}};
    } else {
        e[QStringLiteral("Late call")] = {{d(3, 6), 60 + 30}};
        e[QStringLiteral("Review A")] = {{d(3, 8), 0}};
        e[QStringLiteral("Review B")] = {{d(3, 8), 30}};
        e[QStringLiteral("Fortnightly")] = {
            {d(3, 4), 23 * 60}, {d(3, 18), 23 * 60}, {d(4, 1), 23 * 60}, {d(4, 15), 23 * 60}};
        e[QStringLiteral("Three mornings")] = {{d(3, 11), 10 * 60}, {d(3, 12), 10 * 60}, {d(3, 13), 10 * 60}};
    }
    return e;
}

}  // namespace

class ViewsTest : public QObject {
    Q_OBJECT

private:
    test::MessageAnswerer m_answers;
    LanguageSwitcher m_languages;
    std::unique_ptr<CMainFrame> m_frame;
    QTemporaryDir m_dir;
    QString m_zoneArchive;

    FolderTree& Tree() { return m_frame->State().m_tree; }

    void Open(const QString& path)
    {
        m_frame->OpenOlmFile(path);
        QVERIFY(test::WaitIdle(*m_frame));
        QVERIFY(m_frame->State().m_bScanFinished);
    }

    void SelectNode(NodeId node)
    {
        QVERIFY(node != kNoNode);
        m_frame->TreeView()->setCurrentIndex(m_frame->TreeModel()->IndexOf(node));
        QVERIFY(test::WaitIdle(*m_frame));
    }

    // Chooses a folder by clicking it on its navigation page.
    void ClickNavigationFolder(int page, NodeId node)
    {
        m_frame->SelectNavigationPage(page);
        QTreeWidget* list = m_frame->NavigationFolderList(page);
        QVERIFY(list);
        QTreeWidgetItem* target = nullptr;
        for (QTreeWidgetItemIterator it(list); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).isValid() && NodeId((*it)->data(0, Qt::UserRole).toInt()) == node)
                target = *it;
        QVERIFY(target);
        list->scrollToItem(target);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(target).center());
        QVERIFY(test::WaitIdle(*m_frame));
    }

    QString StatusTotal() const { return m_frame->findChild<QLabel*>(QStringLiteral("StatusTotal"))->text(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_zoneArchive = m_dir.filePath(QStringLiteral("zones.olm"));
        WriteZoneArchive(m_zoneArchive);
        m_frame = std::make_unique<CMainFrame>(AppSettings{}, &m_languages);
        m_frame->resize(1280, 800);
        m_frame->show();
        Open(QStringLiteral(KORVALE_SAMPLE_OLM));
    }

    void navigationPagesTellMailboxesApart()
    {
        // Both accounts have a "Contacts" folder: each is listed under its mailbox's name.
        QTreeWidget* contacts = m_frame->NavigationFolderList(kNavContacts);
        QCOMPARE(contacts->topLevelItemCount(), 2);
        QCOMPARE(contacts->topLevelItem(0)->text(0), QString::fromLatin1(kAlice));
        QCOMPARE(contacts->topLevelItem(0)->child(0)->text(0), QStringLiteral("Contacts"));
        QCOMPARE(contacts->topLevelItem(1)->text(0), QString::fromLatin1(kBob));
        QCOMPARE(contacts->topLevelItem(1)->child(0)->text(0), QStringLiteral("Contacts"));
        QVERIFY(!(contacts->topLevelItem(0)->flags() & Qt::ItemIsSelectable));
        // The local folders have a heading of their own.
        QTreeWidget* tasks = m_frame->NavigationFolderList(kNavTasks);
        QCOMPARE(tasks->topLevelItemCount(), 2);
        QCOMPARE(tasks->topLevelItem(1)->text(0), QStringLiteral("On My Computer"));

        // Choosing Bob's contacts on the page loads them in place of the mail list.
        SelectNode(FindNode(Tree(), "Inbox", kAlice));
        QCOMPARE(m_frame->CurrentView(), int(kViewMail));
        const NodeId bobContacts = FindNode(Tree(), "Contacts", kBob);
        ClickNavigationFolder(kNavContacts, bobContacts);
        QCOMPARE(m_frame->CurrentView(), int(kViewContacts));
        QCOMPARE(m_frame->State().m_hSelectedNode, bobContacts);
        QCOMPARE(m_frame->TreeModel()->NodeOf(m_frame->TreeView()->currentIndex()), bobContacts);
        QCOMPARE(m_frame->ContactView()->count(), 1);
        QCOMPARE(m_frame->ContactView()->TileTitle(0), QStringLiteral("山田太郎"));
        QCOMPARE(m_frame->NavigationPage(), int(kNavContacts));

        // A calendar folder chosen in the tree shows the calendar view, its ribbon tab and its page.
        const NodeId calendar = FindNode(Tree(), "Calendar", kAlice);
        SelectNode(calendar);
        QCOMPARE(m_frame->CurrentView(), int(kViewCalendar));
        QCOMPARE(m_frame->Ribbon()->CurrentCategory(), int(kCategoryCalendar));
        QCOMPARE(m_frame->NavigationPage(), int(kNavCalendar));
        QTreeWidgetItem* current = m_frame->NavigationFolderList(kNavCalendar)->currentItem();
        QVERIFY(current);
        QCOMPARE(NodeId(current->data(0, Qt::UserRole).toInt()), calendar);
        // Leaving the calendar for another kind leaves its ribbon tab too.
        ClickNavigationFolder(kNavNotes, FindNode(Tree(), "Notes", kAlice));
        QCOMPARE(m_frame->CurrentView(), int(kViewNotes));
        QCOMPARE(m_frame->Ribbon()->CurrentCategory(), int(kCategoryHome));
        m_frame->SelectNavigationPage(kNavMail);
    }

    void statusBarCountsTheFolderShown()
    {
        // Every calendar, contact, task and note folder of the sample: "ITEMS: n" and "Total Items: n".
        std::map<std::string, int> perAccount;
        for (const fx::FolderSummary& f : fx::SampleFolders()) {
            perAccount[AccountOf(f.key)] += f.items;
            if (f.kind == kFolderMail) continue;
            const std::string account = AccountOf(f.key);
            const NodeId node = account == "Local" ? kNoNode : FindNode(Tree(), f.name, account);
            if (node == kNoNode) continue;
            SelectNode(node);
            QVERIFY2(m_frame->StatusCountText() == QStringLiteral("ITEMS: %1").arg(f.items), f.key.c_str());
            QCOMPARE(StatusTotal(), QStringLiteral("Total Items: %1").arg(f.items));
        }
        // A mailbox node: the total of all its folders; its own list is empty.
        for (const char* account : {kAlice, kBob}) {
            NodeId mailbox = kNoNode;
            for (NodeId child : Tree().Node(Tree().Root()).children)
                if (Tree().Node(child).text == account) mailbox = child;
            SelectNode(mailbox);
            QCOMPARE(m_frame->StatusCountText(), QStringLiteral("ITEMS: 0"));
            QCOMPARE(StatusTotal(), QStringLiteral("Total Items: %1").arg(perAccount[account]));
        }
    }

    void todayAndGoToDateOnlyOnCalendarFolders()
    {
        QAction* today = m_frame->CommandAction(kCmdToday);
        QAction* goTo = m_frame->CommandAction(kCmdGoToDate);
        CCalendarView* view = m_frame->CalendarView();
        const NodeId calendar = FindNode(Tree(), "Calendar", kAlice);
        SelectNode(calendar);
        QVERIFY(today->isEnabled());
        QVERIFY(goTo->isEnabled());
        m_frame->GoToDate(QDate(2024, 3, 4));
        QCOMPARE(view->Date(), QDate(2024, 3, 4));
        m_frame->RunCommand(kCmdToday);
        QCOMPARE(view->Date(), QDate::currentDate());

        // Mail, contact, task and note folders: both are disabled and do nothing.
        m_frame->GoToDate(QDate(2024, 3, 4));
        for (const char* name : {"Inbox", "Contacts", "Tasks", "Notes"}) {
            SelectNode(FindNode(Tree(), name, kAlice));
            QVERIFY2(!today->isEnabled() && !goTo->isEnabled(), name);
            m_frame->ShowToday();
            m_frame->GoToDate(QDate(2030, 1, 1));
            QCOMPARE(view->Date(), QDate(2024, 3, 4));
            // The mode commands stay available.
            QVERIFY(m_frame->CommandAction(kCmdMonth)->isEnabled());
        }

        // "GO to Date": the picker starts at today; OK moves the planner to the date chosen.
        SelectNode(calendar);
        QDate shownInDialog;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dlg = qobject_cast<CGoToDateDlg*>(w);
                if (!dlg || !dlg->isVisible()) continue;
                shownInDialog = dlg->ChosenDate();
                dlg->DateEdit()->setDate(QDate(2024, 6, 14));
                dlg->accept();
            }
        });
        poll.start(20);
        m_frame->RunCommand(kCmdGoToDate);
        poll.stop();
        QCOMPARE(shownInDialog, QDate::currentDate());
        QCOMPARE(view->Date(), QDate(2024, 6, 14));
    }

    void modeCommandsSwitchThePlannerAndPersist()
    {
        SelectNode(FindNode(Tree(), "Calendar", kAlice));
        const int commands[] = {kCmdDay, kCmdWorkWeek, kCmdWeek, kCmdMonth};
        const int days[] = {1, 5, 7, 42};
        for (int i = 0; i < 4; ++i) {
            m_frame->RunCommand(commands[i]);
            QCOMPARE(m_frame->CalendarView()->Mode(), i);
            QCOMPARE(m_frame->CalendarView()->Planner()->DayCount(), days[i]);
            QVERIFY(m_frame->CommandAction(commands[i])->isChecked());
            QSettings config(CRegistry::FileForKey(QString::fromLatin1(kConfigKeyPath)), QSettings::IniFormat);
            QCOMPARE(config.value(QStringLiteral("CalendarView")).toString(), QString::number(i));
            QCOMPARE(AppSettings::LoadFromConfig().m_nCalendarView, i);
        }
        // A new main window starts in the stored mode.
        CMainFrame other(AppSettings::LoadFromConfig(), nullptr);
        QCOMPARE(other.CalendarView()->Mode(), int(kPlannerMonth));
    }

    void eventsLandOnTheirDayAndHour_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<int>("mode");
        for (const char* zone : {"America/New_York", "Asia/Tokyo"})
            for (int mode : {kPlannerDay, kPlannerWorkWeek, kPlannerWeek, kPlannerMonth})
                QTest::addRow("%s mode %d", zone, mode) << QString::fromLatin1(zone) << mode;
    }

    void eventsLandOnTheirDayAndHour()
    {
        QFETCH(QString, zone);
        QFETCH(int, mode);
        ScopedTz tz(zone.toLatin1().constData());
        Open(m_zoneArchive);
        SelectNode(FindNode(Tree(), "Calendar", kZone));
        m_frame->SetCalendarMode(mode);
        m_frame->GoToDate(QDate(2024, 3, 5));
        CPlannerCtrl* planner = m_frame->CalendarView()->Planner();
        const QDate first = planner->FirstDay();
        const QDate last = first.addDays(planner->DayCount() - 1);
        QVERIFY(first <= QDate(2024, 3, 5) && QDate(2024, 3, 5) <= last);

        for (const auto& [subject, expected] : ExpectedEvents(zone)) {
            std::vector<Expected> inPage;
            for (const Expected& e : expected)
                if (e.day >= first && e.day <= last) inPage.push_back(e);
            const auto placed = PlacedOf(planner, subject);
            QVERIFY2(placed.size() == inPage.size(), qPrintable(subject + QStringLiteral(": %1").arg(placed.size())));
            for (std::size_t i = 0; i < placed.size(); ++i) {
                QCOMPARE(placed[i].day, inPage[i].day);
                QCOMPARE(placed[i].item->allDay != 0, inPage[i].allDay);
                if (mode == kPlannerMonth) continue;
                QCOMPARE(placed[i].inBand, inPage[i].allDay);
                if (inPage[i].allDay) continue;
                QCOMPARE(placed[i].startMinute, inPage[i].minute);
                // Drawn in the day's column at that hour.
                const int hourTop = planner->MinuteY(inPage[i].minute / 60 * 60);
                QVERIFY(placed[i].rect.top() >= hourTop &&
                        placed[i].rect.top() <= planner->MinuteY(inPage[i].minute / 60 * 60 + 60));
            }
        }
        // Overlapping appointments stand side by side.
        if (mode != kPlannerMonth) {
            const auto a = PlacedOf(planner, QStringLiteral("Review A"));
            const auto b = PlacedOf(planner, QStringLiteral("Review B"));
            if (!a.empty() && !b.empty()) {
                QCOMPARE(a[0].columns, 2);
                QCOMPARE(b[0].columns, 2);
                QVERIFY(a[0].column != b[0].column);
                QVERIFY(a[0].rect.right() < b[0].rect.left() || b[0].rect.right() < a[0].rect.left());
            }
        }
        // The date navigator marks exactly the days with events of March.
        const std::set<QDate> marked = m_frame->CalendarBar()->MarkedDays();
        for (const auto& [subject, expected] : ExpectedEvents(zone))
            for (const Expected& e : expected)
                if (e.day.month() == 3) QVERIFY2(marked.count(e.day), qPrintable(subject + e.day.toString()));
        QVERIFY(!marked.count(QDate(2024, 3, 9)));
        QVERIFY(m_frame->CalendarBar()->Navigator()->dateTextFormat(QDate(2024, 3, 6)).fontWeight() == QFont::Bold);
    }

    void seriesInTheMonthView()
    {
        ScopedTz tz("UTC");
        Open(QStringLiteral(KORVALE_SAMPLE_OLM));
        SelectNode(FindNode(Tree(), "Calendar", kAlice));
        m_frame->SetCalendarMode(kPlannerMonth);
        CPlannerCtrl* planner = m_frame->CalendarView()->Planner();
        // The weekly meeting ends on 24 June (17 Mondays from 4 March): June's page shows 27 May to 24 June.
        m_frame->GoToDate(QDate(2024, 6, 1));
        auto sync = PlacedOf(planner, QStringLiteral("Weekly sync"));
        QCOMPARE(int(sync.size()), 5);
        QCOMPARE(sync.front().day, QDate(2024, 5, 27));
        QCOMPARE(sync.back().day, QDate(2024, 6, 24));
        QCOMPARE(sync.back().occurrence.index, 16);
        m_frame->GoToDate(QDate(2024, 8, 1));
        QVERIFY(PlacedOf(planner, QStringLiteral("Weekly sync")).empty());
        // A yearly all-day series without end, on its own day in a later year.
        m_frame->SetCalendarMode(kPlannerDay);
        m_frame->GoToDate(QDate(2026, 6, 14));
        const auto birthday = PlacedOf(planner, QStringLiteral("Carol's birthday"));
        QCOMPARE(int(birthday.size()), 1);
        QVERIFY(birthday[0].inBand);
        QCOMPARE(birthday[0].occurrence.index, 2);
        // Paging: a year of months, forwards and back.
        m_frame->SetCalendarMode(kPlannerMonth);
        m_frame->GoToDate(QDate(2024, 1, 15));
        int monthly = 0;
        for (int month = 0; month < 12; ++month) {
            for (const PlacedAppointment& a : PlacedOf(planner, QStringLiteral("Monthly report")))
                monthly += a.day.month() == planner->Date().month() ? 1 : 0;
            QTest::mouseClick(m_frame->CalendarView()->findChild<QWidget*>(QStringLiteral("NextPage")), Qt::LeftButton);
        }
        QCOMPARE(monthly, 12);  // a count of 12, one a month, each on the 31st or the month's last day
        QCOMPARE(planner->Date(), QDate(2025, 1, 15));
        QCOMPARE(m_frame->CalendarView()->Title(), QStringLiteral("January 2025"));
    }

    void doubleClickOpensTheCalendarPreview()
    {
        SelectNode(FindNode(Tree(), "Calendar", kAlice));
        m_frame->SetCalendarMode(kPlannerDay);
        m_frame->GoToDate(QDate(2024, 5, 20));
        CPlannerCtrl* planner = m_frame->CalendarView()->Planner();
        const auto conference = PlacedOf(planner, QStringLiteral("Conférence à Genève"));
        QCOMPARE(int(conference.size()), 1);
        QVERIFY(conference[0].inBand);
        DoubleClick(planner->viewport(), conference[0].rect.center());
        QVERIFY(test::WaitIdle(*m_frame));
        CCalendarPreviewDlg* dlg = m_frame->CalendarPreview();
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Conférence à Genève"));
        const QStringList labels{QStringLiteral("Subject:"), QStringLiteral("Location:"), QStringLiteral("Start Time:"),
                                 QStringLiteral("End Time:")};
        const QStringList values{QStringLiteral("Conférence à Genève"), QStringLiteral("Genève, Palais des Nations"),
                                 QStringLiteral("05/20/2024 12:00 AM"), QStringLiteral("05/22/2024 12:00 AM")};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(dlg->FieldLabel(i), labels[i]);
            QCOMPARE(dlg->FieldText(i), values[i]);
        }
        // Its attachment was extracted into the private preview folder, ready to open.
        QVERIFY(dlg->AttachmentsShown());
        QCOMPARE(dlg->AttachmentNames(), QStringList{QStringLiteral("programme.txt")});
        const auto& extracted = m_frame->State().m_arrExtractedFiles;
        QCOMPARE(extracted.size(), std::size_t(1));
        QVERIFY(
            QString::fromStdString(extracted[0]).startsWith(QString::fromStdString(PrivateRoot()) + QLatin1Char('/')));
        QFile file(QString::fromStdString(extracted[0]));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("Jour 1: ouverture\nJour 2: ateliers\n"));
        QVERIFY(!dlg->OpenAttachment(1));

        // An event without attachments opens at once, without the list.
        m_frame->GoToDate(QDate(2024, 3, 4));
        planner->ScrollToMinute(8 * 60);
        const auto sync = PlacedOf(planner, QStringLiteral("Weekly sync"));
        QCOMPARE(int(sync.size()), 1);
        DoubleClick(planner->viewport(), sync[0].rect.center());
        QVERIFY(test::WaitIdle(*m_frame));
        QCOMPARE(dlg->FieldText(2), QStringLiteral("03/04/2024 09:00 AM"));
        QVERIFY(!dlg->AttachmentsShown());
        QCOMPARE(dlg->BodyText(), QStringLiteral("Status round."));
        dlg->hide();
    }

    void previewBodiesLoadNothingFromOutside()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTemporaryDir outside;
        const QString secret = outside.filePath(QStringLiteral("secret.png"));
        QFile f(secret);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not for previews");
        f.close();
        CalendarItem item;
        item.subject = "Tracked";
        item.startTime = OleDateValue{45356.5, 0};
        item.description = QStringLiteral(
                               "<html><head><script>alert(1)</script></head><body><p>Agenda</p>"
                               "<img src=\"http://127.0.0.1:%1/t.png\"><img src=\"file://%2\"></body></html>")
                               .arg(server.serverPort())
                               .arg(secret)
                               .toStdString();
        CCalendarPreviewDlg* dlg = m_frame->CalendarPreview();
        dlg->ShowItem(item, {});
        dlg->show();
        QTest::qWait(100);
        QVERIFY(!server.waitForNewConnection(100));
        QVERIFY(dlg->Browser()->RefusedLoads() >= 2);
        QVERIFY(dlg->BodyText().contains(QStringLiteral("Agenda")));
        QVERIFY(!dlg->BodyText().contains(QStringLiteral("alert")));
        QCOMPARE(dlg->FieldText(3), QString());  // no end time: the field stays empty

        TasksItem task;
        task.name = "Tracked task";
        task.note = item.description;
        CTasksJournalPreviewDlg* taskDlg = m_frame->TaskPreview();
        taskDlg->ShowItem(task);
        taskDlg->show();
        QTest::qWait(100);
        QVERIFY(!server.waitForNewConnection(100));
        QVERIFY(taskDlg->Browser()->RefusedLoads() >= 2);
        taskDlg->hide();
        dlg->hide();
    }

    void contactTileCutRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("title");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QString>("shown");
        const QString s25 = QStringLiteral("abcdefghijklmnopqrstuvwxy");
        QTest::newRow("name of 7 is whole") << "Abcdefg" << true << false << "Abcdefg";
        QTest::newRow("name of 8 is cut to 7") << "Abcdefgh" << true << false << "Abcdefg";
        QTest::newRow("name of 9 is cut to 7") << "Abcdefghi" << true << false << "Abcdefg";
        QTest::newRow("name by code points") << "Zoë Ωmega" << true << false << "Zoë Ωme";
        QTest::newRow("name outside the basic plane")
            << QStringLiteral("😀😀😀😀😀😀😀😀") << true << false << QStringLiteral("😀😀😀😀😀😀😀");
        QTest::newRow("short name") << "山田太郎" << true << true << "山田太郎";
        QTest::newRow("detail of 25 is whole") << s25 << false << false << s25;
        QTest::newRow("detail of 26 is cut") << s25 + "z" << false << false << s25 + "..";
        QTest::newRow("detail of 27 is cut narrow") << s25 + "zz" << false << false << s25 + "..";
        QTest::newRow("detail of 27 is whole wide") << s25 + "zz" << false << true << s25 + "zz";
        QTest::newRow("detail of 28 is cut wide") << s25 + "zzz" << false << true << s25 + "zz..";
        QTest::newRow("cyrillic detail of 26")
            << QString(26, QChar(0x0436)) << false << false << QString(25, QChar(0x0436)) + "..";
    }

    void contactTileCutRules()
    {
        QFETCH(QString, text);
        QFETCH(bool, title);
        QFETCH(bool, wide);
        QFETCH(QString, shown);
        QCOMPARE(title ? CutTileTitle(text) : CutTileLine(text, wide), shown);
    }

    void contactTilesShowTheFolder()
    {
        ScopedTz tz("UTC");
        Open(QStringLiteral(KORVALE_SAMPLE_OLM));
        SelectNode(FindNode(Tree(), "Contacts", kAlice));
        CContactFormView* view = m_frame->ContactView();
        QCOMPARE(view->count(), 3);  // two contacts and a group
        auto row = [view](const char* name) {
            for (int i = 0; i < view->count(); ++i)
                if (view->Record(i)->displayName == name) return i;
            return -1;
        };
        const int carol = row("Carol Ωmega"), bob = row("Bob Новиков"), team = row("Project team");
        QVERIFY(carol >= 0 && bob >= 0 && team >= 0);
        QCOMPARE(view->TileTitle(carol), QStringLiteral("Carol Ω"));
        QVERIFY(view->TileHasPhoto(carol));
        QCOMPARE(view->TileLines(carol),
                 (QStringList{QStringLiteral("carol@example.net"), QStringLiteral("Omega Labs"),
                              QStringLiteral("Chief Scientist"), QStringLiteral("+44 1223 000000"),
                              QStringLiteral("+44 7700 900000")}));
        QCOMPARE(view->TileTitle(bob), QStringLiteral("Bob Нов"));
        QVERIFY(!view->TileHasPhoto(bob));
        QCOMPARE(view->TileTitle(team), QStringLiteral("Project"));
        QCOMPARE(view->TileLines(team), (QStringList{QString::fromLatin1(kAlice), QString::fromLatin1(kBob),
                                                     QStringLiteral("dave@example.net")}));
        QCOMPARE(ContactTileText(*view->Record(bob), false),
                 QStringLiteral("\n           Bob Нов\n                       bob@example.org\n"
                                "                       +7 495 000-00-00\n"));
        QCOMPARE(ContactTileText(*view->Record(bob), true),
                 QStringLiteral("\n        Bob Нов\n            bob@example.org\n            +7 495 000-00-00\n"));

        // A double click opens the details.
        const QRect tile = view->visualItemRect(view->item(carol));
        DoubleClick(view->viewport(), tile.center());
        CContactDetailsDlg* dlg = m_frame->ContactPreview();
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Carol Ωmega"));
        QVERIFY(dlg->HasPhoto());
        QVERIFY(dlg->BodyText().contains(QStringLiteral("Company Name : Omega Labs")));
        QVERIFY(dlg->BodyText().contains(QStringLiteral("Email Address : carol@omega.example")));
        dlg->hide();

        // Long details: cut to 25 characters, or to 27 in the wider layout of a wide view.
        Open(m_zoneArchive);
        SelectNode(FindNode(Tree(), "Contacts", kZone));
        m_frame->resize(900, 700);
        QTest::qWait(50);
        QVERIFY(!view->WideLayout());
        QCOMPARE(view->TileTitle(0), QStringLiteral("Maximil"));
        QCOMPARE(view->TileLines(0),
                 (QStringList{QStringLiteral("max@example.com"), QStringLiteral("International Business Ma.."),
                              QStringLiteral("Senior Vice President of ..")}));
        m_frame->resize(1600, 800);
        QTest::qWait(50);
        QVERIFY(view->WideLayout());
        QCOMPARE(view->TileLines(0).value(1), QStringLiteral("International Business Mach.."));
        QVERIFY(view->visualItemRect(view->item(0)).width() >= CContactFormView::TileWidth(true));
        m_frame->resize(1280, 800);
    }

    void taskGridRowsAndDueDates()
    {
        ScopedTz tz("America/Los_Angeles");
        Open(QStringLiteral(KORVALE_SAMPLE_OLM));
        SelectNode(FindNode(Tree(), "Tasks", kAlice));
        CTasksView* view = m_frame->TasksView();
        TasksListModel& model = view->Model();
        QCOMPARE(model.columnCount(), 4);
        const QStringList headers{QStringLiteral("Message Type"), QStringLiteral("Attachment"),
                                  QStringLiteral("Subject"), QStringLiteral("Due Date")};
        for (int c = 0; c < 4; ++c)
            QCOMPARE(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headers[c]);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(0, kTaskColSubject).data().toString(), QStringLiteral("Send the quarterly figures"));
        // Due dates are dates: the same day west of UTC.
        QCOMPARE(model.index(0, kTaskColDueDate).data(Qt::UserRole).toDateTime(),
                 QDateTime(QDate(2024, 3, 8), QTime(0, 0)));
        QCOMPARE(model.index(0, kTaskColDueDate).data().toString(), QStringLiteral("3/8/24"));
        QVERIFY(!model.index(0, kTaskColType).data(Qt::DecorationRole).isNull());
        QCOMPARE(view->FilterEdit(kTaskColSubject)->placeholderText(), QStringLiteral("<Search>"));

        // The "<Search>" row filters.
        QTest::keyClicks(view->FilterEdit(kTaskColSubject), QStringLiteral("PLANTS"));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, kTaskColSubject).data().toString(), QStringLiteral("Water the plants"));
        view->FilterEdit(kTaskColSubject)->clear();
        QCOMPARE(model.rowCount(), 2);

        // A click on a row opens the task.
        QTest::mouseClick(view->Grid()->viewport(), Qt::LeftButton, {},
                          view->Grid()->visualRect(model.index(0, kTaskColSubject)).center());
        CTasksJournalPreviewDlg* dlg = m_frame->TaskPreview();
        QVERIFY(dlg->isVisible());
        const QStringList values{QStringLiteral("Send the quarterly figures"), QStringLiteral("03/08/2024"),
                                 QStringLiteral("03/05/2024"), QString()};
        for (int i = 0; i < 4; ++i) QCOMPARE(dlg->FieldText(i), values[i]);
        QCOMPARE(dlg->FieldLabel(1), QStringLiteral("Due Date:"));
        QCOMPARE(dlg->BodyText(), QStringLiteral("Before the board meeting."));
        dlg->hide();

        // A task without a due date has an empty cell.
        QTreeWidget* tasks = m_frame->NavigationFolderList(kNavTasks);
        ClickNavigationFolder(kNavTasks, NodeId(tasks->topLevelItem(1)->child(0)->data(0, Qt::UserRole).toInt()));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, kTaskColSubject).data().toString(), QStringLiteral("Überprüfung ohne Termin"));
        QCOMPARE(model.index(0, kTaskColDueDate).data().toString(), QString());
        QVERIFY(!model.index(0, kTaskColDueDate).data(Qt::UserRole).toDateTime().isValid());
    }

    void notesListAndNotePreview()
    {
        SelectNode(FindNode(Tree(), "Notes", kAlice));
        CNotesListView* view = m_frame->NotesView();
        QCOMPARE(view->count(), 2);
        QCOMPARE(view->viewMode(), QListView::IconMode);
        QCOMPARE(view->iconSize(), QSize(32, 32));
        QCOMPARE(view->item(0)->text(), QStringLiteral("Wi-Fi"));
        QCOMPARE(view->item(1)->text(), QStringLiteral("Список покупок"));
        DoubleClick(view->viewport(), view->visualItemRect(view->item(1)).center());
        CNotesPreviewDlg* dlg = m_frame->NotePreview();
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Notes"));
        // Shown as the text it is, markup-like pieces included.
        QCOMPARE(dlg->BodyText(), QStringLiteral("Молоко, хлеб & сыр <свежий>"));
        QVERIFY(!dlg->ShowsRichText());
        // A note that holds an RTF document anywhere shows that document's text.
        RecoveredNotesData rtf;
        rtf.title = "RTF";
        rtf.text = "Pasted: {\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello \\b world\\b0\\par second line}";
        dlg->ShowItem(rtf);
        QVERIFY(dlg->ShowsRichText());
        QCOMPARE(dlg->BodyText().trimmed(), QStringLiteral("Pasted: Hello world\nsecond line"));
        dlg->hide();
    }

    void dayAndMonthNamesFollowTheChosenLanguage()
    {
        // The system's locale is neither: the planner follows the program's language.
        const QLocale systemLocale;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        SelectNode(FindNode(Tree(), "Calendar", kAlice));
        m_frame->SetCalendarMode(kPlannerMonth);
        m_frame->GoToDate(QDate(2024, 3, 5));
        CPlannerCtrl* planner = m_frame->CalendarView()->Planner();
        QCOMPARE(planner->DayHeader(0), QStringLiteral("Sunday"));
        QCOMPARE(m_frame->CalendarView()->Title(), QStringLiteral("March 2024"));

        m_frame->SetLanguage(kFrench);
        QCOMPARE(m_frame->Language(), int(kFrench));
        QCOMPARE(planner->DayHeader(0), QStringLiteral("lundi"));  // and the week starts on Monday
        QCOMPARE(planner->FirstDay(), QDate(2024, 2, 26));
        QCOMPARE(m_frame->CalendarView()->Title(), QStringLiteral("mars 2024"));
        QCOMPARE(m_frame->CalendarBar()->Navigator()->locale().language(), QLocale::French);
        m_frame->SetCalendarMode(kPlannerDay);
        QCOMPARE(planner->DayHeader(0), QStringLiteral("mardi 5 mars"));
        QCOMPARE(m_frame->CommandAction(kCmdWorkWeek)->text(), QStringLiteral("Semaine de travail"));
        // The new texts are translated too, in the views and the preview windows.
        QTest::qWait(20);  // the language change reaches the windows as an event
        QCOMPARE(m_frame->CalendarPreview()->FieldLabel(1), QStringLiteral("Emplacement :"));
        QCOMPARE(m_frame->TasksView()->Model().headerData(kTaskColDueDate, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Échéance"));
        QCOMPARE(m_frame->TasksView()->FilterEdit(kTaskColSubject)->placeholderText(), QStringLiteral("<Rechercher>"));

        m_frame->SetLanguage(kSpanish);
        QCOMPARE(planner->DayHeader(0), QStringLiteral("martes 5 marzo"));
        m_frame->SetLanguage(kEnglish);
        QCOMPARE(planner->DayHeader(0), QStringLiteral("Tuesday 5 March"));
        QLocale::setDefault(systemLocale);
    }

    void cleanupTestCase()
    {
        m_answers.QueueAnswer(true);
        m_frame->close();
    }
};

QTEST_MAIN(ViewsTest)
#include "test_views.moc"
