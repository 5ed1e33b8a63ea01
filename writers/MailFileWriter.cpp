// One file per mail: the mail view, output folders, file names with duplicate numbering, and
// the dispatch to the MSG, EML, RTF, HTML and PDF writers.
#include "writers/RecordsAndTags.h"
#include "writers/MailFileWriter.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "base/Files.h"
#include "items/TextHelpers.h"
#include "store/MailStore.h"
#include "store/mapi/HtmlText.h"
#include "writers/PdfWriter.h"

namespace korvale {

namespace fs = std::filesystem;

const char* MailFileExtension(MailFileFormat format)
{
    switch (format) {
    case MailFileFormat::kMsg: return ".msg";
    case MailFileFormat::kEml: return ".eml";
    case MailFileFormat::kRtf: return ".rtf";
    case MailFileFormat::kHtml: return ".html";
    case MailFileFormat::kPdf: return ".pdf";
    }
    return ".msg";
}

bool MailFileFormatBuilt(MailFileFormat format)
{
    switch (format) {
    case MailFileFormat::kEml: return KORVALE_HAVE_EML;
    case MailFileFormat::kPdf: return KORVALE_HAVE_PDF;
    default: return true;
    }
}

std::string MailFileFormatMissingText(MailFileFormat format)
{
    if (MailFileFormatBuilt(format)) return {};
    const bool eml = format == MailFileFormat::kEml;
    return std::string("this build cannot write ") + (eml ? "EML" : "PDF") + " files: it was made without " +
           (eml ? "GMime" : "cairo and pango");
}

MailFileView MakeMailFileView(const OlmItemRecord& record, const std::vector<ItemAttachmentData>& attachments)
{
    const MessageFields& m = record.message;
    MailFileView view;
    view.from = {m.senderName, m.senderAddress};
    for (const RecipientEntry& entry : record.recipients) {
        MailAddress a{entry.displayName, entry.address};
        if (a.name.empty() && a.address.empty()) continue;
        switch (entry.kind) {
        case RecipientEntry::kSender:
            if (view.from.name.empty()) view.from.name = a.name;
            if (!a.address.empty()) view.from.address = a.address;
            break;
        case RecipientEntry::kCc: view.cc.push_back(std::move(a)); break;
        case RecipientEntry::kBcc: view.bcc.push_back(std::move(a)); break;
        default: view.to.push_back(std::move(a)); break;
        }
    }
    // The record keeps the name in senderAddress when the From entry has no address.
    if (view.from.address.find('@') == std::string::npos && view.from.name.empty()) {
        view.from.name = view.from.address;
        view.from.address.clear();
    }
    if (view.from.name == view.from.address) view.from.name.clear();
    view.subject = m.subject;
    view.sentTime = m.sentTime.IsValid() && m.sentTime.value != 0.0 ? m.sentTime : m.receivedTime;
    if (!view.sentTime.IsValid() || view.sentTime.value == 0.0) view.sentTime = OleDateValue::Null();
    view.messageId = m.messageId;
    view.inReplyTo = m.inReplyTo;
    view.references = m.references;
    view.priority = m.priority;
    view.htmlBody = record.htmlBody;
    view.plainBody = !record.plainBody.empty() ? record.plainBody : HtmlToText(record.htmlBody);
    for (const ItemAttachmentData& a : attachments) view.attachments.push_back(&a);
    return view;
}

std::string FormatAddress(const MailAddress& a)
{
    if (a.name.empty()) return a.address;
    if (a.address.empty() || a.address == a.name) return a.name;
    return a.name + " <" + a.address + ">";
}

std::string FormatAddressList(const std::vector<MailAddress>& list)
{
    std::string out;
    for (const MailAddress& a : list) {
        if (!out.empty()) out += "; ";
        out += FormatAddress(a);
    }
    return out;
}

std::string DisplayNameList(const std::vector<MailAddress>& list)
{
    std::string out;
    for (const MailAddress& a : list) {
        if (!out.empty()) out += "; ";
        out += a.name.empty() ? a.address : a.name;
    }
    return out;
}

std::string AttachmentNameList(const MailFileView& view)
{
    std::string out;
    for (const ItemAttachmentData* a : view.attachments) {
        if (!out.empty()) out += ", ";
        out += a->info.fileName;
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> MailHeaderRows(const MailFileView& view)
{
    std::vector<std::pair<std::string, std::string>> rows;
    rows.emplace_back("From", FormatAddress(view.from));
    rows.emplace_back("Sent", view.sentTime.IsValid() ? FormatMailDate(view.sentTime) : std::string());
    rows.emplace_back("To", FormatAddressList(view.to));
    if (!view.cc.empty()) rows.emplace_back("Cc", FormatAddressList(view.cc));
    rows.emplace_back("Subject", view.subject);
    if (!view.attachments.empty()) rows.emplace_back("Attachments", AttachmentNameList(view));
    return rows;
}

void WriteWholeFile(const fs::path& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + PathUtf8(path));
}

// --- Output folders and names ---

fs::path MakeFolderOutputDirectory(const fs::path& destination, const std::vector<std::string>& folderNames)
{
    fs::path dir = destination;
    for (const std::string& name : folderNames) {
        const std::string safe = FitFileNameBytes(SanitizeFileName(name));
        if (safe.empty()) continue;
        dir /= fs::u8path(safe);
    }
    fs::create_directories(dir);
    return dir;
}

namespace {

// Code points of a path as text: the length rule of the names counts characters.
std::size_t PathChars(const fs::path& p)
{
    return CountCodePoints(PathUtf8(p));
}

fs::path Candidate(const fs::path& dir, const std::string& stem, const std::string& extension)
{
    return dir / fs::u8path(stem + extension);
}

}  // namespace

fs::path MsgFileCandidate(const fs::path& dir, std::string_view subject,
                          const std::function<bool(const fs::path&)>& exists)
{
    std::string name = SanitizeFileName(subject);
    if (name.empty()) name = "unknown";
    fs::path candidate = Candidate(dir, name, ".msg");
    if (PathChars(candidate) >= 250 && CountCodePoints(name) > 10) {
        name = TruncateCodePoints(name, 5);
        candidate = Candidate(dir, name, ".msg");
        if (PathChars(candidate) >= 251) {
            name = TruncateCodePoints(name, 3);
            candidate = Candidate(dir, name, ".msg");
        }
    }
    // Room for a counter and the longest extension (".html") within one file name.
    if (name.size() > kMaxFileNameBytes - 16) {
        name = FitFileNameBytes(name, kMaxFileNameBytes - 16);
        candidate = Candidate(dir, name, ".msg");
    }
    for (int counter = 1; exists(candidate); ++counter) {
        if (PathChars(candidate) >= 250 && CountCodePoints(name) > 10) name = TruncateCodePoints(name, 5);
        candidate = Candidate(dir, name + std::to_string(counter), ".msg");
    }
    return candidate;
}

namespace {

// Creates path exclusively (never through a link); true when it was created, false when the name
// is taken.
bool CreateExclusive(const fs::path& path)
{
    auto file = OutputFile::Create(path);
    if (file)
        return true;
    if (file.Err().Kind() == ErrorKind::kExists)
        return false;
    throw std::runtime_error(file.Err().Text());
}

}  // namespace

fs::path MakeUniqueConvertedName(const fs::path& path)
{
    const std::string text = PathUtf8(path);
    const std::string extension = PathUtf8(path.extension());
    // The base keeps everything but the last four characters, so ".html" leaves its dot.
    const std::string base = text.size() >= 4 ? text.substr(0, text.size() - 4) : text;
    if (CreateExclusive(path)) return path;
    for (int counter = 0;; ++counter) {
        const fs::path next = fs::u8path(base + std::to_string(counter) + extension);
        if (CreateExclusive(next)) return next;
    }
}

namespace {

// An MSG file holds at most 2048 recipient and 2048 attachment storages ([MS-OXMSG] 2.2.1,
// 2.2.2). A mail past either limit is kept rather than refused: what does not fit moves into an
// attached message of its own (nested again if need be), so no recipient or attachment is lost.
// The display lists follow the recipient rows, so they name the first 2048.
constexpr std::size_t kMsgMaxSubobjects = 2048;

void FitMsgLimits(Message& message);

// An attached message that holds what did not fit; `fill` moves it in.
void AttachOverflow(Message& message, const std::string& title, const std::function<void(Message&)>& fill)
{
    auto rest = std::make_shared<Message>();
    rest->SetMessageClass("IPM.Note");
    rest->props.Set(kPidTagSubject, PropValue::String(title));
    fill(*rest);
    FitMsgLimits(*rest);
    Attachment holder;
    holder.embedded = std::move(rest);
    holder.props.Set(kPidTagAttachMethod, PropValue::Long(static_cast<int32_t>(AttachMethod::EmbeddedMessage)));
    holder.props.Set(kPidTagRenderingPosition, PropValue::Long(-1));
    holder.props.Set(kPidTagDisplayName, PropValue::String(title));
    message.attachments.push_back(std::move(holder));
}

void FitMsgLimits(Message& message)
{
    if (message.recipients.size() > kMsgMaxSubobjects) {
        const std::string title = "Recipients " + std::to_string(kMsgMaxSubobjects + 1) + " to " +
                                  std::to_string(message.recipients.size());
        AttachOverflow(message, title, [&](Message& rest) {
            rest.recipients.assign(std::make_move_iterator(message.recipients.begin() + kMsgMaxSubobjects),
                                   std::make_move_iterator(message.recipients.end()));
            message.recipients.resize(kMsgMaxSubobjects);
        });
    }
    if (message.attachments.size() > kMsgMaxSubobjects) {
        const std::size_t keep = kMsgMaxSubobjects - 1;
        const std::string title = "Attachments " + std::to_string(keep + 1) + " to " +
                                  std::to_string(message.attachments.size());
        std::vector<Attachment> moved(std::make_move_iterator(message.attachments.begin() + keep),
                                      std::make_move_iterator(message.attachments.end()));
        message.attachments.resize(keep);
        AttachOverflow(message, title, [&](Message& rest) { rest.attachments = std::move(moved); });
    }
}

void WriteMsg(const OlmItemRecord& record, const std::vector<ItemAttachmentData>& attachments, const fs::path& path)
{
    StoreConnection connection;
    const std::shared_ptr<MailItem> item = connection.CreateMsgFile(path, "IPM.Note");
    Message message = BuildMailMessage(record, attachments);
    FitMsgLimits(message);
    item->Model() = std::move(message);
    item->SetMessageClass("IPM.Note");
    item->SetSent(true);
    // Writes beside the name and renames into place.
    item->SaveAsFile(path, SaveAsFormat::MsgUnicode);
}

void WritePdfOfView(const MailFileView& view, const fs::path& path)
{
    auto line = [](const char* label, const std::string& text) { return std::string(label) + ": " + text + " *&"; };
    const std::string from = line("From", view.from.name.empty() ? view.from.address : view.from.name);
    const std::string to = line("To", DisplayNameList(view.to));
    const std::string cc = view.cc.empty() ? std::string() : line("Cc", DisplayNameList(view.cc));
    const std::string subject = line("Subject", view.subject);
    std::string names;
    for (const ItemAttachmentData* a : view.attachments) names += a->info.fileName + " ";
    const std::string attachment = names.empty() ? std::string() : "Attachment : " + names + " *&";
    WritePdf(from, to, cc, subject, attachment, view.plainBody, path);
}

}  // namespace

fs::path WriteMailToFile(const OlmItemRecord& record, const std::vector<ItemAttachmentData>& attachments,
                         MailFileFormat format, const fs::path& dir)
{
    auto exists = [](const fs::path& p) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(p, ec));
    };
    if (format == MailFileFormat::kMsg) {
        // The name is settled by creating it (an empty file that the finished MSG replaces), so
        // another writer in the folder can never be given the same name.
        const fs::path reserved = MsgFileCandidate(dir, record.message.subject,
                                                   [](const fs::path& p) { return !CreateExclusive(p); });
        try {
            WriteMsg(record, attachments, reserved);
        } catch (...) {
            std::error_code ec;
            fs::remove(reserved, ec);
            throw;
        }
        return reserved;
    }
    const fs::path msgPath = MsgFileCandidate(dir, record.message.subject, exists);
    // The other formats take the MSG name with their own extension, then a free name.
    fs::path target = msgPath;
    target.replace_extension(fs::u8path(MailFileExtension(format)));
    target = MakeUniqueConvertedName(target);
    auto pending = PendingFile::Begin(target);
    if (!pending) {
        std::error_code ec;
        fs::remove(target, ec);
        throw std::runtime_error(pending.Err().Text());
    }
    // The format writers write the whole file at a path: the pending file's, which we made.
    const fs::path temporary = pending->TemporaryPath();
    (void)pending->File().Close();
    if (format == MailFileFormat::kPdf) {
        // The PDF writer creates its file itself, exclusively: the temporary name is handed over free.
        pending->Discard();
        try {
            WritePdfOfView(MakeMailFileView(record, attachments), temporary);
            fs::rename(temporary, target);
        } catch (...) {
            std::error_code ec;
            fs::remove(temporary, ec);
            fs::remove(target, ec);  // the reserved empty name
            throw;
        }
        return target;
    }
    try {
        const MailFileView view = MakeMailFileView(record, attachments);
        switch (format) {
        case MailFileFormat::kEml: WriteEmlFile(view, temporary); break;
        case MailFileFormat::kRtf: WriteRtfFile(view, temporary); break;
        case MailFileFormat::kHtml: WriteHtmlFile(view, temporary); break;
        case MailFileFormat::kPdf: WritePdfOfView(view, temporary); break;
        case MailFileFormat::kMsg: break;
        }
        // Over the empty file that reserved the name.
        if (auto committed = pending->CommitReplacing(); !committed) throw std::runtime_error(committed.Err().Text());
    } catch (...) {
        pending->Discard();
        std::error_code ec;
        fs::remove(target, ec);  // the reserved empty name
        throw;
    }
    return target;
}

}  // namespace korvale
