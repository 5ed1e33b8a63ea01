// Windows forms of the PST file access (run under Wine): file names in any script reach the file system
// as they are, and a PST open for writing takes no second writer, in this process or another, while
// readers that let it be written still read it.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>
#undef SetProp  // winuser.h names SetPropA (window properties) so, not MailItem::SetProp

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Files.h"
#include "store/MailStore.h"
#include "store/StoreBackend.h"
#include "store/StoreError.h"
#include "store/mapi/PropTags.h"
#include "store/pst/PstCheck.h"

namespace korvale {
namespace {

namespace fs = std::filesystem;

class PstWindowsTest : public ::testing::Test {
protected:
    fs::path m_dir =
        fs::temp_directory_path() / fs::u8path("korvale-pst-windows-" + std::to_string(GetCurrentProcessId()));
    void SetUp() override { fs::create_directories(m_dir); }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path NewPst(const std::string& name)
    {
        const fs::path path = m_dir / fs::u8path(name);
        StoreConnection connection;
        connection.OpenPstStore(path)->Close();
        return path;
    }
};

// What opening the PST with this access and sharing gives: ERROR_SUCCESS, or the error.
DWORD OpenError(const fs::path& path, DWORD access, DWORD share)
{
    HANDLE h = CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(h);
    return ERROR_SUCCESS;
}

// The kind of error our writer meets opening path, or StoreErrorKind::Internal when it opens.
StoreErrorKind WriterOpen(const fs::path& path)
{
    try {
        StoreConnection connection;
        connection.OpenPstStore(path)->Close();
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos) << e.what();
        return e.Kind();
    }
    return StoreErrorKind::Internal;
}
constexpr StoreErrorKind kOpened = StoreErrorKind::Internal;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// An open of the PST by another program (who it stands for, its access and sharing) and what it should meet.
template <class Outcome>
struct OtherOpen {
    const char* who;
    DWORD access;
    DWORD share;
    Outcome expected;
};

TEST_F(PstWindowsTest, NamesInAnyScriptAreKeptAndShownAsTheStoreName)
{
    const std::string name = "Почта 邮件 بريد 📬";
    const fs::path path = m_dir / fs::u8path(name + ".pst");
    {
        StoreConnection connection;
        auto store = connection.OpenPstStore(path);
        EXPECT_EQ(store->Name(), name);
        store->Close();
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir)) {
        const std::u8string u8 = entry.path().filename().u8string();
        names.emplace_back(u8.begin(), u8.end());
    }
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], name + ".pst");
    StoreConnection again;  // and it opens again for appending by the same name
    EXPECT_EQ(again.OpenPstStore(path)->Name(), name);
}

TEST_F(PstWindowsTest, APstBeingWrittenTakesNoOtherWriterButReadersThatLetItBeWritten)
{
    for (const bool created : {false, true}) {
        SCOPED_TRACE(created ? "a new PST" : "an existing PST");
        const fs::path path = m_dir / fs::u8path(created ? "Новый.pst" : "Архив.pst");
        if (!created) NewPst(PathUtf8(path.filename()));
        StoreConnection writer;
        auto store = writer.OpenPstStore(path);
        store->RootFolder()->AddSubfolder("Inbox", "IPF.Note");
        store->Flush();
        const OtherOpen<DWORD> cases[] = {
            {"a reader sharing everything (the C library's fopen, an indexer)", GENERIC_READ, kShareAll, ERROR_SUCCESS},
            {"a reader that lets no one write", GENERIC_READ, FILE_SHARE_READ, ERROR_SHARING_VIOLATION},
            {"another writer", GENERIC_READ | GENERIC_WRITE, kShareAll, ERROR_SHARING_VIOLATION},
            {"a program deleting or renaming it", DELETE, kShareAll, ERROR_SHARING_VIOLATION},
        };
        for (const auto& c : cases) EXPECT_EQ(OpenError(path, c.access, c.share), c.expected) << c.who;
        // The C library's fopen shares reading and writing, not deletion: it reads a PST being appended to, but
        // not one being created, whose writer holds it with delete access to give it its name.
        std::FILE* f = _wfopen(path.c_str(), L"rb");
        EXPECT_EQ(f != nullptr, !created);
        if (f) {
            char magic[4] = {};
            EXPECT_EQ(std::fread(magic, 1, 4, f), 4u);
            std::fclose(f);
            EXPECT_EQ(std::string(magic, 4), "!BDN");
        }
        // Our own readers read it; our own second writer is refused as in use.
        EXPECT_TRUE(pst::CheckPst(PathUtf8(path)).Ok());
        EXPECT_EQ(ProbePstFile(path).format, PstFileFormat::Unicode);
        EXPECT_EQ(WriterOpen(path), StoreErrorKind::InUse);
        store->Close();
        writer.Logoff();
        EXPECT_EQ(WriterOpen(path), kOpened);
    }
    // Nothing but the two PSTs is left in the folder (no partial file of the new one).
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(m_dir)) entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 2u);
}

