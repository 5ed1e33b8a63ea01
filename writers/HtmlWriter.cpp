// HTML export: one mail as a UTF-8 HTML page, its header block as a table above the body; an
// HTML body keeps its markup, a plain body is shown as preformatted text.
#include "writers/HtmlSanitizer.h"
#include "writers/MailFileWriter.h"

#include <algorithm>
#include <cctype>

namespace korvale {

namespace fs = std::filesystem;

namespace {

std::string EscapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// Position of `needle` (lower-case ASCII) in text without regard to ASCII case, from `from`.
std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from = 0)
{
    const auto it =
        std::search(text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())), text.end(), needle.begin(),
                    needle.end(), [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

// The style sheets of a mail's own head: they decide how its body looks, so they come along.
std::string HeadStyles(std::string_view html, std::size_t bodyStart)
{
    std::string out;
    std::size_t pos = 0;
    while ((pos = FindNoCase(html, "<style", pos)) != std::string_view::npos && pos < bodyStart) {
        const std::size_t end = FindNoCase(html, "</style>", pos);
        if (end == std::string_view::npos) break;
        out.append(html.substr(pos, end + 8 - pos));
        out += "\n";
        pos = end + 8;
    }
    return out;
}

// The content of the mail's <body> element (the whole text when it has none). The mail's own
// head is left out: its charset declaration would contradict the UTF-8 of the page.
std::string_view BodyContent(std::string_view html, std::size_t* bodyStart)
{
    *bodyStart = 0;
    const std::size_t open = FindNoCase(html, "<body");
    if (open == std::string_view::npos) return html;
    const std::size_t gt = html.find('>', open);
    if (gt == std::string_view::npos) return html;
    *bodyStart = open;
    std::size_t close = std::string_view::npos;
    for (std::size_t p = gt; (p = FindNoCase(html, "</body", p)) != std::string_view::npos; ++p) close = p;
    return html.substr(gt + 1, (close == std::string_view::npos ? html.size() : close) - gt - 1);
}

}  // namespace

std::string BuildHtmlText(const MailFileView& view)
{
    std::size_t bodyStart = 0;
    const std::string_view content =
        view.htmlBody.empty() ? std::string_view() : BodyContent(view.htmlBody, &bodyStart);
    std::string out;
    out.reserve(view.htmlBody.size() + view.plainBody.size() + 1024);
    // The policy stands first, before anything it governs.
    out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n" + ContentSecurityPolicyMeta() + "\n<title>";
    out += EscapeHtml(view.subject);
    out +=
        "</title>\n<style>\n"
        "table.mail-header { border-collapse: collapse; font-family: sans-serif; margin-bottom: 8px; }\n"
        "table.mail-header th { text-align: left; vertical-align: top; padding: 2px 12px 2px 0; }\n"
        "table.mail-header td { padding: 2px 0; }\n"
        "</style>\n";
    if (!view.htmlBody.empty()) out += SanitizeHtml(HeadStyles(view.htmlBody, bodyStart));
    out += "</head>\n<body>\n<table class=\"mail-header\">\n";
    for (const auto& [label, text] : MailHeaderRows(view)) {
        out += "<tr><th>" + EscapeHtml(label) + ":</th><td>" + EscapeHtml(text) + "</td></tr>\n";
    }
    out += "</table>\n<hr>\n";
    if (!view.htmlBody.empty()) {
        out += "<div class=\"mail-body\">\n";
        out += SanitizeHtml(content);
        out += "\n</div>\n";
    } else {
        out += "<pre class=\"mail-body\" style=\"white-space: pre-wrap; font-family: sans-serif;\">";
        out += EscapeHtml(view.plainBody);
        out += "</pre>\n";
    }
    out += "</body>\n</html>\n";
    return out;
}

Result<void> WriteHtml(const MailFileView& view, OutputFile& file) { return file.Write(BuildHtmlText(view)); }

}  // namespace korvale
