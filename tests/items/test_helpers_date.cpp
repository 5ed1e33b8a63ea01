// Date helpers: OLM date parsing, calendar/Unix/FILETIME conversions, local time and
// RFC 5322 formatting with the offset in force at each instant.
#include "items/OleDate.h"

#include "fixtures/ScopedTz.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

using namespace korvale;

namespace {

OleDateValue Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    OleDateParts p;
    p.year = y, p.month = mo, p.day = d, p.hour = h, p.minute = mi, p.second = s;
    return OleDateFromParts(p);
}

std::string Iso(OleDateValue v) { return v.IsValid() ? FormatIsoDateTime(v) : "invalid"; }

struct ParseCase {
    const char* text;
    const char* dateTime;  // ParseOlmDateTime as ISO text, or "invalid"
    const char* dateOnly;  // ParseOlmDate
};

// Names the case by its input in test listings.
inline void PrintTo(const ParseCase& c, std::ostream* os)
{
    for (const char* p = c.text; *p; ++p) {
        auto b = static_cast<unsigned char>(*p);
        if (b < 0x20 || b >= 0x7F)
            *os << '%' << std::hex << int(b) << std::dec;  // keeps listings on one line
        else
            *os << *p;
    }
}

class OlmDateParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(OlmDateParsing, ReadsTheFormsOlmWrites)
{
    const auto& c = GetParam();
    OleDateValue full = ParseOlmDateTime(c.text), date = ParseOlmDate(c.text);
    EXPECT_EQ(Iso(full), c.dateTime) << c.text;
    EXPECT_EQ(Iso(date), c.dateOnly) << c.text;
    if (!full.IsValid()) {
        EXPECT_EQ(full.value, 0.0) << c.text;
    }
    if (!date.IsValid()) {
        EXPECT_EQ(date.value, 0.0) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OlmDateParsing,
    ::testing::Values(ParseCase{"2019-08-05T14:03:00", "2019-08-05T14:03:00", "2019-08-05T00:00:00"},
                      ParseCase{"2019-08-05T14:03:00Z", "2019-08-05T14:03:00", "2019-08-05T00:00:00"},
                      ParseCase{" 2019-08-05T14:03:59.999 ", "2019-08-05T14:03:59", "2019-08-05T00:00:00"},
                      ParseCase{"2019-08-05T16:33:00+02:30", "2019-08-05T14:03:00", "2019-08-05T00:00:00"},
                      ParseCase{"2019-08-05T09:03:00-0500", "2019-08-05T14:03:00", "2019-08-05T00:00:00"},
                      ParseCase{"2019-08-05T23:30:00-01:00", "2019-08-06T00:30:00", "2019-08-05T00:00:00"},
                      ParseCase{"2019-08-05T14:03", "2019-08-05T14:03:00", "2019-08-05T00:00:00"},
                      ParseCase{"2019-08-05 14:03:00", "2019-08-05T14:03:00", "invalid"},  // no "T"
                      ParseCase{"2019-08-05", "2019-08-05T00:00:00", "invalid"},
                      ParseCase{"14:03:00", "1899-12-30T14:03:00", "invalid"},  // a time alone
                      ParseCase{"2020-02-29T00:00:00", "2020-02-29T00:00:00", "2020-02-29T00:00:00"},
                      ParseCase{"2019-02-29T00:00:00", "invalid", "invalid"},
                      ParseCase{"2019-13-01T00:00:00", "invalid", "invalid"},
                      ParseCase{"2019-08-05T24:00:00", "invalid", "2019-08-05T00:00:00"},
                      ParseCase{"2019-08-05T14:60:00", "invalid", "2019-08-05T00:00:00"},
                      ParseCase{"2019-08-05T", "invalid", "2019-08-05T00:00:00"}, ParseCase{"", "invalid", "invalid"},
                      ParseCase{"garbage", "invalid", "invalid"},
                      ParseCase{"05/08/2019 14:03", "invalid", "invalid"},  // no locale guessing
                      ParseCase{"2019-08-05T14:03:00 extra", "invalid", "2019-08-05T00:00:00"}));

TEST(OleDate, KnownSerialNumbersAndTheRuleBeforeTheEpoch)
{
    EXPECT_EQ(Utc(1899, 12, 30).value, 0.0);
    EXPECT_EQ(Utc(1900, 1, 1).value, 2.0);
    EXPECT_EQ(Utc(2019, 8, 5).value, 43682.0);
    EXPECT_DOUBLE_EQ(Utc(2019, 8, 5, 18).value, 43682.75);
    // Before the epoch the integer part names the day and the fraction still adds time.
    EXPECT_DOUBLE_EQ(Utc(1899, 12, 29, 6).value, -1.25);
    auto parts = OleDateToParts({-1.25, OleDateValue::kValid});
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->day, 29);
    EXPECT_EQ(parts->hour, 6);
    EXPECT_EQ(OleDateToParts(Utc(2019, 8, 5))->dayOfWeek, 1);  // a Monday
    EXPECT_EQ(OleDateToParts(Utc(1899, 12, 30))->dayOfWeek, 6);
    EXPECT_FALSE(OleDateToParts(OleDateValue::Invalid()));
    EXPECT_FALSE(OleDateToParts(OleDateValue::Null()));
    EXPECT_FALSE(OleDateToParts({1e12, OleDateValue::kValid}));
}

