// Feeds the item documents of one folder's list to an item sink.
#include "save/core/FolderItemFeed.h"

namespace korvale {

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
            ConvertItemDocument(*bytes, sink, &stop);
        } catch (const std::exception& e) {
            ++failed;
            log.Add("Item", "--", row.title + " (" + e.what() + ")", "Failed");
        }
        if (abort && abort()) break;
    }
}

}  // namespace korvale
