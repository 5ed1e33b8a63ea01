// Occurrence counting for recurring calendar items and tasks.
#include "writers/Recurrence.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "items/OleDate.h"

namespace korvale {
namespace {

constexpr double kHalfSecond = 0.5 / 86400.0;
constexpr int kMaxOccurrences = 999999;  // guards against absurd ranges in damaged archives

// Automation dates before 1899-12-30 count the day backwards and the time forwards; this
// makes them a plain number line so that differences are spans.
double Linear(double oleDate)
{
    if (oleDate >= 0.0) return oleDate;
    const double day = std::trunc(oleDate);
    return 2.0 * day - oleDate;
}

int DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[(month - 1) % 12];
}

int CountByMonths(double first, double last, int stepMonths)
{
    const auto start = OleDateToParts(OleDateValue{first, OleDateValue::kValid});
    if (!start) return 0;
    const double lastLinear = Linear(last);
    int count = 0;
    for (std::int64_t k = 0; count < kMaxOccurrences; ++k) {
        const std::int64_t monthIndex = (start->month - 1) + k * stepMonths;
        OleDateParts parts = *start;
        parts.year = static_cast<int>(start->year + monthIndex / 12);
        parts.month = static_cast<int>(monthIndex % 12) + 1;
        if (parts.year > 9999) break;
        const int dim = DaysInMonth(parts.year, parts.month);
        if (parts.day > dim) parts.day = dim;
        const OleDateValue date = OleDateFromParts(parts);
        if (!date.IsValid()) break;
        if (Linear(date.value) > lastLinear + kHalfSecond) break;
        ++count;
    }
    return count;
}

}  // namespace

int ParseLeadingInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > std::numeric_limits<int>::max()) {
            value = std::numeric_limits<int>::max();
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

int CountOccurrences(double first, double last, std::string_view interval, int type)
{
    if (type < kRecurDaily || type > kRecurYearly) return 0;
    if (!std::isfinite(first) || !std::isfinite(last)) return 0;
    const double span = Linear(last) - Linear(first);
    if (span < -kHalfSecond || std::fabs(span) < kHalfSecond) return 0;
    int every = ParseLeadingInt(interval);
    if (every <= 0) every = 1;

    switch (type) {
    case kRecurDaily:
    case kRecurWeekly: {
        // Both ends are occurrences: a weekly series from 1 to 29 March has five.
        const double unit = (type == kRecurDaily ? 1.0 : 7.0) * every;
        const double wholeDays = std::floor(span + kHalfSecond);
        const double n = std::floor(wholeDays / unit) + 1.0;
        return n > kMaxOccurrences ? kMaxOccurrences : static_cast<int>(n);
    }
    case kRecurMonthly:
        return CountByMonths(first, last, every);
    case kRecurYearly:
        return CountByMonths(first, last, every > 9999 ? 9999 * 12 : every * 12);
    }
    return 0;
}

}  // namespace korvale
