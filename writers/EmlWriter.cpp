// EML export: one mail as an RFC 5322 / MIME message. GMime 3 formats the header fields of the
// message, and those of attachments whose names need it (RFC 2047 encoded words, RFC 2231
// parameters, charsets, folding); the MIME structure, the bodies and the attachments are written
// here, straight into the output, in the very form GMime's own writer gives them: CRLF line ends
// (a CR already before an LF stays alone), base64 in lines of 76 characters, quoted-printable from
// GMime's encoder, the same choice of transfer encoding for the texts. Building GMime's object tree
// with a stream and a chain of filters for every part cost more than everything else of a mail.
#include "writers/GMimeHandles.h"
#include "writers/HeaderText.h"
#include "writers/MailFileWriter.h"

#include <gmime/gmime.h>

#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>

#include "store/StoreError.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#define KORVALE_BASE64_SSSE3 1
#else
#define KORVALE_BASE64_SSSE3 0
#endif

namespace korvale {

namespace fs = std::filesystem;

namespace {

// RFC 5322 line ends, for the headers GMime formats. Made once; GMime only reads it.
GMimeFormatOptions* CrlfOptions()
{
    static GMimeFormatOptions* const options = [] {
        InitGMime();
        GMimeFormatOptions* o = g_mime_format_options_new();
        g_mime_format_options_set_newline_format(o, GMIME_NEWLINE_FORMAT_DOS);
        return o;
    }();
    return options;
}

// --- Where the text goes ---

// The message's text, built in one string; when a file is given it is handed to the file in pieces
// as it grows, so a large attachment streamed from its scratch file never sits whole in memory.
class EmlOut {
public:
    explicit EmlOut(OutputFile* file = nullptr) : m_file(file) {}

    std::string& Text() { return m_text; }
    bool Streaming() const { return m_file != nullptr; }
    void Append(std::string_view text)
    {
        m_text.append(text);
        Spill();
    }
    // Hands what is gathered to the file once there is enough of it.
    void Spill()
    {
        if (m_file && m_text.size() >= kPiece) Flush();
    }
    Result<void> Finish()
    {
        if (m_file) Flush();
        if (m_error) return *m_error;
        return Ok();
    }

private:
    static constexpr std::size_t kPiece = 256 * 1024;

    void Flush()
    {
        if (!m_error && !m_text.empty())
            if (auto written = m_file->Write(m_text); !written) m_error = std::move(written).Err();
        m_text.clear();
    }

    OutputFile* m_file;
    std::string m_text;
    std::optional<Error> m_error;
};

// Text with GMime's unix2dos filter applied, as every part's content gets it (one filter per part,
// so the first LF has no CR before it): an LF becomes CRLF unless a CR comes right before it.
void AppendCrlfText(std::string& out, std::string_view text)
{
    out.reserve(out.size() + text.size() + text.size() / 32 + 16);
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            out.append(text.substr(start));
            return;
        }
        out.append(text.substr(start, lf - start));
        if (lf == 0 || text[lf - 1] != '\r') out += '\r';
        out += '\n';
        start = lf + 1;
    }
}

// --- Base64 (RFC 2045 6.8) ---

// Base64 as GMime writes it: a CRLF after every 19 groups of four characters (76 per line), the
// last group padded with "=", and a CRLF closing the last line unless it is empty (so empty
// content writes nothing at all).
class Base64Encoder {
public:
    void Put(const unsigned char* data, std::size_t size, std::string& out)
    {
        // Complete a group begun in an earlier piece.
        while (m_nCarry > 0 && m_nCarry < 3 && size > 0) {
            m_carry[m_nCarry++] = *data++;
            --size;
        }
        if (m_nCarry == 3) {
            EmitGroups(m_carry, 3, out);
            m_nCarry = 0;
        }
        const std::size_t whole = size - size % 3;
        EmitGroups(data, whole, out);
        for (std::size_t i = whole; i < size; ++i) m_carry[m_nCarry++] = data[i];
    }

    void Close(std::string& out)
    {
        static const char* const kAlphabet = Alphabet();
        if (m_nCarry > 0) {
            const unsigned c1 = m_carry[0];
            const unsigned c2 = m_nCarry > 1 ? m_carry[1] : 0;
            const char group[4] = {kAlphabet[c1 >> 2], kAlphabet[((c1 & 3) << 4) | (c2 >> 4)],
                                   m_nCarry > 1 ? kAlphabet[(c2 & 15) << 2] : '=', '='};
            out.append(group, 4);
        }
        if (m_nCarry > 0 || m_groups > 0) out += "\r\n";
        m_nCarry = 0;
        m_groups = 0;
    }

private:
    static constexpr int kGroupsPerLine = 19;

