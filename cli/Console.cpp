// The Windows console set-up of olmconv (nothing to do elsewhere).
#include "cli/Console.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include <csignal>
#include <string>
#include <vector>
#endif

namespace korvale {

#ifdef _WIN32
namespace {

std::string Utf8OfWide(const wchar_t* text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    out.pop_back();  // the terminating NUL
    return out;
}

// Ctrl-C reaches the C library's SIGINT handler of the running command by itself. Ctrl-Break and the
// console being closed are turned into the same SIGINT, so the job stops at its next item and commits.
BOOL WINAPI OnConsoleEvent(DWORD event)
{
    if (event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        std::raise(SIGINT);
        // Windows ends the process once this returns for a close: give the job time to commit.
        if (event == CTRL_CLOSE_EVENT) Sleep(4000);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void PrepareConsole(int& argc, char**& argv)
{
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) arguments.push_back(Utf8OfWide(wide[i]));
        LocalFree(wide);
        for (std::string& a : arguments) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        argc = count;
        argv = pointers.data();
    }
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}
#else
void PrepareConsole(int&, char**&) {}
#endif

}  // namespace korvale
