// Message model: properties, recipients and attachments of one item, as the store writers serialise it.
#pragma once

#include "store/mapi/PropertyBag.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvale {

// PidTagRecipientType values ([MS-OXOMSG] 2.2.3.1).
enum class RecipientType : int32_t { Originator = 0, To = 1, Cc = 2, Bcc = 3 };

struct Recipient {
    PropertyBag props;  // PidTagDisplayName, PidTagEmailAddress, PidTagAddressType, PidTagRecipientType, ...

    // Fills the properties Outlook writes for an SMTP one-off recipient: type, names, address type,
    // address, one-off EntryID, search key, object type, display type, row order.
    static Recipient Make(const std::string& name, const std::string& address, const std::string& addressType,
                          RecipientType type);
};

// PidTagAttachMethod values ([MS-OXCMSG] 2.2.2.9).
enum class AttachMethod : int32_t { None = 0, ByValue = 1, EmbeddedMessage = 5, Storage = 6 };

struct Message;

// An attachment's by-value data put ahead of time into the form one store keeps on disk (the PST
// store's EncodeAttachmentsAhead): that store writes it as it is, anything else reads the original
// bytes back through Decode.
class EncodedData {
public:
    virtual ~EncodedData() = default;
    virtual uint64_t Size() const = 0;
    // Calls sink with successive chunks of the original data.
    virtual void Decode(const std::function<void(const uint8_t*, size_t)>& sink) const = 0;
};

// One attachment. By-value data lives either in memory (data, or encoded ahead for a store) or in
// a file (dataFile) that the writers stream in chunks, so large attachments are never held in
// memory. An embedded message is a complete Message.
struct Attachment {
    PropertyBag props;  // PidTagAttachMethod, PidTagAttachFilename, PidTagAttachLongFilename, ...
    Binary data;
    std::filesystem::path dataFile;
    std::shared_ptr<const EncodedData> encoded;  // the data in a store's form, set instead of data
    std::shared_ptr<Message> embedded;

    AttachMethod Method() const;
    // Whether the by-value data is `data` itself (neither in a file nor encoded ahead): only then may a writer take
    // the bytes from there rather than through ReadData.
    bool DataInMemory() const { return dataFile.empty() && !encoded; }
    // Size of the by-value data (the file's size when dataFile is set). Throws StoreError(Io) when
    // the file cannot be read.
    uint64_t DataSize() const;
    // Calls sink with successive chunks of the by-value data; throws StoreError(Io) when the file
    // cannot be read or is shorter than DataSize() said.
    void ReadData(const std::function<void(const uint8_t*, size_t)>& sink) const;
};

// A message put ahead of time into the form one store writes (the PST store's MakeMessageForm): that store writes it
// as it is, anything else goes by the message itself. It is made from the message as it stands, completed
// (CompleteMessage); whoever changes the message afterwards drops it.
class StoreForm {
public:
    virtual ~StoreForm() = default;
};

struct Message {
    PropertyBag props;  // PidTagMessageClass lives here too
    std::vector<Recipient> recipients;
    std::vector<Attachment> attachments;
    std::shared_ptr<StoreForm> storeForm;

    std::string MessageClass() const;
    void SetMessageClass(const std::string& messageClass);
};

}  // namespace korvale
