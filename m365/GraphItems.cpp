// Archive item records as Graph resources: messages, contacts, events, To Do tasks.
#include "m365/GraphItems.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "items/TextHelpers.h"
#include "m365/Encoding.h"
#include "store/mapi/HtmlText.h"
#include "store/mapi/PropTags.h"
#include "writers/MailFileWriter.h"
#include "writers/Recurrence.h"

namespace korvale {
namespace {

using json = nlohmann::json;

// Display strings Outlook shows for a meeting's attendees ([MS-OXOCAL] 2.2.1.16, 2.2.1.17);
// they only describe, they invite nobody.
constexpr NamedLid kPidLidToAttendeesString{kPsetidAppointment, 0x823B, PT_UNICODE};
constexpr NamedLid kPidLidCcAttendeesString{kPsetidAppointment, 0x823C, PT_UNICODE};
// Threading headers of a mail ([MS-OXOMSG] 2.2.1.25 PidTagInReplyToId, 2.2.1.26 PidTagInternetReferences).
constexpr PropTag kInReplyToId = MakeTag(0x1042, PT_UNICODE);
constexpr PropTag kInternetReferences = MakeTag(0x1039, PT_UNICODE);
constexpr const char* kOrganizerPropertyId = "String {E451A635-5BDD-4F37-B027-7930644172A8} Name KorvaleOrganizer";

// Graph names a MAPI property by type and id ("String 0x3A24") or, for a named property, by
// type, property set and id ("String {00062002-...} Id 0x823B").
const char* GraphTypeName(std::uint16_t type)
{
    switch (type) {
        case PT_LONG: return "Integer";
        case PT_BOOLEAN: return "Boolean";
        case PT_SYSTIME: return "SystemTime";
        default: return "String";
    }
}

std::string Hex4(std::uint32_t value)
{
    char text[8];
    std::snprintf(text, sizeof(text), "0x%04X", static_cast<unsigned>(value & 0xFFFF));
    return text;
}

std::string PropertyId(PropTag tag) { return std::string(GraphTypeName(tag & 0xFFFF)) + " " + Hex4(tag >> 16); }

std::string PropertyId(const NamedLid& def)
{
    return std::string(GraphTypeName(def.type)) + " " + def.set.ToString() + " Id " + Hex4(def.lid);
}

bool HasDate(const OleDateValue& d) { return d.IsValid() && d.value > 0.0; }

void AddProperty(json& props, const std::string& id, const std::string& value)
{
    if (!value.empty()) props.push_back({{"id", id}, {"value", value}});
}

json EmailAddress(const std::string& name, const std::string& address)
{
    json e = json::object();
    if (!name.empty()) e["name"] = name;
    e["address"] = address.empty() ? name : address;
    return {{"emailAddress", e}};
}

json Recipients(const std::vector<MailAddress>& list)
{
    json out = json::array();
    for (const MailAddress& a : list)
        if (!a.name.empty() || !a.address.empty()) out.push_back(EmailAddress(a.name, a.address));
    return out;
}

std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find(',', pos);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(pos, end - pos);
        const auto first = piece.find_first_not_of(' ');
        const auto last = piece.find_last_not_of(' ');
        if (first != std::string::npos) out.push_back(piece.substr(first, last - first + 1));
        pos = end + 1;
    }
    return out;
}

json Categories(const MessageFields& m)
{
    json out = json::array();
    if (m.categories.empty()) return out;
    for (const std::string& c : SplitCategories(m.categories, m.categoryCount))
        if (!c.empty() && c != ";") out.push_back(c);
    return out;
}

// The archive's priority words as the PST writer reads them: 2 high, 4 low, else normal.
const char* Importance(int priority)
{
    if (priority == 2) return "high";
    if (priority == 4) return "low";
    return "normal";
}

