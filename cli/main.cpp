// olmconv entry point: dispatches to the scan or convert command.
#include <cstdio>
#include <cstring>

#include "cli/CheckPstCommand.h"
#include "cli/ConvertCommand.h"
#include "cli/ScanCommand.h"

namespace {

constexpr const char* kUsage =
    "usage: olmconv scan ARCHIVE.olm [--json]\n"
    "       olmconv convert ARCHIVE.olm --format pst|msg|eml|rtf|html|pdf --dest DIR [options]\n"
    "       olmconv check-pst FILE.pst [--max-errors N]\n"
    "       olmconv COMMAND --help\n";

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const char* command = argv[1];
    if (std::strcmp(command, "scan") == 0)
        return korvale::RunScanCommand(argc - 2, argv + 2);
    if (std::strcmp(command, "convert") == 0)
        return korvale::RunConvertCommand(argc - 2, argv + 2);
    if (std::strcmp(command, "check-pst") == 0)
        return korvale::RunCheckPstCommand(argc - 2, argv + 2);
    if (std::strcmp(command, "-h") == 0 || std::strcmp(command, "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::fprintf(stderr, "olmconv: unknown command \"%s\"\n", command);
    std::fputs(kUsage, stderr);
    return 2;
}
