// Compound-file and MSG layout tests: directory trees, sector chains across the mini-stream cutoff
// and the DIFAT, streamed 50 MB attachments, embedded messages, and the named-property map
// compared with the one Outlook wrote.
#include "test_msg_support.h"

#include "support/Slurp.h"

#include "store/MailStore.h"
#include "store/mapi/ItemFields.h"
#include "store/msg/CfbWriter.h"
#include "store/msg/MsgWriter.h"

#include <gtest/gtest.h>

#include <fstream>

namespace korvale {
namespace {

using test::RunCommand;
using test::ScratchDir;
using test::WriteTextFile;
using testing::Slurp;

// Checks every storage's red-black tree ([MS-CFB] 2.6.4) and prints "path size sha256" per stream.
const char* kCfbCheckScript = R"PY(
import olefile, sys, hashlib
ole = olefile.OleFileIO(sys.argv[1])
ents = ole.direntries
def key(name): return (len(name), name.upper())
def check(sid):
    # returns (black height, sorted names); raises on a broken invariant
    if sid == olefile.NOSTREAM: return 1, []
    e = ents[sid]
    lh, ln = check(e.sid_left); rh, rn = check(e.sid_right)
    if lh != rh: raise SystemExit("black height differs under " + e.name)
    for c in (e.sid_left, e.sid_right):
        if c != olefile.NOSTREAM and e.color == 0 and ents[c].color == 0: raise SystemExit("red child of red " + e.name)
    names = ln + [e.name] + rn
    return lh + (1 if e.color == 1 else 0), names
for e in ents:
    if e is None or e.entry_type not in (1, 5) or e.sid_child == olefile.NOSTREAM: continue
    if ents[e.sid_child].color != 1: raise SystemExit("red tree root under " + e.name)
    _, names = check(e.sid_child)
    if [key(n) for n in names] != sorted(key(n) for n in names): raise SystemExit("unsorted children of " + e.name)
print("tree ok")
# argv[2]: a folder holding the expected content of each stream, "/" written as "__"
import os
for name in sorted(os.listdir(sys.argv[2])):
    want = open(os.path.join(sys.argv[2], name), "rb").read()
    got = ole.openstream(name.replace("__", "/")).read()
    print(name, "ok" if got == want else "differs (%d bytes, expected %d)" % (len(got), len(want)))
)PY";

// Fills a string from a linear congruential generator, so the same size and seed give the same
// bytes on every run. The arithmetic relies on unsigned 32-bit wraparound. A shorter pattern is a
// prefix of a longer one with the same seed, so streams that must differ need different seeds.
std::string Pattern(size_t size, unsigned seed)
{
    std::string s(size, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        // The top byte is used because the low bits of such a generator repeat after a very short
        // period.
        c = char(x >> 24);
    }
    return s;
}

TEST(CfbWriter, TreesAndChainsReadBackByOlefile)
{
    ScratchDir dir;
    CfbWriter cfb;
    std::map<std::string, std::string> expected;
    // Sizes around the 64-byte mini sector, the 4096-byte cutoff and the 512-byte sector.
    const size_t sizes[] = {0, 1, 63, 64, 65, 511, 512, 4095, 4096, 4097, 70000};
    uint32_t storage = cfb.AddStorage(CfbWriter::kRoot, "sub");
    // Streams given as bytes the writer keeps, from a source, and as bytes the caller keeps.
    std::vector<std::vector<uint8_t>> kept;
    // The writer is handed views of these vectors. Reserving room for all of them up front keeps
    // the outer vector from moving them while the loop still adds more.
    kept.reserve(std::size(sizes));
    for (size_t i = 0; i < std::size(sizes); ++i) {
        const std::string name = "s" + std::to_string(sizes[i]);
        const std::string data = Pattern(sizes[i], unsigned(i));
        if (i % 2 == 0) {
            cfb.AddStream(CfbWriter::kRoot, name, std::vector<uint8_t>(data.begin(), data.end()));
        } else {
            // The size is declared now, and the bytes are asked for when the file is written. The
            // lambda holds its own copy of data, whose original ends with this pass of the loop,
            // and it must deliver the same bytes again because the test writes twice. A 4095-byte
            // stream arrives as five pieces of 777 and one of 210.
            cfb.AddStream(storage, name, data.size(), [data](const CfbWriter::Sink& sink) {
                // Deliver in uneven chunks.
                for (size_t at = 0; at < data.size(); at += 777)
                    sink(reinterpret_cast<const uint8_t*>(data.data()) + at, std::min<size_t>(777, data.size() - at));
            });
        }
        expected[(i % 2 == 0 ? "" : "sub/") + name] = data;
        // Another seed gives this stream other bytes than the stream of the same size above, so
        // mixing the two up shows as a difference.
        const std::string viewed = Pattern(sizes[i], unsigned(i + 100));
        kept.emplace_back(viewed.begin(), viewed.end());
        cfb.AddStreamView(storage, "v" + std::to_string(sizes[i]), kept.back());
        expected["sub/v" + std::to_string(sizes[i])] = viewed;
    }
    // Many siblings with names of mixed length and case make a deep tree.
    for (int i = 0; i < 100; ++i) {
        // 101 is prime, so i * 37 % 101 differs for all hundred values of i and no name repeats.
        // The order jumps about: i = 1 gives Item37, i = 2 gives Item74 and i = 3 gives it10.
        const std::string name = (i % 3 ? "Item" : "it") + std::to_string(i * 37 % 101);
        cfb.AddStream(storage, name, std::vector<uint8_t>{uint8_t(i)});
        expected["sub/" + name] = std::string(1, char(i));
    }
    // Item1 exists from the loop above: i = 71 gives 2627 % 101 = 1, and 71 is not a multiple of
    // 3. Siblings are told apart without regard to case, so ITEM1 is a duplicate.
    EXPECT_THROW(cfb.AddStream(storage, "ITEM1", std::vector<uint8_t>{}), StoreError) << "names differ only in case";
    // A name of 18 UTF-16 units is within the 31 allowed, though its UTF-8 takes 36 bytes.
    const std::string cyrillic = "Отчёт-годовой-2019";
    cfb.AddStream(storage, cyrillic, std::vector<uint8_t>{'r', 'u'});
    expected["sub/" + cyrillic] = "ru";
    EXPECT_THROW(cfb.AddStorage(CfbWriter::kRoot, "a/b"), StoreError);
    // The limit is 31 UTF-16 units, and this name is one over it.
    EXPECT_THROW(cfb.AddStorage(CfbWriter::kRoot, std::string(32, 'x')), StoreError);

    const auto path = dir / "t.cfb";
    {
        // The inner block closes the stream, so its buffers are on disk before the file is read
        // back.
        std::ofstream out(path, std::ios::binary);
        cfb.Write(out);
    }
    // Written again into memory: the same file, of the size its layout said.
    std::string inMemory;
    // Writing must not use up the writer's content: the kept bytes, the sources and the views are
    // all read a second time here.
    cfb.Write(inMemory);
    EXPECT_EQ(inMemory, Slurp(path));
    EXPECT_EQ(inMemory.size() % 512, 0u);
    WriteTextFile(dir / "check.py", kCfbCheckScript);
    std::filesystem::create_directory(dir / "expected");
    for (const auto& [name, data] : expected) {
        std::string file = name;
        // Replacing one slash is enough, since the streams of this test lie at most one storage
        // deep. The script turns "__" back into "/".
        if (const auto slash = file.find('/'); slash != std::string::npos) file.replace(slash, 1, "__");
        WriteTextFile(dir / "expected" / file, data);
    }
    int status = 0;
    // The script stops with a message and a non-zero status when a tree rule is broken. Error
    // output is merged so that the message reaches the failure text.
    const std::string out = RunCommand("/usr/bin/python3 '" + (dir / "check.py").string() + "' '" + path.string() +
                                           "' '" + (dir / "expected").string() + "' 2>&1",
                                       &status);
    ASSERT_EQ(status, 0) << out;
    // "tree ok" and its line break are eight characters. The line comes first because the script
    // checks the trees before it compares any content.
    EXPECT_EQ(out.substr(0, 8), "tree ok\n") << out;
    for (const auto& [name, data] : expected) {
        std::string file = name;
        if (const auto slash = file.find('/'); slash != std::string::npos) file.replace(slash, 1, "__");
        EXPECT_NE(out.find(file + " ok\n"), std::string::npos) << name << "\n" << out;
    }
}

TEST(CfbWriter, SourceDeliveringTheWrongSizeFails)
{
    CfbWriter cfb;
    // The stream announces 5000 bytes and delivers 10. Adding it succeeds, as the source has not
    // run yet; the mismatch comes to light in Write, which has to throw instead of leaving a chain
    // that is too short.
    cfb.AddStream(CfbWriter::kRoot, "short", 5000, [](const CfbWriter::Sink& sink) {
        const uint8_t b[10] = {};
        sink(b, sizeof b);
    });
    std::ostringstream out;
    EXPECT_THROW(cfb.Write(out), StoreError);
}

class MsgLayoutTest : public ::testing::Test {
protected:
    ScratchDir m_dir;
    StoreConnection m_connection;
};

// 50 MB from a file: streamed into regular sectors with a DIFAT (more than 109 FAT sectors).
TEST_F(MsgLayoutTest, FiftyMegabyteAttachmentStreamsIntact)
{
    const auto big = m_dir / "big.bin";
    {
        std::ofstream out(big, std::ios::binary);
        const std::string block = Pattern(1 << 20, 7);
        // This makes 50 * 1048577 = 52428850 bytes. A FAT sector maps 128 sectors of 512 bytes, or
        // 64 KiB, so the 109 listed in the header reach about 7 MB, while this file needs more
        // than 800.
        for (int i = 0; i < 50; ++i) {
            out << block;
            // The extra byte also shifts the next block by one against the sector boundaries, so
            // sectors from different blocks do not match and a wrongly linked chain changes the
            // hash.
            out.put(char(i));  // every megabyte differs
        }
    }
    // The hash has to be taken now, because the source file is removed before the item is saved.
    // The first 64 characters are the digest; the file name follows them.
    const std::string sha = RunCommand("sha256sum '" + big.string() + "'").substr(0, 64);
    const auto path = m_dir / "big.msg";
    auto item = m_connection.CreateMsgFile(path, "IPM.Note");
    item->SetProp(kPidTagSubject, "big");
    item->AddAttachment(big, kAttachByValue, 1, "big.bin")->Save();
    std::filesystem::remove(big);
    item->Save();

    const auto dump = test::DumpMsg(path, m_dir);
    ASSERT_TRUE(dump.is_object());
    const auto& att = dump["message"]["_attachments"][0];
    EXPECT_EQ(att["37010102"]["size"], 50 * ((1 << 20) + 1));
    EXPECT_EQ(att["37010102"]["sha256"], sha);
    // The attachment size property is expected to be the exact length of the data, with nothing
    // added for the other properties.
    EXPECT_EQ(att["0E200003"], 50 * ((1 << 20) + 1));
}

// An attached message keeps its own recipients and attachments in __substg1.0_3701000D; its named
// properties go to the top-level map.
TEST_F(MsgLayoutTest, EmbeddedMessage)
{
    Message inner;
    inner.SetMessageClass("IPM.Note");
    inner.props.Set(kPidTagSubject, PropValue::String("Inner subject"));
    inner.props.Set(kPidTagBody, PropValue::String("inner body"));
    inner.recipients.push_back(Recipient::Make("Carol", "carol@example.org", "SMTP", RecipientType::To));
    // This named property is set inside the inner message to show that its name is entered in the
    // outer file's map and still resolves from the inner one.
    inner.props.Set(kPidLidLocation, PropValue::String("Room 1"));
    Attachment file;
    file.data = {'a', 'b', 'c'};
    file.props.Set(kPidTagAttachLongFilename, PropValue::String("abc.txt"));
    // The attachment is copied into the message, so later changes to file would not reach it.
    inner.attachments.push_back(file);

    const auto path = m_dir / "outer.msg";
    auto item = m_connection.CreateMsgFile(path, "IPM.Note");
    item->SetProp(kPidTagSubject, "Outer");
    item->SetProp(kPidTagBody, "outer body");
    item->AddRecipient("Dave", "dave@example.org", "SMTP", 1);
    item->AddEmbeddedMessage(inner, "Inner subject");
    item->Save();

    const auto dump = test::DumpMsg(path, m_dir);
    ASSERT_TRUE(dump.is_object());
    const auto& att = dump["message"]["_attachments"][0];
    EXPECT_EQ(att["37050003"], 5);
    // Id 3701 holds the attachment's content in two forms: type 000D is a storage with a whole
    // message in it, type 0102 plain bytes such as those of abc.txt.
    const auto& embedded = att["3701000D"];
    // The header is dumped as hex, two characters for a byte. An embedded message has a shorter
    // property header than the 32 bytes of a top-level one, and a reader that expects the wrong
    // length misreads the entries after it.
    EXPECT_EQ(embedded["_header"].get<std::string>().size(), 48u) << "24-byte header";
    EXPECT_EQ(embedded["0037001F"], "Inner subject");
    EXPECT_EQ(embedded["{00062002-0000-0000-C000-000000000046}/8208"], "Room 1");
    EXPECT_EQ(embedded["_recipients"][0]["3003001F"], "carol@example.org");
    EXPECT_EQ(embedded["_attachments"][0]["37010102"]["size"], 3);
    // The GUID stream stands for the whole map here: a count of 0 means that the embedded message
    // brought no name map of its own.
    EXPECT_EQ(dump["streams"].count(
                  "__attach_version1.0_#00000000/__substg1.0_3701000D/__nameid_version1.0/__substg1.0_00020102"),
              0u);

    int status = 0;
    // A second reader has to get through to the inner message as well. Error output is dropped
    // this time because standard output is the converted mail being searched.
    const std::string eml = RunCommand(
        "cd '" + m_dir.Path().string() + "' && msgconvert --outfile - '" + path.string() + "' 2>/dev/null", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(eml.find("Subject: Inner subject"), std::string::npos) << eml;
    EXPECT_NE(eml.find("inner body"), std::string::npos);
    EXPECT_NE(eml.find("carol@example.org"), std::string::npos);
}

// The named-property map: every record sits in the bucket stream 0x1000 + (key ^ (guidIndex << 1 |
// kind)) % 31, with key = LID or the CRC-32 of the name. The rule is checked on Outlook's file first,
// so that it is a fact and not our reading; then our file for the same properties must follow it
// and carry the same keys (the GUID indexes may differ, as they follow first use).
TEST_F(MsgLayoutTest, NamedPropertyMapFollowsOutlooksHashing)
{
    // GUID indexes 1 and 2 stand for the two built-in sets; from 3 on they point into the GUID
    // stream, 16 bytes apiece. The script prints the set instead of its index, so files that
    // number their sets differently can be compared. For a string name the entry holds an offset
    // to a length and the UTF-16 text. A bucket example: LID 0x8208 with GUID index 3 gives 0x8208
    // ^ 6 = 33294, which is 31 * 1074, so the record belongs in stream 0x1000.
    const char* script = R"PY(
import olefile, sys, struct, json
ole = olefile.OleFileIO(sys.argv[1])
guids = ole.openstream("__nameid_version1.0/__substg1.0_00020102").read()
ents = ole.openstream("__nameid_version1.0/__substg1.0_00030102").read()
strs = ole.openstream("__nameid_version1.0/__substg1.0_00040102").read()
def gname(gi): return {1: "00020328", 2: "00020329"}.get(gi) or guids[(gi - 3) * 16:(gi - 2) * 16].hex()
entries, keys, misplaced = [], [], []
for p in ole.listdir():
    n = p[-1]
    if p[0] != "__nameid_version1.0" or int(n[12:16], 16) < 0x1000: continue
    d = ole.openstream("/".join(p)).read()
    for i in range(0, len(d), 8):
        key, ik = struct.unpack("<II", d[i:i+8])
        if 0x1000 + (key ^ (ik & 0xFFFF)) % 31 != int(n[12:16], 16): misplaced.append(n)
        keys.append("%08x/%s/%d" % (key, gname((ik >> 1) & 0x7FFF), ik & 1))
for i in range(0, len(ents), 8):
    key, ik = struct.unpack("<II", ents[i:i+8])
    if ik & 1:
        n = struct.unpack("<I", strs[key:key+4])[0]
        entries.append([gname((ik >> 1) & 0x7FFF), 0, strs[key+4:key+4+n].decode("utf-16-le")])
    else:
        entries.append([gname((ik >> 1) & 0x7FFF), key, ""])
print(json.dumps({"entries": entries, "keys": sorted(keys), "misplaced": misplaced}))
)PY";
    WriteTextFile(m_dir / "nameid.py", script);
    auto run = [&](const std::filesystem::path& msg) {
        int status = 0;
        const std::string out =
            RunCommand("/usr/bin/python3 '" + (m_dir / "nameid.py").string() + "' '" + msg.string() + "'", &status);
        EXPECT_EQ(status, 0) << out;
        // Parsing with exceptions turned off gives a discarded value for bad output, which the
        // is_object checks then catch.
        return nlohmann::json::parse(out, nullptr, false);
    };
    const auto outlook = run(std::filesystem::path(KORVALE_TEST_DATA) / "outlook" / "msgInMsg.msg");
    ASSERT_TRUE(outlook.is_object());
    // An empty map would have no misplaced records either, so a minimum number of keys makes the
    // next check mean something.
    ASSERT_GE(outlook["keys"].size(), 17u);
    ASSERT_TRUE(outlook["misplaced"].empty()) << outlook["misplaced"];

    Message m;
    for (const auto& e : outlook["entries"]) {
        const std::string guidHex = e[0];
        // The script's short label 00020328 keeps this default, 00020329 selects the public
        // strings, and the remaining sets come as 32 hex digits.
        Guid set = kPsMapi;
        if (guidHex == "00020329") {
            set = kPsPublicStrings;
        } else if (guidHex != "00020328") {
            std::vector<uint8_t> raw;
            for (size_t i = 0; i < guidHex.size(); i += 2)
                raw.push_back(uint8_t(std::stoi(guidHex.substr(i, 2), nullptr, 16)));
            // The digits are the 16 bytes in the order the file stores them, not the text form of
            // a GUID, so they are passed on as raw bytes.
            set = Guid::FromBytes(raw.data());
        }
        const std::string name = e[2];
        // An empty name marks a numeric property, whose LID is the second element. The value 1 is
        // a filler, as only the names reach the map.
        m.props.Set(name.empty() ? NamedProp::ById(set, e[1].get<uint32_t>()) : NamedProp::ByName(set, name),
                    PropValue::Long(1));
    }
    const auto path = m_dir / "names.msg";
    WriteMsgFile(m, path);
    const auto ours = run(path);
    ASSERT_TRUE(ours.is_object());
    EXPECT_TRUE(ours["misplaced"].empty()) << ours["misplaced"];
    // Both lists were sorted by the script, so the order in which the names were first used has no
    // influence.
    EXPECT_EQ(ours["keys"], outlook["keys"]);
}

}  // namespace
}  // namespace korvale
