// The Microsoft 365 destination as an item target of the save loop, over M365SaveTarget: the
// mailbox folder of each pass, the folders with their container classes, and queued uploads
// that M365SaveTarget logs and counts as they finish.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "save/core/ItemTarget.h"
#include "save/core/M365SaveTarget.h"

namespace korvale {

class M365ItemTarget final : public ItemTarget {
public:
    // `stop` is the job's stop flag: queued uploads end when it is set.
    M365ItemTarget(M365Component& component, LogReport& log, const std::atomic<bool>* stop)
        : m_target(component, log, stop)
    {
    }

    bool TakesKind(OlmItemKind kind) const override { return kind != OlmItemKind::kNone; }
    bool WantsMessage() const override { return false; }
    Result<void> BeginPass(const TargetPass& pass) override;
    Result<void> OpenFolder(const std::vector<FolderPathEntry>& path) override;
    Result<ItemFate> WriteItem(TargetItem item) override;
    Result<void> Commit() override { return Ok(); }
    Result<void> EndPass() override { return Ok(); }
    DeferredCounts Finish() override;

private:
    M365SaveTarget m_target;
    std::string m_mailbox;
};

}  // namespace korvale
