// One file per mail: output folders, file names with duplicate numbering, and the dispatch of a
// Message to the MSG, EML, RTF, HTML and PDF serialisers.
#include "writers/MailFileWriter.h"

#include <ctime>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "base/Files.h"
#include "items/TextHelpers.h"
#include "store/StoreError.h"
#include "store/mapi/CompleteMessage.h"
#include "store/mapi/PropTags.h"
#include "store/msg/MsgWriter.h"
#include "writers/PdfWriter.h"
#include "writers/WriteErrors.h"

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

// --- Output folders and names ---

Result<fs::path> MakeFolderOutputDirectory(const fs::path& destination, const std::vector<std::string>& folderNames)
{
    fs::path dir = destination;
    for (const std::string& name : folderNames) {
        const std::string safe = FitFileNameBytes(SanitizeFileName(name));
        if (safe.empty()) continue;
        dir /= fs::u8path(safe);
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return Error(ErrorKindOf(ec), "cannot create the folder: " + ec.message()).In(PathUtf8(dir));
    return dir;
}

namespace {

// Code points of a path as text: the length rule of the names counts characters.
std::size_t PathChars(const fs::path& p) { return CountCodePoints(PathUtf8(p)); }

fs::path Candidate(const fs::path& dir, const std::string& stem, const std::string& extension)
{
    return dir / fs::u8path(stem + extension);
}

}  // namespace

MsgFileNames::MsgFileNames(const fs::path& dir, std::string_view subject) : m_dir(dir)
{
    m_name = SanitizeFileName(subject);
    if (m_name.empty()) m_name = "unknown";
    m_candidate = Candidate(m_dir, m_name, ".msg");
    if (PathChars(m_candidate) >= 250 && CountCodePoints(m_name) > 10) {
        m_name = TruncateCodePoints(m_name, 5);
        m_candidate = Candidate(m_dir, m_name, ".msg");
        if (PathChars(m_candidate) >= 251) {
            m_name = TruncateCodePoints(m_name, 3);
            m_candidate = Candidate(m_dir, m_name, ".msg");
        }
    }
    // Room for a counter and the longest extension (".html") within one file name.
    if (m_name.size() > kMaxFileNameBytes - 16) {
        m_name = FitFileNameBytes(m_name, kMaxFileNameBytes - 16);
        m_candidate = Candidate(m_dir, m_name, ".msg");
    }
}

void MsgFileNames::Next()
{
    if (PathChars(m_candidate) >= 250 && CountCodePoints(m_name) > 10) m_name = TruncateCodePoints(m_name, 5);
    m_candidate = Candidate(m_dir, m_name + std::to_string(++m_counter), ".msg");
}

fs::path MsgFileCandidate(const fs::path& dir, std::string_view subject,
                          const std::function<bool(const fs::path&)>& exists)
{
    MsgFileNames names(dir, subject);
    while (exists(names.Current())) names.Next();
    return names.Current();
}

fs::path ConvertedNameCandidate(const fs::path& path, int counter)
{
    if (counter < 0) return path;
    const std::string text = PathUtf8(path);
    const std::string extension = PathUtf8(path.extension());
    // The base keeps everything but the last four characters, so ".html" leaves its dot.
    const std::string base = text.size() >= 4 ? text.substr(0, text.size() - 4) : text;
    return fs::u8path(base + std::to_string(counter) + extension);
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
        const std::string title =
            "Recipients " + std::to_string(kMsgMaxSubobjects + 1) + " to " + std::to_string(message.recipients.size());
        AttachOverflow(message, title, [&](Message& rest) {
            rest.recipients.assign(std::make_move_iterator(message.recipients.begin() + kMsgMaxSubobjects),
                                   std::make_move_iterator(message.recipients.end()));
            message.recipients.resize(kMsgMaxSubobjects);
        });
    }
    if (message.attachments.size() > kMsgMaxSubobjects) {
        const std::size_t keep = kMsgMaxSubobjects - 1;
        const std::string title =
            "Attachments " + std::to_string(keep + 1) + " to " + std::to_string(message.attachments.size());
        std::vector<Attachment> moved(std::make_move_iterator(message.attachments.begin() + keep),
                                      std::make_move_iterator(message.attachments.end()));
        message.attachments.resize(keep);
        AttachOverflow(message, title, [&](Message& rest) { rest.attachments = std::move(moved); });
    }
}

