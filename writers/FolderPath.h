// A mailbox folder path as the destinations mirror it: each step's name, the kind of its tree
// node and the container class its folder gets.
#pragma once

#include <string>
#include <vector>

#include "base/Kinds.h"

namespace korvale {

// One step of a folder path, top-most first.
struct FolderPathEntry {
    std::string name;
    int kind = kFolderMail;
    std::string containerClass;  // "IPF.Note", "IPF.Appointment", ...; see ChooseContainerClasses
};

// Container class of a mirrored folder. The first of these wins: the folder's own name or the
// name of the nearest kind folder above it ("Address Book"/"Contacts", "Calendars"/"Calendar",
// "Notes", "Tasks"); then the folder kind the archive's tree gives (2 calendar, 3 contacts,
// 5 notes, 6 tasks); else "IPF.Note".
std::string ContainerClassFor(const std::string& name, const std::string& kindName, int folderKind);

// Sets the container class of every entry of a path (top-most first) by ContainerClassFor, the
// kind name carried down from the nearest kind folder above.
void ChooseContainerClasses(std::vector<FolderPathEntry>& path);

}  // namespace korvale
