// How much a save will write, told before it starts: the item documents of the ticked folders
// and the attachments their mails name (each copy counted, as every mail file and PST item holds
// its own), against the free space of the destination.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "archive/MainFrameState.h"
#include "save/core/SaveSettings.h"

namespace korvale {

struct SaveEstimate {
    std::uint64_t items = 0;            // items of the folders the save walks (before date and sender filters)
    std::uint64_t itemBytes = 0;        // their documents
    std::uint64_t attachmentBytes = 0;  // the attachments they name, once per naming item
    std::uint64_t Total() const { return itemBytes + attachmentBytes; }
};

// The folders the save of settings.mode walks: ticked, not left out by the folder filter; the
// file modes write mails only.
SaveEstimate EstimateSave(const MainFrameState& state, const SaveSettings& settings);

// "1.50 MB" style size text (two decimals, binary units), as the log shows sizes.
std::string SizeText(std::uint64_t bytes);

// The log line: "about 1.40 GB for 1000 items (1.30 GB of it attachments)", and when the
// destination has less room than that, a warning with the free space.
std::string DescribeEstimate(const SaveEstimate& estimate, std::optional<std::uint64_t> freeBytes);

// The free space of the file system that holds path (its nearest existing folder), if known.
std::optional<std::uint64_t> FreeSpaceAt(const std::filesystem::path& path);

}  // namespace korvale
