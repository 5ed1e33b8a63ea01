// Contacts, appointments, sticky notes and distribution lists written as MSG files and read back.
#include "readers/NodeReaders.h"
#include "test_msg_support.h"

#include "store/MailStore.h"
#include "store/mapi/ItemFields.h"

#include <gtest/gtest.h>

namespace korvale {
namespace {

using test::DumpMsg;
using test::RunCommand;
using test::ScratchDir;

// The dump names a named property by its set's GUID, a slash and the LID in hex, with no type.
// Ordinary properties appear as eight hex digits, id and then type, such as 001A001F.
const std::string kAddress = "{00062004-0000-0000-C000-000000000046}/";
const std::string kAppointment = "{00062002-0000-0000-C000-000000000046}/";
const std::string kCommon = "{00062008-0000-0000-C000-000000000046}/";
const std::string kNote = "{0006200E-0000-0000-C000-000000000046}/";

class MsgItemsTest : public ::testing::Test {
protected:
    // Saves the item and has three independent readers open the result. The path must be the one
    // the item was created with, since the readers take the file from disk. Returns the message
    // part of the dump and leaves msgreader's view in m_read, replacing that of the previous call.
    nlohmann::json SaveAndDump(const std::shared_ptr<MailItem>& item, const std::filesystem::path& path)
    {
        item->Save();
        const auto dump = DumpMsg(path, m_dir);
        // The ASSERT macros return without a value, so they cannot be used in a function that
        // returns the dump.
        EXPECT_TRUE(dump.is_object());
        // msgconvert must take every item type without complaint.
        int status = 0;
        // Error output is merged into the log, so a failure shows msgconvert's own words. The
        // paths stand in single quotes and must not contain one.
        const std::string log = RunCommand(
            "cd '" + m_dir.Path().string() + "' && msgconvert --outfile /dev/null '" + path.string() + "' 2>&1",
            &status);
        EXPECT_EQ(status, 0) << log;
        // And msgreader, the strictest of the MSG readers, must parse it too; tests look at m_read.
        m_read = readers::MsgReaderDump(path);
        // The two fallbacks differ on purpose: if both readers lack the message class, "" and "?"
        // do not match and the test fails.
        EXPECT_EQ(m_read.value("messageClass", ""), dump["message"].value("001A001F", "?"));
        return dump["message"];
    }

