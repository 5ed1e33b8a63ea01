// Appointments (single and series), tasks, contacts, distribution lists and sticky notes written through the
// store API into one PST, and read back by readpst (iCalendar, vCard), pffexport and pst-extractor.
#include "readers/NodeReaders.h"
#include "readers/PffText.h"
#include "test_pst_support.h"

#include "store/MailStore.h"
#include "store/mapi/ItemFields.h"
#include "store/mapi/PropTags.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace korvale {
namespace {

using namespace korvale::pst::testing;
using nlohmann::json;
using readers::Field;

// 2024-03-04 (a Monday) at hh:mm UTC; the tests run with TZ=UTC, so local days are UTC days.
FileTime March4(int hour, int minute = 0, int addDays = 0)
{
    // Everything is added in seconds to midnight of the base day. March4(8, 45, 11) is 1709510400
    // + 950400 + 28800 + 2700, which is 15 March 2024, 08:45.
    return FileTime::FromUnixSeconds(1709510400 + int64_t(addDays) * 86400 + hour * 3600 + minute * 60);
}

// Sets only what every pattern shares. The weekday mask, nth, day of the month and end are left to
// the case that needs them; a rule whose end is not set is expected to read back as NeverEnd.
RecurrenceRule Rule(RecurrenceFrequency f, int interval, LocalDate start)
{
    RecurrenceRule r;
    r.frequency = f;
    r.interval = interval;
    r.start = start;
    return r;
}

// One item to write and what each of the three readers must show for it. The test writes all cases
// before it reads any back, and finds an item again by its folder and subject, so a subject must
// be unique within its folder.
struct ItemCase {
    // Must be a key of kFolders: the test looks up both the created folder and the message class
    // by it, and the readers' output is searched under the same name.
    const char* folder;
    std::string subject;
    // Runs while the store is open, after the subject is set and before Save, so it must set
    // everything else the expectations below rely on.
    std::function<void(MailItem&)> fill;
    // Lines of readpst's iCalendar/vCard entry of the item (found by the first line); empty: readpst leaves the kind
    // out.
    std::vector<std::string> readpst;
    // "Field:\tvalue" lines of pffexport's text files of the item.
    std::vector<std::pair<std::string, std::string>> pff;
    // What pst-extractor shows: a subset of its dump of the item.
    json extractor;
};

// Shared by all calendar cases. Without a rule no recurrence is written and the item must read
// back as a single appointment; with one, start and end describe the first occurrence, so their
// day has to agree with the rule's start date.
void Appointment(MailItem& item, FileTime start, FileTime end, const std::string& location,
                 std::optional<RecurrenceRule> rule, bool allDay = false)
{
    Message& m = item.Model();
    SetAppointmentTimes(m, start, end, allDay);
    m.props.Set(kPidLidLocation, PropValue::String(location));
    m.props.Set(kPidLidBusyStatus, PropValue::Long(2));
    if (rule) SetAppointmentRecurrence(m, *rule);
}

// The expected values are literals instead of results of the helpers that fill the items, so a
// mistake in a setter or in March4 shows up as a mismatch and cannot cancel itself out.
std::vector<ItemCase> Cases()
{
    std::vector<ItemCase> cases;
    // Nothing here sets a duration by itself: the 90 minutes that pffexport and pst-extractor must
    // show follow from 14:00 to 15:30. The umlaut and the dash check non-ASCII text in the subject
    // and the location.
    cases.push_back({"Calendar",
                     "Planning – Zürich",
                     [](MailItem& i) { Appointment(i, March4(14), March4(15, 30), "Raum 4 – Zürich", std::nullopt); },
                     {"SUMMARY:Planning – Zürich", "DTSTART;VALUE=DATE-TIME:20240304T140000Z",
                      "DTEND;VALUE=DATE-TIME:20240304T153000Z", "LOCATION:Raum 4 – Zürich"},
                     {{"Start time", "Mar 04, 2024 14:00:00.000000000 UTC"},
                      {"End time", "Mar 04, 2024 15:30:00.000000000 UTC"},
                      {"Duration", "90 minutes"},
                      {"Location", "Raum 4 – Zürich"}},
                     R"J({"messageClass": "IPM.Appointment", "appointment": {"start": "2024-03-04T14:00:00.000Z",
            "end": "2024-03-04T15:30:00.000Z", "duration": 90, "location": "Raum 4 – Zürich", "busyStatus": 2,
            "isRecurring": false}})J"_json});
    // The end of an all-day item is exclusive: the one day 8 March runs from midnight of the 8th
    // (4 + 4) to midnight of the 9th (4 + 5). The location is written as an empty string.
    cases.push_back(
        {"Calendar",
         "Holiday",
         [](MailItem& i) { Appointment(i, March4(0, 0, 4), March4(0, 0, 5), "", std::nullopt, true); },
         // readpst writes every start as a date-time, all-day ones included.
         {"SUMMARY:Holiday", "DTSTART;VALUE=DATE-TIME:20240308T000000Z", "DTEND;VALUE=DATE-TIME:20240309T000000Z"},
         {{"Start time", "Mar 08, 2024 00:00:00.000000000 UTC"}, {"End time", "Mar 09, 2024 00:00:00.000000000 UTC"}},
         R"J({"appointment": {"start": "2024-03-08T00:00:00.000Z", "end": "2024-03-09T00:00:00.000Z", "subType": true}})J"_json});
    // readpst escapes the comma in the subject, so its expected line has a backslash that the
    // subject itself, compared with the other two readers, does not have.
    cases.push_back({"Calendar",
                     "Every third day, ten times",
                     [](MailItem& i) {
                         // Ten occurrences three days apart span 9 * 3 = 27 days, so the last
                         // falls on 31 March, the date pffexport must show. pst-extractor gives
                         // the daily period in minutes: 3 * 1440 = 4320.
                         RecurrenceRule r = Rule(RecurrenceFrequency::Daily, 3, {2024, 3, 4});
                         r.end = RecurrenceEnd::AfterCount;
                         r.occurrences = 10;
                         Appointment(i, March4(9), March4(9, 30), "Desk", r);
                     },
                     {"SUMMARY:Every third day\\, ten times", "DTSTART;VALUE=DATE-TIME:20240304T090000Z",
                      "RRULE:FREQ=DAILY;COUNT=10;INTERVAL=3"},
                     {{"Start time", "Mar 04, 2024 09:00:00.000000000 UTC"},
                      {"Last effective time", "Mar 31, 2024 00:00:00.000000000 UTC"}},
                     R"J({"appointment": {"isRecurring": true, "recurrenceType": 1, "recurrence": {"frequency": "Daily",
            "patternType": "Day", "period": 4320, "endType": "AfterNOccurrences", "occurrenceCount": 10}}})J"_json});
    cases.push_back(
        {"Calendar",
         "Fortnightly Monday and Wednesday",
         [](MailItem& i) {
             RecurrenceRule r = Rule(RecurrenceFrequency::Weekly, 2, {2024, 3, 4});
             // Bit 0 is Sunday, so 0x0A sets bits 1 and 3, Monday and Wednesday. pst-extractor's
             // array of weekdays has the same order.
             r.dayMask = 0x0A;
             // The end date counts as a day of the series: 4 and 6 March, 18 and 20 March, 1 and 3
             // April, 15 and 17 April make the eight occurrences expected below.
             r.end = RecurrenceEnd::ByDate;
             r.endDate = {2024, 4, 17};
             Appointment(i, March4(10), March4(11), "Room 2", r);
         },
         // A series that ends by a date still stores its number of occurrences (eight here), which readpst prefers; it
         // separates the days with semicolons.
         {"SUMMARY:Fortnightly Monday and Wednesday", "RRULE:FREQ=WEEKLY;COUNT=8;INTERVAL=2;BYDAY=MO;WE"},
         {{"Start time", "Mar 04, 2024 10:00:00.000000000 UTC"}},
         R"J({"appointment": {"isRecurring": true, "recurrenceType": 2, "recurrence": {"frequency": "Weekly",
            "patternType": "Week", "period": 2, "patternTypeSpecific": [false, true, false, true, false, false, false],
            "endType": "AfterDate", "occurrenceCount": 8}}})J"_json});
    // The rule has no end, so readpst's RRULE must carry no COUNT and pst-extractor must say
    // NeverEnd.
    cases.push_back(
        {"Calendar",
         "Every other month on the 15th",
         [](MailItem& i) {
             RecurrenceRule r = Rule(RecurrenceFrequency::Monthly, 2, {2024, 3, 15});
             r.dayOfMonth = 15;
             // Eleven days after the 4th is the 15th, the same day as the rule's start and its
             // dayOfMonth; the three have to be changed together.
             Appointment(i, March4(8, 0, 11), March4(8, 45, 11), "", r);
         },
         {"SUMMARY:Every other month on the 15th", "RRULE:FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=15"},
         {{"Start time", "Mar 15, 2024 08:00:00.000000000 UTC"}},
         R"J({"appointment": {"isRecurring": true, "recurrenceType": 3, "recurrence": {"frequency": "Monthly",
            "patternType": "Month", "period": 2, "patternTypeSpecific": 15, "endType": "NeverEnd"}}})J"_json});
    cases.push_back(
        {"Calendar",
         "Second Tuesday, six times",
         [](MailItem& i) {
             // 5 March is the first Tuesday of the month and 12 March the second, so the rule's
             // start is itself an occurrence; March4 reaches it with 8 added days.
             RecurrenceRule r = Rule(RecurrenceFrequency::MonthlyNth, 1, {2024, 3, 12});
             // Bit 2 is Tuesday, with Sunday as bit 0.
             r.dayMask = 0x04;
             r.nth = 2;
             r.end = RecurrenceEnd::AfterCount;
             r.occurrences = 6;
             Appointment(i, March4(16, 0, 8), March4(17, 0, 8), "", r);
         },
         {"SUMMARY:Second Tuesday\\, six times", "RRULE:FREQ=MONTHLY;COUNT=6;BYSETPOS=2;BYDAY=TU"},
         {{"Start time", "Mar 12, 2024 16:00:00.000000000 UTC"}},
         R"J({"appointment": {"recurrenceType": 3, "recurrence": {"frequency": "Monthly", "patternType": "MonthNth",
            "period": 1, "patternTypeSpecific": {"weekdays": [false, false, true, false, false, false, false], "nth": 2},
            "endType": "AfterNOccurrences", "occurrenceCount": 6}}})J"_json});
    // The rule names neither day nor month; the expected day 4 and month 3 are those of its start
    // date. A yearly series reads back with a period of 12 months, not 1.
    cases.push_back(
        {"Calendar",
         "Anniversary, five years",
         [](MailItem& i) {
             RecurrenceRule r = Rule(RecurrenceFrequency::Yearly, 1, {2024, 3, 4});
             r.end = RecurrenceEnd::AfterCount;
             r.occurrences = 5;
             Appointment(i, March4(12), March4(13), "", r);
         },
         {"SUMMARY:Anniversary\\, five years", "RRULE:FREQ=YEARLY;COUNT=5;BYMONTHDAY=4;BYMONTH=3"},
         {{"Start time", "Mar 04, 2024 12:00:00.000000000 UTC"}},
         R"J({"appointment": {"recurrenceType": 4, "recurrence": {"frequency": "Yearly", "patternType": "Month",
            "period": 12, "patternTypeSpecific": 4, "endType": "AfterNOccurrences", "occurrenceCount": 5}}})J"_json});

    // A task in progress: a quarter done, so it must read back as not complete, with both dates at
    // midnight.
    cases.push_back(
        {"Tasks",
         "Send figures",
         [](MailItem& i) {
             SetTaskDates(i.Model(), March4(0), March4(0, 0, 4));
             i.Model().props.Set(kPidLidPercentComplete, PropValue::Double(0.25));
             SetTaskStatus(i.Model(), 1);
             i.SetProp(kPidTagBody, "Before the board meeting.");
         },
         {},
         {{"Start date", "Mar 04, 2024 00:00:00.000000000 UTC"}, {"Due date", "Mar 08, 2024 00:00:00.000000000 UTC"}},
         R"J({"messageClass": "IPM.Task", "body": "Before the board meeting.", "task": {"status": 1, "percentComplete": 0.25,
            "complete": false, "start": "2024-03-04T00:00:00.000Z", "due": "2024-03-08T00:00:00.000Z"}})J"_json});
    cases.push_back(
        {"Tasks",
         "File the report",
         [](MailItem& i) {
             // No start date is given, and only the due date is expected of pffexport.
             SetTaskDates(i.Model(), std::nullopt, March4(0, 0, 1));
             SetTaskStatus(i.Model(), 2);
             // No percentage is set in this case, yet pst-extractor must show percentComplete 1
             // and complete true, so the status and completion setters have to supply them.
             SetTaskCompleted(i.Model(), March4(0, 0, 2));
         },
         {},
         {{"Due date", "Mar 05, 2024 00:00:00.000000000 UTC"}},
         R"J({"task": {"status": 2, "percentComplete": 1, "complete": true, "due": "2024-03-05T00:00:00.000Z",
            "completed": "2024-03-06T00:00:00.000Z"}})J"_json});

    // The names differ on purpose of the check: readpst's FN comes from the file-under text
    // "Möller, Jürgen", while the subject and display name read "Jürgen Möller". An item's entry
    // is found by that FN line, so it stays first in the list.
    cases.push_back(
        {"Contacts",
         "Jürgen Möller",
         [](MailItem& i) {
             i.SetProp(kPidTagGivenName, "Jürgen");
             i.SetProp(kPidTagSurname, "Möller");
             i.SetProp(kPidTagDisplayName, "Jürgen Möller");
             i.SetProp(kPidTagCompanyName, "Möller & Söhne");
             i.SetProp(kPidTagBusinessTelephoneNumber, "+49 30 1234567");
             i.SetProp(kPidTagMobileTelephoneNumber, "+49 170 7654321");
             i.SetProp(kPidTagBirthday, FileTime::FromUnixSeconds(-68428800));  // 1967-11-01
             i.Model().props.Set(kPidLidFileUnder, PropValue::String("Möller, Jürgen"));
             SetContactEmail(i.Model(), 1, "Jürgen Möller", "jm@example.org");
             SetContactEmail(i.Model(), 2, "J. Möller (work)", "juergen@moeller.example");
             // The third address has no display name and a type other than SMTP. Its semicolons
             // come back escaped from readpst but plain from pst-extractor.
             SetContactEmail(i.Model(), 3, "", "X400:c=DE;a= ;p=Moeller;s=Moeller", "X400");
         },
         {"FN:Möller\\, Jürgen", "N:Möller;Jürgen;;;", "EMAIL:jm@example.org", "EMAIL:juergen@moeller.example",
          "EMAIL:X400:c=DE\\;a= \\;p=Moeller\\;s=Moeller", "TEL;TYPE=work,voice:+49 30 1234567",
          "TEL;TYPE=cell,voice:+49 170 7654321", "BDAY:1967-11-01T00:00:00Z", "ORG:Möller & Söhne"},
         {{"Given name", "Jürgen"},
          {"Surname", "Möller"},
          {"Email address 1", "jm@example.org"},
          {"Email address 2", "juergen@moeller.example"}},
         R"J({"messageClass": "IPM.Contact", "contact": {"givenName": "Jürgen", "surname": "Möller",
            "companyName": "Möller & Söhne", "fileUnder": "Möller, Jürgen", "businessPhone": "+49 30 1234567",
            "mobilePhone": "+49 170 7654321", "birthday": "1967-11-01T00:00:00.000Z", "emails": [
            {"displayName": "Jürgen Möller (jm@example.org)", "addressType": "SMTP", "address": "jm@example.org",
             "originalDisplayName": "jm@example.org"},
            {"displayName": "J. Möller (work) (juergen@moeller.example)", "addressType": "SMTP",
             "address": "juergen@moeller.example"},
            {"addressType": "X400", "address": "X400:c=DE;a= ;p=Moeller;s=Moeller"}]}})J"_json});

    // The messageClass in the expected JSON is also input here: the test reads it to create the
    // item as a distribution list, since the Contacts folder would otherwise give it the class of
    // a contact.
    cases.push_back({"Contacts",
                     "Team Ωmega",
                     [](MailItem& i) {
                         i.Model().props.Set(kPidLidDistributionListName, PropValue::String("Team Ωmega"));
                         AddDistListMember(i.Model(), "Ann Ångström", "ann@example.org");
                         AddDistListMember(i.Model(), "Bob", "bob@example.org");
                         AddDistListMember(i.Model(), "李雷", "li@example.cn");
                     },
                     {},
                     {{"Name", "Team Ωmega"}},
                     R"J({"messageClass": "IPM.DistList", "distList": {"name": "Team Ωmega", "members": [
            {"name": "Ann Ångström", "addressType": "SMTP", "address": "ann@example.org"},
            {"name": "Bob", "addressType": "SMTP", "address": "bob@example.org"},
            {"name": "李雷", "addressType": "SMTP", "address": "li@example.cn"}]}})J"_json});

    // pffexport has no field lines to compare for a note, so for that reader the test only
    // requires that the item is listed.
    cases.push_back({"Notes",
                     "Parking: level 3",
                     [](MailItem& i) {
                         // The body must come back exactly, line break included. In the raw JSON
                         // literal the \r\n is decoded by the JSON parser, which yields the same
                         // two characters as the escape here.
                         i.SetProp(kPidTagBody, "Parking: level 3\r\nbay 12 – near the lifts");
                         i.Model().props.Set(kPidLidNoteColor, PropValue::Long(1));
                         i.Model().props.Set(kPidLidNoteWidth, PropValue::Long(240));
                         i.Model().props.Set(kPidLidNoteHeight, PropValue::Long(180));
                     },
                     {},
                     {},
                     R"J({"messageClass": "IPM.StickyNote", "body": "Parking: level 3\r\nbay 12 – near the lifts",
            "note": {"color": 1, "width": 240, "height": 180}})J"_json});
    return cases;
}

