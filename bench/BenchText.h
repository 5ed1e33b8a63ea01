// What the generated benchmark mails are made of: a fixed pseudo-random sequence and the words of their subjects
// and bodies, shared by the archive generator and the serialiser benchmark so both make the same kind of mail.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace korvale::bench {

// xorshift64*: a fixed seed gives the same sequence on every run and platform.
class Random {
public:
    std::uint64_t Next()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1DULL;
    }
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
    // size pseudo-random (incompressible) bytes.
    void Fill(std::string& out, std::size_t size)
    {
        out.resize(size);
        for (std::size_t i = 0; i < size; i += 8) {
            const std::uint64_t v = Next();
            for (std::size_t k = 0; k < 8 && i + k < size; ++k) out[i + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
        }
    }

private:
    std::uint64_t m_state = 0x9E3779B97F4A7C15ULL;
};

// Words in several scripts, so subjects and bodies need every header and body encoding.
constexpr std::array kWords = {"report",  "meeting", "budget", "отчёт",   "προσφορά", "会議", "schedule", "Überblick",
                               "invoice", "project", "résumé", "roadmap", "review",   "予算", "draft",    "release"};

}  // namespace korvale::bench
