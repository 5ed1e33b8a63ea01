// Item-type fields that take more than one property: appointment times and series, reminders,
// task state, contact e-mail addresses and photo, distribution-list members.
#pragma once

#include "store/mapi/Message.h"
#include "store/mapi/Recurrence.h"

#include <filesystem>
#include <optional>
#include <string>

namespace korvale {

// Start and end (UTC) of an appointment: StartWhole/EndWhole, PidTagStartDate/EndDate,
// CommonStart/End, Duration, ClipStart/End of a single appointment, the local zone's definitions,
// and the icon. allDay also sets PidLidAppointmentSubType.
void SetAppointmentTimes(Message& m, FileTime startUtc, FileTime endUtc, bool allDay = false);

// Makes the appointment a series in the local time zone: the AppointmentRecur blob, Recurring,
// IsRecurring, RecurrenceType, ClipStart/ClipEnd, the recurrence zone definition and the icon.
// rule.startMinutes/endMinutes are filled from the appointment's times when both are 0 and the
// times are set.
void SetAppointmentRecurrence(Message& m, RecurrenceRule rule);

// ReminderSet, ReminderDelta, ReminderTime and ReminderSignalTime ([MS-OXORMDR] 2.2.1).
void SetReminder(Message& m, int minutesBefore, FileTime dueUtc);

// Task state ([MS-OXOTASK] 2.2.2.2): status 0 not started, 1 in progress, 2 complete, 3 waiting,
// 4 deferred; PercentComplete follows the status (1.0 when complete).
void SetTaskStatus(Message& m, int status);
void SetTaskDates(Message& m, std::optional<FileTime> start, std::optional<FileTime> due);
void SetTaskCompleted(Message& m, FileTime completed);
void SetTaskRecurrence(Message& m, const RecurrenceRule& rule);

// Contact e-mail address 1..3 ([MS-OXOCNTC] 2.2.1.2): display name "Name (address)", address type,
// address, original display name and one-off EntryID, plus the provider lists.
void SetContactEmail(Message& m, int index, const std::string& name, const std::string& address,
                     const std::string& addressType = "SMTP");
// The contact's picture: an attachment "ContactPicture.jpg" flagged as the photo, and HasPicture.
void SetContactPhoto(Message& m, Binary jpegBytes);

// Appends a one-off member to a distribution list (Members, OneOffMembers, Checksum).
void AddDistListMember(Message& m, const std::string& name, const std::string& address,
                       const std::string& addressType = "SMTP");

}  // namespace korvale
