// The Microsoft 365 client against the fake Graph server: sign-in, folders, non-draft mail,
// attachments and upload sessions, retries, throttling, token renewal, the in-flight cap,
// dropped and hanging connections, and re-runs that leave every item exactly once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <thread>

#include "m365/Encoding.h"
#include "m365/M365Component.h"
#include "tests/m365/FakeGraph.h"

namespace korvale {
namespace {

using testing::FakeGraph;
using testing::TempFolder;
using json = nlohmann::json;

// Drives M365Component inside the test process through sign-in, folder creation and uploads, then
// reads the fake server's mailbox and request log to check both the result and the traffic behind
// it. MailRecord supplies a fixed mail, which MailItem turns into an upload item with a source
// key. The fixture gives each test a new server and journal folder, and Settings joins the two, so
// several components in one test act like repeated runs over the same state. A component has to be
// connected before it uploads, and injected faults are set after that, just before the upload they
// are meant for.
OlmItemRecord MailRecord(const std::string& subject)
{
    OlmItemRecord r;
    r.kind = OlmItemKind::kMail;
    r.message.subject = subject;
    r.message.senderName = "Ben Ortiz";
    r.message.senderAddress = "ben@example.org";
    // The times name no zone and are expected in the mailbox as UTC: 08:30:00 here becomes
    // 2021-06-01T08:30:00Z.
    r.message.sentTime = ParseOlmDateTime("2021-06-01T08:30:00");
    r.message.receivedTime = ParseOlmDateTime("2021-06-01T08:31:05");
    r.message.isRead = false;
    // Written without angle brackets, unlike the two fields below; the stored internetMessageId is
    // expected to have them.
    r.message.messageId = "abc123@example.org";
    r.message.inReplyTo = "<parent@example.org>";
    r.message.references = "<root@example.org> <parent@example.org>";
    r.message.hasHtmlText = "1";
    r.htmlBody = "<p>Hello " + subject + "</p>";
    r.plainBody = "Hello " + subject;
    r.recipients.push_back({RecipientEntry::kTo, "Adele Vance", "adele@contoso.example", {}});
    r.recipients.push_back({RecipientEntry::kCc, "", "cc@example.org", {}});
    r.recipients.push_back({RecipientEntry::kBcc, "Hidden", "bcc@example.org", {}});
    // The closing semicolon must not produce an empty third category: the mail test expects
    // exactly Work and Blue.
    r.message.categories = "Work;Blue;";
    r.message.categoryCount = 2;
    return r;
}

M365Item MailItem(const std::string& subject, std::vector<ItemAttachmentData> attachments = {})
{
    const OlmItemRecord record = MailRecord(subject);
    // The key is computed from the record without the attachments. Mails made here differ just in
    // the subject and the bodies built from it, and even share a message id, so a test must use a
    // new subject for each item it wants kept. The same subject in a later run stands for the same
    // item.
    return BuildM365Item(record, std::move(attachments), ItemSourceKey("Box", "Inbox", record));
}

ItemAttachmentData MemoryAttachment(const std::string& name, std::size_t size, char fill)
{
    ItemAttachmentData a;
    a.info.fileName = name;
    a.info.contentType = "application/octet-stream";
    // The bytes run through a cycle of 13 values starting at fill: for 'a' (97) they are 97, 104,
    // 98 and so on, never above 109. Attachments with different fills therefore get different
    // hashes.
    for (std::size_t i = 0; i < size; ++i) a.bytes.push_back(static_cast<std::uint8_t>(fill + (i * 7) % 13));
    return a;
}

std::string Sha(const Binary& bytes) { return Sha256Hex(std::string(bytes.begin(), bytes.end())); }

class M365ClientTest : public ::testing::Test {
protected:
    std::string Connect(M365Component& c, const std::string& secret = {})
    {
        // An empty secret stands for the server's own, so a plain Connect(c) is the sign-in that
        // should succeed.
        return c.Connect(testing::kUser, testing::kTenant, testing::kClientId,
                         SecretText(secret.empty() ? server.Secret() : secret));
    }
    // Components made from these settings within a test share one journal folder, which is what
    // the re-run test builds on.
    M365Settings Settings() const { return server.Settings(journal.Path()); }

    std::vector<json> Messages()
    {
        std::vector<json> out;
        json box = server.Mailbox();
        // A missing table reads as null and gives an empty list. The copies come in the order of
        // their ids, not of arrival, so tests storing several mails look them up by subject.
        for (const auto& [id, m] : box["messages"].items()) out.push_back(m);
        return out;
    }

