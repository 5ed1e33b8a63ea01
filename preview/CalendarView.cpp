// Calendar view, "GO to Date" and the calendar navigation page.
#include "preview/CalendarView.h"

#include <QCalendarWidget>
#include <cmath>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTextCharFormat>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvale {

QLocale LanguageLocale(int language)
{
    switch (language) {
        case 1: return QLocale(QLocale::French, QLocale::France);
        case 2: return QLocale(QLocale::German, QLocale::Germany);
        case 3: return QLocale(QLocale::Italian, QLocale::Italy);
        case 4: return QLocale(QLocale::Spanish, QLocale::Spain);
        default: return QLocale(QLocale::English, QLocale::UnitedStates);
    }
}

CCalendarView::CCalendarView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CCalendarView"));
    m_planner = new CPlannerCtrl(this);
    m_planner->setContextMenuPolicy(Qt::CustomContextMenu);
    m_previous = new QToolButton(this);
    m_previous->setObjectName(QStringLiteral("PreviousPage"));
    m_previous->setArrowType(Qt::LeftArrow);
    m_previous->setAutoRaise(true);
    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("NextPage"));
    m_next->setArrowType(Qt::RightArrow);
    m_next->setAutoRaise(true);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("CalendarTitle"));
    QFont f = m_title->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    m_title->setFont(f);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(m_previous);
    bar->addWidget(m_next);
    bar->addWidget(m_title, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_planner, 1);

    connect(m_previous, &QToolButton::clicked, this, [this] { m_planner->Step(-1); });
    connect(m_next, &QToolButton::clicked, this, [this] { m_planner->Step(1); });
    connect(m_planner, &CPlannerCtrl::dateChanged, this, [this](QDate d) {
        UpdateTitle();
        emit dateChanged(d);
    });
    connect(m_planner, &CPlannerCtrl::appointmentActivated, this, &CCalendarView::itemActivated);
    connect(m_planner, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (m_contextActions.isEmpty()) return;
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("CalendarMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addActions(m_contextActions);
        menu->popup(m_planner->mapToGlobal(pos));
    });
    Retranslate();
    UpdateTitle();
}

void CCalendarView::SetItems(std::vector<const CalendarItem*> items) { m_planner->SetItems(std::move(items)); }

void CCalendarView::Clear() { m_planner->Clear(); }

void CCalendarView::SetMode(int mode)
{
    m_planner->SetMode(mode);
    UpdateTitle();
}

void CCalendarView::GoToDate(QDate date)
{
    m_planner->SetDate(date);
    UpdateTitle();
}

void CCalendarView::GoToToday() { GoToDate(QDate::currentDate()); }

void CCalendarView::SetLocale(const QLocale& locale)
{
    m_planner->SetLocale(locale);
    UpdateTitle();
}

void CCalendarView::SetContextActions(const QList<QAction*>& actions) { m_contextActions = actions; }

void CCalendarView::Retranslate()
{
    m_previous->setToolTip(tr("Previous"));
    m_next->setToolTip(tr("Next"));
}

QString CCalendarView::Title() const { return m_title->text(); }

void CCalendarView::UpdateTitle() { m_title->setText(m_planner->RangeTitle()); }

CGoToDateDlg::CGoToDateDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CGoToDateDlg"));
    setWindowTitle(tr("GO to Date"));
    auto* label = new QLabel(tr("Date :"), this);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(30);
    f.setBold(true);
    label->setFont(f);
    m_date = new QDateEdit(QDate::currentDate(), this);
    m_date->setObjectName(QStringLiteral("GoToDate"));
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_date, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

QDate CGoToDateDlg::ChosenDate() const { return m_date->date(); }

std::set<QDate> DaysWithEvents(const std::vector<const CalendarItem*>& items, QDate first, QDate last)
{
    std::set<QDate> days;
    const OleDateValue from = QDateToOleDate(first);
    const OleDateValue to = QDateToOleDate(last.addDays(1));
    for (const CalendarItem* item : items) {
        for (const EventOccurrence& o : ListOccurrences(*item, from, to)) {
            QDate d = std::max(OleDateToQDate(o.start), first);
            // Up to the day it ends on; an end at midnight does not reach into that day.
            QDate end = OleDateToQDate(o.end);
            if (o.end.value > o.start.value && std::fmod(o.end.value, 1.0) == 0.0) end = end.addDays(-1);
            for (end = std::min(std::max(end, d), last); d <= end; d = d.addDays(1)) days.insert(d);
        }
    }
    return days;
}

CCalendarBar::CCalendarBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CCalendarBar"));
    m_navigator = new QCalendarWidget(this);
    m_navigator->setObjectName(QStringLiteral("DateNavigator"));
    m_navigator->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_navigator->setGridVisible(false);
    m_folders = new QTreeWidget(this);
    m_folders->setObjectName(QStringLiteral("CCalendarListBar"));
    m_folders->setHeaderHidden(true);
    m_folders->setRootIsDecorated(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);
    layout->addWidget(m_folders, 1);
    connect(m_navigator, &QCalendarWidget::currentPageChanged, this, [this] { MarkDays(); });
    connect(m_navigator, &QCalendarWidget::clicked, this, &CCalendarBar::dateChosen);
    SetLocale(LanguageLocale(0));
}

void CCalendarBar::SetItems(std::vector<const CalendarItem*> items)
{
    m_items = std::move(items);
    MarkDays();
}

void CCalendarBar::SetLocale(const QLocale& locale)
{
    m_navigator->setLocale(locale);
    m_navigator->setFirstDayOfWeek(locale.firstDayOfWeek());
}

void CCalendarBar::MarkDays()
{
    for (const QDate& d : m_marked) m_navigator->setDateTextFormat(d, QTextCharFormat());
    m_marked.clear();
    const QDate first(m_navigator->yearShown(), m_navigator->monthShown(), 1);
    // The navigator also shows days of the months around the one it names.
    m_marked = DaysWithEvents(m_items, first.addDays(-7), first.addMonths(1).addDays(13));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(0x1f, 0x4e, 0x79));
    for (const QDate& d : m_marked) m_navigator->setDateTextFormat(d, bold);
}

}  // namespace korvale
