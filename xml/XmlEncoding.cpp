// Encoding detection and conversion to UTF-8 for the XML reader. Charsets other than UTF-8,
// UTF-16, windows-1252 and ISO-8859-1 go through the platform's converter (XmlCharsetPosix.cpp,
// XmlCharsetWindows.cpp). UTF-8 is checked 16 or 32 bytes at a time where the processor has the
// vector instructions (chosen at run time), byte by byte otherwise.
#include "xml/XmlText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace korvale::xml_detail {
namespace {

// Recognises how a byte buffer is encoded and rewrites it as UTF-8. The detectors look at leading
// bytes first (a mark, or the zero-byte pattern of UTF-16) or read a charset name from a
// declaration or meta tag, which ClassifyCharset turns into the kind of conversion needed.
// Validation and repair share one scanner, FirstInvalidUtf8, so both agree on what a valid
// sequence is. The converters append to the caller's string and keep no state between calls;
// undecodable UTF-8 or UTF-16 input becomes U+FFFD and is counted, not refused.
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Folds ASCII letters only, whatever the locale; bytes from 0x80 up compare exactly, which is
// enough for markup keywords and charset names.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

std::size_t FindIgnoreCase(std::string_view hay, std::string_view needle, std::size_t from = 0)
{
    if (needle.size() > hay.size()) return std::string_view::npos;
    for (std::size_t i = from; i + needle.size() <= hay.size(); ++i)
        if (EqualsIgnoreCase(hay.substr(i, needle.size()), needle)) return i;
    return std::string_view::npos;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
std::size_t ValidSequenceLength(const unsigned char* s, std::size_t i, std::size_t n)
{
    unsigned char c = s[i];
    if (c < 0x80) return 1;
    std::size_t len;
    // These bounds apply to the second byte only, and four lead bytes narrow them. ED A0 80 would
    // decode to surrogate U+D800, and is refused because A0 is above the 9F limit set for ED.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0)
            lo = 0xA0;  // overlong
        else if (c == 0xED)
            hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0)
            lo = 0x90;  // overlong
        else if (c == 0xF4)
            hi = 0x8F;  // above U+10FFFF
    } else {
        // Reached by 0x80 to 0xC1 (continuation bytes, and the leads C0 and C1 that could only
        // form overlong sequences) and by 0xF5 to 0xFF.
        return 0;
    }
    // Must come before the reads of s[i + 1] and beyond: a sequence cut off by the end of the
    // buffer counts as invalid.
    if (n - i < len) return 0;
    if (s[i + 1] < lo || s[i + 1] > hi) return 0;
    for (std::size_t k = 2; k < len; ++k)
        if ((s[i + k] & 0xC0) != 0x80) return 0;
    return len;
}

std::size_t BytewiseFirstInvalid(const unsigned char* s, std::size_t n, std::size_t i)
{
    while (i < n) {
        while (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, s + i, 8);
            if (w & kHighBits) break;
            i += 8;
        }
        if (i >= n) break;
        std::size_t len = ValidSequenceLength(s, i, n);
        if (len == 0) return i;
        i += len;
    }
    return n;
}

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define KORVALE_UTF8_SSSE3 1
#include <immintrin.h>
// MinGW's GCC does not align the stack to 32 bytes for spilled AVX registers, so Windows builds keep to 128 bits.
#ifndef _WIN32
#define KORVALE_UTF8_AVX2 1
#endif
#endif

#ifdef KORVALE_UTF8_SSSE3

// The vector scans check whole blocks and only say where the first failing block starts (everything from
// `from` up to it passed). The byte-by-byte scan then finds the exact offset, starting at the last sequence
// that began before the block (at most 3 bytes back), as that sequence may end inside the block. Its bytes
// before that point are complete sequences: the checks of the bytes after each lead byte passed.
std::size_t RestartPoint(const unsigned char* s, std::size_t from, std::size_t blockStart)
{
    for (std::size_t k = blockStart; k > from && k + 3 > blockStart; --k)
        if ((s[k - 1] & 0xC0) != 0x80) return k - 1;
    return blockStart;  // three continuation bytes end a four-byte sequence
}

