// SecretText: a client secret or refresh token held in memory for one export and wiped when
// it is dropped. It has no stream operator and no implicit conversion, so it cannot end up
// in a log row, an error text or stderr by accident.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace korvale {

// Overwrites the characters of text (the compiler may not drop the stores) and empties it.
void WipeText(std::string& text);

class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::string text) : m_text(std::move(text)) {}
    ~SecretText() { WipeText(m_text); }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    SecretText(SecretText&& other) noexcept : m_text(std::move(other.m_text)) { WipeText(other.m_text); }
    SecretText& operator=(SecretText&& other) noexcept
    {
        if (this != &other) {
            WipeText(m_text);
            m_text = std::move(other.m_text);
            WipeText(other.m_text);
        }
        return *this;
    }

    bool Empty() const { return m_text.empty(); }
    // The text itself, for the one place that puts it into a request body.
    std::string_view Reveal() const { return m_text; }
    void Clear() { WipeText(m_text); }

private:
    std::string m_text;
};

}  // namespace korvale
