// The output formats this build of olmconv writes. A Windows build may be made without GMime (EML) or
// cairo and pango (PDF); usage texts list only what it writes and say what it lacks.
#pragma once

#include <string>

#include "writers/MailFileWriter.h"

namespace korvale {

// "pst|msg|eml|rtf|html|pdf", less the formats this build lacks.
inline std::string BuiltFormatChoices()
{
    std::string choices = "pst|msg";
    if (MailFileFormatBuilt(MailFileFormat::kEml)) choices += "|eml";
    choices += "|rtf|html";
    if (MailFileFormatBuilt(MailFileFormat::kPdf)) choices += "|pdf";
    return choices;
}

// One line per format this build lacks, each ending in a line break; empty for a full build.
inline std::string MissingFormatsNote()
{
    std::string note;
    for (MailFileFormat format : {MailFileFormat::kEml, MailFileFormat::kPdf})
        if (!MailFileFormatBuilt(format)) note += "note: " + MailFileFormatMissingText(format) + "\n";
    return note;
}

// The reason a --format value cannot be written by this build, empty when it can.
inline std::string MissingFormatText(const std::string& format)
{
    if (format == "eml") return MailFileFormatMissingText(MailFileFormat::kEml);
    if (format == "pdf") return MailFileFormatMissingText(MailFileFormat::kPdf);
#if !KORVALE_HAVE_M365
    if (format == "m365") return "this build cannot export to Microsoft 365: it was made without libcurl";
#endif
    return {};
}

}  // namespace korvale
