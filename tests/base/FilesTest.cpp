// Exclusive creation, write-then-rename and private folders: what must never happen is a write
// through a link someone planted, a rename over a file someone else made, or a working folder
// others can read.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Error.h"
#include "base/Files.h"
#include "base/WorkFolder.h"

#include "support/Slurp.h"

namespace korvale {
namespace {

namespace fs = std::filesystem;

using testing::Slurp;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / UnpredictableName("korvale-files-test-");
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path m_dir;
};

TEST_F(FilesTest, CreateRefusesEveryTakenNameAndNeverFollowsALink)
{
    const fs::path victim = m_dir / "victim";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, m_dir / "link");
    fs::create_symlink(m_dir / "nowhere", m_dir / "dangling");
    fs::create_directory(m_dir / "folder");
    for (const char* name : {"victim", "link", "dangling", "folder"}) {
        auto file = OutputFile::Create(m_dir / name);
        ASSERT_FALSE(file) << name;
        EXPECT_EQ(file.Err().Kind(), ErrorKind::kExists) << name << ": " << file.Err().Text();
    }
    EXPECT_EQ(Slurp(victim), "keep");
    EXPECT_FALSE(fs::exists(m_dir / "nowhere"));  // the dangling link made nothing

    auto fresh = OutputFile::Create(m_dir / "fresh", FileAccess::kPrivate);
    ASSERT_TRUE(fresh) << fresh.Err().Text();
    // Small writes are buffered, a large one goes past the buffer; both arrive in order.
    ASSERT_TRUE(fresh->Write("head:"));
    const std::string big(200000, 'x');
    ASSERT_TRUE(fresh->Write(big));
    ASSERT_TRUE(fresh->Write(":tail"));
    EXPECT_EQ(fresh->Size(), 5 + big.size() + 5);
    ASSERT_TRUE(fresh->Close());
    EXPECT_EQ(Slurp(m_dir / "fresh"), "head:" + big + ":tail");
    struct stat st {};
    ASSERT_EQ(::stat((m_dir / "fresh").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(FilesTest, PendingFileAppearsOnlyWhenWholeAndNeverOverAnotherFile)
{
    const fs::path target = m_dir / "mail.eml";
    auto pending = PendingFile::Begin(target);
    ASSERT_TRUE(pending) << pending.Err().Text();
    ASSERT_TRUE(pending->Write("body"));
    // Until the commit only the temporary name exists, beside the target, and it is not guessable.
    const std::string temporary = pending->TemporaryPath().filename().string();
    EXPECT_EQ(pending->TemporaryPath().parent_path(), m_dir);
    EXPECT_EQ(Names(), std::vector<std::string>{temporary});
    EXPECT_EQ(temporary.size(), std::string(".korvale-").size() + 16 + 4);

    // Someone else takes the name meanwhile: the commit refuses and their file stays.
    std::ofstream(target) << "theirs";
    auto refused = pending->Commit();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Err().Kind(), ErrorKind::kExists);
    EXPECT_EQ(Slurp(target), "theirs");
    // The file is still pending and goes under another name.
    ASSERT_TRUE(pending->CommitAs(m_dir / "mail1.eml"));
    EXPECT_EQ(Slurp(m_dir / "mail1.eml"), "body");
    EXPECT_EQ(Names(), (std::vector<std::string>{"mail.eml", "mail1.eml"}));

    // A pending file dropped without a commit leaves nothing behind.
    {
        auto dropped = PendingFile::Begin(m_dir / "dropped.eml");
        ASSERT_TRUE(dropped);
        ASSERT_TRUE(dropped->Write("half"));
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"mail.eml", "mail1.eml"}));

    // Replacing is for names the caller made or the user chose: it replaces, even a link, and
    // writes nothing through it.
    const fs::path victim = m_dir / "victim";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, m_dir / "chosen.txt");
    ASSERT_TRUE(WriteFileAtomically(m_dir / "chosen.txt", "log", ReplaceExisting::kYes));
    EXPECT_FALSE(fs::is_symlink(m_dir / "chosen.txt"));
    EXPECT_EQ(Slurp(m_dir / "chosen.txt"), "log");
    EXPECT_EQ(Slurp(victim), "keep");
    auto kept = WriteFileAtomically(victim, "new");
    ASSERT_FALSE(kept);
    EXPECT_EQ(Slurp(victim), "keep");
}

