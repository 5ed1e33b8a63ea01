// Mail documents (<emails><email>...): the save record, the list header and the reading-pane body.
#include <cmath>

#include "items/ItemXml.h"
#include "items/TextHelpers.h"

namespace korvale::items_detail {

namespace {

// Adds recipients of one address list to the record and returns its ","-joined text.
// A recipient without a name is named by its address; one without an address keeps its
// name and contributes the name to the text.
std::string ReadRecipientList(Node list, int kind, OlmItemRecord& record, const std::atomic<bool>* stop)
{
    std::string text;
    // The loop takes entries by non-const reference because it moves the strings out of the
    // temporary list, which lives until the loop ends.
    for (AddressPair& a :
         ReadAddresses(list, "emailAddress", "OPFContactEmailAddressAddress", "OPFContactEmailAddressName", stop)) {
        AppendListItem(text, a.address.empty() ? a.name : a.address);
        RecipientEntry r;
        r.kind = kind;
        // The address may be copied as the display name here, so it has to be read before the next
        // statement moves it away. An entry with neither name nor address still becomes a
        // recipient, though it adds nothing to the text.
        r.displayName = a.name.empty() ? a.address : std::move(a.name);
        r.address = std::move(a.address);
        record.recipients.push_back(std::move(r));
    }
    return text;
}

// An attachment whose content id the HTML body references ("cid:...") is shown inside it.
void MarkInlineAttachments(OlmItemRecord& record)
{
    // This needs the complete attachment list and the HTML body, so it runs after all children
    // have been read. Without an HTML body nothing is marked.
    for (AttachmentInfo& a : record.attachments) {
        if (a.contentId.empty() || record.htmlBody.empty()) continue;
        if (record.htmlBody.find("cid:" + a.contentId) != std::string::npos) a.isInline = true;
    }
}

}  // namespace

// One pass over the children fills the record, so their order in the document does not matter and
// absent elements leave their fields alone. If `stop` ends the pass early, the read state and
// inline marks are still worked out from what was read.
void ParseMailForSave(Node email, OlmItemRecord& record, const std::atomic<bool>* stop)
{
    StartRecord(record, OlmItemKind::kMail);
    MessageFields& m = record.message;
    bool haveSender = false;
    for (Node c = email.FirstChild(); c && !Stopped(stop); c = c.Next()) {
        std::string_view name = c.Name();
        if (name == "OPFMessageCopyAttachmentList") {
            ReadAttachments(c, "messageAttachment", record.attachments, stop);
        } else if (name == "OPFMessageCopyBCCAddresses") {
            // The joined text goes to the message field, while the entries go to
            // record.recipients, which the sender, To, Cc and Bcc share; `kind` tells them apart.
            m.bccList = ReadRecipientList(c, RecipientEntry::kBcc, record, stop);
        } else if (name == "OPFMessageCopyBody") {
            record.plainBody = c.Text();
        } else if (name == "OPFMessageCopyCCAddresses") {
            m.ccList = ReadRecipientList(c, RecipientEntry::kCc, record, stop);
        } else if (name == "OPFMessageCopyCategoryList") {
            ReadCategories(c, m);
        } else if (name == "OPFMessageCopyFromAddresses") {
            Node first = c.Child("emailAddress");
            // Only the first address of the first From list that has one becomes the sender. An
            // empty list does not set haveSender, so a later one can still supply it.
            if (!first || haveSender) continue;
            haveSender = true;
            std::string address = first.Attr("OPFContactEmailAddressAddress");
            m.senderName = first.Attr("OPFContactEmailAddressName");
            RecipientEntry r;
            r.kind = RecipientEntry::kSender;
            // Name and address stand in for each other in the display fields, but filterSender
            // below takes the address alone and stays empty for a sender known only by name.
            r.displayName = m.senderName.empty() ? address : m.senderName;
            r.address = address;
            m.senderAddress = address.empty() ? m.senderName : address;
            record.filterSender = address;
            record.recipients.push_back(std::move(r));
        } else if (name == "OPFMessageCopyHTMLBody") {
            record.htmlBody = c.Text();
        } else if (name == "OPFMessageCopyReceivedTime") {
            m.receivedTime = ParseOlmDateTime(c.Text());
        } else if (name == "OPFMessageCopySentTime") {
            std::string text = c.Text();
            m.sentTime = ParseOlmDateTime(text);
            // The same text is parsed a second time by ParseOlmDate, because the filter keeps its
            // own date value beside the message's sent time.
            record.filterDate = ParseOlmDate(text);
        } else if (name == "OPFMessageCopySubject") {
            m.subject = c.Text();
            // This tells a mail with an empty subject element from one with no subject element.
            record.subjectPresent = true;
        } else if (name == "OPFMessageCopyToAddresses") {
            m.toList = ReadRecipientList(c, RecipientEntry::kTo, record, stop);
        } else if (name == "OPFMessageCopyReplyToAddresses") {
            for (const AddressPair& a : ReadAddresses(c, "emailAddress", "OPFContactEmailAddressAddress",
                                                      "OPFContactEmailAddressName", stop)) {
                // Reply-to entries without an address are left out of both the text and the
                // vector, unlike To, Cc and Bcc, where the name fills in. They are not added to
                // record.recipients either.
                AppendListItem(m.replyToList, a.address);
                if (!a.address.empty()) m.replyTo.push_back({RecipientEntry::kTo, a.name, a.address, ""});
            }
        } else if (name == "OPFMessageGetHasHTML") {
            m.hasHtmlText = c.Text();
        } else if (name == "OPFMessageGetPriority") {
            m.priority = ParseCInt(c.Text());
        } else if (name == "OPFMessageGetIsRead") {
            m.isRead = ParseFlag(c.Text());
        } else if (name == "OPFMessageIsOutgoing" || name == "OPFMessageGetIsOutgoing") {
            m.isOutgoing = ParseFlag(c.Text());
        } else if (name == "OPFMessageCopyMessageID") {
            m.messageId = c.Text();
        } else if (name == "OPFMessageCopyInReplyTo") {
            m.inReplyTo = c.Text();
        } else if (name == "OPFMessageCopyReferences") {
            m.references = c.Text();
        } else if (name == "OPFMessageCopyThreadTopic") {
            m.threadTopic = c.Text();
        }
    }
    // A missing or unreadable flag counts as unread here, while m.isRead itself stays without a
    // value.
    if (m.isRead.value_or(false)) {
        record.messageFlags |= kItemFlagRead;
        record.readIndicator = 1;
    }
    MarkInlineAttachments(record);
}

namespace {

// "%Y-%m-%d %H:%M:00" of the sent time moved to the nearest minute and shown in local time.
std::string PreviewMailDate(OleDateValue sent)
{
    if (!sent.IsValid()) return {};
    std::optional<std::int64_t> ms = OleDateToUnixMillis(sent);
    if (!ms) return {};
    // Division truncates toward zero, so times before 1970 need one less when there is a
    // remainder: -500 ms becomes second -1, and -2000 ms stays at -2.
    std::int64_t seconds = *ms / 1000 - ((*ms % 1000) < 0 ? 1 : 0);
    // The same rounding down for minutes keeps the remainder tested below between 0 and 59, also
    // for negative times.
    std::int64_t minute = seconds / 60 - ((seconds % 60) < 0 ? 1 : 0);
    // Half a minute rounds up: 12:34:29 stays 12:34 and 12:34:30 becomes 12:35. Rounding the count
    // of minutes, before any formatting, lets 23:59:30 carry into the next day, and it is why the
    // format can end in a fixed ":00".
    if (seconds - minute * 60 >= 30) ++minute;
    OleDateValue local = ToLocalTime(OleDateFromUnixTime(minute * 60));
    return FormatOleDate(local, "%Y-%m-%d %H:%M:00");
}

// A text of the mail list as the mail has it: only line breaks, tabs and other control characters
// become blanks (a list cell shows one line) and the ends are trimmed. File-name cleaning belongs to
// the file writers; the list shows "Lunch on Friday?" as it was written.
std::string ListText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The unsigned value keeps UTF-8 bytes of 0x80 and up from comparing as negative and being
        // blanked.
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7F) ? ' ' : c;
    }
    // Only the ends are trimmed and inner blanks are not merged, so a tab, "Hi", CR LF and "there"
    // give "Hi  there" with two blanks. Text of blanks alone gives an empty string.
    const auto b = out.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return out.substr(b, out.find_last_not_of(' ') - b + 1);
}

