// PDF export of a mail: header lines and the plain body laid out as lines of text on pages,
// drawn with cairo and pango in embedded Unicode fonts.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Files.h"

namespace korvale {

// Layout constants, in PDF units from the bottom left of the page.
inline constexpr double kPdfFontSize = 13.0;
inline constexpr double kPdfLineHeight = 15.0;
inline constexpr double kPdfTop = 730.0;  // vertical position of the first line of a page
inline constexpr double kPdfLeft = 30.0;
inline constexpr double kPdfPageBreakAt = 76.0;   // a new page once the position is this or less
inline constexpr std::size_t kPdfLineChars = 80;  // lines are cut at the last space within 80 characters
inline constexpr const char* kPdfLineEnd = "*&";  // marks the end of a header line
// The text font, then the font for symbols and emoji it lacks (fonts-symbola); fontconfig's own
// fallback covers other scripts (CJK from fonts-wqy-microhei).
inline constexpr const char* kPdfFontFamilies = "DejaVu Sans, Symbola";

// One line of text placed on a page (page from 0; y as above).
struct PdfLine {
    int page = 0;
    double y = 0.0;
    std::string text;
};

// Lays out blocks of text (empty ones are passed over): each block is split at "*&" and at
// line breaks, each piece cut into lines of fewer than 80 characters at its last space
// (at 80 characters when it has none; the space begins the next line); every line takes one
// line height, and a new page begins before a line when the position is 76 or less.
std::vector<PdfLine> LayoutPdfText(const std::vector<std::string>& blocks);

// Receives the bytes of a PDF as they are made; false when they could not be taken (the
// rendering then fails).
using PdfSink = std::function<bool(const unsigned char* data, std::size_t size)>;

// Renders the PDF: from, to, cc, subject, attachment lines and the body, in that order (each
// may be empty), handing its bytes to sink. Throws std::runtime_error when cairo or the sink
// fails, so a PDF is never taken for complete when part of it is missing.
void RenderPdf(std::string_view fromLine, std::string_view toLine, std::string_view ccLine,
               std::string_view subjectLine, std::string_view attachmentLine, std::string_view body,
               const PdfSink& sink);

// RenderPdf into `file`; the first failed write is the error.
Result<void> WritePdf(std::string_view fromLine, std::string_view toLine, std::string_view ccLine,
                      std::string_view subjectLine, std::string_view attachmentLine, std::string_view body,
                      OutputFile& file);
// The same into a new file at path, created exclusively (never through a link, never over an
// existing file). On a full disk or any other failure it throws std::runtime_error and removes
// the file it created.
void WritePdf(std::string_view fromLine, std::string_view toLine, std::string_view ccLine, std::string_view subjectLine,
              std::string_view attachmentLine, std::string_view body, const std::filesystem::path& path);

}  // namespace korvale
