// Opening a PST file: the operating-system part, one small source per platform (PstFileOpenPosix.cpp here; a
// Windows form implements the same declarations with share modes).
//
// A file opened for writing is held under an exclusive lock until it is closed, so two writers (two runs of
// olmconv, or the desktop program and olmconv) never interleave their commits in one file; the second is
// refused with StoreErrorKind::InUse. Readers (the check, the dump) take no lock.
#pragma once

#include <cstdio>
#include <string>

namespace korvale::pst::platform {

enum class PstOpenMode {
    Read,       // an existing file, read only
    Write,      // an existing file, read and write, locked
    CreateNew,  // a new file: fails when anything (a link included) has the name; never follows a link; locked
};

// Opens path as a buffered stream positioned at 0. Throws StoreError: NotFound (no such file), InUse (another
// program holds the lock), InvalidArgument (CreateNew over an existing name; not a regular file), Io (anything
// else the system refused).
std::FILE* OpenPstFile(const std::string& path, PstOpenMode mode);

// Gives the open file at `from` the name `to`, only when nothing has that name yet (InvalidArgument then).
// The file stays open and locked, so no other writer can take it between its creation and its final name.
void RenamePstFile(std::FILE* file, const std::string& from, const std::string& to);

// Removes a file this process created and could not finish (no error when it is gone already).
void RemovePstFile(const std::string& path);

// 16 hex digits from the system's random source: a file being created gets a name others cannot guess.
std::string RandomToken();

}  // namespace korvale::pst::platform
