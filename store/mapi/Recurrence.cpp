// Recurrence pattern blobs and the occurrence walk they depend on.
#include "store/mapi/Recurrence.h"

#include "store/StoreError.h"
#include "base/ByteOrder.h"

#include <algorithm>

namespace korvale {

namespace {

// [MS-OXOCAL] 2.2.1.44.1 field values.
constexpr uint16_t kReaderVersion = 0x3004;
constexpr uint16_t kWriterVersion = 0x3004;
// Frequency and pattern type are separate fields: a yearly rule pairs kFreqYearly with one of the
// two month patterns and a period counted in months.
constexpr uint16_t kFreqDaily = 0x200A;
constexpr uint16_t kFreqWeekly = 0x200B;
constexpr uint16_t kFreqMonthly = 0x200C;
constexpr uint16_t kFreqYearly = 0x200D;
constexpr uint16_t kPatternDay = 0x0000;
constexpr uint16_t kPatternWeek = 0x0001;
constexpr uint16_t kPatternMonth = 0x0002;
constexpr uint16_t kPatternMonthNth = 0x0003;
constexpr uint32_t kEndByDate = 0x2021;
constexpr uint32_t kEndAfterCount = 0x2022;
constexpr uint32_t kEndNever = 0x2023;
// EndDate of a series without end: 31 December 4500, 23:59 in minutes since 1601.
constexpr uint32_t kNoEndDate = 0x5AE980DF;
// Outlook writes 10 as the occurrence count of a series without end.
constexpr uint32_t kNoEndOccurrenceCount = 10;
// [MS-OXOCAL] 2.2.1.44.5 versions of the appointment part.
constexpr uint32_t kReaderVersion2 = 0x3006;
constexpr uint32_t kWriterVersion2 = 0x3009;
constexpr int kMinutesPerDay = 1440;
// A safety bound for the occurrence walk (Outlook itself caps series at 999 occurrences for counts).
constexpr size_t kMaxWalk = 100000;

int64_t DaysFromCivil(int y, int m, int d)
{
    // Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
    y -= m <= 2;
    // Eras are blocks of 400 years, 146097 days each. The y - 399 makes the division round down
    // for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = unsigned(y - era * 400);
    // Months count from March, so the leap day falls at the end of the year and needs no special
    // case: 1 March gives day 0.
    const unsigned doy = (153 * unsigned(m + (m > 2 ? -3 : 9)) + 2) / 5 + unsigned(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

const int64_t kDays1601To1970 = -DaysFromCivil(1601, 1, 1);

// The month indexes the table directly, so it must be 1-12.
int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The product is formed in 64 bits and then narrowed; dates up to the year 4500 fit, as kNoEndDate
// shows.
uint32_t Minutes(const LocalDate& d) { return uint32_t(d.DaysSince1601() * kMinutesPerDay); }

// A zero mask stands for the start date's own weekday. Bit 0 is Sunday, so a start on a Monday
// gives 1 << 1 = 2.
uint32_t EffectiveMask(const RecurrenceRule& r) { return r.dayMask ? r.dayMask : (1u << r.start.DayOfWeek()); }
int EffectiveMonth(const RecurrenceRule& r) { return r.month ? r.month : r.start.month; }
int EffectiveDay(const RecurrenceRule& r) { return r.dayOfMonth ? r.dayOfMonth : r.start.day; }
// Interval in months of the month-based frequencies.
int MonthPeriod(const RecurrenceRule& r)
{
    const bool yearly = r.frequency == RecurrenceFrequency::Yearly || r.frequency == RecurrenceFrequency::YearlyNth;
    return yearly ? 12 * r.interval : r.interval;
}

// The nth (5 = last) day of the month whose weekday is in mask, or 0 when there is none.
int NthDay(int year, int month, uint32_t mask, int nth)
{
    // Days of all the masked weekdays go into one ascending list, so with Monday to Friday set,
    // nth = 2 is the month's second working day, not a second Monday.
    std::vector<int> days;
    for (int d = 1; d <= DaysInMonth(year, month); ++d) {
        if (mask & (1u << LocalDate{year, month, d}.DayOfWeek())) days.push_back(d);
    }
    if (days.empty()) return 0;
    // Taking the back of the list gives the last match even in months that have only four of that
    // weekday.
    if (nth >= 5) return days.back();
    return nth >= 1 && size_t(nth) <= days.size() ? days[size_t(nth) - 1] : 0;
}

void Validate(const RecurrenceRule& r)
{
    if (r.interval < 1 || r.interval > 999)
        throw StoreError(StoreErrorKind::InvalidArgument,
                         "recurrence interval " + std::to_string(r.interval) + " is not 1-999");
    // The order of the tests matters: DaysInMonth runs only once the month is known to be 1-12.
    if (r.start.year < 1601 || r.start.year > 4500 || r.start.month < 1 || r.start.month > 12 || r.start.day < 1 ||
        r.start.day > DaysInMonth(r.start.year, r.start.month))
        throw StoreError(StoreErrorKind::InvalidArgument, "recurrence start date is not a valid date");
    if (r.end == RecurrenceEnd::AfterCount && r.occurrences < 1)
        throw StoreError(StoreErrorKind::InvalidArgument, "a counted recurrence needs at least one occurrence");
    if (r.end == RecurrenceEnd::ByDate && r.endDate < r.start)
        throw StoreError(StoreErrorKind::InvalidArgument, "recurrence ends before it starts");
}

// [MS-OXOCAL] 2.2.1.44.1.1 FirstDateTime.
uint32_t FirstDateTime(const RecurrenceRule& r)
{
    switch (r.frequency) {
        // The start reduced by the period gives the phase of the series: day 10 with interval 3
        // leaves 10 % 3 = 1 day, or 1440 minutes.
        case RecurrenceFrequency::Daily: return Minutes(r.start) % uint32_t(r.interval * kMinutesPerDay);
        case RecurrenceFrequency::Weekly: {
            // Days back to the first day of the start's week; adding 7 keeps the difference from
            // going negative. A Sunday start in a week that begins on Monday gives (0 - 1 + 7) % 7
            // = 6.
            const int back = (r.start.DayOfWeek() - r.firstDayOfWeek + 7) % 7;
            const int64_t weekStart = r.start.DaysSince1601() - back;
            return uint32_t((weekStart * kMinutesPerDay) % (int64_t(r.interval) * 7 * kMinutesPerDay));
        }
        default: {
            // Months since January 1601, reduced by the period, as the minutes of that month's first day.
            const int months = (r.start.year - 1601) * 12 + (r.start.month - 1);
            // March 2024 is month 5078 since January 1601. With a yearly period of 12 the index is
            // 2, so the result is 1 March 1601, 59 days or 84960 minutes.
            const int index = months % MonthPeriod(r);
            const LocalDate first{1601 + index / 12, 1 + index % 12, 1};
            return Minutes(first);
        }
    }
}

}  // namespace

int64_t LocalDate::DaysSince1601() const { return DaysFromCivil(year, month, day) + kDays1601To1970; }

LocalDate LocalDate::FromDaysSince1601(int64_t days)
{
    // Moves the count to the March-based zero day that DaysFromCivil uses, so the steps below undo
    // its arithmetic in reverse.
    const int64_t z = days - kDays1601To1970 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = unsigned(z - era * 146097);
    // Takes the leap days out of the day of the era before dividing by 365, which would otherwise
    // run into the next year too early.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return LocalDate{int(int64_t(yoe) + era * 400 + (m <= 2)), m, d};
}

// 1601-01-01 was a Monday.
int LocalDate::DayOfWeek() const { return int((DaysSince1601() % 7 + 7 + 1) % 7); }

// Walks candidate dates in ascending order and passes each to accept, which filters, stores and
// says when to stop. An endless rule ends only through limit or the year bound, so callers choose
// how much they need.
std::vector<LocalDate> Occurrences(const RecurrenceRule& r, size_t limit)
{
    Validate(r);
    std::vector<LocalDate> out;
    if (r.end == RecurrenceEnd::AfterCount) limit = std::min(limit, size_t(r.occurrences));
    limit = std::min(limit, kMaxWalk);
    auto accept = [&](const LocalDate& d) {
        // Walks may begin before the start, at the week's first day or earlier in the month. Such
        // dates are skipped without using up the count.
        if (d < r.start) return true;
        // The end date itself still counts as an occurrence.
        if (r.end == RecurrenceEnd::ByDate && r.endDate < d) return false;
        out.push_back(d);
        return out.size() < limit;
    };
    // accept stores a date before it compares with limit, so a limit of 0 would otherwise return
    // one date.
    if (limit == 0) return out;
    switch (r.frequency) {
        case RecurrenceFrequency::Daily:
            for (int64_t day = r.start.DaysSince1601();; day += r.interval) {
                if (!accept(LocalDate::FromDaysSince1601(day))) break;
            }
            break;
        case RecurrenceFrequency::Weekly: {
            const uint32_t mask = EffectiveMask(r);
            const int64_t weekStart = r.start.DaysSince1601() - (r.start.DayOfWeek() - r.firstDayOfWeek + 7) % 7;
            // Steps run from the week's first day, not from the start date, so firstDayOfWeek
            // decides which days share a week when the interval is above 1.
            for (int64_t week = weekStart;; week += 7 * r.interval) {
                bool more = true;
                for (int k = 0; k < 7 && more; ++k) {
                    const LocalDate d = LocalDate::FromDaysSince1601(week + k);
                    if (mask & (1u << d.DayOfWeek())) more = accept(d);
                }
                // The year bound ends the loop when the mask has none of the seven weekday bits,
                // since accept is then never called.
                if (!more || LocalDate::FromDaysSince1601(week).year > 4500) break;
            }
            break;
        }
        default: {
            const bool nthKind =
                r.frequency == RecurrenceFrequency::MonthlyNth || r.frequency == RecurrenceFrequency::YearlyNth;
            const bool yearly =
                r.frequency == RecurrenceFrequency::Yearly || r.frequency == RecurrenceFrequency::YearlyNth;
            int year = r.start.year;
            // A yearly month before the start's month gives a date that accept skips: start 10 May
            // 2024, month 3, interval 1 first yields March 2025.
            int month = yearly ? EffectiveMonth(r) : r.start.month;
            for (;;) {
                // The wanted day is clamped afresh for each month, so a rule for the 31st gives 29
                // February 2024 and then 31 March again.
                int day = nthKind ? NthDay(year, month, EffectiveMask(r), r.nth)
                                  : std::min(EffectiveDay(r), DaysInMonth(year, month));
                // A day of 0 means the month has no match; it is passed over and the series goes
                // on.
                if (day > 0 && !accept(LocalDate{year, month, day})) break;
                month += MonthPeriod(r);
                // The year has to take the carry before month is reduced: November plus 3 is 14,
                // which adds 1 year and leaves month 2.
                year += (month - 1) / 12;
                month = (month - 1) % 12 + 1;
                if (year > 4500) break;
            }
            break;
        }
    }
    return out;
}

std::optional<LocalDate> LastOccurrence(const RecurrenceRule& r)
{
    if (r.end == RecurrenceEnd::Never) return std::nullopt;
    const auto days = Occurrences(r, kMaxWalk);
    // A dated rule can end before its first match, such as a Monday rule that starts on Wednesday
    // and ends on Thursday; the start date then stands in.
    if (days.empty()) return r.start;
    return days.back();
}

// The Nth variants share the number of their plain form, so the result alone can't tell them
// apart.
int32_t RecurrenceTypeOf(const RecurrenceRule& r)
{
    switch (r.frequency) {
        case RecurrenceFrequency::Daily: return 1;
        case RecurrenceFrequency::Weekly: return 2;
        case RecurrenceFrequency::Monthly:
        case RecurrenceFrequency::MonthlyNth: return 3;
        default: return 4;
    }
}

// Appends the fields in the fixed order of the format, little-endian. Readers find each field by
// position, so none may be moved or left out.
Binary BuildRecurrencePattern(const RecurrenceRule& r)
{
    Validate(r);
    Binary b;
    le::Append16(b, kReaderVersion);
    le::Append16(b, kWriterVersion);
    uint16_t frequency = kFreqDaily;
    uint16_t patternType = kPatternDay;
    uint32_t period = 0;
    switch (r.frequency) {
        // The unit of period depends on the frequency: minutes for daily, weeks for weekly, months
        // for the rest. Interval 2 gives 2880, 2, 2 for monthly and 24 for yearly.
        case RecurrenceFrequency::Daily: period = uint32_t(r.interval * kMinutesPerDay); break;
        case RecurrenceFrequency::Weekly:
            frequency = kFreqWeekly, patternType = kPatternWeek, period = uint32_t(r.interval);
            break;
        case RecurrenceFrequency::Monthly:
            frequency = kFreqMonthly, patternType = kPatternMonth, period = uint32_t(r.interval);
            break;
        case RecurrenceFrequency::MonthlyNth:
            frequency = kFreqMonthly, patternType = kPatternMonthNth, period = uint32_t(r.interval);
            break;
        case RecurrenceFrequency::Yearly:
            frequency = kFreqYearly, patternType = kPatternMonth, period = uint32_t(12 * r.interval);
            break;
        case RecurrenceFrequency::YearlyNth:
            frequency = kFreqYearly, patternType = kPatternMonthNth, period = uint32_t(12 * r.interval);
            break;
    }
    le::Append16(b, frequency);
    le::Append16(b, patternType);
    le::Append16(b, 0);  // CalendarType: Gregorian
    le::Append32(b, FirstDateTime(r));
    le::Append32(b, period);
    le::Append32(b, 0);  // SlidingFlag
    // PatternTypeSpecific ([MS-OXOCAL] 2.2.1.44.1.2).
    if (patternType == kPatternWeek) {
        le::Append32(b, EffectiveMask(r));
    } else if (patternType == kPatternMonth) {
        le::Append32(b, uint32_t(EffectiveDay(r)));
    } else if (patternType == kPatternMonthNth) {
        le::Append32(b, EffectiveMask(r));
        le::Append32(b, uint32_t(std::clamp(r.nth, 1, 5)));
    }
    uint32_t endType = kEndNever;
    uint32_t count = kNoEndOccurrenceCount;
    uint32_t endDate = kNoEndDate;
    if (r.end != RecurrenceEnd::Never) {
        // Count and end date both come from the actual walk. Three occurrences every 2 days from 1
        // March fall on 1, 3 and 5 March, so the end date written is 5 March.
        const auto days = Occurrences(r, kMaxWalk);
        endType = r.end == RecurrenceEnd::AfterCount ? kEndAfterCount : kEndByDate;
        count = uint32_t(days.size());
        // For a dated rule this is the last real occurrence, which may be earlier than r.endDate.
        endDate = Minutes(days.empty() ? r.start : days.back());
    }
    le::Append32(b, endType);
    le::Append32(b, count);
    le::Append32(b, uint32_t(r.firstDayOfWeek));
    // With both counts at zero no instance dates follow them, and the start date comes next.
    le::Append32(b, 0);  // DeletedInstanceCount
    le::Append32(b, 0);  // ModifiedInstanceCount
    le::Append32(b, Minutes(r.start));
    le::Append32(b, endDate);
    return b;
}

Binary BuildAppointmentRecurrence(const RecurrenceRule& r)
{
    Binary b = BuildRecurrencePattern(r);
    le::Append32(b, kReaderVersion2);
    le::Append32(b, kWriterVersion2);
    le::Append32(b, uint32_t(r.startMinutes));
    le::Append32(b, uint32_t(r.endMinutes));
    // A 16-bit field among 32-bit ones. It has to agree with the zero ModifiedInstanceCount in the
    // pattern, so exceptions would need changes in both functions.
    le::Append16(b, 0);  // ExceptionCount
    le::Append32(b, 0);  // ReservedBlock1Size
    le::Append32(b, 0);  // ReservedBlock2Size
    return b;
}

}  // namespace korvale