    static const char* Alphabet() { return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"; }

    // Eight bytes loaded as they lie, read as a big-endian number.
    static std::uint64_t BigEndian64(std::uint64_t loaded)
    {
        if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(loaded);
        return loaded;
    }

    // Pairs of characters for every 12 bits, so each three bytes take two look-ups.
    static const std::uint16_t* PairTable()
    {
        static const auto table = [] {
            auto t = std::make_unique<std::uint16_t[]>(4096);
            const char* a = Alphabet();
            for (unsigned i = 0; i < 4096; ++i) {
                const char pair[2] = {a[i >> 6], a[i & 63]};
                std::memcpy(&t[i], pair, 2);
            }
            return t;
        }();
        return table.get();
    }

    // Whole groups of three bytes (size a multiple of 3), a few dozen lines at a time through a
    // buffer of their own. Whole lines (57 bytes) take nine loads of eight bytes and one of three.
    void EmitGroups(const unsigned char* data, std::size_t size, std::string& out)
    {
        const std::uint16_t* pairs = PairTable();
        constexpr std::size_t kLineBytes = kGroupsPerLine * 3;
        constexpr std::size_t kLine = kGroupsPerLine * 4 + 2;
        char buffer[64 * kLine];
        char* p = buffer;
        auto flushIfFull = [&] {
            if (p + kLine > buffer + sizeof buffer) {
                out.append(buffer, std::size_t(p - buffer));
                p = buffer;
            }
        };
        auto group = [&](const unsigned char* d) {
            const unsigned v = unsigned(d[0]) << 16 | unsigned(d[1]) << 8 | d[2];
            std::memcpy(p, &pairs[v >> 12], 2);
            std::memcpy(p + 2, &pairs[v & 4095], 2);
            p += 4;
        };
        auto endLine = [&] {
            p[0] = '\r';
            p[1] = '\n';
            p += 2;
            m_groups = 0;
        };
        std::size_t groups = size / 3;
        // Finish a line begun earlier.
        while (groups > 0 && m_groups > 0) {
            group(data);
            data += 3;
            --groups;
            if (++m_groups == kGroupsPerLine) endLine();
        }
        static const auto encodeLines = LineEncoder();
        while (groups >= kGroupsPerLine) {
            const std::size_t room = std::size_t(buffer + sizeof buffer - p) / kLine;
            const std::size_t lines = std::min(groups / kGroupsPerLine, room);
            encodeLines(data, lines, p, pairs);
            p += lines * kLine;
            data += lines * kLineBytes;
            groups -= lines * kGroupsPerLine;
            flushIfFull();
        }
        for (; groups > 0; --groups, data += 3) {
            group(data);
            ++m_groups;
        }
        out.append(buffer, std::size_t(p - buffer));
    }

    using LineEncoderFn = void (*)(const unsigned char*, std::size_t, char*, const std::uint16_t*);

    // Whole lines: 57 bytes to 76 characters and a CRLF each.
    static void EncodeLines(const unsigned char* d, std::size_t lines, char* p, const std::uint16_t* pairs)
    {
        for (std::size_t line = 0; line < lines; ++line) {
            for (int k = 0; k < kGroupsPerLine / 2; ++k, d += 6, p += 8) {
                std::uint64_t w;
                std::memcpy(&w, d, 8);
                w = BigEndian64(w);
                std::memcpy(p, &pairs[(w >> 52) & 4095], 2);
                std::memcpy(p + 2, &pairs[(w >> 40) & 4095], 2);
                std::memcpy(p + 4, &pairs[(w >> 28) & 4095], 2);
                std::memcpy(p + 6, &pairs[(w >> 16) & 4095], 2);
            }
            const unsigned v = unsigned(d[0]) << 16 | unsigned(d[1]) << 8 | d[2];
            std::memcpy(p, &pairs[v >> 12], 2);
            std::memcpy(p + 2, &pairs[v & 4095], 2);
            d += 3;
            p[4] = '\r';
            p[5] = '\n';
            p += 6;
        }
    }

#if KORVALE_BASE64_SSSE3
    // Twelve bytes to sixteen characters in SSSE3 registers (the method of W. Mula and D. Lemire,
    // "Faster Base64 Encoding and Decoding Using AVX2 Instructions", 2018): the bytes are shuffled
    // so that each 32-bit lane holds one group, the four 6-bit values of each lane are moved into
    // bytes of their own by two multiplications, and each value becomes its character by adding
    // the offset of its range of the alphabet, looked up by shuffle.
    __attribute__((target("ssse3"))) static void EncodeLinesSsse3(const unsigned char* d, std::size_t lines, char* p,
                                                                  const std::uint16_t* pairs)
    {
        const __m128i order = _mm_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1);
        const __m128i offsets = _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                              '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
        const __m128i highMask = _mm_set1_epi32(0x0fc0fc00);
        const __m128i highShift = _mm_set1_epi32(0x04000040);
        const __m128i lowMask = _mm_set1_epi32(0x003f03f0);
        const __m128i lowShift = _mm_set1_epi32(0x01000010);
        const __m128i fiftyOne = _mm_set1_epi8(51);
        const __m128i twentySix = _mm_set1_epi8(26);
        const __m128i thirteen = _mm_set1_epi8(13);
        for (std::size_t line = 0; line < lines; ++line) {
            // Four blocks of twelve bytes (each load reads sixteen, all within the line's 57), then
            // three groups as the scalar encoder does them.
            for (int k = 0; k < 4; ++k, d += 12, p += 16) {
                const __m128i in = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d)), order);
                const __m128i high = _mm_mulhi_epu16(_mm_and_si128(in, highMask), highShift);
                const __m128i low = _mm_mullo_epi16(_mm_and_si128(in, lowMask), lowShift);
                const __m128i values = _mm_or_si128(high, low);
                // 0-25 -> 13, 26-51 -> 0, 52-61 -> 1..10, 62 -> 11, 63 -> 12: the range's slot of `offsets`.
                __m128i slot = _mm_subs_epu8(values, fiftyOne);
                slot = _mm_or_si128(slot, _mm_and_si128(_mm_cmpgt_epi8(twentySix, values), thirteen));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_add_epi8(_mm_shuffle_epi8(offsets, slot), values));
            }
            for (int k = 0; k < 3; ++k, d += 3, p += 4) {
                const unsigned v = unsigned(d[0]) << 16 | unsigned(d[1]) << 8 | d[2];
                std::memcpy(p, &pairs[v >> 12], 2);
                std::memcpy(p + 2, &pairs[v & 4095], 2);
            }
            p[0] = '\r';
            p[1] = '\n';
            p += 2;
        }
    }
