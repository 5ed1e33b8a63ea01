// The size estimate of a save.
#include "save/core/SaveEstimate.h"

#include <cstdio>
#include <system_error>

#include "archive/OlmArchiveReader.h"
#include "save/core/SaveFilters.h"

namespace korvale {

SaveEstimate EstimateSave(const MainFrameState& state, const SaveSettings& settings)
{
    SaveEstimate estimate;
    const FolderTree& tree = state.m_tree;
    if (tree.Empty()) return estimate;
    for (const NodeId node : tree.PreOrder()) {
        if (node == tree.Root() || !tree.IsTicked(node)) continue;
        const FolderTreeNode& n = tree.Node(node);
        if (IsFolderExcluded(settings.filter, n.text)) continue;
        if (IsFileMode(settings.mode) && n.kind != kFolderMail) continue;
        const FolderItemList* items = FolderItemsOf(state, node);
        if (!items) continue;
        for (const RecoveredOlmHeaderData& row : items->rows) {
            ++estimate.items;
            estimate.itemBytes += row.size;
            estimate.attachmentBytes += row.attachmentBytes;
        }
    }
    return estimate;
}

std::string SizeText(std::uint64_t bytes)
{
    static const char* const kUnits[] = {"GB", "MB", "KB"};
    static const std::uint64_t kScale[] = {1ull << 30, 1ull << 20, 1ull << 10};
    char text[64];
    for (int i = 0; i < 3; ++i) {
        if (bytes >= kScale[i]) {
            std::snprintf(text, sizeof text, "%.2f %s", static_cast<double>(bytes) / static_cast<double>(kScale[i]),
                          kUnits[i]);
            return text;
        }
    }
    std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    return text;
}

std::string DescribeEstimate(const SaveEstimate& estimate, std::optional<std::uint64_t> freeBytes)
{
    std::string text = "about " + SizeText(estimate.Total()) + " for " + std::to_string(estimate.items) +
                       (estimate.items == 1 ? " item" : " items");
    if (estimate.attachmentBytes > 0) text += " (" + SizeText(estimate.attachmentBytes) + " of it attachments)";
    if (freeBytes && *freeBytes < estimate.Total())
        text += "; the destination has only " + SizeText(*freeBytes) + " free";
    return text;
}

std::optional<std::uint64_t> FreeSpaceAt(const std::filesystem::path& path)
{
    std::filesystem::path at = path;
    std::error_code ec;
    while (!at.empty() && !std::filesystem::exists(at, ec)) {
        if (at == at.parent_path()) break;
        at = at.parent_path();
    }
    const auto info = std::filesystem::space(at.empty() ? std::filesystem::path(".") : at, ec);
    if (ec) return std::nullopt;
    return info.available;
}

}  // namespace korvale
