// Contacts (<contact>) and contact groups (<group>): save records and the contact-view cards.
#include <array>
#include <unordered_map>

#include "items/ItemXml.h"

namespace korvale::items_detail {

namespace {

// Turns contact and group elements into save records and into the text of the contact view. For
// contacts, FindContactElement looks up each child's name in kContactElements, and the row found
// says how the value is read, which ContactFields member takes it and which label the preview
// shows. Saving handles children in document order, while the preview gathers them first and then
// follows the table's order. Groups have few elements, so their names are compared directly. The
// loops over children end early once the stop flag is set, and the result then holds what was read
// so far.
enum class Field {
    // The element's text goes unchanged into the row's member; the other values have a case of
    // their own in both contact switches.
    kText,
    kBirthday,
    kAnniversary,
    kModDate,
    kCategories,
    kChildren,
    kImAddress,
    kDisplayName,
    kEmails,
    kNotes,
    kPicture
};

// One table row. Element names must be unique, because the lookup map keeps the first row of a
// repeated name and the second would never be found.
struct ContactElement {
    std::string_view element;
    Field field;
    // Must be set in each kText row, since ParseContactForSave dereferences it without a check.
    std::string ContactFields::*member;  // kText only
    std::string_view label;              // preview label; empty: not shown
    // Whether the line may also take one of the short card's slots; see AddLine.
    bool card;
};

// Every element a contact may have, in the order the contact view lists them.
constexpr std::array<ContactElement, 52> kContactElements{{
    {"OPFContactAddPicture", Field::kPicture, nullptr, "", false},
    {"OPFContactCopyAnniversary", Field::kAnniversary, nullptr, "Anniversary :", false},
    {"OPFContactCopyAssistantPhone", Field::kText, &ContactFields::assistantPhone, "Assistant Phone:", false},
    {"OPFContactCopyBirthday", Field::kBirthday, nullptr, "Birthday :", false},
    {"OPFContactCopyBloodType", Field::kText, &ContactFields::bloodType, "Blood Type :", false},
    {"OPFContactCopyBusinessCity", Field::kText, &ContactFields::businessCity, "Office City :", false},
    {"OPFContactCopyBusinessCompany", Field::kText, &ContactFields::businessCompany, "Company Name :", false},
    {"OPFContactCopyBusinessCountry", Field::kText, &ContactFields::businessCountry, "Office Country :", false},
    {"OPFContactCopyBusinessDepartment", Field::kText, &ContactFields::businessDepartment, "Department :", false},
    {"OPFContactCopyBusinessFax", Field::kText, &ContactFields::businessFax, "Office Fax :", false},
    {"OPFContactCopyBusinessHomePage", Field::kText, &ContactFields::businessHomePage, "Home Page :", false},
    {"OPFContactCopyBusinessPhone", Field::kText, &ContactFields::businessPhone, "Office Phone :", false},
    {"OPFContactCopyBusinessPhone2", Field::kText, &ContactFields::businessPhone2, "Business Phone2 :", false},
    {"OPFContactCopyBusinessState", Field::kText, &ContactFields::businessState, "Office State :", false},
    {"OPFContactCopyBusinessStreetAddress", Field::kText, &ContactFields::businessStreetAddress,
     "Office Address :", false},
    {"OPFContactCopyBusinessTitle", Field::kText, &ContactFields::businessTitle, "Job Title :", false},
    {"OPFContactCopyBusinessZip", Field::kText, &ContactFields::businessZip, "Office Zip :", false},
    {"OPFContactCopyCategoryList", Field::kCategories, nullptr, "", false},
    {"OPFContactCopyCellPhone", Field::kText, &ContactFields::cellPhone, "Cell Phone :", false},
    {"OPFContactCopyChildren", Field::kChildren, nullptr, "Children :", false},
    {"OPFContactCopyDefaultIMAddress", Field::kImAddress, nullptr, "IM Address :", false},
    {"OPFContactCopyDisplayName", Field::kDisplayName, nullptr, "Fullname :", true},
    {"OPFContactCopyEmailAddressList", Field::kEmails, nullptr, "Email Address :", false},
    {"OPFContactCopyFirstName", Field::kText, &ContactFields::firstName, "First Name :", true},
    {"OPFContactCopyHomeCity", Field::kText, &ContactFields::homeCity, "Home City :", true},
    {"OPFContactCopyHomeCountry", Field::kText, &ContactFields::homeCountry, "Home Country :", true},
    {"OPFContactCopyHomeFax", Field::kText, &ContactFields::homeFax, "Home Fax :", true},
    {"OPFContactCopyHomePhone", Field::kText, &ContactFields::homePhone, "Home Phone :", true},
    {"OPFContactCopyHomePhone2", Field::kText, &ContactFields::homePhone2, "Home Phone2 :", true},
    {"OPFContactCopyHomeState", Field::kText, &ContactFields::homeState, "Home State :", true},
    {"OPFContactCopyHomeStreetAddress", Field::kText, &ContactFields::homeStreetAddress, "Street Address :", true},
    {"OPFContactCopyHomeWebPage", Field::kText, &ContactFields::homeWebPage, "Home Web Page :", true},
    {"OPFContactCopyHomeZip", Field::kText, &ContactFields::homeZip, "Home Zip :", true},
    {"OPFContactCopyInterests", Field::kText, &ContactFields::interests, "Interests :", true},
    {"OPFContactCopyLastName", Field::kText, &ContactFields::lastName, "Last Name :", true},
    {"OPFContactCopyMiddleName", Field::kText, &ContactFields::middleName, "Middle Name :", true},
    {"OPFContactCopyModDate", Field::kModDate, nullptr, "Modification Date :", true},
    {"OPFContactCopyNickName", Field::kText, &ContactFields::nickName, "Nick Name :", true},
    {"OPFContactCopyNotes", Field::kNotes, nullptr, "", false},
    {"OPFContactCopyOtherCity", Field::kText, &ContactFields::otherCity, "Other City :", true},
    {"OPFContactCopyOtherCountry", Field::kText, &ContactFields::otherCountry, "Other Country :", true},
    {"OPFContactCopyOtherFax", Field::kText, &ContactFields::otherFax, "Other Fax :", true},
    {"OPFContactCopyOtherPhone", Field::kText, &ContactFields::otherPhone, "Other Phone :", true},
    {"OPFContactCopyOtherState", Field::kText, &ContactFields::otherState, "Other State :", true},
    {"OPFContactCopyOtherStreetAddress", Field::kText, &ContactFields::otherStreetAddress,
     "Other Street Address :", true},
    {"OPFContactCopyOtherZip", Field::kText, &ContactFields::otherZip, "Other Zip :", true},
    {"OPFContactCopyPager", Field::kText, &ContactFields::pager, "Pager :", true},
    {"OPFContactCopyRadioPhone", Field::kText, &ContactFields::radioPhone, "Radio :", true},
    {"OPFContactCopySetNameSuffix", Field::kText, &ContactFields::nameSuffix, "Suffix :", true},
    {"OPFContactCopySpousesName", Field::kText, &ContactFields::spousesName, "Spouse Name :", true},
    {"OPFContactCopyTitle", Field::kText, &ContactFields::title, "Title :", true},
    {"OPFContactMainPhone", Field::kText, &ContactFields::mainPhone, "Primary Phone :", true},
}};

// Exact, case-sensitive lookup that returns null for an unknown name. The pointer leads into
// kContactElements itself, so a caller can subtract the table's start to get the row index.
const ContactElement* FindContactElement(std::string_view name)
{
    // Built once, on the first call. The keys are views of the table's string literals and so stay
    // valid for the whole run.
    static const std::unordered_map<std::string_view, const ContactElement*> kByName = [] {
        std::unordered_map<std::string_view, const ContactElement*> m;
        for (const ContactElement& e : kContactElements) m.emplace(e.element, &e);
        return m;
    }();
    auto it = kByName.find(name);
    return it == kByName.end() ? nullptr : it->second;
}

// type stays text as read from the attribute; "0", "1" and "2" are the values the parsers act on.
struct ContactEmailEntry {
    std::string address;
    std::string type;
    std::string name;
};

// Returns the addresses in document order, with types not filtered here. After a stop the list may
// be incomplete.
std::vector<ContactEmailEntry> ReadContactEmails(Node list, const std::atomic<bool>* stop)
{
    std::vector<ContactEmailEntry> out;
    for (Node c = list.FirstChild(); c && !Stopped(stop); c = c.Next()) {
        if (c.Name() != "contactEmailAddress") continue;
        out.push_back({c.Attr("OPFContactEmailAddressAddress"), c.Attr("OPFContactEmailAddressType"),
                       c.Attr("OPFContactEmailAddressName")});
    }
    return out;
}

// The first `string` of the children list / the first address of the IM list.
std::string FirstChildText(Node n) { return n.Child("string").Text(); }
// Takes one address; further entries in the list are left out.
std::string FirstImAddress(Node n) { return n.Child("contactEmailAddress").Attr("OPFContactEmailAddressAddress"); }

}  // namespace

// Fills the record from the contact's children. When a plain text element is repeated, the last
// one wins here, while ParseContactForPreview shows the first.
void ParseContactForSave(Node contact, OlmItemRecord& record, const std::atomic<bool>* stop)
{
    StartRecord(record, OlmItemKind::kContact);
    record.contact = std::make_unique<ContactFields>();
    ContactFields& f = *record.contact;
    // Subject, categories and modification date live in the message part of the record, not in
    // ContactFields.
    MessageFields& m = record.message;
    for (Node c = contact.FirstChild(); c && !Stopped(stop); c = c.Next()) {
        const ContactElement* e = FindContactElement(c.Name());
        // Elements missing from the table are skipped without an error.
        if (e == nullptr) continue;
        switch (e->field) {
            case Field::kText: f.*(e->member) = c.Text(); break;
            case Field::kBirthday: f.birthday = ParseOlmDateTime(c.Text()); break;
            case Field::kAnniversary: f.anniversary = ParseOlmDateTime(c.Text()); break;
            // The modification date is stored as the received time, as ParseGroupForSave does too.
            case Field::kModDate: m.receivedTime = ParseOlmDateTime(c.Text()); break;
            case Field::kCategories: ReadCategories(c, m); break;
            case Field::kChildren: f.children = FirstChildText(c); break;
            case Field::kImAddress: f.imAddress = FirstImAddress(c); break;
            // The name also serves as the item's subject. subjectPresent is set even for empty
            // text, so an empty name can be told from a missing element.
            case Field::kDisplayName:
                f.displayName = c.Text();
                m.subject = f.displayName;
                record.subjectPresent = true;
                break;
            case Field::kEmails:
                // The type picks the slot: type "1" fills email2 and email2Name. Entries of
                // another type are dropped. The strings are moved out of the temporary list, which
                // lives until the loop ends.
                for (ContactEmailEntry& a : ReadContactEmails(c, stop)) {
                    // A later address of the same type replaces an earlier one.
                    if (a.type == "0") {
                        f.email1 = std::move(a.address);
                        f.email1Name = std::move(a.name);
                    } else if (a.type == "1") {
                        f.email2 = std::move(a.address);
                        f.email2Name = std::move(a.name);
                    } else if (a.type == "2") {
                        f.email3 = std::move(a.address);
                        f.email3Name = std::move(a.name);
                    }
                }
                break;
            // Notes become the item's body, for groups as well as contacts.
            case Field::kNotes: record.htmlBody = c.Text(); break;
            // The picture is kept as the text found in the element; it is not decoded here.
            case Field::kPicture: f.pictureData = c.Text(); break;
        }
    }
}

// Reads a group in one pass over its children. Unknown names are ignored, and of a repeated name
// or notes element the last one wins.
void ParseGroupForSave(Node group, OlmItemRecord& record, const std::atomic<bool>* stop)
{
    StartRecord(record, OlmItemKind::kGroup);
    record.group = std::make_unique<GroupFields>();
    for (Node c = group.FirstChild(); c && !Stopped(stop); c = c.Next()) {
        std::string_view name = c.Name();
        if (name == "OPFGroupCopyCategoryList") {
            ReadCategories(c, record.message);
        } else if (name == "OPFGroupCopyDisplayName") {
            record.message.subject = c.Text();
            record.subjectPresent = true;
        } else if (name == "OPFGroupCopyMemberList") {
            record.group->counter = 0;
            // Members are appended, so a second member list adds to the first instead of replacing
            // it.
            for (AddressPair& a : ReadAddresses(c, "emailAddress", "OPFContactEmailAddressAddress",
                                                "OPFContactEmailAddressName", stop)) {
                // The name goes before the address, and the member's third field starts out empty.
                record.group->members.push_back({std::move(a.name), std::move(a.address), {}});
            }
        } else if (name == "OPFGroupCopyNotes") {
            record.htmlBody = c.Text();
        } else if (name == "OPFGroupCopyModDate") {
            record.message.receivedTime = ParseOlmDateTime(c.Text());
        }
    }
}

namespace {

// Adds one "label value" line to the detail text and, if card is set, to the first free card slot.
// With label "Home City :" and value "Oslo" the detail text gains "Home City : Oslo" and a line
// break.
void AddLine(ContactsDetailsData& data, std::string_view label, std::string_view value, bool card)
{
    // An empty value leaves no bare label behind and uses up no card slot.
    if (value.empty()) return;
    data.detailText.append(label).append(" ").append(value).append("\r\n");
    if (!card) return;
    // Slots fill in call order. Once they are taken, later lines appear in the detail text alone,
    // so for contacts the table's order decides what reaches the card.
    for (std::string& line : data.cardLines) {
        if (line.empty()) {
            line.append(label).append(" ").append(value);
            return;
        }
    }
}

}  // namespace

ContactsDetailsData ParseContactForPreview(Node contact, std::string_view folderName, const std::atomic<bool>* stop)
{
    ContactsDetailsData data;
    data.isGroup = 0;
    data.folderName = folderName;
    // Elements are collected first so the card lists them in one fixed order.
    std::array<Node, kContactElements.size()> found{};
    // First pass: remembers one node per table row. The pointer difference is the row index, and
    // the test keeps the first of repeated elements.
    for (Node c = contact.FirstChild(); c && !Stopped(stop); c = c.Next()) {
        const ContactElement* e = FindContactElement(c.Name());
        if (e != nullptr && !found[e - kContactElements.data()]) found[e - kContactElements.data()] = c;
    }
    // Second pass: goes by the table, so the order of elements in the archive does not affect the
    // output.
    for (std::size_t i = 0; i < kContactElements.size(); ++i) {
        const ContactElement& e = kContactElements[i];
        Node c = found[i];
        // Must come before the label test below, because the picture's row has an empty label and
        // would be skipped there.
        if (c && e.field == Field::kPicture) data.pictureData = c.Text();
        if (!c || e.label.empty()) continue;
        switch (e.field) {
            case Field::kText: AddLine(data, e.label, c.Text(), e.card); break;
            case Field::kBirthday:
            case Field::kAnniversary:
                // Birthdays are dates: shown as stored unless they carry a time of day.
                AddLine(data, e.label, FormatOleDate(PreviewLocalTime(ParseOlmDateTime(c.Text()), true), "%m/%d/%Y"),
                        e.card);
                break;
            // A modification date is a moment in time, so it is converted to local time without
            // the exception made for birthdays.
            case Field::kModDate:
                AddLine(data, e.label, FormatOleDate(ToLocalTime(ParseOlmDateTime(c.Text())), "%A, %B %d %Y ,%H:%M:%S"),
                        e.card);
                break;
            case Field::kChildren: AddLine(data, e.label, FirstChildText(c), e.card); break;
            case Field::kImAddress: AddLine(data, e.label, FirstImAddress(c), e.card); break;
            case Field::kDisplayName:
                // Kept on its own as well, so the name is available without taking the detail text
                // apart.
                data.displayName = c.Text();
                AddLine(data, e.label, data.displayName, e.card);
                break;
            case Field::kEmails:
                // Each address of type 0 to 2 gets its own line under the same label. Two of the
                // same type are both shown, unlike in ParseContactForSave, where the later one
                // replaces the earlier.
                for (const ContactEmailEntry& a : ReadContactEmails(c, stop)) {
                    if (a.type == "0" || a.type == "1" || a.type == "2") AddLine(data, e.label, a.address, e.card);
                }
                break;
            // These rows have empty labels and have already left the loop above; the cases keep
            // the switch complete.
            case Field::kCategories:
            case Field::kNotes:
            case Field::kPicture: break;
        }
    }
    return data;
}

ContactsDetailsData ParseGroupForPreview(Node group, std::string_view folderName, const std::atomic<bool>* stop)
{
    ContactsDetailsData data;
    data.isGroup = 1;
    data.folderName = folderName;
    Node title = group.Child("OPFGroupCopyDisplayName");
    // A missing title element gives "Unknown". One that is present but empty gives no heading, and
    // displayName stays empty.
    std::string name = title ? title.Text() : std::string("Unknown");
    if (!name.empty()) {
        // Written directly and not through AddLine, so the heading takes no card slot and those
        // are left for the members.
        data.detailText = " Distribution List Name : " + name + "\r\n\r\n";
        data.displayName = name;
    }
    for (Node c = group.FirstChild(); c && !Stopped(stop); c = c.Next()) {
        if (c.Name() != "OPFGroupCopyMemberList") continue;
        for (const AddressPair& a :
             ReadAddresses(c, "emailAddress", "OPFContactEmailAddressAddress", "OPFContactEmailAddressName", stop)) {
            AddLine(data, "Name :", a.address, true);
        }
        // The first member list ends the search; later ones are not shown, though
        // ParseGroupForSave would add their members.
        break;
    }
    return data;
}

}  // namespace korvale::items_detail
