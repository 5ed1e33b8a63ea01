// Feeds the item documents of one folder's list to an item sink: reads each from the archive,
// parses it, and logs the documents that cannot be read or parsed.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "archive/EntryStream.h"
#include "archive/OlmArchiveReader.h"
#include "items/ItemParser.h"
#include "log/core/LogReport.h"
#include "writers/ItemMessages.h"

namespace korvale {

// Hands every document of `items` to ConvertItemDocument with `sink`, in order, until `stop`
// is set or `abort` (when given) says so after a document. A document that cannot be read or
// parsed adds one to `failed` and an "Item" row marked "Failed" to the log.
// With `aheadReader` (a reader over a source of its own, not `reader`'s), the documents are read
// and parsed on a thread of their own a few documents ahead, while the sink writes the ones
// before them: sink.WantsKind is then called on that thread, everything else (WriteItem, the log,
// `abort`) on the caller's.
void FeedFolderItems(const FolderItemList& items, EntryReader* reader, ItemSink& sink, LogReport& log,
                     const std::atomic<bool>& stop, std::uint64_t& failed, const std::function<bool()>& abort = {},
                     EntryReader* aheadReader = nullptr);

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
