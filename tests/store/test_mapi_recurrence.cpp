// Recurrence blobs and appointment fields compared with the ones Outlook wrote in the reference files.
#include "test_msg_support.h"

#include "fixtures/ScopedTz.h"

#include "store/StoreError.h"
#include "store/mapi/ItemFields.h"
#include "store/mapi/PropTags.h"
#include "store/mapi/Recurrence.h"
#include "store/mapi/TimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace korvale {
namespace {

using test::ScratchDir;

// Two lower-case digits per byte, so byte n starts at character 2n. The offsets into the time zone
// blobs below are doubled for this reason.
std::string Hex(const Binary& b)
{
    std::string out;
    char buf[3];
    for (uint8_t c : b) {
        std::snprintf(buf, sizeof buf, "%02x", c);
        out += buf;
    }
    return out;
}

// Keys of named properties in the dump are the property set's GUID, a slash and the id in hex.
const std::string kAppointment = "{00062002-0000-0000-C000-000000000046}/";

// The rule's dates are local days, while start and end are UTC moments, so the two can name
// different days.
struct OutlookSeries {
    const char* file;
    RecurrenceRule rule;
    FileTime start, end;
    bool allDay;
};

class OutlookRecurrenceTest : public ::testing::TestWithParam<OutlookSeries> {
protected:
    ScratchDir m_dir;
};

// The two Outlook files were written in Tokyo (UTC+9, no daylight time): one weekly Monday
// 16:00-16:30 occurrence, and one monthly all-day occurrence on the 12th.
TEST_P(OutlookRecurrenceTest, MatchesOutlookByteForByte)
{
    const OutlookSeries& s = GetParam();
    // Must be set before the appointment is built: local days and the zone blobs have to come out
    // as in Tokyo, whatever zone the machine uses.
    fixtures::ScopedTz tokyo("Asia/Tokyo");
    const auto dump = test::DumpMsg(std::filesystem::path(KORVALE_TEST_DATA) / "outlook" / s.file, m_dir);
    ASSERT_TRUE(dump.is_object());
    const auto& outlook = dump["message"];

    Message m;
    SetAppointmentTimes(m, s.start, s.end, s.allDay);
    SetAppointmentRecurrence(m, s.rule);

    // Both lambdas dereference what Find returns, so they may only ask for properties the two
    // calls above have set.
    auto hexOf = [&m](const NamedLid& lid) { return Hex(m.props.Find(lid)->AsBinary()); };
    auto timeOf = [&m](const NamedLid& lid) { return int64_t(m.props.Find(lid)->AsTime().ticks); };
    EXPECT_EQ(hexOf(kPidLidAppointmentRecur), outlook[kAppointment + "8216"]);
    EXPECT_EQ(hexOf(kPidLidTimeZoneStruct), outlook[kAppointment + "8233"]);
    EXPECT_EQ(timeOf(kPidLidAppointmentStartWhole), outlook[kAppointment + "820D"]);
    EXPECT_EQ(timeOf(kPidLidAppointmentEndWhole), outlook[kAppointment + "820E"]);
    EXPECT_EQ(timeOf(kPidLidClipStart), outlook[kAppointment + "8235"]);
    EXPECT_EQ(timeOf(kPidLidClipEnd), outlook[kAppointment + "8236"]);
    EXPECT_EQ(m.props.Find(kPidLidAppointmentDuration)->AsLong(), outlook[kAppointment + "8213"]);
    EXPECT_EQ(m.props.Find(kPidLidRecurrenceType)->AsLong(), outlook[kAppointment + "8231"]);
    EXPECT_EQ(m.props.Find(kPidLidRecurring)->AsBool(), outlook[kAppointment + "8223"]);
    EXPECT_EQ(m.props.Find(kPidLidAppointmentSubType)->AsBool(), outlook[kAppointment + "8215"]);
    // Not a named property, so the key has no GUID: it is the tag 1080 followed by the type 0003.
    EXPECT_EQ(m.props.GetLong(kPidTagIconIndex), outlook["10800003"]);
    // The zone definition: same rule flags, year and biases; the key name is ours.
    const std::string ours = hexOf(kPidLidAppointmentTimeZoneDefinitionRecur);
    const std::string theirs = outlook[kAppointment + "8260"];
    // The 44 bytes that end a zone rule: three 4-byte biases and two 16-byte transition dates.
    // Counting from the end keeps the comparison independent of the key name's length.
    const size_t tail = 2 * (4 + 4 + 4 + 16 + 16);
    EXPECT_EQ(ours.substr(ours.size() - tail), theirs.substr(theirs.size() - tail));
    const size_t ruleStart = 2 * 0x30;  // after the 48-byte header of the Outlook file
    // Another 22 bytes precede that tail in a rule, which puts the start of ours 66 bytes before
    // the end. Twelve hex digits are its first six bytes.
    EXPECT_EQ(ours.substr(ours.size() - tail - 2 * 22, 12), theirs.substr(ruleStart, 12)) << "version, flags 3";
}

// Plain calendar arithmetic without the local zone, so it gives the same result under any
// ScopedTz. For 12 December 2022 07:00 it is 19338 days * 86400 + 25200 = 1670828400 seconds.
FileTime Utc(int y, int mo, int d, int h, int mi)
{
    return FileTime::FromUnixSeconds(
        (LocalDate{y, mo, d}.DaysSince1601() - LocalDate{1970, 1, 1}.DaysSince1601()) * 86400 + h * 3600 + mi * 60);
}

// Sets only these fields; interval, dayMask and nth keep their defaults unless With changes them.
// Callers passing a count of 0 replace the end kind afterwards.
RecurrenceRule Rule(RecurrenceFrequency f, LocalDate start, int count)
{
    RecurrenceRule r;
    r.frequency = f;
    r.start = start;
    r.end = RecurrenceEnd::AfterCount;
    r.occurrences = count;
    return r;
}

// In Tokyo 07:00 UTC is 16:00, and 15:00 UTC on the 11th is midnight on the 12th, which is why the
// all-day rule starts on the 12th.
INSTANTIATE_TEST_SUITE_P(
    Samples, OutlookRecurrenceTest,
    ::testing::Values(OutlookSeries{"A_weekly_1.msg", Rule(RecurrenceFrequency::Weekly, {2022, 12, 12}, 1),
                                    Utc(2022, 12, 12, 7, 0), Utc(2022, 12, 12, 7, 30), false},
                      OutlookSeries{"A_monthly_1.msg", Rule(RecurrenceFrequency::Monthly, {2022, 12, 12}, 1),
                                    Utc(2022, 12, 11, 15, 0), Utc(2022, 12, 12, 15, 0), true}),
    [](const ::testing::TestParamInfo<OutlookSeries>& info) {
        std::string name = info.param.file;
        // gtest allows only letters, digits and underscores in these names, so the extension is
        // cut off: "A_weekly_1.msg" gives "A_weekly_1".
        return name.substr(0, name.find('.'));
    });

// expected holds the full series and must not be empty, as its last day is also compared with
// LastOccurrence.
struct WalkCase {
    const char* name;
    RecurrenceRule rule;
    std::vector<LocalDate> expected;
};

// Takes a plain function pointer, so the lambdas passed in cannot capture.
RecurrenceRule With(RecurrenceRule r, void (*change)(RecurrenceRule&))
{
    change(r);
    return r;
}

TEST(RecurrenceWalk, OccurrenceDays)
{
    using F = RecurrenceFrequency;
    // Bit 0 of dayMask is Sunday: 0x0A is Monday and Wednesday, 0x20 is Friday. nth = 5 means the
    // last one, even in January 2023 with its four Fridays. A month that is too short moves only
    // its own occurrence, so March is back on the 31st after 28 February.
    const WalkCase cases[] = {
        {"31st falls back to the month's last day",
         Rule(F::Monthly, {2023, 1, 31}, 4),
         {{2023, 1, 31}, {2023, 2, 28}, {2023, 3, 31}, {2023, 4, 30}}},
        {"every 2 weeks on Monday and Wednesday from a Wednesday",
         With(Rule(F::Weekly, {2023, 3, 1}, 4), [](RecurrenceRule& r) { r.interval = 2, r.dayMask = 0x0A; }),
         {{2023, 3, 1}, {2023, 3, 13}, {2023, 3, 15}, {2023, 3, 27}}},
        {"last Friday of the month",
         With(Rule(F::MonthlyNth, {2023, 1, 1}, 3), [](RecurrenceRule& r) { r.dayMask = 0x20, r.nth = 5; }),
         {{2023, 1, 27}, {2023, 2, 24}, {2023, 3, 31}}},
        {"29 February yearly", Rule(F::Yearly, {2024, 2, 29}, 3), {{2024, 2, 29}, {2025, 2, 28}, {2026, 2, 28}}},
        {"every 3 days until a date",
         With(Rule(F::Daily, {2023, 12, 30}, 0),
              [](RecurrenceRule& r) {
                  // The end date is itself an occurrence and is included: 30 December, 2 January,
                  // 5 January.
                  r.interval = 3, r.end = RecurrenceEnd::ByDate, r.endDate = {2024, 1, 5};
              }),
         {{2023, 12, 30}, {2024, 1, 2}, {2024, 1, 5}}},
    };
    for (const WalkCase& c : cases) {
        // The cap of 100 is far above these lengths, so a series that fails to stop shows up as
        // extra days.
        EXPECT_EQ(Occurrences(c.rule, 100), c.expected) << c.name;
        EXPECT_EQ(LastOccurrence(c.rule), c.expected.back()) << c.name;
    }
}

TEST(RecurrenceBlob, EndKindsAndErrors)
{
    // EndType, OccurrenceCount and EndDate sit right before the last 20 bytes of the pattern
    // (FirstDOW, two zero instance counts, StartDate, EndDate) for a weekly rule.
    auto field = [](const Binary& b, size_t fromEnd) {
        // Reads a little-endian 32-bit value. The top byte is widened to unsigned first, because
        // shifting it as an int could reach the sign bit.
        const size_t at = b.size() - fromEnd;
        return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24);
    };
    RecurrenceRule r = Rule(RecurrenceFrequency::Weekly, {2023, 3, 6}, 0);
    r.end = RecurrenceEnd::Never;
    Binary b = BuildRecurrencePattern(r);
    EXPECT_EQ(field(b, 28), 0x2023u);
    // An endless series still carries a count of 10, although the rule's own count is 0.
    EXPECT_EQ(field(b, 24), 10u);
    EXPECT_EQ(field(b, 4), 0x5AE980DFu);
    r.end = RecurrenceEnd::ByDate;
    r.endDate = {2023, 3, 26};  // a Sunday: the last Monday is the 20th
    b = BuildRecurrencePattern(r);
    EXPECT_EQ(field(b, 28), 0x2021u);
    // The Mondays are 6, 13 and 20 March, hence three. The stored end date is the last occurrence
    // in minutes since 1601, not the rule's 26 March.
    EXPECT_EQ(field(b, 24), 3u);
    EXPECT_EQ(field(b, 4), uint32_t(LocalDate{2023, 3, 20}.DaysSince1601() * 1440));

