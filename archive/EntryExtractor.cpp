// Attachment extraction into a private folder.
#include "archive/EntryExtractor.h"

#include <fstream>
#include <system_error>

#include "items/TextHelpers.h"

namespace korvale {

std::filesystem::path AttachmentTargetPath(const std::filesystem::path& folder, std::string_view fileName)
{
    std::string name = FitFileNameBytes(SanitizeFileName(fileName));
    if (name.empty())
        name = "attachment";
    return folder / std::filesystem::u8path(name);
}

bool EntryExtractor::WriteAttachment(const OlmAttachmentEntry& entry, const std::filesystem::path& target)
{
    // Written under a temporary name and renamed, so a reader never sees half a file.
    std::filesystem::path temp = target;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        const bool copied = m_reader.CopyItem(entry.location, entry.size, [&out](const char* data, std::size_t n) {
            out.write(data, static_cast<std::streamsize>(n));
            return static_cast<bool>(out);
        });
        if (!copied || !out.flush()) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::vector<ExtractedAttachment> EntryExtractor::ExtractAttachments(const std::vector<AttachmentInfo>& attachments,
                                                                    const std::filesystem::path& folder)
{
    std::vector<ExtractedAttachment> written;
    for (const auto& info : attachments) {
        if (m_state.m_bStop)
            break;
        if (CountCodePoints(info.entryKey) < 11)
            continue;
        const auto it = m_state.m_mapAttachments.find(info.entryKey);
        const bool empty = it == m_state.m_mapAttachments.end() && m_state.m_setEmptyAttachments.count(info.entryKey);
        if (it == m_state.m_mapAttachments.end() && !empty)
            continue;
        const auto target = AttachmentTargetPath(folder, info.fileName);
        if (empty) {
            std::ofstream out(target, std::ios::binary | std::ios::trunc);
            if (!out)
                continue;
        } else if (!WriteAttachment(it->second, target)) {
            continue;
        }
        written.push_back(ExtractedAttachment{info.fileName, target});
    }
    return written;
}

EntryExtractor::ReadOutcome EntryExtractor::ReadAttachment(const AttachmentInfo& info, std::uint64_t maxBytes,
                                                           std::vector<std::uint8_t>& out)
{
    // The same attachments count as present as in ExtractAttachments.
    out.clear();
    if (CountCodePoints(info.entryKey) < 11)
        return ReadOutcome::kSkipped;
    const auto it = m_state.m_mapAttachments.find(info.entryKey);
    if (it == m_state.m_mapAttachments.end())
        return m_state.m_setEmptyAttachments.count(info.entryKey) ? ReadOutcome::kRead : ReadOutcome::kSkipped;
    const OlmAttachmentEntry& entry = it->second;
    if (entry.size > maxBytes)
        return ReadOutcome::kTooLarge;
    out.reserve(static_cast<std::size_t>(entry.size));
    const bool copied = m_reader.CopyItem(entry.location, entry.size, [&out](const char* data, std::size_t n) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + n);
        return true;
    });
    if (!copied) {
        std::vector<std::uint8_t>().swap(out);
        return ReadOutcome::kSkipped;
    }
    return ReadOutcome::kRead;
}

void EntryExtractor::ClearFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code removeError;
        if (!entry.is_directory(removeError))
            std::filesystem::remove(entry.path(), removeError);
    }
}

}  // namespace korvale
