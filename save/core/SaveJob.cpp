// The save job: one loop over the passes, ticked folders and items of the mailbox for every
// destination. It reads and parses each item once, filters it, builds its message and hands
// it to the item target; progress, stop, log rows and what a failure means are decided here.
#include "save/core/SaveJob.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <system_error>

#include "archive/ByteSource.h"
#include "archive/EntryStream.h"
#include "archive/OlmArchiveReader.h"
#include "archive/OlmScanner.h"
#include "base/WorkFolder.h"
#include "items/ItemParser.h"
#include "save/core/FileItemTarget.h"
#include "save/core/FolderItemFeed.h"
#if KORVALE_HAVE_M365
#include "save/core/M365ItemTarget.h"
#endif
#include "save/core/OutputNaming.h"
#include "save/core/PstItemTarget.h"
#include "save/core/SaveEstimate.h"
#include "save/core/SaveFilters.h"
#include "writers/ItemMessages.h"
#include "writers/WriteErrors.h"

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

// Attachments of one item read into memory instead of a scratch file, up to this many bytes
// (16 MiB at most each); the rest go through scratch files in the job's private folder. Items are
// prepared a little ahead of writing, so a few of them may hold this much at once.
constexpr std::uint64_t kAttachmentsInMemory = std::uint64_t(32) << 20;

