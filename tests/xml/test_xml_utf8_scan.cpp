// UTF-8 validation: each vector scan of FirstInvalidUtf8 against the byte-by-byte one, on random text of every
// length at every start offset, with single bytes corrupted and sequences cut short, and on the classic invalid
// forms placed at and around the 16- and 32-byte block boundaries.
#include "xml/XmlText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace korvale::xml_detail;

namespace {

struct ScanName {
    Utf8Scan scan;
    const char* name;
};

class Utf8ScanTest : public ::testing::TestWithParam<ScanName> {
protected:
    void SetUp() override
    {
        if (!Utf8ScanAvailable(GetParam().scan)) GTEST_SKIP() << GetParam().name << " not built or not supported";
    }

public:
    std::size_t Scan(std::string_view bytes, std::size_t from = 0) const
    {
        return FirstInvalidUtf8Using(GetParam().scan, bytes, from);
    }
};

// Text like non-English mail: asciiPercent of the characters ASCII (90 gives about 22 % non-ASCII bytes), the
// others 2-, 3- and 4-byte characters, including the code points next to each range's edges. Returns the start
// offset of each character.
std::vector<std::size_t> AppendRandomText(std::string& out, std::size_t minBytes, std::mt19937& rng,
                                          int asciiPercent = 90)
{
    static constexpr char32_t kEdges[] = {0x7F,   0x80,   0x7FF,   0x800,   0xD7FF,  0xE000,
                                          0xFFFD, 0xFFFF, 0x10000, 0xFFFFF, 0x10FFFF};
    std::vector<std::size_t> starts;
    std::uniform_int_distribution<int> kind(0, 99);
    auto in = [](char32_t lo, char32_t hi, std::mt19937& r) {
        return std::uniform_int_distribution<char32_t>(lo, hi)(r);
    };
    const int others = 100 - asciiPercent;
    while (out.size() < minBytes) {
        starts.push_back(out.size());
        const int k = kind(rng);
        char32_t cp;
        if (k < asciiPercent)
            cp = in(0x01, 0x7F, rng);
        else if (k < asciiPercent + others * 4 / 10)
            cp = in(0x80, 0x7FF, rng);  // Cyrillic, Greek, accents
        else if (k < asciiPercent + others * 8 / 10)
            cp = in(0x800, 0xD7FF, rng);  // CJK and the rest of the BMP below the surrogates
        else if (k < asciiPercent + others * 9 / 10)
            cp = in(0x10000, 0x10FFFF, rng);
        else
            cp = kEdges[std::uniform_int_distribution<std::size_t>(0, std::size(kEdges) - 1)(rng)];
        korvale::AppendUtf8(out, cp);
    }
    return starts;
}

// Bytes that break text wherever they land, or sometimes keep it valid: continuation bytes, every kind of lead
// byte, bytes that never occur, ASCII.
constexpr unsigned char kCorruptions[] = {0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0,
                                          0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xF7, 0xF8, 0xFE, 0xFF, 0x00, 0x41};

constexpr std::size_t kMaxLength = 600;
constexpr std::size_t kOffsets = 32;

// Random valid text of every length 0..600 after every prefix of 0..31 bytes (the scan starts after it; its
// bytes, themselves random and often invalid, must not matter): no invalid byte, as byte by byte.
TEST_P(Utf8ScanTest, ValidTextOfEveryLengthAtEveryOffset)
{
    std::mt19937 rng(20210301);
    for (std::size_t length = 0; length <= kMaxLength; ++length) {
        std::string text;
        AppendRandomText(text, length, rng);
        text.resize(length);  // may cut the last character
        for (std::size_t offset = 0; offset < kOffsets; ++offset) {
            std::string buffer;
            for (std::size_t k = 0; k < offset; ++k) buffer.push_back(static_cast<char>(rng()));
            buffer += text;
            const std::vector<char> exact(buffer.begin(), buffer.end());  // so AddressSanitizer sees a read past it
            const std::string_view bytes(exact.data(), exact.size());
            const std::size_t expected = FirstInvalidUtf8Using(Utf8Scan::kBytewise, bytes, offset);
            ASSERT_EQ(Scan(bytes, offset), expected) << "length " << length << " offset " << offset;
        }
    }
    // Whole characters only: valid by construction.
    for (std::size_t length = 0; length <= kMaxLength; ++length) {
        std::string text;
        AppendRandomText(text, length, rng);
        ASSERT_EQ(FirstInvalidUtf8Using(Utf8Scan::kBytewise, text), text.size());
        ASSERT_EQ(Scan(text), text.size()) << "length " << length;
    }
}

// Compares the two scans the way AppendRepairedUtf8 calls them: from the start, then from after each invalid
// byte (often inside a sequence), until the end.
void ExpectSameInvalidBytes(const Utf8ScanTest& test, std::string_view buffer, std::size_t from,
                            const std::string& context)
{
    for (std::size_t pos = from;;) {
        const std::size_t expected = FirstInvalidUtf8Using(Utf8Scan::kBytewise, buffer, pos);
        ASSERT_EQ(test.Scan(buffer, pos), expected) << context << " from " << pos;
        if (expected >= buffer.size()) break;
        pos = expected + 1;
    }
}

// Each byte of random text replaced in turn, and each multi-byte character cut short by 1..3 bytes, at a start
// offset that moves with the length: the same invalid bytes as byte by byte. Every other text is nearly all
// ASCII, so whole ASCII blocks follow the damage too.
TEST_P(Utf8ScanTest, CorruptedAndTruncatedTextAtEveryPosition)
{
    std::mt19937 rng(77);
    std::size_t corruption = 0;
    for (std::size_t length = 1; length <= kMaxLength; ++length) {
        std::string text;
        const std::vector<std::size_t> starts = AppendRandomText(text, length, rng, length % 2 ? 99 : 90);
        const std::size_t offset = length % kOffsets;
        const std::string prefix(offset, '\xE2');  // lead bytes that would need continuations
        for (std::size_t pos = 0; pos < text.size(); ++pos) {
            std::string buffer = prefix + text;
            const unsigned char c = kCorruptions[corruption++ % std::size(kCorruptions)];
            buffer[offset + pos] = static_cast<char>(c);
            ExpectSameInvalidBytes(
                *this, buffer, offset,
                "length " + std::to_string(length) + " byte " + std::to_string(pos) + " = " + std::to_string(c));
        }
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
            for (std::size_t cut = 1; starts[i] + cut < end; ++cut) {
                std::string buffer = prefix + text;
                buffer.erase(offset + end - cut, cut);
                ExpectSameInvalidBytes(*this, buffer, offset,
                                       "length " + std::to_string(length) + " character at " +
                                           std::to_string(starts[i]) + " cut by " + std::to_string(cut));
            }
        }
    }
}

