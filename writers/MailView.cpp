// The mail file formats' read of a Message, and the reply-recipient entry list.
#include "writers/MailView.h"

#include "base/ByteOrder.h"
#include "items/TextHelpers.h"
#include "store/mapi/EntryId.h"
#include "store/mapi/PropTags.h"
#include "store/mapi/Utf16.h"

namespace korvale {

namespace {

// Yields a copy, empty when the bag lacks the tag, so callers need no check of their own for an
// absent property.
std::string StringOf(const PropertyBag& bag, PropTag tag)
{
    const PropValue* v = bag.FindTag(tag);
    return v ? v->AsString() : std::string();
}

// Unlike StringOf, this hands out a view into the bag's own value instead of a copy, which spares
// copying large bodies. Binary values are reinterpreted byte for byte, so a body stored as
// PT_BINARY or as a string reads the same way.
std::string_view ViewOf(const PropertyBag& bag, PropTag tag)
{
    const PropValue* v = bag.FindTag(tag);
    if (!v) return {};
    if (v->Type() == PT_BINARY) {
        const Binary& b = v->AsBinary();
        return {reinterpret_cast<const char*>(b.data()), b.size()};
    }
    return v->AsString();
}

// A header address: the display name is dropped when it only repeats the address.
MailAddress Address(std::string name, std::string address)
{
    // The comparison is exact: a name that differs from the address only in letter case is kept,
    // and both are then shown.
    if (name == address && !address.empty()) name.clear();
    return {std::move(name), std::move(address)};
}

}  // namespace

// Absent properties leave their field empty or at its default, so a sparse message still gives a
// usable view. Header strings are copied, while the bodies and attachment data are only referred
// to.
MailFileView ReadMailView(const Message& message)
{
    const PropertyBag& bag = message.props;
    MailFileView view;
    view.from = Address(StringOf(bag, kPidTagSenderName), StringOf(bag, kPidTagSenderEmailAddress));
    for (const Recipient& r : message.recipients) {
        MailAddress a = Address(r.props.GetString(kPidTagDisplayName).value_or(""),
                                r.props.GetString(kPidTagEmailAddress).value_or(""));
        // A recipient without a type counts as 1, and that or any other value without a case of
        // its own lands in To, so no recipient is lost for an unknown type. Originator entries
        // alone are dropped; the sender comes from the message's sender properties.
        switch (static_cast<RecipientType>(r.props.GetLong(kPidTagRecipientType).value_or(1))) {
            case RecipientType::Cc: view.cc.push_back(std::move(a)); break;
            case RecipientType::Bcc: view.bcc.push_back(std::move(a)); break;
            case RecipientType::Originator: break;
            default: view.to.push_back(std::move(a)); break;
        }
    }
    if (const PropValue* entries = bag.FindTag(kPidTagReplyRecipientEntries))
        view.replyTo = ParseReplyRecipientEntries(entries->AsBinary());
    view.subject = StringOf(bag, kPidTagSubject);
    // Without a submit time the view keeps its Null date, which MailHeaderRows turns into an empty
    // Sent text.
    if (const PropValue* sent = bag.FindTag(kPidTagClientSubmitTime))
        view.sentTime = OleDateValue{sent->AsTime().ToOleDate(), OleDateValue::kValid};
    view.messageId = StringOf(bag, kPidTagInternetMessageId);
    view.inReplyTo = StringOf(bag, kPidTagInReplyToId);
    view.references = StringOf(bag, kPidTagInternetReferences);
    if (const PropValue* keywords = bag.Find(KeywordsProp())) view.categories = keywords->AsMvString();
    view.importance = bag.GetLong(kPidTagImportance).value_or(1);
    view.plainBody = ViewOf(bag, kPidTagBody);
    view.htmlBody = ViewOf(bag, kPidTagHtml);
    for (const Attachment& a : message.attachments) {
        // Attachments of other methods are passed over, so an index into view.attachments need not
        // match the one in message.attachments; use item.data to get back to the source.
        if (a.Method() != AttachMethod::ByValue) continue;
        MailAttachmentView item;
        item.fileName = a.props.GetString(kPidTagAttachLongFilename).value_or("");
        // The short file name is only a fallback for a missing or empty long one.
        if (item.fileName.empty()) item.fileName = a.props.GetString(kPidTagAttachFilename).value_or("");
        item.contentType = a.props.GetString(kPidTagAttachMimeTag).value_or("");
        item.contentId = a.props.GetString(kPidTagAttachContentId).value_or("");
        item.isInline = a.props.GetBool(kPidTagAttachmentHidden).value_or(false);
        item.data = &a;
        view.attachments.push_back(std::move(item));
    }
    return view;
}

std::string FormatAddress(const MailAddress& a)
{
    if (a.name.empty()) return a.address;
    // The equality test matters for a MailAddress not built by Address(): name and address both
    // "x" print as "x", not "x <x>".
    if (a.address.empty() || a.address == a.name) return a.name;
    return a.name + " <" + a.address + ">";
}

std::string FormatAddressList(const std::vector<MailAddress>& list)
{
    std::string out;
    for (const MailAddress& a : list) {
        if (!out.empty()) out += "; ";
        out += FormatAddress(a);
    }
    return out;
}

std::string DisplayNameList(const std::vector<MailAddress>& list)
{
    std::string out;
    for (const MailAddress& a : list) {
        if (!out.empty()) out += "; ";
        out += a.name.empty() ? a.address : a.name;
    }
    return out;
}

std::string AttachmentNameList(const MailFileView& view)
{
    std::string out;
    for (const MailAttachmentView& a : view.attachments) {
        if (!out.empty()) out += ", ";
        out += a.fileName;
    }
    return out;
}

// From, Sent, To and Subject rows are present even when their text is empty. Bcc recipients never
// get a row, though the view holds them.
std::vector<std::pair<std::string, std::string>> MailHeaderRows(const MailFileView& view)
{
    std::vector<std::pair<std::string, std::string>> rows;
    rows.emplace_back("From", FormatAddress(view.from));
    rows.emplace_back("Sent", view.sentTime.IsValid() ? FormatMailDate(view.sentTime) : std::string());
    rows.emplace_back("To", FormatAddressList(view.to));
    if (!view.cc.empty()) rows.emplace_back("Cc", FormatAddressList(view.cc));
    rows.emplace_back("Subject", view.subject);
    if (!view.attachments.empty()) rows.emplace_back("Attachments", AttachmentNameList(view));
    return rows;
}

// FlatEntryList ([MS-OXCDATA] 2.3.3):
//   offset size  field
//        0    4  count of entries
//        4    4  size in bytes of what follows
//        8       FlatEntry[count]: size (4), the EntryID, zero padding to a multiple of 4
// Each EntryID here is a one-off EntryID ([MS-OXCDATA] 2.2.5.1): 4 flag bytes, the 16-byte
// one-off provider UID, version (2), flags (2; 0x8000 = Unicode strings), then display name,
// address type and address, each NUL-terminated.
Binary BuildReplyRecipientEntries(const std::vector<MailAddress>& addresses)
{
    Binary entries;
    for (const MailAddress& a : addresses) {
        // An address without a name is stored with the address as its display name.
        // ParseReplyRecipientEntries passes entries through Address(), which clears that repeat,
        // so the pair survives the round trip.
        const Binary id = MakeOneOffEntryId(a.name.empty() ? a.address : a.name, "SMTP", a.address);
        // The size field holds the unpadded length. Every entry starts at a multiple of 4 within
        // entries, so padding the whole buffer aligns the next one: a 50-byte id gives 4 + 50 =
        // 54, then two zeros make 56.
        le::Append32(entries, static_cast<std::uint32_t>(id.size()));
        entries.insert(entries.end(), id.begin(), id.end());
        while (entries.size() % 4 != 0) entries.push_back(0);
    }
    Binary out;
    le::Append32(out, static_cast<std::uint32_t>(addresses.size()));
    // This size includes the padding but not the 8 header bytes, which is why the entries are
    // built first.
    le::Append32(out, static_cast<std::uint32_t>(entries.size()));
    out.insert(out.end(), entries.begin(), entries.end());
    return out;
}

namespace {

// A NUL-terminated string at p (UTF-16LE or 8-bit); advances p past the NUL. False at the end
// of the buffer without a NUL.
bool ReadEntryString(const std::uint8_t*& p, const std::uint8_t* end, bool unicode, std::string& out)
{
    const std::uint8_t* start = p;
    if (unicode) {
        while (p + 1 < end && (p[0] != 0 || p[1] != 0)) p += 2;
        // A UTF-16 terminator needs both its bytes inside the buffer. On failure out is left
        // untouched, and the caller gives up the entry.
        if (p + 1 >= end) return false;
        out = Utf16LeToUtf8(start, static_cast<std::size_t>(p - start));
        p += 2;
    } else {
        while (p < end && *p != 0) ++p;
        if (p >= end) return false;
        out.assign(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p - start));
        ++p;
    }
    return true;
}

}  // namespace

