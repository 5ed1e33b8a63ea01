// Small helpers of the item records: folder kinds, log texts, attachment-count text.
#include "items/ItemRecords.h"

namespace korvale {

int FolderKindOf(OlmItemKind kind) {
    switch (kind) {
    case OlmItemKind::kMail: return 1;
    case OlmItemKind::kEvent: return 2;
    case OlmItemKind::kContact:
    case OlmItemKind::kGroup: return 3;
    case OlmItemKind::kNote: return 5;
    case OlmItemKind::kTask: return 6;
    case OlmItemKind::kNone: break;
    }
    return 0;
}

const char* ItemLogType(OlmItemKind kind) {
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

std::string OlmItemRecord::AttachmentCountText() const {
    return attachments.empty() ? std::string("--") : std::to_string(attachments.size());
}

}  // namespace korvale
