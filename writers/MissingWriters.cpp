// The mail file writers of formats this build was configured without (a Windows build without GMime or
// cairo/pango): they refuse with a message that names the missing library, so a caller that did not ask
// MailFileFormatBuilt() first still fails cleanly instead of writing an empty file.
#include <stdexcept>

#include "writers/MailFileWriter.h"
#include "writers/PdfWriter.h"

namespace korvale {

#if !KORVALE_HAVE_EML
std::string BuildEmlText(const MailFileView&)
{
    throw std::runtime_error(MailFileFormatMissingText(MailFileFormat::kEml));
}

Result<void> WriteEml(const MailFileView&, OutputFile&)
{
    return Error(ErrorKind::kUnsupported, MailFileFormatMissingText(MailFileFormat::kEml));
}

std::string EncodeUnstructuredHeader(std::string_view text) { return std::string(text); }
#endif

#if !KORVALE_HAVE_PDF
void RenderPdf(std::string_view, std::string_view, std::string_view, std::string_view, std::string_view,
               std::string_view, const PdfSink&)
{
    throw std::runtime_error(MailFileFormatMissingText(MailFileFormat::kPdf));
}

Result<void> WritePdf(std::string_view, std::string_view, std::string_view, std::string_view, std::string_view,
                      std::string_view, OutputFile&)
{
    return Error(ErrorKind::kUnsupported, MailFileFormatMissingText(MailFileFormat::kPdf));
}

void WritePdf(std::string_view, std::string_view, std::string_view, std::string_view, std::string_view,
              std::string_view, const std::filesystem::path&)
{
    throw std::runtime_error(MailFileFormatMissingText(MailFileFormat::kPdf));
}
#endif

}  // namespace korvale
