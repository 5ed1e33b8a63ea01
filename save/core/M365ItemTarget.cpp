// Passes, folders and items of the save loop handed to M365SaveTarget.
#include "save/core/M365ItemTarget.h"

namespace korvale {

Result<void> M365ItemTarget::BeginPass(const TargetPass& pass)
{
    m_mailbox = pass.mailboxName;
    if (!m_target.BeginMailbox(pass.mailboxName))
        return Error(ErrorKind::kIo, "the mailbox folder cannot be made in Microsoft 365")
            .In("Mailbox\\" + pass.mailboxName);
    return Ok();
}

Result<void> M365ItemTarget::OpenFolder(const std::vector<FolderPathEntry>& path)
{
    // Names from the mailbox down: an account's folder paths begin with the account, the folders
    // kept outside any account are put under the pass's mailbox name.
    std::vector<std::string> names;
    if (path.empty() || path.front().name != m_mailbox) names.push_back(m_mailbox);
    for (const FolderPathEntry& entry : path) names.push_back(entry.name);
    if (!m_target.OpenFolder(names, path.empty() ? kFolderMail : path.back().kind))
        return Error(ErrorKind::kNotFound, "the folder cannot be made in Microsoft 365");
    return Ok();
}

Result<ItemFate> M365ItemTarget::WriteItem(TargetItem item)
{
    m_target.WriteItem(item.record, std::move(item.attachments));
    return ItemFate::kHandedOver;
}

DeferredCounts M365ItemTarget::Finish()
{
    const M365SaveCounts counts = m_target.Finish();
    return {counts.uploaded, counts.alreadyPresent, counts.failed + counts.stopped};
}

}  // namespace korvale
