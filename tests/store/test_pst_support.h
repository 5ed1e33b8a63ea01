// Helpers shared by the PST tests: temporary folders, running the independent readers, our own check.
#pragma once

#include "support/Slurp.h"

#include "store/StoreBackend.h"
#include "store/mapi/PropTags.h"
#include "store/mapi/Utf16.h"
#include "store/pst/Ltp.h"
#include "store/pst/NodeDatabase.h"
#include "store/pst/PstCheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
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

using korvale::testing::Slurp;

inline std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs a shell command, returns its exit code and puts stdout+stderr in output.
inline int RunCommand(const std::string& cmd, std::string& output, const fs::path& scratch)
{
    fs::path out = scratch / "cmd-output.txt";
    int rc = std::system((cmd + " > " + Quote(out) + " 2>&1").c_str());
    output = Slurp(out);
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

// readpst's options every test passes: one process. By default readpst forks a process per folder, and each child
// reopens the PST with freopen, which first seeks the descriptor it still shares with its parent back over its
// unread buffer; a parent between its own seek and read then reads an item from the wrong place and reports it, or
// a whole folder with everything below it, as skipped. About one run in fifty of a file with ten folders did that.
inline const std::string kReadPstSerial = "-j 0";

// readpst of e-mail into dir; returns its console output.
inline std::string ReadPst(const fs::path& pst, const fs::path& dir)
{
    std::string out;
    fs::create_directories(dir);
    int rc =
        RunCommand("readpst " + kReadPstSerial + " -te -o " + Quote(dir) + " " + Quote(pst), out, dir.parent_path());
    EXPECT_EQ(rc, 0) << out;
    return out;
}

inline void ExpectPffinfo(const fs::path& pst, const fs::path& scratch)
{
    std::string out;
    EXPECT_EQ(RunCommand("pffinfo " + Quote(pst), out, scratch), 0) << out;
    EXPECT_NE(out.find("Encryption type:\tcompressible"), std::string::npos) << out;
}

// An unread mail with a subject and a plain-text body.
inline Message MakeMail(const std::string& subject, const std::string& body)
{
    Message m;
    m.SetMessageClass("IPM.Note");
    m.props.Set(kPidTagSubject, PropValue::String(subject));
    m.props.Set(kPidTagBody, PropValue::String(body));
    m.props.Set(kPidTagMessageFlags, PropValue::Long(0));
    return m;
}

// Subjects of every folder's contents table, in table order, keyed by the folder's path below the top of
// the store ("Inbox/Sub"); read with our own reader, so the folder tree and the tables are both followed.
inline std::map<std::string, std::vector<std::string>> SubjectsByFolder(const fs::path& pst,
                                                                        const PstOpenOptions& options = {})
{
    std::map<std::string, std::vector<std::string>> out;
    auto store = OpenPstBackend(pst, false, "", options);
    auto db = NodeDatabase::Open(pst.string(), false);
    std::vector<std::pair<FolderId, std::string>> pending{{store->RootFolder(), ""}};
    while (!pending.empty()) {
        auto [id, path] = pending.back();
        pending.pop_back();
        for (const FolderInfo& f : store->Subfolders(id)) {
            std::string sub = path.empty() ? f.name : path + "/" + f.name;
            pending.emplace_back(f.id, sub);
            auto ct = db->FindNode((uint32_t(f.id) & ~0x1Fu) | kNidContentsTable);
            if (!ct) continue;
            auto& list = out[sub];
            for (auto& row : ReadTc(*db, ct->bidData, db->ReadSubnodes(ct->bidSub)).rows) {
                const RowCells::View v = row.cells.at(0x0037001F);  // subject, after its 4-byte prefix marker
                list.push_back(v.size() >= 4 ? Utf16LeToUtf8(v.data() + 4, v.size() - 4) : std::string());
            }
        }
    }
    return out;
}

// Item counts per folder name from readpst's console lines ("\"Inbox\" - 12 items done"); readpst counts a
// folder's child folders among its items.
inline std::map<std::string, size_t> ReadPstCounts(const std::string& output)
{
    std::map<std::string, size_t> counts;
    static const std::regex line("\"([^\"]*)\" - ([0-9]+) items done");
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
        counts[(*it)[1]] += std::stoul((*it)[2]);
    return counts;
}

}  // namespace korvale::pst::testing
