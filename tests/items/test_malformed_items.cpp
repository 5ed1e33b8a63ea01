// Damaged item documents: every road survives them and keeps what is readable.
#include "fixtures/OlmBuilder.h"
#include "ItemTestSupport.h"

namespace korvale {
namespace {

using testing::ParseOne;
using testing::Preview;

// Feeds truncated, badly nested and empty item documents to ConvertItemDocument,
// PreviewItemDocument, ReadItemBody and ParseItemRecords. SampleDocuments builds well-formed
// documents with OlmBuilder, and the prefix test cuts each of them at every byte; the other tests
// use short literals, so the exact damage is visible. NullSink is the receiving end of
// ConvertItemDocument: it counts records and expects each one to arrive with filled equal to 1, so
// a half-built record fails the test even where no result is compared.
struct NullSink : ItemSink {
    int items = 0;
    void WriteItem(OlmItemRecord& record) override
    {
        ++items;
        EXPECT_EQ(record.filled, 1);
    }
};

// Gives one document per kind: mail, contact, group, event, task and note. Addresses, attachments
// and recurrences are filled in so that the cuts also land inside nested elements.
std::vector<std::string> SampleDocuments()
{
    using fixtures::OlmBuilder;
    fixtures::MailSpec mail;
    mail.subject = "S";
    mail.from = fixtures::Address{"F", "f@x"};
    mail.to = {{"T", "t@x"}};
    mail.sentTime = "2024-01-02T03:04:05";
    mail.htmlBody = "<p>h</p>";
    fixtures::AttachmentSpec att;
    att.fileName = "a.txt";
    mail.attachments = {att};
    fixtures::ContactSpec contact;
    contact.displayName = "C";
    contact.emails = {{"c@x", "0", ""}};
    contact.birthday = "2000-01-01T00:00:00";
    fixtures::GroupSpec group;
    group.displayName = "G";
    group.members = {{"m", "m@x"}};
    fixtures::EventSpec event;
    event.summary = "E";
    event.attendees = {{"a", "a@x"}};
    event.recurrence = fixtures::RecurrenceSpec{"Weekly", "1", "Monday", "", "2024-01-01T00:00:00", "", "3"};
    event.attachments = {att};
    fixtures::TaskSpec task;
    task.name = "T";
    task.dueDate = "2024-01-01T00:00:00";
    task.recurrence = fixtures::RecurrenceSpec{"Daily", "1", "", "1", "", "", ""};
    fixtures::NoteSpec note;
    note.title = "N";
    note.text = "n";
    return {OlmBuilder::MailXml(mail, {"A/com.microsoft.__Attachments/a.txt@1"}),
            OlmBuilder::ContactXml(contact),
            OlmBuilder::GroupXml(group),
            OlmBuilder::EventXml(event, {"A/com.microsoft.__Attachments/a.txt@1"}),
            OlmBuilder::TaskXml(task),
            OlmBuilder::NoteXml(note)};
}

TEST(MalformedItems, EveryPrefixOfEveryKindIsSafe)
{
    // Each prefix is copied into a buffer of its own size so AddressSanitizer sees an over-read.
    for (const std::string& doc : SampleDocuments()) {
        // The upper bound is inclusive, so both the empty string and the undamaged document are
        // run. The bytes handled grow with the square of the document length, which is why the
        // samples hold such short values.
        for (std::size_t n = 0; n <= doc.size(); ++n) {
            std::string prefix = doc.substr(0, n);
            NullSink sink;
            ConvertItemDocument(prefix, sink);
            PreviewLists lists;
            PreviewItemDocument(prefix, "F", lists);
            ReadItemBody(prefix);
        }
    }
}

TEST(MalformedItems, TruncatedMailKeepsWhatWasWritten)
{
    // The text stops inside the second emailAddress tag, with the address list, email and emails
    // all still open. Only the first address is complete, so the expected list is exactly "t@x".
    const std::string doc =
        "<emails><email><OPFMessageCopyBody>plain</OPFMessageCopyBody>"
        "<OPFMessageCopySubject>Kept</OPFMessageCopySubject><OPFMessageCopyToAddresses>"
        "<emailAddress OPFContactEmailAddressAddress=\"t@x\"/><emailAddre";
    OlmItemRecord r = ParseOne(doc);
    EXPECT_EQ(r.plainBody, "plain");
    EXPECT_EQ(r.message.subject, "Kept");
    EXPECT_EQ(r.message.toList, "t@x");
}

TEST(MalformedItems, WrongNestingIsRecovered)
{
    struct Case {
        const char* name;
        const char* xml;
        const char* subject;
    };
    // In the last case the bytes FF and FE are not valid UTF-8 and each becomes its own U+FFFD (EF
    // BF BD), so 5 bytes turn into 9. The blank before "b" also ends the hex escape; without it
    // "b" would be read as another hex digit.
    const Case cases[] = {
        // The body never ends: the subject is re-hung after it and still read.
        {"unended child",
         "<emails><email><OPFMessageCopyBody>text<OPFMessageCopySubject>Subj</OPFMessageCopySubject>"
         "</email></emails>",
         "Subj"},
        // A stray end tag stays text and closes nothing.
        {"lone end tag",
         "<emails><email></OPFMessageCopyBody><OPFMessageCopySubject>Subj</OPFMessageCopySubject>"
         "</email></emails>",
         "Subj"},
        // The subject is nested too deep: it is not a field of the message.
        {"too deep", "<emails><email><x><OPFMessageCopySubject>No</OPFMessageCopySubject></x></email></emails>", ""},
        {"junk after root",
         "<emails><email><OPFMessageCopySubject>Subj</OPFMessageCopySubject></email></emails>"
         "<emails>\x01\xff<</",
         "Subj"},
        {"bad bytes", "<emails><email><OPFMessageCopySubject>a\xff\xfe b</OPFMessageCopySubject></email></emails>",
         "a\xef\xbf\xbd\xef\xbf\xbd b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<OlmItemRecord> records = ParseItemRecords(c.xml);
        // Stops the test before records[0] is read from an empty vector. The "too deep" case must
        // also give a record, only with an empty subject.
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records[0].message.subject, c.subject);
    }
}

TEST(MalformedItems, DocumentsWithoutAnItem)
{
    // An item element alone is not enough: an empty contact yields nothing, and neither does an
    // email without its emails wrapper.
    const char* docs[] = {"",
                          "not xml",
                          "<emails/>",
                          "<emails>text only</emails>",
                          "<contacts><contact/></contacts>",
                          "<?xml version=\"1.0\"?><!-- nothing -->",
                          "<email><OPFMessageCopySubject>x</OPFMessageCopySubject></email>"};
    for (const char* doc : docs) {
        SCOPED_TRACE(doc);
        NullSink sink;
        ConvertItemDocument(doc, sink);
        EXPECT_EQ(sink.items, 0);
        PreviewLists lists = Preview(doc);
        EXPECT_TRUE(lists.mails.empty() && lists.contacts.empty() && lists.events.empty() && lists.tasks.empty() &&
                    lists.notes.empty());
    }
    // A group is recognised from its root element alone, whereas an empty contacts list has no
    // item to take a kind from.
    EXPECT_EQ(DetectItemKind("<group/>"), OlmItemKind::kGroup);
    EXPECT_EQ(DetectItemKind("<contacts/>"), OlmItemKind::kNone);
}

TEST(MalformedItems, Utf16DocumentReadsLikeUtf8)
{
    const std::string utf8 = "<note><OPFNoteCopyTitle>Grüße 日本</OPFNoteCopyTitle></note>";
    // FF FE is the byte order mark of little-endian UTF-16, so the loop below appends the low byte
    // of each unit first.
    std::string utf16 = "\xff\xfe";
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        char32_t cp = b;
        std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // Keeps the payload bits of the lead byte. For 日 (E6 97 A5) len is 3, the mask is 0x0F and
        // cp starts as 6; the two following bytes make it 0x197 and then 0x65E5.
        if (len > 1) cp = b & (0xFF >> (len + 1));
        for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += len;
        // Writes a single 16-bit unit per character, which holds only up to U+FFFF; a title with
        // characters above that would need surrogate pairs here.
        utf16 += static_cast<char>(cp & 0xFF);
        utf16 += static_cast<char>(cp >> 8);
    }
    OlmItemRecord r = ParseOne(utf16);
    EXPECT_EQ(r.message.subject, "Grüße 日本");
}

}  // namespace
}  // namespace korvale
