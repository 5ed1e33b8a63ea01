// One full mail written through the mail store API into a PST and into an MSG file, read back by the strict
// npm readers (pst-extractor, msgreader) next to pffexport, readpst and our own check.
#include "readers/NodeReaders.h"
#include "test_pst_support.h"

#include "store/MailStore.h"
#include "store/mapi/PropTags.h"

#include <gtest/gtest.h>

namespace korvale {
namespace {

using namespace korvale::pst::testing;
using nlohmann::json;
using readers::FolderAt;

std::string Sha256Of(const fs::path& file, const TempDir& dir)
{
    std::string out;
    EXPECT_EQ(RunCommand("sha256sum " + Quote(file), out, dir.Path()), 0) << out;
    return out.substr(0, 64);
}

struct Recip {
    std::string name, address;
    int type;  // 1 To, 2 Cc, 3 Bcc
};

// The mail both tests write: sender, To/Cc/Bcc recipients with non-ASCII names, an HTML body with its own plain
// text, a text attachment, a binary one large enough to span several data blocks, and an embedded message.
struct SampleMail {
    std::string subject = "Quarterly report – Отчёт 報告 😀";
    std::string plain = "Hello Иван,\r\nthe figures are attached: 東京 café.\r\n";
    std::string html = "<html><body><p>Hello <b>Иван</b>,</p><p>the figures are attached: 東京 café.</p></body></html>";
    std::vector<Recip> recipients = {{"Иван Петров", "ivan@example.com", 1},
                                     {"Bob Stone", "bob@example.com", 1},
                                     {"Κώστας Π.", "kostas@example.org", 2},
                                     {"Hidden Person", "hidden@example.net", 3}};
    std::string textName = "notes.txt", binaryName = "Отчёт 2019.bin";
    fs::path textFile, binaryFile;
    std::string textSha, binarySha;
    size_t binarySize = 70000;

    explicit SampleMail(const TempDir& dir)
    {
        textFile = dir / "notes-src.txt";
        std::ofstream(textFile, std::ios::binary) << "line one\r\nline two\r\n";
        binaryFile = dir / "binary-src.bin";
        std::string bytes;
        std::mt19937 rng(11);
        for (size_t i = 0; i < binarySize; ++i) bytes += char(rng());
        std::ofstream(binaryFile, std::ios::binary) << bytes;
        textSha = Sha256Of(textFile, dir);
        binarySha = Sha256Of(binaryFile, dir);
        std::ofstream(dir / "body.html", std::ios::binary) << html;
    }

