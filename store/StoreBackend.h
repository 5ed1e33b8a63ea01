// StoreBackend: the interface a mail store file (PST) implements under the MailStore API.
#pragma once

#include "store/mapi/Message.h"
#include "store/mapi/NamedProp.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvale {

// Identifiers are the backend's own (for a PST: the NID); the API never interprets them.
using FolderId = uint64_t;
using ItemId = uint64_t;

struct FolderInfo {
    FolderId id = 0;
    std::string name;            // PidTagDisplayName
    std::string containerClass;  // PidTagContainerClass ("IPF.Note", ...), may be empty
};

// When a store commits on its own while messages are added, besides Flush and Close. A commit
// is due after `items` messages or `bytes` bytes of message data since the last one (0 turns that
// trigger off; both 0: only Flush and Close commit). A store may wait longer than that so that the
// cost of its commits stays a fixed share of the bytes written, however large the store grows.
struct CommitPolicy {
    uint64_t items = 0;
    uint64_t bytes = 0;
};

// Work a store would do on a message when it adds it, done ahead of that on any thread: it completes the message
// (CompleteMessage) and puts it into the store's own form (Message::storeForm), so adding it takes the store's thread
// less time. A message prepared so is written as it was then; it must not be changed afterwards.
class MessagePreparer {
public:
    virtual ~MessagePreparer() = default;
    virtual void Prepare(Message& message) const = 0;
};

// One open store file. Every method throws StoreError on failure; a failed AddMessage leaves the
// store as it was before the call.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;

    // The store's display name (PidTagDisplayName of the message store object).
    virtual std::string Name() const = 0;
    // The top of the user's folder tree (the IPM subtree, "Top of Outlook data file").
    virtual FolderId RootFolder() = 0;
    virtual std::vector<FolderInfo> Subfolders(FolderId parent) = 0;
    // The child folder with this name, compared without regard to ASCII case (the first of several), or none.
    // Backends with many children per folder answer it without listing them all; this one walks Subfolders.
    virtual std::optional<FolderInfo> FindSubfolder(FolderId parent, const std::string& name);
    // Creates a child folder; the caller has checked that no sibling has the same name.
    virtual FolderId AddSubfolder(FolderId parent, const std::string& name, const std::string& containerClass) = 0;
    // Writes a complete message (with recipients, attachments and embedded messages) into a folder.
    // Named properties of the message are mapped through the store's name-to-id map, which grows as needed.
    virtual ItemId AddMessage(FolderId folder, const Message& message) = 0;
    // Removes a message written by AddMessage (or found in the store) from its folder.
    virtual void DeleteItem(ItemId item) = 0;

    // The store's name-to-id map: the id (0x8000..0xFFFE) of a named property, created when missing
    // and create is set; nullopt when missing and not created.
    virtual std::optional<uint16_t> NamedPropId(const NamedProp& prop, bool create) = 0;
    virtual std::optional<NamedProp> NamedPropFromId(uint16_t id) = 0;

    // Makes everything written so far durable (a valid file on disk). After a failed write the store
    // takes no more changes and its file keeps the last commit.
    virtual void Flush() = 0;
    // Stores without commits of their own ignore the policy.
    virtual void SetCommitPolicy(const CommitPolicy& policy) { (void)policy; }
    // How many of the messages AddMessage wrote through this object its last commit holds (what a
    // write failure or a kill would leave in the file); nullopt for stores that do not tell.
    virtual std::optional<uint64_t> CommittedMessages() const { return std::nullopt; }
    // Flushes and releases the file; no other call is valid afterwards.
    virtual void Close() = 0;
    // What prepares messages for this store on other threads while it is open (it keeps what it needs of the
    // store, so it may outlive it: what it prepares then is simply written the usual way); null for none.
    virtual std::shared_ptr<const MessagePreparer> Preparer() { return nullptr; }
};

// How OpenPstBackend and StoreConnection::OpenPstStore open a PST.
struct PstOpenOptions {
    // The password of a protected PST (UTF-8). Opening a protected PST without one fails with
    // StoreErrorKind::PasswordRequired, with another one with StoreErrorKind::WrongPassword. A new PST
    // created with a password is protected by it.
    std::optional<std::string> password;
    // StoreConnection::OpenPstStore creates a missing file unless this is false (StoreErrorKind::NotFound then).
    bool createIfMissing = true;
};

// Opens a Unicode PST file: create = true makes a new store at path (which must not exist) with the
// given display name; create = false opens an existing one for appending (displayName unused).
// The file is locked against other writers until the store is closed: a PST another program is
// writing gives StoreErrorKind::InUse.
// Defined in store/pst/.
std::unique_ptr<StoreBackend> OpenPstBackend(const std::filesystem::path& path, bool create,
                                             const std::string& displayName, const PstOpenOptions& options = {});

enum class PstFileFormat {
    NotPst,   // not a personal folders file (or not readable at all)
    Ansi,     // an ANSI PST (Outlook 97-2002), which this store does not open
    Unicode,  // a Unicode PST (Outlook 2003 and later)
};

struct PstFileProbe {
    PstFileFormat format = PstFileFormat::NotPst;
    // A Unicode PST whose message store carries a password (PidTagPstPassword); unknown, and false, for others.
    bool passwordSet = false;
    // Empty when the file is a Unicode PST this store can open; otherwise why not (not a PST, an OST, an ANSI
    // file, damage, an unsupported encryption, a read error), for a message to the user.
    std::string problem;
};

// Looks at a file without changing or locking it: what kind of file it is and whether it has a password.
// Never throws for the file's content or a missing file (the problem says so).
PstFileProbe ProbePstFile(const std::filesystem::path& path);

}  // namespace korvale
