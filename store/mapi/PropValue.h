// PropValue: one typed MAPI property value, and FileTime, the PT_SYSTIME value.
#pragma once

#include "store/mapi/Guid.h"
#include "store/mapi/PropType.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace korvale {

using Binary = std::vector<uint8_t>;

// PT_SYSTIME: 100-nanosecond intervals since 1601-01-01 00:00 UTC ([MS-DTYP] 2.3.3).
struct FileTime {
    uint64_t ticks = 0;

    // From an automation date (days since 1899-12-30, fraction = time of day). Dates before
    // 1899-12-30 use the automation convention: the integer part counts back, the fraction forward.
    static FileTime FromOleDate(double oleDate);
    static FileTime FromUnixSeconds(int64_t seconds);
    // The current time to the second, as the stores stamp what they write.
    static FileTime Now();
    double ToOleDate() const;
    int64_t ToUnixSeconds() const;

    friend bool operator==(const FileTime&, const FileTime&) = default;
    friend auto operator<=>(const FileTime&, const FileTime&) = default;
};

// A property value with its type. Text is UTF-8 here and becomes UTF-16LE only in the file writers.
class PropValue {
public:
    using Storage = std::variant<int16_t, int32_t, double, bool, int64_t, FileTime, std::string, Binary, Guid,
                                 std::vector<int32_t>, std::vector<std::string>, std::vector<Binary>>;

    PropValue() : m_type(PT_LONG), m_value(int32_t(0)) {}

    static PropValue Short(int16_t v) { return PropValue(PT_SHORT, v); }
    static PropValue Long(int32_t v) { return PropValue(PT_LONG, v); }
    static PropValue Double(double v) { return PropValue(PT_DOUBLE, v); }
    static PropValue Bool(bool v) { return PropValue(PT_BOOLEAN, v); }
    static PropValue I8(int64_t v) { return PropValue(PT_I8, v); }
    static PropValue Time(FileTime v) { return PropValue(PT_SYSTIME, v); }
    static PropValue String(std::string v) { return PropValue(PT_UNICODE, std::move(v)); }
    static PropValue Bytes(Binary v) { return PropValue(PT_BINARY, std::move(v)); }
    static PropValue Clsid(const Guid& v) { return PropValue(PT_CLSID, v); }
    static PropValue MvLong(std::vector<int32_t> v) { return PropValue(PT_MV_LONG, std::move(v)); }
    static PropValue MvString(std::vector<std::string> v) { return PropValue(PT_MV_UNICODE, std::move(v)); }
    static PropValue MvBinary(std::vector<Binary> v) { return PropValue(PT_MV_BINARY, std::move(v)); }

    // The stored type (PT_STRING8 never appears here).
    uint16_t Type() const { return m_type; }
    const Storage& Value() const { return m_value; }

    // Typed reads; each throws StoreError(InvalidArgument) when the value has another type.
    int16_t AsShort() const;
    int32_t AsLong() const;
    double AsDouble() const;
    bool AsBool() const;
    int64_t AsI8() const;
    FileTime AsTime() const;
    const std::string& AsString() const;
    const Binary& AsBinary() const;
    const Guid& AsClsid() const;
    const std::vector<int32_t>& AsMvLong() const;
    const std::vector<std::string>& AsMvString() const;
    const std::vector<Binary>& AsMvBinary() const;

    friend bool operator==(const PropValue&, const PropValue&) = default;

private:
    template <class T>
    PropValue(uint16_t type, T&& v) : m_type(type), m_value(std::forward<T>(v))
    {
    }

    uint16_t m_type;
    Storage m_value;
};

}  // namespace korvale
