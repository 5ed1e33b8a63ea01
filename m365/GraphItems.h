// The Graph resources an archive item becomes: a message (mails, and notes, which Graph has
// no resource for), a contact (contacts, and contact groups, which Graph has no resource
// for either), an event, or a To Do task. Pure functions of the parsed item record, so the
// values that go up can be checked without a server.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "writers/ItemMessages.h"

namespace korvale {

enum class M365ItemKind { kMail, kContact, kContactGroup, kEvent, kTask, kNote };

// The Graph collection an item kind is created in.
enum class M365Collection { kMessages, kContacts, kEvents, kTasks };
M365Collection CollectionOf(M365ItemKind kind);

// One attachment of an item: its bytes in memory, or a file that is read as it is sent.
struct M365Attachment {
    std::string name;
    std::string contentType;
    std::string contentId;
    bool isInline = false;
    std::string bytes;
    std::filesystem::path file;
    std::uint64_t size = 0;
};

struct M365Item {
    M365ItemKind kind = M365ItemKind::kMail;
    std::string sourceKey;
    nlohmann::json resource;  // the create request, without attachments
    std::vector<M365Attachment> attachments;
    std::string photo;      // a contact's picture
    std::string photoType;  // its content type
    std::string title;      // subject or name, for the log
    std::string storedAs;   // how an item without a Graph resource of its own is kept
};

// The named extended property that carries an item's source key (set on messages, contacts
// and events; To Do tasks carry it in an open extension).
inline constexpr const char* kSourceKeyPropertyId =
    "String {E451A635-5BDD-4F37-B027-7930644172A8} Name KorvaleSourceKey";
inline constexpr const char* kSourceKeyExtensionName = "com.korvale.olmconv";

// A stable key for an item of an archive: the SHA-256 of its mailbox, folder path and the
// fields that make the item what it is (kind, subject, ids, dates, people, bodies,
// attachment names and sizes). The same archive gives the same keys on every run; the
// caller numbers exact duplicates within a folder (see DuplicateKey).
std::string ItemSourceKey(const std::string& mailbox, const std::string& folderPath, const OlmItemRecord& record);
// The key of the n-th (from 1) item of a folder whose ItemSourceKey is `key`.
std::string DuplicateKey(const std::string& key, int ordinal);

// The Graph resource for a record. Attachment bytes are moved into the item (files stay
// files). Throws std::invalid_argument for a record without a kind.
M365Item BuildM365Item(const OlmItemRecord& record, std::vector<ItemAttachmentData> attachments,
                       const std::string& sourceKey);

// Graph's forms of dates: "2024-03-05T10:17:09Z" and {"dateTime", "timeZone": "UTC"}.
std::string GraphUtcText(OleDateValue utc);
nlohmann::json GraphDateTimeTimeZone(OleDateValue utc);

// The content type of picture bytes by their signature (JPEG, PNG, GIF, BMP).
std::string PictureContentType(const std::string& bytes);

}  // namespace korvale
