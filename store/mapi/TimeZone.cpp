// Local time-zone rules derived from the C library's localtime, serialised as TZREG and TZDEFINITION.
#include "store/mapi/TimeZone.h"

#include "base/ByteOrder.h"
#include "store/mapi/Utf16.h"

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace korvale {

namespace {

// Offset of local time from UTC in minutes at a UTC instant (east positive).
int OffsetMinutes(std::time_t t)
{
    const std::tm local = LocalTm(t);
    // timegm is not standard; compute the UTC seconds of the broken-down local time by hand.
    const int64_t days = LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}.DaysSince1601() -
                         LocalDate{1970, 1, 1}.DaysSince1601();
    const int64_t localSeconds = days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return int((localSeconds - int64_t(t)) / 60);
}

std::time_t UnixOf(const LocalDate& d)
{
    return std::time_t((d.DaysSince1601() - LocalDate{1970, 1, 1}.DaysSince1601()) * 86400);
}

// Describes the transition at UTC instant t (offset changes from before to after) as a TZREG rule;
// the wall-clock time is the one in force before the change.
ZoneTransition DescribeTransition(std::time_t t, int offsetBefore)
{
    const int64_t localMinutes = int64_t(t) / 60 + offsetBefore;
    const int64_t days = localMinutes >= 0 ? localMinutes / 1440 : (localMinutes - 1439) / 1440;
    const LocalDate d = LocalDate::FromDaysSince1601(days + LocalDate{1970, 1, 1}.DaysSince1601());
    const int minuteOfDay = int(localMinutes - days * 1440);
    ZoneTransition z;
    z.month = uint16_t(d.month);
    z.dayOfWeek = uint16_t(d.DayOfWeek());
    const int week = (d.day - 1) / 7 + 1;
    // A change in the month's last seven days is stored as "last" so that it holds in every year.
    const LocalDate next = d.month == 12 ? LocalDate{d.year + 1, 1, 1} : LocalDate{d.year, d.month + 1, 1};
    const int64_t daysInMonth = next.DaysSince1601() - LocalDate{d.year, d.month, 1}.DaysSince1601();
    z.week = uint16_t(d.day + 7 > daysInMonth ? 5 : week);
    z.hour = uint16_t(minuteOfDay / 60);
    z.minute = uint16_t(minuteOfDay % 60);
    return z;
}

void AppendSystemTime(Binary& b, const ZoneTransition& z)
{
    le::Append16(b, 0);  // wYear: 0 = the rule repeats every year
    le::Append16(b, z.month);
    le::Append16(b, z.dayOfWeek);
    le::Append16(b, z.month ? z.week : 0);
    le::Append16(b, z.hour);
    le::Append16(b, z.minute);
    le::Append16(b, 0);
    le::Append16(b, 0);
}

}  // namespace

std::tm LocalTm(std::time_t t)
{
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    return local;
}

namespace {

TimeZoneRule ProbeLocalTimeZoneRule(int year, const char* tz)
{
    TimeZoneRule rule;
    rule.keyName = tz && *tz ? tz : "Local Time";
    if (rule.keyName.size() > 32) rule.keyName.resize(32);
    const std::time_t begin = UnixOf(LocalDate{year, 1, 1});
    const std::time_t end = UnixOf(LocalDate{year + 1, 1, 1});
    // Hourly probes find the transitions; a bisection then finds the exact minute.
    struct Change {
        std::time_t at;
        int before, after;
    };
    std::vector<Change> changes;
    int previous = OffsetMinutes(begin);
    int minOffset = previous, maxOffset = previous;
    for (std::time_t t = begin + 3600; t <= end; t += 3600) {
        const int now = OffsetMinutes(t);
        if (now != previous) {
            std::time_t lo = t - 3600, hi = t;
            while (hi - lo > 60) {
                const std::time_t mid = lo + (hi - lo) / 2 / 60 * 60;
                if (mid == lo) break;
                (OffsetMinutes(mid) == previous ? lo : hi) = mid;
            }
            changes.push_back({hi, previous, now});
            minOffset = std::min(minOffset, now);
            maxOffset = std::max(maxOffset, now);
            previous = now;
        }
    }
    rule.bias = -minOffset;
    if (changes.size() == 2 && maxOffset != minOffset) {
        rule.daylightBias = -(maxOffset - minOffset);
        for (const Change& c : changes) {
            if (c.after > c.before)
                rule.daylightDate = DescribeTransition(c.at, c.before);
            else
                rule.standardDate = DescribeTransition(c.at, c.before);
        }
    }
    return rule;
}

}  // namespace

