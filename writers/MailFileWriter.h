// One file per mail: output folders that mirror the mailbox, file naming with duplicate
// numbering, and the MSG, EML, RTF, HTML and PDF serialisations of a mail's Message.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Files.h"
#include "writers/ItemMessages.h"
#include "writers/MailView.h"

namespace korvale {

enum class MailFileFormat { kMsg, kEml, kRtf, kHtml, kPdf };

// ".msg", ".eml", ".rtf", ".html", ".pdf".
const char* MailFileExtension(MailFileFormat format);

// Whether this build writes the format: a Windows build may be made without GMime (EML) or cairo and
// pango (PDF). MailFileFormatMissingText says which library is missing, for the user.
bool MailFileFormatBuilt(MailFileFormat format);
std::string MailFileFormatMissingText(MailFileFormat format);

// --- Output folders and names ---

// destination, then one folder per entry of folderNames (top-most first), each cleaned with
// SanitizeFileName; names that come out empty are passed over. Creates the folders (existing
// ones are fine) and returns the deepest one.
Result<std::filesystem::path> MakeFolderOutputDirectory(const std::filesystem::path& destination,
                                                        const std::vector<std::string>& folderNames);

// The MSG name of a mail in dir: the cleaned subject ("unknown" when empty) plus ".msg"; a
// path of 250 characters or more cuts a subject longer than 10 characters to 5 (to 3 when the
// path is still 251 or more); while the candidate exists (`exists`), a counter from 1 is
// added before ".msg" (X.msg, X1.msg, X2.msg ...). Characters are code points.
std::filesystem::path MsgFileCandidate(const std::filesystem::path& dir, std::string_view subject,
                                       const std::function<bool(const std::filesystem::path&)>& exists);

// The candidates MsgFileCandidate walks through, one at a time: Current() is the first name, each
// Next() moves on to the one MsgFileCandidate would try after it. A writer tries them by creating
// the name, which checks and takes it in one step.
class MsgFileNames {
public:
    MsgFileNames(const std::filesystem::path& dir, std::string_view subject);
    const std::filesystem::path& Current() const { return m_candidate; }
    void Next();

private:
    std::filesystem::path m_dir;
    std::string m_name;  // the subject part, cut as the rules say
    std::filesystem::path m_candidate;
    int m_counter = 0;
};

// The names the other formats try in turn: path itself for counter -1, else the path less its
// last four characters plus the counter and the extension (X.eml, X0.eml, X1.eml; X.html,
// X.0.html).
std::filesystem::path ConvertedNameCandidate(const std::filesystem::path& path, int counter);

// Writes `message` as one file of `format` in dir, named after `nameSubject` (the mail's subject
// as the archive has it), and returns its path. The file is written under an unpredictable
// temporary name and takes the first free name (MsgFileCandidate, then ConvertedNameCandidate)
// only when complete; it never replaces a file, and nothing is left behind on failure. An MSG
// past its limit of 2048 recipients or attachments keeps the rest in attached messages.
Result<std::filesystem::path> WriteMessageFile(Message& message, MailFileFormat format,
                                               const std::filesystem::path& dir, std::string_view nameSubject);
// The same in a folder the caller holds open for all its files.
Result<std::filesystem::path> WriteMessageFile(Message& message, MailFileFormat format, OutputFolder& folder,
                                               std::string_view nameSubject);

// The whole file of `format` (MSG, EML, RTF or HTML) in memory, as WriteMessageFile would write
// it, so it can be made on another thread than the one that names and writes the file; nullopt
// for PDF (its fonts are set up on the writing thread) and when the message cannot be written (then
// WriteMessageFile says why).
std::optional<std::string> SerialiseMessage(Message& message, MailFileFormat format);
// Writes the bytes of SerialiseMessage as WriteMessageFile writes a message: named after
// `nameSubject`, under a temporary name until complete, never replacing a file.
Result<std::filesystem::path> WriteMessageFileBytes(std::string_view bytes, MailFileFormat format,
                                                    const std::filesystem::path& dir, std::string_view nameSubject);
Result<std::filesystem::path> WriteMessageFileBytes(std::string_view bytes, MailFileFormat format, OutputFolder& folder,
                                                    std::string_view nameSubject);

// The same from an item record (BuildMailMessage first); throws std::runtime_error on failure.
std::filesystem::path WriteMailToFile(const OlmItemRecord& record, const std::vector<ItemAttachmentData>& attachments,
                                      MailFileFormat format, const std::filesystem::path& dir);

// --- The format serialisers ---

// Each writes the whole file into `file`; the first failed write is the error.
Result<void> WriteEml(const MailFileView& view, OutputFile& file);
Result<void> WriteHtml(const MailFileView& view, OutputFile& file);
Result<void> WriteRtf(const MailFileView& view, OutputFile& file);
// The same as text (tests, the upload file).
std::string BuildEmlText(const MailFileView& view);
std::string BuildHtmlText(const MailFileView& view);
std::string BuildRtfText(const MailFileView& view);

// Unstructured header text as it goes into an EML header: unchanged, unless it contains "=?"
// (text that looks like an RFC 2047 encoded word, which readers would decode); then it is
// written as B-encoded words of its UTF-8 bytes, so it reads back as written.
std::string EncodeUnstructuredHeader(std::string_view text);

// Writes a new file at path (created exclusively, never through a link) with `write`; on
// failure the file is removed and std::runtime_error thrown. For tests and tools that write one
// format to a chosen name.
void WriteNewFile(const std::filesystem::path& path, const std::function<Result<void>(OutputFile&)>& write);
void WriteEmlFile(const MailFileView& view, const std::filesystem::path& path);
void WriteHtmlFile(const MailFileView& view, const std::filesystem::path& path);
void WriteRtfFile(const MailFileView& view, const std::filesystem::path& path);

}  // namespace korvale
