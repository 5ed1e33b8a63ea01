// M365Component: the Microsoft 365 side of an export over Microsoft Graph. Connect signs in
// (and answers "Connected to M365 Successfully" exactly when it did), CreateFolder makes a
// mailbox folder path (mail folders, or the contact folder, calendar or To Do list its
// container class calls for), UploadItem puts one item there, Disconnect ends the sign-in.
// Items can also be queued (Submit): up to maxInFlight of them travel at once, each tried up
// to `attempts` times, and a journal beside the settings makes a re-run skip what arrived.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "m365/GraphItems.h"
#include "m365/GraphSession.h"
#include "m365/M365Settings.h"
#include "m365/SecretText.h"
#include "m365/TokenProvider.h"
#include "m365/UploadJournal.h"

namespace korvale {

// Where the items of one folder go: a mail folder, a contact folder, a calendar or a To Do
// list (id empty: the mailbox's default contacts folder, calendar or task list).
struct M365Target {
    M365Collection collection = M365Collection::kMessages;
    std::string id;
    std::string name;  // how the mailbox shows it, for the log
};

struct UploadResult {
    enum class Outcome { kUploaded, kAlreadyPresent, kFailed, kStopped };
    Outcome outcome = Outcome::kFailed;
    std::string reason;  // why it failed
    std::string id;      // the Graph id of the created item
    int attempts = 0;
};

struct UploadCounts {
    std::uint64_t uploaded = 0;
    std::uint64_t alreadyPresent = 0;
    std::uint64_t failed = 0;
    std::uint64_t stopped = 0;
};

// "Mailbox\\Account\\Inbox" -> {"Account", "Inbox"}: the Part's folder path form, split at
// backslashes, without the leading "Mailbox" and without empty segments.
std::vector<std::string> SplitMailboxPath(const std::string& folderPath);
// The kind of target a container class calls for: IPF.Contact, IPF.Appointment, IPF.Task;
// every other class (IPF.Note, IPF.StickyNote) is a mail folder.
M365Collection CollectionOfClass(const std::string& containerClass);

class M365Component {
public:
    explicit M365Component(M365Settings settings = {});
    ~M365Component();
    M365Component(const M365Component&) = delete;
    M365Component& operator=(const M365Component&) = delete;

    // The stop flag of the job: waits and queued items end when it is set. It may be
    // attached at any time, also after the sign-in (null detaches it).
    void SetStopFlag(const std::atomic<bool>* stop);
    // Ends a sign-in under way (device code or browser; or the next one, when none has begun),
    // every wait and the queued items, from another thread. Disconnect and the sign-in it ended
    // clear it, so the next Connect starts afresh.
    void Cancel() { m_stop.Raise(); }

    // Signs in as the application (client credentials) for the mailbox of `email`, checks
    // that the mailbox can be opened, and opens its journal. Returns kM365ConnectedText or
    // the reason the sign-in failed. The secret is kept for renewals until Disconnect.
    std::string Connect(const std::string& email, const std::string& tenant, const std::string& clientId,
                        SecretText secret);
    // The mailbox owner's own sign-in: device code (useBrowser false) or the browser with a
    // loopback redirect. publicClientId comes from the settings when set there.
    std::string ConnectDelegated(const std::string& email, const std::string& tenant, const std::string& clientId,
                                 bool useBrowser, const DelegatedPrompt& prompt);
    // Waits for queued items, stops the upload threads, forgets tokens and the secret.
    void Disconnect();
    bool Connected() const { return m_connected; }
    const std::string& Status() const { return m_status; }

    // Renews the sign-in when it is due (the writer asks every sixth item).
    bool RenewSignInIfDue(std::string* error = nullptr);

    // Makes the folder path (see SplitMailboxPath) for a container class, reusing folders
    // that exist. Returns "" on success or the reason; `target` receives where its items go.
    std::string CreateFolder(const std::string& folderPath, const std::string& containerClass,
                             M365Target* target = nullptr);
    std::string CreateFolder(const std::vector<std::string>& segments, const std::string& containerClass,
                             M365Target* target = nullptr);

    // Uploads one item into the folder path and waits for it; true when it is in the mailbox
    // (also when an earlier run put it there).
    bool UploadItem(M365Item item, const std::string& folderPath, const std::string& containerClass,
                    UploadResult* result = nullptr);

    // Queues an item for `target`; blocks while the queue is full. `done` runs on an upload
    // thread when the item is finished (the item is handed back, e.g. to delete its files).
    using Completion = std::function<void(M365Item& item, const UploadResult& result)>;
    bool Submit(M365Item item, const M365Target& target, Completion done);
    // Waits until every queued item is finished.
    void Drain();

    UploadCounts Counts() const;
    const M365Settings& Settings() const { return m_settings; }
    const std::filesystem::path& JournalPath() const { return m_journal.Path(); }

private:
    struct Job {
        M365Item item;
        M365Target target;
        Completion done;
    };
    struct Progress;

    std::string Ended(std::string status);
    std::string Start(std::unique_ptr<TokenProvider> tokens, const std::string& email, const std::string& tenant,
                      bool delegated);
    void StartWorkers();
    void StopWorkers();
    void WorkerLoop();
    UploadResult Upload(HttpTransport& transport, M365Item& item, const M365Target& target);
    bool TryOnce(HttpTransport& transport, M365Item& item, const M365Target& target, Progress& p, std::string& reason,
                 bool& permanent);
    bool FindByKey(HttpTransport& transport, const M365Item& item, const M365Target& target,
                   std::vector<std::string>& ids, std::string& reason);
    bool DeleteItem(HttpTransport& transport, M365Collection collection, const M365Target& target,
                    const std::string& id, std::string& reason);
    bool AddAttachment(HttpTransport& transport, const M365Item& item, const std::string& id,
                       const M365Attachment& attachment, std::string& reason, bool& ambiguous, bool& permanent);

    std::string EnsureMailFolder(const std::string& parentId, const std::string& name, std::string& id);
    std::string EnsureContactFolder(const std::string& parentId, const std::string& name, std::string& id);
    std::string EnsureCalendar(const std::string& name, std::string& id);
    std::string EnsureTaskList(const std::string& name, bool defaultList, std::string& id);
    std::string EnsureByPost(const std::string& collectionUrl, const std::string& nameField, const std::string& name,
                             std::string& id);

    std::string ItemUrl(M365Collection collection, const M365Target& target, const std::string& id) const;
    std::string CollectionUrl(M365Collection collection, const M365Target& target) const;

    M365Settings m_settings;
    StopSignal m_stop;
    std::unique_ptr<TokenProvider> m_tokens;
    std::unique_ptr<GraphSession> m_session;
    UploadJournal m_journal;
    bool m_connected = false;
    std::string m_status;

    std::mutex m_folderMutex;
    std::unique_ptr<HttpTransport> m_folderTransport;
    std::map<std::string, M365Target> m_folders;  // by collection and path

    mutable std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::deque<Job> m_queue;
    int m_active = 0;
    bool m_closing = false;
    std::vector<std::thread> m_workers;
    UploadCounts m_counts;
};

}  // namespace korvale