    void Fill(MailItem& item, const TempDir& dir) const
    {
        item.SetProp(kPidTagSubject, subject);
        item.SetProp(kPidTagSenderName, "Zoë Müller");
        item.SetProp(kPidTagSenderEmailAddress, "zoe@example.com");
        item.SetProp(kPidTagSenderAddressType, "SMTP");
        item.SetProp(kPidTagSentRepresentingName, "Zoë Müller");
        item.SetProp(kPidTagSentRepresentingEmailAddress, "zoe@example.com");
        item.SetProp(kPidTagSentRepresentingAddressType, "SMTP");
        item.SetProp(kPidTagClientSubmitTime, FileTime::FromUnixSeconds(1565013780));  // 2019-08-05 14:03 UTC
        item.SetProp(kPidTagMessageDeliveryTime, FileTime::FromUnixSeconds(1565013840));
        std::string to, cc, bcc;
        for (const Recip& r : recipients) {
            item.AddRecipient(r.name, r.address, "SMTP", r.type);
            std::string& list = r.type == 1 ? to : r.type == 2 ? cc : bcc;
            list += (list.empty() ? "" : "; ") + r.name;
        }
        item.SetProp(kPidTagDisplayTo, to);
        item.SetProp(kPidTagDisplayCc, cc);
        item.SetProp(kPidTagDisplayBcc, bcc);
        item.ImportFile(dir / "body.html", ImportFormat::Html);
        item.SetProp(kPidTagBody, plain);
        item.SetProp(kPidTagMessageFlags, kMsgFlagRead);  // read, and no longer unsent
        item.AddAttachment(textFile, kAttachByValue, -1, textName)->Save();
        item.AddAttachment(binaryFile, kAttachByValue, -1, binaryName)->Save();
        Message inner;
        inner.SetMessageClass("IPM.Note");
        inner.props.Set(kPidTagSubject, PropValue::String("Forwarded: 旧い報告"));
        inner.props.Set(kPidTagBody, PropValue::String("inner body ✓"));
        inner.props.Set(kPidTagSenderName, PropValue::String("Ann Old"));
        inner.props.Set(kPidTagSenderEmailAddress, PropValue::String("ann@example.com"));
        inner.props.Set(kPidTagSenderAddressType, PropValue::String("SMTP"));
        inner.recipients.push_back(Recipient::Make("Zoë Müller", "zoe@example.com", "SMTP", RecipientType::To));
        item.AddEmbeddedMessage(inner, "Forwarded: 旧い報告")->Save();
    }
};

TEST(NpmReaders, PstMailReadsBackInPstExtractorPffexportAndReadpst)
{
    TempDir dir;
    SampleMail sample(dir);
    const fs::path pst = dir / "mail.pst";
    {
        StoreConnection connection;
        auto store = connection.OpenPstStore(pst, "Readers");
        auto inbox = store->RootFolder()->AddSubfolder("Inbox", "IPF.Note");
        auto item = inbox->AddItem("IPM.Note");
        sample.Fill(*item, dir);
        item->Save();
        connection.Logoff();
    }
    ExpectCheckClean(pst);

    const json dump = readers::PstExtractorDump(pst);
    ASSERT_TRUE(dump.contains("root"));
    EXPECT_EQ(dump["storeName"], "Readers");
    const json* inbox = FolderAt(dump["root"], "Top of Outlook data file/Inbox");
    ASSERT_TRUE(inbox) << dump["root"].dump(1).substr(0, 2000);
    EXPECT_EQ((*inbox)["containerClass"], "IPF.Note");
    ASSERT_EQ((*inbox)["items"].size(), 1u);
    const json& m = (*inbox)["items"][0];
    EXPECT_EQ(m["messageClass"], "IPM.Note");
    EXPECT_EQ(m["subject"], sample.subject);
    EXPECT_EQ(m["senderName"], "Zoë Müller");
    EXPECT_EQ(m["senderAddress"], "zoe@example.com");
    EXPECT_EQ(m["senderAddressType"], "SMTP");
    EXPECT_EQ(m["displayTo"], "Иван Петров; Bob Stone");
    EXPECT_EQ(m["displayCc"], "Κώστας Π.");
    EXPECT_EQ(m["displayBcc"], "Hidden Person");
    EXPECT_EQ(m["body"], sample.plain);
    EXPECT_EQ(m["bodyHtml"], sample.html);
    EXPECT_EQ(m["isRead"], true);
    EXPECT_EQ(m["clientSubmitTime"], "2019-08-05T14:03:00.000Z");
    EXPECT_EQ(m["deliveryTime"], "2019-08-05T14:04:00.000Z");
    ASSERT_EQ(m["recipients"].size(), sample.recipients.size());
    for (size_t i = 0; i < sample.recipients.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m["recipients"][i]["name"], sample.recipients[i].name);
        EXPECT_EQ(m["recipients"][i]["address"], sample.recipients[i].address);
        EXPECT_EQ(m["recipients"][i]["addressType"], "SMTP");
        EXPECT_EQ(m["recipients"][i]["type"], sample.recipients[i].type);
    }
    ASSERT_EQ(m["attachments"].size(), 3u);
    EXPECT_EQ(m["attachments"][0]["longFilename"], sample.textName);
    EXPECT_EQ(m["attachments"][0]["sha256"], sample.textSha);
    EXPECT_EQ(m["attachments"][1]["longFilename"], sample.binaryName);
    EXPECT_EQ(m["attachments"][1]["length"], sample.binarySize);
    EXPECT_EQ(m["attachments"][1]["sha256"], sample.binarySha);
    EXPECT_EQ(m["attachments"][2]["method"], 5);
    const json& inner = m["attachments"][2]["embedded"];
    EXPECT_EQ(inner["subject"], "Forwarded: 旧い報告");
    EXPECT_EQ(inner["body"], "inner body ✓");
    EXPECT_EQ(inner["senderName"], "Ann Old");
    ASSERT_EQ(inner["recipients"].size(), 1u);
    EXPECT_EQ(inner["recipients"][0]["address"], "zoe@example.com");

