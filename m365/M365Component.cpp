// The Microsoft 365 component: sign-in, folders, and item uploads with retries, upload
// sessions, the in-flight cap and the re-run journal.
#include "m365/M365Component.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <future>

#include "m365/Encoding.h"

namespace korvale {
namespace {

using json = nlohmann::json;

// Lowers byte by byte, so a letter that takes several UTF-8 bytes is not folded as a letter.
// EnsureByPost uses this to compare folder names without regard to case.
std::string Lower(std::string text)
{
    // tolower is defined for unsigned char values and EOF; without the inner cast, a byte above
    // 127 could reach it as a negative int.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A string literal of an OData $filter: single quotes doubled.
std::string ODataText(const std::string& text)
{
    // O'Brien becomes 'O''Brien'. Without the doubling, the quote inside the name would end the
    // literal early and the service would see a broken filter.
    std::string out = "'";
    for (const char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// Builds a request whose body is held in memory as compact JSON.
HttpRequest JsonRequest(const std::string& method, const std::string& url, const json& body)
{
    HttpRequest r;
    r.method = method;
    r.url = url;
    r.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    // The replace handler turns invalid UTF-8 in item data into the Unicode replacement character.
    // With the default handler, dump would throw on one bad byte and the upload would end in an
    // exception instead of a result.
    r.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
    return r;
}

HttpRequest GetRequest(const std::string& url)
{
    HttpRequest r;
    r.url = url;
    r.headers = {{"Accept", "application/json"}};
    return r;
}

// Answers that will not change when the same request is sent again.
bool IsPermanent(long status)
{
    // TryOnce and AddAttachment use this to set `permanent`, which ends the attempts in Upload.
    // Statuses missing here, such as 401, 409, 429 and the 5xx range, count as temporary and are
    // tried again.
    return status == 400 || status == 403 || status == 404 || status == 405 || status == 413 || status == 415 ||
           status == 422;
}

// A failed answer whose request may still have been carried out by the service.
bool MayHaveHappened(const HttpResponse& r) { return r.status == 0 || r.status >= 500; }

// Returns an empty string when the answer is not JSON, is not an object or has no text id. Callers
// must check for that, because an accepted create can still yield no id.
std::string IdOf(const HttpResponse& r)
{
    // The false argument turns off parse exceptions; a malformed body gives a discarded value,
    // which then fails the is_object test.
    const json reply = json::parse(r.body, nullptr, false);
    if (reply.is_object() && reply.contains("id") && reply["id"].is_string()) return reply["id"].get<std::string>();
    return {};
}

// The kind roots of a mailbox path: the first segment with one of these names starts the
// contacts, calendar or task part of the path.
bool IsKindRoot(M365Collection collection, const std::string& name)
{
    switch (collection) {
        case M365Collection::kContacts: return name == "Address Book" || name == "Contacts";
        case M365Collection::kEvents: return name == "Calendars" || name == "Calendar";
        case M365Collection::kTasks: return name == "Tasks";
        default: return false;
    }
}

// Keeps what follows the first kind root: for contacts, {"Contacts", "Work", "EU"} gives {"Work",
// "EU"}. A path that ends at the root gives an empty list, which CreateFolder takes to mean the
// mailbox's default container. With no root in the path, {"Archive", "People"} gives {"People"}.
std::vector<std::string> BelowKindRoot(M365Collection collection, const std::vector<std::string>& segments)
{
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (IsKindRoot(collection, segments[i])) return {segments.begin() + static_cast<long>(i) + 1, segments.end()};
    // A container of this class outside any kind folder keeps its own name.
    if (segments.empty()) return {};
    return {segments.back()};
}

std::string JoinPath(const std::vector<std::string>& parts, const char* separator)
{
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += separator;
        out += p;
    }
    return out;
}

// CreateFolder puts these names at the front of its cache keys, so they must stay distinct from
// one another.
const char* CollectionName(M365Collection c)
{
    switch (c) {
        case M365Collection::kContacts: return "contacts";
        case M365Collection::kEvents: return "calendar";
        case M365Collection::kTasks: return "tasks";
        default: return "mail";
    }
}

}  // namespace

// Empty parts are dropped, so leading, trailing and doubled backslashes do no harm:
// "\Mailbox\Inbox\\A" gives {"Inbox", "A"}. A leading "Mailbox" is removed once; the same name
// deeper in the path is kept as a folder.
std::vector<std::string> SplitMailboxPath(const std::string& folderPath)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    // With <=, an empty path passes through the loop once and adds nothing. The loop ends because
    // the last part sets pos to size + 1.
    while (pos <= folderPath.size()) {
        std::size_t end = folderPath.find('\\', pos);
        if (end == std::string::npos) end = folderPath.size();
        std::string part = folderPath.substr(pos, end - pos);
        if (!part.empty()) out.push_back(std::move(part));
        pos = end + 1;
    }
    if (!out.empty() && out.front() == "Mailbox") out.erase(out.begin());
    return out;
}

// The comparison is exact, including case. Any other class, an empty one included, is treated as
// mail.
M365Collection CollectionOfClass(const std::string& containerClass)
{
    if (containerClass == "IPF.Contact") return M365Collection::kContacts;
    if (containerClass == "IPF.Appointment") return M365Collection::kEvents;
    if (containerClass == "IPF.Task") return M365Collection::kTasks;
    return M365Collection::kMessages;
}

// What an item's upload has done so far, so a retry goes on from there.
struct M365Component::Progress {
    // Empty until the create is answered with a readable id. TryOnce skips the create step while
    // this is set.
    std::string id;  // the created item
    // Also the index of the next attachment to send, so attachments must be finished in list
    // order.
    std::size_t attachmentsDone = 0;
    std::size_t inlined = 0;  // attachments sent inside the create request
    bool photoDone = false;
    bool begun = false;    // its start is in the journal
    bool unsure = false;   // a create may have happened without our knowing its id
    bool restart = false;  // the item exists but is in doubt: remove it and start over
};

M365Component::M365Component(M365Settings settings) : m_settings(std::move(settings)) {}

// Can block: Disconnect waits until the queued and running uploads have ended.
M365Component::~M365Component() { Disconnect(); }

void M365Component::SetStopFlag(const std::atomic<bool>* stop) { m_stop.Attach(stop); }

std::string M365Component::Connect(const std::string& email, const std::string& tenant, const std::string& clientId,
                                   SecretText secret)
{
    // An earlier session is taken down first, which waits for its uploads. Only then is the new
    // provider built, so two sign-ins never share the workers or the journal.
    Disconnect();
    auto tokens = std::make_unique<ClientCredentialsProvider>(m_settings, tenant, clientId, std::move(secret), &m_stop);
    return Ended(Start(std::move(tokens), email, tenant, false));
}

// A cancel ends the sign-in it met (or the next one to begin, when it came first); the sign-in
// after that starts afresh.
std::string M365Component::Ended(std::string status)
{
    // After a success the signal is left as it is, because the new session's requests and workers
    // watch the same one.
    if (status != kM365ConnectedText) m_stop.Reset();
    return status;
}

std::string M365Component::ConnectDelegated(const std::string& email, const std::string& tenant,
                                            const std::string& clientId, bool useBrowser, const DelegatedPrompt& prompt)
{
    Disconnect();
    // A public client id from the settings takes precedence over the caller's.
    const std::string id = m_settings.publicClientId.empty() ? clientId : m_settings.publicClientId;
    auto tokens = std::make_unique<DelegatedProvider>(m_settings, tenant, id, &m_stop);
    std::string why;
    std::string reason;
    // Start checks this address too, but it runs after the interactive sign-in. Checking here
    // keeps the sign-in from starting at a refused address.
    if (!IsAllowedUrl(m_settings.loginUrl, &why)) {
        m_status = "Login Failed: the sign-in address is not accepted: " + why;
        return Ended(m_status);
    }
    const bool ok =
        useBrowser ? tokens->SignInWithBrowser(prompt, email, &reason) : tokens->SignInWithDeviceCode(prompt, &reason);
    if (!ok) {
        m_status = "Login Failed: " + reason;
        return Ended(m_status);
    }
    return Ended(Start(std::move(tokens), email, tenant, true));
}

// Runs the checks in order: addresses, token, mailbox, journal. The provider, session and
// transport stay in local variables until the last check has passed, so a failed start leaves
// m_connected false and no workers running. The returned text equals kM365ConnectedText on success
// and otherwise says what failed.
std::string M365Component::Start(std::unique_ptr<TokenProvider> tokens, const std::string& email,
                                 const std::string& tenant, bool delegated)
{
    m_status.clear();
    std::string why;
    if (!IsAllowedUrl(m_settings.loginUrl, &why) || !IsAllowedUrl(m_settings.graphUrl, &why)) {
        m_status = "Login Failed: the address is not accepted: " + why;
        return m_status;
    }
    std::string reason;
    // A delegated provider has just finished its interactive sign-in, so only the application's
    // provider has to fetch a first token here.
    if (!delegated && !tokens->Renew(&reason)) {
        m_status = "Login Failed: " + reason;
        return m_status;
    }
    // The session is built on the provider object itself. Moving the unique_ptr into m_tokens
    // later does not move that object, so a reference to it stays valid.
    auto session = std::make_unique<GraphSession>(m_settings, *tokens, &m_stop);
    // The application acts on the named user's mailbox; the owner's own sign-in reaches it as /me.
    session->SetMailbox(delegated ? std::string() : email);
    auto transport = std::make_unique<HttpTransport>(session->Limits());
    // A cheap read of the mailbox's root folder shows that the token is accepted and the mailbox
    // can be reached, before any worker starts or the journal is opened.
    const HttpResponse root =
        session->Send(*transport, GetRequest(session->MailboxUrl("/mailFolders/msgfolderroot?$select=id")));
    if (!root.Ok()) {
        m_status = "The mailbox of " + email + " cannot be opened: " + DescribeFailure(root);
        tokens->Forget();
        return m_status;
    }
    // The journal's path is derived from the service address, tenant and mailbox together, so a
    // later run with the same three finds the same record of finished and pending items.
    const std::filesystem::path folder =
        m_settings.journalFolder.empty() ? DefaultSettingsFolder() / "Microsoft 365 uploads" : m_settings.journalFolder;
    if (!m_journal.Open(UploadJournal::PathFor(folder, m_settings.graphUrl, tenant, email), &reason)) {
        m_status = reason;
        tokens->Forget();
        return m_status;
    }
    m_tokens = std::move(tokens);
    m_session = std::move(session);
    m_folderTransport = std::move(transport);
    // Cached ids belong to the mailbox they were read from, so they must not outlive a change of
    // sign-in.
    m_folders.clear();
    m_counts = {};
    m_connected = true;
    // Comes after m_session is set, because WorkerLoop reads the session's limits as soon as a
    // thread starts.
    StartWorkers();
    m_status = kM365ConnectedText;
    return m_status;
}

// The order matters. The workers use the session, the tokens and the journal, so they are joined
// before any of these goes away, and the session is released before the provider it was built on.
void M365Component::Disconnect()
{
    // With nothing to take down, this returns before the stop signal is reset. A cancel raised
    // ahead of a first sign-in therefore still reaches that sign-in.
    if (!m_connected && m_workers.empty() && !m_tokens) return;
    StopWorkers();
    if (m_tokens) m_tokens->Forget();
    m_journal.Close();
    m_session.reset();
    m_tokens.reset();
    m_folderTransport.reset();
    m_folders.clear();
    m_connected = false;
    // A cancel has ended the queued items by now.
    m_stop.Reset();
}

bool M365Component::RenewSignInIfDue(std::string* error)
{
    if (!m_tokens) {
        if (error) *error = "not signed in";
        return false;
    }
    return m_tokens->RenewIfDue(error);
}

// ----------------------------------------------------------------------------------------------
// Folders

std::string M365Component::EnsureByPost(const std::string& collectionUrl, const std::string& nameField,
                                        const std::string& name, std::string& id)
{
    // Creates first and searches only when the answer calls for it, so a new folder costs one
    // request. An empty return value means success with `id` filled in; any other text is the
    // error.
    const HttpResponse created =
        m_session->Send(*m_folderTransport, JsonRequest("POST", collectionUrl, {{nameField, name}}));
    if (created.Ok()) {
        id = IdOf(created);
        if (!id.empty()) return {};
    }
    // 409: a folder of that name is there already (ErrorFolderExists); it is reused. A
    // create whose answer was lost may have made it too, so that case looks as well.
    if (created.status != 409 && !MayHaveHappened(created)) return DescribeFailure(created);
    // For a folder called O'Brien the filter reads displayName eq 'O''Brien'. The whole expression
    // is then percent-escaped, since it holds spaces and quotes.
    const std::string filter = nameField + " eq " + ODataText(name);
    std::string url = collectionUrl + "?$filter=" + UrlEscape(filter) + "&$select=id," + nameField;
    while (!url.empty()) {
        const HttpResponse found = m_session->Send(*m_folderTransport, GetRequest(url));
        if (!found.Ok()) return DescribeFailure(found);
        const json reply = json::parse(found.body, nullptr, false);
        // Cleared before the page is read, so the loop ends unless this page names a next one.
        url.clear();
        if (!reply.is_object()) return "unreadable answer to a folder lookup";
        // The name is compared again on this side, without regard to ASCII case, so an entry that
        // merely came back with the page is not mistaken for the folder.
        for (const json& entry : reply.value("value", json::array()))
            if (entry.is_object() && Lower(entry.value(nameField, std::string())) == Lower(name)) {
                id = entry.value("id", std::string());
                if (!id.empty()) return {};
            }
        if (reply.contains("@odata.nextLink") && reply["@odata.nextLink"].is_string())
            url = reply["@odata.nextLink"].get<std::string>();
    }
    // After a 409 the create's own error would mislead, since the folder is there; in the
    // uncertain case the create's failure is the cause worth reporting.
    return created.status == 409 ? "the folder exists but cannot be found: " + name : DescribeFailure(created);
}

// An empty parentId means the top level of the mailbox. CreateFolder relies on this for the first
// segment of a path and passes the id found for one level as the parent of the next.
std::string M365Component::EnsureMailFolder(const std::string& parentId, const std::string& name, std::string& id)
{
    const std::string url = parentId.empty()
                                ? m_session->MailboxUrl("/mailFolders")
                                : m_session->MailboxUrl("/mailFolders/" + UrlEscape(parentId) + "/childFolders");
    return EnsureByPost(url, "displayName", name, id);
}

std::string M365Component::EnsureContactFolder(const std::string& parentId, const std::string& name, std::string& id)
{
    const std::string url = parentId.empty()
                                ? m_session->MailboxUrl("/contactFolders")
                                : m_session->MailboxUrl("/contactFolders/" + UrlEscape(parentId) + "/childFolders");
    return EnsureByPost(url, "displayName", name, id);
}

// Calendars carry their title in "name" where folders use "displayName", which is why EnsureByPost
// takes the field name as a parameter.
std::string M365Component::EnsureCalendar(const std::string& name, std::string& id)
{
    return EnsureByPost(m_session->MailboxUrl("/calendars"), "name", name, id);
}

// Reads the lists page by page until one matches. The default list is recognised by its
// wellknownListName, whatever its display name is. Other lists must match the name exactly,
// including case, unlike the folders in EnsureByPost.
std::string M365Component::EnsureTaskList(const std::string& name, bool defaultList, std::string& id)
{
    // To Do allows several lists of one name, so a list is looked for before one is made.
    std::string url = m_session->MailboxUrl("/todo/lists");
    while (!url.empty()) {
        const HttpResponse found = m_session->Send(*m_folderTransport, GetRequest(url));
        if (!found.Ok()) return DescribeFailure(found);
        const json reply = json::parse(found.body, nullptr, false);
        url.clear();
        if (!reply.is_object()) return "unreadable answer to a task list lookup";
        for (const json& entry : reply.value("value", json::array())) {
            if (!entry.is_object()) continue;
            const bool match = defaultList ? entry.value("wellknownListName", std::string()) == "defaultList"
                                           : entry.value("displayName", std::string()) == name;
            if (match) {
                id = entry.value("id", std::string());
                if (!id.empty()) return {};
            }
        }
        if (reply.contains("@odata.nextLink") && reply["@odata.nextLink"].is_string())
            url = reply["@odata.nextLink"].get<std::string>();
    }
    // The default list belongs to the mailbox and is not something this method creates, so its
    // absence is an error.
    if (defaultList) return "the mailbox has no default task list";
    const HttpResponse created = m_session->Send(
        *m_folderTransport, JsonRequest("POST", m_session->MailboxUrl("/todo/lists"), {{"displayName", name}}));
    if (!created.Ok()) return DescribeFailure(created);
    id = IdOf(created);
    return id.empty() ? "unreadable answer to a task list creation" : std::string();
}

std::string M365Component::CreateFolder(const std::string& folderPath, const std::string& containerClass,
                                        M365Target* target)
{
    // Both overloads share one implementation; this one only splits the path first.
    return CreateFolder(SplitMailboxPath(folderPath), containerClass, target);
}

std::string M365Component::CreateFolder(const std::vector<std::string>& segments, const std::string& containerClass,
                                        M365Target* target)
{
    // Held across the network calls as well. It guards m_folders and keeps requests on
    // m_folderTransport one at a time, and it stops two callers from creating the same folder at
    // once. A second caller waits and then finds the first one's result in the cache.
    std::lock_guard lock(m_folderMutex);
    if (!m_connected) return "not signed in";
    const M365Collection collection = CollectionOfClass(containerClass);
    // Builds the key from the first `count` segments, for example "mail", "Inbox" and "A" joined
    // by the control character 0x1F. A printable separator could also occur inside a folder name
    // and make two different paths share a key. The leading collection name keeps equal paths of
    // different classes apart.
    auto cacheKey = [&](std::size_t count) {
        std::string key = CollectionName(collection);
        for (std::size_t i = 0; i < count; ++i) key += "\x1f" + segments[i];
        return key;
    };
    M365Target result;
    result.collection = collection;
    if (const auto it = m_folders.find(cacheKey(segments.size())); it != m_folders.end()) {
        if (target) *target = it->second;
        return {};
    }
    std::string error;
    if (collection == M365Collection::kMessages) {
        std::string parent;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            // Each level is looked up and stored under its own prefix. Once A\B has been made, a
            // request for A\C finds A in the cache and contacts the service for C alone.
            const std::string key = cacheKey(i + 1);
            if (const auto it = m_folders.find(key); it != m_folders.end()) {
                parent = it->second.id;
                continue;
            }
            std::string id;
            error = EnsureMailFolder(parent, segments[i], id);
            if (!error.empty()) return "folder " + segments[i] + ": " + error;
            // Stored as soon as the level exists, so a failure further down does not lose the ids
            // already found.
            m_folders[key] = {collection, id, JoinPath({segments.begin(), segments.begin() + long(i) + 1}, "\\")};
            parent = id;
        }
        result.id = parent;
        result.name = JoinPath(segments, "\\");
        if (segments.empty()) return "a mail folder needs a name";
    } else {
        const std::vector<std::string> below = BelowKindRoot(collection, segments);
        if (collection == M365Collection::kContacts) {
            std::string parent;
            for (const std::string& name : below) {
                std::string id;
                error = EnsureContactFolder(parent, name, id);
                if (!error.empty()) return "contact folder " + name + ": " + error;
                parent = id;
            }
            // Stays empty when the path ends at the kind root; CollectionUrl then addresses the
            // mailbox's default contacts folder. Calendars follow the same rule.
            result.id = parent;
            result.name = below.empty() ? std::string("Contacts") : JoinPath(below, "\\");
        } else if (collection == M365Collection::kEvents) {
            // Calendars do not nest: a sub-calendar is named by its path below the calendar.
            if (!below.empty()) {
                // {"Calendar", "Team", "Trips"} becomes one calendar named "Team/Trips".
                error = EnsureCalendar(JoinPath(below, "/"), result.id);
                if (!error.empty()) return "calendar " + JoinPath(below, "/") + ": " + error;
            }
            result.name = below.empty() ? std::string("Calendar") : JoinPath(below, "/");
        } else {
            // An empty `below` asks for the default list, and the joined name, then empty, is not
            // looked at.
            error = EnsureTaskList(JoinPath(below, "/"), below.empty(), result.id);
            if (!error.empty())
                return "task list " + (below.empty() ? std::string("Tasks") : JoinPath(below, "/")) + ": " + error;
            result.name = below.empty() ? std::string("Tasks") : JoinPath(below, "/");
        }
    }
    // Reached only on success, so a failed path is tried afresh on the next call.
    m_folders[cacheKey(segments.size())] = result;
    if (target) *target = result;
    return {};
}

// ----------------------------------------------------------------------------------------------
// Items

std::string M365Component::CollectionUrl(M365Collection collection, const M365Target& target) const
{
    // An empty id selects the default container for contacts and events. Tasks and mail have no
    // such fallback, so their target must carry an id from CreateFolder.
    const std::string id = UrlEscape(target.id);
    switch (collection) {
        case M365Collection::kContacts:
            return m_session->MailboxUrl(target.id.empty() ? "/contacts" : "/contactFolders/" + id + "/contacts");
        case M365Collection::kEvents:
            return m_session->MailboxUrl(target.id.empty() ? "/calendar/events" : "/calendars/" + id + "/events");
        case M365Collection::kTasks: return m_session->MailboxUrl("/todo/lists/" + id + "/tasks");
        default: return m_session->MailboxUrl("/mailFolders/" + id + "/messages");
    }
}

std::string M365Component::ItemUrl(M365Collection collection, const M365Target& target, const std::string& id) const
{
    // Contacts, events and messages are addressed by their own id. A task is reachable only
    // through its list, so there the target's id has to be filled in.
    const std::string item = UrlEscape(id);
    switch (collection) {
        case M365Collection::kContacts: return m_session->MailboxUrl("/contacts/" + item);
        case M365Collection::kEvents: return m_session->MailboxUrl("/events/" + item);
        case M365Collection::kTasks:
            return m_session->MailboxUrl("/todo/lists/" + UrlEscape(target.id) + "/tasks/" + item);
        default: return m_session->MailboxUrl("/messages/" + item);
    }
}

// Collects the ids of all items in the target container that carry this item's source key.
// Returning true with an empty list means no copy exists. On false the list may hold part of the
// answer and must not be taken as complete. Copies in other containers are not looked for.
bool M365Component::FindByKey(HttpTransport& transport, const M365Item& item, const M365Target& target,
                              std::vector<std::string>& ids, std::string& reason)
{
    const M365Collection collection = CollectionOf(item.kind);
    std::string url;
    if (collection == M365Collection::kTasks) {
        // Tasks are not filtered by the service here: the whole list is read with its extensions,
        // and the key is compared below. The cost therefore grows with the length of the list.
        url = CollectionUrl(collection, target) + "?$expand=extensions&$select=id";
    } else {
        const std::string filter = std::string("singleValueExtendedProperties/Any(ep: ep/id eq ") +
                                   ODataText(kSourceKeyPropertyId) + " and ep/value eq " + ODataText(item.sourceKey) +
                                   ")";
        url = CollectionUrl(collection, target) + "?$filter=" + UrlEscape(filter) + "&$select=id";
    }
    while (!url.empty()) {
        const HttpResponse found = m_session->Send(transport, GetRequest(url));
        if (!found.Ok()) {
            reason = "looking for an earlier copy: " + DescribeFailure(found);
            return false;
        }
        const json reply = json::parse(found.body, nullptr, false);
        url.clear();
        if (!reply.is_object()) {
            reason = "unreadable answer while looking for an earlier copy";
            return false;
        }
        for (const json& entry : reply.value("value", json::array())) {
            if (!entry.is_object()) continue;
            // For the other collections the $filter has already selected by key, so an entry in
            // the answer is a match.
            bool match = collection != M365Collection::kTasks;
            if (!match)
                for (const json& ext : entry.value("extensions", json::array()))
                    if (ext.is_object() && ext.value("sourceKey", std::string()) == item.sourceKey) match = true;
            if (match && entry.contains("id") && entry["id"].is_string()) ids.push_back(entry["id"].get<std::string>());
        }
        if (reply.contains("@odata.nextLink") && reply["@odata.nextLink"].is_string())
            url = reply["@odata.nextLink"].get<std::string>();
    }
    return true;
}

// Returns true when the item is gone. A 404 counts as success, so a delete whose answer was lost
// can be repeated without failing the item.
bool M365Component::DeleteItem(HttpTransport& transport, M365Collection collection, const M365Target& target,
                               const std::string& id, std::string& reason)
{
    HttpRequest request;
    request.method = "DELETE";
    request.url = ItemUrl(collection, target, id);
    const HttpResponse r = m_session->Send(transport, request);
    if (r.Ok() || r.status == 404) return true;
    reason = "removing an incomplete copy: " + DescribeFailure(r);
    return false;
}

// Sends one attachment to an existing item. On failure the two flags steer the caller: `ambiguous`
// means the service may hold the attachment already, so TryOnce rebuilds the item, and `permanent`
// means another attempt is pointless. With neither set, the same attachment is sent again on the
// next attempt.
bool M365Component::AddAttachment(HttpTransport& transport, const M365Item& item, const std::string& id,
                                  const M365Attachment& a, std::string& reason, bool& ambiguous, bool& permanent)
{
    const M365Collection collection = CollectionOf(item.kind);
    const std::string base = ItemUrl(collection, {}, id) + "/attachments";
    // An attachment of exactly the limit still goes in one request.
    if (a.size <= m_settings.singleRequestAttachmentLimit) {
        std::string bytes = a.bytes;
        if (!a.file.empty()) {
            std::FILE* f = std::fopen(a.file.string().c_str(), "rb");
            if (!f) {
                reason = "attachment " + a.name + " cannot be read";
                permanent = true;
                return false;
            }
            bytes.resize(a.size);
            const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
            bytes.resize(got);
        }
        json body = {{"@odata.type", "#microsoft.graph.fileAttachment"},
                     {"name", a.name},
                     {"contentType", a.contentType},
                     {"contentBytes", EncodeBase64(bytes)}};
        if (a.isInline) {
            body["isInline"] = true;
            body["contentId"] = a.contentId;
        }
        const HttpResponse r = m_session->Send(transport, JsonRequest("POST", base, body));
        if (r.Ok() && r.sends > 1) {
            // Sent twice: the item may hold the attachment twice; it is made again.
            reason = "attachment " + a.name + " may have been added twice";
            ambiguous = true;
            return false;
        }
        if (r.Ok()) return true;
        reason = "attachment " + a.name + ": " + DescribeFailure(r);
        // The two flags exclude each other: this one needs status 0 or at least 500, while the
        // permanent statuses all lie in the 4xx range.
        ambiguous = MayHaveHappened(r);
        permanent = IsPermanent(r.status);
        return false;
    }

    // Larger files go through an upload session: the service hands out an address that
    // carries its own authorisation, and the file follows in ranges of at most 4 MB, each
    // read from the file or memory as it is sent.
    json info = {{"attachmentType", "file"}, {"name", a.name}, {"size", a.size}, {"contentType", a.contentType}};
    if (a.isInline) {
        info["isInline"] = true;
        info["contentId"] = a.contentId;
    }
    // A failure here is not ambiguous: opening a session attaches nothing, so a session left
    // unused does not put a second copy on the item.
    const HttpResponse session =
        m_session->Send(transport, JsonRequest("POST", base + "/createUploadSession", {{"AttachmentItem", info}}));
    if (!session.Ok()) {
        reason = "upload session for " + a.name + ": " + DescribeFailure(session);
        permanent = IsPermanent(session.status);
        return false;
    }
    const json reply = json::parse(session.body, nullptr, false);
    const std::string uploadUrl = reply.is_object() ? reply.value("uploadUrl", std::string()) : std::string();
    if (uploadUrl.empty()) {
        reason = "upload session for " + a.name + ": no upload address in the answer";
        return false;
    }
    // Closes the file on every way out of the function, including the early returns inside the
    // loop.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, std::fclose);
    if (!a.file.empty()) {
        file.reset(std::fopen(a.file.string().c_str(), "rb"));
        if (!file) {
            reason = "attachment " + a.name + " cannot be read";
            permanent = true;
            return false;
        }
    }
    // The minimum of 1 keeps the loop below moving; with a chunk size of 0, offset would never
    // grow.
    const std::uint64_t chunk = std::max<std::uint64_t>(m_settings.uploadChunkBytes, 1);
    std::uint64_t offset = 0;
    // The end of a range is inclusive. A 10-byte attachment with a chunk of 4 goes out as bytes
    // 0-3/10, 4-7/10 and 8-9/10. The ranges go out one after another, each after the previous one
    // was accepted.
    while (offset < a.size) {
        const std::uint64_t length = std::min(chunk, a.size - offset);
        HttpRequest put;
        put.method = "PUT";
        put.url = uploadUrl;
        put.headers = {{"Content-Type", "application/octet-stream"},
                       {"Content-Range", "bytes " + std::to_string(offset) + "-" + std::to_string(offset + length - 1) +
                                             "/" + std::to_string(a.size)}};
        put.bodyLength = length;
        // The reader borrows the raw pointer and `file` keeps ownership. This works because Send
        // returns before the file is closed.
        std::FILE* f = file.get();
        const std::string* memory = &a.bytes;
        const std::uint64_t start = offset;
        // `at` counts from the start of this range, so the position in the attachment is start +
        // at. With start 4 and at 2, reading begins at byte 6. Seeking on every call lets the
        // reader serve a range again from its beginning when the request is sent a second time.
        // Returning 0 ends the body early and fails the request.
        put.bodyReader = [f, memory, start](std::uint64_t at, char* buffer, std::size_t size) -> std::size_t {
            if (!f) {
                if (start + at >= memory->size()) return 0;
                const std::size_t n = std::min<std::size_t>(size, memory->size() - (start + at));
                std::copy_n(memory->data() + start + at, n, buffer);
                return n;
            }
            if (std::fseek(f, static_cast<long>(start + at), SEEK_SET) != 0) return 0;
            return std::fread(buffer, 1, size, f);
        };
        // The upload address is pre-authorised; a bearer token must not go with it.
        const HttpResponse r = m_session->Send(transport, put, /*authorize=*/false);
        const bool last = offset + length >= a.size;
        // A failed range abandons the session. The next attempt calls AddAttachment afresh, which
        // opens a new session and begins at byte 0.
        if (!r.Ok()) {
            reason = "upload of " + a.name + " at byte " + std::to_string(offset) + ": " + DescribeFailure(r);
            // Only the last range completes the attachment; an earlier failure leaves none.
            ambiguous = last && MayHaveHappened(r);
            return false;
        }
        offset += length;
    }
    return true;
}

// One attempt at the whole item, in the order clean-up, create, attachments, photo. What has been
// achieved is kept in `p`, so the next attempt skips finished steps. On false, `reason` tells why,
// and `p` tells the next attempt whether to resume, to search for copies or to start over.
bool M365Component::TryOnce(HttpTransport& transport, M365Item& item, const M365Target& target, Progress& p,
                            std::string& reason, bool& permanent)
{
    const M365Collection collection = CollectionOf(item.kind);
    if (p.restart && !p.id.empty()) {
        // If the delete fails, restart stays set and the next attempt begins with the delete
        // again.
        if (!DeleteItem(transport, collection, target, p.id, reason)) return false;
        Progress fresh;
        // The journal still lists this item as begun, so that flag is carried over while
        // everything else is reset.
        fresh.begun = p.begun;
        p = fresh;
    }
    if (p.unsure) {
        // An earlier run or attempt may have created the item without our learning its id:
        // every copy carrying its key is removed before it is sent again.
        std::vector<std::string> ids;
        // If the search or a delete fails, `unsure` stays set. Nothing new is created until the
        // earlier copies are known to be gone.
        if (!FindByKey(transport, item, target, ids, reason)) return false;
        for (const std::string& id : ids)
            if (!DeleteItem(transport, collection, target, id, reason)) return false;
        m_journal.Cleared(item.sourceKey);
        // This also resets `begun`, which matches the journal entry just cleared; the step below
        // then records a new start.
        p = Progress{};
    }
    if (p.id.empty()) {
        if (!p.begun) {
            // Written before the create request goes out. If the program ends between the create
            // and Done, the next run finds the entry pending and searches for the copy by its key.
            // Without a journal entry that copy would be duplicated, so a journal that cannot be
            // written stops the item.
            if (!m_journal.Begin(item.sourceKey)) {
                reason = "the upload journal cannot be written";
                permanent = true;
                return false;
            }
            p.begun = true;
        }
        // Works on a copy, because attachments are added to it below and item.resource must be
        // unchanged for another attempt.
        json body = item.resource;
        // Small attachments travel inside the create request, as far as the budget allows.
        std::uint64_t budget = m_settings.inlineAttachmentBudget;
        // Counted anew for each create, since the body is rebuilt from the first attachment.
        p.inlined = 0;
        if (collection == M365Collection::kMessages || collection == M365Collection::kEvents) {
            json list = json::array();
            for (const M365Attachment& a : item.attachments) {
                // Stops at the first attachment that does not fit instead of skipping it, because
                // attachmentsDone is an index and the inlined ones must be a prefix of the list.
                // With a budget of 3 MB and sizes of 1, 1, 2 and 0.5 MB, the first two travel
                // inline. The last two follow one by one, though the 0.5 MB one would have fit.
                if (!a.file.empty() || a.size > budget || a.size > m_settings.singleRequestAttachmentLimit) break;
                json att = {{"@odata.type", "#microsoft.graph.fileAttachment"},
                            {"name", a.name},
                            {"contentType", a.contentType},
                            {"contentBytes", EncodeBase64(a.bytes)}};
                if (a.isInline) {
                    att["isInline"] = true;
                    att["contentId"] = a.contentId;
                }
                list.push_back(std::move(att));
                budget -= a.size;
                ++p.inlined;
            }
            if (!list.empty()) body["attachments"] = std::move(list);
        }
        const HttpResponse created =
            m_session->Send(transport, JsonRequest("POST", CollectionUrl(collection, target), body));
        if (!created.Ok()) {
            reason = DescribeFailure(created);
            permanent = IsPermanent(created.status);
            // After a 4xx the service has refused the create, so a later attempt can post again at
            // once. After status 0 or a 5xx it must search by key first.
            p.unsure = MayHaveHappened(created);
            return false;
        }
        p.id = IdOf(created);
        // The item was created but cannot be addressed without its id, so it has to be found by
        // its source key and removed before a new try.
        if (p.id.empty()) {
            reason = "unreadable answer to the creation";
            p.unsure = true;
            return false;
        }
        if (created.sends > 1) {
            // The create went out twice (a connection died and libcurl sent it again): a copy
            // made by the first sending is removed.
            std::vector<std::string> ids;
            if (!FindByKey(transport, item, target, ids, reason)) {
                p.restart = true;
                return false;
            }
            for (const std::string& id : ids)
                if (id != p.id && !DeleteItem(transport, collection, target, id, reason)) {
                    p.restart = true;
                    return false;
                }
        }
        // Set only now, after the create and the check for copies have succeeded, so a failed
        // create does not count its inlined attachments as sent.
        p.attachmentsDone = p.inlined;
    }
    // The counter lives in `p` and moves on only after a success. If the third of five attachments
    // fails, the next attempt continues with the third and does not send the first two again.
    for (; p.attachmentsDone < item.attachments.size(); ++p.attachmentsDone) {
        bool ambiguous = false;
        if (!AddAttachment(transport, item, p.id, item.attachments[p.attachmentsDone], reason, ambiguous, permanent)) {
            // An attachment that may have arrived would arrive twice: the item starts over.
            p.restart = ambiguous;
            return false;
        }
    }
    // No ambiguity is tracked here: a PUT replaces the photo, so sending it again after a lost
    // answer gives the same result.
    if (!item.photo.empty() && !p.photoDone) {
        HttpRequest put;
        put.method = "PUT";
        put.url = ItemUrl(collection, target, p.id) + "/photo/$value";
        put.headers = {{"Content-Type", item.photoType.empty() ? std::string("image/jpeg") : item.photoType}};
        put.body = item.photo;
        const HttpResponse r = m_session->Send(transport, put);
        if (!r.Ok()) {
            reason = "photo: " + DescribeFailure(r);
            permanent = IsPermanent(r.status);
            return false;
        }
        p.photoDone = true;
    }
    return true;
}

// Drives TryOnce until it succeeds, fails for good, runs out of attempts or is stopped, and keeps
// the journal in step with the outcome.
UploadResult M365Component::Upload(HttpTransport& transport, M365Item& item, const M365Target& target)
{
    UploadResult result;
    // An item finished in an earlier run is answered from the journal without any request.
    if (m_journal.IsDone(item.sourceKey)) {
        result.outcome = UploadResult::Outcome::kAlreadyPresent;
        return result;
    }
    Progress p;
    // A pending entry means an earlier run began this item and did not record its end. The first
    // attempt then removes copies carrying its key before it creates anything.
    p.unsure = m_journal.IsPending(item.sourceKey);
    p.begun = p.unsure;
    std::string reason;
    // A setting of zero or less still gives one attempt.
    const int attempts = std::max(m_settings.attempts, 1);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (attempt > 1) {
            // The second attempt uses the first wait, and the last entry repeats once the list
            // runs out. With waits of 1 s and 5 s and four attempts, the pauses are 1, 5 and 5 s.
            const auto& waits = m_settings.retryWaits;
            const auto wait = waits.empty() ? std::chrono::milliseconds(0)
                                            : waits[std::min<std::size_t>(attempt - 2, waits.size() - 1)];
            if (!m_session->Sleep(wait)) break;
            // Before the last attempt the sign-in is renewed, in case it is what fails.
            if (attempt == attempts) m_tokens->Renew(nullptr);
        }
        if (m_session->Stopped()) break;
        result.attempts = attempt;
        bool permanent = false;
        if (TryOnce(transport, item, target, p, reason, permanent)) {
            // Recorded only when the attachments and photo are in place too, so a partly sent item
            // is not skipped by the next run.
            m_journal.Done(item.sourceKey, p.id);
            result.outcome = UploadResult::Outcome::kUploaded;
            result.id = p.id;
            return result;
        }
        if (permanent) break;
    }
    if (m_session->Stopped()) {
        // What was begun stays pending in the journal; the next run completes it.
        result.outcome = UploadResult::Outcome::kStopped;
        result.reason = "stopped";
        return result;
    }
    // A failed item leaves nothing half-made behind.
    std::string ignored;
    // The entry is cleared only if the delete worked. When it fails, or the id was never learned,
    // the entry stays pending and the next run searches for the copy by key.
    if (!p.id.empty() && DeleteItem(transport, CollectionOf(item.kind), target, p.id, ignored))
        m_journal.Cleared(item.sourceKey);
    result.outcome = UploadResult::Outcome::kFailed;
    result.reason = reason.empty() ? "the upload failed" : reason;
    return result;
}

