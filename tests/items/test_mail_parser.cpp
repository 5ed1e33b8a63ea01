// Mail documents on the save road, the list-header road and the reading-pane body.
#include <atomic>

#include "fixtures/OlmBuilder.h"
#include "ItemTestSupport.h"

namespace korvale {
namespace {

using testing::Iso;
using testing::ParseOne;
using testing::Preview;
using testing::ScopedTz;

// A mail with every element the parser reads, in the order Outlook writes them.
constexpr std::string_view kFullMail = R"(<?xml version="1.0" encoding="UTF-8"?>
<emails><email>
<OPFMessageCopyAttachmentList>
  <messageAttachment OPFAttachmentName="report" OPFAttachmentContentExtension="pdf" OPFAttachmentContentType="application/pdf"
    OPFAttachmentContentFileSize="1234" OPFAttachmentURL="Accounts/a/com.microsoft.__Attachments/report0AB1C2"/>
  <messageAttachment OPFAttachmentName="logo.png" OPFAttachmentContentID="&lt;logo1@x&gt;"
    OPFAttachmentURL="Accounts/a/com.microsoft.__Attachments/logo.png@99"/>
</OPFMessageCopyAttachmentList>
<OPFMessageCopyBCCAddresses><emailAddress OPFContactEmailAddressAddress="" OPFContactEmailAddressName="Hidden Person"/></OPFMessageCopyBCCAddresses>
<OPFMessageCopyBody>Plain &amp; simple</OPFMessageCopyBody>
<OPFMessageCopyCCAddresses><emailAddress OPFContactEmailAddressAddress="cc@example.com" OPFContactEmailAddressName=""/></OPFMessageCopyCCAddresses>
<OPFMessageCopyCategoryList><category OPFCategoryCopyName="Work"/><category OPFCategoryCopyName=""/><category OPFCategoryCopyName="Home"/></OPFMessageCopyCategoryList>
<OPFMessageCopyFromAddresses><emailAddress OPFContactEmailAddressAddress="alice@example.com" OPFContactEmailAddressName="Alice &quot;Al&quot; Smith, PhD"/></OPFMessageCopyFromAddresses>
<OPFMessageCopyHTMLBody>&lt;p&gt;Hi &lt;img src="cid:logo1@x"&gt;&lt;/p&gt;</OPFMessageCopyHTMLBody>
<OPFMessageCopyMessageID>&lt;m1@example.com&gt;</OPFMessageCopyMessageID>
<OPFMessageCopyReceivedTime>2019-08-05T14:05:10</OPFMessageCopyReceivedTime>
<OPFMessageCopySentTime>2019-08-05T14:03:00</OPFMessageCopySentTime>
<OPFMessageCopySubject>Quarterly: report?</OPFMessageCopySubject>
<OPFMessageCopyToAddresses>
  <emailAddress OPFContactEmailAddressAddress="p@example.com"/>
  <emailAddress OPFContactEmailAddressName="Bob"/>
  <emailAddress OPFContactEmailAddressAddress="q@example.com" OPFContactEmailAddressName="Carol"/>
</OPFMessageCopyToAddresses>
<OPFMessageGetHasHTML>1</OPFMessageGetHasHTML>
<OPFMessageGetIsRead>1</OPFMessageGetIsRead>
<OPFMessageGetPriority> -2x</OPFMessageGetPriority>
</email></emails>)";

// Runs the full sample through the save road and pins how missing, empty and odd attribute values
// end up in the record.
TEST(MailSave, ReadsEveryField)
{
    OlmItemRecord r = ParseOne(kFullMail);
    ASSERT_EQ(r.kind, OlmItemKind::kMail);
    EXPECT_EQ(r.filled, 1);
    const MessageFields& m = r.message;
    EXPECT_EQ(m.subject, "Quarterly: report?");
    EXPECT_TRUE(r.subjectPresent);
    EXPECT_EQ(Iso(m.sentTime), "2019-08-05 14:03:00");
    EXPECT_EQ(Iso(m.receivedTime), "2019-08-05 14:05:10");
    // The filter date is the sent time cut to midnight, so a range filter can compare whole days.
    EXPECT_EQ(Iso(r.filterDate), "2019-08-05 00:00:00");
    EXPECT_EQ(m.senderAddress, "alice@example.com");
    EXPECT_EQ(m.senderName, "Alice \"Al\" Smith, PhD");
    EXPECT_EQ(r.filterSender, "alice@example.com");
    EXPECT_EQ(m.toList, "p@example.com,Bob,q@example.com");
    EXPECT_EQ(m.ccList, "cc@example.com");
    // An empty address attribute counts as missing, so the name steps in.
    EXPECT_EQ(m.bccList, "Hidden Person");
    // Every kept name is followed by a semicolon, the last one too. The category with an empty
    // name is dropped from both the list and the count, so three elements give 2.
    EXPECT_EQ(m.categories, "Work;Home;");
    EXPECT_EQ(m.categoryCount, 2);
    // The text is " -2x": leading space is skipped and reading stops at the first character that
    // is not a digit.
    EXPECT_EQ(m.priority, -2);
    // Kept as the document's own text, not turned into a bool.
    EXPECT_EQ(m.hasHtmlText, "1");
    EXPECT_EQ(m.messageId, "<m1@example.com>");
    EXPECT_EQ(r.plainBody, "Plain & simple");
    EXPECT_EQ(r.htmlBody, "<p>Hi <img src=\"cid:logo1@x\"></p>");
    // Masked, so that other flags in the same field cannot fail the check.
    EXPECT_EQ(r.messageFlags & kItemFlagRead, kItemFlagRead);
    EXPECT_EQ(r.readIndicator, 1);

    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(r.attachments.size(), 2u);
    EXPECT_EQ(r.AttachmentCountText(), "2");
    EXPECT_EQ(r.attachments[0].fileName, "report.pdf");
    // "report0AB1C2" less its last 6 characters is "report"; the URL's last 4, "B1C2", follow.
    EXPECT_EQ(r.attachments[0].entryKey, "reportB1C2");  // no "@": name less 6, then last 4 of the URL
    EXPECT_EQ(r.attachments[0].contentType, "application/pdf");
    EXPECT_EQ(r.attachments[0].fileSize, 1234);
    EXPECT_FALSE(r.attachments[0].isInline);
    // The tail is taken from the whole URL, "@" included: "logo.png" plus "g@99". That is why the
    // g appears twice.
    EXPECT_EQ(r.attachments[1].entryKey, "logo.pngg@99");  // base before "@", then the last 4 characters
    // The angle brackets are stripped, so the ID equals the text after "cid:" in the HTML body and
    // the image can be found by it.
    EXPECT_EQ(r.attachments[1].contentId, "logo1@x");
    EXPECT_TRUE(r.attachments[1].isInline);

    // Recipients in document order: Bcc, Cc, From, then To; a missing name becomes the address.
    struct Want {
        int kind;
        const char* name;
        const char* address;
    };
    const Want want[] = {
        {RecipientEntry::kBcc, "Hidden Person", ""},
        {RecipientEntry::kCc, "cc@example.com", "cc@example.com"},
        {RecipientEntry::kSender, "Alice \"Al\" Smith, PhD", "alice@example.com"},
        {RecipientEntry::kTo, "p@example.com", "p@example.com"},
        {RecipientEntry::kTo, "Bob", ""},
        {RecipientEntry::kTo, "Carol", "q@example.com"},
    };
    // Sizes must agree before the loop, which indexes both arrays with the same counter.
    ASSERT_EQ(r.recipients.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.recipients[i].kind, want[i].kind);
        EXPECT_EQ(r.recipients[i].displayName, want[i].name);
        EXPECT_EQ(r.recipients[i].address, want[i].address);
        EXPECT_EQ(r.recipients[i].addressType, "");
    }
}

