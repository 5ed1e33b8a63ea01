// CfbWriter: layout and serialisation of a version 3 compound file ([MS-CFB]).
#include "store/msg/CfbWriter.h"

#include "store/StoreError.h"
#include "base/ByteOrder.h"
#include "store/mapi/Utf16.h"

#include <algorithm>

namespace korvale {

namespace {

constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kMiniSectorSize = 64;
// Streams below this size live in the mini stream, others in regular sectors: 4095 bytes is small,
// 4096 is large. Every loop in Write must apply the same test.
constexpr uint32_t kMiniCutoff = 4096;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSect = 0xFFFFFFFF;
constexpr uint32_t kFatSect = 0xFFFFFFFD;
constexpr uint32_t kDifSect = 0xFFFFFFFC;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
// The slots fill the header exactly: 0x4C + 109 * 4 = 512.
constexpr uint32_t kHeaderDifatSlots = 109;
constexpr uint32_t kDirEntrySize = 128;

// Simple upper-casing of one UTF-16 code unit: ASCII and the Latin-1 letters, enough for the
// names MSG files use ([MS-CFB] 2.6.4 asks for Unicode simple upper-case mapping).
char16_t UpperUnit(char16_t c)
{
    if (c >= u'a' && c <= u'z') return char16_t(c - 32);
    // 0xF7 is the division sign, which has no upper case. 0xFF is left out because its upper case,
    // U+0178, is not 32 below it.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 32);
    return c;
}

// [MS-CFB] 2.6.4: shorter names sort first; equal lengths compare upper-cased code units.
int CompareNames(const std::u16string& a, const std::u16string& b)
{
    // Length decides before content, so "Z" sorts ahead of "AA".
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        const char16_t x = UpperUnit(a[i]);
        const char16_t y = UpperUnit(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// Gives 0 for a == 0, which callers use to allocate nothing for empty data; b must not be 0.
uint64_t CeilDiv(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

void WriteBytes(std::ostream& out, const uint8_t* data, size_t size)
{
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // Checking after every write stops the output at the first failure.
    if (!out) throw StoreError(StoreErrorKind::Io, "compound file: write failed");
}

void WritePadding(std::ostream& out, uint64_t written, uint32_t unit)
{
    static const uint8_t zeros[kSectorSize] = {};
    const uint64_t rest = written % unit;
    // unit must not exceed kSectorSize, the length of zeros. With 100 bytes written and a unit of
    // 64, the rest is 36 and 28 zeros follow.
    if (rest != 0) WriteBytes(out, zeros, size_t(unit - rest));
}

void WriteU32Array(std::ostream& out, const std::vector<uint32_t>& values)
{
    std::vector<uint8_t> buf(values.size() * 4);
    for (size_t i = 0; i < values.size(); ++i) le::Put32(buf.data() + 4 * i, values[i]);
    WriteBytes(out, buf.data(), buf.size());
}

}  // namespace

CfbWriter::CfbWriter()
{
    // The root takes id 0, so callers can pass 0 as the top-level parent, and the stream loops in
    // Write start at 1.
    Entry root;
    root.name = u"Root Entry";
    root.type = 5;
    m_entries.push_back(std::move(root));
}

uint32_t CfbWriter::AddEntry(uint32_t parent, const std::string& name, uint8_t type)
{
    // Type 2 is a stream, which cannot have children; 1 is a storage and 5 the root.
    if (parent >= m_entries.size() || m_entries[parent].type == 2)
        throw StoreError(StoreErrorKind::Internal, "compound file: parent of \"" + name + "\" is not a storage");
    std::u16string wide = Utf8ToUtf16(name);
    // The directory entry has 64 bytes for the name, which is 31 UTF-16 units plus the terminator.
    // A character above U+FFFF counts as two units.
    if (wide.empty() || wide.size() > 31 || wide.find_first_of(u"/\\:!") != std::u16string::npos)
        throw StoreError(StoreErrorKind::InvalidArgument, "compound file: invalid entry name \"" + name + "\"");
    for (uint32_t sibling : m_entries[parent].children) {
        // The comparison ignores case as the tree order does, so siblings that differ only in case
        // are refused; the search tree needs distinct keys.
        if (CompareNames(m_entries[sibling].name, wide) == 0)
            throw StoreError(StoreErrorKind::InvalidArgument, "compound file: duplicate entry name \"" + name + "\"");
    }
    Entry e;
    e.name = std::move(wide);
    e.type = type;
    e.parent = parent;
    m_entries.push_back(std::move(e));
    // The id is the index in m_entries and later the slot number in the directory, so entries must
    // not be reordered or removed.
    const auto id = uint32_t(m_entries.size() - 1);
    m_entries[parent].children.push_back(id);
    return id;
}

uint32_t CfbWriter::AddStorage(uint32_t parent, const std::string& name, const Guid& clsid)
{
    const uint32_t id = AddEntry(parent, name, 1);
    m_entries[id].clsid = clsid;
    return id;
}

void CfbWriter::AddStream(uint32_t parent, const std::string& name, std::vector<uint8_t> data)
{
    const uint32_t id = AddEntry(parent, name, 2);
    // The size has to be read before data is moved away.
    m_entries[id].size = data.size();
    m_entries[id].data = std::move(data);
}

void CfbWriter::AddStream(uint32_t parent, const std::string& name, uint64_t size, Source source)
{
    if (size > 0xFFFFFFFFull)
        throw StoreError(StoreErrorKind::InvalidArgument,
                         "compound file: stream \"" + name + "\" of " + std::to_string(size) + " bytes exceeds 4 GiB");
    const uint32_t id = AddEntry(parent, name, 2);
    m_entries[id].size = size;
    // The source is not called until Write, so whatever it refers to must live until then. It must
    // deliver exactly size bytes.
    m_entries[id].source = std::move(source);
}

void CfbWriter::SetClsid(uint32_t storage, const Guid& clsid) { m_entries.at(storage).clsid = clsid; }

// Builds a balanced search tree over sorted[lo, hi) and returns its root. Nodes on the deepest level
// of a tree that is not perfect are red, all others black: every path then has the same number of
// black nodes and no red node has a red child.
uint32_t CfbWriter::BuildTree(std::vector<uint32_t>& sorted, size_t lo, size_t hi, int depth, int maxDepth)
{
    if (lo >= hi) return kNoStream;
    const size_t mid = lo + (hi - lo) / 2;
    Entry& node = m_entries[sorted[mid]];
    // Write passes a maxDepth of -1 when no node may be red, because depth never matches it.
    node.red = depth == maxDepth;
    const uint32_t left = BuildTree(sorted, lo, mid, depth + 1, maxDepth);
    const uint32_t right = BuildTree(sorted, mid + 1, hi, depth + 1, maxDepth);
    m_entries[sorted[mid]].left = left;
    m_entries[sorted[mid]].right = right;
    return sorted[mid];
}

// Everything goes out front to back without seeking, so the parts must be written in the order
// their sectors were allocated: large streams, mini stream, directory, mini FAT, FAT, DIFAT.
// Sector n lies at offset (n + 1) * 512, after the header. An exception during output leaves a
// partial file in out.
void CfbWriter::Write(std::ostream& out)
{
    // Small streams given by a source are pulled into memory now; they go to the mini stream.
    for (Entry& e : m_entries) {
        // Large streams keep their source and are passed through during output, so they are never
        // held in memory as a whole here.
        if (e.type != 2 || !e.source || e.size >= kMiniCutoff) continue;
        e.data.clear();
        e.source([&e](const uint8_t* p, size_t n) { e.data.insert(e.data.end(), p, p + n); });
        // A wrong length is caught here before any byte reaches out; the allocation below relies
        // on e.size being exact.
        if (e.data.size() != e.size)
            throw StoreError(StoreErrorKind::Internal, "compound file: stream source delivered " +
                                                           std::to_string(e.data.size()) + " bytes, expected " +
                                                           std::to_string(e.size));
        // From now on the entry is like one added with its data, and a second Write does not call
        // the source again.
        e.source = nullptr;
    }

    // Red-black trees of the storages' children.
    for (Entry& e : m_entries) {
        if (e.type == 2 || e.children.empty()) continue;
        // A copy is sorted, so children keeps the order in which they were added.
        std::vector<uint32_t> sorted = e.children;
        std::sort(sorted.begin(), sorted.end(),
                  [this](uint32_t a, uint32_t b) { return CompareNames(m_entries[a].name, m_entries[b].name) < 0; });
        // Depth of the deepest level (root = 0); it is red only when that level is not full.
        int maxDepth = 0;
        while ((size_t(2) << maxDepth) - 1 < sorted.size()) ++maxDepth;
        // Four names give maxDepth 2, where a full tree would hold seven, so the one node at depth
        // 2 is red. Three names fill depths 0 and 1, and all nodes stay black.
        const bool perfect = ((size_t(1) << (maxDepth + 1)) - 1) == sorted.size();
        e.child = BuildTree(sorted, 0, sorted.size(), 0, perfect || maxDepth == 0 ? -1 : maxDepth);
    }

    // Mini stream allocation.
    std::vector<uint32_t> miniFat;
    for (size_t i = 1; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.type != 2 || e.size == 0 || e.size >= kMiniCutoff) continue;
        const auto count = uint32_t(CeilDiv(e.size, kMiniSectorSize));
        // start counts mini sectors, not regular ones. If the first small stream has 130 bytes, it
        // takes three: start 0 with the chain 1, 2, end. The next one starts at 3.
        e.start = uint32_t(miniFat.size());
        for (uint32_t k = 0; k + 1 < count; ++k) miniFat.push_back(e.start + k + 1);
        miniFat.push_back(kEndOfChain);
    }
    const uint64_t miniStreamSize = uint64_t(miniFat.size()) * kMiniSectorSize;

    // Regular sector allocation: large streams, mini stream, directory, mini FAT.
    std::vector<uint32_t> fat;
    // Appends a chain of consecutive sectors and returns its first. With 5 sectors in use, 1000
    // bytes take sectors 5 and 6: entry 5 points to 6, entry 6 ends the chain, and 5 is returned.
    auto allocate = [&fat](uint64_t bytes) -> uint32_t {
        const uint64_t count = CeilDiv(bytes, kSectorSize);
        if (count == 0) return kEndOfChain;
        // The limit keeps sector numbers below the special markers, which start at kDifSect.
        if (fat.size() + count > 0xFFFFFFF0ull)
            throw StoreError(StoreErrorKind::InvalidArgument, "compound file: too large for version 3");
        const auto start = uint32_t(fat.size());
        for (uint64_t k = 0; k + 1 < count; ++k) fat.push_back(uint32_t(start + k + 1));
        fat.push_back(kEndOfChain);
        return start;
    };
    std::vector<uint32_t> largeStreams;
    for (size_t i = 1; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.type == 2 && e.size >= kMiniCutoff) {
            e.start = allocate(e.size);
            // The list records the allocation order, which the output loop below must follow.
            largeStreams.push_back(uint32_t(i));
        } else if (e.type == 2 && e.size == 0) {
            e.start = kEndOfChain;
        } else if (e.type == 1) {
            e.start = 0;
        }
    }
    Entry& root = m_entries[0];
    // The root entry owns the mini stream: its start and size describe the container that holds
    // all small streams. Without small streams these are kEndOfChain and 0.
    root.start = allocate(miniStreamSize);
    root.size = miniStreamSize;
    const uint64_t dirBytes = uint64_t(m_entries.size()) * kDirEntrySize;
    const uint32_t dirStart = allocate(dirBytes);
    const uint32_t miniFatStart = allocate(uint64_t(miniFat.size()) * 4);
    const auto miniFatSectors = uint32_t(CeilDiv(uint64_t(miniFat.size()) * 4, kSectorSize));

    // FAT and DIFAT sectors: the FAT must also cover its own sectors and the DIFAT's.
    const auto dataSectors = uint64_t(fat.size());
    // The FAT's size depends on itself, so it grows until it fits. For 127 data sectors one FAT
    // sector suffices, since 127 + 1 = 128 entries. For 128 the first round needs 2, and the
    // second confirms 2. The count only rises, and a DIFAT sector is added from the 110th FAT
    // sector on.
    uint64_t fatSectors = 1;
    uint64_t difatSectors = 0;
    for (;;) {
        // A DIFAT sector has 128 entries, but the last one links to the next DIFAT sector, which
        // leaves 127.
        difatSectors = fatSectors > kHeaderDifatSlots ? CeilDiv(fatSectors - kHeaderDifatSlots, 127) : 0;
        const uint64_t need = CeilDiv(dataSectors + fatSectors + difatSectors, kSectorSize / 4);
        if (need <= fatSectors) break;
        fatSectors = need;
    }
    const auto fatStart = uint32_t(fat.size());
    // FAT sectors carry a marker instead of a chain; readers find them through the DIFAT slots.
    for (uint64_t k = 0; k < fatSectors; ++k) fat.push_back(kFatSect);
    const auto difatStart = uint32_t(fat.size());
    for (uint64_t k = 0; k < difatSectors; ++k) fat.push_back(kDifSect);
    // The loop above ended with enough room, so this only pads the last FAT sector and never cuts
    // entries off.
    fat.resize(size_t(fatSectors * (kSectorSize / 4)), kFreeSect);

    // Header ([MS-CFB] 2.2).
    std::vector<uint8_t> header(kSectorSize, 0);
    static const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(std::begin(signature), std::end(signature), header.begin());
    le::Put16(&header[0x18], 0x003E);  // minor version
    le::Put16(&header[0x1A], 0x0003);  // major version 3
    le::Put16(&header[0x1C], 0xFFFE);  // byte order mark
    le::Put16(&header[0x1E], 9);       // sector shift: 512
    le::Put16(&header[0x20], 6);       // mini sector shift: 64
    le::Put32(&header[0x28], 0);       // directory sectors: 0 in version 3
    le::Put32(&header[0x2C], uint32_t(fatSectors));
    le::Put32(&header[0x30], dirStart);
    le::Put32(&header[0x34], 0);  // transaction signature
    le::Put32(&header[0x38], kMiniCutoff);
    le::Put32(&header[0x3C], miniFat.empty() ? kEndOfChain : miniFatStart);
    le::Put32(&header[0x40], miniFatSectors);
    le::Put32(&header[0x44], difatSectors ? difatStart : kEndOfChain);
    le::Put32(&header[0x48], uint32_t(difatSectors));
    for (uint32_t k = 0; k < kHeaderDifatSlots; ++k)
        le::Put32(&header[0x4C + 4 * k], k < fatSectors ? fatStart + k : kFreeSect);
    WriteBytes(out, header.data(), header.size());

    // Large streams, each padded to a whole sector.
    for (uint32_t id : largeStreams) {
        Entry& e = m_entries[id];
        uint64_t written = 0;
        if (e.source) {
            e.source([&](const uint8_t* p, size_t n) {
                // The check comes before the write, so surplus bytes cannot push later sectors out
                // of place.
                if (written + n > e.size)
                    throw StoreError(StoreErrorKind::Internal, "compound file: stream source delivered more than " +
                                                                   std::to_string(e.size) + " bytes");
                WriteBytes(out, p, n);
                written += n;
            });
        } else {
            WriteBytes(out, e.data.data(), e.data.size());
            written = e.data.size();
        }
        if (written != e.size)
            throw StoreError(StoreErrorKind::Internal, "compound file: stream source delivered " +
                                                           std::to_string(written) + " bytes, expected " +
                                                           std::to_string(e.size));
        // Without the padding the next stream would not begin at the sector noted in its start.
        WritePadding(out, written, kSectorSize);
    }

    // Mini stream: small streams in mini-sector order, each padded to 64 bytes.
    uint64_t miniWritten = 0;
    for (size_t i = 1; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        // The filter and the order must match the mini stream allocation, because start values
        // were assigned by position there.
        if (e.type != 2 || e.size == 0 || e.size >= kMiniCutoff) continue;
        WriteBytes(out, e.data.data(), e.data.size());
        miniWritten += e.data.size();
        WritePadding(out, miniWritten, kMiniSectorSize);
        // The padding is counted too: after a stream of 100 bytes the position becomes 128, a
        // multiple of 64 for the next stream.
        miniWritten = CeilDiv(miniWritten, kMiniSectorSize) * kMiniSectorSize;
    }
    WritePadding(out, miniWritten, kSectorSize);

    // Directory ([MS-CFB] 2.6.1), unused slots of the last sector marked empty.
    const size_t dirSlots = size_t(CeilDiv(dirBytes, kSectorSize) * (kSectorSize / kDirEntrySize));
    // Slots come four to a sector, so 5 entries take 640 bytes, two sectors and 8 slots. The zero
    // fill also supplies the name terminators.
    std::vector<uint8_t> dir(dirSlots * kDirEntrySize, 0);
    for (size_t i = 0; i < dirSlots; ++i) {
        uint8_t* d = dir.data() + i * kDirEntrySize;
        if (i >= m_entries.size()) {
            le::Put32(d + 0x44, kNoStream);
            le::Put32(d + 0x48, kNoStream);
            le::Put32(d + 0x4C, kNoStream);
            continue;
        }
        const Entry& e = m_entries[i];
        for (size_t k = 0; k < e.name.size(); ++k) le::Put16(d + 2 * k, uint16_t(e.name[k]));
        // The length is in bytes and includes the terminator: "Root Entry" has 10 units, so 22 is
        // stored.
        le::Put16(d + 0x40, uint16_t((e.name.size() + 1) * 2));
        d[0x42] = e.type;
        // 0 is red and 1 is black.
        d[0x43] = (e.red && i != 0) ? 0 : 1;
        le::Put32(d + 0x44, e.left);
        le::Put32(d + 0x48, e.right);
        le::Put32(d + 0x4C, e.child);
        if (e.type != 2) {
            const auto clsid = e.clsid.ToBytes();
            std::copy(clsid.begin(), clsid.end(), d + 0x50);
        }
        // Storages have no data of their own and store zeros; for the root, these two fields
        // locate the mini stream.
        le::Put32(d + 0x74, e.type == 1 ? 0 : e.start);
        le::Put64(d + 0x78, e.type == 1 ? 0 : e.size);
    }
    WriteBytes(out, dir.data(), dir.size());

    // Mini FAT, FAT and DIFAT.
    if (!miniFat.empty()) {
        // Pads to the sectors reserved for the mini FAT, so that the FAT starts at fatStart.
        miniFat.resize(size_t(miniFatSectors) * (kSectorSize / 4), kFreeSect);
        WriteU32Array(out, miniFat);
    }
    WriteU32Array(out, fat);
    for (uint64_t k = 0; k < difatSectors; ++k) {
        std::vector<uint32_t> sector(kSectorSize / 4, kFreeSect);
        for (uint32_t slot = 0; slot < 127; ++slot) {
            // The header lists FAT sectors 0 to 108, the first DIFAT sector 109 to 235, the second
            // 236 to 362.
            const uint64_t fatIndex = kHeaderDifatSlots + k * 127 + slot;
            if (fatIndex < fatSectors) sector[slot] = uint32_t(fatStart + fatIndex);
        }
        sector[127] = k + 1 < difatSectors ? uint32_t(difatStart + k + 1) : kEndOfChain;
        WriteU32Array(out, sector);
    }
    // Flushing brings out errors of data still buffered in the stream before Write returns as
    // successful.
    out.flush();
    if (!out) throw StoreError(StoreErrorKind::Io, "compound file: write failed");
}

}  // namespace korvale
