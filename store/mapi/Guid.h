// Guid: a 16-byte identifier kept as its four fields, with the text and wire forms MAPI uses.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvale {

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};

    // Parses "{00062002-0000-0000-C000-000000000046}" (braces optional, case-insensitive).
    static std::optional<Guid> Parse(std::string_view text);
    // Reads the 16-byte wire form: data1..data3 little-endian, data4 as stored ([MS-DTYP] 2.3.4.2).
    static Guid FromBytes(const uint8_t* bytes);
    // A random (version 4) GUID, e.g. for a store's record key.
    static Guid Random();

    std::array<uint8_t, 16> ToBytes() const;
    // Upper-case text with braces, the form Outlook shows.
    std::string ToString() const;

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;
};

// Well-known property sets ([MS-OXPROPS] 1.3.2).
inline constexpr Guid kPsMapi{0x00020328, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kPsPublicStrings{0x00020329, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kPsInternetHeaders{0x00020386, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kPsetidAppointment{0x00062002, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kPsetidTask{0x00062003, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kPsetidAddress{0x00062004, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kPsetidCommon{0x00062008, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kPsetidLog{0x0006200A, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kPsetidNote{0x0006200E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kPsetidMeeting{0x6ED8DA90, 0x450B, 0x101B, {0x98, 0xDA, 0x00, 0xAA, 0x00, 0x3F, 0x13, 0x05}};
inline constexpr Guid kPsetidSharing{0x00062040, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

}  // namespace korvale
