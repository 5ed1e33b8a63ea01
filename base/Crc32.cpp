// CRC-32 with initial value 0 and no final XOR: folded with carry-less multiplication where the processor has it
// (VPCLMULQDQ on 512-bit registers, else PCLMULQDQ on 128-bit ones, chosen once at run time), else table-driven
// eight bytes per step ("slicing by 8"). All give the same value for every input; tests compare them byte for
// byte.
#include "base/Crc32.h"

#include <array>

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define KORVALE_CRC_CLMUL 1
#include <immintrin.h>
// The VPCLMULQDQ intrinsics and their __builtin_cpu_supports name: in GCC 9 and Clang 9 and later (older
// compilers, and AppleClang, which numbers its releases differently, keep to the 128-bit path).
#if (defined(__clang__) && !defined(__apple_build_version__) && __clang_major__ >= 9) || \
    (!defined(__clang__) && __GNUC__ >= 9)
#define KORVALE_CRC_VPCLMUL 1
#endif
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

// Folding constants. In the bit-reflected form of P = 0x104C11DB7 earlier bytes are higher powers, and within a
// byte bit 0 is the highest. Folding carries a value forward over d bits: instead of value * x^d it adds
// value * (x^d mod P), which leaves the remainder as it is and stays narrow. A 128-bit lane folds as its two
// 64-bit halves, each multiplied by a 33-bit constant into a 96-bit product that lands in the lane d bits further
// on: the low half, which comes first, by x^(d+32) mod P, the high half by x^(d-32) mod P. Each constant is
// x^n mod P reflected and shifted left by one, as PCLMULQDQ's product of two reflected operands comes out one bit
// short.
constexpr uint64_t XPowModP(unsigned n)
{
    uint32_t r = 0x80000000u;  // x^0, reflected
    for (unsigned i = 0; i < n; ++i) r = (r & 1) ? 0xEDB88320u ^ (r >> 1) : r >> 1;
    return uint64_t(r) << 1;
}

// The pair of constants that folds a 128-bit lane over `bits`: multipliers of its low and its high 64 bits.
struct FoldPair {
    uint64_t low, high;
};
constexpr FoldPair FoldOver(unsigned bits) { return {XPowModP(bits + 32), XPowModP(bits - 32)}; }

// Published values (those of Linux's crc32-pclmul) for the distances the 128-bit path folds over.
static_assert(FoldOver(512).low == 0x154442BD4 && FoldOver(512).high == 0x1C6E41596);
static_assert(FoldOver(128).low == 0x1751997D0 && FoldOver(128).high == 0x0CCAA009E);
static_assert(XPowModP(64) == 0x163CD6124);

// Four lanes of 128 bits, one lane, 64 bits (the low constant alone), then P itself and the Barrett quotient
// floor(x^64 / P), all reflected.
alignas(16) constexpr uint64_t kFold4[2] = {FoldOver(512).low, FoldOver(512).high};
alignas(16) constexpr uint64_t kFold1[2] = {FoldOver(128).low, FoldOver(128).high};
alignas(16) constexpr uint64_t kFold64[2] = {XPowModP(64), 0};
alignas(16) constexpr uint64_t kBarrett[2] = {0x1DB710641, 0x1F7011641};

// One fold: the 128 bits of x carried forward over a distance of k, added to the data found there.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i x, __m128i k, __m128i data)
{
    const __m128i low = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i high = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), data);
}

__attribute__((target("pclmul,sse4.1"))) inline __m128i LoadLane(const uint8_t* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The end both vector widths share: a, the folded lane of everything before p, is folded over the `size` bytes
// left (a multiple of 16) and reduced to the 32-bit CRC.
__attribute__((target("pclmul,sse4.1"))) inline uint32_t FoldRestAndReduce(__m128i a, const uint8_t* p, size_t size)
{
    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(kFold1));
    for (; size >= 16; p += 16, size -= 16) a = Fold(a, k, LoadLane(p));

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

// size is a multiple of 16 and at least 64.
__attribute__((target("pclmul,sse4.1"))) uint32_t ClmulBlocks(const uint8_t* p, size_t size, uint32_t crc)
{
    __m128i a = _mm_xor_si128(LoadLane(p), _mm_cvtsi32_si128(int(crc)));
    __m128i b = LoadLane(p + 16), c = LoadLane(p + 32), d = LoadLane(p + 48);
    p += 64;
    size -= 64;
    const __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(kFold4));
    for (; size >= 64; p += 64, size -= 64) {
        a = Fold(a, k, LoadLane(p));
        b = Fold(b, k, LoadLane(p + 16));
        c = Fold(c, k, LoadLane(p + 32));
        d = Fold(d, k, LoadLane(p + 48));
    }
    const __m128i k1 = _mm_load_si128(reinterpret_cast<const __m128i*>(kFold1));
    a = Fold(a, k1, b);
    a = Fold(a, k1, c);
    a = Fold(a, k1, d);
    return FoldRestAndReduce(a, p, size);
}

uint32_t ClmulCrc(const uint8_t* data, size_t size, uint32_t crc)
{
    const size_t whole = size & ~size_t(15);
    if (whole < 64) return TableCrc(data, size, crc);
    return TableCrc(data + whole, size - whole, ClmulBlocks(data, whole, crc));
}

#ifdef KORVALE_CRC_VPCLMUL

// The same folding with VPCLMULQDQ on 512-bit registers: each holds four 128-bit lanes, folded alike.
#define KORVALE_CRC_TARGET_512 "avx512f,vpclmulqdq,pclmul,sse4.1"

