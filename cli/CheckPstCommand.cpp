// olmconv check-pst: runs the PST integrity walk and prints its findings.
#include "cli/CheckPstCommand.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "store/pst/PstCheck.h"

namespace korvale {
namespace {

std::atomic<bool> g_checkStop{false};
void OnCheckSignal(int) { g_checkStop = true; }

int CheckUsage(const std::string& problem)
{
    std::cerr << "olmconv check-pst: " << problem << "\nusage: olmconv check-pst FILE.pst [--max-errors N]\n";
    return 2;
}

}  // namespace

int RunCheckPstCommand(int argc, char** argv)
{
    if (argc < 1) return CheckUsage("no PST file given");
    const std::string path = argv[0];
    pst::CheckOptions options;
    options.stop = &g_checkStop;
    if (argc == 3 && std::string(argv[1]) == "--max-errors") {
        char* end = nullptr;
        const unsigned long n = std::strtoul(argv[2], &end, 10);
        if (end == argv[2] || *end != '\0' || n == 0) return CheckUsage("--max-errors needs a positive number");
        options.maxErrors = n;
    } else if (argc != 1) {
        return CheckUsage("unexpected argument " + std::string(argv[1]));
    }
    std::signal(SIGINT, OnCheckSignal);
    try {
        return pst::PrintCheckReport(pst::CheckPst(path, options), std::cout);
    } catch (const std::exception& e) {
        std::cerr << "olmconv check-pst: " << path << ": " << e.what() << "\n";
        return 1;
    }
}

}  // namespace korvale
