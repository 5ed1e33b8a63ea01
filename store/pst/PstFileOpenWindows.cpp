// PST file opening on Windows: CreateFileW on the UTF-8 path made wide, with share modes as the writer's lock.
// A writer shares reading only: opening it for writing fails while another program (Outlook, another
// conversion) has it open for writing or keeps others from writing, and no other writer gets in while we
// write. Readers share everything, so they take no lock, as on POSIX systems: the check and the dump read a
// file being written, and a writer opens a file others only read (an indexer, a virus scanner).
#ifdef _WIN32
#include "store/pst/PstFileOpen.h"

#include "base/Platform.h"
#include "store/StoreError.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <filesystem>
#include <random>
#include <vector>

namespace korvale::pst::platform {

namespace {

std::wstring Wide(const std::string& path) { return std::filesystem::u8path(path).wstring(); }

[[noreturn]] void Fail(StoreErrorKind kind, const std::string& path, const std::string& what, DWORD err)
{
    throw StoreError(kind, "cannot " + what + " '" + path + "': " + korvale::platform::SystemErrorText(err));
}

bool IsFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::FILE* OpenPstFile(const std::string& path, PstOpenMode mode)
{
    const bool read = mode == PstOpenMode::Read;
    // A new file is renamed through its handle (RenamePstFile), which needs DELETE access; an existing one
    // keeps its name, and holding no DELETE access lets readers that do not share deletion open it.
    DWORD access = read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    if (mode == PstOpenMode::CreateNew) access |= DELETE;
    const DWORD share = read ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : FILE_SHARE_READ;
    const DWORD disposition = mode == PstOpenMode::CreateNew ? CREATE_NEW : OPEN_EXISTING;
    // A new file never goes through a link: CREATE_NEW fails on any existing name, and the reparse flag keeps
    // an existing one from being followed.
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
    HANDLE h = CreateFileW(Wide(path).c_str(), access, share, nullptr, disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        if ((err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) && mode != PstOpenMode::CreateNew)
            Fail(StoreErrorKind::NotFound, path, "open", err);
        if (err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS)
            throw StoreError(StoreErrorKind::InvalidArgument, "cannot create '" + path + "': the name is taken");
        // A folder cannot be opened as a file: Windows says "access denied".
        if (err == ERROR_ACCESS_DENIED && IsFolder(path))
            throw StoreError(StoreErrorKind::InvalidArgument, "'" + path + "' is not a regular file");
        if (err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION)
            throw StoreError(StoreErrorKind::InUse, "'" + path +
                                                        "' is in use: another program (Outlook, or another "
                                                        "conversion) has it open; try again when it has closed it");
        Fail(StoreErrorKind::Io, path, mode == PstOpenMode::CreateNew ? "create" : "open", err);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        CloseHandle(h);
        throw StoreError(StoreErrorKind::InvalidArgument, "'" + path + "' is not a regular file");
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), (read ? _O_RDONLY : _O_RDWR) | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        Fail(StoreErrorKind::Io, path, "open", GetLastError());
    }
    std::FILE* file = _fdopen(fd, read ? "rb" : "r+b");
    if (!file) {
        _close(fd);
        Fail(StoreErrorKind::Io, path, "open", GetLastError());
    }
    return file;
}

void RenamePstFile(std::FILE* file, const std::string& from, const std::string& to)
{
    // The handle is renamed, so the file stays open and unshared across the rename; an existing target is
    // never replaced.
    std::fflush(file);
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    const std::wstring target = Wide(to);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = DWORD(target.size() * sizeof(wchar_t));
    std::copy(target.begin(), target.end(), rename->FileName);
    if (SetFileInformationByHandle(h, FileRenameInfo, rename, DWORD(buffer.size()))) return;
    const DWORD err = GetLastError();
    if (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS)
        throw StoreError(StoreErrorKind::InvalidArgument, "cannot name '" + to + "': the name is taken");
    Fail(StoreErrorKind::Io, to, "rename '" + from + "' to", err);
}

void RemovePstFile(const std::string& path) { DeleteFileW(Wide(path).c_str()); }

std::string RandomToken()
{
    std::random_device rd;  // rand_s, the system's cryptographic generator, with MinGW
    char buf[17];
    std::snprintf(buf, sizeof buf, "%08x%08x", unsigned(rd()), unsigned(rd()));
    return buf;
}

}  // namespace korvale::pst::platform
#endif
