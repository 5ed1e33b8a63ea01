// The text of a rich-text (RTF) note, for showing notes written in RTF.
#pragma once

#include <string>
#include <string_view>

namespace korvale {

// True when the text holds "{\rtf1\" anywhere (not only at its start).
bool HoldsRtf(std::string_view text);

// The readable text of an RTF document as UTF-8: paragraphs and line breaks become "\n", tabs
// "\t"; \uN and \'hh characters are decoded (\'hh in the code page \ansicpg names, Windows-1252
// when it names none or one the platform cannot convert); font, colour and style tables, pictures,
// document information and "\*" destinations are left out. Malformed input never fails:
// unbalanced braces and truncated control words end the text where they stand.
std::string RtfToPlainText(std::string_view rtf);

}  // namespace korvale
