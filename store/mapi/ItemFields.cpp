// Item-type field helpers over the property model.
#include "store/mapi/ItemFields.h"

#include "store/StoreError.h"
#include "base/Crc32.h"
#include "store/mapi/EntryId.h"
#include "store/mapi/PropTags.h"
#include "store/mapi/TimeZone.h"

#include <ctime>

namespace korvale {

namespace {

// Turns one call per feature into the group of MAPI properties that describe it on a Message, so
// that the related values agree with each other. The functions write straight into the item's
// property bag, and SetContactPhoto also changes the attachment list; no state is kept outside the
// message. Some calls read back what earlier ones stored: SetAppointmentRecurrence can take its
// times from SetAppointmentTimes, SetTaskStatus starts from the stored percentage, and
// AddDistListMember extends the stored members. Zone properties describe the local zone for the
// year in which the appointment or series starts.
constexpr int32_t kIconAppointment = 0x0400;
constexpr int32_t kIconRecurringAppointment = 0x0401;
// Ticks are 100 ns units: 60 seconds of 10,000,000 ticks make 600,000,000. The constant is signed
// so that negative minute counts can be multiplied by it.
constexpr int64_t kTicksPerMinute = 600'000'000;

// The local calendar day and minute of a UTC instant.
void ToLocal(FileTime t, LocalDate& date, int& minutes)
{
    const std::tm local = LocalTm(std::time_t(t.ToUnixSeconds()));
    // std::tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2 and
    // leaves as 2024 and 3.
    date = LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    minutes = local.tm_hour * 60 + local.tm_min;
}

FileTime AddMinutes(FileTime t, int64_t minutes)
{
    // The tick count passes through int64_t so that negative minutes move the time back: -15 adds
    // -9,000,000,000 ticks.
    return FileTime{uint64_t(int64_t(t.ticks) + minutes * kTicksPerMinute)};
}

void SetZoneDefinitions(Message& m, int year, bool recurring)
{
    // The rule is asked for one year because daylight-saving dates can differ from year to year;
    // callers pass the local year of the start.
    const TimeZoneRule zone = LocalTimeZoneRule(year);
    m.props.Set(kPidLidTimeZoneStruct, PropValue::Bytes(BuildTimeZoneStruct(zone)));
    m.props.Set(kPidLidTimeZoneDescription, PropValue::String(zone.keyName));
    m.props.Set(kPidLidAppointmentTimeZoneDefinitionStartDisplay,
                PropValue::Bytes(BuildTimeZoneDefinition(zone, 0x0002)));
    m.props.Set(kPidLidAppointmentTimeZoneDefinitionEndDisplay,
                PropValue::Bytes(BuildTimeZoneDefinition(zone, 0x0002)));
    // Only a series gets this third definition, with 0x0001 added to the 0x0002 of the two display
    // definitions.
    if (recurring)
        m.props.Set(kPidLidAppointmentTimeZoneDefinitionRecur, PropValue::Bytes(BuildTimeZoneDefinition(zone, 0x0003)));
}

// Builds the English summary stored in kPidLidRecurrencePattern. Interval 1 has its own wording in
// each branch, while larger intervals carry their count: a weekly rule with interval 2 on Monday
// and Friday gives "every 2 weeks on Monday, Friday".
std::string PatternText(const RecurrenceRule& r)
{
    static const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const std::string every = r.interval == 1 ? "every " : "every " + std::to_string(r.interval) + " ";
    switch (r.frequency) {
        case RecurrenceFrequency::Daily: return r.interval == 1 ? "every day" : every + "days";
        case RecurrenceFrequency::Weekly: {
            std::string days;
            // A zero mask falls back to the weekday of the start date. Bit 0 is Sunday, so mask
            // 0x22 has bits 1 and 5 set and lists Monday and Friday.
            const uint32_t mask = r.dayMask ? r.dayMask : 1u << r.start.DayOfWeek();
            for (int d = 0; d < 7; ++d) {
                if (mask & (1u << d)) days += (days.empty() ? "" : ", ") + std::string(kDays[d]);
            }
            return (r.interval == 1 ? "every " : every + "weeks on ") + days;
        }
        case RecurrenceFrequency::Monthly:
        case RecurrenceFrequency::MonthlyNth:
            return "the " + std::to_string(r.dayOfMonth ? r.dayOfMonth : r.start.day) + " of " +
                   (r.interval == 1 ? "every month" : every + "months");
        default: return r.interval == 1 ? "every year" : every + "years";
    }
}

}  // namespace

void SetAppointmentTimes(Message& m, FileTime startUtc, FileTime endUtc, bool allDay)
{
    // Checked before the first write, so a throw leaves the message as it was. It also keeps the
    // unsigned subtraction for the duration from wrapping; equal times pass and give 0 minutes.
    if (endUtc < startUtc) throw StoreError(StoreErrorKind::InvalidArgument, "appointment ends before it starts");
    PropertyBag& p = m.props;
    p.Set(kPidLidAppointmentStartWhole, PropValue::Time(startUtc));
    p.Set(kPidLidAppointmentEndWhole, PropValue::Time(endUtc));
    p.Set(kPidTagStartDate, PropValue::Time(startUtc));
    p.Set(kPidTagEndDate, PropValue::Time(endUtc));
    p.Set(kPidLidCommonStart, PropValue::Time(startUtc));
    p.Set(kPidLidCommonEnd, PropValue::Time(endUtc));
    // Whole minutes with the rest cut off: 09:00:00 to 10:30:30 gives 90.
    p.Set(kPidLidAppointmentDuration,
          PropValue::Long(int32_t((endUtc.ticks - startUtc.ticks) / uint64_t(kTicksPerMinute))));
    p.Set(kPidLidAppointmentSubType, PropValue::Bool(allDay));
    const bool recurring = p.Find(kPidLidRecurring) && p.Find(kPidLidRecurring)->AsBool();
    // On a series the clip range spans all occurrences and is written by SetAppointmentRecurrence,
    // so the times of a single occurrence must not replace it or the series icon.
    if (!recurring) {
        p.Set(kPidLidClipStart, PropValue::Time(startUtc));
        p.Set(kPidLidClipEnd, PropValue::Time(endUtc));
        p.Set(kPidTagIconIndex, PropValue::Long(kIconAppointment));
    }
    LocalDate day;
    int minutes = 0;
    // Only day.year is used afterwards. Around New Year the local year can differ from the UTC
    // year.
    ToLocal(startUtc, day, minutes);
    SetZoneDefinitions(m, day.year, recurring);
}

// Call it after SetAppointmentTimes when the rule carries no times of its own. The rule is taken
// by value because the times filled in here are needed only for the blob built below.
void SetAppointmentRecurrence(Message& m, RecurrenceRule rule)
{
    PropertyBag& p = m.props;
    const PropValue* start = p.Find(kPidLidAppointmentStartWhole);
    const PropValue* end = p.Find(kPidLidAppointmentEndWhole);
    if (rule.startMinutes == 0 && rule.endMinutes == 0 && start && end) {
        LocalDate day;
        ToLocal(start->AsTime(), day, rule.startMinutes);
        const int64_t duration = int64_t(end->AsTime().ticks - start->AsTime().ticks) / kTicksPerMinute;
        // The end counts from midnight of the start day: a start at 09:30 (570) lasting 90 minutes
        // ends at 660, and one at 23:00 (1380) lasting two hours ends at 1500, past the 1440
        // minutes of a day.
        rule.endMinutes = int(rule.startMinutes + duration);
    }
    p.Set(kPidLidAppointmentRecur, PropValue::Bytes(BuildAppointmentRecurrence(rule)));
    p.Set(kPidLidRecurring, PropValue::Bool(true));
    p.Set(kPidLidIsRecurring, PropValue::Bool(true));
    p.Set(kPidLidRecurrenceType, PropValue::Long(RecurrenceTypeOf(rule)));
    p.Set(kPidLidRecurrencePattern, PropValue::String(PatternText(rule)));
    // [MS-OXOCAL] 2.2.1.14/2.2.1.15: midnight (local) of the first and last day, as UTC; a series
    // without end clips at 31 August 4500, 23:59 local time.
    p.Set(kPidLidClipStart, PropValue::Time(LocalToUtc(rule.start, 0)));
    const auto last = LastOccurrence(rule);
    p.Set(kPidLidClipEnd,
          PropValue::Time(last ? LocalToUtc(*last, 0) : LocalToUtc(LocalDate{4500, 8, 31}, 23 * 60 + 59)));
    p.Set(kPidTagIconIndex, PropValue::Long(kIconRecurringAppointment));
    // Rewrites the zone properties for the first year of the series, which may not be the year
    // used by SetAppointmentTimes, and adds the recurrence definition.
    SetZoneDefinitions(m, rule.start.year, true);
}

void SetReminder(Message& m, int minutesBefore, FileTime dueUtc)
{
    m.props.Set(kPidLidReminderSet, PropValue::Bool(true));
    m.props.Set(kPidLidReminderDelta, PropValue::Long(minutesBefore));
    m.props.Set(kPidLidReminderTime, PropValue::Time(dueUtc));
    // The signal time is derived from the other two values: due at 10:00 with 15 minutes before
    // gives 09:45.
    m.props.Set(kPidLidReminderSignalTime, PropValue::Time(AddMinutes(dueUtc, -minutesBefore)));
}

// Keeps status, percentage and completion flag consistent, with the status deciding. An invalid
// status throws before anything is written.
void SetTaskStatus(Message& m, int status)
{
    if (status < 0 || status > 4)
        throw StoreError(StoreErrorKind::InvalidArgument, "task status " + std::to_string(status) + " is not 0-4");
    m.props.Set(kPidLidTaskStatus, PropValue::Long(status));
    const PropValue* percent = m.props.Find(kPidLidPercentComplete);
    double value = percent ? percent->AsDouble() : 0.0;
    // Statuses 1, 3 and 4 keep a partial value, so 0.5 stays 0.5 when a task is deferred. A stored
    // 1.0 would contradict an open task, so it drops to 0.0.
    if (status == 2)
        value = 1.0;
    else if (status == 0)
        value = 0.0;
    else if (value >= 1.0)
        value = 0.0;
    m.props.Set(kPidLidPercentComplete, PropValue::Double(value));
    m.props.Set(kPidLidTaskComplete, PropValue::Bool(status == 2));
}

// An absent date leaves the stored one alone; passing nullopt does not clear it. A start on its
// own is also written as the due date.
void SetTaskDates(Message& m, std::optional<FileTime> start, std::optional<FileTime> due)
{
    // [MS-OXOTASK] 2.2.2.2.4: a start date requires a due date; the common dates mirror them.
    if (start && !due) due = start;
    if (start) {
        m.props.Set(kPidLidTaskStartDate, PropValue::Time(*start));
        m.props.Set(kPidLidCommonStart, PropValue::Time(*start));
    }
    if (due) {
        m.props.Set(kPidLidTaskDueDate, PropValue::Time(*due));
        m.props.Set(kPidLidCommonEnd, PropValue::Time(*due));
    }
}

void SetTaskCompleted(Message& m, FileTime completed)
{
    m.props.Set(kPidLidTaskDateCompleted, PropValue::Time(completed));
    // Going through SetTaskStatus also sets the percentage to 1.0 and the completion flag to true.
    SetTaskStatus(m, 2);
}

void SetTaskRecurrence(Message& m, const RecurrenceRule& rule)
{
    m.props.Set(kPidLidTaskRecurrence, PropValue::Bytes(BuildRecurrencePattern(rule)));
    m.props.Set(kPidLidTaskFRecurring, PropValue::Bool(true));
}

void SetContactEmail(Message& m, int index, const std::string& name, const std::string& address,
                     const std::string& addressType)
{
    // One row per address slot, with columns in the order of f[0] to f[4] below. Column 2, the
    // address, also marks a slot as used when the provider lists are built.
    static const NamedLid kFields[3][5] = {
        {kPidLidEmail1DisplayName, kPidLidEmail1AddressType, kPidLidEmail1EmailAddress,
         kPidLidEmail1OriginalDisplayName, kPidLidEmail1OriginalEntryId},
        {kPidLidEmail2DisplayName, kPidLidEmail2AddressType, kPidLidEmail2EmailAddress,
         kPidLidEmail2OriginalDisplayName, kPidLidEmail2OriginalEntryId},
        {kPidLidEmail3DisplayName, kPidLidEmail3AddressType, kPidLidEmail3EmailAddress,
         kPidLidEmail3OriginalDisplayName, kPidLidEmail3OriginalEntryId},
    };
    if (index < 1 || index > 3)
        throw StoreError(StoreErrorKind::InvalidArgument,
                         "contact e-mail index " + std::to_string(index) + " is not 1-3");
    if (address.empty()) throw StoreError(StoreErrorKind::InvalidArgument, "contact e-mail address is empty");
    const NamedLid* f = kFields[index - 1];
    const std::string type = addressType.empty() ? "SMTP" : addressType;
    const std::string display = name.empty() || name == address ? address : name + " (" + address + ")";
    m.props.Set(f[0], PropValue::String(display));
    m.props.Set(f[1], PropValue::String(type));
    m.props.Set(f[2], PropValue::String(address));
    m.props.Set(f[3], PropValue::String(address));
    m.props.Set(f[4], PropValue::Bytes(MakeOneOffEntryId(name.empty() ? address : name, type, address)));

    // Provider lists ([MS-OXOCNTC] 2.2.1.2.9/2.2.1.2.10): indexes 0..2 of the set addresses.
    std::vector<int32_t> list;
    int32_t mask = 0;
    // All three slots are scanned again, including the one just written, so the result does not
    // depend on the order of calls: addresses 1 and 3 give the list {0, 2} and the mask 1 + 4 = 5.
    for (int k = 0; k < 3; ++k) {
        if (m.props.Find(kFields[k][2])) {
            list.push_back(k);
            mask |= 1 << k;
        }
    }
    m.props.Set(kPidLidAddressBookProviderEmailList, PropValue::MvLong(list));
    m.props.Set(kPidLidAddressBookProviderArrayType, PropValue::Long(mask));
}

void SetContactPhoto(Message& m, Binary jpegBytes)
{
    // Earlier photos go first, so the item ends up with exactly one. erase returns the element
    // after the removed one, hence the step forward only when an attachment is kept.
    for (auto it = m.attachments.begin(); it != m.attachments.end();) {
        const auto photo = it->props.GetBool(kPidTagAttachmentContactPhoto);
        it = photo && *photo ? m.attachments.erase(it) : it + 1;
    }
    Attachment a;
    a.data = std::move(jpegBytes);
    a.props.Set(kPidTagAttachMethod, PropValue::Long(int32_t(AttachMethod::ByValue)));
    a.props.Set(kPidTagAttachmentContactPhoto, PropValue::Bool(true));
    a.props.Set(kPidTagAttachmentHidden, PropValue::Bool(true));
    a.props.Set(kPidTagAttachLongFilename, PropValue::String("ContactPicture.jpg"));
    a.props.Set(kPidTagAttachFilename, PropValue::String("ContactPicture.jpg"));
    a.props.Set(kPidTagAttachExtension, PropValue::String(".jpg"));
    a.props.Set(kPidTagAttachMimeTag, PropValue::String("image/jpeg"));
    m.attachments.push_back(std::move(a));
    m.props.Set(kPidLidHasPicture, PropValue::Bool(true));
}

// Extends a copy of the stored list and writes it back only after the size check, so a full list
// throws with the message unchanged. A name or an address alone is enough, and duplicates are not
// looked for.
void AddDistListMember(Message& m, const std::string& name, const std::string& address, const std::string& addressType)
{
    if (address.empty() && name.empty())
        throw StoreError(StoreErrorKind::InvalidArgument, "distribution-list member without name and address");
    const std::string type = addressType.empty() ? "SMTP" : addressType;
    const Binary entry = MakeOneOffEntryId(name.empty() ? address : name, type, address);
    std::vector<Binary> members;
    if (const PropValue* v = m.props.Find(kPidLidDistributionListMembers)) members = v->AsMvBinary();
    members.push_back(entry);
    // [MS-OXOCNTC] 2.2.2.2.3: each list must stay below 15,000 bytes.
    size_t total = 0;
    for (const Binary& b : members) total += b.size();
    // The new entry is already counted: 14,950 stored bytes plus an 80-byte entry make 15,030 and
    // throw.
    if (total >= 15000)
        throw StoreError(StoreErrorKind::InvalidArgument, "distribution list is full (15,000 bytes of members)");
    uint32_t crc = 0;
    // Each result seeds the next call, giving one running CRC over the members in list order;
    // another order gives another checksum.
    for (const Binary& b : members) crc = MapiCrc32(b.data(), b.size(), crc);
    m.props.Set(kPidLidDistributionListMembers, PropValue::MvBinary(members));
    m.props.Set(kPidLidDistributionListOneOffMembers, PropValue::MvBinary(members));
    m.props.Set(kPidLidDistributionListChecksum, PropValue::Long(int32_t(crc)));
}

}  // namespace korvale
