// Message model helpers: recipients as Outlook writes them, attachment data access, message class.
#include "store/mapi/Message.h"

#include "store/StoreError.h"
#include "store/mapi/EntryId.h"
#include "store/mapi/PropTags.h"
#include "store/mapi/Utf16.h"

#include <algorithm>
#include <fstream>
#include <memory>

namespace korvale {

// Builds the property set of a recipient, finds where an attachment's bytes live, and gets or sets
// the message class. Make fills a fresh property bag in one pass. DataSize and ReadData look for
// the bytes in the same order: the encoded form first, then the file, then the in-memory data.
// ReadData therefore streams a file against the size that DataSize reports.
NamedProp KeywordsProp() { return NamedProp::ByName(kPsPublicStrings, "Keywords"); }

Recipient Recipient::Make(const std::string& name, const std::string& address, const std::string& addressType,
                          RecipientType type)
{
    Recipient r;
    const std::string displayName = name.empty() ? address : name;
    // Set throws InvalidArgument when a value's type differs from its tag's, so each factory here
    // has to match its tag.
    r.props.Set(kPidTagRecipientType, PropValue::Long(int32_t(type)));
    r.props.Set(kPidTagDisplayName, PropValue::String(displayName));
    r.props.Set(kPidTagRecipientDisplayName, PropValue::String(displayName));
    r.props.Set(kPidTagTransmittableDisplayName, PropValue::String(displayName));
    r.props.Set(kPidTagAddressType, PropValue::String(addressType));
    r.props.Set(kPidTagEmailAddress, PropValue::String(address));
    if (AsciiUpperEquals(addressType, "SMTP")) r.props.Set(kPidTagSmtpAddress, PropValue::String(address));
    const Binary entryId = MakeOneOffEntryId(displayName, addressType, address);
    r.props.Set(kPidTagEntryId, PropValue::Bytes(entryId));
    r.props.Set(kPidTagRecipientEntryId, PropValue::Bytes(entryId));
    // The search key takes no display name, so two recipients that differ only in name get the
    // same key inputs.
    r.props.Set(kPidTagSearchKey, PropValue::Bytes(MakeAddressSearchKey(addressType, address)));
    r.props.Set(kPidTagObjectType, PropValue::Long(kMapiMailUser));
    r.props.Set(kPidTagDisplayType, PropValue::Long(0));
    r.props.Set(kPidTagResponsibility, PropValue::Bool(false));
    r.props.Set(kPidTagSendRichInfo, PropValue::Bool(false));
    r.props.Set(kPidTagRecipientFlags, PropValue::Long(1));
    return r;
}

AttachMethod Attachment::Method() const
{
    // A stored method wins over the guess below and is cast unchecked, so a number without an
    // enumerator can come back.
    if (const auto m = props.GetLong(kPidTagAttachMethod)) return AttachMethod(*m);
    return embedded ? AttachMethod::EmbeddedMessage : AttachMethod::ByValue;
}

uint64_t Attachment::DataSize() const
{
    if (encoded) return encoded->Size();
    if (dataFile.empty()) return data.size();
    // With the error code, a failing size query surfaces as StoreError(Io) instead of a filesystem
    // exception.
    std::error_code ec;
    const auto size = std::filesystem::file_size(dataFile, ec);
    if (ec) throw StoreError(StoreErrorKind::Io, "attachment file " + dataFile.string() + ": " + ec.message());
    return size;
}

// Chunks from a file share one buffer, so sink must use or copy the bytes before it returns. Empty
// in-memory data or an empty file gives no call.
void Attachment::ReadData(const std::function<void(const uint8_t*, size_t)>& sink) const
{
    if (encoded) {
        encoded->Decode(sink);
        return;
    }
    if (dataFile.empty()) {
        if (!data.empty()) sink(data.data(), data.size());
        return;
    }
    const uint64_t expected = DataSize();
    std::ifstream in(dataFile, std::ios::binary);
    if (!in) throw StoreError(StoreErrorKind::Io, "attachment file " + dataFile.string() + ": cannot open");
    // Sized to the data (at most 1 MiB) and left uninitialised: every byte handed on is read first.
    const size_t bufSize = size_t(std::min<uint64_t>(expected, 1 << 20));
    std::unique_ptr<uint8_t[]> buf(new uint8_t[std::max<size_t>(bufSize, 1)]);
    uint64_t total = 0;
    // A 2.5 MiB file arrives as chunks of 1, 1 and 0.5 MiB. Bytes appended after the size was
    // taken are not read.
    while (total < expected) {
        const auto want = static_cast<std::streamsize>(std::min<uint64_t>(bufSize, expected - total));
        in.read(reinterpret_cast<char*>(buf.get()), want);
        const auto got = in.gcount();
        // A short read still passes on what it got; the next one yields nothing and throws, by
        // which time sink may already hold part of the data.
        if (got <= 0)
            throw StoreError(StoreErrorKind::Io, "attachment file " + dataFile.string() + ": ended at byte " +
                                                     std::to_string(total) + " of " + std::to_string(expected));
        sink(buf.get(), size_t(got));
        total += uint64_t(got);
    }
}

std::string Message::MessageClass() const { return props.GetString(kPidTagMessageClass).value_or("IPM.Note"); }

// Leaves storeForm untouched, so a caller holding a prepared form has to drop it.
void Message::SetMessageClass(const std::string& messageClass)
{
    props.Set(kPidTagMessageClass, PropValue::String(messageClass));
}

}  // namespace korvale
