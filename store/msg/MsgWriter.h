// MsgWriter: serialises a Message as an Outlook .msg file ([MS-OXMSG]) in a version 3 compound file.
#pragma once

#include "store/mapi/Message.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace korvale {

// Writes a message that CompleteMessage has already completed. All strings are written as
// PT_UNICODE; attachment data given as a file is streamed, never loaded whole.
// Throws StoreError (InvalidArgument for more than 2048 recipients or attachments, Io on write errors).
void WriteMsg(const Message& message, std::ostream& out);
// The same file in memory, made in one allocation of its size.
std::string MsgBytes(const Message& message);

// Writes to a temporary file beside path and renames it into place, so path never holds half a file.
void WriteMsgFile(const Message& message, const std::filesystem::path& path);

}  // namespace korvale