#endif

    // The fastest line encoder this processor runs.
    static LineEncoderFn LineEncoder()
    {
#if KORVALE_BASE64_SSSE3
        if (__builtin_cpu_supports("ssse3")) return EncodeLinesSsse3;
#endif
        return EncodeLines;
    }

    unsigned char m_carry[3] = {};
    std::size_t m_nCarry = 0;
    int m_groups = 0;  // groups on the current line
};

// --- Texts ---

// The transfer encoding GMime chooses for a text within 7 bits (g_mime_part_get_best_content_encoding
// with GMIME_ENCODING_CONSTRAINT_7BIT), from GMime's own statistics of the text (its best filter):
// a NUL or 8-bit bytes making up 17 % or more of the text base64, fewer 8-bit bytes quoted-printable,
// then for 7-bit text quoted-printable when a line is longer than 998 bytes (a CR counted) or begins
// "From ", else as it is. GMime's filter sees the text in the pieces of 4096 bytes its stream copy
// uses, and a "From " that begins a piece or in its last four bytes is judged differently there: for
// such a text GMime's own filter is asked.
GMimeContentEncoding GMimeBestTextEncoding(std::string_view text)
{
    GPtr<GMimeFilter> best(g_mime_filter_best_new(GMIME_FILTER_BEST_ENCODING));
    constexpr std::size_t kPiece = 4096;
    std::size_t offset = 0;
    do {
        const std::size_t n = std::min(kPiece, text.size() - offset);
        char* out = nullptr;
        std::size_t outLength = 0, outPrespace = 0;
        g_mime_filter_filter(best.get(), const_cast<char*>(text.data() + offset), n, 0, &out, &outLength, &outPrespace);
        offset += n;
    } while (offset < text.size());
    char* out = nullptr;
    std::size_t outLength = 0, outPrespace = 0;
    g_mime_filter_complete(best.get(), nullptr, 0, 0, &out, &outLength, &outPrespace);
    return g_mime_filter_best_encoding(GMIME_FILTER_BEST(best.get()), GMIME_ENCODING_CONSTRAINT_7BIT);
}

GMimeContentEncoding BestTextEncoding(std::string_view text)
{
    if (text.empty()) return GMIME_CONTENT_ENCODING_DEFAULT;
    if (std::memchr(text.data(), '\0', text.size())) return GMIME_CONTENT_ENCODING_BASE64;
    // 8-bit bytes, eight at a time.
    std::size_t eightBit = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        eightBit += std::size_t(std::popcount(w & 0x8080808080808080ULL));
    }
    for (; i < text.size(); ++i) eightBit += static_cast<unsigned char>(text[i]) >> 7;
    if (eightBit > 0)
        return eightBit >= text.size() * 17 / 100 ? GMIME_CONTENT_ENCODING_BASE64
                                                  : GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE;
    constexpr std::size_t kPiece = 4096;
    static constexpr std::string_view kFrom = "From ";
    std::size_t longest = 0;
    bool from = false;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        longest = std::max(longest, end - start);
        const std::string_view line = text.substr(start, std::min<std::size_t>(kFrom.size(), text.size() - start));
        // A line that begins at the start of a piece (but the first) or within the last four bytes
        // of one, with what could be "From ": GMime's filter decides.
        const std::size_t leftInPiece = kPiece - start % kPiece;
        const std::size_t checked = std::min(line.size(), leftInPiece);
        if (start > 0 && (start % kPiece == 0 || leftInPiece < kFrom.size()) &&
            kFrom.substr(0, checked) == line.substr(0, checked))
            return GMimeBestTextEncoding(text);
        if (line == kFrom) from = true;
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return from || longest > 998 ? GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE : GMIME_CONTENT_ENCODING_DEFAULT;
}

// --- Quoted-printable (RFC 2045 6.7) ---