// Text is taken for markup when it has a tag: "<" followed by a letter, "/" or "!" and
// closed by ">" later on ("<p>", "</div>", "<!DOCTYPE"); "a < b" or "<свежий>" stay text.
bool LooksHtml(const std::string& text)
{
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        if (at + 1 >= text.size()) break;
        const unsigned char next = static_cast<unsigned char>(text[at + 1]);
        if ((std::isalpha(next) && next < 0x80) || next == '/' || next == '!')
            if (text.find('>', at + 2) != std::string::npos) return true;
    }
    return false;
}

std::string EscapeHtml(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '\n': out += "<br>"; break;
            case '\r': break;
            default: out += c;
        }
    }
    return out;
}

// Notes of contacts and tasks are plain text in Graph.
std::string PlainNotes(const std::string& text) { return LooksHtml(text) ? HtmlToText(text) : text; }

std::optional<OleDateParts> LocalParts(OleDateValue utc)
{
    if (!HasDate(utc)) return std::nullopt;
    return OleDateToParts(ToLocalTime(utc));
}

std::string DateText(const OleDateParts& p)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d", p.year, p.month, p.day);
    return text;
}

// A calendar day as Graph takes an all-day event's bounds or a task's dates: midnight of
// that day, in no particular zone ("UTC" keeps the day the same wherever it is shown).
json DayValue(const OleDateParts& p) { return {{"dateTime", DateText(p) + "T00:00:00.0000000"}, {"timeZone", "UTC"}}; }

OleDateParts NextDay(OleDateParts p)
{
    OleDateValue v = OleDateFromParts(p);
    v.value += 1.0;
    return OleDateToParts(v).value_or(p);
}

std::string ContentTypeOf(const AttachmentInfo& info)
{
    if (!info.contentType.empty()) return info.contentType;
    const std::string& name = info.fileName;
    const auto dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == "eml") return "message/rfc822";
    return "application/octet-stream";
}

std::vector<M365Attachment> TakeAttachments(std::vector<ItemAttachmentData>& attachments)
{
    std::vector<M365Attachment> out;
    for (ItemAttachmentData& data : attachments) {
        M365Attachment a;
        a.name = data.info.fileName.empty() ? std::string("attachment") : data.info.fileName;
        a.contentType = ContentTypeOf(data.info);
        a.contentId = data.info.contentId;
        a.isInline = data.info.isInline && !data.info.contentId.empty();
        if (data.file.empty()) {
            a.bytes.assign(data.bytes.begin(), data.bytes.end());
            data.bytes.clear();
            data.bytes.shrink_to_fit();
            a.size = a.bytes.size();
        } else {
            a.file = data.file;
            std::error_code ec;
            a.size = std::filesystem::file_size(a.file, ec);
            if (ec) a.size = 0;
        }
        out.push_back(std::move(a));
    }
    return out;
}

json FlagAndDates(bool read, OleDateValue sent, OleDateValue received)
{
    json props = json::array();
    // PidTagMessageFlags ([MS-OXCMSG] 2.2.1.6): MSGFLAG_READ alone, without MSGFLAG_UNSENT,
    // makes the item a delivered mail instead of a draft.
    props.push_back({{"id", PropertyId(kPidTagMessageFlags)}, {"value", read ? "1" : "0"}});
    if (HasDate(sent)) AddProperty(props, PropertyId(kPidTagClientSubmitTime), GraphUtcText(sent));
    if (HasDate(received)) AddProperty(props, PropertyId(kPidTagMessageDeliveryTime), GraphUtcText(received));
    return props;
}

// --- Mail --------------------------------------------------------------------------------

