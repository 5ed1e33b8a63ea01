// Occurrence expansion: series days by frequency, interval and end, the rule read from an
// event's recurrence, and the occurrences of events in local time east and west of UTC.
#include "items/Occurrences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemTestSupport.h"

using namespace korvale;
using korvale::testing::Iso;
using korvale::testing::ScopedTz;

namespace {

// Checks recurring events in three layers: series arithmetic on calendar days through
// SeriesDaysIn, the rule EventSeriesRule reads from an event, and the local times ListOccurrences
// returns for a range. The helpers build dates and rules and turn results into ISO text for
// comparison. Documents from EventXml are read two ways, by PreviewEvent into a CalendarItem and
// by SaveEvent into an OlmItemRecord, and both must expand alike. Local days depend on the time
// zone, so tests of documents set ScopedTz before parsing and keep it until the occurrences are
// listed. Day dereferences its result unchecked and therefore needs a real date.
CalendarDay Day(int y, int m, int d)
{
    OleDateParts p;
    p.year = y, p.month = m, p.day = d;
    return *CalendarDayOf(OleDateFromParts(p));
}

// Hour and minute default to midnight, so At(2025, 1, 1) used as the end of a range takes in all
// of 31 December 2024 and nothing of the new year.
OleDateValue At(int y, int m, int d, int h = 0, int mi = 0)
{
    OleDateParts p;
    p.year = y, p.month = m, p.day = d, p.hour = h, p.minute = mi;
    return OleDateFromParts(p);
}

// Iso writes "2024-03-04 01:00:00", so the first 10 characters are the date.
std::string DayText(CalendarDay day) { return Iso(CalendarDayStart(day)).substr(0, 10); }

// Keeps order and duplicates, so comparing the texts also catches days listed twice or out of
// order.
std::vector<std::string> Texts(const std::vector<CalendarDay>& days)
{
    std::vector<std::string> out;
    for (CalendarDay d : days) out.push_back(DayText(d));
    return out;
}

std::vector<std::string> Starts(const std::vector<EventOccurrence>& occurrences)
{
    std::vector<std::string> out;
    for (const auto& o : occurrences) out.push_back(Iso(o.start));
    return out;
}

// Bit n stands for the weekday n that WeekdayOf returns, with Sunday as 0: Thursday is 4, hence 1
// << 4 = 16.
constexpr std::uint32_t kSun = 1, kMon = 2, kTue = 4, kWed = 8, kThu = 16, kFri = 32, kSat = 64;

// Derives every pattern field from the first day, so a test only overrides what should differ. For
// 2024-01-09, a Tuesday, it gives dayMask 4, month 1, dayOfMonth 9 and weekOfMonth 2, which is
// already the "second Tuesday" rule.
SeriesRule Rule(SeriesFrequency f, CalendarDay first, int interval = 1)
{
    SeriesRule r;
    r.frequency = f;
    r.firstDay = first;
    r.interval = interval;
    r.dayMask = 1u << WeekdayOf(first);
    const std::string text = DayText(first);
    // Month and day are cut from fixed positions in "YYYY-MM-DD", which holds only for four-digit
    // years.
    r.month = std::stoi(text.substr(5, 2));
    r.dayOfMonth = std::stoi(text.substr(8, 2));
    // Days 1 to 7 give 1, days 8 to 14 give 2, and so on: for the 26th, 25 / 7 + 1 = 4. Days 29 to
    // 31 give 5, the value that the "last Friday" case sets by hand to mean the last one.
    r.weekOfMonth = (r.dayOfMonth - 1) / 7 + 1;
    return r;
}

// Works on its own copy, so the rule passed in stays open. Count and Until both set r.end, so if
// they were nested the outer one would decide how the series ends.
SeriesRule Count(SeriesRule r, int n)
{
    r.end = SeriesRule::End::kAfterCount;
    r.count = n;
    return r;
}

// The last day is inclusive: a series of every third day from 1 March until 10 March still
// contains the 10th.
SeriesRule Until(SeriesRule r, CalendarDay last)
{
    r.end = SeriesRule::End::kByDate;
    r.lastDay = last;
    return r;
}

}  // namespace

