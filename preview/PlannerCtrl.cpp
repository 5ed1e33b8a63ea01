// Planner: pages of days (day, work week, week) with an all-day band and an hours grid, or a month of
// six weeks. Each page expands the events' series for its own days only.
#include "preview/PlannerCtrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace korvale {

namespace {

constexpr int kMinutesPerDay = 1440;
constexpr int kMonthWeeks = 6;
constexpr int kMinPieceMinutes = 30;  // the shortest height an appointment is drawn with

int MinuteOfDay(OleDateValue date)
{
    const auto parts = OleDateToParts(date);
    return parts ? parts->hour * 60 + parts->minute : 0;
}

// A small paper clip in the top right corner of `r`: two nested loops of wire.
void PaintPaperClip(QPainter& p, const QRect& r, const QColor& colour)
{
    const qreal h = std::min<qreal>(r.height() - 4, 14);
    if (h < 8) return;
    const qreal w = h * 0.5;
    const QPointF o(r.right() - w - 4, r.top() + 2);
    QPainterPath path;
    path.moveTo(o + QPointF(w * 0.7, h * 0.3));  // inner wire, going down
    path.lineTo(o + QPointF(w * 0.7, h * 0.75));
    path.arcTo(QRectF(o + QPointF(w * 0.3, h * 0.6), QSizeF(w * 0.4, h * 0.3)), 0, -180);  // inner bottom
    path.lineTo(o + QPointF(w * 0.3, h * 0.15));
    path.arcTo(QRectF(o + QPointF(w * 0.3, 0), QSizeF(w * 0.7, h * 0.3)), 180, -180);  // top
    path.lineTo(o + QPointF(w, h * 0.8));
    path.arcTo(QRectF(o + QPointF(0, h * 0.6), QSizeF(w, h * 0.4)), 0, -180);  // outer bottom
    path.lineTo(o + QPointF(0, h * 0.35));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

}  // namespace

QDate OleDateToQDate(OleDateValue date)
{
    const auto parts = OleDateToParts(date);
    return parts ? QDate(parts->year, parts->month, parts->day) : QDate();
}

OleDateValue QDateToOleDate(QDate date)
{
    if (!date.isValid()) return OleDateValue::Invalid();
    return CalendarDayStart(DayNumberFromCivil(date.year(), date.month(), date.day()));
}

CPlannerCtrl::CPlannerCtrl(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("CPlannerCtrl"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    m_locale = QLocale(QLocale::English, QLocale::UnitedStates);
    m_date = QDate::currentDate();
    ComputePage();
    Expand();
    ScrollToMinute(7 * 60);
}

void CPlannerCtrl::SetItems(std::vector<const CalendarItem*> items)
{
    m_items = std::move(items);
    m_nSelected = -1;
    Expand();
}

void CPlannerCtrl::Clear() { SetItems({}); }

void CPlannerCtrl::SetMode(int mode)
{
    mode = std::clamp(mode, int(kPlannerDay), int(kPlannerMonth));
    if (mode == m_nMode) return;
    m_nMode = mode;
    ComputePage();
    Expand();
}

void CPlannerCtrl::SetDate(QDate date)
{
    if (!date.isValid()) return;
    const bool changed = date != m_date;
    m_date = date;
    ComputePage();
    Expand();
    if (changed) emit dateChanged(m_date);
}

void CPlannerCtrl::Step(int direction)
{
    switch (m_nMode) {
        case kPlannerDay: SetDate(m_date.addDays(direction)); break;
        case kPlannerMonth: SetDate(m_date.addMonths(direction)); break;
        default: SetDate(m_date.addDays(7 * direction)); break;
    }
}

void CPlannerCtrl::SetLocale(const QLocale& locale)
{
    m_locale = locale;
    ComputePage();
    Expand();
}

void CPlannerCtrl::ComputePage()
{
    switch (m_nMode) {
        case kPlannerDay:
            m_firstDay = m_date;
            m_nDayCount = 1;
            break;
        case kPlannerWorkWeek:
            m_firstDay = m_date.addDays(1 - m_date.dayOfWeek());  // Monday to Friday
            m_nDayCount = 5;
            break;
        case kPlannerWeek:
            m_firstDay = m_date.addDays(-((m_date.dayOfWeek() - int(m_locale.firstDayOfWeek()) + 7) % 7));
            m_nDayCount = 7;
            break;
        default: {
            const QDate first(m_date.year(), m_date.month(), 1);
            m_firstDay = first.addDays(-((first.dayOfWeek() - int(m_locale.firstDayOfWeek()) + 7) % 7));
            m_nDayCount = 7 * kMonthWeeks;
            break;
        }
    }
}

void CPlannerCtrl::Expand()
{
    m_placed.clear();
    const QDate lastDay = m_firstDay.addDays(m_nDayCount - 1);
    const OleDateValue from = QDateToOleDate(m_firstDay);
    const OleDateValue to = QDateToOleDate(lastDay.addDays(1));
    const bool month = m_nMode == kPlannerMonth;
    for (const CalendarItem* item : m_items) {
        for (const EventOccurrence& o : ListOccurrences(*item, from, to)) {
            const QDate startDay = OleDateToQDate(o.start);
            QDate endDay = OleDateToQDate(o.end);
            const int startMinute = MinuteOfDay(o.start);
            int endMinute = MinuteOfDay(o.end);
            if (!startDay.isValid()) continue;
            if (!endDay.isValid() || o.end.value <= o.start.value) {
                endDay = startDay;
                endMinute = startMinute;
            }
            // An occurrence that ends at midnight does not reach into that day.
            const QDate lastCovered = endMinute == 0 && endDay > startDay ? endDay.addDays(-1) : endDay;
            const bool band = item->allDay != 0 || o.end.value - o.start.value >= 1.0;
            PlacedAppointment a;
            a.item = item;
            a.occurrence = o;
            a.inBand = band;
            if (band && !month) {
                a.day = std::max(startDay, m_firstDay);
                a.dayCount = int(a.day.daysTo(std::min(lastCovered, lastDay))) + 1;
                a.startMinute = 0;
                a.endMinute = kMinutesPerDay;
                m_placed.push_back(a);
                continue;
            }
            for (QDate d = std::max(startDay, m_firstDay); d <= std::min(lastCovered, lastDay); d = d.addDays(1)) {
                a.day = d;
                a.startMinute = d == startDay ? startMinute : 0;
                a.endMinute = d == endDay ? endMinute : kMinutesPerDay;
                if (d == startDay && endDay == startDay && o.end.value <= o.start.value) a.endMinute = a.startMinute;
                m_placed.push_back(a);
            }
        }
    }
    std::stable_sort(m_placed.begin(), m_placed.end(), [](const PlacedAppointment& x, const PlacedAppointment& y) {
        if (x.day != y.day) return x.day < y.day;
        if (x.inBand != y.inBand) return x.inBand;
        if (x.startMinute != y.startMinute) return x.startMinute < y.startMinute;
        return x.endMinute > y.endMinute;
    });

    // Band rows: each bar takes the first row free over all of its days.
    m_nBandRows = 0;
    std::vector<QDate> rowFreeFrom;
    for (PlacedAppointment& a : m_placed) {
        if (!a.inBand || month) continue;
        std::size_t row = 0;
        while (row < rowFreeFrom.size() && rowFreeFrom[row] > a.day) ++row;
        if (row == rowFreeFrom.size()) rowFreeFrom.push_back(QDate());
        rowFreeFrom[row] = a.day.addDays(a.dayCount);
        a.bandRow = int(row);
        m_nBandRows = std::max(m_nBandRows, int(row) + 1);
    }

    // Side by side: timed pieces of a day that overlap (as drawn) share the day's width.
    if (!month) {
        std::size_t i = 0;
        while (i < m_placed.size()) {
            if (m_placed[i].inBand) {
                ++i;
                continue;
            }
            const QDate day = m_placed[i].day;
            std::size_t clusterStart = i;
            int clusterEnd = -1;
            std::vector<int> columnEnds;
            auto closeCluster = [&](std::size_t end) {
                for (std::size_t k = clusterStart; k < end; ++k)
                    if (!m_placed[k].inBand) m_placed[k].columns = int(columnEnds.size());
            };
            for (; i < m_placed.size() && m_placed[i].day == day; ++i) {
                PlacedAppointment& a = m_placed[i];
                if (a.inBand) continue;
                const int drawnEnd = std::max(a.endMinute, a.startMinute + kMinPieceMinutes);
                if (a.startMinute >= clusterEnd) {
                    closeCluster(i);
                    clusterStart = i;
                    columnEnds.clear();
                    clusterEnd = -1;
                }
                std::size_t c = 0;
                while (c < columnEnds.size() && columnEnds[c] > a.startMinute) ++c;
                if (c == columnEnds.size()) columnEnds.push_back(0);
                columnEnds[c] = drawnEnd;
                a.column = int(c);
                clusterEnd = std::max(clusterEnd, drawnEnd);
            }
            closeCluster(i);
        }
    }
    UpdateScrollBar();
    Arrange();
}

int CPlannerCtrl::HeaderHeight() const { return fontMetrics().height() + 10; }

int CPlannerCtrl::BandHeight() const
{
    if (m_nMode == kPlannerMonth) return 0;
    return std::max(1, m_nBandRows) * (fontMetrics().height() + 4) + 6;
}

int CPlannerCtrl::HourHeight() const { return 2 * (fontMetrics().height() + 8); }

int CPlannerCtrl::TimeColumnWidth() const { return fontMetrics().horizontalAdvance(TimeText(23 * 60 + 30)) + 14; }

int CPlannerCtrl::MinuteY(int minute) const
{
    return GridTop() + minute * HourHeight() / 60 - verticalScrollBar()->value();
}

void CPlannerCtrl::ScrollToMinute(int minute)
{
    UpdateScrollBar();
    verticalScrollBar()->setValue(minute * HourHeight() / 60);
}

QString CPlannerCtrl::TimeText(int minute) const
{
    return m_locale.toString(QTime(minute / 60 % 24, minute % 60), QLocale::ShortFormat);
}

void CPlannerCtrl::UpdateScrollBar()
{
    QScrollBar* bar = verticalScrollBar();
    if (m_nMode == kPlannerMonth) {
        bar->setRange(0, 0);
        return;
    }
    const int visible = viewport()->height() - GridTop();
    bar->setRange(0, std::max(0, 24 * HourHeight() - visible));
    bar->setPageStep(std::max(1, visible));
    bar->setSingleStep(HourHeight() / 2);
}

void CPlannerCtrl::Arrange()
{
    const int width = viewport()->width();
    const int height = viewport()->height();
    const QFontMetrics fm = fontMetrics();
    if (m_nMode == kPlannerMonth) {
        const int cellW = width / 7;
        const int cellH = std::max(1, (height - HeaderHeight()) / kMonthWeeks);
        const int lineH = fm.height() + 3;
        int lineInCell = 0;
        QDate cellDay;
        for (PlacedAppointment& a : m_placed) {
            if (a.day != cellDay) {
                cellDay = a.day;
                lineInCell = 0;
            }
            const int index = int(m_firstDay.daysTo(a.day));
            const QRect cell(index % 7 * cellW, HeaderHeight() + index / 7 * cellH, cellW, cellH);
            const int top = cell.top() + fm.height() + 4 + lineInCell * lineH;
            ++lineInCell;
            // Lines that do not fit stay unplaced; the cell shows how many more there are.
            a.rect = top + lineH <= cell.bottom() ? QRect(cell.left() + 2, top, cell.width() - 5, lineH - 1) : QRect();
        }
        viewport()->update();
        return;
    }
    const int timeW = TimeColumnWidth();
    const int colW = std::max(1, (width - timeW) / std::max(1, m_nDayCount));
    const int rowH = fm.height() + 4;
    for (PlacedAppointment& a : m_placed) {
        const int index = int(m_firstDay.daysTo(a.day));
        const int x = timeW + index * colW;
        if (a.inBand) {
            a.rect = QRect(x + 2, HeaderHeight() + 3 + a.bandRow * rowH, a.dayCount * colW - 5, rowH - 2);
            continue;
        }
        const int top = MinuteY(a.startMinute);
        const int bottom = MinuteY(std::max(a.endMinute, a.startMinute + kMinPieceMinutes));
        const int pieceW = colW / std::max(1, a.columns);
        a.rect = QRect(x + 2 + a.column * pieceW, top + 1, std::max(4, pieceW - 5), std::max(4, bottom - top - 2));
    }
    viewport()->update();
}

QString CPlannerCtrl::DayHeader(int index) const
{
    if (m_nMode == kPlannerMonth) {
        const int dow = (int(m_locale.firstDayOfWeek()) - 1 + index) % 7 + 1;
        return m_locale.dayName(dow, QLocale::LongFormat);
    }
    const QDate d = m_firstDay.addDays(index);
    if (m_nMode == kPlannerDay) return m_locale.toString(d, QStringLiteral("dddd d MMMM"));
    return m_locale.toString(d, QStringLiteral("ddd d"));
}

QString CPlannerCtrl::RangeTitle() const
{
    if (m_nMode == kPlannerMonth)
        return m_locale.standaloneMonthName(m_date.month(), QLocale::LongFormat) + QLatin1Char(' ') +
               QString::number(m_date.year());
    if (m_nDayCount == 1) return m_locale.toString(m_firstDay, QLocale::LongFormat);
    const QDate last = m_firstDay.addDays(m_nDayCount - 1);
    const QString format = last.month() == m_firstDay.month() ? QStringLiteral("d") : QStringLiteral("d MMMM");
    return m_locale.toString(m_firstDay, format) + QStringLiteral(" – ") +
           m_locale.toString(last, QStringLiteral("d MMMM yyyy"));
}

void CPlannerCtrl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBar();
    Arrange();
}

void CPlannerCtrl::scrollContentsBy(int, int) { Arrange(); }

int CPlannerCtrl::PlacedAt(const QPoint& pos) const
{
    for (int i = int(m_placed.size()) - 1; i >= 0; --i) {
        const PlacedAppointment& a = m_placed[std::size_t(i)];
        if (!a.rect.contains(pos)) continue;
        // Timed pieces scrolled under the band or the header are not there to be hit.
        if (m_nMode != kPlannerMonth && !a.inBand && pos.y() < GridTop()) continue;
        return i;
    }
    return -1;
}

void CPlannerCtrl::mousePressEvent(QMouseEvent* event)
{
    m_nSelected = PlacedAt(event->pos());
    viewport()->update();
    QAbstractScrollArea::mousePressEvent(event);
}

void CPlannerCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int hit = PlacedAt(event->pos());
    if (hit >= 0) {
        m_nSelected = hit;
        emit appointmentActivated(m_placed[std::size_t(hit)].item);
        return;
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

bool CPlannerCtrl::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        UpdateScrollBar();
        Arrange();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CPlannerCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().base());
    if (m_nMode == kPlannerMonth)
        PaintMonth(p);
    else
        PaintHours(p);
}