// Quoted-printable as GMime's encoder writes it (g_mime_encoding_quoted_encode_step and _close), with
// the CRLF line ends its part writer then gives it: printable ASCII but "=" as it is, any other
// byte as "=XX"; a space or tab is held back and encoded when a line end or the end follows it; a
// CR is held back too, dropped before an LF and encoded before anything else; a soft line break
// ("=" CRLF) comes before a character that would pass column 75 (column 72 for an encoded one);
// content that ends in a held-back character ends "=XX" and a soft line break.
void AppendQuotedPrintable(std::string& out, std::string_view text)
{
    enum Kind : unsigned char { kEncoded, kPlain, kBlank, kCr, kLf };
    static const auto kinds = [] {
        std::array<Kind, 256> k{};
        for (int c = 33; c < 127; ++c) k[c] = kPlain;
        k['='] = kEncoded;
        k[' '] = kBlank;
        k['\t'] = kBlank;
        k['\r'] = kCr;
        k['\n'] = kLf;
        return k;
    }();
    static const char kHex[] = "0123456789ABCDEF";
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // At most three characters a byte and a soft line break (3) every 24 of them, and the end.
    const std::size_t start = out.size();
    out.resize(start + 3 * n + 3 * (n / 24) + 16);
    char* p = out.data() + start;
    auto softBreak = [&] {
        p[0] = '=';
        p[1] = '\r';
        p[2] = '\n';
        p += 3;
    };
    auto encode = [&](unsigned char c) {
        p[0] = '=';
        p[1] = kHex[c >> 4];
        p[2] = kHex[c & 15];
        p += 3;
    };
    std::size_t column = 0;  // characters on the current output line
    int held = -1;           // the held-back blank or CR, or -1
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = in[i];
        const Kind kind = kinds[c];
        // A plain character, or a blank that something other than a line end or the end follows
        // (GMime holds it back and writes it as it is when that comes), goes out as it is, after a
        // soft line break when the line is full.
        if (held < 0 && (kind == kPlain || (kind == kBlank && i + 1 < n && kinds[in[i + 1]] < kCr))) {
            if (column > 74) {
                softBreak();
                column = 0;
            }
            *p++ = static_cast<char>(c);
            ++column;
            ++i;
            continue;
        }
        ++i;
        if (kind == kCr) {
            if (held >= 0) {
                encode(static_cast<unsigned char>(held));
                column += 3;
            }
            held = c;
        } else if (kind == kLf) {
            if (held >= 0 && held != '\r') encode(static_cast<unsigned char>(held));
            p[0] = '\r';
            p[1] = '\n';
            p += 2;
            column = 0;
            held = -1;
        } else {
            if (held >= 0) {
                if (kinds[held] == kBlank) {
                    *p++ = static_cast<char>(held);
                    ++column;
                } else {
                    encode(static_cast<unsigned char>(held));
                    column += 3;
                }
                held = -1;
            }
            if (kind == kEncoded) {
                if (column > 72) {
                    softBreak();
                    column = 3;
                } else {
                    column += 3;
                }
                encode(c);
            } else {
                if (column > 74) {
                    softBreak();
                    column = 0;
                }
                if (kind == kBlank) {
                    held = c;
                } else {
                    *p++ = static_cast<char>(c);
                    ++column;
                }
            }
        }
    }
    if (held >= 0) {
        encode(static_cast<unsigned char>(held));
        softBreak();
    }
    out.resize(std::size_t(p - out.data()));
}

// The line end GMime's writer adds after the content of a message's only part (its unix2dos filter
// with ensure_newline): none after empty content or content that ends in LF, a lone LF after a CR,
// else CRLF.
void EnsureLineEnd(std::string& out, std::string_view content)
{
    if (content.empty() || content.back() == '\n') return;
    if (content.back() != '\r') out += '\r';
    out += '\n';
}

// A text part in UTF-8 with the encoding that keeps its lines within the limits of RFC 5322. The
// charset is given as UTF-8 itself: GMime would otherwise pick the smallest charset that fits
// (ISO-8859-1 for Latin text), and readers then differ. `onlyPart`: the message has no other part,
// so its text ends with a line end.
void WriteTextPart(EmlOut& out, const char* subtype, std::string_view text, bool onlyPart)
{
    const GMimeContentEncoding encoding = BestTextEncoding(text);
    std::string& s = out.Text();
    s += "Content-Type: text/";
    s += subtype;
    s += "; charset=utf-8\r\n";
    if (encoding == GMIME_CONTENT_ENCODING_BASE64) {
        s += "Content-Transfer-Encoding: base64\r\n\r\n";
        Base64Encoder encoder;
        encoder.Put(reinterpret_cast<const unsigned char*>(text.data()), text.size(), s);
        encoder.Close(s);
    } else if (encoding == GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE) {
        s += "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
        const std::size_t start = s.size();
        AppendQuotedPrintable(s, text);
        if (onlyPart) EnsureLineEnd(s, std::string_view(s).substr(start));
    } else {
        s += "\r\n";
        AppendCrlfText(s, text);
        if (onlyPart) EnsureLineEnd(s, text);
    }
    out.Spill();
}

// --- Attachments ---

struct AttachmentHeaderValues {
    std::string major = "application";
    std::string minor = "octet-stream";
    std::string fileName;   // cleaned of control characters
    std::string contentId;  // cleaned of control characters and spaces
    bool inlinePart = false;
};

AttachmentHeaderValues HeaderValuesOf(const MailAttachmentView& a)
{
    AttachmentHeaderValues v;
    const std::string& type = a.contentType;
    const auto slash = type.find('/');
    if (slash != std::string::npos && slash > 0 && slash + 1 < type.size() &&
        type.find_first_of(" \t\r\n;\"") == std::string::npos) {
        v.major = type.substr(0, slash);
        v.minor = type.substr(slash + 1);
    }
    v.fileName = CleanHeaderText(a.fileName);
    v.contentId = CleanHeaderToken(a.contentId);
    v.inlinePart = a.isInline && !v.contentId.empty();
    return v;
}

// Characters GMime writes as they are: in a media type, in a file name parameter and in a content id.
bool IsPlainTypeChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '+' || c == '_';
}
bool IsPlainNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}
bool IsPlainIdChar(char c) { return IsPlainNameChar(c) || c == '@' || c == '$'; }

template <typename Predicate>
bool AllOf(std::string_view text, Predicate plain)
{
    for (char c : text)
        if (!plain(c)) return false;
    return true;
}

// Lines GMime leaves unfolded are well under its limit of 78 columns.
constexpr std::size_t kPlainLineLimit = 76;

