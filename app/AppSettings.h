// The configuration the program starts with (language, help, update, view settings) and the rules that
// clamp stored values into range.
#pragma once

#include <QString>

namespace korvale {

class CRegistry;

enum Language : int { kEnglish = 0, kFrench = 1, kGerman = 2, kItalian = 3, kSpanish = 4, kLanguageCount = 5 };

struct AppSettings {
    int m_nHelpType = 0;             // "HelpType": 1 local page, 2 "HelpTypeLink", 0 online page
    int m_nLanguage = kEnglish;      // "LanguageType"
    QString m_strHelpLink;           // "HelpTypeLink"
    QString m_strHelpOnlineLink;     // "HelpOnlineLink": the online help page for HelpType 0
    QString m_strInstallPath;        // "Path": folder holding the local help pages
    QString m_strExeDownloadLink;    // "EXEsLink"
    QString m_strUpdateLink;         // "Update"
    int m_nAutoUpdate = 0;           // "AutoUpdate"
    int m_nMailView = 0;             // "MailView" 0..2
    int m_nCalendarView = 0;         // "CalendarView" 0..3
    int m_nAppTheme = 0;             // "AppTheme": 2 white, else colourful
    int m_nShowInGroup = 0;          // "ShowInGroup"
    QString m_strSupportLink;        // "SupSec"
    QString m_strKnowledgeBaseLink;  // "KB"
    QString m_strM365HelpLink;       // "M365HelpLink": how to register an application with Azure AD
    int m_nDisplayScale = 100;       // per cent, from the screen (not stored)

    // Reads every value from an open key; missing values keep their defaults.
    void Load(const CRegistry& reg);
    // Opens the program's configuration key and reads it; defaults when it cannot be opened.
    static AppSettings LoadFromConfig();
};

// The clamping rules of the stored values.
int ClampLanguage(long long stored);      // outside 0..4 -> English
int ClampMailView(long long stored);      // above 2 -> 0
int ClampCalendarView(long long stored);  // outside 0..3 -> 3

// Writes one DWORD value into the program's configuration key (language switch, grouping, ...).
bool WriteConfigDword(const QString& name, quint32 value);

// Display scale in per cent from the screen's horizontal logical pixels per inch.
int DisplayScaleFromDpi(int dpi);

// "1.50 MB" style size text of the log and status texts (two decimals, a blank before the unit).
QString FormatFileSize(quint64 bytes);

}  // namespace korvale
