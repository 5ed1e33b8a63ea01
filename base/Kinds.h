// The one numbering of item and folder kinds, shared by the reader, the writers, the save job
// and the views.
#pragma once

namespace korvale {

// Kind of an item document, by its root element.
enum class OlmItemKind : int {
    kNone = 0,
    kMail,     // <emails><email>...
    kNote,     // <note>
    kContact,  // <contact>
    kGroup,    // <group>
    kTask,     // <task>
    kEvent,    // <appointment>
};

// Folder kinds of the mailbox tree; the same numbers are the item kinds of folder loads and
// previews.
inline constexpr int kFolderRoot = -1;
inline constexpr int kFolderNone = 0;
inline constexpr int kFolderMail = 1;
inline constexpr int kFolderCalendar = 2;
inline constexpr int kFolderContacts = 3;
inline constexpr int kFolderNotes = 5;
inline constexpr int kFolderTasks = 6;

// The folder kind that holds items of this kind (kFolderNone for kNone); contacts and groups
// share the contacts folder.
constexpr int FolderKindOf(OlmItemKind kind)
{
    switch (kind) {
        case OlmItemKind::kMail: return kFolderMail;
        case OlmItemKind::kEvent: return kFolderCalendar;
        case OlmItemKind::kContact:
        case OlmItemKind::kGroup: return kFolderContacts;
        case OlmItemKind::kNote: return kFolderNotes;
        case OlmItemKind::kTask: return kFolderTasks;
        case OlmItemKind::kNone: break;
    }
    return kFolderNone;
}

// "mail", "calendar", "contacts", "notes", "tasks" (anything else is a mail folder).
constexpr const char* FolderKindName(int folderKind)
{
    switch (folderKind) {
        case kFolderCalendar: return "calendar";
        case kFolderContacts: return "contacts";
        case kFolderNotes: return "notes";
        case kFolderTasks: return "tasks";
        default: return "mail";
    }
}

}  // namespace korvale
