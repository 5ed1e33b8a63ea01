// Small encodings the Microsoft 365 client needs: SHA-256 (source keys, PKCE, journal
// names), Base64 and Base64url, hex, and the query-string escaping of OAuth requests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvale {

// SHA-256 (FIPS 180-4) fed in pieces.
class Sha256 {
public:
    Sha256();
    void Update(const void* data, std::size_t size);
    void Update(std::string_view text) { Update(text.data(), text.size()); }
    std::array<std::uint8_t, 32> Final();

private:
    void Block(const std::uint8_t* block);
    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_buffer{};
    std::size_t m_used = 0;
    std::uint64_t m_total = 0;
};

// Lower-case hex of bytes.
std::string HexText(const std::uint8_t* data, std::size_t size);
// Hex of the SHA-256 of text.
std::string Sha256Hex(std::string_view text);

// Standard Base64 with padding (RFC 4648 section 4).
std::string EncodeBase64(std::string_view bytes);
// Base64url without padding (RFC 4648 section 5), as PKCE uses it (RFC 7636 4.2).
std::string EncodeBase64Url(const std::uint8_t* data, std::size_t size);

// application/x-www-form-urlencoded escaping of one value: unreserved characters stay,
// everything else becomes %XX.
std::string FormEscape(std::string_view text);
// The value of `name` in a query string ("a=1&b=2"), unescaped; empty when missing.
std::string QueryValue(std::string_view query, std::string_view name);

}  // namespace korvale
