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

// A string of the entry: UTF-16LE with its terminating zero, written straight into the entry.
void AppendTerminated(Binary& out, std::string_view text)
{
    AppendUtf8AsUtf16Le(out, text);
    out.push_back(0);
    out.push_back(0);
}

}  // namespace

Binary MakeOneOffEntryId(const std::string& displayName, const std::string& addressType, const std::string& address)
{
    Binary out;
    out.reserve(24 + 2 * (displayName.size() + addressType.size() + address.size() + 3));
    out.resize(4, 0);
    for (uint8_t b : kOneOffProviderUid) out.push_back(b);
    out.push_back(0);
    out.push_back(0);
    out.push_back(uint8_t(kOneOffFlags & 0xFF));
    out.push_back(uint8_t(kOneOffFlags >> 8));
    AppendTerminated(out, displayName);
    AppendTerminated(out, addressType);
    AppendTerminated(out, address);
    return out;
}

Binary MakeAddressSearchKey(const std::string& addressType, const std::string& address)
{
    Binary out;
    out.reserve(addressType.size() + address.size() + 2);
    auto upper = [&out](std::string_view text) {
        for (char c : text) out.push_back(uint8_t(AsciiUpperChar(c)));
    };
    upper(addressType);
    out.push_back(':');
    upper(address);
    out.push_back(0);
    return out;
}

}  // namespace korvale
