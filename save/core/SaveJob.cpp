// The save job: PST passes over the ticked mailboxes, the per-mailbox folder walk, the item
// sink that filters, logs and writes each parsed item, and the auto split.
#include "writers/RecordsAndTags.h"
#include "save/core/SaveJob.h"

#include <algorithm>
#include <cctype>
#include <set>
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
#include "save/core/FileSavePasses.h"
#include "save/core/FolderItemFeed.h"
#include "save/core/OutputNaming.h"
#include "save/core/SaveEstimate.h"
#include "save/core/SaveFilters.h"
#include "store/MailStore.h"
#include "writers/PstItemWriter.h"

namespace korvale {
namespace {

namespace fs = std::filesystem;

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

class PstSaveRun final : public ItemSink {
public:
    PstSaveRun(MainFrameState& state, SaveSettings& settings, JobEvents& events, LogReport& log,
               const SaveJobOptions& options, SaveReport& report)
        : m_state(state), m_settings(settings), m_events(events), m_log(log), m_report(report),
          m_split(options.splitLimit ? options.splitLimit : SplitLimitForOutlook(settings.outlookMajorVersion),
                  options.splitCheckInterval)
    {
        if (auto scratch = ScratchFolder::Create(kSaveFolderName, "job-"))
            m_scratch = std::move(*scratch);
    }

    void Run();

    void WriteItem(OlmItemRecord& record) override;

private:
    bool OpenStore(const fs::path& path);
    bool CloseStore();
    // A PST name of this job that no earlier pass or continuation took and nothing holds yet.
    fs::path FreeName(const fs::path& path);
    void Commit();
    bool NoteStoreFailure(const std::exception& e);
    bool Ended() const { return m_report.outcome != SaveOutcome::kCompleted; }
    void WriteMailbox(const std::vector<NodeId>& folders, NodeId stopNode);
    std::vector<FolderPathEntry> BuildFolderPath(NodeId node, NodeId stopNode) const;
    std::string FolderTypeText(NodeId node) const;
    void CheckSplit();
    std::vector<ItemAttachmentData> ExtractAttachments(const OlmItemRecord& record);
    void Step()
    {
        m_events.OnStep(SnapshotProgress(m_state, 0));
    }

    MainFrameState& m_state;
    SaveSettings& m_settings;
    JobEvents& m_events;
    LogReport& m_log;
    SaveReport& m_report;
    AutoSplitCounter m_split;
    int m_nSplitCounter = 0;  // continues across passes so continuation names never repeat

    std::unique_ptr<StoreConnection> m_connection;
    std::shared_ptr<MailStore> m_store;
    std::shared_ptr<MailFolder> m_root;
    std::shared_ptr<MailFolder> m_target;
    std::vector<FolderPathEntry> m_path;
    fs::path m_currentPst;
    bool m_bCloseFailed = false;
    std::uint64_t m_nSavedInStore = 0;  // items saved into the open store (written once committed)
    std::set<std::string> m_usedPstNames;  // file names of the PSTs this job made, case folded