// Damaged input never raises an error here: parsing keeps the entries read so far. The byte size
// at offset 4 is not consulted; the limits come from the buffer itself.
std::vector<MailAddress> ParseReplyRecipientEntries(const Binary& entries)
{
    std::vector<MailAddress> out;
    if (entries.size() < 8) return out;
    const std::uint32_t count = le::Get32(entries.data());
    std::size_t pos = 8;
    for (std::uint32_t i = 0; i < count && pos + 4 <= entries.size(); ++i) {
        const std::uint32_t size = le::Get32(entries.data() + pos);
        pos += 4;
        // The loop condition guarantees pos is within the buffer, so the subtraction cannot wrap,
        // and a size larger than what remains ends the parse.
        if (size > entries.size() - pos) break;
        const std::uint8_t* p = entries.data() + pos;
        const std::uint8_t* end = p + size;
        // Moves to the next entry before the checks below, so their continue skips just this one.
        // A size of 50 advances 53 / 4 * 4 = 52 bytes. If the last entry lacks its padding, pos
        // passes the end and the loop condition stops.
        pos += (size + 3) / 4 * 4;
        // The fixed head is 4 + 16 + 2 + 2 = 24 bytes; a shorter entry would put the flags read at
        // offset 22 outside it.
        if (size < 24) continue;  // not a one-off EntryID
        const bool unicode = (le::Get16(p + 22) & 0x8000) != 0;
        p += 24;
        std::string name, type, address;
        // The strings lie back to back, so the address type must be read to reach the address, and
        // is then discarded.
        if (!ReadEntryString(p, end, unicode, name) || !ReadEntryString(p, end, unicode, type) ||
            !ReadEntryString(p, end, unicode, address))
            continue;
        out.push_back(Address(std::move(name), std::move(address)));
    }
    return out;
}

}  // namespace korvale
