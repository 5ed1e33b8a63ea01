// RegistryKey over the Windows registry API (RegCreateKeyExW, RegQueryValueExW, RegEnumKeyExW).
#include "app/core/RegistryKey.h"

#include <iterator>

#ifdef _WIN32
#include <windows.h>

#include <vector>

#include "app/core/WideText.h"
#endif

namespace korvale {

std::string RegistryRootText(int root)
{
    static const char* const kNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",     "HKEY_LOCAL_MACHINE",
                                         "HKEY_USERS",        "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG",
                                         "HKEY_DYN_DATA"};
    if (root < 0 || root >= int(std::size(kNames))) return "CRegistry needs an update!";
    return kNames[root];
}

#ifdef _WIN32
namespace {

HKEY RootHandle(RegistryRoot root)
{
    switch (root) {
        case RegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
        case RegistryRoot::CurrentUser: return HKEY_CURRENT_USER;
        case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
        case RegistryRoot::Users: return HKEY_USERS;
        case RegistryRoot::PerformanceData: return HKEY_PERFORMANCE_DATA;
        case RegistryRoot::CurrentConfig: return HKEY_CURRENT_CONFIG;
        case RegistryRoot::DynData: return HKEY_DYN_DATA;
    }
    return nullptr;
}

// A value's type and bytes; false when it is missing.
bool QueryValue(void* key, const std::string& name, DWORD& type, std::vector<BYTE>& data)
{
    const std::wstring wide = WideOfUtf8(name);
    DWORD size = 0;
    if (RegQueryValueExW(static_cast<HKEY>(key), wide.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    for (int attempt = 0; attempt < 4; ++attempt) {
        data.resize(size);
        const LONG rc = RegQueryValueExW(static_cast<HKEY>(key), wide.c_str(), nullptr, &type, data.data(), &size);
        if (rc == ERROR_SUCCESS) {
            data.resize(size);
            return true;
        }
        if (rc != ERROR_MORE_DATA) return false;  // grew between the two calls: ask again
    }
    return false;
}

}  // namespace

RegistryKey::~RegistryKey() { Close(); }

bool RegistryKey::Open(RegistryRoot root, const std::string& subKey)
{
    Close();
    HKEY rootKey = RootHandle(root);
    HKEY key = nullptr;
    if (!rootKey || RegCreateKeyExW(rootKey, WideOfUtf8(subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    m_hKey = key;
    m_strKeyName = RegistryRootText(int(root)) + "\\" + subKey;
    return true;
}

bool RegistryKey::ReadString(const std::string& name, std::string& out) const
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!m_hKey || !QueryValue(m_hKey, name, type, data) || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    // The stored text need not end in a NUL.
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    if (type == REG_EXPAND_SZ) {
        const DWORD n = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
        std::wstring expanded(n, L'\0');
        if (n > 0 && ExpandEnvironmentStringsW(text.c_str(), expanded.data(), n) == n) {
            expanded.resize(n - 1);
            text = std::move(expanded);
        }
    }
    out = Utf8OfWide(text);
    return true;
}

std::optional<std::uint32_t> RegistryKey::ReadDword(const std::string& name) const
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!m_hKey || !QueryValue(m_hKey, name, type, data) || type != REG_DWORD || data.size() != 4) return std::nullopt;
    return std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 | std::uint32_t(data[2]) << 16 |
           std::uint32_t(data[3]) << 24;
}

std::optional<std::uint32_t> RegistryKey::ReadFourBytes(const std::string& name) const
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!m_hKey || !QueryValue(m_hKey, name, type, data) || data.size() < 4) return std::nullopt;
    return std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 | std::uint32_t(data[2]) << 16 |
           std::uint32_t(data[3]) << 24;
}

bool RegistryKey::WriteDword(const std::string& name, std::uint32_t value)
{
    const DWORD v = value;
    return m_hKey && RegSetValueExW(static_cast<HKEY>(m_hKey), WideOfUtf8(name).c_str(), 0, REG_DWORD,
                                    reinterpret_cast<const BYTE*>(&v), sizeof v) == ERROR_SUCCESS;
}

bool RegistryKey::WriteString(const std::string& name, const std::string& value)
{
    const std::wstring text = WideOfUtf8(value);
    const DWORD bytes = DWORD((text.size() + 1) * sizeof(wchar_t));
    return m_hKey && RegSetValueExW(static_cast<HKEY>(m_hKey), WideOfUtf8(name).c_str(), 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(text.c_str()), bytes) == ERROR_SUCCESS;
}

bool RegistryKey::EnumSubKey(std::string& out)
{
    if (!m_hKey) return false;
    for (DWORD capacity : {500u, 1000u}) {
        std::wstring name(capacity, L'\0');
        DWORD length = capacity;
        const LONG rc = RegEnumKeyExW(static_cast<HKEY>(m_hKey), m_nEnumIndex, name.data(), &length, nullptr, nullptr,
                                      nullptr, nullptr);
        if (rc == ERROR_SUCCESS) {
            name.resize(length);
            out = Utf8OfWide(name);
            ++m_nEnumIndex;
            return true;
        }
        if (rc != ERROR_MORE_DATA) break;
    }
    m_nEnumIndex = 0;
    return false;
}

void RegistryKey::Close()
{
    if (m_hKey) RegCloseKey(static_cast<HKEY>(m_hKey));
    m_hKey = nullptr;
    m_strKeyName.clear();
    m_nEnumIndex = 0;
}
#endif

}  // namespace korvale
