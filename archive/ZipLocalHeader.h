// The ZIP local file header as the scanner reads it ([APPNOTE] 4.3.7, 4.4, 4.5.3).
//
//   offset size  field
//        0    4  signature 50 4B 03 04
//        4    2  version needed to extract (OLM writers: 45, ZIP64; the scanner requires
//                the low byte 0x2D as part of its five-byte signature test)
//        6    2  general purpose flags; bit 3: CRC and sizes follow the data (data descriptor)
//        8    2  compression method (0 stored, 8 deflate)
//       10    4  DOS time and date
//       14    4  CRC-32; 0 and 0xFFFFFFFF mark an entry without content (directory)
//       18    4  compressed size (0xFFFFFFFF: see the ZIP64 extra field)
//       22    4  uncompressed size (0xFFFFFFFF: see the ZIP64 extra field)
//       26    2  file name length n
//       28    2  extra field length m
//       30    n  file name (UTF-8)
//     30+n    m  extra fields: id (2), size (2), data; ZIP64 id 0x0001 holds the
//                uncompressed size (8) and then the compressed size (8) in a local header
//   30+n+m       entry data
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/ByteOrder.h"

namespace korvale::zip {

inline constexpr std::size_t kLocalHeaderFixedSize = 30;
inline constexpr std::uint8_t kLocalSignature[5] = {0x50, 0x4B, 0x03, 0x04, 0x2D};
inline constexpr std::uint16_t kFlagDataDescriptor = 0x0008;
inline constexpr std::uint16_t kZip64ExtraId = 0x0001;

using le::Get16;
using le::Get32;
using le::Get64;

// The fields of one local header, sizes resolved through the ZIP64 extra field.
struct LocalHeader {
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t extraLength = 0;
    std::string_view name;

    std::size_t HeaderSize() const { return kLocalHeaderFixedSize + nameLength + extraLength; }
};

enum class HeaderParse { NotHeader, NeedMore, Ok };

// Parses the header at p, of which avail bytes are readable. NeedMore says how many bytes the
// header takes in *needed (the signature, the fixed part, or all of it).
HeaderParse ParseLocalHeader(const unsigned char* p, std::size_t avail, LocalHeader& out, std::size_t* needed);

}  // namespace korvale::zip
