// Occurrence expansion of recurring events. A series is walked by periods (n days, n weeks,
// n months or n years from the first day's period); each period holds a known number of
// occurrences, so the occurrences in a range and the number before any day are found
// without walking the series from its start.
#include "items/Occurrences.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <string_view>

#include "items/ItemXml.h"

namespace korvale {
namespace {

constexpr std::int64_t kUnixEpochOleDays = 25569;  // 1970-01-01 is day 25569 of automation dates
constexpr int kMaxYear = 9999;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

CalendarDay DayFromCivil(std::int64_t y, int m, int d) { return DayNumberFromCivil(y, m, d); }
int DaysInMonth(std::int64_t y, int m) { return DaysInCivilMonth(y, m); }

struct Civil {
    std::int64_t year = 1970;
    int month = 1;
    int day = 1;
};

Civil CivilFromDay(CalendarDay z)
{
    Civil c;
    CivilFromDayNumber(z, c.year, c.month, c.day);
    return c;
}

// Months since year 0 of a year and month.
std::int64_t MonthIndex(std::int64_t year, int month) { return year * 12 + (month - 1); }

// The day of month `dayOfMonth` in a month, or the month's last day when it has fewer days.
CalendarDay ClampedDay(std::int64_t monthIndex, int dayOfMonth)
{
    const std::int64_t year = FloorDiv(monthIndex, 12);
    const int month = static_cast<int>(monthIndex - year * 12) + 1;
    return DayFromCivil(year, month, std::min(dayOfMonth, DaysInMonth(year, month)));
}

// The nth day of a month whose weekday is in `mask` (5: the last such day); -1 when the month
// has none (an empty mask).
CalendarDay NthDay(std::int64_t monthIndex, std::uint32_t mask, int nth)
{
    const std::int64_t year = FloorDiv(monthIndex, 12);
    const int month = static_cast<int>(monthIndex - year * 12) + 1;
    const CalendarDay first = DayFromCivil(year, month, 1);
    const int days = DaysInMonth(year, month);
    CalendarDay found = -1;
    int seen = 0;
    for (int i = 0; i < days; ++i) {
        if (!((mask >> WeekdayOf(first + i)) & 1u)) continue;
        found = first + i;
        if (++seen == nth) return found;
    }
    return nth >= 5 ? found : -1;
}

// The walk of one series: the occurrence days of a period, and the count before a period.
class SeriesWalk {
public:
    explicit SeriesWalk(const SeriesRule& rule) : m_rule(rule)
    {
        m_interval = std::max(1, rule.interval);
        m_mask = rule.dayMask & 0x7F;
        if (m_mask == 0) m_mask = 1u << WeekdayOf(rule.firstDay);
        const Civil first = CivilFromDay(rule.firstDay);
        m_firstYear = first.year;
        m_firstMonthIndex = MonthIndex(first.year, first.month);
        m_firstSunday = rule.firstDay - WeekdayOf(rule.firstDay);
        m_perPeriod = rule.frequency == SeriesFrequency::kWeekly ? std::popcount(m_mask) : 1;
        m_firstPeriodCount = static_cast<std::int64_t>(DaysOfPeriod(0).size());
    }

    // Occurrence days of period p (p >= 0), in order, without those before the first day.
    std::vector<CalendarDay> DaysOfPeriod(std::int64_t p) const
    {
        std::vector<CalendarDay> days;
        auto keep = [&](CalendarDay d) {
            if (d >= m_rule.firstDay) days.push_back(d);
        };
        switch (m_rule.frequency) {
            case SeriesFrequency::kDaily: keep(m_rule.firstDay + p * m_interval); break;
            case SeriesFrequency::kWeekly: {
                const CalendarDay sunday = m_firstSunday + p * m_interval * 7;
                for (int dow = 0; dow < 7; ++dow)
                    if ((m_mask >> dow) & 1u) keep(sunday + dow);
                break;
            }
            case SeriesFrequency::kMonthly:
            case SeriesFrequency::kMonthlyNth:
            case SeriesFrequency::kYearly:
            case SeriesFrequency::kYearlyNth: {
                const std::int64_t monthIndex = PeriodMonth(p);
                if (FloorDiv(monthIndex, 12) > kMaxYear) break;
                const bool nth =
                    m_rule.frequency == SeriesFrequency::kMonthlyNth || m_rule.frequency == SeriesFrequency::kYearlyNth;
                const CalendarDay d =
                    nth ? NthDay(monthIndex, m_mask, m_rule.weekOfMonth) : ClampedDay(monthIndex, m_rule.dayOfMonth);
                if (!nth || d >= 0) keep(d);
                break;
            }
        }
        return days;
    }

