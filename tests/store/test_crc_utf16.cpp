// The byte-level helpers every PST block goes through: the CRC of blocks and pages, the permutative
// encoding, and the UTF-8 to UTF-16LE conversion of string properties.
#include "store/mapi/Crc32.h"
#include "store/mapi/Utf16.h"
#include "store/pst/PstLayout.h"

#include <gtest/gtest.h>

#include <random>

namespace korvale {
namespace {

// The CRC one bit at a time, straight from the polynomial: the reference the table-driven version must match.
uint32_t BitwiseCrc(const uint8_t* p, size_t n, uint32_t crc)
{
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc;
}

TEST(Crc32, KnownValues)
{
    // Values from zlib's crc32 with its inversions undone (initial 0, no final XOR).
    const std::string nine = "123456789";
    EXPECT_EQ(MapiCrc32(nullptr, 0), 0u);
    EXPECT_EQ(MapiCrc32(reinterpret_cast<const uint8_t*>("a"), 1), 0x3AB551CEu);
    EXPECT_EQ(MapiCrc32(reinterpret_cast<const uint8_t*>(nine.data()), nine.size()), 0x2DFD2D88u);
    std::vector<uint8_t> all;
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 256; ++i) all.push_back(uint8_t(i));
    for (char c : std::string("xyz")) all.push_back(uint8_t(c));
    EXPECT_EQ(pst::Crc32(all.data(), all.size()), 0x003A5DACu);
}

TEST(Crc32, MatchesBitwiseForEveryLengthAndAlignment)
{
    std::mt19937 rng(7);
    std::vector<uint8_t> buf(8200 + 16);
    for (auto& b : buf) b = uint8_t(rng());
    for (size_t offset = 0; offset < 8; ++offset)
        for (size_t n : {0, 1, 7, 8, 9, 15, 16, 17, 63, 496, 512, 8175, 8176})
            EXPECT_EQ(MapiCrc32(buf.data() + offset, n, 0), BitwiseCrc(buf.data() + offset, n, 0)) << offset << "+" << n;
    // Chaining: the CRC of a whole equals the CRC of its second half started from the first half's CRC.
    uint32_t first = MapiCrc32(buf.data(), 1001);
    EXPECT_EQ(MapiCrc32(buf.data() + 1001, 3000, first), MapiCrc32(buf.data(), 4001));
}

TEST(Permute, EncodeToMatchesInPlaceAndDecodes)
{
    std::vector<uint8_t> src(8176);
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 31 + i / 256);
    std::vector<uint8_t> inPlace = src, copied(src.size());
    pst::PermuteEncode(inPlace.data(), inPlace.size());
    pst::PermuteEncodeTo(src.data(), copied.data(), src.size());
    EXPECT_EQ(copied, inPlace);
    EXPECT_NE(copied, src);
    pst::PermuteDecode(copied.data(), copied.size());
    EXPECT_EQ(copied, src);
}

TEST(Utf16, Utf8ToUtf16LeCases)
{
    struct Case {
        std::string in;
        bool withNul;
        std::vector<uint8_t> out;
    };
    const Case cases[] = {
        {"", false, {}},
        {"", true, {0, 0}},
        {"Ab", false, {'A', 0, 'b', 0}},
        {"Ab", true, {'A', 0, 'b', 0, 0, 0}},
        {"\xC3\xA9", false, {0xE9, 0x00}},                          // é
        {"\xE2\x82\xAC", false, {0xAC, 0x20}},                      // €
        {"\xF0\x9F\x98\x80", false, {0x3D, 0xD8, 0x00, 0xDE}},      // U+1F600 as a surrogate pair
        {"\xFF", false, {0xFD, 0xFF}},                              // not a lead byte
        {"\xC0\x80", false, {0xFD, 0xFF}},                          // overlong NUL
        {"\xED\xA0\x80", false, {0xFD, 0xFF}},                      // an encoded surrogate
        {"\xE2\x82", false, {0xFD, 0xFF, 0xFD, 0xFF}},              // cut short at the end
        {"x\xE2\x82y", false, {'x', 0, 0xFD, 0xFF, 0xFD, 0xFF, 'y', 0}},
        // Worst case for the output size: every byte invalid, each becomes two bytes.
        {"\x80\x80\x80", true, {0xFD, 0xFF, 0xFD, 0xFF, 0xFD, 0xFF, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToUtf16Le(c.in, c.withNul), c.out) << "input of " << c.in.size() << " bytes";
        // The round trip keeps valid text.
        if (c.out.size() >= 2 && c.in == "\xF0\x9F\x98\x80") EXPECT_EQ(Utf16LeToUtf8(c.out.data(), c.out.size()), c.in);
    }
    std::string mixed;
    for (int i = 0; i < 5000; ++i) mixed += i % 3 ? "a" : "\xC3\xA9\xE2\x82\xAC";
    std::vector<uint8_t> wide = Utf8ToUtf16Le(mixed);
    EXPECT_EQ(Utf16LeToUtf8(wide.data(), wide.size()), mixed);
}

}  // namespace
}  // namespace korvale
