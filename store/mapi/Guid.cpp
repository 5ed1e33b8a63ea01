// Guid parsing, formatting and the wire form.
#include "store/mapi/Guid.h"

#include <cstdio>
#include <random>

namespace korvale {

namespace {

// Converts a Guid between its four fields, the hyphenated text and the 16-byte wire form. The text
// shows the fields with their highest digits first, whereas the wire form keeps the first three
// lowest byte first, so the two paths assemble them differently. Random fills a wire form and
// reads it back through FromBytes.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Guid> Guid::Parse(std::string_view text)
{
    // Braces are removed only as a pair; a single one leaves 37 characters, which the length test
    // rejects.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    uint8_t raw[16];
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) continue;
        const int hi = HexDigit(text[i]);
        // Reading i + 1 stays in bounds and never crosses a valid separator, because every group
        // has an even number of digits and the last pair starts at 34.
        const int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        raw[n++] = uint8_t(hi << 4 | lo);
        ++i;
    }
    Guid g;
    g.data1 = uint32_t(raw[0]) << 24 | uint32_t(raw[1]) << 16 | uint32_t(raw[2]) << 8 | raw[3];
    g.data2 = uint16_t(raw[4] << 8 | raw[5]);
    g.data3 = uint16_t(raw[6] << 8 | raw[7]);
    for (int i = 0; i < 8; ++i) g.data4[i] = raw[8 + i];
    return g;
}

Guid Guid::FromBytes(const uint8_t* b)
{
    Guid g;
    g.data1 = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    g.data2 = uint16_t(b[4] | b[5] << 8);
    g.data3 = uint16_t(b[6] | b[7] << 8);
    for (int i = 0; i < 8; ++i) g.data4[i] = b[8 + i];
    return g;
}

Guid Guid::Random()
{
    // One engine per thread, seeded on first use, so concurrent callers share no state and need no
    // lock.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    uint8_t b[16];
    for (int i = 0; i < 16; i += 8) {
        const uint64_t v = engine();
        for (int k = 0; k < 8; ++k) b[i + k] = uint8_t(v >> (8 * k));
    }
    Guid g = FromBytes(b);
    // The top four bits become version 4, and the next line sets the variant bits to binary 10:
    // 0xFF in data4[0] becomes 0xBF.
    g.data3 = uint16_t((g.data3 & 0x0FFF) | 0x4000);
    g.data4[0] = uint8_t((g.data4[0] & 0x3F) | 0x80);
    return g;
}

std::array<uint8_t, 16> Guid::ToBytes() const
{
    std::array<uint8_t, 16> b{};
    for (int i = 0; i < 4; ++i) b[i] = uint8_t(data1 >> (8 * i));
    b[4] = uint8_t(data2);
    b[5] = uint8_t(data2 >> 8);
    b[6] = uint8_t(data3);
    b[7] = uint8_t(data3 >> 8);
    for (int i = 0; i < 8; ++i) b[8 + i] = data4[i];
    return b;
}

std::string Guid::ToString() const
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(data1),
                  unsigned(data2), unsigned(data3), data4[0], data4[1], data4[2], data4[3], data4[4], data4[5],
                  data4[6], data4[7]);
    return buf;
}

}  // namespace korvale
