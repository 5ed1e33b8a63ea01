// Key derivation from entry names: folder key, entry category, attachment key.
#include <gtest/gtest.h>

#include "archive/OlmKeys.h"

namespace korvale {
namespace {

struct KeyCase {
    const char* name;
    const char* folderKey;
    const char* category;
    const char* attachmentKey;
};

TEST(OlmKeys, DerivedFromEntryNames)
{
    const KeyCase cases[] = {
        {"Accounts/alice/com.microsoft.__Messages/Inbox/message_1.xml", "alice/Inbox", "message", ""},
        {"Accounts/alice/com.microsoft.__Messages/Inbox/Project/message_7.xml", "alice/Inbox/Project", "message", ""},
        {"Local/com.microsoft.__Messages/Inbox/message_00012.xml", "Local/Inbox", "message", ""},
        {"Local/Calendar/Calendar.xml", "Local/Calendar", "Calendar.xml", ""},
        {"Accounts/bob/Contacts/Contacts.xml", "bob/Contacts", "Contacts.xml", ""},
        {"Accounts/bob/Calendar/Work/Calendar.xml", "bob/Work", "Calendar.xml", ""},
        {"Accounts/alice/com.microsoft.__Messages/Entwürfe/日本/message_2.xml", "alice/Entwürfe/日本", "message", ""},
        // Attachments: base up to the last "@", leading "<" removed, last 4 characters of the name.
        {"Accounts/a/com.microsoft.__Attachments/<att00001_report.pdf@korvale.invalid>",
         "a/com.microsoft.__Attachments", "com.microsoft.__Attachments", "att00001_report.pdflid>"},
        {"Accounts/a/com.microsoft.__Attachments/<<x@y@z.png", "a/com.microsoft.__Attachments",
         "com.microsoft.__Attachments", "x@y.png"},
        // Without "@": the last six characters go.
        {"Accounts/a/com.microsoft.__Attachments/photo123456.jpg", "a/com.microsoft.__Attachments",
         "com.microsoft.__Attachments", "photo1234.jpg"},
        // Non-ASCII characters count as one each and are never cut.
        {"Accounts/a/com.microsoft.__Attachments/日本語ファイル名前後.bin", "a/com.microsoft.__Attachments",
         "com.microsoft.__Attachments", "日本語ファイル名.bin"},
        // Nothing left of the base: no key.
        {"Accounts/a/com.microsoft.__Attachments/@abc.png", "a/com.microsoft.__Attachments",
         "com.microsoft.__Attachments", ""},
        {"Accounts/a/com.microsoft.__Attachments/short", "a/com.microsoft.__Attachments", "com.microsoft.__Attachments",
         ""},
        {"Accounts/a/com.microsoft.__Attachments/<<<<<<<", "a/com.microsoft.__Attachments",
         "com.microsoft.__Attachments", ""},
        // Case matters.
        {"Accounts/a/com.microsoft.__attachments/x@y.png", "a/com.microsoft.__attachments", "x@y.png", ""},
        {"noslash.xml", "/", "noslash.xml", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FolderKey(c.name), c.folderKey);
        EXPECT_EQ(EntryCategory(c.name), c.category);
        EXPECT_EQ(AttachmentKey(c.name), c.attachmentKey);
    }
}

}  // namespace
}  // namespace korvale
