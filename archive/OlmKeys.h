// Keys derived from an OLM entry name: the folder key an item is filed under, the entry
// category, and the attachment key that mail documents refer to.
#pragma once

#include <string>
#include <string_view>

namespace korvale {

inline constexpr std::string_view kAttachmentsDir = "com.microsoft.__Attachments";
inline constexpr std::string_view kMessagesDir = "com.microsoft.__Messages";

// Accounts/alice/com.microsoft.__Messages/Inbox/Project/message_7.xml -> alice/Inbox/Project;
// Local/com.microsoft.__Messages/Inbox/message_1.xml -> Local/Inbox;
// Accounts/alice/Contacts/Contacts.xml -> alice/Contacts.
std::string FolderKey(std::string_view entryName);

// "com.microsoft.__Attachments" for entries in an attachments folder; otherwise the file name
// up to its last "_" (message_00012.xml -> message), or the whole file name without "_".
std::string EntryCategory(std::string_view entryName);

// For entries in an attachments folder: the file name up to its last "@" (or without its last
// six characters when it has none), leading "<" removed, then the last four characters of the
// entry name. Empty for other entries and when nothing is left of the base.
std::string AttachmentKey(std::string_view entryName);

// An entry name as the keys above read it: a name written with "\\" separators and no "/"
// (as some Windows tools write them) gets "/" instead; other names are kept as they are.
std::string NormaliseEntryName(std::string_view entryName);

// Whether the entry lies anywhere below a com.microsoft.__Attachments folder: such an entry
// is an attachment whatever its file name.
bool IsUnderAttachments(std::string_view entryName);

// The account an entry or folder key belongs to: the first component of its folder key
// ("alice" for Accounts/alice/..., "Local" for Local/...).
std::string AccountOfEntryName(std::string_view entryName);
std::string_view AccountOfFolderKey(std::string_view folderKey);

}  // namespace korvale
