// Where the desktop program's settings live, for the journal kept beside them.
#include "m365/M365Settings.h"

#include <cstdlib>

namespace korvale {

std::filesystem::path DefaultSettingsFolder()
{
    namespace fs = std::filesystem;
#ifdef _WIN32
    if (const char* appData = std::getenv("APPDATA"); appData && *appData)
        return fs::u8path(appData) / "Korvale Data Recovery";
#endif
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && fs::u8path(xdg).is_absolute())
        return fs::u8path(xdg) / "Korvale Data Recovery";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::u8path(home) / ".config" / "Korvale Data Recovery";
    return {};
}

}  // namespace korvale