// The header block of an attachment as GMime formats it, for values it writes without quoting,
// encoding or folding; nullopt for any other (GMime formats those).
std::optional<std::string> PlainAttachmentHeaders(const AttachmentHeaderValues& v)
{
    if (v.major.empty() || v.minor.empty() || !AllOf(v.major, IsPlainTypeChar) || !AllOf(v.minor, IsPlainTypeChar) ||
        !AllOf(v.fileName, IsPlainNameChar) || !AllOf(v.contentId, IsPlainIdChar))
        return std::nullopt;
    std::string type = "Content-Type: " + v.major + "/" + v.minor;
    std::string disposition = std::string("Content-Disposition: ") + (v.inlinePart ? "inline" : "attachment");
    if (!v.fileName.empty()) {
        type += "; name=" + v.fileName;
        disposition += "; filename=" + v.fileName;
    }
    std::string id;
    if (!v.contentId.empty()) id = "Content-Id: <" + v.contentId + ">";
    if (type.size() > kPlainLineLimit || disposition.size() > kPlainLineLimit || id.size() > kPlainLineLimit)
        return std::nullopt;
    std::string out = type + "\r\n" + disposition + "\r\n";
    if (!id.empty()) out += id + "\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    return out;
}

// The same through GMime: a part without content that only carries the headers.
std::string GMimeAttachmentHeaders(const AttachmentHeaderValues& v)
{
    InitGMime();
    GPtr<GMimePart> part(g_mime_part_new_with_type(v.major.c_str(), v.minor.c_str()));
    g_mime_object_set_disposition(GMIME_OBJECT(part.get()), v.inlinePart ? "inline" : "attachment");
    // GMime writes a non-ASCII name as an RFC 2231 parameter (filename*=utf-8''...).
    if (!v.fileName.empty()) g_mime_part_set_filename(part.get(), v.fileName.c_str());
    if (!v.contentId.empty()) g_mime_part_set_content_id(part.get(), v.contentId.c_str());
    g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_BASE64);
    GText headers(g_mime_object_get_headers(GMIME_OBJECT(part.get()), CrlfOptions()));
    return headers ? headers.get() : "";
}

void WriteAttachmentPart(EmlOut& out, const MailAttachmentView& a)
{
    const AttachmentHeaderValues values = HeaderValuesOf(a);
    std::optional<std::string> headers = PlainAttachmentHeaders(values);
    std::string& s = out.Text();
    s += headers ? *headers : GMimeAttachmentHeaders(values);
    s += "\r\n";
    Base64Encoder encoder;
    if (!a.data->DataInMemory()) {
        // Streamed from its scratch file (or decoded from a store's form) a piece at a time.
        a.data->ReadData([&](const std::uint8_t* p, std::size_t n) {
            encoder.Put(p, n, out.Text());
            out.Spill();
        });
    } else {
        const Binary& bytes = a.data->data;
        // In slices, so a file being written gets its text as it is made.
        constexpr std::size_t kSlice = 57 * 1024;
        for (std::size_t offset = 0; offset < bytes.size(); offset += kSlice) {
            encoder.Put(bytes.data() + offset, std::min(kSlice, bytes.size() - offset), out.Text());
            out.Spill();
        }
    }
    encoder.Close(out.Text());
    out.Spill();
}

// --- The message ---

// A multipart boundary of 120 random bits in the form GMime gives its own: "=-" and 15 random
// bytes in Base64 (22 characters, so its Content-Type line stays unfolded).
std::string NewBoundary()
{
    const std::string hex = UnpredictableName(UnpredictableName({}));
    unsigned char bytes[15];
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        auto digit = [&](std::size_t k) { return hex[k] <= '9' ? hex[k] - '0' : hex[k] - 'a' + 10; };
        bytes[i] = static_cast<unsigned char>(digit(2 * i) << 4 | digit(2 * i + 1));
    }
    std::string boundary = "=-";
    Base64Encoder encoder;
    encoder.Put(bytes, sizeof bytes, boundary);  // 20 characters, no line end
    return boundary;
}

// A message id as GMime wants it: the first id of the text, without its angle brackets, control
// characters or spaces (which would let the archive add headers).
std::string BareMessageId(const std::string& text)
{
    std::string id = CleanHeaderToken(text);
    const std::size_t start = id.find_first_not_of('<');
    if (start == std::string::npos) return {};
    const std::size_t end = id.find('>', start);
    return id.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The message's header fields in the order GMime writes them: a message made with pretty headers
// holds Date, From, Reply-To, Subject, To and Cc in that order from the start; the others follow in
// the order they are set.
enum HeaderField {
    kDate,
    kFrom,
    kReplyTo,
    kSubject,
    kTo,
    kCc,
    kBcc,
    kMessageId,
    kInReplyTo,
    kReferences,
    kKeywords,
    kXPriority,
    kMimeVersion,
    kHeaderFields
};
constexpr const char* kHeaderNames[kHeaderFields] = {
    "Date",       "From",        "Reply-To",   "Subject",  "To",         "Cc",          "Bcc",
    "Message-Id", "In-Reply-To", "References", "Keywords", "X-Priority", "MIME-Version"};

// The values the header fields are made of, cleaned of control characters as they were given to GMime.
struct HeaderValues {
    MailAddress from;  // cleaned; both empty: no From
    std::vector<MailAddress> replyTo, to, cc, bcc;
    std::string subject;  // cleaned, encoded where it looks like an encoded word
    std::optional<std::int64_t> sentUnix;
    int sentOffsetMinutes = 0;
    std::string messageId;  // without its angle brackets
    std::string inReplyTo, references;
    std::string keywords;  // empty: none
    int importance = 1;
};

std::vector<MailAddress> CleanAddresses(const std::vector<MailAddress>& addresses)
{
    std::vector<MailAddress> out;
    out.reserve(addresses.size());
    for (const MailAddress& a : addresses) out.push_back({CleanHeaderText(a.name), CleanHeaderToken(a.address)});
    return out;
}

HeaderValues MessageValuesOf(const MailFileView& view)
{
    HeaderValues v;
    v.from = {CleanHeaderText(view.from.name), CleanHeaderToken(view.from.address)};
    v.replyTo = CleanAddresses(view.replyTo);
    v.to = CleanAddresses(view.to);
    v.cc = CleanAddresses(view.cc);
    v.bcc = CleanAddresses(view.bcc);
    v.subject = EncodeUnstructuredHeader(CleanHeaderText(view.subject));
    v.sentUnix = OleDateToUnixTime(view.sentTime);
    if (v.sentUnix) v.sentOffsetMinutes = LocalUtcOffsetMinutes(view.sentTime).value_or(0);
    v.messageId = BareMessageId(view.messageId);
    v.inReplyTo = CleanHeaderText(view.inReplyTo);
    v.references = CleanHeaderText(view.references);
    if (!view.categories.empty()) {
        std::string keywords;
        for (const std::string& c : view.categories) keywords += (keywords.empty() ? "" : ", ") + c;
        v.keywords = EncodeUnstructuredHeader(CleanHeaderText(keywords));
    }
    v.importance = view.importance;
    return v;
}

// --- Header fields GMime writes as they are ---
//
// A field whose value needs no encoding, quoting or folding is written here; GMime formats every
// other one. The tests compare both ways on many mails.

bool IsPlainWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
bool IsPlainAddressChar(char c) { return IsPlainWordChar(c) || c == '.' || c == '+'; }
bool IsPlainMessageIdChar(char c) { return IsPlainAddressChar(c) || c == '@' || c == '$' || c == '%'; }

// Words of plain characters with one space between them.
bool IsPlainPhrase(std::string_view text, bool (*plain)(char))
{
    if (text.empty() || text.front() == ' ' || text.back() == ' ') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            if (text[i - 1] == ' ') return false;
        } else if (!plain(text[i])) {
            return false;
        }
    }
    return true;
}

