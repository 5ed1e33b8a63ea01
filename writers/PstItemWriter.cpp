// Items into PST folders, and the folder tree mirrored with container classes.
#include "writers/PstItemWriter.h"

namespace korvale {

// Picks the message class for an item kind, files a built message in a folder by lending it to a
// new store item, and finds or creates a folder path level by level.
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

void StoreMessage(MailFolder& folder, Message& message)
{
    // The class must be read here, before the next line moves the message's contents away.
    std::shared_ptr<MailItem> item = folder.AddItem(message.MessageClass());
    item->Model() = std::move(message);
    item->Save();
    // Moves the saved contents back to the caller; if Save throws, this is skipped and `message`
    // stays moved-from.
    message = std::move(item->Model());
}

std::shared_ptr<MailFolder> OpenTargetFolder(MailFolder& root, const std::vector<FolderPathEntry>& path)
{
    std::shared_ptr<MailFolder> current;
    MailFolder* parent = &root;
    for (const FolderPathEntry& entry : path) {
        if (entry.name.empty()) continue;
        std::shared_ptr<MailFolder> next = parent->FindSubfolder(entry.name);
        if (!next)
            next = parent->AddSubfolder(entry.name, entry.containerClass.empty() ? "IPF.Note" : entry.containerClass);
        current = std::move(next);
        // Set from current, since the move above emptied next; current keeps this folder alive
        // while parent borrows it.
        parent = current.get();
    }
    return current;
}

}  // namespace korvale
