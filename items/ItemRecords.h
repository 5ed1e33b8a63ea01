// Item records: what the OLM item parsers fill on the save road (OlmItemRecord and its
// per-kind parts) and on the preview road (list records and the mail header).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Kinds.h"
#include "items/OleDate.h"

namespace korvale {

// The item-type text of the log row: "Message", "Note", "Contact", "Contact Group", "Task",
// "Calendar"; empty for kNone.
const char* ItemLogType(OlmItemKind kind);

// MAPI message flag for a read item ([MS-OXCMSG] 2.2.1.6 PidTagMessageFlags).
inline constexpr std::int32_t kItemFlagRead = 0x1;

// One recipient in document order. `kind` is the MAPI recipient type the writers use.
struct RecipientEntry {
    enum Kind : int { kSender = 0, kTo = 1, kCc = 2, kBcc = 3 };

    int kind = kTo;
    std::string displayName;
    std::string address;
    std::string addressType;  // left empty by the parsers; the writers use "SMTP" for empty
};

// One attachment of a mail or event. `fileName` and `entryKey` are what the save road
// needs; the rest is what the document says about the attachment, kept so a writer can make
// a faithful copy (content type, inline parts of HTML bodies).
struct AttachmentInfo {
    std::string fileName;  // cleaned name with an extension (".eml" when none is known)
    std::string entryKey;  // key of the attachment index (AttachmentKeyFromUrl)
    // What the document says beyond the name and key:
    std::string url;             // OPFAttachmentURL as written: the entry's path in the archive
    std::string originalName;    // OPFAttachmentName as written (not cleaned)
    std::string extension;       // OPFAttachmentContentExtension
    std::string contentType;     // OPFAttachmentContentType, e.g. "image/png"
    std::string contentId;       // OPFAttachmentContentID (without angle brackets)
    std::int64_t fileSize = -1;  // OPFAttachmentContentFileSize; -1 when not given
    bool isInline = false;       // OPFAttachmentContentIsInline / a content id referenced by the HTML body
};

// Message-level fields that every kind fills in part. Texts start empty; dates start as
// value 0, status valid (OleDateValue's default).
struct MessageFields {
    std::string bccList;        // mails: Bcc addresses joined by ","
    std::string ccList;         // mails: Cc addresses joined by ","
    std::string hasHtmlText;    // mails: text of OPFMessageGetHasHTML as written ("1", "0", ...)
    std::string subject;        // subject, display name, summary, task name or note title
    OleDateValue sentTime;      // mails (UTC)
    OleDateValue receivedTime;  // mails; modification date of events, contacts (UTC)
    std::string senderAddress;  // mails: From address (its name when it has none); events: organizer
    std::string toList;         // mails: To addresses joined by ","; events: attendees
    std::string categories;     // each non-empty category name followed by ";"
    std::int32_t categoryCount = 0;
    std::int32_t priority = 0;  // mails: OPFMessageGetPriority

