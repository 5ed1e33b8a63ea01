// bench_calendar_view: opening a calendar folder of many events in the desktop program and paging
// through a year of month views (run by hand; the desktop widgets are driven offscreen).
//
//   bench_calendar_view [EVENTS] [WORK_DIR]
//
// EVENTS defaults to 5000. The archive (written into WORK_DIR, default the system's temporary
// folder) holds one calendar with that many events through 2024: mostly single appointments, one in
// ten an all-day event, one in twenty a weekly, monthly or yearly series. Prints the time of the scan,
// of choosing the calendar folder (load, fill and first month page) and of each of twelve month pages
// (expanding the series of the page, laying it out and painting it).
#include "app/AppSettings.h"
#include "fixtures/OlmBuilder.h"
#include "preview/CalendarView.h"
#include "shell/MainFrame.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace korvale;

namespace {

constexpr const char* kAccount = "calendar@example.com";

std::string Iso(int dayOfYear, int minute)
{
    const QDateTime t = QDateTime(QDate(2024, 1, 1).addDays(dayOfYear), QTime(0, 0), Qt::UTC).addSecs(minute * 60);
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
}

void WriteArchive(const QString& path, int events)
{
    fixtures::OlmBuilder b(path.toStdString());
    b.AddMailFolder(kAccount, "Inbox");
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    const char* patterns[] = {"Weekly", "Monthly", "Yearly"};
    for (int i = 0; i < events; ++i) {
        fixtures::EventSpec e;
        e.summary = "Event " + std::to_string(i);
        e.location = "Room " + std::to_string(i % 40);
        const int day = int(next(366));
        if (i % 10 == 0) {
            e.allDay = true;
            e.startTime = Iso(day, 0);
            e.endTime = Iso(day + 1 + int(next(3)), 0);
        } else {
            const int minute = 7 * 60 + int(next(11 * 4)) * 15;
            e.startTime = Iso(day, minute);
            e.endTime = Iso(day, minute + 30 + int(next(4)) * 15);
        }
        if (i % 20 == 5) {
            fixtures::RecurrenceSpec r;
            r.type = patterns[i / 20 % 3];
            r.interval = std::to_string(1 + int(next(2)));
            r.occurrenceCount = i % 40 == 5 ? "" : std::to_string(5 + int(next(20)));
            e.recurrence = r;
        }
        b.AddEvent(kAccount, e);
    }
    b.Finish();
}

// Waits for the end of a job of `mode`.
void WaitForJob(CMainFrame& frame, int mode)
{
    QEventLoop loop;
    QObject::connect(&frame, &CMainFrame::jobFinished, &loop, [&loop, mode](int m) {
        if (m == mode) loop.quit();
    });
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
}

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as it is measured
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int events = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const QString dir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    const QString path = dir + QStringLiteral("/bench_calendar_%1.olm").arg(events);
    WriteArchive(path, events);

    AppSettings settings;
    settings.m_nCalendarView = kPlannerMonth;
    CMainFrame frame(settings, nullptr);
    frame.resize(1400, 900);
    frame.show();
    // Message boxes (the scan's notice) are answered at once.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("korvale::CStartStopDlg") && w->isVisible())
                QMetaObject::invokeMethod(w, "accept", Qt::QueuedConnection);
    });
    answer.start(50);

    QElapsedTimer t;
    t.start();
    frame.OpenOlmFile(path);
    WaitForJob(frame, 1);
    std::printf("scan of %d events: %.1f ms\n", events, Ms(t));

    NodeId calendar = kNoNode;
    const FolderTree& tree = frame.State().m_tree;
    for (NodeId id : tree.PreOrder())
        if (tree.Node(id).kind == kFolderCalendar) calendar = id;
    if (calendar == kNoNode) {
        std::fprintf(stderr, "no calendar folder found\n");
        return 1;
    }
    // Let the scan's own follow-up (the first folder's load) finish first.
    while (frame.IsJobRunning()) QApplication::processEvents(QEventLoop::AllEvents, 50);
    frame.GoToDate(QDate(2024, 1, 1));
    t.restart();
    frame.ChooseNavigationFolder(calendar);
    WaitForJob(frame, 4);
    CPlannerCtrl* planner = frame.CalendarView()->Planner();
    planner->viewport()->repaint();
    std::printf("open the calendar folder (load, fill, first month page): %.1f ms, %zu records\n", Ms(t),
                planner->Items().size());

    frame.GoToDate(QDate(2024, 1, 1));
    std::vector<double> pages;
    std::size_t shown = 0;
    for (int month = 0; month < 12; ++month) {
        t.restart();
        if (month > 0) planner->Step(1);
        planner->viewport()->repaint();
        pages.push_back(Ms(t));
        shown += planner->Placed().size();
    }
    std::sort(pages.begin(), pages.end());
    double total = 0;
    for (double p : pages) total += p;
    std::printf("12 month pages: total %.1f ms, median %.1f ms, slowest %.1f ms (%zu occurrences placed)\n", total,
                pages[pages.size() / 2], pages.back(), shown);
    QFile::remove(path);
    answer.stop();
    frame.hide();
    std::_Exit(0);  // the main window asks before it closes; the benchmark is done
}
