// Sign-in to Microsoft 365: client credentials, refresh tokens, device code, and the
// authorization code with PKCE through a loopback redirect.
#include "m365/TokenProvider.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <random>
#include <thread>

#include "m365/Encoding.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using SocketLength = int;
#define KORVALE_CLOSE_SOCKET closesocket
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
using SocketLength = socklen_t;
#define KORVALE_CLOSE_SOCKET ::close
#endif

namespace korvale {
namespace {

using json = nlohmann::json;

// The first line of an identity-platform error text ("AADSTS7000215: Invalid client secret
// provided. ..." is followed by trace and correlation ids).
std::string FirstLine(std::string text)
{
    const auto end = text.find_first_of("\r\n");
    if (end != std::string::npos) text.resize(end);
    return text;
}

std::string RandomUrlText(std::size_t bytes)
{
    std::random_device rd;
    std::string raw;
    raw.reserve(bytes);
    for (std::size_t i = 0; i < bytes; ++i) raw += static_cast<char>(rd() & 0xFF);
    return EncodeBase64Url(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size());
}

bool Stopped(const StopSignal* stop) { return stop && stop->Raised(); }

// Sleeps in short steps so a stop ends the wait.
bool SleepFor(std::chrono::milliseconds total, const StopSignal* stop)
{
    const auto end = std::chrono::steady_clock::now() + total;
    while (std::chrono::steady_clock::now() < end) {
        if (Stopped(stop)) return false;
        std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(
            std::chrono::milliseconds(100),
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())));
    }
    return !Stopped(stop);
}

std::int64_t JsonSeconds(const json& value, std::int64_t fallback)
{
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_string()) {
        try {
            return std::stoll(value.get<std::string>());
        } catch (...) {
        }
    }
    return fallback;
}

TransportLimits LimitsOf(const M365Settings& s)
{
    TransportLimits limits;
    limits.connectTimeout = s.connectTimeout;
    limits.stallTimeout = s.stallTimeout;
    limits.requestTimeout = s.requestTimeout;
    return limits;
}

}  // namespace

std::string GraphOrigin(const std::string& graphUrl)
{
    const auto scheme = graphUrl.find("://");
    if (scheme == std::string::npos) return graphUrl;
    const auto slash = graphUrl.find('/', scheme + 3);
    return slash == std::string::npos ? graphUrl : graphUrl.substr(0, slash);
}

std::string DelegatedScopes(const std::string& graphUrl)
{
    const std::string origin = GraphOrigin(graphUrl);
    return "offline_access " + origin + "/Mail.ReadWrite " + origin + "/Contacts.ReadWrite " + origin +
           "/Calendars.ReadWrite " + origin + "/Tasks.ReadWrite";
}

// ----------------------------------------------------------------------------------------------

TokenProvider::TokenProvider(const M365Settings& settings, const StopSignal* stop)
    : m_settings(settings), m_stop(stop), m_transport(LimitsOf(settings))
{
}

TokenProvider::~TokenProvider() = default;

std::string TokenProvider::Endpoint(const std::string& leaf) const
{
    std::string base = m_settings.loginUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/" + UrlEscape(m_tenant) + "/oauth2/v2.0/" + leaf;
}

bool TokenProvider::Due(Clock::time_point now) const
{
    if (m_accessToken.Empty()) return true;
    // Renewed once it is renewAfter old, and before its end: expiryMargin early, or halfway
    // through a life shorter than twice the margin.
    const auto margin = std::min(m_settings.tokenExpiryMargin, m_lifetime / 2);
    const auto renewAt = std::min(m_settings.renewAfter, m_lifetime - margin);
    return now - m_obtained >= renewAt;
}

bool TokenProvider::Token(std::string& token, std::string* error)
{
    std::lock_guard lock(m_mutex);
    if (Due(Clock::now()) && !Acquire(error)) return false;
    token = std::string(m_accessToken.Reveal());
    return true;
}

