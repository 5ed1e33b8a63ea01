// PDF export: lays out a mail's header lines and body in fixed line steps and draws them with
// cairo's PDF surface and pango, which embeds a subset of each font it uses: DejaVu Sans, then
// Symbola for the symbols and emoji DejaVu lacks, then fontconfig's fallback for other scripts
// (CJK). Without a font for a character pango draws a box of its hex code, which also breaks
// the text that PDF readers extract around it.
#include "writers/PdfWriter.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "items/TextHelpers.h"
#include "writers/MailFileWriter.h"

namespace korvale {

namespace {

// A4 in PDF units.
constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;

// Splits at every occurrence of sep; a trailing empty piece is dropped when dropTrailing.
std::vector<std::string_view> Split(std::string_view text, std::string_view sep, bool dropTrailing)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find(sep, start)) != std::string_view::npos; start = pos + sep.size())
        out.push_back(text.substr(start, pos - start));
    if (!(dropTrailing && start == text.size() && !out.empty())) out.push_back(text.substr(start));
    return out;
}

// Byte offset of the code point with index n (text.size() when there are fewer).
std::size_t OffsetOfCodePoint(std::string_view text, std::size_t n)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (count++ == n) return i;
    }
    return text.size();
}

// One piece (no line breaks in it) cut into lines of fewer than 80 characters: at the last
// space within the first 80 (the space begins the rest), else after 80 characters.
void CutPiece(std::string_view piece, const std::function<void(std::string_view)>& emit)
{
    while (CountCodePoints(piece) >= kPdfLineChars) {
        const std::size_t end80 = OffsetOfCodePoint(piece, kPdfLineChars);
        const std::size_t space = piece.substr(0, end80).rfind(' ');
        const std::size_t cut = space != std::string_view::npos && space >= 1 ? space : end80;
        emit(piece.substr(0, cut));
        piece.remove_prefix(cut);
    }
    emit(piece);
}

std::vector<PdfLine> Layout(const std::vector<std::string>& blocks,
                            const std::function<int(std::string_view)>& visualLines)
{
    std::vector<PdfLine> lines;
    int page = 0;
    double y = kPdfTop;
    auto place = [&](std::string_view text) {
        if (y <= kPdfPageBreakAt) {
            ++page;
            y = kPdfTop;
        }
        lines.push_back({page, y, std::string(text)});
        y -= kPdfLineHeight * std::max(1, visualLines(text));
    };
    for (const std::string& block : blocks) {
        if (block.empty()) continue;
        for (std::string_view marked : Split(block, kPdfLineEnd, true)) {
            for (std::string_view piece : Split(marked, "\n", true)) {
                if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
                CutPiece(piece, place);
            }
        }
    }
    return lines;
}

struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    void operator()(PangoLayout* l) const { g_object_unref(l); }
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};

}  // namespace

std::vector<PdfLine> LayoutPdfText(const std::vector<std::string>& blocks)
{
    return Layout(blocks, [](std::string_view) { return 1; });
}

namespace {

// cairo's write callback: forwards to the sink and remembers a refusal.
struct SinkState {
    const PdfSink* sink;
    bool failed = false;
};

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length)
{
    auto* state = static_cast<SinkState*>(closure);
    if (state->failed || !(*state->sink)(data, length)) {
        state->failed = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void RenderPdf(std::string_view fromLine, std::string_view toLine, std::string_view ccLine,
               std::string_view subjectLine, std::string_view attachmentLine, std::string_view body,
               const PdfSink& sink)
{
    SinkState state{&sink};
    std::unique_ptr<cairo_surface_t, CairoDeleter> surface(
        cairo_pdf_surface_create_for_stream(WriteToSink, &state, kPageWidth, kPageHeight));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("cannot start a PDF: ") +
                                 cairo_status_to_string(cairo_surface_status(surface.get())));
    std::unique_ptr<cairo_t, CairoDeleter> cr(cairo_create(surface.get()));
    std::unique_ptr<PangoLayout, CairoDeleter> layout(pango_cairo_create_layout(cr.get()));
    // PDF units are points: 13 units of text height are 13 points at 72 dpi.
    pango_cairo_context_set_resolution(pango_layout_get_context(layout.get()), 72.0);
    pango_layout_context_changed(layout.get());
    std::unique_ptr<PangoFontDescription, CairoDeleter> font(pango_font_description_from_string(kPdfFontFamilies));
    pango_font_description_set_absolute_size(font.get(), kPdfFontSize * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    // Eighty characters of a proportional font can be wider than the page; such a line wraps
    // inside the margins and takes the line steps it needs instead of running off the page.
    pango_layout_set_width(layout.get(), static_cast<int>((kPageWidth - 2 * kPdfLeft) * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);

    auto visualLines = [&](std::string_view text) {
        pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
        return pango_layout_get_line_count(layout.get());
    };
    const std::vector<std::string> blocks{std::string(fromLine),    std::string(toLine),         std::string(ccLine),
                                          std::string(subjectLine), std::string(attachmentLine), std::string(body)};
    const std::vector<PdfLine> lines = Layout(blocks, visualLines);

    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    int page = 0;
    for (const PdfLine& line : lines) {
        for (; page < line.page; ++page) cairo_show_page(cr.get());
        pango_layout_set_text(layout.get(), line.text.data(), static_cast<int>(line.text.size()));
        cairo_move_to(cr.get(), kPdfLeft, kPageHeight - line.y);
        pango_cairo_show_layout(cr.get(), layout.get());
        // A sink that refused stops the drawing; the error is raised below.
        if (state.failed) break;
    }
    cairo_show_page(cr.get());
    const cairo_status_t drawn = cairo_status(cr.get());
    layout.reset();
    cr.reset();
    cairo_surface_finish(surface.get());
    const cairo_status_t finished = cairo_surface_status(surface.get());
    if (state.failed) throw std::runtime_error("the PDF could not be written out");
    if (drawn != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("the PDF could not be made: ") +
                                 cairo_status_to_string(drawn != CAIRO_STATUS_SUCCESS ? drawn : finished));
}

void WritePdf(std::string_view fromLine, std::string_view toLine, std::string_view ccLine, std::string_view subjectLine,
              std::string_view attachmentLine, std::string_view body, const std::filesystem::path& path)
{
    WriteNewFile(path, [&](OutputFile& file) -> Result<void> {
        return WritePdf(fromLine, toLine, ccLine, subjectLine, attachmentLine, body, file);
    });
}

Result<void> WritePdf(std::string_view fromLine, std::string_view toLine, std::string_view ccLine,
                      std::string_view subjectLine, std::string_view attachmentLine, std::string_view body,
                      OutputFile& file)
{
    std::optional<Error> error;
    try {
        RenderPdf(fromLine, toLine, ccLine, subjectLine, attachmentLine, body,
                  [&](const unsigned char* data, std::size_t size) {
                      if (auto written = file.Write(data, size); !written) {
                          error = std::move(written).Err();
                          return false;
                      }
                      return true;
                  });
    } catch (const std::exception& e) {
        if (error) return std::move(*error);
        return Error(ErrorKind::kIo, e.what()).In(PathUtf8(file.Path()));
    }
    return Ok();
}

}  // namespace korvale