// Fields are found by element name, not by position, so a document that departs from the usual
// order loses nothing.
TEST(MailSave, ElementOrderDoesNotHideFields)
{
    // Subject before the body and From after To: every field is still read.
    OlmItemRecord r = ParseOne(R"(<emails><email>
        <OPFMessageCopySubject>Late</OPFMessageCopySubject>
        <OPFMessageCopyToAddresses><emailAddress OPFContactEmailAddressAddress="t@x"/></OPFMessageCopyToAddresses>
        <OPFMessageCopyBody>body</OPFMessageCopyBody>
        <OPFMessageCopyFromAddresses><emailAddress OPFContactEmailAddressAddress="f@x"/></OPFMessageCopyFromAddresses>
        </email></emails>)");
    EXPECT_EQ(r.message.subject, "Late");
    EXPECT_EQ(r.plainBody, "body");
    EXPECT_EQ(r.message.toList, "t@x");
    EXPECT_EQ(r.message.senderAddress, "f@x");
}

// An element that is absent leaves its field at the default, which callers can tell from one that
// was present but unreadable.
TEST(MailSave, MissingElementsKeepStartingValues)
{
    OlmItemRecord r = ParseOne(
        "<emails><email><OPFMessageCopyCCAddresses>"
        "<emailAddress OPFContactEmailAddressAddress='c@x'/></OPFMessageCopyCCAddresses>"
        "</email></emails>");
    EXPECT_EQ(r.message.ccList, "c@x");  // Cc is read without a plain body
    EXPECT_FALSE(r.subjectPresent);
    // A missing date equals a default-constructed value; an unreadable one is marked invalid
    // instead, as the next test shows.
    EXPECT_EQ(r.message.sentTime, OleDateValue{});
    EXPECT_EQ(r.filterDate.value, 0.0);
    // No attachments read as "--", not "0", so this text must not be parsed as a number.
    EXPECT_EQ(r.AttachmentCountText(), "--");
    EXPECT_EQ(r.readIndicator, 0);  // the document does not say it was read
    // The optional keeps "not stated" apart from "unread", a difference that readIndicator loses
    // by showing 0.
    EXPECT_EQ(r.message.isRead, std::nullopt);
}

