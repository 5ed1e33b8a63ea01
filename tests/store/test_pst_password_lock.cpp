// PST passwords (PidTagPstPassword), the file probe, and the writer's lock: a protected PST opens only with its
// password and is not touched otherwise; a PST one process writes is refused to every other writer.
#include "test_pst_support.h"

#include "fixtures/ChildProcess.h"

#include "store/MailStore.h"
#include "store/StoreError.h"
#include "store/pst/PstPassword.h"
#include "store/pst/PstStore.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace korvale::pst {
namespace {

using namespace korvale::pst::testing;

fs::path CopyOutlookFile(const std::string& name, const fs::path& dst)
{
    fs::copy_file(fs::path(KORVALE_TEST_DATA) / "outlook" / name, dst);
    return dst;
}

// Outlook's own empty PST with PidTagPstPassword set to `crc`: the inline PT_LONG of the message store's property
// record is changed in place and the block's CRC recomputed, so every other byte is Outlook's.
void SetOutlookPasswordInPlace(const fs::path& pst, uint32_t crc)
{
    uint64_t ib = 0;
    uint16_t cb = 0;
    {
        auto db = NodeDatabase::Open(pst.string(), false);
        ASSERT_EQ(db->CryptMethod(), kCryptPermute);
        const BlockInfo* b = db->FindBlock(db->FindNode(kNidMessageStore)->bidData);
        ASSERT_NE(b, nullptr);
        ib = b->ib;
        cb = b->cb;
    }
    std::fstream f(pst, std::ios::in | std::ios::out | std::ios::binary);
    Bytes block(BlockDiskSize(cb));
    f.seekg(std::streamoff(ib));
    f.read(reinterpret_cast<char*>(block.data()), std::streamsize(block.size()));
    PermuteDecode(block.data(), cb);
    // The PC record of 0x67FF: id, type PT_LONG, value 0 ([MS-PST] 2.3.3.3).
    const uint8_t record[] = {0xFF, 0x67, 0x03, 0x00, 0, 0, 0, 0};
    auto at = std::search(block.begin(), block.begin() + cb, std::begin(record), std::end(record));
    ASSERT_NE(at, block.begin() + cb) << "Outlook's store has no PidTagPstPassword 0";
    Put32(&*at + 4, crc);
    PermuteEncode(block.data(), cb);
    Put32(block.data() + block.size() - kBlockTrailer + 4, Crc32(block.data(), cb));
    f.seekp(std::streamoff(ib));
    f.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size()));
}

StoreErrorKind KindOfOpen(const fs::path& pst, const PstOpenOptions& options)
{
    try {
        OpenPstBackend(pst, false, "", options)->Close();
    } catch (const StoreError& e) {
        return e.Kind();
    }
    return StoreErrorKind::Internal;  // stands for "opened"
}

constexpr StoreErrorKind kOpened = StoreErrorKind::Internal;

