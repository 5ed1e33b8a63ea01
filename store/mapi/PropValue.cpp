// PropValue typed reads and FileTime conversions.
#include "store/mapi/PropValue.h"

#include "store/StoreError.h"

#include <chrono>
#include <cmath>

namespace korvale {

namespace {

// Converts FileTime to and from automation dates and Unix seconds, and implements the typed reads
// of PropValue. The conversions work by shifting between epochs: ticks count from 1601, so the
// constants below hold the distance to each other epoch. The typed reads all go through Get, which
// checks the variant's held type.
constexpr int64_t kTicksPerSecond = 10'000'000;
// Seconds from 1601-01-01 to 1970-01-01, and days from 1601-01-01 to 1899-12-30.
constexpr int64_t kUnixEpochSeconds = 11'644'473'600;
constexpr double kOleEpochDays = 109'205.0;
constexpr double kTicksPerDay = 864'000'000'000.0;

// Matches the exact alternative without widening: AsLong on a PT_SHORT value throws. The type
// argument serves only the error text.
template <class T>
const T& Get(const PropValue::Storage& v, uint16_t type)
{
    if (const T* p = std::get_if<T>(&v)) return *p;
    throw StoreError(StoreErrorKind::InvalidArgument,
                     "property value has type 0x" + std::to_string(type) + ", read as another type");
}

}  // namespace

FileTime FileTime::FromOleDate(double oleDate)
{
    // Automation dates below zero count whole days back but the fraction forward (-1.25 = 1899-12-29 06:00).
    double linear = oleDate;
    if (oleDate < 0) {
        // For -1.25, whole is -1 and the remainder -0.25 changes sign, giving -0.75: a quarter of
        // a day past the previous midnight.
        const double whole = std::ceil(oleDate);
        linear = whole - (oleDate - whole);
    }
    // Rounds to 10,000 ticks, one millisecond, which absorbs the error of a fractional day held in
    // a double.
    const double ticks = std::round((linear + kOleEpochDays) * kTicksPerDay / 1e4) * 1e4;
    // Written as a negation so that NaN also ends up at 0, together with dates before 1601.
    if (!(ticks >= 0)) return FileTime{0};
    return FileTime{static_cast<uint64_t>(ticks)};
}

FileTime FileTime::FromUnixSeconds(int64_t seconds)
{
    // Second 0 becomes 116,444,736,000,000,000 ticks.
    return FileTime{static_cast<uint64_t>((seconds + kUnixEpochSeconds) * kTicksPerSecond)};
}

FileTime FileTime::Now()
{
    const auto secs =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return FromUnixSeconds(secs.count());
}

double FileTime::ToOleDate() const
{
    const double linear = double(ticks) / kTicksPerDay - kOleEpochDays;
    // From 1899-12-30 onward the linear day count already is the automation date.
    if (linear >= 0) return linear;
    const double whole = std::floor(linear);
    const double frac = linear - whole;
    return frac == 0 ? whole : (whole + 1) - frac;
}

// Divides before shifting the epoch, so fractions round down even before 1970: one tick short of
// it gives -1.
int64_t FileTime::ToUnixSeconds() const { return int64_t(ticks / kTicksPerSecond) - kUnixEpochSeconds; }

int16_t PropValue::AsShort() const { return Get<int16_t>(m_value, m_type); }
int32_t PropValue::AsLong() const { return Get<int32_t>(m_value, m_type); }
double PropValue::AsDouble() const { return Get<double>(m_value, m_type); }
bool PropValue::AsBool() const { return Get<bool>(m_value, m_type); }
int64_t PropValue::AsI8() const { return Get<int64_t>(m_value, m_type); }
FileTime PropValue::AsTime() const { return Get<FileTime>(m_value, m_type); }
// The reads that return references point into this value's own storage, so they must not outlive
// it or a reassignment.
const std::string& PropValue::AsString() const { return Get<std::string>(m_value, m_type); }
const Binary& PropValue::AsBinary() const { return Get<Binary>(m_value, m_type); }
const Guid& PropValue::AsClsid() const { return Get<Guid>(m_value, m_type); }
const std::vector<int32_t>& PropValue::AsMvLong() const { return Get<std::vector<int32_t>>(m_value, m_type); }
const std::vector<std::string>& PropValue::AsMvString() const { return Get<std::vector<std::string>>(m_value, m_type); }
const std::vector<Binary>& PropValue::AsMvBinary() const { return Get<std::vector<Binary>>(m_value, m_type); }

}  // namespace korvale
