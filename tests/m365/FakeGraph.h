// Starts tests/m365/fake_graph.py on 127.0.0.1 for a test and talks to its control endpoints
// (state, recorded requests, faults, configuration) with plain libcurl, apart from the client
// under test.
#pragma once

#include <curl/curl.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "m365/M365Settings.h"

// POSIX leaves the declaration of this variable to the program. It is passed to posix_spawn so the
// server inherits the test's environment.
extern char** environ;

namespace korvale::testing {

// These three values go to the server's command line and are used again by the tests when they
// sign in, so both sides must agree on them.
inline constexpr const char* kTenant = "contoso-tenant";
inline constexpr const char* kClientId = "11111111-2222-3333-4444-555555555555";
inline constexpr const char* kUser = "adele@contoso.example";

// A private temporary folder removed at the end of the test.
class TempFolder {
public:
    // Two random numbers in the name keep parallel tests apart. The permissions replace the
    // default mode, so group and others have no access to what tests put here, the secret files
    // among them.
    TempFolder()
    {
        std::random_device rd;
        m_path =
            std::filesystem::temp_directory_path() / ("korvale-m365-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all);
    }
    ~TempFolder()
    {
        // The error code variant keeps a failed removal from throwing out of the destructor, which
        // would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Owns one server process. The constructor returns only once the server has announced its port, so
// requests can follow at once; the destructor stops the process and waits for it. Copies are
// forbidden because two objects would stop the same process.
class FakeGraph {
public:
    // The secret is handed to the server through a file, as the client's users do.
    explicit FakeGraph(std::string secret = "fake-secret-Qx7!vL2#pR9", std::vector<std::string> users = {kUser})
        : m_secret(std::move(secret))
    {
        const std::filesystem::path secretFile = m_folder.Path() / "secret";
        // The unnamed stream is closed at the end of this statement, so the secret is on disk
        // before the server starts.
        std::ofstream(secretFile) << m_secret;
        std::vector<std::string> args = {"/usr/bin/python3",
                                         std::string(KORVALE_SOURCE_DIR) + "/tests/m365/fake_graph.py",
                                         "--tenant",
                                         kTenant,
                                         "--client-id",
                                         kClientId,
                                         "--client-secret-file",
                                         secretFile.string()};
        for (const std::string& u : users) {
            args.push_back("--user");
            args.push_back(u);
        }
        // The pipe carries the server's standard output back to this process; its first line
        // announces the port.
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv;
        // The pointers refer to the strings in args, so args must not change from here until the
        // process is started. The null pointer added after the loop marks the end of the list.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start the fake Graph server");
        posix_spawn_file_actions_destroy(&actions);
        // Our copy of the write end must be closed before reading. Otherwise a server that exits
        // without a word would never produce an end of file, and the loop below would wait
        // forever.
        close(out[1]);
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        // A line "PORT 43121" gives port 43121. If the server ends early the line is empty or
        // holds something else, and the test stops here with that text.
        if (line.rfind("PORT ", 0) != 0) throw std::runtime_error("the fake Graph server did not start: " + line);
        m_port = std::stoi(line.substr(5));
    }
    ~FakeGraph()
    {
        // With the initial -1, kill would address every process it may signal, hence the check.
        // Waiting afterwards collects the child, so no zombie is left behind.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }
    FakeGraph(const FakeGraph&) = delete;
    FakeGraph& operator=(const FakeGraph&) = delete;

    int Port() const { return m_port; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    const std::string& Secret() const { return m_secret; }

    // Settings that point the client here, with short waits so retries take milliseconds.
    M365Settings Settings(const std::filesystem::path& journalFolder) const
    {
        M365Settings s;
        s.loginUrl = Base();
        s.graphUrl = Base() + "/v1.0";
        s.journalFolder = journalFolder;
        // Three waits fit between the client's default four attempts. Tests that measure the
        // pauses between attempts rely on these exact values.
        s.retryWaits = {std::chrono::milliseconds(100), std::chrono::milliseconds(200), std::chrono::milliseconds(300)};
        s.stallTimeout = std::chrono::seconds(2);
        s.connectTimeout = std::chrono::seconds(5);
        return s;
    }

    nlohmann::json State() { return Call("GET", "/_control/state"); }
    // A user with no entry in the state yields a null value, not an exception, so callers can test
    // for a mailbox that nothing has reached yet.
    nlohmann::json Mailbox(const std::string& user = kUser) { return State()["mailboxes"][user]; }
    nlohmann::json Requests() { return Call("GET", "/_control/requests"); }
    void Fault(const nlohmann::json& faults) { Call("POST", "/_control/faults", faults); }
    void Config(const nlohmann::json& config) { Call("POST", "/_control/config", config); }
    // An empty object clears the recorded requests but leaves faults in place, so a test may set a
    // fault first and reset afterwards.
    void ResetRequests() { Call("POST", "/_control/reset", nlohmann::json::object()); }
    void ClearFaults() { Call("POST", "/_control/reset", {{"faults", true}}); }
    int MaxInFlight(const std::string& user = kUser)
    {
        const auto s = State();
        // A user without a recorded peak counts as 0.
        return s["maxInFlight"].contains(user) ? s["maxInFlight"][user].get<int>() : 0;
    }

    // Requests whose method matches and whose path matches the regular expression.
    std::vector<nlohmann::json> RequestsTo(const std::string& method, const std::string& pathPattern)
    {
        std::vector<nlohmann::json> out;
        // The pattern is searched for anywhere in the path, so callers anchor it themselves:
        // "/messages$" matches a create but not "/messages/ID/attachments".
        const std::regex re(pathPattern);
        for (const auto& r : Requests())
            if (r["method"] == method && std::regex_search(r["path"].get<std::string>(), re)) out.push_back(r);
        return out;
    }

private:
    // libcurl may deliver one reply in several pieces, so each is appended. Returning anything but
    // the full size would make libcurl abort the transfer.
    static size_t Collect(char* data, size_t size, size_t n, void* user)
    {
        static_cast<std::string*>(user)->append(data, size * n);
        return size * n;
    }

    // Sends one request and returns the parsed reply. Only a failed transfer is turned into the
    // exception below; the HTTP status is not looked at, and a reply that is not JSON makes the
    // parser throw.
    nlohmann::json Call(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr)
    {
        CURL* curl = curl_easy_init();
        std::string reply;
        const std::string url = Base() + path;
        const std::string text = body.is_null() ? std::string() : body.dump();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        if (method == "POST") {
            // libcurl keeps only the pointer to the body, so text has to live until the request
            // has been performed.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, text.c_str());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(text.size()));
        }
        const CURLcode rc = curl_easy_perform(curl);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        // Thrown only after the header list and the handle have been released, so a failed call
        // leaks neither.
        if (rc != CURLE_OK) throw std::runtime_error("fake Graph control call failed: " + path);
        return nlohmann::json::parse(reply);
    }

    // Declared first and therefore destroyed last, after the destructor body has waited for the
    // server: the secret file exists for as long as the process that was given it.
    TempFolder m_folder;
    std::string m_secret;
    pid_t m_pid = -1;
    int m_port = 0;
};

}  // namespace korvale::testing
