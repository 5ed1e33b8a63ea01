// Header step: item bytes -> preview parsers -> mail-list rows and item lists.
#include "archive/HeaderStep.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "archive/EntryExtractor.h"
#include "items/ItemParser.h"
#include "log/core/LogReport.h"

namespace korvale {
namespace {

// Mail documents larger than this are streamed through BodylessCopy instead of being read whole.
constexpr std::uint64_t kStreamedDocumentBytes = 1u << 20;

// What reading one piece of a folder's items gave, kept until it is taken into the state in order.
struct PieceResult {
    std::vector<RecoveredOlmHeaderData> rows;
    std::vector<ContactsDetailsData> contacts;
    std::vector<CalendarItem> events;
    std::vector<TasksItem> tasks;
    std::vector<RecoveredNotesData> notes;
    std::vector<std::string> lost;  // why each item that could not be read was lost, in order
    std::uint64_t itemBytes = 0;
    bool stopped = false;  // the stop flag cut the piece short (or came before it)
    bool again = false;    // the helper could not read the piece at all: the step's thread reads it
};

// Collects one document's parse: the last mail header (a document may hold several mails)
// and a title for items of the other kinds, whose records go to the piece's lists.
struct HeaderSink final : PreviewSink {
    explicit HeaderSink(PieceResult& piece) : piece(piece) {}
    void OnMail(MailPreviewHeader&& header) override { mail = std::move(header); }
    void OnContact(ContactsDetailsData&& r) override
    {
        title = r.displayName;
        piece.contacts.push_back(std::move(r));
    }
    void OnEvent(CalendarItem&& r) override
    {
        title = r.subject;
        piece.events.push_back(std::move(r));
    }
    void OnTask(TasksItem&& r) override
    {
        title = r.name;
        piece.tasks.push_back(std::move(r));
    }
    void OnNote(RecoveredNotesData&& r) override
    {
        title = r.title;
        piece.notes.push_back(std::move(r));
    }

