// StoreError: the one exception type of the mail store library, with a kind and a context chain.
#pragma once

#include "base/Error.h"

#include <stdexcept>
#include <string>

namespace korvale {

// The store's names for the error kinds of base/Error.h that a store operation can fail with; ErrorKindOf gives the
// one kind each stands for.
enum class StoreErrorKind {
    Io,                // the file system refused a read or write
    Corrupt,           // a store file is not what its structures claim
    Unsupported,       // a valid file or request we do not handle (ANSI PST, encrypted store, unknown format code)
    InvalidArgument,   // a value the format cannot hold (empty folder name, wrong property type)
    NotFound,          // a folder, item or file that does not exist
    InUse,             // the store file is locked by another program
    PasswordRequired,  // the PST is protected by a password and none was given
    WrongPassword,     // the given password is not the PST's password
    Internal,          // a broken invariant of our own
};

ErrorKind ErrorKindOf(StoreErrorKind kind);
// The name of the kind it stands for (ErrorKindName).
const char* StoreErrorKindName(StoreErrorKind kind);

// Thrown by every store operation that fails; the writers catch it per item.
class StoreError : public std::runtime_error {
public:
    StoreError(StoreErrorKind kind, const std::string& message);

    StoreErrorKind Kind() const { return m_kind; }
    // The message without the context prefixes.
    const std::string& Message() const { return m_message; }
    // Returns a copy whose text starts with "context: " (e.g. the file or item being written).
    StoreError WithContext(const std::string& context) const;

private:
    StoreErrorKind m_kind;
    std::string m_message;
};

}  // namespace korvale