    std::unique_ptr<FileByteSource> m_source;
    std::unique_ptr<EntryReader> m_reader;
    ScratchFolder m_scratch;
    std::uint64_t m_nScratchCounter = 0;
};

bool PstSaveRun::OpenStore(const fs::path& path)
{
    std::error_code ec;
    const bool existed = fs::exists(fs::symlink_status(path, ec));
    bool created = false;
    // A new destination folder is created when missing (an existing one is reused).
    if (m_settings.newDestination) fs::create_directories(path.parent_path(), ec);
    try {
        m_connection = std::make_unique<StoreConnection>();
        m_store = m_connection->OpenPstStore(path);
        created = !existed;
        m_root = m_store->RootFolder();
        m_currentPst = path;
        m_report.pstFiles.push_back(path);
        return true;
    } catch (const std::exception& e) {
        m_report.message = std::string(kLoginFailedText) + ": " + path.string() + ": " + e.what();
        m_root.reset();
        m_store.reset();
        m_connection.reset();
        // A file this job created and could not finish is not left behind as output; nothing the
        // job did not create is ever removed (the store names a new file only once it is whole).
        if (created) fs::remove(path, ec);
        return false;
    }
}

bool PstSaveRun::CloseStore()
{
    m_target.reset();
    m_root.reset();
    bool ok = true;
    try {
        if (m_connection) m_connection->Logoff();
    } catch (const std::exception& e) {
        ok = false;
        if (!Ended()) m_report.message = "the PST file could not be completed: " + m_currentPst.string() + ": " + e.what();
        m_log.Add("PST", "--", m_currentPst.string(), "Failed");
    }
    // Items count as written once a commit holds them: after a failed write the file keeps its
    // last commit, and what was saved after it is not in the PST.
    if (m_store) {
        const std::uint64_t committed = std::min(m_store->CommittedMessages().value_or(m_nSavedInStore), m_nSavedInStore);
        m_report.itemsWritten += committed;
        if (const std::uint64_t lost = m_nSavedInStore - committed) {
            m_report.itemsFailed += lost;
            m_log.Add("PST", "--", std::to_string(lost) + " item(s) saved after the last commit of " + m_currentPst.string() +
                                       " are not in it", "Failed");
        }
    }
    m_nSavedInStore = 0;
    m_store.reset();
    m_connection.reset();
    return ok;
}

fs::path PstSaveRun::FreeName(const fs::path& path)
{
    auto folded = [](const fs::path& p) {
        std::string name = PathUtf8(p.filename());
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    };
    const fs::path free = FreeVariant(path, [&](const fs::path& p) {
        std::error_code ec;
        return m_usedPstNames.count(folded(p)) > 0 || fs::exists(fs::symlink_status(p, ec));
    });
    m_usedPstNames.insert(folded(free));
    return free;
}

// A failed write leaves the store refusing every further change, so the job ends at the first one
// instead of reporting each remaining item as failed. Returns true when `e` was such a failure.
bool PstSaveRun::NoteStoreFailure(const std::exception& e)
{
    const auto* store = dynamic_cast<const StoreError*>(&e);
    if (!store || store->Kind() != StoreErrorKind::Io) return false;
    if (!Ended()) {
        m_report.outcome = SaveOutcome::kWriteFailed;
        m_report.message = "writing " + m_currentPst.string() + " failed: " + e.what();
        m_log.Add("PST", "--", m_currentPst.string(), std::string("Failed: ") + e.what());
    }
    return true;
}

// Commits what the store holds, so a job that is killed keeps every folder it finished.
void PstSaveRun::Commit()
{
    if (!m_store) return;
    try {
        m_store->Flush();
    } catch (const std::exception& e) {
        if (!NoteStoreFailure(e)) {
            m_report.outcome = SaveOutcome::kWriteFailed;
            m_report.message = "committing " + m_currentPst.string() + " failed: " + e.what();
        }
    }
}

std::vector<FolderPathEntry> PstSaveRun::BuildFolderPath(NodeId node, NodeId stopNode) const
{
    const FolderTree& tree = m_state.m_tree;
    std::vector<FolderPathEntry> path;
    while (node != kNoNode && node != tree.Root() && node != stopNode && !m_state.m_bStop) {
        const FolderTreeNode& n = tree.Node(node);
        path.push_back({n.text, n.kind});
        node = n.parent;
    }
    return {path.rbegin(), path.rend()};
}

std::string PstSaveRun::FolderTypeText(NodeId node) const
{
    for (const Name_detailsNew& record : m_state.m_arrFolderRecords)
        if (record.treeItem == node && !record.typeWord.empty()) return record.typeWord;
    return "Folder";
}

void PstSaveRun::CheckSplit()
{
    if (!m_settings.autoSplit || !m_split.CountItem() || !m_store) return;
    std::uint64_t size = 0;
    try {
        // Our store keeps part of its tables in memory; flushing first makes the file size
        // on disk the size of the PST.
        m_store->Flush();
        std::error_code ec;
        size = fs::file_size(m_currentPst, ec);
        if (ec) size = 0;
    } catch (const std::exception& e) {
        if (NoteStoreFailure(e)) return;
        size = 0;
    }
    if (!m_split.IsOverLimit(size)) return;
    if (!CloseStore()) m_bCloseFailed = true;
    ++m_nSplitCounter;
    const fs::path next = FreeName(ContinuationPstPath(m_currentPst, m_nSplitCounter));
    if (!OpenStore(next)) {
        m_report.outcome = SaveOutcome::kLoginFailed;
        m_state.m_bStop = true;
        return;
    }
    m_settings.currentPstPath = next.string();
    try {
        m_target = OpenTargetFolder(*m_root, m_path);
        if (!m_target) m_target = m_root;
    } catch (const std::exception&) {
        m_target.reset();
    }
}

std::vector<ItemAttachmentData> PstSaveRun::ExtractAttachments(const OlmItemRecord& record)
{
    // The store takes attachment bytes from memory as well as from a file; up to 64 MiB of an
    // item's attachments skip the scratch file that would be written, read back and deleted.
    return ExtractItemAttachments(m_state, m_reader.get(), record, m_scratch.Path(), "a", m_nScratchCounter, m_log,
                                  m_report.attachmentsMissing, std::uint64_t(64) << 20);
}

void PstSaveRun::WriteItem(OlmItemRecord& record)
{
    const std::string& subject = record.message.subject;
    if (record.subjectPresent) {
        m_state.m_strCurrentSubject = subject;
        m_state.m_strItemTitle = subject;
        Step();
    }
    if (record.kind == OlmItemKind::kMail) {
        // The filter compares the mail's sent time, in local time, with the local days picked.
        const OleDateValue sent = record.message.sentTime;
        const double date = sent.IsValid() && sent.value != 0.0 ? ToLocalTime(sent).value : 0.0;
        const std::string sender = record.filterSender.empty() ? record.message.senderAddress : record.filterSender;
        if (IsItemFiltered(m_settings.filter, date, sender)) {
            ++m_report.itemsFiltered;
            if (record.subjectPresent)
                m_log.Add(ItemLogType(record.kind), record.AttachmentCountText(), subject, "Converted");
            return;
        }
    }
    if (Ended()) return;
    CheckSplit();
    if (!m_target) {
        ++m_report.itemsFailed;
        m_log.Add(ItemLogType(record.kind), record.AttachmentCountText(), subject, "Failed");
        return;
    }
    std::vector<ItemAttachmentData> attachments = ExtractAttachments(record);
    std::string status = "Converted";
    try {
        WritePstItem(*m_target, record, attachments);
        ++m_nSavedInStore;
    } catch (const std::exception& e) {
        ++m_report.itemsFailed;
        status = std::string("Failed: ") + e.what();
        NoteStoreFailure(e);
    }
    for (const ItemAttachmentData& a : attachments) {
        std::error_code ec;
        fs::remove(a.file, ec);
    }
    if (record.subjectPresent || status != "Converted")
        m_log.Add(ItemLogType(record.kind), record.AttachmentCountText(), subject, status);
}

void PstSaveRun::WriteMailbox(const std::vector<NodeId>& folders, NodeId stopNode)
{
    m_target.reset();
    m_split.Reset();
    m_state.m_nProgressPhase = kPhaseSave;
    Step();
    const FolderTree& tree = m_state.m_tree;
    for (const NodeId node : folders) {
        if (m_state.m_bStop) break;
        const FolderTreeNode& n = tree.Node(node);
        if (!tree.IsTicked(node) || IsFolderExcluded(m_settings.filter, n.text)) continue;
        m_path = BuildFolderPath(node, stopNode);
        const FolderItemList* items = FolderItemsOf(m_state, node);
        m_state.m_strCurrentFolderName = n.text;
        Step();
        m_log.Add(FolderTypeText(node), "--", n.text, "Converted");
        try {
            m_target = OpenTargetFolder(*m_root, m_path);
            if (!m_target) m_target = m_root;
        } catch (const std::exception& e) {
            m_log.Add("Folder", "--", n.text, std::string("Failed: ") + e.what());
            m_target.reset();
            continue;
        }
        ++m_report.foldersWritten;
        if (items)
            FeedFolderItems(*items, m_reader.get(), *this, m_log, m_state.m_bStop, m_report.itemsFailed,
                            [this] { return Ended(); });
        if (Ended()) break;
        Commit();
        if (Ended()) break;
    }
    m_target.reset();
}

// The passes of a PST save: each account of the archive is a mailbox with its own PST; the
// folders the archive keeps outside any account ("On My Computer") make one more mailbox, so
// they are saved too. With one PST for all, a single pass walks the whole tree.
struct PstPass {
    std::string name;
    std::vector<NodeId> folders;
    NodeId stopNode = kNoNode;  // folder paths start below this node
    bool ticked = false;
};

std::vector<PstPass> PlanPasses(const MainFrameState& state, const SaveSettings& settings)
{
    const FolderTree& tree = state.m_tree;
    const NodeId root = tree.Root();
    std::vector<PstPass> passes;
    if (settings.newDestination && !settings.onePstPerMailbox) {
        passes.push_back({"Outlook", FolderListBelow(tree, root, state.m_bStop), kNoNode, tree.IsTicked(root)});
        return passes;
    }
    PstPass local{kLocalMailboxName, {}, kNoNode, false};
    for (const NodeId top : tree.Node(root).children) {
        const bool account = std::any_of(state.m_arrAccounts.begin(), state.m_arrAccounts.end(),
                                         [&](const stAccountinfo& a) { return a.treeItem == top; });
        if (account) {
            passes.push_back({tree.Node(top).text, FolderListBelow(tree, top, state.m_bStop), top, tree.IsTicked(top)});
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

void PstSaveRun::Run()
{
    std::string error;
    m_source = FileByteSource::Open(fs::u8path(m_state.m_strOlmPath), &error);
    if (m_source) m_reader = std::make_unique<EntryReader>(*m_source);
    if (m_state.m_tree.Empty()) return;

    for (const PstPass& pass : PlanPasses(m_state, m_settings)) {
        if (m_state.m_bStop) break;
        m_state.m_strMailboxName = pass.name;
        m_settings.currentMailboxName = pass.name;
        Step();
        if (!pass.ticked) continue;
        // Mailbox names that clean to one file name (x:y and x_y) get names of their own.
        const fs::path target = m_settings.newDestination
                                    ? FreeName(PstPathForPass(fs::u8path(m_settings.destinationPath), pass.name, m_settings.onePstPerMailbox))
                                    : fs::u8path(m_settings.destinationPath);
        m_settings.currentPstPath = target.string();
        if (!OpenStore(target)) {
            m_report.outcome = SaveOutcome::kLoginFailed;
            m_log.Add("PST", "--", target.string(), kLoginFailedText);
            m_state.m_bStop = true;
            break;
        }
        WriteMailbox(pass.folders, pass.stopNode);
        if (!CloseStore()) m_bCloseFailed = true;
        if (Ended()) break;
    }
    if (m_bCloseFailed && m_report.outcome == SaveOutcome::kCompleted) m_report.outcome = SaveOutcome::kWriteFailed;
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
    log.Add("Saving Size:", "", DescribeEstimate(EstimateSave(state, settings), FreeSpaceAt(fs::u8path(settings.destinationPath))), "");
    if (settings.outlookMajorVersion == 0) settings.outlookMajorVersion = kStoreOutlookMajorVersion;

    if (settings.mode == SaveMode::kPst) {
        PstSaveRun run(state, settings, events, log, options, report);
        run.Run();
    } else if (IsFileMode(settings.mode)) {
        RunFileSavePasses(state, settings, events, log, report);
    } else {
        report.outcome = SaveOutcome::kUnsupported;
        report.message = "this save mode is not available yet";
    }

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
    if (!state.m_tree.Empty()) state.m_tree.SetAllChecks(kCheckUnchecked);
    return report;
}

}  // namespace korvale
