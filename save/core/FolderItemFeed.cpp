// Feeds the item documents of one folder's list to an item sink.
#include "save/core/FolderItemFeed.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "archive/EntryExtractor.h"

namespace korvale {
namespace {

// Prepares and writes items as the parser hands them over, and notes whether the document held
// an item at all.
class CountingSink final : public ItemSink {
public:
    CountingSink(FeedSink& sink, const std::string& folderKey, EntryReader* reader)
        : m_sink(sink), m_folderKey(folderKey), m_reader(reader)
    {
    }
    bool WantsKind(OlmItemKind kind) override
    {
        m_bRecognised = true;
        m_bWanted = m_sink.WantsKind(kind);
        return m_bWanted;
    }
    void WriteItem(OlmItemRecord& record) override
    {
        record.folderKey = m_folderKey;
        PreparedItem prepared;
        m_sink.PrepareItem(record, prepared, m_reader);
        Write(record, prepared);
    }
    // An item prepared ahead.
    void Write(OlmItemRecord& record, PreparedItem& prepared)
    {
        ++m_nItems;
        m_sink.WriteItem(record, prepared);
    }
    bool m_bRecognised = false;
    bool m_bWanted = false;
    std::uint64_t m_nItems = 0;

private:
    FeedSink& m_sink;
    const std::string& m_folderKey;
    EntryReader* m_reader;
};

struct PreparedRecord {
    OlmItemRecord record;
    PreparedItem prepared;
};

// What became of one document read, parsed and prepared ahead of the loop.
struct ParsedDocument {
    std::size_t folder = 0;  // the folder's place in the read-ahead's list
    bool skipped = false;    // not read: the job was stopped
    bool read = false;
    std::string error;  // why the document could not be read
    bool recognised = false;
    bool wanted = false;
    std::vector<PreparedRecord> records;
    std::exception_ptr failure;  // the parser's exception, after the records it handed over
    std::uint64_t bytes = 0;     // the document's size and the attachment bytes its items hold
};

// Keeps a document's items, prepared, for the loop; the loop's sink says which kinds it wants.
class CollectingSink final : public ItemSink {
public:
    CollectingSink(FeedSink& sink, ParsedDocument& document, const std::string& folderKey, EntryReader& reader,
                   const std::atomic<bool>& writerBehind)
        : m_sink(sink), m_document(document), m_folderKey(folderKey), m_reader(reader), m_writerBehind(writerBehind)
    {
    }
    bool WantsKind(OlmItemKind kind) override
    {
        m_document.recognised = true;
        m_document.wanted = m_sink.WantsKind(kind);
        return m_document.wanted;
    }
    void WriteItem(OlmItemRecord& record) override
    {
        record.folderKey = m_folderKey;
        PreparedRecord& item = m_document.records.emplace_back(PreparedRecord{std::move(record), {}});
        item.prepared.writerBusy = m_writerBehind;
        m_sink.PrepareItem(item.record, item.prepared, &m_reader);
        m_document.bytes += item.prepared.bytesInMemory;
    }

private:
    FeedSink& m_sink;
    ParsedDocument& m_document;
    const std::string& m_folderKey;
    EntryReader& m_reader;
    const std::atomic<bool>& m_writerBehind;
};

}  // namespace

// Reads, parses and prepares the documents of its folders, in order, on a thread of its own, a few documents (and
// at most kMaxQueuedBytes of them with their attachments, unless only one) ahead of the loop that takes them, and
// goes on into the next folder while the loop finishes and commits the last. The two sides hand documents over in
// batches: a full queue lets the reader sleep until the loop has taken half of it, and an empty one lets the loop
// sleep until a few are ready, so neither wakes the other once per document. Documents the loop is done with come
// back to this thread to be freed, where their memory was allocated; the documents of a folder the loop passed
// over (or left part way) are let go of when it asks for a later folder's.
class FolderReadAhead::Reader {
public:
    Reader(std::vector<const FolderItemList*> folders, EntryReader& reader, FeedSink& sink,
           const std::atomic<bool>& stop)
        : m_folders(std::move(folders)), m_reader(reader), m_sink(sink), m_stop(stop), m_thread([this] { Run(); })
    {
    }
    ~Reader()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_cancelled = true;
        }
        m_roomFree.notify_all();
        m_thread.join();
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // The place of a folder's list in the reader's, from `from` on; npos when it is not there.
    std::size_t Find(const FolderItemList& items, std::size_t from) const
    {
        for (std::size_t i = from; i < m_folders.size(); ++i)
            if (m_folders[i] == &items) return i;
        return npos;
    }
    static constexpr std::size_t npos = std::size_t(-1);

