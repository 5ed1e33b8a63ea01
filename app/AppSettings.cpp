// Reading the configuration key with the defaults and clamping rules of the program.
#include "app/AppSettings.h"

#include "app/Registry.h"

namespace korvale {

int ClampLanguage(long long stored)
{
    return (stored >= kEnglish && stored < kLanguageCount) ? int(stored) : int(kEnglish);
}

int ClampMailView(long long stored) { return (stored >= 0 && stored <= 2) ? int(stored) : 0; }

int ClampCalendarView(long long stored) { return (stored >= 0 && stored <= 3) ? int(stored) : 3; }

void AppSettings::Load(const CRegistry& reg)
{
    auto dword = [&](const char* name, int& out) {
        if (auto v = reg.ReadDword(QString::fromLatin1(name))) out = int(*v);
    };
    auto text = [&](const char* name, QString& out) { reg.ReadString(QString::fromLatin1(name), out); };

    // "HelpType" and "LanguageType" are taken as four bytes whatever the value's type; the other numbers only
    // from DWORD values.
    if (auto v = reg.ReadFourBytes(QStringLiteral("HelpType"))) m_nHelpType = int(*v);
    // Anything outside 0..4 means English.
    if (auto v = reg.ReadFourBytes(QStringLiteral("LanguageType"))) m_nLanguage = ClampLanguage(*v);
    text("EXEsLink", m_strExeDownloadLink);
    text("Update", m_strUpdateLink);
    if (auto v = reg.ReadDword(QStringLiteral("MailView"))) m_nMailView = ClampMailView(*v);
    if (auto v = reg.ReadDword(QStringLiteral("CalendarView"))) m_nCalendarView = ClampCalendarView(*v);
    dword("AppTheme", m_nAppTheme);
    dword("ShowInGroup", m_nShowInGroup);
    dword("AutoUpdate", m_nAutoUpdate);
    text("HelpTypeLink", m_strHelpLink);
    text("HelpOnlineLink", m_strHelpOnlineLink);
    text("Path", m_strInstallPath);
    text("SupSec", m_strSupportLink);
    text("KB", m_strKnowledgeBaseLink);
    text("M365HelpLink", m_strM365HelpLink);
}

AppSettings AppSettings::LoadFromConfig()
{
    AppSettings s;
    CRegistry reg;
    if (reg.Open(RegistryRoot::LocalMachine, QString::fromLatin1(kConfigKeyPath))) s.Load(reg);
    return s;
}

bool WriteConfigDword(const QString& name, quint32 value)
{
    CRegistry reg;
    return reg.Open(RegistryRoot::LocalMachine, QString::fromLatin1(kConfigKeyPath)) && reg.WriteDword(name, value);
}

int DisplayScaleFromDpi(int dpi)
{
    if (dpi <= 95 || dpi < 120) return 100;
    if (dpi < 144) return 125;
    if (dpi < 192) return 150;
    return 200;
}

QString FormatFileSize(quint64 bytes)
{
    // Single precision, as the size texts have always been computed.
    const float b = float(bytes);
    if (bytes / 0x40000000ULL != 0) return QString::asprintf("%.2f GB", double(b * (1.0f / 1073741824.0f)));
    if (bytes / 0x100000ULL != 0) return QString::asprintf("%.2f MB", double(b * (1.0f / 1048576.0f)));
    if (bytes / 1024ULL != 0) return QString::asprintf("%.2f KB", double(b * (1.0f / 1024.0f)));
    return QString::asprintf("%.2f bytes", double(b));
}

}  // namespace korvale
