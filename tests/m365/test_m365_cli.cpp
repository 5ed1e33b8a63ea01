// olmconv convert --format m365 against the fake Graph server: the bundled sample arrives whole,
// the secret never shows up in output, logs or files, re-runs and killed runs leave every item
// once, sign-in failures and wrong usage end with the right exit codes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "fixtures/SampleMailbox.h"
#include "support/RunOlmconv.h"
#include "tests/m365/FakeGraph.h"

namespace korvale {
namespace {

namespace fs = std::filesystem;
using testing::FakeGraph;
using testing::TempFolder;
using json = nlohmann::json;

using RunResult = testing::OlmconvRun;
using testing::Slurp;

// Runs the olmconv program as a process of its own and judges it by exit code, printed text, log
// file and what the fake server's mailbox holds afterwards. Arguments builds the command line,
// Convert runs it, and StoredItems is compared with SampleItems to see whether everything arrived.
// All runs within one test share the work folder, its configuration folder and the server, so a
// second run meets what the first one left behind. The secret file has to be written before a run
// that names it, which SetUp does.
class M365CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        secretFile = work.Path() / "secret.txt";
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before a run reads it. It ends in a line break, so a successful sign-in also
        // shows that the break is not taken as part of the secret.
        std::ofstream(secretFile) << server.Secret() << "\n";
        logFile = work.Path() / "log.txt";
    }

    std::string Arguments(const std::string& extra = {}) const
    {
        // Both addresses lead to the same fake server, Graph under /v1.0. The extra text comes
        // last, so a test can repeat an option that is already set here.
        return "'" + std::string(KORVALE_SAMPLE_OLM) + "' --format m365 --m365-user " + testing::kUser +
               " --m365-tenant " + testing::kTenant + " --m365-client-id " + testing::kClientId + " --m365-login-url " +
               server.Base() + " --m365-graph-url " + server.Base() + "/v1.0 --log '" + logFile.string() + "' " + extra;
    }

    // Runs olmconv convert with a configuration folder of the test's own.
    RunResult Convert(const std::string& args, const std::string& environment = {})
    {
        // With the configuration folder inside the work folder, runs of one test find each other's
        // state, the user's own settings stay out of it, and ExpectSecretNowhere searches what was
        // written there.
        return testing::RunOlmconv(work.Path(), "convert " + args,
                                   "XDG_CONFIG_HOME='" + (work.Path() / "config").string() + "' " + environment);
    }

    // Every file the runs wrote (log, journal, output) and their output must not hold the secret.
    void ExpectSecretNowhere(const RunResult& run)
    {
        EXPECT_EQ(run.out.find(server.Secret()), std::string::npos);
        EXPECT_EQ(run.err.find(server.Secret()), std::string::npos);
        for (const auto& entry : fs::recursive_directory_iterator(work.Path())) {
            // The secret file holds the secret on purpose and is the one file left out.
            if (!entry.is_regular_file() || entry.path() == secretFile) continue;
            EXPECT_EQ(Slurp(entry.path()).find(server.Secret()), std::string::npos) << entry.path();
        }
        // Nor any temporary file of this run.
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
            std::error_code ec;
            // Other programs use this folder too, so an entry may vanish during the loop; the
            // overloads taking ec report that instead of throwing. A failed file_size returns the
            // largest possible number, which is above the 1 MiB limit, so such an entry is skipped
            // as well.
            if (!entry.is_regular_file(ec) || entry.file_size(ec) > (1u << 20)) continue;
            const auto age = fs::file_time_type::clock::now() - entry.last_write_time(ec);
            if (ec || age > std::chrono::minutes(2)) continue;
            EXPECT_EQ(Slurp(entry.path()).find(server.Secret()), std::string::npos) << entry.path();
        }
    }

    std::size_t StoredItems()
    {
        json box = server.Mailbox();
        if (!box.is_object()) return 0;  // nothing has reached the mailbox yet
        std::size_t n = 0;
        // box is not const because operator[] then adds a missing table as null, whose size is 0.
        // A kind of item that has not arrived yet thus counts as none.
        for (const char* table : {"messages", "contacts", "events", "tasks"}) n += box[table].size();
        return n;
    }

    static std::size_t SampleItems()
    {
        const auto& s = fixtures::SampleMailbox();
        // Groups and notes are counted although StoredItems has no table for them: they are stored
        // as items of other kinds, so the two sums still match.
        return s.mails.size() + s.contacts.size() + s.groups.size() + s.events.size() + s.tasks.size() + s.notes.size();
    }

    TempFolder work;
    FakeGraph server;
    fs::path secretFile;
    fs::path logFile;
};

TEST_F(M365CliTest, TheSampleArrivesWholeAndARerunSkipsEverything)
{
    const RunResult first = Convert(Arguments("--m365-secret-file '" + secretFile.string() + "'"));
    ASSERT_EQ(first.rc, 0) << first.err;
    const std::size_t items = SampleItems();
    EXPECT_NE(first.out.find("uploaded: " + std::to_string(items) + ", skipped as already present: 0, failed: 0"),
              std::string::npos)
        << first.out;
    EXPECT_EQ(StoredItems(), items);
    ExpectSecretNowhere(first);
    const std::string log = Slurp(logFile);
    // These lines account for the items that change their kind on the way, which is why the totals
    // above can agree.
    EXPECT_NE(log.find("Converted (as a contact whose notes list the group's members"), std::string::npos);
    EXPECT_NE(log.find("Converted (as a mail in "), std::string::npos);

    // The secret can come from the environment instead; nothing is sent twice.
    const RunResult second = Convert(Arguments(), "OLMCONV_M365_CLIENT_SECRET='" + server.Secret() + "'");
    // This run gets no secret file, so its sign-in rests on the environment variable alone.
    ASSERT_EQ(second.rc, 0) << second.err;
    EXPECT_NE(second.out.find("uploaded: 0, skipped as already present: " + std::to_string(items) + ", failed: 0"),
              std::string::npos)
        << second.out;
    EXPECT_EQ(StoredItems(), items);
    ExpectSecretNowhere(second);
}