    // The next document of the folder, in the order of its list.
    ParsedDocument Next(std::size_t folder)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (m_queue.empty()) {
                m_bLoopWaiting = true;
                m_ready.wait(lock, [this] { return !m_queue.empty(); });
                m_bLoopWaiting = false;
            }
            ParsedDocument document = std::move(m_queue.front());
            m_queue.pop_front();
            m_queuedBytes -= document.bytes;
            NoteFill();
            const bool wake = m_bReaderWaiting && HasRoomForBatch();
            if (wake) m_bReaderWaiting = false;
            if (document.folder >= folder) {
                lock.unlock();
                if (wake) m_roomFree.notify_one();
                return document;
            }
            // A document of a folder the loop is done with.
            if (!document.records.empty()) m_spent.push_back(std::move(document));
            if (wake) {
                lock.unlock();
                m_roomFree.notify_one();
                lock.lock();
            }
        }
    }

    // A document the loop has written (or passed over): freed on the reader's thread.
    void GiveBack(ParsedDocument&& document)
    {
        if (document.records.empty()) return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_spent.push_back(std::move(document));
    }

private:
    // The queue is deep enough to keep this side reading while the loop waits for the disk (a commit's syncs, a full
    // write buffer): with 16 documents, this side stood still for a quarter of a PST conversion, and the loop then
    // waited for it in turn.
    static constexpr std::size_t kMaxQueued = 256;
    static constexpr std::size_t kKeptDocumentBytes = std::size_t(1) << 20;
    // Bytes bound memory where documents carry large attachments; a deep queue of small documents stays far below.
    static constexpr std::uint64_t kMaxQueuedBytes = std::uint64_t(32) << 20;
    // Documents ready before a waiting loop is woken (fewer when the list ends or the queue is full).
    static constexpr std::size_t kWakeBatch = 8;
    // With this many documents waiting, or half the bytes, the loop is the slower side, and this side lays items out
    // for it. (With too few, this side did the work the loop was waiting for.)
    static constexpr std::size_t kPrepareAheadFrom = 32;

    // Under the lock, after the queue changed.
    void NoteFill() { m_bWriterBehind = m_queue.size() >= kPrepareAheadFrom || m_queuedBytes >= kMaxQueuedBytes / 2; }

    bool HasRoom() const { return m_queue.empty() || (m_queue.size() < kMaxQueued && m_queuedBytes < kMaxQueuedBytes); }
    // Room for half a queue: what a reader that found the queue full waits for.
    bool HasRoomForBatch() const
    {
        return m_queue.empty() || (m_queue.size() <= kMaxQueued / 2 && m_queuedBytes <= kMaxQueuedBytes / 2);
    }

    void Run()
    {
        std::vector<ParsedDocument> spent;
        std::string bytes;  // one document at a time
        ItemParseScratch parse;
        std::size_t left = 0;
        for (const FolderItemList* items : m_folders) left += items->rows.size();
        for (std::size_t f = 0; f < m_folders.size(); ++f) {
            const FolderItemList& items = *m_folders[f];
            for (const RecoveredOlmHeaderData& row : items.rows) {
                --left;
                {
                    std::unique_lock<std::mutex> lock(m_mutex);
                    if (!m_cancelled && !HasRoom()) {
                        // The loop may sleep on the documents ready so far; it gets them before this side sleeps.
                        if (m_bLoopWaiting) m_ready.notify_one();
                        m_bReaderWaiting = true;
                        m_roomFree.wait(lock, [this] { return m_cancelled || !m_bReaderWaiting; });
                        m_bReaderWaiting = false;
                    }
                    if (m_cancelled) return;
                    spent.swap(m_spent);
                }
                spent.clear();
                ParsedDocument document;
                document.folder = f;
                document.bytes = row.size;
                document.skipped = m_stop;
                if (!document.skipped) {
                    try {
                        std::string error = "no archive open";
                        document.read = m_reader.ReadItemInto(row.location, row.size, bytes, &error);
                        if (!document.read) {
                            document.error = std::move(error);
                        } else {
                            CollectingSink collecting(m_sink, document, items.folderKey, m_reader, m_bWriterBehind);
                            ConvertItemDocument(bytes, collecting, &m_stop, &parse);
                        }
                        // An unusually large document does not keep its memory for the rest of the folder.
                        if (bytes.capacity() > kKeptDocumentBytes) std::string().swap(bytes);
                    } catch (...) {
                        document.read = true;
                        document.failure = std::current_exception();
                    }
                }
                bool wake = false;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_queuedBytes += document.bytes;
                    m_queue.push_back(std::move(document));
                    NoteFill();
                    wake = m_bLoopWaiting && (m_queue.size() >= kWakeBatch || left == 0 || !HasRoom());
                }
                if (wake) m_ready.notify_one();
            }
        }
    }

    const std::vector<const FolderItemList*> m_folders;
    EntryReader& m_reader;
    FeedSink& m_sink;
    const std::atomic<bool>& m_stop;
    std::mutex m_mutex;
    std::condition_variable m_ready;     // the loop waits here for documents
    std::condition_variable m_roomFree;  // the reader waits here for room in the queue
    std::deque<ParsedDocument> m_queue;
    std::vector<ParsedDocument> m_spent;  // written documents, to be freed by the reader
    std::uint64_t m_queuedBytes = 0;
    std::atomic<bool> m_bWriterBehind{false};  // read without the lock
    bool m_bLoopWaiting = false;
    bool m_bReaderWaiting = false;  // cleared by the loop when it wakes the reader
    bool m_cancelled = false;
    std::thread m_thread;  // last: starts once everything above is set up
};