constexpr std::size_t kAllPassed = static_cast<std::size_t>(-1);

// Vector check after Keiser and Lemire, "Validating UTF-8 In Less Than One Instruction Per Byte" (2021). Each
// byte is looked at together with the byte before it: every kind of bad pair is one bit, and three 16-entry
// tables give, for the high nibble of the byte before, its low nibble and the high nibble of this byte, the
// kinds that nibble value can take part in. A pair is bad exactly when a bit survives the AND of the three
// lookups. Pairs of two continuation bytes are bad unless the byte 2 back starts a 3- or 4-byte sequence or the
// byte 3 back a 4-byte one; that is the one kind XORed out against a separate test.
constexpr std::uint8_t kTooShort = 1 << 0;   // a lead byte followed by no continuation byte
constexpr std::uint8_t kTooLong = 1 << 1;    // a continuation byte after an ASCII byte
constexpr std::uint8_t kOverlong3 = 1 << 2;  // E0 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3;   // F4..FF 90..BF: above U+10FFFF or no lead byte at all
constexpr std::uint8_t kSurrogate = 1 << 4;  // ED A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5;  // C0 or C1 with a continuation byte
constexpr std::uint8_t kOverlong4 = 1 << 6;  // F0 80..8F, and (same bit) F5..FF 80..8F
constexpr std::uint8_t kTwoContinuations = 1 << 7;
constexpr std::uint8_t kAnyLow = kTooShort | kTooLong | kTwoContinuations;  // kinds that ignore the low nibble

struct NibbleTable {
    std::uint8_t kinds[16];
};

// By the high nibble of the byte before.
constexpr NibbleTable FirstHighTable()
{
    NibbleTable t{};
    for (int h = 0x0; h <= 0x7; ++h) t.kinds[h] = kTooLong;  // ASCII
    for (int h = 0x8; h <= 0xB; ++h) t.kinds[h] = kTwoContinuations;
    t.kinds[0xC] = kTooShort | kOverlong2;
    t.kinds[0xD] = kTooShort;
    t.kinds[0xE] = kTooShort | kOverlong3 | kSurrogate;
    t.kinds[0xF] = kTooShort | kTooLarge | kOverlong4;
    return t;
}

// By the low nibble of the byte before.
constexpr NibbleTable FirstLowTable()
{
    NibbleTable t{};
    for (int l = 0x0; l <= 0xF; ++l)
        t.kinds[l] = kAnyLow | (l >= 0x4 ? kTooLarge : 0) | (l >= 0x5 ? kOverlong4 : 0);  // F4, F5..FF
    t.kinds[0x0] |= kOverlong2 | kOverlong3 | kOverlong4;                                 // C0, E0, F0
    t.kinds[0x1] |= kOverlong2;                                                           // C1
    t.kinds[0xD] |= kSurrogate;                                                           // ED
    return t;
}

// By the high nibble of this byte.
constexpr NibbleTable SecondHighTable()
{
    NibbleTable t{};
    for (int h = 0x0; h <= 0xF; ++h) t.kinds[h] = kTooShort;  // ASCII and lead bytes
    constexpr std::uint8_t kContinuation = kTooLong | kOverlong2 | kTwoContinuations;
    t.kinds[0x8] = kContinuation | kOverlong3 | kOverlong4;
    t.kinds[0x9] = kContinuation | kOverlong3 | kTooLarge;
    t.kinds[0xA] = kContinuation | kSurrogate | kTooLarge;
    t.kinds[0xB] = kContinuation | kSurrogate | kTooLarge;
    return t;
}

constexpr NibbleTable kFirstHigh = FirstHighTable();
constexpr NibbleTable kFirstLow = FirstLowTable();
constexpr NibbleTable kSecondHigh = SecondHighTable();

