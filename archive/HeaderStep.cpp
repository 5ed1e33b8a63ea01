// Header step: item bytes -> preview parsers -> mail-list rows and item lists.
#include "archive/HeaderStep.h"

#include <new>
#include <optional>

#include "items/ItemParser.h"
#include "log/core/LogReport.h"

namespace korvale {
namespace {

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

RecoveredOlmHeaderData RowFrom(const OlmEntryRecord& record, const HeaderSink& sink)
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
            if (!row.attachmentNames.empty())
                row.attachmentNames += ';';
            row.attachmentNames += a.fileName;
        }
        row.attachmentCount = static_cast<int>(h.m_arrLoadedAttachments.size());
        row.priority = h.m_nItemPriority;
    } else {
        // Other kinds carry their own title; the mail fields stay empty rather than repeat
        // the last mail's header.
        row.title = sink.title;
    }
    return row;
}

}  // namespace

HeaderStepStats HeaderStep::Run()
{
    HeaderStepStats stats;
    m_state.m_nProgressPhase = kPhaseHeaders;
    const std::uint64_t total = m_state.m_arrFolderRecords.size();
    m_events.OnNewPhase(SnapshotProgress(m_state, total));
    m_events.OnStep(SnapshotProgress(m_state, total));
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
        for (auto it = range.first; it != range.second && !m_state.m_bStop; ++it) {
            const OlmEntryRecord& record = it->second;
            m_state.m_strCurrentFolderName = folder.displayName;
            if (record.size < 1)
                continue;
            // An item that cannot be read or parsed, for whatever reason (damage, a failed
            // allocation), is counted and reported; it is never dropped in silence.
            auto lost = [&](const std::string& why) {
                ++stats.unreadable;
                ++m_state.m_nSkippedEntries;
                const std::string line = "item of folder \"" + folder.folderKey + "\" at offset " +
                                         std::to_string(record.dataOffset) + ": " + why;
                AddLogRow("Skipped Entry", "--", line, "Skipped");
                m_events.OnEntrySkipped(line);
                if (m_state.m_arrSkippedEntries.size() < kMaxSkippedLines)
                    m_state.m_arrSkippedEntries.push_back(line);
            };
            try {
                std::string error;
                const auto bytes = m_reader.ReadItem(record.location, record.size, &error);
                if (!bytes) {
                    lost(error);
                    continue;
                }
                stats.itemBytes += bytes->size();
                HeaderSink sink(m_state);
                PreviewItemDocument(*bytes, record.folderKey, sink, &m_state.m_bStop);
                RecoveredOlmHeaderData row = RowFrom(record, sink);
                m_state.m_strItemTitle = row.title;
                list.rows.push_back(std::move(row));
                ++stats.items;
            } catch (const std::bad_alloc&) {
                lost("not enough memory to read the item");
            } catch (const std::exception& e) {
                lost(std::string("the item cannot be read: ") + e.what());
            }
        }
        if (!list.rows.empty())
            m_state.m_listFolderItems.push_back(std::move(list));
    }
    return stats;
}

}  // namespace korvale
