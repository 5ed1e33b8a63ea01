// The byte-level helpers every PST block goes through: the CRC of blocks and pages, the permutative
// encoding, and the UTF-8 to UTF-16LE conversion of string properties.
#include "base/Crc32.h"
#include "store/mapi/Utf16.h"
#include "store/pst/PstLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>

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
    // The ZIP form: zlib's check value, and a CRC continued over a second piece.
    const auto* bytes = reinterpret_cast<const uint8_t*>(nine.data());
    EXPECT_EQ(ZipCrc32(0, bytes, nine.size()), 0xCBF43926u);
    EXPECT_EQ(ZipCrc32(0, reinterpret_cast<const uint8_t*>("a"), 1), 0xE8B7BE43u);
    EXPECT_EQ(ZipCrc32(ZipCrc32(0, bytes, 4), bytes + 4, 5), 0xCBF43926u);
    EXPECT_EQ(ZipCrc32(0, nullptr, 0), 0u);
}

TEST(Crc32, BothFormsMatchBitwiseForEveryLengthAlignmentAndStart)
{
    // MapiCrc32 folds 64 and 16 bytes at a time with carry-less multiplication where the processor has it and hands
    // the rest to the tables: lengths around every step of that split, at every alignment, from several starts.
    std::mt19937 rng(7);
    std::vector<uint8_t> buf(8200 + 16);
    for (auto& b : buf) b = uint8_t(rng());
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 200; ++n) lengths.push_back(n);
    for (size_t n : {255, 256, 257, 496, 512, 1000, 4095, 8175, 8176, 8192}) lengths.push_back(n);
    for (uint32_t start : {0u, 0xFFFFFFFFu, 0x2DFD2D88u})
        for (size_t offset = 0; offset < 16; ++offset)
            for (size_t n : lengths) {
                const uint32_t want = BitwiseCrc(buf.data() + offset, n, start);
                ASSERT_EQ(MapiCrc32(buf.data() + offset, n, start), want) << offset << "+" << n << " from " << start;
                ASSERT_EQ(MapiCrc32Portable(buf.data() + offset, n, start), want) << offset << "+" << n;
            }
    // Chaining: the CRC of a whole equals the CRC of its second half started from the first half's CRC.
    uint32_t first = MapiCrc32(buf.data(), 1001);
    EXPECT_EQ(MapiCrc32(buf.data() + 1001, 3000, first), MapiCrc32(buf.data(), 4001));
}

// Each form of the CRC called directly, so the wider ones are checked on this processor whatever MapiCrc32 picks.
class CrcForm : public ::testing::TestWithParam<const char*> {
protected:
    detail::CrcFunction Form()
    {
        for (const auto& form : detail::CrcForms())
            if (std::string(form.name) == GetParam()) return form.crc;
        ADD_FAILURE() << "no form named " << GetParam();
        return nullptr;
    }
};

TEST_P(CrcForm, KnownValues)
{
    const detail::CrcFunction crc = Form();
    if (!crc) GTEST_SKIP() << GetParam() << " is not in this build or not on this processor";
    auto zip = [crc](const std::vector<uint8_t>& v) { return ~crc(v.data(), v.size(), ~0u); };
    const std::string nine = "123456789";
    EXPECT_EQ(crc(reinterpret_cast<const uint8_t*>(nine.data()), nine.size(), 0), 0x2DFD2D88u);
    EXPECT_EQ(zip(std::vector<uint8_t>(nine.begin(), nine.end())), 0xCBF43926u);
    // zlib's crc32 (Python's zlib.crc32) of a pattern, at lengths that reach the 64-, 256-byte and longer steps.
    auto pattern = [](size_t n) {
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; ++i) v[i] = uint8_t(uint32_t(i * 2654435761u) >> 24);
        return v;
    };
    EXPECT_EQ(zip(pattern(300)), 0xAC12E9D4u);
    EXPECT_EQ(zip(pattern(4096 + 9)), 0x20923158u);
    EXPECT_EQ(zip(pattern((1 << 20) + 7)), 0xD1BB39DFu);
}

