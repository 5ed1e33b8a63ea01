// CRC-32 with initial value 0 and no final XOR: folded with carry-less multiplication where the processor has it
// (PCLMULQDQ, chosen once at run time), else table-driven eight bytes per step ("slicing by 8"). Both give the
// same value for every input; tests compare them byte for byte.
#include "base/Crc32.h"

#include <array>

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define KORVALE_CRC_CLMUL 1
#include <immintrin.h>
#endif

namespace korvale {

namespace {

using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

// kTables[0] is the classic byte table; kTables[k][i] is the CRC of byte i followed by k zero bytes, so eight
// input bytes can be folded in with eight independent lookups instead of a chain of eight dependent ones.
constexpr CrcTables MakeTables()
{
    CrcTables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
        t[0][i] = c;
    }
    for (size_t k = 1; k < 8; ++k)
        for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

constexpr CrcTables kTables = MakeTables();

uint32_t TableCrc(const uint8_t* data, size_t size, uint32_t crc)
{
    const auto& t = kTables;
    while (size >= 8) {
        const uint32_t lo =
            crc ^ (uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24);
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][data[4]] ^
              t[2][data[5]] ^ t[1][data[6]] ^ t[0][data[7]];
        data += 8;
        size -= 8;
    }
    for (size_t i = 0; i < size; ++i) crc = t[0][(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

#ifdef KORVALE_CRC_CLMUL

// Folding constants of the bit-reflected polynomial 0x104C11DB7: x^n mod P for the distances folded over (four lanes
// of 128 bits, one lane, 64 and 32 bits), then P itself and the Barrett quotient floor(x^64 / P), all reflected.
alignas(16) constexpr uint64_t kFold4[2] = {0x154442BD4, 0x1C6E41596};
alignas(16) constexpr uint64_t kFold1[2] = {0x1751997D0, 0x0CCAA009E};
alignas(16) constexpr uint64_t kFold64[2] = {0x163CD6124, 0};
alignas(16) constexpr uint64_t kBarrett[2] = {0x1DB710641, 0x1F7011641};

// One fold: the 128 bits of x carried forward over a distance of k, added to the data found there.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i x, __m128i k, __m128i data)
{
    const __m128i low = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i high = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), data);
}

// size is a multiple of 16 and at least 64.
__attribute__((target("pclmul,sse4.1"))) uint32_t ClmulBlocks(const uint8_t* p, size_t size, uint32_t crc)
{
    auto load = [](const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    __m128i a = _mm_xor_si128(load(p), _mm_cvtsi32_si128(int(crc)));
    __m128i b = load(p + 16), c = load(p + 32), d = load(p + 48);
    p += 64;
    size -= 64;
    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(kFold4));
    for (; size >= 64; p += 64, size -= 64) {
        a = Fold(a, k, load(p));
        b = Fold(b, k, load(p + 16));
        c = Fold(c, k, load(p + 32));
        d = Fold(d, k, load(p + 48));
    }
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(kFold1));
    a = Fold(a, k, b);
    a = Fold(a, k, c);
    a = Fold(a, k, d);
    for (; size >= 16; p += 16, size -= 16) a = Fold(a, k, load(p));

    // 128 bits to 96: the low half carried over 64 bits onto the high half.
    const __m128i mask32 = _mm_setr_epi32(-1, 0, -1, 0);
    a = _mm_xor_si128(_mm_srli_si128(a, 8), _mm_clmulepi64_si128(a, k, 0x10));
    // 96 bits to 64: the low 32 bits carried over 32 more.
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kFold64));
    a = _mm_xor_si128(_mm_srli_si128(a, 4), _mm_clmulepi64_si128(_mm_and_si128(a, mask32), k, 0x00));
    // Barrett reduction to the 32-bit remainder.
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(kBarrett));
    __m128i q = _mm_clmulepi64_si128(_mm_and_si128(a, mask32), k, 0x10);
    q = _mm_clmulepi64_si128(_mm_and_si128(q, mask32), k, 0x00);
    return uint32_t(_mm_extract_epi32(_mm_xor_si128(a, q), 1));
}

uint32_t ClmulCrc(const uint8_t* data, size_t size, uint32_t crc)
{
    const size_t whole = size & ~size_t(15);
    if (whole < 64) return TableCrc(data, size, crc);
    return TableCrc(data + whole, size - whole, ClmulBlocks(data, whole, crc));
}

#endif

using CrcFunction = uint32_t (*)(const uint8_t*, size_t, uint32_t);

CrcFunction ChooseCrc()
{
#ifdef KORVALE_CRC_CLMUL
    __builtin_cpu_init();
    if (__builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1")) return ClmulCrc;
#endif
    return TableCrc;
}

}  // namespace

uint32_t MapiCrc32(const uint8_t* data, size_t size, uint32_t crc)
{
    static const CrcFunction crcOf = ChooseCrc();
    return crcOf(data, size, crc);
}

uint32_t MapiCrc32Portable(const uint8_t* data, size_t size, uint32_t crc) { return TableCrc(data, size, crc); }

}  // namespace korvale
