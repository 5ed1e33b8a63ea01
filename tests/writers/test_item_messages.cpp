// Item records to MAPI messages: the properties each kind needs, and the recurrence blob and
// time-zone definitions of series.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "writers/RecordsAndTags.h"
#include "writers/ItemMessages.h"
#include "writers/Recurrence.h"

#include "fixtures/ScopedTz.h"

namespace korvale {
namespace {

OleDateValue Utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    OleDateParts p;
    p.year = y;
    p.month = mo;
    p.day = d;
    p.hour = h;
    p.minute = mi;
    return OleDateFromParts(p);
}

FileTime Ft(int y, int mo, int d, int h = 0, int mi = 0) { return FileTime::FromOleDate(Utc(y, mo, d, h, mi).value); }

using fixtures::ScopedTz;

OlmItemRecord MailRecord()
{
    OlmItemRecord r;
    r.kind = OlmItemKind::kMail;
    r.message.subject = "Hello";
    r.message.senderAddress = "carol@example.net";
    r.message.senderName = "Carol";
    r.message.sentTime = Utc(2024, 3, 5, 9, 15);
    r.message.receivedTime = Utc(2024, 3, 5, 9, 16);
    r.recipients = {{RecipientEntry::kSender, "Carol", "carol@example.net", ""},
                    {RecipientEntry::kTo, "Alice", "alice@example.com", ""},
                    {RecipientEntry::kCc, "", "dave@example.net", ""}};
    r.plainBody = "plain";
    return r;
}

TEST(MailMessageTest, SenderRecipientsDatesAndReadState)
{
    OlmItemRecord r = MailRecord();
    Message m = BuildMailMessage(r, {});
    EXPECT_EQ(m.MessageClass(), "IPM.Note");
    EXPECT_EQ(m.props.GetString(kPidTagSenderName), "Carol");
    EXPECT_EQ(m.props.GetString(kPidTagSenderEmailAddress), "carol@example.net");
    EXPECT_EQ(m.props.GetString(kPidTagSenderAddressType), "SMTP");
    EXPECT_EQ(m.props.GetString(kPidTagSentRepresentingEmailAddress), "carol@example.net");
    ASSERT_NE(m.props.FindTag(kPidTagSenderEntryId), nullptr);
    EXPECT_EQ(m.props.FindTag(kPidTagClientSubmitTime)->AsTime(), Ft(2024, 3, 5, 9, 15));
    EXPECT_EQ(m.props.FindTag(kPidTagMessageDeliveryTime)->AsTime(), Ft(2024, 3, 5, 9, 16));
    ASSERT_EQ(m.recipients.size(), 2u);  // the sender entry is no recipient row
    EXPECT_EQ(m.props.GetString(kPidTagDisplayTo), "Alice");
    EXPECT_EQ(m.props.GetString(kPidTagDisplayCc), "dave@example.net");
    // No read state in the document: the mail is read.
    EXPECT_EQ(*m.props.GetLong(kPidTagMessageFlags) & kMsgFlagRead, kMsgFlagRead);
    r.message.isRead = false;
    EXPECT_EQ(*BuildMailMessage(r, {}).props.GetLong(kPidTagMessageFlags) & kMsgFlagRead, 0);

    // Only one valid date: both properties take it. No date: the sender stays.
    r.message.sentTime = OleDateValue::Invalid();
    m = BuildMailMessage(r, {});
    EXPECT_EQ(m.props.FindTag(kPidTagClientSubmitTime)->AsTime(), Ft(2024, 3, 5, 9, 16));
    r.message.receivedTime = OleDateValue::Invalid();
    m = BuildMailMessage(r, {});
    EXPECT_EQ(m.props.FindTag(kPidTagClientSubmitTime), nullptr);
    EXPECT_EQ(m.props.GetString(kPidTagSenderEmailAddress), "carol@example.net");
}

TEST(MailMessageTest, SubjectBodiesImportanceAndCategories)
{
    OlmItemRecord r = MailRecord();
    r.message.subject.clear();
    r.message.hasHtmlText = "1";
    r.htmlBody = "<p>Hi &amp; bye</p>";
    r.message.priority = 4;
    r.message.categories = "Work;;Home;";
    r.message.categoryCount = 2;
    Message m = BuildMailMessage(r, {});
    EXPECT_EQ(m.props.GetString(kPidTagSubject), "Unknown");
    const PropValue* html = m.props.FindTag(kPidTagHtml);
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(std::string(html->AsBinary().begin(), html->AsBinary().end()), "<p>Hi &amp; bye</p>");
    EXPECT_EQ(m.props.GetString(kPidTagBody), "plain");
    EXPECT_EQ(m.props.GetLong(kPidTagImportance), 0);
    EXPECT_EQ(m.props.Find(KeywordsProp())->AsMvString(), (std::vector<std::string>{"Work", "Home"}));

    // "Has HTML" but no HTML body: the plain body is kept rather than none.
    r.htmlBody.clear();
    m = BuildMailMessage(r, {});
    EXPECT_EQ(m.props.FindTag(kPidTagHtml), nullptr);
    EXPECT_EQ(m.props.GetString(kPidTagBody), "plain");

    struct Cat {
        const char* text;
        int count;
        std::vector<std::string> expected;
    };
    const Cat cats[] = {{"A;;B", 2, {"A", "B"}}, {";", 1, {";"}}, {"A;B;C;", 2, {"A", "B"}}, {"Solo", 0, {"Solo"}}};
    for (const Cat& c : cats) EXPECT_EQ(SplitCategories(c.text, c.count), c.expected) << c.text;
    for (auto [priority, importance] : {std::pair{2, 2}, {4, 0}, {3, 1}, {0, 1}}) {
        r.message.priority = priority;
        EXPECT_EQ(BuildMailMessage(r, {}).props.GetLong(kPidTagImportance), importance) << priority;
    }
}

TEST(ContactMessageTest, EmailsPhotoAndBusinessAddress)
{
    OlmItemRecord r;
    r.kind = OlmItemKind::kContact;
    r.message.subject = "Carol Ωmega";
    r.contact = std::make_unique<ContactFields>();
    r.contact->firstName = "Carol";
    r.contact->lastName = "Ωmega";
    r.contact->businessCity = "Cambridge";
    r.contact->email1 = "carol@example.net";
    r.contact->email3 = "c3@example.net";
    r.contact->pictureData = "iVBO\nRw0K";  // Base64 with a line break inside
    Message m = BuildContactMessage(r);
    EXPECT_EQ(m.MessageClass(), "IPM.Contact");
    EXPECT_EQ(m.props.GetString(kPidTagDisplayName), "Carol Ωmega");
    EXPECT_EQ(m.props.GetString(kPidTagLocality), "Cambridge");
    EXPECT_EQ(m.props.Find(kPidLidWorkAddressCity)->AsString(), "Cambridge");
    EXPECT_EQ(m.props.Find(kPidLidEmail1EmailAddress)->AsString(), "carol@example.net");
    EXPECT_EQ(m.props.Find(kPidLidEmail1AddressType)->AsString(), "SMTP");
    EXPECT_EQ(m.props.Find(kPidLidEmail3EmailAddress)->AsString(), "c3@example.net");
    EXPECT_EQ(m.props.Find(kPidLidAddressBookProviderArrayType)->AsLong(), 0b101);
    EXPECT_EQ(m.props.Find(kPidLidFileUnder)->AsString(), "Ωmega, Carol");
    ASSERT_EQ(m.attachments.size(), 1u);
    EXPECT_EQ(m.attachments[0].data, (Binary{0x89, 'P', 'N', 'G', 0x0D, 0x0A}));
    EXPECT_TRUE(m.attachments[0].props.FindTag(kPidTagAttachmentContactPhoto)->AsBool());
    EXPECT_TRUE(m.props.Find(kPidLidHasPicture)->AsBool());

    r.contact->pictureData = "!!!";  // decodes to nothing: no picture
    EXPECT_TRUE(BuildContactMessage(r).attachments.empty());
}

TEST(DistListMessageTest, MembersWithChecksum)
{
    OlmItemRecord r;
    r.kind = OlmItemKind::kGroup;
    r.message.subject = "Team";
    r.group = std::make_unique<GroupFields>();
    r.group->members = {
        {"Bob", "bob@example.org", ""}, {"Dave", "dave@example.net", ""}, {"Eve", "eve@example.net", ""}};
    Message m = BuildDistListMessage(r);
    EXPECT_EQ(m.MessageClass(), "IPM.DistList");
    EXPECT_EQ(m.props.Find(kPidLidDistributionListName)->AsString(), "Team");
    const auto& members = m.props.Find(kPidLidDistributionListMembers)->AsMvBinary();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(m.props.Find(kPidLidDistributionListOneOffMembers)->AsMvBinary(), members);
    EXPECT_TRUE(m.recipients.empty());
}

OlmItemRecord EventRecord()
{
    OlmItemRecord r;
    r.kind = OlmItemKind::kEvent;
    r.message.subject = "Review";
    r.event = std::make_unique<EventFields>();
    r.event->startTime = Utc(2024, 3, 4, 14, 0);
    r.event->endTime = Utc(2024, 3, 4, 15, 30);
    return r;
}

// The save loop gives the attachments' bytes up to the message instead of copying them: the
// message is the same either way, for mails and events, and the list keeps the scratch file.
TEST(ItemMessageTest, AttachmentBytesMovedInGiveTheSameMessage)
{
    for (const OlmItemKind kind : {OlmItemKind::kMail, OlmItemKind::kEvent}) {
        SCOPED_TRACE(static_cast<int>(kind));
        OlmItemRecord r = kind == OlmItemKind::kMail ? MailRecord() : EventRecord();
        std::vector<ItemAttachmentData> list(2);
        list[0].info.fileName = "in-memory.bin";
        list[0].bytes = {1, 2, 3, 0, 255};
        list[1].info.fileName = "large.bin";
        list[1].file = "/scratch/a7";
        const Message copied = BuildItemMessage(r, std::as_const(list));
        const Message moved = BuildItemMessage(r, std::move(list));
        ASSERT_EQ(moved.attachments.size(), 2u);
        ASSERT_EQ(copied.attachments.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(moved.attachments[i].data, copied.attachments[i].data);
            EXPECT_EQ(moved.attachments[i].dataFile, copied.attachments[i].dataFile);
            const PropValue* name = moved.attachments[i].props.FindTag(kPidTagAttachLongFilename);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->AsString(), i == 0 ? "in-memory.bin" : "large.bin");
        }
        EXPECT_EQ(moved.attachments[0].data, (Binary{1, 2, 3, 0, 255}));
        EXPECT_EQ(list[1].file, "/scratch/a7");  // NOLINT(bugprone-use-after-move): only the bytes are taken
        EXPECT_TRUE(list[0].bytes.empty());
    }
}