TEST(Occurrences, CalendarDaysAndWeekdays)
{
    EXPECT_EQ(Day(1970, 1, 1), 0);
    EXPECT_EQ(WeekdayOf(Day(1970, 1, 1)), 4);  // Thursday
    EXPECT_EQ(WeekdayOf(Day(2024, 3, 3)), 0);  // Sunday
    // A day before 1970 has a negative number, here -25569. With Thursday as 4 for day 0, a plain
    // remainder (-25569 + 4) % 7 would be -1, so the weekday has to be wrapped round to 6,
    // Saturday.
    EXPECT_EQ(WeekdayOf(Day(1899, 12, 30)), 6);
    EXPECT_EQ(DayText(Day(2024, 2, 29)), "2024-02-29");
    // A time late in the evening must not round up to the next day.
    EXPECT_EQ(*CalendarDayOf(At(2024, 2, 29, 23, 59)), Day(2024, 2, 29));
    EXPECT_FALSE(CalendarDayOf(OleDateValue::Null()));
}

// Every frequency, with interval, count, end date or no end: all occurrences of the series
// (listed over a wide range), their number and the last day.
struct SeriesCase {
    const char* name;
    SeriesRule rule;
    std::vector<std::string> days;  // every occurrence (open series: those up to 2024-12-31)
};

