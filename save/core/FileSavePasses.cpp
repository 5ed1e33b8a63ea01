// The file passes of a save: walks the ticked folders of every mailbox, makes one output folder
// per mailbox folder and writes each mail of it as one file of the chosen format.
#include "writers/RecordsAndTags.h"
#include "save/core/FileSavePasses.h"

#include <memory>
#include <random>
#include <system_error>

#include "archive/ByteSource.h"
#include "archive/EntryExtractor.h"
#include "archive/EntryStream.h"
#include "archive/OlmArchiveReader.h"
#include "archive/OlmScanner.h"
#include "base/WorkFolder.h"
#include "items/ItemParser.h"
#include "save/core/FolderItemFeed.h"
#include "save/core/SaveFilters.h"

namespace korvale {

namespace fs = std::filesystem;

MailFileFormat MailFileFormatFor(SaveMode mode)
{
    switch (mode) {
    case SaveMode::kEml: return MailFileFormat::kEml;
    case SaveMode::kRtf: return MailFileFormat::kRtf;
    case SaveMode::kHtml: return MailFileFormat::kHtml;
    case SaveMode::kPdf: return MailFileFormat::kPdf;
    default: return MailFileFormat::kMsg;
    }
}

namespace {

class FileSaveRun final : public ItemSink {
public:
    FileSaveRun(MainFrameState& state, SaveSettings& settings, JobEvents& events, LogReport& log, SaveReport& report)
        : m_state(state), m_settings(settings), m_events(events), m_log(log), m_report(report),
          m_format(MailFileFormatFor(settings.mode))
    {
    }

    void Run();
    bool WantsKind(OlmItemKind kind) override { return kind == OlmItemKind::kMail; }
    void WriteItem(OlmItemRecord& record) override;

private:
    void WriteFolder(NodeId node);
    std::vector<std::string> FolderNames(NodeId node) const;
    std::vector<ItemAttachmentData> ExtractAttachments(const OlmItemRecord& record);
    void Step() { m_events.OnStep(SnapshotProgress(m_state, 0)); }

    MainFrameState& m_state;
    SaveSettings& m_settings;
    JobEvents& m_events;
    LogReport& m_log;
    SaveReport& m_report;
    MailFileFormat m_format;
    fs::path m_outputRoot;
    fs::path m_folderDir;  // output folder of the folder being written; empty when it failed
    std::unique_ptr<FileByteSource> m_source;
    std::unique_ptr<EntryReader> m_reader;
    ScratchFolder m_scratch;
    std::uint64_t m_nScratchCounter = 0;
};

// Names from the top-most folder below the root down to node.
std::vector<std::string> FileSaveRun::FolderNames(NodeId node) const
{
    const FolderTree& tree = m_state.m_tree;
    std::vector<std::string> names;
    for (; node != kNoNode && node != tree.Root(); node = tree.Node(node).parent) names.push_back(tree.Node(node).text);
    return {names.rbegin(), names.rend()};
}

std::vector<ItemAttachmentData> FileSaveRun::ExtractAttachments(const OlmItemRecord& record)
{
    if (record.attachments.empty() || !m_reader) return {};
    if (m_scratch.Empty()) {
        if (auto scratch = ScratchFolder::Create(kSaveFolderName, "files-"))
            m_scratch = std::move(*scratch);
    }
    return ExtractItemAttachments(m_state, m_reader.get(), record, m_scratch.Path(), "f", m_nScratchCounter, m_log,
                                  m_report.attachmentsMissing);
}

void FileSaveRun::WriteItem(OlmItemRecord& record)
{
    const std::string& subject = record.message.subject;
    m_state.m_strCurrentSubject = subject;
    m_state.m_strItemTitle = subject;
    Step();
    const OleDateValue sent = record.message.sentTime;
    const double date = sent.IsValid() && sent.value != 0.0 ? ToLocalTime(sent).value : 0.0;
    const std::string sender = record.filterSender.empty() ? record.message.senderAddress : record.filterSender;
    if (IsItemFiltered(m_settings.filter, date, sender)) {
        ++m_report.itemsFiltered;
        return;
    }
    std::string status = "Converted";
    std::vector<ItemAttachmentData> attachments;
    if (m_folderDir.empty()) {
        status = "Failed: no output folder";
    } else {
        attachments = ExtractAttachments(record);
        try {
            WriteMailToFile(record, attachments, m_format, m_folderDir);
        } catch (const std::exception& e) {
            status = std::string("Failed: ") + e.what();
        }
    }
    (status == "Converted" ? m_report.itemsWritten : m_report.itemsFailed)++;
    for (const ItemAttachmentData& a : attachments) {
        std::error_code ec;
        fs::remove(a.file, ec);
    }
    m_log.Add(ItemLogType(record.kind), record.AttachmentCountText(), subject.empty() ? "Unknown" : subject, status);
}

void FileSaveRun::WriteFolder(NodeId node)
{
    const FolderTreeNode& n = m_state.m_tree.Node(node);
    m_state.m_strCurrentFolderName = n.text;
    Step();
    try {
        m_folderDir = MakeFolderOutputDirectory(m_outputRoot, FolderNames(node));
    } catch (const std::exception& e) {
        m_folderDir.clear();
        m_log.Add("Folder", "--", n.text, std::string("Failed: ") + e.what());
    }
    if (!m_folderDir.empty()) {
        ++m_report.foldersWritten;
        m_log.Add("Folder", "--", n.text, "Converted");
    }
    const FolderItemList* items = FolderItemsOf(m_state, node);
    if (!items) return;
    FeedFolderItems(*items, m_reader.get(), *this, m_log, m_state.m_bStop, m_report.itemsFailed);
}

void FileSaveRun::Run()
{
    std::string error;
    m_source = FileByteSource::Open(fs::u8path(m_state.m_strOlmPath), &error);
    if (m_source) m_reader = std::make_unique<EntryReader>(*m_source);
    const FolderTree& tree = m_state.m_tree;
    if (tree.Empty()) return;
    m_outputRoot = fs::u8path(m_settings.fileOutputFolder.empty() ? m_settings.destinationPath
                                                                  : m_settings.fileOutputFolder);
    std::error_code ec;
    fs::create_directories(m_outputRoot, ec);
    m_state.m_nProgressPhase = kPhaseSave;
    NodeId mailbox = kNoNode;
    for (const NodeId node : tree.PreOrder()) {
        if (m_state.m_bStop) break;
        if (node == tree.Root()) continue;
        const FolderTreeNode& n = tree.Node(node);
        if (n.parent == tree.Root() && node != mailbox) {
            // Each top-level node is a mailbox: an account, or a folder outside any account.
            mailbox = node;
            m_state.m_strMailboxName = n.text;
            m_settings.currentMailboxName = n.text;
            Step();
        }
        if (!tree.IsTicked(node) || IsFolderExcluded(m_settings.filter, n.text)) continue;
        WriteFolder(node);
    }
}

}  // namespace

void RunFileSavePasses(MainFrameState& state, SaveSettings& settings, JobEvents& events, LogReport& log,
                       SaveReport& report)
{
    FileSaveRun run(state, settings, events, log, report);
    run.Run();
}

}  // namespace korvale