bool TokenProvider::Renew(std::string* error)
{
    std::lock_guard lock(m_mutex);
    return Acquire(error);
}

bool TokenProvider::RenewIfDue(std::string* error)
{
    std::lock_guard lock(m_mutex);
    if (!Due(Clock::now())) return true;
    return Acquire(error);
}

TokenProvider::Clock::time_point TokenProvider::SignedInAt() const
{
    std::lock_guard lock(m_mutex);
    return m_obtained;
}

void TokenProvider::Forget()
{
    std::lock_guard lock(m_mutex);
    m_accessToken.Clear();
    ForgetSecrets();
}

bool TokenProvider::RequestToken(const std::string& form, std::string* error, std::string* oauthError)
{
    HttpRequest request;
    request.method = "POST";
    request.url = Endpoint("token");
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}};
    request.body = form;
    HttpResponse response = m_transport.Perform(request);
    WipeText(request.body);
    if (response.status == 0) {
        if (error) *error = "the sign-in service cannot be reached: " + response.transportError;
        return false;
    }
    json reply = json::parse(response.body, nullptr, false);
    if (!response.Ok() || !reply.is_object() || !reply.contains("access_token")) {
        std::string code = reply.is_object() ? reply.value("error", std::string()) : std::string();
        std::string text =
            reply.is_object() ? FirstLine(reply.value("error_description", std::string())) : std::string();
        if (oauthError) *oauthError = code;
        if (error) {
            if (!text.empty())
                *error = text;
            else if (!code.empty())
                *error = "the sign-in was refused (" + code + ")";
            else
                *error = "the sign-in service answered HTTP " + std::to_string(response.status);
        }
        WipeText(response.body);
        return false;
    }
    m_accessToken = SecretText(reply["access_token"].get<std::string>());
    if (reply.contains("refresh_token") && reply["refresh_token"].is_string())
        m_refreshToken = SecretText(reply["refresh_token"].get<std::string>());
    m_lifetime = std::chrono::seconds(std::max<std::int64_t>(JsonSeconds(reply.value("expires_in", json()), 3599), 1));
    m_obtained = Clock::now();
    reply = json();
    WipeText(response.body);
    return true;
}

// ----------------------------------------------------------------------------------------------

ClientCredentialsProvider::ClientCredentialsProvider(const M365Settings& settings, std::string tenant,
                                                     std::string clientId, SecretText secret, const StopSignal* stop)
    : TokenProvider(settings, stop), m_secret(std::move(secret))
{
    m_tenant = std::move(tenant);
    m_clientId = std::move(clientId);
}

bool ClientCredentialsProvider::Acquire(std::string* error)
{
    if (m_secret.Empty()) {
        if (error) *error = "no client secret";
        return false;
    }
    std::string form = "grant_type=client_credentials&client_id=" + FormEscape(m_clientId) +
                       "&scope=" + FormEscape(GraphOrigin(m_settings.graphUrl) + "/.default") +
                       "&client_secret=" + FormEscape(m_secret.Reveal());
    const bool ok = RequestToken(form, error);
    WipeText(form);
    return ok;
}

// ----------------------------------------------------------------------------------------------

DelegatedProvider::DelegatedProvider(const M365Settings& settings, std::string tenant, std::string clientId,
                                     const StopSignal* stop)
    : TokenProvider(settings, stop)
{
    m_tenant = std::move(tenant);
    m_clientId = std::move(clientId);
}

bool DelegatedProvider::Acquire(std::string* error)
{
    if (m_refreshToken.Empty()) {
        if (error) *error = "the sign-in has ended; sign in again";
        return false;
    }
    std::string form = "grant_type=refresh_token&client_id=" + FormEscape(m_clientId) +
                       "&scope=" + FormEscape(DelegatedScopes(m_settings.graphUrl)) +
                       "&refresh_token=" + FormEscape(m_refreshToken.Reveal());
    const bool ok = RequestToken(form, error);
    WipeText(form);
    return ok;
}