    // First day any occurrence of period p can fall on.
    CalendarDay PeriodStart(std::int64_t p) const
    {
        switch (m_rule.frequency) {
            case SeriesFrequency::kDaily: return m_rule.firstDay + p * m_interval;
            case SeriesFrequency::kWeekly: return m_firstSunday + p * m_interval * 7;
            default: {
                const std::int64_t monthIndex = PeriodMonth(p);
                const std::int64_t year = FloorDiv(monthIndex, 12);
                return DayFromCivil(year, static_cast<int>(monthIndex - year * 12) + 1, 1);
            }
        }
    }

    // The period whose days include `day` (0 for days before the series).
    std::int64_t PeriodOf(CalendarDay day) const
    {
        if (day <= m_rule.firstDay) return 0;
        switch (m_rule.frequency) {
            case SeriesFrequency::kDaily: return FloorDiv(day - m_rule.firstDay, m_interval);
            case SeriesFrequency::kWeekly: return FloorDiv(day - m_firstSunday, std::int64_t{7} * m_interval);
            case SeriesFrequency::kMonthly:
            case SeriesFrequency::kMonthlyNth: {
                const Civil c = CivilFromDay(day);
                return FloorDiv(MonthIndex(c.year, c.month) - m_firstMonthIndex, m_interval);
            }
            case SeriesFrequency::kYearly:
            case SeriesFrequency::kYearlyNth: {
                const Civil c = CivilFromDay(day);
                return FloorDiv(c.year - m_firstYear, m_interval);
            }
        }
        return 0;
    }

    // Occurrences in the periods before p.
    std::int64_t CountBefore(std::int64_t p) const { return p <= 0 ? 0 : m_firstPeriodCount + (p - 1) * m_perPeriod; }

    // Occurrences on days before `day`, ignoring the end of the series.
    std::int64_t CountBeforeDay(CalendarDay day) const
    {
        const std::int64_t p = PeriodOf(day);
        std::int64_t n = CountBefore(p);
        for (CalendarDay d : DaysOfPeriod(p))
            if (d < day) ++n;
        return n;
    }

    // Day of occurrence number n (0-based), ignoring the end of the series; nullopt beyond the
    // last year the walk covers.
    std::optional<CalendarDay> DayOfOccurrence(std::int64_t n) const
    {
        std::int64_t p = 0;
        std::int64_t pos = n;
        if (n >= m_firstPeriodCount) {
            if (m_perPeriod <= 0) return std::nullopt;
            p = 1 + (n - m_firstPeriodCount) / m_perPeriod;
            pos = (n - m_firstPeriodCount) % m_perPeriod;
        }
        if (!PeriodInRange(p)) return std::nullopt;
        const auto days = DaysOfPeriod(p);
        if (pos < 0 || pos >= static_cast<std::int64_t>(days.size())) return std::nullopt;
        return days[static_cast<std::size_t>(pos)];
    }

    // False for periods past the year 9999 (the walk ends there even for an open series).
    bool PeriodInRange(std::int64_t p) const
    {
        if (p < 0) return false;
        switch (m_rule.frequency) {
            case SeriesFrequency::kDaily:
            case SeriesFrequency::kWeekly: return p <= (DayFromCivil(kMaxYear, 12, 31) - m_rule.firstDay) / m_interval;
            default: return FloorDiv(PeriodMonth(std::min<std::int64_t>(p, kMaxYear * 12)), 12) <= kMaxYear;
        }
    }

private:
    std::int64_t PeriodMonth(std::int64_t p) const
    {
        switch (m_rule.frequency) {
            case SeriesFrequency::kMonthly:
            case SeriesFrequency::kMonthlyNth: return m_firstMonthIndex + p * m_interval;
            default: return MonthIndex(m_firstYear + p * m_interval, m_rule.month);
        }
    }