TEST_F(M365CliTest, AKilledExportRunAgainLeavesEveryItemOnce)
{
    // The delay stretches the run so that the kill can land in the middle of it.
    server.Config({{"latencyMs", 60}});
    const pid_t child = fork();
    if (child == 0) {
        // The shell's exec and then env's own replace the process without starting a new one, so
        // the pid from fork ends up as olmconv itself. Without exec the SIGKILL could hit just the
        // shell and leave the export running.
        const std::string cmd = "exec env XDG_CONFIG_HOME='" + (work.Path() / "config").string() + "' '" +
                                KORVALE_OLMCONV + "' convert " +
                                Arguments("--m365-secret-file '" + secretFile.string() + "'") + " >/dev/null 2>&1";
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        // Reached when execl fails. _exit leaves without running the destructors and exit handlers
        // that the child copied from the test process.
        _exit(127);
    }
    // Waits for eight stored items, giving up after 1000 rounds of 20 ms, about 20 seconds.
    for (int waited = 0; waited < 1000 && StoredItems() < 8; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that had already ended by itself reports an exit status here, even though the kill
    // came later, so this proves the run was really cut off.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_LT(StoredItems(), SampleItems()) << "the run ended before it was killed";

    server.Config({{"latencyMs", 0}});
    const RunResult again = Convert(Arguments("--m365-secret-file '" + secretFile.string() + "'"));
    ASSERT_EQ(again.rc, 0) << again.err;
    EXPECT_EQ(StoredItems(), SampleItems());
    // Each subject, name and title once (the sample's items are all distinct).
    json box = server.Mailbox();
    // The prefixes keep the kinds apart: a mail and an event that are both called Lunch become
    // m:Lunch and e:Lunch and do not count as a duplicate.
    std::multiset<std::string> names;
    for (const auto& [id, m] : box["messages"].items()) names.insert("m:" + m["subject"].get<std::string>());
    for (const auto& [id, c] : box["contacts"].items()) names.insert("c:" + c["displayName"].get<std::string>());
    for (const auto& [id, e] : box["events"].items()) names.insert("e:" + e["subject"].get<std::string>());
    for (const auto& [id, t] : box["tasks"].items()) names.insert("t:" + t["title"].get<std::string>());
    for (const std::string& n : names) EXPECT_EQ(names.count(n), 1u) << n;
}

TEST_F(M365CliTest, SignInFailuresAndWrongUsage)
{
    const fs::path wrong = work.Path() / "wrong.txt";
    std::ofstream(wrong) << "not-the-secret\n";
    const RunResult refused = Convert(Arguments("--m365-secret-file '" + wrong.string() + "'"));
    // A refused sign-in ends with 1, while the wrong usage further down ends with 2.
    EXPECT_EQ(refused.rc, 1);
    EXPECT_NE(refused.err.find("Login Failed: AADSTS7000215: Invalid client secret provided."), std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.err.find("not-the-secret"), std::string::npos);
    EXPECT_TRUE(server.RequestsTo("GET", "mailFolders").empty()) << "no mailbox request without a sign-in";

    struct Case {
        const char* name;
        std::string args;
        const char* message;
    };
    // The tenant case spells out its arguments because Arguments would add a tenant. The last case
    // gives --m365-graph-url twice, first the loopback address and then the outside one, and the
    // outside one must still be refused.
    const Case cases[] = {
        {"secret on the command line", Arguments("--m365-secret " + server.Secret()),
         "the client secret is not taken on the command line"},
        {"client secret spelled out", Arguments("--m365-client-secret=" + server.Secret()),
         "the client secret is not taken on the command line"},
        {"no tenant", "'" + std::string(KORVALE_SAMPLE_OLM) + "' --format m365 --m365-user a@b.c --m365-client-id x",
         "--format m365 needs --m365-user, --m365-tenant and --m365-client-id"},
        {"plain http elsewhere", Arguments("--m365-graph-url http://graph.example.org/v1.0"),
         "plain http is accepted only for a loopback address"},
    };
    for (const Case& c : cases) {
        const RunResult r = Convert(c.args);
        EXPECT_EQ(r.rc, 2) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        // Two of the cases put the real secret on the command line; the error text must not repeat
        // it.
        EXPECT_EQ(r.err.find(server.Secret()), std::string::npos) << c.name;
    }
}

TEST_F(M365CliTest, WithoutASecretTheOwnerSignsInWithADeviceCode)
{
    server.Config({{"devicePending", 1}});
    // Neither a secret file nor the environment variable is given, which leads to the device code.
    // The unknown folder keeps the run from going on to upload.
    const RunResult r = Convert(Arguments("--folder nothing-such"));
    // The sign-in comes before the scan; the unknown folder key then ends the run as wrong usage.
    EXPECT_EQ(r.rc, 2) << r.err;
    EXPECT_NE(r.err.find("enter the code FAKE1234"), std::string::npos) << r.err;
    EXPECT_EQ(server.RequestsTo("POST", "/devicecode$").size(), 1u);
    // After a device code sign-in the mailbox is opened as /me, not as /users/ with a name, which
    // is the form used with the application's token.
    EXPECT_EQ(server.RequestsTo("GET", "^/v1\\.0/me/mailFolders/msgfolderroot").size(), 1u);
}

}  // namespace
}  // namespace korvale