// Every node below `start` in depth-first pre-order (the start node itself is not listed).
std::vector<NodeId> FolderListBelow(const FolderTree& tree, NodeId start, const std::atomic<bool>& stop)
{
    std::vector<NodeId> out;
    std::vector<NodeId> pending(tree.Node(start).children.rbegin(), tree.Node(start).children.rend());
    while (!pending.empty() && !stop) {
        const NodeId id = pending.back();
        pending.pop_back();
        out.push_back(id);
        const auto& children = tree.Node(id).children;
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return out;
}

// One pass: a mailbox's folders (or all of them), and where its folder paths begin.
struct Pass {
    std::string name;
    std::vector<NodeId> folders;
    NodeId stopNode = kNoNode;  // folder paths start below this node
    bool ticked = false;
};

// The passes of a save: each account of the archive is a mailbox of its own; the folders the
// archive keeps outside any account ("On My Computer") make one more mailbox. With one PST for
// all, a single pass walks the whole tree. A PST pass mirrors the folders below its mailbox
// into the pass's PST; the other destinations keep the mailbox's name on top of the path.
std::vector<Pass> PlanPasses(const MainFrameState& state, const SaveSettings& settings)
{
    const FolderTree& tree = state.m_tree;
    const NodeId root = tree.Root();
    const bool pst = settings.mode == SaveMode::kPst;
    std::vector<Pass> passes;
    if (pst && settings.newDestination && !settings.onePstPerMailbox) {
        passes.push_back({"Outlook", FolderListBelow(tree, root, state.m_bStop), kNoNode, tree.IsTicked(root)});
        return passes;
    }
    Pass local{kLocalMailboxName, {}, kNoNode, false};
    for (const NodeId top : tree.Node(root).children) {
        const bool account = std::any_of(state.m_arrAccounts.begin(), state.m_arrAccounts.end(),
                                         [&](const stAccountinfo& a) { return a.treeItem == top; });
        if (account) {
            passes.push_back({tree.Node(top).text, FolderListBelow(tree, top, state.m_bStop), pst ? top : kNoNode,
                              tree.IsTicked(top)});
            continue;
        }
        local.folders.push_back(top);
        const auto below = FolderListBelow(tree, top, state.m_bStop);
        local.folders.insert(local.folders.end(), below.begin(), below.end());
        local.ticked = local.ticked || tree.IsTicked(top);
    }
    if (!local.folders.empty()) passes.push_back(std::move(local));
    return passes;
}

class SaveLoop final : public FeedSink {
public:
    SaveLoop(MainFrameState& state, SaveSettings& settings, JobEvents& events, LogReport& log, SaveReport& report,
             ItemTarget& target, EntryReader& reader, EntryReader* aheadReader)
        : m_state(state),
          m_settings(settings),
          m_events(events),
          m_log(log),
          m_report(report),
          m_target(target),
          m_reader(reader),
          m_aheadReader(aheadReader)
    {
        if (auto scratch = ScratchFolder::Create(kSaveFolderName, "job-")) m_scratch = std::move(*scratch);
    }

    void Run(const std::vector<Pass>& passes);

    bool WantsKind(OlmItemKind kind) override { return m_target.TakesKind(kind); }
    void PrepareItem(OlmItemRecord& record, PreparedItem& prepared, EntryReader* reader) override;
    void WriteItem(OlmItemRecord& record, PreparedItem& prepared) override;

private:
    bool Ended() const { return m_report.outcome != SaveOutcome::kCompleted; }
    void Step() { m_events.OnStep(SnapshotProgress(m_state, 0)); }
    // The destination failed: the job ends here with this message.
    void EndWith(SaveOutcome outcome, const Error& error);
    // ahead: the pass's read-ahead, or null to read the items in turn.
    void WriteFolder(NodeId node, NodeId stopNode, const FolderItemList* items, FolderReadAhead* ahead);
    std::vector<FolderPathEntry> BuildFolderPath(NodeId node, NodeId stopNode) const;
    std::string FolderTypeText(NodeId node) const;
    void LogItem(const OlmItemRecord& record, const std::string& status);

    MainFrameState& m_state;
    SaveSettings& m_settings;
    JobEvents& m_events;
    LogReport& m_log;
    SaveReport& m_report;
    ItemTarget& m_target;
    EntryReader& m_reader;
    EntryReader* m_aheadReader;  // reads, parses and prepares the next items while the target writes
    ScratchFolder m_scratch;
    std::uint64_t m_nScratchCounter = 0;  // PrepareItem's alone
    bool m_bFolderOpen = false;
};

void SaveLoop::EndWith(SaveOutcome outcome, const Error& error)
{
    if (Ended()) return;
    m_report.outcome = outcome;
    m_report.message = error.Text();
    m_log.Add("Output", "--", error.Text(), "Failed");
}

std::vector<FolderPathEntry> SaveLoop::BuildFolderPath(NodeId node, NodeId stopNode) const
{
    const FolderTree& tree = m_state.m_tree;
    std::vector<FolderPathEntry> path;
    while (node != kNoNode && node != tree.Root() && node != stopNode && !m_state.m_bStop) {
        const FolderTreeNode& n = tree.Node(node);
        path.push_back({n.text, n.kind, {}});
        node = n.parent;
    }
    std::reverse(path.begin(), path.end());
    ChooseContainerClasses(path);
    return path;
}

std::string SaveLoop::FolderTypeText(NodeId node) const
{
    for (const Name_detailsNew& record : m_state.m_arrFolderRecords)
        if (record.treeItem == node && !record.typeWord.empty()) return record.typeWord;
    return "Folder";
}

// One row per item: its outcome. A mail document without a subject element has no row of its
// own unless it failed (the name would say nothing).
void SaveLoop::LogItem(const OlmItemRecord& record, const std::string& status)
{
    if (!record.subjectPresent && status == "Converted") return;
    const std::string& subject = record.message.subject;
    m_log.Add(ItemLogType(record.kind), record.AttachmentCountText(), subject.empty() ? "Unknown" : subject, status);
}

// May run on the read-ahead thread while WriteItem writes earlier items: it reads only the record,
// the filter, the archive's attachment maps and the stop flag, and keeps its log rows with the item.
void SaveLoop::PrepareItem(OlmItemRecord& record, PreparedItem& prepared, EntryReader* reader)
{
    if (record.kind == OlmItemKind::kMail) {
        // The filter compares the mail's sent time, in local time, with the local days picked.
        const OleDateValue sent = record.message.sentTime;
        const double date = sent.IsValid() && sent.value != 0.0 ? ToLocalTime(sent).value : 0.0;
        const std::string sender = record.filterSender.empty() ? record.message.senderAddress : record.filterSender;
        if (IsItemFiltered(m_settings.filter, date, sender)) {
            prepared.filtered = true;
            return;
        }
    }
    LogReport rows;
    prepared.attachments = ExtractItemAttachments(m_state, reader, record, m_scratch.Path(), "a", m_nScratchCounter,
                                                  rows, prepared.attachmentsMissing, kAttachmentsInMemory);
    prepared.rows = rows.Rows();
    for (const ItemAttachmentData& a : prepared.attachments) prepared.bytesInMemory += a.bytes.size();
    if (!m_target.WantsMessage()) return;
    try {
        // The target writes the message, which takes the bytes over.
        prepared.message = BuildItemMessage(record, std::move(prepared.attachments));
        // Only while the writer is the slower side: otherwise this thread would be.
        if (prepared.writerBusy) m_target.PrepareMessage(*prepared.message, prepared.fileBytes);
        if (prepared.fileBytes) prepared.bytesInMemory += prepared.fileBytes->size();
    } catch (...) {
        prepared.failure = ErrorOfCurrentException();
    }
}

void SaveLoop::WriteItem(OlmItemRecord& record, PreparedItem& prepared)
{
    if (Ended()) return;
    m_state.m_strCurrentSubject = record.subjectPresent ? record.message.subject : std::string();
    m_state.m_strItemTitle = m_state.m_strCurrentSubject;
    Step();
    if (prepared.filtered) {
        ++m_report.itemsFiltered;
        LogItem(record, "Filtered");
        return;
    }
    if (!m_bFolderOpen) {
        ++m_report.itemsFailed;
        LogItem(record, "Failed: no output folder");
        return;
    }
    for (const LogHeader& row : prepared.rows) m_log.Add(row.itemType, row.attachment, row.description, row.status);
    m_report.attachmentsMissing += prepared.attachmentsMissing;
    Result<ItemFate> written = ItemFate::kWritten;
    if (prepared.failure) {
        written = *prepared.failure;
    } else {
        try {
            Message* message = prepared.message ? &*prepared.message : nullptr;
            written = m_target.WriteItem(
                {record, message, prepared.attachments, prepared.fileBytes ? &*prepared.fileBytes : nullptr});
        } catch (...) {
            written = ErrorOfCurrentException();
        }
    }
    // An item handed over is the target's to finish, log and count, scratch files and all.
    if (written && *written == ItemFate::kHandedOver) {
        prepared.attachments.clear();
        return;
    }
    // Scratch files of this item go now (attachments in memory have none).
    prepared.RemoveScratchFiles();
    if (written) {
        // A saved item is the target's to count once it is durable.
        if (*written == ItemFate::kWritten) ++m_report.itemsWritten;
        LogItem(record, "Converted");
        return;
    }
    ++m_report.itemsFailed;
    LogItem(record, "Failed: " + written.Err().Text());
    // An I/O failure is the destination's, not the item's: nothing after it would be written.
    if (written.Err().Kind() == ErrorKind::kIo) EndWith(SaveOutcome::kWriteFailed, written.Err());
}

void SaveLoop::WriteFolder(NodeId node, NodeId stopNode, const FolderItemList* items, FolderReadAhead* ahead)
{
    const FolderTreeNode& n = m_state.m_tree.Node(node);
    m_state.m_strCurrentFolderName = n.text;
    Step();
    auto opened = m_target.OpenFolder(BuildFolderPath(node, stopNode));
    m_bFolderOpen = static_cast<bool>(opened);
    if (!opened) {
        m_log.Add(FolderTypeText(node), "--", n.text, "Failed: " + opened.Err().Text());
        if (opened.Err().Kind() == ErrorKind::kIo) EndWith(SaveOutcome::kWriteFailed, opened.Err());
        return;
    }
    ++m_report.foldersWritten;
    m_log.Add(FolderTypeText(node), "--", n.text, "Converted");
    if (items)
        FeedFolderItems(
            *items, &m_reader, *this, m_log, m_state.m_bStop, m_report.itemsFailed, [this] { return Ended(); }, ahead);
    if (Ended()) return;
    // Each finished folder is made durable, so a job that is killed keeps every folder it finished.
    if (auto committed = m_target.Commit(); !committed) EndWith(SaveOutcome::kWriteFailed, committed.Err());
}

void SaveLoop::Run(const std::vector<Pass>& passes)
{
    m_state.m_nProgressPhase = kPhaseSave;
    bool first = true;
    bool endFailed = false;
    for (const Pass& pass : passes) {
        if (m_state.m_bStop || Ended()) break;
        m_state.m_strMailboxName = pass.name;
        m_settings.currentMailboxName = pass.name;
        Step();
        if (!pass.ticked) continue;
        if (auto begun = m_target.BeginPass({pass.name, first}); !begun) {
            m_report.outcome = SaveOutcome::kLoginFailed;
            m_report.message = begun.Err().Text();
            m_log.Add("Output", "--", begun.Err().Text(), "Failed");
            m_state.m_bStop = true;
            break;
        }
        first = false;
        const FolderTree& tree = m_state.m_tree;
        std::vector<std::pair<NodeId, const FolderItemList*>> written;  // each folder with its items, if any
        std::vector<const FolderItemList*> lists;
        for (const NodeId node : pass.folders) {
            if (!tree.IsTicked(node) || IsFolderExcluded(m_settings.filter, tree.Node(node).text)) continue;
            written.emplace_back(node, FolderItemsOf(m_state, node));
            if (written.back().second) lists.push_back(written.back().second);
        }
        {
            // One read-ahead for the pass: the next folder's items are read and prepared while the target finishes
            // and commits the one before.
            std::optional<FolderReadAhead> ahead;
            if (m_aheadReader) ahead.emplace(std::move(lists), *m_aheadReader, *this, m_state.m_bStop);
            for (const auto& [node, items] : written) {
                if (m_state.m_bStop || Ended()) break;
                WriteFolder(node, pass.stopNode, items, ahead ? &*ahead : nullptr);
            }
        }
        m_bFolderOpen = false;
        if (auto ended = m_target.EndPass(); !ended) {
            endFailed = true;
            m_log.Add("Output", "--", ended.Err().Text(), "Failed");
            if (!Ended()) m_report.message = ended.Err().Text();
        }
    }
    if (endFailed && !Ended()) m_report.outcome = SaveOutcome::kWriteFailed;
}

std::unique_ptr<ItemTarget> MakeTarget(SaveSettings& settings, const SaveJobOptions& options, LogReport& log,
                                       const std::atomic<bool>& stop)
{
    if (settings.mode == SaveMode::kM365) {
#if KORVALE_HAVE_M365
        // The component was signed in before the job (credentials dialog or olmconv).
        if (!settings.m365) return nullptr;
        return std::make_unique<M365ItemTarget>(*settings.m365, log, &stop);
#else
        return nullptr;
#endif
    }
    if (settings.mode == SaveMode::kPst) {
        const std::uint64_t limit =
            options.splitLimit ? options.splitLimit : SplitLimitForOutlook(settings.outlookMajorVersion);
        return std::make_unique<PstItemTarget>(settings, log, limit, options.splitCheckInterval);
    }
    if (IsFileMode(settings.mode)) {
        const std::string& root =
            settings.fileOutputFolder.empty() ? settings.destinationPath : settings.fileOutputFolder;
        return std::make_unique<FileItemTarget>(fs::u8path(root), MailFileFormatFor(settings.mode));
    }
    return nullptr;
}

}  // namespace

