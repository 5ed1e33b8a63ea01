// Messaging layer of a Unicode PST: the store, folders, messages, attachments and the named-property map
// ([MS-PST] 2.4), behind the StoreBackend interface.
#pragma once

#include "store/StoreBackend.h"
#include "store/pst/Ltp.h"
#include "store/pst/MessageForm.h"

#include <map>
#include <unordered_map>
#include <memory>

namespace korvale::pst {

// Fixed NIDs of the folders Outlook creates in every store ([MS-PST] 2.7.3).
constexpr uint32_t kNidIpmSubtree = 0x8022, kNidSearchRoot = 0x8042, kNidDeletedItems = 0x8062,
                   kNidCommonViews = 0x8082, kNidSpamSearchFolder = 0x2223;

class PstMessageStore final : public StoreBackend {
public:
    // A new store at path, protected by the password when one is given.
    static std::unique_ptr<PstMessageStore> Create(const std::string& path, const std::string& displayName,
                                                   const std::optional<std::string>& password = {});
    // An existing store, opened for appending; a protected one needs its password.
    static std::unique_ptr<PstMessageStore> Open(const std::string& path,
                                                 const std::optional<std::string>& password = {});
    ~PstMessageStore() override;

    std::string Name() const override;
    FolderId RootFolder() override;
    std::vector<FolderInfo> Subfolders(FolderId parent) override;
    std::optional<FolderInfo> FindSubfolder(FolderId parent, const std::string& name) override;
    FolderId AddSubfolder(FolderId parent, const std::string& name, const std::string& containerClass) override;
    ItemId AddMessage(FolderId folder, const Message& message) override;
    void DeleteItem(ItemId item) override;
    std::optional<uint16_t> NamedPropId(const NamedProp& prop, bool create) override;
    std::optional<NamedProp> NamedPropFromId(uint16_t id) override;
    void Flush() override;
    void Close() override;
    void SetCommitPolicy(const CommitPolicy& policy) override { m_policy = policy; }
    std::optional<uint64_t> CommittedMessages() const override { return m_messagesAtCommit; }
    // Encodes attachment data ahead (EncodeAttachmentsAhead), completes the message and lays it out (MakeMessageForm).
    std::shared_ptr<const MessagePreparer> Preparer() override;
    // Messages AddMessage wrote from a form made ahead (by a preparer of this store), not laid out itself.
    uint64_t MessagesWrittenAsPrepared() const { return m_messagesAsPrepared; }

    NodeDatabase& Db() { return *m_db; }

private:
    struct FolderState {
        uint32_t nid = 0;
        uint32_t parent = 0;
        RawPropMap pc;
        Table ht, ct, fai;
        bool dirty = false;
        // Child folders by ASCII-upper-cased name, built from ht on the first lookup and kept in step after.
        std::unordered_map<std::string, uint32_t> childByName;
        bool childrenIndexed = false;
    };

    PstMessageStore() = default;
    void CreateNew(const std::string& displayName, const std::optional<std::string>& password);
    void LoadExisting();
    void CheckPassword(const std::optional<std::string>& password) const;
    void MakeFormContext();
    FolderState& LoadFolder(uint32_t nid);
    FolderState& NewFolder(uint32_t nid, uint32_t parent, const std::string& name, const std::string& cls,
                           bool subfolders);
    void WriteFolder(FolderState& f);
    void RefreshParentRow(FolderState& f);
    SubnodeInfo WriteLtp(const LtpImage& image);
    Table TemplateTable(uint32_t nid);
    std::string ChildName(const TableRow& row);
    FolderInfo ChildInfo(const TableRow& row);
    Bytes EntryId(uint32_t nid) const;
    bool CommitDue() const;

    std::string m_path;  // for the context of every error
    std::unique_ptr<NodeDatabase> m_db;
    std::map<uint32_t, FolderState> m_folders;
    std::map<uint32_t, Table> m_templates;
    std::shared_ptr<FormContext> m_context;  // the name-to-id map lives there
    RawPropMap m_storePc;
    uint32_t m_ipmSubtree = kNidIpmSubtree;
    uint64_t m_written = 0;  // bytes of node data written, for PidTagMessageSize
    CommitPolicy m_policy;
    uint64_t m_itemsSinceCommit = 0;
    uint64_t m_messagesAdded = 0;  // messages AddMessage wrote through this object
    uint64_t m_messagesAsPrepared = 0;
    uint64_t m_messagesAtCommit = 0;  // m_messagesAdded when the last commit ended
    uint64_t m_writtenAtCommit = 0;   // m_written when the last commit ended
    std::string m_damage;             // the first damage found in the file; set, nothing more is committed
};

}  // namespace korvale::pst
