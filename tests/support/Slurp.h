// Reads a whole file into memory for a test to compare; no olmconv or POSIX needed, so every test program can use it.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace korvale::testing {

// A whole file as bytes; empty when it cannot be read.
inline std::string Slurp(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace korvale::testing
