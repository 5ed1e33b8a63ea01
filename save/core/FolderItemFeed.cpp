// Feeds the item documents of one folder's list to an item sink.
#include "save/core/FolderItemFeed.h"

#include <algorithm>
#include <system_error>

#include "archive/EntryExtractor.h"

namespace korvale {
namespace {

// Passes items on to the real sink and notes whether the document held an item at all.
class CountingSink final : public ItemSink {
public:
    CountingSink(ItemSink& sink, const std::string& folderKey) : m_sink(sink), m_folderKey(folderKey) {}
    bool WantsKind(OlmItemKind kind) override
    {
        m_bRecognised = true;
        m_bWanted = m_sink.WantsKind(kind);
        return m_bWanted;
    }
    void WriteItem(OlmItemRecord& record) override
    {
        ++m_nItems;
        record.folderKey = m_folderKey;
        m_sink.WriteItem(record);
    }
    bool m_bRecognised = false;
    bool m_bWanted = false;
    std::uint64_t m_nItems = 0;

private:
    ItemSink& m_sink;
    const std::string& m_folderKey;
};

}  // namespace

void FeedFolderItems(const FolderItemList& items, EntryReader* reader, ItemSink& sink, LogReport& log,
                     const std::atomic<bool>& stop, std::uint64_t& failed, const std::function<bool()>& abort)
{
    for (const RecoveredOlmHeaderData& row : items.rows) {
        if (stop) break;
        std::string error = "no archive open";
        const auto bytes = reader ? reader->ReadItem(row.location, row.size, &error) : std::nullopt;
        if (!bytes) {
            ++failed;
            log.Add("Item", "--", row.title + " (" + error + ")", "Failed");
            continue;
        }
        try {
            CountingSink counting(sink, items.folderKey);
            ConvertItemDocument(*bytes, counting, &stop);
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
