// CompleteMessage: fills the properties every store computes on save (display lists, attachment
// numbers, flags, normalized subject, sender keys), so that PST and MSG files agree.
#pragma once

#include "store/mapi/Message.h"

namespace korvale {

// Derives the computed properties of a message and, recursively, of its embedded messages.
// Properties the caller set explicitly are kept, except the ones that must agree with the
// message's content (display lists when recipients exist, the has-attachment flag, attachment numbers).
void CompleteMessage(Message& message, FileTime now);

// Splits a subject into prefix ("RE: ") and normalized subject ([MS-OXCMSG] 2.2.1.9): a prefix is
// one to three characters that are not digits or spaces, followed by ':' and a space.
void SplitSubject(const std::string& subject, std::string& prefix, std::string& normalized);

}  // namespace korvale