    TempFolder journal;
    FakeGraph server;
};

TEST_F(M365ClientTest, SignInStatusTextsAndWhatTheTokenRequestCarries)
{
    M365Component ok(Settings());
    EXPECT_EQ(Connect(ok), "Connected to M365 Successfully");
    EXPECT_TRUE(ok.Connected());
    // The dollar sign ties the pattern to the end of the path. Exactly one request shows that
    // signing in and opening the mailbox share a single token.
    const auto tokens = server.RequestsTo("POST", "/oauth2/v2.0/token$");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0]["path"], std::string("/") + testing::kTenant + "/oauth2/v2.0/token");
    EXPECT_EQ(tokens[0]["form"]["grant_type"], "client_credentials");
    EXPECT_EQ(tokens[0]["form"]["client_id"], testing::kClientId);
    EXPECT_EQ(tokens[0]["form"]["scope"], server.Base() + "/.default");
    // The mailbox is opened as the named user with the application's token.
    const auto root = server.RequestsTo("GET", "/mailFolders/msgfolderroot");
    ASSERT_EQ(root.size(), 1u);
    EXPECT_EQ(root[0]["path"], std::string("/v1.0/users/") + testing::kUser + "/mailFolders/msgfolderroot");
    // rfind with position 0 looks at the start of the text alone, so a result of 0 means that it
    // begins with this prefix. The rest of the token is left open.
    EXPECT_EQ(root[0]["headers"]["Authorization"].get<std::string>().rfind("Bearer tok-", 0), 0u);
    ok.Disconnect();
    EXPECT_FALSE(ok.Connected());

    struct Case {
        const char* name;
        std::string user, tenant, client, secret;
        const char* expected;  // start of the status text
    };
    // Each case changes one value of a working sign-in, so the status can be traced to that value.
    // In the last one the token is granted and opening the mailbox fails, hence a text without
    // Login Failed.
    const Case cases[] = {
        {"wrong secret", testing::kUser, testing::kTenant, testing::kClientId, "not-the-secret",
         "Login Failed: AADSTS7000215: Invalid client secret provided."},
        {"unknown application", testing::kUser, testing::kTenant, "99999999-0000-0000-0000-000000000000",
         server.Secret(), "Login Failed: AADSTS700016"},
        {"unknown tenant", testing::kUser, "other-tenant", testing::kClientId, server.Secret(),
         "Login Failed: AADSTS90002"},
        {"unknown mailbox", "nobody@contoso.example", testing::kTenant, testing::kClientId, server.Secret(),
         "The mailbox of nobody@contoso.example cannot be opened: HTTP 404 ErrorInvalidUser"},
    };
    for (const Case& c : cases) {
        // A new component for each case keeps an earlier sign-in from influencing the next.
        M365Component component(Settings());
        const std::string status = component.Connect(c.user, c.tenant, c.client, SecretText(c.secret));
        EXPECT_EQ(status.rfind(c.expected, 0), 0u) << c.name << ": " << status;
        EXPECT_NE(status, kM365ConnectedText) << c.name;
        EXPECT_FALSE(component.Connected()) << c.name;
        // The trace id lines of the identity platform's text are not part of the status.
        EXPECT_EQ(status.find("Trace ID"), std::string::npos) << c.name;
    }

    // No server is reached over plain http unless it is on this machine.
    M365Settings remote = Settings();
    // The Graph address stays on loopback, so the refusal can come from the login address alone.
    remote.loginUrl = "http://login.example.org";
    M365Component refused(remote);
    EXPECT_EQ(Connect(refused).rfind("Login Failed: the address is not accepted: plain http", 0), 0u);
}

TEST(M365Urls, OnlyHttpsOrLoopbackHttpIsAccepted)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://graph.microsoft.com/v1.0", true},
        {"https://login.microsoftonline.us", true},
        {"http://127.0.0.1:8080/v1.0", true},
        {"http://127.8.9.10/", true},
        {"http://[::1]:9000/", true},
        {"http://localhost:1234/", true},
        {"http://graph.microsoft.com/v1.0", false},
        {"http://128.0.0.1/", false},
        {"http://localhost.example.org/", false},
        {"http://127.0.0.1.example.org/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"not a url", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(IsAllowedUrl(url), allowed) << url;
}

