// Runs the built olmconv from a test, the way a user's shell does, and hands back its exit code
// and what it printed (with "\n" line ends on every system). For test programs built with KORVALE_OLMCONV
// (RUNS_OLMCONV).
#pragma once

#include <gtest/gtest.h>

#include "support/Slurp.h"

#ifdef _WIN32
#include <windows.h>

#include <optional>
#include <utility>
#include <vector>
#else
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#ifndef KORVALE_OLMCONV
#error "RunOlmconv.h is for test programs that run olmconv (RUNS_OLMCONV)"
#endif

namespace korvale::testing {

struct OlmconvRun {
    int rc = -1;  // the exit code; -1 when olmconv did not end by itself
    std::string out;
    std::string err;
};

#ifdef _WIN32
// The words of a command line written for a POSIX shell, as that shell splits them: blanks separate words;
// '...' keeps everything as it stands; "..." keeps all but a backslash before one of $`"\; a backslash
// elsewhere keeps the character after it. (The tests write their arguments that way on every system.)
inline std::vector<std::string> ShellWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            const std::size_t end = text.find('\'', i + 1);
            word += text.substr(i + 1, end - i - 1);
            i = end == std::string::npos ? text.size() : end;
        } else if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size() &&
                    std::string("$`\"\\").find(text[i + 1]) != std::string::npos)
                    ++i;
                word += text[i];
            }
        } else if (c == '\\' && i + 1 < text.size()) {
            word += text[++i];
        } else {
            word += c;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// One argument as the Windows C run-time's command-line parser reads it back: in double quotes, with the
// backslashes before a quote (inside, or at the end) doubled.
inline std::wstring WindowsArgument(const std::wstring& arg)
{
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

inline std::wstring Wide(const std::string& utf8) { return std::filesystem::u8path(utf8).wstring(); }

// olmconv.exe prints text as Windows programs do, each line ended by "\r\n" (the C run-time's text mode makes
// "\n" that, on a console and in a file alike). The tests read it with "\n" line ends: each "\r\n" becomes "\n",
// and a line ended by "\n" alone fails the test. A "\r" on its own (a progress line drawn over) stays.
inline std::string WithUnixLineEnds(const std::string& text, const char* stream)
{
    std::string lines;
    lines.reserve(text.size());
    std::size_t bare = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r') && bare == std::string::npos) bare = i;
        lines += text[i];
    }
    if (bare != std::string::npos)
        ADD_FAILURE() << "olmconv.exe ended a line of its " << stream << " with \"\\n\" alone (byte " << bare << "):\n"
                      << text;
    return lines;
}
#endif

// Runs `olmconv <arguments>` the way a shell does (the arguments quoted as a POSIX shell needs them),
// with `environment` ("NAME='value' ...") set for it alone. Its stdout and stderr go through
// `<folder>/<tag>.out` and `<folder>/<tag>.err`, which stay for the test to look at.
// On Windows there is no such shell: the words are split as it would split them, and olmconv.exe is started
// with them directly.
inline OlmconvRun RunOlmconv(const std::filesystem::path& folder, const std::string& arguments,
                             const std::string& environment = {}, const std::string& tag = "olmconv")
{
    const std::filesystem::path out = folder / (tag + ".out");
    const std::filesystem::path err = folder / (tag + ".err");
    OlmconvRun run;
#ifdef _WIN32
    std::wstring commandLine = WindowsArgument(Wide(KORVALE_OLMCONV));
    for (const std::string& word : ShellWords(arguments)) commandLine += L" " + WindowsArgument(Wide(word));
    // The child's environment: this one's, with the given variables set.
    std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved;
    for (const std::string& assignment : ShellWords(environment)) {
        const std::size_t eq = assignment.find('=');
        if (eq == std::string::npos) continue;
        const std::wstring name = Wide(assignment.substr(0, eq));
        wchar_t old[32768];
        const DWORD n = GetEnvironmentVariableW(name.c_str(), old, 32768);
        saved.emplace_back(name, n ? std::optional<std::wstring>(std::wstring(old, n)) : std::nullopt);
        SetEnvironmentVariableW(name.c_str(), Wide(assignment.substr(eq + 1)).c_str());
    }
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    auto create = [&](const std::filesystem::path& p, DWORD access, DWORD disposition) {
        return CreateFileW(p.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = create(L"NUL", GENERIC_READ, OPEN_EXISTING);
    startup.hStdOutput = create(out, GENERIC_WRITE, CREATE_ALWAYS);
    startup.hStdError = create(err, GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(process.hProcess, &code)) run.rc = int(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    for (HANDLE h : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    for (const auto& [name, value] : saved) SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
#else
    const std::string command = environment + " '" + std::string(KORVALE_OLMCONV) + "' " + arguments + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    run.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    run.out = Slurp(out);
    run.err = Slurp(err);
#ifdef _WIN32
    run.out = WithUnixLineEnds(run.out, "standard output");
    run.err = WithUnixLineEnds(run.err, "standard error");
#endif
    return run;
}

// The same, for a test with no folder of its own: the output goes through files in a temporary folder
// that is gone again when it returns.
inline OlmconvRun RunOlmconv(const std::string& arguments)
{
    static int runs = 0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("olmconv-run-" + std::to_string(std::random_device{}()) + "-" + std::to_string(++runs));
    std::filesystem::create_directories(folder);
    OlmconvRun run = RunOlmconv(folder, arguments);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return run;
}

}  // namespace korvale::testing