M365Item BuildMail(const OlmItemRecord& record, std::vector<ItemAttachmentData>& attachments, const std::string& key)
{
    const MessageFields& m = record.message;
    // The people of the mail as the writers map them for every other format (the Message is
    // built without the attachments, which go up on their own).
    const Message people = BuildMailMessage(record, {});
    const MailFileView view = ReadMailView(people);
    M365Item item;
    item.kind = M365ItemKind::kMail;
    item.title = m.subject;
    json& r = item.resource;
    r["subject"] = m.subject;
    const bool htmlWanted = m.hasHtmlText == "1" || m.hasHtmlText == "1E0" || m.hasHtmlText == "1e0";
    if ((htmlWanted || record.plainBody.empty()) && !record.htmlBody.empty())
        r["body"] = {{"contentType", "html"}, {"content", record.htmlBody}};
    else
        r["body"] = {{"contentType", "text"}, {"content", record.plainBody}};
    if (!view.from.address.empty() || !view.from.name.empty()) {
        r["from"] = EmailAddress(view.from.name, view.from.address);
        r["sender"] = r["from"];
    }
    r["toRecipients"] = Recipients(view.to);
    r["ccRecipients"] = Recipients(view.cc);
    r["bccRecipients"] = Recipients(view.bcc);
    json replyTo = json::array();
    for (const std::string& a : SplitList(m.replyToList)) replyTo.push_back(EmailAddress({}, a));
    if (!replyTo.empty()) r["replyTo"] = replyTo;
    const bool read = m.isRead.value_or(true);
    r["isRead"] = read;
    r["importance"] = Importance(m.priority);
    r["categories"] = Categories(m);
    if (!m.messageId.empty()) r["internetMessageId"] = "<" + m.messageId + ">";

    OleDateValue sent = m.sentTime;
    OleDateValue received = m.receivedTime;
    if (!HasDate(sent)) sent = received;
    if (!HasDate(received)) received = sent;
    // Graph creates every message as a draft dated now unless the create request itself
    // sets the MAPI properties: PidTagMessageFlags can only be given when the item is
    // created (it is read-only afterwards), so the flags and the original submit and
    // delivery times go into singleValueExtendedProperties of the POST. This is the
    // documented way to create extended properties with a new item ("Create
    // single-value extended property": "use the same REST request as creating the
    // instance"), and the route migration tools use for received mail (Graph docs
    // issues 2790/14829 and 8631 "Is it possible to create a message that isn't in draft
    // state?"; Glen Scales, "Work around for importing Mime messages into Exchange Online
    // using the Microsoft Graph": the flag cannot be changed once the message exists).
    json props = FlagAndDates(read, sent, received);
    AddProperty(props, PropertyId(kInReplyToId), m.inReplyTo);
    AddProperty(props, PropertyId(kInternetReferences), m.references);
    AddProperty(props, PropertyId(kPidTagConversationTopic), m.threadTopic);
    AddProperty(props, kSourceKeyPropertyId, key);
    r["singleValueExtendedProperties"] = props;
    item.attachments = TakeAttachments(attachments);
    return item;
}

// --- Notes: Graph has no resource for Outlook notes; each becomes a mail of its folder ---

M365Item BuildNote(const OlmItemRecord& record, const std::string& key)
{
    const MessageFields& m = record.message;
    M365Item item;
    item.kind = M365ItemKind::kNote;
    item.title = m.subject.empty() ? std::string("Unknown") : m.subject;
    item.storedAs = "as a mail";
    json& r = item.resource;
    r["subject"] = item.title;
    if (LooksHtml(record.htmlBody))
        r["body"] = {{"contentType", "html"}, {"content", record.htmlBody}};
    else
        r["body"] = {{"contentType", "text"}, {"content", record.htmlBody}};
    r["isRead"] = true;
    r["categories"] = Categories(m);
    const OleDateValue created = HasDate(m.createdTime) ? m.createdTime : m.receivedTime;
    const OleDateValue modified = HasDate(m.receivedTime) ? m.receivedTime : created;
    json props = FlagAndDates(true, created, modified);
    AddProperty(props, kSourceKeyPropertyId, key);
    r["singleValueExtendedProperties"] = props;
    return item;
}

// --- Contacts ------------------------------------------------------------------------------

json Address(const std::string& street, const std::string& city, const std::string& state, const std::string& zip,
             const std::string& country)
{
    json a = json::object();
    if (!street.empty()) a["street"] = street;
    if (!city.empty()) a["city"] = city;
    if (!state.empty()) a["state"] = state;
    if (!zip.empty()) a["postalCode"] = zip;
    if (!country.empty()) a["countryOrRegion"] = country;
    return a;
}

