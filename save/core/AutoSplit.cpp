// Auto-split limits by Outlook version.
#include "save/core/AutoSplit.h"

namespace korvale {

std::uint64_t SplitLimitForOutlook(int majorVersion)
{
    return majorVersion >= 14 ? kSplitLimitModern : kSplitLimitOutlook2007;
}

}  // namespace korvale
