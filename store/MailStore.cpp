// The mail store API over StoreBackend (PST) and the MSG writer.
#include "store/MailStore.h"

#include "base/WorkFolder.h"
#include "store/mapi/CompleteMessage.h"
#include "store/mapi/HtmlText.h"
#include "store/mapi/Utf16.h"
#include "store/msg/MsgWriter.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace korvale {

namespace detail {

// Copies of attachment files kept until their item is gone, in a private scratch folder that
// goes with the last store of the connection.
struct Spool {
    std::mutex lock;
    ScratchFolder folder;
    std::atomic<uint64_t> counter{0};

    std::filesystem::path NewFile()
    {
        std::lock_guard<std::mutex> guard(lock);
        if (folder.Empty()) {
            auto made = ScratchFolder::Create({}, "store-");
            if (!made) throw StoreError(StoreErrorKind::Io, made.Err().Text());
            folder = std::move(*made);
        }
        return folder.Path() / ("a" + std::to_string(counter++));
    }
};

struct StoreState {
    std::unique_ptr<StoreBackend> backend;
    std::shared_ptr<Spool> spool;
    bool closed = false;

    StoreBackend& Get()
    {
        if (closed || !backend) throw StoreError(StoreErrorKind::InvalidArgument, "the store is closed");
        return *backend;
    }
};

}  // namespace detail

namespace {

// Attachment files up to this size are read into memory; larger ones are copied to the spool and
// streamed from there when the item is written.
constexpr uint64_t kInMemoryAttachmentLimit = 1 << 20;

std::string HexTag(PropTag tag)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", unsigned(tag));
    return buf;
}

Binary ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw StoreError(StoreErrorKind::NotFound, "cannot open " + path.string());
    Binary data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw StoreError(StoreErrorKind::Io, "cannot read " + path.string());
    return data;
}

// Converts a convenience argument into a value of the tag's type.
PropValue ConvertLong(PropTag tag, int32_t v)
{
    switch (PropTypeOf(tag)) {
        case PT_LONG: return PropValue::Long(v);
        case PT_SHORT: return PropValue::Short(int16_t(v));
        case PT_BOOLEAN: return PropValue::Bool(v != 0);
        case PT_I8: return PropValue::I8(v);
        case PT_DOUBLE: return PropValue::Double(v);
        default:
            throw StoreError(StoreErrorKind::InvalidArgument, "property " + HexTag(tag) + " does not take an integer");
    }
}

PropValue ConvertBool(PropTag tag, bool v)
{
    if (PropTypeOf(tag) == PT_BOOLEAN) return PropValue::Bool(v);
    if (PropTypeOf(tag) == PT_LONG) return PropValue::Long(v ? 1 : 0);
    throw StoreError(StoreErrorKind::InvalidArgument, "property " + HexTag(tag) + " does not take a boolean");
}

PropValue ConvertString(PropTag tag, const std::string& v)
{
    const uint16_t type = PropTypeOf(tag);
    if (type == PT_UNICODE || type == PT_STRING8) return PropValue::String(v);
    throw StoreError(StoreErrorKind::InvalidArgument, "property " + HexTag(tag) + " does not take text");
}

PropValue ConvertBinary(PropTag tag, const Binary& v)
{
    if (PropTypeOf(tag) == PT_BINARY) return PropValue::Bytes(v);
    throw StoreError(StoreErrorKind::InvalidArgument, "property " + HexTag(tag) + " does not take binary data");
}

}  // namespace

// ---- MailStoreList ----

std::shared_ptr<MailStore> MailStoreList::DefaultStore() const
{
    if (m_stores.empty()) throw StoreError(StoreErrorKind::NotFound, "no store is open");
    return m_stores[m_default];
}

std::shared_ptr<MailStore> MailStoreList::StoreAt(size_t index) const
{
    if (index >= m_stores.size())
        throw StoreError(StoreErrorKind::NotFound, "no store at index " + std::to_string(index));
    return m_stores[index];
}

std::shared_ptr<MailStore> MailStoreList::AddPstStore(const std::filesystem::path& path, const std::string& displayName,
                                                      const PstOpenOptions& options)
{
    return m_owner->OpenPst(path, displayName, options);
}

// ---- StoreConnection ----

StoreConnection::StoreConnection() : m_stores(this), m_spool(std::make_shared<detail::Spool>()) {}

