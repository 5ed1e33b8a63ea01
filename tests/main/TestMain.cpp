// The main function of every test program: the tests run with a temporary folder of this process's own
// (TMPDIR, and TMP and TEMP on Windows, point into it), removed at the end.
//
// CTest runs each test as a process of its own, many at once. What the code under test keeps in the
// user's temporary folder (the private work folder and its attachment folders, emptied as a job ends)
// would otherwise be shared by all of them, and one test emptying it took another's files away.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

void SetVariable(const char* name, const std::string& value)
{
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

// A new folder under the temporary folder the process was given; empty when none can be made (the tests
// then run with the shared one).
fs::path MakeOwnTemporaryFolder()
{
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return {};
    std::random_device rd;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path candidate = base / ("korvale-test-" + std::to_string(rd()) + std::to_string(rd()));
        if (fs::create_directory(candidate, ec)) {
            // Open like /tmp (sticky, everyone may add): some tests run olmconv as another user.
            fs::permissions(candidate, fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace, ec);
            return candidate;
        }
    }
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const fs::path own = MakeOwnTemporaryFolder();
    if (!own.empty()) {
        const std::string value = own.string();
        SetVariable("TMPDIR", value);
#ifdef _WIN32
        SetVariable("TMP", value);
        SetVariable("TEMP", value);
#endif
    }
    const int result = RUN_ALL_TESTS();
    if (!own.empty()) {
        std::error_code ec;
        fs::remove_all(own, ec);
    }
    return result;
}
