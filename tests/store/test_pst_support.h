// Helpers shared by the PST tests: temporary folders, running the independent readers, our own check.
#pragma once

#include "store/pst/PstCheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace korvale::pst::testing {

namespace fs = std::filesystem;

// A fresh folder under the system temp folder, removed with the fixture.
class TempDir {
public:
    TempDir()
    {
        std::random_device rd;
        m_path = fs::temp_directory_path() / ("korvale-pst-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(m_path);
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }
    fs::path operator/(const std::string& name) const { return m_path / name; }

private:
    fs::path m_path;
};

inline std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs a shell command, returns its exit code and puts stdout+stderr in output.
inline int RunCommand(const std::string& cmd, std::string& output, const fs::path& scratch)
{
    fs::path out = scratch / "cmd-output.txt";
    int rc = std::system((cmd + " > " + Quote(out) + " 2>&1").c_str());
    output = ReadText(out);
    return WEXITSTATUS(rc);
}

// Our own integrity check: no errors and no leaked space in the files we write.
inline void ExpectCheckClean(const fs::path& pst, bool allowNotes = false)
{
    CheckReport r = CheckPst(pst.string());
    std::string all;
    for (auto& e : r.errors) all += e + "\n";
    EXPECT_TRUE(r.Ok()) << all;
    if (!allowNotes) {
        EXPECT_TRUE(r.notes.empty()) << (r.notes.empty() ? "" : r.notes[0]);
    }
}

// pffexport of all items into dir; returns the export root ("<dir>/x.export").
inline fs::path PffExport(const fs::path& pst, const fs::path& dir)
{
    std::string out;
    fs::path target = dir / "x";
    int rc = RunCommand("pffexport -q -m all -f all -t " + Quote(target) + " " + Quote(pst), out, dir);
    EXPECT_EQ(rc, 0) << out;
    return dir / "x.export";
}

// readpst of e-mail into dir; returns its console output.
inline std::string ReadPst(const fs::path& pst, const fs::path& dir)
{
    std::string out;
    fs::create_directories(dir);
    int rc = RunCommand("readpst -te -o " + Quote(dir) + " " + Quote(pst), out, dir.parent_path());
    EXPECT_EQ(rc, 0) << out;
    return out;
}

inline void ExpectPffinfo(const fs::path& pst, const fs::path& scratch)
{
    std::string out;
    EXPECT_EQ(RunCommand("pffinfo " + Quote(pst), out, scratch), 0) << out;
    EXPECT_NE(out.find("Encryption type:\tcompressible"), std::string::npos) << out;
}

}  // namespace korvale::pst::testing