void CPlannerCtrl::PaintAppointment(QPainter& p, const PlacedAppointment& a, bool showTime)
{
    if (a.rect.isEmpty()) return;
    const bool selected = m_nSelected >= 0 && m_placed[std::size_t(m_nSelected)].item == a.item &&
                          m_placed[std::size_t(m_nSelected)].occurrence.index == a.occurrence.index;
    const QColor border(0x5b, 0x9b, 0xd5);
    const QColor fill = a.inBand ? QColor(0xdd, 0xea, 0xf7) : QColor(0xc7, 0xdc, 0xf5);
    p.save();
    p.setPen(selected ? QPen(palette().highlight().color(), 2) : QPen(border));
    p.setBrush(fill);
    p.drawRect(a.rect.adjusted(0, 0, -1, -1));
    p.fillRect(QRect(a.rect.left(), a.rect.top(), 4, a.rect.height()), border);
    QString text = QString::fromStdString(a.item->subject);
    if (!a.item->location.empty() && m_nMode != kPlannerMonth)
        text += QStringLiteral(" (") + QString::fromStdString(a.item->location) + QLatin1Char(')');
    if (showTime) text = TimeText(a.startMinute) + QLatin1Char(' ') + text;
    const bool clip = !a.item->attachmentNames.empty();
    QRect textRect = a.rect.adjusted(7, 1, clip ? -16 : -3, -1);
    p.setPen(QColor(0x20, 0x20, 0x20));
    const int flags =
        Qt::AlignLeft | Qt::AlignTop | (a.rect.height() > 2 * fontMetrics().height() ? Qt::TextWordWrap : 0);
    if (flags & Qt::TextWordWrap)
        p.drawText(textRect, flags, text);
    else
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    if (clip) PaintPaperClip(p, a.rect, QColor(0x40, 0x40, 0x40));
    p.restore();
}

