// On-disk layout of a Unicode PST file: constants, little-endian helpers, CRC and block encoding.
//
// The file is described once here; the NDB, LTP and messaging code only use these names.
//
//   offset 0       HEADER (564 bytes, [MS-PST] 2.2.2.6) with ROOT at 180 ([MS-PST] 2.2.2.5)
//   0x4200         DList page ([MS-PST] 2.2.2.7.4)
//   0x4400         first AMap page; one every 0x3E000 bytes ([MS-PST] 2.2.2.7.2)
//   0x4600         first PMap page; one after every 8th AMap ([MS-PST] 2.2.2.7.3)
//   AMap #128+0x400, every 496 AMaps: FMap ([MS-PST] 2.2.2.7.5)
//   AMap #8192+0x600, every 31744 AMaps: FPMap ([MS-PST] 2.2.2.7.6)
//   everything else: 512-byte B-tree pages and 64-byte aligned blocks, located through the NBT/BBT.
#pragma once

#include "store/StoreError.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/ByteOrder.h"

namespace korvale::pst {

// Failures are StoreErrors; a PST whose structures are not what they claim gives StoreErrorKind::Corrupt.
[[noreturn]] void ThrowCorrupt(const std::string& what);
std::string Hex(uint64_t v);

using Bytes = std::vector<uint8_t>;

// ---- little-endian helpers (base/ByteOrder.h) -----------------------------------------------
using le::Append16;
using le::Append32;
using le::Append64;
using le::Get16;
using le::Get32;
using le::Get64;
using le::Put16;
using le::Put32;
using le::Put64;

// ---- CRC and signatures ([MS-PST] 5.3, 5.5) --------------------------------------------------
// CRC-32 with the reflected 0xEDB88320 table, initial value 0 and no final XOR (not zlib's crc32).
uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0);
inline uint16_t Signature(uint64_t ib, uint64_t bid)
{
    uint32_t v = uint32_t(ib) ^ uint32_t(bid);
    return uint16_t((v >> 16) ^ (v & 0xFFFF));
}

// ---- NDB_CRYPT_PERMUTE ([MS-PST] 5.1): byte substitution of external data blocks -------------
void PermuteEncode(uint8_t* data, size_t n);
void PermuteEncodeTo(const uint8_t* src, uint8_t* dst, size_t n);  // encodes while copying; src != dst
void PermuteDecode(uint8_t* data, size_t n);
// The byte-at-a-time form the above fall back to where the processor has no AVX2 (for tests that compare them).
void PermuteEncodePortable(const uint8_t* src, uint8_t* dst, size_t n);
// Every form of the encoding this processor can run, by name, the byte-at-a-time one first (for tests).
std::vector<std::pair<std::string, std::function<void(const uint8_t* src, uint8_t* dst, size_t n)>>> PermuteEncoders();

// ---- HEADER ([MS-PST] 2.2.2.6), Unicode ------------------------------------------------------
namespace hdr {
constexpr size_t kSize = 564;
constexpr uint32_t kMagic = 0x4E444221;    // "!BDN"
constexpr uint16_t kMagicClient = 0x4D53;  // "SM"
constexpr size_t kCrcPartial = 4;          // CRC of bytes 8..478 (471 bytes)
constexpr size_t kMagicClientOff = 8;
constexpr size_t kVer = 10;             // 23 for Unicode; 14/15 ANSI
constexpr size_t kVerClient = 12;       // 19
constexpr size_t kPlatformCreate = 14;  // 1
constexpr size_t kPlatformAccess = 15;  // 1
constexpr size_t kBidUnused = 24;
constexpr size_t kBidNextP = 32;  // next page BID
constexpr size_t kUnique = 40;    // dwUnique, bumped per header write
constexpr size_t kRgnid = 44;     // 32 x uint32 last nidIndex per NID type
constexpr size_t kRoot = 180;     // ROOT structure ([MS-PST] 2.2.2.5)
constexpr size_t kFileEof = 184;
constexpr size_t kAMapLast = 192;
constexpr size_t kAMapFree = 200;
constexpr size_t kPMapFree = 208;  // always 0
constexpr size_t kBrefNbt = 216;   // bid(8) ib(8)
constexpr size_t kBrefBbt = 232;
constexpr size_t kAMapValid = 248;    // 2 = VALID_AMAP2
constexpr size_t kRgbFM = 256;        // 128 x 0xFF (deprecated)
constexpr size_t kRgbFP = 384;        // 128 x 0xFF (deprecated)
constexpr size_t kSentinel = 512;     // 0x80
constexpr size_t kCryptMethod = 513;  // 0 none, 1 permute, 2 cyclic
constexpr size_t kBidNextB = 516;     // next block BID
constexpr size_t kCrcFull = 524;      // CRC of bytes 8..523 (516 bytes)
constexpr uint16_t kVerUnicode = 23;
constexpr uint16_t kVerClientValue = 19;
constexpr uint8_t kAMapValid2 = 2;
}  // namespace hdr

constexpr uint8_t kCryptNone = 0, kCryptPermute = 1;

// ---- pages ([MS-PST] 2.2.2.7) ----------------------------------------------------------------
constexpr size_t kPageSize = 512;
constexpr size_t kPageTrailer = 16;                     // ptype ptypeRepeat wSig(2) dwCRC(4) bid(8)
constexpr size_t kPageData = kPageSize - kPageTrailer;  // 496
enum PageType : uint8_t {
    kPtBBT = 0x80,
    kPtNBT = 0x81,
    kPtFMap = 0x82,
    kPtPMap = 0x83,
    kPtAMap = 0x84,
    kPtFPMap = 0x85,
    kPtDList = 0x86
};