TEST(StoreErrorKinds, EachIsOneKindOfTheBaseSetWithItsName)
{
    // A store failure becomes an error value of the same kind (the save loop tells write failures by kIo), and
    // messages keep naming each kind as before.
    const struct {
        StoreErrorKind store;
        ErrorKind kind;
        const char* name;
    } cases[] = {
        {StoreErrorKind::Io, ErrorKind::kIo, "i/o error"},
        {StoreErrorKind::Corrupt, ErrorKind::kCorrupt, "corrupt"},
        {StoreErrorKind::Unsupported, ErrorKind::kUnsupported, "unsupported"},
        {StoreErrorKind::InvalidArgument, ErrorKind::kInvalidArgument, "invalid argument"},
        {StoreErrorKind::NotFound, ErrorKind::kNotFound, "not found"},
        {StoreErrorKind::InUse, ErrorKind::kInUse, "in use"},
        {StoreErrorKind::PasswordRequired, ErrorKind::kPasswordRequired, "password required"},
        {StoreErrorKind::WrongPassword, ErrorKind::kWrongPassword, "wrong password"},
        {StoreErrorKind::Internal, ErrorKind::kInternal, "internal error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorKindOf(c.store), c.kind) << c.name;
        EXPECT_STREQ(StoreErrorKindName(c.store), c.name);
        EXPECT_STREQ(ErrorKindName(c.kind), c.name);
    }
}

TEST(PstPassword, CrcIsTheOneOutlookStores)
{
    // The PST CRC-32 of the password's ANSI bytes ([MS-PST] 5.3); the first rows are published PST password hashes.
    struct Case {
        const char* password;
        uint32_t crc;
    };
    const auto crcOf = [](std::initializer_list<uint8_t> bytes) { return Crc32(std::data(bytes), bytes.size()); };
    const Case cases[] = {
        {"openwall", 0xa9290513},
        {"password", 0x50e099bc},
        {"XYz123", 0xa655dd18},
        {"", 0},
        {"caf\xC3\xA9", crcOf({'c', 'a', 'f', 0xE9})},  // é is 0xE9 in Windows-1252
        {"\xE2\x82\xAC"
         "5",
         crcOf({0x80, '5'})},  // € is 0x80
        {"\xE4\xB8\xAD"
         "x",
         crcOf({'?', 'x'})},                 // 中 is not in the code page
        {"\xF0\x9F\x98\x80", crcOf({'?'})},  // one character outside the BMP: one '?'
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(PstPasswordCrc(c.password), c.crc);
        if (c.crc) {
            EXPECT_TRUE(PstPasswordMatches(c.crc, c.password));
        }
    }
    EXPECT_FALSE(PstPasswordMatches(PstPasswordCrc("Secret"), "secret")) << "passwords are case-sensitive";
    // A file written where the code page is UTF-8 holds the CRC of the UTF-8 bytes.
    EXPECT_TRUE(PstPasswordMatches(crcOf({'c', 'a', 'f', 0xC3, 0xA9}), "caf\xC3\xA9"));
}

TEST(PstPassword, ProtectedFilesOpenOnlyWithTheirPasswordAndStayUntouchedOtherwise)
{
    TempDir dir;
    const std::string password = "S\xC3\xA9same 1";
    // One protected PST of ours, one of Outlook's.
    const fs::path ours = dir / "ours.pst";
    {
        PstOpenOptions create;
        create.password = password;
        auto s = OpenPstBackend(ours, true, "Protected", create);
        s->AddMessage(s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note"), MakeMail("before", "x"));
        s->Close();
    }
    ExpectCheckClean(ours);
    const fs::path outlook = CopyOutlookFile("Empty.pst", dir / "outlook.pst");
    SetOutlookPasswordInPlace(outlook, PstPasswordCrc(password));
    const fs::path plain = CopyOutlookFile("Empty.pst", dir / "plain.pst");

    struct Case {
        const char* name;
        std::optional<std::string> given;
        StoreErrorKind expected;
    };
    const Case cases[] = {
        {"no password", std::nullopt, StoreErrorKind::PasswordRequired},
        {"empty password", std::string(), StoreErrorKind::WrongPassword},
        {"wrong password", std::string("S\xC3\xA9same 2"), StoreErrorKind::WrongPassword},
        {"other case", std::string("s\xC3\xA9same 1"), StoreErrorKind::WrongPassword},
        {"right password", password, kOpened},
    };
    for (const fs::path& pst : {ours, outlook}) {
        EXPECT_TRUE(ProbePstFile(pst).passwordSet) << pst;
        for (const Case& c : cases) {
            SCOPED_TRACE(pst.filename().string() + ": " + c.name);
            const std::string before = Slurp(pst);
            PstOpenOptions options;
            options.password = c.given;
            EXPECT_EQ(KindOfOpen(pst, options), c.expected);
            if (c.expected != kOpened) {
                EXPECT_EQ(Slurp(pst), before) << "a refused open changed the file";
            }
            // Through the connection the writers use, with the kind the desktop program tells apart.
            StoreConnection connection;
            try {
                connection.OpenPstStore(pst, {}, options);
                EXPECT_EQ(c.expected, kOpened);
            } catch (const StoreError& e) {
                EXPECT_EQ(e.Kind(), c.expected) << e.what();
                EXPECT_NE(std::string(e.what()).find(pst.string()), std::string::npos) << e.what();
            }
        }
        // With the right password the file takes items, stays sound and stays protected.
        PstOpenOptions right;
        right.password = password;
        {
            auto s = OpenPstBackend(pst, false, "", right);
            s->AddMessage(s->AddSubfolder(s->RootFolder(), "Appended", "IPF.Note"), MakeMail("after", "y"));
            s->Close();
        }
        ExpectCheckClean(pst, /*allowNotes=*/true);
        EXPECT_EQ(KindOfOpen(pst, {}), StoreErrorKind::PasswordRequired);
        EXPECT_EQ(SubjectsByFolder(pst, right)["Appended"], std::vector<std::string>{"after"});
    }
    // A password given for a file that has none is not needed and does no harm.
    PstOpenOptions any;
    any.password = "anything";
    EXPECT_EQ(KindOfOpen(plain, any), kOpened);
    EXPECT_FALSE(ProbePstFile(plain).passwordSet);
    // readpst and pffinfo read a protected file of ours like any other (the password guards Outlook's UI only).
    std::string out;
    EXPECT_EQ(RunCommand("pffinfo " + Quote(ours), out, dir.Path()), 0) << out;
}

TEST(PstProbe, TellsWhatAFileIs)
{
    TempDir dir;
    const fs::path empty = CopyOutlookFile("Empty.pst", dir / "empty.pst");
    auto variant = [&](const std::string& name, const std::function<void(Bytes&)>& change) {
        Bytes b;
        {
            std::string text = Slurp(empty);
            b.assign(text.begin(), text.end());
        }
        change(b);
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        return dir / name;
    };
    auto setHeader16 = [](size_t off, uint16_t v) {
        return [=](Bytes& b) {
            Put16(b.data() + off, v);
            Put32(b.data() + hdr::kCrcPartial, Crc32(b.data() + 8, 471));
            Put32(b.data() + hdr::kCrcFull, Crc32(b.data() + 8, 516));
        };
    };
    fs::create_directory(dir / "folder.pst");
    std::ofstream(dir / "text.pst") << "not a personal folders file at all\n";
    struct Case {
        fs::path file;
        PstFileFormat format;
        const char* problem;  // part of the problem text, "" for none
    };
    const Case cases[] = {
        {empty, PstFileFormat::Unicode, ""},
        {CopyOutlookFile("dist-list.pst", dir / "dist.pst"), PstFileFormat::Unicode, ""},
        {variant("ansi.pst", setHeader16(hdr::kVer, 14)), PstFileFormat::Ansi, "ANSI"},
        {variant("ansi15.pst", setHeader16(hdr::kVer, 15)), PstFileFormat::Ansi, "ANSI"},
        {variant("offline.ost", setHeader16(hdr::kMagicClientOff, 0x4F53)), PstFileFormat::NotPst, "OST"},
        {variant("crc.pst", [](Bytes& b) { b[hdr::kBidNextB] ^= 1; }), PstFileFormat::Unicode, "CRC"},
        {variant("cut.pst", [](Bytes& b) { b.resize(300); }), PstFileFormat::NotPst, "not a PST"},
        {variant("short.pst", [](Bytes& b) { b.resize(0x20000); }), PstFileFormat::Unicode, "shorter"},
        {dir / "text.pst", PstFileFormat::NotPst, "not a PST"},
        {dir / "missing.pst", PstFileFormat::NotPst, "No such file"},
        {dir / "folder.pst", PstFileFormat::NotPst, "regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        const PstFileProbe probe = ProbePstFile(c.file);
        EXPECT_EQ(probe.format, c.format);
        EXPECT_FALSE(probe.passwordSet);
        if (*c.problem) {
            EXPECT_NE(probe.problem.find(c.problem), std::string::npos) << probe.problem;
        } else {
            EXPECT_EQ(probe.problem, "");
        }
    }
}

// A writer in another process holds the PST; this process may read it but not write it, and can once it is free.
TEST(PstLock, OneWriterAtATime)
{
    TempDir dir;
    const fs::path pst = dir / "locked.pst";
    OpenPstBackend(pst, true, "Locked")->Close();
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        char c = 0;
        try {
            auto s = OpenPstBackend(pst, false, "");
            c = 'L';
            if (write(toParent[1], &c, 1) != 1) _exit(2);
            if (read(toChild[0], &c, 1) != 1) _exit(3);  // hold the file until told
            s->AddMessage(s->AddSubfolder(s->RootFolder(), "Child", "IPF.Note"), MakeMail("child", "c"));
            s->Close();
        } catch (...) {
            _exit(4);
        }
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    ASSERT_EQ(c, 'L');
    EXPECT_EQ(KindOfOpen(pst, {}), StoreErrorKind::InUse);
    try {
        StoreConnection connection;
        connection.OpenPstStore(pst);
        ADD_FAILURE() << "a second writer opened the file";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.Kind(), StoreErrorKind::InUse);
        EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(CheckPst(pst.string()).Ok()) << "readers take no lock";
    EXPECT_EQ(ProbePstFile(pst).format, PstFileFormat::Unicode);
    ASSERT_EQ(write(toChild[1], "g", 1), 1);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);

    // Free again; within one process a second writer is refused as well while the first is open.
    auto first = OpenPstBackend(pst, false, "");
    EXPECT_EQ(KindOfOpen(pst, {}), StoreErrorKind::InUse);
    first->Close();
    first.reset();
    EXPECT_EQ(KindOfOpen(pst, {}), kOpened);
    ExpectCheckClean(pst);
}

TEST(PstLock, NewFilesAreCreatedExclusivelyAndNeverReplaceAName)
{
    TempDir dir;
    // A dangling link where the new PST should go: its target is never created and the link stays as it was.
    const fs::path target = dir / "elsewhere.bin";
    const fs::path link = dir / "link.pst";
    fs::create_symlink(target, link);
    try {
        OpenPstBackend(link, true, "Link");
        ADD_FAILURE() << "created a PST through a link";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.Kind(), StoreErrorKind::InvalidArgument) << e.what();
    }
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::is_symlink(link));
    // The file being created is locked from its first byte: a second writer cannot take it when it gets its name.
    const fs::path pst = dir / "new.pst";
    auto s = OpenPstBackend(pst, true, "New");
    EXPECT_EQ(KindOfOpen(pst, {}), StoreErrorKind::InUse);
    s->Close();
    s.reset();
    // Nothing but the two names is left in the folder (no partial file).
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(dir.Path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2u);
}

}  // namespace
}  // namespace korvale::pst
