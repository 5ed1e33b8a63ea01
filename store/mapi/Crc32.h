// The CRC-32 of [MS-PST] 5.3 (reflected 0xEDB88320, initial value 0, no final XOR), also used by
// the MSG named-property hash ([MS-OXMSG] 2.2.3.1.2) and the distribution-list checksum.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvale {

uint32_t MapiCrc32(const uint8_t* data, size_t size, uint32_t crc = 0);

} // namespace korvale
