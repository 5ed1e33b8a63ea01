// The password of a PST: PidTagPstPassword on the message store holds the CRC-32 ([MS-PST] 5.3) of the password's
// bytes in the Windows ANSI code page; 0 or no property means no password ([MS-PST] 2.4.3.1, 2.4.3.3).
#pragma once

#include <cstdint>
#include <string>

namespace korvale::pst {

constexpr uint16_t kIdPstPassword = 0x67FF;  // PidTagPstPassword, PT_LONG

// The value a PST protected by this password (UTF-8) stores: the CRC of its Windows-1252 bytes, as the Western
// Outlook computes it; characters that code page lacks count as '?', as Windows' conversion writes them.
uint32_t PstPasswordCrc(const std::string& password);

// Whether `password` opens a PST whose PidTagPstPassword is `stored` (non-zero). Besides the Windows-1252 form,
// the password's UTF-8 bytes are accepted, which is what a file written on a system with a UTF-8 code page holds.
bool PstPasswordMatches(uint32_t stored, const std::string& password);

}  // namespace korvale::pst
