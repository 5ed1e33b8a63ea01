// Internal to the item parsers: a light view of one element of a parsed item document and
// the small readers the per-kind parsers share (numbers, categories, recipient lists).
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/ItemParser.h"
#include "xml/XmlDocument.h"

namespace korvale::items_detail {

// One element of a CXmlDocument, read through the flat index so children can be visited in
// one pass in whatever order the document has them (no cursor state, cheap to copy).
class Node {
public:
    Node() = default;
    Node(const CXmlDocument* doc, std::uint32_t index) : m_doc(doc), m_index(index) {}

    explicit operator bool() const { return m_doc != nullptr && m_index != 0; }
    // Every reader gives an empty result on an empty node, so lookups can be chained.
    std::string_view Name() const { return *this ? m_doc->ElementNameAt(m_index) : std::string_view{}; }
    // Text content with references decoded; empty for an element with child elements.
    std::string Text() const { return *this ? m_doc->ElementTextAt(m_index) : std::string{}; }
    std::string Attr(std::string_view name) const;
    bool HasChildren() const { return *this && m_doc->Element(m_index).firstChild != 0; }
    // An element that was never ended (a truncated document) had its children re-hung after
    // it by the reader; they are visited as its children so a cut-off item keeps its fields.
    Node FirstChild() const;
    Node Next() const { return *this ? Node{m_doc, m_doc->Element(m_index).nextSibling} : Node{}; }
    // First child with this name (none: an empty node).
    Node Child(std::string_view name) const;

private:
    const CXmlDocument* m_doc = nullptr;
    std::uint32_t m_index = 0;
};

inline bool Stopped(const std::atomic<bool>* stop) { return stop != nullptr && stop->load(std::memory_order_relaxed); }

// A loaded item document and its item element (the root that names the kind).
struct LoadedItem {
    CXmlDocument doc;
    OlmItemKind kind = OlmItemKind::kNone;
    Node root;
};
// Loads bytes of any supported encoding; kind kNone when no known root element is found.
void LoadItem(std::string_view bytes, LoadedItem& out);

// C library style decimal conversion: leading white space and a sign accepted, digits up to
// the first other character, 0 when there are none; clamped to the 32-bit range.
std::int32_t ParseCInt(std::string_view text);
// "1" exactly (the documents' boolean form).
inline bool IsOne(std::string_view text) { return text == "1"; }
// "1"/"true" and "0"/"false" (any case, surrounding white space ignored); nullopt otherwise.
std::optional<bool> ParseFlag(std::string_view text);

// Category list: each non-empty OPFCategoryCopyName followed by ";", and the count.
void ReadCategories(Node list, MessageFields& message);

// Appends a piece to a ","-joined list text; empty pieces leave no empty place.
void AppendListItem(std::string& list, std::string_view item);

// One address of an address list element (emailAddress / appointmentAttendee ...).
struct AddressPair {
    std::string name;
    std::string address;
};
// Reads the attributes `addressAttr` and `nameAttr` of every child named `childName`.
std::vector<AddressPair> ReadAddresses(Node list, std::string_view childName, std::string_view addressAttr,
                                       std::string_view nameAttr, const std::atomic<bool>* stop);

// Reads one attachment element (messageAttachment / appointmentAttachment).
AttachmentInfo ReadAttachment(Node element);
// Reads every child named `childName` of an attachment list.
void ReadAttachments(Node list, std::string_view childName, std::vector<AttachmentInfo>& out,
                     const std::atomic<bool>* stop);

// Recurrence element of an event or task.
void ReadRecurrence(Node recurrence, RecurrenceFields& out);
// 1 Daily, 2 Weekly, 3 Monthly, 4 Yearly (tested in that order, case-sensitive), else 0.
std::int32_t RecurrenceTypeOf(std::string_view text);

// Dates a view shows: UTC to local time, except values at exactly 00:00 UTC when the item is
// date-only (all-day events, birthdays, task dates), which are dates, not instants.
OleDateValue PreviewLocalTime(OleDateValue utc, bool dateOnly);

// strftime-like formatting of a date in English, locale-independent. Supports %Y %m %d %H
// %M %S %A %B %a %b and %%; other characters are copied.
std::string FormatOleDate(OleDateValue date, std::string_view format);

// Marks the record as filled by the parser of `kind`. Items that are not mails carry no
// unread state, so they are marked read.
void StartRecord(OlmItemRecord& record, OlmItemKind kind);

// Per-kind parsers (one call per item element).
void ParseMailForSave(Node email, OlmItemRecord& record, const std::atomic<bool>* stop);
void ParseContactForSave(Node contact, OlmItemRecord& record, const std::atomic<bool>* stop);
void ParseGroupForSave(Node group, OlmItemRecord& record, const std::atomic<bool>* stop);
void ParseEventForSave(Node event, OlmItemRecord& record, const std::atomic<bool>* stop);
void ParseTaskForSave(Node task, OlmItemRecord& record, const std::atomic<bool>* stop);
void ParseNoteForSave(Node note, OlmItemRecord& record, const std::atomic<bool>* stop);

MailPreviewHeader ParseMailForPreview(Node email, const std::atomic<bool>* stop);
ContactsDetailsData ParseContactForPreview(Node contact, std::string_view folderName, const std::atomic<bool>* stop);
ContactsDetailsData ParseGroupForPreview(Node group, std::string_view folderName, const std::atomic<bool>* stop);
CalendarItem ParseEventForPreview(Node event, std::string_view folderName, const std::atomic<bool>* stop);
TasksItem ParseTaskForPreview(Node task, std::string_view folderName);
RecoveredNotesData ParseNoteForPreview(Node note, std::string_view folderName);

void ReadMailBody(Node email, ItemBody& body, const std::atomic<bool>* stop);

}  // namespace korvale::items_detail