    nlohmann::json m_read;
    ScratchDir m_dir;
    StoreConnection m_connection;
};

TEST_F(MsgItemsTest, ContactWithAddressesAndPhoto)
{
    const auto path = m_dir / "contact.msg";
    auto item = m_connection.CreateMsgFile(path, "IPM.Contact");
    item->SetProp(kPidTagGivenName, "Jürgen");
    item->SetProp(kPidTagSurname, "Möller");
    item->SetProp(kPidTagDisplayName, "Jürgen Möller");
    item->SetProp(kPidTagSubject, "Jürgen Möller");
    // The model is the message that Save writes, so properties set on it directly and those set
    // through the item end up in the same file.
    Message& m = item->Model();
    m.props.Set(kPidLidFileUnder, PropValue::String("Möller, Jürgen"));
    // The slots lie 0x10 apart: the first starts at 8080 and the third at 80A0. Within a slot the
    // display name is at +0, the address type at +2, the address at +3 and the entry id at +5.
    SetContactEmail(m, 1, "Jürgen Möller", "jm@example.org");
    // With an empty name the display name is the bare address, without the "name (address)" form
    // used for the first slot.
    SetContactEmail(m, 3, "", "home@example.org");
    SetContactPhoto(m, Binary{0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3});
    EXPECT_THROW(SetContactEmail(m, 4, "x", "x@example.org"), StoreError);
    // Slot 2 exists, so it is the empty address that is refused. Nothing may be recorded for the
    // slot, or the list and the mask checked below would include it.
    EXPECT_THROW(SetContactEmail(m, 2, "x", ""), StoreError);

    const auto c = SaveAndDump(item, path);
    EXPECT_EQ(c["001A001F"], "IPM.Contact");
    EXPECT_EQ(c[kAddress + "8080"], "Jürgen Möller (jm@example.org)");
    EXPECT_EQ(c[kAddress + "8082"], "SMTP");
    EXPECT_EQ(c[kAddress + "8083"], "jm@example.org");
    EXPECT_EQ(c[kAddress + "80A3"], "home@example.org");
    EXPECT_EQ(c[kAddress + "80A0"], "home@example.org");
    // One-off EntryID: flags, the one-off provider UID, version, Unicode flags, then the strings.
    EXPECT_EQ(c[kAddress + "8085"].get<std::string>().substr(0, 48),
              "00000000812b1fa4bea310199d6e00dd010f540200000180");
    // The list holds the used slots counted from 0, so slots 1 and 3 give 0 and 2. The mask after
    // it has the same bits: 1 + 4 = 5.
    EXPECT_EQ(c[kAddress + "8028"], (nlohmann::json{0, 2}));
    EXPECT_EQ(c[kAddress + "8029"], 5);
    EXPECT_EQ(c[kAddress + "8005"], "Möller, Jürgen");
    // The flag for a picture is not set by the test; it comes with SetContactPhoto, as does the
    // marker on the attachment.
    EXPECT_EQ(c[kAddress + "8015"], true);
    ASSERT_EQ(c["_attachments"].size(), 1u);
    EXPECT_EQ(c["_attachments"][0]["7FFF000B"], true);
    EXPECT_EQ(c["_attachments"][0]["37010102"]["size"], 7);

    EXPECT_EQ(m_read["givenName"], "Jürgen");
    EXPECT_EQ(m_read["surname"], "Möller");
    EXPECT_EQ(m_read["fileUnder"], "Möller, Jürgen");
    EXPECT_EQ(m_read["email1DisplayName"], "Jürgen Möller (jm@example.org)");
    EXPECT_EQ(m_read["email1EmailAddress"], "jm@example.org");
    EXPECT_EQ(m_read["email1OriginalDisplayName"], "jm@example.org");
    ASSERT_EQ(m_read["attachments"].size(), 1u);
    EXPECT_EQ(m_read["attachments"][0]["length"], 7);
}

TEST_F(MsgItemsTest, RecurringAppointmentWithReminder)
{
    const auto path = m_dir / "appointment.msg";
    auto item = m_connection.CreateMsgFile(path, "IPM.Appointment");
    item->SetProp(kPidTagSubject, "Stand-up");
    Message& m = item->Model();
    // 2023-03-01 (a Wednesday) 09:00-09:15 UTC; the tests run with TZ=UTC.
    const FileTime start = FileTime::FromUnixSeconds(1677661200);
    const FileTime end = FileTime::FromUnixSeconds(1677661200 + 15 * 60);
    // The recurrence rule has a start date but no time of day, so the 540 and 555 minutes found in
    // the blob below stem from these times.
    SetAppointmentTimes(m, start, end);
    RecurrenceRule rule;
    rule.frequency = RecurrenceFrequency::Weekly;
    rule.interval = 2;
    // Sunday is bit 0, so Monday is 2 and Wednesday is 8, together 0x0A.
    rule.dayMask = 0x0A;  // Monday, Wednesday
    // The series begins on a Wednesday. The Monday of that week is already past and does not count
    // as one of the five occurrences.
    rule.start = {2023, 3, 1};
    rule.end = RecurrenceEnd::AfterCount;
    rule.occurrences = 5;
    SetAppointmentRecurrence(m, rule);
    SetReminder(m, 15, start);
    m.props.Set(kPidLidLocation, PropValue::String("Room 4"));
    m.props.Set(kPidLidBusyStatus, PropValue::Long(2));

    const auto a = SaveAndDump(item, path);
    EXPECT_EQ(a[kAppointment + "820D"], int64_t(start.ticks));
    EXPECT_EQ(a[kAppointment + "8213"], 15);
    EXPECT_EQ(a[kAppointment + "8223"], true);
    EXPECT_EQ(a[kAppointment + "8231"], 2);
    EXPECT_EQ(a["10800003"], 0x401);
    EXPECT_EQ(a[kAppointment + "8208"], "Room 4");
    EXPECT_EQ(a[kCommon + "8503"], true);
    // Ticks are 100 ns, so a minute has 600000000 and the reminder is due 9000000000 ticks before
    // the start. That exceeds 32 bits, hence the LL.
    EXPECT_EQ(a[kCommon + "8560"], int64_t(start.ticks) - 15 * 600000000LL);
    // Occurrences: Wed 1 Mar, Mon 13, Wed 15, Mon 27, Wed 29 March; ClipEnd is midnight of the last day.
    EXPECT_EQ(a[kAppointment + "8236"], int64_t(FileTime::FromUnixSeconds(1680048000).ticks));

    // Decode the blob independently of the writer: the fixed fields of [MS-OXOCAL] 2.2.1.44.
    const std::string blob = a[kAppointment + "8216"];
    // The blob is hex text, two characters for a byte, so byte n starts at character 2n. The high
    // byte is put first before parsing: the bytes 0B 20 become "200B".
    auto u16 = [&blob](size_t at) {
        return std::stoul(blob.substr(2 * at + 2, 2) + blob.substr(2 * at, 2), nullptr, 16);
    };
    auto u32 = [&u16](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    EXPECT_EQ(u16(4), 0x200Bu) << "weekly";
    EXPECT_EQ(u16(6), 1u) << "week pattern";
    EXPECT_EQ(u32(14), 2u) << "period: 2 weeks";
    // For a weekly pattern this field takes four bytes. Other pattern types can need a different
    // size, which would move the offsets that follow.
    EXPECT_EQ(u32(22), 0x0Au) << "day mask";
    EXPECT_EQ(u32(26), 0x2022u) << "ends after a count";
    EXPECT_EQ(u32(30), 5u);
    // 154191 days of 1440 minutes. This offset holds because the lists of deleted and modified
    // occurrences before it are empty; their dates would push the field back.
    EXPECT_EQ(u32(46), 222035040u) << "start date: 2023-03-01 in minutes since 1601";
    // The last occurrence is 28 days after the first, which adds 28 * 1440 = 40320 minutes.
    EXPECT_EQ(u32(50), 222075360u) << "end date: 2023-03-29";
    EXPECT_EQ(u32(54), 0x3006u);
    EXPECT_EQ(u32(62), 540u) << "starts 09:00";
    EXPECT_EQ(u32(66), 555u) << "ends 09:15";

    // msgreader's own parse of the same blob.
    EXPECT_EQ(m_read["apptStartWhole"], "Wed, 01 Mar 2023 09:00:00 GMT");
    EXPECT_EQ(m_read["apptEndWhole"], "Wed, 01 Mar 2023 09:15:00 GMT");
    EXPECT_EQ(m_read["apptLocation"], "Room 4");
    const auto& recur = m_read["apptRecur"];
    EXPECT_EQ(recur["startTimeOffset"], 540);
    EXPECT_EQ(recur["endTimeOffset"], 555);
    EXPECT_EQ(recur["exceptionInfo"], nlohmann::json::array());
    const auto& pattern = recur["recurrencePattern"];
    EXPECT_EQ(pattern["recurFrequency"], 0x200B);
    EXPECT_EQ(pattern["patternType"], 1);
    EXPECT_EQ(pattern["period"], 2);
    EXPECT_EQ(pattern["patternTypeWeek"]["dayOfWeekBits"], 0x0A);
    EXPECT_EQ(pattern["endType"], 0x2022);
    EXPECT_EQ(pattern["occurrenceCount"], 5);
    EXPECT_EQ(pattern["startDate"], 222035040);
    EXPECT_EQ(pattern["endDate"], 222075360);
}

TEST_F(MsgItemsTest, StickyNoteAndDistributionList)
{
    const auto notePath = m_dir / "note.msg";
    auto note = m_connection.CreateMsgFile(notePath, "IPM.StickyNote");
    note->SetProp(kPidTagSubject, "Buy milk");
    note->SetProp(kPidTagBody, "Buy milk\r\nand bread");
    const PropTag color = note->NamedPropTag("{0006200E-0000-0000-C000-000000000046}", 0x8B00u);
    // The tag comes without a type, so PT_LONG is added here. Width and height below are set by
    // name on the model and need no id.
    note->SetProp(color | PT_LONG, 3);
    note->Model().props.Set(kPidLidNoteWidth, PropValue::Long(200));
    note->Model().props.Set(kPidLidNoteHeight, PropValue::Long(166));
    const auto n = SaveAndDump(note, notePath);
    EXPECT_EQ(n["001A001F"], "IPM.StickyNote");
    EXPECT_EQ(n[kNote + "8B00"], 3);
    EXPECT_EQ(n[kNote + "8B02"], 200);
    EXPECT_EQ(n["1000001F"], "Buy milk\r\nand bread");
    // This has to be read before the list is saved, because the next SaveAndDump overwrites
    // m_read.
    EXPECT_EQ(m_read["body"], "Buy milk\r\nand bread");

    const auto listPath = m_dir / "list.msg";
    auto list = m_connection.CreateMsgFile(listPath, "IPM.DistList");
    list->SetProp(kPidTagSubject, "Team");
    list->Model().props.Set(kPidLidDistributionListName, PropValue::String("Team"));
    AddDistListMember(list->Model(), "Ann", "ann@example.org");
    AddDistListMember(list->Model(), "Bob", "bob@example.org");
    const auto d = SaveAndDump(list, listPath);
    ASSERT_EQ(d[kAddress + "8055"].size(), 2u);
    // The members are given as name and address, not as links to contacts, so both lists hold the
    // same one-off entry ids.
    EXPECT_EQ(d[kAddress + "8054"], d[kAddress + "8055"]);
    // Checksum: CRC-32 with initial value 0 and no final XOR over the member EntryIDs, which is
    // the complement of the standard CRC-32 started from 0xFFFFFFFF.
    const std::string members = d[kAddress + "8055"][0].get<std::string>() + d[kAddress + "8055"][1].get<std::string>();
    // crc32 inverts its start value, so passing 0xFFFFFFFF starts the register at 0, and the ~
    // undoes the inversion at the end. The mask is needed because Python integers have no fixed
    // width. The members must be joined in list order.
    const std::string crc =
        RunCommand("/usr/bin/python3 -c \"import binascii,sys; print((~binascii.crc32(bytes.fromhex('" + members +
                   "'), 0xFFFFFFFF)) & 0xFFFFFFFF)\"");
    // The property is a signed 32-bit number and reads as negative when the top bit is set, so
    // both sides are compared as unsigned.
    EXPECT_EQ(uint32_t(d[kAddress + "804C"].get<int32_t>()), uint32_t(std::stoul(crc)));
}

}  // namespace
}  // namespace korvale