StoreConnection::~StoreConnection()
{
    try {
        Logoff();
    } catch (...) {
        // A destructor cannot report; Logoff is the call that reports close failures.
    }
}

std::shared_ptr<MailStore> StoreConnection::OpenPst(const std::filesystem::path& path, const std::string& displayName,
                                                    const PstOpenOptions& options)
{
    std::error_code ec;
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    if (!exists && !options.createIfMissing)
        throw StoreError(StoreErrorKind::NotFound, path.string() + ": the PST file does not exist");
    const std::u8string stem = path.stem().u8string();  // not string(): that is the ANSI code page on Windows
    const std::string name = displayName.empty() ? std::string(stem.begin(), stem.end()) : displayName;
    // The backend's errors name the file already.
    std::unique_ptr<StoreBackend> backend = OpenPstBackend(path, !exists, name, options);
    backend->SetCommitPolicy(kDefaultPstCommitPolicy);
    auto store = std::make_shared<MailStore>(std::move(backend), m_spool);
    m_stores.m_stores.push_back(store);
    return store;
}

std::shared_ptr<MailStore> StoreConnection::OpenPstStore(const std::filesystem::path& path,
                                                         const std::string& displayName, const PstOpenOptions& options)
{
    auto store = OpenPst(path, displayName, options);
    m_stores.m_default = m_stores.m_stores.size() - 1;
    return store;
}

std::shared_ptr<MailStore> StoreConnection::AddStore(std::unique_ptr<StoreBackend> backend)
{
    auto store = std::make_shared<MailStore>(std::move(backend), m_spool);
    m_stores.m_stores.push_back(store);
    m_stores.m_default = m_stores.m_stores.size() - 1;
    return store;
}

std::shared_ptr<MailItem> StoreConnection::CreateMsgFile(const std::filesystem::path& path,
                                                         const std::string& messageClass)
{
    if (path.empty()) throw StoreError(StoreErrorKind::InvalidArgument, "empty MSG file path");
    return std::make_shared<MailItem>(m_spool, path, messageClass);
}

void StoreConnection::Logoff()
{
    for (auto& store : m_stores.m_stores) store->Close();
}

// ---- MailStore ----

MailStore::MailStore(std::unique_ptr<StoreBackend> backend, std::shared_ptr<detail::Spool> spool)
    : m_state(std::make_shared<detail::StoreState>())
{
    m_state->backend = std::move(backend);
    m_state->spool = std::move(spool);
}

MailStore::~MailStore() = default;

std::string MailStore::Name() const { return m_state->Get().Name(); }

std::shared_ptr<const MessagePreparer> MailStore::Preparer() { return m_state->Get().Preparer(); }

std::shared_ptr<MailFolder> MailStore::RootFolder()
{
    StoreBackend& b = m_state->Get();
    return std::make_shared<MailFolder>(m_state, FolderInfo{b.RootFolder(), {}, {}});
}

void MailStore::Flush() { m_state->Get().Flush(); }

void MailStore::SetCommitPolicy(const CommitPolicy& policy) { m_state->Get().SetCommitPolicy(policy); }

std::optional<uint64_t> MailStore::CommittedMessages() const
{
    return m_state->backend ? m_state->backend->CommittedMessages() : std::nullopt;
}

void MailStore::Close()
{
    if (m_state->closed || !m_state->backend) return;
    m_state->closed = true;
    m_state->backend->Close();
}

StoreBackend& MailStore::Backend() { return m_state->Get(); }

// ---- MailFolder ----

MailFolder::MailFolder(std::shared_ptr<detail::StoreState> store, FolderInfo info)
    : m_store(std::move(store)),
      m_id(info.id),
      m_name(std::move(info.name)),
      m_containerClass(std::move(info.containerClass))
{
}

std::optional<FolderInfo> StoreBackend::FindSubfolder(FolderId parent, const std::string& name)
{
    for (FolderInfo& info : Subfolders(parent)) {
        if (AsciiUpperEquals(info.name, name)) return std::move(info);
    }
    return std::nullopt;
}

std::shared_ptr<MailFolder> MailFolder::FindSubfolder(const std::string& name)
{
    std::optional<FolderInfo> info = m_store->Get().FindSubfolder(m_id, name);
    return info ? std::make_shared<MailFolder>(m_store, std::move(*info)) : nullptr;
}

