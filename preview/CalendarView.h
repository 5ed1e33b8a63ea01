// CCalendarView: the planner of a calendar folder with its page title and paging buttons; the "GO to
// Date" dialog; and CCalendarBar, the navigation page with the date navigator and the calendar folders.
#pragma once

#include "preview/PlannerCtrl.h"

#include <QDialog>
#include <QWidget>
#include <set>

class QCalendarWidget;
class QDateEdit;
class QLabel;
class QMenu;
class QToolButton;
class QTreeWidget;

namespace korvale {

// The locale of a user-interface language (day and month names of the planner and the navigator).
QLocale LanguageLocale(int language);

class CCalendarView : public QWidget {
    Q_OBJECT
public:
    explicit CCalendarView(QWidget* parent = nullptr);

    // The events of the folder shown (kept by the caller while shown).
    void SetItems(std::vector<const CalendarItem*> items);
    void Clear();
    void SetMode(int mode);
    int Mode() const { return m_planner->Mode(); }
    void GoToDate(QDate date);
    void GoToToday();
    QDate Date() const { return m_planner->Date(); }
    void SetLocale(const QLocale& locale);
    // Actions offered by a right click on the planner (the calendar commands).
    void SetContextActions(const QList<QAction*>& actions);
    void Retranslate();

    CPlannerCtrl* Planner() const { return m_planner; }
    QString Title() const;

signals:
    void itemActivated(const korvale::CalendarItem* item);
    void dateChanged(QDate date);

private:
    void UpdateTitle();

    CPlannerCtrl* m_planner = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QList<QAction*> m_contextActions;
};

// "GO to Date": a date picker preset to today.
class CGoToDateDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGoToDateDlg(QWidget* parent = nullptr);
    QDate ChosenDate() const;
    QDateEdit* DateEdit() const { return m_date; }

private:
    QDateEdit* m_date = nullptr;
};

// The days of [first, last] on which one of `items` has an occurrence.
std::set<QDate> DaysWithEvents(const std::vector<const CalendarItem*>& items, QDate first, QDate last);

// The "Calendar" navigation page: the date navigator, which marks the days that have events of the
// folder shown, above the list of calendar folders.
class CCalendarBar : public QWidget {
    Q_OBJECT
public:
    explicit CCalendarBar(QWidget* parent = nullptr);

    QCalendarWidget* Navigator() const { return m_navigator; }
    QTreeWidget* FolderList() const { return m_folders; }
    // The events whose days are marked (kept by the caller while shown).
    void SetItems(std::vector<const CalendarItem*> items);
    void SetLocale(const QLocale& locale);
    // Days marked bold in the month the navigator shows.
    std::set<QDate> MarkedDays() const { return m_marked; }

signals:
    void dateChosen(QDate date);

private:
    void MarkDays();

    QCalendarWidget* m_navigator = nullptr;
    QTreeWidget* m_folders = nullptr;
    std::vector<const CalendarItem*> m_items;
    std::set<QDate> m_marked;
};

}  // namespace korvale
