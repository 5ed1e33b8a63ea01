// The registry key and the instance mutex against the registry and kernel objects of Windows (run under Wine).
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/InstanceLock.h"
#include "app/core/RegistryKey.h"
#include "app/core/WideText.h"

namespace korvale {
namespace {

// A scratch key below HKEY_CURRENT_USER, removed with everything in it at the end.
class RegistryTest : public ::testing::Test {
protected:
    // The process id gives each running test process its own key, so two runs at once do not
    // delete each other's values.
    const std::string m_subKey = "Software\\Korvale Tests\\registry-" + std::to_string(GetCurrentProcessId());
    // Runs after a failed ASSERT too; the result is ignored, so a key that is already gone does no
    // harm.
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, WideOfUtf8(m_subKey).c_str()); }
    // Writes through the Windows API directly, so a test can store a type and byte count of its
    // choosing, even a malformed value. A failed ASSERT in here leaves only this helper, and the
    // calling test goes on.
    void SetRaw(const char* name, DWORD type, const void* data, DWORD size)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, WideOfUtf8(m_subKey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, WideOfUtf8(name).c_str(), 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
};

TEST_F(RegistryTest, ValuesKeepTheirTypesAndTexts)
{
    RegistryKey key;
    ASSERT_TRUE(key.Open(RegistryRoot::CurrentUser, m_subKey));
    EXPECT_EQ(key.KeyName(), "HKEY_CURRENT_USER\\" + m_subKey);
    ASSERT_TRUE(key.WriteDword("MailView", 2));
    ASSERT_TRUE(key.WriteString("HelpTypeLink", "https://example.com/Справка/帮助 🙂"));
    EXPECT_EQ(key.ReadDword("MailView"), 2u);
    std::string text;
    ASSERT_TRUE(key.ReadString("HelpTypeLink", text));
    EXPECT_EQ(text, "https://example.com/Справка/帮助 🙂");

    // A DWORD read of a string is no value, a string read of a DWORD none either; a missing value is missing.
    EXPECT_FALSE(key.ReadDword("HelpTypeLink").has_value());
    EXPECT_FALSE(key.ReadString("MailView", text));
    EXPECT_FALSE(key.ReadDword("Missing").has_value());
    EXPECT_FALSE(key.ReadString("Missing", text));

    // Four bytes whatever the type: a binary "LanguageType" is read, a DWORD read of it is not.
    const unsigned char four[] = {7, 0, 0, 0, 9};
    // All five bytes are stored. The expected 7 is the first four in little-endian order, so the
    // trailing 9 must not matter.
    SetRaw("LanguageType", REG_BINARY, four, sizeof four);
    EXPECT_FALSE(key.ReadDword("LanguageType").has_value());
    EXPECT_EQ(key.ReadFourBytes("LanguageType"), 7u);
    // Three bytes are one too few for a four-byte read, which must give no value instead of a
    // partly filled number.
    SetRaw("Short", REG_BINARY, four, 3);
    EXPECT_FALSE(key.ReadFourBytes("Short").has_value());
}

TEST_F(RegistryTest, ExpandableStringsAreExpandedAndUnterminatedOnesRead)
{
    // Changes the environment of this process only, and must come before ReadString, whose result
    // depends on it.
    SetEnvironmentVariableW(L"KORVALE_TEST_DIR", L"C:\\Программы");
    const std::wstring expandable = L"%KORVALE_TEST_DIR%\\help";
    // The size is in bytes and counts the terminator: 23 characters plus one, at two bytes each,
    // make 48.
    SetRaw("Path", REG_EXPAND_SZ, expandable.c_str(), DWORD((expandable.size() + 1) * sizeof(wchar_t)));
    const std::wstring bare = L"no NUL";
    // Stores 12 bytes for six characters with no terminator, so the reader has to take the length
    // from the stored size.
    SetRaw("Bare", REG_SZ, bare.data(), DWORD(bare.size() * sizeof(wchar_t)));
    RegistryKey key;
    ASSERT_TRUE(key.Open(RegistryRoot::CurrentUser, m_subKey));
    std::string text;
    ASSERT_TRUE(key.ReadString("Path", text));
    EXPECT_EQ(text, "C:\\Программы\\help");
    ASSERT_TRUE(key.ReadString("Bare", text));
    EXPECT_EQ(text, "no NUL");
}

TEST_F(RegistryTest, SubKeysAreEnumeratedOnceThenTheIndexStartsAgain)
{
    const std::string longName(255, 'k');  // the longest name a key may have
    for (const std::string& child : {std::string("Α"), std::string("B"), longName}) {
        RegistryKey sub;
        // Open creates what is missing, the parent key included, as nothing else in this test
        // makes these keys.
        ASSERT_TRUE(sub.Open(RegistryRoot::CurrentUser, m_subKey + "\\" + child));
    }
    RegistryKey key;
    ASSERT_TRUE(key.Open(RegistryRoot::CurrentUser, m_subKey));
    std::string name;
    std::vector<std::string> seen;
    while (key.EnumSubKey(name)) seen.push_back(name);
    // The order of enumeration is not part of the contract, so the names are searched for, not
    // compared by position.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_NE(std::find(seen.begin(), seen.end(), longName), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Α"), seen.end());
    // The false that ended the loop also reset the position kept in the key object.
    ASSERT_TRUE(key.EnumSubKey(name));  // from the start again
    EXPECT_EQ(name, seen.front());
}

TEST_F(RegistryTest, TheConfigurationKeyOpensAndAClosedKeyDoesNothing)
{
    RegistryKey key;
    EXPECT_FALSE(key.WriteDword("MailView", 1));
    // No value is written here, since TearDown clears only the scratch key below
    // HKEY_CURRENT_USER.
    ASSERT_TRUE(key.Open(RegistryRoot::LocalMachine, kConfigKeyPath));
    EXPECT_EQ(key.KeyName(), std::string("HKEY_LOCAL_MACHINE\\") + kConfigKeyPath);
    key.Close();
    EXPECT_FALSE(key.IsOpen());
    EXPECT_TRUE(key.KeyName().empty());
    // A number that matches no root yields this fixed text.
    EXPECT_EQ(RegistryRootText(7), "CRegistry needs an update!");
}

TEST(InstanceMutex, ASecondInstanceIsRefusedUntilTheFirstEnds)
{
    const std::string name = "Korvale Converter for OLM test " + std::to_string(GetCurrentProcessId());
    InstanceMutex first(name);
    ASSERT_TRUE(first.Acquire());
    InstanceMutex second(name);
    // Both objects live on one thread, and Windows lets a thread wait successfully on a mutex it
    // already owns, so the refusal cannot rest on a wait alone.
    EXPECT_FALSE(second.Acquire());
    first.Release();
    // A refused object stays usable and may try again once the holder has released the name.
    EXPECT_TRUE(second.Acquire());
}

}  // namespace
}  // namespace korvale
#endif
