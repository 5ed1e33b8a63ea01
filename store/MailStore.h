// The mail store API: connection, stores, folders, items and attachments, with the operations the
// writers call (OpenPstStore, RootFolder, FindSubfolder, AddSubfolder, AddItem, SetProp, NamedPropTag,
// AddRecipient, AddAttachment, ImportFile, Save, SaveAsFile, DeleteItem, CreateMsgFile).
// Every failing operation throws StoreError; the writers catch it per item.
#pragma once

#include "store/StoreBackend.h"
#include "store/StoreError.h"
#include "store/mapi/Message.h"
#include "store/mapi/NameIdMap.h"
#include "store/mapi/PropTags.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace korvale {

// Output formats of SaveAsFile. The values are the ones the writers pass.
enum class SaveAsFormat : int { Rtf = 1, Msg = 3, Html = 5, MsgUnicode = 9, Mime = 1031 };
// Input formats of ImportFile.
enum class ImportFormat : int { Text = 0, Html = 5 };
// PidTagAttachMethod argument of AddAttachment: 1 = the file's bytes, by value.
constexpr int kAttachByValue = 1;
// A PST opened through StoreConnection commits after this many items or bytes of item data, so a
// writer that is killed or loses power keeps what it wrote up to a few seconds before.
constexpr CommitPolicy kDefaultPstCommitPolicy{1000, 64ull << 20};

class MailStore;
class MailFolder;
class MailItem;
class MailAttachment;

namespace detail {
struct Spool;
struct StoreState;
}  // namespace detail

// The stores of a connection; the first opened is the default store.
class MailStoreList {
public:
    std::shared_ptr<MailStore> DefaultStore() const;
    size_t Count() const { return m_stores.size(); }
    // 0-based.
    std::shared_ptr<MailStore> StoreAt(size_t index) const;
    // Same as StoreConnection::OpenPstStore, without making the store the default.
    std::shared_ptr<MailStore> AddPstStore(const std::filesystem::path& path, const std::string& displayName,
                                           const PstOpenOptions& options = {});

private:
    friend class StoreConnection;
    explicit MailStoreList(class StoreConnection* owner) : m_owner(owner) {}
    class StoreConnection* m_owner;
    std::vector<std::shared_ptr<MailStore>> m_stores;
    size_t m_default = 0;
};

// The connection: opens PST stores and creates MSG-backed items. Closing it (or destroying it)
// closes every store it opened.
class StoreConnection {
public:
    StoreConnection();
    ~StoreConnection();
    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;

    // Opens a Unicode PST for appending, or creates it (with the display name, or the file's stem)
    // when missing. The store becomes the default store. A protected PST needs options.password
    // (StoreErrorKind::PasswordRequired / WrongPassword); a PST another program is writing gives
    // StoreErrorKind::InUse. The file stays locked against other writers until the store is closed.
    std::shared_ptr<MailStore> OpenPstStore(const std::filesystem::path& path, const std::string& displayName = {},
                                            const PstOpenOptions& options = {});
    // Adds a store over any backend (tests use an in-memory one); it becomes the default store.
    std::shared_ptr<MailStore> AddStore(std::unique_ptr<StoreBackend> backend);
    MailStoreList& Stores() { return m_stores; }

    // A new item whose Save writes the MSG file at path (messageClass e.g. "IPM.Note").
    std::shared_ptr<MailItem> CreateMsgFile(const std::filesystem::path& path, const std::string& messageClass);

    // Flushes and closes every store.
    void Logoff();

private:
    friend class MailStoreList;
    std::shared_ptr<MailStore> OpenPst(const std::filesystem::path& path, const std::string& displayName,
                                       const PstOpenOptions& options);

    MailStoreList m_stores;
    std::shared_ptr<detail::Spool> m_spool;
};

class MailStore : public std::enable_shared_from_this<MailStore> {
public:
    std::string Name() const;
    // The top of the user's folder tree.
    std::shared_ptr<MailFolder> RootFolder();
    // Commits everything written so far. A PST store also commits on its own as its commit policy says
    // (see StoreBackend.h; OpenPstStore sets kDefaultPstCommitPolicy).
    void Flush();
    void SetCommitPolicy(const CommitPolicy& policy);
    // StoreBackend::CommittedMessages; still known after Close (and after a failed write).
    std::optional<uint64_t> CommittedMessages() const;
    void Close();
    StoreBackend& Backend();
    // StoreBackend::Preparer: what prepares messages for this store on other threads, or null.
    std::shared_ptr<const MessagePreparer> Preparer();

    // Internal: built by StoreConnection.
    MailStore(std::unique_ptr<StoreBackend> backend, std::shared_ptr<detail::Spool> spool);
    ~MailStore();

private:
    friend class MailFolder;
    std::shared_ptr<detail::StoreState> m_state;
};

class MailFolder {
public:
    const std::string& Name() const { return m_name; }
    const std::string& ContainerClass() const { return m_containerClass; }
    FolderId Id() const { return m_id; }

    // The child folder with this name (compared without regard to ASCII case, as Outlook does), or null.
    std::shared_ptr<MailFolder> FindSubfolder(const std::string& name);
    // Creates a child folder; an empty name or one that a sibling already has throws InvalidArgument.
    std::shared_ptr<MailFolder> AddSubfolder(const std::string& name, const std::string& containerClass);
    std::vector<std::shared_ptr<MailFolder>> Subfolders();
    // A new, unsaved item of this folder.
    std::shared_ptr<MailItem> AddItem(const std::string& messageClass);

