// OlmArchiveReader: scan, folder load, item reads and extraction for one job.
#include "archive/OlmArchiveReader.h"

#include <chrono>
#include <ctime>
#include <optional>

#include "archive/TreeStep.h"
#include "base/WorkFolder.h"
#include "items/TextHelpers.h"
#include "log/core/LogReport.h"

namespace korvale {
namespace {

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Texts of 256 code points and more are cut to 250 for the mail list.
void CutListText(std::string& text)
{
    if (CountCodePoints(text) >= 256) text = TruncateCodePoints(text, 250);
}

}  // namespace

OlmArchiveReader::OlmArchiveReader(MainFrameState& state, JobEvents& events) : m_state(state), m_events(events) {}

OlmArchiveReader::~OlmArchiveReader() = default;

ScanReport OlmArchiveReader::Scan(const std::filesystem::path& olmPath)
{
    ScanReport report;
    std::string error;
    auto file = FileByteSource::Open(olmPath, &error);
    if (!file) {
        report.error = error;
        return report;
    }
    m_reader.reset();
    m_file = std::move(file);
    m_filePath = olmPath;
    m_source = m_file.get();
    return Scan(*m_file);
}

ScanReport OlmArchiveReader::Scan(ByteSource& source)
{
    ScanReport report;
    report.opened = true;
    if (m_source != &source) {
        m_reader.reset();
        m_file.reset();
        m_source = &source;
    }
    EntryCatalogue catalogue;
    auto start = std::chrono::steady_clock::now();
    OlmScanner scanner(m_state, m_events, m_scanOptions);
    report.scan = scanner.Run(source, catalogue);
    report.error = report.scan.error;
    report.scanSeconds = SecondsSince(start);

    start = std::chrono::steady_clock::now();
    TreeStep tree(m_state, m_events, catalogue);
    tree.Run();
    report.treeSeconds = SecondsSince(start);

    start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    EntryReader* reader = Reader(nullptr);
    // A second opening of the file, for the step's second reader; without one the step reads alone.
    std::unique_ptr<FileByteSource> secondFile;
    std::optional<EntryReader> second;
    if (m_file && &source == m_file.get()) secondFile = FileByteSource::Open(m_filePath, nullptr);
    if (secondFile) second.emplace(*secondFile);
    HeaderStep headers(m_state, m_events, catalogue, *reader, second ? &*second : nullptr);
    report.headers = headers.Run();
    report.headerSeconds = SecondsSince(start);
    report.headerCpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    return report;
}

EntryReader* OlmArchiveReader::Reader(std::string* error)
{
    if (!m_source) {
        m_file = FileByteSource::Open(std::filesystem::u8path(m_state.m_strOlmPath), error);
        if (!m_file) return nullptr;
        m_source = m_file.get();
    }
    if (!m_reader) m_reader = std::make_unique<EntryReader>(*m_source);
    return m_reader.get();
}

void OlmArchiveReader::LoadFolderItems(NodeId node)
{
    auto& s = m_state;
    s.m_nItemCount = 0;
    m_events.OnItemsCleared();
    s.m_nProgressPhase = kPhaseItemLoading;
    m_events.OnItemCountText(0);
    if (!s.m_tree.Contains(node)) return;
    s.m_hSelectedNode = node;
    s.m_strCurrentFolderPath = s.m_tree.Node(node).folderKey;
    const int kind = s.m_tree.Node(node).kind;
    s.m_nCurrentFolderKind = kind;
    switch (kind) {
        case kFolderMail: break;
        case kFolderCalendar: m_events.OnKindLoaded(kMsgCalendarLoaded, kind); return;
        case kFolderContacts: m_events.OnKindLoaded(kMsgContactsLoaded, kind); return;
        case kFolderNotes: m_events.OnKindLoaded(kMsgNotesLoaded, kind); return;
        case kFolderTasks: m_events.OnKindLoaded(kMsgTasksLoaded, kind); return;
        default: return;
    }
    s.m_arrShownHeaders.clear();
    std::size_t index = 0;
    for (const auto& list : s.m_listFolderItems) {
        if (s.m_bStop) break;
        s.m_strCurrentFolderName = list.folderName;
        if (list.treeItem != node) continue;
        s.m_nItemCount = static_cast<int>(list.rows.size());
        m_events.OnItemLoading(SnapshotProgress(s, 0));
        m_events.OnItemCount(s.m_nItemCount);
        for (const auto& row : list.rows) {
            if (s.m_bStop) break;
            RecoveredOlmHeaderData shown = row;
            shown.cc.clear();
            shown.attachmentCount = 0;
            CutListText(shown.from);
            CutListText(shown.to);
            CutListText(shown.date);
            CutListText(shown.attachmentNames);
            s.m_strItemTitle = shown.title;
            m_events.OnStep(SnapshotProgress(s, 0));
            s.m_arrShownHeaders.push_back(shown);
            m_events.OnMailRow(index++, shown);
        }
    }
    m_events.OnItemCountText(s.m_nItemCount);
}

std::optional<std::string> OlmArchiveReader::ReadItemBytes(const RecoveredOlmHeaderData& row, std::string* error)
{
    EntryReader* reader = Reader(error);
    if (!reader) return std::nullopt;
    return reader->ReadItem(row.location, row.size, error);
}

std::vector<ExtractedAttachment> OlmArchiveReader::ExtractAttachments(const std::vector<AttachmentInfo>& attachments,
                                                                      AttachTarget target, std::string_view folderKey)
{
    const bool preview = target == AttachTarget::Preview;
    if (preview) m_state.m_arrExtractedFiles.clear();
    std::string error;
    EntryReader* reader = Reader(&error);
    const auto work = GetWorkFolder();
    if (!reader || !work) return {};
    m_state.m_strWorkFolder = work->string();
    const auto folder =
        PrivateFolder(std::filesystem::path(kWorkFolderName) / (preview ? kPreviewAttachName : kSaveAttachName));
    if (!folder) return {};
    m_state.m_strAttachFolder = folder->string();
    EntryExtractor extractor(m_state, *reader);
    auto written = extractor.ExtractAttachments(attachments, *folder, folderKey);
    if (preview)
        for (const auto& w : written) m_state.m_arrExtractedFiles.push_back(w.path.string());
    return written;
}

PreviewMail OlmArchiveReader::LoadPreviewMail(const RecoveredOlmHeaderData& row)
{
    PreviewMail mail;
    if (!m_state.m_strAttachFolder.empty()) EntryExtractor::ClearFolder(m_state.m_strAttachFolder);
    const auto bytes = ReadItemBytes(row);
    if (!bytes) return mail;
    mail.header = row;
    mail.body = ReadItemBody(*bytes);
    mail.loaded = true;
    if (mail.body.m_bItemHasAttachments)
        mail.attachments =
            ExtractAttachments(mail.body.m_arrItemAttachments, AttachTarget::Preview, m_state.m_strCurrentFolderPath);
    return mail;
}

const FolderItemList* FolderItemsOf(const MainFrameState& state, NodeId node)
{
    for (const auto& list : state.m_listFolderItems)
        if (list.treeItem == node) return &list;
    return nullptr;
}

ScanOutcome RunScanJob(MainFrameState& state, JobEvents& events, ScanReport* report, const ScanOptions& options)
{
    state.m_nJobMode = 1;
    state.m_bTreeHasFolders = false;
    static const EntryCatalogue kNoEntries;
    TreeStep(state, events, kNoEntries).EnsureRoot();
    state.m_strItemTitle.clear();
    state.m_strStartTime = CurrentTimeText();
    AddLogRow("Source File Location:", "", state.m_strOlmPath, "");
    AddLogRow("Conversion Start Time:", "", state.m_strStartTime, "");

    OlmArchiveReader reader(state, events);
    reader.SetScanOptions(options);
    ScanReport result = reader.Scan(std::filesystem::u8path(state.m_strOlmPath));
    state.m_bScanFinished = true;

    const ScanOutcome outcome = state.m_bStop             ? ScanOutcome::Aborted
                                : state.m_bTreeHasFolders ? ScanOutcome::MailboxFound
                                                          : ScanOutcome::NothingFound;
    if (outcome == ScanOutcome::MailboxFound) {
        state.m_strScanState = "ScanCompleted";
        state.m_strValidity = "Valid File";
    } else if (outcome == ScanOutcome::NothingFound) {
        state.m_strValidity = "Invalid File";
    }
    events.OnScanOutcome(outcome);
    // Without an Inbox or Sent Mail the first node below the root is selected instead.
    if (outcome == ScanOutcome::MailboxFound && state.m_hStartNode == kNoNode) events.OnSelectFirstNode();
    state.m_strEndTime = CurrentTimeText();
    AddLogRow("Conversion End Time:", "", state.m_strEndTime, "");
    state.m_bStop = false;
    state.m_bSaveEnabled = state.m_bTreeHasFolders;
    state.m_nJobMode = 0;
    events.OnRefreshAfterScan(1);
    if (report) *report = std::move(result);
    return outcome;
}

}  // namespace korvale
