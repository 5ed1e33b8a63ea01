// The NDB structures of a Unicode PST as bytes: one decoder and one encoder per structure, from a byte buffer to a
// struct and back, with no file access. The NDB reader, the writer and the integrity check all go through these, so
// they cannot read a structure two different ways.
//
// Every decoder reads exactly the bytes its structure occupies (the caller hands a buffer at least that long);
// CheckX functions say what is wrong with a decoded structure, or nothing.
#pragma once

#include "store/pst/PstLayout.h"

#include <optional>
#include <string>
#include <vector>

namespace korvale::pst {

// BREF ([MS-PST] 2.2.2.4): bid(8) ib(8).
struct Bref {
    uint64_t bid = 0;
    uint64_t ib = 0;
};

// ---- HEADER ([MS-PST] 2.2.2.6) and ROOT ([MS-PST] 2.2.2.5), Unicode: the fields we read -------------------------
// The writer keeps the header as its 564 raw bytes (Outlook keeps private data in reserved fields, which a rewrite
// must carry over) and changes single fields with the helpers of PstLayout.h; this struct is the reading view.
struct Header {
    uint32_t magic = 0;          // dwMagic "!BDN"
    uint32_t crcPartial = 0;     // dwCRCPartial over kHeaderCrcPartialRange
    uint16_t magicClient = 0;    // wMagicClient "SM" (PST), "SO" (OST), "AB" (PAB)
    uint16_t ver = 0;            // wVer: 14/15 ANSI, 23 Unicode, 36 4K pages, 37 WIP
    uint16_t verClient = 0;      // wVerClient
    uint8_t platformCreate = 0;  // bPlatformCreate, 1
    uint8_t platformAccess = 0;  // bPlatformAccess, 1
    uint64_t bidNextP = 0;       // next page BID
    uint32_t unique = 0;         // dwUnique
    uint32_t rgnid[32] = {};     // last nidIndex per NID type
    uint64_t fileEof = 0;        // ROOT.ibFileEof
    uint64_t amapLast = 0;       // ROOT.ibAMapLast
    uint64_t amapFree = 0;       // ROOT.cbAMapFree
    uint64_t pmapFree = 0;       // ROOT.cbPMapFree
    Bref nbt;                    // ROOT.BREFNBT
    Bref bbt;                    // ROOT.BREFBBT
    uint8_t amapValid = 0;       // ROOT.fAMapValid: 0 invalid, 2 valid
    uint8_t sentinel = 0;        // bSentinel 0x80
    uint8_t cryptMethod = 0;     // bCryptMethod: 0 none, 1 permute, 2 cyclic
    uint64_t bidNextB = 0;       // next block BID
    uint32_t crcFull = 0;        // dwCRCFull over kHeaderCrcFullRange
};
static_assert(hdr::kSize == 564);

// The bytes each header CRC covers: from wMagicClient up to the field before the CRC's own ([MS-PST] 2.2.2.6).
struct ByteRange {
    size_t offset;
    size_t length;
};
constexpr ByteRange kHeaderCrcPartialRange{hdr::kMagicClientOff, 471};  // bytes 8..478
constexpr ByteRange kHeaderCrcFullRange{hdr::kMagicClientOff, 516};     // bytes 8..523
static_assert(kHeaderCrcFullRange.offset + kHeaderCrcFullRange.length == hdr::kCrcFull);

Header DecodeHeader(const uint8_t* h);  // hdr::kSize bytes
uint32_t HeaderCrcPartial(const uint8_t* h);
uint32_t HeaderCrcFull(const uint8_t* h);
// Recomputes both CRCs of a raw header in place.
void SealHeader(uint8_t* h);

// Why a header does not start a PST this store can read, in the order a reader meets it: magic (Corrupt: not a
// PST), client (Unsupported: an OST or address book), version (Unsupported: ANSI or unknown), CRCs (Corrupt),
// encryption (Unsupported: only none and permute), ibFileEof not a whole number of AMap sections (Corrupt).
struct HeaderProblem {
    StoreErrorKind kind;
    std::string what;
};
std::optional<HeaderProblem> CheckHeader(const Header& h, const uint8_t* raw);
bool IsAnsiVersion(uint16_t ver);

// ---- PAGETRAILER ([MS-PST] 2.2.2.7.1): last 16 bytes of every 512-byte page -----------------------------------
//   +0 ptype(1) +1 ptypeRepeat(1) +2 wSig(2) +4 dwCRC(4, over the 496 bytes before the trailer) +8 bid(8)
struct PageTrailer {
    uint8_t ptype = 0;
    uint8_t ptypeRepeat = 0;
    uint16_t sig = 0;
    uint32_t crc = 0;
    uint64_t bid = 0;
};
PageTrailer DecodePageTrailer(const uint8_t* page);  // the whole kPageSize page
// Fills in the trailer of a page whose kPageData bytes are written: type, signature (0 for map pages), CRC, bid.
void SealPage(uint8_t* page, uint8_t ptype, uint64_t bid, uint64_t ib);
bool IsMapPage(uint8_t ptype);
// Problems of a page read at ib where a page of this type and bid was expected.
std::vector<std::string> CheckPage(const uint8_t* page, uint8_t ptype, uint64_t bid, uint64_t ib);

// ---- BTPAGE ([MS-PST] 2.2.2.7.7.1): rgentries[488] cEnt(1) cEntMax(1) cbEnt(1) cLevel(1) dwPadding(4) trailer ----
struct BtPageHeader {
    uint8_t cEnt = 0;
    uint8_t cEntMax = 0;
    uint8_t cbEnt = 0;
    uint8_t cLevel = 0;  // 0 = leaf
};
BtPageHeader DecodeBtPageHeader(const uint8_t* page);
// Why a B-tree page's counts are unusable for a tree of leaf entries of leafEntrySize bytes, or nothing.
std::optional<std::string> CheckBtPageHeader(const BtPageHeader& p, size_t leafEntrySize);

// BTENTRY ([MS-PST] 2.2.2.7.7.2), intermediate pages: btkey(8) BREF(16).
struct BtEntry {
    uint64_t key = 0;
    Bref child;
};
BtEntry DecodeBtEntry(const uint8_t* e);
void EncodeBtEntry(uint8_t* e, const BtEntry& v);

// BBTENTRY ([MS-PST] 2.2.2.7.7.3): BREF(16) cb(2) cRef(2) dwPadding(4). The key is BREF.bid.
struct BlockInfo {
    uint64_t ib = 0;
    uint16_t cb = 0;
    uint16_t cRef = 0;
};
struct BbtEntry {
    uint64_t bid = 0;
    BlockInfo info;
};
BbtEntry DecodeBbtEntry(const uint8_t* e);
void EncodeBbtEntry(uint8_t* e, uint64_t bid, const BlockInfo& b);

// NBTENTRY ([MS-PST] 2.2.2.7.7.4): nid(8, zero-extended) bidData(8) bidSub(8) nidParent(4) dwPadding(4).
struct NodeInfo {
    uint32_t nid = 0;
    uint64_t bidData = 0;
    uint64_t bidSub = 0;
    uint32_t nidParent = 0;
};
struct NbtEntry {
    uint64_t key = 0;  // the raw 8-byte nid: a key above 32 bits is damage
    NodeInfo info;
};
NbtEntry DecodeNbtEntry(const uint8_t* e);
void EncodeNbtEntry(uint8_t* e, const NodeInfo& n);

// ---- BLOCKTRAILER ([MS-PST] 2.2.2.8.1): last 16 bytes of a block's 64-byte-aligned space ------------------------
//   +0 cb(2) +2 wSig(2) +4 dwCRC(4, over the cb data bytes as stored) +8 bid(8)
struct BlockTrailer {
    uint16_t cb = 0;
    uint16_t sig = 0;
    uint32_t crc = 0;
    uint64_t bid = 0;
};
BlockTrailer DecodeBlockTrailer(const uint8_t* trailer);
// Writes the trailer of a block of cb stored bytes at ib into the last kBlockTrailer bytes of its disk space.
void SealBlock(uint8_t* block, size_t cb, uint64_t bid, uint64_t ib);
// The same with the CRC of the block's cb bytes (as stored) computed before.
void SealBlock(uint8_t* block, size_t cb, uint64_t bid, uint64_t ib, uint32_t crc);
// Problems of a block read from its BBT entry: disk space of BlockDiskSize(info.cb) bytes.
std::vector<std::string> CheckBlock(const uint8_t* block, uint64_t bid, const BlockInfo& info);

// ---- XBLOCK / XXBLOCK ([MS-PST] 2.2.2.8.3.2): btype=1(1) cLevel(1) cEnt(2) lcbTotal(4) rgbid[cEnt](8 each) -------
struct XBlock {
    uint8_t level = 0;   // 1 XBLOCK (data blocks), 2 XXBLOCK (XBLOCKs)
    uint32_t total = 0;  // lcbTotal
    std::vector<uint64_t> bids;
};
// Decodes a data tree's internal block (decoded payload of cb bytes); throws Corrupt when it is not one.
XBlock DecodeXBlock(const uint8_t* data, size_t cb, uint64_t bid);
Bytes EncodeXBlock(uint8_t level, const uint64_t* bids, size_t n, uint32_t total);

// ---- SLBLOCK / SIBLOCK ([MS-PST] 2.2.2.8.3.3): btype=2(1) cLevel(1) cEnt(2) dwPadding(4) entries ---------------
//   SLENTRY (cLevel 0): nid(8) bidData(8) bidSub(8); SIENTRY (cLevel 1): nid(8) bid(8) of an SLBLOCK.
// Only the low 32 bits of an entry's nid are the NID (Outlook leaves other bits set above them).
struct SubnodeEntry {
    uint32_t nid = 0;
    uint64_t bidData = 0;  // SIENTRY: the SLBLOCK
    uint64_t bidSub = 0;   // SLENTRY only
};
struct SubnodeBlock {
    uint8_t level = 0;  // 0 SLBLOCK, 1 SIBLOCK
    std::vector<SubnodeEntry> entries;
};
SubnodeBlock DecodeSubnodeBlock(const uint8_t* data, size_t cb, uint64_t bid);
Bytes EncodeSlBlock(const std::vector<SubnodeEntry>& entries);
Bytes EncodeSiBlock(const std::vector<SubnodeEntry>& entries);

}  // namespace korvale::pst