// A zmm constant that folds each of its four lanes over the same distance.
template <unsigned Bits>
__attribute__((target(KORVALE_CRC_TARGET_512), always_inline)) inline __m512i FoldConstant()
{
    constexpr FoldPair k = FoldOver(Bits);
    return _mm512_set_epi64(int64_t(k.high), int64_t(k.low), int64_t(k.high), int64_t(k.low), int64_t(k.high),
                            int64_t(k.low), int64_t(k.high), int64_t(k.low));
}

// Fold of all four lanes at once; 0x96 is the three-way XOR. always_inline: no zmm value is passed through memory
// (the Windows x64 convention passes vectors by address, and MinGW's GCC does not keep 64-byte stack alignment).
__attribute__((target(KORVALE_CRC_TARGET_512), always_inline)) inline __m512i Fold512(__m512i x, __m512i k,
                                                                                      __m512i data)
{
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(x, k, 0x00), _mm512_clmulepi64_epi128(x, k, 0x11), data,
                                     0x96);
}

// size is a multiple of 16 and at least 256. Four zmm accumulators take 256 bytes a step (each lane carried over
// 2048 bits), then fold into one (over 1536, 1024 and 512 bits onto the last), which takes 64 bytes a step; its
// four lanes fold into one (over 384, 256 and 128 bits) for the 128-bit end.
__attribute__((target(KORVALE_CRC_TARGET_512))) uint32_t Clmul512Blocks(const uint8_t* p, size_t size, uint32_t crc)
{
    __m512i a = _mm512_xor_si512(_mm512_loadu_si512(p), _mm512_maskz_set1_epi32(1, int(crc)));
    __m512i b = _mm512_loadu_si512(p + 64), c = _mm512_loadu_si512(p + 128), d = _mm512_loadu_si512(p + 192);
    p += 256;
    size -= 256;
    const __m512i k4 = FoldConstant<2048>();
    for (; size >= 256; p += 256, size -= 256) {
        a = Fold512(a, k4, _mm512_loadu_si512(p));
        b = Fold512(b, k4, _mm512_loadu_si512(p + 64));
        c = Fold512(c, k4, _mm512_loadu_si512(p + 128));
        d = Fold512(d, k4, _mm512_loadu_si512(p + 192));
    }
    const __m512i k1 = FoldConstant<512>();
    a = Fold512(a, FoldConstant<1536>(), Fold512(b, FoldConstant<1024>(), Fold512(c, k1, d)));
    for (; size >= 64; p += 64, size -= 64) a = Fold512(a, k1, _mm512_loadu_si512(p));

    // The lanes of a, first to last: the first three carried over 384, 256 and 128 bits onto the last. The last
    // pair of constants is zero and the last lane added as it is.
    constexpr FoldPair k384 = FoldOver(384), k256 = FoldOver(256), k128 = FoldOver(128);
    const __m512i kLanes = _mm512_set_epi64(0, 0, int64_t(k128.high), int64_t(k128.low), int64_t(k256.high),
                                            int64_t(k256.low), int64_t(k384.high), int64_t(k384.low));
    const __m512i folded = Fold512(a, kLanes, _mm512_maskz_mov_epi64(0xC0, a));
    // Masked extracts: GCC's plain ones start from an undefined value it then warns about at -O1.
    const __m256i halves = _mm256_xor_si256(_mm512_maskz_extracti64x4_epi64(0xF, folded, 0),
                                            _mm512_maskz_extracti64x4_epi64(0xF, folded, 1));
    const __m128i lane = _mm_xor_si128(_mm256_castsi256_si128(halves), _mm256_extracti128_si256(halves, 1));
    return FoldRestAndReduce(lane, p, size);
}

uint32_t Clmul512Crc(const uint8_t* data, size_t size, uint32_t crc)
{
    const size_t whole = size & ~size_t(15);
    if (whole < 256) return ClmulCrc(data, size, crc);
    return TableCrc(data + whole, size - whole, Clmul512Blocks(data, whole, crc));
}

#endif
#endif

// Every form this build has, plainest first; a form the processor lacks has no function.
std::vector<detail::CrcForm> Forms()
{
    std::vector<detail::CrcForm> forms{{"table", TableCrc}, {"pclmul", nullptr}, {"vpclmul512", nullptr}};
#ifdef KORVALE_CRC_CLMUL
    __builtin_cpu_init();
    if (__builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1")) forms[1].crc = ClmulCrc;
#ifdef KORVALE_CRC_VPCLMUL
    // __builtin_cpu_supports reports AVX-512 only where the operating system saves the zmm registers.
    if (forms[1].crc && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("vpclmulqdq"))
        forms[2].crc = Clmul512Crc;
#endif
#endif
    return forms;
}

detail::CrcFunction ChooseCrc()
{
    detail::CrcFunction best = TableCrc;
    for (const auto& form : Forms())
        if (form.crc) best = form.crc;
    return best;
}

}  // namespace

uint32_t MapiCrc32(const uint8_t* data, size_t size, uint32_t crc)
{
    static const detail::CrcFunction crcOf = ChooseCrc();
    return crcOf(data, size, crc);
}

uint32_t MapiCrc32Portable(const uint8_t* data, size_t size, uint32_t crc) { return TableCrc(data, size, crc); }

std::vector<detail::CrcForm> detail::CrcForms() { return Forms(); }

}  // namespace korvale
