// The PST destination: opening and closing the pass's PST, mirrored folders, items, commits and
// the auto split.
#include "save/core/PstItemTarget.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "base/Files.h"
#include "save/core/OutputNaming.h"
#include "save/core/SaveJob.h"
#include "writers/WriteErrors.h"

namespace korvale {

namespace fs = std::filesystem;

PstItemTarget::PstItemTarget(SaveSettings& settings, LogReport& log, std::uint64_t splitLimit, int splitCheckInterval)
    : m_settings(settings), m_log(log), m_split(splitLimit, splitCheckInterval)
{
}

PstItemTarget::~PstItemTarget() { (void)CloseStore(); }

Result<void> PstItemTarget::OpenStore(const fs::path& path, bool create)
{
    std::error_code ec;
    const bool existed = fs::exists(fs::symlink_status(path, ec));
    bool created = false;
    // A new destination folder is created when missing (an existing one is reused).
    if (m_settings.newDestination) fs::create_directories(path.parent_path(), ec);
    try {
        // A new PST (or a continuation) is made when missing; an existing PST must be there and is
        // appended to, with the password of a protected one.
        PstOpenOptions options;
        options.createIfMissing = create;
        if (!create && !m_settings.pstPassword.empty()) options.password = m_settings.pstPassword;
        m_connection = std::make_unique<StoreConnection>();
        m_store = m_connection->OpenPstStore(path, create ? m_settings.pstDisplayName : std::string(), options);
        created = create && !existed;
        m_root = m_store->RootFolder();
        {
            std::lock_guard<std::mutex> lock(m_preparerMutex);
            m_preparer = m_store->Preparer();
        }
        m_currentPst = path;
        m_pstFiles.push_back(path);
        m_settings.currentPstPath = PathUtf8(path);
        return Ok();
    } catch (...) {
        Error error = ErrorOfCurrentException();
        m_root.reset();
        m_store.reset();
        m_connection.reset();
        // A file this job created and could not finish is not left behind as output; nothing the
        // job did not create is ever removed (the store names a new file only once it is whole).
        if (created) fs::remove(path, ec);
        return Error(error.Kind(), std::string(kLoginFailedText) + ": " + PathUtf8(path) + ": " + error.Text());
    }
}

Result<void> PstItemTarget::CloseStore()
{
    {
        std::lock_guard<std::mutex> lock(m_preparerMutex);
        m_preparer.reset();
    }
    m_folder.reset();
    m_root.reset();
    Result<void> result = Ok();
    try {
        if (m_connection) m_connection->Logoff();
    } catch (...) {
        result = Error(ErrorKind::kIo, "the PST file could not be completed: " + PathUtf8(m_currentPst) + ": " +
                                           ErrorOfCurrentException().Text());
    }
    // Items count as written once a commit holds them: after a failed write the file keeps its
    // last commit, and what was saved after it is not in the PST.
    if (m_store) {
        const std::uint64_t committed =
            std::min(m_store->CommittedMessages().value_or(m_nSavedInStore), m_nSavedInStore);
        m_counts.written += committed;
        if (const std::uint64_t lost = m_nSavedInStore - committed) {
            m_counts.failed += lost;
            m_log.Add("PST", "--",
                      std::to_string(lost) + " item(s) saved after the last commit of " + PathUtf8(m_currentPst) +
                          " are not in it",
                      "Failed");
        }
    }
    m_nSavedInStore = 0;
    m_store.reset();
    m_connection.reset();
    return result;
}

fs::path PstItemTarget::FreeName(const fs::path& path)
{
    auto folded = [](const fs::path& p) {
        std::string name = PathUtf8(p.filename());
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    };
    const fs::path free = FreeVariant(path, [&](const fs::path& p) {
        std::error_code ec;
        return m_usedPstNames.count(folded(p)) > 0 || fs::exists(fs::symlink_status(p, ec));
    });
    m_usedPstNames.insert(folded(free));
    return free;
}

Result<void> PstItemTarget::BeginPass(const TargetPass& pass)
{
    m_split.Reset();
    const fs::path target = m_settings.newDestination
                                ? FreeName(PstPathForPass(fs::u8path(m_settings.destinationPath), pass.mailboxName,
                                                          m_settings.onePstPerMailbox))
                                : fs::u8path(m_settings.destinationPath);
    return OpenStore(target, m_settings.newDestination || m_settings.exportToProfile);
}

Result<void> PstItemTarget::OpenPathInStore()
{
    if (!m_root) return Error(ErrorKind::kIo, "no PST is open");
    try {
        m_folder = OpenTargetFolder(*m_root, m_path);
        if (!m_folder) m_folder = m_root;
        return Ok();
    } catch (...) {
        m_folder.reset();
        return ErrorOfCurrentException();
    }
}

Result<void> PstItemTarget::OpenFolder(const std::vector<FolderPathEntry>& path)
{
    m_path = path;
    return OpenPathInStore();
}

// The size is read every few hundred items; past the limit the PST is closed and the job goes on
// in the next numbered file, in the folder of the same path.
Result<void> PstItemTarget::SplitIfTooLarge()
{
    if (!m_settings.autoSplit || !m_split.CountItem() || !m_store) return Ok();
    std::uint64_t size = 0;
    try {
        // Our store keeps part of its tables in memory; flushing first makes the file size on
        // disk the size of the PST.
        m_store->Flush();
        std::error_code ec;
        size = fs::file_size(m_currentPst, ec);
        if (ec) size = 0;
    } catch (...) {
        return ErrorOfCurrentException().In(PathUtf8(m_currentPst));
    }
    if (!m_split.IsOverLimit(size)) return Ok();
    if (auto closed = CloseStore(); !closed) return closed;
    ++m_nSplitCounter;
    if (auto opened = OpenStore(FreeName(ContinuationPstPath(m_currentPst, m_nSplitCounter)), true); !opened)
        return Error(ErrorKind::kIo, opened.Err().Text());
    return OpenPathInStore();
}

void PstItemTarget::PrepareMessage(Message& message, std::optional<std::string>& /*fileBytes*/) const
{
    std::shared_ptr<const MessagePreparer> preparer;
    {
        std::lock_guard<std::mutex> lock(m_preparerMutex);
        preparer = m_preparer;
    }
    // Between two PSTs (a split) the message waits for the next one as it is.
    if (preparer) preparer->Prepare(message);
}

Result<ItemFate> PstItemTarget::WriteItem(TargetItem item)
{
    if (auto split = SplitIfTooLarge(); !split) return std::move(split).Err();
    if (!m_folder) return Error(ErrorKind::kNotFound, "no folder to write into");
    if (!item.message) return Error(ErrorKind::kInternal, "no message to store");
    try {
        StoreMessage(*m_folder, *item.message);
        ++m_nSavedInStore;
        return ItemFate::kSaved;
    } catch (...) {
        return ErrorOfCurrentException().In(PathUtf8(m_currentPst));
    }
}

Result<void> PstItemTarget::Commit()
{
    if (!m_store) return Ok();
    try {
        m_store->Flush();
        return Ok();
    } catch (...) {
        Error error = ErrorOfCurrentException();
        return Error(ErrorKind::kIo, "committing " + PathUtf8(m_currentPst) + " failed: " + error.Text());
    }
}

Result<void> PstItemTarget::EndPass() { return CloseStore(); }

DeferredCounts PstItemTarget::Finish()
{
    if (m_connection) {
        if (auto closed = CloseStore(); !closed) m_log.Add("PST", "--", closed.Err().Text(), "Failed");
    }
    return m_counts;
}

std::vector<std::string> PstItemTarget::Outputs() const
{
    std::vector<std::string> out;
    for (const fs::path& p : m_pstFiles) out.push_back(PathUtf8(p));
    return out;
}

}  // namespace korvale
