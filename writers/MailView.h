// What the mail file formats (EML, HTML, RTF, PDF) show of a mail, read from the Message that
// BuildMailMessage made of it. The mapping from the archive's record happens once, there; these
// formats only lay out what the PST and MSG of the same mail hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "items/OleDate.h"
#include "store/mapi/Message.h"

namespace korvale {

// One name and address of a mail header; the name is empty when the message has none of its own.
struct MailAddress {
    std::string name;
    std::string address;
};

// One attachment by value as the formats list it.
struct MailAttachmentView {
    std::string fileName;     // PidTagAttachLongFilename
    std::string contentType;  // PidTagAttachMimeTag
    std::string contentId;    // PidTagAttachContentId
    bool isInline = false;    // hidden in the attachment list (an image of the HTML body)
    const Attachment* data = nullptr;
};

struct MailFileView {
    MailAddress from;
    std::vector<MailAddress> to;
    std::vector<MailAddress> cc;
    std::vector<MailAddress> bcc;
    std::vector<MailAddress> replyTo;
    std::string subject;
    OleDateValue sentTime = OleDateValue::Null();  // PidTagClientSubmitTime (UTC); Null without
    std::string messageId;                         // as stored (angle brackets kept)
    std::string inReplyTo;
    std::string references;
    std::vector<std::string> categories;
    int importance = 1;                           // 0 low, 1 normal, 2 high
    std::string_view plainBody;                   // PidTagBody: the text, or the HTML body's text
    std::string_view htmlBody;                    // PidTagHtml; empty when the mail has no HTML body
    std::vector<MailAttachmentView> attachments;  // by value, in order
};

// The view of `message`; it refers to the message's bodies and attachments, so the message
// must outlive it.
MailFileView ReadMailView(const Message& message);

// "Name <address>", the address alone without a name, the name alone without an address.
std::string FormatAddress(const MailAddress& a);
// Addresses joined by "; " as a mail program shows a recipient line.
std::string FormatAddressList(const std::vector<MailAddress>& list);
// Display names joined by "; " (address where there is no name): the To/Cc display text.
std::string DisplayNameList(const std::vector<MailAddress>& list);
// The attachments' file names joined by ", ".
std::string AttachmentNameList(const MailFileView& view);

// The header block a mail program prints above a mail: From, Sent, To, Cc, Subject and
// Attachments as (label, text) rows; Cc and Attachments only when the mail has them. Sent is
// the local time with its offset (RFC 5322 form), empty when the mail has no date.
std::vector<std::pair<std::string, std::string>> MailHeaderRows(const MailFileView& view);

// PidTagReplyRecipientEntries ([MS-OXCDATA] 2.3.3 FlatEntryList of one-off EntryIDs) and back.
Binary BuildReplyRecipientEntries(const std::vector<MailAddress>& addresses);
std::vector<MailAddress> ParseReplyRecipientEntries(const Binary& entries);

}  // namespace korvale
