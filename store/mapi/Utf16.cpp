// UTF-8 <-> UTF-16 conversions with replacement of invalid sequences.
#include "store/mapi/Utf16.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KORVALE_UTF16_SSE2 1
#else
#define KORVALE_UTF16_SSE2 0
#endif

namespace korvale {

namespace {

// Decodes one code point at text[i], advancing i; returns U+FFFD for malformed input.
char32_t DecodeUtf8(std::string_view text, size_t& i)
{
    // The caller must keep i below text.size(). Every path moves i forward by at least one byte,
    // so the loops that call this always end.
    const auto b0 = static_cast<uint8_t>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // min is the smallest code point that needs len bytes and exposes overlong forms after
    // decoding. For E2 82 AC, cp goes from 0x02 to 0x82 to 0x20AC.
    size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        // A stray continuation byte, or a lead byte of F8 and above, is skipped on its own.
        ++i;
        return 0xFFFD;
    }
    if (i + len > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<uint8_t>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so valid text after a broken sequence survives: E2
            // 41 42 gives U+FFFD, then "A" and "B".
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // The whole sequence is consumed before its value is checked, so the overlong form C0 80
    // yields one U+FFFD, not two.
    i += len;
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

}  // namespace

void AppendCodePointUtf8(std::string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: the upper bits are 3 and the low six bits are 0x29.
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    // This is enough for any input, since one byte gives at most one unit and a four-byte sequence
    // gives two.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = DecodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        // A high surrogate counts only with a low one right behind it; at the end of the input it
        // falls through to the replacement below.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendCodePointUtf8(out, cp);
    }
    return out;
}

void AppendUtf8AsUtf16Le(std::vector<uint8_t>& out, std::string_view utf8)
{
    // Bodies of many kilobytes go through here for every mail, so the bytes are written straight into room sized
    // for the worst case (two bytes per input byte) rather than through a UTF-16 string. Runs of ASCII are widened
    // 16 bytes at a time and well-formed two- and three-byte sequences are decoded in place; everything else (four
    // bytes, anything malformed) goes through DecodeUtf8, so the output is the same as Utf8ToUtf16's.
    const size_t start = out.size();
    out.resize(start + utf8.size() * 2);
    uint8_t* o = out.data() + start;
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    auto put = [&o](char32_t u) {
        o[0] = uint8_t(u & 0xFF), o[1] = uint8_t(u >> 8);
        o += 2;
    };
    auto continuation = [s](size_t k) { return (s[k] & 0xC0) == 0x80; };
    while (i < n) {
#if KORVALE_UTF16_SSE2
        const __m128i zero = _mm_setzero_si128();
        while (n - i >= 16) {
            // All 16 widened, though only the ASCII bytes before the first other one are kept: the output has room
            // for two bytes per input byte left, and what follows overwrites the rest.
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), _mm_unpackhi_epi8(v, zero));
            const unsigned mask = unsigned(_mm_movemask_epi8(v));
            const size_t ascii = mask ? size_t(std::countr_zero(mask)) : 16;
            i += ascii;
            o += 2 * ascii;
            if (mask) break;
        }
        if (i == n) break;
#endif
        const uint8_t b = s[i];
        if (b < 0x80) {
            put(b);
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF && n - i >= 2 && continuation(i + 1)) {
            put(char32_t(b & 0x1F) << 6 | char32_t(s[i + 1] & 0x3F));
            i += 2;
            continue;
        }
        if ((b & 0xF0) == 0xE0 && n - i >= 3 && continuation(i + 1) && continuation(i + 2)) {
            const char32_t cp = char32_t(b & 0x0F) << 12 | char32_t(s[i + 1] & 0x3F) << 6 | char32_t(s[i + 2] & 0x3F);
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
                put(cp);
                i += 3;
                continue;
            }
        }
        char32_t cp = DecodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            put(char16_t(0xD800 + (cp >> 10)));
            put(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            put(cp);
        }
    }
    out.resize(size_t(o - out.data()));
}

std::vector<uint8_t> Utf8ToUtf16Le(std::string_view utf8, bool withNul)
{
    std::vector<uint8_t> out;
    out.reserve(utf8.size() * 2 + 2);
    AppendUtf8AsUtf16Le(out, utf8);
    if (withNul) out.insert(out.end(), {0, 0});
    return out;
}

std::string Utf16LeToUtf8(const uint8_t* bytes, size_t size)
{
    std::u16string wide;
    wide.reserve(size / 2);
    // An odd trailing byte is ignored, so 5 bytes give 2 units. Zero units are kept, including a
    // terminating one.
    for (size_t i = 0; i + 1 < size; i += 2) wide += char16_t(bytes[i] | (bytes[i + 1] << 8));
    return Utf16ToUtf8(wide);
}

std::string AsciiUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = AsciiUpperChar(c);
    return out;
}

}  // namespace korvale

namespace korvale {

bool AsciiUpperEquals(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiUpperChar(x) == AsciiUpperChar(y); });
}

}  // namespace korvale
