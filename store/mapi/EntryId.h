// EntryID builders for one-off addresses and search keys ([MS-OXCDATA] 2.2.5.1).
#pragma once

#include "store/mapi/PropValue.h"

#include <string>

namespace korvale {

// One-off EntryID: flags 0, the one-off provider UID, version 0, Unicode + no-rich-info flags,
// then display name, address type and address as NUL-terminated UTF-16LE strings.
Binary MakeOneOffEntryId(const std::string& displayName, const std::string& addressType, const std::string& address);
// PidTagSearchKey of an address: "TYPE:ADDRESS" upper-cased, NUL-terminated, 8-bit.
Binary MakeAddressSearchKey(const std::string& addressType, const std::string& address);

}  // namespace korvale
