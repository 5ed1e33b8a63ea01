// UploadJournal: what earlier exports put into one Microsoft 365 mailbox, kept as a small
// append-only file beside the settings ("<settings>/Microsoft 365 uploads/<id>.journal").
// Each item is noted by its source key when its upload begins ("B key") and when it is
// complete ("D key id"). A re-run skips what is done; an item that was begun but not
// completed (stopped, network lost, process killed) is looked up by its key in the mailbox,
// removed and sent again, so every item ends up there exactly once. The file holds keys and
// Graph ids only, no mail content and no secrets.
#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace korvale {

class UploadJournal {
public:
    UploadJournal() = default;
    ~UploadJournal();
    UploadJournal(const UploadJournal&) = delete;
    UploadJournal& operator=(const UploadJournal&) = delete;

    // The journal file of a mailbox: a name derived from the Graph address, tenant and user.
    static std::filesystem::path PathFor(const std::filesystem::path& folder, const std::string& graphUrl,
                                         const std::string& tenant, const std::string& user);

    // Reads the journal at path (a missing file is an empty journal) and opens it for
    // appending; the folder is created private to the user. False with the reason when the
    // file cannot be opened or written.
    bool Open(const std::filesystem::path& path, std::string* error);
    void Close();
    bool IsOpen() const;

    bool IsDone(const std::string& key) const;
    // Begun by an earlier run (or attempt) and not completed.
    bool IsPending(const std::string& key) const;
    // Records the start and the end of an item's upload; each line reaches the file at once.
    bool Begin(const std::string& key);
    bool Done(const std::string& key, const std::string& id);
    // The item of a pending key was removed from the mailbox (or never arrived).
    bool Cleared(const std::string& key);

    std::size_t DoneCount() const;
    const std::filesystem::path& Path() const { return m_path; }

private:
    bool Append(const std::string& line);

    mutable std::mutex m_mutex;
    std::filesystem::path m_path;
    int m_fd = -1;
    std::unordered_map<std::string, std::string> m_done;  // key -> Graph id
    std::unordered_set<std::string> m_pending;
};

}  // namespace korvale
