// CPlannerCtrl: the calendar planner of the calendar view. Day, work-week, week and month modes over
// the events of one folder; recurring events show each occurrence in the visible days, all-day events
// lie in a band above the hours, overlapping appointments stand side by side.
#pragma once

#include "items/ItemRecords.h"
#include "items/Occurrences.h"

#include <QAbstractScrollArea>
#include <QDate>
#include <QLocale>
#include <vector>

namespace korvale {

// The modes, numbered as the "CalendarView" setting stores them.
enum PlannerMode : int { kPlannerDay = 0, kPlannerWorkWeek = 1, kPlannerWeek = 2, kPlannerMonth = 3 };

// A local date and minute of day of an automation date (no zone conversion).
QDate OleDateToQDate(OleDateValue date);
OleDateValue QDateToOleDate(QDate date);

// One occurrence (or the part of it on one day) as the planner draws it.
struct PlacedAppointment {
    const CalendarItem* item = nullptr;
    EventOccurrence occurrence;  // local times
    QDate day;                   // the day it is drawn on (first visible day for the band)
    int dayCount = 1;            // visible days a band bar covers
    int startMinute = 0;         // hours grid: minutes after midnight of `day` where it starts
    int endMinute = 0;           //             and ends (at most 1440)
    bool inBand = false;         // all-day band (day and week modes)
    int column = 0;              // side by side: its column among `columns`
    int columns = 1;
    int bandRow = 0;
    QRect rect;  // viewport coordinates; empty when scrolled out of sight
};

class CPlannerCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CPlannerCtrl(QWidget* parent = nullptr);

    // The events to show (kept by the caller while shown); the view is emptied by Clear().
    void SetItems(std::vector<const CalendarItem*> items);
    void Clear();
    const std::vector<const CalendarItem*>& Items() const { return m_items; }

    void SetMode(int mode);
    int Mode() const { return m_nMode; }
    // Shows the page holding `date` and makes it the selected day.
    void SetDate(QDate date);
    QDate Date() const { return m_date; }
    // Previous (-1) or next (+1) page: a day, a week or a month.
    void Step(int direction);
    // Day and month names, the first day of the week and time texts follow this locale.
    void SetLocale(const QLocale& locale);

    QDate FirstDay() const { return m_firstDay; }
    int DayCount() const { return m_nDayCount; }
    // Header text of visible day `index` (month mode: of weekday column `index`).
    QString DayHeader(int index) const;
    // "4 – 8 March 2024" style title of the visible page.
    QString RangeTitle() const;
    const std::vector<PlacedAppointment>& Placed() const { return m_placed; }
    // Vertical position (viewport) of a minute of the day in the hours grid.
    int MinuteY(int minute) const;
    // First minute shown at the top of the hours grid.
    void ScrollToMinute(int minute);

signals:
    void appointmentActivated(const korvale::CalendarItem* item);
    void dateChanged(QDate date);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void ComputePage();  // first day and day count of the page holding m_date
    void Expand();       // occurrences of the page
    void Arrange();      // rectangles
    void UpdateScrollBar();
    int HeaderHeight() const;
    int BandHeight() const;
    int HourHeight() const;
    int TimeColumnWidth() const;
    int GridTop() const { return HeaderHeight() + BandHeight(); }
    int PlacedAt(const QPoint& pos) const;
    void PaintHours(QPainter& p);
    void PaintMonth(QPainter& p);
    void PaintAppointment(QPainter& p, const PlacedAppointment& a, bool showTime);
    QString TimeText(int minute) const;

    std::vector<const CalendarItem*> m_items;
    std::vector<PlacedAppointment> m_placed;
    int m_nMode = kPlannerDay;
    QDate m_date;
    QDate m_firstDay;
    int m_nDayCount = 1;
    int m_nBandRows = 0;
    int m_nSelected = -1;
    QLocale m_locale;
};

}  // namespace korvale
