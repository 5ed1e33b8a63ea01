// Entry points of the item parsers: recognise the kind of an item document and run the parser
// of that kind on the save road, the preview road or for the reading-pane body.
#include "items/ItemXml.h"

#include <optional>

namespace korvale {

using namespace items_detail;

// The constructor and destructor are defined here because the header only forward-declares
// LoadedItem, and unique_ptr needs the complete type to delete it.
ItemParseScratch::ItemParseScratch() : m_item(std::make_unique<LoadedItem>()) {}
ItemParseScratch::~ItemParseScratch() = default;

// The document object of one parse: the scratch's when it is given and free, else one of the call's own.
class ItemParseUse {
public:
    // A busy scratch means an outer call is still walking its document, for example when a sink
    // starts another parse from WriteItem. Reusing the object would pull that document from under
    // the outer loop, so the inner call gets its own. The flag is a plain bool, so it does not
    // guard against two threads.
    explicit ItemParseUse(ItemParseScratch* scratch) : m_scratch(scratch && !scratch->m_busy ? scratch : nullptr)
    {
        if (m_scratch)
            m_scratch->m_busy = true;
        else
            m_own.emplace();
    }
    ~ItemParseUse()
    {
        if (!m_scratch) return;
        m_scratch->m_busy = false;
        // An unusually large document does not keep its memory for the documents after it.
        if (m_scratch->m_item->doc.DocumentText().capacity() > kKeptBytes) *m_scratch->m_item = LoadedItem{};
    }
    // A copy would clear the busy flag a second time, while the scratch might already be in use
    // again.
    ItemParseUse(const ItemParseUse&) = delete;
    ItemParseUse& operator=(const ItemParseUse&) = delete;
    // The reference is valid only while this ItemParseUse lives, so callers keep it in a local for
    // the whole parse.
    LoadedItem& operator*() { return m_scratch ? *m_scratch->m_item : *m_own; }

private:
    // 1,048,576 bytes. The test is on capacity, not text length: a buffer of exactly this capacity
    // stays, a larger one is dropped with the whole LoadedItem.
    static constexpr std::size_t kKeptBytes = std::size_t(1) << 20;
    ItemParseScratch* m_scratch;
    std::optional<LoadedItem> m_own;
};

OlmItemKind DetectItemKind(std::string_view document)
{
    LoadedItem item;
    LoadItem(document, item);
    return item.kind;
}

OlmItemKind ConvertItemDocument(std::string_view document, ItemSink& sink, const std::atomic<bool>* stop,
                                ItemParseScratch* scratch)
{
    ItemParseUse use(scratch);
    LoadedItem& item = *use;
    LoadItem(document, item);
    // The sink is not asked about kNone, and a refusal returns kNone too, so the caller cannot
    // tell the two apart.
    if (item.kind == OlmItemKind::kNone || !sink.WantsKind(item.kind)) return OlmItemKind::kNone;
    if (item.kind == OlmItemKind::kMail) {
        // Each `email` is a message of its own; an extracted document normally holds one.
        for (Node email = item.root.FirstChild(); email && !Stopped(stop); email = email.Next()) {
            if (email.Name() != "email") continue;
            // A new record per element, because the sink may move the contents out, as Collector
            // below does. A stop raised during the parse still lets this record through; the loop
            // ends before the next element.
            OlmItemRecord record;
            ParseMailForSave(email, record, stop);
            sink.WriteItem(record);
        }
        return item.kind;
    }
    OlmItemRecord record;
    switch (item.kind) {
        case OlmItemKind::kNote: ParseNoteForSave(item.root, record, stop); break;
        case OlmItemKind::kContact: ParseContactForSave(item.root, record, stop); break;
        case OlmItemKind::kGroup: ParseGroupForSave(item.root, record, stop); break;
        case OlmItemKind::kTask: ParseTaskForSave(item.root, record, stop); break;
        case OlmItemKind::kEvent: ParseEventForSave(item.root, record, stop); break;
        case OlmItemKind::kMail:
        case OlmItemKind::kNone: break;
    }
    sink.WriteItem(record);
    return item.kind;
}

std::vector<OlmItemRecord> ParseItemRecords(std::string_view document, const std::atomic<bool>* stop)
{
    struct Collector : ItemSink {
        std::vector<OlmItemRecord> records;
        void WriteItem(OlmItemRecord& record) override { records.push_back(std::move(record)); }
    } collector;
    ConvertItemDocument(document, collector, stop);
    // The move is required: a member of a local is not moved implicitly, and the records hold
    // unique_ptrs, so the vector cannot be copied.
    return std::move(collector.records);
}

OlmItemKind PreviewItemDocument(std::string_view document, std::string_view folderName, PreviewSink& sink,
                                const std::atomic<bool>* stop, ItemParseScratch* scratch)
{
    ItemParseUse use(scratch);
    LoadedItem& item = *use;
    LoadItem(document, item);
    switch (item.kind) {
        case OlmItemKind::kMail:
            for (Node email = item.root.FirstChild(); email && !Stopped(stop); email = email.Next()) {
                if (email.Name() == "email") sink.OnMail(ParseMailForPreview(email, stop));
            }
            break;
        case OlmItemKind::kNote: sink.OnNote(ParseNoteForPreview(item.root, folderName)); break;
        case OlmItemKind::kTask: sink.OnTask(ParseTaskForPreview(item.root, folderName)); break;
        case OlmItemKind::kEvent: sink.OnEvent(ParseEventForPreview(item.root, folderName, stop)); break;
        case OlmItemKind::kContact: sink.OnContact(ParseContactForPreview(item.root, folderName, stop)); break;
        // Groups share the contact callback; the record's isGroup field is there to tell them
        // apart.
        case OlmItemKind::kGroup: sink.OnContact(ParseGroupForPreview(item.root, folderName, stop)); break;
        case OlmItemKind::kNone: break;
    }
    return item.kind;
}

ItemBody ReadItemBody(std::string_view document)
{
    ItemBody body;
    LoadedItem item;
    LoadItem(document, item);
    if (item.kind == OlmItemKind::kMail) {
        for (Node email = item.root.FirstChild(); email; email = email.Next()) {
            // Every email element fills the same body object. Kinds other than mail and note
            // return it with its defaults.
            if (email.Name() == "email") ReadMailBody(email, body, nullptr);
        }
    } else if (item.kind == OlmItemKind::kNote) {
        body.m_strItemHtmlBody = item.root.Child("OPFNoteCopyText").Text();
    }
    return body;
}

}  // namespace korvale