TEST_F(M365ClientTest, FolderPathsAreMadeOnceAndReusedOnA409)
{
    // The second round starts with a new component that holds no folder ids in memory, while the
    // mailbox already has all the folders.
    for (int run = 0; run < 2; ++run) {
        M365Component c(Settings());
        ASSERT_EQ(Connect(c), kM365ConnectedText);
        M365Target inbox, project, contacts, friends, calendar, holidays, tasks, errands;
        EXPECT_EQ(c.CreateFolder("Mailbox\\alice@example.com", "IPF.Note"), "");
        EXPECT_EQ(c.CreateFolder("Mailbox\\alice@example.com\\Inbox", "IPF.Note", &inbox), "");
        // An apostrophe delimits text in an OData filter and a double quote does so in JSON, so
        // this name tests the escaping in both. It must be stored unchanged and be found again in
        // the second round.
        EXPECT_EQ(c.CreateFolder("Mailbox\\alice@example.com\\Inbox\\Project's \"X\"", "IPF.Note", &project), "");
        EXPECT_EQ(c.CreateFolder("Mailbox\\alice@example.com\\Contacts", "IPF.Contact", &contacts), "");
        // No call has asked for Friends before, so this one has to deal with two levels below
        // Contacts.
        EXPECT_EQ(c.CreateFolder("Mailbox\\alice@example.com\\Contacts\\Friends\\Close", "IPF.Contact", &friends), "");
        EXPECT_EQ(c.CreateFolder("Mailbox\\alice@example.com\\Calendar", "IPF.Appointment", &calendar), "");
        EXPECT_EQ(c.CreateFolder("Mailbox\\alice@example.com\\Calendar\\Holidays", "IPF.Appointment", &holidays), "");
        EXPECT_EQ(c.CreateFolder("Mailbox\\alice@example.com\\Tasks", "IPF.Task", &tasks), "");
        EXPECT_EQ(c.CreateFolder("Mailbox\\alice@example.com\\Tasks\\Errands", "IPF.Task", &errands), "");
        EXPECT_EQ(inbox.collection, M365Collection::kMessages);
        EXPECT_FALSE(project.id.empty());
        EXPECT_EQ(contacts.collection, M365Collection::kContacts);
        EXPECT_TRUE(contacts.id.empty()) << "the Contacts folder itself is the mailbox's contacts";
        EXPECT_FALSE(friends.id.empty());
        // As with Contacts, an empty id stands for the mailbox's own calendar. The task list below
        // differs: even the default one has an id.
        EXPECT_TRUE(calendar.id.empty());
        EXPECT_EQ(holidays.name, "Holidays");
        EXPECT_FALSE(tasks.id.empty()) << "the default To Do list";
        EXPECT_NE(errands.id, tasks.id);
    }
    json box = server.Mailbox();
    // Every folder exists once, though the second run asked for all of them again.
    std::multiset<std::string> names;
    for (const auto& [id, f] : box["folders"].items()) names.insert(f["displayName"].get<std::string>());
    EXPECT_EQ(names.count("alice@example.com"), 1u);
    EXPECT_EQ(names.count("Inbox"), 2u) << "the mailbox's own Inbox and the archive's";
    EXPECT_EQ(names.count("Project's \"X\""), 1u);
    EXPECT_EQ(box["contactFolders"].size(), 2u);
    EXPECT_EQ(box["calendars"].size(), 2u);
    EXPECT_EQ(box["lists"].size(), 2u);
    // Without an end anchor the pattern also takes in folders created below another folder, whose
    // paths go on after /mailFolders.
    const auto conflicts = server.RequestsTo("POST", "/mailFolders");
    int answered409 = 0;
    for (const auto& r : conflicts) answered409 += r["answer"] == 409;
    EXPECT_EQ(answered409, 3) << "the second run met each existing mail folder with a 409";
    // To Do lists may share names, so they are looked up first and never made twice.
    EXPECT_EQ(server.RequestsTo("POST", "/todo/lists$").size(), 1u);
}

TEST_F(M365ClientTest, MailArrivesAsReceivedMailWithItsFields)
{
    M365Component c(Settings());
    ASSERT_EQ(Connect(c), kM365ConnectedText);
    UploadResult result;
    ASSERT_TRUE(c.UploadItem(MailItem("Quarterly numbers"), "Mailbox\\Box\\Inbox", "IPF.Note", &result))
        << result.reason;
    EXPECT_EQ(result.outcome, UploadResult::Outcome::kUploaded);
    auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    json& m = messages[0];
    EXPECT_FALSE(m["isDraft"].get<bool>());
    EXPECT_EQ(m["subject"], "Quarterly numbers");
    // The record carries a plain body as well; the HTML one is expected to win.
    EXPECT_EQ(m["body"]["contentType"], "html");
    EXPECT_EQ(m["body"]["content"], "<p>Hello Quarterly numbers</p>");
    EXPECT_EQ(m["from"]["emailAddress"]["address"], "ben@example.org");
    EXPECT_EQ(m["from"]["emailAddress"]["name"], "Ben Ortiz");
    EXPECT_EQ(m["toRecipients"][0]["emailAddress"]["address"], "adele@contoso.example");
    EXPECT_EQ(m["ccRecipients"][0]["emailAddress"]["address"], "cc@example.org");
    EXPECT_EQ(m["bccRecipients"][0]["emailAddress"]["name"], "Hidden");
    EXPECT_EQ(m["isRead"], false);
    EXPECT_EQ(m["internetMessageId"], "<abc123@example.org>");
    EXPECT_EQ(m["categories"], json::array({"Work", "Blue"}));
    // Gathers the list into a map from property id to value, so that the checks do not depend on
    // the order in which the properties were sent.
    std::map<std::string, std::string> props;
    for (const json& p : m["singleValueExtendedProperties"]) props[p["id"]] = p["value"];
    EXPECT_EQ(props["Integer 0x0E07"], "0") << "unread, and not unsent (a draft would have bit 8)";
    // The sent time, 08:30:00, and the received time, 08:31:05, differ in the record so that
    // mixing up the two properties would show.
    EXPECT_EQ(props["SystemTime 0x0039"], "2021-06-01T08:30:00Z");
    EXPECT_EQ(props["SystemTime 0x0E06"], "2021-06-01T08:31:05Z");
    EXPECT_EQ(props["String 0x1042"], "<parent@example.org>");
    EXPECT_EQ(props["String 0x1039"], "<root@example.org> <parent@example.org>");
    // 64 characters is the length of a SHA-256 in hex, 32 bytes at two digits each. This property
    // is what a retry searches for when it looks for a copy already stored.
    EXPECT_EQ(props[kSourceKeyPropertyId].size(), 64u);
}