std::shared_ptr<MailFolder> MailFolder::AddSubfolder(const std::string& name, const std::string& containerClass)
{
    if (name.empty()) throw StoreError(StoreErrorKind::InvalidArgument, "folder name is empty");
    if (FindSubfolder(name))
        throw StoreError(StoreErrorKind::InvalidArgument,
                         "folder \"" + m_name + "\" already has a subfolder \"" + name + "\"");
    const FolderId id = m_store->Get().AddSubfolder(m_id, name, containerClass);
    return std::make_shared<MailFolder>(m_store, FolderInfo{id, name, containerClass});
}

std::vector<std::shared_ptr<MailFolder>> MailFolder::Subfolders()
{
    std::vector<std::shared_ptr<MailFolder>> out;
    for (FolderInfo& info : m_store->Get().Subfolders(m_id))
        out.push_back(std::make_shared<MailFolder>(m_store, std::move(info)));
    return out;
}

std::shared_ptr<MailItem> MailFolder::AddItem(const std::string& messageClass)
{
    m_store->Get();
    return std::make_shared<MailItem>(m_store, m_id, messageClass);
}

// ---- MailItem ----

MailItem::MailItem(std::shared_ptr<detail::StoreState> store, FolderId folder, const std::string& messageClass)
    : m_store(std::move(store)), m_spool(m_store->spool), m_folder(folder)
{
    SetMessageClass(messageClass.empty() ? "IPM.Note" : messageClass);
    // A new item is unsent until the caller says otherwise, as in MAPI.
    m_message.props.Set(kPidTagMessageFlags, PropValue::Long(kMsgFlagUnsent));
}

MailItem::MailItem(std::shared_ptr<detail::Spool> spool, std::filesystem::path msgPath, const std::string& messageClass)
    : m_spool(std::move(spool)), m_msgPath(std::move(msgPath))
{
    SetMessageClass(messageClass.empty() ? "IPM.Note" : messageClass);
    m_message.props.Set(kPidTagMessageFlags, PropValue::Long(kMsgFlagUnsent));
}

MailItem::~MailItem()
{
    for (const auto& file : m_spoolFiles) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
}

void MailItem::SetMessageClass(const std::string& messageClass) { m_message.SetMessageClass(messageClass); }

NamedProp MailItem::ResolveNamed(uint16_t id) const
{
    std::optional<NamedProp> prop = m_store ? m_store->Get().NamedPropFromId(id) : m_localNames.PropOf(id);
    if (!prop) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%04X", unsigned(id));
        throw StoreError(StoreErrorKind::InvalidArgument,
                         std::string("named property id 0x") + buf + " is not in the store's name-to-id map");
    }
    return *prop;
}

void MailItem::SetOnBag(PropertyBag& bag, PropTag tag, const PropValue& value) const
{
    const uint16_t id = PropIdOf(tag);
    if (IsNamedId(id)) {
        if (StoredType(PropTypeOf(tag)) != value.Type())
            throw StoreError(StoreErrorKind::InvalidArgument, "property " + HexTag(tag) + ": value of another type");
        const NamedProp prop = ResolveNamed(id);
        // A well-known property written with another type would be ignored by Outlook.
        if (const auto known = KnownNamedType(prop); known && *known != value.Type())
            throw StoreError(StoreErrorKind::InvalidArgument, "property " + HexTag(tag) + " (" + prop.set.ToString() +
                                                                  "): expected type " + HexTag(*known));
        bag.Set(prop, value);
    } else {
        bag.Set(tag, value);
    }
}

void MailItem::SetProp(PropTag tag, const PropValue& value) { SetOnBag(m_message.props, tag, value); }
void MailItem::SetProp(PropTag tag, int32_t value) { SetProp(tag, ConvertLong(tag, value)); }
void MailItem::SetProp(PropTag tag, bool value) { SetProp(tag, ConvertBool(tag, value)); }

void MailItem::SetProp(PropTag tag, double value)
{
    if (PropTypeOf(tag) == PT_SYSTIME) return SetProp(tag, PropValue::Time(FileTime::FromOleDate(value)));
    if (PropTypeOf(tag) == PT_DOUBLE) return SetProp(tag, PropValue::Double(value));
    throw StoreError(StoreErrorKind::InvalidArgument, "property " + HexTag(tag) + " does not take a number");
}

