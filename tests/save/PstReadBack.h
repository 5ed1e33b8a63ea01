// Test helpers: run the save job on a fixture archive and read the PSTs back with pffexport.
#pragma once

#include "support/Slurp.h"

#include <gtest/gtest.h>

#include <regex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "archive/OlmArchiveReader.h"
#include "fixtures/OlmBuilder.h"
#include "fixtures/ScopedTz.h"
#include "readers/PffText.h"
#include "save/core/SaveJob.h"
#include "store/pst/PstCheck.h"

namespace korvale::testing {

namespace fs = std::filesystem;

// A fresh folder below the system temporary folder, removed when the object goes.
class TempDir {
public:
    explicit TempDir(const std::string& name)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = fs::temp_directory_path() / ("korvale-save-" + name + "-" + (info ? std::string(info->name()) : "x") +
                                              "-" + std::to_string(std::rand()));
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

using readers::Field;

// The mailbox owner the fixture archives of these tests are built for.
inline constexpr const char* kAlice = "alice@example.com";

// A plain-text mail from `from` ("Carol Ωmega") to kAlice, sent and received at `sent`, its body "Body of <subject>".
inline fixtures::MailSpec Mail(const std::string& subject, const std::string& sent,
                               const std::string& from = "carol@example.net")
{
    fixtures::MailSpec m;
    m.subject = subject;
    m.from = fixtures::Address{"Carol Ωmega", from};
    m.to = {{"Alice Martin", kAlice}};
    m.sentTime = sent;
    m.receivedTime = sent;
    m.plainBody = "Body of " + subject;
    return m;
}

// A PST exported by pffexport: item directories per folder path ("Inbox/Sub").
struct ExportedPst {
    fs::path top;  // "Top of Outlook data file"
    std::map<std::string, std::vector<fs::path>> items;
    std::vector<std::string> folders;

    const std::vector<fs::path>& In(const std::string& folder) const
    {
        static const std::vector<fs::path> none;
        const auto it = items.find(folder);
        return it == items.end() ? none : it->second;
    }
    // Every text file of the item, joined (Message.txt headers, Appointment.txt, ...).
    static std::string Texts(const fs::path& item)
    {
        std::string all;
        for (const auto& entry : fs::directory_iterator(item))
            if (entry.is_regular_file() && entry.path().extension() == ".txt") all += Slurp(entry.path()) + "\n";
        return all;
    }
};

inline ExportedPst ExportPst(const fs::path& pst, const fs::path& work)
{
    ExportedPst out;
    const fs::path target = work / ("export-" + pst.stem().string());
    const std::string cmd = "pffexport -q -f all -t '" + target.string() + "' '" + pst.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    out.top = fs::path(target.string() + ".export") / "Top of Outlook data file";
    if (!fs::exists(out.top)) return out;
    for (auto it = fs::recursive_directory_iterator(out.top); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_directory()) continue;
        const std::string name = it->path().filename().string();
        // pffexport names item directories <Kind><5 digits>: Message00001, Appointment00002, ...
        static const std::regex kItemDir(
            "(Message|Appointment|Contact|DistributionList|Task|Note|Meeting|Activity)[0-9]{5}");
        const bool isItem = std::regex_match(name, kItemDir);
        if (isItem) {
            out.items[fs::relative(it->path().parent_path(), out.top).generic_string()].push_back(it->path());
            it.disable_recursion_pending();
        } else if (name != "Attachments" && name != "Recipients") {
            out.folders.push_back(fs::relative(it->path(), out.top).generic_string());
        }
    }
    for (auto& [folder, list] : out.items) std::sort(list.begin(), list.end());
    std::sort(out.folders.begin(), out.folders.end());
    return out;
}

// "ok" when our own integrity walk finds nothing wrong in the PST, else its errors, one per line.
inline std::string PstCheckText(const fs::path& pst)
{
    const pst::CheckReport report = pst::CheckPst(pst.string());
    if (report.Ok()) return "ok";
    std::string text = report.aborted ? "check aborted\n" : "";
    for (const std::string& e : report.errors) text += e + "\n";
    return text;
}

// Raises the stop flag when the given number of items has started, as the interrupt handler would.
// Titles count from the one the state shows when the object is made (the scan leaves its last one).
class StopAfter final : public JobEvents {
public:
    StopAfter(MainFrameState& state, int items) : m_state(state), m_left(items), m_last(state.m_strItemTitle) {}
    void OnStep(const ProgressInfo& info) override
    {
        if (!info.itemTitle.empty() && info.itemTitle != m_last) {
            m_last = info.itemTitle;
            if (--m_left == 0) m_state.m_bStop = true;
        }
    }

private:
    MainFrameState& m_state;
    int m_left;
    std::string m_last;
};

// Scans the archive and runs the save job with the given settings into dest.
struct SaveRun {
    MainFrameState state;
    SaveSettings settings;
    SaveReport report;
};

inline void ScanArchive(MainFrameState& state, const fs::path& olm)
{
    state.m_strOlmPath = olm.string();
    ASSERT_EQ(RunScanJob(state, NullJobEvents()), ScanOutcome::MailboxFound);
}

inline void RunSave(SaveRun& run, const fs::path& dest, JobEvents& events = NullJobEvents(),
                    const SaveJobOptions& options = {})
{
    run.settings.mode = SaveMode::kPst;
    run.settings.newDestination = true;
    run.settings.destinationPath = dest.string();
    LogReport log;
    run.report = RunSaveJob(run.state, run.settings, events, log, options);
}

}  // namespace korvale::testing
