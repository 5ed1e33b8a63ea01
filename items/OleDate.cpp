// OLE Automation dates: civil-calendar arithmetic, OLM date parsing, time-zone conversion
// through the C library's zone rules, and RFC 5322 formatting.
#include "items/OleDate.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace korvale {
namespace {

// Conversions between the different date forms go through whole milliseconds counted from
// 1899-12-30, so the arithmetic in between is exact and doubles appear only where an automation
// date is read or written.
constexpr std::int64_t kMsPerDay = 86'400'000;
// 1899-12-30 is day -25569 of the Unix epoch; 1601-01-01 lies 109205 days before 1899-12-30.
constexpr std::int64_t kUnixEpochOleDays = 25569;
constexpr std::int64_t kFileTimeEpochOleDays = 109205;
// FILETIME counts ticks of 100 ns, so 10,000 of them make a millisecond; anything finer is dropped
// on the way in.
constexpr std::int64_t kFileTimeTicksPerMs = 10'000;

// Indexed by dayOfWeek with 0 for Sunday. Mail headers need these English names whatever the
// locale, which strftime would follow.
constexpr const char* kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Rounds towards minus infinity. One millisecond before midnight of day 0 must be day -1 at
// 23:59:59.999; plain division would give day 0 with a negative time of day. b must not be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Milliseconds since 1899-12-30 00:00 on a linear scale. The automation-date encoding is
// not linear before the epoch: the integer part counts days back, the fraction time forward.
bool OleToSerialMs(OleDateValue date, std::int64_t& serialMs)
{
    // NaN passes both range comparisons, hence the separate finite check before the casts below.
    // The 1e-6 day of slack, about 86 ms, lets a value through that rounding pushed just past the
    // maximum.
    if (!date.IsValid() || !std::isfinite(date.value) || date.value < kOleDateMin || date.value > kOleDateMax + 1e-6)
        return false;
    // Trunc and fabs take the day and the time apart as the encoding stores them: -1.25 gives day
    // -1 and 0.25, so -86,400,000 + 21,600,000 = -64,800,000 ms, which is 06:00 on 1899-12-29.
    // Rounding to the nearest millisecond recovers times whose fraction has no exact binary form.
    double dayPart = std::trunc(date.value);
    double fraction = std::fabs(date.value - dayPart);
    serialMs = static_cast<std::int64_t>(dayPart) * kMsPerDay + std::llround(fraction * kMsPerDay);
    return true;
}

OleDateValue SerialMsToOle(std::int64_t serialMs)
{
    // The reverse of OleToSerialMs: -64,800,000 floors to day -1 with 21,600,000 ms left, a
    // fraction of 0.25, and the fraction is then subtracted to give -1.25.
    std::int64_t day = FloorDiv(serialMs, kMsPerDay);
    std::int64_t msOfDay = serialMs - day * kMsPerDay;
    double fraction = static_cast<double>(msOfDay) / kMsPerDay;
    // Day -1 at 06:00 is -1.25: before the epoch the integer part names the day itself.
    double value = day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
    if (value < kOleDateMin || value > kOleDateMax + 1e-6) return OleDateValue::Invalid(-1.0);
    return {value, OleDateValue::kValid};
}

OleDateParts PartsFromSerialMs(std::int64_t serialMs)
{
    OleDateParts p;
    // Flooring leaves ms between 0 and 86,399,999 on either side of the epoch, so the hour, minute
    // and second below are in range without further checks.
    std::int64_t day = FloorDiv(serialMs, kMsPerDay);
    std::int64_t ms = serialMs - day * kMsPerDay;
    std::int64_t unixDay = day - kUnixEpochOleDays;
    std::int64_t y;
    CivilFromDayNumber(unixDay, y, p.month, p.day);
    p.year = static_cast<int>(y);
    p.hour = static_cast<int>(ms / 3'600'000);
    p.minute = static_cast<int>(ms / 60'000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.millisecond = static_cast<int>(ms % 1000);
    // The second modulo keeps days before 1970 in 0..6: day -5 gives -1, then 6, a Saturday.
    p.dayOfWeek = static_cast<int>(((unixDay + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
    return p;
}

// The one place where field ranges are checked; the text parsers look only at the shape. The month
// test must come before DaysInCivilMonth, which indexes a table with it. A leap second (60) is
// refused, and dayOfWeek is ignored.
bool SerialMsFromParts(const OleDateParts& p, std::int64_t& serialMs)
{
    if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > DaysInCivilMonth(p.year, p.month) || p.hour < 0 ||
        p.hour > 23 || p.minute < 0 || p.minute > 59 || p.second < 0 || p.second > 59 || p.millisecond < 0 ||
        p.millisecond > 999)
        return false;
    std::int64_t day = DayNumberFromCivil(p.year, p.month, p.day) + kUnixEpochOleDays;
    serialMs = day * kMsPerDay + p.hour * 3'600'000LL + p.minute * 60'000LL + p.second * 1000LL + p.millisecond;
    return true;
}

// Broken-down local time of a Unix time through the C library (TZ rules for that date).
bool LocalTm(std::int64_t unixSeconds, std::tm& out)
{
    auto t = static_cast<std::time_t>(unixSeconds);
#ifdef _WIN32
    // The two C library variants take their arguments in opposite order and report success
    // differently, 0 here and a non-null pointer below. Both fill the caller's tm instead of a
    // shared static buffer.
    return localtime_s(&out, &t) == 0;
#else
    return localtime_r(&t, &out) != nullptr;
#endif
}

// Local time in force at a UTC instant, and the offset in seconds east of UTC.
bool UtcToLocalSerialMs(std::int64_t utcSerialMs, std::int64_t& localSerialMs, std::int64_t& offsetSeconds)
{
    std::int64_t unixMs = utcSerialMs - kUnixEpochOleDays * kMsPerDay;
    // The C library works in whole seconds. Flooring puts -500 ms in second -1, and the
    // milliseconds are not lost because the offset is later added to the full utcSerialMs.
    std::int64_t unixSeconds = FloorDiv(unixMs, 1000);
    std::tm tm{};
    if (!LocalTm(unixSeconds, tm)) return false;
    // The offset from the fields themselves, so no tm_gmtoff (a POSIX extension) is needed.
    std::int64_t localSeconds = (DayNumberFromCivil(tm.tm_year + 1900LL, tm.tm_mon + 1, tm.tm_mday) * 86400) +
                                tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
    // The local fields are counted as if they were UTC, so the difference is the offset: Unix time
    // 0 shown as 01:00 gives 3600 seconds east.
    offsetSeconds = localSeconds - unixSeconds;
    localSerialMs = utcSerialMs + offsetSeconds * 1000;
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads between minDigits and maxDigits digits at text[pos].
bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t minDigits, std::size_t maxDigits, int& value)
{
    // Reading stops at maxDigits and leaves further digits in place, so the caller's next
    // separator or end check refuses them. No sign is accepted, and pos may have moved even when
    // the result is false.
    std::size_t start = pos;
    value = 0;
    while (pos < text.size() && pos - start < maxDigits && IsDigit(text[pos])) value = value * 10 + (text[pos++] - '0');
    return pos - start >= minDigits;
}

// Returns a view into the caller's text, so it lives only as long as that text; input made only of
// blanks gives an empty view.
std::string_view Trim(std::string_view s)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

enum class ParseOutcome { kOk, kSyntax, kRange };

// "YYYY-MM-DD" (also "/" or "." separators).
ParseOutcome ParseDatePart(std::string_view s, OleDateParts& p)
{
    std::size_t pos = 0;
    int y, m, d;
    if (!ReadNumber(s, pos, 4, 4, y)) return ParseOutcome::kSyntax;
    if (pos >= s.size() || (s[pos] != '-' && s[pos] != '/' && s[pos] != '.')) return ParseOutcome::kSyntax;
    // The second separator must equal the first, so "2024-03/05" is refused.
    char sep = s[pos++];
    if (!ReadNumber(s, pos, 1, 2, m) || pos >= s.size() || s[pos++] != sep) return ParseOutcome::kSyntax;
    if (!ReadNumber(s, pos, 1, 2, d) || pos != s.size()) return ParseOutcome::kSyntax;
    // The fields are stored only after the whole text matched. Month 13 still gets this far and is
    // refused by SerialMsFromParts.
    p.year = y;
    p.month = m;
    p.day = d;
    return ParseOutcome::kOk;
}

// "HH:MM[:SS[.fff...]]" with an optional "Z", "+hh:mm", "+hhmm" or "+hh"; offsetMinutes east.
ParseOutcome ParseTimePart(std::string_view s, OleDateParts& p, int& offsetMinutes)
{
    std::size_t pos = 0;
    int h, mi, sec = 0, ms = 0;
    offsetMinutes = 0;
    if (!ReadNumber(s, pos, 1, 2, h) || pos >= s.size() || s[pos++] != ':') return ParseOutcome::kSyntax;
    if (!ReadNumber(s, pos, 2, 2, mi)) return ParseOutcome::kSyntax;
    if (pos < s.size() && s[pos] == ':') {
        ++pos;
        if (!ReadNumber(s, pos, 2, 2, sec)) return ParseOutcome::kSyntax;
        if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
            ++pos;
            std::size_t start = pos;
            // Each digit adds its share of a millisecond count: ".5" gives 500 and ".1234" gives
            // 100 + 20 + 3. After three digits the scale is 0, so further digits are consumed but
            // cut off, not rounded.
            int scale = 100;
            while (pos < s.size() && IsDigit(s[pos])) {
                ms += (s[pos] - '0') * scale;
                scale /= 10;
                ++pos;
            }
            if (pos == start) return ParseOutcome::kSyntax;
        }
    }
    // A character that is neither a final Z nor a sign leaves pos where it is, and the end check
    // below then refuses the text, as with "10:30 PM".
    if (pos < s.size()) {
        char c = s[pos];
        if ((c == 'Z' || c == 'z') && pos + 1 == s.size()) {
            ++pos;
        } else if (c == '+' || c == '-') {
            ++pos;
            int oh, om = 0;
            if (!ReadNumber(s, pos, 2, 2, oh)) return ParseOutcome::kSyntax;
            if (pos < s.size() && s[pos] == ':') ++pos;
            if (pos < s.size() && !ReadNumber(s, pos, 2, 2, om)) return ParseOutcome::kSyntax;
            if (oh > 23 || om > 59) return ParseOutcome::kSyntax;
            // The sign covers hours and minutes together: "-03:30" gives -210, and "-00:30" keeps
            // its sign as -30.
            offsetMinutes = (c == '-' ? -1 : 1) * (oh * 60 + om);
        }
        if (pos != s.size()) return ParseOutcome::kSyntax;
    }
    p.hour = h;
    p.minute = mi;
    p.second = sec;
    p.millisecond = ms;
    return ParseOutcome::kOk;
}

OleDateValue Compose(const OleDateParts& p, int offsetMinutes)
{
    std::int64_t serialMs;
    if (!SerialMsFromParts(p, serialMs)) return OleDateValue::Invalid(0.0);
    // The offset is east of UTC, so it is subtracted: 10:00 with "+02:00" becomes 08:00 UTC.
    // Working on the serial count lets the result cross into another day, month or year.
    return SerialMsToOle(serialMs - offsetMinutes * 60'000LL);
}

std::string FormatParts(const OleDateParts& p)
{
    char buf[64];
    // dayOfWeek and month index the name tables unchecked, so the parts must come from
    // PartsFromSerialMs, as they do for the callers here, not from parsed text.
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d", kDayNames[p.dayOfWeek], p.day,
                  kMonthNames[p.month - 1], p.year, p.hour, p.minute, p.second);
    return buf;
}

std::string FormatOffset(std::int64_t offsetSeconds)
{
    // Sign printed on its own so that offsets under an hour west keep their "-".
    std::int64_t minutes = offsetSeconds / 60;
    char buf[16];
    // The digits come from the absolute value: -12,600 seconds is -210 minutes, printed as "
    // -0330". Seconds beyond whole minutes are dropped.
    std::int64_t a = minutes < 0 ? -minutes : minutes;
    std::snprintf(buf, sizeof buf, " %c%02d%02d", minutes < 0 ? '-' : '+', static_cast<int>(a / 60),
                  static_cast<int>(a % 60));
    return buf;
}

bool IsLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

// m must be 1..12, as it indexes the table unchecked; the year matters only for February.
int DaysInCivilMonth(std::int64_t y, int m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Era-based, exact for any year.
std::int64_t DayNumberFromCivil(std::int64_t y, int m, int d)
{
    // January and February count as the end of the previous year, so years start in March and a
    // leap day is the last day of its year.
    y -= m <= 2;
    // Eras are blocks of 400 years, which all have 146,097 days. Subtracting 399 first makes the
    // division floor for negative years: -1 falls in era -1 as year 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // (153 * n + 2) / 5 is the number of days before the nth month after March: 31 for April, 61
    // for May.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719,468 is the count from 0000-03-01 to 1970-01-01. For 1970-01-01 the era is 4, yoe 369 and
    // doy 306, so doe is 135,080 and the sum is 584,388 + 135,080 - 719,468 = 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDayNumber(std::int64_t z, std::int64_t& y, int& m, int& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365, so the last day of a leap year does not
    // spill into the next. Day 0 has doe 135,080, giving (135,080 - 92 + 3) / 365 = 369.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the March start: January and February belong to the next civil year, so day 0 gives
    // 369 + 1600 + 1 = 1970.
    y = yoe + era * 400 + (m <= 2);
}

OleDateValue ParseOlmDateTime(std::string_view text)
{
    text = Trim(text);
    if (text.empty()) return OleDateValue::Invalid(0.0);
    std::size_t t = text.find('T');
    std::string_view datePart, timePart;
    if (t != std::string_view::npos) {
        datePart = text.substr(0, t);
        timePart = text.substr(t + 1);
    } else {
        std::size_t sp = text.find(' ');
        datePart = sp == std::string_view::npos ? text : text.substr(0, sp);
        timePart = sp == std::string_view::npos ? std::string_view{} : Trim(text.substr(sp + 1));
    }
    OleDateParts p;
    p.year = 1899;
    p.month = 12;
    p.day = 30;
    if (ParseDatePart(datePart, p) != ParseOutcome::kOk) {
        // A time alone is a time on the epoch day, as automation dates store it.
        if (t != std::string_view::npos || !timePart.empty()) return OleDateValue::Invalid(0.0);
        timePart = datePart;
        p = OleDateParts{};
        if (timePart.find(':') == std::string_view::npos) return OleDateValue::Invalid(0.0);
    }
    int offset = 0;
    if (!timePart.empty() && ParseTimePart(timePart, p, offset) != ParseOutcome::kOk) return OleDateValue::Invalid(0.0);
    // A "T" promises a time, so "2024-03-05T" is refused although "2024-03-05" alone is accepted.
    if (t != std::string_view::npos && timePart.empty()) return OleDateValue::Invalid(0.0);
    return Compose(p, offset);
}

// Takes only the day as written. The text after the "T" is neither checked nor used, so a zone
// suffix there cannot move the date to a neighbouring day.
OleDateValue ParseOlmDate(std::string_view text)
{
    text = Trim(text);
    std::size_t t = text.find('T');
    if (t == std::string_view::npos) return OleDateValue::Invalid(0.0);
    OleDateParts p;
    if (ParseDatePart(text.substr(0, t), p) != ParseOutcome::kOk) return OleDateValue::Invalid(0.0);
    p.hour = p.minute = p.second = p.millisecond = 0;
    return Compose(p, 0);
}

OleDateValue OleDateFromParts(const OleDateParts& parts) { return Compose(parts, 0); }

std::optional<OleDateParts> OleDateToParts(OleDateValue date)
{
    std::int64_t serialMs;
    if (!OleToSerialMs(date, serialMs)) return std::nullopt;
    return PartsFromSerialMs(serialMs);
}

OleDateValue OleDateFromUnixTime(std::int64_t seconds)
{
    // Checked before the multiplication by 1000, which could overflow for extreme input; values
    // inside this bound but outside the date range are refused by SerialMsToOle.
    constexpr std::int64_t kLimit = 400'000'000'000LL;  // far beyond the automation-date range
    if (seconds > kLimit || seconds < -kLimit) return OleDateValue::Invalid(-1.0);
    return SerialMsToOle(seconds * 1000 + kUnixEpochOleDays * kMsPerDay);
}

std::optional<std::int64_t> OleDateToUnixMillis(OleDateValue date)
{
    std::int64_t serialMs;
    if (!OleToSerialMs(date, serialMs)) return std::nullopt;
    return serialMs - kUnixEpochOleDays * kMsPerDay;
}

std::optional<std::int64_t> OleDateToUnixTime(OleDateValue date)
{
    auto ms = OleDateToUnixMillis(date);
    if (!ms) return std::nullopt;
    // Floors, so an instant 1 ms before 1970 is second -1, not 0.
    return FloorDiv(*ms, 1000);
}

OleDateValue OleDateFromFileTime(std::uint64_t fileTime)
{
    // Dividing while still unsigned brings even the largest input within the signed range.
    auto ms = static_cast<std::int64_t>(fileTime / kFileTimeTicksPerMs);
    return SerialMsToOle(ms - kFileTimeEpochOleDays * kMsPerDay);
}

std::optional<std::uint64_t> OleDateToFileTime(OleDateValue date)
{
    std::int64_t serialMs;
    if (!OleToSerialMs(date, serialMs)) return std::nullopt;
    std::int64_t ms = serialMs + kFileTimeEpochOleDays * kMsPerDay;
    // FILETIME is unsigned and starts in 1601, so an earlier date has no value there.
    if (ms < 0) return std::nullopt;
    return static_cast<std::uint64_t>(ms) * kFileTimeTicksPerMs;
}

OleDateValue ToLocalTime(OleDateValue utc)
{
    std::int64_t serialMs, localMs, offset;
    if (!OleToSerialMs(utc, serialMs) || !UtcToLocalSerialMs(serialMs, localMs, offset))
        return OleDateValue::Invalid(utc.value);
    return SerialMsToOle(localMs);
}

OleDateValue ToUniversalTime(OleDateValue local)
{
    std::int64_t serialMs;
    if (!OleToSerialMs(local, serialMs)) return OleDateValue::Invalid(local.value);
    // Guess with the offset at the local reading taken as UTC, then correct once with the
    // offset in force at the guessed instant (right except inside a DST change-over hour).
    std::int64_t localMs, offset;
    if (!UtcToLocalSerialMs(serialMs, localMs, offset)) return OleDateValue::Invalid(local.value);
    // Take a zone 5 hours west that moves to 4 hours west at 02:00. Local 04:00 that day, read as
    // UTC, is still before the change, so the guess is 09:00 UTC; the offset at that instant is 4
    // hours, and the result is the correct 08:00 UTC.
    std::int64_t guess = serialMs - offset * 1000;
    if (!UtcToLocalSerialMs(guess, localMs, offset)) return OleDateValue::Invalid(local.value);
    return SerialMsToOle(serialMs - offset * 1000);
}

std::optional<int> LocalUtcOffsetMinutes(OleDateValue utc)
{
    std::int64_t serialMs, localMs, offset;
    if (!OleToSerialMs(utc, serialMs) || !UtcToLocalSerialMs(serialMs, localMs, offset)) return std::nullopt;
    return static_cast<int>(offset / 60);
}

std::string FormatMailDate(OleDateValue utc)
{
    if (!utc.IsValid()) return "Invalid Date";
    std::int64_t serialMs, localMs, offset;
    // A value marked valid that is out of range or has no local time gets a different text from
    // one marked invalid.
    if (!OleToSerialMs(utc, serialMs) || !UtcToLocalSerialMs(serialMs, localMs, offset)) return "Exception Occurred";
    // Clock fields and offset come from the same conversion, so together they name the original
    // instant.
    return FormatParts(PartsFromSerialMs(localMs)) + FormatOffset(offset);
}

// Same local clock time as FormatMailDate but without the offset, and with one text for both kinds
// of failure.
std::string FormatMailDateLocal(OleDateValue utc)
{
    if (!utc.IsValid()) return "Invalid Date";
    std::int64_t serialMs, localMs, offset;
    if (!OleToSerialMs(utc, serialMs) || !UtcToLocalSerialMs(serialMs, localMs, offset)) return "Invalid Date";
    return FormatParts(PartsFromSerialMs(localMs));
}

std::string FormatMailDateUtc(OleDateValue utc)
{
    // The value is printed as it stands, without the C library's zone rules, so the result does
    // not depend on the machine's time zone.
    auto parts = OleDateToParts(utc);
    if (!parts) return "Invalid Date";
    return FormatParts(*parts) + " +0000";
}

// No zone conversion and no zone suffix: the caller must know which time the value holds.
// Milliseconds are cut off, and an invalid date gives an empty string.
std::string FormatIsoDateTime(OleDateValue date)
{
    auto p = OleDateToParts(date);
    if (!p) return {};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", p->year, p->month, p->day, p->hour, p->minute,
                  p->second);
    return buf;
}

}  // namespace korvale
