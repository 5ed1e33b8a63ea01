// The folder search for OLM files (run on a background thread) and the size texts of the file list.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace korvale {

struct FoundOlmFile {
    std::filesystem::path folder;
    std::filesystem::path path;
    std::uint64_t size = 0;
};

// Depth first: the OLM files of a folder (name ending in ".olm" in any case, size above 0, not hidden),
// then its subfolders in the order the file system returns them. Hidden folders and folders that cannot
// be read are skipped; links to folders are not followed, so a link loop cannot recurse forever. Stops
// as soon as `stop` is raised. Returns the number of files appended to `out`.
std::size_t FindOlmFiles(const std::filesystem::path& folder, const std::atomic<bool>& stop,
                         std::vector<FoundOlmFile>& out);

// "1.50GB", "12.00MB", "3.25KB": the quotient cut (not rounded) after two decimals; "" below 1024 bytes.
QString FileListSizeText(std::uint64_t bytes);
// The byte count a size text stands for (for sorting): number times the unit; 0 for "".
double FileListSizeFromText(const QString& text);

}  // namespace korvale