    r.interval = 0;
    EXPECT_THROW(BuildRecurrencePattern(r), StoreError);
    // Valid again, so that the next throw can only come from 30 February, a day that does not
    // exist.
    r.interval = 1;
    r.start = {2023, 2, 30};
    EXPECT_THROW(BuildAppointmentRecurrence(r), StoreError);
}

TEST(TimeZoneRules, DaylightTransitionsOfBerlin)
{
    fixtures::ScopedTz berlin("Europe/Berlin");
    const TimeZoneRule z = LocalTimeZoneRule(2023);
    // Biases are minutes added to local time to reach UTC: -60 in winter, and -60 more, -120 in
    // all, in summer.
    EXPECT_EQ(z.bias, -60);
    EXPECT_EQ(z.daylightBias, -60);
    // Last Sunday of March at 02:00 and last Sunday of October at 03:00 local time.
    EXPECT_EQ(z.daylightDate.month, 3);
    EXPECT_EQ(z.daylightDate.dayOfWeek, 0);
    // Week 5 stands for the last one: the last Sunday of March 2023 is the 26th, only the fourth
    // of that month.
    EXPECT_EQ(z.daylightDate.week, 5);
    EXPECT_EQ(z.daylightDate.hour, 2);
    EXPECT_EQ(z.standardDate.month, 10);
    EXPECT_EQ(z.standardDate.week, 5);
    // Each hour is read on the clock in force before the change, so 02:00 winter time and 03:00
    // summer time are both 01:00 UTC.
    EXPECT_EQ(z.standardDate.hour, 3);
    // The second argument is minutes after local midnight. Noon is 10:00 UTC in July and 11:00 UTC
    // in January.
    EXPECT_EQ(LocalToUtc({2023, 7, 1}, 12 * 60).ticks, Utc(2023, 7, 1, 10, 0).ticks);
    EXPECT_EQ(LocalToUtc({2023, 1, 1}, 12 * 60).ticks, Utc(2023, 1, 1, 11, 0).ticks);
}

}  // namespace
}  // namespace korvale
