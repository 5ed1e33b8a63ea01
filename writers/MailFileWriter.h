// One file per mail: output folders that mirror the mailbox, file naming with duplicate
// numbering, and the writers of MSG, EML, RTF, HTML and PDF files over one mail view.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Files.h"
#include "writers/ItemMessages.h"

namespace korvale {

enum class MailFileFormat { kMsg, kEml, kRtf, kHtml, kPdf };

// ".msg", ".eml", ".rtf", ".html", ".pdf".
const char* MailFileExtension(MailFileFormat format);

// Whether this build writes the format: a Windows build may be made without GMime (EML) or cairo and
// pango (PDF). MailFileFormatMissingText says which library is missing, for the user.
bool MailFileFormatBuilt(MailFileFormat format);
std::string MailFileFormatMissingText(MailFileFormat format);

// One name and address of a mail header.
struct MailAddress {
    std::string name;
    std::string address;
};

// What every mail file shows of a mail, taken from its item record.
struct MailFileView {
    MailAddress from;
    std::vector<MailAddress> to;
    std::vector<MailAddress> cc;
    std::vector<MailAddress> bcc;
    std::string subject;         // as the mail has it (may be empty)
    OleDateValue sentTime = OleDateValue::Null();  // UTC; received time when the mail has no sent time
    std::string messageId;       // without angle brackets
    std::string inReplyTo;
    std::string references;
    std::string plainBody;       // the plain body, or the HTML body's text when there is none
    std::string htmlBody;        // empty when the mail has no HTML body
    std::int32_t priority = 0;   // archive priority (1 high .. 5 low; 0 not given)
    std::vector<const ItemAttachmentData*> attachments;  // by-value attachments, in order
};

MailFileView MakeMailFileView(const OlmItemRecord& record, const std::vector<ItemAttachmentData>& attachments);

// "Name <address>", the address alone without a name, the name alone without an address.
std::string FormatAddress(const MailAddress& a);
// Addresses joined by "; " as a mail program shows a recipient line.
std::string FormatAddressList(const std::vector<MailAddress>& list);
// Display names joined by "; " (address where there is no name): the To/Cc display text.
std::string DisplayNameList(const std::vector<MailAddress>& list);
// The attachments' file names joined by ", " (by value only).
std::string AttachmentNameList(const MailFileView& view);

// The header block a mail program prints above a mail: From, Sent, To, Cc, Subject and
// Attachments as (label, text) rows; Cc and Attachments only when the mail has them. Sent is
// the local time with its offset (RFC 5322 form), empty when the mail has no date.
std::vector<std::pair<std::string, std::string>> MailHeaderRows(const MailFileView& view);

// --- Output folders and names ---

// destination, then one folder per entry of folderNames (top-most first), each cleaned with
// SanitizeFileName; names that come out empty are passed over. Creates the folders (existing
// ones are fine) and returns the deepest one. Throws std::filesystem::filesystem_error when a
// folder cannot be created.
std::filesystem::path MakeFolderOutputDirectory(const std::filesystem::path& destination,
                                                const std::vector<std::string>& folderNames);

// The MSG name of a mail in dir: the cleaned subject ("unknown" when empty) plus ".msg"; a
// path of 250 characters or more cuts a subject longer than 10 characters to 5 (to 3 when the
// path is still 251 or more); while the candidate exists (`exists`), a counter from 1 is
// added before ".msg" (X.msg, X1.msg, X2.msg ...). Characters are code points.
std::filesystem::path MsgFileCandidate(const std::filesystem::path& dir, std::string_view subject,
                                       const std::function<bool(const std::filesystem::path&)>& exists);

// Reserves a name that did not exist by creating an empty file exclusively: path itself, else
// the path less its last four characters plus 0, 1, 2 ... and the extension (X.eml, X0.eml;
// X.html, X.0.html). Returns the reserved path; throws std::filesystem::filesystem_error when
// a file cannot be created for another reason than that it exists.
std::filesystem::path MakeUniqueConvertedName(const std::filesystem::path& path);

// Writes one mail as a file of `format` in dir and returns its path. The file is written under
// a temporary name and renamed into place when complete. Throws (StoreError,
// std::filesystem::filesystem_error, std::runtime_error) when the file cannot be written; no
// partial file is left behind then.
std::filesystem::path WriteMailToFile(const OlmItemRecord& record, const std::vector<ItemAttachmentData>& attachments,
                                      MailFileFormat format, const std::filesystem::path& dir);

// --- The format writers (each writes the whole file at `path`) ---

// Writes text as the whole content of path; throws std::runtime_error when it cannot.
void WriteWholeFile(const std::filesystem::path& path, std::string_view text);
void WriteEmlFile(const MailFileView& view, const std::filesystem::path& path);
std::string BuildEmlText(const MailFileView& view);  // the same, as text (tests, the upload file)
void WriteHtmlFile(const MailFileView& view, const std::filesystem::path& path);
std::string BuildHtmlText(const MailFileView& view);
void WriteRtfFile(const MailFileView& view, const std::filesystem::path& path);
std::string BuildRtfText(const MailFileView& view);

}  // namespace korvale
