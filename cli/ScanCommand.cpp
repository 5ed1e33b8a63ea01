// olmconv scan: runs the scan job and prints each folder with its kind and item count.
#include "cli/ScanCommand.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "archive/OlmArchiveReader.h"
#include "cli/LimitOptions.h"
#include "cli/Terminal.h"
#include "items/TextHelpers.h"

namespace korvale {
namespace {

// Parses the arguments of the scan command, runs RunScanJob over the archive and prints the
// resulting folder tree as indented text or JSON. RunScanCommand drives it: it points g_scanStop
// at the state's stop flag while the job runs, so that a signal can ask the job to end, and
// ScanProgressLine draws the phases on stderr meanwhile. Once the outcome has been checked,
// CollectFolders flattens the tree and PrintJson or PrintText writes it. Results go to stdout,
// while progress, warnings and failures go to stderr, so the output can be piped.
constexpr const char* kUsage =
    "usage: olmconv scan ARCHIVE.olm [--json] [--max-entry-size BYTES] [--max-inflate-ratio N]\n";

// Borrowed pointer to the stop flag of the scan in progress, null at other times. It is global
// because a signal handler gets no context argument.
std::atomic<bool>* g_scanStop = nullptr;

// Sets a flag and nothing more, since little else is allowed inside a signal handler; the job has
// to notice the flag and return.
extern "C" void OnScanInterrupt(int)
{
    if (g_scanStop) g_scanStop->store(true);
}

// The three scan phases as one line on a terminal, redrawn at most ten times a second.
class ScanProgressLine final : public JobEvents {
public:
    ScanProgressLine() : m_tty(StderrIsTerminal()) {}
    // Erases the line even when the object goes out of scope early; after an explicit Finish()
    // this does nothing, because m_shown is already false.
    ~ScanProgressLine() override { Finish(); }

    // Forced, so a phase change shows even if the last redraw was less than 100 ms ago.
    void OnNewPhase(const ProgressInfo& info) override { Draw(info, true); }
    void OnStep(const ProgressInfo& info) override { Draw(info, false); }
    void Finish()
    {
        // \r goes back to the first column and ESC[K clears the rest of the row, so the next
        // message starts on an empty line.
        if (m_shown) std::fputs("\r\x1b[K", stderr);
        m_shown = false;
    }

private:
    void Draw(const ProgressInfo& info, bool force)
    {
        if (!m_tty) return;
        const auto now = std::chrono::steady_clock::now();
        if (!force && now - m_last < std::chrono::milliseconds(100)) return;
        m_last = now;
        std::string line;
        switch (info.phase) {
            case 1:
                // The mark is capped at the file size so the count cannot pass the total: a mark
                // of 300000 in a file of 250000 bytes shows 244 of 244 KB.
                line = "Processing file step 1 of 3.... Processed " +
                       std::to_string(std::min(info.nextProgressMark, info.fileSize) / 1024) + " of " +
                       std::to_string(info.fileSize / 1024) + " KB";
                break;
            case 2: line = "Processing tree Step 2 of 3...."; break;
            case 3: line = "Processing headers Step 3 of 3.... " + info.currentFolderName; break;
            default: return;
        }
        // A line that wrapped onto a second row could not be erased with \r and ESC[K, so long
        // folder names are cut to fit 80 columns.
        line = TruncateCodePoints(line, 78);
        std::fprintf(stderr, "\r\x1b[K%s", line.c_str());
        std::fflush(stderr);
        m_shown = true;
    }

