// Writes parsed OLM items into PST folders and mirrors the folder tree with container classes.
#include "writers/PstItemWriter.h"

#include "base/Kinds.h"

namespace korvale {

const char* MessageClassFor(OlmItemKind kind)
{
    switch (kind) {
    case OlmItemKind::kMail: return "IPM.Note";
    case OlmItemKind::kContact: return "IPM.Contact";
    case OlmItemKind::kGroup: return "IPM.DistList";
    case OlmItemKind::kEvent: return "IPM.Appointment";
    case OlmItemKind::kTask: return "IPM.Task";
    case OlmItemKind::kNote: return "IPM.StickyNote";
    case OlmItemKind::kNone: break;
    }
    return "IPM.Note";
}

void WritePstItem(MailFolder& folder, const OlmItemRecord& record,
                  const std::vector<ItemAttachmentData>& attachments)
{
    Message message = BuildItemMessage(record, attachments);
    std::shared_ptr<MailItem> item = folder.AddItem(message.MessageClass());
    item->Model() = std::move(message);
    item->Save();
}

std::string ContainerClassFor(const std::string& name, const std::string& kindName, int folderKind)
{
    auto is = [&](const char* a, const char* b) { return name == a || name == b || kindName == a || kindName == b; };
    if (is("Address Book", "Contacts")) return "IPF.Contact";
    if (is("Calendars", "Calendar")) return "IPF.Appointment";
    if (is("Notes", "Notes")) return "IPF.StickyNote";
    if (is("Tasks", "Tasks")) return "IPF.Task";
    switch (folderKind) {
    case kFolderCalendar: return "IPF.Appointment";
    case kFolderContacts: return "IPF.Contact";
    case kFolderNotes: return "IPF.StickyNote";
    case kFolderTasks: return "IPF.Task";
    default: return "IPF.Note";
    }
}

std::shared_ptr<MailFolder> OpenTargetFolder(MailFolder& root, const std::vector<FolderPathEntry>& path)
{
    static const char* const kKindNames[] = {"Address Book", "Contacts", "Calendars", "Calendar", "Notes", "Tasks"};
    std::shared_ptr<MailFolder> current;
    MailFolder* parent = &root;
    std::string kindName;
    for (const FolderPathEntry& entry : path) {
        for (const char* k : kKindNames)
            if (entry.name == k) kindName = entry.name;
        if (entry.name.empty()) continue;
        std::shared_ptr<MailFolder> next = parent->FindSubfolder(entry.name);
        if (!next) next = parent->AddSubfolder(entry.name, ContainerClassFor(entry.name, kindName, entry.kind));
        current = std::move(next);
        parent = current.get();
    }
    return current;
}

}  // namespace korvale
