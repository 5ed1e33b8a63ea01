// StoreError: message composition and kind names.
#include "store/StoreError.h"

namespace korvale {

const char* StoreErrorKindName(StoreErrorKind kind)
{
    switch (kind) {
        case StoreErrorKind::Io: return "i/o error";
        case StoreErrorKind::Corrupt: return "corrupt";
        case StoreErrorKind::Unsupported: return "unsupported";
        case StoreErrorKind::InvalidArgument: return "invalid argument";
        case StoreErrorKind::NotFound: return "not found";
        case StoreErrorKind::InUse: return "in use";
        case StoreErrorKind::PasswordRequired: return "password required";
        case StoreErrorKind::WrongPassword: return "wrong password";
        case StoreErrorKind::Internal: return "internal error";
    }
    return "error";
}

StoreError::StoreError(StoreErrorKind kind, const std::string& message)
    : std::runtime_error(message), m_kind(kind), m_message(message)
{
}

StoreError StoreError::WithContext(const std::string& context) const
{
    StoreError e(m_kind, context + ": " + what());
    e.m_message = m_message;
    return e;
}

}  // namespace korvale
