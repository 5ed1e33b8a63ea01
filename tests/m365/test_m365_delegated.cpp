// The mailbox owner's own sign-in against the fake identity service: device code, and the
// authorization code with PKCE through a "browser" that follows the loopback redirect.
#include <gtest/gtest.h>

#include "m365/Encoding.h"
#include "m365/M365Component.h"
#include "tests/m365/FakeBrowser.h"
#include "tests/m365/FakeGraph.h"

namespace korvale {
namespace {

using testing::FakeGraph;
using testing::TempFolder;
using json = nlohmann::json;

// Builds the smallest mail the uploads below need. The sent time and body are fixed, so two mails
// differ only in their subject, and the source key is passed to BuildM365Item by hand.
OlmItemRecord Mail(const std::string& subject)
{
    OlmItemRecord r;
    r.kind = OlmItemKind::kMail;
    r.message.subject = subject;
    r.message.sentTime = ParseOlmDateTime("2022-01-01T10:00:00");
    r.plainBody = "body";
    return r;
}

using Browser = testing::FakeBrowser;

// GoogleTest makes a new fixture object for each test, so every test starts with its own journal
// folder and its own fake server. The component is a local of the test body and is therefore
// destroyed before the server and the folder it was given.
class M365DelegatedTest : public ::testing::Test {
protected:
    M365Settings Settings() const
    {
        M365Settings s = server.Settings(journal.Path());
        return s;
    }
    TempFolder journal;
    FakeGraph server;
};

TEST_F(M365DelegatedTest, DeviceCodeSignInShowsTheCodeAndWorksOnTheOwnersMailbox)
{
    // Two pending answers before the token make three token requests in all, which is the count
    // checked below.
    server.Config({{"devicePending", 2}});
    M365Component c(Settings());
    std::string shown;
    DelegatedPrompt prompt;
    // The checks inside this callback run only if it is called. The search in `shown` after the
    // sign-in covers the other case: without a call the text stays empty and the code is not
    // found.
    prompt.showDeviceCode = [&](const std::string& message, const std::string& uri, const std::string& code) {
        shown = message;
        EXPECT_EQ(uri, "https://microsoft.com/devicelogin");
        EXPECT_EQ(code, "FAKE1234");
    };
    // The fourth argument picks the way to sign in: false for the device code, true for the
    // browser. The rest of the test needs the connection, hence ASSERT.
    ASSERT_EQ(c.ConnectDelegated(testing::kUser, testing::kTenant, testing::kClientId, false, prompt),
              kM365ConnectedText);
    EXPECT_NE(shown.find("FAKE1234"), std::string::npos);
    const auto polls = server.RequestsTo("POST", "/oauth2/v2.0/token$");
    ASSERT_EQ(polls.size(), 3u) << "two answers 'pending', then the token";
    EXPECT_EQ(polls[0]["form"]["grant_type"], "urn:ietf:params:oauth:grant-type:device_code");
    // Only a lower bound is checked, so a slow machine, which makes the gap longer, cannot fail
    // the test.
    EXPECT_GE(polls[1]["t"].get<double>() - polls[0]["t"].get<double>(), 0.95) << "the interval the service asked for";
    const auto code = server.RequestsTo("POST", "/oauth2/v2.0/devicecode$");
    ASSERT_EQ(code.size(), 1u);
    // The scopes arrive as one string. Searching for parts of it leaves their order, and whatever
    // stands before each slash, open.
    const std::string scope = code[0]["form"]["scope"];
    for (const char* s :
         {"offline_access", "/Mail.ReadWrite", "/Contacts.ReadWrite", "/Calendars.ReadWrite", "/Tasks.ReadWrite"})
        EXPECT_NE(scope.find(s), std::string::npos) << s;

    UploadResult result;
    ASSERT_TRUE(c.UploadItem(BuildM365Item(Mail("Mine"), {}, "k1"), "Mailbox\\Box\\Inbox", "IPF.Note", &result))
        << result.reason;
    EXPECT_EQ(server.RequestsTo("POST", "^/v1\\.0/me/mailFolders/.*/messages$").size(), 1u)
        << "the owner's sign-in reaches the mailbox as /me";

    // Later tokens come from the refresh token, not from a new sign-in.
    server.Config({{"revokeTokens", true}});
    ASSERT_TRUE(c.UploadItem(BuildM365Item(Mail("Again"), {}, "k2"), "Mailbox\\Box\\Inbox", "IPF.Note", &result))
        << result.reason;
    const auto tokens = server.RequestsTo("POST", "/oauth2/v2.0/token$");
    // The last token request is the one made for the second upload, after the earlier tokens were
    // revoked.
    EXPECT_EQ(tokens.back()["form"]["grant_type"], "refresh_token");
    // The count covers the whole test, so a second device-code sign-in would raise it to 2.
    EXPECT_EQ(server.RequestsTo("POST", "/oauth2/v2.0/devicecode$").size(), 1u);
}

TEST_F(M365DelegatedTest, BrowserSignInUsesPkceAndALoopbackRedirect)
{
    M365Component c(Settings());
    Browser browser;
    DelegatedPrompt prompt;
    prompt.openBrowser = [&](const std::string& url) { return browser.Open(url); };
    // Limits the wait, so a redirect that never arrives fails the test instead of hanging it.
    prompt.browserTimeout = std::chrono::seconds(20);
    ASSERT_EQ(c.ConnectDelegated(testing::kUser, testing::kTenant, testing::kClientId, true, prompt),
              kM365ConnectedText);
    const std::string query = browser.opened.substr(browser.opened.find('?') + 1);
    // `rfind` with position 0 can match only at the very start, so a result of 0 means "begins
    // with".
    EXPECT_EQ(browser.opened.rfind(server.Base() + "/" + testing::kTenant + "/oauth2/v2.0/authorize?", 0), 0u);
    EXPECT_EQ(QueryValue(query, "code_challenge_method"), "S256");
    EXPECT_EQ(QueryValue(query, "login_hint"), testing::kUser);
    // The port is left out of the check; only the loopback host and the scheme are fixed.
    EXPECT_EQ(QueryValue(query, "redirect_uri").rfind("http://localhost:", 0), 0u);
    const auto exchange = server.RequestsTo("POST", "/oauth2/v2.0/token$");
    ASSERT_EQ(exchange.size(), 1u);
    EXPECT_EQ(exchange[0]["form"]["grant_type"], "authorization_code");
    const std::string verifier = exchange[0]["form"]["code_verifier"];
    // Repeats the service's side of PKCE: the base64url form of the verifier's SHA-256 must equal
    // the challenge sent earlier in the authorize URL. That ties the code exchange to the request
    // that started the sign-in.
    Sha256 sha;
    sha.Update(verifier);
    const auto digest = sha.Final();
    EXPECT_EQ(EncodeBase64Url(digest.data(), digest.size()), QueryValue(query, "code_challenge"));
    // OAuth requires the exchange to name the same redirect address as the authorize request,
    // including the port.
    EXPECT_EQ(exchange[0]["form"]["redirect_uri"], QueryValue(query, "redirect_uri"));
}

TEST_F(M365DelegatedTest, ABrowserAnswerWithAnotherStateIsRefused)
{
    M365Component c(Settings());
    Browser browser;
    // Must be set before the sign-in starts, because the browser answers from within `Open`'s
    // redirect.
    browser.tamper = true;
    DelegatedPrompt prompt;
    prompt.openBrowser = [&](const std::string& url) { return browser.Open(url); };
    prompt.browserTimeout = std::chrono::seconds(20);
    const std::string status = c.ConnectDelegated(testing::kUser, testing::kTenant, testing::kClientId, true, prompt);
    EXPECT_EQ(status, "Login Failed: the sign-in answer did not match the request");
    EXPECT_FALSE(c.Connected());
    EXPECT_TRUE(server.RequestsTo("POST", "/oauth2/v2.0/token$").empty()) << "the code is never exchanged";
}

// The sign-in dialog is closed while the service still waits for the user: the device-code
// polling ends at its next wait instead of running until the code expires, and a later
// sign-in of the same component is not held up by the earlier cancel.
TEST_F(M365DelegatedTest, ACancelEndsADeviceCodeSignInUnderWay)
{
    // With this many pending answers the sign-in cannot succeed by itself soon, so a quick end has
    // to come from the cancel.
    server.Config({{"devicePending", 1000}});
    M365Component c(Settings());
    std::thread canceller;
    DelegatedPrompt prompt;
    prompt.showDeviceCode = [&](const std::string&, const std::string&, const std::string&) {
        // The callback runs while ConnectDelegated is still under way, so the cancel comes from a
        // second thread in the middle of the sign-in.
        canceller = std::thread([&c] { c.Cancel(); });
    };
    const std::string status = c.ConnectDelegated(testing::kUser, testing::kTenant, testing::kClientId, false, prompt);
    // Joined before `canceller` goes out of scope, since destroying a thread that is still
    // joinable ends the program. It also makes sure the cancel is over before the second sign-in
    // starts.
    canceller.join();
    EXPECT_EQ(status, "Login Failed: the sign-in was stopped");
    EXPECT_FALSE(c.Connected());
    // The cancel may land before or after the first poll, so both 0 and 1 requests are accepted.
    EXPECT_LE(server.RequestsTo("POST", "/oauth2/v2.0/token$").size(), 1u) << "polling ended at the cancel";

    server.Config({{"devicePending", 0}});
    // The old callback would start another cancel and stop this sign-in too, so it is removed
    // first.
    prompt.showDeviceCode = {};
    EXPECT_EQ(c.ConnectDelegated(testing::kUser, testing::kTenant, testing::kClientId, false, prompt),
              kM365ConnectedText);
}

// A dialog closed right after "Next" may cancel before the sign-in thread has begun: the
// browser sign-in then ends at once instead of waiting for a redirect that never comes.
TEST_F(M365DelegatedTest, ACancelBeforeTheSignInBeginsEndsThatSignIn)
{
    M365Component c(Settings());
    // No sign-in is running yet, so the component has to remember this cancel until the next one
    // begins.
    c.Cancel();
    DelegatedPrompt prompt;
    bool opened = false;
    // Reports that the browser opened but never follows the redirect, so only the cancel or the
    // time limit can end the wait.
    prompt.openBrowser = [&](const std::string&) { return opened = true; };
    prompt.browserTimeout = std::chrono::seconds(60);
    EXPECT_EQ(c.ConnectDelegated(testing::kUser, testing::kTenant, testing::kClientId, true, prompt),
              "Login Failed: the sign-in was stopped")
        << "not the end of the wait for the browser";

    Browser browser;
    prompt.openBrowser = [&](const std::string& url) { return browser.Open(url); };
    // A remembered cancel is used up by one sign-in: the next one on the same component must
    // succeed.
    EXPECT_EQ(c.ConnectDelegated(testing::kUser, testing::kTenant, testing::kClientId, true, prompt),
              kM365ConnectedText);
}

}  // namespace
}  // namespace korvale
