// The PST destination of the save loop: one PST per pass (or one for all, or an existing one),
// the mailbox folders mirrored with their container classes, and the auto split into numbered
// continuation files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "log/core/LogReport.h"
#include "save/core/AutoSplit.h"
#include "save/core/ItemTarget.h"
#include "save/core/SaveSettings.h"
#include "store/MailStore.h"
#include "writers/PstItemWriter.h"

namespace korvale {

class PstItemTarget final : public ItemTarget {
public:
    // settings.destinationPath is the Converted Data folder (new PSTs) or the PST to write into.
    // Items are counted as written once a commit holds them; items that a failed write kept out
    // of the file are counted as failed, with a row in `log`.
    PstItemTarget(SaveSettings& settings, LogReport& log, std::uint64_t splitLimit, int splitCheckInterval);
    ~PstItemTarget() override;

    bool TakesKind(OlmItemKind kind) const override { return kind != OlmItemKind::kNone; }
    // Puts the message into the open PST's form ahead (attachment data encoded, the message laid out as the file's
    // nodes), so writing the item only places its blocks.
    void PrepareMessage(Message& message, std::optional<std::string>& fileBytes) const override;
    Result<void> BeginPass(const TargetPass& pass) override;
    Result<void> OpenFolder(const std::vector<FolderPathEntry>& path) override;
    Result<ItemFate> WriteItem(TargetItem item) override;
    Result<void> Commit() override;
    Result<void> EndPass() override;
    DeferredCounts Finish() override;
    std::vector<std::string> Outputs() const override;

    // Every PST written, continuations included, in order.
    const std::vector<std::filesystem::path>& PstFiles() const { return m_pstFiles; }

private:
    Result<void> OpenStore(const std::filesystem::path& path, bool create);
    Result<void> CloseStore();
    Result<void> SplitIfTooLarge();
    Result<void> OpenPathInStore();
    // A PST name that no earlier pass or continuation of this job took and nothing holds yet:
    // mailbox names that clean to one file name (x:y and x_y) get files of their own.
    std::filesystem::path FreeName(const std::filesystem::path& path);

    SaveSettings& m_settings;
    LogReport& m_log;
    AutoSplitCounter m_split;
    int m_nSplitCounter = 0;  // continues across passes so continuation names never repeat

    std::unique_ptr<StoreConnection> m_connection;
    std::shared_ptr<MailStore> m_store;
    // The open store's preparer, read by PrepareMessage on the read-ahead thread.
    mutable std::mutex m_preparerMutex;
    std::shared_ptr<const MessagePreparer> m_preparer;
    std::shared_ptr<MailFolder> m_root;
    std::shared_ptr<MailFolder> m_folder;
    std::vector<FolderPathEntry> m_path;
    std::filesystem::path m_currentPst;
    std::vector<std::filesystem::path> m_pstFiles;
    std::set<std::string> m_usedPstNames;  // file names of the PSTs this job made, case folded
    std::uint64_t m_nSavedInStore = 0;     // items saved into the open store (written once committed)
    DeferredCounts m_counts;
};

}  // namespace korvale