TEST(AppointmentMessageTest, TimesStayTheSameInstantAndAllDayStaysOnItsDay)
{
    for (const char* zone : {"UTC", "America/Los_Angeles", "Asia/Tokyo"}) {
        ScopedTz tz(zone);
        OlmItemRecord r = EventRecord();
        Message m = BuildAppointmentMessage(r, {});
        EXPECT_EQ(m.props.Find(kPidLidAppointmentStartWhole)->AsTime(), Ft(2024, 3, 4, 14, 0)) << zone;
        EXPECT_EQ(m.props.Find(kPidLidAppointmentEndWhole)->AsTime(), Ft(2024, 3, 4, 15, 30)) << zone;
        EXPECT_EQ(m.props.Find(kPidLidAppointmentDuration)->AsLong(), 90);
        EXPECT_FALSE(m.props.Find(kPidLidRecurring)->AsBool());

        r.event->allDay = 1;
        r.event->startTime = Utc(2024, 3, 8);
        r.event->endTime = Utc(2024, 3, 9);
        m = BuildAppointmentMessage(r, {});
        const FileTime start = m.props.Find(kPidLidAppointmentStartWhole)->AsTime();
        const auto local = OleDateToParts(ToLocalTime(OleDateValue{start.ToOleDate(), OleDateValue::kValid}));
        ASSERT_TRUE(local);
        EXPECT_EQ(local->day, 8) << zone;
        EXPECT_EQ(local->hour, 0) << zone;
        EXPECT_EQ(m.props.Find(kPidLidAppointmentDuration)->AsLong(), 1440);
        EXPECT_TRUE(m.props.Find(kPidLidAppointmentSubType)->AsBool());
    }
}