TEST(Occurrences, SeriesDaysByFrequencyIntervalAndEnd)
{
    // With interval 2 whole weeks are skipped, not single matches: both the Monday and the
    // Wednesday of a chosen week count, then the week of 11 March is left out.
    SeriesRule weeklyTwoDays = Rule(SeriesFrequency::kWeekly, Day(2024, 3, 4), 2);  // Monday
    weeklyTwoDays.dayMask = kMon | kWed;
    // The first day is no occurrence itself, since Wednesday is not in the mask, and Monday 4
    // March lies before it. The series opens on Friday 8 March, and the count of 4 starts there.
    SeriesRule weeklyStartsMidWeek = Rule(SeriesFrequency::kWeekly, Day(2024, 3, 6), 2);  // Wednesday
    weeklyStartsMidWeek.dayMask = kMon | kFri;
    SeriesRule monthlyDay5 = Rule(SeriesFrequency::kMonthly, Day(2024, 1, 20));
    monthlyDay5.dayOfMonth = 5;  // the 20th is past the 5th: the series begins in February
    SeriesRule lastFriday = Rule(SeriesFrequency::kMonthlyNth, Day(2024, 1, 26));
    // Rule would give 4 for the 26th. With 5 the last match of the month is taken even when there
    // are only four: 23 February 2024 is the fourth Friday, 29 March the fifth.
    lastFriday.weekOfMonth = 5;
    SeriesRule firstWeekday = Rule(SeriesFrequency::kMonthlyNth, Day(2024, 6, 3));
    // With several days in the mask, the week number picks the nth matching day and not the nth
    // week. 1 June 2024 is a Saturday, so the first match is Monday 3 June; 1 August is a Thursday
    // and matches at once.
    firstWeekday.dayMask = kMon | kTue | kWed | kThu | kFri;
    firstWeekday.weekOfMonth = 1;
    SeriesRule thanksgiving = Rule(SeriesFrequency::kYearlyNth, Day(2024, 11, 28));
    thanksgiving.dayMask = kThu;
    thanksgiving.weekOfMonth = 4;

    // The cases on the 31st and on 29 February show how a missing day is handled: it moves back to
    // the end of the month, but the wanted day is remembered. After 29 February the series returns
    // to 31 March, so each date must be worked out from the rule and not from the occurrence
    // before it.
    const SeriesCase cases[] = {
        {"daily count",
         Count(Rule(SeriesFrequency::kDaily, Day(2024, 2, 27)), 4),
         {"2024-02-27", "2024-02-28", "2024-02-29", "2024-03-01"}},
        {"every third day until a date",
         Until(Rule(SeriesFrequency::kDaily, Day(2024, 3, 1), 3), Day(2024, 3, 10)),
         {"2024-03-01", "2024-03-04", "2024-03-07", "2024-03-10"}},
        {"until a day between occurrences",
         Until(Rule(SeriesFrequency::kDaily, Day(2024, 3, 1), 3), Day(2024, 3, 9)),
         {"2024-03-01", "2024-03-04", "2024-03-07"}},
        {"every other week, two days",
         Count(weeklyTwoDays, 5),
         {"2024-03-04", "2024-03-06", "2024-03-18", "2024-03-20", "2024-04-01"}},
        {"weekly from mid-week",
         Count(weeklyStartsMidWeek, 4),
         {"2024-03-08", "2024-03-18", "2024-03-22", "2024-04-01"}},
        {"monthly on the 31st",
         Count(Rule(SeriesFrequency::kMonthly, Day(2024, 1, 31)), 4),
         {"2024-01-31", "2024-02-29", "2024-03-31", "2024-04-30"}},
        {"monthly on a named day", Count(monthlyDay5, 2), {"2024-02-05", "2024-03-05"}},
        {"every third month, open",
         Rule(SeriesFrequency::kMonthly, Day(2024, 2, 15), 3),
         {"2024-02-15", "2024-05-15", "2024-08-15", "2024-11-15"}},
        {"second Tuesday",
         Count(Rule(SeriesFrequency::kMonthlyNth, Day(2024, 1, 9)), 3),
         {"2024-01-09", "2024-02-13", "2024-03-12"}},
        {"last Friday", Count(lastFriday, 3), {"2024-01-26", "2024-02-23", "2024-03-29"}},
        {"first weekday", Count(firstWeekday, 4), {"2024-06-03", "2024-07-01", "2024-08-01", "2024-09-02"}},
        {"yearly on 29 February",
         Count(Rule(SeriesFrequency::kYearly, Day(2024, 2, 29)), 3),
         {"2024-02-29", "2025-02-28", "2026-02-28"}},
        {"every other year until a date",
         Until(Rule(SeriesFrequency::kYearly, Day(2020, 7, 1), 2), Day(2026, 7, 1)),
         {"2020-07-01", "2022-07-01", "2024-07-01", "2026-07-01"}},
        {"fourth Thursday of November", Count(thanksgiving, 3), {"2024-11-28", "2025-11-27", "2026-11-26"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An open series has to be cut off where its expected list ends. The ended ones get a
        // range far past their last day, 2026 at the latest, so an occurrence too many would show
        // up.
        const CalendarDay to = c.rule.end == SeriesRule::End::kNever ? Day(2024, 12, 31) : Day(2030, 12, 31);
        EXPECT_EQ(Texts(SeriesDaysIn(c.rule, Day(2019, 1, 1), to)), c.days);
        if (c.rule.end == SeriesRule::End::kNever) {
            // Without an end there is neither a number of occurrences nor a last day, and both
            // functions report that with an empty optional.
            EXPECT_FALSE(SeriesOccurrenceCount(c.rule));
            EXPECT_FALSE(SeriesLastDay(c.rule));
            continue;
        }
        EXPECT_EQ(SeriesOccurrenceCount(c.rule), std::int64_t(c.days.size()));
        // Guards the dereference in the next check; an empty optional ends the test here.
        ASSERT_TRUE(SeriesLastDay(c.rule));
        EXPECT_EQ(DayText(*SeriesLastDay(c.rule)), c.days.back());
        // A window in the middle lists the same days as the whole series does there.
        if (c.days.size() >= 3) {
            // Takes the second occurrence as a window of a single day, both ends inclusive. For a
            // counted series this also shows that occurrences before the window are counted
            // although they are not listed.
            const CalendarDay mid = Day(std::stoi(c.days[1].substr(0, 4)), std::stoi(c.days[1].substr(5, 2)),
                                        std::stoi(c.days[1].substr(8, 2)));
            EXPECT_EQ(Texts(SeriesDaysIn(c.rule, mid, mid)), std::vector<std::string>{c.days[1]});
        }
    }
}

TEST(Occurrences, FarRangesOfLongSeriesAreFoundDirectly)
{
    // An open daily series from 2020: a window ten years on holds exactly its days.
    const SeriesRule daily = Rule(SeriesFrequency::kDaily, Day(2020, 1, 1));
    EXPECT_EQ(Texts(SeriesDaysIn(daily, Day(2030, 6, 1), Day(2030, 6, 3))),
              (std::vector<std::string>{"2030-06-01", "2030-06-02", "2030-06-03"}));
    // A counted series ends after its count even when the window lies beyond it.
    const SeriesRule counted = Count(Rule(SeriesFrequency::kWeekly, Day(2024, 1, 1)), 10);
    EXPECT_EQ(Texts(SeriesDaysIn(counted, Day(2024, 3, 1), Day(2024, 3, 31))),
              (std::vector<std::string>{"2024-03-04"}));  // the 10th Monday
    EXPECT_TRUE(SeriesDaysIn(counted, Day(2024, 3, 5), Day(2025, 1, 1)).empty());
    // Huge intervals and counts stay within the calendar and do not run away.
    const SeriesRule sparse = Count(Rule(SeriesFrequency::kMonthly, Day(2024, 1, 1), 2147483647), 2147483647);
    EXPECT_EQ(Texts(SeriesDaysIn(sparse, Day(2000, 1, 1), Day(9999, 12, 31))), std::vector<std::string>{"2024-01-01"});
    // A counted series can lack a last day too, when its final occurrence falls outside the
    // calendar, so the optional has to be checked even if the rule has an end.
    EXPECT_EQ(SeriesLastDay(sparse), std::nullopt);
    const SeriesRule forever = Rule(SeriesFrequency::kYearly, Day(2024, 1, 1));
    EXPECT_EQ(SeriesDaysIn(forever, Day(2024, 1, 1), Day(9999, 12, 31)).size(), std::size_t(9999 - 2024 + 1));
}

// The rule an event's recurrence fields give (as the parser reads them from a document).
struct RuleCase {
    const char* name;
    const char* pattern;            // children of OPFRecurrencePattern
    const char* range;              // OPFRecurrenceCopyEndDate / OPFRecurrenceGetOccurenceCount
    const char* start;              // OPFCalendarEventCopyStartTime (UTC), 10:00 keeps the day in both zones
    std::vector<std::string> days;  // occurrences in 2024 (local days)
    int count = -1;                 // occurrences of the whole series; -1: no series or no end
};

// Joins the parts without escaping them, so pattern and range must be well-formed markup
// themselves. An empty pattern leaves out the whole recurrence, and range is then ignored.
std::string EventXml(const std::string& start, const std::string& end, bool allDay, const std::string& pattern,
                     const std::string& range)
{
    std::string xml = "<appointment><OPFCalendarEventCopyStartTime>" + start +
                      "</OPFCalendarEventCopyStartTime><OPFCalendarEventCopyEndTime>" + end +
                      "</OPFCalendarEventCopyEndTime><OPFCalendarEventCopySummary>S</OPFCalendarEventCopySummary>";
    if (!pattern.empty())
        xml += "<OPFCalendarEventCopyRecurrence>" + range + "<OPFRecurrencePattern>" + pattern +
               "</OPFRecurrencePattern></OPFCalendarEventCopyRecurrence><OPFCalendarEventIsRecurring>1"
               "</OPFCalendarEventIsRecurring>";
    xml += std::string("<OPFCalendarEventGetIsAllDayEvent>") + (allDay ? "1" : "0") +
           "</OPFCalendarEventGetIsAllDayEvent></appointment>";
    return xml;
}

// The ASSERT macros can only be used in functions returning void, so this records a failure with
// EXPECT and hands back an empty item instead of calling front() on an empty list.
CalendarItem PreviewEvent(const std::string& xml)
{
    PreviewLists lists = korvale::testing::Preview(xml);
    EXPECT_EQ(lists.events.size(), 1u);
    return lists.events.empty() ? CalendarItem{} : lists.events.front();
}

OlmItemRecord SaveEvent(const std::string& xml) { return korvale::testing::ParseOne(xml); }

TEST(Occurrences, RulesReadFromTheDocument)
{
    // Two cases need a second look. For the yearly nth, 23 November 2023 is the fourth Thursday
    // ((23 - 1) / 7 + 1 = 4), and of its two occurrences only 28 November 2024 falls in the listed
    // year. The unknown type gives no rule at all, yet the event is still listed once, at its own
    // start.
    const RuleCase cases[] = {
        {"daily, interval text with blanks",
         "<OPFRecurrencePatternInterval> 2</OPFRecurrencePatternInterval>"
         "<OPFRecurrencePatternType>Daily</OPFRecurrencePatternType>",
         "<OPFRecurrenceGetOccurenceCount>3</OPFRecurrenceGetOccurenceCount>",
         "2024-03-01T10:00:00",
         {"2024-03-01", "2024-03-03", "2024-03-05"},
         3},
        {"weekly on named days, ended by date",
         "<OPFRecurrencePatternDaysOfWeek>Tuesday Thursday</OPFRecurrencePatternDaysOfWeek>"
         "<OPFRecurrencePatternInterval>1</OPFRecurrencePatternInterval>"
         "<OPFRecurrencePatternType>Weekly</OPFRecurrencePatternType>",
         "<OPFRecurrenceCopyEndDate>2024-03-14T00:00:00</OPFRecurrenceCopyEndDate>",
         "2024-03-05T10:00:00",
         {"2024-03-05", "2024-03-07", "2024-03-12", "2024-03-14"},
         4},
        {"weekly without days: the first day's weekday; interval 0 counts as 1",
         "<OPFRecurrencePatternInterval>0</OPFRecurrencePatternInterval>"
         "<OPFRecurrencePatternType>Weekly</OPFRecurrencePatternType>",
         "<OPFRecurrenceGetOccurenceCount>2</OPFRecurrenceGetOccurenceCount>",
         "2024-03-06T10:00:00",
         {"2024-03-06", "2024-03-13"},
         2},
        {"monthly on a day of the month the element names",
         "<OPFRecurrencePatternDayOfMonth>31</OPFRecurrencePatternDayOfMonth>"
         "<OPFRecurrencePatternInterval>1</OPFRecurrencePatternInterval>"
         "<OPFRecurrencePatternType>Monthly</OPFRecurrencePatternType>",
         "<OPFRecurrenceGetOccurenceCount>3</OPFRecurrenceGetOccurenceCount>",
         "2024-01-31T10:00:00",
         {"2024-01-31", "2024-02-29", "2024-03-31"},
         3},
        {"monthly nth by type text, days and week",
         "<OPFRecurrencePatternDaysOfWeek>Monday</OPFRecurrencePatternDaysOfWeek>"
         "<OPFRecurrencePatternInterval>1</OPFRecurrencePatternInterval>"
         "<OPFRecurrencePatternType>MonthlyNth</OPFRecurrencePatternType>"
         "<OPFRecurrencePatternWeek>last</OPFRecurrencePatternWeek>",
         "<OPFRecurrenceGetOccurenceCount>3</OPFRecurrenceGetOccurenceCount>",
         "2024-01-29T10:00:00",
         {"2024-01-29", "2024-02-26", "2024-03-25"},
         3},
        {"monthly nth by days and week alone",
         "<OPFRecurrencePatternDaysOfWeek>Wednesday</OPFRecurrencePatternDaysOfWeek>"
         "<OPFRecurrencePatternType>Monthly</OPFRecurrencePatternType>"
         "<OPFRecurrencePatternWeek>2</OPFRecurrencePatternWeek>",
         "<OPFRecurrenceGetOccurenceCount>2</OPFRecurrenceGetOccurenceCount>",
         "2024-05-08T10:00:00",
         {"2024-05-08", "2024-06-12"},
         2},
        {"yearly nth without a week: the first day's week",
         "<OPFRecurrencePatternType>YearlyNth</OPFRecurrencePatternType>",
         "<OPFRecurrenceGetOccurenceCount>2</OPFRecurrenceGetOccurenceCount>",
         "2023-11-23T10:00:00",
         {"2024-11-28"},
         2},
        {"an end date wins over a count",
         "<OPFRecurrencePatternType>Daily</OPFRecurrencePatternType>",
         "<OPFRecurrenceCopyEndDate>2024-03-04T00:00:00</OPFRecurrenceCopyEndDate>"
         "<OPFRecurrenceGetOccurenceCount>10</OPFRecurrenceGetOccurenceCount>",
         "2024-03-01T10:00:00",
         {"2024-03-01", "2024-03-02", "2024-03-03", "2024-03-04"},
         4},
        {"an end before the start keeps the first occurrence",
         "<OPFRecurrencePatternType>Daily</OPFRecurrencePatternType>",
         "<OPFRecurrenceCopyEndDate>2024-02-01T00:00:00</OPFRecurrenceCopyEndDate>",
         "2024-03-01T10:00:00",
         {"2024-03-01"},
         1},
        {"an unknown type is no series",
         "<OPFRecurrencePatternType>Hourly</OPFRecurrencePatternType>",
         "<OPFRecurrenceGetOccurenceCount>5</OPFRecurrenceGetOccurenceCount>",
         "2024-03-01T10:00:00",
         {"2024-03-01"}},
    };
    // 10:00 UTC is 02:00 or 03:00 in Los Angeles and 19:00 in Tokyo, the same date everywhere, so
    // one list of expected days serves all three zones.
    for (const char* zone : {"UTC", "America/Los_Angeles", "Asia/Tokyo"}) {
        ScopedTz tz(zone);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zone) + ": " + c.name);
            std::string end = c.start;
            // Characters 11 and 12 are the hour, so the end becomes 11:00 and each event lasts one
            // hour.
            end.replace(11, 2, "11");
            const std::string xml = EventXml(c.start, end, false, c.pattern, c.range);
            const CalendarItem item = PreviewEvent(xml);
            std::vector<std::string> days;
            for (const auto& o : ListOccurrences(item, At(2024, 1, 1), At(2025, 1, 1)))
                days.push_back(Iso(o.start).substr(0, 10));
            EXPECT_EQ(days, c.days);
            // The save road's record gives the same occurrences and the same count.
            const OlmItemRecord record = SaveEvent(xml);
            // Stops before the event is dereferenced if the document gave none.
            ASSERT_TRUE(record.event);
            EXPECT_EQ(ListOccurrences(*record.event, At(2024, 1, 1), At(2025, 1, 1)).size(), c.days.size());
            const auto rule = EventSeriesRule(*record.event);
            // No case in the table is open-ended, so a count of -1 here means that no rule is
            // expected.
            EXPECT_EQ(rule.has_value(), c.count >= 0);
            if (rule) {
                EXPECT_EQ(SeriesOccurrenceCount(*rule), std::int64_t(c.count));
            }
        }
    }
}

