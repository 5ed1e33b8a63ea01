// CRegistry over QSettings INI files: one file per key path, value names unchanged.
#include "app/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace korvale {

CRegistry::CRegistry() = default;
CRegistry::~CRegistry() = default;

QString CRegistry::ConfigFolder() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }

QString CRegistry::FileForKey(const QString& subKey)
{
    QString rel = subKey;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "Software\..." is the registry's own top level; the configuration folder takes its place.
    if (rel.startsWith(QLatin1String("Software/"), Qt::CaseInsensitive)) rel = rel.mid(9);
    // Keep the file inside the configuration folder whatever the key text says.
    QStringList parts;
    for (const QString& p : rel.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (p != QLatin1String(".") && p != QLatin1String("..")) parts << p;
    return ConfigFolder() + QLatin1Char('/') + parts.join(QLatin1Char('/')) + QLatin1String(".conf");
}

QString RegistryRootName(int root) { return QString::fromStdString(RegistryRootText(root)); }

#ifdef _WIN32
// The real key: values keep their registry types (a DWORD is read only from a DWORD value).
bool CRegistry::Open(RegistryRoot root, const QString& subKey)
{
    Close();
    auto key = std::make_unique<RegistryKey>();
    if (!key->Open(root, subKey.toStdString())) return false;
    m_hKey = std::move(key);
    m_strKeyName = RegistryRootName(int(root)) + QLatin1Char('\\') + subKey;
    return true;
}

bool CRegistry::ReadString(const QString& name, QString& out) const
{
    std::string text;
    if (!m_hKey || !m_hKey->ReadString(name.toStdString(), text)) return false;
    out = QString::fromStdString(text);
    return true;
}

std::optional<quint32> CRegistry::ReadDword(const QString& name) const
{
    if (!m_hKey) return std::nullopt;
    return m_hKey->ReadDword(name.toStdString());
}

std::optional<quint32> CRegistry::ReadFourBytes(const QString& name) const
{
    if (!m_hKey) return std::nullopt;
    return m_hKey->ReadFourBytes(name.toStdString());
}

bool CRegistry::WriteDword(const QString& name, quint32 value)
{
    return m_hKey && m_hKey->WriteDword(name.toStdString(), value);
}

bool CRegistry::WriteString(const QString& name, const QString& value)
{
    return m_hKey && m_hKey->WriteString(name.toStdString(), value.toStdString());
}

bool CRegistry::EnumSubKey(QString& out)
{
    std::string name;
    if (!m_hKey || !m_hKey->EnumSubKey(name)) return false;
    out = QString::fromStdString(name);
    return true;
}
#else
bool CRegistry::Open(RegistryRoot root, const QString& subKey)
{
    Close();
    const QString file = FileForKey(subKey);
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    auto settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    if (settings->status() != QSettings::NoError) return false;
    m_hKey = std::move(settings);
    m_strKeyName = RegistryRootName(int(root)) + QLatin1Char('\\') + subKey;
    return true;
}

bool CRegistry::ReadString(const QString& name, QString& out) const
{
    if (!m_hKey || !m_hKey->contains(name)) return false;
    out = m_hKey->value(name).toString();
    return true;
}

std::optional<quint32> CRegistry::ReadDword(const QString& name) const
{
    QString text;
    if (!ReadString(name, text)) return std::nullopt;
    bool ok = false;
    const quint32 v = text.trimmed().toUInt(&ok, 0);
    if (!ok) return std::nullopt;
    return v;
}

std::optional<quint32> CRegistry::ReadFourBytes(const QString& name) const { return ReadDword(name); }

bool CRegistry::WriteDword(const QString& name, quint32 value)
{
    if (!m_hKey) return false;
    m_hKey->setValue(name, QString::number(value));
    m_hKey->sync();
    return m_hKey->status() == QSettings::NoError;
}

bool CRegistry::WriteString(const QString& name, const QString& value)
{
    if (!m_hKey) return false;
    m_hKey->setValue(name, value);
    m_hKey->sync();
    return m_hKey->status() == QSettings::NoError;
}

bool CRegistry::EnumSubKey(QString& out)
{
    if (!m_hKey) return false;
    const QStringList groups = m_hKey->childGroups();
    if (m_nEnumIndex >= unsigned(groups.size())) {
        m_nEnumIndex = 0;
        return false;
    }
    out = groups.at(int(m_nEnumIndex++));
    return true;
}
#endif

void CRegistry::Close()
{
    m_hKey.reset();
    m_strKeyName.clear();
    m_nEnumIndex = 0;
}

}  // namespace korvale
