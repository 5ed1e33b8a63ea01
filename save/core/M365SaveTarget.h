// The Microsoft 365 item target of the save loop: it makes the mailbox folders a pass walks
// and puts each parsed item into the mailbox through the Microsoft 365 component (queued, up
// to four under way), with a log row per item ("Converted", "Skipped: ...", "Failed: reason")
// and the sign-in renewal asked for at every sixth item.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "log/core/LogReport.h"
#include "m365/M365Component.h"
#include "writers/ItemMessages.h"

namespace korvale {

struct M365SaveCounts {
    std::uint64_t uploaded = 0;
    std::uint64_t alreadyPresent = 0;  // skipped: an earlier run put them there
    std::uint64_t failed = 0;
    std::uint64_t stopped = 0;  // queued when the job was stopped
};

class M365SaveTarget {
public:
    // `stop` is the job's stop flag: queued items and waits end when it is set.
    M365SaveTarget(M365Component& component, LogReport& log, const std::atomic<bool>* stop = nullptr);
    ~M365SaveTarget();

    // A pass over one mailbox of the archive begins: "Mailbox\\<name>" is made as a mail
    // folder. False (with a log row) when it cannot be.
    bool BeginMailbox(const std::string& mailboxName);
    // The folder the next items belong to: its names from the mailbox down (the mailbox's own
    // name first) and the folder kind of its tree node. The container class follows the
    // names as for a PST (a folder below "Contacts" holds contacts, ...). False when the
    // folder cannot be made; its items then fail.
    bool OpenFolder(const std::vector<std::string>& names, int folderKind);
    // One item of the current folder. Its attachments are handed over (scratch files are
    // deleted once the item is finished). Returns at once unless the queue is full.
    void WriteItem(const OlmItemRecord& record, std::vector<ItemAttachmentData> attachments);
    // Waits until every item is finished and returns the counts.
    M365SaveCounts Finish();
    M365SaveCounts Counts() const;

    // The number of items handed over so far (the sixth, twelfth, ... ask for a renewal).
    std::uint64_t ItemsWritten() const { return m_nItems; }

private:
    std::string FolderPathText() const;
    bool Target(M365Collection collection, M365Target& out);

    M365Component& m_component;
    LogReport& m_log;
    std::vector<std::string> m_path;  // "Mailbox", mailbox, folders
    std::string m_class;
    bool m_folderOk = false;
    std::map<int, M365Target> m_targets;    // by collection, for the current folder
    std::map<std::string, int> m_seenKeys;  // duplicates within the current folder
    std::uint64_t m_nItems = 0;
    mutable std::mutex m_mutex;
    M365SaveCounts m_counts;
};

}  // namespace korvale