TEST_F(M365ClientTest, AttachmentsKeepTheirBytesAndLargeOnesGoThroughUploadSessions)
{
    M365Settings settings = Settings();
    M365Component c(settings);
    ASSERT_EQ(Connect(c), kM365ConnectedText);
    // Two small attachments travel in the create request, a 2.5 MB one on its own, a 7 MB one
    // from a file through an upload session.
    TempFolder files;
    ItemAttachmentData big;
    big.info.fileName = "scan.pdf";
    big.info.contentType = "application/pdf";
    // The attachment holds a path and no bytes, so the files folder has to exist until UploadItem
    // has returned.
    big.file = files.Path() / "big";
    // At 7,000,123 bytes the last range comes out shorter than the others. With ranges of 4 MiB,
    // for example, there would be one of 4,194,304 and one of 2,805,819 bytes.
    std::string bigBytes(7 * 1000 * 1000 + 123, '\0');
    for (std::size_t i = 0; i < bigBytes.size(); ++i) bigBytes[i] = static_cast<char>((i * 31) >> 3);
    std::ofstream(big.file, std::ios::binary) << bigBytes;
    std::vector<ItemAttachmentData> attachments = {MemoryAttachment("a.txt", 10, 'a'),
                                                   MemoryAttachment("b.bin", 1000, 'b'),
                                                   MemoryAttachment("c.bin", 2500 * 1000, 'c'), big};
    // Set on an attachment that travels inside the create request, so the checks below cover the
    // inline flag and content id on that path.
    attachments[0].info.contentId = "logo@x";
    attachments[0].info.isInline = true;
    const std::string shaA = Sha(attachments[0].bytes), shaB = Sha(attachments[1].bytes),
                      shaC = Sha(attachments[2].bytes);
    UploadResult result;
    ASSERT_TRUE(c.UploadItem(MailItem("With files", attachments), "Mailbox\\Box\\Inbox", "IPF.Note", &result))
        << result.reason;

    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    const json& att = messages[0]["attachments"];
    ASSERT_EQ(att.size(), 4u);
    EXPECT_EQ(att[0]["name"], "a.txt");
    EXPECT_EQ(att[0]["sha256"], shaA);
    EXPECT_EQ(att[0]["isInline"], true);
    EXPECT_EQ(att[0]["contentId"], "logo@x");
    EXPECT_EQ(att[1]["sha256"], shaB);
    EXPECT_EQ(att[2]["sha256"], shaC);
    EXPECT_EQ(att[3]["name"], "scan.pdf");
    EXPECT_EQ(att[3]["size"], bigBytes.size());
    EXPECT_EQ(att[3]["sha256"], Sha256Hex(bigBytes));
    EXPECT_EQ(att[3]["viaUploadSession"], true);

    // One create carries the two small files. The pattern after it matches the 2.5 MB file's own
    // request; its end anchor keeps out longer paths such as the one that opens an upload session.
    const auto create = server.RequestsTo("POST", "/mailFolders/.*/messages$");
    ASSERT_EQ(create.size(), 1u);
    EXPECT_EQ(create[0]["json"]["attachments"].size(), 2u);
    EXPECT_EQ(server.RequestsTo("POST", "/messages/[^/]+/attachments$").size(), 1u);
    const auto chunks = server.RequestsTo("PUT", "^/upload/");
    // Adding the range size minus one before dividing rounds up, so a partly filled last range
    // counts as a request.
    ASSERT_EQ(chunks.size(), (bigBytes.size() + settings.uploadChunkBytes - 1) / settings.uploadChunkBytes);
    for (const auto& chunk : chunks) {
        EXPECT_FALSE(chunk["headers"].contains("Authorization")) << "upload-session ranges carry no bearer token";
        EXPECT_LE(chunk["length"].get<std::uint64_t>(), 4u * 1024 * 1024);
    }
}

