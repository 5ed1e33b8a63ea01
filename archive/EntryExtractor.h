// Copying items and attachments out of the OLM file: item bytes into memory, attachments into
// files inside a private attachment folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archive/EntryStream.h"
#include "archive/MainFrameState.h"
#include "items/ItemRecords.h"

namespace korvale {

struct ExtractedAttachment {
    std::string fileName;        // the attachment's name as the document gives it
    std::filesystem::path path;  // the file written
};

// The attachment entry an item's attachment refers to: the entry whose full name is the URL
// the document gives; failing that, the entry filed under the attachment's short key in the
// account of the item's folder (folderKey; the URL's own account when no folder is known),
// when that key has 11 characters or more. Never an entry of another account by its key.
// Null when neither finds one.
const OlmAttachmentEntry* ResolveAttachment(const MainFrameState& state, const AttachmentInfo& info,
                                            std::string_view folderKey);

class EntryExtractor {
public:
    EntryExtractor(MainFrameState& state, EntryReader& reader) : m_state(state), m_reader(reader) {}

    // Writes every attachment of the list that ResolveAttachment finds (for an item of the
    // folder folderKey) into folder (which must exist), in order, while m_bStop is not set.
    // Attachments that resolve to no entry are skipped, as are files that cannot be written
    // or entries whose data is damaged. The file name is the cleaned fileName, so the file
    // always lies directly in folder; a later attachment with the same name replaces an
    // earlier one.
    std::vector<ExtractedAttachment> ExtractAttachments(const std::vector<AttachmentInfo>& attachments,
                                                        const std::filesystem::path& folder,
                                                        std::string_view folderKey);

    // Reads one attachment into out instead of a file, when it resolves (as for
    // ExtractAttachments) and has at most maxBytes bytes.
    enum class ReadOutcome { kRead, kSkipped, kTooLarge };
    ReadOutcome ReadAttachment(const AttachmentInfo& info, std::string_view folderKey, std::uint64_t maxBytes,
                               std::vector<std::uint8_t>& out);

    // Deletes every file in folder (not the folder itself, nor sub-folders).
    static void ClearFolder(const std::filesystem::path& folder);

private:
    bool WriteAttachment(const OlmAttachmentEntry& entry, const std::filesystem::path& target);

    MainFrameState& m_state;
    EntryReader& m_reader;
};

// The file an attachment name is written to: folder / cleaned name, never outside folder.
std::filesystem::path AttachmentTargetPath(const std::filesystem::path& folder, std::string_view fileName);

}  // namespace korvale