    // Further facts the archive has and a writer needs for a faithful item:
    std::string senderName;                           // display name of the From address (empty when not given)
    std::optional<bool> isRead;                       // OPFMessageGetIsRead when the document says
    std::optional<bool> isOutgoing;                   // OPFMessageIsOutgoing / OPFMessageGetIsOutgoing
    std::string messageId;                            // OPFMessageCopyMessageID (Internet Message-ID)
    std::string inReplyTo;                            // OPFMessageCopyInReplyTo
    std::string references;                           // OPFMessageCopyReferences
    std::string threadTopic;                          // OPFMessageCopyThreadTopic
    std::string replyToList;                          // OPFMessageCopyReplyToAddresses, joined by ","
    std::vector<RecipientEntry> replyTo;              // the same with their names (kind unused)
    OleDateValue createdTime = OleDateValue::Null();  // notes: OPFNoteCopyCreationDate
};

// Contact fields ([MS-OXOCNTC] names the matching properties). Texts start empty, dates as
// value 0 status valid.
struct ContactFields {
    std::string assistantPhone;
    OleDateValue birthday;
    std::string bloodType;
    std::string businessCity;
    std::string businessCountry;
    std::string businessFax;
    std::string businessHomePage;
    std::string businessPhone;
    std::string businessPhone2;
    std::string businessZip;
    std::string businessState;
    std::string businessStreetAddress;
    std::string title;
    std::string businessCompany;
    std::string email1;  // address of type "0"
    std::string email2;  // type "1"
    std::string email3;  // type "2"
    std::string homeWebPage;
    std::string children;
    std::string businessDepartment;
    std::string firstName;
    std::string interests;
    std::string homeCity;
    std::string homeCountry;
    std::string homeFax;
    std::string homePhone;
    std::string homePhone2;
    std::string homeZip;
    std::string homeState;
    std::string homeStreetAddress;
    std::string imAddress;
    std::string businessTitle;  // job title
    std::string location;       // not in the archive; kept for the writers
    std::string managerName;    // not in the archive; kept for the writers
    std::string middleName;
    std::string cellPhone;
    std::string nickName;
    std::string otherFax;
    std::string otherCity;
    std::string otherCountry;
    std::string otherPhone;
    std::string otherState;
    std::string otherStreetAddress;
    std::string otherZip;
    std::string pager;
    std::string mainPhone;
    std::string radioPhone;
    std::string spousesName;
    std::string nameSuffix;
    std::string lastName;
    std::string pictureData;  // Base64 text of OPFContactAddPicture (the writer decodes it)
    OleDateValue anniversary;

    // Display names given with e-mail addresses 1-3 (OPFContactEmailAddressName),
    // and the display name itself (also in MessageFields::subject).
    std::string email1Name;
    std::string email2Name;
    std::string email3Name;
    std::string displayName;
};

// One member of a contact group: name, address and a third text the parser leaves empty
// (the writers may use it for the address type).
struct DIST_List {
    std::string name;
    std::string address;
    std::string addressType;
};

struct GroupFields {
    std::int64_t counter = 0;        // set to 0 when the member list is read
    std::vector<DIST_List> members;  // in document order
};

// Recurrence of an event or task as written in the document.
struct RecurrenceFields {
    std::int32_t recurrenceType = 0;  // 1 daily, 2 weekly, 3 monthly, 4 yearly, 0 none/other
    OleDateValue recurrenceStart;
    OleDateValue recurrenceEnd;
    std::string occurrenceCount;  // OPFRecurrenceGetOccurenceCount as written
    std::string interval;         // OPFRecurrencePatternInterval as written
    // The pattern details a writer needs to rebuild a weekly or monthly series.
    std::string patternTypeText;       // OPFRecurrencePatternType as written ("Weekly", ...)
    std::string daysOfWeekText;        // OPFRecurrencePatternDaysOfWeek as written
    std::uint32_t daysOfWeekMask = 0;  // bit 0 Sunday .. bit 6 Saturday, when the days are named
    std::string week;                  // OPFRecurrencePatternWeek as written
    // Every child of OPFRecurrencePattern as (element name, text), in document order, so a
    // writer can use details (day of month, month of year, ...) this record does not name.
    std::vector<std::pair<std::string, std::string>> patternElements;
};

struct EventFields {
    OleDateValue endTime;
    std::string location;
    OleDateValue startTime;
    std::int32_t busyStatus = 2;       // OPFCalendarEventCopyFreeBusyStatus, 2 (busy) when absent
    std::int32_t allDay = 0;           // 1 when the all-day text is exactly "1"
    std::int32_t reminderMinutes = 0;  // reminder delta (seconds) / 60 when above 0
    std::int32_t hasReminder = 0;
    std::int32_t isPrivate = 0;  // 1 when the private text is exactly "1"
    std::int32_t isRecurring = 0;
    RecurrenceFields recurrence;
    // Further facts of the item:
    std::string organizer;  // OPFCalendarEventCopyOrganizer as written
    std::string uid;        // OPFCalendarEventCopyUUID, when present
};

struct TaskFields {
    OleDateValue dueTime;
    OleDateValue startTime;
    OleDateValue completedTime;
    OleDateValue reminderTime;
    std::int32_t priority = 0;
    std::int32_t isRecurring = 0;  // 1 when OPFTaskCopyRecurrence is present
    RecurrenceFields recurrence;
    // Further facts of the item:
    OleDateValue modifiedTime = OleDateValue::Null();  // OPFTaskCopyModDate
    std::string notePlain;                             // OPFTaskCopyNotePlain
};

// The envelope a save parser fills and a writer receives, one per item document.
struct OlmItemRecord {
    OlmItemKind kind = OlmItemKind::kNone;
    MessageFields message;                   // every kind
    std::unique_ptr<ContactFields> contact;  // contacts only
    std::unique_ptr<EventFields> event;      // calendar events only
    std::unique_ptr<TaskFields> task;        // tasks only
    std::unique_ptr<GroupFields> group;      // contact groups only
    std::vector<RecipientEntry> recipients;  // in document order
    std::int32_t filled = 0;                 // 1 once a parser has run

