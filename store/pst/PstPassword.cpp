// PST password CRCs: UTF-8 to Windows-1252 and the PST CRC-32.
#include "store/pst/PstPassword.h"

#include "store/mapi/Utf16.h"
#include "store/pst/PstLayout.h"

#include <array>

namespace korvale::pst {

namespace {

// Windows-1252 bytes 0x80..0x9F and the code points they stand for (0 where the code page has no character).
constexpr std::array<uint16_t, 32> kCp1252High = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint8_t ToCp1252(uint16_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return uint8_t(cp);
    for (size_t k = 0; k < kCp1252High.size(); ++k)
        if (kCp1252High[k] && kCp1252High[k] == cp) return uint8_t(0x80 + k);
    return '?';
}

}  // namespace

uint32_t PstPasswordCrc(const std::string& password)
{
    // UTF-16 first (invalid UTF-8 becomes U+FFFD); a surrogate pair is one character outside the code page.
    const Bytes utf16 = Utf8ToUtf16Le(password);
    std::string ansi;
    for (size_t i = 0; i + 1 < utf16.size(); i += 2) {
        const uint16_t unit = Get16(utf16.data() + i);
        if (unit >= 0xDC00 && unit <= 0xDFFF) continue;  // the second half of a pair
        ansi.push_back(char(ToCp1252(unit)));
    }
    return Crc32(reinterpret_cast<const uint8_t*>(ansi.data()), ansi.size());
}

bool PstPasswordMatches(uint32_t stored, const std::string& password)
{
    return stored == PstPasswordCrc(password) ||
           stored == Crc32(reinterpret_cast<const uint8_t*>(password.data()), password.size());
}

}  // namespace korvale::pst