TEST_P(CrcForm, MatchesPortableForEveryLengthAlignmentAndStart)
{
    const detail::CrcFunction crc = Form();
    if (!crc) GTEST_SKIP() << GetParam() << " is not in this build or not on this processor";
    // The table form is MapiCrc32Portable itself; the bitwise comparison above checks it.
    if (std::string(GetParam()) == "table") GTEST_SKIP() << "the reference itself";
    std::mt19937 rng(11);
    std::vector<uint8_t> buf((1 << 20) + 7 + 64);
    for (auto& b : buf) b = uint8_t(rng());
    const uint32_t starts[] = {0u, 0xFFFFFFFFu, 0x2DFD2D88u, 0x80000001u};
    // Every length to 1024 (the 16-, 64- and 256-byte steps and the tail to the tables) at 64 alignments.
    for (uint32_t start : starts)
        for (size_t offset = 0; offset < 64; ++offset)
            for (size_t n = 0; n <= 1024; ++n)
                ASSERT_EQ(crc(buf.data() + offset, n, start), MapiCrc32Portable(buf.data() + offset, n, start))
                    << offset << "+" << n << " from " << start;
    // Long runs through the main loops, with every remainder of the 256-byte step.
    for (uint32_t start : starts)
        for (size_t offset : {0, 1, 15, 33, 63})
            for (size_t n : {size_t(65536), size_t(65536 + 16 * 9 + 5), size_t(65536 + 240), size_t(1 << 20) + 7}) {
                ASSERT_EQ(crc(buf.data() + offset, n, start), MapiCrc32Portable(buf.data() + offset, n, start))
                    << offset << "+" << n << " from " << start;
            }
    // Inputs that end where their allocation ends, so that reading one byte past the end is a fault the sanitizer
    // build reports (inside the larger buffer above it would go unseen).
    for (size_t n = 1; n <= 1100; ++n) {
        const auto exact = std::make_unique<uint8_t[]>(n);
        std::copy_n(buf.data(), n, exact.get());
        ASSERT_EQ(crc(exact.get(), n, 0x2DFD2D88u), MapiCrc32Portable(buf.data(), n, 0x2DFD2D88u)) << n;
    }
    // A whole equals its second part continued from the first part's CRC, split anywhere.
    for (size_t split : {0, 1, 255, 256, 1000, 4097})
        EXPECT_EQ(crc(buf.data() + split, 8192 - split, crc(buf.data(), split, 0)), crc(buf.data(), 8192, 0)) << split;
}

INSTANTIATE_TEST_SUITE_P(Crc32, CrcForm, ::testing::Values("table", "pclmul", "vpclmul512"),
                         [](const auto& info) { return std::string(info.param); });

