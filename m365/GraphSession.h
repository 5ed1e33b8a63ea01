// GraphSession: sends Graph requests for one mailbox. It adds the bearer token, keeps at most
// maxInFlight requests under way at once (Exchange's limit per app and mailbox), waits what a
// 429 or 503 asks for in Retry-After (and holds every other request of the mailbox back for
// that time), and renews the token once when an answer says 401.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "m365/HttpTransport.h"
#include "m365/M365Settings.h"
#include "m365/TokenProvider.h"

namespace korvale {

// A counting gate: Acquire blocks while `limit` holders are inside.
class RequestGate {
public:
    explicit RequestGate(int limit) : m_limit(limit > 0 ? limit : 1) {}
    void Acquire();
    void Release();
    int InFlight() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_limit;
    int m_inFlight = 0;
};

class GraphSession {
public:
    GraphSession(const M365Settings& settings, TokenProvider& tokens, const StopSignal* stop);

    // The mailbox's root path under Graph: "/users/{address}" (application sign-in) or
    // "/me" (delegated sign-in, empty address).
    void SetMailbox(const std::string& address);
    // graphUrl + mailbox root + path ("/mailFolders/..." ).
    std::string MailboxUrl(const std::string& path) const;
    std::string GraphUrl(const std::string& path) const;

    // Sends request through transport. authorize adds the bearer token (upload-session chunk
    // requests go without one: their address carries its own authorisation). A failed
    // sign-in comes back as status 0 with transportError "sign-in failed: ...".
    HttpResponse Send(HttpTransport& transport, HttpRequest request, bool authorize = true);

    TransportLimits Limits() const;
    TokenProvider& Tokens() { return m_tokens; }
    const M365Settings& Settings() const { return m_settings; }
    bool Stopped() const { return m_stop && m_stop->Raised(); }
    // Sleeps, returning false early when the job is stopped.
    bool Sleep(std::chrono::milliseconds duration) const;

private:
    void WaitForPause();
    void PauseFor(std::chrono::milliseconds wait);

    const M365Settings& m_settings;
    TokenProvider& m_tokens;
    const StopSignal* m_stop;
    std::string m_mailboxRoot = "/me";
    RequestGate m_gate;
    std::mutex m_pauseMutex;
    std::chrono::steady_clock::time_point m_pauseUntil{};
};

// The wait a Retry-After header asks for (delta seconds, or an HTTP date); false when the
// header is missing or unreadable.
bool ParseRetryAfter(const std::string& value, std::chrono::milliseconds& wait);

// A short reason for a failed Graph answer: "HTTP 400: <error message>" or the transport error.
std::string DescribeFailure(const HttpResponse& response);

}  // namespace korvale
