// olmconv convert: scans the archive, applies the folder selection and filters, and runs the
// save job into DIR/Converted Data(<time>)/, printing progress and that folder's path.
#include "cli/ConvertCommand.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/OlmArchiveReader.h"
#include "cli/BuildFormats.h"
#include "cli/LimitOptions.h"
#include "cli/Terminal.h"
#include "items/OleDate.h"
#if KORVALE_HAVE_M365
#include "m365/M365Component.h"
#endif
#include "items/TextHelpers.h"
#include "log/core/LogReport.h"
#include "save/core/AppendTarget.h"
#include "save/core/OutputNaming.h"
#include "save/core/SaveEstimate.h"
#include "save/core/SaveFilters.h"
#include "save/core/SaveJob.h"

namespace korvale {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsageOptions =
    "         [--single-pst] [--split] [--exclude-junk] [--exclude-deleted]\n"
    "         [--after YYYY-MM-DD] [--before YYYY-MM-DD] [--exclude-sender ADDR]...\n"
    "         [--folder KEY]... [--log FILE] [--max-entry-size BYTES] [--max-inflate-ratio N]\n"
    "       olmconv convert ARCHIVE.olm --format pst --append-to FILE.pst [--pst-password-file F]\n"
    "         [the options above but --dest]\n"
#if KORVALE_HAVE_M365
    "       olmconv convert ARCHIVE.olm --format m365 --m365-user ADDRESS --m365-tenant ID\n"
    "         --m365-client-id ID [--m365-secret-file FILE] [--m365-login-url URL]\n"
    "         [--m365-graph-url URL] [the filters, --folder and --log as above]\n"
    "         (the secret also from OLMCONV_M365_CLIENT_SECRET; without one, a device-code sign-in)\n"
#endif
    ;

// The environment variable a client secret may come from (never the command line).
constexpr const char* kSecretVariable = "OLMCONV_M365_CLIENT_SECRET";

// The stop flag of the running job; the interrupt handler only raises it.
std::atomic<bool>* g_stopFlag = nullptr;

extern "C" void OnInterrupt(int)
{
    if (g_stopFlag) g_stopFlag->store(true);
}

struct ConvertArgs {
    std::string archive;
    std::string format;
    std::string dest;
    bool singlePst = false;
    bool split = false;
    bool excludeJunk = false;
    bool excludeDeleted = false;
    double after = 0.0;
    double before = 0.0;
    std::vector<std::string> senders;
    std::vector<std::string> folders;
    std::string logFile;
    std::string appendTo;      // an existing PST the mailboxes are appended to
    std::string passwordFile;  // holds that PST's password (never on the command line itself)
    ScanOptions scan;
    // Microsoft 365
    std::string m365User;
    std::string m365Tenant;
    std::string m365ClientId;
    std::string m365SecretFile;
    std::string m365LoginUrl = "https://login.microsoftonline.com";
    std::string m365GraphUrl = "https://graph.microsoft.com/v1.0";
};

// The save mode of a --format value.
std::optional<SaveMode> SaveModeOfFormat(const std::string& format)
{
    static const std::pair<const char*, SaveMode> kFormats[] = {
        {"pst", SaveMode::kPst},   {"msg", SaveMode::kMsg}, {"eml", SaveMode::kEml},   {"rtf", SaveMode::kRtf},
        {"html", SaveMode::kHtml}, {"pdf", SaveMode::kPdf}, {"m365", SaveMode::kM365},
    };
    for (const auto& [name, mode] : kFormats)
        if (format == name) return mode;
    return std::nullopt;
}

#if KORVALE_HAVE_M365
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}
#endif

int Usage(const std::string& message)
{
    if (!message.empty()) std::cerr << "olmconv convert: " << message << "\n";
    std::cerr << "usage: olmconv convert ARCHIVE.olm --format " << BuiltFormatChoices() << " --dest DIR\n"
              << kUsageOptions << MissingFormatsNote();
    return 2;
}

