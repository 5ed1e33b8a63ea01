// libFuzzer target: korvale::fuzz::FuzzPstCheck (see PstFuzzBodies.h); a broken promise aborts with its text.
#include "fuzz/PstFuzzBodies.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = korvale::fuzz::FuzzPstCheck(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
