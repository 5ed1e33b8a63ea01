// Windows forms of the platform calls: CreateFileW with CREATE_NEW (never through a reparse point),
// MoveFileExW with and without replacing, FlushFileBuffers for durable commits, BCryptGenRandom for
// names, and the private folder under the user's temporary folder with a protected DACL that lets
// this user in and nobody else.
#define _CRT_RAND_S  // rand_s, the fallback random source
#include "base/Platform.h"

#include <windows.h>
#include <aclapi.h>
#include <bcrypt.h>
#include <sddl.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "base/Files.h"

namespace korvale::platform {

namespace fs = std::filesystem;

namespace {

std::string Utf8(const std::wstring& text)
{
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

std::string SystemErrorText(unsigned long code)
{
    // The causes users meet most are told in the words the other builds use for them, so a message reads the
    // same on every system (and in the documentation); the rest in the system's own words, with the number.
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return "No such file or directory";
        case ERROR_ACCESS_DENIED: return "Permission denied";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return "in use by another program";
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return "File exists";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return "No space left on device";
        case ERROR_WRITE_PROTECT: return "Read-only file system";
        case ERROR_FILENAME_EXCED_RANGE: return "File name too long";
        case ERROR_INVALID_NAME: return "Invalid file name";
        case ERROR_DIRECTORY: return "Not a directory";
        case ERROR_NOT_READY: return "The drive is not ready";
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return "Cannot allocate memory";
        default: break;
    }
    wchar_t* buffer = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n && buffer ? std::wstring(buffer, n) : std::wstring();
    if (buffer) LocalFree(buffer);
    while (!text.empty() &&
           (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.' || text.back() == L' '))
        text.pop_back();
    const std::string number = "Windows error " + std::to_string(code);
    return text.empty() ? number : Utf8(text) + " (" + number + ")";
}

namespace {

Error SystemError(DWORD code, const std::string& what)
{
    ErrorKind kind = ErrorKind::kIo;
    switch (code) {
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: kind = ErrorKind::kExists; break;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: kind = ErrorKind::kNotFound; break;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: kind = ErrorKind::kInUse; break;
        default: break;
    }
    return Error(kind, what + ": " + SystemErrorText(code));
}

Error SystemError(DWORD code, const std::string& what, const fs::path& path)
{
    return std::move(SystemError(code, what).In(PathUtf8(path)));
}

struct HandleCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

struct LocalFreer {
    void operator()(void* p) const { LocalFree(p); }
};

// A SID of this process's token (TokenUser: the user it runs as; TokenOwner: the owner new objects get,
// the user or, for an elevated administrator, the Administrators group), as its bytes; empty on failure.
std::vector<BYTE> TokenSid(TOKEN_INFORMATION_CLASS which)
{
    std::vector<BYTE> out;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return out;
    UniqueHandle owned(token);
    DWORD size = 0;
    GetTokenInformation(token, which, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (!size || !GetTokenInformation(token, which, buffer.data(), size, &size)) return out;
    PSID sid = which == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                                  : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
    out.assign(static_cast<BYTE*>(sid), static_cast<BYTE*>(sid) + GetLengthSid(sid));
    return out;
}

const std::vector<BYTE>& CurrentUserSid()
{
    static const std::vector<BYTE> sid = TokenSid(TokenUser);
    return sid;
}

std::wstring CurrentUserSidText()
{
    const std::vector<BYTE>& sid = CurrentUserSid();
    if (sid.empty()) return {};
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(const_cast<BYTE*>(sid.data()), &text)) return {};
    std::wstring out(text);
    LocalFree(text);
    return out;
}

// A security descriptor whose protected DACL gives this user full access and nobody else any (no
// inherited entries); folders pass the entry on to what is made inside them.
class PrivateSecurity {
public:
    explicit PrivateSecurity(bool folder)
    {
        const std::wstring sid = CurrentUserSidText();
        if (sid.empty()) return;
        const std::wstring sddl = L"D:P(A;" + std::wstring(folder ? L"OICI" : L"") + L";FA;;;" + sid + L")";
        PSECURITY_DESCRIPTOR sd = nullptr;
        if (ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &sd, nullptr))
            m_sd.reset(sd);
    }
    bool Valid() const { return m_sd != nullptr; }
    SECURITY_ATTRIBUTES* Attributes()
    {
        m_attributes = {sizeof m_attributes, m_sd.get(), FALSE};
        return &m_attributes;
    }
    PACL Dacl() const
    {
        BOOL present = FALSE;
        BOOL defaulted = FALSE;
        PACL dacl = nullptr;
        if (!m_sd || !GetSecurityDescriptorDacl(m_sd.get(), &present, &dacl, &defaulted) || !present) return nullptr;
        return dacl;
    }

private:
    std::unique_ptr<void, LocalFreer> m_sd;
    SECURITY_ATTRIBUTES m_attributes{};
};

bool SameSid(PSID a, const std::vector<BYTE>& b)
{
    return a && !b.empty() && IsValidSid(a) && EqualSid(a, const_cast<BYTE*>(b.data()));
}

}  // namespace

Result<FileHandle> CreateExclusive(const fs::path& path, bool privateMode)
{
    PrivateSecurity security(false);
    if (privateMode && !security.Valid())
        return SystemError(GetLastError(), "cannot make a private file's access list", path);
    // CREATE_NEW fails on any existing name, a link or a dangling link included; the reparse-point flag
    // keeps the call from following one.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, privateMode ? security.Attributes() : nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return SystemError(GetLastError(), "cannot create", path);
    return FileHandle(reinterpret_cast<std::intptr_t>(h));
}

Result<void> WriteAll(FileHandle file, const void* data, std::size_t n)
{
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const DWORD chunk = n > 0x40000000u ? 0x40000000u : DWORD(n);
        DWORD written = 0;
        if (!WriteFile(reinterpret_cast<HANDLE>(file), p, chunk, &written, nullptr))
            return SystemError(GetLastError(), "cannot write");
        if (written == 0) return Error(ErrorKind::kIo, "cannot write: nothing was written");
        p += written;
        n -= written;
    }
    return Ok();
}

Result<void> SyncFile(FileHandle file)
{
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(file))) return SystemError(GetLastError(), "cannot sync");
    return Ok();
}