// The sample's weekly meeting (Mondays 09:00 UTC, 4 March to 24 June 2024, 17 occurrences) in
// local time: the same wall-clock time every week in a zone that changes to summer time.
TEST(Occurrences, TimedSeriesKeepTheirLocalTimeEastAndWestOfUtc)
{
    // Gives an end date and a count that agree: 24 June is 112 days after 4 March, which makes 112
    // / 7 + 1 = 17 Mondays. Changing one without the other would make the expected number depend
    // on which of them wins.
    const std::string xml = EventXml("2024-03-04T09:00:00", "2024-03-04T09:30:00", false,
                                     "<OPFRecurrencePatternDaysOfWeek>Monday</OPFRecurrencePatternDaysOfWeek>"
                                     "<OPFRecurrencePatternInterval>1</OPFRecurrencePatternInterval>"
                                     "<OPFRecurrencePatternType>Weekly</OPFRecurrencePatternType>",
                                     "<OPFRecurrenceCopyEndDate>2024-06-24T00:00:00</OPFRecurrenceCopyEndDate>"
                                     "<OPFRecurrenceCopyStartDate>2024-03-04T00:00:00</OPFRecurrenceCopyStartDate>"
                                     "<OPFRecurrenceGetOccurenceCount>17</OPFRecurrenceGetOccurenceCount>");
    struct ZoneCase {
        const char* zone;
        const char* firstStart;
        const char* firstEnd;
        const char* marchStarts[4];
    };
    // Los Angeles moves its clocks on 10 March 2024. The meeting stays at 01:00 local time, which
    // is 09:00 UTC on 4 March but 08:00 UTC on 11 March, so weeks must be added to the local time
    // and not to the UTC time. Tokyo has no summer time and serves as the plain case.
    const ZoneCase zones[] = {
        {"America/Los_Angeles",
         "2024-03-04 01:00:00",
         "2024-03-04 01:30:00",
         {"2024-03-04 01:00:00", "2024-03-11 01:00:00", "2024-03-18 01:00:00", "2024-03-25 01:00:00"}},
        {"Asia/Tokyo",
         "2024-03-04 18:00:00",
         "2024-03-04 18:30:00",
         {"2024-03-04 18:00:00", "2024-03-11 18:00:00", "2024-03-18 18:00:00", "2024-03-25 18:00:00"}},
    };
    for (const auto& z : zones) {
        ScopedTz tz(z.zone);
        SCOPED_TRACE(z.zone);
        const CalendarItem item = PreviewEvent(xml);
        const auto all = ListOccurrences(item, At(2024, 1, 1), At(2025, 1, 1));
        ASSERT_EQ(all.size(), 17u);
        EXPECT_EQ(Iso(all.front().start), z.firstStart);
        EXPECT_EQ(Iso(all.front().end), z.firstEnd);
        // The index is the zero-based place in the series, so the 17th occurrence has 16.
        EXPECT_EQ(all.back().index, 16);
        EXPECT_EQ(Iso(all.back().start).substr(0, 10), "2024-06-24");
        const auto march = ListOccurrences(item, At(2024, 3, 1), At(2024, 4, 1));
        EXPECT_EQ(Starts(march), std::vector<std::string>(std::begin(z.marchStarts), std::end(z.marchStarts)));
        EXPECT_EQ(march[1].index, 1);
    }
}

