// Recurrence blobs of appointments and tasks ([MS-OXOCAL] 2.2.1.44) and the series properties.
#include "writers/RecurrencePattern.h"

#include <algorithm>

#include "writers/Recurrence.h"

namespace korvale {
namespace {

// Turns archive recurrence fields into a SeriesPattern, expands that into day numbers and writes
// it as binary properties of appointments and tasks. The two Set functions are the entry points:
// MakeSeries validates and normalises the fields, PatternBlob encodes the result, and ExpandSeries
// supplies the occurrence days from which the count and end date come. Days are whole numbers
// since 1601-01-01, multiplied by 1440 where the blob wants minutes.
constexpr std::uint16_t kRecurFrequencyDaily = 0x200A;
constexpr std::uint16_t kRecurFrequencyWeekly = 0x200B;
constexpr std::uint16_t kRecurFrequencyMonthly = 0x200C;
constexpr std::uint16_t kRecurFrequencyYearly = 0x200D;
constexpr std::uint16_t kPatternDay = 0x0000;
constexpr std::uint16_t kPatternWeek = 0x0001;
constexpr std::uint16_t kPatternMonth = 0x0002;
constexpr std::uint32_t kEndAfterDate = 0x2021;
constexpr std::uint32_t kEndAfterCount = 0x2022;
constexpr std::uint32_t kEndNever = 0x2023;
constexpr std::uint32_t kNoEndDate = 0x5AE980DF;  // 4500-08-31 in minutes since 1601
// Count written when the series has no end, since there is no real number to give.
constexpr std::uint32_t kOpenSeriesCount = 10;
constexpr std::int64_t kMinutesPerDay = 1440;
// Bounds the expansion for both the blob and the clip end, so the two agree on the last
// occurrence.
constexpr std::size_t kMaxExpanded = 100000;

void Put16(Binary& b, std::uint16_t v)
{
    // Low byte first, whatever the byte order of the host.
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Binary& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Days from 1601-01-01 to 1899-12-30, the epoch of automation dates.
constexpr std::int64_t kDays1601ToOleEpoch = 109205;

// Days since 1601-01-01 of a calendar date (whole days, so the automation value is exact).
std::int64_t DayNumber(int year, int month, int day)
{
    OleDateParts parts;
    parts.year = year;
    parts.month = month;
    parts.day = day;
    // The offset makes 1601-01-01 day 0, as its automation value is -109205.
    return static_cast<std::int64_t>(OleDateFromParts(parts).value) + kDays1601ToOleEpoch;
}

// Inverse of DayNumber. A day that cannot be converted comes out as 1601-01-01, so the outputs are
// set in either case.
void CivilFromDay(std::int64_t day, int& year, int& month, int& dayOfMonth)
{
    const auto parts =
        OleDateToParts(OleDateValue{static_cast<double>(day - kDays1601ToOleEpoch), OleDateValue::kValid});
    year = parts ? parts->year : 1601;
    month = parts ? parts->month : 1;
    dayOfMonth = parts ? parts->day : 1;
}

int DaysInMonth(int year, int month)
{
    // The length is the distance between the first days of this month and the next, which leaves
    // leap years to the date conversion; December looks to January of the following year.
    const int next = month == 12 ? 1 : month + 1;
    const int nextYear = month == 12 ? year + 1 : year;
    return static_cast<int>(DayNumber(nextYear, next, 1) - DayNumber(year, month, 1));
}

// Sunday is 0 and Saturday 6, matching the bits of dayMask. Adding 7 before the second modulo
// keeps days before 1601 in range: day -2 gives 6.
int Weekday(std::int64_t day) { return static_cast<int>(((day + 1) % 7 + 7) % 7); }  // 1601-01-01 was a Monday

// Lets a yearly series run as a monthly one with a longer step: every 2 years is every 24 months.
int PeriodMonths(const SeriesPattern& p) { return p.type == kRecurYearly ? 12 * p.interval : p.interval; }

// Gives the phase of the series, the start reduced modulo its period, in minutes. The interval
// must be at least 1 because it is a divisor; MakeSeries sees to that.
std::uint32_t FirstDateTime(const SeriesPattern& p)
{
    switch (p.type) {
    case kRecurDaily:
        // Day 10 with an interval of 3 gives 14400 % 4320 = 1440, which is day 1.
        return static_cast<std::uint32_t>((p.startDay * kMinutesPerDay) % (p.interval * kMinutesPerDay));
    case kRecurWeekly: {
        // Weeks are counted from the Sunday on or before the start, in line with the FirstDOW
        // written to the blob and the week walk in ExpandSeries.
        const std::int64_t sunday = p.startDay - Weekday(p.startDay);
        return static_cast<std::uint32_t>((sunday * kMinutesPerDay) % (p.interval * 7 * kMinutesPerDay));
    }
    default: {
        int y, m, d;
        CivilFromDay(p.startDay, y, m, d);
        // Months are counted from January 1601. For March 2024 every 3 months, 5078 % 3 = 2 leads
        // to 1 March 1601, day 59, or 84960 minutes.
        const std::int64_t months = (static_cast<std::int64_t>(y) - 1601) * 12 + (m - 1);
        const std::int64_t r = months % PeriodMonths(p);
        const std::int64_t day = DayNumber(1601 + static_cast<int>(r / 12), static_cast<int>(r % 12) + 1, 1);
        return static_cast<std::uint32_t>(day * kMinutesPerDay);
    }
    }
}

// Calendar day of a date-time as it stands (no zone conversion), days since 1601-01-01.
std::int64_t DayOfValue(OleDateValue date)
{
    const auto parts = OleDateToParts(date);
    // An unconvertible date becomes day 0 instead of an error.
    if (!parts) return 0;
    return DayNumber(parts->year, parts->month, parts->day);
}

OleDateValue LocalMidnightUtcOfDay(std::int64_t day)
{
    int y, m, d;
    CivilFromDay(day, y, m, d);
    OleDateParts parts;
    parts.year = y;
    parts.month = m;
    parts.day = d;
    // The parts name a local date, so they are converted before they can serve as a UTC time.
    return ToUniversalTime(OleDateFromParts(parts));
}

// Builds the series of an event or task from the archive's recurrence fields. The range ends
// are calendar days; `firstStart` is the first occurrence (UTC).
bool MakeSeries(const RecurrenceFields& r, OleDateValue firstStart, SeriesPattern& out)
{
    if (r.recurrenceType < kRecurDaily || r.recurrenceType > kRecurYearly) return false;
    // Zero and negative values, 1899-12-30 and earlier, count as no date.
    if (!firstStart.IsValid() || firstStart.value <= 0.0) return false;
    out.type = r.recurrenceType;
    // A missing or unreadable interval parses as 0 and is raised to 1.
    out.interval = std::max(1, ParseLeadingInt(r.interval));
    out.startDay = LocalDayOf(firstStart);
    out.dayMask = r.daysOfWeekMask & 0x7F;
    // Without a weekday the weekly walk would find no day, so the start's own weekday is used: a
    // Wednesday gives 1 << 3 = 8.
    if (out.dayMask == 0) out.dayMask = 1u << Weekday(out.startDay);
    int y, m, d;
    CivilFromDay(out.startDay, y, m, d);
    out.dayOfMonth = d;
    // The start's day of the month stands unless an element names one from 1 to 31; with several,
    // the last one wins.
    for (const auto& [name, text] : r.patternElements)
        if (name == "OPFRecurrencePatternDayOfMonth" && ParseLeadingInt(text) >= 1 && ParseLeadingInt(text) <= 31)
            out.dayOfMonth = ParseLeadingInt(text);
    if (r.recurrenceEnd.IsValid() && r.recurrenceEnd.value > 0.0) {
        out.end = SeriesPattern::End::kByDate;
        // The range end is a day; it moves with the first occurrence when that falls on another
        // local day than its UTC day.
        out.endDay = DayOfValue(r.recurrenceEnd) + (out.startDay - DayOfValue(firstStart));
        if (out.endDay < out.startDay) return false;
    } else if (ParseLeadingInt(r.occurrenceCount) > 0) {
        // A count matters only without a usable end date. With neither, the series keeps its
        // default of no end.
        out.end = SeriesPattern::End::kAfterCount;
        out.count = ParseLeadingInt(r.occurrenceCount);
    }
    // A trial for one occurrence rejects ranges that contain none, such as Mondays only between a
    // Tuesday and the following Thursday.
    return !ExpandSeries(out, 1).empty();
}

// Readers find these fields by position, so their order and widths must not change. The
// appointment blob uses this output as its beginning.
Binary PatternBlob(const SeriesPattern& p)
{
    Binary b;
    Put16(b, 0x3004);  // ReaderVersion
    Put16(b, 0x3004);  // WriterVersion
    std::uint16_t frequency = kRecurFrequencyDaily;
    std::uint16_t patternType = kPatternDay;
    // The unit of the period depends on the type: minutes for daily, weeks for weekly, months for
    // the others. An interval of 2 is written as 2880, 2, 2 for monthly or 24 for yearly.
    std::uint32_t period = static_cast<std::uint32_t>(p.interval * kMinutesPerDay);
    switch (p.type) {
    case kRecurWeekly:
        frequency = kRecurFrequencyWeekly;
        patternType = kPatternWeek;
        period = static_cast<std::uint32_t>(p.interval);
        break;
    case kRecurMonthly:
        frequency = kRecurFrequencyMonthly;
        patternType = kPatternMonth;
        period = static_cast<std::uint32_t>(p.interval);
        break;
    case kRecurYearly:
        frequency = kRecurFrequencyYearly;
        patternType = kPatternMonth;
        period = static_cast<std::uint32_t>(12 * p.interval);
        break;
    default:
        break;
    }
    Put16(b, frequency);
    Put16(b, patternType);
    Put16(b, 0);  // CalendarType: Gregorian
    Put32(b, FirstDateTime(p));
    Put32(b, period);
    Put32(b, 0);  // SlidingFlag
    // Daily patterns carry no specific field, so their blob is four bytes shorter than the others.
    if (patternType == kPatternWeek) Put32(b, p.dayMask);
    if (patternType == kPatternMonth) Put32(b, static_cast<std::uint32_t>(p.dayOfMonth));

    const std::vector<std::int64_t> days = ExpandSeries(p, kMaxExpanded);
    std::uint32_t endType = kEndNever;
    std::uint32_t count = kOpenSeriesCount;
    std::uint32_t endDate = kNoEndDate;
    // An ended series is described by its expanded days: the end date is the last actual
    // occurrence, which can fall before endDay. The emptiness check guards days.back().
    if (p.end != SeriesPattern::End::kNever && !days.empty()) {
        endType = p.end == SeriesPattern::End::kByDate ? kEndAfterDate : kEndAfterCount;
        count = static_cast<std::uint32_t>(days.size());
        endDate = static_cast<std::uint32_t>(days.back() * kMinutesPerDay);
    }
    Put32(b, endType);
    Put32(b, count);
    Put32(b, 0);  // FirstDOW: Sunday
    Put32(b, 0);  // DeletedInstanceCount
    Put32(b, 0);  // ModifiedInstanceCount
    Put32(b, static_cast<std::uint32_t>(p.startDay * kMinutesPerDay));
    Put32(b, endDate);
    return b;
}

}  // namespace

std::int64_t LocalDayOf(OleDateValue utc) { return DayOfValue(ToLocalTime(utc)); }

std::vector<std::int64_t> ExpandSeries(const SeriesPattern& p, std::size_t limit)
{
    std::vector<std::int64_t> days;
    const std::size_t wanted =
        p.end == SeriesPattern::End::kAfterCount ? std::min<std::size_t>(limit, static_cast<std::size_t>(p.count)) : limit;
    // Days are produced in ascending order, so the first one past the end can stop a walk.
    auto inRange = [&](std::int64_t day) { return p.end != SeriesPattern::End::kByDate || day <= p.endDay; };
    const int interval = std::max(1, p.interval);
    // The walk stops after ~27,000 years of steps even for an open series.
    constexpr std::int64_t kMaxSteps = 10000000;
    switch (p.type) {
    case kRecurDaily:
        for (std::int64_t day = p.startDay, i = 0; days.size() < wanted && inRange(day) && i < kMaxSteps;
             day += interval, ++i)
            days.push_back(day);
        break;
    case kRecurWeekly: {
        // With a Wednesday start, Monday and Wednesday set and an interval of 2, the first week
        // yields only Wednesday; the next day is the Monday 12 days later.
        const std::int64_t firstSunday = p.startDay - Weekday(p.startDay);
        for (std::int64_t week = 0; days.size() < wanted && week < kMaxSteps; week += interval) {
            bool beyond = false;
            for (int dow = 0; dow < 7 && days.size() < wanted; ++dow) {
                const std::int64_t day = firstSunday + week * 7 + dow;
                if (!inRange(day)) {
                    // The break leaves just the weekday loop; the flag ends the week loop too.
                    beyond = true;
                    break;
                }
                if (day >= p.startDay && (p.dayMask >> dow) & 1u) days.push_back(day);
            }
            if (beyond) break;
        }
        break;
    }
    case kRecurMonthly:
    case kRecurYearly: {
        int y, m, d;
        CivilFromDay(p.startDay, y, m, d);
        const int step = PeriodMonths(p);
        for (std::int64_t k = 0; days.size() < wanted && k < kMaxSteps; ++k) {
            // Counting from the start month, not the previous occurrence, keeps a shortened day
            // from carrying over: 31 January, 28 or 29 February, 31 March.
            const std::int64_t index = (static_cast<std::int64_t>(y) * 12 + (m - 1)) + k * step;
            const int year = static_cast<int>(index / 12);
            const int month = static_cast<int>(index % 12) + 1;
            if (year > 4500) break;
            // A day the month lacks falls on its last day.
            const int dom = std::min(p.dayOfMonth, DaysInMonth(year, month));
            const std::int64_t day = DayNumber(year, month, dom);
            // The chosen day may precede the start in the first month: from 20 January with day 5,
            // the series begins on 5 February.
            if (day < p.startDay) continue;
            if (!inRange(day)) break;
            days.push_back(day);
        }
        break;
    }
    default:
        break;
    }
    return days;
}

Binary BuildRecurrencePatternBlob(const SeriesPattern& pattern) { return PatternBlob(pattern); }

Binary BuildAppointmentRecurrenceBlob(const SeriesPattern& pattern, std::int32_t startMinutes,
                                      std::int32_t endMinutes)
{
    // The appointment fields follow the pattern directly, and zero sizes close the empty exception
    // and reserved parts.
    Binary b = PatternBlob(pattern);
    Put32(b, 0x3006);  // ReaderVersion2
    Put32(b, 0x3009);  // WriterVersion2
    Put32(b, static_cast<std::uint32_t>(startMinutes));
    Put32(b, static_cast<std::uint32_t>(endMinutes));
    Put16(b, 0);  // ExceptionCount
    Put32(b, 0);  // ReservedBlock1Size
    Put32(b, 0);  // ReservedBlock2Size
    return b;
}

bool SetAppointmentRecurrence(PropertyBag& bag, const EventFields& event, OleDateValue start, OleDateValue end)
{
    // Either the flag or a type is enough to go on, but MakeSeries still demands a type from 1 to
    // 4. The failing returns all come before the first bag.Set, so false leaves the bag unchanged.
    if (!event.isRecurring && event.recurrence.recurrenceType < 1) return false;
    SeriesPattern series;
    if (!MakeSeries(event.recurrence, start, series)) return false;
    const OleDateValue localStart = ToLocalTime(start);
    const auto parts = OleDateToParts(localStart);
    if (!parts) return false;
    const std::int32_t startMinutes = parts->hour * 60 + parts->minute;
    std::int32_t duration = 0;
    // Adding 0.5 rounds to the nearest minute. A missing or earlier end gives zero length, and an
    // end past midnight exceeds 1440: 23:00 plus two hours is written as 1380 and 1500.
    if (end.IsValid() && end.value > start.value)
        duration = static_cast<std::int32_t>((end.value - start.value) * 1440.0 + 0.5);
    bag.Set(kPidLidAppointmentRecur,
            PropValue::Bytes(BuildAppointmentRecurrenceBlob(series, startMinutes, startMinutes + duration)));
    // A series is clipped at local midnight of its first and last days; an open series ends at
    // 4500-08-31 23:59 local time ([MS-OXOCAL] 2.2.1.14, 2.2.1.15).
    bag.Set(kPidLidClipStart, PropValue::Time(FileTime::FromOleDate(LocalMidnightUtcOfDay(series.startDay).value)));
    const auto days = ExpandSeries(series, kMaxExpanded);
    OleDateValue clipEnd;
    // Same condition as in PatternBlob, so an open end in the blob goes with the open clip end.
    if (series.end == SeriesPattern::End::kNever || days.empty()) {
        OleDateParts endParts;
        endParts.year = 4500;
        endParts.month = 8;
        endParts.day = 31;
        endParts.hour = 23;
        endParts.minute = 59;
        clipEnd = ToUniversalTime(OleDateFromParts(endParts));
    } else {
        clipEnd = LocalMidnightUtcOfDay(days.back());
    }
    bag.Set(kPidLidClipEnd, PropValue::Time(FileTime::FromOleDate(clipEnd.value)));
    return true;
}

bool SetTaskRecurrence(PropertyBag& bag, const TaskFields& task)
{
    if (!task.isRecurring && task.recurrence.recurrenceType < 1) return false;
    // The first usable date of recurrence start, task start and due time anchors the series; if
    // none is usable, MakeSeries refuses it.
    OleDateValue first = task.recurrence.recurrenceStart;
    if (!first.IsValid() || first.value <= 0.0) first = task.startTime;
    if (!first.IsValid() || first.value <= 0.0) first = task.dueTime;
    SeriesPattern series;
    if (!MakeSeries(task.recurrence, first, series)) return false;
    // Tasks store the bare pattern, without the times of day that appointments append.
    bag.Set(kPidLidTaskRecurrence, PropValue::Bytes(BuildRecurrencePatternBlob(series)));
    bag.Set(kPidLidTaskFRecurring, PropValue::Bool(true));
    return true;
}

}  // namespace korvale
