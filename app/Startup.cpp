// One-instance lock, language loading, help targets and the update check.
#include "app/Startup.h"

#include "app/AppSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QStandardPaths>
#include <QTranslator>

namespace korvale {

SingleInstance::SingleInstance(const QString& lockPath)
    : m_lock(std::make_unique<QLockFile>(lockPath.isEmpty() ? DefaultLockPath() : lockPath))
{
    // A lock left by a crashed instance is taken over at once rather than after a timeout.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultLockPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(dir);
    return dir + QStringLiteral("/Korvale Converter for OLM.lock");
}

bool SingleInstance::Acquire() { return m_lock->tryLock(0); }

bool SingleInstance::AcquireWithin(int ms) { return m_lock->tryLock(ms); }

void SingleInstance::Release() { m_lock->unlock(); }

QString SecondInstanceMessage(int language)
{
    switch (ClampLanguage(language)) {
        case kFrench: return QStringLiteral("Une autre instance de cette application est déjà en cours d'exécution.");
        case kGerman: return QStringLiteral("Ein anderer Vorgang dieser Anwendung läuft bereits.");
        case kItalian: return QStringLiteral("Un'altra operazione è in esecuzione in questa applicazione.");
        case kSpanish: return QStringLiteral("Otra instancia de la aplicación está en ejecución.");
        default: return QStringLiteral("Another instance of this application is already running.");
    }
}

LanguageSwitcher::LanguageSwitcher() = default;

LanguageSwitcher::~LanguageSwitcher()
{
    Remove();
    QLocale::setDefault(QLocale::system());
}

void LanguageSwitcher::Remove()
{
    for (std::unique_ptr<QTranslator>* t : {&m_translator, &m_qtTranslator}) {
        if (*t) QCoreApplication::removeTranslator(t->get());
        t->reset();
    }
}

QString LanguageSwitcher::FileSuffix(int language)
{
    static const char* const kSuffix[] = {"", "fr", "de", "it", "es"};
    return QString::fromLatin1(kSuffix[ClampLanguage(language)]);
}

QString LanguageSwitcher::NativeName(int language)
{
    switch (ClampLanguage(language)) {
        case kFrench: return QStringLiteral("Français");
        case kGerman: return QStringLiteral("Deutsch");
        case kItalian: return QStringLiteral("Italiano");
        case kSpanish: return QStringLiteral("Español");
        default: return QStringLiteral("English");
    }
}

QString LanguageSwitcher::TranslationsFolder()
{
    const QString besideProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    if (QFileInfo::exists(besideProgram)) return besideProgram;
    return QStringLiteral(KORVALE_QM_DIR);
}

QString LanguageSwitcher::QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

namespace {

std::unique_ptr<QTranslator> LoadTranslator(const QString& name, const QString& folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, folder)) return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

QLocale LocaleOf(int language)
{
    switch (language) {
        case kFrench: return QLocale(QLocale::French, QLocale::France);
        case kGerman: return QLocale(QLocale::German, QLocale::Germany);
        case kItalian: return QLocale(QLocale::Italian, QLocale::Italy);
        case kSpanish: return QLocale(QLocale::Spanish, QLocale::Spain);
        default: return QLocale::system();
    }
}

}  // namespace

bool LanguageSwitcher::Apply(int language)
{
    language = ClampLanguage(language);
    Remove();
    m_nLanguage = language;
    bool loaded = true;
    if (language != kEnglish) {
        m_translator = LoadTranslator(QStringLiteral("korvale_") + FileSuffix(language), TranslationsFolder());
        if (!m_translator) {
            m_nLanguage = kEnglish;  // the program's own (English) texts stay in use
            loaded = false;
        }
    }
    if (m_nLanguage == kEnglish)
        m_translator = LoadTranslator(QStringLiteral("korvale_en"), TranslationsFolder());
    else
        m_qtTranslator = LoadTranslator(QStringLiteral("qtbase_") + FileSuffix(m_nLanguage), QtTranslationsFolder());
    // Dates and numbers of the lists follow the language too.
    QLocale::setDefault(LocaleOf(m_nLanguage));
    return loaded;
}

QString LocalHelpFolder(const AppSettings& settings)
{
    if (!settings.m_strInstallPath.isEmpty()) return settings.m_strInstallPath.left(260);
    const QString besideProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/help");
    if (QFileInfo::exists(besideProgram)) return besideProgram;
    return QStringLiteral(KORVALE_HELP_DIR);
}

static QUrl LocalHelpPage(const AppSettings& settings, int language)
{
    static const char* const kPages[] = {"help.html", "help_fr.html", "help_de.html", "help_it.html", "help_es.html"};
    const QString folder = LocalHelpFolder(settings);
    QString page = folder + QLatin1Char('/') + QString::fromLatin1(kPages[ClampLanguage(language)]);
    if (!QFileInfo::exists(page)) page = folder + QStringLiteral("/help.html");
    return QUrl::fromLocalFile(page);
}

QUrl HelpTarget(const AppSettings& settings, int language)
{
    switch (settings.m_nHelpType) {
        case 1: return LocalHelpPage(settings, language);
        case 2: return settings.m_strHelpLink.isEmpty() ? QUrl() : QUrl::fromUserInput(settings.m_strHelpLink);
        case 0:
            if (settings.m_strHelpOnlineLink.isEmpty()) return LocalHelpPage(settings, language);
            return QUrl::fromUserInput(QString(settings.m_strHelpOnlineLink)
                                           .replace(QStringLiteral("%LANG%"), LanguageSwitcher::FileSuffix(language)));
        default: return QUrl();
    }
}

int CheckForUpdate(const QString& updateLink)
{
    // No update protocol is defined for this build: without an address there is certainly nothing to
    // install, and with one the wizard points the user at that page.
    (void)updateLink;
    return 0;
}

}  // namespace korvale
