// olmconv convert: runs the save job headless.
#pragma once

namespace korvale {

// argv[0] is "convert"'s first argument list as main received it after the command word:
// argc/argv hold ARCHIVE and the options. Returns the exit code (0 done, 1 failed, 2 usage).
int RunConvertCommand(int argc, char** argv);

}  // namespace korvale