// "YYYY-MM-DD" to the day at 00:00 as an automation date.
std::optional<double> ParseDay(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    OleDateParts parts;
    parts.year = std::stoi(std::string(text.substr(0, 4)));
    parts.month = std::stoi(std::string(text.substr(5, 2)));
    parts.day = std::stoi(std::string(text.substr(8, 2)));
    const OleDateValue value = OleDateFromParts(parts);
    if (!value.IsValid()) return std::nullopt;
    return value.value;
}

// Parses the arguments after "convert"; returns 0, the usage exit code, or 1 for a format this build lacks.
int ParseArgs(int argc, char** argv, ConvertArgs& args)
{
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        std::string limitError;
        if (ParseLimitOption(arg, argc, argv, i, args.scan.limits, &limitError)) {
            if (!limitError.empty()) return Usage(limitError);
        } else if (arg == "--format") {
            if (!value(args.format)) return Usage("--format needs a value");
        } else if (arg == "--dest") {
            if (!value(args.dest)) return Usage("--dest needs a folder");
        } else if (arg == "--single-pst") {
            args.singlePst = true;
        } else if (arg == "--split") {
            args.split = true;
        } else if (arg == "--exclude-junk") {
            args.excludeJunk = true;
        } else if (arg == "--exclude-deleted") {
            args.excludeDeleted = true;
        } else if (arg == "--after" || arg == "--before") {
            if (!value(v)) return Usage(arg + " needs a date");
            const auto day = ParseDay(v);
            if (!day) return Usage(arg + ": not a date of the form YYYY-MM-DD: " + v);
            (arg == "--after" ? args.after : args.before) = *day;
        } else if (arg == "--exclude-sender") {
            if (!value(v)) return Usage("--exclude-sender needs an address");
            const SenderInput input = SplitSenderInput(v);
            if (!input.rejected.empty())
                return Usage("Email address is invalid, Please re-enter email. (" + input.rejected.front() + ")");
            args.senders.insert(args.senders.end(), input.accepted.begin(), input.accepted.end());
        } else if (arg == "--folder") {
            if (!value(v)) return Usage("--folder needs a folder key");
            args.folders.push_back(v);
        } else if (arg == "--log") {
            if (!value(args.logFile)) return Usage("--log needs a file name");
        } else if (arg == "--append-to") {
            if (!value(args.appendTo)) return Usage("--append-to needs a PST file");
        } else if (arg == "--pst-password-file") {
            if (!value(args.passwordFile)) return Usage("--pst-password-file needs a file");
        } else if (arg == "--m365-user") {
            if (!value(args.m365User)) return Usage("--m365-user needs an address");
        } else if (arg == "--m365-tenant") {
            if (!value(args.m365Tenant)) return Usage("--m365-tenant needs a directory (tenant) ID");
        } else if (arg == "--m365-client-id") {
            if (!value(args.m365ClientId)) return Usage("--m365-client-id needs an application (client) ID");
        } else if (arg == "--m365-secret-file") {
            if (!value(args.m365SecretFile)) return Usage("--m365-secret-file needs a file");
        } else if (arg == "--m365-login-url") {
            if (!value(args.m365LoginUrl)) return Usage("--m365-login-url needs an address");
        } else if (arg == "--m365-graph-url") {
            if (!value(args.m365GraphUrl)) return Usage("--m365-graph-url needs an address");
        } else if (arg.rfind("--m365-secret", 0) == 0 || arg.rfind("--m365-client-secret", 0) == 0) {
            // A secret on the command line is visible to every user of the machine.
            return Usage("the client secret is not taken on the command line; use --m365-secret-file FILE or " +
                         std::string(kSecretVariable));
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage("unknown option " + arg);
        } else if (args.archive.empty()) {
            args.archive = arg;
        } else {
            return Usage("more than one archive given: " + arg);
        }
    }
    if (args.archive.empty()) return Usage("no archive given");
    if (args.format.empty()) return Usage("--format is required");
    // The output folder's path is the last line printed; a line break in it would break that.
    if (args.dest.find_first_of("\r\n") != std::string::npos) return Usage("--dest must not contain a line break");
    if (!SaveModeOfFormat(args.format)) return Usage("unknown format " + args.format);
    if (*SaveModeOfFormat(args.format) == SaveMode::kM365) {
#if KORVALE_HAVE_M365
        args.m365User = Trim(args.m365User);
        args.m365Tenant = Trim(args.m365Tenant);
        args.m365ClientId = Trim(args.m365ClientId);
        if (args.m365User.empty() || args.m365Tenant.empty() || args.m365ClientId.empty())
            return Usage("--format m365 needs --m365-user, --m365-tenant and --m365-client-id");
        for (const std::string* url : {&args.m365LoginUrl, &args.m365GraphUrl}) {
            std::string why;
            if (!IsAllowedUrl(*url, &why)) return Usage(*url + ": " + why);
        }
#endif
    } else if (!args.appendTo.empty()) {
        if (args.format != "pst") return Usage("--append-to needs --format pst");
    } else if (args.dest.empty()) {
        return Usage("--dest is required");
    }
    if (!args.passwordFile.empty() && args.appendTo.empty()) return Usage("--pst-password-file goes with --append-to");
    if (args.after != 0.0 && args.before != 0.0 && args.before < args.after)
        return Usage("Please select valid date range. (--before is earlier than --after)");
    // A format this build lacks is a failure of the build, not of the command line: it is told only once
    // the command line is known to be right, so wrong usage gets the usage exit code on every build.
    if (const std::string missing = MissingFormatText(args.format); !missing.empty()) {
        std::cerr << "olmconv convert: " << missing << "\n";
        return 1;
    }
    return 0;
}

