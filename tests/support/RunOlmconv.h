// Runs the built olmconv from a test, the way a user's shell does, and hands back its exit code
// and what it printed. For test programs built with KORVALE_OLMCONV (RUNS_OLMCONV).
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifndef KORVALE_OLMCONV
#error "RunOlmconv.h is for test programs that run olmconv (RUNS_OLMCONV)"
#endif

namespace korvale::testing {

// A whole file as bytes; empty when it cannot be read.
inline std::string Slurp(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct OlmconvRun {
    int rc = -1;  // the exit code; -1 when olmconv did not end by itself
    std::string out;
    std::string err;
};

// Runs `olmconv <arguments>` through the shell (the arguments quoted as the shell needs them),
// with `environment` ("NAME='value' ...") set for it alone. Its stdout and stderr go through
// `<folder>/<tag>.out` and `<folder>/<tag>.err`, which stay for the test to look at.
inline OlmconvRun RunOlmconv(const std::filesystem::path& folder, const std::string& arguments,
                             const std::string& environment = {}, const std::string& tag = "olmconv")
{
    const std::filesystem::path out = folder / (tag + ".out");
    const std::filesystem::path err = folder / (tag + ".err");
    const std::string command = environment + " '" + std::string(KORVALE_OLMCONV) + "' " + arguments + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    OlmconvRun run;
    run.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
}

}  // namespace korvale::testing