// A block ending in a lead byte whose sequence would run past it: the last byte C0 or above, the one before E0
// or above, the one before that F0 or above (saturating subtraction leaves a non-zero byte exactly then).
struct IncompleteLimits {
    std::uint8_t max[32];
};
constexpr IncompleteLimits MakeIncompleteLimits()
{
    IncompleteLimits t{};
    for (auto& m : t.max) m = 0xFF;
    t.max[29] = 0xF0 - 1;
    t.max[30] = 0xE0 - 1;
    t.max[31] = 0xC0 - 1;
    return t;
}
constexpr IncompleteLimits kIncomplete = MakeIncompleteLimits();

struct Tables128 {
    __m128i firstHigh, firstLow, secondHigh;
};

// Non-zero bytes where block (with the 16 bytes before it in prev) breaks the rules.
__attribute__((target("ssse3"))) inline __m128i BadPairs128(const Tables128& t, __m128i block, __m128i prev)
{
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i prev1 = _mm_alignr_epi8(block, prev, 15);
    const __m128i firstHigh = _mm_shuffle_epi8(t.firstHigh, _mm_and_si128(_mm_srli_epi16(prev1, 4), nibble));
    const __m128i firstLow = _mm_shuffle_epi8(t.firstLow, _mm_and_si128(prev1, nibble));
    const __m128i secondHigh = _mm_shuffle_epi8(t.secondHigh, _mm_and_si128(_mm_srli_epi16(block, 4), nibble));
    const __m128i pairs = _mm_and_si128(_mm_and_si128(firstHigh, firstLow), secondHigh);
    // The high bit is set where the byte 2 back is E0 or above, or the byte 3 back F0 or above.
    const __m128i third = _mm_subs_epu8(_mm_alignr_epi8(block, prev, 14), _mm_set1_epi8(0xE0 - 0x80));
    const __m128i fourth = _mm_subs_epu8(_mm_alignr_epi8(block, prev, 13), _mm_set1_epi8(0xF0 - 0x80));
    const __m128i mustContinue = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(char(0x80)));
    return _mm_xor_si128(pairs, mustContinue);
}

__attribute__((target("ssse3"))) inline bool AnySet128(__m128i v)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) != 0xFFFF;
}

__attribute__((target("ssse3"))) inline __m128i Load128(const void* at)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(at));
}

__attribute__((target("ssse3"))) std::size_t FirstFailingBlock128(const unsigned char* s, std::size_t n,
                                                                  std::size_t from)
{
    const Tables128 t{Load128(kFirstHigh.kinds), Load128(kFirstLow.kinds), Load128(kSecondHigh.kinds)};
    const __m128i incompleteMax = Load128(kIncomplete.max + 16);
    __m128i prev = _mm_setzero_si128(), prevIncomplete = _mm_setzero_si128();
    std::size_t i = from;
    // 64 bytes per step; all-ASCII steps only need the bytes before them to end a sequence.
    for (; i + 64 <= n; i += 64) {
        const __m128i a = Load128(s + i), b = Load128(s + i + 16), c = Load128(s + i + 32), d = Load128(s + i + 48);
        __m128i bad = prevIncomplete;
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) {
            bad = _mm_or_si128(_mm_or_si128(BadPairs128(t, a, prev), BadPairs128(t, b, a)),
                               _mm_or_si128(BadPairs128(t, c, b), BadPairs128(t, d, c)));
            prevIncomplete = _mm_subs_epu8(d, incompleteMax);
        }
        if (AnySet128(bad)) return i;
        prev = d;
    }
    for (; i + 16 <= n; i += 16) {
        const __m128i block = Load128(s + i);
        if (AnySet128(BadPairs128(t, block, prev))) return i;
        prev = block;
    }
    // The rest padded with zeros, which also fails a sequence cut off by the end.
    alignas(16) unsigned char rest[16] = {};
    if (n > i) std::memcpy(rest, s + i, n - i);
    return AnySet128(BadPairs128(t, Load128(rest), prev)) ? i : kAllPassed;
}

#ifdef KORVALE_UTF8_AVX2

struct Tables256 {
    __m256i firstHigh, firstLow, secondHigh;
};

