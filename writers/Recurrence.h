// The archive's recurrence kinds and the number reading of its recurrence texts. Series are
// laid out by the occurrence walk of items (items/Occurrences.h) and encoded by store/mapi.
#pragma once

#include <string_view>

namespace korvale {

// Archive recurrence kinds: 1 daily, 2 weekly, 3 monthly, 4 yearly, 0 none or other.
inline constexpr int kRecurDaily = 1;
inline constexpr int kRecurWeekly = 2;
inline constexpr int kRecurMonthly = 3;
inline constexpr int kRecurYearly = 4;

// The leading decimal integer of a text (white space and sign accepted), 0 when there is none.
int ParseLeadingInt(std::string_view text);

}  // namespace korvale