// Peak resident memory of this process, in KiB.
long PeakRssKiB()
{
    // VmHWM is the high-water mark of resident memory. It does not sink when memory is freed, so
    // even a short peak during an upload stays visible afterwards.
    std::ifstream status("/proc/self/status");
    std::string line;
    // The number starts after the six characters of the label; stol skips the blanks before it and
    // stops at the unit.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

TEST_F(M365ClientTest, AHugeAttachmentIsStreamedWithFlatMemory)
{
    TempFolder files;
    ItemAttachmentData huge;
    huge.info.fileName = "video.mov";
    huge.file = files.Path() / "huge";
    {
        // The inner block closes the file before the upload reads it. One 1 MiB buffer written 96
        // times keeps the test's own memory low, since a large peak here would hide one in the
        // client.
        std::ofstream out(huge.file, std::ios::binary);
        std::string block(1 << 20, 'v');
        for (int i = 0; i < 96; ++i) {
            block[0] = static_cast<char>(i);
            out << block;
        }
    }
    M365Component c(Settings());
    ASSERT_EQ(Connect(c), kM365ConnectedText);
    // Read after signing in, so that start-up and connection costs are already part of the mark.
    const long before = PeakRssKiB();
    UploadResult result;
    ASSERT_TRUE(c.UploadItem(MailItem("Huge"), "Mailbox\\Box\\Inbox", "IPF.Note", &result)) << result.reason;
    M365Item item = BuildM365Item(MailRecord("Huge file"), {huge}, "huge-key");
    ASSERT_TRUE(c.UploadItem(std::move(item), "Mailbox\\Box\\Inbox", "IPF.Note", &result)) << result.reason;
    const long after = PeakRssKiB();
    // The allowance is 24 MiB, a quarter of the attachment, which leaves room for ranges in
    // transit but not for the whole file.
    EXPECT_LT(after - before, 24 * 1024) << "a 96 MiB attachment must not be held in memory";
    bool found = false;
    for (const json& m : Messages())
        for (const json& a : m["attachments"])
            if (a["name"] == "video.mov") found = a["size"] == 96u << 20;
    EXPECT_TRUE(found);
}

TEST_F(M365ClientTest, ThrottlingWaitsWhatRetryAfterSaysWithoutCountingAnAttempt)
{
    M365Component c(Settings());
    ASSERT_EQ(Connect(c), kM365ConnectedText);
    // The first two creates are answered with 429 and the third gets through. Creating the folder
    // also sends POST requests, but their paths do not end in /messages, so they do not use up the
    // fault.
    server.Fault({{{"method", "POST"}, {"path", "/messages$"}, {"status", 429}, {"retryAfter", 1}, {"times", 2}}});
    UploadResult result;
    ASSERT_TRUE(c.UploadItem(MailItem("Throttled"), "Mailbox\\Box\\Inbox", "IPF.Note", &result)) << result.reason;
    // Three requests went out, yet the result counts one attempt: waiting for a throttled service
    // does not use up the retries.
    EXPECT_EQ(result.attempts, 1);
    const auto posts = server.RequestsTo("POST", "/mailFolders/.*/messages$");
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0]["answer"], 429);
    EXPECT_EQ(posts[1]["answer"], 429);
    EXPECT_EQ(posts[2]["answer"], 201);
    // Times are in seconds; 0.95 in place of 1 leaves room for small differences in timing.
    EXPECT_GE(posts[1]["t"].get<double>() - posts[0]["t"].get<double>(), 0.95);
    EXPECT_GE(posts[2]["t"].get<double>() - posts[1]["t"].get<double>(), 0.95);
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(M365ClientTest, FailedAttemptsWaitTheRetryScheduleAndRenewTheSignInBeforeTheLast)
{
    // The real schedule is checked on plain settings because the server's settings use the short
    // waits tested below: 0.6 seconds in total against 12.
    const M365Settings defaults;
    EXPECT_EQ(defaults.attempts, 4);
    ASSERT_EQ(defaults.retryWaits.size(), 3u);
    EXPECT_EQ(defaults.retryWaits[0], std::chrono::seconds(2));
    EXPECT_EQ(defaults.retryWaits[1], std::chrono::seconds(4));
    EXPECT_EQ(defaults.retryWaits[2], std::chrono::seconds(6));

    M365Component c(Settings());
    ASSERT_EQ(Connect(c), kM365ConnectedText);
    server.Fault({{{"method", "POST"}, {"path", "/messages$"}, {"status", 503}, {"times", 3}}});
    // Drops the requests of the sign-in above, so a token request seen later is a renewal.
    server.ResetRequests();
    UploadResult result;
    ASSERT_TRUE(c.UploadItem(MailItem("Flaky"), "Mailbox\\Box\\Inbox", "IPF.Note", &result)) << result.reason;
    EXPECT_EQ(result.attempts, 4);
    const auto requests = server.Requests();
    std::vector<json> posts;
    int tokenBeforeLast = 0;
    for (const json& r : requests) {
        if (r["method"] == "POST" && std::regex_search(r["path"].get<std::string>(), std::regex("/messages$")))
            posts.push_back(r);
        // The requests come in order, so while posts holds three entries the scan is between the
        // third and the fourth create. A renewal at another point would not be counted.
        if (posts.size() == 3 && r["path"].get<std::string>().find("/oauth2/v2.0/token") != std::string::npos)
            ++tokenBeforeLast;
    }
    ASSERT_EQ(posts.size(), 4u);
    const double waits[] = {0.1, 0.2, 0.3};
    // Three gaps lie between four creates. The waits are lower limits, less 10 ms for timing,
    // because looking for a copy and renewing the token add time of their own.
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(posts[i + 1]["t"].get<double>() - posts[i]["t"].get<double>(), waits[i] - 0.01) << "wait " << i;
    EXPECT_EQ(tokenBeforeLast, 1) << "the sign-in is renewed before the fourth attempt";
    // A 503 may have been carried out: before each new attempt the client looks for a copy.
    EXPECT_EQ(Messages().size(), 1u);

    // Four failures end the item with the reason; the pass goes on with the next item.
    server.Fault({{{"method", "POST"}, {"path", "/messages$"}, {"status", 503}, {"times", 4}}});
    EXPECT_FALSE(c.UploadItem(MailItem("Never"), "Mailbox\\Box\\Inbox", "IPF.Note", &result));
    EXPECT_EQ(result.outcome, UploadResult::Outcome::kFailed);
    EXPECT_EQ(result.reason.rfind("HTTP 503 ServiceUnavailable", 0), 0u) << result.reason;
    EXPECT_TRUE(c.UploadItem(MailItem("Next"), "Mailbox\\Box\\Inbox", "IPF.Note", &result)) << result.reason;
    // Flaky and Next are stored; Never left nothing behind.
    EXPECT_EQ(Messages().size(), 2u);

    // A request the service refuses for what it is fails at once.
    M365Item bad = MailItem("Refused");
    bad.resource["importance"] = "extreme";
    // The fault applies once, so a second attempt would meet no fault. The failure with a single
    // attempt therefore shows that a 400 is not tried again.
    server.Fault({{{"method", "POST"}, {"path", "/messages$"}, {"status", 400}, {"times", 1}}});
    EXPECT_FALSE(c.UploadItem(std::move(bad), "Mailbox\\Box\\Inbox", "IPF.Note", &result));
    EXPECT_EQ(result.attempts, 1);
}

