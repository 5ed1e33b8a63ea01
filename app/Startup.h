// Start-up pieces of the desktop program: the one-instance lock, the localised second-instance message,
// the user-interface language, the help command and the update check.
#pragma once

#include <QString>
#include <QUrl>
#include <memory>

class QLockFile;
class QTranslator;

namespace korvale {

struct AppSettings;

inline constexpr const char* kAppCaption = "Korvale Converter for OLM";

// Holds the lock file that marks a running instance for as long as it lives.
class SingleInstance {
public:
    // `lockPath` empty: the lock file in the user's runtime folder (or the configuration folder).
    explicit SingleInstance(const QString& lockPath = QString());
    ~SingleInstance();
    // False when another live process holds the lock.
    bool Acquire();
    // The same, waiting up to `ms` for an instance that is ending (a restart).
    bool AcquireWithin(int ms);
    void Release();
    static QString DefaultLockPath();

private:
    std::unique_ptr<QLockFile> m_lock;
};

// The second-instance notice in the configured language (it is shown before any translation is loaded).
QString SecondInstanceMessage(int language);

// Loads and installs the translation of `language` for the whole application, replacing the one
// installed before: our texts, Qt's own texts (file dialogs, standard buttons) where Qt's translations
// are installed, and the locale dates and numbers are written in. English uses the texts of the program
// itself (and its file of singular and plural forms). False when our file is missing.
class LanguageSwitcher {
public:
    LanguageSwitcher();
    ~LanguageSwitcher();
    bool Apply(int language);
    int Current() const { return m_nLanguage; }
    // The folder the .qm files are looked up in (next to the program, else the build tree).
    static QString TranslationsFolder();
    static QString FileSuffix(int language);  // "fr", "de", "it", "es"; "" for English
    // The language's name in that language: "English", "Français", "Deutsch", "Italiano", "Español".
    static QString NativeName(int language);

    // The folder of Qt's own translations ("qtbase_fr.qm", ...).
    static QString QtTranslationsFolder();

private:
    void Remove();
    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<QTranslator> m_qtTranslator;
    int m_nLanguage = 0;
};

// What the help command opens: the local help page for "HelpType" 1 (the installation's "Path" or the
// pages shipped next to the program), "HelpTypeLink" for 2, the online page for 0 (the local page when no
// online address is configured). Empty for any other type.
QUrl HelpTarget(const AppSettings& settings, int language);
QString LocalHelpFolder(const AppSettings& settings);

// The update component: results 1 to 3 mean an update exists. Without an "Update" address there is
// nothing to ask, so the answer is 0.
int CheckForUpdate(const QString& updateLink);

}  // namespace korvale
