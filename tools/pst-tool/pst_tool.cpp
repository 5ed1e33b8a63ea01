// pst-tool: integrity check ("check FILE") and structure dump ("dump FILE [NID]") of a PST file.
#include "store/pst/PstCheck.h"
#include "store/pst/PstLayout.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>

namespace {
std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop = true; }

int Usage()
{
    std::cerr << "usage: pst-tool check FILE [--max-errors N]\n       pst-tool dump FILE [NID]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return Usage();
    std::string cmd = argv[1], path = argv[2];
    try {
        if (cmd == "check") {
            korvale::pst::CheckOptions opt;
            opt.stop = &g_stop;
            if (argc == 5 && std::string(argv[3]) == "--max-errors")
                opt.maxErrors = std::strtoul(argv[4], nullptr, 10);
            else if (argc != 3)
                return Usage();
            std::signal(SIGINT, OnSignal);
            return korvale::pst::PrintCheckReport(korvale::pst::CheckPst(path, opt), std::cout);
        }
        if (cmd == "dump") {
            uint32_t nid = argc > 3 ? uint32_t(std::strtoul(argv[3], nullptr, 0)) : 0;
            korvale::pst::DumpPst(path, std::cout, nid);
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << "pst-tool: " << path << ": " << e.what() << "\n";
        return 1;
    }
    return Usage();
}
