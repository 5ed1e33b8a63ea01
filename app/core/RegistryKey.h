// The configuration key in the Windows registry, without Qt: UTF-8 names and texts, wide calls underneath.
// The Qt CRegistry uses it on Windows; elsewhere the configuration lives in a settings file instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvale {

// The key every setting of the program lives under.
inline constexpr const char* kConfigKeyPath = "Software\\Korvale Data Recovery\\Korvale Converter for OLM Tech";

// Root keys keep their registry names so that messages read the same on every platform.
enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, PerformanceData, CurrentConfig, DynData };

// "HKEY_LOCAL_MACHINE" and so on; "CRegistry needs an update!" for an unknown root.
std::string RegistryRootText(int root);

#ifdef _WIN32
class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Opens subKey with full access, creating it when it is missing; closes a key that was open. False
    // (and no key open) when it cannot.
    bool Open(RegistryRoot root, const std::string& subKey);
    bool IsOpen() const { return m_hKey != nullptr; }
    // A string or expandable-string value (expanded with the environment); false when missing or of
    // another type.
    bool ReadString(const std::string& name, std::string& out) const;
    // A value of the DWORD type only.
    std::optional<std::uint32_t> ReadDword(const std::string& name) const;
    // The first four bytes of a value of any type that has at least four.
    std::optional<std::uint32_t> ReadFourBytes(const std::string& name) const;
    bool WriteDword(const std::string& name, std::uint32_t value);
    bool WriteString(const std::string& name, const std::string& value);
    // The next sub-key's name (a 500-character buffer, retried with 1000); false, and the index back at 0,
    // at the end.
    bool EnumSubKey(std::string& out);
    void Close();
    // The root's name, a backslash and the sub-key, for messages.
    const std::string& KeyName() const { return m_strKeyName; }

private:
    void* m_hKey = nullptr;  // HKEY
    std::string m_strKeyName;
    unsigned m_nEnumIndex = 0;
};
#endif

}  // namespace korvale