FolderReadAhead::FolderReadAhead(std::vector<const FolderItemList*> folders, EntryReader& reader, FeedSink& sink,
                                 const std::atomic<bool>& stop)
{
    // Only documents worth a thread: a single document is read in turn.
    std::size_t documents = 0;
    for (const FolderItemList* items : folders) documents += items->rows.size();
    if (documents > 1) m_reader = std::make_unique<Reader>(std::move(folders), reader, sink, stop);
}

FolderReadAhead::~FolderReadAhead() = default;

PreparedItem& PreparedItem::operator=(PreparedItem&& other) noexcept
{
    if (this == &other) return *this;
    RemoveScratchFiles();
    writerBusy = other.writerBusy;
    filtered = other.filtered;
    attachments = std::move(other.attachments);
    other.attachments.clear();
    message = std::move(other.message);
    failure = std::move(other.failure);
    fileBytes = std::move(other.fileBytes);
    rows = std::move(other.rows);
    attachmentsMissing = other.attachmentsMissing;
    bytesInMemory = other.bytesInMemory;
    return *this;
}

void PreparedItem::RemoveScratchFiles()
{
    for (ItemAttachmentData& a : attachments) {
        if (a.file.empty()) continue;
        std::error_code ec;
        std::filesystem::remove(a.file, ec);
        a.file.clear();
    }
}

FolderReadAhead::Reader* FolderReadAhead::ReaderFor(const FolderItemList& items, std::size_t& folder)
{
    if (!m_reader) return nullptr;
    folder = m_reader->Find(items, m_next);
    if (folder == Reader::npos) return nullptr;
    m_next = folder + 1;
    return m_reader.get();
}

void FeedFolderItems(const FolderItemList& items, EntryReader* reader, FeedSink& sink, LogReport& log,
                     const std::atomic<bool>& stop, std::uint64_t& failed, const std::function<bool()>& abort,
                     EntryReader* aheadReader)
{
    if (!aheadReader)
        return FeedFolderItems(items, reader, sink, log, stop, failed, abort, static_cast<FolderReadAhead*>(nullptr));
    FolderReadAhead ahead({&items}, *aheadReader, sink, stop);
    FeedFolderItems(items, reader, sink, log, stop, failed, abort, &ahead);
}

