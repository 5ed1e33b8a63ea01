// Settings of the Microsoft 365 client: where it signs in and where Graph lives (so tests and
// national clouds can point elsewhere), its pace (retries, parallel requests, token renewal)
// and where the re-run journal is kept.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korvale {

inline constexpr const char* kDefaultLoginUrl = "https://login.microsoftonline.com";
inline constexpr const char* kDefaultGraphUrl = "https://graph.microsoft.com/v1.0";

// The status text of a successful sign-in; callers compare it exactly.
inline constexpr const char* kM365ConnectedText = "Connected to M365 Successfully";

struct M365Settings {
    std::string loginUrl = kDefaultLoginUrl;  // OAuth 2.0 authority, without the tenant
    std::string graphUrl = kDefaultGraphUrl;  // Graph root including the version
    // The public client (application) ID used for the delegated sign-in; empty means the
    // application ID typed for the export.
    std::string publicClientId;
    // Where the journal of uploaded items lives; empty means beside the settings file.
    std::filesystem::path journalFolder;

    // An item is tried this many times; before attempt n+1 the upload waits waits[n-1].
    int attempts = 4;
    std::vector<std::chrono::milliseconds> retryWaits = {std::chrono::seconds(2), std::chrono::seconds(4),
                                                         std::chrono::seconds(6)};
    // Requests to one mailbox that may be under way at once (Exchange allows 4 per app and mailbox).
    int maxInFlight = 4;
    // Longest wait a Retry-After may ask for before the request counts as failed, and how
    // many throttled answers one request may receive.
    std::chrono::seconds maxRetryAfter{300};
    int maxThrottledRetries = 20;

    // A token is renewed once it is this old, and always before it expires (at the latest
    // tokenExpiryMargin before its end, or halfway through a short life).
    std::chrono::seconds renewAfter{3000};
    std::chrono::seconds tokenExpiryMargin{120};

    // Network limits of one request: connecting, and how long a transfer may stall.
    std::chrono::seconds connectTimeout{30};
    std::chrono::seconds stallTimeout{120};
    std::chrono::seconds requestTimeout{0};  // 0: no overall limit (large uploads take long)

    // Attachments up to this size go up in one request; larger ones through an upload session
    // in chunks of uploadChunkBytes (a multiple of 320 KiB below the 4 MB request limit).
    std::uint64_t singleRequestAttachmentLimit = 3u * 1000u * 1000u;
    std::uint64_t inlineAttachmentBudget = 2u * 1024u * 1024u;  // raw bytes inlined in a create request
    std::uint64_t uploadChunkBytes = 10u * 320u * 1024u;

    // Items queued for upload beyond the ones being sent (bounds memory and scratch files).
    int queueDepth = 8;

    // The loopback address the delegated sign-in listens on and the redirect it registers.
    std::string redirectHost = "localhost";
};

// The folder the settings file lives in: $XDG_CONFIG_HOME (or ~/.config) plus
// "Korvale Data Recovery", as the desktop program keeps it.
std::filesystem::path DefaultSettingsFolder();

}  // namespace korvale
