// Container classes of mirrored mailbox folders.
#include "writers/FolderPath.h"

namespace korvale {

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

void ChooseContainerClasses(std::vector<FolderPathEntry>& path)
{
    static const char* const kKindNames[] = {"Address Book", "Contacts", "Calendars", "Calendar", "Notes", "Tasks"};
    std::string kindName;
    for (FolderPathEntry& entry : path) {
        for (const char* k : kKindNames)
            if (entry.name == k) kindName = entry.name;
        entry.containerClass = ContainerClassFor(entry.name, kindName, entry.kind);
    }
}

}  // namespace korvale
