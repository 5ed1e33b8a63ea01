// A message laid out as the nodes a PST stores it in, before anything of it is written: its property contexts,
// recipient and attachment tables and attachments ([MS-PST] 2.4.5, 2.4.6), every heap block and value already in the
// file's encoding and checksummed. A thread that prepares messages ahead of the store makes the form, so the store's
// own thread only gives the blocks their BIDs and places them.
#pragma once

#include "store/mapi/Message.h"
#include "store/pst/EncodeAhead.h"
#include "store/pst/Ltp.h"
#include "store/pst/NameToIdMap.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvale::pst {

// ---- raw values as a PC holds them ([MS-PST] 2.3.3.3) ----
RawProp RawI4(int32_t v);
RawProp RawBool(bool v);
// Readers take a PST string up to its first U+0000, so a NUL inside a value (which MAPI strings cannot hold) is
// written as U+FFFD, as is invalid UTF-8.
Bytes PstString(const std::string& s);
void AppendPstString(Bytes& b, const std::string& s);
RawProp RawStr(const std::string& s);
RawProp RawBin(Bytes b);
int32_t RawI4Of(const RawPropMap& pc, uint16_t id);  // 0 when missing or short
// Adds to a PT_LONG property (counted from 0 when missing or short), in place when it is one already.
void AddToI4(RawPropMap& pc, uint16_t id, int32_t add);
// Random bytes from a generator of the calling thread's own.
Bytes RandomBytes(size_t n);
Bytes FileTimeNow();

// What messages are laid out against, shared by a store and the threads that prepare messages for it: the store's
// name-to-id map (under a lock of its own, as both sides add to it), the file's encoding, the templates of its
// recipient, attachment and contents tables, and the store's dwUnique as of its last commit (the row version of the
// table rows a form holds). A store makes one when it opens and keeps it until it closes; a form made against
// another context is laid out again by the store.
class FormContext {
public:
    // A table template as the file holds it, or why it cannot be read (reported when a message needs it).
    struct Template {
        std::optional<Table> table;
        std::string error;
    };
    FormContext(uint8_t cryptMethod, Template recipients, Template attachments,
                const std::vector<ColumnDesc>& contentsColumns);
    FormContext(const FormContext&) = delete;
    FormContext& operator=(const FormContext&) = delete;

    uint8_t CryptMethod() const { return m_crypt; }
    const Table& RecipientTemplate() const;
    const Table& AttachmentTemplate() const;
    // The columns of a contents table made from the file's template.
    const std::vector<ColumnDesc>& ContentsColumns() const { return m_contentsColumns; }

    // The id of a named property, added to the map when missing.
    uint16_t NamedId(const NamedProp& prop);
    // Runs f(NameToIdMap&) with the map locked.
    template <class F>
    auto WithNames(F&& f)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return f(m_names);
    }

    uint32_t Unique() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_unique;
    }
    void SetUnique(uint32_t unique)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_unique = unique;
    }

private:
    const uint8_t m_crypt;
    const Template m_recipients, m_attachments;
    std::vector<ColumnDesc> m_contentsColumns;
    mutable std::mutex m_mutex;
    NameToIdMap m_names;
    uint32_t m_unique = 0;
};

// The bytes of one data tree as its blocks hold them: in the file's encoding, with the CRC of each block of
// kMaxBlockData bytes (the last one shorter) as its trailer carries it.
class EncodedTree {
public:
    EncodedTree() = default;
    // Encodes the bytes for a file of this crypt method and checksums them.
    EncodedTree(Bytes&& plain, uint8_t cryptMethod);
    // Attachment data encoded ahead (EncodeAttachmentsAhead), for a permutatively encoded file.
    explicit EncodedTree(std::shared_ptr<const PermutedData> permuted) : m_shared(std::move(permuted)) {}
    const uint8_t* Data() const { return m_shared ? m_shared->Bytes().data() : m_bytes.data(); }
    size_t Size() const { return m_shared ? m_shared->Bytes().size() : m_bytes.size(); }
    const std::vector<uint32_t>& Crcs() const { return m_shared ? m_shared->BlockCrcs() : m_crcs; }
    // Puts other plain bytes at an offset of bytes this tree owns, encoded, and checksums their block again.
    void Patch(size_t offset, const uint8_t* plain, size_t n, uint8_t cryptMethod);

private:
    Bytes m_bytes;
    std::vector<uint32_t> m_crcs;
    std::shared_ptr<const PermutedData> m_shared;
};

struct SubnodeForm;

// One node laid out: its data tree and its subnodes.
struct NodeForm {
    EncodedTree data;
    // By-value data streamed from its file when the node is written; only in forms written while the message lives.
    const Attachment* streamed = nullptr;
    // By NID, ascending. A struct of its own, not a pair: pair<uint32_t, NodeForm> asks whether NodeForm is
    // default-constructible while NodeForm's own default constructor is being made, which clang refuses.
    std::vector<SubnodeForm> subnodes;
    std::vector<size_t> rowVersions;  // offsets of a table's row versions in `data`
};

struct SubnodeForm {
    uint32_t nid = 0;
    NodeForm node;
};

// A whole message laid out.
class MessageForm final : public StoreForm {
public:
    NodeForm node;
    uint64_t size = 0;     // PidTagMessageSize as written
    uint64_t written = 0;  // bytes of heap blocks and attachment data the message writes (what commits are paced by)
    int32_t flags = 0;     // PidTagMessageFlags
    // The row version its tables' rows carry (the store's dwUnique when it was laid out); the store gives them its
    // own when that changed since.
    uint32_t rowVersion = 0;
    // The message's row for a contents table of the columns it was laid out for; the row id and row version are set
    // when it is added. Taken out by the store that adds the message (rowTaken then).
    TableRow contentsRow;
    bool rowTaken = false;
    std::vector<uint32_t> rowColumns;      // the tags of those columns
    std::shared_ptr<FormContext> context;  // what it was laid out against
};

struct FormOptions {
    // Gives an embedded message its NID; without it a message with an embedded message gets no form.
    std::function<uint32_t()> allocateNid;
    // Whether by-value data in files may be streamed when the form is written (a form written at once); without it
    // a message with such data gets no form.
    bool streamFiles = false;
};

// Lays a message out against a context, with the contents row for these columns. Null when the options leave it to
// the store (see FormOptions). Throws StoreError for a message no PST can hold (a property type it cannot write, too
// many recipient properties).
std::unique_ptr<MessageForm> MakeMessageForm(const Message& message, const std::shared_ptr<FormContext>& context,
                                             const std::vector<ColumnDesc>& contentsColumns,
                                             const FormOptions& options = {});

// Writes a node laid out: its subnodes, its data tree and its subnode tree; the blocks are placed as they are, with
// the row versions of its tables set to `rowVersion` when they were laid out with another one (`laidOutWith`).
SubnodeInfo WriteNodeForm(NodeDatabase& db, NodeForm& node, uint32_t laidOutWith, uint32_t rowVersion);

// A table row of a child's properties for the table's columns, byte for byte ([MS-PST] 2.4.4.3); the row version is
// set to `unique` when given, left out otherwise.
TableRow RowOfProps(const std::vector<ColumnDesc>& columns, uint32_t rowId, const RawPropMap& pc,
                    std::optional<uint32_t> unique);

}  // namespace korvale::pst
