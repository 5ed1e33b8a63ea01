// Damaged PSTs: truncated at many offsets, one structure of each kind broken (with its CRC made right again, so the
// damage itself is what the reader meets), a B-tree loop, a block past the end, a heap with overlapping items. An
// append to any of them ends in a StoreError with its kind and the file's name and leaves the file as it was, or
// (damage where the append does not read) succeeds without adding damage; check-pst ends with a report that names
// the damage. Outlook's files and ours.
#include "test_pst_support.h"

#include "fuzz/PstFuzzBodies.h"
#include "store/StoreError.h"
#include "store/pst/NdbFormat.h"
#include "store/pst/PstStore.h"

#include <gtest/gtest.h>

#include <functional>

namespace korvale::pst {
namespace {

using namespace korvale::pst::testing;

// Where the structures of an intact file are, found with our reader before the damage is done.
struct Layout {
    Header header;
    uint32_t folder = 0;  // a folder with a message (ours) or the IPM subtree (Outlook's)
    BlockInfo folderPc;   // the folder's PC block
    uint64_t folderPcBid = 0;
    BlockInfo storePc;  // the message store's PC block
    uint64_t storePcBid = 0;
    std::optional<std::pair<uint64_t, BlockInfo>> xblock;   // an XBLOCK, when the file has one
    std::optional<std::pair<uint64_t, BlockInfo>> slblock;  // an SLBLOCK, when the file has one
};

Layout LayoutOf(const fs::path& pst, uint32_t folder)
{
    Layout l;
    auto db = NodeDatabase::Open(pst.string(), false);
    Bytes raw(hdr::kSize);
    PstFileIo(pst.string(), platform::PstOpenMode::Read).Read(0, raw.data(), raw.size());
    l.header = DecodeHeader(raw.data());
    l.folder = folder;
    l.folderPcBid = db->FindNode(folder)->bidData;
    l.folderPc = *db->FindBlock(l.folderPcBid);
    l.storePcBid = db->FindNode(kNidMessageStore)->bidData;
    l.storePc = *db->FindBlock(l.storePcBid);
    db->ForEachBlock([&](uint64_t bid, const BlockInfo& b) {
        if (!(bid & kBidInternal)) return;
        const Bytes d = db->ReadBlock(bid);
        if (d[0] == 1 && !l.xblock) l.xblock = {bid, b};
        if (d[0] == 2 && d[1] == 0 && !l.slblock) l.slblock = {bid, b};
    });
    return l;
}

void SealPageAt(Bytes& f, uint64_t ib)
{
    const PageTrailer t = DecodePageTrailer(f.data() + ib);
    SealPage(f.data() + ib, t.ptype, t.bid, ib);
}
void ResealHeader(Bytes& f) { SealHeader(f.data()); }
// Changes the decoded bytes of a data block through edit, then stores and seals it again.
void EditBlock(Bytes& f, uint64_t bid, const BlockInfo& b, bool encoded, const std::function<void(uint8_t*)>& edit)
{
    uint8_t* p = f.data() + b.ib;
    if (encoded) PermuteDecode(p, b.cb);
    edit(p);
    if (encoded) PermuteEncode(p, b.cb);
    SealBlock(p, b.cb, bid, b.ib);
}
// The first leaf page of a tree (its root when the root is a leaf).
uint64_t FirstLeaf(const Bytes& f, uint64_t root)
{
    uint64_t ib = root;
    for (int depth = 0; depth < 8 && DecodeBtPageHeader(f.data() + ib).cLevel > 0; ++depth)
        ib = DecodeBtEntry(f.data() + ib).child.ib;
    return ib;
}

struct Damage {
    std::string name;
    std::function<void(Bytes&, const Layout&)> apply;
    const char* checkSays;  // part of the check's first error ("" when only its being not ok is asserted)
};

std::vector<Damage> Damages()
{
    std::vector<Damage> d;
    for (double at : {0.0, 0.0003, 0.00207, 0.0021, 0.064, 0.066, 0.5, 0.9999}) {
        d.push_back({"truncated at " + std::to_string(at),
                     [at](Bytes& f, const Layout&) { f.resize(size_t(double(f.size()) * at)); }, ""});
    }
    d.push_back({"header magic", [](Bytes& f, const Layout&) { f[0] ^= 0x01; }, "not a PST"});
    d.push_back({"header byte without its CRC", [](Bytes& f, const Layout&) { f[hdr::kBidNextP] ^= 0x10; }, "CRC"});
    d.push_back({"header ibFileEof beyond the file",
                 [](Bytes& f, const Layout& l) {
                     Put64(f.data() + hdr::kFileEof, l.header.fileEof + 16 * kAMapCoverage);
                     ResealHeader(f);
                 },
                 "less than ibFileEof"});
    d.push_back({"header ibFileEof huge",
                 [](Bytes& f, const Layout&) {
                     Put64(f.data() + hdr::kFileEof, kFirstAMap + (uint64_t(1) << 40) * kAMapCoverage);
                     ResealHeader(f);
                 },
                 "less than ibFileEof"});
    d.push_back({"header NBT root at the AMap",
                 [](Bytes& f, const Layout&) {
                     Put64(f.data() + hdr::kBrefNbt + 8, kFirstAMap);
                     ResealHeader(f);
                 },
                 "NBT page"});
    d.push_back({"header BBT root past the end",
                 [](Bytes& f, const Layout& l) {
                     Put64(f.data() + hdr::kBrefBbt + 8, l.header.fileEof + 0x200);
                     ResealHeader(f);
                 },
                 "BBT page"});
    d.push_back({"header cyclic encryption",
                 [](Bytes& f, const Layout&) {
                     f[hdr::kCryptMethod] = 2;
                     ResealHeader(f);
                 },
                 "encryption"});
    d.push_back(
        {"NBT page byte without its CRC", [](Bytes& f, const Layout& l) { f[l.header.nbt.ib + 40] ^= 0x04; }, "CRC"});
    d.push_back({"NBT page cEnt 255",
                 [](Bytes& f, const Layout& l) {
                     f[l.header.nbt.ib + btpage::kCEnt] = 255;
                     SealPageAt(f, l.header.nbt.ib);
                 },
                 "cEnt"});
    d.push_back({"BBT root is a page that names itself (B-tree loop)",
                 [](Bytes& f, const Layout& l) {
                     uint8_t* p = f.data() + l.header.bbt.ib;
                     std::fill(p, p + kPageData, 0);
                     EncodeBtEntry(p, BtEntry{4, l.header.bbt});
                     p[btpage::kCEnt] = 1;
                     p[btpage::kCEntMax] = btpage::kMaxBt;
                     p[btpage::kCbEnt] = btpage::kBtEntrySize;
                     p[btpage::kCLevel] = 1;
                     SealPageAt(f, l.header.bbt.ib);
                 },
                 "BBT page"});
    d.push_back({"NBT keys out of order",
                 [](Bytes& f, const Layout& l) {
                     const uint64_t leaf = FirstLeaf(f, l.header.nbt.ib);
                     uint8_t* p = f.data() + leaf;
                     std::swap_ranges(p, p + btpage::kNbtEntrySize, p + btpage::kNbtEntrySize);
                     SealPageAt(f, leaf);
                 },
                 "not above"});
    d.push_back({"BBT entry pointing past the end",
                 [](Bytes& f, const Layout& l) {
                     const uint64_t leaf = FirstLeaf(f, l.header.bbt.ib);
                     Put64(f.data() + leaf + 8, l.header.fileEof + 0x10000);
                     SealPageAt(f, leaf);
                 },
                 "outside"});
    d.push_back({"BBT entry cb over 8176",
                 [](Bytes& f, const Layout& l) {
                     const uint64_t leaf = FirstLeaf(f, l.header.bbt.ib);
                     Put16(f.data() + leaf + 16, 9000);
                     SealPageAt(f, leaf);
                 },
                 "over 8176"});
    d.push_back({"store PC block byte without its CRC", [](Bytes& f, const Layout& l) { f[l.storePc.ib + 20] ^= 0x20; },
                 "CRC"});
    d.push_back({"store PC block trailer names another block",
                 [](Bytes& f, const Layout& l) {
                     Put64(f.data() + l.storePc.ib + BlockDiskSize(l.storePc.cb) - 8, l.storePcBid + 4);
                 },
                 "trailer BID"});
    d.push_back({"heap with overlapping allocations",
                 [](Bytes& f, const Layout& l) {
                     EditBlock(f, l.folderPcBid, l.folderPc, true, [&](uint8_t* p) {
                         const uint16_t ibHnpm = Get16(p);
                         Put16(p + ibHnpm + 4 + 2 * 2,
                               uint16_t(Get16(p + ibHnpm + 4 + 2 * 1) - 6));  // item 2 starts inside item 1
                     });
                 },
                 "heap"});
    d.push_back({"heap signature",
                 [](Bytes& f, const Layout& l) {
                     EditBlock(f, l.folderPcBid, l.folderPc, true, [](uint8_t* p) { p[2] = 0x11; });
                 },
                 "signature"});
    d.push_back({"BTH that names itself",
                 [](Bytes& f, const Layout& l) {
                     EditBlock(f, l.folderPcBid, l.folderPc, true, [](uint8_t* p) {
                         // The BTHHEADER at HID 0x20 gets one index level whose root is itself.
                         const uint16_t ibHnpm = Get16(p);
                         uint8_t* bth = p + Get16(p + ibHnpm + 4);
                         bth[3] = 1;
                         Put32(bth + 4, 0x20);
                     });
                 },
                 "BTH"});
    d.push_back({"AMap marks a used block free",
                 [](Bytes& f, const Layout& l) {
                     const uint64_t slot = (l.storePc.ib - kFirstAMap) / kSlot;
                     f[kFirstAMap + slot / 8] &= uint8_t(~(0x80 >> (slot % 8)));
                     SealPageAt(f, kFirstAMap);
                 },
                 "marked free"});
    d.push_back({"XBLOCK lcbTotal",
                 [](Bytes& f, const Layout& l) {
                     if (!l.xblock) return;
                     EditBlock(f, l.xblock->first, l.xblock->second, false,
                               [](uint8_t* p) { Put32(p + 4, Get32(p + 4) + 1); });
                 },
                 ""});
    d.push_back({"XBLOCK names one block twice",
                 [](Bytes& f, const Layout& l) {
                     if (!l.xblock) return;
                     EditBlock(f, l.xblock->first, l.xblock->second, false,
                               [](uint8_t* p) { Put64(p + 16, Get64(p + 8)); });
                 },
                 ""});
    d.push_back({"SLBLOCK cEnt overruns its block",
                 [](Bytes& f, const Layout& l) {
                     if (!l.slblock) return;
                     EditBlock(f, l.slblock->first, l.slblock->second, false, [](uint8_t* p) { Put16(p + 2, 0x7FFF); });
                 },
                 ""});
    return d;
}

// A small store of ours: one folder, one mail with a long body, recipients and an attachment in subnodes.
uint32_t WriteOurs(const fs::path& pst)
{
    auto s = OpenPstBackend(pst, true, "Ours");
    const FolderId f = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
    Message m = MakeMail("with parts", std::string(20000, 'x'));
    fuzz::AddRecipientAndAttachment(m, 30000, 0x42);
    s->AddMessage(f, m);
    s->Close();
    return uint32_t(f);
}

// A store of ours whose Inbox holds enough mails for its contents table's rows to fill more than one block of a
// subnode, so an append to that folder adds its row to the stored row matrix instead of writing the table anew.
uint32_t WriteOursWithAFullInbox(const fs::path& pst)
{
    auto s = OpenPstBackend(pst, true, "Ours");
    const FolderId f = s->AddSubfolder(s->RootFolder(), "Inbox", "IPF.Note");
    for (int i = 0; i < 150; ++i) s->AddMessage(f, MakeMail("mail " + std::to_string(i), "short"));
    s->Close();
    return uint32_t(f);
}

TEST(PstDamage, AppendRefusesOrRepairsAndCheckReportsEveryDamage)
{
    TempDir dir;
    std::vector<std::pair<fs::path, uint32_t>> bases;
    for (const char* name : {"Empty.pst", "dist-list.pst"}) {
        fs::path p = dir / name;
        fs::copy_file(fs::path(KORVALE_TEST_DATA) / "outlook" / name, p);
        bases.emplace_back(p, kNidIpmSubtree);
    }
    bases.emplace_back(dir / "ours.pst", WriteOurs(dir / "ours.pst"));
    bases.emplace_back(dir / "ours-inbox.pst", WriteOursWithAFullInbox(dir / "ours-inbox.pst"));
    const char* seeds = std::getenv("KORVALE_WRITE_FUZZ_SEEDS");  // regenerates fuzz/corpus/pst when set
    size_t refused = 0, repaired = 0;
    for (const auto& [base, folder] : bases) {
        if (seeds) fs::copy_file(base, fs::path(seeds) / base.filename(), fs::copy_options::overwrite_existing);
        const Layout layout = LayoutOf(base, folder);
        const std::string original = Slurp(base);
        for (const Damage& damage : Damages()) {
            SCOPED_TRACE(base.filename().string() + ": " + damage.name);
            Bytes bytes(original.begin(), original.end());
            damage.apply(bytes, layout);
            if (bytes == Bytes(original.begin(), original.end())) continue;  // the file has no such structure
            const fs::path pst = dir / "damaged.pst";
            fs::remove(pst);
            std::ofstream(pst, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (seeds) {
                std::string name = base.stem().string() + "-" + damage.name;
                for (char& c : name)
                    if (!std::isalnum(uint8_t(c))) c = '-';
                fs::copy_file(pst, fs::path(seeds) / (name + ".pst"), fs::copy_options::overwrite_existing);
            }

            // The check first: it ends with a report that says what is wrong.
            const CheckReport report = CheckPst(pst.string());
            EXPECT_FALSE(report.Ok());
            std::string all;
            for (const std::string& e : report.errors) all += e + "\n";
            if (*damage.checkSays) {
                EXPECT_NE(all.find(damage.checkSays), std::string::npos) << all;
            }

            // Then an append: refused with a kind and the file's name, the file untouched; or, when the damage lies
            // where the append does not read (a message, a folder it does not open), done without adding any:
            // everything the check finds afterwards it found before. Stale allocation maps are rebuilt.
            const std::string before = Slurp(pst);
            try {
                auto s = OpenPstBackend(pst, false, "");
                const FolderId f = s->AddSubfolder(s->RootFolder(), "Appended", "IPF.Note");
                s->AddMessage(f, MakeMail("appended", "to a damaged file"));
                s->Close();
                ++repaired;
                const CheckReport after = CheckPst(pst.string());
                for (const std::string& e : after.errors)
                    EXPECT_NE(std::find(report.errors.begin(), report.errors.end(), e), report.errors.end())
                        << "new after the append: " << e;
                if (damage.name.rfind("AMap", 0) == 0) ExpectCheckClean(pst, /*allowNotes=*/true);
            } catch (const StoreError& e) {
                ++refused;
                EXPECT_NE(e.Kind(), StoreErrorKind::Internal) << e.what();
                EXPECT_NE(std::string(e.what()).find(pst.string()), std::string::npos) << e.what();
                EXPECT_EQ(Slurp(pst), before) << "a failed append changed the file: " << e.what();
            }
            // And what the fuzz targets promise holds for it too.
            EXPECT_EQ(fuzz::FuzzPstAppend(bytes.data(), bytes.size()), "");
            EXPECT_EQ(fuzz::FuzzPstCheck(bytes.data(), bytes.size()), "");
        }
    }
    std::cout << refused << " appends refused, " << repaired << " done on a repaired file\n";
    EXPECT_GT(refused, 60u);
}

}  // namespace
}  // namespace korvale::pst
