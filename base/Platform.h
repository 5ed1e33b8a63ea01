// The operating-system calls under Files and WorkFolder, one small set per platform
// (posix/ here; a Windows form implements the same declarations). Nothing outside base/ uses
// these directly, but for SystemErrorText, which the Windows platform files of other layers
// use for their messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/Error.h"

namespace korvale::platform {

// An open file: a POSIX descriptor or a Windows HANDLE, as an integer.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// Creates path for writing; fails with ErrorKind::kExists when anything (a file, a folder, a
// link, a dangling link) already has that name. Never follows a link. privateMode: readable by
// this user only; otherwise what new files usually get (0666 less the umask).
Result<FileHandle> CreateExclusive(const std::filesystem::path& path, bool privateMode);
// Writes all n bytes (retrying short writes).
Result<void> WriteAll(FileHandle file, const void* data, std::size_t n);
Result<void> SyncFile(FileHandle file);
Result<void> CloseFile(FileHandle file);

// Gives `from` the name `to` only when nothing has that name (ErrorKind::kExists otherwise);
// both in one folder.
Result<void> RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
// Gives `from` the name `to`, replacing a file there.
Result<void> RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a file (not a folder); a missing file is no error.
void RemoveFile(const std::filesystem::path& path);

// Files made in a folder held open: each call names a file relative to the folder rather than
// walking its whole path again. Where the platform has no such handle OpenFolder gives
// ErrorKind::kUnsupported and callers use the path-based calls above.
Result<FileHandle> OpenFolder(const std::filesystem::path& dir);
void CloseFolder(FileHandle folder);
// Whether anything (a file, a folder, a link, a dangling link) has `name` in the folder.
bool NameTakenIn(FileHandle folder, const std::filesystem::path& name);
// A new file in the folder that has no name yet (Linux O_TMPFILE): nothing of it shows in the
// folder until LinkUnnamed names it, and it vanishes if the process ends first. Modes as for
// CreateExclusive. ErrorKind::kUnsupported where the system or its file system cannot.
Result<FileHandle> CreateUnnamedIn(FileHandle folder, bool privateMode);
// Gives an unnamed file of the folder the name `name`, only when nothing has that name
// (ErrorKind::kExists otherwise, and the file stays unnamed); kUnsupported when the system cannot
// name it after all.
Result<void> LinkUnnamed(FileHandle file, FileHandle folder, const std::filesystem::path& name);
// Removes `name` from the folder (a file, not a folder); a missing name is no error.
void RemoveFileIn(FileHandle folder, const std::filesystem::path& name);

// 16 lower-case hex digits from the system's random source, for names others must not guess.
// Thread-safe; the bytes are drawn from the system a batch at a time.
std::string RandomToken();

// Where the private working root lives: <temp>/korvale-<user id> on POSIX.
Result<std::filesystem::path> PrivateRootLocation();
// Makes `dir` (its parent must exist) unless it exists, then checks that it is a real folder
// (not a link) owned by this user and closed to everyone else, closing it when it is open.
Result<void> MakePrivateDirectory(const std::filesystem::path& dir);

#ifdef _WIN32
// A Windows error code (GetLastError()) as readable UTF-8 text: the common causes in the words strerror
// gives for them elsewhere ("No such file or directory"), others in the system's words with the number.
std::string SystemErrorText(unsigned long code);
#endif

}  // namespace korvale::platform