    bool m_tty;
    bool m_shown = false;
    std::chrono::steady_clock::time_point m_last{};
};

// Returns the exit code for wrong usage, so callers can write return Usage(...).
int Usage(std::string_view message)
{
    if (!message.empty()) std::cerr << "olmconv scan: " << message << "\n";
    std::cerr << kUsage;
    return 2;
}

// The account test comes first because an account is marked by its typeWord, not by its kind.
const char* KindName(const Name_detailsNew& record)
{
    if (record.typeWord == "Account") return "account";
    return FolderKindName(record.kind);
}

// One output row. record points into the state's m_arrFolderRecords, so that vector must stay
// unchanged while rows are in use.
struct FolderLine {
    const Name_detailsNew* record;
    int depth;
    std::size_t items;
};

// Folders in tree order with the data both output forms print.
std::vector<FolderLine> CollectFolders(const MainFrameState& state)
{
    // If two records name the same tree node, the later one wins.
    std::map<NodeId, const Name_detailsNew*> byNode;
    for (const auto& r : state.m_arrFolderRecords) byNode[r.treeItem] = &r;
    std::vector<FolderLine> lines;
    const FolderTree& tree = state.m_tree;
    for (NodeId id : tree.PreOrder()) {
        const auto it = byNode.find(id);
        // A node without a record gets no row; its children still do, at their own depth.
        if (it == byNode.end()) continue;
        const FolderItemList* list = FolderItemsOf(state, id);
        // Depth counts from 0: a path of three names gives 2, which PrintText indents by six
        // spaces.
        lines.push_back(
            FolderLine{it->second, static_cast<int>(tree.NamePath(id).size()) - 1, list ? list->rows.size() : 0});
    }
    return lines;
}

void PrintJson(const std::string& file, const MainFrameState& state, const std::vector<FolderLine>& folders)
{
    nlohmann::ordered_json out;
    out["file"] = file;
    out["size"] = state.m_nOlmFileSize;
    out["attachments"] = state.m_mapAttachments.size();
    // ordered_json keeps members in insertion order in a vector, so adding another key to out may
    // invalidate this reference. The folders are therefore appended before "skipped" is set.
    auto& array = out["folders"] = nlohmann::ordered_json::array();
    for (const auto& f : folders) {
        nlohmann::ordered_json folder;
        folder["key"] = f.record->folderKey;
        folder["name"] = f.record->displayName;
        folder["parent"] = f.record->parentKey;
        folder["kind"] = f.record->kind;
        folder["items"] = f.items;
        folder["type"] = f.record->typeWord == "Account" ? "account" : "folder";
        array.push_back(std::move(folder));
    }
    out["skipped"] = state.m_nSkippedEntries;
    out["skippedEntries"] = state.m_arrSkippedEntries;
    // Names from the archive may hold invalid UTF-8; it is replaced rather than failing.
    std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

void PrintText(const std::string& file, const MainFrameState& state, const std::vector<FolderLine>& folders)
{
    std::cout << file << "\n"
              << "size " << state.m_nOlmFileSize << " bytes, " << state.m_mapAttachments.size() << " attachments\n";
    for (const auto& f : folders) {
        std::cout << std::string(static_cast<std::size_t>(2 * (f.depth + 1)), ' ') << f.record->displayName << "  ["
                  << KindName(*f.record);
        if (f.record->typeWord != "Account") std::cout << ", " << f.items << (f.items == 1 ? " item" : " items");
        std::cout << "]  " << f.record->folderKey << "\n";
    }
    if (state.m_nSkippedEntries > 0) {
        std::cout << state.m_nSkippedEntries << " damaged or unsupported entries skipped:\n";
        for (const auto& line : state.m_arrSkippedEntries) std::cout << "  " << line << "\n";
    }
}

}  // namespace

int RunScanCommand(int argc, char** argv)
{
    std::string archive;
    bool json = false;
    ScanOptions options;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string limitError;
        // i goes in by reference, so the option's value is consumed too and is not taken for the
        // archive name. An empty limitError means the value was accepted.
        if (ParseLimitOption(arg, argc, argv, i, options.limits, &limitError)) {
            if (!limitError.empty()) return Usage(limitError);
        } else if (arg == "--json")
            json = true;
        else if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-')
            return Usage("unknown option " + std::string(arg));
        else if (archive.empty())
            archive = arg;
        else
            return Usage("more than one archive given");
    }
    if (archive.empty()) return Usage("no archive given");

    MainFrameState state;
    state.m_strOlmPath = archive;
    ScanProgressLine progress;
    ScanReport report;
    // Set before the handlers are installed and cleared after the old ones are back, so the
    // handler finds the flag during the whole job.
    g_scanStop = &state.m_bStop;
    const auto previous = std::signal(SIGINT, OnScanInterrupt);
    const auto previousTerm = std::signal(SIGTERM, OnScanInterrupt);
    const ScanOutcome outcome = RunScanJob(state, progress, &report, options);
    std::signal(SIGINT, previous);
    std::signal(SIGTERM, previousTerm);
    g_scanStop = nullptr;
    progress.Finish();

    // The checks run from the most basic failure to the most specific, so the message names the
    // first thing that went wrong.
    if (!report.opened) {
        std::cerr << "olmconv scan: cannot read " << archive << ": " << report.error << "\n";
        return 1;
    }
    if (outcome == ScanOutcome::Aborted) {
        std::cerr << "olmconv scan: stopped\n";
        return 1;
    }
    if (report.scan.headers == 0) {
        std::cerr << "olmconv scan: " << archive << " is not an OLM archive (no ZIP entries found)\n";
        return 1;
    }
    if (outcome != ScanOutcome::MailboxFound) {
        std::cerr << "olmconv scan: no mailbox folders found in " << archive;
        if (state.m_nSkippedEntries > 0)
            std::cerr << " (" << state.m_nSkippedEntries << " damaged or unsupported entries skipped)";
        std::cerr << "\n";
        return 1;
    }
    // The mailbox was found despite the error, so the folders are still printed and the exit code
    // is 0.
    if (!report.error.empty()) std::cerr << "olmconv scan: warning: " << report.error << "\n";
    const auto folders = CollectFolders(state);
    if (json)
        PrintJson(archive, state, folders);
    else
        PrintText(archive, state, folders);
    if (state.m_nSkippedEntries > 0)
        std::cerr << "olmconv scan: " << state.m_nSkippedEntries << " damaged or unsupported entries skipped\n";
    return 0;
}

}  // namespace korvale
