// Recurrence of appointments and tasks as Outlook stores it: the pattern blob of
// [MS-OXOCAL] 2.2.1.44 and the properties that mark an item as a series.
#pragma once

#include <cstdint>
#include <vector>

#include "writers/RecordsAndTags.h"

namespace korvale {

// A series in local calendar terms (days since 1601-01-01 of local dates).
struct SeriesPattern {
    int type = 0;                 // 1 daily, 2 weekly, 3 monthly, 4 yearly
    int interval = 1;             // every n days/weeks/months/years
    std::uint32_t dayMask = 0;    // weekly: bit 0 Sunday .. bit 6 Saturday
    int dayOfMonth = 1;           // monthly/yearly
    std::int64_t startDay = 0;    // first occurrence
    enum class End { kByDate, kAfterCount, kNever } end = End::kNever;
    std::int64_t endDay = 0;      // kByDate: last day of the range
    int count = 0;                // kAfterCount: number of occurrences
};

// Days of the occurrences in order, at most `limit` of them (an open series is cut there).
std::vector<std::int64_t> ExpandSeries(const SeriesPattern& pattern, std::size_t limit);

// The RecurrencePattern structure ([MS-OXOCAL] 2.2.1.44.1), as tasks store it.
Binary BuildRecurrencePatternBlob(const SeriesPattern& pattern);
// The AppointmentRecurrencePattern ([MS-OXOCAL] 2.2.1.44.5): the pattern plus the start and
// end times of each occurrence in minutes after local midnight; no exceptions.
Binary BuildAppointmentRecurrenceBlob(const SeriesPattern& pattern, std::int32_t startMinutes,
                                      std::int32_t endMinutes);

// Local calendar day (days since 1601-01-01) of a UTC date-time.
std::int64_t LocalDayOf(OleDateValue utc);

// Sets PidLidAppointmentRecur, ClipStart/ClipEnd for a series of the event. `start`/`end` are
// the occurrence's first start and end (UTC). False when the event is not a series that can
// be described (no type, no start).
bool SetAppointmentRecurrence(PropertyBag& bag, const EventFields& event, OleDateValue start, OleDateValue end);
// Sets PidLidTaskRecurrence and PidLidTaskFRecurring for a recurring task.
bool SetTaskRecurrence(PropertyBag& bag, const TaskFields& task);

}  // namespace korvale
