// MSG export of a mail read back with olefile (streams and properties) and msgconvert (the
// mail as another program sees it).
#include <gtest/gtest.h>

#include <optional>

#include "test_mailfile_support.h"

namespace korvale {
namespace {

using namespace korvale::testing;

// Mails are exported as MSG files and read back by programs that share no code with the writer:
// Python scripts using olefile, and msgconvert. Each script prints its findings with emit, which
// comes from kPythonEmit placed in front of it, and ParseKeyValues turns the output into the map
// that the checks look up by the same keys. The exit status is asserted before parsing, as a
// script that stopped halfway leaves keys out. In stream names the last eight hex digits are the
// property tag, so 0037001F is property 0037 as UTF-16 text and type 0102 is binary.
constexpr const char* kReadMsg = R"(
import sys, struct, olefile, datetime
ole = olefile.OleFileIO(sys.argv[1])
def text(path):
    return ole.openstream(path).read().decode('utf-16-le') if ole.exists(path) else None
emit('class', text('__substg1.0_001A001F'))
emit('subject', text('__substg1.0_0037001F'))
emit('body', text('__substg1.0_1000001F'))
emit('sender', text('__substg1.0_0C1A001F'))
emit('sender_addr', text('__substg1.0_0C1F001F'))
emit('display_to', text('__substg1.0_0E04001F'))
emit('display_cc', text('__substg1.0_0E03001F'))
emit('has_html', ole.exists('__substg1.0_10130102'))
recips = sorted({e[0] for e in ole.listdir() if e[0].startswith('__recip_version1.0_')})
emit('recipients', len(recips))
for i, r in enumerate(recips):
    emit('rname%d' % i, text(r + '/__substg1.0_3001001F'))
    emit('raddr%d' % i, text(r + '/__substg1.0_3003001F'))
atts = sorted({e[0] for e in ole.listdir() if e[0].startswith('__attach_version1.0_')})
emit('attachments', len(atts))
for i, a in enumerate(atts):
    emit('aname%d' % i, text(a + '/__substg1.0_3707001F'))
    emit('adata%d' % i, ole.openstream(a + '/__substg1.0_37010102').read().hex())
# Fixed-size properties: 16-byte entries after the 32-byte top-level header ([MS-OXMSG] 2.4.1.1).
props = ole.openstream('__properties_version1.0').read()
for off in range(32, len(props), 16):
    tag, flags, value = struct.unpack('<IIQ', props[off:off+16])
    if tag in (0x00390040, 0x0E060040):
        when = datetime.datetime(1601, 1, 1) + datetime.timedelta(microseconds=value // 10)
        emit('time_%08X' % tag, when.strftime('%Y-%m-%d %H:%M:%S'))
    if tag == 0x0E070003:
        emit('unsent', bool(value & 0x8))
)";

// Writes two lowercase digits per byte with no separator, the form Python's bytes.hex() prints, so
// attachment data can be compared as text. The buffer holds the two digits and the terminating
// zero; 0x0A becomes "0a".
std::string Hex(const Binary& bytes)
{
    std::string out;
    char buf[3];
    for (std::uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02x", b);
        out += buf;
    }
    return out;
}

TEST(MsgExport, OutlookFileHoldsRecipientsBodiesAttachmentsAndDates)
{
    const OlmItemRecord record = SampleMailRecord();
    const auto attachments = SampleAttachments();
    // Written straight from the message, and from its bytes made beforehand (as the save loop
    // makes them on its read-ahead thread).
    for (const bool madeAhead : {false, true}) {
        SCOPED_TRACE(madeAhead ? "made ahead" : "straight");
        TempDir dir;
        fs::path msg;
        if (madeAhead) {
            Message message = BuildMailMessage(record, attachments);
            const std::optional<std::string> bytes = SerialiseMessage(message, MailFileFormat::kMsg);
            // The result is optional, and the assertion ends the test before an empty one is
            // dereferenced.
            ASSERT_TRUE(bytes);
            auto file = WriteMessageFileBytes(*bytes, MailFileFormat::kMsg, dir.Path(), record.message.subject);
            ASSERT_TRUE(file) << file.Err().Text();
            msg = *file;
        } else {
            msg = WriteMailToFile(record, attachments, MailFileFormat::kMsg, dir.Path());
        }
        // Both routes must name the file after the subject. The bytes alone do not supply that
        // name, so the made-ahead route passes the subject along.
        ASSERT_EQ(PathUtf8(msg.filename()), record.message.subject + ".msg");
        int status = 0;
        const std::string out = RunPython(dir.Path(), std::string(kPythonEmit) + kReadMsg, msg, &status);
        ASSERT_EQ(status, 0) << out;
        const auto v = ParseKeyValues(out);
        EXPECT_EQ(v.at("class"), "IPM.Note");
        EXPECT_EQ(v.at("subject"), record.message.subject);
        EXPECT_EQ(v.at("body"), record.plainBody);
        EXPECT_EQ(v.at("has_html"), "True");
        EXPECT_EQ(v.at("sender"), "Zoë Müller");
        EXPECT_EQ(v.at("sender_addr"), "zoe@example.com");
        // The two To names are joined by "; " in record order, and the Cc name is kept out of this
        // list.
        EXPECT_EQ(v.at("display_to"), "Иван Петров; Bob");
        EXPECT_EQ(v.at("display_cc"), "Κώστας");
        ASSERT_EQ(v.at("recipients"), "3");
        EXPECT_EQ(v.at("rname0"), "Иван Петров");
        // The script sorts the storages by name. Their numbers have a fixed width, so this is also
        // the numeric order, and index 2 is the Cc recipient after the two To entries.
        EXPECT_EQ(v.at("raddr2"), "kostas@example.com");
        ASSERT_EQ(v.at("attachments"), "2");
        EXPECT_EQ(v.at("aname1"), "Отчёт 2019.bin");
        EXPECT_EQ(v.at("adata0"), Hex(attachments[0].bytes));
        EXPECT_EQ(v.at("adata1"), Hex(attachments[1].bytes));
        EXPECT_EQ(v.at("time_00390040"), "2019-08-05 14:03:00");  // client submit (sent)
        EXPECT_EQ(v.at("time_0E060040"), "2019-08-05 14:04:00");  // delivery (received)
        // Bit 0x8 of the message flags marks a mail as unsent. Outlook would open it as a draft if
        // the bit were set.
        EXPECT_EQ(v.at("unsent"), "False");
    }
}

TEST(MsgExport, MsgconvertReadsTheMail)
{
    TempDir dir;
    OlmItemRecord record = SampleMailRecord();
    record.message.subject = "";  // named "unknown", subject "Unknown"
    const fs::path msg = WriteMailToFile(record, SampleAttachments(), MailFileFormat::kMsg, dir.Path());
    EXPECT_EQ(msg.filename(), "unknown.msg");
    int status = 0;
    // The command changes into the temporary directory because the EML is looked for there
    // afterwards. Error output is merged into the log so that a failure shows its reason.
    const std::string log = RunCommand("cd " + Quote(dir.Path()) + " && msgconvert " + Quote(msg) + " 2>&1", &status);
    ASSERT_EQ(status, 0) << log;
    const fs::path eml = dir.Path() / "unknown.eml";
    ASSERT_TRUE(fs::exists(eml)) << log;
    // The default policy matters: it decodes the headers and gives a message type that has
    // iter_attachments, which the older default type of the email package lacks.
    const std::string out = RunPython(dir.Path(), std::string(kPythonEmit) + R"(
import sys, email
from email import policy
m = email.message_from_bytes(open(sys.argv[1], 'rb').read(), policy=policy.default)
emit('subject', m['Subject'])
emit('from', m['From'])
emit('to', m['To'])
emit('names', ','.join(p.get_filename() or '' for p in m.iter_attachments()))
)",
                                      eml, &status);
    ASSERT_EQ(status, 0) << out;
    const auto v = ParseKeyValues(out);
    EXPECT_EQ(v.at("subject"), "Unknown");
    // Only the address is searched for, since the name and quoting around it are up to msgconvert.
    EXPECT_NE(v.at("from").find("zoe@example.com"), std::string::npos) << v.at("from");
    EXPECT_NE(v.at("to").find("ivan@example.com"), std::string::npos) << v.at("to");
    EXPECT_EQ(v.at("names"), "notes.txt,Отчёт 2019.bin");
}

// Past the 2048 recipient and attachment storages an MSG file may hold, what does not fit goes
// into attached messages: every recipient and every attachment is still in the file.
TEST(MsgExport, MailsPastTheStorageLimitsKeepEveryRecipientAndAttachment)
{
    TempDir dir;
    struct Case {
        int recipients;
        int attachments;
    };
    // Kept small: olefile takes seconds per thousand storages.
    const Case cases[] = {{2049, 2050}, {2, 1}};
    for (const Case& c : cases) {
        OlmItemRecord record = SampleMailRecord();
        // The sender makes no recipient row, so after this the number of rows is exactly the
        // number added below.
        record.recipients.resize(1);  // the sender
        record.message.subject = "r" + std::to_string(c.recipients) + " a" + std::to_string(c.attachments);
        for (int i = 0; i < c.recipients; ++i)
            record.recipients.push_back(
                {RecipientEntry::kTo, "R" + std::to_string(i), "r" + std::to_string(i) + "@example.com", ""});
        std::vector<ItemAttachmentData> attachments(static_cast<std::size_t>(c.attachments));
        for (int i = 0; i < c.attachments; ++i) {
            // Every attachment gets a name of its own because the script collects names in a set,
            // where equal ones would count once. The data is a single letter that repeats after
            // 26, so f27.txt holds "b".
            attachments[i].info.fileName = "f" + std::to_string(i) + ".txt";
            attachments[i].bytes = {static_cast<std::uint8_t>('a' + i % 26)};
        }
        fs::path msg;
        ASSERT_NO_THROW(msg = WriteMailToFile(record, attachments, MailFileFormat::kMsg, dir.Path()))
            << record.message.subject;
        int status = 0;
        // Storages are keyed by their whole path, so equal numbers inside different attached
        // messages count separately. Attached messages are attachment storages themselves, which
        // is why the attachments are counted by file name. For the top level the highest
        // hexadecimal suffix plus one is taken: 000007FF gives 2048.
        const std::string out = RunPython(dir.Path(), std::string(kPythonEmit) + R"(
import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
recips, atts, names, top = set(), set(), set(), [0, 0]
for d in ole.listdir(streams=True, storages=False):
    for i, part in enumerate(d):
        key = tuple(d[:i + 1])
        if part.startswith('__recip_version1.0_'):
            recips.add(key)
            if i == 0: top[0] = max(top[0], int(part[-8:], 16) + 1)
        if part.startswith('__attach_version1.0_'):
            atts.add(key)
            if i == 0: top[1] = max(top[1], int(part[-8:], 16) + 1)
    if d[-1] == '__substg1.0_3707001F':
        names.add(ole.openstream(d).read().decode('utf-16-le'))
emit('recipients', len(recips))
emit('named', len(names))
emit('top', '%d %d' % tuple(top))
)",
                                          msg, &status);
        ASSERT_EQ(status, 0) << out;
        const auto v = ParseKeyValues(out);
        EXPECT_EQ(v.at("recipients"), std::to_string(c.recipients)) << record.message.subject;
        EXPECT_EQ(v.at("named"), std::to_string(c.attachments)) << record.message.subject;
        // The script prints both top-level figures in one value, such as "2 1", which is split at
        // the blank.
        const int topRecipients = std::stoi(v.at("top").substr(0, v.at("top").find(' ')));
        const int topAttachments = std::stoi(v.at("top").substr(v.at("top").find(' ') + 1));
        // Finding everything is not enough: the top level itself must stay within 2048 storages of
        // each kind, with the rest held in attached messages.
        EXPECT_LE(topRecipients, 2048) << record.message.subject;
        EXPECT_LE(topAttachments, 2048) << record.message.subject;
    }
}

}  // namespace
}  // namespace korvale
