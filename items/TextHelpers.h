// Small text helpers shared by the item parsers and the writers: file-name cleaning,
// mailbox display paths, category lists and number formatting. All text is UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace korvale {

// Makes a name usable as one file name on Windows and POSIX: path separators, the
// characters Windows reserves and control characters become "_", white space, dots and
// spaces are trimmed at both ends, and names that begin with a device name (con, prn,
// aux, nul, com1-9, lpt1-9, any case) get a leading "_". The result never contains a
// separator and is never "." or ".."; it may be empty (callers choose a fallback name).
std::string SanitizeFileName(std::string_view name);

// Cuts text to at most maxCodePoints code points, never inside a UTF-8 sequence.
std::string TruncateCodePoints(std::string_view text, std::size_t maxCodePoints);
// Cuts text to at most maxBytes bytes, never inside a UTF-8 sequence (file-name limits).
std::string TruncateUtf8Bytes(std::string_view text, std::size_t maxBytes);
// File systems limit one name to 255 bytes (POSIX) or 255 UTF-16 units (Windows); names we
// build stay within this many bytes, which leaves room for a counter and a temporary suffix.
inline constexpr std::size_t kMaxFileNameBytes = 240;
// Cuts a file name to at most maxBytes bytes, never inside a UTF-8 sequence, keeping a short
// extension (".pdf", up to 16 bytes) so the file still opens with its program.
std::string FitFileNameBytes(std::string_view name, std::size_t maxBytes = kMaxFileNameBytes);
// Number of code points in UTF-8 text (bytes that are not continuation bytes).
std::size_t CountCodePoints(std::string_view text);

// "Inbox/Projects" -> "Mailbox\Inbox\Projects".
std::string MailboxFolderPath(std::string_view archiveFolderPath);
// The text before the first "/", or the whole text.
std::string FirstPathSegment(std::string_view path);
// Drops one trailing ";" ("Work;Home;" -> "Work;Home").
std::string TrimTrailingSemicolon(std::string_view text);

std::string FormatInt(std::int32_t value);   // "%d"
std::string FormatLong(std::int32_t value);  // "%ld" of a 32-bit value
std::string FormatBool(bool value);          // "TRUE" / "FALSE"

}  // namespace korvale