TEST_F(M365ClientTest, AnExpiredOrRevokedTokenIsRenewedOnA401AndBeforeItsEnd)
{
    M365Component c(Settings());
    ASSERT_EQ(Connect(c), kM365ConnectedText);
    // The component still holds a token it takes for valid and learns otherwise from the answer to
    // its next request.
    server.Config({{"revokeTokens", true}});
    UploadResult result;
    ASSERT_TRUE(c.UploadItem(MailItem("After revoke"), "Mailbox\\Box\\Inbox", "IPF.Note", &result)) << result.reason;
    EXPECT_EQ(result.attempts, 1) << "a 401 is answered with a new token, not a failed attempt";
    bool saw401 = false;
    // Makes sure that a 401 really occurred; without it, the single attempt above would prove
    // nothing.
    for (const json& r : server.Requests()) saw401 = saw401 || r["answer"] == 401;
    EXPECT_TRUE(saw401);

    // Tokens that live 3 seconds are renewed before they run out: no request meets a 401.
    server.Config({{"tokenLifetime", 3}});
    M365Component fresh(Settings());
    ASSERT_EQ(Connect(fresh), kM365ConnectedText);
    server.ResetRequests();
    // Nine pauses of 600 ms put at least 5.4 seconds between the first and the last upload, longer
    // than one token of 3 seconds lasts.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(
            fresh.UploadItem(MailItem("Tick " + std::to_string(i)), "Mailbox\\Box\\Inbox", "IPF.Note", &result));
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    int tokens = 0;
    for (const json& r : server.Requests()) {
        EXPECT_NE(r["answer"], 401) << r["path"];
        tokens += r["path"].get<std::string>().find("/token") != std::string::npos;
    }
    // The sign-in's own token request was cleared above, so both of these are renewals.
    EXPECT_GE(tokens, 2);
}

TEST_F(M365ClientTest, AtMostFourRequestsAreUnderWayPerMailbox)
{
    // The delay makes the uploads overlap. With instant answers the client might never have four
    // requests open at once, and the exact value checked below could not be relied on.
    server.Config({{"latencyMs", 150}});
    M365Component c(Settings());
    ASSERT_EQ(Connect(c), kM365ConnectedText);
    M365Target target;
    ASSERT_EQ(c.CreateFolder("Mailbox\\Box\\Inbox", "IPF.Note", &target), "");
    // Atomic because the callbacks can run on several upload threads at the same time.
    std::atomic<int> done{0};
    for (int i = 0; i < 24; ++i)
        ASSERT_TRUE(c.Submit(MailItem("Parallel " + std::to_string(i)), target, [&](M365Item&, const UploadResult& r) {
            done += r.outcome == UploadResult::Outcome::kUploaded;
        }));
    // The callbacks refer to done on this stack frame, so they must all have finished before it is
    // read or goes out of scope.
    c.Drain();
    EXPECT_EQ(done, 24);
    EXPECT_EQ(server.MaxInFlight(), 4);
    EXPECT_EQ(Messages().size(), 24u);
}