// BadPairs128 on 32 bytes; the byte shifts work within 16-byte lanes, so the bytes before each lane come from
// a copy of the previous lane alongside.
__attribute__((target("avx2"))) inline __m256i BadPairs256(const Tables256& t, __m256i block, __m256i prev)
{
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i before = _mm256_permute2x128_si256(prev, block, 0x21);
    const __m256i prev1 = _mm256_alignr_epi8(block, before, 15);
    const __m256i firstHigh = _mm256_shuffle_epi8(t.firstHigh, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), nibble));
    const __m256i firstLow = _mm256_shuffle_epi8(t.firstLow, _mm256_and_si256(prev1, nibble));
    const __m256i secondHigh = _mm256_shuffle_epi8(t.secondHigh, _mm256_and_si256(_mm256_srli_epi16(block, 4), nibble));
    const __m256i pairs = _mm256_and_si256(_mm256_and_si256(firstHigh, firstLow), secondHigh);
    const __m256i third = _mm256_subs_epu8(_mm256_alignr_epi8(block, before, 14), _mm256_set1_epi8(0xE0 - 0x80));
    const __m256i fourth = _mm256_subs_epu8(_mm256_alignr_epi8(block, before, 13), _mm256_set1_epi8(0xF0 - 0x80));
    const __m256i mustContinue = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(char(0x80)));
    return _mm256_xor_si256(pairs, mustContinue);
}

__attribute__((target("avx2"))) inline bool AnySet256(__m256i v) { return !_mm256_testz_si256(v, v); }

__attribute__((target("avx2"))) inline __m256i Load256(const void* at)
{
    return _mm256_loadu_si256(static_cast<const __m256i*>(at));
}

// A 16-entry table in both lanes, as the byte shuffle looks up within each lane.
__attribute__((target("avx2"))) inline __m256i Table256(const std::uint8_t* at)
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

__attribute__((target("avx2"))) std::size_t FirstFailingBlock256(const unsigned char* s, std::size_t n,
                                                                 std::size_t from)
{
    const Tables256 t{Table256(kFirstHigh.kinds), Table256(kFirstLow.kinds), Table256(kSecondHigh.kinds)};
    const __m256i incompleteMax = Load256(kIncomplete.max);
    __m256i prev = _mm256_setzero_si256(), prevIncomplete = _mm256_setzero_si256();
    std::size_t i = from;
    for (; i + 64 <= n; i += 64) {
        const __m256i a = Load256(s + i), b = Load256(s + i + 32);
        __m256i bad = prevIncomplete;
        if (_mm256_movemask_epi8(_mm256_or_si256(a, b)) != 0) {
            bad = _mm256_or_si256(BadPairs256(t, a, prev), BadPairs256(t, b, a));
            prevIncomplete = _mm256_subs_epu8(b, incompleteMax);
        }
        if (AnySet256(bad)) return i;
        prev = b;
    }
    for (; i + 32 <= n; i += 32) {
        const __m256i block = Load256(s + i);
        if (AnySet256(BadPairs256(t, block, prev))) return i;
        prev = block;
    }
    alignas(32) unsigned char rest[32] = {};
    if (n > i) std::memcpy(rest, s + i, n - i);
    return AnySet256(BadPairs256(t, Load256(rest), prev)) ? i : kAllPassed;
}

#endif

using FailingBlockScan = std::size_t (*)(const unsigned char*, std::size_t, std::size_t);

std::size_t FirstInvalidByBlocks(FailingBlockScan scan, std::string_view bytes, std::size_t from)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    if (from >= n) return n;
    const std::size_t failing = scan(s, n, from);
    return failing == kAllPassed ? n : BytewiseFirstInvalid(s, n, RestartPoint(s, from, failing));
}

#endif

Utf8Scan FastestUtf8Scan()
{
    for (Utf8Scan scan : {Utf8Scan::kAvx2, Utf8Scan::kSsse3})
        if (Utf8ScanAvailable(scan)) return scan;
    return Utf8Scan::kBytewise;
}

