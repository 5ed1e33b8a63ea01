// StoreError: message composition and kind names.
#include "store/StoreError.h"

namespace korvale {

// Translates store error kinds into the base ones, whose names it reuses, and builds the exception
// that carries a full text beside the bare message. WithContext works on a copy, so repeated calls
// stack prefixes at the front of what().
ErrorKind ErrorKindOf(StoreErrorKind kind)
{
    switch (kind) {
        case StoreErrorKind::Io: return ErrorKind::kIo;
        case StoreErrorKind::Corrupt: return ErrorKind::kCorrupt;
        case StoreErrorKind::Unsupported: return ErrorKind::kUnsupported;
        case StoreErrorKind::InvalidArgument: return ErrorKind::kInvalidArgument;
        case StoreErrorKind::NotFound: return ErrorKind::kNotFound;
        case StoreErrorKind::InUse: return ErrorKind::kInUse;
        case StoreErrorKind::PasswordRequired: return ErrorKind::kPasswordRequired;
        case StoreErrorKind::WrongPassword: return ErrorKind::kWrongPassword;
        case StoreErrorKind::Internal: return ErrorKind::kInternal;
    }
    return ErrorKind::kInternal;
}

const char* StoreErrorKindName(StoreErrorKind kind) { return ErrorKindName(ErrorKindOf(kind)); }

StoreError::StoreError(StoreErrorKind kind, const std::string& message)
    : std::runtime_error(message), m_kind(kind), m_message(message)
{
}

StoreError StoreError::WithContext(const std::string& context) const
{
    StoreError e(m_kind, context + ": " + what());
    // The constructor stored the prefixed text here as well. Restoring the bare one means "x"
    // given context "f" has what() "f: x" but Message() "x".
    e.m_message = m_message;
    return e;
}

}  // namespace korvale