void MailItem::SetProp(PropTag tag, FileTime value) { SetProp(tag, PropValue::Time(value)); }
void MailItem::SetProp(PropTag tag, const std::string& value) { SetProp(tag, ConvertString(tag, value)); }
void MailItem::SetProp(PropTag tag, const Binary& value) { SetProp(tag, ConvertBinary(tag, value)); }

void MailItem::SetProp(PropTag tag, const std::vector<std::string>& value)
{
    const uint16_t type = PropTypeOf(tag);
    if (type != PT_MV_UNICODE && type != PT_MV_STRING8)
        throw StoreError(StoreErrorKind::InvalidArgument, "property " + HexTag(tag) + " does not take a list of texts");
    SetProp(tag, PropValue::MvString(value));
}

void MailItem::DeleteProp(PropTag tag)
{
    const uint16_t id = PropIdOf(tag);
    if (IsNamedId(id))
        m_message.props.Remove(ResolveNamed(id));
    else
        m_message.props.Remove(id);
}

const PropValue* MailItem::GetProp(PropTag tag) const
{
    const uint16_t id = PropIdOf(tag);
    const PropValue* v = IsNamedId(id) ? m_message.props.Find(ResolveNamed(id)) : m_message.props.Find(id);
    if (v && PropTypeOf(tag) != PT_UNSPECIFIED && v->Type() != StoredType(PropTypeOf(tag))) return nullptr;
    return v;
}

PropTag MailItem::NamedPropTag(const std::string& guidText, const std::string& name)
{
    const auto guid = Guid::Parse(guidText);
    if (!guid) throw StoreError(StoreErrorKind::InvalidArgument, "not a GUID: \"" + guidText + "\"");
    if (name.empty()) throw StoreError(StoreErrorKind::InvalidArgument, "empty named-property name");
    const NamedProp prop = NamedProp::ByName(*guid, name);
    const auto id = m_store ? m_store->Get().NamedPropId(prop, true) : m_localNames.IdOf(prop, true);
    return MakeTag(*id, 0);
}

PropTag MailItem::NamedPropTag(const std::string& guidText, uint32_t lid)
{
    const auto guid = Guid::Parse(guidText);
    if (!guid) throw StoreError(StoreErrorKind::InvalidArgument, "not a GUID: \"" + guidText + "\"");
    const NamedProp prop = NamedProp::ById(*guid, lid);
    const auto id = m_store ? m_store->Get().NamedPropId(prop, true) : m_localNames.IdOf(prop, true);
    return MakeTag(*id, 0);
}

void MailItem::AddRecipient(const std::string& name, const std::string& address, const std::string& addressType,
                            int type)
{
    if (type < 0 || type > 3)
        throw StoreError(StoreErrorKind::InvalidArgument, "recipient type " + std::to_string(type) + " is not 0-3");
    if (name.empty() && address.empty())
        throw StoreError(StoreErrorKind::InvalidArgument, "recipient without name and address");
    m_message.recipients.push_back(
        Recipient::Make(name, address, addressType.empty() ? "SMTP" : addressType, RecipientType(type)));
}

std::shared_ptr<MailAttachment> MailItem::AddAttachment(const std::filesystem::path& file, int method, int position,
                                                        const std::string& displayName)
{
    if (method != kAttachByValue)
        throw StoreError(StoreErrorKind::Unsupported, "attachment method " + std::to_string(method) + " from a file");
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(file, ec);
    if (ec) throw StoreError(StoreErrorKind::NotFound, "attachment file " + file.string() + ": " + ec.message());
    Attachment a;
    if (size <= kInMemoryAttachmentLimit) {
        a.data = ReadWholeFile(file);
    } else {
        // A copy, not a link: the caller deletes or reuses the extracted file right after this call.
        const auto copy = m_spool->NewFile();
        if (!std::filesystem::copy_file(file, copy, ec) || ec)
            throw StoreError(StoreErrorKind::Io, "cannot copy attachment " + file.string() + ": " + ec.message());
        m_spoolFiles.push_back(copy);
        a.dataFile = copy;
    }
    const std::string name = displayName.empty() ? file.filename().string() : displayName;
    a.props.Set(kPidTagAttachMethod, PropValue::Long(int32_t(AttachMethod::ByValue)));
    a.props.Set(kPidTagRenderingPosition, PropValue::Long(position));
    a.props.Set(kPidTagDisplayName, PropValue::String(name));
    a.props.Set(kPidTagAttachLongFilename, PropValue::String(name));
    a.props.Set(kPidTagAttachFilename, PropValue::String(name));
    m_message.attachments.push_back(std::move(a));
    return std::make_shared<MailAttachment>(shared_from_this(), m_message.attachments.size() - 1);
}

