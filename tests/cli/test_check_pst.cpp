// olmconv check-pst: a clean Outlook file, a damaged copy, a missing file and wrong usage.
#include <gtest/gtest.h>

#include "support/RunOlmconv.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using CheckRun = korvale::testing::OlmconvRun;

class CheckPstCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One folder per test: CTest runs the tests of this program in parallel processes.
        m_dir = fs::temp_directory_path() /
                ("korvale-check-pst-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    CheckRun Run(const std::string& args) { return korvale::testing::RunOlmconv(m_dir, "check-pst " + args); }
    fs::path CopyOfOutlookFile(const std::string& name)
    {
        const fs::path copy = m_dir / name;
        fs::copy_file(fs::path(KORVALE_TEST_DATA) / "outlook" / name, copy);
        return copy;
    }
    fs::path m_dir;
};

TEST_F(CheckPstCommandTest, OutlooksEmptyStoreIsClean)
{
    const CheckRun r = Run("'" + CopyOfOutlookFile("Empty.pst").string() + "'");
    EXPECT_EQ(r.rc, 0) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("ok: ", 0), 0u) << r.out;
}

TEST_F(CheckPstCommandTest, DamagedHeaderIsReportedWithExitCodeOne)
{
    const fs::path file = CopyOfOutlookFile("Empty.pst");
    {
        // Offset 0x100 lies inside the range the header's partial CRC covers ([MS-PST] 2.2.2.6).
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(0x100);
        char c = 0;
        f.get(c);
        f.seekp(0x100);
        f.put(char(c ^ 0x5A));
    }
    const CheckRun r = Run("'" + file.string() + "'");
    EXPECT_EQ(r.rc, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("errors"), std::string::npos) << r.out;
}

TEST_F(CheckPstCommandTest, MissingFileAndWrongUsage)
{
    const CheckRun missing = Run("'" + (m_dir / "none.pst").string() + "'");
    EXPECT_EQ(missing.rc, 1);
    EXPECT_NE((missing.out + missing.err).find("cannot open '" + (m_dir / "none.pst").string() + "'"),
              std::string::npos)
        << missing.out << missing.err;

    EXPECT_EQ(Run("").rc, 2);
    EXPECT_EQ(Run("a.pst --max-errors zero").rc, 2);
    EXPECT_EQ(Run("a.pst extra").rc, 2);
}

}  // namespace