void SetText(json& r, const char* name, const std::string& value)
{
    if (!value.empty()) r[name] = value;
}

M365Item BuildContact(const OlmItemRecord& record, const std::string& key)
{
    const MessageFields& m = record.message;
    M365Item item;
    item.kind = M365ItemKind::kContact;
    json& r = item.resource;
    json props = json::array();
    std::string displayName = m.subject;
    if (record.contact) {
        const ContactFields& c = *record.contact;
        if (displayName.empty()) displayName = c.displayName;
        SetText(r, "givenName", c.firstName);
        SetText(r, "middleName", c.middleName);
        SetText(r, "surname", c.lastName);
        SetText(r, "nickName", c.nickName);
        SetText(r, "title", c.title);
        SetText(r, "generation", c.nameSuffix);
        SetText(r, "jobTitle", c.businessTitle);
        SetText(r, "companyName", c.businessCompany);
        SetText(r, "department", c.businessDepartment);
        SetText(r, "manager", c.managerName);
        SetText(r, "spouseName", c.spousesName);
        SetText(r, "businessHomePage", c.businessHomePage);
        SetText(r, "mobilePhone", c.cellPhone);
        if (!c.children.empty()) r["children"] = json::array({c.children});
        if (!c.imAddress.empty()) r["imAddresses"] = json::array({c.imAddress});
        json phones = json::array();
        for (const std::string* p : {&c.homePhone, &c.homePhone2})
            if (!p->empty()) phones.push_back(*p);
        if (!phones.empty()) r["homePhones"] = phones;
        phones = json::array();
        for (const std::string* p : {&c.businessPhone, &c.businessPhone2})
            if (!p->empty()) phones.push_back(*p);
        if (!phones.empty()) r["businessPhones"] = phones;
        json emails = json::array();
        const std::pair<const std::string*, const std::string*> slots[] = {
            {&c.email1, &c.email1Name}, {&c.email2, &c.email2Name}, {&c.email3, &c.email3Name}};
        for (const auto& [address, name] : slots) {
            if (address->empty()) continue;
            json e = {{"address", *address}};
            const std::string& shown = name->empty() ? displayName : *name;
            if (!shown.empty()) e["name"] = shown;
            emails.push_back(e);
        }
        if (!emails.empty()) r["emailAddresses"] = emails;
        json home = Address(c.homeStreetAddress, c.homeCity, c.homeState, c.homeZip, c.homeCountry);
        if (!home.empty()) r["homeAddress"] = home;
        json work = Address(c.businessStreetAddress, c.businessCity, c.businessState, c.businessZip, c.businessCountry);
        if (!work.empty()) r["businessAddress"] = work;
        json other = Address(c.otherStreetAddress, c.otherCity, c.otherState, c.otherZip, c.otherCountry);
        if (!other.empty()) r["otherAddress"] = other;
        // A birthday is a calendar day: the local day at noon in UTC keeps it in every zone.
        if (const auto day = LocalParts(c.birthday)) r["birthday"] = DateText(*day) + "T12:00:00Z";
        // What Graph's contact has no field for goes up as the MAPI properties the PST
        // writer sets for it.
        AddProperty(props, PropertyId(kPidTagBusinessFaxNumber), c.businessFax);
        AddProperty(props, PropertyId(kPidTagHomeFaxNumber), c.homeFax);
        AddProperty(props, PropertyId(kPidTagPrimaryFaxNumber), c.otherFax);
        AddProperty(props, PropertyId(kPidTagAssistantTelephoneNumber), c.assistantPhone);
        AddProperty(props, PropertyId(kPidTagPrimaryTelephoneNumber), c.mainPhone);
        AddProperty(props, PropertyId(kPidTagOtherTelephoneNumber), c.otherPhone);
        AddProperty(props, PropertyId(kPidTagRadioTelephoneNumber), c.radioPhone);
        AddProperty(props, PropertyId(kPidTagPagerTelephoneNumber), c.pager);
        AddProperty(props, PropertyId(kPidTagPersonalHomePage), c.homeWebPage);
        AddProperty(props, PropertyId(kPidTagHobbies), c.interests);
        AddProperty(props, PropertyId(MakeTag(0x3A0D, PT_UNICODE)), c.location);  // PidTagLocation
        if (const auto day = LocalParts(c.anniversary))
            AddProperty(props, PropertyId(kPidTagWeddingAnniversary), DateText(*day) + "T12:00:00Z");
        if (!c.pictureData.empty()) {
            const Binary photo = DecodeBase64(c.pictureData);
            item.photo.assign(photo.begin(), photo.end());
            item.photoType = PictureContentType(item.photo);
        }
        if (!c.lastName.empty() && !c.firstName.empty()) r["fileAs"] = c.lastName + ", " + c.firstName;
    }
    SetText(r, "displayName", displayName);
    if (!r.contains("fileAs") && !displayName.empty()) r["fileAs"] = displayName;
    SetText(r, "personalNotes", PlainNotes(record.htmlBody));
    r["categories"] = Categories(m);
    AddProperty(props, kSourceKeyPropertyId, key);
    r["singleValueExtendedProperties"] = props;
    item.title = displayName;
    return item;
}