    PieceResult& piece;
    std::optional<MailPreviewHeader> mail;
    std::string title;
};

// Bytes between two items that a batched read still takes in (entry headers and names lie
// between neighbouring entries); a larger gap, such as an attachment, ends the batch.
constexpr std::uint64_t kBatchGapBytes = 8u << 10;

std::uint64_t StoredStart(const OlmEntryRecord& record)
{
    return record.location.storedOffset + record.location.innerOffset;
}

bool ReadWhole(const OlmEntryRecord& record)
{
    return record.location.compression == kMethodStored && record.size > 0 &&
           !(record.kind == kEntryMessage && record.size > kStreamedDocumentBytes);
}

// Reads the stored item at `first` together with the stored items after it in the folder that
// follow it closely in the file, in one read, so neighbouring items cost one read between them.
template <class Iterator>
void BatchNeighbours(EntryReader& reader, Iterator first, Iterator last)
{
    const std::uint64_t start = StoredStart(first->second);
    if (!ReadWhole(first->second) || reader.Holds(start, first->second.size)) return;
    std::uint64_t end = start + first->second.size;
    int items = 1;
    for (Iterator it = std::next(first); it != last && ReadWhole(it->second); ++it) {
        const std::uint64_t next = StoredStart(it->second);
        if (next < end || next - end > kBatchGapBytes || next + it->second.size - start > EntryReader::kMaxBatchBytes)
            break;
        end = next + it->second.size;
        ++items;
    }
    if (items > 1) reader.ReadAhead(start, static_cast<std::size_t>(end - start));
}

RecoveredOlmHeaderData RowFrom(const MainFrameState& state, const OlmEntryRecord& record, const HeaderSink& sink)
{
    RecoveredOlmHeaderData row;
    row.dataOffset = record.dataOffset;
    row.size = record.size;
    row.location = record.location;
    if (sink.mail) {
        const MailPreviewHeader& h = *sink.mail;
        row.hasAttachments = h.m_bItemHasAttachments ? 1 : 0;
        row.from = h.m_strItemFrom;
        row.to = h.m_strItemTo;
        row.cc = h.m_strItemCc;
        row.title = h.m_strItemTitle;
        row.date = h.m_strItemDate;
        for (const auto& a : h.m_arrLoadedAttachments) {
            if (!row.attachmentNames.empty()) row.attachmentNames += ';';
            row.attachmentNames += a.fileName;
        }
        row.attachmentCount = static_cast<int>(h.m_arrLoadedAttachments.size());
        // What saving the mail will copy out of the archive besides the mail itself.
        for (const auto& a : h.m_arrLoadedAttachments)
            if (const OlmAttachmentEntry* entry = ResolveAttachment(state, a, record.folderKey))
                row.attachmentBytes += entry->size;
        row.priority = h.m_nItemPriority;
    } else {
        // Other kinds carry their own title; the mail fields stay empty rather than repeat
        // the last mail's header.
        row.title = sink.title;
    }
    return row;
}

}  // namespace

void BodylessCopy::Feed(const char* data, std::size_t n)
{
    m_pending.append(data, n);
    Process(false);
}

std::string BodylessCopy::Finish()
{
    Process(true);
    if (!m_inBody) m_out += m_pending;
    m_pending.clear();
    return std::move(m_out);
}

void BodylessCopy::Process(bool atEnd)
{
    static constexpr std::string_view kBodies[] = {"<OPFMessageCopyBody", "<OPFMessageCopyHTMLBody"};
    std::size_t pos = 0;
    while (pos < m_pending.size()) {
        if (m_inBody) {
            const std::size_t end = m_pending.find(m_endTag, pos);
            if (end == std::string::npos) {
                // Keep what could be the start of the end tag.
                pos = std::max(pos, m_pending.size() - std::min(m_pending.size(), m_endTag.size() - 1));
                break;
            }
            pos = end;
            m_inBody = false;
            continue;
        }
        const std::size_t lt = m_pending.find('<', pos);
        if (lt == std::string::npos) {
            m_out.append(m_pending, pos, std::string::npos);
            pos = m_pending.size();
            break;
        }
        m_out.append(m_pending, pos, lt - pos);
        pos = lt;
        const std::string_view rest = std::string_view(m_pending).substr(lt);
        std::string_view body;
        bool undecided = false;
        for (const std::string_view name : kBodies) {
            if (rest.size() <= name.size()) {
                undecided = undecided || name.substr(0, rest.size()) == rest;
            } else if (rest.substr(0, name.size()) == name &&
                       std::string_view(">/ \t\r\n").find(rest[name.size()]) != std::string_view::npos) {
                body = name;
            }
        }
        if (undecided && !atEnd) break;
        const std::size_t gt = body.empty() ? std::string::npos : rest.find('>');
        if (!body.empty() && gt == std::string::npos && !atEnd) break;
        if (body.empty() || gt == std::string::npos || rest[gt - 1] == '/') {
            // Not a body start tag (or an empty element): copied as it is.
            const std::size_t copy = body.empty() ? 1 : (gt == std::string::npos ? rest.size() : gt + 1);
            m_out.append(rest.substr(0, copy));
            pos += copy;
            continue;
        }
        m_out.append(rest.substr(0, gt + 1));
        pos += gt + 1;
        m_inBody = true;
        m_endTag = "</" + std::string(body.substr(1)) + ">";
    }
    m_pending.erase(0, pos);
}

namespace {

// Items of one folder record read as one piece: a folder of many items is cut into pieces, so two readers
// share even a mailbox of one large folder.
constexpr std::size_t kPieceItems = 256;

using CatalogueIterator = EntryCatalogue::const_iterator;

struct Piece {
    std::size_t folder = 0;  // index into m_arrFolderRecords
    bool first = false;      // the folder's first piece (its progress step)
    CatalogueIterator begin, end;
};

// Reads and parses the items of one piece with one reader; touches nothing shared but what it reads.
class PieceReader {
public:
    PieceReader(const MainFrameState& state, EntryReader& reader) : m_state(state), m_reader(reader) {}

