// CRC-32 of the reflected polynomial 0xEDB88320: as [MS-PST] 5.3 has it (initial value 0, no final XOR), which the
// MSG named-property hash ([MS-OXMSG] 2.2.3.1.2) and the distribution-list checksum use too, and as ZIP has it
// (APPNOTE 4.4.7: the same with the value inverted before and after).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvale {

// Uses the processor's carry-less multiplication where it has it.
uint32_t MapiCrc32(const uint8_t* data, size_t size, uint32_t crc = 0);
// The same value, table-driven on any processor (what MapiCrc32 falls back to).
uint32_t MapiCrc32Portable(const uint8_t* data, size_t size, uint32_t crc = 0);
// The CRC of a ZIP entry (zlib's crc32), continued from `crc` (0 to start).
inline uint32_t ZipCrc32(uint32_t crc, const uint8_t* data, size_t size) { return ~MapiCrc32(data, size, ~crc); }

namespace detail {
// The forms MapiCrc32 chooses among, for tests and benchmarks: "table", "pclmul" and "vpclmul512", in this order,
// each with no function where this build or this processor lacks it. MapiCrc32 uses the last one there is.
using CrcFunction = uint32_t (*)(const uint8_t* data, size_t size, uint32_t crc);
struct CrcForm {
    const char* name;
    CrcFunction crc;
};
std::vector<CrcForm> CrcForms();
}  // namespace detail

}  // namespace korvale
