// Decoders and encoders of the NDB structures of a Unicode PST ([MS-PST] 2.2).
#include "store/pst/NdbFormat.h"

namespace korvale::pst {

// ---- header ----------------------------------------------------------------------------------------------------
Header DecodeHeader(const uint8_t* h)
{
    // Fields are copied without any judgement, so a damaged or foreign header decodes as readily
    // as a good one. Run CheckHeader before relying on a value. The buffer must hold hdr::kSize
    // bytes.
    Header r;
    r.magic = Get32(h);
    r.crcPartial = Get32(h + hdr::kCrcPartial);
    r.magicClient = Get16(h + hdr::kMagicClientOff);
    r.ver = Get16(h + hdr::kVer);
    r.verClient = Get16(h + hdr::kVerClient);
    r.platformCreate = h[hdr::kPlatformCreate];
    r.platformAccess = h[hdr::kPlatformAccess];
    r.bidNextP = Get64(h + hdr::kBidNextP);
    r.unique = Get32(h + hdr::kUnique);
    for (int i = 0; i < 32; ++i) r.rgnid[i] = Get32(h + hdr::kRgnid + 4 * i);
    r.fileEof = Get64(h + hdr::kFileEof);
    r.amapLast = Get64(h + hdr::kAMapLast);
    r.amapFree = Get64(h + hdr::kAMapFree);
    r.pmapFree = Get64(h + hdr::kPMapFree);
    r.nbt = Bref{Get64(h + hdr::kBrefNbt), Get64(h + hdr::kBrefNbt + 8)};
    r.bbt = Bref{Get64(h + hdr::kBrefBbt), Get64(h + hdr::kBrefBbt + 8)};
    r.amapValid = h[hdr::kAMapValid];
    r.sentinel = h[hdr::kSentinel];
    r.cryptMethod = h[hdr::kCryptMethod];
    r.bidNextB = Get64(h + hdr::kBidNextB);
    r.crcFull = Get32(h + hdr::kCrcFull);
    return r;
}

uint32_t HeaderCrcPartial(const uint8_t* h)
{
    return Crc32(h + kHeaderCrcPartialRange.offset, kHeaderCrcPartialRange.length);
}

uint32_t HeaderCrcFull(const uint8_t* h) { return Crc32(h + kHeaderCrcFullRange.offset, kHeaderCrcFullRange.length); }

void SealHeader(uint8_t* h)
{
    // Sealing has to follow the last change to a header field. The order of these two lines is
    // free: both ranges start behind dwCRCPartial and the longer one ends right before dwCRCFull,
    // so neither CRC feeds the other.
    Put32(h + hdr::kCrcPartial, HeaderCrcPartial(h));
    Put32(h + hdr::kCrcFull, HeaderCrcFull(h));
}

bool IsAnsiVersion(uint16_t ver) { return ver == 14 || ver == 15; }

std::optional<HeaderProblem> CheckHeader(const Header& h, const uint8_t* raw)
{
    // Identity comes before the CRCs, so that an OST or an ANSI file is reported as unsupported
    // and not as a damaged PST.
    if (h.magic != hdr::kMagic)
        return HeaderProblem{StoreErrorKind::Corrupt,
                             "not a PST file: header magic " + Hex(h.magic) + ", expected 0x4e444221"};
    if (h.magicClient != hdr::kMagicClient)
        return HeaderProblem{
            StoreErrorKind::Unsupported,
            std::string("the file is ") +
                (h.magicClient == 0x4F53 ? "an offline store (OST)" : "an address book or another Outlook file") +
                ", not a PST (client magic " + Hex(h.magicClient) + ")"};
    if (IsAnsiVersion(h.ver))
        return HeaderProblem{
            StoreErrorKind::Unsupported,
            "ANSI PST files (Outlook 97-2002 format) are not supported; only Unicode PST files can be opened"};
    // Versions from kVerUnicode up to 37 pass, except 36, whose 4K pages do not fit the 512-byte
    // page layout used here.
    if (h.ver < hdr::kVerUnicode || h.ver > 37 || h.ver == 36)
        return HeaderProblem{StoreErrorKind::Unsupported, "unsupported PST format version " + std::to_string(h.ver)};
    // The CRCs are taken from the raw bytes because the decoded struct leaves out reserved fields
    // that both ranges cover.
    const uint32_t partial = HeaderCrcPartial(raw), full = HeaderCrcFull(raw);
    if (partial != h.crcPartial)
        return HeaderProblem{StoreErrorKind::Corrupt,
                             "header dwCRCPartial " + Hex(h.crcPartial) + ", computed " + Hex(partial)};
    if (full != h.crcFull)
        return HeaderProblem{StoreErrorKind::Corrupt, "header dwCRCFull " + Hex(h.crcFull) + ", computed " + Hex(full)};
    if (h.cryptMethod != kCryptNone && h.cryptMethod != kCryptPermute)
        return HeaderProblem{StoreErrorKind::Unsupported,
                             "PST encryption method " + std::to_string(h.cryptMethod) +
                                 " is not supported (only none and compressible encoding)"};
    // The smallest valid end is 0x4400 + 0x3e000 = 0x42400, one section; 0x80400 holds two. The
    // lower bound is tested first, so the unsigned subtraction after it cannot wrap. LoadExisting
    // derives its section count from this value and relies on there being no remainder.
    if (h.fileEof < kFirstAMap + kAMapCoverage || (h.fileEof - kFirstAMap) % kAMapCoverage != 0)
        return HeaderProblem{StoreErrorKind::Corrupt,
                             "header ibFileEof " + Hex(h.fileEof) + " is not 0x4400 + n * 0x3e000"};
    return std::nullopt;
}

// ---- pages -----------------------------------------------------------------------------------------------------
PageTrailer DecodePageTrailer(const uint8_t* page)
{
    const uint8_t* t = page + kPageData;
    return PageTrailer{t[0], t[1], Get16(t + 2), Get32(t + 4), Get64(t + 8)};
}

bool IsMapPage(uint8_t ptype) { return ptype == kPtAMap || ptype == kPtPMap || ptype == kPtFMap || ptype == kPtFPMap; }

void SealPage(uint8_t* page, uint8_t ptype, uint64_t bid, uint64_t ib)
{
    // The CRC covers only the bytes before the trailer, so entries and counts must be final by
    // now, while the trailer fields can be set in any order. Outside map pages the signature
    // depends on ib and bid, so a page written to another place has to be sealed again.
    uint8_t* t = page + kPageData;
    t[0] = ptype;
    t[1] = ptype;
    Put16(t + 2, IsMapPage(ptype) ? 0 : Signature(ib, bid));
    Put32(t + 4, Crc32(page, kPageData));
    Put64(t + 8, bid);
}

std::vector<std::string> CheckPage(const uint8_t* page, uint8_t ptype, uint64_t bid, uint64_t ib)
{
    // Every mismatch is collected instead of stopping at the first. ReadTreePage quotes just the
    // first one in its error.
    std::vector<std::string> problems;
    const PageTrailer t = DecodePageTrailer(page);
    if (t.ptype != ptype || t.ptypeRepeat != ptype)
        problems.push_back("ptype " + Hex(t.ptype) + "/" + Hex(t.ptypeRepeat) + ", expected " + Hex(ptype));
    const uint32_t crc = Crc32(page, kPageData);
    if (t.crc != crc) problems.push_back("CRC " + Hex(t.crc) + ", computed " + Hex(crc));
    if (t.bid != bid) problems.push_back("trailer BID " + Hex(t.bid) + ", expected " + Hex(bid));
    const uint16_t sig = IsMapPage(ptype) ? 0 : Signature(ib, bid);
    // Map pages carry wSig 0 by rule; readers ignore it there, so only B-tree pages are held to theirs.
    if (!IsMapPage(ptype) && t.sig != sig) problems.push_back("wSig " + Hex(t.sig) + ", expected " + Hex(sig));
    return problems;
}

BtPageHeader DecodeBtPageHeader(const uint8_t* page)
{
    return BtPageHeader{page[btpage::kCEnt], page[btpage::kCEntMax], page[btpage::kCbEnt], page[btpage::kCLevel]};
}

std::optional<std::string> CheckBtPageHeader(const BtPageHeader& p, size_t leafEntrySize)
{
    // Intermediate pages hold 24-byte BTENTRYs in both trees, so leafEntrySize counts at level 0
    // only. With 488 bytes of entry space, 24-byte entries require cEntMax 20 and 32-byte NBT
    // entries require 15. The division uses the expected size, not the page's own cbEnt, so a
    // damaged zero there cannot become a divisor.
    const size_t want = p.cLevel == 0 ? leafEntrySize : btpage::kBtEntrySize;
    if (p.cbEnt != want || p.cEnt > p.cEntMax || size_t(p.cEnt) * p.cbEnt > btpage::kEntriesSize ||
        p.cEntMax != btpage::kEntriesSize / want)
        return "cEnt/cEntMax/cbEnt " + std::to_string(p.cEnt) + "/" + std::to_string(p.cEntMax) + "/" +
               std::to_string(p.cbEnt) + " invalid for level " + std::to_string(p.cLevel);
    return std::nullopt;
}

BtEntry DecodeBtEntry(const uint8_t* e) { return BtEntry{Get64(e), Bref{Get64(e + 8), Get64(e + 16)}}; }

void EncodeBtEntry(uint8_t* e, const BtEntry& v)
{
    Put64(e, v.key);
    Put64(e + 8, v.child.bid);
    Put64(e + 16, v.child.ib);
}

BbtEntry DecodeBbtEntry(const uint8_t* e)
{
    return BbtEntry{Get64(e), BlockInfo{Get64(e + 8), Get16(e + 16), Get16(e + 18)}};
}

void EncodeBbtEntry(uint8_t* e, uint64_t bid, const BlockInfo& b)
{
    Put64(e, bid);
    Put64(e + 8, b.ib);
    Put16(e + 16, b.cb);
    Put16(e + 18, b.cRef);
    // The padding is written explicitly, so the page's CRC does not depend on what the buffer held
    // before.
    Put32(e + 20, 0);
}

NbtEntry DecodeNbtEntry(const uint8_t* e)
{
    // The same eight bytes are read twice: the key keeps all 64 bits, info.nid only the low 32.
    // Bytes that spell 0x100000021 give that key but nid 0x21, so the damage stays visible in the
    // key.
    return NbtEntry{Get64(e), NodeInfo{uint32_t(Get64(e)), Get64(e + 8), Get64(e + 16), Get32(e + 24)}};
}

void EncodeNbtEntry(uint8_t* e, const NodeInfo& n)
{
    Put64(e, n.nid);
    Put64(e + 8, n.bidData);
    Put64(e + 16, n.bidSub);
    Put32(e + 24, n.nidParent);
    Put32(e + 28, 0);
}

// ---- blocks ----------------------------------------------------------------------------------------------------
BlockTrailer DecodeBlockTrailer(const uint8_t* t)
{
    return BlockTrailer{Get16(t), Get16(t + 2), Get32(t + 4), Get64(t + 8)};
}

void SealBlock(uint8_t* block, size_t cb, uint64_t bid, uint64_t ib)
{
    // The block must already be in its stored form, encoded if the file encodes, because readers
    // check the CRC before they decode.
    SealBlock(block, cb, bid, ib, Crc32(block, cb));
}

void SealBlock(uint8_t* block, size_t cb, uint64_t bid, uint64_t ib, uint32_t crc)
{
    // The trailer sits at the end of the rounded-up space, not right behind the data. For cb 100,
    // data and trailer need 116 bytes, the space is 128, and the trailer starts at 112. The gap
    // from 100 to 111 is left as it is, so the caller has to zero it.
    uint8_t* t = block + BlockDiskSize(cb) - kBlockTrailer;
    Put16(t, uint16_t(cb));
    Put16(t + 2, Signature(ib, bid));
    Put32(t + 4, crc);
    Put64(t + 8, bid);
}

std::vector<std::string> CheckBlock(const uint8_t* block, uint64_t bid, const BlockInfo& info)
{
    std::vector<std::string> problems;
    // The trailer is located by the size from the BBT, not by its own cb, so a damaged trailer
    // cannot steer the reads. The caller must have bounded info.cb and loaded the full disk space,
    // as ReadRawBlock does.
    const BlockTrailer t = DecodeBlockTrailer(block + BlockDiskSize(info.cb) - kBlockTrailer);
    if (t.cb != info.cb)
        problems.push_back("trailer cb " + std::to_string(t.cb) + ", BBT says " + std::to_string(info.cb));
    // Bit 0 of a BID is reserved; readers compare without it ([MS-PST] 2.2.2.2).
    if ((t.bid & ~uint64_t(1)) != (bid & ~uint64_t(1))) problems.push_back("trailer BID " + Hex(t.bid));
    if (t.sig != Signature(info.ib, bid))
        problems.push_back("wSig " + Hex(t.sig) + ", expected " + Hex(Signature(info.ib, bid)));
    const uint32_t crc = Crc32(block, info.cb);
    if (t.crc != crc) problems.push_back("CRC " + Hex(t.crc) + ", computed " + Hex(crc));
    return problems;
}

XBlock DecodeXBlock(const uint8_t* data, size_t cb, uint64_t bid)
{
    // The length test stands first, so that reading the fixed 8-byte head stays inside the buffer.
    if (cb < 8 || data[0] != 1 || (data[1] != 1 && data[1] != 2))
        ThrowCorrupt("internal block " + Hex(bid) + " is not an XBLOCK/XXBLOCK");
    XBlock x;
    x.level = data[1];
    const uint16_t cEnt = Get16(data + 2);
    x.total = Get32(data + 4);
    // Three entries need 8 + 3 * 8 = 32 bytes; a longer payload is accepted. The total is passed
    // on unchecked here, and ForEachDataBlock compares it with what the blocks hold.
    if (8 + size_t(cEnt) * 8 > cb)
        ThrowCorrupt("XBLOCK " + Hex(bid) + ": cEnt " + std::to_string(cEnt) + " overruns the block");
    x.bids.reserve(cEnt);
    for (size_t i = 0; i < cEnt; ++i) x.bids.push_back(Get64(data + 8 + 8 * i));
    return x;
}

Bytes EncodeXBlock(uint8_t level, const uint64_t* bids, size_t n, uint32_t total)
{
    Bytes b;
    b.reserve(8 + 8 * n);
    b.push_back(1);
    b.push_back(level);
    // The count is cut to 16 bits, so callers must split longer lists first, as DataWriter::Finish
    // and ReviseDataTree do at kXBlockMaxEnt.
    Append16(b, uint16_t(n));
    Append32(b, total);
    for (size_t i = 0; i < n; ++i) Append64(b, bids[i]);
    return b;
}

SubnodeBlock DecodeSubnodeBlock(const uint8_t* data, size_t cb, uint64_t bid)
{
    if (cb < 8 || data[0] != 2 || data[1] > 1) ThrowCorrupt("subnode block " + Hex(bid) + " is not an SLBLOCK/SIBLOCK");
    SubnodeBlock s;
    s.level = data[1];
    const uint16_t cEnt = Get16(data + 2);
    // An index entry has no third field. Reading one at level 1 would take bytes of the next entry
    // or run past the last one.
    const size_t es = s.level == 0 ? 24 : 16;
    if (8 + cEnt * es > cb)
        ThrowCorrupt("subnode block " + Hex(bid) + ": cEnt " + std::to_string(cEnt) + " overruns the block");
    s.entries.reserve(cEnt);
    for (size_t i = 0; i < cEnt; ++i) {
        const uint8_t* e = data + 8 + i * es;
        s.entries.push_back(SubnodeEntry{uint32_t(Get64(e)), Get64(e + 8), s.level == 0 ? Get64(e + 16) : 0});
    }
    return s;
}

namespace {
Bytes SubnodeBlockOf(uint8_t level, const std::vector<SubnodeEntry>& entries)
{
    Bytes b{2, level, 0, 0, 0, 0, 0, 0};
    b.reserve(8 + entries.size() * (level == 0 ? 24 : 16));
    Put16(b.data() + 2, uint16_t(entries.size()));
    // For an SIBLOCK, bidData carries the SLBLOCK's bid and bidSub is dropped. The entries go out
    // in the order given, so any sorting is up to the caller.
    for (const SubnodeEntry& e : entries) {
        Append64(b, e.nid);
        Append64(b, e.bidData);
        if (level == 0) Append64(b, e.bidSub);
    }
    return b;
}
}  // namespace

Bytes EncodeSlBlock(const std::vector<SubnodeEntry>& entries) { return SubnodeBlockOf(0, entries); }
Bytes EncodeSiBlock(const std::vector<SubnodeEntry>& entries) { return SubnodeBlockOf(1, entries); }

}  // namespace korvale::pst