Result<void> WritePdfOfView(const MailFileView& view, OutputFile& file)
{
    auto line = [](const char* label, const std::string& text) { return std::string(label) + ": " + text + " *&"; };
    const std::string from = line("From", view.from.name.empty() ? view.from.address : view.from.name);
    const std::string to = line("To", DisplayNameList(view.to));
    const std::string cc = view.cc.empty() ? std::string() : line("Cc", DisplayNameList(view.cc));
    const std::string subject = line("Subject", view.subject);
    std::string names;
    for (const MailAttachmentView& a : view.attachments) names += a.fileName + " ";
    const std::string attachment = names.empty() ? std::string() : "Attachment : " + names + " *&";
    return WritePdf(from, to, cc, subject, attachment, view.plainBody, file);
}

// The whole file of `format` into `file`.
Result<void> Serialise(Message& message, MailFileFormat format, OutputFile& file)
{
    try {
        if (format == MailFileFormat::kMsg) {
            FitMsgLimits(message);
            CompleteMessage(message, FileTime::FromUnixSeconds(std::time(nullptr)));
            OutputFileStream out(file);
            WriteMsg(message, out);
            if (out.LastError()) return *out.LastError();
            return Ok();
        }
        const MailFileView view = ReadMailView(message);
        switch (format) {
            case MailFileFormat::kEml: return WriteEml(view, file);
            case MailFileFormat::kRtf: return WriteRtf(view, file);
            case MailFileFormat::kHtml: return WriteHtml(view, file);
            case MailFileFormat::kPdf: return WritePdfOfView(view, file);
            case MailFileFormat::kMsg: break;
        }
        return Ok();
    } catch (...) {
        return ErrorOfCurrentException().In(PathUtf8(file.Path()));
    }
}

// A name that stays taken whatever we try (a folder of every candidate name) ends the search.
constexpr int kMaxNameAttempts = 100000;

// Writes a file of `format` in the folder with `write`, unnamed (or under a temporary name) until
// whole, and gives it the first free name after nameSubject then. Creating the name is what
// settles it, so a name taken meanwhile (by another writer) moves the file on to the next one.
Result<fs::path> WriteNamedFile(MailFileFormat format, OutputFolder& folder, std::string_view nameSubject,
                                const std::function<Result<void>(OutputFile&)>& write)
{
    MsgFileNames names(folder.Path(), nameSubject);
    // The other formats take the first free MSG name with their own extension, then numbered ones.
    if (format != MailFileFormat::kMsg)
        for (int attempt = 0; attempt < kMaxNameAttempts && folder.Has(names.Current().filename()); ++attempt)
            names.Next();
    auto file = NewFile::Begin(folder);
    if (!file) return std::move(file).Err();
    if (auto written = write(file->File()); !written) return std::move(written).Err();
    if (format == MailFileFormat::kMsg) {
        for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt, names.Next()) {
            auto committed = file->CommitAs(names.Current().filename());
            if (committed) return names.Current();
            if (committed.Err().Kind() != ErrorKind::kExists) return std::move(committed).Err();
        }
    } else {
        fs::path base = names.Current();
        base.replace_extension(fs::u8path(MailFileExtension(format)));
        for (int counter = -1; counter < kMaxNameAttempts; ++counter) {
            const fs::path name = ConvertedNameCandidate(base, counter);
            auto committed = file->CommitAs(name.filename());
            if (committed) return name;
            if (committed.Err().Kind() != ErrorKind::kExists) return std::move(committed).Err();
        }
    }
    return Error(ErrorKind::kExists, "no free file name").In(PathUtf8(names.Current()));
}