// Folder name to the folder's container class and the message class of an item created in it.
// Being a sorted map, it also fixes the order in which the folders are created: Calendar,
// Contacts, Notes, Tasks.
const std::map<std::string, std::pair<std::string, std::string>> kFolders = {
    {"Calendar", {"IPF.Appointment", "IPM.Appointment"}},
    {"Tasks", {"IPF.Task", "IPM.Task"}},
    {"Contacts", {"IPF.Contact", "IPM.Contact"}},
    {"Notes", {"IPF.StickyNote", "IPM.StickyNote"}},
};

// Every key of `expected` has its value in `actual` (objects compared key by key, arrays element by element).
void ExpectSubset(const json& expected, const json& actual, const std::string& where)
{
    // Keys that only the actual object has are ignored, so a case lists just what it cares about.
    // A failed ASSERT leaves only the current call: the caller goes on with its next key, and one
    // run can report several differences.
    if (expected.is_object()) {
        ASSERT_TRUE(actual.is_object()) << where << ": " << actual.dump();
        for (const auto& [key, value] : expected.items()) {
            // Has to come before the lookup below: actual is const, and operator[] on a const json
            // with a missing key is undefined.
            ASSERT_TRUE(actual.contains(key)) << where << "." << key << " missing in " << actual.dump();
            ExpectSubset(value, actual[key], where + "." + key);
        }
    } else if (expected.is_array()) {
        ASSERT_TRUE(actual.is_array()) << where << ": " << actual.dump();
        // Arrays are not subsets: the length must match, so an extra e-mail address or list member
        // fails. The elements are then compared as subsets again.
        ASSERT_EQ(actual.size(), expected.size()) << where << ": " << actual.dump();
        for (size_t i = 0; i < expected.size(); ++i)
            ExpectSubset(expected[i], actual[i], where + "[" + std::to_string(i) + "]");
    } else if (expected.is_number() && actual.is_number()) {
        // Compares as doubles with a small tolerance, so an integer 1 in the expectation matches
        // 1.0 in the dump.
        EXPECT_DOUBLE_EQ(expected.get<double>(), actual.get<double>()) << where;
    } else {
        // Strings, booleans and null must be equal; a number against a string also ends here and
        // fails.
        EXPECT_EQ(expected, actual) << where;
    }
}

