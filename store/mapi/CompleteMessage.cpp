// CompleteMessage: computed properties shared by the PST and MSG writers.
#include "store/mapi/CompleteMessage.h"

#include "store/mapi/EntryId.h"
#include "store/mapi/PropTags.h"
#include "store/mapi/Utf16.h"

namespace korvale {

namespace {

// Fills in the properties that can be derived from a message's own content. Most values are
// written only when absent, while those that must agree with the subject, recipients or
// attachments are overwritten. CompleteMessage works through defaults, subject, bodies, addresses,
// recipients and attachments in turn, and calls itself for a message embedded in an attachment. It
// changes the message in place.
void SetIfMissing(PropertyBag& bag, PropTag tag, PropValue value)
{
    // The lookup goes by property id, not by the full tag, so a value stored under the same id
    // with another type also counts as present.
    if (!bag.Find(PropIdOf(tag))) bag.Set(tag, std::move(value));
}

std::string ExtensionOf(const std::string& fileName)
{
    const auto dot = fileName.find_last_of('.');
    // Only a dot inside the last path component counts, and not one that starts the string:
    // "a.tar.gz" gives ".gz", while ".profile" and "dir.d/file" give nothing.
    if (dot == std::string::npos || dot == 0 || fileName.find_first_of("/\\", dot) != std::string::npos) return {};
    return fileName.substr(dot);
}

// Address, entry id and search key of one sender-like property group, derived from what was given.
// The mail writers put the sender's address into the name; the address then doubles as the name.
void CompleteAddressGroup(PropertyBag& bag, PropTag nameTag, PropTag addressTag, PropTag typeTag, PropTag entryIdTag,
                          PropTag searchKeyTag)
{
    // A group the builder gave in full (the usual case) needs nothing derived.
    if (bag.FindTag(nameTag) && bag.FindTag(addressTag) && bag.FindTag(typeTag) && bag.Find(PropIdOf(entryIdTag)) &&
        bag.Find(PropIdOf(searchKeyTag)))
        return;
    auto name = bag.GetString(nameTag);
    auto address = bag.GetString(addressTag);
    if (!address && name && name->find('@') != std::string::npos) {
        address = name;
        bag.Set(addressTag, PropValue::String(*address));
    }
    if (!address || address->empty()) return;
    if (!name) {
        name = address;
        bag.Set(nameTag, PropValue::String(*name));
    }
    auto type = bag.GetString(typeTag);
    if (!type) {
        type = "SMTP";
        bag.Set(typeTag, PropValue::String(*type));
    }
    // Made only when missing: the mail builders usually give both already.
    if (!bag.Find(PropIdOf(entryIdTag)))
        bag.Set(entryIdTag, PropValue::Bytes(MakeOneOffEntryId(*name, *type, *address)));
    if (!bag.Find(PropIdOf(searchKeyTag)))
        bag.Set(searchKeyTag, PropValue::Bytes(MakeAddressSearchKey(*type, *address)));
}

std::string JoinNames(const std::vector<Recipient>& recipients, RecipientType type)
{
    std::string out;
    for (const Recipient& r : recipients) {
        // A missing type is read as 1 here, since CompleteMessage fills in the recipient type only
        // after it has joined the lists.
        if (r.props.GetLong(kPidTagRecipientType).value_or(1) != int32_t(type)) continue;
        if (!out.empty()) out += "; ";
        out += r.props.GetString(kPidTagDisplayName).value_or(std::string());
    }
    return out;
}

}  // namespace

void SplitSubject(const std::string& subject, std::string& prefix, std::string& normalized)
{
    // The subject must not be the same string as prefix, which is cleared before the subject is
    // read.
    prefix.clear();
    normalized = subject;
    const auto colon = subject.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= subject.size() || subject[colon + 1] != ' ') return;
    // The length is counted in UTF-16 units, not UTF-8 bytes, so that "Rép" passes with three
    // units although it takes four bytes.
    const std::u16string head = Utf8ToUtf16(subject.substr(0, colon));
    if (head.size() > 3) return;
    for (char16_t c : head) {
        if ((c >= u'0' && c <= u'9') || c == u' ' || c == u'\t') return;
    }
    // For "RE: Hello" the colon is at 2, so the prefix is the first four characters, "RE: ", and
    // "Hello" remains.
    prefix = subject.substr(0, colon + 2);
    normalized = subject.substr(colon + 2);
}