    // libpff sees the same recipients and bytes.
    const fs::path msg = PffExport(pst, dir.Path()) / "Top of Outlook data file" / "Inbox" / "Message00001";
    const std::string recips = Slurp(msg / "Recipients.txt");
    for (const Recip& r : sample.recipients)
        EXPECT_NE(recips.find(r.address), std::string::npos) << r.address << "\n" << recips;
    EXPECT_EQ(Sha256Of(msg / "Attachments" / ("2_" + sample.binaryName), dir), sample.binarySha);
    EXPECT_NE(Slurp(msg / "Message.html").find("<b>Иван</b>"), std::string::npos);

    // readpst writes the sender, the Bcc names it keeps for forensics, both bodies and the attachments.
    ReadPst(pst, dir / "readpst");
    const std::string mbox = Slurp(dir / "readpst" / "Inbox.mbox");
    // "Zoë Müller" as an RFC 2047 word.
    EXPECT_NE(mbox.find("From: =?utf-8?B?Wm/DqyBNw7xsbGVy?= <zoe@example.com>\n"), std::string::npos)
        << mbox.substr(0, 1500);
    EXPECT_NE(mbox.find("X-libpst-forensic-bcc: Hidden Person\n"), std::string::npos);
    EXPECT_NE(mbox.find(sample.html), std::string::npos);
    EXPECT_NE(mbox.find("filename=\"notes.txt\""), std::string::npos);
    EXPECT_NE(mbox.find("inner body ✓"), std::string::npos);
}

TEST(NpmReaders, MsgMailReadsBackInMsgreader)
{
    TempDir dir;
    SampleMail sample(dir);
    const fs::path path = dir / "mail.msg";
    {
        StoreConnection connection;
        auto item = connection.CreateMsgFile(path, "IPM.Note");
        sample.Fill(*item, dir);
        item->Save();
    }
    const json m = readers::MsgReaderDump(path);
    ASSERT_TRUE(m.contains("subject")) << m.dump().substr(0, 2000);
    EXPECT_EQ(m["messageClass"], "IPM.Note");
    EXPECT_EQ(m["subject"], sample.subject);
    EXPECT_EQ(m["senderName"], "Zoë Müller");
    EXPECT_EQ(m["senderEmail"], "zoe@example.com");
    EXPECT_EQ(m["body"], sample.plain);
    EXPECT_EQ(m["clientSubmitTime"], "Mon, 05 Aug 2019 14:03:00 GMT");
    ASSERT_TRUE(m.contains("html"));
    EXPECT_EQ(m["html"]["length"], sample.html.size());
    static const char* const kTypes[] = {"", "to", "cc", "bcc"};
    ASSERT_EQ(m["recipients"].size(), sample.recipients.size());
    for (size_t i = 0; i < sample.recipients.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m["recipients"][i]["name"], sample.recipients[i].name);
        EXPECT_EQ(m["recipients"][i]["email"], sample.recipients[i].address);
        EXPECT_EQ(m["recipients"][i]["addressType"], "SMTP");
        EXPECT_EQ(m["recipients"][i]["recipType"], kTypes[sample.recipients[i].type]);
    }
    ASSERT_EQ(m["attachments"].size(), 3u);
    EXPECT_EQ(m["attachments"][0]["fileName"], sample.textName);
    EXPECT_EQ(m["attachments"][0]["sha256"], sample.textSha);
    EXPECT_EQ(m["attachments"][1]["fileName"], sample.binaryName);
    EXPECT_EQ(m["attachments"][1]["length"], sample.binarySize);
    EXPECT_EQ(m["attachments"][1]["sha256"], sample.binarySha);
    EXPECT_EQ(m["attachments"][2]["innerMsgContent"], true);
    const json& inner = m["attachments"][2]["embedded"];
    EXPECT_EQ(inner["subject"], "Forwarded: 旧い報告");
    EXPECT_EQ(inner["body"], "inner body ✓");
    ASSERT_EQ(inner["recipients"].size(), 1u);
    EXPECT_EQ(inner["recipients"][0]["email"], "zoe@example.com");
}

}  // namespace
}  // namespace korvale