// Graph has no contact group: the group becomes a contact of its name whose notes list the
// members, one "Name <address>" per line, before the group's own notes.
M365Item BuildGroup(const OlmItemRecord& record, const std::string& key)
{
    const MessageFields& m = record.message;
    M365Item item;
    item.kind = M365ItemKind::kContactGroup;
    item.title = m.subject;
    item.storedAs = "as a contact whose notes list the group's members";
    json& r = item.resource;
    SetText(r, "displayName", m.subject);
    SetText(r, "fileAs", m.subject);
    std::string notes = "Contact group members:";
    if (record.group)
        for (const DIST_List& member : record.group->members) {
            if (member.name.empty() && member.address.empty()) continue;
            notes += "\r\n";
            if (member.name.empty() || member.name == member.address)
                notes += member.address;
            else if (member.address.empty())
                notes += member.name;
            else
                notes += member.name + " <" + member.address + ">";
        }
    const std::string own = PlainNotes(record.htmlBody);
    if (!own.empty()) notes += "\r\n\r\n" + own;
    r["personalNotes"] = notes;
    r["categories"] = Categories(m);
    json props = json::array();
    AddProperty(props, kSourceKeyPropertyId, key);
    r["singleValueExtendedProperties"] = props;
    return item;
}

// --- Recurrence ----------------------------------------------------------------------------

