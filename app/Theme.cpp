// Palettes and style sheets in the manner of the Office 2016 colourful, dark grey and white looks.
#include "app/Theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace korvale {

int StartupTheme(int appThemeSetting) { return appThemeSetting == 2 ? kThemeWhite : kThemeColourful; }

int ThemeOfCommand(int command)
{
    switch (command) {
        case kCmdThemeWhite: return kThemeWhite;
        case kCmdThemeDarkGray: return kThemeDarkGray;
        default: return kThemeColourful;
    }
}

namespace {

// Dark grey: dark surfaces and light text everywhere, lists included, with the blue accent kept for
// the current tab and the selection.
void ApplyDarkGray(QApplication& app)
{
    QPalette pal = app.style()->standardPalette();
    const QColor window("#444444"), base("#262626"), text("#f0f0f0"), disabled("#8a8a8a");
    pal.setColor(QPalette::Window, window);
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Base, base);
    pal.setColor(QPalette::AlternateBase, QColor("#303030"));
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Button, QColor("#505050"));
    pal.setColor(QPalette::ButtonText, text);
    pal.setColor(QPalette::ToolTipBase, QColor("#333333"));
    pal.setColor(QPalette::ToolTipText, text);
    pal.setColor(QPalette::PlaceholderText, disabled);
    pal.setColor(QPalette::Highlight, QColor("#3c6bad"));
    pal.setColor(QPalette::HighlightedText, QColor("#ffffff"));
    pal.setColor(QPalette::Link, QColor("#8cb4ff"));
    pal.setColor(QPalette::LinkVisited, QColor("#c8a0ff"));
    pal.setColor(QPalette::BrightText, QColor("#ff8080"));
    pal.setColor(QPalette::Light, QColor("#5a5a5a"));
    pal.setColor(QPalette::Midlight, QColor("#4e4e4e"));
    pal.setColor(QPalette::Mid, QColor("#383838"));
    pal.setColor(QPalette::Dark, QColor("#2a2a2a"));
    pal.setColor(QPalette::Shadow, QColor("#141414"));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, disabled);
    app.setPalette(pal);
    app.setStyleSheet(QStringLiteral(
        "#RibbonBar { background: #2b2b2b; }"
        "#RibbonBar QTabBar::tab { background: #2b2b2b; color: #f0f0f0; padding: 5px 14px; border: none; }"
        "#RibbonBar QTabBar::tab:selected { background: #444444; color: #ffffff; }"
        "#RibbonBar QTabBar::tab:hover:!selected { background: #3a3a3a; }"
        "#RibbonBar QToolButton#ApplicationButton, #RibbonBar QToolButton#CaptionButton"
        " { background: #2b2b2b; color: #f0f0f0; border: none; padding: 4px 10px; }"
        "#RibbonBar QToolButton#ApplicationButton { background: #2b579a; color: #ffffff; font-weight: bold; }"
        "#RibbonBar QStackedWidget { background: #444444; border-bottom: 1px solid #262626; }"
        "#RibbonPanel { background: #444444; }"
        "#RibbonPanel QLabel#PanelTitle { color: #c8c8c8; }"
        "#RibbonPanel QToolButton { border: 1px solid transparent; padding: 2px; color: #f0f0f0; }"
        "#RibbonPanel QToolButton:hover { background: #575757; border: 1px solid #6e6e6e; }"
        "#RibbonPanel QToolButton:disabled { color: #8a8a8a; }"
        "#NavigationPane QToolButton { text-align: left; padding: 6px; border: none; border-top: 1px solid #262626; "
        "color: #f0f0f0; }"
        "#NavigationPane QToolButton:checked { background: #575757; color: #ffffff; font-weight: bold; }"
        "QStatusBar { background: #2b2b2b; color: #f0f0f0; }"));
}

}  // namespace

void ApplyTheme(QApplication& app, int theme)
{
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
    if (theme == kThemeDarkGray) {
        ApplyDarkGray(app);
        return;
    }
    const bool white = theme == kThemeWhite;
    // The colourful look puts the ribbon tabs and the caption bar on Outlook blue; the white one keeps
    // them light and marks only the current tab.
    const QString accent = QStringLiteral("#2b579a");
    const QString barBack = white ? QStringLiteral("#ffffff") : accent;
    const QString barText = white ? QStringLiteral("#444444") : QStringLiteral("#ffffff");
    const QString tabCurrentBack = white ? QStringLiteral("#ffffff") : QStringLiteral("#f3f3f3");
    const QString tabCurrentText = accent;

    QPalette pal = app.style()->standardPalette();
    pal.setColor(QPalette::Window, white ? QColor("#ffffff") : QColor("#f3f3f3"));
    pal.setColor(QPalette::Base, QColor("#ffffff"));
    pal.setColor(QPalette::AlternateBase, QColor("#f5f8fc"));
    pal.setColor(QPalette::Highlight, QColor("#c5dcf5"));
    pal.setColor(QPalette::HighlightedText, QColor("#000000"));
    pal.setColor(QPalette::Button, white ? QColor("#ffffff") : QColor("#f3f3f3"));
    app.setPalette(pal);

    app.setStyleSheet(
        QStringLiteral("#RibbonBar { background: %1; }"
                       "#RibbonBar QTabBar::tab { background: %1; color: %2; padding: 5px 14px; border: none; }"
                       "#RibbonBar QTabBar::tab:selected { background: %3; color: %4; }"
                       "#RibbonBar QTabBar::tab:hover:!selected { background: %5; }"
                       "#RibbonBar QToolButton#ApplicationButton, #RibbonBar QToolButton#CaptionButton"
                       " { background: %1; color: %2; border: none; padding: 4px 10px; }"
                       "#RibbonBar QToolButton#ApplicationButton { background: %4; color: #ffffff; font-weight: bold; }"
                       "#RibbonBar QStackedWidget { background: %3; border-bottom: 1px solid #d5d5d5; }"
                       "#RibbonPanel { background: %3; }"
                       "#RibbonPanel QLabel#PanelTitle { color: #666666; }"
                       "#RibbonPanel QToolButton { border: 1px solid transparent; padding: 2px; }"
                       "#RibbonPanel QToolButton:hover { background: #cde6f7; border: 1px solid #92c0e0; }"
                       "#RibbonPanel QToolButton:disabled { color: #a0a0a0; }"
                       "#NavigationPane QToolButton { text-align: left; padding: 6px; border: none; border-top: 1px "
                       "solid #d5d5d5; }"
                       "#NavigationPane QToolButton:checked { background: %6; color: %4; font-weight: bold; }"
                       "QStatusBar { background: %7; color: %8; }")
            .arg(barBack, barText, tabCurrentBack, tabCurrentText,
                 white ? QStringLiteral("#e8e8e8") : QStringLiteral("#3c6bad"), QStringLiteral("#dce9f7"),
                 white ? QStringLiteral("#f3f3f3") : accent,
                 white ? QStringLiteral("#444444") : QStringLiteral("#ffffff")));
}

}  // namespace korvale