    PieceResult Read(const Piece& piece, const std::string& folderKey)
    {
        PieceResult out;
        for (auto it = piece.begin; it != piece.end; ++it) {
            if (m_state.m_bStop) {
                out.stopped = true;
                break;
            }
            const OlmEntryRecord& record = it->second;
            if (record.size < 1) continue;
            // An item that cannot be read or parsed, for whatever reason (damage, a failed
            // allocation), is counted and reported; it is never dropped in silence.
            auto lost = [&](const std::string& why) {
                out.lost.push_back("item of folder \"" + folderKey + "\" at offset " +
                                   std::to_string(record.dataOffset) + ": " + why);
            };
            try {
                std::string error;
                bool read = false;
                if (record.kind == kEntryMessage && record.size > kStreamedDocumentBytes) {
                    BodylessCopy copy;
                    const bool copied = m_reader.CopyItem(
                        record.location, record.size,
                        [&copy](const char* data, std::size_t n) {
                            copy.Feed(data, n);
                            return copy.Size() <= kMaxItemBytes;
                        },
                        &error);
                    if (copied) {
                        m_itemBytes = copy.Finish();
                        read = true;
                    } else if (copy.Size() > kMaxItemBytes) {
                        error = "item holds more than " + std::to_string(kMaxItemBytes) + " bytes besides its bodies";
                    }
                } else {
                    BatchNeighbours(m_reader, it, piece.end);
                    read = m_reader.ReadItemInto(record.location, record.size, m_itemBytes, &error);
                }
                if (!read) {
                    lost(error);
                    continue;
                }
                out.itemBytes += m_itemBytes.size();
                HeaderSink sink(out);
                PreviewItemDocument(m_itemBytes, record.folderKey, sink, &m_state.m_bStop, &m_parse);
                if (m_itemBytes.capacity() > kStreamedDocumentBytes) std::string().swap(m_itemBytes);
                out.rows.push_back(RowFrom(m_state, record, sink));
            } catch (const std::bad_alloc&) {
                lost("not enough memory to read the item");
            } catch (const std::exception& e) {
                lost(std::string("the item cannot be read: ") + e.what());
            }
        }
        return out;
    }

private:
    const MainFrameState& m_state;
    EntryReader& m_reader;
    std::string m_itemBytes;  // the item being read, its memory kept from one item to the next
    ItemParseScratch m_parse;
};

// A second reader reads pieces on a thread of its own, ahead of the step's thread, which reads the others and
// takes every piece's result into the state in order.
class PieceHelper {
public:
    PieceHelper(const MainFrameState& state, EntryReader& reader, const std::vector<Piece>& pieces,
                std::atomic<std::size_t>& next, std::vector<std::optional<PieceResult>>& results)
        : m_reader(state, reader), m_state(state), m_pieces(pieces), m_next(next), m_results(results)
    {
        m_thread = std::thread([this] { Run(); });
        // The helper takes the first piece, so it has its share however fast the pieces go.
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [this] { return m_started; });
    }
    ~PieceHelper()
    {
        // The step is done or stopped: pieces not yet claimed are claimed here so the thread ends.
        m_next = m_pieces.size();
        m_thread.join();
    }
    PieceHelper(const PieceHelper&) = delete;
    PieceHelper& operator=(const PieceHelper&) = delete;

    std::mutex mutex;
    std::condition_variable done;  // a result was stored

private:
    void Run()
    {
        std::size_t i = m_next++;
        {
            std::lock_guard<std::mutex> lock(mutex);
            m_started = true;
        }
        done.notify_one();
        for (; i < m_pieces.size(); i = m_next++) {
            const Piece& piece = m_pieces[i];
            PieceResult result;
            try {
                result = m_reader.Read(piece, m_state.m_arrFolderRecords[piece.folder].folderKey);
            } catch (...) {
                // Nothing of the piece could be kept (no memory even for its result): it is read again in turn.
                result = PieceResult{};
                result.again = true;
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                m_results[i] = std::move(result);
            }
            done.notify_one();
        }
    }

