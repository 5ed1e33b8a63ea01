// Occurrences of recurring calendar events: the local days a series falls on, how many there
// are, and the occurrences of an event that fall in a range of local time. The calendar view
// and the PST writer count with these same rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "items/ItemRecords.h"

namespace korvale {

// A calendar day as a number: days since 1970-01-01 (proleptic Gregorian).
using CalendarDay = std::int64_t;

// The calendar day of a date as it stands (no zone conversion); nullopt for an invalid value.
std::optional<CalendarDay> CalendarDayOf(OleDateValue date);
// 00:00 of a calendar day as an automation date.
OleDateValue CalendarDayStart(CalendarDay day);
// 0 Sunday .. 6 Saturday.
int WeekdayOf(CalendarDay day);

enum class SeriesFrequency : int { kDaily, kWeekly, kMonthly, kMonthlyNth, kYearly, kYearlyNth };

// A series in local calendar terms. Periods follow one another from the period of the first
// day: every `interval` days, weeks (Sunday to Saturday), months or years.
struct SeriesRule {
    SeriesFrequency frequency = SeriesFrequency::kDaily;
    int interval = 1;
    std::uint32_t dayMask = 0;  // weekly and nth forms: bit 0 Sunday .. bit 6 Saturday
    int dayOfMonth = 1;         // monthly, yearly: a day the month lacks falls on its last day
    int month = 1;              // yearly forms: 1..12
    int weekOfMonth = 1;        // nth forms: 1..4, or 5 for the last matching day of the month
    CalendarDay firstDay = 0;   // the series starts here; earlier days of its period are skipped
    enum class End : int { kNever, kByDate, kAfterCount } end = End::kNever;
    CalendarDay lastDay = 0;  // kByDate: no occurrence after this day
    std::int64_t count = 0;   // kAfterCount: number of occurrences
};

// Occurrence days of the series within [from, to] (both included), in order, at most `limit`.
// The end of the series (date or count, counted from the first occurrence) applies whatever
// the range.
std::vector<CalendarDay> SeriesDaysIn(const SeriesRule& rule, CalendarDay from, CalendarDay to,
                                      std::size_t limit = 100000);
// Number of occurrences of a series that ends; nullopt for an open series.
std::optional<std::int64_t> SeriesOccurrenceCount(const SeriesRule& rule);
// Day of the last occurrence of a series that ends; nullopt for an open series.
std::optional<CalendarDay> SeriesLastDay(const SeriesRule& rule);

// The series described by an event's recurrence fields, anchored on the day of `localStart`
// (the first occurrence, in local time). nullopt when the fields describe no series (type 0
// or unknown) or the start is invalid.
//  - interval: the document's number, 1 when it is missing or below 1;
//  - weekly: the named days of the week, or the first day's weekday when none are named;
//  - monthly and yearly: the day of OPFRecurrencePatternDayOfMonth when given, else the first
//    day's; yearly series repeat in the first day's month;
//  - the nth forms: a monthly or yearly type text that says "Nth" (any case), or one that names
//    both days of the week and a week of the month (OPFRecurrencePatternWeek: 1 to 4, 5 or
//    "last" for the last); without a week the first day's week of the month is taken;
//  - end: the end date when the document gives one (a value at exactly 00:00 is that date,
//    any other value the local day of that instant; an end before the first day keeps the
//    first occurrence), else the occurrence count when it is above 0, else no end.
std::optional<SeriesRule> MakeSeriesRule(const RecurrenceFields& recurrence, OleDateValue localStart);

// The series of a save-road event (times in UTC as the archive writes them): all-day events
// on their own date, timed events on the local day of their start. nullopt when the event is
// not a series.
std::optional<SeriesRule> EventSeriesRule(const EventFields& event);

// One occurrence of an event, in local time.
struct EventOccurrence {
    OleDateValue start;
    OleDateValue end;
    std::int64_t index = 0;  // 0 for the first occurrence of the series (or a single event)
};

// The occurrences of a calendar-view event (local times, all-day events on their own date)
// that overlap [from, to) in local time, in order. An event without a series is its one
// occurrence. Every occurrence keeps the first one's time of day and length; an all-day
// occurrence covers whole days (at least one).
std::vector<EventOccurrence> ListOccurrences(const CalendarItem& item, OleDateValue from, OleDateValue to);
// The same for a save-road event record (UTC times, converted as the calendar view converts them).
std::vector<EventOccurrence> ListOccurrences(const EventFields& event, OleDateValue from, OleDateValue to);

}  // namespace korvale