    const SeriesRule& m_rule;
    std::int64_t m_interval = 1;
    std::uint32_t m_mask = 0;
    std::int64_t m_firstYear = 1970;
    std::int64_t m_firstMonthIndex = 0;
    CalendarDay m_firstSunday = 0;
    std::int64_t m_perPeriod = 1;
    std::int64_t m_firstPeriodCount = 0;
};

// Occurrences the series has at most (its count, or all up to its last day).
std::optional<std::int64_t> Limit(const SeriesRule& rule, const SeriesWalk& walk)
{
    switch (rule.end) {
        case SeriesRule::End::kAfterCount: return std::max<std::int64_t>(rule.count, 0);
        case SeriesRule::End::kByDate: return walk.CountBeforeDay(rule.lastDay + 1);
        case SeriesRule::End::kNever: break;
    }
    return std::nullopt;
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Week of the month named by OPFRecurrencePatternWeek: 1..4, 5 for the last; 0 when none.
int WeekOfMonth(std::string_view text)
{
    const std::string lower = Lower(text);
    static constexpr std::array<std::string_view, 5> kWords{"first", "second", "third", "fourth", "last"};
    for (std::size_t i = 0; i < kWords.size(); ++i)
        if (lower.find(kWords[i]) != std::string::npos) return static_cast<int>(i) + 1;
    const int n = items_detail::ParseCInt(text);
    return n >= 1 && n <= 5 ? n : 0;
}

std::optional<int> PatternNumber(const RecurrenceFields& r, std::string_view element)
{
    for (const auto& [name, text] : r.patternElements)
        if (name == element) return items_detail::ParseCInt(text);
    return std::nullopt;
}

std::int64_t MinuteOfDay(OleDateValue date)
{
    const auto parts = OleDateToParts(date);
    return parts ? parts->hour * 60 + parts->minute : 0;
}

OleDateValue AddMinutes(OleDateValue date, std::int64_t minutes)
{
    return {date.value + static_cast<double>(minutes) / 1440.0, OleDateValue::kValid};
}

// Occurrences of an event given its local start and end, all-day flag and recurrence.
std::vector<EventOccurrence> Occurrences(OleDateValue localStart, OleDateValue localEnd, bool allDay,
                                         const std::optional<SeriesRule>& rule, OleDateValue from, OleDateValue to)
{
    std::vector<EventOccurrence> out;
    const auto startDay = CalendarDayOf(localStart);
    const auto fromDay = CalendarDayOf(from);
    const auto toDay = CalendarDayOf(to);
    if (!startDay || !fromDay || !toDay || from.value >= to.value) return out;
    // Length in minutes; an all-day occurrence covers whole days, at least one.
    std::int64_t length = 0;
    if (localEnd.IsValid() && localEnd.value > localStart.value)
        length = std::llround((localEnd.value - localStart.value) * 1440.0);
    std::int64_t startMinute = MinuteOfDay(localStart);
    if (allDay) {
        startMinute = 0;
        length = std::max<std::int64_t>(1, (length + 1439) / 1440) * 1440;
    }
    auto overlaps = [&](OleDateValue s, OleDateValue e) {
        if (e.value <= s.value) return s.value >= from.value && s.value < to.value;
        return s.value < to.value && e.value > from.value;
    };
    auto add = [&](CalendarDay day, std::int64_t index) {
        const OleDateValue s = AddMinutes(CalendarDayStart(day), startMinute);
        const OleDateValue e = AddMinutes(s, length);
        if (overlaps(s, e)) out.push_back({s, e, index});
    };
    if (!rule) {
        add(*startDay, 0);
        return out;
    }
    // Occurrences that began before the range may still reach into it.
    const std::int64_t spanDays = length / 1440 + 1;
    const CalendarDay first = std::max(*fromDay - spanDays, rule->firstDay);
    std::int64_t index = SeriesWalk(*rule).CountBeforeDay(first);
    for (CalendarDay day : SeriesDaysIn(*rule, first, *toDay)) add(day, index++);
    return out;
}

}  // namespace

std::optional<CalendarDay> CalendarDayOf(OleDateValue date)
{
    const auto parts = OleDateToParts(date);
    if (!parts) return std::nullopt;
    return DayFromCivil(parts->year, parts->month, parts->day);
}

OleDateValue CalendarDayStart(CalendarDay day)
{
    return {static_cast<double>(day + kUnixEpochOleDays), OleDateValue::kValid};
}

int WeekdayOf(CalendarDay day) { return static_cast<int>(((day + 4) % 7 + 7) % 7); }  // 1970-01-01 was a Thursday

std::vector<CalendarDay> SeriesDaysIn(const SeriesRule& rule, CalendarDay from, CalendarDay to, std::size_t limit)
{
    std::vector<CalendarDay> days;
    if (to < from || limit == 0) return days;
    const SeriesWalk walk(rule);
    const auto max = Limit(rule, walk);
    from = std::max(from, rule.firstDay);
    if (rule.end == SeriesRule::End::kByDate) to = std::min(to, rule.lastDay);
    if (to < from) return days;
    std::int64_t p = walk.PeriodOf(from);
    std::int64_t index = walk.CountBefore(p);
    for (; walk.PeriodInRange(p) && walk.PeriodStart(p) <= to; ++p) {
        for (CalendarDay d : walk.DaysOfPeriod(p)) {
            if (max && index >= *max) return days;
            ++index;
            if (d < from) continue;
            if (d > to) return days;
            days.push_back(d);
            if (days.size() >= limit) return days;
        }
    }
    return days;
}

std::optional<std::int64_t> SeriesOccurrenceCount(const SeriesRule& rule)
{
    const SeriesWalk walk(rule);
    return Limit(rule, walk);
}

std::optional<CalendarDay> SeriesLastDay(const SeriesRule& rule)
{
    const SeriesWalk walk(rule);
    const auto count = Limit(rule, walk);
    if (!count || *count < 1) return std::nullopt;
    return walk.DayOfOccurrence(*count - 1);
}

std::optional<SeriesRule> MakeSeriesRule(const RecurrenceFields& r, OleDateValue localStart)
{
    const auto firstDay = CalendarDayOf(localStart);
    if (!firstDay) return std::nullopt;
    // "Nth" as a word of its own ("MonthlyNth", "Yearly nth"), not the letters inside "Monthly".
    std::string type = Lower(r.patternTypeText);
    for (std::size_t at; (at = type.find("month")) != std::string::npos;) type.erase(at, 5);
    const bool nthText = type.find("nth") != std::string::npos;
    const int week = WeekOfMonth(r.week);
    const bool nth = nthText || (week > 0 && (r.daysOfWeekMask & 0x7F) != 0);
    SeriesRule rule;
    switch (r.recurrenceType) {
        case 1: rule.frequency = SeriesFrequency::kDaily; break;
        case 2: rule.frequency = SeriesFrequency::kWeekly; break;
        case 3: rule.frequency = nth ? SeriesFrequency::kMonthlyNth : SeriesFrequency::kMonthly; break;
        case 4: rule.frequency = nth ? SeriesFrequency::kYearlyNth : SeriesFrequency::kYearly; break;
        default: return std::nullopt;
    }
    rule.interval = std::max(1, items_detail::ParseCInt(r.interval));
    rule.firstDay = *firstDay;
    const Civil first = CivilFromDay(*firstDay);
    rule.dayMask = r.daysOfWeekMask & 0x7F;
    if (rule.dayMask == 0) rule.dayMask = 1u << WeekdayOf(*firstDay);
    rule.dayOfMonth = first.day;
    if (const auto dom = PatternNumber(r, "OPFRecurrencePatternDayOfMonth"); dom && *dom >= 1 && *dom <= 31)
        rule.dayOfMonth = *dom;
    rule.month = first.month;
    rule.weekOfMonth = week > 0 ? week : (first.day - 1) / 7 + 1;

    if (r.recurrenceEnd.IsValid() && r.recurrenceEnd.value > 0.0) {
        if (const auto last = CalendarDayOf(items_detail::PreviewLocalTime(r.recurrenceEnd, true))) {
            rule.end = SeriesRule::End::kByDate;
            rule.lastDay = std::max(*last, rule.firstDay);
        }
    }
    if (rule.end == SeriesRule::End::kNever) {
        const int count = items_detail::ParseCInt(r.occurrenceCount);
        if (count > 0) {
            rule.end = SeriesRule::End::kAfterCount;
            rule.count = count;
        }
    }
    return rule;
}

std::optional<SeriesRule> EventSeriesRule(const EventFields& event)
{
    return MakeSeriesRule(event.recurrence, items_detail::PreviewLocalTime(event.startTime, event.allDay != 0));
}

std::vector<EventOccurrence> ListOccurrences(const CalendarItem& item, OleDateValue from, OleDateValue to)
{
    return Occurrences(item.startTime, item.endTime, item.allDay != 0, MakeSeriesRule(item.recurrence, item.startTime),
                       from, to);
}

std::vector<EventOccurrence> ListOccurrences(const EventFields& event, OleDateValue from, OleDateValue to)
{
    const bool allDay = event.allDay != 0;
    const OleDateValue start = items_detail::PreviewLocalTime(event.startTime, allDay);
    return Occurrences(start, items_detail::PreviewLocalTime(event.endTime, allDay), allDay,
                       MakeSeriesRule(event.recurrence, start), from, to);
}

}  // namespace korvale
