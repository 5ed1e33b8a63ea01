// OLE Automation dates (days since 1899-12-30) for item records: parsing OLM date texts,
// local-time conversion, mail-header formatting and conversions to Unix time and FILETIME.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvale {

// The date type of every item record. `value` counts days since 1899-12-30 00:00; the
// fraction is the time of day. Before that epoch the automation-date rule applies: the
// integer part counts days backwards and the fraction still adds time forwards
// (-1.25 is 1899-12-29 06:00).
struct OleDateValue {
    enum Status : int { kValid = 0, kInvalid = 1, kNull = 2 };

    double value = 0.0;
    int status = kValid;

    bool IsValid() const { return status == kValid; }
    static OleDateValue Invalid(double v = 0.0) { return {v, kInvalid}; }
    static OleDateValue Null() { return {0.0, kNull}; }
    friend bool operator==(const OleDateValue&, const OleDateValue&) = default;
};

// A broken-down calendar time (proleptic Gregorian), as the conversions below use it.
struct OleDateParts {
    int year = 1899;
    int month = 12;  // 1..12
    int day = 30;    // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
    int millisecond = 0;
    int dayOfWeek = 6;  // 0 Sunday .. 6 Saturday (filled by OleDateToParts)
};

// Range accepted everywhere: 0100-01-01 .. 9999-12-31 23:59:59, as OLE Automation dates allow.
inline constexpr double kOleDateMin = -657434.0;
inline constexpr double kOleDateMax = 2958465.99999999;

// --- Parsing OLM date texts (locale-independent) ---

// "2019-08-05T14:03:00" and the other ISO 8601 forms OLM writes (fractional seconds, a
// trailing "Z" or a "+hh:mm" offset, which is applied so the result is UTC), and a date
// or a date-space-time text without the "T". Unreadable text gives an invalid value 0.
OleDateValue ParseOlmDateTime(std::string_view text);
// The date before the first "T" alone (time 00:00); text without a "T" is invalid (0).
OleDateValue ParseOlmDate(std::string_view text);

// --- Calendar conversions (no time zone involved) ---

// Day numbers of the proleptic Gregorian calendar: days since 1970-01-01, and back.
std::int64_t DayNumberFromCivil(std::int64_t year, int month, int day);
void CivilFromDayNumber(std::int64_t dayNumber, std::int64_t& year, int& month, int& day);
int DaysInCivilMonth(std::int64_t year, int month);  // month 1..12

// Invalid parts (month 13, 30 February, year 10000 ...) give an invalid value.
OleDateValue OleDateFromParts(const OleDateParts& parts);
// Rounds to the nearest millisecond. std::nullopt for an invalid/null value or out of range.
std::optional<OleDateParts> OleDateToParts(OleDateValue date);

// Unix time in seconds (UTC) <-> OLE date. Sub-second parts are rounded to milliseconds.
OleDateValue OleDateFromUnixTime(std::int64_t seconds);
std::optional<std::int64_t> OleDateToUnixTime(OleDateValue date);
std::optional<std::int64_t> OleDateToUnixMillis(OleDateValue date);

// Windows FILETIME / PT_SYSTIME: 100-nanosecond intervals since 1601-01-01 UTC ([MS-DTYP] 2.3.3).
OleDateValue OleDateFromFileTime(std::uint64_t fileTime);
std::optional<std::uint64_t> OleDateToFileTime(OleDateValue date);

// --- Time zones (system rules via TZ / the zone database, for the date in question) ---

// Treats the value as UTC and returns the same instant in local time; invalid stays invalid.
OleDateValue ToLocalTime(OleDateValue utc);
// Treats the value as local time and returns UTC; invalid stays invalid.
OleDateValue ToUniversalTime(OleDateValue local);
// Offset of local time from UTC, in minutes east, in force at that UTC instant (DST included).
std::optional<int> LocalUtcOffsetMinutes(OleDateValue utc);

// --- Formatting ---

// RFC 5322 date of a UTC value shown in local time with the offset in force at that instant,
// e.g. "Mon, 05 Aug 2019 14:03:00 +0530". "Invalid Date" for an invalid value.
std::string FormatMailDate(OleDateValue utc);
// The same local date and time without the zone: "Mon, 05 Aug 2019 14:03:00".
std::string FormatMailDateLocal(OleDateValue utc);
// The value as it stands, without conversion, in RFC 5322 form with "+0000".
std::string FormatMailDateUtc(OleDateValue utc);
// "2019-08-05T14:03:00" (ISO 8601, value as it stands); "" for an invalid value.
std::string FormatIsoDateTime(OleDateValue date);

}  // namespace korvale