TEST_F(FilesTest, TemporaryNamesAreNotRepeated)
{
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(seen.insert(UnpredictableName("x")).second);
}

TEST(WorkFolder, PrivateFoldersAreOursAndClosedToOthers)
{
    auto root = PrivateWorkRoot();
    ASSERT_TRUE(root) << root.Err().Text();
    // A root that someone opened is closed again on the next use.
    ASSERT_EQ(::chmod(root->c_str(), 0755), 0);
    auto again = PrivateWorkRoot();
    ASSERT_TRUE(again) << again.Err().Text();
    struct stat st {};
    ASSERT_EQ(::lstat(root->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const std::string unique = UnpredictableName("test-");
    auto nested = PrivateFolder(fs::path(kSaveFolderName) / unique / "inner");
    ASSERT_TRUE(nested) << nested.Err().Text();
    ASSERT_EQ(::lstat(nested->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(nested->parent_path().parent_path(), *root / kSaveFolderName);

    // A link planted under a private folder's name is refused, not followed.
    const fs::path elsewhere = fs::temp_directory_path() / UnpredictableName("korvale-elsewhere-");
    fs::create_directories(elsewhere);
    fs::create_directory_symlink(elsewhere, *root / kSaveFolderName / unique / "planted");
    auto planted = PrivateFolder(fs::path(kSaveFolderName) / unique / "planted");
    EXPECT_FALSE(planted);
    // One that belongs to someone else too (only root can make such a folder for the test).
    if (::getuid() == 0) {
        const fs::path foreign = *root / kSaveFolderName / unique / "foreign";
        fs::create_directory(foreign);
        ASSERT_EQ(::chown(foreign.c_str(), 12345, 12345), 0);
        ::chmod(foreign.c_str(), 0700);
        auto refused = PrivateFolder(fs::path(kSaveFolderName) / unique / "foreign");
        ASSERT_FALSE(refused);
        EXPECT_NE(refused.Err().Text().find("another user"), std::string::npos) << refused.Err().Text();
    }
    auto upward = PrivateFolder(fs::path(kSaveFolderName) / ".." / "x");
    ASSERT_FALSE(upward);
    EXPECT_EQ(upward.Err().Kind(), ErrorKind::kInvalidArgument);
    fs::remove_all(*root / kSaveFolderName / unique);
    fs::remove_all(elsewhere);
}

TEST(WorkFolder, ScratchFolderIsUniqueAndGoesWithItsContent)
{
    fs::path first;
    {
        auto a = ScratchFolder::Create(kSaveFolderName, "job-");
        auto b = ScratchFolder::Create(kSaveFolderName, "job-");
        ASSERT_TRUE(a && b);
        EXPECT_NE(a->Path(), b->Path());
        first = a->Path();
        std::ofstream(first / "attachment") << "x";
        ScratchFolder moved = std::move(*a);
        EXPECT_TRUE(fs::exists(first / "attachment"));
    }
    EXPECT_FALSE(fs::exists(first));
}

TEST(ErrorValue, TextNamesTheWayOutermostFirst)
{
    Error e(ErrorKind::kCorrupt, "signature 0x5e21, expected 0x7c01");
    e.At("Inbox/1.xml", 0x4400).In("archive.olm");
    EXPECT_EQ(e.Text(), "archive.olm: Inbox/1.xml at offset 0x4400: signature 0x5e21, expected 0x7c01");
    EXPECT_EQ(e.Message(), "signature 0x5e21, expected 0x7c01");
    ASSERT_EQ(e.Context().size(), 2u);
    EXPECT_EQ(e.Context()[0].offset, 0x4400u);

    Result<int> value = 7;
    Result<int> failed = Error(ErrorKind::kNotFound, "no such entry");
    EXPECT_TRUE(value);
    EXPECT_EQ(*value, 7);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.Err().Kind(), ErrorKind::kNotFound);
    EXPECT_EQ(failed.ValueOr(3), 3);
    Result<void> done = Ok();
    EXPECT_TRUE(done);
    EXPECT_STREQ(ErrorKindName(ErrorKind::kCancelled), "cancelled");
}

}  // namespace
}  // namespace korvale
