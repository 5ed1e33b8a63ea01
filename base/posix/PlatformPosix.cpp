// POSIX forms of the platform calls: O_CREAT|O_EXCL|O_NOFOLLOW creation, renameat2 with
// RENAME_NOREPLACE (link and unlink where the file system lacks it), getrandom for names, and
// the 0700 owner-checked private folder.
#include "base/Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/random.h>
#endif

#include "base/Files.h"

namespace korvale::platform {

namespace fs = std::filesystem;

namespace {

Error SystemError(int code, const std::string& what, const fs::path& path)
{
    const std::error_code ec(code, std::generic_category());
    return Error(ErrorKindOf(ec), what + ": " + ec.message()).In(PathUtf8(path));
}

}  // namespace

Result<FileHandle> CreateExclusive(const fs::path& path, bool privateMode)
{
    // O_EXCL with O_CREAT makes the existence check and the creation one step, and O_CLOEXEC keeps
    // the descriptor out of programs started by exec.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd;
    // A signal can interrupt open before it has done anything, so EINTR means try again. The umask
    // still applies to the mode: 0666 under umask 022 gives 0644.
    do fd = ::open(path.c_str(), flags, privateMode ? 0600 : 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return SystemError(errno, "cannot create", path);
    return FileHandle(fd);
}

Result<void> WriteAll(FileHandle file, const void* data, std::size_t n)
{
    const char* p = static_cast<const char*>(data);
    // write may take fewer bytes than asked: if 65536 of 100000 are taken, p moves on and the next
    // call offers the remaining 34464. With n at 0 no call is made.
    while (n > 0) {
        const ssize_t written = ::write(int(file), p, n);
        if (written < 0) {
            if (errno == EINTR) continue;
            // errno is saved before building the message, which could change it. The path is not
            // known here; OutputFile adds it with In.
            const int code = errno;
            return Error(ErrorKind::kIo, std::string("cannot write: ") + std::strerror(code));
        }
        p += written;
        n -= std::size_t(written);
    }
    return Ok();
}

Result<void> SyncFile(FileHandle file)
{
    if (::fsync(int(file)) != 0) return Error(ErrorKind::kIo, std::string("cannot sync: ") + std::strerror(errno));
    return Ok();
}

Result<void> CloseFile(FileHandle file)
{
    // close() is not retried on EINTR: the descriptor is gone either way on Linux.
    if (::close(int(file)) != 0 && errno != EINTR)
        return Error(ErrorKind::kIo, std::string("cannot close: ") + std::strerror(errno));
    return Ok();
}

Result<void> RenameNoReplace(const fs::path& from, const fs::path& to)
{
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Ok();
    // EINVAL (the file system lacks the flag) and ENOSYS (the kernel lacks the call) lead on to
    // the link method. Anything else, a taken name included, is final.
    if (errno != EINVAL && errno != ENOSYS)
        return SystemError(errno, "cannot rename " + PathUtf8(from.filename()) + " to", to);
#endif
    // A hard link fails when the name exists; then the temporary name goes.
    if (::link(from.c_str(), to.c_str()) != 0)
        return SystemError(errno, "cannot rename " + PathUtf8(from.filename()) + " to", to);
    ::unlink(from.c_str());
    return Ok();
}

Result<void> RenameReplacing(const fs::path& from, const fs::path& to)
{
    // rename swaps the name in one step, so others see the old file or the new one. A link at the
    // target is itself replaced, not the file it points to.
    if (::rename(from.c_str(), to.c_str()) != 0)
        return SystemError(errno, "cannot rename " + PathUtf8(from.filename()) + " to", to);
    return Ok();
}

void RemoveFile(const fs::path& path) { ::unlink(path.c_str()); }

std::string RandomToken()
{
    unsigned char bytes[8] = {};
    std::size_t got = 0;
#if defined(__linux__)
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += std::size_t(n);
    }
#endif
    // Reached with bytes still to fill when getrandom stopped early, or on systems where the block
    // above is not compiled; bytes already drawn are kept.
    if (got < sizeof bytes) {
        const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            while (got < sizeof bytes) {
                const ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
                if (n <= 0) break;
                got += std::size_t(n);
            }
            ::close(fd);
        }
    }
    char text[17];
    // Each call writes two digits and a terminator that the next call overwrites; the last
    // terminator lands in text[16], hence 17 characters. Bytes 0x0a and 0xff give "0aff".
    for (std::size_t i = 0; i < sizeof bytes; ++i) std::snprintf(text + 2 * i, 3, "%02x", bytes[i]);
    return std::string(text, 16);
}

Result<fs::path> PrivateRootLocation()
{
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) return Error(ErrorKind::kNotFound, "no temporary folder: " + ec.message());
    // The temporary folder may be shared by all users, so the user id keeps their roots apart: id
    // 1000 under /tmp gives /tmp/korvale-1000.
    return temp / ("korvale-" + std::to_string(::getuid()));
}

Result<void> MakePrivateDirectory(const fs::path& dir)
{
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return SystemError(errno, "cannot create folder", dir);
    struct stat st {};
    // lstat looks at the name itself; stat would follow a link and report the folder behind it.
    // Type and owner are checked before chmod, because chmod does follow links.
    if (::lstat(dir.c_str(), &st) != 0) return SystemError(errno, "cannot inspect folder", dir);
    if (!S_ISDIR(st.st_mode))
        return Error(ErrorKind::kInvalidArgument, "not a folder (a link or a file has its name)").In(PathUtf8(dir));
    if (st.st_uid != ::getuid()) return Error(ErrorKind::kInvalidArgument, "belongs to another user").In(PathUtf8(dir));
    // 077 selects the group and other bits: 0755 leaves 055 and is reset to 0700, while 0700
    // leaves 0 and needs no chmod.
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
        return Error(ErrorKind::kInvalidArgument, "open to other users and cannot be closed").In(PathUtf8(dir));
    return Ok();
}

}  // namespace korvale::platform