TEST(MailSave, UnreadableDatesAreInvalid)
{
    OlmItemRecord r = ParseOne(
        "<emails><email><OPFMessageCopySentTime>yesterday</OPFMessageCopySentTime>"
        "<OPFMessageCopyReceivedTime>2019-08-05T14:03:00Z</OPFMessageCopyReceivedTime>"
        "</email></emails>");
    EXPECT_FALSE(r.message.sentTime.IsValid());
    // The filter date depends on the sent time alone: the received time in this document is
    // readable and still does not stand in for it.
    EXPECT_EQ(r.filterDate.value, 0.0);
    EXPECT_EQ(Iso(r.message.receivedTime), "2019-08-05 14:03:00");
}

TEST(MailSave, EveryEmailElementIsOneItem)
{
    std::vector<OlmItemRecord> records = ParseItemRecords(
        "<emails><email><OPFMessageCopySubject>one</OPFMessageCopySubject></email>"
        "<email><OPFMessageCopySubject>two</OPFMessageCopySubject></email></emails>");
    // Two email elements under one root give two records in document order, with no field carried
    // over from the first to the second.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].message.subject, "one");
    EXPECT_EQ(records[1].message.subject, "two");
}

TEST(MailSave, StopFlagEndsTheMessageLoop)
{
    // The flag is raised before parsing starts, so even a complete first mail yields no record. It
    // is atomic, so another thread may set it while a parse runs.
    std::atomic<bool> stop{true};
    EXPECT_TRUE(ParseItemRecords(kFullMail, &stop).empty());
}

TEST(MailSave, SinkDecidesByKind)
{
    // A sink that takes mail and refuses other kinds. WantsKind is the gate and WriteItem receives
    // what passes it; the counter shows which calls got through.
    struct MailOnly : ItemSink {
        int written = 0;
        bool WantsKind(OlmItemKind kind) override { return kind == OlmItemKind::kMail; }
        void WriteItem(OlmItemRecord&) override { ++written; }
    } sink;
    // A refused document reports kNone, the same result a caller uses to see that nothing was
    // written.
    EXPECT_EQ(ConvertItemDocument("<contact><OPFContactCopyDisplayName>x</OPFContactCopyDisplayName></contact>", sink),
              OlmItemKind::kNone);
    EXPECT_EQ(ConvertItemDocument(kFullMail, sink), OlmItemKind::kMail);
    // One write after two conversions: the mail arrived and the refused contact did not.
    EXPECT_EQ(sink.written, 1);
}

