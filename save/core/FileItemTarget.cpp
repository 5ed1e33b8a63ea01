// One file per mail in a folder tree that mirrors the mailbox.
#include "save/core/FileItemTarget.h"

#include <system_error>

namespace korvale {

namespace fs = std::filesystem;

FileItemTarget::FileItemTarget(fs::path outputRoot, MailFileFormat format)
    : m_outputRoot(std::move(outputRoot)), m_format(format)
{
}

// A mail whose attachments are all in memory is turned into its file's bytes ahead of writing;
// one with an attachment in a scratch file (a large one) is written straight from the message.
// Once it has its bytes the message is let go of here, on the thread that built it: freeing its
// many small blocks on the writing thread would take the allocator's lock of this thread for each
// of them, against this thread's own allocations.
void FileItemTarget::PrepareMessage(Message& message, std::optional<std::string>& fileBytes) const
{
    constexpr std::uint64_t kMaxAhead = std::uint64_t(8) << 20;
    std::uint64_t bytes = 0;
    for (const Attachment& a : message.attachments) {
        if (!a.dataFile.empty() || a.embedded) return;
        bytes += a.data.size();
    }
    if (bytes > kMaxAhead) return;
    fileBytes = SerialiseMessage(message, m_format);
    if (fileBytes) message = Message();
}

Result<void> FileItemTarget::BeginPass(const TargetPass&)
{
    std::error_code ec;
    fs::create_directories(m_outputRoot, ec);
    if (ec)
        return Error(ErrorKindOf(ec), "cannot create the output folder: " + ec.message()).In(PathUtf8(m_outputRoot));
    return Ok();
}

Result<void> FileItemTarget::OpenFolder(const std::vector<FolderPathEntry>& path)
{
    std::vector<std::string> names;
    for (const FolderPathEntry& entry : path) names.push_back(entry.name);
    m_folder.reset();
    auto dir = MakeFolderOutputDirectory(m_outputRoot, names);
    if (!dir) return std::move(dir).Err();
    // Held open while its items are written, so each file is made relative to it.
    auto folder = OutputFolder::Open(*dir);
    if (!folder) return std::move(folder).Err();
    m_folder = std::move(*folder);
    return Ok();
}

Result<ItemFate> FileItemTarget::WriteItem(TargetItem item)
{
    if (!m_folder) return Error(ErrorKind::kNotFound, "no output folder");
    if (!item.message) return Error(ErrorKind::kInternal, "no message to write");
    // Files are named after the mail's subject as the archive has it ("unknown" without one).
    auto written = item.fileBytes
                       ? WriteMessageFileBytes(*item.fileBytes, m_format, *m_folder, item.record.message.subject)
                       : WriteMessageFile(*item.message, m_format, *m_folder, item.record.message.subject);
    if (!written) return std::move(written).Err();
    return ItemFate::kWritten;
}

}  // namespace korvale
