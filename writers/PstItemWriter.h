// Writes parsed OLM items into PST folders of our mail store, and mirrors the mailbox folder
// tree there with the container class Outlook needs for each folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "store/MailStore.h"
#include "writers/ItemMessages.h"

namespace korvale {

// The message class an item kind is stored with ("IPM.Note", "IPM.Contact", ...).
const char* MessageClassFor(OlmItemKind kind);

// One item into a folder: builds the message and saves it. Throws StoreError when the store
// refuses it; nothing of the item is then left in the folder.
void WritePstItem(MailFolder& folder, const OlmItemRecord& record,
                  const std::vector<ItemAttachmentData>& attachments);

// The names the item writers go by; each is WritePstItem for its kind.
inline void WriteMailToPst(MailFolder& f, const OlmItemRecord& r, const std::vector<ItemAttachmentData>& a)
{
    WritePstItem(f, r, a);
}
inline void WriteContact(MailFolder& f, const OlmItemRecord& r) { WritePstItem(f, r, {}); }
inline void WriteDistList(MailFolder& f, const OlmItemRecord& r) { WritePstItem(f, r, {}); }
inline void WriteAppointment(MailFolder& f, const OlmItemRecord& r, const std::vector<ItemAttachmentData>& a)
{
    WritePstItem(f, r, a);
}
inline void WriteTask(MailFolder& f, const OlmItemRecord& r) { WritePstItem(f, r, {}); }
inline void WriteNote(MailFolder& f, const OlmItemRecord& r) { WritePstItem(f, r, {}); }

// Container class of a mirrored folder. The first of these wins: the folder's own name or the
// name of the nearest kind folder above it ("Address Book"/"Contacts", "Calendars"/"Calendar",
// "Notes", "Tasks"); then the folder kind the archive's tree gives (2 calendar, 3 contacts,
// 5 notes, 6 tasks); else "IPF.Note".
std::string ContainerClassFor(const std::string& name, const std::string& kindName, int folderKind);

// One step of a folder path: display name and the folder kind of its tree node.
struct FolderPathEntry {
    std::string name;
    int kind = 0;
};

// Finds or creates the folders of a path (top-most first) below root and returns the last one.
// Empty names are passed over. Null when the path has no usable entry. Throws StoreError when
// a folder cannot be created.
std::shared_ptr<MailFolder> OpenTargetFolder(MailFolder& root, const std::vector<FolderPathEntry>& path);

}  // namespace korvale
