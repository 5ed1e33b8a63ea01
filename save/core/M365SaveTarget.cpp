// The Microsoft 365 item target of the save loop.
#include "save/core/M365SaveTarget.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "writers/PstItemWriter.h"

namespace korvale {
namespace {

const char* ClassOf(M365Collection collection)
{
    switch (collection) {
        case M365Collection::kContacts: return "IPF.Contact";
        case M365Collection::kEvents: return "IPF.Appointment";
        case M365Collection::kTasks: return "IPF.Task";
        default: return "IPF.Note";
    }
}

// The files an item's attachments were extracted to, deleted once whichever way the item ends:
// refused here, refused by the component, or finished on an upload thread (the completion that
// holds the last reference lets go of it as the item is done).
class ScratchFiles {
public:
    explicit ScratchFiles(const std::vector<ItemAttachmentData>& attachments)
    {
        for (const ItemAttachmentData& a : attachments)
            if (!a.file.empty()) m_files.push_back(a.file);
    }
    ~ScratchFiles()
    {
        for (const std::filesystem::path& file : m_files) {
            std::error_code ec;
            std::filesystem::remove(file, ec);
        }
    }
    ScratchFiles(const ScratchFiles&) = delete;
    ScratchFiles& operator=(const ScratchFiles&) = delete;

private:
    std::vector<std::filesystem::path> m_files;
};

}  // namespace

M365SaveTarget::M365SaveTarget(M365Component& component, LogReport& log, const std::atomic<bool>* stop)
    : m_component(component), m_log(log)
{
    m_component.SetStopFlag(stop);
}

M365SaveTarget::~M365SaveTarget()
{
    m_component.Drain();
    m_component.SetStopFlag(nullptr);
}

std::string M365SaveTarget::FolderPathText() const
{
    std::string out;
    for (const std::string& p : m_path) {
        if (!out.empty()) out += "\\";
        out += p;
    }
    return out;
}

bool M365SaveTarget::BeginMailbox(const std::string& mailboxName)
{
    m_path = {"Mailbox", mailboxName};
    const std::string error = m_component.CreateFolder(FolderPathText(), "IPF.Note");
    if (!error.empty()) {
        m_log.Add("Folder", "--", FolderPathText(), "Failed: " + error);
        return false;
    }
    return true;
}

bool M365SaveTarget::OpenFolder(const std::vector<std::string>& names, int folderKind)
{
    m_path = {"Mailbox"};
    m_path.insert(m_path.end(), names.begin(), names.end());
    // The class by the names of the path, as the PST writer mirrors folders.
    static const char* const kKindNames[] = {"Address Book", "Contacts", "Calendars", "Calendar", "Notes", "Tasks"};
    std::string kindName;
    for (const std::string& name : names)
        for (const char* k : kKindNames)
            if (name == k) kindName = name;
    m_class = ContainerClassFor(names.empty() ? std::string() : names.back(), kindName, folderKind);
    m_targets.clear();
    m_seenKeys.clear();
    M365Target target;
    const std::string error = m_component.CreateFolder(FolderPathText(), m_class, &target);
    m_folderOk = error.empty();
    if (!m_folderOk) {
        m_log.Add("Folder", "--", FolderPathText(), "Failed: " + error);
        return false;
    }
    m_targets[static_cast<int>(target.collection)] = target;
    return true;
}

bool M365SaveTarget::Target(M365Collection collection, M365Target& out)
{
    if (const auto it = m_targets.find(static_cast<int>(collection)); it != m_targets.end()) {
        out = it->second;
        return true;
    }
    // An item of another kind than its folder (a contact among mails, say) goes to the
    // container of its own kind under the same path.
    if (!m_component.CreateFolder(FolderPathText(), ClassOf(collection), &out).empty()) return false;
    m_targets[static_cast<int>(collection)] = out;
    return true;
}

void M365SaveTarget::WriteItem(const OlmItemRecord& record, std::vector<ItemAttachmentData> attachments)
{
    const std::string type = ItemLogType(record.kind);
    const std::string count = record.AttachmentCountText();
    // The item's scratch files are read while it is sent and deleted when it is done.
    auto scratch = std::make_shared<ScratchFiles>(attachments);
    // Every sixth item the sign-in is renewed when it is due.
    if (++m_nItems % 6 == 0) {
        std::string error;
        if (!m_component.RenewSignInIfDue(&error))
            m_log.Add("Microsoft 365", "--", "sign-in renewal", "Failed: " + error);
    }
    M365Item item;
    M365Target target;
    std::string failure;
    if (!m_folderOk) {
        failure = "its folder could not be made in the mailbox";
    } else if (record.kind == OlmItemKind::kNone) {
        failure = "not an item";
    } else {
        std::string key = ItemSourceKey(m_path.size() > 1 ? m_path[1] : std::string(), FolderPathText(), record);
        key = DuplicateKey(key, ++m_seenKeys[key]);
        item = BuildM365Item(record, std::move(attachments), key);
        if (!Target(CollectionOf(item.kind), target)) failure = "no folder for this kind of item could be made";
    }
    if (!failure.empty()) {
        std::lock_guard lock(m_mutex);
        ++m_counts.failed;
        m_log.Add(type, count, record.message.subject, "Failed: " + failure);
        return;
    }
    const std::string where = target.name;
    auto done = [this, type, count, where, scratch](M365Item& finished, const UploadResult& result) mutable {
        scratch.reset();
        std::string status;
        {
            std::lock_guard lock(m_mutex);
            switch (result.outcome) {
                case UploadResult::Outcome::kUploaded:
                    ++m_counts.uploaded;
                    status = finished.storedAs.empty() ? "Converted"
                                                       : "Converted (" + finished.storedAs + " in " + where + ")";
                    break;
                case UploadResult::Outcome::kAlreadyPresent:
                    ++m_counts.alreadyPresent;
                    status = "Skipped: already in the mailbox";
                    break;
                case UploadResult::Outcome::kFailed:
                    ++m_counts.failed;
                    status = "Failed: " + result.reason;
                    break;
                case UploadResult::Outcome::kStopped:
                    ++m_counts.stopped;
                    status = "Failed: stopped";
                    break;
            }
        }
        m_log.Add(type, count, finished.title, status);
    };
    scratch.reset();  // the completion holds the files now
    if (!m_component.Submit(std::move(item), target, std::move(done))) {
        std::lock_guard lock(m_mutex);
        ++m_counts.failed;
        m_log.Add(type, count, record.message.subject, "Failed: not signed in to Microsoft 365");
    }
}

M365SaveCounts M365SaveTarget::Finish()
{
    m_component.Drain();
    return Counts();
}

M365SaveCounts M365SaveTarget::Counts() const
{
    std::lock_guard lock(m_mutex);
    return m_counts;
}

}  // namespace korvale
