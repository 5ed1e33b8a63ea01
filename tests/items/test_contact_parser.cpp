// Contacts and contact groups on the save road and as contact-view cards.
#include "fixtures/OlmBuilder.h"
#include "ItemTestSupport.h"

namespace korvale {
namespace {

using testing::Iso;
using testing::ParseOne;
using testing::Preview;
using testing::ScopedTz;

TEST(ContactSave, BuilderContactFillsEveryField)
{
    fixtures::ContactSpec c;
    c.displayName = "Dr. Zoë Q. Public";
    c.firstName = "Zoë";
    c.middleName = "Q.";
    c.lastName = "Public";
    c.nameSuffix = "Jr.";
    c.title = "Dr.";
    c.businessCompany = "Acme";
    c.businessTitle = "Engineer";
    c.businessPhone = "+1 555 0100";
    c.homeStreetAddress = "1 Main St\nApt 2";
    c.cellPhone = "+1 555 0199";
    c.mainPhone = "+1 555 0000";
    c.children = {"Ann", "Ben"};
    c.imAddresses = {"zoe@im.example"};
    c.emails = {{"z1@example.com", "0", "Zoë Work"}, {"z3@example.com", "2", ""}, {"zz@example.com", "7", ""}};
    c.birthday = "1985-06-14T00:00:00";
    c.modDate = "2024-02-01T10:20:30";
    c.notes = "Met at <conf> & dinner";
    c.categories = {"VIP", "Friends"};
    c.photo = std::string("\x89PNG\r\n", 6);
    OlmItemRecord r = ParseOne(fixtures::OlmBuilder::ContactXml(c));
    ASSERT_EQ(r.kind, OlmItemKind::kContact);
    ASSERT_TRUE(r.contact);
    const ContactFields& f = *r.contact;
    EXPECT_EQ(r.message.subject, c.displayName);
    EXPECT_EQ(f.displayName, c.displayName);
    EXPECT_EQ(f.firstName, "Zoë");
    EXPECT_EQ(f.middleName, "Q.");
    EXPECT_EQ(f.lastName, "Public");
    EXPECT_EQ(f.nameSuffix, "Jr.");
    EXPECT_EQ(f.title, "Dr.");
    EXPECT_EQ(f.businessCompany, "Acme");
    EXPECT_EQ(f.businessTitle, "Engineer");
    EXPECT_EQ(f.businessPhone, "+1 555 0100");
    EXPECT_EQ(f.homeStreetAddress, "1 Main St\nApt 2");
    EXPECT_EQ(f.cellPhone, "+1 555 0199");
    EXPECT_EQ(f.mainPhone, "+1 555 0000");
    EXPECT_EQ(f.children, "Ann");  // the first `string`
    EXPECT_EQ(f.imAddress, "zoe@im.example");
    EXPECT_EQ(f.email1, "z1@example.com");
    EXPECT_EQ(f.email1Name, "Zoë Work");
    EXPECT_EQ(f.email2, "");
    EXPECT_EQ(f.email3, "z3@example.com");
    EXPECT_EQ(Iso(f.birthday), "1985-06-14 00:00:00");
    EXPECT_EQ(Iso(r.message.receivedTime), "2024-02-01 10:20:30");
    EXPECT_EQ(r.htmlBody, "Met at <conf> & dinner");
    EXPECT_EQ(r.message.categories, "VIP;Friends;");
    EXPECT_EQ(r.message.categoryCount, 2);
    EXPECT_EQ(f.pictureData, "iVBORw0K");
    EXPECT_EQ(r.readIndicator, 1);
    EXPECT_TRUE(r.subjectPresent);
}

TEST(ContactSave, EmailTypesFillTheirSlotsAndLaterOnesReplace)
{
    OlmItemRecord r = ParseOne(R"(<contact><OPFContactCopyEmailAddressList>
        <contactEmailAddress OPFContactEmailAddressAddress="first@x" OPFContactEmailAddressType="0"/>
        <contactEmailAddress OPFContactEmailAddressAddress="third@x" OPFContactEmailAddressType="2"/>
        <contactEmailAddress OPFContactEmailAddressAddress="again@x" OPFContactEmailAddressType="0"/>
        <contactEmailAddress OPFContactEmailAddressAddress="odd@x" OPFContactEmailAddressType=" 1"/>
        </OPFContactCopyEmailAddressList></contact>)");
    ASSERT_TRUE(r.contact);
    EXPECT_EQ(r.contact->email1, "again@x");
    EXPECT_EQ(r.contact->email2, "");
    EXPECT_EQ(r.contact->email3, "third@x");
    EXPECT_FALSE(r.subjectPresent);
}

TEST(GroupSave, MembersInOrderWithoutNameFallback)
{
    fixtures::GroupSpec g;
    g.displayName = "Team";
    g.members = {{"Ann", "ann@x"}, {"", "noname@x"}, {"Only Name", ""}};
    g.notes = "notes";
    g.categories = {"Blue"};
    OlmItemRecord r = ParseOne(fixtures::OlmBuilder::GroupXml(g));
    ASSERT_EQ(r.kind, OlmItemKind::kGroup);
    ASSERT_TRUE(r.group);
    EXPECT_EQ(r.message.subject, "Team");
    EXPECT_EQ(r.htmlBody, "notes");
    EXPECT_EQ(r.message.categories, "Blue;");
    ASSERT_EQ(r.group->members.size(), 3u);
    EXPECT_EQ(r.group->members[0].name, "Ann");
    EXPECT_EQ(r.group->members[1].name, "");
    EXPECT_EQ(r.group->members[1].address, "noname@x");
    EXPECT_EQ(r.group->members[2].address, "");
    EXPECT_EQ(r.group->counter, 0);
}

TEST(ContactPreview, CardKeepsTheFirstSevenLinesAndDetailsKeepAll)
{
    fixtures::ContactSpec c;
    c.displayName = "Full Name";
    c.assistantPhone = "111";  // before "Fullname :": detail line only
    c.firstName = "F";
    c.homeCity = "HC";
    c.homeCountry = "HK";
    c.homeFax = "HF";
    c.homePhone = "HP";
    c.homePhone2 = "HP2";
    c.homeState = "HS";
    c.homeZip = "HZ";
    c.interests = "I";
    c.emails = {{"e@x", "1", ""}};
    c.photo = "\x89PNG";
    PreviewLists lists = Preview(fixtures::OlmBuilder::ContactXml(c), "Contacts");
    ASSERT_EQ(lists.contacts.size(), 1u);
    const ContactsDetailsData& d = lists.contacts[0];
    EXPECT_EQ(d.isGroup, 0);
    EXPECT_EQ(d.pictureData, "iVBORw==");  // the tile's photo, Base64 as the document holds it
    EXPECT_EQ(d.folderName, "Contacts");
    EXPECT_EQ(d.displayName, "Full Name");
    const std::array<std::string, 7> card = {"Fullname : Full Name", "First Name : F", "Home City : HC",
                                             "Home Country : HK",    "Home Fax : HF",  "Home Phone : HP",
                                             "Home Phone2 : HP2"};
    EXPECT_EQ(d.cardLines, card);
    EXPECT_EQ(d.detailText,
              "Assistant Phone: 111\r\nFullname : Full Name\r\nEmail Address : e@x\r\nFirst Name : F\r\n"
              "Home City : HC\r\nHome Country : HK\r\nHome Fax : HF\r\nHome Phone : HP\r\nHome Phone2 : HP2\r\n"
              "Home State : HS\r\nHome Zip : HZ\r\nInterests : I\r\n");
}

TEST(ContactPreview, DatesAcrossZones)
{
    // A birthday is a date: the day stays the same west of UTC; the modification date is an instant.
    ScopedTz tz("America/Los_Angeles");
    PreviewLists lists = Preview(
        "<contact><OPFContactCopyBirthday>1985-06-14T00:00:00</OPFContactCopyBirthday>"
        "<OPFContactCopyModDate>2024-02-01T10:20:30</OPFContactCopyModDate></contact>");
    ASSERT_EQ(lists.contacts.size(), 1u);
    EXPECT_EQ(lists.contacts[0].detailText,
              "Birthday : 06/14/1985\r\nModification Date : Thursday, February 01 2024 ,02:20:30\r\n");
    EXPECT_EQ(lists.contacts[0].displayName, "");
}

TEST(GroupPreview, HeadingAndMembers)
{
    PreviewLists lists = Preview(R"(<group><OPFGroupCopyMemberList>
        <emailAddress OPFContactEmailAddressAddress="a@x" OPFContactEmailAddressName="A"/>
        <emailAddress OPFContactEmailAddressName="no address"/>
        </OPFGroupCopyMemberList></group>)",
                                 "Contacts");
    ASSERT_EQ(lists.contacts.size(), 1u);
    const ContactsDetailsData& d = lists.contacts[0];
    EXPECT_EQ(d.isGroup, 1);
    EXPECT_EQ(d.displayName, "Unknown");
    EXPECT_EQ(d.detailText, " Distribution List Name : Unknown\r\n\r\nName : a@x\r\n");
    EXPECT_EQ(d.cardLines[0], "Name : a@x");
    EXPECT_EQ(d.cardLines[1], "");
}

}  // namespace
}  // namespace korvale
