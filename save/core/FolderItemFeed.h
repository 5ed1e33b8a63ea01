// Feeds the item documents of one folder's list to an item sink: reads each from the archive,
// parses it, and logs the documents that cannot be read or parsed.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "archive/EntryStream.h"
#include "archive/OlmArchiveReader.h"
#include "items/ItemParser.h"
#include "log/core/LogReport.h"

namespace korvale {

// Hands every document of `items` to ConvertItemDocument with `sink`, in order, until `stop`
// is set or `abort` (when given) says so after a document. A document that cannot be read or
// parsed adds one to `failed` and an "Item" row marked "Failed" to the log.
void FeedFolderItems(const FolderItemList& items, EntryReader* reader, ItemSink& sink, LogReport& log,
                     const std::atomic<bool>& stop, std::uint64_t& failed,
                     const std::function<bool()>& abort = {});

}  // namespace korvale