bool DelegatedProvider::SignInWithDeviceCode(const DelegatedPrompt& prompt, std::string* error)
{
    std::lock_guard lock(m_mutex);
    HttpRequest request;
    request.method = "POST";
    request.url = Endpoint("devicecode");
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}};
    request.body = "client_id=" + FormEscape(m_clientId) + "&scope=" + FormEscape(DelegatedScopes(m_settings.graphUrl));
    const HttpResponse response = m_transport.Perform(request);
    if (response.status == 0) {
        if (error) *error = "the sign-in service cannot be reached: " + response.transportError;
        return false;
    }
    const json reply = json::parse(response.body, nullptr, false);
    if (!response.Ok() || !reply.is_object() || !reply.contains("device_code")) {
        if (error)
            *error = reply.is_object() && reply.contains("error_description")
                         ? FirstLine(reply.value("error_description", std::string()))
                         : "the sign-in service answered HTTP " + std::to_string(response.status);
        return false;
    }
    SecretText deviceCode(reply.value("device_code", std::string()));
    const std::string userCode = reply.value("user_code", std::string());
    const std::string uri = reply.value("verification_uri", std::string());
    const std::string message = reply.value("message", std::string());
    auto interval = std::chrono::seconds(std::max<std::int64_t>(JsonSeconds(reply.value("interval", json()), 5), 1));
    const auto expires = Clock::now() + std::chrono::seconds(JsonSeconds(reply.value("expires_in", json()), 900));
    if (prompt.showDeviceCode)
        prompt.showDeviceCode(message.empty() ? "To sign in, open " + uri + " and enter the code " + userCode : message,
                              uri, userCode);

    while (Clock::now() < expires) {
        if (!SleepFor(interval, m_stop)) {
            if (error) *error = "the sign-in was stopped";
            return false;
        }
        std::string form = "grant_type=" + FormEscape("urn:ietf:params:oauth:grant-type:device_code") +
                           "&client_id=" + FormEscape(m_clientId) + "&device_code=" + FormEscape(deviceCode.Reveal());
        std::string oauthError;
        std::string why;
        const bool ok = RequestToken(form, &why, &oauthError);
        WipeText(form);
        if (ok) return true;
        if (oauthError == "authorization_pending") continue;
        if (oauthError == "slow_down") {
            interval += std::chrono::seconds(5);
            continue;
        }
        if (error) *error = why;
        return false;
    }
    if (error) *error = "the code was not entered in time";
    return false;
}

bool DelegatedProvider::SignInWithBrowser(const DelegatedPrompt& prompt, const std::string& loginHint,
                                          std::string* error)
{
    std::lock_guard lock(m_mutex);
    LoopbackRedirectListener listener;
    if (!listener.Listening()) {
        if (error) *error = "no local port is free for the sign-in";
        return false;
    }
    const std::string redirect = "http://" + m_settings.redirectHost + ":" + std::to_string(listener.Port()) + "/";
    SecretText verifier(RandomUrlText(32));
    Sha256 sha;
    sha.Update(verifier.Reveal());
    const auto digest = sha.Final();
    const std::string challenge = EncodeBase64Url(digest.data(), digest.size());
    const std::string state = RandomUrlText(16);
    std::string url = Endpoint("authorize") + "?client_id=" + FormEscape(m_clientId) +
                      "&response_type=code&response_mode=query&redirect_uri=" + FormEscape(redirect) +
                      "&scope=" + FormEscape(DelegatedScopes(m_settings.graphUrl)) + "&state=" + state +
                      "&code_challenge=" + challenge + "&code_challenge_method=S256";
    if (!loginHint.empty()) url += "&login_hint=" + FormEscape(loginHint);
    if (!prompt.openBrowser || !prompt.openBrowser(url)) {
        if (error) *error = "the browser could not be opened for the sign-in";
        return false;
    }
    std::string query;
    if (!listener.WaitForRedirect(prompt.browserTimeout, m_stop, query)) {
        if (error) *error = Stopped(m_stop) ? "the sign-in was stopped" : "the sign-in was not completed in time";
        return false;
    }
    // The state ties the answer to this request; an answer without it may come from
    // another page on this machine and is refused.
    if (QueryValue(query, "state") != state) {
        if (error) *error = "the sign-in answer did not match the request";
        return false;
    }
    const std::string refused = QueryValue(query, "error");
    if (!refused.empty()) {
        const std::string text = FirstLine(QueryValue(query, "error_description"));
        if (error) *error = text.empty() ? "the sign-in was refused (" + refused + ")" : text;
        return false;
    }
    SecretText code(QueryValue(query, "code"));
    WipeText(query);
    std::string form = "grant_type=authorization_code&client_id=" + FormEscape(m_clientId) +
                       "&code=" + FormEscape(code.Reveal()) + "&redirect_uri=" + FormEscape(redirect) +
                       "&code_verifier=" + FormEscape(verifier.Reveal()) +
                       "&scope=" + FormEscape(DelegatedScopes(m_settings.graphUrl));
    const bool ok = RequestToken(form, error);
    WipeText(form);
    return ok;
}