// Code points for bytes 0x80 to 0x9F, indexed by byte minus 0x80. The five bytes without a
// printable character (81, 8D, 8F, 90, 9D) map to the control code of the same value, so this
// conversion has no losses to report.
constexpr char32_t kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Value of the (pseudo-)attribute `name` in tag text, read pair by pair so that text
// inside another attribute's quoted value is never mistaken for a name.
std::string_view AttributeIn(std::string_view tag, std::string_view name)
{
    std::size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && (IsSpace(tag[i]) || tag[i] == '/')) ++i;
        std::size_t nameStart = i;
        while (i < tag.size() && !IsSpace(tag[i]) && tag[i] != '=' && tag[i] != '>' && tag[i] != '/') ++i;
        std::string_view attrName = tag.substr(nameStart, i - nameStart);
        if (attrName.empty()) {
            // An empty name means the scan stopped on a delimiter; without this step the loop
            // would never advance.
            if (i < tag.size()) ++i;  // a stray "=" or ">"
            continue;
        }
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        // Stays empty for an attribute without "=", so callers can't tell that case from a missing
        // attribute.
        std::string_view value;
        if (i < tag.size() && tag[i] == '=') {
            ++i;
            while (i < tag.size() && IsSpace(tag[i])) ++i;
            if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
                std::size_t close = tag.find(tag[i], i + 1);
                // An unclosed quote makes the value run to the end of the tag. i then becomes size
                // + 1, which the i < tag.size() tests tolerate, and the loop ends.
                if (close == std::string_view::npos) close = tag.size();
                value = tag.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                std::size_t start = i;
                while (i < tag.size() && !IsSpace(tag[i]) && tag[i] != '>') ++i;
                value = tag.substr(start, i - start);
            }
        }
        if (EqualsIgnoreCase(attrName, name)) return value;
    }
    return {};
}

std::string TrimmedName(std::string_view name)
{
    while (!name.empty() && IsSpace(name.front())) name.remove_prefix(1);
    while (!name.empty() && IsSpace(name.back())) name.remove_suffix(1);
    // The cut at 64 can't turn a bad name into an acceptable one, since IsPlausibleCharset refuses
    // anything over 40 characters.
    return std::string(name.substr(0, 64));
}

// Only names that look like charset names reach the converter, so document text cannot
// steer it with option suffixes such as "//TRANSLIT".
bool IsPlausibleCharset(std::string_view name)
{
    if (name.empty() || name.size() > 40) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                  c == '.' || c == ':';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool Utf8ScanAvailable(Utf8Scan scan)
{
    switch (scan) {
        case Utf8Scan::kBytewise: return true;
        case Utf8Scan::kSsse3:
#ifdef KORVALE_UTF8_SSSE3
            __builtin_cpu_init();
            return __builtin_cpu_supports("ssse3");
#else
            return false;
#endif
        case Utf8Scan::kAvx2:
#ifdef KORVALE_UTF8_AVX2
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2");
#else
            return false;
#endif
    }
    return false;
}

namespace {

// FirstInvalidUtf8 by a scan this build has and the processor supports.
std::size_t FirstInvalidUtf8By(Utf8Scan scan, std::string_view bytes, std::size_t from)
{
    switch (scan) {
#ifdef KORVALE_UTF8_SSSE3
        case Utf8Scan::kSsse3: return FirstInvalidByBlocks(FirstFailingBlock128, bytes, from);
#endif
#ifdef KORVALE_UTF8_AVX2
        case Utf8Scan::kAvx2: return FirstInvalidByBlocks(FirstFailingBlock256, bytes, from);
#endif
        default: return BytewiseFirstInvalid(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), from);
    }
}

}  // namespace

std::size_t FirstInvalidUtf8Using(Utf8Scan scan, std::string_view bytes, std::size_t from)
{
    // Built is not enough: the AVX2 scan on a processor without AVX2 would stop the program.
    return FirstInvalidUtf8By(Utf8ScanAvailable(scan) ? scan : Utf8Scan::kBytewise, bytes, from);
}

std::size_t FirstInvalidUtf8(std::string_view bytes, std::size_t from)
{
    static const Utf8Scan fastest = FastestUtf8Scan();
    return FirstInvalidUtf8By(fastest, bytes, from);
}

