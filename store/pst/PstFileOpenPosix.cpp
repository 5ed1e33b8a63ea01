// PST file opening on POSIX systems: open(2) with O_EXCL|O_NOFOLLOW for new files, flock(2) for the writer's lock.
#ifndef _WIN32
#include "store/pst/PstFileOpen.h"

#include "store/StoreError.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvale::pst::platform {

namespace {

[[noreturn]] void Fail(StoreErrorKind kind, const std::string& path, const std::string& what, int err)
{
    throw StoreError(kind, "cannot " + what + " '" + path + "': " + std::strerror(err));
}

void CloseKeepingErrno(int fd)
{
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

// Takes the writer's lock, or reports who has it. File systems without locks (some network and FUSE mounts)
// are written unlocked rather than refused: the lock is a guard against a second writer, not a format rule.
void LockForWriting(int fd, const std::string& path)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EINTR) continue;
        if (err == EWOULDBLOCK) {
            CloseKeepingErrno(fd);
            throw StoreError(StoreErrorKind::InUse, "'" + path +
                                                        "' is in use: another program (or another conversion) is "
                                                        "writing it; try again when it has finished");
        }
        if (err == ENOLCK || err == EOPNOTSUPP || err == EINVAL) return;
        CloseKeepingErrno(fd);
        Fail(StoreErrorKind::Io, path, "lock", err);
    }
}

}  // namespace

std::FILE* OpenPstFile(const std::string& path, PstOpenMode mode)
{
    // O_NONBLOCK keeps open() of a FIFO from waiting for a writer; it is cleared once the file is known to be regular.
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (mode) {
        case PstOpenMode::Read: flags |= O_RDONLY; break;
        case PstOpenMode::Write: flags |= O_RDWR; break;
        case PstOpenMode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW; break;
    }
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT && mode != PstOpenMode::CreateNew) Fail(StoreErrorKind::NotFound, path, "open", err);
        if (err == EEXIST || (err == ELOOP && mode == PstOpenMode::CreateNew))
            throw StoreError(StoreErrorKind::InvalidArgument, "cannot create '" + path + "': the name is taken");
        Fail(StoreErrorKind::Io, path, mode == PstOpenMode::CreateNew ? "create" : "open", err);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        CloseKeepingErrno(fd);
        Fail(StoreErrorKind::Io, path, "inspect", err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw StoreError(StoreErrorKind::InvalidArgument, "'" + path + "' is not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (mode != PstOpenMode::Read) LockForWriting(fd, path);
    std::FILE* file = ::fdopen(fd, mode == PstOpenMode::Read ? "rb" : "r+b");
    if (!file) {
        const int err = errno;
        CloseKeepingErrno(fd);
        Fail(StoreErrorKind::Io, path, "open", err);
    }
    return file;
}

void RenamePstFile(std::FILE* file, const std::string& from, const std::string& to)
{
    (void)file;  // on POSIX a name changes under an open descriptor; its lock goes with it
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno == EEXIST)
        throw StoreError(StoreErrorKind::InvalidArgument, "cannot name '" + to + "': the name is taken");
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        Fail(StoreErrorKind::Io, to, "rename a file to", errno);
#endif
    // A hard link fails when the name exists, so nothing is replaced; file systems without links (FAT) get a
    // check and a plain rename.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return;
    }
    if (errno == EEXIST)
        throw StoreError(StoreErrorKind::InvalidArgument, "cannot name '" + to + "': the name is taken");
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0)
        throw StoreError(StoreErrorKind::InvalidArgument, "cannot name '" + to + "': the name is taken");
    if (::rename(from.c_str(), to.c_str()) != 0) Fail(StoreErrorKind::Io, to, "rename a file to", errno);
}

void RemovePstFile(const std::string& path) { ::unlink(path.c_str()); }

std::string RandomToken()
{
    std::random_device rd;  // /dev/urandom on glibc
    char buf[17];
    std::snprintf(buf, sizeof buf, "%08x%08x", unsigned(rd()), unsigned(rd()));
    return buf;
}

}  // namespace korvale::pst::platform
#endif