void CPlannerCtrl::PaintHours(QPainter& p)
{
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int timeW = TimeColumnWidth();
    const int colW = std::max(1, (width - timeW) / std::max(1, m_nDayCount));
    const QColor grid = palette().mid().color();
    const QDate today = QDate::currentDate();

    // The hours grid, under the header and the band.
    p.save();
    p.setClipRect(QRect(0, GridTop(), width, height - GridTop()));
    for (int d = 0; d < m_nDayCount; ++d) {
        const QDate day = m_firstDay.addDays(d);
        if (day.dayOfWeek() <= 5)  // working hours 8:00 to 17:00 on working days
            p.fillRect(QRect(timeW + d * colW, MinuteY(8 * 60), colW, MinuteY(17 * 60) - MinuteY(8 * 60)),
                       QColor(0xff, 0xfb, 0xe6));
    }
    for (int h = 0; h < 24; ++h) {
        const int y = MinuteY(h * 60);
        p.setPen(grid);
        p.drawLine(0, y, width, y);
        p.setPen(QPen(grid.lighter(130), 1, Qt::DotLine));
        p.drawLine(timeW, y + HourHeight() / 2, width, y + HourHeight() / 2);
        p.setPen(palette().text().color());
        p.drawText(QRect(2, y + 2, timeW - 8, fontMetrics().height()), Qt::AlignRight | Qt::AlignTop, TimeText(h * 60));
    }
    p.setPen(grid);
    for (int d = 0; d <= m_nDayCount; ++d) p.drawLine(timeW + d * colW, GridTop(), timeW + d * colW, height);
    for (const PlacedAppointment& a : m_placed)
        if (!a.inBand) PaintAppointment(p, a, false);
    p.restore();

    // Header with the day names, and the all-day band.
    p.fillRect(QRect(0, 0, width, HeaderHeight()), palette().window());
    p.fillRect(QRect(0, HeaderHeight(), width, BandHeight()), palette().alternateBase());
    for (int d = 0; d < m_nDayCount; ++d) {
        const QRect cell(timeW + d * colW, 0, colW, HeaderHeight());
        if (m_firstDay.addDays(d) == today) p.fillRect(cell, QColor(0xf8, 0xd9, 0x8b));
        p.setPen(grid);
        p.drawLine(cell.topLeft(), QPoint(cell.left(), GridTop()));
        p.setPen(palette().windowText().color());
        p.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignCenter,
                   fontMetrics().elidedText(DayHeader(d), Qt::ElideRight, cell.width() - 8));
    }
    p.setPen(grid);
    p.drawLine(0, HeaderHeight(), width, HeaderHeight());
    p.drawLine(0, GridTop() - 1, width, GridTop() - 1);
    for (const PlacedAppointment& a : m_placed)
        if (a.inBand) PaintAppointment(p, a, false);
}