// The same in the folder at dir, held open for this one file.
Result<fs::path> WriteNamedFileIn(MailFileFormat format, const fs::path& dir, std::string_view nameSubject,
                                  const std::function<Result<void>(OutputFile&)>& write)
{
    auto folder = OutputFolder::Open(dir);
    if (!folder) return std::move(folder).Err();
    return WriteNamedFile(format, *folder, nameSubject, write);
}

}  // namespace

Result<fs::path> WriteMessageFile(Message& message, MailFileFormat format, const fs::path& dir,
                                  std::string_view nameSubject)
{
    return WriteNamedFileIn(format, dir, nameSubject,
                            [&](OutputFile& file) { return Serialise(message, format, file); });
}

Result<fs::path> WriteMessageFile(Message& message, MailFileFormat format, OutputFolder& folder,
                                  std::string_view nameSubject)
{
    return WriteNamedFile(format, folder, nameSubject,
                          [&](OutputFile& file) { return Serialise(message, format, file); });
}

std::optional<std::string> SerialiseMessage(Message& message, MailFileFormat format)
{
    try {
        switch (format) {
            case MailFileFormat::kMsg: {
                FitMsgLimits(message);
                CompleteMessage(message, FileTime::FromUnixSeconds(std::time(nullptr)));
                return MsgBytes(message);
            }
            case MailFileFormat::kEml: return BuildEmlText(ReadMailView(message));
            case MailFileFormat::kRtf: return BuildRtfText(ReadMailView(message));
            case MailFileFormat::kHtml: return BuildHtmlText(ReadMailView(message));
            case MailFileFormat::kPdf: break;
        }
    } catch (...) {
    }
    return std::nullopt;
}

Result<fs::path> WriteMessageFileBytes(std::string_view bytes, MailFileFormat format, const fs::path& dir,
                                       std::string_view nameSubject)
{
    return WriteNamedFileIn(format, dir, nameSubject, [&](OutputFile& file) { return file.Write(bytes); });
}

Result<fs::path> WriteMessageFileBytes(std::string_view bytes, MailFileFormat format, OutputFolder& folder,
                                       std::string_view nameSubject)
{
    return WriteNamedFile(format, folder, nameSubject, [&](OutputFile& file) { return file.Write(bytes); });
}

fs::path WriteMailToFile(const OlmItemRecord& record, const std::vector<ItemAttachmentData>& attachments,
                         MailFileFormat format, const fs::path& dir)
{
    Message message = BuildMailMessage(record, attachments);
    auto written = WriteMessageFile(message, format, dir, record.message.subject);
    if (!written) throw std::runtime_error(written.Err().Text());
    return *written;
}

void WriteNewFile(const fs::path& path, const std::function<Result<void>(OutputFile&)>& write)
{
    auto file = OutputFile::Create(path);
    if (!file) throw std::runtime_error(file.Err().Text());
    Result<void> written = Ok();
    try {
        written = write(*file);
    } catch (...) {
        written = ErrorOfCurrentException();
    }
    if (written) written = file->Close();
    if (!written) {
        (void)file->Close();
        std::error_code ec;
        fs::remove(path, ec);
        throw std::runtime_error(written.Err().Text());
    }
}

void WriteEmlFile(const MailFileView& view, const fs::path& path)
{
    WriteNewFile(path, [&](OutputFile& file) { return WriteEml(view, file); });
}

void WriteHtmlFile(const MailFileView& view, const fs::path& path)
{
    WriteNewFile(path, [&](OutputFile& file) { return WriteHtml(view, file); });
}

void WriteRtfFile(const MailFileView& view, const fs::path& path)
{
    WriteNewFile(path, [&](OutputFile& file) { return WriteRtf(view, file); });
}

}  // namespace korvale