    // MAPI message flags and read indicator (0: the writer marks the item unread). Mails
    // take them from OPFMessageGetIsRead when the document says; items that are not mails
    // are always read.
    std::int32_t messageFlags = 0;
    std::int32_t readIndicator = 0;

    // Bodies live here (not on the reader) so records can be handed between threads.
    std::string htmlBody;   // mail HTML body; note text, event description, contact/task notes
    std::string plainBody;  // mail plain body only

    // Attachments of the item, in document order.
    std::vector<AttachmentInfo> attachments;
    // Key of the folder the item was filed under; the account it names scopes the short-key
    // lookup of the attachments (set by the save road, not by the parsers).
    std::string folderKey;

    // What the save filter and the log row need.
    OleDateValue filterDate;      // mails: sent date at 00:00 (value 0 when absent)
    std::string filterSender;     // mails: From address as read
    bool subjectPresent = false;  // the document had its subject/title element (log row rule)
    // "--", or the decimal number of attachments when there is at least one.
    std::string AttachmentCountText() const;
};

// --- Preview road ---

// Header fields of one mail as the mail list shows them.
struct MailPreviewHeader {
    std::string m_strItemFrom;   // cleaned From address, or name when it has no address
    std::string m_strItemTo;     // cleaned To addresses (name when no address), joined by ","
    std::string m_strItemCc;     // Cc addresses joined by ","
    std::string m_strItemDate;   // sent time in local time, "%Y-%m-%d %H:%M:00"; "" when unreadable
    std::string m_strItemTitle;  // cleaned subject, "Unknown" without one
    std::int32_t m_nItemPriority = 0;
    std::int32_t m_nItemKind = 3;
    bool m_bItemHasAttachments = false;
    std::vector<AttachmentInfo> m_arrLoadedAttachments;  // fileName only
    // For sorting and display in the list:
    OleDateValue sentTime = OleDateValue::Null();  // UTC, as parsed
    std::optional<bool> isRead;
};

struct ContactsDetailsData {
    std::int32_t isGroup = 0;
    std::string displayName;
    std::string detailText;                // "label value\r\n" per filled field
    std::array<std::string, 7> cardLines;  // first seven card lines, "label value"
    std::string folderName;
    std::string pictureData;  // the contact's picture as Base64 text (tile photo)
};

struct CalendarItem {
    std::string subject;  // summary, "Unknown" when none
    std::string location;
    std::string description;
    std::string folderName;
    OleDateValue startTime;  // local time
    OleDateValue endTime;    // local time
    std::int32_t isRecurring = 0;
    std::vector<std::string> attachmentNames;
    std::vector<std::string> attachmentKeys;
    std::vector<std::string> attachmentUrls;  // OPFAttachmentURL as written, one per name
    std::int32_t allDay = 0;                  // all-day events are shown by date
    RecurrenceFields recurrence;              // the series the calendar expands (ListOccurrences)
};

struct TasksItem {
    std::string name;  // "Unknown" when none
    std::string notePlain;
    std::string note;
    OleDateValue dueTime;    // local; status null when the document has no due date
    OleDateValue startTime;  // local
    std::string folderName;
    std::vector<std::string> attachmentNames;  // tasks list no attachments
    std::vector<std::string> attachmentKeys;
};

struct RecoveredNotesData {
    std::string title;  // "Unknown" when none
    std::string text;
    std::int32_t marker = 0;  // 1 once parsed
    std::string folderName;
};

}  // namespace korvale
