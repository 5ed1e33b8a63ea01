// Failures as values: an error kind, a message, and the context it passed through on its way up
// (entry names, byte offsets), plus Result<T>, a value or an Error that the caller must look at.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace korvale {

enum class ErrorKind {
    kIo,                // the file system or a peer refused a read or write
    kCorrupt,           // input that is not what its structures claim
    kUnsupported,       // valid input or a request we do not handle
    kCancelled,         // the user stopped the job (an outcome, not a fault)
    kInvalidArgument,   // a value the target cannot hold
    kNotFound,          // a file, entry, folder or item that does not exist
    kInUse,             // another program holds the file
    kPasswordRequired,  // the file is protected by a password and none was given
    kWrongPassword,     // the given password is not the file's password
    kExists,            // a name that must be new is taken (exclusive creation, no-replace rename)
    kInternal,          // a broken invariant of our own (or out of memory)
};

// "i/o error", "corrupt", "unsupported", "cancelled", "invalid argument", "not found", "in use",
// "password required", "wrong password", "already exists", "internal error".
const char* ErrorKindName(ErrorKind kind);

// The kind of a system error: a taken name is kExists, a missing one kNotFound, a busy file
// kInUse, a name the file system cannot hold (too long, not a folder, bad bytes)
// kInvalidArgument; everything else (no space, device errors, no permission) kIo.
ErrorKind ErrorKindOf(std::error_code code);

// One step of the way an error took: what was being worked on, and where in it when known.
struct ErrorContext {
    std::string name;                     // file, archive entry, folder or item
    std::optional<std::uint64_t> offset;  // byte offset inside it
};

class Error {
public:
    Error(ErrorKind kind, std::string message) : m_kind(kind), m_message(std::move(message)) {}

    ErrorKind Kind() const { return m_kind; }
    // The message without context, lower-case, saying what was expected against what was found.
    const std::string& Message() const { return m_message; }
    // Innermost first: the first entry was added closest to where the error arose.
    const std::vector<ErrorContext>& Context() const { return m_context; }

    // Adds the next outer step (the caller's view of what it was working on).
    Error& In(std::string name)
    {
        m_context.push_back({std::move(name), std::nullopt});
        return *this;
    }
    Error& At(std::string name, std::uint64_t offset)
    {
        m_context.push_back({std::move(name), offset});
        return *this;
    }

    // Outermost first: "archive.olm: Inbox/1.xml at offset 0x4400: message".
    std::string Text() const;

private:
    ErrorKind m_kind;
    std::string m_message;
    std::vector<ErrorContext> m_context;
};

// A value or the Error that kept it from being made. [[nodiscard]]: a failure is looked at.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_v(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : m_v(std::in_place_index<1>, std::move(error)) {}

    bool HasValue() const { return m_v.index() == 0; }
    explicit operator bool() const { return HasValue(); }

    T& Value() & { return std::get<0>(m_v); }
    const T& Value() const& { return std::get<0>(m_v); }
    T&& Value() && { return std::get<0>(std::move(m_v)); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

    const Error& Err() const& { return std::get<1>(m_v); }
    Error& Err() & { return std::get<1>(m_v); }
    Error&& Err() && { return std::get<1>(std::move(m_v)); }

    T ValueOr(T fallback) const& { return HasValue() ? Value() : std::move(fallback); }

private:
    std::variant<T, Error> m_v;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)) {}

    bool HasValue() const { return !m_error; }
    explicit operator bool() const { return HasValue(); }

    const Error& Err() const& { return *m_error; }
    Error& Err() & { return *m_error; }
    Error&& Err() && { return std::move(*m_error); }

private:
    std::optional<Error> m_error;
};

// Success of a Result<void>.
inline Result<void> Ok() { return {}; }

}  // namespace korvale
