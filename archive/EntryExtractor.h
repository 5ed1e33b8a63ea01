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
    std::string fileName;          // the attachment's name as the document gives it
    std::filesystem::path path;    // the file written
};

class EntryExtractor {
public:
    EntryExtractor(MainFrameState& state, EntryReader& reader) : m_state(state), m_reader(reader) {}

    // Writes every attachment of the list whose key is in m_mapAttachments into folder (which
    // must exist), in order, while m_bStop is not set. Keys under 11 characters and keys the
    // index does not hold are skipped, as are files that cannot be written. The file name is
    // the cleaned fileName, so the file always lies directly in folder; a later attachment
    // with the same name replaces an earlier one.
    std::vector<ExtractedAttachment> ExtractAttachments(const std::vector<AttachmentInfo>& attachments,
                                                        const std::filesystem::path& folder);

    // Reads one attachment into out instead of a file, when the index holds it (the same keys as
    // ExtractAttachments takes) and it has at most maxBytes bytes.
    enum class ReadOutcome { kRead, kSkipped, kTooLarge };
    ReadOutcome ReadAttachment(const AttachmentInfo& info, std::uint64_t maxBytes, std::vector<std::uint8_t>& out);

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
