// Parsing one ZIP local file header ([APPNOTE] 4.3.7, 4.5.3).
#include "archive/ZipLocalHeader.h"

#include <cstring>

namespace korvale::zip {

// Reads a local header in stages: signature, fixed part, then name and extra fields. When bytes
// run short it returns NeedMore with the total wanted in *needed, counted from p, and the caller
// tries again with at least that many. out is complete only on Ok, and out.name points into the
// caller's buffer, so it lasts no longer than those bytes.
HeaderParse ParseLocalHeader(const unsigned char* p, std::size_t avail, LocalHeader& out, std::size_t* needed)
{
    if (avail < sizeof kLocalSignature) {
        *needed = sizeof kLocalSignature;
        return HeaderParse::NeedMore;
    }
    if (std::memcmp(p, kLocalSignature, sizeof kLocalSignature) != 0) return HeaderParse::NotHeader;
    if (avail < kLocalHeaderFixedSize) {
        *needed = kLocalHeaderFixedSize;
        return HeaderParse::NeedMore;
    }
    out.flags = Get16(p + 6);
    out.method = Get16(p + 8);
    out.crc = Get32(p + 14);
    const std::uint32_t compressed32 = Get32(p + 18);
    const std::uint32_t uncompressed32 = Get32(p + 22);
    out.nameLength = Get16(p + 26);
    out.extraLength = Get16(p + 28);
    if (avail < out.HeaderSize()) {
        *needed = out.HeaderSize();
        return HeaderParse::NeedMore;
    }
    out.name = std::string_view(reinterpret_cast<const char*>(p + kLocalHeaderFixedSize), out.nameLength);
    out.compressedSize = compressed32;
    out.uncompressedSize = uncompressed32;

    // Walk the extra fields for the ZIP64 one. A local header's ZIP64 field carries both sizes
    // (4.5.3); a shorter one replaces the 32-bit fields that hold 0xFFFFFFFF, in field order.
    const unsigned char* extra = p + kLocalHeaderFixedSize + out.nameLength;
    std::size_t pos = 0;
    while (pos + 4 <= out.extraLength) {
        const std::uint16_t id = Get16(extra + pos);
        const std::uint16_t len = Get16(extra + pos + 2);
        const std::size_t dataPos = pos + 4;
        // A field that claims to run past the extra area ends the walk; the header still counts as
        // Ok and keeps its 32-bit sizes.
        if (dataPos + len > out.extraLength) break;
        if (id == kZip64ExtraId) {
            if (len >= 16) {
                out.uncompressedSize = Get64(extra + dataPos);
                out.compressedSize = Get64(extra + dataPos + 8);
            } else {
                // With len 8 and only compressed32 at 0xFFFFFFFF, at has not moved, so those 8
                // bytes are read as the compressed size.
                std::size_t at = dataPos;
                if (uncompressed32 == 0xFFFFFFFFu && at + 8 <= dataPos + len) {
                    out.uncompressedSize = Get64(extra + at);
                    at += 8;
                }
                if (compressed32 == 0xFFFFFFFFu && at + 8 <= dataPos + len) out.compressedSize = Get64(extra + at);
            }
            break;
        }
        pos = dataPos + len;
    }
    return HeaderParse::Ok;
}

}  // namespace korvale::zip