struct FormCase {
    const char* label;
    std::string bytes;
    std::size_t invalidAt;  // offset of the first invalid byte in bytes; npos when valid
};

std::vector<FormCase> Forms()
{
    constexpr std::size_t kValid = std::string::npos;
    return {
        {"U+007F", "\x7F", kValid},
        {"U+0080", "\xC2\x80", kValid},
        {"U+07FF", "\xDF\xBF", kValid},
        {"U+0800", "\xE0\xA0\x80", kValid},
        {"U+D7FF", "\xED\x9F\xBF", kValid},
        {"U+E000", "\xEE\x80\x80", kValid},
        {"U+FFFF", "\xEF\xBF\xBF", kValid},
        {"U+10000", "\xF0\x90\x80\x80", kValid},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", kValid},
        {"overlong 2-byte C0 80", "\xC0\x80", 0},
        {"overlong 2-byte C1 BF", "\xC1\xBF", 0},
        {"overlong 3-byte E0 80 80", "\xE0\x80\x80", 0},
        {"overlong 3-byte E0 9F BF", "\xE0\x9F\xBF", 0},
        {"overlong 4-byte F0 80 80 80", "\xF0\x80\x80\x80", 0},
        {"overlong 4-byte F0 8F BF BF", "\xF0\x8F\xBF\xBF", 0},
        {"surrogate ED A0 80", "\xED\xA0\x80", 0},
        {"surrogate ED BF BF", "\xED\xBF\xBF", 0},
        {"above U+10FFFF F4 90 80 80", "\xF4\x90\x80\x80", 0},
        {"above U+10FFFF F5 80 80 80", "\xF5\x80\x80\x80", 0},
        {"lone continuation 80", "\x80", 0},
        {"lone continuation BF", "\xBF", 0},
        {"continuation after 2-byte", "\xC3\xA9\x80", 2},
        {"continuation after 3-byte", "\xE2\x82\xAC\x80", 3},
        {"continuation after 4-byte", "\xF0\x9F\x98\x80\x80", 4},
        {"5-byte F8", "\xF8\x88\x80\x80\x80", 0},
        {"FE", "\xFE", 0},
        {"FF", "\xFF", 0},
        {"2-byte cut to 1", "\xC3", 0},
        {"3-byte cut to 2", "\xE2\x82", 0},
        {"4-byte cut to 3", "\xF0\x9F\x98", 0},
        {"lead byte after lead byte", "\xC3\xC3\xA9", 0},
        {"ASCII as 2nd byte of 3", "\xE2\x41\x82", 0},
        {"ASCII as 3rd byte of 4", "\xF0\x9F\x41\x80", 0},
    };
}