// The text of pffexport's item folder whose Subject line is `subject` (all its .txt files joined).
std::string PffItemText(const fs::path& folder, const std::string& subject)
{
    // Iterating a directory that does not exist would throw; an empty result lets the caller
    // report the item as not listed instead.
    if (!fs::is_directory(folder)) return {};
    for (const auto& item : fs::directory_iterator(folder)) {
        if (!item.is_directory()) continue;
        std::string all;
        for (const auto& f : fs::directory_iterator(item.path()))
            if (f.is_regular_file() && f.path().extension() == ".txt") all += Slurp(f.path()) + "\n";
        // The subject has to be compared after joining, because it and the other fields may lie in
        // different text files of the item. The first folder that matches wins.
        if (all.find("\nSubject:\t") != std::string::npos && Field(all, "Subject") == subject) return all;
    }
    return {};
}

// readpst's entry (BEGIN:... to END:...) that has the line `first`.
std::string ReadpstEntry(const std::string& text, const std::string& first)
{
    // Newlines on both sides make this a whole-line match: "SUMMARY:Holiday" does not hit a longer
    // summary that starts the same way.
    const size_t at = text.find("\n" + first + "\n");
    if (at == std::string::npos) return {};
    // Searches backwards from the matched line for the nearest start. The prefix BEGIN:V fits both
    // VEVENT and VCARD, so one function serves the calendar and the contacts file.
    const size_t begin = text.rfind("BEGIN:V", at);
    const size_t end = text.find("\nEND:V", at);
    // Without a later END:V the entry runs to the end of the text.
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Writes all cases into one store, closes it, runs our own check and the three readers once, then
// compares case by case. An ASSERT in this body ends the whole test, so the later cases go
// unchecked; an EXPECT, or an ASSERT inside ExpectSubset, lets it continue.
TEST(PstItemTypes, EveryKindReadsBackInReadpstPffexportAndPstExtractor)
{
    TempDir dir;
    const fs::path pst = dir / "items.pst";
    const std::vector<ItemCase> cases = Cases();
    {
        // The connection, the store and the folder handles live only in this block, so they are
        // gone before the readers open the file by its path.
        StoreConnection connection;
        auto store = connection.OpenPstStore(pst, "Item types");
        std::map<std::string, std::shared_ptr<MailFolder>> folders;
        for (const auto& [name, classes] : kFolders)
            folders[name] = store->RootFolder()->AddSubfolder(name, classes.first);
        for (const ItemCase& c : cases) {
            SCOPED_TRACE(c.subject);
            // value() returns the empty string for cases whose expected JSON names no
            // messageClass; those get the class of their folder.
            const bool list = c.extractor.value("messageClass", "") == "IPM.DistList";
            auto item = folders[c.folder]->AddItem(list ? "IPM.DistList" : kFolders.at(c.folder).second);
            item->SetProp(kPidTagSubject, c.subject);
            c.fill(*item);
            item->Save();
        }
        connection.Logoff();
    }
    ExpectCheckClean(pst);

    const json dump = readers::PstExtractorDump(pst);
    // dump is const, so the key must be known to exist before dump["root"] is used below.
    ASSERT_TRUE(dump.contains("root"));
    // The folders added below RootFolder() appear under this name in pffexport's directory tree
    // and, further down, in pst-extractor's dump.
    const fs::path exported = PffExport(pst, dir.Path()) / "Top of Outlook data file";
    std::string out;
    fs::create_directories(dir / "readpst");
    ASSERT_EQ(
        RunCommand("readpst " + kReadPstSerial + " -o " + Quote(dir / "readpst") + " " + Quote(pst), out, dir.Path()),
        0)
        << out;
    // readpst puts all items of a folder into one file, which is why ReadpstEntry has to cut out a
    // single item's entry before its lines are checked.
    const std::string calendar = Slurp(dir / "readpst" / "Calendar.calendar");
    const std::string contacts = Slurp(dir / "readpst" / "Contacts.contacts");

    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.subject);
        const json* folder = readers::FolderAt(dump["root"], std::string("Top of Outlook data file/") + c.folder);
        ASSERT_TRUE(folder);
        const json* item = nullptr;
        // The loop variable must stay a reference: item points into dump after the loop, and the
        // address of a copy would dangle.
        for (const auto& i : (*folder)["items"])
            if (i["subject"] == c.subject) item = &i;
        ASSERT_TRUE(item) << "pst-extractor does not list it";
        ExpectSubset(c.extractor, *item, "pst-extractor");

        const std::string text = PffItemText(exported / c.folder, c.subject);
        EXPECT_FALSE(text.empty()) << "pffexport does not list it";
        for (const auto& [field, value] : c.pff) EXPECT_EQ(Field(text, field), value) << "pffexport " << field;

        if (!c.readpst.empty()) {
            // folder is a const char*, so one side is made a std::string to compare the text and
            // not the pointers.
            const std::string entry =
                ReadpstEntry(c.folder == std::string("Calendar") ? calendar : contacts, c.readpst[0]);
            ASSERT_FALSE(entry.empty()) << "readpst has no entry with " << c.readpst[0] << "\n" << calendar << contacts;
            // The lines may appear in any order, but each must be complete up to its newline and
            // inside this item's entry, so another item's line cannot satisfy it.
            for (const std::string& line : c.readpst)
                EXPECT_NE(entry.find(line + "\n"), std::string::npos) << line << " in\n" << entry;
        }
    }
}

}  // namespace
}  // namespace korvale