#if KORVALE_HAVE_M365
// The client secret: the first line of the --m365-secret-file file, else the environment
// variable. Empty when neither gives one (the device-code sign-in is used then).
bool ReadSecret(const ConvertArgs& args, SecretText& secret, std::string& error)
{
    if (!args.m365SecretFile.empty()) {
        std::ifstream in(args.m365SecretFile, std::ios::binary);
        if (!in) {
            error = "cannot read the secret file " + args.m365SecretFile;
            return false;
        }
        std::string line;
        std::getline(in, line);
        std::string trimmed = Trim(line);
        WipeText(line);
        if (trimmed.empty()) {
            error = "the secret file " + args.m365SecretFile + " is empty";
            return false;
        }
        secret = SecretText(std::move(trimmed));
        return true;
    }
    if (const char* fromEnvironment = std::getenv(kSecretVariable); fromEnvironment && *fromEnvironment)
        secret = SecretText(Trim(fromEnvironment));
    return true;
}

// Signs in to Microsoft 365 for the export: with the client secret when there is one,
// otherwise as the mailbox owner with a device code shown on stderr. Returns the signed-in
// component, or null after printing why not.
std::shared_ptr<M365Component> SignInToMicrosoft365(const ConvertArgs& args, SaveSettings& settings,
                                                    const std::atomic<bool>& stop)
{
    SecretText secret;
    std::string error;
    if (!ReadSecret(args, secret, error)) {
        std::cerr << "olmconv convert: " << error << "\n";
        return nullptr;
    }
    M365Settings m365;
    m365.loginUrl = args.m365LoginUrl;
    m365.graphUrl = args.m365GraphUrl;
    auto component = std::make_shared<M365Component>(m365);
    component->SetStopFlag(&stop);
    std::string status;
    if (!secret.Empty()) {
        status = component->Connect(args.m365User, args.m365Tenant, args.m365ClientId, std::move(secret));
    } else {
        DelegatedPrompt prompt;
        prompt.showDeviceCode = [](const std::string& message, const std::string&, const std::string&) {
            std::cerr << message << std::endl;
        };
        status = component->ConnectDelegated(args.m365User, args.m365Tenant, args.m365ClientId, false, prompt);
    }
    settings.m365Email = args.m365User;
    settings.m365TenantId = args.m365Tenant;
    settings.m365ClientId = args.m365ClientId;
    settings.m365Status = status;
    settings.m365SignInTime = static_cast<std::int64_t>(std::time(nullptr));
    if (status != kM365ConnectedText) {
        std::cerr << "olmconv convert: " << (status.empty() ? std::string("Login Failed.") : status) << "\n";
        return nullptr;
    }
    return component;
}
#endif

