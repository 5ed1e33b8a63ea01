// Auto-split bookkeeping: when to read the size of the PST being written and when it is too big.
#pragma once

#include <cstdint>

namespace korvale {

// 47 GiB for Outlook 2010 and later (major version 14+), 93.5 % of 20 GiB before.
inline constexpr std::uint64_t kSplitLimitModern = 50465865728ULL;
inline constexpr std::uint64_t kSplitLimitOutlook2007 = 20078972108ULL;
inline constexpr int kSplitCheckInterval = 500;

std::uint64_t SplitLimitForOutlook(int majorVersion);

// The size is read only every `interval` items, since reading it means opening and seeking a
// file that may be tens of gigabytes.
class AutoSplitCounter {
public:
    explicit AutoSplitCounter(std::uint64_t limit = kSplitLimitModern, int interval = kSplitCheckInterval)
        : m_nLimit(limit), m_nInterval(interval > 0 ? interval : 1)
    {
    }

    // A new pass starts counting again (item counter 1, next check 1).
    void Reset()
    {
        m_nItemCounter = 1;
        m_nNextCheck = 1;
    }
    // Called before each item goes to the PST; true when the size is to be read now.
    bool CountItem()
    {
        ++m_nItemCounter;
        if (m_nItemCounter != static_cast<std::int64_t>(m_nInterval) * m_nNextCheck) return false;
        ++m_nNextCheck;
        return true;
    }
    // A size equal to the limit does not split.
    bool IsOverLimit(std::uint64_t size) const { return size > m_nLimit; }
    std::uint64_t Limit() const { return m_nLimit; }

private:
    std::uint64_t m_nLimit;
    int m_nInterval;
    std::int64_t m_nItemCounter = 1;
    std::int64_t m_nNextCheck = 1;
};

}  // namespace korvale