std::shared_ptr<MailAttachment> MailItem::AddEmbeddedMessage(const Message& message, const std::string& displayName)
{
    Attachment a;
    a.embedded = std::make_shared<Message>(message);
    a.props.Set(kPidTagAttachMethod, PropValue::Long(int32_t(AttachMethod::EmbeddedMessage)));
    a.props.Set(kPidTagRenderingPosition, PropValue::Long(-1));
    if (!displayName.empty()) a.props.Set(kPidTagDisplayName, PropValue::String(displayName));
    m_message.attachments.push_back(std::move(a));
    return std::make_shared<MailAttachment>(shared_from_this(), m_message.attachments.size() - 1);
}

void MailItem::ImportFile(const std::filesystem::path& path, ImportFormat format)
{
    Binary data = ReadWholeFile(path);
    while (!data.empty() && data.back() == 0) data.pop_back();
    if (format == ImportFormat::Html) {
        const std::string text(data.begin(), data.end());
        m_message.props.Set(kPidTagHtml, PropValue::Bytes(std::move(data)));
        m_message.props.Set(kPidTagInternetCodepage, PropValue::Long(65001));
        m_message.props.Set(kPidTagNativeBody, PropValue::Long(3));
        m_message.props.Set(kPidTagBody, PropValue::String(HtmlToText(text)));
    } else if (format == ImportFormat::Text) {
        m_message.props.Set(kPidTagBody, PropValue::String(std::string(data.begin(), data.end())));
    } else {
        throw StoreError(StoreErrorKind::Unsupported, "import format " + std::to_string(int(format)));
    }
}

void MailItem::Save()
{
    if (!m_store) {
        CompleteMessage(m_message, FileTime::Now());
        WriteMsgFile(m_message, m_msgPath);
        return;
    }
    // A message put into a store's form was completed before (MessagePreparer::Prepare).
    if (!m_message.storeForm) CompleteMessage(m_message, FileTime::Now());
    StoreBackend& backend = m_store->Get();
    const ItemId id = backend.AddMessage(m_folder, m_message);
    // The new copy is in place before the old one goes, so a failure leaves one of them.
    if (m_savedId) backend.DeleteItem(*m_savedId);
    m_savedId = id;
}

void MailItem::SaveAsFile(const std::filesystem::path& path, SaveAsFormat format)
{
    if (format != SaveAsFormat::Msg && format != SaveAsFormat::MsgUnicode)
        throw StoreError(StoreErrorKind::Unsupported,
                         "SaveAsFile format " + std::to_string(int(format)) + ": only MSG is written by the store");
    CompleteMessage(m_message, FileTime::Now());
    WriteMsgFile(m_message, path);
}

void MailItem::DeleteItem(int)
{
    if (m_store) {
        if (m_savedId) {
            m_store->Get().DeleteItem(*m_savedId);
            m_savedId.reset();
        }
        return;
    }
    std::error_code ec;
    std::filesystem::remove(m_msgPath, ec);
    if (ec) throw StoreError(StoreErrorKind::Io, "cannot delete " + m_msgPath.string() + ": " + ec.message());
}

// ---- MailAttachment ----

Attachment& MailAttachment::Model()
{
    if (m_index >= m_item->m_message.attachments.size())
        throw StoreError(StoreErrorKind::NotFound, "attachment " + std::to_string(m_index) + " is gone");
    return m_item->m_message.attachments[m_index];
}

void MailAttachment::SetProp(PropTag tag, const PropValue& value) { m_item->SetOnBag(Model().props, tag, value); }
void MailAttachment::SetProp(PropTag tag, int32_t value) { SetProp(tag, ConvertLong(tag, value)); }
void MailAttachment::SetProp(PropTag tag, bool value) { SetProp(tag, ConvertBool(tag, value)); }
void MailAttachment::SetProp(PropTag tag, const std::string& value) { SetProp(tag, ConvertString(tag, value)); }
void MailAttachment::SetProp(PropTag tag, const Binary& value) { SetProp(tag, ConvertBinary(tag, value)); }
void MailAttachment::Save() { Model(); }

}  // namespace korvale