constexpr uint64_t kDListOffset = 0x4200;
constexpr uint64_t kFirstAMap = 0x4400;
constexpr uint64_t kAMapCoverage = 496 * 8 * 64;              // 253,952 bytes per AMap section
constexpr uint64_t kSlot = 64;                                // one AMap bit
constexpr uint64_t kSlotsPerSection = kAMapCoverage / kSlot;  // 3968
constexpr uint64_t kFMapFirstSection = 128, kFMapEvery = 496;
constexpr uint64_t kFPMapFirstSection = 8192, kFPMapEvery = 496 * 64;
inline uint64_t SectionStart(uint64_t k) { return kFirstAMap + k * kAMapCoverage; }
inline bool SectionHasPMap(uint64_t k) { return k % 8 == 0; }
inline bool SectionHasFMap(uint64_t k) { return k >= kFMapFirstSection && (k - kFMapFirstSection) % kFMapEvery == 0; }
inline bool SectionHasFPMap(uint64_t k)
{
    return k >= kFPMapFirstSection && (k - kFPMapFirstSection) % kFPMapEvery == 0;
}

// BTPAGE ([MS-PST] 2.2.2.7.7.1): rgentries[488] cEnt cEntMax cbEnt cLevel dwPadding trailer.
namespace btpage {
constexpr size_t kEntriesSize = 488;
constexpr size_t kCEnt = 488, kCEntMax = 489, kCbEnt = 490, kCLevel = 491;
constexpr size_t kBtEntrySize = 24;   // btkey(8) BREF(16)                 [MS-PST] 2.2.2.7.7.2
constexpr size_t kBbtEntrySize = 24;  // BREF(16) cb(2) cRef(2) pad(4)     [MS-PST] 2.2.2.7.7.3
constexpr size_t kNbtEntrySize = 32;  // nid(8) bidData(8) bidSub(8) nidParent(4) pad(4) [MS-PST] 2.2.2.7.7.4
constexpr size_t kMaxBt = kEntriesSize / kBtEntrySize;    // 20
constexpr size_t kMaxBbt = kEntriesSize / kBbtEntrySize;  // 20
constexpr size_t kMaxNbt = kEntriesSize / kNbtEntrySize;  // 15
}  // namespace btpage

// ---- blocks ([MS-PST] 2.2.2.8) ---------------------------------------------------------------
constexpr size_t kBlockTrailer = 16;  // cb(2) wSig(2) dwCRC(4) bid(8)
constexpr size_t kMaxBlock = 8192;
constexpr size_t kMaxBlockData = kMaxBlock - kBlockTrailer;  // 8176
constexpr uint64_t kBidInternal = 0x2;                       // BID bit 1: internal (metadata) block
inline size_t BlockDiskSize(size_t cb) { return (cb + kBlockTrailer + 63) / 64 * 64; }
// XBLOCK/XXBLOCK: btype(1)=1 cLevel(1) cEnt(2) lcbTotal(4) rgbid[]   [MS-PST] 2.2.2.8.3.2
// SLBLOCK/SIBLOCK: btype(1)=2 cLevel(1) cEnt(2) pad(4) entries      [MS-PST] 2.2.2.8.3.3
constexpr size_t kXBlockMaxEnt = (kMaxBlockData - 8) / 8;    // 1021
constexpr size_t kSlBlockMaxEnt = (kMaxBlockData - 8) / 24;  // 340
constexpr size_t kSiBlockMaxEnt = (kMaxBlockData - 8) / 16;  // 510

// ---- NIDs ([MS-PST] 2.2.2.1) -----------------------------------------------------------------
enum NidType : uint8_t {
    kNidHid = 0x00,
    kNidInternal = 0x01,
    kNidNormalFolder = 0x02,
    kNidSearchFolder = 0x03,
    kNidNormalMessage = 0x04,
    kNidAttachment = 0x05,
    kNidSearchUpdateQueue = 0x06,
    kNidSearchCriteria = 0x07,
    kNidAssocMessage = 0x08,
    kNidContentsTableIndex = 0x0A,
    kNidReceiveFolderTable = 0x0B,
    kNidOutgoingQueueTable = 0x0C,
    kNidHierarchyTable = 0x0D,
    kNidContentsTable = 0x0E,
    kNidAssocContentsTable = 0x0F,
    kNidSearchContentsTable = 0x10,
    kNidAttachmentTable = 0x11,
    kNidRecipientTable = 0x12,
    kNidSearchTableIndex = 0x13,
    kNidLtp = 0x1F,
};
inline uint32_t MakeNid(uint8_t type, uint32_t index) { return (index << 5) | type; }
inline uint8_t NidTypeOf(uint32_t nid) { return uint8_t(nid & 0x1F); }

// Fixed NIDs of every store ([MS-PST] 2.4.1).
constexpr uint32_t kNidMessageStore = 0x21, kNidNameToIdMap = 0x61, kNidNormalFolderTemplate = 0xA1,
                   kNidSearchFolderTemplate = 0xC1, kNidRootFolder = 0x122, kNidSearchManagementQueue = 0x1E1,
                   kNidSearchActivityList = 0x201, kNidSearchDomainObject = 0x261, kNidHierarchyTableTemplate = 0x60D,
                   kNidContentsTableTemplate = 0x60E, kNidAssocContentsTableTemplate = 0x60F,
                   kNidSearchContentsTableTemplate = 0x610, kNidAttachmentTableTemplate = 0x671,
                   kNidRecipientTableTemplate = 0x692;

}  // namespace korvale::pst
