// olmconv convert --append-to: appending the sample to copies of Outlook's own PSTs keeps everything they
// held (read back with pffexport), protected PSTs need their password from a file, a PST in use or a file
// that is no PST is refused, and two runs on one PST never interleave.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "store/MailStore.h"
#include "support/RunOlmconv.h"
#include "store/StoreBackend.h"

namespace {

namespace fs = std::filesystem;
using namespace korvale;

using Result = korvale::testing::OlmconvRun;
using korvale::testing::Slurp;

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Every file and folder below `folder` (relative path -> bytes; folders end in "/").
std::map<std::string, std::string> FilesBelow(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(e.path(), folder).string();
        if (e.is_directory())
            files[name + "/"] = {};
        else if (e.is_regular_file())
            files[name] = Slurp(e.path());
    }
    return files;
}

int CountItems(const fs::path& folder)
{
    static const std::regex item(
        "^(Message|Contact|Appointment|Meeting|Task|Note|DistributionList|Distribution list)\\d{5}$");
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_directory() && std::regex_match(e.path().filename().string(), item)) ++n;
    return n;
}

// pffexport of `pst` into `out` + ".export"; false when it did not read the whole file.
bool PffExport(const fs::path& pst, const fs::path& out)
{
    fs::remove_all(out.string() + ".export");
    const std::string cmd = "pffexport -q -m items -t " + Quote(out) + " " + Quote(pst) + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

std::uint64_t ItemsWritten(const std::string& out)
{
    std::smatch m;
    return std::regex_search(out, m, std::regex("items written: (\\d+)")) ? std::stoull(m[1]) : 0;
}

class AppendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("korvale-append-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "-" + std::to_string(std::rand()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    Result Run(const std::string& args, const std::string& tag = "run")
    {
        return korvale::testing::RunOlmconv(m_dir, "convert " + args, {}, tag);
    }
    fs::path CopyOfOutlookFile(const std::string& name)
    {
        const fs::path copy = m_dir / name;
        fs::copy_file(fs::path(KORVALE_TEST_DATA) / "outlook" / name, copy);
        fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
        return copy;
    }
    fs::path WriteText(const std::string& name, const std::string& text)
    {
        std::ofstream(m_dir / name, std::ios::binary) << text;
        return m_dir / name;
    }
    std::string Sample() const { return Quote(KORVALE_SAMPLE_OLM); }

    fs::path m_dir;
};

TEST_F(AppendTest, OutlookPstsKeepWhatTheyHeld)
{
    for (const std::string name : {"Empty.pst", "dist-list.pst"}) {
        SCOPED_TRACE(name);
        const fs::path pst = CopyOfOutlookFile(name);
        ASSERT_TRUE(PffExport(pst, m_dir / ("before-" + name)));
        const auto before = FilesBelow(m_dir / ("before-" + name + ".export"));
        const int itemsBefore = CountItems(m_dir / ("before-" + name + ".export"));
        ASSERT_FALSE(before.empty());

        const Result r = Run(Sample() + " --format pst --append-to " + Quote(pst));
        ASSERT_EQ(r.rc, 0) << r.err;
        std::string last = r.out;
        while (!last.empty() && last.back() == '\n') last.pop_back();
        EXPECT_EQ(fs::path(last.substr(last.rfind('\n') + 1)), m_dir);
        const std::uint64_t written = ItemsWritten(r.out);
        EXPECT_GT(written, 10u);

        ASSERT_TRUE(PffExport(pst, m_dir / ("after-" + name)));
        const auto after = FilesBelow(m_dir / ("after-" + name + ".export"));
        for (const auto& [file, bytes] : before) {
            const auto it = after.find(file);
            ASSERT_NE(it, after.end()) << file;
            EXPECT_EQ(it->second, bytes) << file;
        }
        EXPECT_EQ(CountItems(m_dir / ("after-" + name + ".export")), itemsBefore + int(written));
        // Still one PST: nothing was created beside it.
        int psts = 0;
        for (const auto& e : fs::directory_iterator(m_dir)) psts += e.path().extension() == ".pst" ? 1 : 0;
        EXPECT_EQ(psts, name == "Empty.pst" ? 1 : 2);
    }
}

TEST_F(AppendTest, ProtectedPstNeedsItsPasswordFromAFile)
{
    const fs::path pst = m_dir / "protected.pst";
    {
        StoreConnection connection;
        PstOpenOptions options;
        options.password = "S\xC3\xA9same 1";
        connection.OpenPstStore(pst, "Protected", options);
        connection.Logoff();
    }
    Result r = Run(Sample() + " --format pst --append-to " + Quote(pst));
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("--pst-password-file"), std::string::npos) << r.err;
    const fs::path wrong = WriteText("wrong.txt", "S\xC3\xA9same 2\n");
    r = Run(Sample() + " --format pst --append-to " + Quote(pst) + " --pst-password-file " + Quote(wrong));
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("is not the password of"), std::string::npos) << r.err;
    // The password never appears in what the program prints.
    EXPECT_EQ(r.err.find("S\xC3\xA9same"), std::string::npos);
    r = Run(Sample() + " --format pst --append-to " + Quote(pst) + " --pst-password-file " +
            Quote(m_dir / "missing.txt"));
    EXPECT_EQ(r.rc, 1);

    const fs::path right = WriteText("right.txt", "S\xC3\xA9same 1\r\n");
    r = Run(Sample() + " --format pst --append-to " + Quote(pst) + " --pst-password-file " + Quote(right));
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_TRUE(ProbePstFile(pst).passwordSet);
    ASSERT_TRUE(PffExport(pst, m_dir / "protected"));
    EXPECT_EQ(CountItems(m_dir / "protected.export"), int(ItemsWritten(r.out)));
}

