// OLM item parsers: the save road (item documents -> OlmItemRecord handed to an ItemSink)
// and the preview road (mail list headers, list records of the other views, bodies).
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "items/ItemRecords.h"

namespace korvale {

// Receives what the save road parses. The save job implements it (filter, log row, writer
// of the save mode), so the parsers do not depend on the writers.
class ItemSink {
public:
    virtual ~ItemSink() = default;
    // Asked once per document before it is parsed; false skips it (the file modes save
    // mails only).
    virtual bool WantsKind(OlmItemKind kind) { return true; }
    // One call per item, with the complete record. For a mail document that holds several
    // `email` elements this is called once per element.
    virtual void WriteItem(OlmItemRecord& record) = 0;
};

// Kind of an item document from its first top-level element: emails, note, contact, group,
// task, appointment. kNone for anything else or nothing readable.
OlmItemKind DetectItemKind(std::string_view document);

namespace items_detail {
struct LoadedItem;
}

// What parsing one item document after another keeps between them: the document object, with the memory its text
// and element index grew to, instead of one made and freed per document. A reader of many documents keeps one and
// hands it to every call (one thread at a time; a call made while another uses it parses with one of its own).
class ItemParseScratch {
public:
    ItemParseScratch();
    ~ItemParseScratch();
    ItemParseScratch(const ItemParseScratch&) = delete;
    ItemParseScratch& operator=(const ItemParseScratch&) = delete;

private:
    friend class ItemParseUse;
    std::unique_ptr<items_detail::LoadedItem> m_item;
    bool m_busy = false;
};

// Save road. Parses the document (a mail document, or one element split off an aggregate
// document) and calls sink.WriteItem for each item it holds. `stop` ends the loops early;
// what was read so far is still handed over. Never throws on bad input; returns the kind
// (kNone when the document has no item, or the sink did not want it).
OlmItemKind ConvertItemDocument(std::string_view document, ItemSink& sink, const std::atomic<bool>* stop = nullptr,
                                ItemParseScratch* scratch = nullptr);

// Convenience for tools and tests: every record ConvertItemDocument would hand over.
std::vector<OlmItemRecord> ParseItemRecords(std::string_view document, const std::atomic<bool>* stop = nullptr);

// Receives what the preview road parses (one call per item).
class PreviewSink {
public:
    virtual ~PreviewSink() = default;
    virtual void OnMail(MailPreviewHeader&& header) {}
    virtual void OnContact(ContactsDetailsData&& record) {}
    virtual void OnEvent(CalendarItem&& record) {}
    virtual void OnTask(TasksItem&& record) {}
    virtual void OnNote(RecoveredNotesData&& record) {}
};

// A PreviewSink that keeps everything in lists.
struct PreviewLists : PreviewSink {
    std::vector<MailPreviewHeader> mails;
    std::vector<ContactsDetailsData> contacts;  // contacts and groups
    std::vector<CalendarItem> events;
    std::vector<TasksItem> tasks;
    std::vector<RecoveredNotesData> notes;

    void OnMail(MailPreviewHeader&& h) override { mails.push_back(std::move(h)); }
    void OnContact(ContactsDetailsData&& r) override { contacts.push_back(std::move(r)); }
    void OnEvent(CalendarItem&& r) override { events.push_back(std::move(r)); }
    void OnTask(TasksItem&& r) override { tasks.push_back(std::move(r)); }
    void OnNote(RecoveredNotesData&& r) override { notes.push_back(std::move(r)); }
};

// Preview road: parses the header fields a list shows (no bodies for mails) and hands one
// record per item to the sink, with folderName stored in the list records. Returns the kind.
OlmItemKind PreviewItemDocument(std::string_view document, std::string_view folderName, PreviewSink& sink,
                                const std::atomic<bool>* stop = nullptr, ItemParseScratch* scratch = nullptr);

// Body of the mail or note selected for the reading pane.
struct ItemBody {
    std::string m_strItemHtmlBody;  // mail HTML body, or the note text
    std::string m_strItemHasHtml;   // OPFMessageGetHasHTML as written
    std::string plainBody;          // the mail's plain body, for mails without HTML
    bool m_bItemHasAttachments = false;
    std::vector<AttachmentInfo> m_arrItemAttachments;
};
ItemBody ReadItemBody(std::string_view document);

// --- Attachment names and keys ---

// The key under which the scanner files the attachment entry an OPFAttachmentURL names
// (the scanner's AttachmentKey rule applied to the URL, without its folder test): of the
// last path segment f, the part before its last "@" (without "@": f less its last 6
// characters), leading "<" removed; empty when that is empty, else followed by the last 4
// characters of the URL. Characters are code points.
std::string AttachmentKeyFromUrl(std::string_view url);
// Cleaned attachment file name; a name without "." gets "." + extension, or ".eml" when the
// extension is empty.
std::string AttachmentFileName(std::string_view name, std::string_view extension);
// Fallback for references that do not resolve: Outlook stores an attachment under its own
// name, optionally followed by "@" and an identifier. True when the file name of an
// attachment entry (the part after its last "/") follows that convention for `info`.
bool AttachmentEntryNameMatches(std::string_view entryFileName, const AttachmentInfo& info);

}  // namespace korvale
