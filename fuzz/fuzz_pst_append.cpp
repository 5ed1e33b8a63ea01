// libFuzzer target: korvale::fuzz::FuzzPstAppend (see PstFuzzBodies.h); a broken promise aborts with its text.
#include "fuzz/PstFuzzBodies.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string problem = korvale::fuzz::FuzzPstAppend(data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