// Shows one progress line on a terminal, rewritten in place.
class ProgressLine final : public JobEvents {
public:
    explicit ProgressLine(const MainFrameState& state) : m_state(state), m_tty(StderrIsTerminal()) {}
    ~ProgressLine() override { Finish(); }

    void OnStep(const ProgressInfo& info) override
    {
        if (!m_tty) return;
        const std::time_t now = std::time(nullptr);
        if (now == m_last && m_shown) return;  // at most one redraw per second
        m_last = now;
        std::string line;
        if (info.phase == kPhaseSave) {
            line = info.mailboxName + " / " + info.currentFolderName;
            if (!info.itemTitle.empty()) line += ": " + info.itemTitle;
        } else {
            // Reading the archive: how far the walk through the file has come.
            const std::uint64_t done = std::min(info.nextProgressMark, info.fileSize);
            const int percent = info.fileSize ? static_cast<int>(done * 100 / info.fileSize) : 0;
            line = "reading the archive: " + std::to_string(percent) + "%";
        }
        line = TruncateCodePoints(line, 76);
        std::fprintf(stderr, "\r\x1b[K%s", line.c_str());
        std::fflush(stderr);
        m_shown = true;
    }
    void Finish()
    {
        if (m_shown) std::fputs("\r\x1b[K", stderr);
        m_shown = false;
    }

private:
    const MainFrameState& m_state;
    bool m_tty;
    bool m_shown = false;
    std::time_t m_last = 0;
};

// Ticks only the folders with the given keys (each with its subfolders); false names the
// first unknown key.
bool SelectFolders(FolderTree& tree, const std::vector<std::string>& keys, std::string& unknown)
{
    if (keys.empty()) return true;
    tree.SetAllChecks(kCheckUnchecked);
    for (const std::string& key : keys) {
        NodeId found = kNoNode;
        for (NodeId id : tree.PreOrder())
            if (tree.Node(id).folderKey == key && id != tree.Root()) {
                found = id;
                break;
            }
        if (found == kNoNode) {
            unknown = key;
            return false;
        }
        if (!tree.IsTicked(found) || tree.CheckState(found) == kCheckPartly) {
            if (tree.CheckState(found) == kCheckPartly) tree.ClickCheckBox(found);  // partly -> unchecked
            tree.ClickCheckBox(found);
        }
    }
    return true;
}

// The first damaged entries and failed rows of the log, so a run without --log still says why.
void PrintFailures(const MainFrameState& state, const std::vector<LogHeader>& rows)
{
    constexpr std::size_t kMaxLines = 20;
    std::size_t shown = 0;
    for (const std::string& line : state.m_arrSkippedEntries) {
        if (shown++ == kMaxLines) break;
        std::cerr << "  skipped: " << line << "\n";
    }
    for (const LogHeader& row : rows) {
        if (row.status.rfind("Failed", 0) != 0) continue;
        if (shown++ == kMaxLines) break;
        std::cerr << "  " << row.itemType
                  << (row.attachment.empty() || row.attachment == "--" ? "" : " " + row.attachment) << ": "
                  << row.description << ": " << row.status << "\n";
    }
}

