// Windows forms of the PST file access (run under Wine): file names in any script reach the file system
// as they are, and a PST open for writing is shared with no other program.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "store/MailStore.h"
#include "store/StoreError.h"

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

TEST_F(PstWindowsTest, APstBeingWrittenIsSharedWithNoOtherProgram)
{
    const fs::path path = m_dir / fs::u8path("Архив.pst");
    {
        StoreConnection connection;
        connection.OpenPstStore(path)->Close();
    }
    StoreConnection writer;
    auto store = writer.OpenPstStore(path);
    // Another program opening it (for reading or writing) is refused while we write...
    EXPECT_EQ(_wfopen(path.c_str(), L"rb"), nullptr);
    HANDLE other =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    // ...and so is a second writer.
    StoreConnection second;
    EXPECT_THROW(second.OpenPstStore(path), StoreError);
    store->Close();
    writer.Logoff();
    std::FILE* f = _wfopen(path.c_str(), L"rb");
    EXPECT_NE(f, nullptr);
    if (f) std::fclose(f);
}

TEST_F(PstWindowsTest, APstAnotherProgramHasOpenIsNotWritten)
{
    const fs::path path = m_dir / fs::u8path("Outlook.pst");
    {
        StoreConnection connection;
        connection.OpenPstStore(path)->Close();
    }
    // Outlook keeps its PST open with read and write access and no sharing for writers.
    HANDLE outlook =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(outlook, INVALID_HANDLE_VALUE);
    StoreConnection connection;
    EXPECT_THROW(connection.OpenPstStore(path), StoreError);
    CloseHandle(outlook);
    EXPECT_NO_THROW(connection.OpenPstStore(path));
}

}  // namespace
}  // namespace korvale
#endif
