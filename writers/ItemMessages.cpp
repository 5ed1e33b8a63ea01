// Turns parsed OLM item records into MAPI messages: mails, contacts, distribution lists,
// appointments, tasks and sticky notes.
#include "writers/ItemMessages.h"

#include <utility>
#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdint>
#include <stdexcept>

#include "items/Occurrences.h"
#include "store/StoreError.h"
#include "base/Crc32.h"
#include "store/mapi/EntryId.h"
#include "store/mapi/HtmlText.h"
#include "store/mapi/ItemFields.h"
#include "store/mapi/Recurrence.h"
#include "store/mapi/Utf16.h"
#include "writers/MailView.h"

namespace korvale {
namespace {

constexpr std::int32_t kCodePageUtf8 = 65001;
constexpr std::int32_t kIconAppointment = 0x400;
constexpr std::int32_t kIconRecurringAppointment = 0x401;
constexpr std::int32_t kIconTask = 0x500;
constexpr std::int32_t kIconStickyNoteYellow = 0x303;
constexpr std::int32_t kNoteColorYellow = 3;
constexpr std::int32_t kNoteDefaultWidth = 200;
constexpr std::int32_t kNoteDefaultHeight = 166;
constexpr std::int32_t kSensitivityPrivate = 2;
constexpr std::int32_t kFileUnderLastFirst = 0x8017;

void SetText(PropertyBag& bag, PropTag tag, const std::string& text)
{
    if (!text.empty()) bag.Set(tag, PropValue::String(text));
}

void SetText(PropertyBag& bag, const NamedLid& def, const std::string& text)
{
    if (!text.empty()) bag.Set(def, PropValue::String(text));
}

void SetTime(PropertyBag& bag, PropTag tag, OleDateValue date)
{
    bag.Set(tag, PropValue::Time(FileTime::FromOleDate(date.value)));
}

void SetTime(PropertyBag& bag, const NamedLid& def, OleDateValue date)
{
    bag.Set(def, PropValue::Time(FileTime::FromOleDate(date.value)));
}

// A date field of a record counts when it was read and is not the 1899-12-30 placeholder.
bool HasDate(const OleDateValue& date) { return date.IsValid() && date.value > 0.0; }

Binary Utf8Bytes(const std::string& text) { return Binary(text.begin(), text.end()); }

// Body of an item. An HTML text goes to PidTagHtml (UTF-8) and its plain form to PidTagBody,
// so that readers without an HTML view still show the text.
void SetBodies(PropertyBag& bag, const std::string& plain, const std::string& html)
{
    if (!html.empty()) {
        bag.Set(kPidTagHtml, PropValue::Bytes(Utf8Bytes(html)));
        bag.Set(kPidTagInternetCodepage, PropValue::Long(kCodePageUtf8));
        bag.Set(kPidTagNativeBody, PropValue::Long(3));
        const std::string text = plain.empty() ? HtmlToText(html) : plain;
        SetText(bag, kPidTagBody, text);
    } else if (!plain.empty()) {
        bag.Set(kPidTagBody, PropValue::String(plain));
        bag.Set(kPidTagNativeBody, PropValue::Long(1));
    }
}

// Notes of contacts, events and tasks, and the text of sticky notes: the archive holds them as
// one text that may or may not be HTML.
void SetNotesBody(PropertyBag& bag, const std::string& text)
{
    if (text.empty()) return;
    const bool looksHtml = text.find('<') != std::string::npos && text.find('>') != std::string::npos;
    if (looksHtml)
        SetBodies(bag, {}, text);
    else
        SetBodies(bag, text, {});
}

void SetCategories(PropertyBag& bag, const MessageFields& fields)
{
    if (fields.categories.empty()) return;
    bag.Set(KeywordsProp(), PropValue::MvString(SplitCategories(fields.categories, fields.categoryCount)));
}

void SetSender(PropertyBag& bag, const std::string& name, const std::string& address)
{
    if (name.empty() && address.empty()) return;
    const std::string shown = name.empty() ? address : name;
    bag.Set(kPidTagSenderName, PropValue::String(shown));
    bag.Set(kPidTagSentRepresentingName, PropValue::String(shown));
    if (address.empty()) return;
    bag.Set(kPidTagSenderEmailAddress, PropValue::String(address));
    bag.Set(kPidTagSenderAddressType, PropValue::String("SMTP"));
    bag.Set(kPidTagSenderSmtpAddress, PropValue::String(address));
    bag.Set(kPidTagSenderSearchKey, PropValue::Bytes(MakeAddressSearchKey("SMTP", address)));
    bag.Set(kPidTagSenderEntryId, PropValue::Bytes(MakeOneOffEntryId(shown, "SMTP", address)));
    bag.Set(kPidTagSentRepresentingEmailAddress, PropValue::String(address));
    bag.Set(kPidTagSentRepresentingAddressType, PropValue::String("SMTP"));
    bag.Set(kPidTagSentRepresentingSmtpAddress, PropValue::String(address));
    bag.Set(kPidTagSentRepresentingSearchKey, PropValue::Bytes(MakeAddressSearchKey("SMTP", address)));
    bag.Set(kPidTagSentRepresentingEntryId, PropValue::Bytes(MakeOneOffEntryId(shown, "SMTP", address)));
}

RecipientType ToRecipientType(int kind)
{
    switch (kind) {
        case RecipientEntry::kCc: return RecipientType::Cc;
        case RecipientEntry::kBcc: return RecipientType::Bcc;
        default: return RecipientType::To;
    }
}

// Recipient rows plus the display lists that must agree with them. The sender entry of a mail
// is not a recipient row; it becomes the sender properties.
void AddRecipients(Message& message, const OlmItemRecord& record)
{
    std::string displays[4];
    for (const RecipientEntry& entry : record.recipients) {
        if (entry.kind == RecipientEntry::kSender) continue;
        const std::string name = entry.displayName.empty() ? entry.address : entry.displayName;
        if (name.empty()) continue;
        const std::string type = entry.addressType.empty() ? "SMTP" : entry.addressType;
        const RecipientType rtype = ToRecipientType(entry.kind);
        message.recipients.push_back(Recipient::Make(name, entry.address, type, rtype));
        std::string& list = displays[static_cast<int>(rtype)];
        if (!list.empty()) list += "; ";
        list += name;
    }
    message.props.Set(kPidTagDisplayTo, PropValue::String(displays[1]));
    message.props.Set(kPidTagDisplayCc, PropValue::String(displays[2]));
    message.props.Set(kPidTagDisplayBcc, PropValue::String(displays[3]));
}

std::string Extension(const std::string& fileName)
{
    const auto dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string() : fileName.substr(dot);
}

// The attachments a message is built from; with `owned` (the same list, given up by the caller) their
// bytes are moved into the message instead of copied.
struct AttachmentList {
    const std::vector<ItemAttachmentData>& items;
    std::vector<ItemAttachmentData>* owned = nullptr;
    bool empty() const { return items.empty(); }
};

void AddFileAttachments(Message& message, AttachmentList attachments)
{
    for (std::size_t i = 0; i < attachments.items.size(); ++i) {
        const ItemAttachmentData& data = attachments.items[i];
        Attachment att;
        const std::string& name = data.info.fileName.empty() ? std::string("attachment") : data.info.fileName;
        att.props.Set(kPidTagAttachMethod, PropValue::Long(static_cast<int32_t>(AttachMethod::ByValue)));
        att.props.Set(kPidTagAttachFilename, PropValue::String(name));
        att.props.Set(kPidTagAttachLongFilename, PropValue::String(name));
        att.props.Set(kPidTagDisplayName, PropValue::String(name));
        SetText(att.props, kPidTagAttachExtension, Extension(name));
        SetText(att.props, kPidTagAttachMimeTag, data.info.contentType);
        SetText(att.props, kPidTagAttachContentId, data.info.contentId);
        if (data.info.isInline) att.props.Set(kPidTagAttachmentHidden, PropValue::Bool(true));
        att.props.Set(kPidTagRenderingPosition, PropValue::Long(-1));
        if (data.file.empty() && attachments.owned)
            att.data = std::move((*attachments.owned)[i].bytes);
        else if (data.file.empty())
            att.data = data.bytes;
        else
            att.dataFile = data.file;
        message.attachments.push_back(std::move(att));
    }
}

std::int32_t ReadFlags(const OlmItemRecord& record, bool hasAttachments)
{
    // An archive does not turn a mailbox unread: without a read state the item is read.
    std::int32_t flags = record.message.isRead.value_or(true) ? kMsgFlagRead : 0;
    if (hasAttachments) flags |= kMsgFlagHasAttach;
    return flags;
}

void SetImportance(PropertyBag& bag, int priority)
{
    int importance = 1;
    if (priority == 2) importance = 2;
    if (priority == 4) importance = 0;
    bag.Set(kPidTagImportance, PropValue::Long(importance));
}

void SetPrivate(PropertyBag& bag)
{
    bag.Set(kPidLidPrivate, PropValue::Bool(true));
    bag.Set(kPidTagAlternateRecipientAllowed, PropValue::Bool(false));
    bag.Set(kPidTagRecipientReassignmentProhibited, PropValue::Bool(true));
    bag.Set(kPidTagSensitivity, PropValue::Long(kSensitivityPrivate));
}

void SetSubjectAndTopic(PropertyBag& bag, const std::string& subject)
{
    bag.Set(kPidTagSubject, PropValue::String(subject));
    bag.Set(kPidTagNormalizedSubject, PropValue::String(subject));
    bag.Set(kPidTagConversationTopic, PropValue::String(subject));
}

// The e-mail slots of a contact card ([MS-OXOCNTC] 2.2.1.2).
struct EmailSlot {
    const NamedLid& displayName;
    const NamedLid& addressType;
    const NamedLid& address;
    const NamedLid& originalDisplayName;
    const NamedLid& originalEntryId;
};

const EmailSlot kEmailSlots[3] = {
    {kPidLidEmail1DisplayName, kPidLidEmail1AddressType, kPidLidEmail1EmailAddress, kPidLidEmail1OriginalDisplayName,
     kPidLidEmail1OriginalEntryId},
    {kPidLidEmail2DisplayName, kPidLidEmail2AddressType, kPidLidEmail2EmailAddress, kPidLidEmail2OriginalDisplayName,
     kPidLidEmail2OriginalEntryId},
    {kPidLidEmail3DisplayName, kPidLidEmail3AddressType, kPidLidEmail3EmailAddress, kPidLidEmail3OriginalDisplayName,
     kPidLidEmail3OriginalEntryId},
};

void SetContactEmails(PropertyBag& bag, const ContactFields& c, const std::string& contactName)
{
    const std::string* addresses[3] = {&c.email1, &c.email2, &c.email3};
    const std::string* names[3] = {&c.email1Name, &c.email2Name, &c.email3Name};
    std::vector<int32_t> used;
    int32_t arrayType = 0;
    for (int i = 0; i < 3; ++i) {
        const std::string& address = *addresses[i];
        if (address.empty()) continue;
        const EmailSlot& slot = kEmailSlots[i];
        const std::string& owner = names[i]->empty() ? contactName : *names[i];
        const std::string shown = owner.empty() ? address : owner + " (" + address + ")";
        bag.Set(slot.displayName, PropValue::String(shown));
        bag.Set(slot.addressType, PropValue::String("SMTP"));
        bag.Set(slot.address, PropValue::String(address));
        bag.Set(slot.originalDisplayName, PropValue::String(address));
        bag.Set(slot.originalEntryId,
                PropValue::Bytes(MakeOneOffEntryId(owner.empty() ? address : owner, "SMTP", address)));
        used.push_back(i);
        arrayType |= 1 << i;
    }
    if (!used.empty()) {
        bag.Set(kPidLidAddressBookProviderEmailList, PropValue::MvLong(used));
        bag.Set(kPidLidAddressBookProviderArrayType, PropValue::Long(arrayType));
    }
}

std::string JoinAddress(const std::string& street, const std::string& city, const std::string& state,
                        const std::string& zip, const std::string& country)
{
    std::string out = street;
    std::string line = city;
    if (!state.empty()) line += (line.empty() ? "" : ", ") + state;
    if (!zip.empty()) line += (line.empty() ? "" : " ") + zip;
    for (const std::string* part : {static_cast<const std::string*>(&line), &country}) {
        if (part->empty()) continue;
        if (!out.empty()) out += "\r\n";
        out += *part;
    }
    return out;
}

// Days from 1601-01-01 to 1970-01-01: the store counts days from the first, the occurrence walk
// of items from the second.
constexpr std::int64_t kDays1601To1970 = 134774;

LocalDate LocalDateOfDay(CalendarDay day) { return LocalDate::FromDaysSince1601(day + kDays1601To1970); }

// A series in the store's terms. The days come from the occurrence walk of items, which lays
// every series out in one frame (the local calendar), so the first day, the last day and the
// number of occurrences agree whatever the zone.
RecurrenceRule StoreRuleOf(const SeriesRule& series)
{
    RecurrenceRule rule;
    switch (series.frequency) {
        case SeriesFrequency::kDaily: rule.frequency = RecurrenceFrequency::Daily; break;
        case SeriesFrequency::kWeekly: rule.frequency = RecurrenceFrequency::Weekly; break;
        case SeriesFrequency::kMonthly: rule.frequency = RecurrenceFrequency::Monthly; break;
        case SeriesFrequency::kMonthlyNth: rule.frequency = RecurrenceFrequency::MonthlyNth; break;
        case SeriesFrequency::kYearly: rule.frequency = RecurrenceFrequency::Yearly; break;
        case SeriesFrequency::kYearlyNth: rule.frequency = RecurrenceFrequency::YearlyNth; break;
    }
    rule.interval = std::max(1, series.interval);
    rule.dayMask = series.dayMask;
    rule.dayOfMonth = series.dayOfMonth;
    rule.month = series.month;
    rule.nth = series.weekOfMonth;
    rule.start = LocalDateOfDay(series.firstDay);
    // The end goes as the number of occurrences and the day of the last one, both from the walk.
    if (series.end == SeriesRule::End::kAfterCount) {
        rule.end = RecurrenceEnd::AfterCount;
        rule.occurrences = static_cast<int>(std::min<std::int64_t>(series.count, 999999));
    } else if (series.end == SeriesRule::End::kByDate) {
        const auto last = SeriesLastDay(series);
        rule.end = RecurrenceEnd::ByDate;
        rule.endDate = LocalDateOfDay(last ? *last : series.firstDay);
    }
    return rule;
}

// The series of an appointment, anchored as the calendar view anchors it: an all-day event on
// its own date, a timed one on the local day of its start.
std::optional<RecurrenceRule> AppointmentRule(const EventFields& event)
{
    const auto series = EventSeriesRule(event);
    if (!series) return std::nullopt;
    return StoreRuleOf(*series);
}

// A task's series from its first day: the recurrence start, else its start, else its due date.
std::optional<RecurrenceRule> TaskRule(const TaskFields& task)
{
    OleDateValue first = task.recurrence.recurrenceStart;
    if (!HasDate(first)) first = task.startTime;
    if (!HasDate(first)) first = task.dueTime;
    if (!HasDate(first)) return std::nullopt;
    const auto series = MakeSeriesRule(task.recurrence, first);
    if (!series) return std::nullopt;
    return StoreRuleOf(*series);
}

}  // namespace

// ----------------------------------------------------------------------------------------------
// Shared pieces

std::vector<std::string> SplitCategories(std::string_view text, int count)
{
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        auto end = text.find(';', pos);
        if (end == std::string_view::npos) end = text.size();
        if (end > pos) pieces.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    if (pieces.empty()) return {std::string(text)};
    if (count > 0 && pieces.size() > static_cast<std::size_t>(count)) pieces.resize(static_cast<std::size_t>(count));
    return pieces;
}

Binary DecodeBase64(std::string_view text)
{
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    Binary out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        const int v = value(c);
        if (v < 0) continue;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

int MapBusyStatus(int archiveValue)
{
    switch (archiveValue) {
        case 0: return 2;
        case 1: return 0;
        case 2: return 1;
        default: return 3;
    }
}

OleDateValue DayAsLocalMidnightUtc(OleDateValue utc)
{
    if (!utc.IsValid()) return utc;
    auto parts = OleDateToParts(utc);
    if (!parts) return OleDateValue::Invalid();
    parts->hour = parts->minute = parts->second = parts->millisecond = 0;
    return ToUniversalTime(OleDateFromParts(*parts));
}

// ----------------------------------------------------------------------------------------------
// Mail

namespace {

Message MailMessage(const OlmItemRecord& record, AttachmentList attachments)
{
    const MessageFields& m = record.message;
    Message message;
    message.SetMessageClass("IPM.Note");
    PropertyBag& bag = message.props;
    bag.Set(kPidTagMessageFlags, PropValue::Long(ReadFlags(record, !attachments.empty())));
    AddRecipients(message, record);
    SetSubjectAndTopic(bag, m.subject.empty() ? std::string("Unknown") : m.subject);
    if (!m.threadTopic.empty()) bag.Set(kPidTagConversationTopic, PropValue::String(m.threadTopic));

    // The archive's "has HTML" word decides which body is primary; a missing HTML body falls
    // back to the plain one rather than leaving the mail empty.
    const bool htmlWanted = m.hasHtmlText == "1" || m.hasHtmlText == "1E0" || m.hasHtmlText == "1e0";
    if (htmlWanted && !record.htmlBody.empty())
        SetBodies(bag, record.plainBody, record.htmlBody);
    else if (!record.plainBody.empty())
        SetBodies(bag, record.plainBody, {});
    else
        SetBodies(bag, {}, record.htmlBody);

    AddFileAttachments(message, attachments);
    bag.Set(kPidTagHasAttachments, PropValue::Bool(!attachments.empty()));

    // Sender: the From entry's name and address (the record keeps the address, or the name when
    // there is no address, in senderAddress).
    std::string senderName = m.senderName;
    std::string senderAddress = m.senderAddress;
    for (const RecipientEntry& entry : record.recipients) {
        if (entry.kind != RecipientEntry::kSender) continue;
        if (senderName.empty()) senderName = entry.displayName;
        senderAddress = entry.address;
        break;
    }
    if (senderName == senderAddress) senderName.clear();
    SetSender(bag, senderName, senderAddress);

    // A mail without a sent time (a draft) carries its received time, and the other way round;
    // the 1899-12-30 placeholder of a missing date is no date.
    OleDateValue sent = m.sentTime;
    OleDateValue received = m.receivedTime;
    if (!HasDate(sent)) sent = received;
    if (!HasDate(received)) received = sent;
    if (HasDate(sent)) {
        SetTime(bag, kPidTagClientSubmitTime, sent);
        SetTime(bag, kPidTagMessageDeliveryTime, received);
    }
    SetCategories(bag, m);
    SetImportance(bag, m.priority);
    SetText(bag, kPidTagInternetMessageId, m.messageId);
    // Threading: Outlook links a conversation by these ([MS-OXOMSG] 2.2.1.22, 2.2.1.25).
    SetText(bag, kPidTagInReplyToId, m.inReplyTo);
    SetText(bag, kPidTagInternetReferences, m.references);
    // Reply-To: replies go to these addresses instead of the sender ([MS-OXOMSG] 2.2.1.43, 2.2.1.44).
    if (!m.replyTo.empty()) {
        std::vector<MailAddress> replyTo;
        std::string names;
        for (const RecipientEntry& entry : m.replyTo) {
            if (entry.address.empty()) continue;
            replyTo.push_back({entry.displayName, entry.address});
            if (!names.empty()) names += ";";
            names += entry.displayName.empty() ? entry.address : entry.displayName;
        }
        if (!replyTo.empty()) {
            bag.Set(kPidTagReplyRecipientEntries, PropValue::Bytes(BuildReplyRecipientEntries(replyTo)));
            bag.Set(kPidTagReplyRecipientNames, PropValue::String(names));
        }
    }
    bag.Set(kPidTagIconIndex, PropValue::Long(-1));
    return message;
}

}  // namespace

Message BuildMailMessage(const OlmItemRecord& record, const std::vector<ItemAttachmentData>& attachments)
{
    return MailMessage(record, {attachments});
}

// ----------------------------------------------------------------------------------------------
// Contacts and distribution lists

Message BuildContactMessage(const OlmItemRecord& record)
{
    const MessageFields& m = record.message;
    Message message;
    message.SetMessageClass("IPM.Contact");
    PropertyBag& bag = message.props;
    bag.Set(kPidTagMessageFlags, PropValue::Long(kMsgFlagRead));
    bag.Set(kPidTagIconIndex, PropValue::Long(0x200));

    std::string displayName = m.subject;
    if (record.contact) {
        const ContactFields& c = *record.contact;
        if (displayName.empty()) displayName = c.displayName;
        SetText(bag, kPidTagPersonalHomePage, c.homeWebPage);
        SetText(bag, kPidLidHtml, c.homeWebPage);
        SetText(bag, kPidTagAssistantTelephoneNumber, c.assistantPhone);
        SetText(bag, kPidLidWorkAddressCity, c.businessCity);
        SetText(bag, kPidTagLocality, c.businessCity);
        SetText(bag, kPidLidWorkAddressCountry, c.businessCountry);
        SetText(bag, kPidTagCountry, c.businessCountry);
        SetText(bag, kPidTagBusinessFaxNumber, c.businessFax);
        SetText(bag, kPidTagBusinessHomePage, c.businessHomePage);
        SetText(bag, kPidTagBusinessTelephoneNumber, c.businessPhone);
        SetText(bag, kPidTagBusiness2TelephoneNumber, c.businessPhone2);
        SetText(bag, kPidLidWorkAddressPostalCode, c.businessZip);
        SetText(bag, kPidTagPostalCode, c.businessZip);
        SetText(bag, kPidLidWorkAddressState, c.businessState);
        SetText(bag, kPidTagStateOrProvince, c.businessState);
        SetText(bag, kPidLidWorkAddressStreet, c.businessStreetAddress);
        SetText(bag, kPidTagStreetAddress, c.businessStreetAddress);
        SetText(bag, kPidTagDepartmentName, c.businessDepartment);
        SetText(bag, kPidTagSurname, c.lastName);
        SetText(bag, kPidTagHobbies, c.interests);
        SetText(bag, kPidTagHomeAddressCity, c.homeCity);
        SetText(bag, kPidTagHomeAddressCountry, c.homeCountry);
        SetText(bag, kPidTagHomeFaxNumber, c.homeFax);
        SetText(bag, kPidTagHomeTelephoneNumber, c.homePhone);
        SetText(bag, kPidTagHome2TelephoneNumber, c.homePhone2);
        SetText(bag, kPidTagHomeAddressPostalCode, c.homeZip);
        SetText(bag, kPidTagHomeAddressStateOrProvince, c.homeState);
        SetText(bag, kPidTagHomeAddressStreet, c.homeStreetAddress);
        SetText(bag, kPidLidInstantMessagingAddress, c.imAddress);
        SetText(bag, kPidTagTitle, c.businessTitle);
        SetText(bag, kPidTagDisplayNamePrefix, c.title);
        SetText(bag, MakeTag(0x3A0D, PT_UNICODE), c.location);  // PidTagLocation
        SetText(bag, kPidTagManagerName, c.managerName);
        SetText(bag, kPidTagMiddleName, c.middleName);
        SetText(bag, kPidTagNickname, c.nickName);
        SetText(bag, kPidTagOtherAddressCity, c.otherCity);
        SetText(bag, kPidTagOtherAddressCountry, c.otherCountry);
        SetText(bag, kPidTagPrimaryFaxNumber, c.otherFax);
        SetText(bag, kPidTagOtherAddressStateOrProvince, c.otherState);
        SetText(bag, kPidTagOtherAddressStreet, c.otherStreetAddress);
        SetText(bag, kPidTagOtherAddressPostalCode, c.otherZip);
        SetText(bag, kPidTagOtherTelephoneNumber, c.otherPhone);
        SetText(bag, kPidTagPrimaryTelephoneNumber, c.mainPhone);
        SetText(bag, kPidTagMobileTelephoneNumber, c.cellPhone);
        SetText(bag, kPidTagRadioTelephoneNumber, c.radioPhone);
        SetText(bag, kPidTagPagerTelephoneNumber, c.pager);
        SetText(bag, kPidTagGeneration, c.nameSuffix);
        SetText(bag, kPidTagSpouseName, c.spousesName);
        if (HasDate(c.birthday)) SetTime(bag, kPidTagBirthday, DayAsLocalMidnightUtc(c.birthday));
        if (!c.children.empty()) bag.Set(kPidTagChildrensNames, PropValue::MvString({c.children}));
        if (HasDate(c.anniversary)) SetTime(bag, kPidTagWeddingAnniversary, DayAsLocalMidnightUtc(c.anniversary));
        SetText(bag, kPidTagGivenName, c.firstName);
        SetText(bag, kPidTagCompanyName, c.businessCompany);
        const std::string work =
            JoinAddress(c.businessStreetAddress, c.businessCity, c.businessState, c.businessZip, c.businessCountry);
        SetText(bag, NamedLid{kPsetidAddress, 0x801B, PT_UNICODE}, work);  // PidLidWorkAddress
        SetContactEmails(bag, c, displayName);

        // File-as: "Last, First" when the names are there, else the display name.
        std::string fileUnder = displayName;
        if (!c.lastName.empty() && !c.firstName.empty()) {
            fileUnder = c.lastName + ", " + c.firstName;
            bag.Set(kPidLidFileUnderId, PropValue::Long(kFileUnderLastFirst));
        }
        SetText(bag, kPidLidFileUnder, fileUnder);

        const Binary photo = c.pictureData.empty() ? Binary{} : DecodeBase64(c.pictureData);
        if (!photo.empty()) {
            Attachment att;
            att.props.Set(kPidTagAttachMethod, PropValue::Long(static_cast<int32_t>(AttachMethod::ByValue)));
            att.props.Set(kPidTagAttachFilename, PropValue::String("ContactPicture.jpg"));
            att.props.Set(kPidTagAttachLongFilename, PropValue::String("ContactPicture.jpg"));
            att.props.Set(kPidTagDisplayName, PropValue::String("ContactPicture.jpg"));
            att.props.Set(kPidTagAttachExtension, PropValue::String(".jpg"));
            att.props.Set(kPidTagAttachmentContactPhoto, PropValue::Bool(true));
            att.props.Set(kPidTagAttachmentHidden, PropValue::Bool(true));
            att.props.Set(kPidTagRenderingPosition, PropValue::Long(-1));
            att.data = photo;
            message.attachments.push_back(std::move(att));
            bag.Set(kPidLidHasPicture, PropValue::Bool(true));
        }
    }
    SetNotesBody(bag, record.htmlBody);
    SetText(bag, kPidTagSenderName, m.senderAddress);
    SetText(bag, kPidTagSentRepresentingName, m.senderAddress);
    if (!displayName.empty()) {
        SetSubjectAndTopic(bag, displayName);
        bag.Set(kPidTagDisplayName, PropValue::String(displayName));
    }
    if (HasDate(m.receivedTime)) SetTime(bag, kPidTagMessageDeliveryTime, m.receivedTime);
    SetCategories(bag, m);
    return message;
}

Message BuildDistListMessage(const OlmItemRecord& record)
{
    const MessageFields& m = record.message;
    Message message;
    message.SetMessageClass("IPM.DistList");
    PropertyBag& bag = message.props;
    bag.Set(kPidTagMessageFlags, PropValue::Long(kMsgFlagRead));
    bag.Set(kPidTagIconIndex, PropValue::Long(0x202));

    if (record.group) {
        std::vector<Binary> members;
        Binary checksumInput;
        for (const DIST_List& member : record.group->members) {
            if (member.address.empty() && member.name.empty()) continue;
            Binary id = MakeOneOffEntryId(member.name.empty() ? member.address : member.name, "SMTP", member.address);
            checksumInput.insert(checksumInput.end(), id.begin(), id.end());
            members.push_back(std::move(id));
        }
        if (!members.empty()) {
            // Members and OneOffMembers hold the same one-off EntryIDs; the checksum is the PST
            // CRC over the Members values ([MS-OXOCNTC] 2.2.2.2.4).
            bag.Set(kPidLidDistributionListMembers, PropValue::MvBinary(members));
            bag.Set(kPidLidDistributionListOneOffMembers, PropValue::MvBinary(members));
            const std::uint32_t crc = MapiCrc32(checksumInput.data(), checksumInput.size());
            bag.Set(kPidLidDistributionListChecksum, PropValue::Long(static_cast<int32_t>(crc)));
        }
    }
    for (const RecipientEntry& entry : record.recipients) {
        const std::string name = entry.displayName.empty() ? entry.address : entry.displayName;
        if (name.empty()) break;
        message.recipients.push_back(Recipient::Make(
            name, entry.address, entry.addressType.empty() ? "SMTP" : entry.addressType, ToRecipientType(entry.kind)));
        break;  // a list carries at most the first recipient entry
    }
    if (!m.subject.empty()) {
        bag.Set(kPidLidDistributionListName, PropValue::String(m.subject));
        bag.Set(kPidTagDisplayName, PropValue::String(m.subject));
        SetSubjectAndTopic(bag, m.subject);
        SetText(bag, kPidLidFileUnder, m.subject);
    }
    SetNotesBody(bag, record.htmlBody);
    SetCategories(bag, m);
    return message;
}

// ----------------------------------------------------------------------------------------------
// Calendar

namespace {

Message AppointmentMessage(const OlmItemRecord& record, AttachmentList attachments)
{
    const MessageFields& m = record.message;
    Message message;
    message.SetMessageClass("IPM.Appointment");
    PropertyBag& bag = message.props;
    bag.Set(kPidTagMessageFlags, PropValue::Long(ReadFlags(record, !attachments.empty())));
    bool recurring = false;

    if (record.event) {
        const EventFields& e = *record.event;
        OleDateValue start = e.startTime;
        OleDateValue end = e.endTime;
        const bool hasStart = HasDate(start);
        const bool hasEnd = HasDate(end);
        if (e.allDay && hasStart) {
            // An all-day event covers whole local days, so it stays on its day here.
            const OleDateValue startDay = DayAsLocalMidnightUtc(start);
            OleDateValue endDay = hasEnd ? DayAsLocalMidnightUtc(end) : startDay;
            if (!endDay.IsValid() || endDay.value <= startDay.value)
                endDay = DayAsLocalMidnightUtc(OleDateValue{start.value + 1.0, OleDateValue::kValid});
            start = startDay;
            end = endDay;
        }
        if (hasStart) {
            // End before start (damaged archives): the appointment takes no time.
            const OleDateValue until = (hasEnd || e.allDay) && end.value >= start.value ? end : start;
            SetAppointmentTimes(message, FileTime::FromOleDate(start.value), FileTime::FromOleDate(until.value),
                                e.allDay != 0);
        } else {
            bag.Set(kPidLidAppointmentSubType, PropValue::Bool(e.allDay != 0));
        }
        SetText(bag, kPidLidLocation, e.location);
        if (e.isPrivate) SetPrivate(bag);
        if (e.busyStatus >= 0) bag.Set(kPidLidBusyStatus, PropValue::Long(MapBusyStatus(e.busyStatus)));
        if (e.hasReminder && hasStart) {
            SetReminder(message, e.reminderMinutes, FileTime::FromOleDate(start.value));
        } else if (e.hasReminder) {
            bag.Set(kPidLidReminderDelta, PropValue::Long(e.reminderMinutes));
            bag.Set(kPidLidReminderSet, PropValue::Bool(true));
        } else {
            bag.Set(kPidLidReminderSet, PropValue::Bool(false));
        }
        if (hasStart && (e.isRecurring || e.recurrence.recurrenceType >= 1)) {
            if (const auto rule = AppointmentRule(e)) {
                try {
                    SetAppointmentRecurrence(message, *rule);
                    recurring = true;
                } catch (const StoreError&) {
                    // A series the pattern cannot describe (interval above 999, dates beyond
                    // 4500) is kept as its first occurrence.
                }
            }
        }
        if (!recurring) {
            bag.Set(kPidLidRecurring, PropValue::Bool(false));
            bag.Set(kPidLidIsRecurring, PropValue::Bool(false));
            bag.Set(kPidLidRecurrenceType, PropValue::Long(0));
        }
        bag.Set(kPidLidAppointmentStateFlags, PropValue::Long(0));
    }
    bag.Set(kPidTagIconIndex, PropValue::Long(recurring ? kIconRecurringAppointment : kIconAppointment));

    AddRecipients(message, record);
    SetSender(bag, {}, m.senderAddress);
    if (!m.subject.empty()) SetSubjectAndTopic(bag, m.subject);
    SetNotesBody(bag, record.htmlBody);
    if (HasDate(m.receivedTime)) SetTime(bag, kPidTagMessageDeliveryTime, m.receivedTime);
    SetCategories(bag, m);
    AddFileAttachments(message, attachments);
    bag.Set(kPidTagHasAttachments, PropValue::Bool(!attachments.empty()));
    return message;
}

}  // namespace

Message BuildAppointmentMessage(const OlmItemRecord& record, const std::vector<ItemAttachmentData>& attachments)
{
    return AppointmentMessage(record, {attachments});
}

// ----------------------------------------------------------------------------------------------
// Tasks and notes

Message BuildTaskMessage(const OlmItemRecord& record)
{
    const MessageFields& m = record.message;
    Message message;
    message.SetMessageClass("IPM.Task");
    PropertyBag& bag = message.props;
    bag.Set(kPidTagMessageFlags, PropValue::Long(kMsgFlagRead));
    bag.Set(kPidTagIconIndex, PropValue::Long(kIconTask));
    bool complete = false;
    if (record.task) {
        const TaskFields& t = *record.task;
        // Task start and due dates are calendar days: PidLidTaskStartDate/DueDate hold the day
        // at midnight, CommonStart/CommonEnd the same day's local midnight in UTC ([MS-OXOTASK]).
        auto dayValue = [](OleDateValue utc) {
            auto parts = OleDateToParts(utc);
            if (!parts) return utc;
            parts->hour = parts->minute = parts->second = parts->millisecond = 0;
            return OleDateFromParts(*parts);
        };
        if (HasDate(t.startTime)) {
            SetTime(bag, kPidLidTaskStartDate, dayValue(t.startTime));
            SetTime(bag, kPidLidCommonStart, DayAsLocalMidnightUtc(t.startTime));
        }
        if (HasDate(t.dueTime)) {
            SetTime(bag, kPidLidTaskDueDate, dayValue(t.dueTime));
            SetTime(bag, kPidLidCommonEnd, DayAsLocalMidnightUtc(t.dueTime));
        }
        if (HasDate(t.completedTime)) {
            SetTime(bag, kPidLidTaskDateCompleted, t.completedTime);
            complete = true;
        }
        if (t.reminderTime.IsValid() && t.reminderTime.value != 0.0) {
            SetTime(bag, kPidLidReminderTime, t.reminderTime);
            SetTime(bag, kPidLidReminderSignalTime, t.reminderTime);
            bag.Set(kPidLidReminderSet, PropValue::Bool(true));
        }
        if (t.isRecurring || t.recurrence.recurrenceType >= 1) {
            if (const auto rule = TaskRule(t)) {
                try {
                    SetTaskRecurrence(message, *rule);
                } catch (const StoreError&) {
                    // Not a series the pattern can describe: the task is kept without it.
                }
            }
        }
        if (t.priority == 2 || t.priority == 4) SetImportance(bag, t.priority);
        if (m.subject.empty() && !t.notePlain.empty() && record.htmlBody.empty()) SetBodies(bag, t.notePlain, {});
    }
    bag.Set(kPidLidTaskComplete, PropValue::Bool(complete));
    bag.Set(kPidLidTaskStatus, PropValue::Long(complete ? 2 : 0));
    bag.Set(kPidLidPercentComplete, PropValue::Double(complete ? 1.0 : 0.0));
    bag.Set(kPidLidTaskState, PropValue::Long(1));
    bag.Set(kPidLidTaskMode, PropValue::Long(0));
    bag.Set(kPidLidTaskOwnership, PropValue::Long(0));
    bag.Set(kPidLidTaskAcceptanceState, PropValue::Long(0));
    if (!m.subject.empty()) SetSubjectAndTopic(bag, m.subject);
    SetNotesBody(bag, record.htmlBody);
    if (HasDate(m.receivedTime)) SetTime(bag, kPidTagMessageDeliveryTime, m.receivedTime);
    SetCategories(bag, m);
    return message;
}

Message BuildNoteMessage(const OlmItemRecord& record)
{
    const MessageFields& m = record.message;
    Message message;
    message.SetMessageClass("IPM.StickyNote");
    PropertyBag& bag = message.props;
    bag.Set(kPidTagMessageFlags, PropValue::Long(kMsgFlagRead));
    bag.Set(kPidTagIconIndex, PropValue::Long(kIconStickyNoteYellow));
    SetSubjectAndTopic(bag, m.subject.empty() ? std::string("Unknown") : m.subject);
    // A sticky note shows its plain text ([MS-OXONOTE] 2.2.1); HTML notes keep both forms.
    SetNotesBody(bag, record.htmlBody);
    SetCategories(bag, m);
    bag.Set(kPidLidNoteColor, PropValue::Long(kNoteColorYellow));
    bag.Set(kPidLidNoteWidth, PropValue::Long(kNoteDefaultWidth));
    bag.Set(kPidLidNoteHeight, PropValue::Long(kNoteDefaultHeight));
    bag.Set(kPidLidNoteX, PropValue::Long(0));
    bag.Set(kPidLidNoteY, PropValue::Long(0));
    if (m.createdTime.IsValid() && m.createdTime.value > 0.0) SetTime(bag, kPidTagCreationTime, m.createdTime);
    if (HasDate(m.receivedTime)) SetTime(bag, kPidTagLastModificationTime, m.receivedTime);
    return message;
}

Message BuildItemMessage(const OlmItemRecord& record, const std::vector<ItemAttachmentData>& attachments)
{
    switch (record.kind) {
        case OlmItemKind::kMail: return BuildMailMessage(record, attachments);
        case OlmItemKind::kContact: return BuildContactMessage(record);
        case OlmItemKind::kGroup: return BuildDistListMessage(record);
        case OlmItemKind::kEvent: return BuildAppointmentMessage(record, attachments);
        case OlmItemKind::kTask: return BuildTaskMessage(record);
        case OlmItemKind::kNote: return BuildNoteMessage(record);
        case OlmItemKind::kNone: break;
    }
    throw std::invalid_argument("item record without a kind");
}

Message BuildItemMessage(const OlmItemRecord& record, std::vector<ItemAttachmentData>&& attachments)
{
    switch (record.kind) {
        case OlmItemKind::kMail: return MailMessage(record, {attachments, &attachments});
        case OlmItemKind::kEvent: return AppointmentMessage(record, {attachments, &attachments});
        default: return BuildItemMessage(record, std::as_const(attachments));
    }
}

}  // namespace korvale
