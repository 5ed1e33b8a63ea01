// The EML of a mail as GMime's own writer makes it: the message built as GMime's object tree
// (parts with their content, multiparts) and written by g_mime_object_to_string. The EML writer
// writes the structure and bodies itself; the comparison tests hold it to this form byte for byte.
#pragma once

#include <string>

#include "writers/MailView.h"

namespace korvale::testing {

// Whether this build has GMime (EML output) at all.
bool HaveGMimeReference();

// The whole message with CRLF line ends. Multipart boundaries are GMime's own random ones.
std::string GMimeReferenceEml(const MailFileView& view);

}  // namespace korvale::testing