TEST(AppointmentMessageTest, BusyStatusReminderAndPrivacy)
{
    const std::pair<int, int> busy[] = {{0, 2}, {1, 0}, {2, 1}, {3, 3}, {5, 3}};
    for (auto [in, out] : busy) EXPECT_EQ(MapBusyStatus(in), out) << in;
    OlmItemRecord r = EventRecord();
    r.event->hasReminder = 1;
    r.event->reminderMinutes = 15;
    r.event->isPrivate = 1;
    Message m = BuildAppointmentMessage(r, {});
    EXPECT_TRUE(m.props.Find(kPidLidReminderSet)->AsBool());
    EXPECT_EQ(m.props.Find(kPidLidReminderDelta)->AsLong(), 15);
    EXPECT_EQ(m.props.Find(kPidLidReminderSignalTime)->AsTime(), Ft(2024, 3, 4, 13, 45));
    EXPECT_EQ(m.props.GetLong(kPidTagSensitivity), 2);
    EXPECT_TRUE(m.props.Find(kPidLidPrivate)->AsBool());
}

std::uint32_t U32(const Binary& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(RecurrenceTest, WeeklySeriesBlobFollowsTheAppointmentPattern)
{
    OlmItemRecord r = EventRecord();
    r.event->isRecurring = 1;
    r.event->recurrence.recurrenceType = kRecurWeekly;
    r.event->recurrence.interval = "1";
    r.event->recurrence.daysOfWeekMask = 0x02;  // Monday
    r.event->recurrence.recurrenceStart = Utc(2024, 3, 4);
    r.event->recurrence.recurrenceEnd = Utc(2024, 4, 1);
    Message m = BuildAppointmentMessage(r, {});
    EXPECT_TRUE(m.props.Find(kPidLidRecurring)->AsBool());
    EXPECT_EQ(m.props.Find(kPidLidRecurrenceType)->AsLong(), kRecurWeekly);
    const Binary& blob = m.props.Find(kPidLidAppointmentRecur)->AsBinary();
    // [MS-OXOCAL] 2.2.1.44.1: versions, frequency 0x200B, pattern type 1, calendar 0.
    ASSERT_GE(blob.size(), 50u);
    EXPECT_EQ(blob[4] | blob[5] << 8, 0x200B);
    EXPECT_EQ(blob[6] | blob[7] << 8, 1);
    EXPECT_EQ(U32(blob, 14), 1u);                    // period: every week
    EXPECT_EQ(U32(blob, 22), 0x02u);                 // Monday
    EXPECT_EQ(U32(blob, 26), 0x2021u);               // ends by date
    EXPECT_EQ(U32(blob, 30), 5u);                    // 4, 11, 18, 25 March and 1 April
    const std::int64_t march4 = 154560;              // days from 1601-01-01 to 2024-03-04
    EXPECT_EQ(U32(blob, 46), march4 * 1440);         // StartDate
    EXPECT_EQ(U32(blob, 50), (march4 + 28) * 1440);  // EndDate: the last occurrence
    EXPECT_EQ(U32(blob, 54), 0x3006u);               // ReaderVersion2
    EXPECT_EQ(U32(blob, 62), 14u * 60);              // start 14:00 (TZ=UTC)
    EXPECT_EQ(U32(blob, 66), 14u * 60 + 90);
}

// An all-day daily series of ten days keeps ten occurrences on its own dates in every zone: the
// first day, the last day and the count come out of one frame (the local calendar).
TEST(RecurrenceTest, AllDaySeriesKeepsItsDaysAndCountInEveryZone)
{
    // Each zone with its standard-time bias (UTC = local + bias, in minutes).
    const std::pair<const char*, std::int32_t> zones[] = {{"UTC", 0},
                                                          {"Europe/Berlin", -60},
                                                          {"America/New_York", 300},
                                                          {"Asia/Tokyo", -540},
                                                          {"Pacific/Auckland", -720}};
    for (const auto& [zone, bias] : zones) {
        ScopedTz tz(zone);
        OlmItemRecord r = EventRecord();
        r.event->allDay = 1;
        r.event->startTime = Utc(2024, 3, 1);
        r.event->endTime = Utc(2024, 3, 2);
        r.event->isRecurring = 1;
        r.event->recurrence.recurrenceType = kRecurDaily;
        r.event->recurrence.interval = "1";
        r.event->recurrence.recurrenceStart = Utc(2024, 3, 1);
        r.event->recurrence.recurrenceEnd = Utc(2024, 3, 10);
        r.event->recurrence.occurrenceCount = "10";
        Message m = BuildAppointmentMessage(r, {});
        ASSERT_TRUE(m.props.Find(kPidLidRecurring) && m.props.Find(kPidLidRecurring)->AsBool()) << zone;
        const Binary& blob = m.props.Find(kPidLidAppointmentRecur)->AsBinary();
        ASSERT_GE(blob.size(), 70u);
        const std::int64_t march1 = 154557;  // days from 1601-01-01 to 2024-03-01
        // A daily pattern has no pattern-specific field: EndType sits at 22.
        EXPECT_EQ(U32(blob, 22), 0x2021u) << zone;              // ends by date
        EXPECT_EQ(U32(blob, 26), 10u) << zone;                  // OccurrenceCount
        EXPECT_EQ(U32(blob, 42), march1 * 1440) << zone;        // StartDate
        EXPECT_EQ(U32(blob, 46), (march1 + 9) * 1440) << zone;  // EndDate: the tenth day
        EXPECT_EQ(U32(blob, 50), 0x3006u) << zone;              // ReaderVersion2
        EXPECT_EQ(U32(blob, 58), 0u) << zone;                   // from local midnight
        EXPECT_EQ(U32(blob, 62), 1440u) << zone;                // for one day
        // The series is laid out in the zone it was made in: PidLidTimeZoneStruct begins with
        // lBias; the recurrence's TZDEFINITION holds one rule (flags 0x0003: effective and
        // recurring) whose TZRULE begins with the same bias.
        const PropValue* zoneStruct = m.props.Find(kPidLidTimeZoneStruct);
        ASSERT_TRUE(zoneStruct) << zone;
        ASSERT_EQ(zoneStruct->AsBinary().size(), 48u) << zone;
        EXPECT_EQ(static_cast<std::int32_t>(U32(zoneStruct->AsBinary(), 0)), bias) << zone;
        const PropValue* recur = m.props.Find(kPidLidAppointmentTimeZoneDefinitionRecur);
        ASSERT_TRUE(recur) << zone;
        const Binary& def = recur->AsBinary();
        ASSERT_GE(def.size(), 4u) << zone;
        // Versions, cbHeader, then cbHeader bytes (reserved, key name, cRules), then the rules.
        const std::size_t rules = 4u + (def[2] | def[3] << 8);
        ASSERT_EQ(def.size(), rules + 66u) << zone;
        EXPECT_EQ(def[rules - 2] | def[rules - 1] << 8, 1) << zone;                // cRules
        EXPECT_EQ(def[rules + 4] | def[rules + 5] << 8, 0x0003) << zone;           // wTZRuleFlags
        EXPECT_EQ(static_cast<std::int32_t>(U32(def, rules + 22)), bias) << zone;  // lBias
        EXPECT_TRUE(m.props.Find(kPidLidAppointmentTimeZoneDefinitionStartDisplay)) << zone;
    }
}

TEST(TaskAndNoteMessageTest, DatesAndDefaults)
{
    OlmItemRecord t;
    t.kind = OlmItemKind::kTask;
    t.message.subject = "Send";
    t.task = std::make_unique<TaskFields>();
    t.task->startTime = Utc(2024, 3, 5);
    t.task->dueTime = Utc(2024, 3, 8);
    t.task->completedTime = Utc(2024, 3, 7, 12);
    t.task->priority = 3;
    Message m = BuildTaskMessage(t);
    EXPECT_EQ(m.MessageClass(), "IPM.Task");
    EXPECT_EQ(m.props.Find(kPidLidTaskStartDate)->AsTime(), Ft(2024, 3, 5));
    EXPECT_EQ(m.props.Find(kPidLidTaskDueDate)->AsTime(), Ft(2024, 3, 8));
    EXPECT_TRUE(m.props.Find(kPidLidTaskComplete)->AsBool());
    EXPECT_EQ(m.props.Find(kPidLidTaskStatus)->AsLong(), 2);
    EXPECT_EQ(m.props.GetLong(kPidTagImportance), std::nullopt);  // priority 3 sets none

    OlmItemRecord n;
    n.kind = OlmItemKind::kNote;
    n.htmlBody = "Level 3";
    n.message.categories = "Car;";
    n.message.categoryCount = 1;
    m = BuildNoteMessage(n);
    EXPECT_EQ(m.MessageClass(), "IPM.StickyNote");
    EXPECT_EQ(m.props.GetString(kPidTagSubject), "Unknown");
    EXPECT_EQ(m.props.GetString(kPidTagBody), "Level 3");
    EXPECT_EQ(m.props.Find(kPidLidNoteColor)->AsLong(), 3);
}

}  // namespace
}  // namespace korvale
