// CRC-32 and the permutative block encoding of a PST ([MS-PST] 5.1, 5.3); the encoding runs 32 bytes per step
// with AVX2 where the processor has it (chosen once at run time), else a byte at a time.
#include "store/pst/PstLayout.h"

#include "base/Crc32.h"

#include <cstdio>

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define KORVALE_PERMUTE_AVX2 1
#include <immintrin.h>
#endif

namespace korvale::pst {

void ThrowCorrupt(const std::string& what) { throw StoreError(StoreErrorKind::Corrupt, what); }

std::string Hex(uint64_t v)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(v));
    return buf;
}

namespace {

// The encoding half of mpbbCrypt ([MS-PST] 5.1); the decoding half is its inverse.
constexpr uint8_t kPermute[256] = {
    65,  54,  19,  98,  168, 33,  110, 187, 244, 22,  204, 4,   127, 100, 232, 93,  30,  242, 203, 42,  116, 197,
    94,  53,  210, 149, 71,  158, 150, 45,  154, 136, 76,  125, 132, 63,  219, 172, 49,  182, 72,  95,  246, 196,
    216, 57,  139, 231, 35,  59,  56,  142, 200, 193, 223, 37,  177, 32,  165, 70,  96,  78,  156, 251, 170, 211,
    86,  81,  69,  124, 85,  0,   7,   201, 43,  157, 133, 155, 9,   160, 143, 173, 179, 15,  99,  171, 137, 75,
    215, 167, 21,  90,  113, 102, 66,  191, 38,  74,  107, 152, 250, 234, 119, 83,  178, 112, 5,   44,  253, 89,
    58,  134, 126, 206, 6,   235, 130, 120, 87,  199, 141, 67,  175, 180, 28,  212, 91,  205, 226, 233, 39,  79,
    195, 8,   114, 128, 207, 176, 239, 245, 40,  109, 190, 48,  77,  52,  146, 213, 14,  60,  34,  50,  229, 228,
    249, 159, 194, 209, 10,  129, 18,  225, 238, 145, 131, 118, 227, 151, 230, 97,  138, 23,  121, 164, 183, 220,
    144, 122, 92,  140, 2,   166, 202, 105, 222, 80,  26,  17,  147, 185, 82,  135, 88,  252, 237, 29,  55,  73,
    27,  106, 224, 41,  51,  153, 189, 108, 217, 148, 243, 64,  84,  111, 240, 198, 115, 184, 214, 62,  101, 24,
    68,  31,  221, 103, 16,  241, 12,  25,  236, 174, 3,   161, 20,  123, 169, 11,  255, 248, 163, 192, 162, 1,
    247, 46,  188, 36,  104, 117, 13,  254, 186, 47,  181, 208, 218, 61,
};

constexpr std::array<uint8_t, 256> MakeInverse()
{
    std::array<uint8_t, 256> inv{};
    for (int i = 0; i < 256; ++i) inv[kPermute[i]] = uint8_t(i);
    return inv;
}
constexpr auto kUnpermute = MakeInverse();

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc) { return MapiCrc32(data, n, crc); }

namespace {

void SubstitutePortable(const uint8_t* table, const uint8_t* src, uint8_t* dst, size_t n)
{
    for (size_t i = 0; i < n; ++i) dst[i] = table[src[i]];
}

#ifdef KORVALE_PERMUTE_AVX2
// 32 bytes at a time: for each high nibble h, the 16 table entries of that row are looked up by the low nibble
// (vpshufb); a byte whose high nibble is not h is pushed to 0x80 or above by the saturating add and looks up zero.
__attribute__((target("avx2"))) void SubstituteAvx2(const uint8_t* table, const uint8_t* src, uint8_t* dst, size_t n)
{
    __m256i rows[16];
    for (int h = 0; h < 16; ++h)
        rows[h] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 16 * h)));
    const __m256i lift = _mm256_set1_epi8(0x70);
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i out = _mm256_setzero_si256();
        for (int h = 0; h < 16; ++h) {
            const __m256i index = _mm256_adds_epu8(_mm256_xor_si256(v, _mm256_set1_epi8(char(h << 4))), lift);
            out = _mm256_or_si256(out, _mm256_shuffle_epi8(rows[h], index));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
    }
    SubstitutePortable(table, src + i, dst + i, n - i);
}

// 64 bytes at a time: vpermi2b looks a byte up among 128 table entries by its low seven bits, once in each half of
// the table; the byte's top bit picks one of the two. Everything stays in registers (no vector on the stack, whose
// 64-byte alignment not every target's compiler keeps).
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void SubstituteVbmi(const uint8_t* table, const uint8_t* src,
                                                                           uint8_t* dst, size_t n)
{
    const __m512i t0 = _mm512_loadu_si512(table), t1 = _mm512_loadu_si512(table + 64),
                  t2 = _mm512_loadu_si512(table + 128), t3 = _mm512_loadu_si512(table + 192);
    for (size_t i = 0; i < n; i += 64) {
        const __mmask64 take = n - i >= 64 ? ~__mmask64(0) : (__mmask64(1) << (n - i)) - 1;
        const __m512i v = _mm512_maskz_loadu_epi8(take, src + i);
        const __m512i low = _mm512_permutex2var_epi8(t0, v, t1), high = _mm512_permutex2var_epi8(t2, v, t3);
        _mm512_mask_storeu_epi8(dst + i, take, _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high));
    }
}
#endif

using SubstituteFunction = void (*)(const uint8_t*, const uint8_t*, uint8_t*, size_t);

// The forms this processor runs, fastest last.
std::vector<std::pair<std::string, SubstituteFunction>> SubstituteForms()
{
    std::vector<std::pair<std::string, SubstituteFunction>> forms{{"portable", SubstitutePortable}};
#ifdef KORVALE_PERMUTE_AVX2
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) forms.emplace_back("avx2", SubstituteAvx2);
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi"))
        forms.emplace_back("avx512vbmi", SubstituteVbmi);
#endif
    return forms;
}

SubstituteFunction ChooseSubstitute() { return SubstituteForms().back().second; }

// dst may be src.
void Substitute(const uint8_t* table, const uint8_t* src, uint8_t* dst, size_t n)
{
    static const SubstituteFunction substitute = ChooseSubstitute();
    substitute(table, src, dst, n);
}

}  // namespace

void PermuteEncode(uint8_t* data, size_t n) { Substitute(kPermute, data, data, n); }
void PermuteEncodeTo(const uint8_t* src, uint8_t* dst, size_t n) { Substitute(kPermute, src, dst, n); }
void PermuteDecode(uint8_t* data, size_t n) { Substitute(kUnpermute.data(), data, data, n); }
void PermuteEncodePortable(const uint8_t* src, uint8_t* dst, size_t n) { SubstitutePortable(kPermute, src, dst, n); }

std::vector<std::pair<std::string, std::function<void(const uint8_t*, uint8_t*, size_t)>>> PermuteEncoders()
{
    std::vector<std::pair<std::string, std::function<void(const uint8_t*, uint8_t*, size_t)>>> out;
    for (const auto& [name, f] : SubstituteForms())
        out.emplace_back(name, [f = f](const uint8_t* src, uint8_t* dst, size_t n) { f(kPermute, src, dst, n); });
    return out;
}

}  // namespace korvale::pst