    // Internal.
    MailFolder(std::shared_ptr<detail::StoreState> store, FolderInfo info);

private:
    std::shared_ptr<detail::StoreState> m_store;
    FolderId m_id;
    std::string m_name;
    std::string m_containerClass;
};

class MailItem : public std::enable_shared_from_this<MailItem> {
public:
    ~MailItem();

    void SetMessageClass(const std::string& messageClass);
    std::string MessageClass() const { return m_message.MessageClass(); }

    // Sets a property by tag. A named id (0x8000 and up, from NamedPropTag) is mapped back to its
    // name. The value must suit the tag's type; the convenience overloads convert:
    //   int32_t -> PT_LONG, PT_SHORT, PT_BOOLEAN, PT_I8, PT_DOUBLE; bool -> PT_BOOLEAN, PT_LONG;
    //   double -> PT_DOUBLE, or PT_SYSTIME from an automation date (days since 1899-12-30);
    //   text -> PT_UNICODE/PT_STRING8 (stored as PT_UNICODE); string list -> PT_MV_UNICODE/PT_MV_STRING8.
    // Text is UTF-8; in a PST, invalid UTF-8 and U+0000 (which MAPI strings cannot hold) are written as U+FFFD.
    void SetProp(PropTag tag, const PropValue& value);
    void SetProp(PropTag tag, int32_t value);
    void SetProp(PropTag tag, bool value);
    void SetProp(PropTag tag, double value);
    void SetProp(PropTag tag, FileTime value);
    void SetProp(PropTag tag, const std::string& value);
    void SetProp(PropTag tag, const char* value) { SetProp(tag, std::string(value)); }
    void SetProp(PropTag tag, const Binary& value);
    void SetProp(PropTag tag, const std::vector<std::string>& value);
    void DeleteProp(PropTag tag);
    const PropValue* GetProp(PropTag tag) const;

    // The id of a named property of this item's store, shifted into a tag without type bits
    // (id << 16); OR the type in before SetProp. guidText is "{xxxxxxxx-xxxx-...}".
    PropTag NamedPropTag(const std::string& guidText, const std::string& name);
    PropTag NamedPropTag(const std::string& guidText, uint32_t lid);

    // Adds a recipient row; an empty address type becomes "SMTP". type: 1 To, 2 Cc, 3 Bcc (0 originator).
    void AddRecipient(const std::string& name, const std::string& address, const std::string& addressType, int type);
    // Adds the file's bytes as an attachment (method 1, by value) with its rendering position and
    // display name. The bytes are taken at once (a copy is kept until the item is saved), so the
    // caller may delete the file right after this call.
    std::shared_ptr<MailAttachment> AddAttachment(const std::filesystem::path& file, int method, int position,
                                                  const std::string& displayName);
    // Attaches a message as an embedded message (attach method 5).
    std::shared_ptr<MailAttachment> AddEmbeddedMessage(const Message& message, const std::string& displayName);
    // Reads a file as the body: Html sets PidTagHtml (and a plain-text body derived from it), Text sets PidTagBody.
    // Trailing NUL bytes are dropped.
    void ImportFile(const std::filesystem::path& path, ImportFormat format);

    // Stores the item: into its folder (replacing the previous save), or into its MSG file.
    void Save();
    // Writes the item as an MSG file (Msg or MsgUnicode); other formats are built by the writers
    // from Model() and throw Unsupported here.
    void SaveAsFile(const std::filesystem::path& path, SaveAsFormat format);
    // Removes the saved item (from its folder, or its MSG file). flag is accepted for compatibility.
    void DeleteItem(int flag = 0);

    // The message model, for writers that set fields through the helpers of store/mapi/ItemFields.h.
    Message& Model() { return m_message; }
    const Message& Model() const { return m_message; }
    std::optional<ItemId> SavedId() const { return m_savedId; }

    // Internal.
    MailItem(std::shared_ptr<detail::StoreState> store, FolderId folder, const std::string& messageClass);
    MailItem(std::shared_ptr<detail::Spool> spool, std::filesystem::path msgPath, const std::string& messageClass);

private:
    friend class MailAttachment;
    NamedProp ResolveNamed(uint16_t id) const;
    void SetOnBag(PropertyBag& bag, PropTag tag, const PropValue& value) const;

    std::shared_ptr<detail::StoreState> m_store;  // null for an MSG-backed item
    std::shared_ptr<detail::Spool> m_spool;
    FolderId m_folder = 0;
    std::filesystem::path m_msgPath;
    NameIdMap m_localNames;  // name-to-id map of an MSG-backed item
    Message m_message;
    std::optional<ItemId> m_savedId;
    std::vector<std::filesystem::path> m_spoolFiles;
};

class MailAttachment {
public:
    void SetProp(PropTag tag, const PropValue& value);
    void SetProp(PropTag tag, int32_t value);
    void SetProp(PropTag tag, bool value);
    void SetProp(PropTag tag, const std::string& value);
    void SetProp(PropTag tag, const char* value) { SetProp(tag, std::string(value)); }
    void SetProp(PropTag tag, const Binary& value);
    // The attachment is part of its item already; Save only checks that it is still there. The item's
    // Save writes it.
    void Save();
    Attachment& Model();

    // Internal.
    MailAttachment(std::shared_ptr<MailItem> item, size_t index) : m_item(std::move(item)), m_index(index) {}

private:
    std::shared_ptr<MailItem> m_item;
    size_t m_index;
};

}  // namespace korvale
