// CRegistry: the configuration key of the program, kept in an INI settings file under the user's
// configuration folder ("<config>/Korvale Data Recovery/Korvale Converter for OLM Tech.conf"); on Windows
// the registry key itself (through RegistryKey of app/core).
#pragma once

#include "app/core/RegistryKey.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QSettings;

namespace korvale {

class CRegistry {
public:
    CRegistry();
    virtual ~CRegistry();
    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // Opens (creating when needed) the settings file of `subKey`; closes a key that was open.
    bool Open(RegistryRoot root, const QString& subKey);
    bool IsOpen() const { return m_hKey != nullptr; }
    // A string value; false when it is missing.
    bool ReadString(const QString& name, QString& out) const;
    // A DWORD value: on Windows only a value of the DWORD type; in a settings file only a text that is an
    // unsigned 32-bit number.
    std::optional<quint32> ReadDword(const QString& name) const;
    // The first four bytes of a value whatever its type (Windows); in a settings file, where every value is
    // text, the same as ReadDword.
    std::optional<quint32> ReadFourBytes(const QString& name) const;
    bool WriteDword(const QString& name, quint32 value);
    bool WriteString(const QString& name, const QString& value);
    // Next sub-key (a group of the settings file); false, and the index reset, at the end.
    bool EnumSubKey(QString& out);
    void Close();

    const QString& KeyName() const { return m_strKeyName; }
    // The settings file that backs `subKey` (its backslash-separated path below the configuration folder).
    static QString FileForKey(const QString& subKey);
    // The folder settings files live in (honours XDG_CONFIG_HOME through QStandardPaths).
    static QString ConfigFolder();

private:
#ifdef _WIN32
    std::unique_ptr<RegistryKey> m_hKey;
#else
    std::unique_ptr<QSettings> m_hKey;
#endif
    QString m_strKeyName;
    unsigned m_nEnumIndex = 0;
};

// The name a root key is shown with; "CRegistry needs an update!" for an unknown one.
QString RegistryRootName(int root);

}  // namespace korvale