bool IsPlainUnstructuredChar(char c) { return c > ' ' && c < 0x7F; }

bool IsPlainAddress(std::string_view address)
{
    const std::size_t at = address.find('@');
    return at != std::string_view::npos && at > 0 && at + 1 < address.size() &&
           address.find('@', at + 1) == std::string_view::npos && address.front() != '.' &&
           AllOf(address.substr(0, at), IsPlainAddressChar) && AllOf(address.substr(at + 1), IsPlainAddressChar);
}

// "Name: value\r\n" when it fits on one line.
std::optional<std::string> OneLine(const char* name, std::string_view value)
{
    std::string line = name;
    line += ": ";
    line += value;
    if (line.size() > kPlainLineLimit) return std::nullopt;
    line += "\r\n";
    return line;
}

std::optional<std::string> PlainAddressField(const char* name, const std::vector<MailAddress>& list)
{
    std::string value;
    for (const MailAddress& a : list) {
        if (!IsPlainAddress(a.address)) return std::nullopt;
        if (!value.empty()) value += ", ";
        if (a.name.empty()) {
            value += a.address;
        } else {
            if (!IsPlainPhrase(a.name, IsPlainWordChar)) return std::nullopt;
            value += a.name + " <" + a.address + ">";
        }
        if (value.size() > kPlainLineLimit) return std::nullopt;
    }
    return OneLine(name, value);
}

std::optional<std::string> PlainUnstructuredField(const char* name, std::string_view text)
{
    if (text.find("=?") != std::string_view::npos || !IsPlainPhrase(text, IsPlainUnstructuredChar)) return std::nullopt;
    return OneLine(name, text);
}

// "<id>" or "<id> <id> ..." of plain ids.
std::optional<std::string> PlainIdListField(const char* name, std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '<') return std::nullopt;
        const std::size_t close = text.find('>', pos);
        if (close == std::string_view::npos || close == pos + 1 ||
            !AllOf(text.substr(pos + 1, close - pos - 1), IsPlainMessageIdChar))
            return std::nullopt;
        pos = close + 1;
        if (pos < text.size() && (text[pos] != ' ' || pos + 1 == text.size())) return std::nullopt;
        if (pos < text.size()) ++pos;
    }
    if (text.empty()) return std::nullopt;
    return OneLine(name, text);
}