// ----------------------------------------------------------------------------------------------
// Queue

void M365Component::StartWorkers()
{
    // Sets m_closing back to false because a previous StopWorkers left it true; otherwise new
    // threads would exit as soon as they found the queue empty. At least one worker is started
    // even if the setting is zero or negative.
    std::lock_guard lock(m_queueMutex);
    m_closing = false;
    const int count = std::max(m_settings.maxInFlight, 1);
    for (int i = 0; i < count; ++i) m_workers.emplace_back([this] { WorkerLoop(); });
}

void M365Component::StopWorkers()
{
    {
        std::unique_lock lock(m_queueMutex);
        // Waits for the queue to run dry and running jobs to end before closing, so submitted
        // items still get their completion call. The flag is set under the same lock, so no job
        // can slip in between the check and the change.
        m_queueChanged.wait(lock, [&] { return m_queue.empty() && m_active == 0; });
        m_closing = true;
    }
    m_queueChanged.notify_all();
    for (std::thread& t : m_workers) t.join();
    m_workers.clear();
}

// The body of one worker thread: take a job, upload it, report it, count it. The lock is held only
// for the queue and the counters, so uploads run side by side.
void M365Component::WorkerLoop()
{
    HttpTransport transport(m_session->Limits());
    while (true) {
        Job job;
        {
            std::unique_lock lock(m_queueMutex);
            m_queueChanged.wait(lock, [&] { return m_closing || !m_queue.empty(); });
            // The wait ends with an empty queue only when m_closing is set, so this is the way out
            // of the thread.
            if (m_queue.empty()) return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
            // Raised under the same lock as the pop. Otherwise Drain could see an empty queue and
            // no active job while this one is still in hand.
            ++m_active;
        }
        // Room in the queue may be what a blocked Submit is waiting for. Submitters, workers and
        // Drain wait on one condition variable for different things, so all are woken; waking one
        // could pick a thread that has nothing to do.
        m_queueChanged.notify_all();
        UploadResult result;
        // After a cancel, the remaining jobs pass through here without any request but still reach
        // their completion, so the queue empties quickly.
        if (m_stop.Raised()) {
            result.outcome = UploadResult::Outcome::kStopped;
            result.reason = "stopped";
        } else {
            result = Upload(transport, job.item, job.target);
        }
        // Runs on the worker thread, outside the lock, while the job still counts as active. Drain
        // and StopWorkers therefore return only after the completions have returned, and a
        // completion must not call either of them, since it would wait for itself.
        if (job.done) job.done(job.item, result);
        {
            std::lock_guard lock(m_queueMutex);
            switch (result.outcome) {
                case UploadResult::Outcome::kUploaded: ++m_counts.uploaded; break;
                case UploadResult::Outcome::kAlreadyPresent: ++m_counts.alreadyPresent; break;
                case UploadResult::Outcome::kFailed: ++m_counts.failed; break;
                case UploadResult::Outcome::kStopped: ++m_counts.stopped; break;
            }
            // Lowered in the same locked step as the counters, so a caller returning from Drain
            // finds this job already in Counts.
            --m_active;
        }
        m_queueChanged.notify_all();
    }
}

