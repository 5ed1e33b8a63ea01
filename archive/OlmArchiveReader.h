// OlmArchiveReader: the per-job facade over the archive reading parts (scanner, tree step,
// header step, entry reader, extractor) working on one MainFrameState.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/ByteSource.h"
#include "archive/EntryExtractor.h"
#include "archive/EntryStream.h"
#include "archive/HeaderStep.h"
#include "archive/JobEvents.h"
#include "archive/MainFrameState.h"
#include "archive/OlmScanner.h"
#include "items/ItemParser.h"

namespace korvale {

struct ScanReport {
    bool opened = false;  // the file could be opened
    std::string error;    // why it could not be opened, or why the raw scan ended early
    ScanStats scan;
    HeaderStepStats headers;
    double scanSeconds = 0;  // raw scan
    double treeSeconds = 0;
    double headerSeconds = 0;
    double headerCpuSeconds = 0;  // processor time of the header step (steadier than the clock on a busy machine)
};

// The mail shown in the reading pane.
struct PreviewMail {
    bool loaded = false;
    RecoveredOlmHeaderData header;
    ItemBody body;
    std::vector<ExtractedAttachment> attachments;  // files in the preview attachment folder
};

class OlmArchiveReader {
public:
    explicit OlmArchiveReader(MainFrameState& state, JobEvents& events = NullJobEvents());
    ~OlmArchiveReader();

    void SetScanOptions(const ScanOptions& options) { m_scanOptions = options; }

    // Mode 1: raw scan, tree step, header step of the file. Results land in the state; the
    // entry catalogue is dropped at the end. An unopenable file leaves the state untouched.
    ScanReport Scan(const std::filesystem::path& olmPath);
    // Same over a byte source the caller owns (tests and the fuzzer).
    ScanReport Scan(ByteSource& source);

    // Mode 4: loads the rows of the folder behind node (mail) or reports the kind's load.
    void LoadFolderItems(NodeId node);

    // The bytes of an item row (opens m_strOlmPath on first use).
    std::optional<std::string> ReadItemBytes(const RecoveredOlmHeaderData& row, std::string* error = nullptr);

    // Attachments of an item of the folder folderKey into the preview ("PreAttach") or export
    // ("SaveAttach") folder of the private work folder (ResolveAttachment finds them). The
    // preview form records the files in m_arrExtractedFiles.
    enum class AttachTarget { Preview, Export };
    std::vector<ExtractedAttachment> ExtractAttachments(const std::vector<AttachmentInfo>& attachments,
                                                        AttachTarget target, std::string_view folderKey);

    // Reading-pane load of one row of the folder loaded last (m_strCurrentFolderPath): body,
    // attachment list and preview attachment files.
    PreviewMail LoadPreviewMail(const RecoveredOlmHeaderData& row);

private:
    EntryReader* Reader(std::string* error);

    MainFrameState& m_state;
    JobEvents& m_events;
    ScanOptions m_scanOptions;
    std::unique_ptr<FileByteSource> m_file;
    std::filesystem::path m_filePath;  // what m_file was opened from
    ByteSource* m_source = nullptr;
    std::unique_ptr<EntryReader> m_reader;
};

// The whole scan job as the worker runs it: root node, log rows, scan, outcome (1039), end
// time and refresh (1540). Returns the outcome it reported.
ScanOutcome RunScanJob(MainFrameState& state, JobEvents& events, ScanReport* report = nullptr,
                       const ScanOptions& options = {});

// The mail-list rows and item count of a folder node after a scan.
const FolderItemList* FolderItemsOf(const MainFrameState& state, NodeId node);

}  // namespace korvale