Result<void> CloseFile(FileHandle file)
{
    if (!CloseHandle(reinterpret_cast<HANDLE>(file))) return SystemError(GetLastError(), "cannot close");
    return Ok();
}

Result<void> RenameNoReplace(const fs::path& from, const fs::path& to)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails when anything has the new name.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return SystemError(GetLastError(), "cannot rename " + PathUtf8(from.filename()) + " to", to);
    return Ok();
}

Result<void> RenameReplacing(const fs::path& from, const fs::path& to)
{
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return SystemError(GetLastError(), "cannot rename " + PathUtf8(from.filename()) + " to", to);
    return Ok();
}

void RemoveFile(const fs::path& path) { DeleteFileW(path.c_str()); }

// No folder handles here: OutputFolder and NewFile take the path-based calls above.
Result<FileHandle> OpenFolder(const fs::path&)
{
    return Error(ErrorKind::kUnsupported, "files are made by path on this system");
}
void CloseFolder(FileHandle) {}
bool NameTakenIn(FileHandle, const fs::path&) { return false; }
Result<FileHandle> CreateUnnamedIn(FileHandle, bool)
{
    return Error(ErrorKind::kUnsupported, "the system cannot make unnamed files");
}
Result<void> LinkUnnamed(FileHandle, FileHandle, const fs::path&)
{
    return Error(ErrorKind::kUnsupported, "the system cannot make unnamed files");
}
void RemoveFileIn(FileHandle, const fs::path&) {}

std::string RandomToken()
{
    unsigned char bytes[8] = {};
    if (BCryptGenRandom(nullptr, bytes, sizeof bytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG) < 0) {
        // rand_s draws from the same system generator.
        for (std::size_t i = 0; i < sizeof bytes; i += 4) {
            unsigned int value = 0;
            rand_s(&value);
            for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(value >> (8 * k));
        }
    }
    char text[17];
    for (std::size_t i = 0; i < sizeof bytes; ++i) std::snprintf(text + 2 * i, 3, "%02x", bytes[i]);
    return std::string(text, 16);
}

Result<fs::path> PrivateRootLocation()
{
    // %TEMP% (in the user's %LOCALAPPDATA% on a normal installation); %LOCALAPPDATA% itself when there is
    // no temporary folder.
    wchar_t buffer[MAX_PATH + 2];
    fs::path base;
    const DWORD n = GetTempPathW(DWORD(std::size(buffer)), buffer);
    if (n > 0 && n < std::size(buffer)) {
        base = fs::path(std::wstring(buffer, n));
    } else {
        const DWORD m = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, DWORD(std::size(buffer)));
        if (m == 0 || m >= std::size(buffer))
            return Error(ErrorKind::kNotFound, "no temporary folder: neither TEMP nor LOCALAPPDATA is usable");
        base = fs::path(std::wstring(buffer, m));
    }
    const std::wstring sid = CurrentUserSidText();
    if (sid.empty()) return SystemError(GetLastError(), "cannot read this user's identity");
    return base / (L"korvale-" + sid);
}

Result<void> MakePrivateDirectory(const fs::path& dir)
{
    PrivateSecurity security(true);
    if (!security.Valid()) return SystemError(GetLastError(), "cannot make a private folder's access list", dir);
    if (!CreateDirectoryW(dir.c_str(), security.Attributes()) && GetLastError() != ERROR_ALREADY_EXISTS)
        return SystemError(GetLastError(), "cannot create folder", dir);
    // Opened without following a link, so what is checked is the name itself.
    HANDLE h = CreateFileW(dir.c_str(), READ_CONTROL | WRITE_DAC | FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return SystemError(GetLastError(), "cannot inspect folder", dir);
    UniqueHandle folder(h);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info)) return SystemError(GetLastError(), "cannot inspect folder", dir);
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return Error(ErrorKind::kInvalidArgument, "not a folder (a link or a file has its name)").In(PathUtf8(dir));
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    const DWORD rc =
        GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr, &sd);
    if (rc != ERROR_SUCCESS) return SystemError(rc, "cannot read the owner of folder", dir);
    std::unique_ptr<void, LocalFreer> ownedSd(sd);
    if (!SameSid(owner, CurrentUserSid()) && !SameSid(owner, TokenSid(TokenOwner)))
        return Error(ErrorKind::kInvalidArgument, "belongs to another user").In(PathUtf8(dir));
    // Whatever the folder allowed before, from now on only this user gets in.
    if (SetSecurityInfo(h, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                        nullptr, security.Dacl(), nullptr) != ERROR_SUCCESS)
        return Error(ErrorKind::kInvalidArgument, "open to other users and cannot be closed").In(PathUtf8(dir));
    return Ok();
}

}  // namespace korvale::platform
