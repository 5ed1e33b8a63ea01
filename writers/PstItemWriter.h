// The mailbox folder tree mirrored in a PST of our mail store, and items stored in its folders.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "store/MailStore.h"
#include "writers/FolderPath.h"
#include "writers/ItemMessages.h"

namespace korvale {

// The message class an item kind is stored with ("IPM.Note", "IPM.Contact", ...).
const char* MessageClassFor(OlmItemKind kind);

// Stores a built message as a new item of `folder`. Throws StoreError when the store refuses
// it; nothing of the item is then left in the folder. The message is left as it was stored (with
// the properties the store computes), for the caller to free where it suits it.
void StoreMessage(MailFolder& folder, Message& message);

// Finds or creates the folders of a path (top-most first, container classes chosen) below root
// and returns the last one. Empty names are passed over. Null when the path has no usable entry.
// Throws StoreError when a folder cannot be created.
std::shared_ptr<MailFolder> OpenTargetFolder(MailFolder& root, const std::vector<FolderPathEntry>& path);

}  // namespace korvale
