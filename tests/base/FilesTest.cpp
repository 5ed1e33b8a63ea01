// Exclusive creation, write-then-rename and private folders: what must never happen is a write
// through a link someone planted, a rename over a file someone else made, or a working folder
// others can read.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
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
    // A large piece first goes straight to the file; small and large ones after it keep their order.
    auto direct = OutputFile::Create(m_dir / "direct");
    ASSERT_TRUE(direct);
    const std::string middle(40000, 'm');
    ASSERT_TRUE(direct->Write(big));
    ASSERT_TRUE(direct->Write(":"));
    ASSERT_TRUE(direct->Write(middle));
    ASSERT_TRUE(direct->Write(big));
    ASSERT_TRUE(direct->Close());
    EXPECT_EQ(Slurp(m_dir / "direct"), big + ":" + middle + big);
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

TEST_F(FilesTest, NewFileShowsOnlyWhenNamedAndNeverTakesATakenName)
{
    auto folder = OutputFolder::Open(m_dir);
    ASSERT_TRUE(folder) << folder.Err().Text();
    // Names someone else holds: a file, a link to it, a dangling link and a folder.
    const fs::path victim = m_dir / "victim";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, m_dir / "link");
    fs::create_symlink(m_dir / "nowhere", m_dir / "dangling");
    fs::create_directory(m_dir / "folder");
    const std::vector<std::string> taken = {"dangling", "folder", "link", "victim"};
    for (const std::string& name : taken) EXPECT_TRUE(folder->Has(name)) << name;
    EXPECT_FALSE(folder->Has("mail.eml"));

    auto file = NewFile::Begin(*folder, FileAccess::kPrivate);
    ASSERT_TRUE(file) << file.Err().Text();
    const std::string big(200000, 'y');
    ASSERT_TRUE(file->File().Write("body:"));
    ASSERT_TRUE(file->File().Write(big));
    // While it is written the folder shows nothing of it (at most a temporary name nobody can guess,
    // where the file system cannot make unnamed files).
    for (const std::string& name : Names()) {
        if (std::find(taken.begin(), taken.end(), name) == taken.end()) {
            EXPECT_EQ(name.rfind(".korvale-", 0), 0u) << name;
        }
    }
    for (const std::string& name : taken) {
        auto refused = file->CommitAs(name);
        ASSERT_FALSE(refused) << name;
        EXPECT_EQ(refused.Err().Kind(), ErrorKind::kExists) << name << ": " << refused.Err().Text();
    }
    EXPECT_EQ(Slurp(victim), "keep");
    EXPECT_FALSE(fs::exists(m_dir / "nowhere"));
    // Still pending after every refusal: it takes the first free name, whole.
    ASSERT_TRUE(file->CommitAs("mail.eml"));
    EXPECT_EQ(Slurp(m_dir / "mail.eml"), "body:" + big);
    struct stat st {};
    ASSERT_EQ(::stat((m_dir / "mail.eml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_TRUE(folder->Has("mail.eml"));

    // A new file dropped without a name leaves nothing behind; one of the usual access is readable
    // as the umask allows.
    {
        auto dropped = NewFile::Begin(*folder);
        ASSERT_TRUE(dropped);
        ASSERT_TRUE(dropped->File().Write("half"));
    }
    std::vector<std::string> expected = taken;
    expected.push_back("mail.eml");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
    auto shared = NewFile::Begin(*folder);
    ASSERT_TRUE(shared);
    ASSERT_TRUE(shared->File().Write("x"));
    ASSERT_TRUE(shared->CommitAs("shared.eml"));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_EQ(::stat((m_dir / "shared.eml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
}

TEST_F(FilesTest, TemporaryNamesAreNotRepeated)
{
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(seen.insert(UnpredictableName("x")).second);
    // Names are drawn from random bytes fetched in batches: a child process must not repeat the
    // names its parent makes next from the same batch.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string name = UnpredictableName({});
        ssize_t ignored = ::write(fds[1], name.data(), name.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(fds[1]);
    const std::string mine = UnpredictableName({});
    char theirs[16] = {};
    ASSERT_EQ(::read(fds[0], theirs, sizeof theirs), ssize_t(sizeof theirs));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_NE(mine, std::string(theirs, sizeof theirs));
    EXPECT_TRUE(seen.insert(mine).second);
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
