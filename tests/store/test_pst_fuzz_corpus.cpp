// Replays the PST fuzz corpora (seeds and every input fuzzing found) as ordinary tests: the bodies the fuzz targets
// run must keep their promises on each. With KORVALE_WRITE_FUZZ_SEEDS=DIR set, the LTP seeds are written instead:
// the heap and the first subnode of every property and table context of Outlook's sample files and of ours.
#include "test_pst_support.h"

#include "fuzz/PstFuzzBodies.h"

#include <gtest/gtest.h>

namespace korvale::pst {
namespace {

using namespace korvale::pst::testing;

std::vector<fs::path> CorpusFiles(const char* name)
{
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(KORVALE_SOURCE_DIR) / "fuzz" / "corpus" / name))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(PstFuzzCorpus, AppendAndCheckKeepTheirPromises)
{
    const auto files = CorpusFiles("pst");
    EXPECT_GE(files.size(), 40u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string bytes = Slurp(file);
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        EXPECT_EQ(fuzz::FuzzPstAppend(data, bytes.size()), "");
        EXPECT_EQ(fuzz::FuzzPstCheck(data, bytes.size()), "");
    }
}

TEST(PstFuzzCorpus, LtpReadersKeepTheirPromises)
{
    const auto files = CorpusFiles("ltp");
    EXPECT_GE(files.size(), 20u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string bytes = Slurp(file);
        EXPECT_EQ(fuzz::FuzzLtp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "");
    }
}

// Found by fuzzing: a variable-size column whose cell is shorter than the 4-byte id of its value made the table
// reader read past the row.
TEST(PstFuzzCorpus, AColumnTooShortForItsValueIdIsRefused)
{
    const std::string bytes =
        Slurp(fs::path(KORVALE_SOURCE_DIR) / "fuzz" / "corpus" / "ltp" / "crash-short-variable-column.bin");
    const auto in = fuzz::DecodeLtpInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(in && in->table);
    fuzz::FuzzSubnodes subnodes(in->subnodePool);
    try {
        (void)ReadTc(HeapReader(in->blocks), subnodes);
        FAIL() << "the table was read";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.Kind(), StoreErrorKind::Corrupt) << e.what();
        EXPECT_NE(std::string(e.what()).find("too short"), std::string::npos) << e.what();
    }
}

// Builds the LTP target's input from a node: its heap blocks and the data of its first subnode.
Bytes LtpInput(const NodeDatabase& db, const NodeInfo& n, bool table)
{
    const std::vector<Bytes> blocks = ReadDataBlocks(db, n.bidData);
    Bytes in{uint8_t(table ? 1 : 0), uint8_t((std::min<size_t>(blocks.size(), 8) - 1))};
    for (size_t i = 0; i < blocks.size() && i < 8; ++i) Append16(in, uint16_t(blocks[i].size()));
    for (size_t i = 0; i < blocks.size() && i < 8; ++i) in.insert(in.end(), blocks[i].begin(), blocks[i].end());
    const SubnodeMap subs = db.ReadSubnodes(n.bidSub);
    if (!subs.empty()) {
        const Bytes data = db.ReadData(subs.begin()->second.bidData);
        in.insert(in.end(), data.begin(), data.begin() + std::min<size_t>(data.size(), 3 * kMaxBlockData));
    }
    return in;
}

TEST(PstFuzzCorpus, WriteLtpSeedsWhenAsked)
{
    const char* out = std::getenv("KORVALE_WRITE_FUZZ_SEEDS");
    if (!out) GTEST_SKIP() << "KORVALE_WRITE_FUZZ_SEEDS is not set";
    TempDir dir;
    std::vector<fs::path> files = {fs::path(KORVALE_TEST_DATA) / "outlook" / "Empty.pst",
                                   fs::path(KORVALE_TEST_DATA) / "outlook" / "dist-list.pst"};
    {
        auto s = OpenPstBackend(dir / "ours.pst", true, "Ours");
        const FolderId f = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
        for (int i = 0; i < 12; ++i)
            s->AddMessage(f, MakeMail("mail " + std::to_string(i), std::string(size_t(1) << (i + 2), 'y')));
        s->Close();
        files.push_back(dir / "ours.pst");
    }
    size_t written = 0;
    for (const fs::path& pst : files) {
        auto db = NodeDatabase::Open(pst.string(), false);
        db->ForEachNode([&](const NodeInfo& n) {
            if (!n.bidData) return;
            const Bytes first = db->ReadData(n.bidData).size() >= 4 ? ReadDataBlocks(*db, n.bidData)[0] : Bytes{};
            if (first.size() < 4 || first[2] != kHnSig || (first[3] != kClientPc && first[3] != kClientTc)) return;
            const Bytes in = LtpInput(*db, n, first[3] == kClientTc);
            std::ofstream(fs::path(out) / (pst.stem().string() + "-" + Hex(n.nid) + ".bin"), std::ios::binary)
                .write(reinterpret_cast<const char*>(in.data()), std::streamsize(in.size()));
            ++written;
        });
    }
    EXPECT_GT(written, 20u);
}

}  // namespace
}  // namespace korvale::pst
