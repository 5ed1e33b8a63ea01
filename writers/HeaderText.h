// Values from the archive made fit for a mail header: no CR, LF or other control character may
// reach a header we write, where it would end the header (or the whole header block) and let
// the archive add headers or hide the body.
#pragma once

#include <string>
#include <string_view>

namespace korvale {

// Free text (a subject, a display name, a file name): every run of control characters (C0,
// DEL, C1; CR and LF included) becomes one space; the ends are trimmed. Invalid UTF-8 is kept
// as it is (the encoder of the header deals with it).
std::string CleanHeaderText(std::string_view text);

// A token-like value (message id, address, content id, content type): control characters and
// spaces are removed.
std::string CleanHeaderToken(std::string_view text);

}  // namespace korvale
