// Small helpers of the item records: folder kinds, log texts, attachment-count text.
#include "items/ItemRecords.h"

namespace korvale {

const char* ItemLogType(OlmItemKind kind)
{
    switch (kind) {
        case OlmItemKind::kMail: return "Message";
        case OlmItemKind::kNote: return "Note";
        case OlmItemKind::kContact: return "Contact";
        case OlmItemKind::kGroup: return "Contact Group";
        case OlmItemKind::kTask: return "Task";
        case OlmItemKind::kEvent: return "Calendar";
        case OlmItemKind::kNone: break;
    }
    return "";
}

std::string OlmItemRecord::AttachmentCountText() const
{
    return attachments.empty() ? std::string("--") : std::to_string(attachments.size());
}

}  // namespace korvale
