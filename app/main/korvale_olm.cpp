// korvale-olm: start-up of the desktop program (configuration, one instance, language, theme, main window).
#include "app/AppSettings.h"
#include "app/MessageDlg.h"
#include "app/Startup.h"
#include "app/Theme.h"
#include "shell/Commands.h"
#include "shell/MainFrame.h"
#if KORVALE_HAVE_M365
#include "save/dialogs/M365CredDlg.h"
#endif

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

int main(int argc, char** argv)
{
    using namespace korvale;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvale-olm"));
    QApplication::setOrganizationName(QStringLiteral("Korvale Data Recovery"));

    AppSettings settings = AppSettings::LoadFromConfig();

    SingleInstance instance;
    // After a restart the ending instance still holds the lock for a moment; the hand-off file says so.
    const bool restarted = QFile::exists(CMainFrame::HandOffPath());
    if (!(restarted ? instance.AcquireWithin(10000) : instance.Acquire())) {
        QMessageBox::warning(nullptr, QString::fromLatin1(kAppCaption), SecondInstanceMessage(settings.m_nLanguage));
        return 1;
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        settings.m_nDisplayScale = DisplayScaleFromDpi(int(screen->logicalDotsPerInchX()));

    LanguageSwitcher languages;
    languages.Apply(settings.m_nLanguage);
    ApplyTheme(app, StartupTheme(settings.m_nAppTheme));

#if KORVALE_HAVE_M365
    // "Export to Microsoft 365" of the save dialogs leads to the Microsoft 365 sign-in.
    RegisterM365CredDlg(M365SettingsFromConfig());
#endif
    CMainFrame frame(settings, &languages);
    frame.showMaximized();

    // An archive named on the command line is opened at once; otherwise "Select OLM Mailbox" runs.
    const QStringList args = QApplication::arguments();
    const QString file = args.size() > 1 ? args.at(1) : QString();
    // The first dialog waits until the window is on the screen with its size, so it opens in the
    // middle of the window rather than in a corner.
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 2000 && !(frame.windowHandle() && frame.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTimer::singleShot(0, &frame, [&frame, &settings, file] {
        if (settings.m_nAutoUpdate == 1) {
            const int update = CheckForUpdate(settings.m_strUpdateLink);
            if (update >= 1 && update <= 3) frame.RunCommand(kCmdUpdateWizard);
        }
        if (!file.isEmpty())
            frame.OpenOlmFile(file);
        else
            frame.RunCommand(kCmdSelectOlm);
    });
    return app.exec();
}
