// Calendar events, tasks and notes on the save road and as view records.
#include "fixtures/OlmBuilder.h"
#include "ItemTestSupport.h"

namespace korvale {
namespace {

using testing::Iso;
using testing::ParseOne;
using testing::Preview;
using testing::ScopedTz;

std::string Event(std::string_view children) { return "<appointment>" + std::string(children) + "</appointment>"; }
std::string Task(std::string_view children) { return "<task>" + std::string(children) + "</task>"; }

TEST(EventSave, BuilderEventFillsEveryField)
{
    fixtures::EventSpec e;
    e.summary = "Planning";
    e.location = "Room 1";
    e.description = "Agenda & notes";
    e.startTime = "2024-05-06T13:00:00";
    e.endTime = "2024-05-06T14:30:00";
    e.modDate = "2024-05-01T08:00:00";
    e.isPrivate = true;
    e.freeBusyStatus = 3;
    e.organizer = "boss@example.com";
    e.attendees = {{"Ann", "ann@x"}, {"", "noname@x"}, {"Name Only", ""}};
    fixtures::RecurrenceSpec rec;
    rec.type = "Weekly";
    rec.interval = "2";
    rec.daysOfWeek = "Monday, Wednesday";
    rec.startDate = "2024-05-06T00:00:00";
    rec.endDate = "2024-12-30T00:00:00";
    rec.occurrenceCount = "17";
    e.recurrence = rec;
    e.reminderDeltaSeconds = 900;
    e.categories = {"Meetings"};
    OlmItemRecord r = ParseOne(fixtures::OlmBuilder::EventXml(e, {}));
    ASSERT_EQ(r.kind, OlmItemKind::kEvent);
    ASSERT_TRUE(r.event);
    const EventFields& f = *r.event;
    EXPECT_EQ(r.message.subject, "Planning");
    EXPECT_EQ(f.location, "Room 1");
    EXPECT_EQ(r.htmlBody, "Agenda & notes");
    EXPECT_EQ(Iso(f.startTime), "2024-05-06 13:00:00");
    EXPECT_EQ(Iso(f.endTime), "2024-05-06 14:30:00");
    EXPECT_EQ(Iso(r.message.receivedTime), "2024-05-01 08:00:00");
    EXPECT_EQ(f.isPrivate, 1);
    EXPECT_EQ(f.allDay, 0);
    EXPECT_EQ(f.busyStatus, 3);
    EXPECT_EQ(f.reminderMinutes, 15);
    EXPECT_EQ(f.hasReminder, 1);
    EXPECT_EQ(f.isRecurring, 1);
    EXPECT_EQ(f.recurrence.recurrenceType, 2);
    EXPECT_EQ(f.recurrence.interval, "2");
    EXPECT_EQ(f.recurrence.occurrenceCount, "17");
    EXPECT_EQ(f.recurrence.daysOfWeekMask, (1u << 1) | (1u << 3));
    EXPECT_EQ(Iso(f.recurrence.recurrenceStart), "2024-05-06 00:00:00");
    EXPECT_EQ(Iso(f.recurrence.recurrenceEnd), "2024-12-30 00:00:00");
    EXPECT_EQ(r.message.senderAddress, "boss@example.com");
    EXPECT_EQ(r.message.toList, "ann@x,noname@x,Name Only");
    EXPECT_EQ(r.message.categories, "Meetings;");
    // Attendees keep what the document gives (no name/address fallback); the organizer is kind 0.
    ASSERT_EQ(r.recipients.size(), 4u);
    EXPECT_EQ(r.recipients[0].kind, RecipientEntry::kTo);
    EXPECT_EQ(r.recipients[1].displayName, "");
    EXPECT_EQ(r.recipients[1].address, "noname@x");
    EXPECT_EQ(r.recipients[2].address, "");
    EXPECT_EQ(r.recipients[3].kind, RecipientEntry::kSender);
    EXPECT_EQ(r.recipients[3].displayName, "");
    EXPECT_EQ(r.recipients[3].address, "boss@example.com");
}

TEST(EventSave, FlagAndNumberRules)
{
    struct Case {
        const char* xml;
        int EventFields::*field;
        int want;
    };
    const Case cases[] = {
        {"<OPFCalendarEventGetIsAllDayEvent>1</OPFCalendarEventGetIsAllDayEvent>", &EventFields::allDay, 1},
        {"<OPFCalendarEventGetIsAllDayEvent>true</OPFCalendarEventGetIsAllDayEvent>", &EventFields::allDay, 0},
        {"<OPFCalendarEventGetIsAllDayEvent>01</OPFCalendarEventGetIsAllDayEvent>", &EventFields::allDay, 0},
        {"<OPFCalendarEventGetIsPrivate>1</OPFCalendarEventGetIsPrivate>", &EventFields::isPrivate, 1},
        {"<OPFCalendarEventCopyReminderDelta>900</OPFCalendarEventCopyReminderDelta>", &EventFields::reminderMinutes,
         15},
        {"<OPFCalendarEventCopyReminderDelta>59</OPFCalendarEventCopyReminderDelta>", &EventFields::reminderMinutes, 0},
        {"<OPFCalendarEventCopyReminderDelta>-600</OPFCalendarEventCopyReminderDelta>", &EventFields::reminderMinutes,
         0},
        {"<OPFCalendarEventCopyReminderDelta>99999999999</OPFCalendarEventCopyReminderDelta>",
         &EventFields::reminderMinutes, 35791394},
        {"", &EventFields::busyStatus, 2},
        {"<OPFCalendarEventCopyFreeBusyStatus>0</OPFCalendarEventCopyFreeBusyStatus>", &EventFields::busyStatus, 0},
        {"<OPFCalendarEventCopyFreeBusyStatus>busy</OPFCalendarEventCopyFreeBusyStatus>", &EventFields::busyStatus, 0},
        {"<OPFCalendarEventIsRecurring> +1</OPFCalendarEventIsRecurring>", &EventFields::isRecurring, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        OlmItemRecord r = ParseOne(Event(c.xml));
        ASSERT_TRUE(r.event);
        EXPECT_EQ((*r.event).*(c.field), c.want);
    }
}

TEST(EventSave, RecurrenceTypes)
{
    struct Case {
        const char* type;
        int want;
    };
    const Case cases[] = {{"Daily", 1},  {"Weekly", 2},     {"Monthly", 3}, {"Yearly", 4}, {"RecursDailyWeekly", 1},
                          {"weekly", 0}, {"MonthlyNth", 3}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        OlmItemRecord r = ParseOne(Event(std::string("<OPFCalendarEventCopyRecurrence><OPFRecurrencePattern>"
                                                     "<OPFRecurrencePatternType>") +
                                         c.type +
                                         "</OPFRecurrencePatternType></OPFRecurrencePattern>"
                                         "</OPFCalendarEventCopyRecurrence>"));
        ASSERT_TRUE(r.event);
        EXPECT_EQ(r.event->recurrence.recurrenceType, c.want);
    }
}

TEST(EventSave, NoOrganizerNoSender)
{
    OlmItemRecord r = ParseOne(Event("<OPFCalendarEventCopySummary>x</OPFCalendarEventCopySummary>"));
    EXPECT_TRUE(r.recipients.empty());
    EXPECT_EQ(r.message.senderAddress, "");
}

TEST(EventPreview, TimedEventsMoveToLocalTimeAllDayEventsKeepTheirDate)
{
    ScopedTz tz("America/New_York");
    PreviewLists lists;
    PreviewItemDocument(Event("<OPFCalendarEventCopyEndTime>2024-01-10T15:00:00</OPFCalendarEventCopyEndTime>"
                              "<OPFCalendarEventCopyStartTime>2024-01-10T14:00:00</OPFCalendarEventCopyStartTime>"),
                        "Calendar", lists);
    PreviewItemDocument(Event("<OPFCalendarEventCopyEndTime>2024-01-11T00:00:00</OPFCalendarEventCopyEndTime>"
                              "<OPFCalendarEventCopyStartTime>2024-01-10T00:00:00</OPFCalendarEventCopyStartTime>"
                              "<OPFCalendarEventCopySummary>Holiday</OPFCalendarEventCopySummary>"
                              "<OPFCalendarEventGetIsAllDayEvent>1</OPFCalendarEventGetIsAllDayEvent>"),
                        "Calendar", lists);
    ASSERT_EQ(lists.events.size(), 2u);
    EXPECT_EQ(lists.events[0].subject, "Unknown");
    EXPECT_EQ(lists.events[0].folderName, "Calendar");
    EXPECT_EQ(Iso(lists.events[0].startTime), "2024-01-10 09:00:00");
    EXPECT_EQ(Iso(lists.events[0].endTime), "2024-01-10 10:00:00");
    EXPECT_EQ(lists.events[1].subject, "Holiday");
    EXPECT_EQ(lists.events[1].allDay, 1);
    EXPECT_EQ(Iso(lists.events[1].startTime), "2024-01-10 00:00:00");
    EXPECT_EQ(Iso(lists.events[1].endTime), "2024-01-11 00:00:00");
}

TEST(EventPreview, AttachmentNamesAndKeys)
{
    fixtures::EventSpec e;
    e.summary = "With file";
    fixtures::AttachmentSpec a;
    a.fileName = "agenda";
    a.extension = "";
    e.attachments = {a};
    PreviewLists lists = Preview(fixtures::OlmBuilder::EventXml(e, {"A/com.microsoft.__Attachments/agenda@k1234"}));
    ASSERT_EQ(lists.events.size(), 1u);
    EXPECT_EQ(lists.events[0].attachmentNames, std::vector<std::string>{"agenda.eml"});
    EXPECT_EQ(lists.events[0].attachmentKeys, std::vector<std::string>{"agenda1234"});
}

TEST(TaskSave, RecurrencePresenceAndType)
{
    OlmItemRecord none = ParseOne(Task("<OPFTaskCopyName>t</OPFTaskCopyName>"));
    ASSERT_TRUE(none.task);
    EXPECT_EQ(none.task->isRecurring, 0);
    EXPECT_EQ(none.task->recurrence.recurrenceType, 0);
    EXPECT_EQ(none.task->dueTime, OleDateValue{});  // no due date: value 0, valid

    OlmItemRecord empty = ParseOne(Task("<OPFTaskCopyRecurrence/>"));
    ASSERT_TRUE(empty.task);
    EXPECT_EQ(empty.task->isRecurring, 1);

    fixtures::TaskSpec t;
    t.name = "Report";
    t.note = "<b>html</b>";
    t.notePlain = "plain";
    t.dueDate = "2024-03-01T00:00:00";
    t.startDate = "2024-02-20T00:00:00";
    t.completedDate = "2024-02-28T16:00:00";
    t.reminderTime = "2024-02-29T09:00:00";
    t.priority = 2;
    fixtures::RecurrenceSpec rec;
    rec.type = "Monthly";
    rec.interval = "1";
    rec.week = "2";
    t.recurrence = rec;
    OlmItemRecord r = ParseOne(fixtures::OlmBuilder::TaskXml(t));
    ASSERT_EQ(r.kind, OlmItemKind::kTask);
    ASSERT_TRUE(r.task);
    EXPECT_EQ(r.message.subject, "Report");
    EXPECT_EQ(r.htmlBody, "<b>html</b>");
    EXPECT_EQ(r.task->notePlain, "plain");
    EXPECT_EQ(Iso(r.task->dueTime), "2024-03-01 00:00:00");
    EXPECT_EQ(Iso(r.task->startTime), "2024-02-20 00:00:00");
    EXPECT_EQ(Iso(r.task->completedTime), "2024-02-28 16:00:00");
    EXPECT_EQ(Iso(r.task->reminderTime), "2024-02-29 09:00:00");
    EXPECT_EQ(r.task->priority, 2);
    EXPECT_EQ(r.task->isRecurring, 1);
    EXPECT_EQ(r.task->recurrence.recurrenceType, 3);
    EXPECT_EQ(r.task->recurrence.week, "2");
}

TEST(TaskPreview, NullDueDateAndUnknownName)
{
    PreviewLists lists =
        Preview(Task("<OPFTaskCopyDueDateTime></OPFTaskCopyDueDateTime>"
                     "<OPFTaskCopyNote>n</OPFTaskCopyNote><OPFTaskCopyNotePlain>p</OPFTaskCopyNotePlain>"),
                "Tasks");
    ASSERT_EQ(lists.tasks.size(), 1u);
    EXPECT_EQ(lists.tasks[0].name, "Unknown");
    EXPECT_EQ(lists.tasks[0].dueTime.status, OleDateValue::kNull);
    EXPECT_EQ(lists.tasks[0].note, "n");
    EXPECT_EQ(lists.tasks[0].notePlain, "p");
    EXPECT_EQ(lists.tasks[0].folderName, "Tasks");
}

TEST(NoteSaveAndPreview, TitleTextAndCreationDate)
{
    fixtures::NoteSpec n;
    n.title = "Shopping";
    n.text = "milk & eggs";
    n.creationDate = "2024-04-01T12:00:00";
    n.categories = {"Home"};
    OlmItemRecord r = ParseOne(fixtures::OlmBuilder::NoteXml(n));
    ASSERT_EQ(r.kind, OlmItemKind::kNote);
    EXPECT_EQ(r.message.subject, "Shopping");
    EXPECT_EQ(r.htmlBody, "milk & eggs");
    EXPECT_EQ(Iso(r.message.createdTime), "2024-04-01 12:00:00");
    EXPECT_EQ(r.message.categories, "Home;");

    PreviewLists lists = Preview("<note><OPFNoteCopyText>t</OPFNoteCopyText></note>", "Notes");
    ASSERT_EQ(lists.notes.size(), 1u);
    EXPECT_EQ(lists.notes[0].title, "Unknown");
    EXPECT_EQ(lists.notes[0].text, "t");
    EXPECT_EQ(lists.notes[0].marker, 1);
    EXPECT_EQ(lists.notes[0].folderName, "Notes");
}

}  // namespace
}  // namespace korvale
