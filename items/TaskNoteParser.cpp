// Tasks (<task>) and notes (<note>): save records and the task and note view records.
#include "items/ItemXml.h"

namespace korvale::items_detail {

void ParseTaskForSave(Node task, OlmItemRecord& record, const std::atomic<bool>* stop)
{
    StartRecord(record, OlmItemKind::kTask);
    record.task = std::make_unique<TaskFields>();
    TaskFields& f = *record.task;
    for (Node c = task.FirstChild(); c && !Stopped(stop); c = c.Next()) {
        std::string_view name = c.Name();
        if (name == "OPFTaskCopyCategoryList") {
            ReadCategories(c, record.message);
        } else if (name == "OPFTaskCopyCompletedDateTime") {
            f.completedTime = ParseOlmDateTime(c.Text());
        } else if (name == "OPFTaskCopyDueDateTime") {
            f.dueTime = ParseOlmDateTime(c.Text());
        } else if (name == "OPFTaskCopyModDate") {
            f.modifiedTime = ParseOlmDateTime(c.Text());
        } else if (name == "OPFTaskCopyName") {
            record.message.subject = c.Text();
            record.subjectPresent = true;
        } else if (name == "OPFTaskCopyNote") {
            record.htmlBody = c.Text();
        } else if (name == "OPFTaskCopyNotePlain") {
            f.notePlain = c.Text();
        } else if (name == "OPFTaskCopyRecurrence") {
            f.isRecurring = 1;
            ReadRecurrence(c, f.recurrence);
        } else if (name == "OPFTaskCopyReminderTime") {
            f.reminderTime = ParseOlmDateTime(c.Text());
        } else if (name == "OPFTaskCopyStartDateTime") {
            f.startTime = ParseOlmDateTime(c.Text());
        } else if (name == "OPFTaskGetPriority") {
            f.priority = ParseCInt(c.Text());
        }
    }
}

void ParseNoteForSave(Node note, OlmItemRecord& record, const std::atomic<bool>* stop)
{
    StartRecord(record, OlmItemKind::kNote);
    for (Node c = note.FirstChild(); c && !Stopped(stop); c = c.Next()) {
        std::string_view name = c.Name();
        if (name == "OPFNoteCopyCategoryList") {
            ReadCategories(c, record.message);
        } else if (name == "OPFNoteCopyCreationDate") {
            record.message.createdTime = ParseOlmDateTime(c.Text());
        } else if (name == "OPFNoteCopyText") {
            record.htmlBody = c.Text();
        } else if (name == "OPFNoteCopyTitle") {
            record.message.subject = c.Text();
            record.subjectPresent = true;
        }
    }
}

TasksItem ParseTaskForPreview(Node task, std::string_view folderName)
{
    TasksItem item;
    item.folderName = folderName;
    item.dueTime = OleDateValue::Null();
    bool haveName = false;
    for (Node c = task.FirstChild(); c; c = c.Next()) {
        std::string_view name = c.Name();
        if (name == "OPFTaskCopyDueDateTime") {
            std::string text = c.Text();
            if (!text.empty()) item.dueTime = PreviewLocalTime(ParseOlmDateTime(text), true);
        } else if (name == "OPFTaskCopyName") {
            item.name = c.Text();
            haveName = true;
        } else if (name == "OPFTaskCopyNote") {
            item.note = c.Text();
        } else if (name == "OPFTaskCopyNotePlain") {
            item.notePlain = c.Text();
        } else if (name == "OPFTaskCopyStartDateTime") {
            item.startTime = PreviewLocalTime(ParseOlmDateTime(c.Text()), true);
        }
    }
    if (!haveName) item.name = "Unknown";
    return item;
}

RecoveredNotesData ParseNoteForPreview(Node note, std::string_view folderName)
{
    RecoveredNotesData data;
    data.folderName = folderName;
    bool haveTitle = false;
    for (Node c = note.FirstChild(); c; c = c.Next()) {
        std::string_view name = c.Name();
        if (name == "OPFNoteCopyText") {
            data.text = c.Text();
        } else if (name == "OPFNoteCopyTitle") {
            data.title = c.Text();
            haveTitle = true;
        }
    }
    if (!haveTitle) data.title = "Unknown";
    data.marker = 1;
    return data;
}

}  // namespace korvale::items_detail