// Valid mixed text of exactly n bytes, so what follows starts at n.
std::string Filler(std::size_t n)
{
    static const char* const kPieces[] = {"a", "\xC3\xA9", "b", "\xE2\x82\xAC", "c", "\xF0\x9F\x98\x80", "d"};
    std::string out;
    for (std::size_t k = 0; out.size() < n; ++k) {
        std::string_view piece = kPieces[k % std::size(kPieces)];
        out += out.size() + piece.size() <= n ? piece : "x";
    }
    return out;
}

// Each form starting at every offset 0..130, so its invalid byte falls on, just before and just after each 16-,
// 32- and 64-byte boundary and a cut-off sequence ends a block; followed by mixed text, by ASCII only (blocks the
// vector scans pass over quickly) and by nothing: the offset given, by both scans.
TEST_P(Utf8ScanTest, ClassicFormsAroundBlockBoundaries)
{
    for (const FormCase& form : Forms()) {
        for (std::size_t start = 0; start <= 130; ++start) {
            const std::string head = Filler(start) + form.bytes;
            for (const std::string& buffer : {head + "x" + Filler(70), head + std::string(140, 'x'), head}) {
                const std::size_t expected =
                    form.invalidAt == std::string::npos ? buffer.size() : start + form.invalidAt;
                const std::string context = std::string(form.label) + " at " + std::to_string(start) + " in " +
                                            std::to_string(buffer.size()) + " bytes";
                const std::vector<char> exact(buffer.begin(), buffer.end());
                const std::string_view bytes(exact.data(), exact.size());
                EXPECT_EQ(FirstInvalidUtf8Using(Utf8Scan::kBytewise, bytes), expected) << context;
                EXPECT_EQ(Scan(bytes), expected) << context;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scans, Utf8ScanTest,
                         ::testing::Values(ScanName{Utf8Scan::kSsse3, "SSSE3"}, ScanName{Utf8Scan::kAvx2, "AVX2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scan FirstInvalidUtf8 and IsValidUtf8 pick agrees with the byte-by-byte one.
TEST(Utf8Scan, DefaultScanAgreesWithBytewise)
{
    std::mt19937 rng(5);
    for (std::size_t length : {0, 3, 40, 3000}) {
        std::string text;
        AppendRandomText(text, length, rng);
        EXPECT_EQ(FirstInvalidUtf8(text), text.size());
        EXPECT_TRUE(IsValidUtf8(text));
        for (std::size_t pos : {std::size_t(0), text.size() / 2, text.size() - 1}) {
            if (pos >= text.size()) continue;
            std::string bad = text;
            bad[pos] = '\xFF';
            EXPECT_EQ(FirstInvalidUtf8(bad), FirstInvalidUtf8Using(Utf8Scan::kBytewise, bad)) << length << " " << pos;
            EXPECT_FALSE(IsValidUtf8(bad));
        }
    }
}

// Every scan may be asked for, also one this processor lacks (on a processor without AVX2, or run under an
// emulator without it, asking for kAvx2 used to stop the program): it then gives the byte-by-byte answer.
TEST(Utf8Scan, ScanThisProcessorLacksFallsBackToBytewise)
{
    std::mt19937 rng(9);
    std::string text;
    AppendRandomText(text, 300, rng);
    for (std::size_t pos : {std::size_t(0), std::size_t(70), text.size() - 1, text.size()}) {
        std::string buffer = text;
        if (pos < buffer.size()) buffer[pos] = '\xFF';
        const std::size_t expected = FirstInvalidUtf8Using(Utf8Scan::kBytewise, buffer);
        for (Utf8Scan scan : {Utf8Scan::kSsse3, Utf8Scan::kAvx2})
            EXPECT_EQ(FirstInvalidUtf8Using(scan, buffer), expected) << int(scan) << " at " << pos;
    }
}

}  // namespace
