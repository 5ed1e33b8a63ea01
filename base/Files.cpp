// OutputFile and PendingFile over the platform's exclusive creation and no-replace rename.
#include "base/Files.h"

#include <cstring>
#include <utility>

namespace korvale {

namespace fs = std::filesystem;

// Swapping in kNoFile leaves one owner of the handle: the source counts as closed and its
// destructor closes nothing.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : m_file(std::exchange(other.m_file, platform::kNoFile)),
      m_path(std::move(other.m_path)),
      m_buffer(std::move(other.m_buffer)),
      m_size(other.m_size)
{
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept
{
    // Without this test a self-assignment would close the file and lose its handle.
    if (this != &other) {
        (void)Close();
        m_file = std::exchange(other.m_file, platform::kNoFile);
        m_path = std::move(other.m_path);
        m_buffer = std::move(other.m_buffer);
        m_size = other.m_size;
    }
    return *this;
}

OutputFile::~OutputFile() { (void)Close(); }

Result<OutputFile> OutputFile::Create(const fs::path& path, FileAccess access)
{
    auto handle = platform::CreateExclusive(path, access == FileAccess::kPrivate);
    if (!handle) return std::move(handle).Err();
    OutputFile file;
    file.m_file = *handle;
    file.m_path = path;
    return file;
}

OutputFile OutputFile::Adopt(platform::FileHandle handle, fs::path path)
{
    OutputFile file;
    file.m_file = handle;
    file.m_path = std::move(path);
    return file;
}

Result<void> OutputFile::Write(const void* data, std::size_t n)
{
    if (!IsOpen()) return Error(ErrorKind::kInternal, "write to a closed file").In(PathUtf8(m_path));
    m_size += n;
    const char* bytes = static_cast<const char*>(data);
    // A large piece with nothing gathered before it goes to the system as it is (a whole mail file
    // made in memory is written in one call, not copied into the buffer first).
    if (m_buffer.empty() && n >= kBufferSize / 4) {
        auto written = platform::WriteAll(m_file, bytes, n);
        if (!written) return std::move(written.Err().In(PathUtf8(m_path)));
        return Ok();
    }
    if (m_buffer.capacity() == 0) m_buffer.reserve(kBufferSize);
    if (m_buffer.size() + n <= kBufferSize) {
        m_buffer.insert(m_buffer.end(), bytes, bytes + n);
        return Ok();
    }
    if (auto flushed = Flush(); !flushed) return flushed;
    if (n >= kBufferSize) {
        auto written = platform::WriteAll(m_file, bytes, n);
        if (!written) return std::move(written.Err().In(PathUtf8(m_path)));
        return Ok();
    }
    m_buffer.insert(m_buffer.end(), bytes, bytes + n);
    return Ok();
}

Result<void> OutputFile::Flush()
{
    if (!IsOpen() || m_buffer.empty()) return Ok();
    auto written = platform::WriteAll(m_file, m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    if (!written) return std::move(written.Err().In(PathUtf8(m_path)));
    return Ok();
}

Result<void> OutputFile::Sync()
{
    if (auto flushed = Flush(); !flushed) return flushed;
    if (!IsOpen()) return Ok();
    auto synced = platform::SyncFile(m_file);
    if (!synced) return std::move(synced.Err().In(PathUtf8(m_path)));
    return Ok();
}

Result<void> OutputFile::Close()
{
    if (!IsOpen()) return Ok();
    // Flush must run while m_file is still set, as it does nothing on a closed file. The handle is
    // given up whatever either step returns, so a later Close or the destructor cannot close it
    // twice.
    auto flushed = Flush();
    auto closed = platform::CloseFile(std::exchange(m_file, platform::kNoFile));
    if (!flushed) return flushed;
    if (!closed) return std::move(closed.Err().In(PathUtf8(m_path)));
    return Ok();
}

// The base is built before m_buf exists and starts without a buffer, which sets badbit; rdbuf
// installs m_buf and clears that state.
OutputFileStream::OutputFileStream(OutputFile& file) : std::ostream(nullptr), m_buf(file) { rdbuf(&m_buf); }

OutputFileStream::Buf::int_type OutputFileStream::Buf::overflow(int_type c)
{
    // With no put area set, single characters arrive here one at a time. An eof argument carries
    // no character, and not_eof turns it into a value that means success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize OutputFileStream::Buf::xsputn(const char* s, std::streamsize n)
{
    // After the first failure nothing more is passed to the file, and that first error is kept.
    // Returning 0 for a longer request is what makes the stream set badbit.
    if (error) return 0;
    if (auto written = file.Write(s, std::size_t(n)); !written) {
        error = std::move(written).Err();
        return 0;
    }
    return n;
}

// ---------------------------------------------------------------------------------------------

std::string UnpredictableName(std::string_view prefix, std::string_view suffix)
{
    std::string name(prefix);
    name += platform::RandomToken();
    name += suffix;
    return name;
}

// A non-empty m_temporary marks the object that must remove the file. It is emptied by exchange
// because a plain move does not promise an empty source, whose destructor could then delete the
// file.
PendingFile::PendingFile(PendingFile&& other) noexcept
    : m_file(std::move(other.m_file)),
      m_temporary(std::exchange(other.m_temporary, {})),
      m_target(std::move(other.m_target)),
      m_closed(other.m_closed)
{
}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept
{
    if (this != &other) {
        Discard();
        m_file = std::move(other.m_file);
        m_temporary = std::exchange(other.m_temporary, {});
        m_target = std::move(other.m_target);
        m_closed = other.m_closed;
    }
    return *this;
}

PendingFile::~PendingFile() { Discard(); }

Result<PendingFile> PendingFile::Begin(const fs::path& target, FileAccess access)
{
    const fs::path folder = target.parent_path();
    // A clash with a random name is as good as impossible, but a planted file must not stop us.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const fs::path temporary = folder / UnpredictableName(".korvale-", ".tmp");
        auto file = OutputFile::Create(temporary, access);
        if (!file) {
            // Only a taken name is worth another try; other errors, such as a missing folder, go
            // to the caller at once.
            if (file.Err().Kind() == ErrorKind::kExists) continue;
            return std::move(file).Err();
        }
        PendingFile pending;
        pending.m_file = std::move(*file);
        pending.m_temporary = temporary;
        pending.m_target = target;
        return pending;
    }
    return Error(ErrorKind::kIo, "no free temporary name").In(PathUtf8(folder));
}

void PendingFile::Discard()
{
    if (m_temporary.empty()) return;
    (void)m_file.Close();
    // Removal follows the close because the Windows form opens files without delete sharing.
    platform::RemoveFile(m_temporary);
    m_temporary.clear();
}

// Shared end of the three commits: close, then rename. If "a.txt" is taken, Commit returns kExists
// with m_temporary still set, and CommitAs("b.txt") skips the close and only tries the new name.
Result<void> PendingFile::Finish(const fs::path& name, bool replace)
{
    if (m_temporary.empty())
        return Error(ErrorKind::kInternal, "commit of a file that is not pending").In(PathUtf8(name));
    if (!m_closed) {
        if (auto closed = m_file.Close(); !closed) {
            Discard();
            return closed;
        }
        m_closed = true;
    }
    auto renamed =
        replace ? platform::RenameReplacing(m_temporary, name) : platform::RenameNoReplace(m_temporary, name);
    if (!renamed) {
        // Kept for another name after kExists; any other failure ends the file.
        if (renamed.Err().Kind() != ErrorKind::kExists) Discard();
        return renamed;
    }
    // The temporary name no longer belongs to this object, so the destructor must not remove it; a
    // second commit now gets kInternal.
    m_temporary.clear();
    return Ok();
}

Result<void> PendingFile::Commit() { return Finish(m_target, false); }
Result<void> PendingFile::CommitAs(const fs::path& other) { return Finish(other, false); }
Result<void> PendingFile::CommitReplacing() { return Finish(m_target, true); }

// ---------------------------------------------------------------------------------------------

OutputFolder::OutputFolder(OutputFolder&& other) noexcept
    : m_handle(std::exchange(other.m_handle, platform::kNoFile)),
      m_bUnnamed(other.m_bUnnamed),
      m_path(std::move(other.m_path))
{
}

OutputFolder& OutputFolder::operator=(OutputFolder&& other) noexcept
{
    if (this != &other) {
        platform::CloseFolder(m_handle);
        m_handle = std::exchange(other.m_handle, platform::kNoFile);
        m_bUnnamed = other.m_bUnnamed;
        m_path = std::move(other.m_path);
    }
    return *this;
}

OutputFolder::~OutputFolder() { platform::CloseFolder(m_handle); }

Result<OutputFolder> OutputFolder::Open(const fs::path& dir)
{
    OutputFolder folder;
    folder.m_path = dir;
    auto handle = platform::OpenFolder(dir);
    if (handle) {
        folder.m_handle = *handle;
        folder.m_bUnnamed = true;
    } else if (handle.Err().Kind() != ErrorKind::kUnsupported) {
        return std::move(handle).Err();
    }
    return folder;
}

bool OutputFolder::Has(const fs::path& name) const
{
    if (m_handle != platform::kNoFile) return platform::NameTakenIn(m_handle, name);
    std::error_code ec;
    return fs::exists(fs::symlink_status(m_path / name, ec));
}

NewFile& NewFile::operator=(NewFile&& other) noexcept
{
    if (this != &other) {
        Discard();
        m_folder = std::exchange(other.m_folder, nullptr);
        m_file = std::move(other.m_file);
        m_pending = std::move(other.m_pending);
        other.m_pending.reset();
    }
    return *this;
}

Result<NewFile> NewFile::Begin(OutputFolder& folder, FileAccess access)
{
    NewFile file;
    file.m_folder = &folder;
    if (folder.m_bUnnamed) {
        auto handle = platform::CreateUnnamedIn(folder.m_handle, access == FileAccess::kPrivate);
        if (handle) {
            file.m_file = OutputFile::Adopt(*handle, folder.m_path);
            return file;
        }
        if (handle.Err().Kind() != ErrorKind::kUnsupported) return std::move(handle.Err().In(PathUtf8(folder.m_path)));
        // This file system cannot: the folder's files take temporary names from now on.
        folder.m_bUnnamed = false;
    }
    auto pending = PendingFile::Begin(folder.m_path / "new", access);
    if (!pending) return std::move(pending).Err();
    file.m_pending.emplace(std::move(*pending));
    return file;
}

Result<void> NewFile::CommitAs(const fs::path& name)
{
    if (!m_folder) return Error(ErrorKind::kInternal, "commit of a file that is not pending").In(PathUtf8(name));
    if (m_pending) return m_pending->CommitAs(m_folder->m_path / name);
    if (!m_file.IsOpen()) return Error(ErrorKind::kInternal, "commit of a file that is not pending").In(PathUtf8(name));
    // Everything reaches the file before it gets its name; the name is the commit.
    if (auto flushed = m_file.Flush(); !flushed) {
        Discard();
        return flushed;
    }
    auto linked = platform::LinkUnnamed(m_file.m_file, m_folder->m_handle, name);
    if (!linked) {
        // Kept for another name after kExists; any other failure ends the file.
        if (linked.Err().Kind() != ErrorKind::kExists) Discard();
        return std::move(linked.Err().In(PathUtf8(m_folder->m_path)));
    }
    OutputFolder* folder = std::exchange(m_folder, nullptr);
    if (auto closed = m_file.Close(); !closed) {
        // Named but perhaps not whole (a close can report a failed write): the name we made goes.
        platform::RemoveFileIn(folder->m_handle, name);
        return closed;
    }
    return Ok();
}

void NewFile::Discard()
{
    if (m_pending) {
        m_pending->Discard();
        m_pending.reset();
    }
    // An unnamed file vanishes with its last descriptor.
    (void)m_file.Close();
    m_folder = nullptr;
}

Result<void> WriteFileAtomically(const fs::path& target, std::string_view bytes, ReplaceExisting replace,
                                 FileAccess access)
{
    auto pending = PendingFile::Begin(target, access);
    if (!pending) return std::move(pending).Err();
    // Each early return, and a commit refused with kExists, destroys pending, which removes the
    // temporary file.
    if (auto written = pending->Write(bytes); !written) return written;
    return replace == ReplaceExisting::kYes ? pending->CommitReplacing() : pending->Commit();
}

}  // namespace korvale