TimeZoneRule LocalTimeZoneRule(int year)
{
    // Finding a year's rule takes thousands of localtime calls, and every event of a calendar asks for one: the
    // rules found are kept, by year and by the TZ they were found under (tests change it).
    struct Known {
        int year;
        std::string tz;
        TimeZoneRule rule;
    };
    static std::mutex lock;
    static std::vector<Known> known;
    const char* tz = std::getenv("TZ");
    const std::string tzText = tz ? tz : "";
    {
        std::lock_guard<std::mutex> guard(lock);
        for (const Known& k : known)
            if (k.year == year && k.tz == tzText) return k.rule;
    }
    TimeZoneRule rule = ProbeLocalTimeZoneRule(year, tz);
    std::lock_guard<std::mutex> guard(lock);
    if (known.size() >= 64) known.erase(known.begin());
    known.push_back({year, tzText, rule});
    return rule;
}

FileTime LocalToUtc(const LocalDate& date, int minutesAfterMidnight)
{
    // Treat the wall-clock time as UTC, then correct by the zone's offset at that instant (twice,
    // so that a time just after a transition takes the offset in force there).
    const std::time_t naive = UnixOf(date) + std::time_t(minutesAfterMidnight) * 60;
    std::time_t guess = naive - std::time_t(OffsetMinutes(naive)) * 60;
    guess = naive - std::time_t(OffsetMinutes(guess)) * 60;
    return FileTime::FromUnixSeconds(int64_t(guess));
}

Binary BuildTimeZoneStruct(const TimeZoneRule& rule)
{
    Binary b;
    le::Append32(b, uint32_t(rule.bias));
    le::Append32(b, uint32_t(rule.standardBias));
    le::Append32(b, uint32_t(rule.daylightBias));
    le::Append16(b, 0);  // wStandardYear
    AppendSystemTime(b, rule.standardDate);
    le::Append16(b, 0);  // wDaylightYear
    AppendSystemTime(b, rule.daylightDate);
    return b;
}

Binary BuildTimeZoneDefinition(const TimeZoneRule& rule, uint16_t ruleFlags)
{
    const std::vector<uint8_t> name = Utf8ToUtf16Le(rule.keyName);
    Binary b;
    b.push_back(0x02);                           // bMajorVersion
    b.push_back(0x01);                           // bMinorVersion
    le::Append16(b, uint16_t(6 + name.size()));  // cbHeader: wReserved, cchKeyName, KeyName, cRules
    le::Append16(b, 0x0002);                     // wReserved
    le::Append16(b, uint16_t(name.size() / 2));  // cchKeyName
    b.insert(b.end(), name.begin(), name.end());
    le::Append16(b, 1);  // cRules
    // TZRule ([MS-OXOCAL] 2.2.1.41.1).
    b.push_back(0x02);
    b.push_back(0x01);
    le::Append16(b, 0x003E);  // wReserved
    le::Append16(b, ruleFlags);
    le::Append16(b, 1601);     // wYear: in force since 1601
    b.insert(b.end(), 14, 0);  // X
    le::Append32(b, uint32_t(rule.bias));
    le::Append32(b, uint32_t(rule.standardBias));
    le::Append32(b, uint32_t(rule.daylightBias));
    AppendSystemTime(b, rule.standardDate);
    AppendSystemTime(b, rule.daylightDate);
    return b;
}

}  // namespace korvale
