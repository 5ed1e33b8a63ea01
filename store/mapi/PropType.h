// Property types and property-tag helpers of the MAPI property model ([MS-OXCDATA] 2.11.1).
#pragma once

#include <cstdint>

namespace korvale {

// The wire values of the property types we read or write ([MS-OXCDATA] 2.11.1).
enum PropType : uint16_t {
    PT_UNSPECIFIED = 0x0000,
    PT_SHORT = 0x0002,
    PT_LONG = 0x0003,
    PT_DOUBLE = 0x0005,
    PT_ERROR = 0x000A,
    PT_BOOLEAN = 0x000B,
    PT_OBJECT = 0x000D,
    PT_I8 = 0x0014,
    PT_STRING8 = 0x001E,  // accepted from callers, always stored as PT_UNICODE
    PT_UNICODE = 0x001F,
    PT_SYSTIME = 0x0040,
    PT_CLSID = 0x0048,
    PT_BINARY = 0x0102,
    PT_MV_LONG = 0x1003,
    PT_MV_STRING8 = 0x101E,  // accepted from callers, stored as PT_MV_UNICODE
    PT_MV_UNICODE = 0x101F,
    PT_MV_BINARY = 0x1102,
};

constexpr uint16_t kMvFlag = 0x1000;

// A full property tag: id in the high word, type in the low word.
using PropTag = uint32_t;

constexpr PropTag MakeTag(uint16_t id, uint16_t type) { return (PropTag(id) << 16) | type; }
constexpr uint16_t PropIdOf(PropTag tag) { return uint16_t(tag >> 16); }
constexpr uint16_t PropTypeOf(PropTag tag) { return uint16_t(tag & 0xFFFF); }
// Ids 0x8000..0xFFFE are named properties, mapped per store through its name-to-id map.
constexpr bool IsNamedId(uint16_t id) { return id >= 0x8000 && id != 0xFFFF; }
constexpr bool IsMultiValued(uint16_t type) { return (type & kMvFlag) != 0; }

// PT_STRING8 is written as PT_UNICODE so that non-ASCII text survives; the same for the MV form.
constexpr uint16_t StoredType(uint16_t type)
{
    if (type == PT_STRING8) return PT_UNICODE;
    if (type == PT_MV_STRING8) return PT_MV_UNICODE;
    return type;
}

// Size of a fixed-size value of this type, 0 for variable-size types.
constexpr uint32_t FixedSizeOf(uint16_t type)
{
    switch (type) {
        case PT_SHORT: return 2;
        case PT_LONG:
        case PT_ERROR:
        case PT_BOOLEAN: return 4;
        case PT_DOUBLE:
        case PT_I8:
        case PT_SYSTIME: return 8;
        case PT_CLSID: return 16;
        default: return 0;
    }
}

}  // namespace korvale
