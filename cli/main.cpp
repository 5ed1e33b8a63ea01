// olmconv entry point: dispatches to the scan or convert command.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/BuildFormats.h"
#include "cli/CheckPstCommand.h"
#include "cli/Console.h"
#include "cli/ConvertCommand.h"
#include "cli/ScanCommand.h"

namespace {

// Hands the command line to the scan, convert or check-pst command named by its first argument and
// returns that command's exit code.
std::string Usage()
{
    return "usage: olmconv scan ARCHIVE.olm [--json]\n"
           "       olmconv convert ARCHIVE.olm --format " +
           korvale::BuiltFormatChoices() +
           " --dest DIR [options]\n"
           "       olmconv check-pst FILE.pst [--max-errors N]\n"
           "       olmconv COMMAND --help\n" +
           korvale::MissingFormatsNote();
}

}  // namespace

int main(int argc, char** argv)
{
    // Comes before argv is read below, since it is handed both argc and argv.
    korvale::PrepareConsole(argc, argv);
    if (argc < 2) {
        std::fputs(Usage().c_str(), stderr);
        return 2;
    }
    const char* command = argv[1];
    // Drops the program name and the command word: for "olmconv scan a.olm --json" the command
    // gets argc 2 and argv[0] "a.olm".
    if (std::strcmp(command, "scan") == 0) return korvale::RunScanCommand(argc - 2, argv + 2);
    if (std::strcmp(command, "convert") == 0) return korvale::RunConvertCommand(argc - 2, argv + 2);
    if (std::strcmp(command, "check-pst") == 0) return korvale::RunCheckPstCommand(argc - 2, argv + 2);
    // Help that was asked for goes to stdout with code 0; the same text after a mistake goes to
    // stderr with code 2.
    if (std::strcmp(command, "-h") == 0 || std::strcmp(command, "--help") == 0) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    std::fprintf(stderr, "olmconv: unknown command \"%s\"\n", command);
    std::fputs(Usage().c_str(), stderr);
    return 2;
}
