// Graph requests of one mailbox: token, in-flight cap, throttling and 401 renewal.
#include "m365/GraphSession.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <thread>

namespace korvale {

// Sends requests for one mailbox and handles sign-in, throttling and the cap on parallel requests
// in one loop. Each pass of Send waits out the shared pause, gives up if the job is stopped,
// attaches a token, takes a place in the gate and performs the request. A 401 leads to one token
// renewal and another pass; a throttled answer can set the pause that other threads using the
// session read before their own next pass.
void RequestGate::Acquire()
{
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [&] { return m_inFlight < m_limit; });
    ++m_inFlight;
}

// Must be called once for each Acquire; one freed place admits one thread, so waking one waiter is
// enough.
void RequestGate::Release()
{
    {
        std::lock_guard lock(m_mutex);
        --m_inFlight;
    }
    m_cv.notify_one();
}

int RequestGate::InFlight() const
{
    std::lock_guard lock(m_mutex);
    return m_inFlight;
}

// Reads "120" as 120 seconds and anything not all digits as an HTTP date, where a date already
// past gives a zero wait. On false, wait stays as the caller set it.
bool ParseRetryAfter(const std::string& value, std::chrono::milliseconds& wait)
{
    if (value.empty()) return false;
    if (std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); })) {
        // Nine digits, at most 999999999, fit even a 32-bit long, so std::stol cannot overflow.
        if (value.size() > 9) return false;
        wait = std::chrono::seconds(std::stol(value));
        return true;
    }
    const time_t when = curl_getdate(value.c_str(), nullptr);
    if (when < 0) return false;
    const time_t now = std::time(nullptr);
    wait = std::chrono::seconds(when > now ? when - now : 0);
    return true;
}

std::string DescribeFailure(const HttpResponse& response)
{
    if (response.status == 0) return response.transportError.empty() ? "no answer" : response.transportError;
    std::string text = "HTTP " + std::to_string(response.status);
    // With exceptions off, a body that isn't JSON gives a discarded value, is_object is false, and
    // the text stays at, for example, "HTTP 502".
    const auto reply = nlohmann::json::parse(response.body, nullptr, false);
    if (reply.is_object() && reply.contains("error") && reply["error"].is_object()) {
        const auto& error = reply["error"];
        const std::string code = error.value("code", std::string());
        const std::string message = error.value("message", std::string());
        if (!code.empty()) text += " " + code;
        if (!message.empty()) text += ": " + message;
    }
    return text;
}

GraphSession::GraphSession(const M365Settings& settings, TokenProvider& tokens, const StopSignal* stop)
    : m_settings(settings), m_tokens(tokens), m_stop(stop), m_gate(settings.maxInFlight)
{
}

void GraphSession::SetMailbox(const std::string& address)
{
    m_mailboxRoot = address.empty() ? std::string("/me") : "/users/" + UrlEscape(address);
}

std::string GraphSession::GraphUrl(const std::string& path) const
{
    std::string base = m_settings.graphUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

std::string GraphSession::MailboxUrl(const std::string& path) const { return GraphUrl(m_mailboxRoot + path); }

TransportLimits GraphSession::Limits() const
{
    TransportLimits limits;
    limits.connectTimeout = m_settings.connectTimeout;
    limits.stallTimeout = m_settings.stallTimeout;
    limits.requestTimeout = m_settings.requestTimeout;
    return limits;
}

// Waits in slices of at most 50 ms so that a raised stop signal is noticed soon: 120 ms becomes
// roughly 50, 50 and 20. The stop check comes first, so even a zero wait returns false once
// stopped.
bool GraphSession::Sleep(std::chrono::milliseconds duration) const
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (true) {
        if (Stopped()) return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) return true;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(50)));
    }
}

void GraphSession::WaitForPause()
{
    std::chrono::steady_clock::time_point until;
    {
        // The time is copied out so that the lock isn't held during the sleep and PauseFor isn't
        // blocked by it.
        std::lock_guard lock(m_pauseMutex);
        until = m_pauseUntil;
    }
    const auto now = std::chrono::steady_clock::now();
    if (until > now) Sleep(std::chrono::duration_cast<std::chrono::milliseconds>(until - now));
}

void GraphSession::PauseFor(std::chrono::milliseconds wait)
{
    std::lock_guard lock(m_pauseMutex);
    // The later end wins: a 5-second wait reported during a 30-second pause doesn't shorten it.
    m_pauseUntil = std::max(m_pauseUntil, std::chrono::steady_clock::now() + wait);
}

HttpResponse GraphSession::Send(HttpTransport& transport, HttpRequest request, bool authorize)
{
    int throttled = 0;
    bool renewed = false;
    // Marks where the caller's headers end, so that each pass drops the previous Authorization
    // header before adding a new one.
    const std::size_t fixedHeaders = request.headers.size();
    while (true) {
        WaitForPause();
        if (Stopped()) {
            HttpResponse stopped;
            stopped.transportError = "stopped";
            return stopped;
        }
        request.headers.resize(fixedHeaders);
        std::string token;
        if (authorize && request.url.rfind(GraphOrigin(m_settings.graphUrl) + "/", 0) != 0) {
            // A token is for Graph alone; an address elsewhere (a next-page link a server
            // made up, say) does not get it.
            HttpResponse refused;
            refused.transportError = "refused to send the sign-in to " + request.url;
            return refused;
        }
        if (authorize) {
            std::string error;
            if (!m_tokens.Token(token, &error)) {
                HttpResponse failed;
                failed.transportError = "sign-in failed: " + error;
                return failed;
            }
            request.headers.emplace_back("Authorization", "Bearer " + token);
        }
        // The place is held only while the request runs; waiting for a pause or a token takes no
        // room from other requests.
        m_gate.Acquire();
        HttpResponse response = transport.Perform(request);
        m_gate.Release();
        if (authorize) {
            WipeText(request.headers.back().second);
            WipeText(token);
        }

        // The renewed flag allows this once per Send; a second 401 falls through and is returned
        // as the answer.
        if (response.status == 401 && authorize && !renewed) {
            // The token ran out or was revoked: one fresh sign-in, then the request again.
            renewed = true;
            std::string error;
            if (!m_tokens.Renew(&error)) {
                HttpResponse failed;
                failed.status = 401;
                failed.transportError = "sign-in failed: " + error;
                return failed;
            }
            continue;
        }
        if ((response.status == 429 || response.status == 503) && throttled < m_settings.maxThrottledRetries) {
            std::chrono::milliseconds wait{0};
            const bool told = ParseRetryAfter(response.Header("retry-after"), wait);
            // A 503 without Retry-After is an outage, not throttling: the caller's retry rule
            // takes it. A 429 always is throttling; without a figure the retry waits are used.
            if (!told && response.status == 503) return response;
            if (!told) {
                const auto& waits = m_settings.retryWaits;
                // The count of throttled answers picks the wait and the last entry repeats: with
                // waits of 2, 4 and 8 seconds, a fourth throttled answer uses 8 again.
                wait = waits.empty() ? std::chrono::milliseconds(2000)
                                     : waits[std::min<std::size_t>(throttled, waits.size() - 1)];
            }
            // A wait longer than accepted isn't slept through; the caller gets the 429 or 503
            // itself.
            if (wait > m_settings.maxRetryAfter) return response;
            ++throttled;
            PauseFor(wait);
            continue;
        }
        return response;
    }
}

}  // namespace korvale