TEST_F(M365ClientTest, DroppedAndHangingConnectionsLeaveEachItemOnce)
{
    M365Settings settings = Settings();
    // The limit lies between the two delays used below: the hang of 3 seconds exceeds it and the
    // slow answer of 0.6 seconds does not.
    settings.stallTimeout = std::chrono::seconds(1);
    M365Component c(settings);
    ASSERT_EQ(Connect(c), kM365ConnectedText);
    UploadResult result;
    // Dropped before the service did anything.
    server.Fault({{{"method", "POST"}, {"path", "/messages$"}, {"action", "drop"}, {"times", 1}}});
    ASSERT_TRUE(c.UploadItem(MailItem("Dropped"), "Mailbox\\Box\\Inbox", "IPF.Note", &result)) << result.reason;
    // Carried out, then the answer lost: the retry finds the copy by its key and replaces it.
    server.Fault({{{"method", "POST"}, {"path", "/messages$"}, {"action", "drop_after"}, {"times", 1}}});
    ASSERT_TRUE(c.UploadItem(MailItem("Lost answer"), "Mailbox\\Box\\Inbox", "IPF.Note", &result)) << result.reason;
    // No answer within the stall limit.
    server.Fault({{{"method", "POST"}, {"path", "/messages$"}, {"action", "hang"}, {"delay", 3}, {"times", 1}}});
    ASSERT_TRUE(c.UploadItem(MailItem("Hung"), "Mailbox\\Box\\Inbox", "IPF.Note", &result)) << result.reason;
    // A slow answer within the limit is simply waited for.
    server.Fault({{{"method", "POST"}, {"path", "/messages$"}, {"action", "slow"}, {"delay", 0.6}, {"times", 1}}});
    ASSERT_TRUE(c.UploadItem(MailItem("Slow"), "Mailbox\\Box\\Inbox", "IPF.Note", &result)) << result.reason;
    // A single attempt shows that the slow answer was accepted and the request was not cut off and
    // sent again.
    EXPECT_EQ(result.attempts, 1);
    // A range of an upload session dropped halfway: the attachment is sent again from a new session.
    TempFolder files;
    ItemAttachmentData big;
    big.info.fileName = "big.bin";
    big.file = files.Path() / "big";
    std::ofstream(big.file, std::ios::binary) << std::string(9 * 1000 * 1000, 'z');
    // The skip lets the first range pass, so the break comes in the middle of the session. With
    // ranges of 4 MiB, for example, 9,000,000 bytes make three: two full ones and one of 611,392
    // bytes.
    server.Fault({{{"method", "PUT"}, {"path", "^/upload/"}, {"action", "drop"}, {"times", 1}, {"skip", 1}}});
    std::vector<ItemAttachmentData> list = {big};
    M365Item withBig = BuildM365Item(MailRecord("Big"), list, "big-item-key");
    ASSERT_TRUE(c.UploadItem(std::move(withBig), "Mailbox\\Box\\Inbox", "IPF.Note", &result)) << result.reason;

    std::multiset<std::string> subjects;
    for (const json& m : Messages()) {
        subjects.insert(m["subject"].get<std::string>());
        if (m["subject"] == "Big") {
            // A single attachment with the right hash shows that the broken session left no
            // partial copy beside the complete one.
            ASSERT_EQ(m["attachments"].size(), 1u);
            EXPECT_EQ(m["attachments"][0]["sha256"], Sha256Hex(std::string(9 * 1000 * 1000, 'z')));
        }
    }
    for (const char* s : {"Dropped", "Lost answer", "Hung", "Slow", "Big"}) EXPECT_EQ(subjects.count(s), 1u) << s;
    // Together with the count of one per subject, a total of five rules out stray messages under
    // other subjects.
    EXPECT_EQ(subjects.size(), 5u);
}

