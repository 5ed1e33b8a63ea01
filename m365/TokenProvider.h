// Sign-in to Microsoft 365: the tokens the Graph requests carry. Client credentials (an
// application registered by the tenant's administrator, acting for the given user's
// mailbox) or a delegated sign-in of the mailbox owner (device code, or authorization code
// with PKCE through the system browser and a loopback redirect). Tokens and secrets live in
// memory only.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>

#include "m365/HttpTransport.h"
#include "m365/M365Settings.h"
#include "m365/SecretText.h"
#include "m365/StopSignal.h"

namespace korvale {

// The origin of a Graph address ("https://graph.microsoft.com/v1.0" -> "https://graph.microsoft.com"),
// which OAuth scopes name.
std::string GraphOrigin(const std::string& graphUrl);
// The delegated scopes the export asks for (mail, contacts, calendars, To Do, offline access).
std::string DelegatedScopes(const std::string& graphUrl);

// A thread-safe source of access tokens. Token() renews when the token is due (older than
// renewAfter, or near its end); Renew() renews at once (after a 401, before a last attempt).
class TokenProvider {
public:
    using Clock = std::chrono::steady_clock;

    TokenProvider(const M365Settings& settings, const StopSignal* stop);
    virtual ~TokenProvider();
    TokenProvider(const TokenProvider&) = delete;
    TokenProvider& operator=(const TokenProvider&) = delete;

    // A valid token, or false with the reason in error.
    bool Token(std::string& token, std::string* error);
    bool Renew(std::string* error);
    // Renews when the token is due; true when it is valid afterwards.
    bool RenewIfDue(std::string* error);
    // When the current token was obtained (the time of the last sign-in).
    Clock::time_point SignedInAt() const;
    // Drops the token and every secret.
    void Forget();

protected:
    // Fetches a new token into the fields below; called with m_mutex held.
    virtual bool Acquire(std::string* error) = 0;
    virtual void ForgetSecrets() {}
    // POSTs a form to the token endpoint and takes access_token/expires_in (and a
    // refresh_token when one comes). `oauthError` receives the "error" code of a refusal.
    bool RequestToken(const std::string& form, std::string* error, std::string* oauthError = nullptr);
    std::string Endpoint(const std::string& leaf) const;  // {login}/{tenant}/oauth2/v2.0/{leaf}
    bool Due(Clock::time_point now) const;

    const M365Settings& m_settings;
    const StopSignal* m_stop;
    std::string m_tenant;
    std::string m_clientId;
    HttpTransport m_transport;
    mutable std::mutex m_mutex;
    SecretText m_accessToken;
    SecretText m_refreshToken;
    Clock::time_point m_obtained{};
    std::chrono::seconds m_lifetime{0};
};

// OAuth 2.0 client credentials: the application's own token for Graph's ".default" scope.
class ClientCredentialsProvider final : public TokenProvider {
public:
    ClientCredentialsProvider(const M365Settings& settings, std::string tenant, std::string clientId, SecretText secret,
                              const StopSignal* stop = nullptr);

private:
    bool Acquire(std::string* error) override;
    void ForgetSecrets() override { m_secret.Clear(); }
    SecretText m_secret;
};

// What a delegated sign-in shows the user: the device-code instructions, or the address to
// open in the browser (the callback opens it; false when it could not).
struct DelegatedPrompt {
    std::function<void(const std::string& message, const std::string& verificationUri, const std::string& userCode)>
        showDeviceCode;
    std::function<bool(const std::string& url)> openBrowser;
    std::chrono::seconds browserTimeout{300};
};

// The mailbox owner's own sign-in; later tokens come from the refresh token.
class DelegatedProvider final : public TokenProvider {
public:
    DelegatedProvider(const M365Settings& settings, std::string tenant, std::string clientId,
                      const StopSignal* stop = nullptr);

    // Device authorization grant (RFC 8628) against the /devicecode endpoint.
    bool SignInWithDeviceCode(const DelegatedPrompt& prompt, std::string* error);
    // Authorization code grant with PKCE (RFC 7636) through a browser and a redirect to a
    // listener on this machine's loopback address (RFC 8252 section 7.3).
    bool SignInWithBrowser(const DelegatedPrompt& prompt, const std::string& loginHint, std::string* error);

private:
    bool Acquire(std::string* error) override;  // refresh token grant
    void ForgetSecrets() override { m_refreshToken.Clear(); }
};

// Waits on 127.0.0.1 for the browser's redirect and answers it with a short page. Used by
// DelegatedProvider; exposed so tests can drive it.
class LoopbackRedirectListener {
public:
    LoopbackRedirectListener();
    ~LoopbackRedirectListener();
    LoopbackRedirectListener(const LoopbackRedirectListener&) = delete;
    LoopbackRedirectListener& operator=(const LoopbackRedirectListener&) = delete;

    bool Listening() const { return m_socket >= 0; }
    int Port() const { return m_port; }
    // The query string of the first GET that carries "code" or "error", or false when the
    // wait ends (timeout or stop).
    bool WaitForRedirect(std::chrono::seconds timeout, const StopSignal* stop, std::string& query);

private:
    long long m_socket = -1;
    int m_port = 0;
};

}  // namespace korvale