// RFC 5322 3.3 as GMime formats a date: "Mon, 05 Aug 2019 16:03:00 +0200", in the given offset.
std::optional<std::string> PlainDateField(std::int64_t unix, int offsetMinutes)
{
    static const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t local = static_cast<std::time_t>(unix + std::int64_t(offsetMinutes) * 60);
    std::tm t{};
#ifdef _WIN32
    if (gmtime_s(&t, &local) != 0) return std::nullopt;
#else
    if (!gmtime_r(&local, &t)) return std::nullopt;
#endif
    // The years GDateTime holds; GMime is asked for any other.
    if (t.tm_year + 1900 < 1 || t.tm_year + 1900 > 9999 || unix < -62135596800LL || unix > 253402300799LL)
        return std::nullopt;
    const int hours = std::abs(offsetMinutes) / 60;
    const int minutes = std::abs(offsetMinutes) % 60;
    char text[64];
    std::snprintf(text, sizeof text, "Date: %s, %02d %s %04d %02d:%02d:%02d %c%02d%02d\r\n", kDays[t.tm_wday],
                  t.tm_mday, kMonths[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec,
                  offsetMinutes < 0 ? '-' : '+', hours, minutes);
    return std::string(text);
}

// An address field as GMime's message writes it: the list encoded and folded after its name.
std::string GMimeAddressField(const char* name, const std::vector<MailAddress>& addresses)
{
    GPtr<InternetAddressList> list(internet_address_list_new());
    for (const MailAddress& a : addresses) {
        InternetAddress* mailbox = internet_address_mailbox_new(a.name.c_str(), a.address.c_str());
        internet_address_list_add(list.get(), mailbox);
        g_object_unref(mailbox);
    }
    GString* text = g_string_new(name);
    g_string_append(text, ": ");
    internet_address_list_encode(list.get(), CrlfOptions(), text);
    std::string out(text->str, text->len);
    g_string_free(text, TRUE);
    return out;
}

// The other fields GMime formats: each is set in a header list as the message would set it, and
// its formatted (encoded, folded) value taken from there, LF line ends made CRLF. A message object
// would do the same at several times the cost.
std::vector<std::string> GMimeFields(const HeaderValues& v, const bool (&wanted)[kHeaderFields])
{
    InitGMime();
    std::vector<std::string> fields(kHeaderFields);
    if (wanted[kFrom]) fields[kFrom] = GMimeAddressField("From", {v.from});
    if (wanted[kReplyTo]) fields[kReplyTo] = GMimeAddressField("Reply-To", v.replyTo);
    if (wanted[kTo]) fields[kTo] = GMimeAddressField("To", v.to);
    if (wanted[kCc]) fields[kCc] = GMimeAddressField("Cc", v.cc);
    if (wanted[kBcc]) fields[kBcc] = GMimeAddressField("Bcc", v.bcc);
    GPtr<GMimeHeaderList> list;
    auto set = [&](HeaderField f, const char* value, const char* charset) {
        if (!list) list.reset(g_mime_header_list_new(nullptr));
        g_mime_header_list_set(list.get(), kHeaderNames[f], value, charset);
        GMimeHeader* header = g_mime_header_list_get_header(list.get(), kHeaderNames[f]);
        const char* raw = header ? g_mime_header_get_raw_value(header) : nullptr;
        if (!raw) return;
        fields[f] = std::string(kHeaderNames[f]) + ":";
        AppendCrlfText(fields[f], raw);
    };
    if (wanted[kDate]) {
        GTimeZone* zone = g_time_zone_new_offset(v.sentOffsetMinutes * 60);
        GDateTime* utc = g_date_time_new_from_unix_utc(*v.sentUnix);
        GDateTime* local = utc ? g_date_time_to_timezone(utc, zone) : nullptr;
        if (local) {
            GText date(g_mime_utils_header_format_date(local));
            set(kDate, date.get(), nullptr);
            g_date_time_unref(local);
        }
        if (utc) g_date_time_unref(utc);
        g_time_zone_unref(zone);
    }
    if (wanted[kSubject]) set(kSubject, v.subject.c_str(), "utf-8");
    if (wanted[kMessageId]) set(kMessageId, ("<" + v.messageId + ">").c_str(), nullptr);
    if (wanted[kInReplyTo]) set(kInReplyTo, v.inReplyTo.c_str(), nullptr);
    if (wanted[kReferences]) set(kReferences, v.references.c_str(), nullptr);
    if (wanted[kKeywords]) set(kKeywords, v.keywords.c_str(), "utf-8");
    return fields;
}

// The message's own header fields, ending with MIME-Version; the body's Content-Type follows them.
std::string MessageHeaders(const MailFileView& view)
{
    const HeaderValues v = MessageValuesOf(view);
    bool present[kHeaderFields] = {};
    present[kDate] = v.sentUnix.has_value();
    present[kFrom] = !v.from.name.empty() || !v.from.address.empty();
    present[kReplyTo] = !v.replyTo.empty();
    present[kSubject] = true;
    present[kTo] = !v.to.empty();
    present[kCc] = !v.cc.empty();
    present[kBcc] = !v.bcc.empty();
    present[kMessageId] = !v.messageId.empty();
    present[kInReplyTo] = !v.inReplyTo.empty();
    present[kReferences] = !v.references.empty();
    present[kKeywords] = !v.keywords.empty();
    present[kXPriority] = v.importance == 2 || v.importance == 0;
    present[kMimeVersion] = true;

    std::optional<std::string> plain[kHeaderFields];
    if (present[kDate]) plain[kDate] = PlainDateField(*v.sentUnix, v.sentOffsetMinutes);
    if (present[kFrom]) plain[kFrom] = PlainAddressField("From", {v.from});
    if (present[kReplyTo]) plain[kReplyTo] = PlainAddressField("Reply-To", v.replyTo);
    plain[kSubject] = PlainUnstructuredField("Subject", v.subject);
    if (present[kTo]) plain[kTo] = PlainAddressField("To", v.to);
    if (present[kCc]) plain[kCc] = PlainAddressField("Cc", v.cc);
    if (present[kBcc]) plain[kBcc] = PlainAddressField("Bcc", v.bcc);
    if (present[kMessageId]) plain[kMessageId] = PlainIdListField("Message-Id", "<" + v.messageId + ">");
    if (present[kInReplyTo]) plain[kInReplyTo] = PlainIdListField("In-Reply-To", v.inReplyTo);
    if (present[kReferences]) plain[kReferences] = PlainIdListField("References", v.references);
    if (present[kKeywords]) plain[kKeywords] = PlainUnstructuredField("Keywords", v.keywords);
    if (present[kXPriority])
        plain[kXPriority] = std::string(v.importance == 2 ? "X-Priority: 1\r\n" : "X-Priority: 5\r\n");
    plain[kMimeVersion] = std::string("MIME-Version: 1.0\r\n");

    bool wanted[kHeaderFields] = {};
    bool any = false;
    for (int f = 0; f < kHeaderFields; ++f) {
        wanted[f] = present[f] && !plain[f];
        any = any || wanted[f];
    }
    std::vector<std::string> formatted;
    if (any) formatted = GMimeFields(v, wanted);
    std::string out;
    for (int f = 0; f < kHeaderFields; ++f) {
        if (plain[f])
            out += *plain[f];
        else if (wanted[f])
            out += formatted[f];
    }
    return out;
}

// What the body is made of: plain and HTML as alternatives; inline parts the HTML body refers to
// beside it in multipart/related; other attachments around both in multipart/mixed.
struct BodyPlan {
    std::vector<const MailAttachmentView*> related;
    std::vector<const MailAttachmentView*> attached;
};

BodyPlan PlanBody(const MailFileView& view)
{
    BodyPlan plan;
    for (const MailAttachmentView& a : view.attachments) {
        const std::string cid = CleanHeaderToken(a.contentId);
        const bool related = a.isInline && !cid.empty() && !view.htmlBody.empty() &&
                             view.htmlBody.find("cid:" + cid) != std::string_view::npos;
        (related ? plan.related : plan.attached).push_back(&a);
    }
    return plan;
}

// A multipart: its Content-Type, then each part after a boundary line, then the closing one.
template <typename WriteParts>
void WriteMultipart(EmlOut& out, const char* subtype, WriteParts writeParts)
{
    const std::string boundary = NewBoundary();
    std::string& s = out.Text();
    s += "Content-Type: multipart/";
    s += subtype;
    s += "; boundary=\"" + boundary + "\"\r\n";
    const std::string delimiter = "\r\n--" + boundary + "\r\n";
    writeParts([&] { out.Append(delimiter); });
    out.Append("\r\n--" + boundary + "--\r\n");
}

void WriteBodies(EmlOut& out, const MailFileView& view, bool onlyPart)
{
    if (view.htmlBody.empty()) return WriteTextPart(out, "plain", view.plainBody, onlyPart);
    WriteMultipart(out, "alternative", [&](const auto& next) {
        next();
        WriteTextPart(out, "plain", view.plainBody, false);
        next();
        WriteTextPart(out, "html", view.htmlBody, false);
    });
}

void WriteWithRelated(EmlOut& out, const MailFileView& view, const BodyPlan& plan, bool onlyPart)
{
    if (plan.related.empty()) return WriteBodies(out, view, onlyPart);
    WriteMultipart(out, "related", [&](const auto& next) {
        next();
        WriteBodies(out, view, false);
        for (const MailAttachmentView* a : plan.related) {
            next();
            WriteAttachmentPart(out, *a);
        }
    });
}

void WriteMessage(EmlOut& out, const MailFileView& view)
{
    const BodyPlan plan = PlanBody(view);
    // An attachment that cannot be read fails the message before anything is written.
    for (const MailAttachmentView& a : view.attachments)
        if (!a.data->dataFile.empty()) {
            std::error_code ec;
            if (!fs::is_regular_file(a.data->dataFile, ec))
                throw StoreError(StoreErrorKind::NotFound, "cannot read attachment " + PathUtf8(a.data->dataFile));
        }
    if (!out.Streaming()) {
        // The whole text in one allocation: bodies grow by a third at most as base64 or
        // quoted-printable, attachments by 4/3 and a line end per 76 characters.
        std::size_t size = 8192 + (view.plainBody.size() + view.htmlBody.size()) * 4 / 3;
        for (const MailAttachmentView& a : view.attachments) size += 1024 + a.data->data.size() * 78 / 57 + 8;
        out.Text().reserve(size);
    }
    out.Append(MessageHeaders(view));
    if (plan.attached.empty()) return WriteWithRelated(out, view, plan, true);
    WriteMultipart(out, "mixed", [&](const auto& next) {
        next();
        WriteWithRelated(out, view, plan, false);
        for (const MailAttachmentView* a : plan.attached) {
            next();
            WriteAttachmentPart(out, *a);
        }
    });
}

}  // namespace

