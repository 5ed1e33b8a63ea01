// Shared helpers of the archive tests: an event recorder, a source that reads in small
// fragments, and a raw scan over bytes.
#pragma once

#include "support/Slurp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ByteSource.h"
#include "archive/JobEvents.h"
#include "archive/MainFrameState.h"
#include "archive/OlmArchiveReader.h"
#include "archive/OlmScanner.h"
#include "fixtures/OlmBuilder.h"

namespace korvale::testing {

// Records every event as "number" strings, so tests can match the message sequence.
struct RecordingEvents : JobEvents {
    std::vector<int> messages;
    std::vector<ProgressInfo> steps;
    std::vector<std::size_t> rowIndexes;
    std::vector<int> counts;
    std::vector<std::string> skipped;
    ScanOutcome outcome = ScanOutcome::NothingFound;
    int stopAfterSteps = -1;  // raise the stop flag at this step
    std::atomic<bool>* stopFlag = nullptr;

    void OnNewPhase(const ProgressInfo&) override { messages.push_back(kMsgProgressPhase); }
    void OnStep(const ProgressInfo& info) override
    {
        messages.push_back(kMsgProgressStep);
        steps.push_back(info);
        if (stopFlag && stopAfterSteps >= 0 && static_cast<int>(steps.size()) >= stopAfterSteps) *stopFlag = true;
    }
    void OnItemLoading(const ProgressInfo&) override { messages.push_back(kMsgItemLoading); }
    void OnScanOutcome(ScanOutcome o) override
    {
        messages.push_back(kMsgScanOutcome);
        outcome = o;
    }
    void OnMailRow(std::size_t index, const RecoveredOlmHeaderData&) override
    {
        messages.push_back(kMsgMailRow);
        rowIndexes.push_back(index);
    }
    void OnSelectFirstNode() override { messages.push_back(kMsgSelectFirstNode); }
    void OnItemCountText(int) override { messages.push_back(kMsgItemCountText); }
    void OnKindLoaded(int message, int) override { messages.push_back(message); }
    void OnItemCount(int count) override
    {
        messages.push_back(kMsgItemCount);
        counts.push_back(count);
    }
    void OnItemsCleared() override { messages.push_back(kMsgItemsCleared); }
    void OnRefreshAfterScan(int) override { messages.push_back(kMsgRefreshAfterScan); }
    void OnEntrySkipped(const std::string& text) override { skipped.push_back(text); }

    int Count(int message) const { return static_cast<int>(std::count(messages.begin(), messages.end(), message)); }
};

// Hands out at most `fragment` bytes per read, like a pipe or a network file system.
class FragmentedSource final : public ByteSource {
public:
    FragmentedSource(std::string_view bytes, std::size_t fragment) : m_inner(bytes), m_fragment(fragment) {}
    std::uint64_t Size() const override { return m_inner.Size(); }
    std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t len) override
    {
        return m_inner.ReadAt(offset, buffer, std::min(len, m_fragment));
    }

private:
    MemoryByteSource m_inner;
    std::size_t m_fragment;
};

// The outcome of one raw scan.
struct RawScan {
    MainFrameState state;
    EntryCatalogue catalogue;
    ScanStats stats;
};

inline void RunRawScan(RawScan& out, ByteSource& source, const ScanOptions& options = {},
                       JobEvents& events = NullJobEvents())
{
    OlmScanner scanner(out.state, events, options);
    out.stats = scanner.Run(source, out.catalogue);
}

// A per-test temporary directory removed at the end.
struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() / ("korvale-archive-test-" + std::string(info->name()) + "-" +
                                                         std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// The mail-list rows of the folder with this key, or null.
inline const FolderItemList* ListOf(const MainFrameState& state, const std::string& key)
{
    for (const auto& r : state.m_arrFolderRecords)
        if (r.folderKey == key) return FolderItemsOf(state, r.treeItem);
    return nullptr;
}

inline NodeId NodeOf(const MainFrameState& state, const std::string& key)
{
    for (const auto& r : state.m_arrFolderRecords)
        if (r.folderKey == key) return r.treeItem;
    return kNoNode;
}

// The whole scan job over a builder's archive, written to a temporary file.
struct ScannedArchive {
    TempDir dir;
    std::filesystem::path path;
    MainFrameState state;
    RecordingEvents events;
    ScanReport report;
    ScanOutcome outcome = ScanOutcome::NothingFound;

    explicit ScannedArchive(fixtures::OlmBuilder& builder, const ScanOptions& options = {})
    {
        path = dir.path / "box.olm";
        builder.WriteTo(path);
        state.m_strOlmPath = path.string();
        outcome = RunScanJob(state, events, &report, options);
    }
};

}  // namespace korvale::testing