void CompleteMessage(Message& m, FileTime now)
{
    PropertyBag& p = m.props;
    SetIfMissing(p, kPidTagMessageClass, PropValue::String("IPM.Note"));
    SetIfMissing(p, kPidTagCreationTime, PropValue::Time(now));
    SetIfMissing(p, kPidTagLastModificationTime, PropValue::Time(now));
    SetIfMissing(p, kPidTagImportance, PropValue::Long(1));
    SetIfMissing(p, kPidTagSensitivity, PropValue::Long(0));
    SetIfMissing(p, kPidTagMessageFlags, PropValue::Long(0));

    if (const auto subject = p.GetString(kPidTagSubject)) {
        std::string prefix, normalized;
        SplitSubject(*subject, prefix, normalized);
        // Both parts are overwritten so that they always match the subject; a conversation topic
        // already present is kept.
        p.Set(kPidTagSubjectPrefix, PropValue::String(prefix));
        p.Set(kPidTagNormalizedSubject, PropValue::String(normalized));
        SetIfMissing(p, kPidTagConversationTopic, PropValue::String(normalized));
    }

    // Bodies: the HTML body is UTF-8 unless the caller said otherwise.
    if (p.FindTag(kPidTagHtml)) {
        SetIfMissing(p, kPidTagInternetCodepage, PropValue::Long(65001));
        SetIfMissing(p, kPidTagNativeBody, PropValue::Long(3));
    } else if (p.FindTag(kPidTagBody)) {
        SetIfMissing(p, kPidTagNativeBody, PropValue::Long(1));
    }

    CompleteAddressGroup(p, kPidTagSenderName, kPidTagSenderEmailAddress, kPidTagSenderAddressType,
                         kPidTagSenderEntryId, kPidTagSenderSearchKey);
    CompleteAddressGroup(p, kPidTagSentRepresentingName, kPidTagSentRepresentingEmailAddress,
                         kPidTagSentRepresentingAddressType, kPidTagSentRepresentingEntryId,
                         kPidTagSentRepresentingSearchKey);

    // The display lists must match the recipient table ([MS-OXCMSG] 2.2.1.7-2.2.1.9).
    if (!m.recipients.empty()) {
        // A type that no recipient has gets an empty list rather than no property. With no
        // recipients at all, the caller's lists stay untouched.
        p.Set(kPidTagDisplayTo, PropValue::String(JoinNames(m.recipients, RecipientType::To)));
        p.Set(kPidTagDisplayCc, PropValue::String(JoinNames(m.recipients, RecipientType::Cc)));
        p.Set(kPidTagDisplayBcc, PropValue::String(JoinNames(m.recipients, RecipientType::Bcc)));
    }
    for (size_t i = 0; i < m.recipients.size(); ++i) {
        PropertyBag& r = m.recipients[i].props;
        // Row ids are reassigned from the position in the vector, so they run from 0 without gaps
        // or duplicates.
        r.Set(kPidTagRowid, PropValue::Long(int32_t(i)));
        SetIfMissing(r, kPidTagRecipientType, PropValue::Long(int32_t(RecipientType::To)));
        SetIfMissing(r, kPidTagObjectType, PropValue::Long(kMapiMailUser));
        SetIfMissing(r, kPidTagDisplayType, PropValue::Long(0));
    }

    int32_t flags = p.GetLong(kPidTagMessageFlags).value_or(0);
    // Only the attachment bit is forced to match the content; the caller's other flag bits pass
    // through.
    flags = m.attachments.empty() ? (flags & ~kMsgFlagHasAttach) : (flags | kMsgFlagHasAttach);
    p.Set(kPidTagMessageFlags, PropValue::Long(flags));
    p.Set(kPidTagHasAttachments, PropValue::Bool(!m.attachments.empty()));

    for (size_t i = 0; i < m.attachments.size(); ++i) {
        Attachment& a = m.attachments[i];
        PropertyBag& ap = a.props;
        ap.Set(kPidTagAttachNumber, PropValue::Long(int32_t(i)));
        ap.Set(kPidTagObjectType, PropValue::Long(kMapiAttach));
        SetIfMissing(ap, kPidTagAttachMethod, PropValue::Long(int32_t(a.Method())));
        SetIfMissing(ap, kPidTagRenderingPosition, PropValue::Long(-1));
        const auto longName = ap.GetString(kPidTagAttachLongFilename);
        const auto shortName = ap.GetString(kPidTagAttachFilename);
        const std::string fileName = longName ? *longName : shortName.value_or(std::string());
        if (!fileName.empty()) {
            // Set before the embedded message is looked at, so a file name takes precedence over
            // that message's subject as display name.
            SetIfMissing(ap, kPidTagDisplayName, PropValue::String(fileName));
            const std::string ext = ExtensionOf(fileName);
            if (!ext.empty()) SetIfMissing(ap, kPidTagAttachExtension, PropValue::String(ext));
        }
        if (a.embedded) {
            CompleteMessage(*a.embedded, now);
            if (const auto subject = a.embedded->props.GetString(kPidTagSubject))
                SetIfMissing(ap, kPidTagDisplayName, PropValue::String(*subject));
        } else {
            const uint64_t size = a.DataSize();
            // The property is a signed 32-bit number, so larger sizes are capped: 3 GiB is
            // recorded as 2147483647 instead of turning negative.
            ap.Set(kPidTagAttachSize, PropValue::Long(int32_t(std::min<uint64_t>(size, 0x7FFFFFFF))));
        }
    }
}

}  // namespace korvale
