// Feeds the item documents of one folder's list to an item sink: reads each from the archive,
// parses it, and logs the documents that cannot be read or parsed.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "archive/EntryStream.h"
#include "archive/OlmArchiveReader.h"
#include "base/Error.h"
#include "items/ItemParser.h"
#include "log/core/LogReport.h"
#include "writers/ItemMessages.h"

namespace korvale {

// What a sink made of one item before writing it: the attachments read out of the archive, the
// message built from them, and the log rows of that work, kept until the sink writes the item.
// Scratch files still listed when it goes are removed, however the item ended (written, failed,
// passed over because the job stopped).
struct PreparedItem {
    PreparedItem() = default;
    PreparedItem(PreparedItem&&) noexcept = default;
    PreparedItem& operator=(PreparedItem&& other) noexcept;
    PreparedItem(const PreparedItem&) = delete;
    PreparedItem& operator=(const PreparedItem&) = delete;
    ~PreparedItem() { RemoveScratchFiles(); }

    // Removes the scratch files of `attachments` now.
    void RemoveScratchFiles();

    // Set before preparing, when the writer has prepared items waiting: work it would otherwise do
    // itself (a mail file's bytes) is better done here. Never set when items are read in turn.
    bool writerBusy = false;
    bool filtered = false;  // a save filter leaves it out; nothing else was prepared
    std::vector<ItemAttachmentData> attachments;
    std::optional<Message> message;
    std::optional<Error> failure;          // why the message could not be built
    std::optional<std::string> fileBytes;  // the target's form of the message, made ahead
    std::vector<LogHeader> rows;           // rows to add to the log when the item is written
    std::uint64_t attachmentsMissing = 0;  // attachments the archive lacks
    std::uint64_t bytesInMemory = 0;       // attachment bytes held in memory (counted against the read-ahead)
};

// What FeedFolderItems hands the items of a folder to.
class FeedSink {
public:
    virtual ~FeedSink() = default;
    // Asked once per document before it is parsed; false passes it over.
    virtual bool WantsKind(OlmItemKind kind) = 0;
    // The work on an item that may run ahead of writing it, with `reader` to read its attachments
    // through. It must touch nothing WriteItem touches.
    virtual void PrepareItem(OlmItemRecord& /*record*/, PreparedItem& /*prepared*/, EntryReader* /*reader*/) {}
    // Writes one prepared item.
    virtual void WriteItem(OlmItemRecord& record, PreparedItem& prepared) = 0;
};

// Reads, parses and prepares the documents of a list of folders (the folders a pass writes, in order) on a thread
// of its own, a few documents (and a few megabytes) ahead of the loop that feeds the folders one after the other
// with FeedFolderItems, going on into the next folder while the loop finishes the last. sink.WantsKind and
// sink.PrepareItem are called on that thread with `reader` (a reader over a source of its own). The loop may pass a
// folder over or leave it part way: its documents are let go of. Items prepared but never written (the job
// stopped) are let go of when it goes.
class FolderReadAhead {
public:
    FolderReadAhead(std::vector<const FolderItemList*> folders, EntryReader& reader, FeedSink& sink,
                    const std::atomic<bool>& stop);
    ~FolderReadAhead();
    FolderReadAhead(const FolderReadAhead&) = delete;
    FolderReadAhead& operator=(const FolderReadAhead&) = delete;

    class Reader;
    // The reader of these items and the folder's place in its list; null when the list does not hold them after
    // the folders asked for before (they are then read in turn).
    Reader* ReaderFor(const FolderItemList& items, std::size_t& folder);

private:
    std::unique_ptr<Reader> m_reader;
    std::size_t m_next = 0;  // the first folder of the list not asked for yet
};

// Hands every document of `items` to ConvertItemDocument, and each of its items to `sink`
// (PrepareItem, then WriteItem), in order, until `stop` is set or `abort` (when given) says so after
// a document. A document that cannot be read or parsed adds one to `failed` and an "Item" row
// marked "Failed" to the log.
// With `aheadReader` (a reader over a source of its own, not `reader`'s), the documents are read,
// parsed and their items prepared on a thread of their own a few documents (and a few megabytes)
// ahead, while the sink writes the ones before them: sink.WantsKind and sink.PrepareItem are then
// called on that thread with `aheadReader`, everything else (WriteItem, the log, `abort`) on the
// caller's. Items prepared but never written (the job stopped) are let go of.
void FeedFolderItems(const FolderItemList& items, EntryReader* reader, FeedSink& sink, LogReport& log,
                     const std::atomic<bool>& stop, std::uint64_t& failed, const std::function<bool()>& abort = {},
                     EntryReader* aheadReader = nullptr);
// The same with the documents read ahead by `ahead` (when it holds the folder; in turn otherwise, or when null).
void FeedFolderItems(const FolderItemList& items, EntryReader* reader, FeedSink& sink, LogReport& log,
                     const std::atomic<bool>& stop, std::uint64_t& failed, const std::function<bool()>& abort,
                     FolderReadAhead* ahead);

// Copies the attachments of `record` out of the archive into `scratch`, each under a name of
// its own ("<prefix><n>", n counted by `counter`), so two attachments with one name keep their
// own bytes. An attachment whose entry the archive lacks (or that cannot be written) adds one
// to `missing` and an "Attachment" row marked "Failed" to the log; the item is kept without it.
// Up to `inMemory` bytes of the item's attachments (16 MiB at most each) are read into memory
// instead of a scratch file, for writers that take the bytes as they are.
std::vector<ItemAttachmentData> ExtractItemAttachments(MainFrameState& state, EntryReader* reader,
                                                       const OlmItemRecord& record,
                                                       const std::filesystem::path& scratch, std::string_view prefix,
                                                       std::uint64_t& counter, LogReport& log, std::uint64_t& missing,
                                                       std::uint64_t inMemory = 0);

}  // namespace korvale
