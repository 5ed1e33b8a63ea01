// The CRC-32 of [MS-PST] 5.3 (reflected 0xEDB88320, initial value 0, no final XOR), also used by
// the MSG named-property hash ([MS-OXMSG] 2.2.3.1.2) and the distribution-list checksum.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvale {

// Uses the processor's carry-less multiplication where it has it.
uint32_t MapiCrc32(const uint8_t* data, size_t size, uint32_t crc = 0);
// The same value, table-driven on any processor (what MapiCrc32 falls back to).
uint32_t MapiCrc32Portable(const uint8_t* data, size_t size, uint32_t crc = 0);

}  // namespace korvale