// A start near midnight UTC falls on another local day east of UTC: the series follows the
// local day (the monthly report of the sample).
TEST(Occurrences, TheLocalDayOfTheStartAnchorsTheSeries)
{
    // 15:00 UTC on 31 January is 10:00 the same day in New York but midnight on 1 February in
    // Tokyo. One document thus becomes a series on the 31st, shortened in February and April, or a
    // series on the 1st.
    const std::string xml = EventXml("2024-01-31T15:00:00", "2024-01-31T16:00:00", false,
                                     "<OPFRecurrencePatternInterval>1</OPFRecurrencePatternInterval>"
                                     "<OPFRecurrencePatternType>Monthly</OPFRecurrencePatternType>",
                                     "<OPFRecurrenceGetOccurenceCount>12</OPFRecurrenceGetOccurenceCount>");
    {
        ScopedTz tz("America/New_York");
        const auto o = ListOccurrences(PreviewEvent(xml), At(2024, 1, 1), At(2024, 5, 1));
        EXPECT_EQ(Starts(o), (std::vector<std::string>{"2024-01-31 10:00:00", "2024-02-29 10:00:00",
                                                       "2024-03-31 10:00:00", "2024-04-30 10:00:00"}));
    }
    {
        ScopedTz tz("Asia/Tokyo");
        // The occurrence at midnight on 1 May coincides with the end of the range, which is
        // exclusive, so only three are listed.
        const auto o = ListOccurrences(PreviewEvent(xml), At(2024, 1, 1), At(2024, 5, 1));
        EXPECT_EQ(Starts(o),
                  (std::vector<std::string>{"2024-02-01 00:00:00", "2024-03-01 00:00:00", "2024-04-01 00:00:00"}));
        // The twelfth occurrence in Tokyo is on 1 January 2025, so the range has to reach past
        // that day to find all twelve.
        EXPECT_EQ(ListOccurrences(PreviewEvent(xml), At(2024, 1, 1), At(2026, 1, 1)).size(), 12u);
    }
}

