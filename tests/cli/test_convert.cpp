// olmconv convert: the bundled sample and a damaged copy to PST, the exit codes and the output.
#include <gtest/gtest.h>

#include "support/RunOlmconv.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Result = korvale::testing::OlmconvRun;
using korvale::testing::Slurp;

class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("korvale-convert-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "-" + std::to_string(std::rand()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    Result Run(const std::string& args) { return korvale::testing::RunOlmconv(m_dir, "convert " + args); }
    static std::string LastLine(const std::string& text)
    {
        std::string t = text;
        while (!t.empty() && t.back() == '\n') t.pop_back();
        const auto nl = t.rfind('\n');
        return nl == std::string::npos ? t : t.substr(nl + 1);
    }
    // The structural check of the PST, through olmconv check-pst (the checker pst-tool runs too, built with
    // olmconv on every system).
    static std::string PstCheck(const fs::path& pst)
    {
        const Result r = korvale::testing::RunOlmconv("check-pst " + Quote(pst));
        return r.rc == 0 ? "ok" : "olmconv check-pst failed:\n" + r.out + r.err;
    }
    static std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

    fs::path m_dir;
};

TEST_F(ConvertTest, SampleBecomesOnePstPerMailboxInTheConvertedDataFolder)
{
    const Result r = Run(Quote(KORVALE_SAMPLE_OLM) + " --format pst --dest " + Quote(m_dir / "out") + " --log " +
                         Quote(m_dir / "run.log"));
    ASSERT_EQ(r.rc, 0) << r.err;
    const fs::path folder = LastLine(r.out);
    EXPECT_EQ(folder.parent_path(), m_dir / "out");
    EXPECT_EQ(folder.filename().string().rfind("Converted Data(", 0), 0u) << folder;
    std::vector<std::string> psts;
    for (const auto& f : fs::directory_iterator(folder)) psts.push_back(f.path().filename().string());
    std::sort(psts.begin(), psts.end());
    EXPECT_EQ(psts, (std::vector<std::string>{"On My Computer.pst", "alice@example.com.pst", "bob@example.org.pst"}));
    for (const auto& p : psts) EXPECT_EQ(PstCheck(folder / p), "ok") << p;
    EXPECT_NE(r.out.find("items written: 31, failed: 0"), std::string::npos) << r.out;
    const std::string log = Slurp(m_dir / "run.log");
    EXPECT_NE(log.find("Saving Completed Time:"), std::string::npos);
    EXPECT_NE(log.find("Converted"), std::string::npos);
}

TEST_F(ConvertTest, SinglePstWithFiltersAndFolderSelection)
{
    const Result r = Run(Quote(KORVALE_SAMPLE_OLM) + " --format pst --single-pst --exclude-junk --exclude-deleted" +
                         " --folder alice@example.com/Inbox --dest " + Quote(m_dir / "out"));
    ASSERT_EQ(r.rc, 0) << r.err;
    const fs::path folder = LastLine(r.out);
    EXPECT_TRUE(fs::exists(folder / "Outlook.pst"));
    // Inbox with its two subfolders: 3 + 1 + 1 mails.
    EXPECT_NE(r.out.find("items written: 5,"), std::string::npos) << r.out;
    EXPECT_EQ(PstCheck(folder / "Outlook.pst"), "ok");
}

TEST_F(ConvertTest, DamagedArchiveConvertsWhatIsReadable)
{
    std::string bytes = Slurp(KORVALE_SAMPLE_OLM);
    bytes.resize(bytes.size() * 2 / 3);
    std::ofstream(m_dir / "damaged.olm", std::ios::binary) << bytes;
    const Result r = Run(Quote(m_dir / "damaged.olm") + " --format pst --dest " + Quote(m_dir / "out"));
    // What is readable is converted, but a damaged archive is no success: exit 1, and stderr
    // says what was skipped.
    EXPECT_EQ(r.rc, 1) << r.err;
    EXPECT_NE(r.err.find("incomplete"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("skipped: entry"), std::string::npos) << r.err;
    const fs::path folder = LastLine(r.out);
    for (const auto& f : fs::directory_iterator(folder)) EXPECT_EQ(PstCheck(f.path()), "ok") << f.path();
    EXPECT_EQ(r.out.find("items written: 31,"), std::string::npos) << "nothing was lost?";
    EXPECT_EQ(r.out.find("items written: 0,"), std::string::npos) << r.out;
}

TEST_F(ConvertTest, WrongUsageAndFailuresGiveTheirExitCodes)
{
    const std::string sample = Quote(KORVALE_SAMPLE_OLM);
    const std::string dest = " --dest " + Quote(m_dir / "out");
    struct Case {
        std::string args;
        int rc;
        const char* message;
    };
    const Case cases[] = {
        {"", 2, "no archive given"},
        {sample + dest, 2, "--format is required"},
        {sample + " --format pst", 2, "--dest is required"},
        {sample + " --format docx" + dest, 2, "unknown format docx"},
        {sample + " --format pst --after 2024-13-01" + dest, 2, "YYYY-MM-DD"},
        {sample + " --format pst --after 2024-03-05 --before 2024-03-01" + dest, 2, "valid date range"},
        {sample + " --format pst --exclude-sender bad@address" + dest, 2, "Email address is invalid"},
        {sample + " --format pst --folder no/such/key" + dest, 2, "no folder with key"},
        {Quote(m_dir / "missing.olm") + " --format pst" + dest, 1, "cannot open"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.rc, c.rc) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
}

TEST_F(ConvertTest, UnwritableDestinationReportsLoginFailed)
{
    std::ofstream(m_dir / "file") << "x";
    const Result r = Run(Quote(KORVALE_SAMPLE_OLM) + " --format pst --dest " + Quote(m_dir / "file"));
    EXPECT_EQ(r.rc, 1);
    EXPECT_FALSE(r.err.empty());
}

}  // namespace
