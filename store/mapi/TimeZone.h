// Time-zone rules of the local system in the forms Outlook stores with appointments:
// TZREG-style PidLidTimeZoneStruct ([MS-OXOCAL] 2.2.1.39) and TZDEFINITION ([MS-OXOCAL] 2.2.1.41).
#pragma once

#include "store/mapi/PropValue.h"
#include "store/mapi/Recurrence.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace korvale {

// A transition rule as in a Windows SYSTEMTIME of a TZREG: month, weekday, week of month (5 = last)
// and the local wall-clock time of the change. month == 0 means no daylight saving time.
struct ZoneTransition {
    uint16_t month = 0;
    uint16_t dayOfWeek = 0;
    uint16_t week = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
};

struct TimeZoneRule {
    std::string keyName;       // shown by Outlook in the time-zone list when it knows no better name
    int32_t bias = 0;          // minutes: UTC = local + bias (standard time)
    int32_t standardBias = 0;  // always 0 here
    int32_t daylightBias = 0;  // minutes added to bias during daylight time (usually -60)
    ZoneTransition standardDate;
    ZoneTransition daylightDate;
};

// localtime of the process's zone, thread-safe on every platform.
std::tm LocalTm(std::time_t t);

// The rules of the process's local zone (TZ) in the given year, found by probing localtime.
TimeZoneRule LocalTimeZoneRule(int year);

// UTC instant of a local wall-clock time in the process's local zone.
FileTime LocalToUtc(const LocalDate& date, int minutesAfterMidnight);

// PidLidTimeZoneStruct: 48 bytes.
Binary BuildTimeZoneStruct(const TimeZoneRule& rule);
// PidLidAppointmentTimeZoneDefinition*: one rule; flags 0x0002 effective (start/end display),
// 0x0003 effective + recurring (recurrence).
Binary BuildTimeZoneDefinition(const TimeZoneRule& rule, uint16_t ruleFlags);

}  // namespace korvale