// All-day events stay on their own date in every zone, and a daily all-day series has the
// same occurrences and count on both roads.
TEST(Occurrences, AllDaySeriesStayOnTheirDatesInEveryZone)
{
    // All-day times are taken as dates and not shifted from UTC. Shifting would put this start at
    // 14:00 on 8 March in Honolulu. The end is exclusive: midnight on the 10th closes an event on
    // the 9th.
    const std::string daily = EventXml("2024-03-09T00:00:00", "2024-03-10T00:00:00", true,
                                       "<OPFRecurrencePatternType>Daily</OPFRecurrencePatternType>",
                                       "<OPFRecurrenceCopyEndDate>2024-03-12T00:00:00</OPFRecurrenceCopyEndDate>");
    const std::string twoDays = EventXml("2024-05-31T00:00:00", "2024-06-02T00:00:00", true, "", "");
    for (const char* zone : {"UTC", "America/Los_Angeles", "Pacific/Honolulu", "Asia/Tokyo", "Pacific/Kiritimati"}) {
        ScopedTz tz(zone);
        SCOPED_TRACE(zone);
        const CalendarItem item = PreviewEvent(daily);
        const auto o = ListOccurrences(item, At(2024, 3, 1), At(2024, 4, 1));
        EXPECT_EQ(Starts(o), (std::vector<std::string>{"2024-03-09 00:00:00", "2024-03-10 00:00:00",
                                                       "2024-03-11 00:00:00", "2024-03-12 00:00:00"}));
        // The value counts in days, so adding 1 is the next midnight: each occurrence keeps the
        // one-day length of the event.
        for (const auto& occurrence : o)
            EXPECT_EQ(Iso(occurrence.end), Iso(OleDateValue{occurrence.start.value + 1, 0}));
        const OlmItemRecord record = SaveEvent(daily);
        ASSERT_TRUE(record.event);
        const auto rule = EventSeriesRule(*record.event);
        ASSERT_TRUE(rule);
        EXPECT_EQ(SeriesOccurrenceCount(*rule), 4);
        EXPECT_EQ(DayText(rule->firstDay), "2024-03-09");
        EXPECT_EQ(DayText(*SeriesLastDay(*rule)), "2024-03-12");
        EXPECT_EQ(Starts(ListOccurrences(*record.event, At(2024, 3, 1), At(2024, 4, 1))), Starts(o));

        // A two-day event that begins before a range still shows in it, and only on its days.
        const CalendarItem conference = PreviewEvent(twoDays);
        // The event covers 31 May and 1 June, so it overlaps June, and its true start is reported
        // instead of being cut to the start of the range.
        EXPECT_EQ(Starts(ListOccurrences(conference, At(2024, 6, 1), At(2024, 7, 1))),
                  std::vector<std::string>{"2024-05-31 00:00:00"});
        // The event ends at midnight on 2 June, exactly where this range begins, so nothing
        // overlaps.
        EXPECT_TRUE(ListOccurrences(conference, At(2024, 6, 2), At(2024, 7, 1)).empty());
    }
}

