// One-off EntryIDs and address search keys.
#include "store/mapi/EntryId.h"

#include "store/mapi/Utf16.h"

namespace korvale {

namespace {

// [MS-OXCDATA] 2.2.5.1: the provider UID that marks a one-off EntryID.
constexpr uint8_t kOneOffProviderUid[16] = {0x81, 0x2B, 0x1F, 0xA4, 0xBE, 0xA3, 0x10, 0x19,
                                            0x9D, 0x6E, 0x00, 0xDD, 0x01, 0x0F, 0x54, 0x02};
// Flag word: U (0x8000, strings are Unicode) and M (0x0001, no rich text), stored little-endian.
constexpr uint16_t kOneOffFlags = 0x8001;

void Append(Binary& out, const Binary& more) { out.insert(out.end(), more.begin(), more.end()); }

}  // namespace

Binary MakeOneOffEntryId(const std::string& displayName, const std::string& addressType, const std::string& address)
{
    Binary out;
    out.reserve(64);
    out.resize(4, 0);
    for (uint8_t b : kOneOffProviderUid) out.push_back(b);
    out.push_back(0);
    out.push_back(0);
    out.push_back(uint8_t(kOneOffFlags & 0xFF));
    out.push_back(uint8_t(kOneOffFlags >> 8));
    Append(out, Utf8ToUtf16Le(displayName, true));
    Append(out, Utf8ToUtf16Le(addressType, true));
    Append(out, Utf8ToUtf16Le(address, true));
    return out;
}

Binary MakeAddressSearchKey(const std::string& addressType, const std::string& address)
{
    const std::string key = AsciiUpper(addressType + ":" + address);
    Binary out(key.begin(), key.end());
    out.push_back(0);
    return out;
}

}  // namespace korvale