TEST(Permute, EveryFormEncodesAlikeAndDecodes)
{
    std::vector<uint8_t> src(8176 + 64);
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 31 + i / 256);
    const auto encoders = pst::PermuteEncoders();
    ASSERT_EQ(encoders.front().first, "portable");
    // Every byte value, at every alignment, with lengths around the 32- and 64-byte steps of the vector forms.
    for (size_t offset = 0; offset < 32; offset += 7)
        for (size_t n : {0, 1, 31, 32, 33, 63, 64, 65, 127, 128, 129, 200, 256, 8175, 8176}) {
            SCOPED_TRACE(std::to_string(offset) + "+" + std::to_string(n));
            const uint8_t* in = src.data() + offset;
            std::vector<uint8_t> inPlace(in, in + n), copied(n), portable(n);
            pst::PermuteEncode(inPlace.data(), n);
            pst::PermuteEncodeTo(in, copied.data(), n);
            pst::PermuteEncodePortable(in, portable.data(), n);
            ASSERT_EQ(copied, portable);
            ASSERT_EQ(inPlace, portable);
            for (const auto& [name, encode] : encoders) {
                // Bytes past the end stay as they were.
                std::vector<uint8_t> out(n + 64, 0xA5);
                encode(in, out.data(), n);
                ASSERT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + std::ptrdiff_t(n)), portable) << name;
                ASSERT_EQ(std::vector<uint8_t>(out.begin() + std::ptrdiff_t(n), out.end()),
                          std::vector<uint8_t>(64, 0xA5))
                    << name;
            }
            pst::PermuteDecode(copied.data(), n);
            ASSERT_EQ(copied, std::vector<uint8_t>(in, in + n));
        }
    // The encoding is a substitution: 256 distinct values, not the identity.
    std::vector<uint8_t> all(256), enc(256);
    for (int i = 0; i < 256; ++i) all[i] = uint8_t(i);
    pst::PermuteEncodePortable(all.data(), enc.data(), 256);
    EXPECT_EQ(std::set<uint8_t>(enc.begin(), enc.end()).size(), 256u);
    EXPECT_NE(enc, all);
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
        {"\xC3\xA9", false, {0xE9, 0x00}},                      // é
        {"\xE2\x82\xAC", false, {0xAC, 0x20}},                  // €
        {"\xF0\x9F\x98\x80", false, {0x3D, 0xD8, 0x00, 0xDE}},  // U+1F600 as a surrogate pair
        {"\xFF", false, {0xFD, 0xFF}},                          // not a lead byte
        {"\xC0\x80", false, {0xFD, 0xFF}},                      // overlong NUL
        {"\xED\xA0\x80", false, {0xFD, 0xFF}},                  // an encoded surrogate
        {"\xE2\x82", false, {0xFD, 0xFF, 0xFD, 0xFF}},          // cut short at the end
        {"x\xE2\x82y", false, {'x', 0, 0xFD, 0xFF, 0xFD, 0xFF, 'y', 0}},
        // Worst case for the output size: every byte invalid, each becomes two bytes.
        {"\x80\x80\x80", true, {0xFD, 0xFF, 0xFD, 0xFF, 0xFD, 0xFF, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToUtf16Le(c.in, c.withNul), c.out) << "input of " << c.in.size() << " bytes";
        // The round trip keeps valid text.
        if (c.out.size() >= 2 && c.in == "\xF0\x9F\x98\x80") {
            EXPECT_EQ(Utf16LeToUtf8(c.out.data(), c.out.size()), c.in);
        }
    }
    std::string mixed;
    for (int i = 0; i < 5000; ++i) mixed += i % 3 ? "a" : "\xC3\xA9\xE2\x82\xAC";
    std::vector<uint8_t> wide = Utf8ToUtf16Le(mixed);
    EXPECT_EQ(Utf16LeToUtf8(wide.data(), wide.size()), mixed);
}

// The byte form written into PST strings takes shortcuts for ASCII runs and short sequences; whatever the mix, it
// must give what the code-point-at-a-time conversion gives, including U+FFFD for each malformed piece.
TEST(Utf16, LittleEndianFormMatchesTheCodePointConversionForMixedAndMalformedText)
{
    const std::string pieces[] = {
        "a",
        "plain ascii text",
        "0123456789abcdefXYZ",
        "\xC3\xA9",
        "\xD0\xBE\xD1\x82",
        "\xE4\xBA\x88",
        "\xE2\x82\xAC",
        "\xEF\xBF\xBF",
        "\xF0\x9F\x98\x80",
        "\xF4\x8F\xBF\xBF",
        "\xC1\xBF",          // overlong two-byte
        "\xE0\x80\xAF",      // overlong three-byte
        "\xED\xA0\x80",      // encoded surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xC3",
        "\xE2\x82",
        "\xF0\x9F\x98",  // cut short (a following piece may continue them)
        "\x80",
        "\xBF",
        "\xFE",
        "\xFF",
        std::string(1, '\0'),
    };
    std::mt19937 rng(20270103);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = int(rng() % 24);
        for (int k = 0; k < count; ++k) text += pieces[rng() % std::size(pieces)];
        std::vector<uint8_t> expected = {0x11, 0x22};  // what the buffer held before stays in front
        for (char16_t u : Utf8ToUtf16(text)) {
            expected.push_back(uint8_t(u & 0xFF));
            expected.push_back(uint8_t(u >> 8));
        }
        std::vector<uint8_t> out = {0x11, 0x22};
        AppendUtf8AsUtf16Le(out, text);
        ASSERT_EQ(out, expected) << "round " << round << ", " << text.size() << " bytes";
    }
}

}  // namespace
}  // namespace korvale