std::string JoinListAddresses(Node list, const std::atomic<bool>* stop)
{
    std::string text;
    for (const AddressPair& a :
         ReadAddresses(list, "emailAddress", "OPFContactEmailAddressAddress", "OPFContactEmailAddressName", stop)) {
        // Each piece is cleaned before it is joined, so one that cleans to nothing is skipped by
        // AppendListItem and leaves no stray comma.
        AppendListItem(text, ListText(a.address.empty() ? a.name : a.address));
    }
    return text;
}

}  // namespace

// The list header needs no bodies, so they are not read, and nothing is marked inline. An early
// stop returns the header with the fields filled so far.
MailPreviewHeader ParseMailForPreview(Node email, const std::atomic<bool>* stop)
{
    MailPreviewHeader h;
    bool haveSubject = false;
    for (Node c = email.FirstChild(); c && !Stopped(stop); c = c.Next()) {
        std::string_view name = c.Name();
        if (name == "OPFMessageCopyAttachmentList") {
            for (Node a = c.FirstChild(); a && !Stopped(stop); a = a.Next()) {
                if (a.Name() != "messageAttachment") continue;
                // Only the file name, URL and entry key are filled; size, content type and content
                // id keep their defaults. ReadMailBody reads the full entries.
                AttachmentInfo info;
                info.fileName =
                    AttachmentFileName(a.Attr("OPFAttachmentName"), a.Attr("OPFAttachmentContentExtension"));
                info.url = a.Attr("OPFAttachmentURL");
                info.entryKey = AttachmentKeyFromUrl(info.url);
                h.m_arrLoadedAttachments.push_back(std::move(info));
            }
            h.m_bItemHasAttachments = !h.m_arrLoadedAttachments.empty();
        } else if (name == "OPFMessageCopyCCAddresses") {
            h.m_strItemCc = JoinListAddresses(c, stop);
        } else if (name == "OPFMessageCopyToAddresses") {
            h.m_strItemTo = JoinListAddresses(c, stop);
        } else if (name == "OPFMessageCopyFromAddresses") {
            Node first = c.Child("emailAddress");
            if (!first) continue;
            // The address is cleaned before the test, so one made only of blanks also gives way to
            // the name.
            std::string address = ListText(first.Attr("OPFContactEmailAddressAddress"));
            h.m_strItemFrom = address.empty() ? ListText(first.Attr("OPFContactEmailAddressName")) : std::move(address);
        } else if (name == "OPFMessageCopySentTime") {
            h.sentTime = ParseOlmDateTime(c.Text());
            // The parsed time is kept unrounded in sentTime; rounding and the change to local time
            // affect only the shown text.
            h.m_strItemDate = PreviewMailDate(h.sentTime);
        } else if (name == "OPFMessageCopySubject") {
            h.m_strItemTitle = ListText(c.Text());
            haveSubject = true;
        } else if (name == "OPFMessageGetPriority") {
            h.m_nItemPriority = ParseCInt(c.Text());
        } else if (name == "OPFMessageGetIsRead") {
            h.isRead = ParseFlag(c.Text());
        }
    }
    // "Unknown" is for a mail where no subject element was reached. A subject that is present but
    // empty keeps an empty title.
    if (!haveSubject) h.m_strItemTitle = "Unknown";
    return h;
}

void ReadMailBody(Node email, ItemBody& body, const std::atomic<bool>* stop)
{
    for (Node c = email.FirstChild(); c && !Stopped(stop); c = c.Next()) {
        std::string_view name = c.Name();
        if (name == "OPFMessageCopyAttachmentList") {
            // ReadAttachments appends, so without this a body object used again would list its
            // attachments twice.
            body.m_arrItemAttachments.clear();
            ReadAttachments(c, "messageAttachment", body.m_arrItemAttachments, stop);
            body.m_bItemHasAttachments = !body.m_arrItemAttachments.empty();
        } else if (name == "OPFMessageCopyHTMLBody") {
            body.m_strItemHtmlBody = c.Text();
        } else if (name == "OPFMessageCopyBody") {
            body.plainBody = c.Text();
        } else if (name == "OPFMessageGetHasHTML") {
            body.m_strItemHasHtml = c.Text();
        }
    }
}

}  // namespace korvale::items_detail