// ----------------------------------------------------------------------------------------------

LoopbackRedirectListener::LoopbackRedirectListener()
{
#ifdef _WIN32
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) return;
#endif
    const auto fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // an ephemeral port; the redirect names it
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 4) != 0) {
        KORVALE_CLOSE_SOCKET(fd);
        return;
    }
    SocketLength length = sizeof(address);
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        KORVALE_CLOSE_SOCKET(fd);
        return;
    }
    m_socket = static_cast<long long>(fd);
    m_port = ntohs(address.sin_port);
}

LoopbackRedirectListener::~LoopbackRedirectListener()
{
    if (m_socket >= 0) KORVALE_CLOSE_SOCKET(static_cast<decltype(::socket(0, 0, 0))>(m_socket));
}

bool LoopbackRedirectListener::WaitForRedirect(std::chrono::seconds timeout, const StopSignal* stop, std::string& query)
{
    if (m_socket < 0) return false;
    const auto fd = static_cast<decltype(::socket(0, 0, 0))>(m_socket);
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end && !Stopped(stop)) {
#ifdef _WIN32
        WSAPOLLFD poller{fd, POLLRDNORM, 0};
        const int ready = WSAPoll(&poller, 1, 200);
#else
        pollfd poller{fd, POLLIN, 0};
        const int ready = ::poll(&poller, 1, 200);
#endif
        if (ready <= 0) continue;
        const auto client = ::accept(fd, nullptr, nullptr);
        if (client < 0) continue;
        // One request line is all that is needed; it arrives in the first packets.
        std::string request;
        char buffer[2048];
        const auto readEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (request.find("\r\n") == std::string::npos && request.size() < 16384 &&
               std::chrono::steady_clock::now() < readEnd) {
#ifdef _WIN32
            WSAPOLLFD p{client, POLLRDNORM, 0};
            if (WSAPoll(&p, 1, 200) <= 0) continue;
#else
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
#endif
            const auto n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        std::string target;
        if (request.rfind("GET ", 0) == 0) {
            const auto space = request.find(' ', 4);
            if (space != std::string::npos) target = request.substr(4, space - 4);
        }
        const auto mark = target.find('?');
        const std::string found = mark == std::string::npos ? std::string() : target.substr(mark + 1);
        const bool answer = !QueryValue(found, "code").empty() || !QueryValue(found, "error").empty();
        const std::string page =
            answer ? "<html><body><p>The sign-in is complete. You can close this window.</p></body></html>"
                   : "<html><body><p>Waiting for the sign-in.</p></body></html>";
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                  std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
        ::send(client, reply.data(), static_cast<int>(reply.size()), 0);
        KORVALE_CLOSE_SOCKET(client);
        WipeText(request);
        if (answer) {
            query = found;
            return true;
        }
    }
    return false;
}

}  // namespace korvale