// Builds a mail with the fixture builder and reads it back, so escaping on one side and unescaping
// on the other must cancel out for quotes, angle brackets and UTF-8 text.
TEST(MailSave, BuilderMailRoundTrips)
{
    fixtures::MailSpec spec;
    spec.subject = "Grüße <&> ünïcode";
    spec.from = fixtures::Address{"Zoë, \"Z\"", "zoe@example.com"};
    spec.to = {{"", "a@example.com"}, {"B", "b@example.com"}};
    spec.cc = {{"C only", ""}};
    spec.sentTime = "2024-03-05T09:15:00";
    // Holds a literal "&amp;" that must survive as written. Decoding twice would shorten it to "&"
    // and change the HTML.
    spec.htmlBody = "<b>bold</b> &amp;";
    spec.priority = 1;
    spec.categories = {"Red"};
    fixtures::AttachmentSpec att;
    att.fileName = "photo";
    att.extension = "jpg";
    spec.attachments = {att};
    // The path has angle brackets and an "@" in its last segment, so it must be escaped in the XML
    // and also exercises the key rule.
    const std::string entry = "Accounts/a/com.microsoft.__Attachments/<att00001_photo@korvale.invalid>";
    OlmItemRecord r = ParseOne(fixtures::OlmBuilder::MailXml(spec, {entry}));
    EXPECT_EQ(r.message.subject, *spec.subject);
    EXPECT_EQ(r.message.senderName, "Zoë, \"Z\"");
    EXPECT_EQ(r.message.toList, "a@example.com,b@example.com");
    EXPECT_EQ(r.message.ccList, "C only");
    EXPECT_EQ(r.htmlBody, *spec.htmlBody);
    // The spec sets just the HTML body; the "1" follows from its presence.
    EXPECT_EQ(r.message.hasHtmlText, "1");
    EXPECT_EQ(r.message.priority, 1);
    EXPECT_EQ(Iso(r.message.sentTime), "2024-03-05 09:15:00");
    ASSERT_EQ(r.attachments.size(), 1u);
    EXPECT_EQ(r.attachments[0].fileName, "photo.jpg");
    EXPECT_EQ(r.attachments[0].url, entry);
    // The leading "<" is dropped, "att00001_photo" is the part before "@", and "lid>" are the
    // URL's last four characters.
    EXPECT_EQ(r.attachments[0].entryKey, "att00001_photolid>");
}

// --- Attachment names and keys ---

TEST(AttachmentRefs, FileNames)
{
    struct Case {
        const char* name;
        const char* ext;
        const char* want;
    };
    // An extension the name already ends with is not added again. With no extension, "msg" gets
    // ".eml", while the path text, which already contains dots, gets nothing. The extension is
    // cleaned like the name: "/../evil" turns into "_.._evil" and cannot open a new folder.
    const Case cases[] = {
        {"report", "pdf", "report.pdf"},
        {"msg", "", "msg.eml"},
        {"a:b.txt", "txt", "a_b.txt"},
        {"../../etc/passwd", "", "_.._etc_passwd"},  // never a path
        {"", "", ".eml"},
        {"x", "/../evil", "x._.._evil"},  // nor through its extension
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AttachmentFileName(c.name, c.ext), c.want);
    }
}

