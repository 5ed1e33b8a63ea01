// Windows forms of the exclusive files and private folders (run under Wine): names in any script reach
// the file system as they are, a taken name is never written over, a file being written is shared with
// no other writer, and private files and folders carry an access list that lets this user in and no one
// else, whatever the folder allowed before.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/Files.h"
#include "base/WorkFolder.h"

#include "support/Slurp.h"

namespace korvale {
namespace {

namespace fs = std::filesystem;

using testing::Slurp;

struct LocalFreer {
    void operator()(void* p) const { LocalFree(p); }
};

// This process's user as SID text ("S-1-5-21-...").
std::wstring UserSid()
{
    HANDLE token = nullptr;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    EXPECT_TRUE(GetTokenInformation(token, TokenUser, buffer.data(), size, &size));
    CloseHandle(token);
    wchar_t* text = nullptr;
    EXPECT_TRUE(ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text));
    std::wstring out(text);
    LocalFree(text);
    return out;
}

// The access list of path: whether it is protected from inheritance, and each entry as
// "<type> <flags> <mask> <SID>".
struct Access {
    bool isProtected = false;
    std::vector<std::wstring> entries;
};

Access ReadAccess(const fs::path& path)
{
    Access access;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    const DWORD rc = GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                           &dacl, nullptr, &sd);
    EXPECT_EQ(rc, DWORD(ERROR_SUCCESS)) << path.string();
    if (rc != ERROR_SUCCESS) return access;
    std::unique_ptr<void, LocalFreer> owned(sd);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(sd, &control, &revision);
    access.isProtected = (control & SE_DACL_PROTECTED) != 0;
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        ACE_HEADER* ace = nullptr;
        if (!GetAce(dacl, i, reinterpret_cast<void**>(&ace))) continue;
        std::wstring entry =
            std::to_wstring(ace->AceType) + L" " + std::to_wstring(ace->AceFlags & VALID_INHERIT_FLAGS);
        if (ace->AceType == ACCESS_ALLOWED_ACE_TYPE) {
            auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace);
            wchar_t* sid = nullptr;
            ConvertSidToStringSidW(&allowed->SidStart, &sid);
            entry += L" " + std::to_wstring(allowed->Mask) + L" " + (sid ? sid : L"?");
            LocalFree(sid);
        }
        access.entries.push_back(entry);
    }
    return access;
}

// One entry: this user, full access, passed on to what is made inside when `inherited`.
std::vector<std::wstring> OnlyThisUser(bool inherited)
{
    const DWORD flags = inherited ? (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE) : 0;
    return {std::to_wstring(ACCESS_ALLOWED_ACE_TYPE) + L" " + std::to_wstring(flags) + L" " +
            std::to_wstring(FILE_ALL_ACCESS) + L" " + UserSid()};
}

// Gives Everyone full access to path (as a careless tool or another program could).
void OpenToEveryone(const fs::path& path)
{
    PSECURITY_DESCRIPTOR sd = nullptr;
    ASSERT_TRUE(
        ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;OICI;FA;;;WD)", SDDL_REVISION_1, &sd, nullptr));
    std::unique_ptr<void, LocalFreer> owned(sd);
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted));
    ASSERT_EQ(SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                    dacl, nullptr),
              DWORD(ERROR_SUCCESS));
}

class FilesWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / fs::u8path(UnpredictableName("korvale-files-windows-"));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path m_dir;
};

TEST_F(FilesWindowsTest, NamesInAnyScriptAreCreatedOnceAndWrittenByOneWriter)
{
    for (const char* name : {"Отчёт за март.txt", "日本語のファイル.txt", "ملف عربي.txt", "📎 emoji 🎉.txt"}) {
        const fs::path path = m_dir / fs::u8path(name);
        auto file = OutputFile::Create(path);
        ASSERT_TRUE(file) << name << ": " << file.Err().Text();
        ASSERT_TRUE(file->Write(name));

        // While it is written no other program may write it (or delete it); reading is allowed.
        HANDLE other = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(other, INVALID_HANDLE_VALUE) << name;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION)) << name;
        if (other != INVALID_HANDLE_VALUE) CloseHandle(other);

        ASSERT_TRUE(file->Close());
        EXPECT_EQ(Slurp(path), name);
        // The name is the one given, listed as such.
        EXPECT_EQ(PathUtf8(fs::directory_iterator(m_dir)->path().filename()), name);

        // A second creation of the name, as a file or over a folder, is refused and changes nothing.
        auto again = OutputFile::Create(path);
        ASSERT_FALSE(again) << name;
        EXPECT_EQ(again.Err().Kind(), ErrorKind::kExists) << again.Err().Text();
        EXPECT_EQ(Slurp(path), name);
        fs::remove(path);
    }
    fs::create_directory(m_dir / "folder");
    auto overFolder = OutputFile::Create(m_dir / "folder");
    ASSERT_FALSE(overFolder);
    EXPECT_EQ(overFolder.Err().Kind(), ErrorKind::kExists) << overFolder.Err().Text();
}