TEST_F(AppendTest, RefusesWhatItCannotAppendTo)
{
    const fs::path text = WriteText("text.pst", std::string(4096, 'x'));
    Result r = Run(Sample() + " --format pst --append-to " + Quote(text));
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("is not a Unicode PST"), std::string::npos) << r.err;
    r = Run(Sample() + " --format pst --append-to " + Quote(m_dir / "missing.pst"));
    EXPECT_EQ(r.rc, 1);
    EXPECT_FALSE(fs::exists(m_dir / "missing.pst"));

    // A PST another program writes.
    const fs::path pst = CopyOfOutlookFile("Empty.pst");
    {
        StoreConnection holder;
        holder.OpenPstStore(pst);
        r = Run(Sample() + " --format pst --append-to " + Quote(pst));
        EXPECT_EQ(r.rc, 1);
        EXPECT_NE(r.err.find("in use"), std::string::npos) << r.err;
        holder.Logoff();
    }

    // Wrong usage.
    EXPECT_EQ(Run(Sample() + " --format eml --append-to " + Quote(pst)).rc, 2);
    EXPECT_EQ(Run(Sample() + " --format pst --dest " + Quote(m_dir) + " --pst-password-file " + Quote(text)).rc, 2);
    EXPECT_EQ(Run(Sample() + " --format pst").rc, 2);
}

TEST_F(AppendTest, TwoRunsOnOnePstDoNotInterleave)
{
    const fs::path pst = CopyOfOutlookFile("Empty.pst");
    ASSERT_TRUE(PffExport(pst, m_dir / "before"));
    const int itemsBefore = CountItems(m_dir / "before.export");
    const std::string base =
        std::string("'") + KORVALE_OLMCONV + "' convert " + Sample() + " --format pst --append-to " + Quote(pst);
    const std::string both = "(" + base + " >" + Quote(m_dir / "a.out") + " 2>" + Quote(m_dir / "a.err") +
                             "; echo $? >" + Quote(m_dir / "a.rc") + ") & (" + base + " >" + Quote(m_dir / "b.out") +
                             " 2>" + Quote(m_dir / "b.err") + "; echo $? >" + Quote(m_dir / "b.rc") + ") & wait";
    ASSERT_EQ(std::system(both.c_str()), 0);
    std::uint64_t written = 0;
    int succeeded = 0;
    for (const std::string run : {"a", "b"}) {
        const int rc = std::stoi(Slurp(m_dir / (run + ".rc")));
        if (rc == 0) {
            ++succeeded;
            written += ItemsWritten(Slurp(m_dir / (run + ".out")));
        } else {
            // A run that met the other one says so and wrote nothing.
            EXPECT_EQ(rc, 1);
            EXPECT_NE(Slurp(m_dir / (run + ".err")).find("in use"), std::string::npos) << Slurp(m_dir / (run + ".err"));
        }
    }
    EXPECT_GE(succeeded, 1);
    ASSERT_TRUE(PffExport(pst, m_dir / "after"));
    EXPECT_EQ(CountItems(m_dir / "after.export"), itemsBefore + int(written));
}

}  // namespace
