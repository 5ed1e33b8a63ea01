// Output and temporary files created exclusively: never through a link, never over a file
// someone else made, with unpredictable temporary names, and written to a temporary name then
// renamed into place so a final name never holds half a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "base/Error.h"
#include "base/Platform.h"

namespace korvale {

enum class FileAccess {
    kShared,   // what new files usually get (others may read, as the umask says)
    kPrivate,  // this user only (working files)
};

// A new file open for writing, buffered (the buffer is made at the first small write; a large
// write with nothing buffered goes straight to the system). Closed by its destructor (errors then
// are lost: call Close to see them).
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Creates path; ErrorKind::kExists when the name is taken (by anything, a link included).
    static Result<OutputFile> Create(const std::filesystem::path& path, FileAccess access = FileAccess::kShared);

    Result<void> Write(const void* data, std::size_t n);
    Result<void> Write(std::string_view text) { return Write(text.data(), text.size()); }
    // Hands the buffer to the system.
    Result<void> Flush();
    // Flush, then wait until the bytes are on the disk.
    Result<void> Sync();
    Result<void> Close();

    bool IsOpen() const { return m_file != platform::kNoFile; }
    const std::filesystem::path& Path() const { return m_path; }
    // Bytes written so far (buffered ones included).
    std::uint64_t Size() const { return m_size; }

private:
    friend class NewFile;
    // Takes over an open handle; path names the file in messages.
    static OutputFile Adopt(platform::FileHandle handle, std::filesystem::path path);

    static constexpr std::size_t kBufferSize = 64 * 1024;
    platform::FileHandle m_file = platform::kNoFile;
    std::filesystem::path m_path;
    std::vector<char> m_buffer;
    std::uint64_t m_size = 0;
};

// A file written under a temporary name in the folder of its final name (so the rename stays
// on one file system) and given that name by Commit. Removed by the destructor unless committed.
class PendingFile {
public:
    PendingFile() = default;
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

    // Creates ".korvale-<random>.tmp" beside target.
    static Result<PendingFile> Begin(const std::filesystem::path& target, FileAccess access = FileAccess::kShared);

    OutputFile& File() { return m_file; }
    Result<void> Write(const void* data, std::size_t n) { return m_file.Write(data, n); }
    Result<void> Write(std::string_view text) { return m_file.Write(text); }

    // Closes the file and gives it the target name, or `other` (in the same folder). Never
    // replaces what is there: ErrorKind::kExists then, and the file stays pending so the caller
    // may commit it under another name.
    Result<void> Commit();
    Result<void> CommitAs(const std::filesystem::path& other);
    // The same, but a file already at the target is replaced: for a name the caller made or
    // the user chose to overwrite.
    Result<void> CommitReplacing();

    const std::filesystem::path& Target() const { return m_target; }
    const std::filesystem::path& TemporaryPath() const { return m_file.Path(); }
    // Drops the temporary file now.
    void Discard();

private:
    Result<void> Finish(const std::filesystem::path& name, bool replace);

    OutputFile m_file;
    std::filesystem::path m_temporary;
    std::filesystem::path m_target;
    bool m_closed = false;
};

// A folder that new files are written into, held open so that each file is made and named
// relative to it instead of through the folder's whole path. Move-only; closed by its destructor.
class OutputFolder {
public:
    OutputFolder() = default;
    OutputFolder(OutputFolder&& other) noexcept;
    OutputFolder& operator=(OutputFolder&& other) noexcept;
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;
    ~OutputFolder();

    // The folder must exist. On a system without folder handles this only keeps the path.
    static Result<OutputFolder> Open(const std::filesystem::path& dir);

    const std::filesystem::path& Path() const { return m_path; }
    // Whether anything (a file, a folder, a link, a dangling link) has this file name here.
    bool Has(const std::filesystem::path& name) const;

private:
    friend class NewFile;
    platform::FileHandle m_handle = platform::kNoFile;  // kNoFile: made by path
    bool m_bUnnamed = false;                            // new files start without a name
    std::filesystem::path m_path;
};

// A new file written in an OutputFolder that shows in the folder only once it is whole and
// CommitAs names it. Where the system can (Linux O_TMPFILE), the file has no name at all until
// then, so nothing is left behind if the process dies; elsewhere it is a PendingFile with an
// unpredictable temporary name. Dropped by its destructor unless committed.
class NewFile {
public:
    NewFile() = default;
    NewFile(NewFile&&) noexcept = default;
    NewFile& operator=(NewFile&& other) noexcept;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() { Discard(); }

    // The folder must outlive the file.
    static Result<NewFile> Begin(OutputFolder& folder, FileAccess access = FileAccess::kShared);

    OutputFile& File() { return m_pending ? m_pending->File() : m_file; }
    // Gives the whole file the file name `name` in its folder. Never replaces what is there:
    // ErrorKind::kExists then, and the file stays unnamed so the caller may try another name.
    // Any other failure drops the file.
    Result<void> CommitAs(const std::filesystem::path& name);
    void Discard();

private:
    OutputFolder* m_folder = nullptr;
    OutputFile m_file;                     // the unnamed file
    std::optional<PendingFile> m_pending;  // or the file under a temporary name
};

// A std::ostream over an OutputFile, for writers that stream (the OutputFile buffers). The
// first failure sets badbit and is kept in LastError.
class OutputFileStream : public std::ostream {
public:
    explicit OutputFileStream(OutputFile& file);
    const std::optional<Error>& LastError() const { return m_buf.error; }

private:
    struct Buf : std::streambuf {
        explicit Buf(OutputFile& f) : file(f) {}
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        OutputFile& file;
        std::optional<Error> error;
    };
    Buf m_buf;
};

enum class ReplaceExisting { kNo, kYes };

// The whole of `bytes` as the file at target, through a PendingFile.
Result<void> WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                 ReplaceExisting replace = ReplaceExisting::kNo,
                                 FileAccess access = FileAccess::kShared);

// A name no one can guess: prefix + 16 random hex digits + suffix.
std::string UnpredictableName(std::string_view prefix, std::string_view suffix = {});

// A path as UTF-8 text (std::filesystem gives char8_t strings in C++20).
inline std::string PathUtf8(const std::filesystem::path& p)
{
    const auto text = p.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace korvale