TEST_F(PstWindowsTest, APstAnotherProgramHasOpenIsWrittenOnlyWhenItLetsOthersWrite)
{
    const fs::path path = NewPst("Outlook.pst");
    const OtherOpen<StoreErrorKind> cases[] = {
        // Outlook keeps its PST open with read and write access and no sharing for writers.
        {"Outlook", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, StoreErrorKind::InUse},
        {"a writer sharing everything", GENERIC_READ | GENERIC_WRITE, kShareAll, StoreErrorKind::InUse},
        {"a reader that lets no one write", GENERIC_READ, FILE_SHARE_READ, StoreErrorKind::InUse},
        {"a reader that lets others write (an indexer, a virus scanner)", GENERIC_READ, kShareAll, kOpened},
    };
    for (const auto& c : cases) {
        HANDLE other = CreateFileW(path.c_str(), c.access, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(other, INVALID_HANDLE_VALUE) << c.who;
        EXPECT_EQ(WriterOpen(path), c.expected) << c.who;
        CloseHandle(other);
    }
    EXPECT_EQ(WriterOpen(path), kOpened);
}

// The other side of AWriterInAnotherProcessKeepsOtherWritersOut: run by that test in a process of its own
// (disabled otherwise). It opens the PST named by KORVALE_PST_TO_HOLD for writing, says "holding" on its
// standard output, waits for a line on its standard input, then adds a folder and a mail and closes.
TEST(PstWindowsOtherProcess, DISABLED_HoldsThePstUntilTold)
{
    const char* path = std::getenv("KORVALE_PST_TO_HOLD");
    ASSERT_NE(path, nullptr);
    StoreConnection connection;
    auto store = connection.OpenPstStore(fs::u8path(path));
    std::printf("\nholding\n");
    std::fflush(stdout);
    char line[16];
    ASSERT_NE(std::fgets(line, sizeof line, stdin), nullptr);
    auto item = store->RootFolder()->AddSubfolder("Child", "IPF.Note")->AddItem("IPM.Note");
    item->SetProp(kPidTagSubject, "written by the other process");
    item->Save();
    store->Close();
}

TEST_F(PstWindowsTest, AWriterInAnotherProcessKeepsOtherWritersOut)
{
    const fs::path path = NewPst("Locked.pst");
    // This test program once more, running the holder above, its standard input and output through pipes.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE childIn = nullptr, toChild = nullptr, fromChild = nullptr, childOut = nullptr;
    ASSERT_TRUE(CreatePipe(&childIn, &toChild, &inherit, 0));
    ASSERT_TRUE(CreatePipe(&fromChild, &childOut, &inherit, 0));
    SetHandleInformation(toChild, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(fromChild, HANDLE_FLAG_INHERIT, 0);
    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::wstring commandLine = L"\"" + std::wstring(self) +
                               L"\" --gtest_also_run_disabled_tests"
                               L" --gtest_filter=PstWindowsOtherProcess.DISABLED_HoldsThePstUntilTold";
    SetEnvironmentVariableW(L"KORVALE_PST_TO_HOLD", path.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childIn;
    startup.hStdOutput = childOut;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child{};
    const BOOL started =
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child);
    SetEnvironmentVariableW(L"KORVALE_PST_TO_HOLD", nullptr);
    CloseHandle(childIn);
    CloseHandle(childOut);  // so that reading ends when the child does
    ASSERT_TRUE(started);

    // Everything the child printed until it holds the file (or ends).
    std::string printed;
    char buffer[512];
    DWORD got = 0;
    while (printed.find("\nholding\n") == std::string::npos && printed.find("\nholding\r\n") == std::string::npos &&
           ReadFile(fromChild, buffer, sizeof buffer, &got, nullptr) && got > 0)
        printed.append(buffer, got);
    const bool holding = printed.find("\nholding") != std::string::npos;
    EXPECT_TRUE(holding) << printed;
    if (holding) {
        EXPECT_EQ(WriterOpen(path), StoreErrorKind::InUse);
        EXPECT_TRUE(pst::CheckPst(PathUtf8(path)).Ok()) << "readers take no lock";
        EXPECT_EQ(ProbePstFile(path).format, PstFileFormat::Unicode);
    }
    DWORD written = 0;
    WriteFile(toChild, "go\n", 3, &written, nullptr);
    CloseHandle(toChild);
    // The rest of its output, so that it never waits on a full pipe.
    while (ReadFile(fromChild, buffer, sizeof buffer, &got, nullptr) && got > 0) printed.append(buffer, got);
    CloseHandle(fromChild);
    EXPECT_EQ(WaitForSingleObject(child.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    EXPECT_EQ(code, 0u) << printed;

    // Free again: what the other process wrote is there.
    StoreConnection connection;
    auto store = connection.OpenPstStore(path);
    EXPECT_TRUE(store->RootFolder()->FindSubfolder("Child")) << printed;
    EXPECT_TRUE(pst::CheckPst(PathUtf8(path)).Ok());
}

}  // namespace
}  // namespace korvale
#endif