TEST_F(FilesWindowsTest, ACommitNeverReplacesAnotherFileUnlessAskedTo)
{
    const fs::path target = m_dir / fs::u8path("Письмо.eml");
    auto pending = PendingFile::Begin(target);
    ASSERT_TRUE(pending) << pending.Err().Text();
    ASSERT_TRUE(pending->Write("body"));
    std::ofstream(target, std::ios::binary) << "theirs";
    auto refused = pending->Commit();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Err().Kind(), ErrorKind::kExists) << refused.Err().Text();
    EXPECT_EQ(Slurp(target), "theirs");
    ASSERT_TRUE(pending->CommitAs(m_dir / fs::u8path("Письмо (2).eml")));
    EXPECT_EQ(Slurp(m_dir / fs::u8path("Письмо (2).eml")), "body");

    ASSERT_TRUE(WriteFileAtomically(target, "log", ReplaceExisting::kYes));
    EXPECT_EQ(Slurp(target), "log");
    auto kept = WriteFileAtomically(target, "new");
    ASSERT_FALSE(kept);
    EXPECT_EQ(Slurp(target), "log");
    // Nothing temporary is left behind.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(m_dir)) names.push_back(PathUtf8(e.path().filename()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Письмо (2).eml", "Письмо.eml"}));
}

TEST_F(FilesWindowsTest, PrivateFilesAndFoldersLetThisUserInAndNoOneElse)
{
    auto file = OutputFile::Create(m_dir / "private.txt", FileAccess::kPrivate);
    ASSERT_TRUE(file) << file.Err().Text();
    ASSERT_TRUE(file->Close());
    Access fileAccess = ReadAccess(m_dir / "private.txt");
    EXPECT_TRUE(fileAccess.isProtected);
    EXPECT_EQ(fileAccess.entries, OnlyThisUser(false));

    auto root = PrivateWorkRoot();
    ASSERT_TRUE(root) << root.Err().Text();
    // Under the user's temporary folder, named for the user.
    EXPECT_TRUE(fs::equivalent(root->parent_path(), fs::temp_directory_path()));
    EXPECT_EQ(root->filename().wstring(), L"korvale-" + UserSid());
    Access rootAccess = ReadAccess(*root);
    EXPECT_TRUE(rootAccess.isProtected);
    EXPECT_EQ(rootAccess.entries, OnlyThisUser(true));

    // A root that was opened to everyone is closed again on the next use, and so is a sub-folder.
    OpenToEveryone(*root);
    ASSERT_NE(ReadAccess(*root).entries, OnlyThisUser(true));
    ASSERT_TRUE(PrivateWorkRoot());
    rootAccess = ReadAccess(*root);
    EXPECT_TRUE(rootAccess.isProtected);
    EXPECT_EQ(rootAccess.entries, OnlyThisUser(true));

    const std::string unique = UnpredictableName("test-");
    auto nested = PrivateFolder(fs::path(kSaveFolderName) / unique / fs::u8path("вложенная папка"));
    ASSERT_TRUE(nested) << nested.Err().Text();
    EXPECT_EQ(ReadAccess(*nested).entries, OnlyThisUser(true));
    OpenToEveryone(*nested);
    ASSERT_TRUE(PrivateFolder(fs::path(kSaveFolderName) / unique / fs::u8path("вложенная папка")));
    EXPECT_EQ(ReadAccess(*nested).entries, OnlyThisUser(true));

    // A file under a private folder's name is refused.
    std::ofstream(*root / kSaveFolderName / unique / "planted") << "x";
    EXPECT_FALSE(PrivateFolder(fs::path(kSaveFolderName) / unique / "planted"));
    std::error_code ec;
    fs::remove_all(*root / kSaveFolderName / unique, ec);
}

}  // namespace
}  // namespace korvale
#endif
