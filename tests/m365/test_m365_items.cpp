// Every item kind of the bundled sample mailbox, parsed from its archive documents, uploaded
// to the fake Graph server and checked field by field against the specs it was made from.
#include <gtest/gtest.h>

#include <map>

#include "fixtures/SampleMailbox.h"
#include "items/ItemParser.h"
#include "m365/Encoding.h"
#include "m365/M365Component.h"
#include "tests/items/ItemTestSupport.h"
#include "tests/m365/FakeGraph.h"

namespace korvale {
namespace {

using namespace korvale::fixtures;
using testing::FakeGraph;
using testing::ParseOne;
using testing::TempFolder;
using json = nlohmann::json;

// Joins the parsed attachment entries to the bytes of their specs by position, so the parser must
// keep the order in which the builder wrote them. The loop ends at the shorter list: three specs
// against two parsed entries give two results, and the missing one shows only when a caller checks
// the stored attachments.
std::vector<ItemAttachmentData> AttachmentData(const OlmItemRecord& record, const std::vector<AttachmentSpec>& specs)
{
    std::vector<ItemAttachmentData> out;
    for (std::size_t i = 0; i < record.attachments.size() && i < specs.size(); ++i) {
        ItemAttachmentData a;
        a.info = record.attachments[i];
        a.bytes.assign(specs[i].bytes.begin(), specs[i].bytes.end());
        out.push_back(std::move(a));
    }
    return out;
}

// Turns the extended property list into a map from id to value. An item without the list gives an
// empty map, and if an id occurs twice the later value wins.
std::map<std::string, std::string> Props(const json& item)
{
    std::map<std::string, std::string> out;
    for (const json& p : item.value("singleValueExtendedProperties", json::array())) out[p["id"]] = p["value"];
    return out;
}

// Accepts both shapes in which the stored items hold addresses: mail recipients nest them under
// emailAddress, while a contact's entries carry address directly. The order is kept, so comparing
// the result with a spec also checks the order, and a null list gives an empty vector.
std::vector<std::string> Addresses(const json& list)
{
    std::vector<std::string> out;
    for (const json& e : list) out.push_back(e.contains("emailAddress") ? e["emailAddress"]["address"] : e["address"]);
    return out;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own server, journal
// folder and signed-in component, and may count everything in the mailbox as its own.
class M365ItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp keeps the test body from running, so a failed sign-in is
        // reported once here and not as a failure of each upload.
        ASSERT_EQ(component.Connect(testing::kUser, testing::kTenant, testing::kClientId, SecretText(server.Secret())),
                  kM365ConnectedText);
    }

    // Uploads into the folder path and returns the stored resource of that kind.
    json Upload(const OlmItemRecord& record, std::vector<ItemAttachmentData> attachments, const std::string& path,
                const std::string& cls, M365Item* built = nullptr)
    {
        // The key's account argument is "alice" for all uploads; the sample entry's real account
        // enters only through the path. Moving the attachments in the same call does no harm
        // because the key is taken from the record, which is not moved.
        M365Item item = BuildM365Item(record, std::move(attachments), ItemSourceKey("alice", path, record));
        // The copy has to be taken here, since the next call moves the item away. Callers use it
        // to read storedAs, which the stored resource does not show.
        if (built) *built = item;
        UploadResult result;
        // Only an EXPECT, so a failed upload still runs on to the lookup. Callers therefore assert
        // is_object() before they read any field.
        EXPECT_TRUE(component.UploadItem(std::move(item), path, cls, &result)) << result.reason;
        json box = server.Mailbox();
        // The kind decides which table of the fake mailbox is searched. Groups share the contacts
        // table, and whatever is not named here, notes included, is looked for among the messages.
        const char* table = record.kind == OlmItemKind::kEvent                                           ? "events"
                            : record.kind == OlmItemKind::kTask                                          ? "tasks"
                            : record.kind == OlmItemKind::kContact || record.kind == OlmItemKind::kGroup ? "contacts"
                                                                                                         : "messages";
        // Indexing a non-const json with an unknown name inserts null, and contains() on null is
        // false, so a missing table ends in the same null result as a missing id.
        return box[table].contains(result.id) ? box[table][result.id] : json();
    }