// Graph's patternedRecurrence for a series whose first occurrence falls on `first` (the day
// the event's start has where it is shown). False when the record describes no series Graph
// can hold.
bool SeriesRecurrence(const RecurrenceFields& rec, bool recurring, const OleDateParts& first, int localWeekday,
                      json& out)
{
    if (!recurring && rec.recurrenceType <= 0) return false;
    if (rec.recurrenceType < kRecurDaily || rec.recurrenceType > kRecurYearly) return false;
    int interval = ParseLeadingInt(rec.interval);
    if (interval <= 0) interval = 1;
    static const char* kDays[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
    json pattern = {{"interval", interval}};
    switch (rec.recurrenceType) {
        case kRecurDaily: pattern["type"] = "daily"; break;
        case kRecurWeekly: {
            pattern["type"] = "weekly";
            // The archive names days as they fall locally; the series is laid out on the day of
            // `first`, so the days move by the difference.
            const int shift = ((first.dayOfWeek - localWeekday) % 7 + 7) % 7;
            json days = json::array();
            const std::uint32_t mask = rec.daysOfWeekMask ? rec.daysOfWeekMask : (1u << localWeekday);
            for (int d = 0; d < 7; ++d)
                if (mask & (1u << d)) days.push_back(kDays[(d + shift) % 7]);
            pattern["daysOfWeek"] = days;
            pattern["firstDayOfWeek"] = "sunday";
            break;
        }
        case kRecurMonthly:
            pattern["type"] = "absoluteMonthly";
            pattern["dayOfMonth"] = first.day;
            break;
        case kRecurYearly:
            pattern["type"] = "absoluteYearly";
            pattern["dayOfMonth"] = first.day;
            pattern["month"] = first.month;
            break;
    }
    json range = {{"startDate", DateText(first)}, {"recurrenceTimeZone", "UTC"}};
    const int count = ParseLeadingInt(rec.occurrenceCount);
    const auto end = LocalParts(rec.recurrenceEnd);
    if (count > 0) {
        range["type"] = "numbered";
        range["numberOfOccurrences"] = count;
    } else if (end) {
        range["type"] = "endDate";
        range["endDate"] = DateText(*end);
    } else {
        range["type"] = "noEnd";
    }
    out = {{"pattern", pattern}, {"range", range}};
    return true;
}

// --- Events --------------------------------------------------------------------------------

const char* ShowAs(int busyStatus)
{
    switch (MapBusyStatus(busyStatus)) {
        case 0: return "free";
        case 1: return "tentative";
        case 3: return "oof";
        default: return "busy";
    }
}

M365Item BuildEvent(const OlmItemRecord& record, std::vector<ItemAttachmentData>& attachments, const std::string& key)
{
    const MessageFields& m = record.message;
    M365Item item;
    item.kind = M365ItemKind::kEvent;
    item.title = m.subject;
    json& r = item.resource;
    r["subject"] = m.subject;
    json props = json::array();

    // Organizer and attendees are kept as text (in the body and in the display strings
    // Outlook shows for a meeting), never as Graph attendees: creating an event with
    // attendees sends each of them an invitation.
    std::string organizer;
    std::string attendees;
    for (const RecipientEntry& entry : record.recipients) {
        std::string shown = entry.displayName.empty() ? entry.address
                            : entry.address.empty()   ? entry.displayName
                                                      : entry.displayName + " <" + entry.address + ">";
        if (shown.empty()) continue;
        if (entry.kind == RecipientEntry::kSender) {
            organizer = shown;
            continue;
        }
        if (!attendees.empty()) attendees += "; ";
        attendees += shown;
    }
    if (organizer.empty()) organizer = m.senderAddress;
    std::string description = record.htmlBody;
    std::string people;
    if (!organizer.empty()) people += "Organizer: " + organizer;
    if (!attendees.empty()) people += std::string(people.empty() ? "" : "\n") + "Attendees: " + attendees;
    if (LooksHtml(description)) {
        if (!people.empty()) description += "<p>" + EscapeHtml(people) + "</p>";
        r["body"] = {{"contentType", "html"}, {"content", description}};
    } else {
        if (!people.empty()) description += std::string(description.empty() ? "" : "\n\n") + people;
        r["body"] = {{"contentType", "text"}, {"content", description}};
    }
    AddProperty(props, PropertyId(kPidLidToAttendeesString), attendees);
    AddProperty(props, kOrganizerPropertyId, organizer);
    r["responseRequested"] = false;

    if (record.event) {
        const EventFields& e = *record.event;
        const bool hasStart = HasDate(e.startTime);
        const bool hasEnd = HasDate(e.endTime);
        std::optional<OleDateParts> first;
        int localWeekday = 0;
        if (const auto local = LocalParts(e.startTime)) localWeekday = local->dayOfWeek;
        if (e.allDay && hasStart) {
            // An all-day event covers whole days of the place it was made: its local days.
            const OleDateParts startDay = *LocalParts(e.startTime);
            OleDateParts endDay = hasEnd ? *LocalParts(e.endTime) : NextDay(startDay);
            if (OleDateFromParts({endDay.year, endDay.month, endDay.day}).value <=
                OleDateFromParts({startDay.year, startDay.month, startDay.day}).value)
                endDay = NextDay(startDay);
            r["isAllDay"] = true;
            r["start"] = DayValue(startDay);
            r["end"] = DayValue(endDay);
            first = startDay;
        } else if (hasStart) {
            r["isAllDay"] = false;
            r["start"] = GraphDateTimeTimeZone(e.startTime);
            r["end"] = GraphDateTimeTimeZone(hasEnd ? e.endTime : e.startTime);
            first = OleDateToParts(e.startTime);
        }
        if (!e.location.empty()) r["location"] = {{"displayName", e.location}};
        if (e.busyStatus >= 0) r["showAs"] = ShowAs(e.busyStatus);
        r["sensitivity"] = e.isPrivate ? "private" : "normal";
        r["isReminderOn"] = e.hasReminder != 0;
        if (e.hasReminder) r["reminderMinutesBeforeStart"] = e.reminderMinutes;
        json recurrence;
        if (first && SeriesRecurrence(e.recurrence, e.isRecurring != 0, *first, localWeekday, recurrence))
            r["recurrence"] = recurrence;
    }
    r["categories"] = Categories(m);
    // A retried create with the same transaction id is recognised by the service and not
    // made twice.
    r["transactionId"] = key.substr(0, 40);
    AddProperty(props, kSourceKeyPropertyId, key);
    r["singleValueExtendedProperties"] = props;
    item.attachments = TakeAttachments(attachments);
    return item;
}

// --- Tasks ---------------------------------------------------------------------------------

M365Item BuildTask(const OlmItemRecord& record, const std::string& key)
{
    const MessageFields& m = record.message;
    M365Item item;
    item.kind = M365ItemKind::kTask;
    item.title = m.subject;
    json& r = item.resource;
    r["title"] = m.subject.empty() ? std::string("Unknown") : m.subject;
    std::string notes = PlainNotes(record.htmlBody);
    r["categories"] = Categories(m);
    r["status"] = "notStarted";
    r["importance"] = "normal";
    if (record.task) {
        const TaskFields& t = *record.task;
        if (notes.empty()) notes = t.notePlain;
        // Start and due dates are days; completion and reminder are moments.
        if (const auto day = LocalParts(t.startTime)) r["startDateTime"] = DayValue(*day);
        std::optional<OleDateParts> due = LocalParts(t.dueTime);
        if (due) r["dueDateTime"] = DayValue(*due);
        if (HasDate(t.completedTime)) {
            r["status"] = "completed";
            r["completedDateTime"] = GraphDateTimeTimeZone(t.completedTime);
        }
        if (t.reminderTime.IsValid() && t.reminderTime.value != 0.0) {
            r["isReminderOn"] = true;
            r["reminderDateTime"] = GraphDateTimeTimeZone(t.reminderTime);
        }
        if (t.priority == 2) r["importance"] = "high";
        if (t.priority == 4) r["importance"] = "low";
        // To Do lays a series out from the due date, so a recurring task needs one.
        std::optional<OleDateParts> first = due ? due : LocalParts(t.recurrence.recurrenceStart);
        json recurrence;
        if (first && SeriesRecurrence(t.recurrence, t.isRecurring != 0, *first, first->dayOfWeek, recurrence)) {
            if (!due) r["dueDateTime"] = DayValue(*first);
            r["recurrence"] = recurrence;
        }
    }
    if (!notes.empty()) r["body"] = {{"contentType", "text"}, {"content", notes}};
    r["extensions"] = json::array({{{"@odata.type", "microsoft.graph.openTypeExtension"},
                                    {"extensionName", kSourceKeyExtensionName},
                                    {"sourceKey", key}}});
    return item;
}

void Field(std::string& out, std::string_view value)
{
    out += std::to_string(value.size());
    out += ':';
    out.append(value.data(), value.size());
}

void Field(std::string& out, const OleDateValue& date)
{
    char text[40];
    std::snprintf(text, sizeof(text), "%d/%.9f", date.status, date.value);
    Field(out, text);
}

}  // namespace

