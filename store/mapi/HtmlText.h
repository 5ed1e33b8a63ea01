// HtmlToText: the plain-text rendering of an HTML body that stores keep beside PidTagHtml.
#pragma once

#include <string>
#include <string_view>

namespace korvale {

// Drops tags, comments, scripts, styles and the head; turns block ends and <br> into line breaks;
// decodes character references; collapses white space as a browser does. Input and output are UTF-8.
std::string HtmlToText(std::string_view html);

}  // namespace korvale