bool IsValidUtf8(std::string_view bytes) { return FirstInvalidUtf8(bytes) == bytes.size(); }

std::size_t AppendRepairedUtf8(std::string& out, std::string_view bytes)
{
    std::size_t losses = 0, pos = 0;
    while (pos < bytes.size()) {
        std::size_t bad = FirstInvalidUtf8(bytes, pos);
        out.append(bytes.data() + pos, bad - pos);
        // No invalid byte was left, so the tail just copied was the last piece and gets no
        // replacement.
        if (bad == bytes.size()) break;
        AppendUtf8(out, 0xFFFD);
        ++losses;
        // Resumes one byte later, not after the whole broken sequence. A text ending in the
        // truncated pair E2 82 therefore yields two U+FFFD and a count of 2.
        pos = bad + 1;
    }
    return losses;
}

std::size_t AppendUtf16AsUtf8(std::string& out, std::string_view bytes, bool bigEndian, std::size_t& nulls)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    // An odd last byte is counted as a loss here; its U+FFFD is appended after the loop, to keep
    // text order.
    std::size_t units = bytes.size() / 2, losses = bytes.size() % 2;
    auto unit = [&](std::size_t k) -> char16_t {
        return bigEndian ? static_cast<char16_t>((s[2 * k] << 8) | s[2 * k + 1])
                         : static_cast<char16_t>((s[2 * k + 1] << 8) | s[2 * k]);
    };
    out.reserve(out.size() + units + units / 2);
    for (std::size_t k = 0; k < units; ++k) {
        char32_t u = unit(k);
        if (u == 0) {
            // Adds to the caller's counter, which is not reset here and is separate from the
            // returned losses.
            ++nulls;
            continue;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            // The low half may follow after dropped zero units only in corrupt files; keep it simple.
            if (k + 1 < units) {
                char32_t lo = unit(k + 1);
                if (lo >= 0xDC00 && lo <= 0xDFFF) {
                    // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                    // U+1F600. The extra ++k then consumes the low half, which would otherwise be
                    // reported as unpaired.
                    AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                    ++k;
                    continue;
                }
            }
            // Only the high half is replaced; the unit after it is read again on the next pass and
            // kept if it is valid by itself.
            u = 0xFFFD;
            ++losses;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            u = 0xFFFD;
            ++losses;
        }
        AppendUtf8(out, u);
    }
    if (bytes.size() % 2) AppendUtf8(out, 0xFFFD);
    return losses;
}

ByteOrderMark DetectByteOrderMark(std::string_view bytes, std::size_t& markLength)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    // Set to 0 first, so the caller can skip markLength bytes whatever the result.
    markLength = 0;
    if (bytes.size() >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF) {
        markLength = 3;
        return ByteOrderMark::kUtf8;
    }
    if (bytes.size() >= 2 && s[0] == 0xFF && s[1] == 0xFE) {
        markLength = 2;
        return ByteOrderMark::kUtf16Le;
    }
    if (bytes.size() >= 2 && s[0] == 0xFE && s[1] == 0xFF) {
        markLength = 2;
        return ByteOrderMark::kUtf16Be;
    }
    return ByteOrderMark::kNone;
}

ByteOrderMark DetectUnmarkedUtf16(std::string_view bytes)
{
    // XML 1.0 Appendix F: "<?" as 3C 00 3F 00 (LE) or 00 3C 00 3F (BE); also any "<" + letter.
    if (bytes.size() < 4) return ByteOrderMark::kNone;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    auto asciiName = [](unsigned char c) { return c == '?' || c == '!' || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); };
    if (s[0] == '<' && s[1] == 0 && asciiName(s[2]) && s[3] == 0) return ByteOrderMark::kUtf16Le;
    if (s[0] == 0 && s[1] == '<' && s[2] == 0 && asciiName(s[3])) return ByteOrderMark::kUtf16Be;
    return ByteOrderMark::kNone;
}