TEST(Occurrences, RangesAndSingleEvents)
{
    ScopedTz tz("UTC");
    // A weekly series every other week in a month view (the month and the days around it).
    const std::string biweekly = EventXml("2024-02-26T14:00:00", "2024-02-26T15:00:00", false,
                                          "<OPFRecurrencePatternDaysOfWeek>Monday</OPFRecurrencePatternDaysOfWeek>"
                                          "<OPFRecurrencePatternInterval>2</OPFRecurrencePatternInterval>"
                                          "<OPFRecurrencePatternType>Weekly</OPFRecurrencePatternType>",
                                          "");
    // The series has neither an end date nor a count, so only the range limits it: the next
    // occurrence, 8 April, is just past the end on 7 April.
    const CalendarItem item = PreviewEvent(biweekly);
    EXPECT_EQ(Starts(ListOccurrences(item, At(2024, 2, 25), At(2024, 4, 7))),
              (std::vector<std::string>{"2024-02-26 14:00:00", "2024-03-11 14:00:00", "2024-03-25 14:00:00"}));
    // Half-open range: an occurrence ending exactly at the range start is not in it.
    EXPECT_TRUE(ListOccurrences(item, At(2024, 3, 11, 15), At(2024, 3, 12)).empty());
    // One minute of the occurrence from 14:00 to 15:00 lies in this range, and that is enough for
    // it to be listed.
    EXPECT_EQ(ListOccurrences(item, At(2024, 3, 11, 14, 59), At(2024, 3, 12)).size(), 1u);

    // A single event is its one occurrence; an event without a valid start has none.
    const CalendarItem single = PreviewEvent(EventXml("2024-04-10T00:30:00", "2024-04-10T09:00:00", false, "", ""));
    EXPECT_EQ(Starts(ListOccurrences(single, At(2024, 4, 1), At(2024, 5, 1))),
              std::vector<std::string>{"2024-04-10 00:30:00"});
    EXPECT_TRUE(ListOccurrences(single, At(2024, 5, 1), At(2024, 6, 1)).empty());
    CalendarItem broken = single;
    // The range is wide enough to hold the event's end time, so an empty result can only come from
    // the invalid start.
    broken.startTime = OleDateValue::Invalid();
    EXPECT_TRUE(ListOccurrences(broken, At(2000, 1, 1), At(2030, 1, 1)).empty());
    // An event of no length is shown at its start.
    CalendarItem point = single;
    // Start and end are both 00:30, so there is no stretch of time to overlap the range; the start
    // lying inside it has to be enough.
    point.endTime = point.startTime;
    EXPECT_EQ(ListOccurrences(point, At(2024, 4, 10), At(2024, 4, 11)).size(), 1u);
}
