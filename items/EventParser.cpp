// Calendar events (<appointment>): the save record and the calendar-view record.
#include "items/ItemXml.h"

namespace korvale::items_detail {

// Turns one appointment element into either a full save record or a lighter calendar list record.
// Both functions walk the element's direct children once and choose by element name, so the
// children may come in any order and unknown ones are passed over. A repeated plain text or number
// element overwrites the earlier value, while attendees and organizers add entries. When the stop
// flag is set the loop ends and the fields read so far stay in place. The save path stores times
// as parsed; the list path holds them back and converts them to local time after the loop.
void ParseEventForSave(Node event, OlmItemRecord& record, const std::atomic<bool>* stop)
{
    StartRecord(record, OlmItemKind::kEvent);
    // The event part must exist before the next line binds f to it; f and m are references into
    // the record, so writing through them fills the record itself.
    record.event = std::make_unique<EventFields>();
    EventFields& f = *record.event;
    MessageFields& m = record.message;
    for (Node c = event.FirstChild(); c && !Stopped(stop); c = c.Next()) {
        std::string_view name = c.Name();
        if (name == "OPFCalendarEventCopyAttachmentList") {
            ReadAttachments(c, "appointmentAttachment", record.attachments, stop);
        } else if (name == "OPFCalendarEventCopyAttendeeList") {
            // No fallback between name and address: an attendee keeps what the document gives.
            for (AddressPair& a : ReadAddresses(c, "appointmentAttendee", "OPFCalendarAttendeeAddress",
                                                "OPFCalendarAttendeeName", stop)) {
                // The text list takes the name when there is no address, but the recipient entry
                // keeps both as given: an attendee with only the name "Ann" adds "Ann" to toList
                // and an entry with an empty address. This line must come before the next one,
                // which moves both strings out.
                AppendListItem(m.toList, a.address.empty() ? a.name : a.address);
                record.recipients.push_back({RecipientEntry::kTo, std::move(a.name), std::move(a.address), {}});
            }
        } else if (name == "OPFCalendarEventCopyCategoryList") {
            ReadCategories(c, m);
        } else if (name == "OPFCalendarEventCopyDescription") {
            record.htmlBody = c.Text();
        } else if (name == "OPFCalendarEventCopyEndTime") {
            f.endTime = ParseOlmDateTime(c.Text());
        } else if (name == "OPFCalendarEventCopyFreeBusyStatus") {
            // Replaces the default of 2 (busy), which stays when the element is absent.
            f.busyStatus = ParseCInt(c.Text());
        } else if (name == "OPFCalendarEventCopyLocation") {
            f.location = c.Text();
        } else if (name == "OPFCalendarEventCopyOrganizer") {
            f.organizer = c.Text();
            m.senderAddress = f.organizer;
            // The organizer joins the same list as the attendees at its place in the document, so
            // the sender entry need not be first; look for it by kSender, not by index.
            record.recipients.push_back({RecipientEntry::kSender, {}, f.organizer, {}});
        } else if (name == "OPFCalendarEventCopyModDate") {
            m.receivedTime = ParseOlmDateTime(c.Text());
        } else if (name == "OPFCalendarEventCopyRecurrence") {
            ReadRecurrence(c, f.recurrence);
        } else if (name == "OPFCalendarEventCopyReminderDelta") {
            std::int32_t delta = ParseCInt(c.Text());
            // Integer division drops part minutes: 900 seconds gives 15, 59 gives 0, and a
            // negative delta also gives 0.
            f.reminderMinutes = delta > 0 ? delta / 60 : 0;
        } else if (name == "OPFCalendarEventCopyStartTime") {
            f.startTime = ParseOlmDateTime(c.Text());
        } else if (name == "OPFCalendarEventCopySummary") {
            m.subject = c.Text();
            // Set even when the summary text is empty, so a present but empty subject can be told
            // from a missing one.
            record.subjectPresent = true;
        } else if (name == "OPFCalendarEventGetHasReminder") {
            f.hasReminder = ParseCInt(c.Text());
        } else if (name == "OPFCalendarEventGetIsAllDayEvent") {
            f.allDay = IsOne(c.Text()) ? 1 : 0;
        } else if (name == "OPFCalendarEventGetIsPrivate") {
            f.isPrivate = IsOne(c.Text()) ? 1 : 0;
        } else if (name == "OPFCalendarEventIsRecurring") {
            f.isRecurring = ParseCInt(c.Text());
        } else if (name == "OPFCalendarEventCopyUUID") {
            f.uid = c.Text();
        }
    }
}

CalendarItem ParseEventForPreview(Node event, std::string_view folderName, const std::atomic<bool>* stop)
{
    CalendarItem item;
    item.folderName = folderName;
    bool haveSummary = false;
    std::optional<OleDateValue> start;
    std::optional<OleDateValue> end;
    for (Node c = event.FirstChild(); c && !Stopped(stop); c = c.Next()) {
        std::string_view name = c.Name();
        if (name == "OPFCalendarEventCopyAttachmentList") {
            for (Node a = c.FirstChild(); a && !Stopped(stop); a = a.Next()) {
                if (a.Name() != "appointmentAttachment") continue;
                // The three lists grow together, one entry each per attachment, so the same index
                // in names, keys and URLs means the same attachment.
                item.attachmentNames.push_back(
                    AttachmentFileName(a.Attr("OPFAttachmentName"), a.Attr("OPFAttachmentContentExtension")));
                item.attachmentKeys.push_back(AttachmentKeyFromUrl(a.Attr("OPFAttachmentURL")));
                item.attachmentUrls.push_back(a.Attr("OPFAttachmentURL"));
            }
        } else if (name == "OPFCalendarEventCopyDescription") {
            item.description = c.Text();
        } else if (name == "OPFCalendarEventCopyEndTime") {
            end = ParseOlmDateTime(c.Text());
        } else if (name == "OPFCalendarEventCopyLocation") {
            item.location = c.Text();
        } else if (name == "OPFCalendarEventCopyStartTime") {
            start = ParseOlmDateTime(c.Text());
        } else if (name == "OPFCalendarEventCopySummary") {
            item.subject = c.Text();
            haveSummary = true;
        } else if (name == "OPFCalendarEventIsRecurring") {
            item.isRecurring = ParseCInt(c.Text());
        } else if (name == "OPFCalendarEventGetIsAllDayEvent") {
            item.allDay = IsOne(c.Text()) ? 1 : 0;
        } else if (name == "OPFCalendarEventCopyRecurrence") {
            ReadRecurrence(c, item.recurrence);
        }
    }
    // The all-day flag may follow the times in the document, so convert at the end.
    if (start) item.startTime = PreviewLocalTime(*start, item.allDay != 0);
    if (end) item.endTime = PreviewLocalTime(*end, item.allDay != 0);
    // Tests whether the element was seen, not its text: an empty summary stays empty, and
    // "Unknown" also appears when the loop was stopped before reaching the summary.
    if (!haveSummary) item.subject = "Unknown";
    return item;
}

}  // namespace korvale::items_detail