TEST(AttachmentRefs, KeysFollowTheScannerRule)
{
    struct Case {
        const char* url;
        const char* want;
    };
    // The key is a base plus the URL's last four characters. The base is the last path segment
    // without leading "<" characters, up to the "@", or less 6 characters when there is no "@":
    // "image001.png" gives "image0" and then ".png". An empty base makes the whole key empty, tail
    // or not. Counting is by code point: the last four bytes of the Greek row would be two
    // letters, not four.
    const Case cases[] = {
        {"Accounts/a/com.microsoft.__Attachments/report.pdf@ABCD1234", "report.pdf1234"},
        {"Accounts/a/com.microsoft.__Attachments/<<att01_x.png@host>", "att01_x.pngost>"},
        {"Accounts/a/com.microsoft.__Attachments/image001.png", "image0.png"},  // no "@": less 6, last 4
        {"image001.png", "image0.png"},                                         // no "/": the whole text
        {"Accounts/a/com.microsoft.__Attachments/abcdef", ""},                  // 6 characters leave nothing
        {"Accounts/a/com.microsoft.__Attachments/@only", ""},                   // nothing before "@"
        {"Accounts/a/com.microsoft.__Attachments/<@x", ""},
        {"", ""},
        {"Accounts/a/com.microsoft.__Attachments/Résumé.docx@Ωμέγα", "Résumé.docxμέγα"},  // code points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(AttachmentKeyFromUrl(c.url), c.want);
    }
}

// The second way to find an entry, by the attachment's own name. The entry may equal that name or
// continue with "@", after an optional "<"; any other extra text before or after it, such as
// ".exe" or "old-", is a mismatch.
TEST(AttachmentRefs, FallbackByName)
{
    AttachmentInfo info;
    info.originalName = "report.pdf";
    EXPECT_TRUE(AttachmentEntryNameMatches("report.pdf", info));
    EXPECT_TRUE(AttachmentEntryNameMatches("report.pdf@AB12", info));
    EXPECT_TRUE(AttachmentEntryNameMatches("<report.pdf@AB12>", info));
    EXPECT_FALSE(AttachmentEntryNameMatches("report.pdf.exe", info));
    EXPECT_FALSE(AttachmentEntryNameMatches("old-report.pdf", info));
    // An attachment without a name matches nothing, so it cannot claim an entry that belongs to
    // another one.
    info.originalName.clear();
    EXPECT_FALSE(AttachmentEntryNameMatches("report.pdf", info));
}

// --- Preview road ---

TEST(MailPreview, HeaderFields)
{
    PreviewLists lists = Preview(kFullMail);
    // Checked with an assertion because h below refers to the first element.
    ASSERT_EQ(lists.mails.size(), 1u);
    const MailPreviewHeader& h = lists.mails[0];
    // The list shows the subject as written; file-name cleaning is for file names.
    EXPECT_EQ(h.m_strItemTitle, "Quarterly: report?");
    // The list prefers the address even though this sender has a name.
    EXPECT_EQ(h.m_strItemFrom, "alice@example.com");
    EXPECT_EQ(h.m_strItemTo, "p@example.com,Bob,q@example.com");
    EXPECT_EQ(h.m_strItemCc, "cc@example.com");
    EXPECT_EQ(h.m_strItemDate, "2019-08-05 14:03:00");
    EXPECT_EQ(h.m_nItemPriority, -2);
    EXPECT_EQ(h.m_nItemKind, 3);
    EXPECT_TRUE(h.m_bItemHasAttachments);
    ASSERT_EQ(h.m_arrLoadedAttachments.size(), 2u);
    // File names are built as on the save road, with the extension joined on, so the list and the
    // saved file agree.
    EXPECT_EQ(h.m_arrLoadedAttachments[0].fileName, "report.pdf");
    EXPECT_EQ(h.isRead, true);
}