M365Collection CollectionOf(M365ItemKind kind)
{
    switch (kind) {
        case M365ItemKind::kContact:
        case M365ItemKind::kContactGroup: return M365Collection::kContacts;
        case M365ItemKind::kEvent: return M365Collection::kEvents;
        case M365ItemKind::kTask: return M365Collection::kTasks;
        default: return M365Collection::kMessages;
    }
}

std::string GraphUtcText(OleDateValue utc)
{
    const std::string text = FormatIsoDateTime(utc);
    return text.empty() ? text : text + "Z";
}

json GraphDateTimeTimeZone(OleDateValue utc)
{
    return {{"dateTime", FormatIsoDateTime(utc) + ".0000000"}, {"timeZone", "UTC"}};
}

std::string PictureContentType(const std::string& b)
{
    if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8)
        return "image/jpeg";
    if (b.size() >= 8 && b.compare(1, 3, "PNG") == 0) return "image/png";
    if (b.size() >= 6 && b.compare(0, 3, "GIF") == 0) return "image/gif";
    if (b.size() >= 2 && b.compare(0, 2, "BM") == 0) return "image/bmp";
    return "image/jpeg";
}

std::string ItemSourceKey(const std::string& mailbox, const std::string& folderPath, const OlmItemRecord& record)
{
    const MessageFields& m = record.message;
    std::string canon = "korvale-item-1";
    Field(canon, mailbox);
    Field(canon, folderPath);
    Field(canon, std::to_string(static_cast<int>(record.kind)));
    for (const std::string* s : {&m.subject, &m.messageId, &m.senderAddress, &m.toList, &m.ccList, &m.bccList,
                                 &m.categories, &m.inReplyTo, &m.references, &record.htmlBody, &record.plainBody})
        Field(canon, *s);
    Field(canon, m.sentTime);
    Field(canon, m.receivedTime);
    Field(canon, m.createdTime);
    for (const RecipientEntry& r : record.recipients) {
        Field(canon, r.displayName);
        Field(canon, r.address);
    }
    for (const AttachmentInfo& a : record.attachments) {
        Field(canon, a.fileName);
        Field(canon, a.entryKey);
        Field(canon, std::to_string(a.fileSize));
    }
    if (record.contact) {
        const ContactFields& c = *record.contact;
        for (const std::string* s : {&c.displayName, &c.firstName, &c.lastName, &c.email1, &c.email2, &c.email3,
                                     &c.businessCompany, &c.cellPhone, &c.homePhone, &c.businessPhone})
            Field(canon, *s);
        Field(canon, c.birthday);
    }
    if (record.event) {
        const EventFields& e = *record.event;
        Field(canon, e.startTime);
        Field(canon, e.endTime);
        Field(canon, e.location);
        Field(canon, e.uid);
    }
    if (record.task) {
        const TaskFields& t = *record.task;
        Field(canon, t.startTime);
        Field(canon, t.dueTime);
        Field(canon, t.completedTime);
        Field(canon, t.notePlain);
    }
    if (record.group)
        for (const DIST_List& member : record.group->members) {
            Field(canon, member.name);
            Field(canon, member.address);
        }
    return Sha256Hex(canon);
}

std::string DuplicateKey(const std::string& key, int ordinal)
{
    return ordinal <= 1 ? key : Sha256Hex(key + "#" + std::to_string(ordinal));
}

M365Item BuildM365Item(const OlmItemRecord& record, std::vector<ItemAttachmentData> attachments,
                       const std::string& sourceKey)
{
    M365Item item;
    switch (record.kind) {
        case OlmItemKind::kMail: item = BuildMail(record, attachments, sourceKey); break;
        case OlmItemKind::kContact: item = BuildContact(record, sourceKey); break;
        case OlmItemKind::kGroup: item = BuildGroup(record, sourceKey); break;
        case OlmItemKind::kEvent: item = BuildEvent(record, attachments, sourceKey); break;
        case OlmItemKind::kTask: item = BuildTask(record, sourceKey); break;
        case OlmItemKind::kNote: item = BuildNote(record, sourceKey); break;
        case OlmItemKind::kNone: throw std::invalid_argument("item record without a kind");
    }
    item.sourceKey = sourceKey;
    return item;
}

}  // namespace korvale