void CPlannerCtrl::PaintMonth(QPainter& p)
{
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int cellW = width / 7;
    const int cellH = std::max(1, (height - HeaderHeight()) / kMonthWeeks);
    const QColor grid = palette().mid().color();
    const QDate today = QDate::currentDate();
    p.fillRect(QRect(0, 0, width, HeaderHeight()), palette().window());
    for (int c = 0; c < 7; ++c) {
        p.setPen(palette().windowText().color());
        p.drawText(QRect(c * cellW, 0, cellW, HeaderHeight()), Qt::AlignCenter,
                   fontMetrics().elidedText(DayHeader(c), Qt::ElideRight, cellW - 4));
    }
    std::vector<int> hidden(std::size_t(m_nDayCount), 0);
    for (const PlacedAppointment& a : m_placed)
        if (a.rect.isEmpty()) ++hidden[std::size_t(m_firstDay.daysTo(a.day))];
    for (int i = 0; i < m_nDayCount; ++i) {
        const QDate day = m_firstDay.addDays(i);
        const QRect cell(i % 7 * cellW, HeaderHeight() + i / 7 * cellH, cellW, cellH);
        if (day.month() != m_date.month()) p.fillRect(cell, palette().alternateBase());
        if (day == m_date) p.fillRect(cell, palette().highlight().color().lighter(185));
        p.setPen(grid);
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        QFont f = font();
        f.setBold(day == today);
        p.setFont(f);
        p.setPen(palette().text().color());
        const QString number =
            day.day() == 1 ? m_locale.toString(day, QStringLiteral("d MMM")) : QString::number(day.day());
        p.drawText(cell.adjusted(4, 2, -4, 0), Qt::AlignLeft | Qt::AlignTop, number);
        p.setFont(font());
        if (const int more = hidden[std::size_t(i)]; more > 0)
            p.drawText(cell.adjusted(4, 2, -4, 0), Qt::AlignRight | Qt::AlignTop, QStringLiteral("+%1").arg(more));
    }
    for (const PlacedAppointment& a : m_placed) PaintAppointment(p, a, !a.inBand);
}

}  // namespace korvale