    // The order of these three matters. The component is built from the server's settings and the
    // journal's path, so both must exist before it, and as members are destroyed in reverse order,
    // both also outlive it.
    TempFolder journal;
    FakeGraph server;
    M365Component component{server.Settings(journal.Path())};
};

// Each contact makes the whole trip from spec to XML, record, upload and stored resource. Optional
// fields are compared only when the spec sets them, because an unset one need not exist in the
// stored contact.
TEST_F(M365ItemsTest, ContactsKeepEveryFieldAndTheirPhoto)
{
    for (const auto& placed : SampleMailbox().contacts) {
        const ContactSpec& c = placed.spec;
        SCOPED_TRACE(c.displayName);
        json stored =
            Upload(ParseOne(OlmBuilder::ContactXml(c)), {}, "Mailbox\\" + placed.account + "\\Contacts", "IPF.Contact");
        ASSERT_TRUE(stored.is_object());
        EXPECT_EQ(stored["parentFolderId"], "contacts") << "the Contacts folder is the mailbox's own";
        EXPECT_EQ(stored["displayName"], c.displayName);
        EXPECT_EQ(stored["givenName"], c.firstName);
        EXPECT_EQ(stored["surname"], c.lastName);
        // Family name first: "Ann" and "Lee" are expected as "Lee, Ann". The comma is part of the
        // expectation in every case, so it suits contacts that have both names.
        EXPECT_EQ(stored["fileAs"], c.lastName + ", " + c.firstName);
        std::vector<std::string> emails;
        for (const ContactEmail& e : c.emails) emails.push_back(e.address);
        EXPECT_EQ(Addresses(stored["emailAddresses"]), emails);
        const std::map<std::string, std::string> props = Props(stored);
        // Reads an absent field as an empty string, so a value the spec leaves empty matches
        // whether the upload omitted it or sent it empty. A field present with null would throw
        // instead.
        auto text = [&](const char* field) { return stored.value(field, std::string()); };
        EXPECT_EQ(text("companyName"), c.businessCompany);
        EXPECT_EQ(text("jobTitle"), c.businessTitle);
        EXPECT_EQ(text("department"), c.businessDepartment);
        EXPECT_EQ(text("nickName"), c.nickName);
        EXPECT_EQ(text("title"), c.title);
        EXPECT_EQ(text("mobilePhone"), c.cellPhone);
        EXPECT_EQ(text("personalNotes"), c.notes);
        if (!c.businessPhone.empty()) {
            EXPECT_EQ(stored["businessPhones"][0], c.businessPhone);
        }
        if (!c.homePhone.empty()) {
            EXPECT_EQ(stored["homePhones"][0], c.homePhone);
        }
        // The city decides whether the business address is checked at all; once it is set, street,
        // postal code and country must match too, even where the spec leaves them empty.
        if (!c.businessCity.empty()) {
            EXPECT_EQ(stored["businessAddress"]["street"], c.businessStreetAddress);
            EXPECT_EQ(stored["businessAddress"]["city"], c.businessCity);
            EXPECT_EQ(stored["businessAddress"]["postalCode"], c.businessZip);
            EXPECT_EQ(stored["businessAddress"]["countryOrRegion"], c.businessCountry);
        }
        if (!c.homeCountry.empty()) {
            EXPECT_EQ(stored["homeAddress"]["countryOrRegion"], c.homeCountry);
        }
        if (!c.children.empty()) {
            EXPECT_EQ(stored["children"], json(c.children));
        }
        if (!c.imAddresses.empty()) {
            EXPECT_EQ(stored["imAddresses"], json(c.imAddresses));
        }
        if (!c.birthday.empty()) {
            // Only the date part survives, set to midday UTC: "1980-06-14T00:00:00" becomes
            // "1980-06-14T12:00:00Z". At noon the calendar day stays the same for any offset of
            // less than twelve hours either way.
            EXPECT_EQ(stored["birthday"], c.birthday.substr(0, 10) + "T12:00:00Z");
        }
        if (!c.anniversary.empty()) {
            // The anniversary is looked up among the extended properties. at() throws when the id
            // is absent, so a lost property fails the test and is not taken for an empty value.
            EXPECT_EQ(props.at("SystemTime 0x3A41"), c.anniversary.substr(0, 10) + "T12:00:00Z");
        }
        if (!c.mainPhone.empty()) {
            EXPECT_EQ(props.at("String 0x3A1A"), c.mainPhone);
        }
        // A contact without categories must still store an empty array; a missing field would read
        // as null and not compare equal to it.
        EXPECT_EQ(stored["categories"], json(c.categories.empty() ? json::array() : json(c.categories)));
        EXPECT_EQ(props.at(kSourceKeyPropertyId).size(), 64u);
        if (c.photo.empty()) {
            EXPECT_FALSE(stored.contains("photo"));
        } else {
            ASSERT_TRUE(stored.contains("photo"));
            EXPECT_EQ(stored["photo"]["sha256"], Sha256Hex(c.photo));
            EXPECT_EQ(stored["photo"]["contentType"], "image/png");
        }
    }
}

// A group is sent under the same path and class as a contact, so its members can be found only in
// the notes text, which is what gets searched here.
TEST_F(M365ItemsTest, AContactGroupBecomesAContactListingItsMembers)
{
    for (const auto& placed : SampleMailbox().groups) {
        const GroupSpec& g = placed.spec;
        M365Item built;
        json stored = Upload(ParseOne(OlmBuilder::GroupXml(g)), {}, "Mailbox\\" + placed.account + "\\Contacts",
                             "IPF.Contact", &built);
        ASSERT_TRUE(stored.is_object());
        EXPECT_EQ(built.storedAs, "as a contact whose notes list the group's members");
        EXPECT_EQ(stored["displayName"], g.displayName);
        const std::string notes = stored["personalNotes"];
        for (const Address& m : g.members) {
            EXPECT_NE(notes.find(m.address), std::string::npos) << m.address;
            if (!m.name.empty()) {
                // A named member appears as name and bracketed address, while one without a name
                // needs only the address, which the check above covers.
                EXPECT_NE(notes.find(m.name + " <" + m.address + ">"), std::string::npos);
            }
        }
        EXPECT_NE(notes.find(g.notes), std::string::npos);
        EXPECT_FALSE(stored.contains("emailAddresses")) << "a group is not one of its members";
    }
}

TEST_F(M365ItemsTest, EventsKeepTimesSeriesRemindersAndNeverInviteAnyone)
{
    // Collects the stored events by subject for the checks of single events after the loop. Two
    // sample events with one subject would overwrite each other here, so those looked up by name
    // need unique subjects.
    std::map<std::string, json> bySubject;
    for (const auto& placed : SampleMailbox().events) {
        const EventSpec& e = placed.spec;
        // The builder takes one archive path per attachment. These are placeholders: the bytes
        // come from the specs through AttachmentData, not from the paths.
        std::vector<std::string> urls;
        for (std::size_t i = 0; i < e.attachments.size(); ++i)
            urls.push_back("Accounts/x/att" + std::to_string(i) + "@a.b");
        const OlmItemRecord record = ParseOne(OlmBuilder::EventXml(e, urls));
        json stored = Upload(record, AttachmentData(record, e.attachments), "Mailbox\\" + placed.account + "\\Calendar",
                             "IPF.Appointment");
        ASSERT_TRUE(stored.is_object()) << e.summary;
        bySubject[e.summary] = stored;
        EXPECT_FALSE(stored.contains("attendees")) << "attendees would receive invitations";
        EXPECT_EQ(stored["responseRequested"], false);
        EXPECT_EQ(stored["isAllDay"], e.allDay);
        EXPECT_EQ(stored.value("location", json::object()).value("displayName", std::string()), e.location);
        EXPECT_EQ(stored["sensitivity"], e.isPrivate ? "private" : "normal");
        EXPECT_EQ(stored["isReminderOn"], e.reminderDeltaSeconds.has_value());
        if (e.reminderDeltaSeconds) {
            // The archive counts in seconds and the service in minutes, so 900 seconds are
            // expected as 15.
            EXPECT_EQ(stored["reminderMinutesBeforeStart"], *e.reminderDeltaSeconds / 60);
        }
        const std::string body = stored["body"]["content"];
        // rfind with start position 0 can match only at the very beginning, so this is a prefix
        // test: the description comes first, and the attendees and organizer are looked for
        // anywhere in the body.
        EXPECT_EQ(body.rfind(e.description, 0), 0u);
        for (const AttendeeSpec& a : e.attendees) EXPECT_NE(body.find(a.address), std::string::npos) << a.address;
        if (!e.organizer.empty()) {
            EXPECT_NE(body.find("Organizer: " + e.organizer), std::string::npos);
        }
        // Timed events keep the archive's clock time as UTC with seven fractional digits added.
        // All-day events are left out here and checked on one example after the loop.
        if (!e.allDay) {
            EXPECT_EQ(stored["start"]["dateTime"], e.startTime + ".0000000");
            EXPECT_EQ(stored["start"]["timeZone"], "UTC");
            EXPECT_EQ(stored["end"]["dateTime"], e.endTime + ".0000000");
        }
    }
    // An all-day event stays on its own days (the tests run in UTC, so the local days are these).
    json& geneva = bySubject.at("Conférence à Genève");
    EXPECT_EQ(geneva["start"]["dateTime"], "2024-05-20T00:00:00.0000000");
    // The end is exclusive: midnight on 22 May closes an event that covers 20 and 21 May.
    EXPECT_EQ(geneva["end"]["dateTime"], "2024-05-22T00:00:00.0000000");
    ASSERT_EQ(geneva["attachments"].size(), 1u);
    EXPECT_EQ(geneva["attachments"][0]["name"], "programme.txt");
    EXPECT_EQ(geneva["attachments"][0]["sha256"], Sha256Hex("Jour 1: ouverture\nJour 2: ateliers\n"));

    json& weekly = bySubject.at("Weekly sync")["recurrence"];
    EXPECT_EQ(weekly["pattern"]["type"], "weekly");
    EXPECT_EQ(weekly["pattern"]["daysOfWeek"], json::array({"monday"}));
    // 4 March 2024 is a Monday, so the series starts on a day its own pattern names. Its 17
    // occurrences run to 24 June, 16 weeks later.
    EXPECT_EQ(weekly["range"]["startDate"], "2024-03-04");
    EXPECT_EQ(weekly["range"]["type"], "numbered");
    EXPECT_EQ(weekly["range"]["numberOfOccurrences"], 17);
    EXPECT_EQ(bySubject.at("Weekly sync")["showAs"], "tentative");
    json& monthly = bySubject.at("Monthly report")["recurrence"];
    EXPECT_EQ(monthly["pattern"]["type"], "absoluteMonthly");
    EXPECT_EQ(monthly["pattern"]["dayOfMonth"], 31);
    EXPECT_EQ(monthly["range"]["numberOfOccurrences"], 12);
    json& yearly = bySubject.at("Carol's birthday")["recurrence"];
    EXPECT_EQ(yearly["pattern"]["type"], "absoluteYearly");
    EXPECT_EQ(yearly["pattern"]["month"], 6);
    EXPECT_EQ(yearly["pattern"]["dayOfMonth"], 14);
    EXPECT_EQ(yearly["range"]["type"], "noEnd");
    EXPECT_EQ(bySubject.at("Carol's birthday")["showAs"], "busy");
    EXPECT_FALSE(bySubject.at("東京出張").contains("recurrence"));
    // The other accounts' calendars land in the same default calendar; each event once.
    EXPECT_EQ(server.Mailbox()["events"].size(), SampleMailbox().events.size());
}

TEST_F(M365ItemsTest, TasksBecomeToDoTasksWithTheirDatesAndKey)
{
    for (const auto& placed : SampleMailbox().tasks) {
        const TaskSpec& t = placed.spec;
        SCOPED_TRACE(t.name);
        json stored =
            Upload(ParseOne(OlmBuilder::TaskXml(t)), {}, "Mailbox\\" + placed.account + "\\Tasks", "IPF.Task");
        ASSERT_TRUE(stored.is_object());
        EXPECT_EQ(stored["title"], t.name);
        if (!t.dueDate.empty()) {
            EXPECT_EQ(stored["dueDateTime"]["dateTime"], t.dueDate + ".0000000");
        }
        if (!t.startDate.empty()) {
            EXPECT_EQ(stored["startDateTime"]["dateTime"], t.startDate + ".0000000");
        }
        // A completion date is the only thing that marks a task as completed; without one it is
        // expected as not started, whatever its other dates say.
        EXPECT_EQ(stored["status"], t.completedDate.empty() ? "notStarted" : "completed");
        if (!t.reminderTime.empty()) {
            EXPECT_EQ(stored["isReminderOn"], true);
            EXPECT_EQ(stored["reminderDateTime"]["dateTime"], t.reminderTime + ".0000000");
        }
        // The plain text of the note takes precedence, and the other form is expected only when no
        // plain text exists.
        const std::string expectedNotes = !t.notePlain.empty() ? t.notePlain : t.note;
        EXPECT_EQ(stored.value("body", json::object()).value("content", std::string()), expectedNotes);
        // For a task without recurrence the lookup yields null, which is not an object, so this
        // one line checks both presence and absence.
        EXPECT_EQ(stored["recurrence"].is_object(), t.recurrence.has_value());
        // Tasks carry their source key in an extension, where contacts carry it in an extended
        // property; exactly one must be there.
        ASSERT_EQ(stored["extensions"].size(), 1u);
        EXPECT_EQ(stored["extensions"][0]["extensionName"], kSourceKeyExtensionName);
        EXPECT_EQ(stored["extensions"][0]["sourceKey"].get<std::string>().size(), 64u);
    }
}

TEST_F(M365ItemsTest, NotesBecomeReceivedMailsOfTheirFolder)
{
    for (const auto& placed : SampleMailbox().notes) {
        const NoteSpec& n = placed.spec;
        M365Item built;
        const std::string path = "Mailbox\\" + placed.account + "\\Notes";
        json stored = Upload(ParseOne(OlmBuilder::NoteXml(n)), {}, path, "IPF.StickyNote", &built);
        ASSERT_TRUE(stored.is_object()) << n.title;
        EXPECT_EQ(built.storedAs, "as a mail");
        EXPECT_EQ(stored["subject"], n.title);
        EXPECT_EQ(stored["body"]["content"], n.text);
        EXPECT_EQ(stored["body"]["contentType"], "text") << "a note's text is not markup, even with <...> in it";
        EXPECT_FALSE(stored["isDraft"].get<bool>());
        // The archive's creation time has no zone mark and is taken as UTC, so only "Z" is
        // appended. It goes into the same property that holds a mail's sent time.
        EXPECT_EQ(Props(stored).at("SystemTime 0x0039"), n.creationDate + "Z");
        EXPECT_EQ(stored["categories"], n.categories.empty() ? json::array() : json(n.categories));
    }
}

TEST_F(M365ItemsTest, SampleMailsArriveWithTheirAttachmentsAndNoneIsADraft)
{
    int withAttachments = 0;
    for (const auto& placed : SampleMailbox().mails) {
        const MailSpec& m = placed.spec;
        std::vector<std::string> urls;
        for (std::size_t i = 0; i < m.attachments.size(); ++i)
            urls.push_back("Accounts/x/att" + std::to_string(i) + "@a.b");
        const OlmItemRecord record = ParseOne(OlmBuilder::MailXml(m, urls));
        json stored = Upload(record, AttachmentData(record, m.attachments),
                             "Mailbox\\" + placed.account + "\\" + placed.folder, "IPF.Note");
        ASSERT_TRUE(stored.is_object());
        EXPECT_FALSE(stored["isDraft"].get<bool>());
        EXPECT_EQ(stored["subject"], m.subject.value_or(""));
        if (m.from) {
            EXPECT_EQ(stored["from"]["emailAddress"]["address"], m.from->address);
        }
        std::vector<std::string> to;
        for (const Address& a : m.to) to.push_back(a.address);
        EXPECT_EQ(Addresses(stored["toRecipients"]), to);
        if (m.sentTime) {
            EXPECT_EQ(Props(stored).at("SystemTime 0x0039"), *m.sentTime + "Z");
        }
        // Fatal, because the loop below indexes the stored list by the spec's positions. A mail
        // without attachments passes even if the field is absent, since null has size 0.
        ASSERT_EQ(stored["attachments"].size(), m.attachments.size());
        for (std::size_t i = 0; i < m.attachments.size(); ++i)
            EXPECT_EQ(stored["attachments"][i]["sha256"], Sha256Hex(m.attachments[i].bytes))
                << m.attachments[i].fileName;
        withAttachments += !m.attachments.empty();
    }
    // Guards the loop above against passing without having compared a single attachment, should
    // the sample ever lose them all.
    EXPECT_GT(withAttachments, 0);
}

// Needs no server or sign-in, because keys are computed from the records alone.
TEST(M365SourceKeys, StableAcrossRunsAndDistinctForDistinctItems)
{
    std::set<std::string> keys;
    std::size_t items = 0;
    // Both runs parse the mails afresh and put their keys in one set, while items counts only the
    // first run. With three mails, six inserts must leave three keys: an unstable key would add to
    // the set and a shared one would shrink it.
    for (int run = 0; run < 2; ++run)
        for (const auto& placed : SampleMailbox().mails) {
            std::vector<std::string> urls(placed.spec.attachments.size(), "Accounts/x/a@b");
            const OlmItemRecord record = ParseOne(OlmBuilder::MailXml(placed.spec, urls));
            keys.insert(ItemSourceKey(placed.account, placed.folder, record));
            items += run == 0;
        }
    EXPECT_EQ(keys.size(), items) << "the same items give the same keys, different items different ones";
    // Copies of one item are told apart by their number. The first copy keeps the plain key, so an
    // item that occurs once has the same key as if copies were never counted.
    EXPECT_NE(DuplicateKey("k", 2), DuplicateKey("k", 3));
    EXPECT_EQ(DuplicateKey("k", 1), "k");
}

}  // namespace
}  // namespace korvale
