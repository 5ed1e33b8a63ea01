// Recurrence patterns of appointments and tasks: the RecurrencePattern and
// AppointmentRecurrencePattern blobs of [MS-OXOCAL] 2.2.1.44, built from a rule in local dates.
#pragma once

#include "store/mapi/PropValue.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace korvale {

// A Gregorian calendar day (local to the series' time zone).
struct LocalDate {
    int year = 1601;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    // Days since 1601-01-01 and back.
    int64_t DaysSince1601() const;
    static LocalDate FromDaysSince1601(int64_t days);
    int DayOfWeek() const;  // 0 Sunday .. 6 Saturday

    friend bool operator==(const LocalDate&, const LocalDate&) = default;
    friend auto operator<=>(const LocalDate&, const LocalDate&) = default;
};

enum class RecurrenceFrequency {
    Daily,       // every n days
    Weekly,      // every n weeks on the days of dayMask
    Monthly,     // every n months on dayOfMonth (the month's last day when it is shorter)
    MonthlyNth,  // every n months on the nth (5 = last) day of dayMask
    Yearly,      // every n years on month/dayOfMonth
    YearlyNth,   // every n years on the nth day of dayMask in month
};

enum class RecurrenceEnd { Never, AfterCount, ByDate };

// Day-of-week bits of dayMask ([MS-OXOCAL] 2.2.1.44.1.2).
inline constexpr uint32_t kSundayBit = 0x01;
inline constexpr uint32_t kMondayBit = 0x02;
inline constexpr uint32_t kSaturdayBit = 0x40;

struct RecurrenceRule {
    RecurrenceFrequency frequency = RecurrenceFrequency::Weekly;
    int interval = 1;
    uint32_t dayMask = 0;  // Weekly, MonthlyNth, YearlyNth; 0 = the start date's weekday
    int dayOfMonth = 0;    // Monthly, Yearly; 0 = the start date's day
    int nth = 1;           // MonthlyNth, YearlyNth: 1..4, 5 = last
    int month = 0;         // Yearly, YearlyNth: 1..12; 0 = the start date's month
    LocalDate start;       // first day of the series
    RecurrenceEnd end = RecurrenceEnd::Never;
    int occurrences = 0;  // AfterCount
    LocalDate endDate;    // ByDate: last day the series may touch
    int firstDayOfWeek = 0;
    // Appointment part: start and end of each occurrence in minutes after local midnight.
    int startMinutes = 0;
    int endMinutes = 0;
};

// The days of the series from its start, at most limit of them (the series may end earlier).
std::vector<LocalDate> Occurrences(const RecurrenceRule& rule, size_t limit);
// The day of the last occurrence, or nullopt for a series without end.
std::optional<LocalDate> LastOccurrence(const RecurrenceRule& rule);

// [MS-OXOCAL] 2.2.1.44.1, the form tasks store in PidLidTaskRecurrence (no exceptions).
Binary BuildRecurrencePattern(const RecurrenceRule& rule);
// [MS-OXOCAL] 2.2.1.44.5, the form appointments store in PidLidAppointmentRecur (no exceptions).
// Throws StoreError(InvalidArgument) for an interval below 1 or dates out of range.
Binary BuildAppointmentRecurrence(const RecurrenceRule& rule);

// PidLidRecurrenceType ([MS-OXOCAL] 2.2.1.45): 1 daily, 2 weekly, 3 monthly, 4 yearly.
int32_t RecurrenceTypeOf(const RecurrenceRule& rule);

}  // namespace korvale