// Hands the item to the workers and returns without waiting for its upload. False means nothing
// was queued, and `done` will not be called.
bool M365Component::Submit(M365Item item, const M365Target& target, Completion done)
{
    if (!m_connected) return false;
    std::unique_lock lock(m_queueMutex);
    // Blocks the caller while the queue is full, which bounds the items held in memory. Jobs
    // already taken by workers do not count: with a depth of 8 and 4 workers, up to 12 items can
    // be held. A depth below 1 is treated as 1, since otherwise no item could ever enter.
    m_queueChanged.wait(lock, [&] { return static_cast<int>(m_queue.size()) < std::max(m_settings.queueDepth, 1); });
    m_queue.push_back({std::move(item), target, std::move(done)});
    // Released before the notification so that a woken worker can take the lock at once.
    lock.unlock();
    m_queueChanged.notify_all();
    return true;
}

void M365Component::Drain()
{
    std::unique_lock lock(m_queueMutex);
    // Both conditions are needed: an empty queue alone would overlook jobs that workers have taken
    // but not finished.
    m_queueChanged.wait(lock, [&] { return m_queue.empty() && m_active == 0; });
}

UploadCounts M365Component::Counts() const
{
    // The lock gives a consistent copy, as workers change the counters under the same mutex.
    std::lock_guard lock(m_queueMutex);
    return m_counts;
}

// The blocking form of CreateFolder plus Submit: it returns once this one item has ended. Other
// queued items may finish before or after it.
bool M365Component::UploadItem(M365Item item, const std::string& folderPath, const std::string& containerClass,
                               UploadResult* result)
{
    M365Target target;
    const std::string error = CreateFolder(folderPath, containerClass, &target);
    if (!error.empty()) {
        if (result) *result = {UploadResult::Outcome::kFailed, error, {}, 0};
        return false;
    }
    std::promise<UploadResult> promise;
    auto outcome = promise.get_future();
    // When Submit refuses, the completion never runs and the promise is never fulfilled. The
    // function has to return here, because outcome.get() would wait forever.
    if (!Submit(std::move(item), target, [&promise](M365Item&, const UploadResult& r) { promise.set_value(r); })) {
        if (result) *result = {UploadResult::Outcome::kFailed, "not signed in", {}, 0};
        return false;
    }
    const UploadResult r = outcome.get();
    if (result) *result = r;
    // An item the journal already lists as done counts as success, so a repeated run reports the
    // same result for it.
    return r.outcome == UploadResult::Outcome::kUploaded || r.outcome == UploadResult::Outcome::kAlreadyPresent;
}

}  // namespace korvale