TEST(MailPreview, DateIsLocalAndRoundedToTheMinute)
{
    struct Case {
        const char* zone;
        const char* sent;
        const char* want;
    };
    // Seconds round to the nearest minute: 29 falls back to 08:33 and 30 moves on to 08:34. In New
    // York 02:59:45 UTC is 21:59:45 the evening before, which rounds to 22:00 on 31 December. An
    // unreadable date gives an empty text, yet the mail is still listed.
    const Case cases[] = {
        {"UTC", "2019-08-05T08:33:29", "2019-08-05 08:33:00"},
        {"UTC", "2019-08-05T08:33:30", "2019-08-05 08:34:00"},
        {"Asia/Kolkata", "2019-08-05T08:33:00", "2019-08-05 14:03:00"},
        {"America/New_York", "2019-01-01T02:59:45", "2018-12-31 22:00:00"},  // EST, day and year change
        {"America/New_York", "2019-07-01T12:00:00", "2019-07-01 08:00:00"},  // EDT
        {"UTC", "not a date", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.sent);
        // Must be in place before Preview runs, because the header stores a finished local text
        // and not the instant.
        ScopedTz tz(c.zone);
        PreviewLists lists = Preview(std::string("<emails><email><OPFMessageCopySentTime>") + c.sent +
                                     "</OPFMessageCopySentTime></email></emails>");
        ASSERT_EQ(lists.mails.size(), 1u);
        EXPECT_EQ(lists.mails[0].m_strItemDate, c.want);
    }
}

TEST(MailPreview, ListTextsKeepTheirCharactersOnOneLine)
{
    struct Case {
        const char* subject;
        const char* want;
    };
    // Subjects stand here as XML text, so "&lt;" and "&#10;" are decoded on the way in. Line
    // breaks and tabs then become single spaces and the ends are trimmed. Characters and device
    // names that SanitizeFileName would alter, such as "?" or "con", stay as they are.
    const Case cases[] = {
        {"Lunch on Friday?", "Lunch on Friday?"},
        {"&lt;figures&gt;", "<figures>"},
        {"a/b\\c:d*e|f\"g", "a/b\\c:d*e|f\"g"},
        {"  two&#10;lines&#9;tab  ", "two lines tab"},
        {"con", "con"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        PreviewLists lists = Preview(std::string("<emails><email><OPFMessageCopySubject>") + c.subject +
                                     "</OPFMessageCopySubject></email></emails>");
        ASSERT_EQ(lists.mails.size(), 1u);
        EXPECT_EQ(lists.mails[0].m_strItemTitle, c.want);
    }
}

TEST(MailPreview, MissingSubjectAndFromName)
{
    PreviewLists lists = Preview(
        "<emails><email><OPFMessageCopyFromAddresses>"
        "<emailAddress OPFContactEmailAddressName='Only: Name'/>"
        "</OPFMessageCopyFromAddresses></email></emails>");
    ASSERT_EQ(lists.mails.size(), 1u);
    // The list puts "Unknown" where the save road leaves the subject empty and reports it through
    // subjectPresent.
    EXPECT_EQ(lists.mails[0].m_strItemTitle, "Unknown");
    // Without an address the name is shown, with its colon kept.
    EXPECT_EQ(lists.mails[0].m_strItemFrom, "Only: Name");
    EXPECT_FALSE(lists.mails[0].m_bItemHasAttachments);
}

TEST(MailBody, HtmlPlainAndAttachments)
{
    ItemBody body = ReadItemBody(kFullMail);
    // Entities are decoded once, giving the same HTML as the save road.
    EXPECT_EQ(body.m_strItemHtmlBody, "<p>Hi <img src=\"cid:logo1@x\"></p>");
    EXPECT_EQ(body.m_strItemHasHtml, "1");
    EXPECT_EQ(body.plainBody, "Plain & simple");
    EXPECT_TRUE(body.m_bItemHasAttachments);
    ASSERT_EQ(body.m_arrItemAttachments.size(), 2u);
    // The key matches the one in the saved record, so the reading pane and the save road look up
    // the same archive entry.
    EXPECT_EQ(body.m_arrItemAttachments[1].entryKey, "logo.pngg@99");  // base before "@", then the last 4 characters

    // A note has no HTML of its own; its text is delivered in the HTML field, so a viewer reads
    // one field for both kinds.
    ItemBody note = ReadItemBody("<note><OPFNoteCopyText>sticky</OPFNoteCopyText></note>");
    EXPECT_EQ(note.m_strItemHtmlBody, "sticky");
    // A document with no body to show gives an empty text, not an error.
    EXPECT_TRUE(ReadItemBody("<task/>").m_strItemHtmlBody.empty());
}

}  // namespace
}  // namespace korvale