TEST_F(M365ClientTest, ACreateThatLibcurlSendsAgainOnAFreshConnectionIsNotKeptTwice)
{
    // One upload thread, so the second item goes out on the connection the first one left
    // open; the service carries the create out and closes that connection without an answer,
    // and libcurl sends the request again on a new one.
    M365Settings settings = Settings();
    settings.maxInFlight = 1;
    M365Component c(settings);
    ASSERT_EQ(Connect(c), kM365ConnectedText);
    UploadResult result;
    // Leaves an open connection behind. libcurl repeats a request by itself when a reused
    // connection closes without an answer, not when a new one does.
    ASSERT_TRUE(c.UploadItem(MailItem("Warm-up"), "Mailbox\\Box\\Inbox", "IPF.Note", &result)) << result.reason;
    server.Fault({{{"method", "POST"}, {"path", "/messages$"}, {"action", "drop_after"}, {"times", 1}}});
    ASSERT_TRUE(c.UploadItem(MailItem("Sent twice"), "Mailbox\\Box\\Inbox", "IPF.Note", &result)) << result.reason;
    int posts = 0;
    // Counts by subject, since the warm-up also sent a create to the same path.
    for (const json& r : server.RequestsTo("POST", "/messages$")) posts += r["json"]["subject"] == "Sent twice";
    EXPECT_EQ(posts, 2) << "the request reached the service twice";
    int stored = 0;
    for (const json& m : Messages()) stored += m["subject"] == "Sent twice";
    EXPECT_EQ(stored, 1);
    // The repeat took place inside libcurl and the client saw one request, so its own retry path,
    // with the search for an earlier copy, was not what removed the duplicate.
    EXPECT_EQ(result.attempts, 1);
}

TEST_F(M365ClientTest, ARerunSkipsWhatArrivedAndAKilledRunEndsWithEveryItemOnce)
{
    constexpr int kItems = 40;
    server.Config({{"latencyMs", 40}});
    const M365Settings settings = Settings();
    // The first run is killed while items are under way.
    const pid_t child = fork();
    if (child == 0) {
        M365Component c(settings);
        // Different exit codes tell a failed sign-in from a failed folder. _exit also keeps the
        // child from destroying its copy of the fixture, whose server and journal folder the
        // parent still uses.
        if (Connect(c) != kM365ConnectedText) _exit(3);
        M365Target target;
        if (!c.CreateFolder("Mailbox\\Box\\Inbox", "IPF.Note", &target).empty()) _exit(4);
        for (int i = 0; i < kItems; ++i) c.Submit(MailItem("Item " + std::to_string(i)), target, {});
        c.Drain();
        _exit(0);
    }
    // Waits for 15 of the 40 creates, at most 400 rounds of 20 ms, about 8 seconds. That leaves a
    // good part of the items still to be sent when the kill comes.
    for (int waited = 0; waited < 400; ++waited) {
        if (server.RequestsTo("POST", "/messages$").size() >= 15) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the first run finished before it could be killed";
    const std::size_t before = Messages().size();
    // Both limits matter: with nothing stored there would be nothing to skip, and with everything
    // stored nothing to finish.
    EXPECT_GT(before, 0u);
    EXPECT_LT(before, static_cast<std::size_t>(kItems));

    // The journal beside the settings holds keys and ids, nothing of the mails and no secret.
    std::size_t journalFiles = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(journal.Path())) {
        if (!entry.is_regular_file()) continue;
        ++journalFiles;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find(server.Secret()), std::string::npos);
        // The subjects all begin with this text, so a single subject in the journal would be
        // found.
        EXPECT_EQ(text.find("Item "), std::string::npos);
        EXPECT_EQ(std::filesystem::status(entry.path()).permissions() & std::filesystem::perms::others_all,
                  std::filesystem::perms::none);
    }
    EXPECT_EQ(journalFiles, 1u);

    // The first round completes the killed run and the second finds everything in place. Each uses
    // a new component, so what it knows of earlier work comes from the journal and the mailbox.
    for (int run = 0; run < 2; ++run) {
        M365Component c(settings);
        ASSERT_EQ(Connect(c), kM365ConnectedText);
        M365Target target;
        ASSERT_EQ(c.CreateFolder("Mailbox\\Box\\Inbox", "IPF.Note", &target), "");
        for (int i = 0; i < kItems; ++i) c.Submit(MailItem("Item " + std::to_string(i)), target, {});
        c.Drain();
        const UploadCounts counts = c.Counts();
        EXPECT_EQ(counts.failed, 0u);
        // How the items divide between the two counters in the first round depends on where the
        // kill fell, so just their sum is fixed there.
        EXPECT_EQ(counts.uploaded + counts.alreadyPresent, static_cast<std::uint64_t>(kItems));
        if (run == 1) {
            EXPECT_EQ(counts.alreadyPresent, static_cast<std::uint64_t>(kItems)) << "nothing is sent twice";
        }
    }
    std::multiset<std::string> subjects;
    for (const json& m : Messages()) subjects.insert(m["subject"].get<std::string>());
    // The total is checked as well as each subject, so neither a missing item nor an extra copy
    // can go unnoticed.
    ASSERT_EQ(subjects.size(), static_cast<std::size_t>(kItems));
    for (int i = 0; i < kItems; ++i) EXPECT_EQ(subjects.count("Item " + std::to_string(i)), 1u) << i;
}

}  // namespace
}  // namespace korvale