std::string FindDeclaredEncoding(std::string_view head)
{
    std::size_t i = 0;
    while (i < head.size() && IsSpace(head[i])) ++i;
    // The white space test keeps "<?xml-stylesheet" from being taken for the declaration.
    if (head.substr(i, 5) == "<?xml" && i + 5 < head.size() && IsSpace(head[i + 5])) {
        std::size_t end = head.find("?>", i);
        std::string_view decl =
            head.substr(i + 5, end == std::string_view::npos ? std::string_view::npos : end - i - 5);
        // Once a declaration is present its answer is final: without an encoding attribute the
        // result is empty and no meta tag is searched.
        return TrimmedName(AttributeIn(decl, "encoding"));
    }
    std::size_t pos = 0;
    while ((pos = FindIgnoreCase(head, "<meta", pos)) != std::string_view::npos) {
        std::size_t close = head.find('>', pos);
        std::string_view tag =
            head.substr(pos + 5, close == std::string_view::npos ? std::string_view::npos : close - pos - 5);
        // Moves on before any of the continue statements below, so each search starts after the
        // previous "<meta".
        pos += 5;
        // Rejects longer element names such as "<metadata".
        if (!tag.empty() && !IsSpace(tag.front())) continue;
        std::string_view direct = AttributeIn(tag, "charset");
        if (!direct.empty()) return TrimmedName(direct);
        if (!EqualsIgnoreCase(AttributeIn(tag, "http-equiv"), "Content-Type")) continue;
        std::string_view content = AttributeIn(tag, "content");
        std::size_t cs = FindIgnoreCase(content, "charset");
        if (cs == std::string_view::npos) continue;
        // Steps over the seven letters of "charset". In "text/html; charset=utf-8" cs is 11, k
        // becomes 18 at the "=", and the name starts at 19.
        std::size_t k = cs + 7;
        while (k < content.size() && IsSpace(content[k])) ++k;
        if (k >= content.size() || content[k] != '=') continue;
        ++k;
        std::size_t e = k;
        while (e < content.size() && content[e] != ';' && !IsSpace(content[e])) ++e;
        while (k < e && IsSpace(content[k])) ++k;
        return TrimmedName(content.substr(k, e - k));
    }
    return {};
}

CharsetKind ClassifyCharset(std::string_view name)
{
    // Implausible names end here, so kOther is returned only for names that passed the character
    // check.
    if (!IsPlausibleCharset(name)) return CharsetKind::kWindows1252;
    static constexpr std::string_view kUtf8[] = {"utf-8", "utf8", "unicode-1-1-utf-8"};
    static constexpr std::string_view kUtf16[] = {"utf-16", "utf-16le", "utf-16be", "ucs-2", "unicode", "unicodefffe"};
    static constexpr std::string_view k1252[] = {"windows-1252", "cp1252", "x-cp1252", "ansi", "us-ascii", "ascii"};
    static constexpr std::string_view kLatin1[] = {"iso-8859-1", "iso8859-1", "latin1", "l1", "iso_8859-1", "cp819"};
    for (auto n : kUtf8)
        if (EqualsIgnoreCase(name, n)) return CharsetKind::kUtf8;
    for (auto n : kUtf16)
        if (EqualsIgnoreCase(name, n)) return CharsetKind::kUtf16;
    for (auto n : k1252)
        if (EqualsIgnoreCase(name, n)) return CharsetKind::kWindows1252;
    for (auto n : kLatin1)
        if (EqualsIgnoreCase(name, n)) return CharsetKind::kLatin1;
    return CharsetKind::kOther;
}

void AppendWindows1252AsUtf8(std::string& out, std::string_view bytes)
{
    out.reserve(out.size() + bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out.push_back(ch);
        else
            AppendUtf8(out, c < 0xA0 ? kWindows1252High[c - 0x80] : c);
    }
}

void AppendLatin1AsUtf8(std::string& out, std::string_view bytes)
{
    out.reserve(out.size() + bytes.size() + bytes.size() / 4);
    // Each ISO-8859-1 byte equals its code point: E9 becomes U+00E9, written as C3 A9.
    for (char ch : bytes) AppendUtf8(out, static_cast<unsigned char>(ch));
}

}  // namespace korvale::xml_detail