void FeedFolderItems(const FolderItemList& items, EntryReader* reader, FeedSink& sink, LogReport& log,
                     const std::atomic<bool>& stop, std::uint64_t& failed, const std::function<bool()>& abort,
                     FolderReadAhead* readAhead)
{
    std::size_t folder = 0;
    FolderReadAhead::Reader* ahead = readAhead ? readAhead->ReaderFor(items, folder) : nullptr;
    for (const RecoveredOlmHeaderData& row : items.rows) {
        if (stop) break;
        ParsedDocument document;
        if (ahead) document = ahead->Next(folder);
        if (document.skipped) break;
        std::string error = "no archive open";
        const auto bytes = ahead    ? std::nullopt
                           : reader ? reader->ReadItem(row.location, row.size, &error)
                                    : std::nullopt;
        if (ahead ? !document.read : !bytes) {
            ++failed;
            log.Add("Item", "--", row.title + " (" + (ahead ? document.error : error) + ")", "Failed");
            continue;
        }
        try {
            CountingSink counting(sink, items.folderKey, reader);
            if (ahead) {
                counting.m_bRecognised = document.recognised;
                counting.m_bWanted = document.wanted;
                // As the parser does, each item is handed over only while the job is not stopped.
                for (PreparedRecord& item : document.records) {
                    if (stop) break;
                    counting.Write(item.record, item.prepared);
                }
                if (document.failure && !stop) std::rethrow_exception(document.failure);
            } else {
                ConvertItemDocument(*bytes, counting, &stop);
            }
            // A document that is no item document, or a mail document without any message,
            // would otherwise vanish without a trace.
            const char* why = !counting.m_bRecognised                                 ? "not an item document"
                              : counting.m_bWanted && counting.m_nItems == 0 && !stop ? "no item in the document"
                                                                                      : nullptr;
            if (why) {
                ++failed;
                log.Add("Item", "--", row.title + " (" + why + " at offset " + std::to_string(row.dataOffset) + ")",
                        "Failed");
            }
        } catch (const std::exception& e) {
            ++failed;
            log.Add("Item", "--", row.title + " (" + e.what() + ")", "Failed");
        }
        if (ahead) ahead->GiveBack(std::move(document));
        if (abort && abort()) break;
    }
}

std::vector<ItemAttachmentData> ExtractItemAttachments(MainFrameState& state, EntryReader* reader,
                                                       const OlmItemRecord& record,
                                                       const std::filesystem::path& scratch, std::string_view prefix,
                                                       std::uint64_t& counter, LogReport& log, std::uint64_t& missing,
                                                       std::uint64_t inMemory)
{
    constexpr std::uint64_t kInMemoryEach = 16u << 20;
    std::vector<ItemAttachmentData> out;
    if (record.attachments.empty()) return out;
    for (const AttachmentInfo& info : record.attachments) {
        if (state.m_bStop) break;
        if (reader && !scratch.empty() && inMemory > 0) {
            ItemAttachmentData data;
            data.info = info;
            const auto read =
                EntryExtractor(state, *reader)
                    .ReadAttachment(info, record.folderKey, std::min(kInMemoryEach, inMemory), data.bytes);
            if (read == EntryExtractor::ReadOutcome::kRead) {
                inMemory -= data.bytes.size();
                out.push_back(std::move(data));
                continue;
            }
            if (read == EntryExtractor::ReadOutcome::kSkipped) {
                ++missing;
                log.Add("Attachment", info.fileName, record.message.subject,
                        "Failed: missing or unreadable in the archive");
                continue;
            }
        }
        std::vector<ExtractedAttachment> written;
        if (reader && !scratch.empty())
            written = EntryExtractor(state, *reader).ExtractAttachments({info}, scratch, record.folderKey);
        ItemAttachmentData data;
        data.info = info;
        data.file = scratch / (std::string(prefix) + std::to_string(++counter));
        std::error_code ec;
        if (!written.empty()) std::filesystem::rename(written.front().path, data.file, ec);
        if (written.empty() || ec) {
            ++missing;
            const std::string why = written.empty() ? "missing or unreadable in the archive" : "cannot be copied out";
            log.Add("Attachment", info.fileName, record.message.subject, "Failed: " + why);
            continue;
        }
        out.push_back(std::move(data));
    }
    return out;
}

}  // namespace korvale