SaveReport RunSaveJob(MainFrameState& state, SaveSettings& settings, JobEvents& events, LogReport& log,
                      const SaveJobOptions& options)
{
    SaveReport report;
    state.m_nJobMode = 3;
    log.Add("Saving Start Time:", "", CurrentTimeText(), "");
    // How much the run will write, before it writes (a large attachment that many mails name is
    // copied into every one of them).
    log.Add("Saving Size:", "",
            DescribeEstimate(EstimateSave(state, settings), FreeSpaceAt(fs::u8path(settings.destinationPath))), "");
    if (settings.outlookMajorVersion == 0) settings.outlookMajorVersion = kStoreOutlookMajorVersion;

    std::unique_ptr<ItemTarget> target = MakeTarget(settings, options, log, state.m_bStop);
    if (!target) {
        report.outcome = SaveOutcome::kUnsupported;
        report.message = settings.mode == SaveMode::kM365 ? "Microsoft 365 export needs a signed-in account"
                                                          : "this save mode is not available yet";
    } else if (!state.m_tree.Empty()) {
        // The archive is opened once for the whole job; without it no item can be read, so the job
        // ends with that one reason instead of failing every item.
        std::string error;
        std::unique_ptr<FileByteSource> source = FileByteSource::Open(fs::u8path(state.m_strOlmPath), &error);
        if (!source) {
            report.outcome = SaveOutcome::kArchiveUnreadable;
            report.message = "cannot read the archive " + state.m_strOlmPath + ": " + error;
            log.Add("Archive", "--", state.m_strOlmPath, "Failed: " + error);
        } else {
            EntryReader reader(*source);
            // The next items are read and parsed through a second opening of the archive while the
            // target writes; without it they are read in turn.
            std::string aheadError;
            std::unique_ptr<FileByteSource> aheadSource =
                FileByteSource::Open(fs::u8path(state.m_strOlmPath), &aheadError);
            std::optional<EntryReader> aheadReader;
            if (aheadSource) aheadReader.emplace(*aheadSource);
            SaveLoop loop(state, settings, events, log, report, *target, reader, aheadReader ? &*aheadReader : nullptr);
            loop.Run(PlanPasses(state, settings));
        }
    }
    if (target) {
        const DeferredCounts later = target->Finish();
        report.itemsWritten += later.written;
        report.itemsAlreadyPresent += later.alreadyPresent;
        report.itemsFailed += later.failed;
    }
    if (target && settings.mode == SaveMode::kPst)
        for (const std::string& pst : target->Outputs()) report.pstFiles.push_back(fs::u8path(pst));
    target.reset();  // closes what is still open

    if (report.outcome == SaveOutcome::kCompleted && state.m_bStop) report.outcome = SaveOutcome::kStopped;
    if (report.outcome == SaveOutcome::kCompleted) {
        state.m_strSaveState = "SaveCompleted";
        events.OnSaveFinished();
    } else {
        state.m_strSaveState = "SaveAborted";
        events.OnScanOutcome(ScanOutcome::Aborted);
    }
    state.m_strEndTime = CurrentTimeText();
    log.Add("Saving Completed Time:", "", state.m_strEndTime, "");
    if (options.clearTicksAtEnd && !state.m_tree.Empty()) state.m_tree.SetAllChecks(kCheckUnchecked);
    return report;
}

}  // namespace korvale
