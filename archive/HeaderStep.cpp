// Header step: item bytes -> preview parsers -> mail-list rows and item lists.
#include "archive/HeaderStep.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <optional>

#include "archive/EntryExtractor.h"
#include "items/ItemParser.h"
#include "log/core/LogReport.h"

namespace korvale {
namespace {

// Mail documents larger than this are streamed through BodylessCopy instead of being read whole.
constexpr std::uint64_t kStreamedDocumentBytes = 1u << 20;

// Collects one document's parse: the last mail header (a document may hold several mails)
// and a title for items of the other kinds, whose records go straight to their lists.
struct HeaderSink final : PreviewSink {
    explicit HeaderSink(MainFrameState& state) : state(state) {}
    void OnMail(MailPreviewHeader&& header) override { mail = std::move(header); }
    void OnContact(ContactsDetailsData&& r) override
    {
        title = r.displayName;
        state.m_arrContactItems.push_back(std::move(r));
    }
    void OnEvent(CalendarItem&& r) override
    {
        title = r.subject;
        state.m_arrCalendarItems.push_back(std::move(r));
    }
    void OnTask(TasksItem&& r) override
    {
        title = r.name;
        state.m_arrTaskItems.push_back(std::move(r));
    }
    void OnNote(RecoveredNotesData&& r) override
    {
        title = r.title;
        state.m_arrNoteItems.push_back(std::move(r));
    }

    MainFrameState& state;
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

HeaderStepStats HeaderStep::Run()
{
    HeaderStepStats stats;
    m_state.m_nProgressPhase = kPhaseHeaders;
    const std::uint64_t total = m_state.m_arrFolderRecords.size();
    m_events.OnNewPhase(SnapshotProgress(m_state, total));
    m_events.OnStep(SnapshotProgress(m_state, total));
    std::string itemBytes;  // the item being read, its memory kept from one item to the next
    ItemParseScratch parse;
    for (std::size_t i = 0; i < m_state.m_arrFolderRecords.size() && !m_state.m_bStop; ++i) {
        const Name_detailsNew folder = m_state.m_arrFolderRecords[i];
        m_events.OnStep(SnapshotProgress(m_state, total));
        FolderItemList list;
        list.treeItem = folder.treeItem;
        list.folderName = folder.displayName;
        list.olmPath = m_state.m_strOlmPath;
        list.typeWord = folder.typeWord;
        list.folderKey = folder.folderKey;
        const auto range = m_catalogue.equal_range(folder.folderKey);
        list.rows.reserve(static_cast<std::size_t>(std::distance(range.first, range.second)));
        for (auto it = range.first; it != range.second && !m_state.m_bStop; ++it) {
            const OlmEntryRecord& record = it->second;
            m_state.m_strCurrentFolderName = folder.displayName;
            if (record.size < 1) continue;
            // An item that cannot be read or parsed, for whatever reason (damage, a failed
            // allocation), is counted and reported; it is never dropped in silence.
            auto lost = [&](const std::string& why) {
                ++stats.unreadable;
                ++m_state.m_nSkippedEntries;
                const std::string line = "item of folder \"" + folder.folderKey + "\" at offset " +
                                         std::to_string(record.dataOffset) + ": " + why;
                AddLogRow("Skipped Entry", "--", line, "Skipped");
                m_events.OnEntrySkipped(line);
                if (m_state.m_arrSkippedEntries.size() < kMaxSkippedLines) m_state.m_arrSkippedEntries.push_back(line);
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
                        itemBytes = copy.Finish();
                        read = true;
                    } else if (copy.Size() > kMaxItemBytes) {
                        error = "item holds more than " + std::to_string(kMaxItemBytes) + " bytes besides its bodies";
                    }
                } else {
                    BatchNeighbours(m_reader, it, range.second);
                    read = m_reader.ReadItemInto(record.location, record.size, itemBytes, &error);
                }
                if (!read) {
                    lost(error);
                    continue;
                }
                stats.itemBytes += itemBytes.size();
                HeaderSink sink(m_state);
                PreviewItemDocument(itemBytes, record.folderKey, sink, &m_state.m_bStop, &parse);
                if (itemBytes.capacity() > kStreamedDocumentBytes) std::string().swap(itemBytes);
                RecoveredOlmHeaderData row = RowFrom(m_state, record, sink);
                m_state.m_strItemTitle = row.title;
                list.rows.push_back(std::move(row));
                ++stats.items;
            } catch (const std::bad_alloc&) {
                lost("not enough memory to read the item");
            } catch (const std::exception& e) {
                lost(std::string("the item cannot be read: ") + e.what());
            }
        }
        if (!list.rows.empty()) m_state.m_listFolderItems.push_back(std::move(list));
    }
    return stats;
}

}  // namespace korvale
