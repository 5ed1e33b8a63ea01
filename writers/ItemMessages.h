// Turns parsed OLM item records into MAPI messages of our mail store. Every output format
// (PST, MSG, EML, ...) serialises these messages, so an item looks the same in all of them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "writers/RecordsAndTags.h"

namespace korvale {

// The bytes of one attachment of an item, as taken out of the archive.
struct ItemAttachmentData {
    AttachmentInfo info;         // names, content type, content id, inline flag
    Binary bytes;                // the attachment's content (used when file is empty)
    std::filesystem::path file;  // or a file holding it, streamed by the store
};

// One message per item kind. All dates of the record are UTC and go to the store unchanged,
// except where a property holds a calendar day (all-day events, birthdays, task dates).
Message BuildMailMessage(const OlmItemRecord& record, const std::vector<ItemAttachmentData>& attachments);
Message BuildContactMessage(const OlmItemRecord& record);
Message BuildDistListMessage(const OlmItemRecord& record);
Message BuildAppointmentMessage(const OlmItemRecord& record, const std::vector<ItemAttachmentData>& attachments);
Message BuildTaskMessage(const OlmItemRecord& record);
Message BuildNoteMessage(const OlmItemRecord& record);
// Dispatch by record.kind; throws std::invalid_argument for kNone.
Message BuildItemMessage(const OlmItemRecord& record, const std::vector<ItemAttachmentData>& attachments);
// The same, moving the attachments' bytes into the message instead of copying them: the list keeps
// their names and scratch files, not their bytes.
Message BuildItemMessage(const OlmItemRecord& record, std::vector<ItemAttachmentData>&& attachments);

// --- Pieces shared with the other writers ---

// The category list: "A;;B;" with count 2 gives {"A", "B"}; pieces beyond the count are
// dropped; a text without any piece (";") is its own only element.
std::vector<std::string> SplitCategories(std::string_view text, int count);
// Decodes standard Base64; characters outside the alphabet are ignored.
Binary DecodeBase64(std::string_view text);
// Mapping of the archive's busy status to PidLidBusyStatus: 0->2, 1->0, 2->1, 3 and above ->3.
int MapBusyStatus(int archiveValue);
// The calendar day of a UTC date-time as local midnight of that day, in UTC: what Outlook
// stores for a day (all-day events, birthdays), so the day stays the same in this zone.
OleDateValue DayAsLocalMidnightUtc(OleDateValue utc);

}  // namespace korvale