// The first line of the password file, without its line end.
std::optional<std::string> ReadPasswordFile(const std::string& file)
{
    std::ifstream in(fs::u8path(file), std::ios::binary);
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

// Why the PST an --append-to run writes into cannot take it, checked before the archive is read (and
// without writing to it); empty when it can.
std::string AppendTargetProblemText(const std::string& file, const std::optional<std::string>& password,
                                    const std::string& passwordFile)
{
    const AppendTargetCheck check = CheckAppendTarget(fs::u8path(file), password);
    switch (check.problem) {
        case AppendTargetProblem::kNone: return {};
        case AppendTargetProblem::kNotUnicodePst:
            return file + " is not a Unicode PST this program can append to (" + check.detail + ")";
        case AppendTargetProblem::kInUse: return file + " is in use by another program; close it there and run again";
        case AppendTargetProblem::kPasswordRequired:
            return file + " is protected by a password; give it in a file with --pst-password-file F";
        case AppendTargetProblem::kWrongPassword:
            return "the password in " + passwordFile + " is not the password of " + file;
    }
    return {};
}

}  // namespace

int RunConvertCommand(int argc, char** argv)
{
    ConvertArgs args;
    if (const int rc = ParseArgs(argc, argv, args)) return rc;

    std::optional<std::string> password;
    if (!args.passwordFile.empty()) {
        password = ReadPasswordFile(args.passwordFile);
        if (!password) {
            std::cerr << "olmconv convert: cannot read the password file " << args.passwordFile << "\n";
            return 1;
        }
    }
    if (!args.appendTo.empty()) {
        if (const std::string problem = AppendTargetProblemText(args.appendTo, password, args.passwordFile);
            !problem.empty()) {
            std::cerr << "olmconv convert: " << problem << "\n";
            return 1;
        }
    }

    MainFrameState state;
    ProgressLine progress(state);
    // Ctrl-C (and SIGTERM, which a service manager or `kill` sends) raises the stop flag from here
    // on, during the scan as during the save, so the job ends at its next check and the files
    // written so far stay complete.
    g_stopFlag = &state.m_bStop;
    struct RestoreSignals {
        void (*interrupt)(int) = std::signal(SIGINT, OnInterrupt);
        void (*terminate)(int) = std::signal(SIGTERM, OnInterrupt);
        ~RestoreSignals()
        {
            std::signal(SIGINT, interrupt);
            std::signal(SIGTERM, terminate);
            g_stopFlag = nullptr;
        }
    } restore;
    // Microsoft 365: the sign-in comes first, so a refused one does not wait for the scan.
    SaveSettings settings;
    ResetForNewSave(settings);
    settings.mode = *SaveModeOfFormat(args.format);
    const bool toM365 = settings.mode == SaveMode::kM365;
#if KORVALE_HAVE_M365
    if (toM365) {
        settings.m365 = SignInToMicrosoft365(args, settings, state.m_bStop);
        if (!settings.m365) return 1;
    }
#endif
    ScanReport scan;
    const ScanOutcome scanned = [&] {
        state.m_strOlmPath = args.archive;
        return RunScanJob(state, progress, &scan, args.scan);
    }();
    progress.Finish();
    if (state.m_bStop) {
        std::cerr << "olmconv convert: stopped while reading the archive; nothing was written\n";
        return 1;
    }
    if (!scan.opened) {
        std::cerr << "olmconv convert: cannot open " << args.archive << ": " << scan.error << "\n";
        return 1;
    }
    if (scanned != ScanOutcome::MailboxFound || state.m_tree.Empty()) {
        std::cerr << "olmconv convert: no mailbox found in " << args.archive << "\n";
        return 1;
    }
    std::string unknown;
    if (!SelectFolders(state.m_tree, args.folders, unknown))
        return Usage("no folder with key " + unknown + " (see olmconv scan --json)");

    settings.newDestination = !toM365 && args.appendTo.empty();
    settings.onePstPerMailbox = !args.singlePst;
    settings.autoSplit = args.split;
    settings.outlookMajorVersion = kStoreOutlookMajorVersion;
    settings.filter.excludeJunk = args.excludeJunk;
    settings.filter.excludeDeleted = args.excludeDeleted;
    for (const std::string& s : args.senders) AddExcludedSender(settings.filter, s);
    SetDateRange(settings.filter, args.after, args.before);

    fs::path outFolder;
    if (!args.appendTo.empty()) {
        // Every ticked mailbox goes into the existing PST; its folder is where the output is.
        settings.destinationPath = args.appendTo;
        if (password) settings.pstPassword = *password;
        outFolder = fs::absolute(fs::u8path(args.appendTo)).parent_path();
    } else if (!toM365) {
        std::string folderError;
        outFolder = MakeConvertedDataFolder(fs::u8path(args.dest), std::time(nullptr), &folderError);
        if (outFolder.empty()) {
            std::cerr << "olmconv convert: cannot create the output folder in " << args.dest << ": " << folderError
                      << "\n";
            return 1;
        }
        settings.destinationPath = outFolder.string();
        settings.fileOutputFolder = settings.destinationPath;
    }

    std::cerr << "olmconv convert: writing " << DescribeEstimate(EstimateSave(state, settings), FreeSpaceAt(outFolder))
              << "\n";
    const SaveReport report = RunSaveJob(state, settings, progress, ProcessLog());
    progress.Finish();

    // A log that was asked for and could not be written is a failure of the run.
    const bool logLost = !args.logFile.empty() && !SaveLogFile(args.logFile, ProcessLog().Rows());
    if (logLost) std::cerr << "olmconv convert: cannot write the log file " << args.logFile << "\n";

    if (toM365)
        std::cout << "uploaded: " << report.itemsWritten
                  << ", skipped as already present: " << report.itemsAlreadyPresent
                  << ", failed: " << report.itemsFailed << ", filtered: " << report.itemsFiltered
                  << ", folders: " << report.foldersWritten << ", attachments missing: " << report.attachmentsMissing
                  << ", damaged archive entries: " << state.m_nSkippedEntries << "\n";
    else
        std::cout << "items written: " << report.itemsWritten << ", failed: " << report.itemsFailed
                  << ", filtered: " << report.itemsFiltered << ", folders: " << report.foldersWritten
                  << ", attachments missing: " << report.attachmentsMissing
                  << ", damaged archive entries: " << state.m_nSkippedEntries << "\n";
    for (const fs::path& pst : report.pstFiles) std::cout << "pst: " << pst.string() << "\n";
    int rc = 0;
    switch (report.outcome) {
        case SaveOutcome::kCompleted:
            // Finishing is not the same as converting everything: what did not make it out of the
            // archive makes the run a failure, with the first reasons on stderr.
            if (report.itemsFailed > 0 || report.attachmentsMissing > 0 || state.m_nSkippedEntries > 0) {
                std::cerr << "olmconv convert: incomplete: " << report.itemsFailed
                          << " item(s) could not be converted, " << report.attachmentsMissing
                          << " attachment(s) are missing, " << state.m_nSkippedEntries << " damaged archive entr"
                          << (state.m_nSkippedEntries == 1 ? "y was" : "ies were") << " skipped"
                          << (args.logFile.empty() ? " (--log FILE keeps every row)" : "") << "\n";
                PrintFailures(state, ProcessLog().Rows());
                rc = 1;
            }
            break;
        case SaveOutcome::kStopped:
            std::cerr << "olmconv convert: stopped; the files written so far are complete\n";
            rc = 1;
            break;
        case SaveOutcome::kLoginFailed:
            std::cerr << "olmconv convert: " << (report.message.empty() ? kLoginFailedText : report.message) << "\n";
            rc = 1;
            break;
        case SaveOutcome::kWriteFailed:
            std::cerr << "olmconv convert: " << report.message
                      << (settings.mode == SaveMode::kPst ? "; the PST keeps what was committed before\n"
                                                          : "; the files written before are complete\n");
            rc = 1;
            break;
        case SaveOutcome::kArchiveUnreadable:
            std::cerr << "olmconv convert: " << report.message << "\n";
            rc = 1;
            break;
        case SaveOutcome::kUnsupported:
            std::cerr << "olmconv convert: " << report.message << "\n";
            rc = 1;
            break;
    }
    if (logLost) rc = 1;
    if (!toM365) std::cout << outFolder.string() << std::endl;
    return rc;
}

}  // namespace korvale