std::string EncodeUnstructuredHeader(std::string_view text)
{
    // Text that already looks like an encoded word ("=?charset?q?...?=") would be decoded by every
    // reader; RFC 2047 section 5 has such text encoded itself. GMime leaves ASCII text as it is,
    // so such a header becomes B-encoded words here, each within 75 characters and cut on whole
    // UTF-8 characters; the spaces between them are not part of the text (RFC 2047 6.2).
    if (text.find("=?") == std::string_view::npos) return std::string(text);
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    constexpr std::size_t kMaxChunk = 45;  // 45 bytes give 60 characters of Base64 + 12 of frame
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = std::min(text.size(), pos + kMaxChunk);
        while (end < text.size() && end > pos && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        if (end == pos) end = std::min(text.size(), pos + kMaxChunk);
        if (!out.empty()) out += ' ';
        out += "=?UTF-8?B?";
        for (std::size_t i = pos; i < end; i += 3) {
            const std::size_t n = std::min<std::size_t>(3, end - i);
            std::uint32_t v = 0;
            for (std::size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<unsigned char>(text[i + k]) : 0);
            out += kAlphabet[(v >> 18) & 63];
            out += kAlphabet[(v >> 12) & 63];
            out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
            out += n > 2 ? kAlphabet[v & 63] : '=';
        }
        out += "?=";
        pos = end;
    }
    return out;
}

std::string BuildEmlText(const MailFileView& view)
{
    EmlOut out;
    WriteMessage(out, view);
    return std::move(out.Text());
}

Result<void> WriteEml(const MailFileView& view, OutputFile& file)
{
    EmlOut out(&file);
    WriteMessage(out, view);
    return out.Finish();
}

}  // namespace korvale