TEST(OleDate, ConvertsToAndFromUnixTimeAndFileTime)
{
    OleDateValue sent = ParseOlmDateTime("2019-08-05T14:03:00");
    EXPECT_EQ(OleDateToUnixTime(sent), 1565013780);
    EXPECT_EQ(OleDateToFileTime(sent), 132094873800000000ULL);
    EXPECT_EQ(OleDateFromUnixTime(0).value, 25569.0);
    EXPECT_EQ(OleDateToFileTime(Utc(1601, 1, 1)), 0u);
    EXPECT_FALSE(OleDateToFileTime(Utc(1600, 12, 31)));  // before FILETIME begins
    EXPECT_FALSE(OleDateToUnixTime(OleDateValue::Invalid()));
    // Round trips keep every second across the range, including before 1899-12-30.
    for (OleDateValue v : {Utc(100, 1, 1), Utc(1601, 1, 1, 0, 0, 1), Utc(1899, 12, 29, 23, 59, 59),
                           Utc(1969, 12, 31, 23, 59, 59), Utc(2038, 1, 19, 3, 14, 8), Utc(9999, 12, 31, 23, 59, 59)}) {
        auto unix = OleDateToUnixTime(v);
        ASSERT_TRUE(unix) << v.value;
        EXPECT_EQ(Iso(OleDateFromUnixTime(*unix)), Iso(v));
        if (auto ft = OleDateToFileTime(v)) {
            EXPECT_EQ(Iso(OleDateFromFileTime(*ft)), Iso(v));
        }
    }
    EXPECT_FALSE(OleDateFromFileTime(0xFFFFFFFFFFFFFFFFULL).IsValid());  // year 58000
}

struct ZoneCase {
    const char* tz;
    OleDateValue utc;
    const char* mailDate;
};

TEST(OleDate, MailDateShowsTheOffsetInForceAtThatInstant)
{
    const ZoneCase cases[] = {
        {"Asia/Kolkata", Utc(2019, 8, 5, 8, 33), "Mon, 05 Aug 2019 14:03:00 +0530"},
        {"Europe/Berlin", Utc(2019, 8, 5, 12), "Mon, 05 Aug 2019 14:00:00 +0200"},
        {"Europe/Berlin", Utc(2019, 1, 15, 12), "Tue, 15 Jan 2019 13:00:00 +0100"},
        {"Europe/Berlin", Utc(2019, 3, 31, 0, 59, 59), "Sun, 31 Mar 2019 01:59:59 +0100"},
        {"Europe/Berlin", Utc(2019, 3, 31, 1), "Sun, 31 Mar 2019 03:00:00 +0200"},
        {"America/New_York", Utc(2019, 8, 5, 12), "Mon, 05 Aug 2019 08:00:00 -0400"},
        {"America/New_York", Utc(2019, 1, 15, 12), "Tue, 15 Jan 2019 07:00:00 -0500"},
        {"America/New_York", Utc(2020, 1, 1, 2), "Tue, 31 Dec 2019 21:00:00 -0500"},
        {"America/St_Johns", Utc(2019, 8, 5, 12), "Mon, 05 Aug 2019 09:30:00 -0230"},
        {"<-0030>0:30", Utc(2019, 8, 5, 12), "Mon, 05 Aug 2019 11:30:00 -0030"},  // sign under an hour
        {"UTC", Utc(2019, 8, 5, 12), "Mon, 05 Aug 2019 12:00:00 +0000"},
    };
    for (const auto& c : cases) {
        fixtures::ScopedTz zone(c.tz);
        EXPECT_EQ(FormatMailDate(c.utc), c.mailDate) << c.tz;
        std::string local = c.mailDate;
        EXPECT_EQ(FormatMailDateLocal(c.utc), local.substr(0, local.size() - 6)) << c.tz;
    }
    fixtures::ScopedTz zone("Europe/Berlin");
    EXPECT_EQ(FormatMailDate(OleDateValue::Invalid()), "Invalid Date");
    EXPECT_EQ(FormatMailDateLocal(OleDateValue::Null()), "Invalid Date");
    EXPECT_EQ(FormatMailDate({1e12, OleDateValue::kValid}), "Exception Occurred");
    EXPECT_EQ(FormatMailDateUtc(Utc(2019, 8, 5, 12)), "Mon, 05 Aug 2019 12:00:00 +0000");
}

TEST(OleDate, LocalTimeFollowsTheRulesOfThatDate)
{
    fixtures::ScopedTz zone("Europe/Berlin");
    EXPECT_EQ(Iso(ToLocalTime(Utc(2019, 8, 5, 12))), "2019-08-05T14:00:00");
    EXPECT_EQ(Iso(ToLocalTime(Utc(2019, 1, 15, 12))), "2019-01-15T13:00:00");
    EXPECT_EQ(Iso(ToLocalTime(Utc(2019, 12, 31, 23, 30))), "2020-01-01T00:30:00");
    EXPECT_EQ(LocalUtcOffsetMinutes(Utc(2019, 8, 5)), 120);
    EXPECT_EQ(Iso(ToUniversalTime(Utc(2019, 8, 5, 14))), "2019-08-05T12:00:00");
    EXPECT_EQ(Iso(ToUniversalTime(Utc(2019, 1, 15, 13))), "2019-01-15T12:00:00");
    OleDateValue bad = ToLocalTime(OleDateValue::Invalid(5.0));
    EXPECT_FALSE(bad.IsValid());
    fixtures::ScopedTz newYork("America/New_York");
    EXPECT_EQ(Iso(ToLocalTime(Utc(2019, 8, 5, 2))), "2019-08-04T22:00:00");
}

}  // namespace
