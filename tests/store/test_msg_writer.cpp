// MSG writer tests: files written through the mail store API, read back with olefile and msgconvert.
#include "test_msg_support.h"

#include "store/MailStore.h"
#include "store/mapi/CompleteMessage.h"
#include "store/msg/MsgWriter.h"
#include "store/pst/EncodeAhead.h"

#include <gtest/gtest.h>

namespace korvale {
namespace {

using test::DumpMsg;
using test::RunCommand;
using test::ScratchDir;
using test::WriteTextFile;

// sha256sum prints 64 hex digits and then the file name, so the first 64 characters are the hash.
// Output shorter than that is returned as it is, since substr from position 0 does not throw.
std::string Sha256Of(const std::filesystem::path& file)
{
    const std::string out = RunCommand("sha256sum '" + file.string() + "'");
    return out.substr(0, 64);
}

// Parses an EML file with Python's email package into JSON (headers, text parts, attachments by sha256).
nlohmann::json ParseEml(const std::filesystem::path& eml, const ScratchDir& scratch)
{
    const auto script = scratch / "emlparse.py";
    // Parts with a file name are tested first and go to the attachments, so a text attachment such
    // as note.txt is not mixed into the message text. The payload is decoded before hashing, which
    // makes the hash comparable with that of the file on disk.
    WriteTextFile(script, R"PY(
import email, sys, json, hashlib
from email import policy
m = email.message_from_binary_file(open(sys.argv[1], "rb"), policy=policy.default)
out = {"subject": str(m["subject"]), "to": str(m["to"] or ""), "cc": str(m["cc"] or ""), "from": str(m["from"] or ""),
       "text": "", "html": "", "attachments": {}}
for part in m.walk():
    if part.is_multipart(): continue
    fn = part.get_filename()
    ct = part.get_content_type()
    if fn:
        out["attachments"][fn] = hashlib.sha256(part.get_payload(decode=True)).hexdigest()
    elif ct == "text/plain": out["text"] += part.get_content()
    elif ct == "text/html": out["html"] += part.get_content()
    elif ct == "message/rfc822":
        inner = part.get_payload()[0]
        out.setdefault("embedded", []).append(str(inner["subject"]))
print(json.dumps(out))
)PY");
    int status = 0;
    const std::string out = RunCommand("/usr/bin/python3 '" + script.string() + "' '" + eml.string() + "'", &status);
    // A fatal ASSERT_ needs a function that returns void, so a failed run is only recorded here
    // and the parse below still runs.
    EXPECT_EQ(status, 0) << out;
    // With exceptions turned off, bad JSON gives a discarded value. Its is_object() is false,
    // which is what the calling test asserts before it reads any field.
    return nlohmann::json::parse(out, nullptr, false);
}

// Converts an MSG file with msgconvert, then hands the result to ParseEml. The output takes the
// stem of the input, so mail.msg becomes mail.eml in the scratch directory, and error output is
// folded into the log shown on failure.
nlohmann::json MsgToEml(const std::filesystem::path& msg, const ScratchDir& scratch)
{
    const auto eml = scratch / (msg.stem().string() + ".eml");
    int status = 0;
    const std::string log = RunCommand("cd '" + scratch.Path().string() + "' && msgconvert --outfile '" + eml.string() +
                                           "' '" + msg.string() + "' 2>&1",
                                       &status);
    EXPECT_EQ(status, 0) << log;
    return ParseEml(eml, scratch);
}

// Each test gets its own fixture object, hence its own directory and connection. The connection is
// declared last and so destroyed first, while the directory object still exists.
class MsgWriterTest : public ::testing::Test {
protected:
    ScratchDir m_dir;
    StoreConnection m_connection;
};

// A mail as the mail-file writer builds it: recipients, HTML body from a file, attachments,
// categories through a string-named property, sender and dates.
TEST_F(MsgWriterTest, MailRoundTripThroughOleAndMsgconvert)
{
    const auto path = m_dir / "mail.msg";
    const auto html = m_dir / "File.html";
    const std::string htmlText = "<html><body><p>Привет, <b>мир</b> &amp; 世界 😀</p><p>Second</p></body></html>";
    // The file ends in a NUL that must not reach the message; the check of 10130102 below compares
    // against htmlText without it.
    WriteTextFile(html, htmlText + std::string(1, '\0'));
    const auto attachment = m_dir / "report.bin";
    std::string bytes;
    // 9,000 bytes exceed the 4,096-byte limit of the compound file's mini stream, while the 4
    // bytes of note.txt stay under it, so the two attachments take different storage paths.
    for (int i = 0; i < 9000; ++i) bytes += char(i * 7);
    WriteTextFile(attachment, bytes);
    // The hash has to be taken now, because the file is removed before the message is saved.
    const std::string reportSha = Sha256Of(attachment);
    const auto small = m_dir / "note.txt";
    WriteTextFile(small, "tiny");

    auto item = m_connection.CreateMsgFile(path, "IPM.Note");
    item->SetMessageClass("IPM.Note");
    item->SetProp(kPidTagMessageFlags, kMsgFlagRead);  // read, and sent: the new item's MSGFLAG_UNSENT cleared
    // The empty address type is deliberate input: the recipient must read back with SMTP in
    // 3002001F. The last argument is the recipient type, 1 for To and 2 for Cc.
    item->AddRecipient("Анна Петрова", "anna@example.org", "", 1);
    item->AddRecipient("Bob", "bob@example.org", "SMTP", 2);
    item->SetProp(kPidTagSubject, "Отчёт: 世界 😀");
    item->ImportFile(html, ImportFormat::Html);
    // Only the first element spells out its pair type; the second braced pair is converted to it.
    for (const auto& [file, name] : {std::pair{attachment, std::string("report.bin")}, {small, "note.txt"}}) {
        auto att = item->AddAttachment(file, kAttachByValue, 1, name);
        // The names go in under 8-bit string tags (type 001E) and are read back below under the
        // Unicode type 001F.
        att->SetProp(0x3704001E, name);
        att->SetProp(0x3707001E, name);
        // The attachment has to hold its bytes from here on: report.bin is gone by the time the
        // item itself is saved, yet all 9,000 bytes are expected in the file.
        att->Save();
    }
    std::filesystem::remove(attachment);  // the writer deletes the extracted file right after saving
    item->SetProp(0x0C1E001E, "SMTP");
    item->SetProp(kPidTagSenderName, "sender@example.org");
    item->SetProp(kPidTagClientSubmitTime, 45000.5);  // automation date: 2023-03-15 12:00
    item->SetProp(kPidTagMessageDeliveryTime, 45000.75);
    // The property type is OR-ed into the low 16 bits of the returned tag, so the tag must not
    // carry conflicting type bits.
    const PropTag keywords = item->NamedPropTag("{00020329-0000-0000-C000-000000000046}", "Keywords");
    item->SetProp(keywords | PT_MV_UNICODE, std::vector<std::string>{"Red", "Зелёный"});
    item->SetProp(kPidTagImportance, 2);
    item->Save();

    const auto dump = DumpMsg(path, m_dir);
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(dump["clsid"], "00020D0B-0000-0000-C000-000000000046");
    const auto& m = dump["message"];
    // Little-endian fields: eight reserved bytes, the next recipient and attachment ids, the
    // recipient and attachment counts (all four are 2 here), and eight reserved bytes.
    EXPECT_EQ(m["_header"], "0000000000000000020000000200000002000000020000000000000000000000");
    EXPECT_TRUE(m["_entries_ok"]);
    EXPECT_EQ(m["0037001F"], "Отчёт: 世界 😀");
    EXPECT_FALSE(m.contains("003D001F")) << "empty strings are left out";
    EXPECT_EQ(m["0E1D001F"], "Отчёт: 世界 😀") << "a prefix is at most three characters";
    EXPECT_EQ(m["0E04001F"], "Анна Петрова");
    EXPECT_EQ(m["0E03001F"], "Bob");
    EXPECT_EQ(m["0C1F001F"], "sender@example.org");
    // Day 45000.5 is 19431.5 days after 1970-01-01, or 1,678,881,600 seconds. Adding the
    // 11,644,473,600 seconds from 1601 to 1970 and counting in 100 ns units gives this value, so
    // the date is stored without a time zone shift.
    EXPECT_EQ(m["00390040"], 133233552000000000LL);
    EXPECT_EQ(m["00170003"], 2);
    EXPECT_EQ(m["0E070003"].get<int>(), 0x11) << "read, has attachments, not unsent";
    // Only the bit that announces Unicode strings is tested; the rest of the mask is left open.
    EXPECT_EQ(m["340D0003"].get<int>() & 0x40000, 0x40000);
    EXPECT_EQ(m["3FDE0003"], 65001);
    // The plain body is derived from the HTML: tags are dropped, &amp; is decoded, and the
    // paragraphs are parted by one CRLF with none at the end.
    EXPECT_EQ(m["1000001F"], "Привет, мир & 世界 😀\r\nSecond");
    std::string htmlHex;
    // Unsigned bytes matter here: a negative char would be widened to an int and print as eight
    // digits instead of two.
    for (unsigned char c : htmlText) {
        char buf[3];
        std::snprintf(buf, sizeof buf, "%02x", c);
        htmlHex += buf;
    }
    EXPECT_EQ(m["10130102"], htmlHex) << "the HTML bytes without the terminating NUL";
    EXPECT_EQ(m["{00020329-0000-0000-C000-000000000046}/Keywords"], (nlohmann::json{"Red", "Зелёный"}));
    // rfind with position 0 matches only at the start of the key, so this rejects keys that begin
    // with _bad_size.
    for (const auto& [key, value] : m.items()) EXPECT_TRUE(key.rfind("_bad_size", 0) != 0) << key << " " << value;

    ASSERT_EQ(m["_recipients"].size(), 2u);
    EXPECT_EQ(m["_recipients"][0]["_header"], "0000000000000000");
    EXPECT_EQ(m["_recipients"][0]["3001001F"], "Анна Петрова");
    EXPECT_EQ(m["_recipients"][0]["3002001F"], "SMTP");
    EXPECT_EQ(m["_recipients"][0]["0C150003"], 1);
    EXPECT_EQ(m["_recipients"][1]["0C150003"], 2);
    ASSERT_EQ(m["_attachments"].size(), 2u);
    EXPECT_EQ(m["_attachments"][0]["37010102"]["size"], 9000);
    EXPECT_EQ(m["_attachments"][0]["37010102"]["sha256"], reportSha);
    EXPECT_EQ(m["_attachments"][0]["0E210003"], 0);
    EXPECT_EQ(m["_attachments"][1]["0E210003"], 1);
    EXPECT_EQ(m["_attachments"][1]["3707001F"], "note.txt");

    const auto eml = MsgToEml(path, m_dir);
    ASSERT_TRUE(eml.is_object());
    EXPECT_EQ(eml["subject"], "Отчёт: 世界 😀");
    EXPECT_NE(eml["to"].get<std::string>().find("anna@example.org"), std::string::npos) << eml["to"];
    EXPECT_NE(eml["cc"].get<std::string>().find("bob@example.org"), std::string::npos) << eml["cc"];
    EXPECT_NE(eml["from"].get<std::string>().find("sender@example.org"), std::string::npos) << eml["from"];
    // msgconvert re-encodes non-ASCII bodies (it does so with Outlook's own files too), so only the
    // ASCII part is compared here; the olefile dump above checks the exact text.
    EXPECT_NE(eml["html"].get<std::string>().find("<p>Second</p>"), std::string::npos) << eml["html"];
    EXPECT_NE(eml["text"].get<std::string>().find("Second"), std::string::npos) << eml["text"];
    EXPECT_EQ(eml["attachments"]["note.txt"], "8950abfda7b727630760dd35bcf5c3daa7631aff223a90f7728c0d2521dde10c");
    EXPECT_EQ(eml["attachments"]["report.bin"], reportSha);
    EXPECT_EQ(eml["attachments"].size(), 2u);
}

// A message whose attachment data a PST store encoded ahead (permuted, in its blocks) still gives an MSG file the
// plain bytes: in memory (one of 20 bytes, in the mini stream) and in big streams alike.
TEST_F(MsgWriterTest, AttachmentsEncodedAheadKeepTheirBytes)
{
    Message plain;
    plain.props.Set(kPidTagMessageClass, PropValue::String("IPM.Note"));
    plain.props.Set(kPidTagSubject, PropValue::String("encoded ahead"));
    for (const size_t size : {size_t(20), size_t(9000), size_t(300000)}) {
        Attachment a;
        const std::string name = "part" + std::to_string(size) + ".bin";
        a.props.Set(kPidTagAttachLongFilename, PropValue::String(name));
        a.props.Set(kPidTagAttachMethod, PropValue::Long(1));
        // Adding the size shifts the pattern, so the three attachments start with different bytes
        // (20, 40 and 224) and a mix-up between them would show.
        for (size_t i = 0; i < size; ++i) a.data.push_back(uint8_t(i * 31 + size));
        plain.attachments.push_back(std::move(a));
    }
    // The copy is made before encoding, so the plain message keeps its original bytes as the
    // reference.
    Message ahead = plain;
    pst::EncodeAttachmentsAhead(ahead);
    ASSERT_TRUE(ahead.attachments[2].encoded);
    WriteMsgFile(plain, m_dir / "plain.msg");
    WriteMsgFile(ahead, m_dir / "ahead.msg");
    const nlohmann::json expected = DumpMsg(m_dir / "plain.msg", m_dir)["message"]["_attachments"];
    const nlohmann::json got = DumpMsg(m_dir / "ahead.msg", m_dir)["message"]["_attachments"];
    ASSERT_EQ(expected.size(), 3u);
    // Comparing two dumps proves nothing if both are empty, so the count and the largest size are
    // pinned first.
    EXPECT_EQ(expected[2]["37010102"]["size"], 300000);
    EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace korvale
