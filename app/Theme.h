// The visual themes of the program (colourful, dark grey and white), applied to the whole application.
#pragma once

class QApplication;

namespace korvale {

enum ThemeCommand : int { kCmdThemeColourful = 32847, kCmdThemeDarkGray = 32848, kCmdThemeWhite = 32849 };
enum Theme : int { kThemeColourful = 1, kThemeWhite = 2, kThemeDarkGray = 3 };

// The theme a theme command selects.
int ThemeOfCommand(int command);

// The theme the frame starts with: "AppTheme" 2 selects white, anything else colourful.
int StartupTheme(int appThemeSetting);
// Sets the palette and style sheet of `theme` on the application.
void ApplyTheme(QApplication& app, int theme);

}  // namespace korvale
