// Occurrence counting for recurring calendar items and tasks.
#pragma once

#include <string_view>

namespace korvale {

// Archive recurrence kinds: 1 daily, 2 weekly, 3 monthly, 4 yearly, 0 none or other.
inline constexpr int kRecurDaily = 1;
inline constexpr int kRecurWeekly = 2;
inline constexpr int kRecurMonthly = 3;
inline constexpr int kRecurYearly = 4;

// Number of occurrences of a series from `first` to `last` (automation dates, both days
// included) repeating every `interval` units of `type`. An empty, non-numeric or
// non-positive interval counts as 1. Monthly and yearly series on a day a month lacks fall on
// that month's last day, as Outlook lays them out. 0 for type 0, a range that runs backwards
// or an empty range.
int CountOccurrences(double first, double last, std::string_view interval, int type);

// The leading decimal integer of a text (white space and sign accepted), 0 when there is none.
int ParseLeadingInt(std::string_view text);

}  // namespace korvale
