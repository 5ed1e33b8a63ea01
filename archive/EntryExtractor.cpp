// Attachment extraction into a private folder.
#include "archive/EntryExtractor.h"

#include <fstream>
#include <system_error>

#include "archive/OlmKeys.h"
#include "base/Files.h"
#include "items/TextHelpers.h"

namespace korvale {

// Finds the archive entry behind an item's attachment and copies its bytes to a file or into
// memory. ExtractAttachments and ReadAttachment both resolve through ResolveAttachment, then pull
// the bytes with the shared EntryReader, whose sink callback writes or appends each chunk. Names
// are cleaned before they are shortened, and an empty result gets a fixed name, since an empty one
// would make the target the folder itself.
std::filesystem::path AttachmentTargetPath(const std::filesystem::path& folder, std::string_view fileName)
{
    std::string name = FitFileNameBytes(SanitizeFileName(fileName));
    if (name.empty()) name = "attachment";
    // u8path takes the bytes as UTF-8; a plain narrow string would be read in the platform's own
    // encoding.
    return folder / std::filesystem::u8path(name);
}

bool EntryExtractor::WriteAttachment(const OlmAttachmentEntry& entry, const std::filesystem::path& target)
{
    // Written under an unpredictable temporary name and renamed, so a reader never sees half a
    // file; a later attachment of the same name replaces the earlier one.
    auto pending = PendingFile::Begin(target, FileAccess::kPrivate);
    if (!pending) return false;
    // A failed write makes the sink return false, which stops CopyItem and gives false here.
    const bool copied = m_reader.CopyItem(entry.location, entry.size, [&pending](const char* data, std::size_t n) {
        return static_cast<bool>(pending->Write(data, n));
    });
    // The CRC of an entry is compared after its last byte, when earlier chunks are already
    // written, so the rename must wait for the result of the whole copy.
    return copied && pending->CommitReplacing();
}

// The result points to an entry the state refers to, not to a copy, so it must not outlive the
// state's attachment index.
const OlmAttachmentEntry* ResolveAttachment(const MainFrameState& state, const AttachmentInfo& info,
                                            std::string_view folderKey)
{
    std::string url = NormaliseEntryName(info.url);
    while (!url.empty() && url.front() == '/') url.erase(0, 1);
    if (!url.empty()) {
        const auto it = state.m_mapAttachments.find(url);
        if (it != state.m_mapAttachments.end()) return &it->second;
    }
    // The short key names an attachment only within one account.
    if (CountCodePoints(info.entryKey) < 11) return nullptr;
    std::string account(AccountOfFolderKey(folderKey));
    if (folderKey.empty() && url.find('/') != std::string::npos) account = AccountOfEntryName(url);
    if (account.empty()) return nullptr;
    const auto it = state.m_mapAttachmentKeys.find(account + "/" + info.entryKey);
    return it == state.m_mapAttachmentKeys.end() ? nullptr : it->second;
}

std::vector<ExtractedAttachment> EntryExtractor::ExtractAttachments(const std::vector<AttachmentInfo>& attachments,
                                                                    const std::filesystem::path& folder,
                                                                    std::string_view folderKey)
{
    std::vector<ExtractedAttachment> written;
    for (const auto& info : attachments) {
        // The stop flag is looked at between attachments; a copy already running is finished
        // first.
        if (m_state.m_bStop) break;
        const OlmAttachmentEntry* entry = ResolveAttachment(m_state, info, folderKey);
        if (!entry) continue;
        const auto target = AttachmentTargetPath(folder, info.fileName);
        if (!WriteAttachment(*entry, target)) continue;
        written.push_back(ExtractedAttachment{info.fileName, target});
    }
    return written;
}

EntryExtractor::ReadOutcome EntryExtractor::ReadAttachment(const AttachmentInfo& info, std::string_view folderKey,
                                                           std::uint64_t maxBytes, std::vector<std::uint8_t>& out)
{
    out.clear();
    const OlmAttachmentEntry* entry = ResolveAttachment(m_state, info, folderKey);
    if (!entry) return ReadOutcome::kSkipped;
    // The size is checked before the reserve below, so maxBytes also bounds the memory asked for.
    if (entry->size > maxBytes) return ReadOutcome::kTooLarge;
    out.reserve(static_cast<std::size_t>(entry->size));
    const bool copied = m_reader.CopyItem(entry->location, entry->size, [&out](const char* data, std::size_t n) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + n);
        return true;
    });
    if (!copied) {
        // Swapping with an empty vector gives the memory back, which clear() would not do.
        std::vector<std::uint8_t>().swap(out);
        return ReadOutcome::kSkipped;
    }
    return ReadOutcome::kRead;
}

void EntryExtractor::ClearFolder(const std::filesystem::path& folder)
{
    // If the folder cannot be opened, ec takes the error and the iterator equals the end, so
    // nothing is deleted.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code removeError;
        // Errors are dropped per file, so one that cannot be removed does not keep the next from
        // being tried.
        if (!entry.is_directory(removeError)) std::filesystem::remove(entry.path(), removeError);
    }
}

}  // namespace korvale