    PieceReader m_reader;
    const MainFrameState& m_state;
    const std::vector<Piece>& m_pieces;
    std::atomic<std::size_t>& m_next;
    std::vector<std::optional<PieceResult>>& m_results;
    bool m_started = false;  // the helper has taken its first piece (guarded by mutex)
    std::thread m_thread;
};

template <class T>
void Append(std::vector<T>& to, std::vector<T>&& from)
{
    if (to.empty()) {
        to = std::move(from);
        return;
    }
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

HeaderStepStats HeaderStep::Run()
{
    HeaderStepStats stats;
    m_state.m_nProgressPhase = kPhaseHeaders;
    const std::uint64_t total = m_state.m_arrFolderRecords.size();
    m_events.OnNewPhase(SnapshotProgress(m_state, total));
    m_events.OnStep(SnapshotProgress(m_state, total));

    // Every folder record's items in pieces, in order; a folder without items is one empty piece (its step).
    std::vector<Piece> pieces;
    std::size_t items = 0;
    for (std::size_t i = 0; i < m_state.m_arrFolderRecords.size(); ++i) {
        auto [it, last] = m_catalogue.equal_range(m_state.m_arrFolderRecords[i].folderKey);
        bool first = true;
        do {
            Piece piece{i, first, it, it};
            for (std::size_t n = 0; piece.end != last && n < kPieceItems; ++n) ++piece.end;
            items += static_cast<std::size_t>(std::distance(piece.begin, piece.end));
            pieces.push_back(piece);
            it = piece.end;
            first = false;
        } while (it != last);
    }

    std::atomic<std::size_t> next{0};
    std::vector<std::optional<PieceResult>> results(pieces.size());
    std::optional<PieceHelper> helper;
    if (m_second && pieces.size() > 1 && items >= 2 * kPieceItems && std::thread::hardware_concurrency() > 1) {
        try {
            helper.emplace(m_state, *m_second, pieces, next, results);
        } catch (const std::system_error&) {
            // No thread to be had: every piece is read here.
        }
    }
    PieceReader reader(m_state, m_reader);

    // Takes the results of the pieces in order into the state, as far as they are ready. False once the step
    // stops: the stop flag was raised, or a piece was cut short by it.
    std::size_t taken = 0;
    FolderItemList list;
    bool listOpen = false;
    auto closeList = [&] {
        if (listOpen && !list.rows.empty()) m_state.m_listFolderItems.push_back(std::move(list));
        list = FolderItemList{};
        listOpen = false;
    };
    auto take = [&](PieceResult&& result) {
        const Piece& piece = pieces[taken++];
        if (result.again) result = reader.Read(piece, m_state.m_arrFolderRecords[piece.folder].folderKey);
        const Name_detailsNew& folder = m_state.m_arrFolderRecords[piece.folder];
        if (piece.first) {
            closeList();
            if (m_state.m_bStop) return false;
            m_events.OnStep(SnapshotProgress(m_state, total));
            list.treeItem = folder.treeItem;
            list.folderName = folder.displayName;
            list.olmPath = m_state.m_strOlmPath;
            list.typeWord = folder.typeWord;
            list.folderKey = folder.folderKey;
            const auto range = m_catalogue.equal_range(folder.folderKey);
            list.rows.reserve(static_cast<std::size_t>(std::distance(range.first, range.second)));
            listOpen = true;
        }
        if (m_state.m_bStop && !result.stopped) return false;
        m_state.m_strCurrentFolderName = folder.displayName;
        for (std::string& line : result.lost) {
            ++stats.unreadable;
            ++m_state.m_nSkippedEntries;
            AddLogRow("Skipped Entry", "--", line, "Skipped");
            m_events.OnEntrySkipped(line);
            if (m_state.m_arrSkippedEntries.size() < kMaxSkippedLines)
                m_state.m_arrSkippedEntries.push_back(std::move(line));
        }
        stats.itemBytes += result.itemBytes;
        stats.items += result.rows.size();
        if (!result.rows.empty()) m_state.m_strItemTitle = result.rows.back().title;
        Append(list.rows, std::move(result.rows));
        Append(m_state.m_arrContactItems, std::move(result.contacts));
        Append(m_state.m_arrCalendarItems, std::move(result.events));
        Append(m_state.m_arrTaskItems, std::move(result.tasks));
        Append(m_state.m_arrNoteItems, std::move(result.notes));
        return !result.stopped;
    };
    // The results of the helper that are next in order.
    auto takeReady = [&](bool wait) {
        std::unique_lock<std::mutex> lock(helper->mutex);
        while (taken < pieces.size()) {
            if (!results[taken]) {
                if (!wait) return true;
                helper->done.wait(lock, [&] { return results[taken].has_value(); });
            }
            PieceResult result = std::move(*results[taken]);
            results[taken].reset();
            lock.unlock();
            if (!take(std::move(result))) return false;
            lock.lock();
        }
        return true;
    };

    bool going = true;
    for (std::size_t i; going && (i = next++) < pieces.size();) {
        PieceResult result = reader.Read(pieces[i], m_state.m_arrFolderRecords[pieces[i].folder].folderKey);
        if (helper) {
            {
                std::lock_guard<std::mutex> lock(helper->mutex);
                results[i] = std::move(result);
            }
            going = takeReady(false);
        } else {
            going = take(std::move(result));
        }
    }
    if (going && helper) takeReady(true);
    closeList();
    helper.reset();
    return stats;
}

}  // namespace korvale
