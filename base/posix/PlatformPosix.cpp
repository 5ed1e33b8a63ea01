// POSIX forms of the platform calls: O_CREAT|O_EXCL|O_NOFOLLOW creation, renameat2 with
// RENAME_NOREPLACE (link and unlink where the file system lacks it), unnamed files (O_TMPFILE)
// named by linkat, getrandom for names, and the 0700 owner-checked private folder.
#include "base/Platform.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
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

Result<FileHandle> OpenFolder(const fs::path& dir)
{
#if defined(O_PATH)
    const int flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
    int fd;
    do fd = ::open(dir.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return SystemError(errno, "cannot open the folder", dir);
    return FileHandle(fd);
}

void CloseFolder(FileHandle folder)
{
    if (folder != kNoFile) ::close(int(folder));
}

bool NameTakenIn(FileHandle folder, const fs::path& name)
{
    struct stat st {};
    return ::fstatat(int(folder), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

Result<FileHandle> CreateUnnamedIn(FileHandle folder, bool privateMode)
{
#if defined(O_TMPFILE)
    // Such a file is named through its /proc link (LinkUnnamed): without /proc it could never be.
    static const bool procLinks = ::access("/proc/self/fd", F_OK) == 0;
    if (!procLinks) return Error(ErrorKind::kUnsupported, "no /proc to name unnamed files through");
    int fd;
    do fd = ::openat(int(folder), ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, privateMode ? 0600 : 0666);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0) return FileHandle(fd);
    // A kernel without O_TMPFILE takes the flag for O_DIRECTORY (EISDIR); a file system without it
    // says EOPNOTSUPP.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
        return Error(ErrorKind::kUnsupported, "the file system cannot make unnamed files");
    return Error(ErrorKindOf(std::error_code(errno, std::generic_category())),
                 std::string("cannot create a file: ") + std::strerror(errno));
#else
    (void)folder;
    (void)privateMode;
    return Error(ErrorKind::kUnsupported, "the system cannot make unnamed files");
#endif
}

Result<void> LinkUnnamed(FileHandle file, FileHandle folder, const fs::path& name)
{
    // The file is named by its descriptor (AT_EMPTY_PATH, which Linux 6.10 and later allow for
    // the process that opened it) or, on older kernels, through its /proc link (linkat(2)). Either
    // makes the link only when nothing has the name. Which one works is found once.
    static std::atomic<bool> byProcLink{false};
    int code = 0;
#if defined(AT_EMPTY_PATH)
    if (!byProcLink.load(std::memory_order_relaxed)) {
        if (::linkat(int(file), "", int(folder), name.c_str(), AT_EMPTY_PATH) == 0) return Ok();
        code = errno;
        if (code == ENOENT || code == EPERM || code == EINVAL) byProcLink.store(true, std::memory_order_relaxed);
    }
#endif
    if (byProcLink.load(std::memory_order_relaxed) || code == 0) {
        char self[48];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", int(file));
        if (::linkat(AT_FDCWD, self, int(folder), name.c_str(), AT_SYMLINK_FOLLOW) == 0) return Ok();
        code = errno;
        if (code == ENOENT && ::access("/proc/self/fd", F_OK) != 0)
            return Error(ErrorKind::kUnsupported, "no /proc to name an unnamed file through");
    }
    const std::error_code ec(code, std::generic_category());
    return Error(ErrorKindOf(ec), "cannot name the file: " + ec.message()).In(PathUtf8(name));
}

void RemoveFileIn(FileHandle folder, const fs::path& name) { ::unlinkat(int(folder), name.c_str(), 0); }

namespace {

// Random bytes straight from the system: getrandom, else /dev/urandom. What neither gives stays
// as it was (zero).
void SystemRandom(unsigned char* bytes, std::size_t size)
{
    std::size_t got = 0;
#if defined(__linux__)
    while (got < size) {
        const ssize_t n = ::getrandom(bytes + got, size - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += std::size_t(n);
    }
#endif
    if (got < size) {
        const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            while (got < size) {
                const ssize_t n = ::read(fd, bytes + got, size - got);
                if (n <= 0) break;
                got += std::size_t(n);
            }
            ::close(fd);
        }
    }
}

// A child of fork() must not hand out the bytes its parent's pools still hold: every pool filled
// before the fork is stale in the child.
std::atomic<unsigned> g_forkGeneration{0};
void ForgetPoolsAfterFork() { g_forkGeneration.fetch_add(1, std::memory_order_relaxed); }

// Bytes drawn from the system in batches, so a file name or a MIME boundary costs no system call of
// its own; each byte is handed out once and wiped.
struct RandomPool {
    unsigned char bytes[512];
    std::size_t next = sizeof bytes;
    unsigned generation = 0;
};

}  // namespace

std::string RandomToken()
{
    static std::once_flag registered;
    std::call_once(registered, [] { ::pthread_atfork(nullptr, nullptr, ForgetPoolsAfterFork); });
    thread_local RandomPool pool;
    constexpr std::size_t kBytes = 8;
    const unsigned generation = g_forkGeneration.load(std::memory_order_relaxed);
    if (pool.next + kBytes > sizeof pool.bytes || pool.generation != generation) {
        std::memset(pool.bytes, 0, sizeof pool.bytes);
        SystemRandom(pool.bytes, sizeof pool.bytes);
        pool.next = 0;
        pool.generation = generation;
    }
    static const char kHex[] = "0123456789abcdef";
    std::string text(2 * kBytes, '0');
    for (std::size_t i = 0; i < kBytes; ++i) {
        const unsigned char b = pool.bytes[pool.next + i];
        text[2 * i] = kHex[b >> 4];
        text[2 * i + 1] = kHex[b & 15];
    }
    std::memset(pool.bytes + pool.next, 0, kBytes);
    pool.next += kBytes;
    return text;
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
