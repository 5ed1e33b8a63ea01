// CfbWriter: layout and serialisation of a version 3 compound file ([MS-CFB]).
#include "store/msg/CfbWriter.h"

#include "store/StoreError.h"
#include "base/ByteOrder.h"
#include "store/mapi/Utf16.h"

#include <algorithm>
#include <cstring>

namespace korvale {

namespace {

// Collects storages and streams as a flat list of entries and serialises them as one compound
// file. Each entry's index doubles as its directory id, with the root at 0, so entries are
// appended and not reordered. Both Write overloads first run Layout, which fixes every sector
// number and fills the FAT tables, and then WriteOut, which emits the bytes through an Output
// sink. The two passes share no running offset: WriteOut must emit the sectors in exactly the
// order Layout allocated them, or the chains point at the wrong data.
constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kMiniSectorSize = 64;
// Streams below this size share the mini stream in 64-byte units; one of exactly 4096 bytes
// already takes eight regular sectors. Layout and WriteOut must apply the same comparison.
constexpr uint32_t kMiniCutoff = 4096;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSect = 0xFFFFFFFF;
constexpr uint32_t kFatSect = 0xFFFFFFFD;
constexpr uint32_t kDifSect = 0xFFFFFFFC;
// Same value as kFreeSect but a different number space: this one stands for an absent directory
// id, the other for an unused sector.
constexpr uint32_t kNoStream = 0xFFFFFFFF;
// The table starts at 0x4C and fills the rest of the header: (512 - 76) / 4 = 109 slots.
constexpr uint32_t kHeaderDifatSlots = 109;
constexpr uint32_t kDirEntrySize = 128;

// Simple upper-casing of one UTF-16 code unit: ASCII and the Latin-1 letters, enough for the
// names MSG files use ([MS-CFB] 2.6.4 asks for Unicode simple upper-case mapping).
char16_t UpperUnit(char16_t c)
{
    // Lower and upper case lie 32 apart in both ranges, so 0xE9 becomes 0xC9. 0xF7 is the division
    // sign and has no case; 0xFF is left out because its capital lies outside Latin-1.
    if (c >= u'a' && c <= u'z') return char16_t(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 32);
    return c;
}

// [MS-CFB] 2.6.4: shorter names sort first; equal lengths compare upper-cased code units.
int CompareUpperNames(const char16_t* a, size_t aLength, const char16_t* b, size_t bLength)
{
    // Length decides before any character does, so "Z" sorts ahead of "AA". Both names must
    // already be upper-cased, as the comparison itself does not fold case.
    if (aLength != bLength) return aLength < bLength ? -1 : 1;
    for (size_t i = 0; i < aLength; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

// Rounds up: 513 bytes in 512-byte sectors give 2, and 0 bytes give 0. b must not be zero, and a +
// b - 1 must fit in 64 bits.
uint64_t CeilDiv(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

}  // namespace

// Creates the root storage as entry 0, which makes 0 a valid parent from the start. Layout later
// stores the mini stream's start and size in this entry.
CfbWriter::CfbWriter()
{
    m_entries.reserve(64);
    Entry& root = m_entries.emplace_back();
    const std::u16string name = u"Root Entry";
    std::copy(name.begin(), name.end(), root.name);
    for (size_t i = 0; i < name.size(); ++i) root.upper[i] = UpperUnit(name[i]);
    root.nameLength = uint8_t(name.size());
    root.type = 5;
}

// Validates everything before it appends, so a rejected name leaves the entry list as it was. The
// returned id is the entry's index and stays valid while more entries are added, unlike a
// reference into m_entries, which growth can invalidate.
uint32_t CfbWriter::AddEntry(uint32_t parent, const std::string& name, uint8_t type)
{
    if (parent >= m_entries.size() || m_entries[parent].type == 2)
        throw StoreError(StoreErrorKind::Internal, "compound file: parent of \"" + name + "\" is not a storage");
    // The names MSG files use are ASCII, widened and upper-cased in one pass; anything else goes
    // through the full conversion.
    char16_t units[kMaxName];
    char16_t upper[kMaxName];
    size_t length = name.size();
    bool valid = length > 0 && length <= kMaxName;
    bool ascii = true;
    for (size_t i = 0; ascii && i < length; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        ascii = c < 0x80;
        // An invalid name is still scanned for non-ASCII bytes, because a name too long in UTF-8
        // bytes may fit once counted in UTF-16 units. Skipping the rest of the loop body also
        // keeps a long name from writing past units and upper.
        if (!ascii || !valid) continue;
        valid = c != '/' && c != '\\' && c != ':' && c != '!';
        units[i] = char16_t(c);
        upper[i] = UpperUnit(units[i]);
    }
    // Length and validity are worked out afresh from the UTF-16 form, replacing whatever the ASCII
    // pass had stored or decided.
    if (!ascii) {
        const std::u16string wide = Utf8ToUtf16(name);
        length = wide.size();
        valid = length > 0 && length <= kMaxName && wide.find_first_of(u"/\\:!") == std::u16string::npos;
        for (size_t i = 0; valid && i < length; ++i) {
            units[i] = wide[i];
            upper[i] = UpperUnit(wide[i]);
        }
    }
    if (!valid) throw StoreError(StoreErrorKind::InvalidArgument, "compound file: invalid entry name \"" + name + "\"");
    // Siblings are compared in upper-cased form, so "Data" and "DATA" collide. The search tree
    // orders by the same form and could not tell them apart.
    for (uint32_t sibling : m_entries[parent].children) {
        const Entry& other = m_entries[sibling];
        if (other.nameLength == length && std::memcmp(other.upper, upper, length * sizeof(char16_t)) == 0)
            throw StoreError(StoreErrorKind::InvalidArgument, "compound file: duplicate entry name \"" + name + "\"");
    }
    const auto id = uint32_t(m_entries.size());
    Entry& e = m_entries.emplace_back();
    std::memcpy(e.name, units, length * sizeof(char16_t));
    std::memcpy(e.upper, upper, length * sizeof(char16_t));
    e.nameLength = uint8_t(length);
    e.type = type;
    e.parent = parent;
    // The parent is looked up again by index, since appending the entry may have moved the whole
    // vector.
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
    // The size is taken before the move, which would leave data without its contents.
    m_entries[id].size = data.size();
    m_entries[id].data = std::move(data);
}

// Keeps a pointer to the caller's bytes and makes no copy, so they must stay alive and unchanged
// until the last Write has finished.
void CfbWriter::AddStreamView(uint32_t parent, const std::string& name, std::span<const uint8_t> data)
{
    const uint32_t id = AddEntry(parent, name, 2);
    m_entries[id].size = data.size();
    m_entries[id].view = data.empty() ? nullptr : data.data();
}

// The source is called during Write, not here, so whatever it refers to must live that long. It
// must deliver exactly size bytes, in as many pieces as it likes; any other total makes Write
// throw.
void CfbWriter::AddStream(uint32_t parent, const std::string& name, uint64_t size, Source source)
{
    if (size > 0xFFFFFFFFull)
        throw StoreError(StoreErrorKind::InvalidArgument,
                         "compound file: stream \"" + name + "\" of " + std::to_string(size) + " bytes exceeds 4 GiB");
    const uint32_t id = AddEntry(parent, name, 2);
    m_entries[id].size = size;
    m_entries[id].source = std::move(source);
}

void CfbWriter::SetClsid(uint32_t storage, const Guid& clsid) { m_entries.at(storage).clsid = clsid; }

// Builds a balanced search tree over sorted[lo, hi) and returns its root. Nodes on the deepest level
// of a tree that is not perfect are red, all others black: every path then has the same number of
// black nodes and no red node has a red child.
uint32_t CfbWriter::BuildTree(std::vector<uint32_t>& sorted, size_t lo, size_t hi, int depth, int maxDepth)
{
    // An empty range becomes the "no sibling" id that the directory stores for a missing left or
    // right child.
    if (lo >= hi) return kNoStream;
    const size_t mid = lo + (hi - lo) / 2;
    Entry& node = m_entries[sorted[mid]];
    node.red = depth == maxDepth;
    const uint32_t left = BuildTree(sorted, lo, mid, depth + 1, maxDepth);
    const uint32_t right = BuildTree(sorted, mid + 1, hi, depth + 1, maxDepth);
    m_entries[sorted[mid]].left = left;
    m_entries[sorted[mid]].right = right;
    return sorted[mid];
}

// Assigns every start sector and returns the exact file size, header included. With no entries but
// the root there is one directory and one FAT sector, so the result is 3 * 512 = 1536. It rebuilds
// its tables on each call, which lets the same writer be written more than once.
uint64_t CfbWriter::Layout()
{
    // Small streams given by a source are pulled into memory now; they go to the mini stream.
    for (Entry& e : m_entries) {
        if (e.type != 2 || !e.source || e.size >= kMiniCutoff) continue;
        // Drops bytes left from an earlier attempt in which the source failed midway.
        e.data.clear();
        e.source([&e](const uint8_t* p, size_t n) { e.data.insert(e.data.end(), p, p + n); });
        if (e.data.size() != e.size)
            throw StoreError(StoreErrorKind::Internal, "compound file: stream source delivered " +
                                                           std::to_string(e.data.size()) + " bytes, expected " +
                                                           std::to_string(e.size));
        // The bytes are now held in data, so later writes do not call this source again. Large
        // streams keep theirs and have it called on every write.
        e.source = nullptr;
    }

    // Red-black trees of the storages' children.
    std::vector<uint32_t> sorted;
    for (Entry& e : m_entries) {
        if (e.type == 2 || e.children.empty()) continue;
        sorted = e.children;
        std::sort(sorted.begin(), sorted.end(), [this](uint32_t a, uint32_t b) {
            const Entry& x = m_entries[a];
            const Entry& y = m_entries[b];
            return CompareUpperNames(x.upper, x.nameLength, y.upper, y.nameLength) < 0;
        });
        // Depth of the deepest level (root = 0); it is red only when that level is not full.
        int maxDepth = 0;
        while ((size_t(2) << maxDepth) - 1 < sorted.size()) ++maxDepth;
        // With 5 children maxDepth becomes 2, and a full tree of that depth would hold 7, so the
        // two nodes at depth 2 turn red. With 3 children the tree is full and -1 is passed, which
        // matches no depth and leaves all nodes black.
        const bool perfect = ((size_t(1) << (maxDepth + 1)) - 1) == sorted.size();
        e.child = BuildTree(sorted, 0, sorted.size(), 0, perfect || maxDepth == 0 ? -1 : maxDepth);
    }

    // Mini stream allocation.
    m_miniFat.clear();
    for (size_t i = 1; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.type != 2 || e.size == 0 || e.size >= kMiniCutoff) continue;
        const auto count = uint32_t(CeilDiv(e.size, kMiniSectorSize));
        // The start is a mini-sector number, which is also the index of its mini FAT entry. A
        // 100-byte stream placed first gets entries 0 and 1, holding 1 and kEndOfChain; the next
        // stream starts at 2.
        e.start = uint32_t(m_miniFat.size());
        for (uint32_t k = 0; k + 1 < count; ++k) m_miniFat.push_back(e.start + k + 1);
        m_miniFat.push_back(kEndOfChain);
    }
    const uint64_t miniStreamSize = uint64_t(m_miniFat.size()) * kMiniSectorSize;

    // Regular sector allocation: large streams, mini stream, directory, mini FAT.
    std::vector<uint32_t>& fat = m_fat;
    fat.clear();
    // Reserves consecutive sectors by appending their chain to the FAT, so the FAT's length is the
    // next unused sector number. Zero bytes take no sector and yield kEndOfChain.
    auto allocate = [&fat](uint64_t bytes) -> uint32_t {
        const uint64_t count = CeilDiv(bytes, kSectorSize);
        if (count == 0) return kEndOfChain;
        // Sector numbers are 32 bits wide and the topmost values are reserved for markers such as
        // kDifSect, so the chain must stop short of them.
        if (fat.size() + count > 0xFFFFFFF0ull)
            throw StoreError(StoreErrorKind::InvalidArgument, "compound file: too large for version 3");
        const auto start = uint32_t(fat.size());
        for (uint64_t k = 0; k + 1 < count; ++k) fat.push_back(uint32_t(start + k + 1));
        fat.push_back(kEndOfChain);
        return start;
    };
    m_largeStreams.clear();
    for (size_t i = 1; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.type == 2 && e.size >= kMiniCutoff) {
            e.start = allocate(e.size);
            m_largeStreams.push_back(uint32_t(i));
        } else if (e.type == 2 && e.size == 0) {
            e.start = kEndOfChain;
        } else if (e.type == 1) {
            e.start = 0;
        }
    }
    Entry& root = m_entries[0];
    // From here on the order of allocation is the order in which WriteOut emits the parts: mini
    // stream, directory, mini FAT.
    root.start = allocate(miniStreamSize);
    root.size = miniStreamSize;
    const uint64_t dirBytes = uint64_t(m_entries.size()) * kDirEntrySize;
    m_dirStart = allocate(dirBytes);
    m_miniFatStart = allocate(uint64_t(m_miniFat.size()) * 4);
    m_miniFatSectors = uint32_t(CeilDiv(uint64_t(m_miniFat.size()) * 4, kSectorSize));

    // FAT and DIFAT sectors: the FAT must also cover its own sectors and the DIFAT's.
    const auto dataSectors = uint64_t(fat.size());
    m_fatSectors = 1;
    m_difatSectors = 0;
    // Adding FAT sectors can itself call for more of them, so the count grows until it suffices.
    // With 128 data sectors one FAT sector would have to cover 129 entries, so the count becomes
    // 2, which covers 130. A DIFAT sector lists 127 FAT sectors, its last slot being the link to
    // the next.
    for (;;) {
        m_difatSectors = m_fatSectors > kHeaderDifatSlots ? CeilDiv(m_fatSectors - kHeaderDifatSlots, 127) : 0;
        const uint64_t need = CeilDiv(dataSectors + m_fatSectors + m_difatSectors, kSectorSize / 4);
        if (need <= m_fatSectors) break;
        m_fatSectors = need;
    }
    m_fatStart = uint32_t(fat.size());
    for (uint64_t k = 0; k < m_fatSectors; ++k) fat.push_back(kFatSect);
    m_difatStart = uint32_t(fat.size());
    for (uint64_t k = 0; k < m_difatSectors; ++k) fat.push_back(kDifSect);
    // Every sector but the header's is in the FAT before it is padded with free entries.
    const uint64_t fileSize = (uint64_t(fat.size()) + 1) * kSectorSize;
    // The loop above ended with enough room for every entry, so this resize only adds to the
    // table.
    fat.resize(size_t(m_fatSectors * (kSectorSize / 4)), kFreeSect);
    return fileSize;
}

// Relies on the numbers from a Layout run just before, with no entry added in between. Errors
// found here come after part of the file has gone out, and that part stays in the destination.
void CfbWriter::WriteOut(Output& out)
{
    static const uint8_t zeros[kSectorSize] = {};
    // Fills up to the next multiple of unit: 100 bytes with unit 64 get 28 zeros, and an exact
    // multiple gets none. The unit may not exceed the 512 bytes of zeros.
    auto pad = [&](uint64_t written, uint32_t unit) {
        const uint64_t rest = written % unit;
        if (rest != 0) out.Put(zeros, size_t(unit - rest));
    };
    // Adds no padding, so callers pass tables whose length is a multiple of 128 entries.
    auto putArray = [&](const std::vector<uint32_t>& values) {
        uint8_t buf[kSectorSize];
        for (size_t i = 0; i < values.size(); i += kSectorSize / 4) {
            const size_t n = std::min<size_t>(kSectorSize / 4, values.size() - i);
            for (size_t k = 0; k < n; ++k) le::Put32(buf + 4 * k, values[i + k]);
            out.Put(buf, n * 4);
        }
    };

    // Header ([MS-CFB] 2.2).
    uint8_t header[kSectorSize] = {};
    static const uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(std::begin(signature), std::end(signature), header);
    le::Put16(&header[0x18], 0x003E);  // minor version
    le::Put16(&header[0x1A], 0x0003);  // major version 3
    le::Put16(&header[0x1C], 0xFFFE);  // byte order mark
    le::Put16(&header[0x1E], 9);       // sector shift: 512
    le::Put16(&header[0x20], 6);       // mini sector shift: 64
    le::Put32(&header[0x28], 0);       // directory sectors: 0 in version 3
    le::Put32(&header[0x2C], uint32_t(m_fatSectors));
    le::Put32(&header[0x30], m_dirStart);
    le::Put32(&header[0x34], 0);  // transaction signature
    le::Put32(&header[0x38], kMiniCutoff);
    le::Put32(&header[0x3C], m_miniFat.empty() ? kEndOfChain : m_miniFatStart);
    le::Put32(&header[0x40], m_miniFatSectors);
    le::Put32(&header[0x44], m_difatSectors ? m_difatStart : kEndOfChain);
    le::Put32(&header[0x48], uint32_t(m_difatSectors));
    // Lists the first 109 FAT sectors, which lie next to each other from m_fatStart; any beyond
    // that go into the DIFAT sectors at the end of the file.
    for (uint32_t k = 0; k < kHeaderDifatSlots; ++k)
        le::Put32(&header[0x4C + 4 * k], k < m_fatSectors ? m_fatStart + k : kFreeSect);
    out.Put(header, sizeof header);

    // Large streams, each padded to a whole sector.
    for (uint32_t id : m_largeStreams) {
        Entry& e = m_entries[id];
        uint64_t written = 0;
        if (e.source) {
            e.source([&](const uint8_t* p, size_t n) {
                // Checked before the piece is passed on, since surplus bytes would shift every
                // later sector. Too few bytes show only after the source returns.
                if (written + n > e.size)
                    throw StoreError(StoreErrorKind::Internal, "compound file: stream source delivered more than " +
                                                                   std::to_string(e.size) + " bytes");
                out.Put(p, n);
                written += n;
            });
        } else {
            out.Put(e.Bytes(), size_t(e.size));
            written = e.size;
        }
        if (written != e.size)
            throw StoreError(StoreErrorKind::Internal, "compound file: stream source delivered " +
                                                           std::to_string(written) + " bytes, expected " +
                                                           std::to_string(e.size));
        pad(written, kSectorSize);
    }

    // Mini stream: small streams in mini-sector order, each padded to 64 bytes.
    uint64_t miniWritten = 0;
    // Must visit the same entries in the same order as the mini FAT allocation in Layout, because
    // the mini-sector numbers follow from that order alone.
    for (size_t i = 1; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        if (e.type != 2 || e.size == 0 || e.size >= kMiniCutoff) continue;
        out.Put(e.Bytes(), size_t(e.size));
        miniWritten += e.size;
        pad(miniWritten, kMiniSectorSize);
        // Counts the padding just written: after 100 bytes the position becomes 128, where the
        // next stream begins.
        miniWritten = CeilDiv(miniWritten, kMiniSectorSize) * kMiniSectorSize;
    }
    pad(miniWritten, kSectorSize);

    // Directory ([MS-CFB] 2.6.1), unused slots of the last sector marked empty; a sector at a time.
    const size_t dirSlots =
        size_t(CeilDiv(uint64_t(m_entries.size()) * kDirEntrySize, kSectorSize) * (kSectorSize / kDirEntrySize));
    // Slots are rounded up to whole sectors of four, so 5 entries give 8 slots, the last 3 of them
    // unused.
    for (size_t first = 0; first < dirSlots; first += kSectorSize / kDirEntrySize) {
        uint8_t sector[kSectorSize] = {};
        for (size_t slot = 0; slot < kSectorSize / kDirEntrySize; ++slot) {
            const size_t i = first + slot;
            uint8_t* d = sector + slot * kDirEntrySize;
            if (i >= m_entries.size()) {
                le::Put32(d + 0x44, kNoStream);
                le::Put32(d + 0x48, kNoStream);
                le::Put32(d + 0x4C, kNoStream);
                continue;
            }
            const Entry& e = m_entries[i];
            for (size_t k = 0; k < e.nameLength; ++k) le::Put16(d + 2 * k, uint16_t(e.name[k]));
            // The length is in bytes and includes the terminating NUL, which the zeroed sector
            // supplies: "Root Entry" gives 22.
            le::Put16(d + 0x40, uint16_t((e.nameLength + 1) * 2));
            d[0x42] = e.type;
            // 0 is red and 1 is black; the root entry is written black whatever its flag says.
            d[0x43] = (e.red && i != 0) ? 0 : 1;
            le::Put32(d + 0x44, e.left);
            le::Put32(d + 0x48, e.right);
            le::Put32(d + 0x4C, e.child);
            if (e.type != 2) {
                const auto clsid = e.clsid.ToBytes();
                std::copy(clsid.begin(), clsid.end(), d + 0x50);
            }
            // Storages have no data of their own and store zeros. The root is type 5, so it keeps
            // the start and size of the mini stream.
            le::Put32(d + 0x74, e.type == 1 ? 0 : e.start);
            le::Put64(d + 0x78, e.type == 1 ? 0 : e.size);
        }
        out.Put(sector, sizeof sector);
    }

    // Mini FAT, FAT and DIFAT.
    if (!m_miniFat.empty()) {
        m_miniFat.resize(size_t(m_miniFatSectors) * (kSectorSize / 4), kFreeSect);
        putArray(m_miniFat);
    }
    putArray(m_fat);
    for (uint64_t k = 0; k < m_difatSectors; ++k) {
        std::vector<uint32_t> sector(kSectorSize / 4, kFreeSect);
        for (uint32_t slot = 0; slot < 127; ++slot) {
            // The first DIFAT sector covers FAT sectors 109 to 235, the second starts at 236;
            // slots past the last FAT sector stay free.
            const uint64_t fatIndex = kHeaderDifatSlots + k * 127 + slot;
            if (fatIndex < m_fatSectors) sector[slot] = uint32_t(m_fatStart + fatIndex);
        }
        sector[127] = k + 1 < m_difatSectors ? uint32_t(m_difatStart + k + 1) : kEndOfChain;
        putArray(sector);
    }
}

// Writes from the stream's current position and checks its state after every piece. The final
// flush brings out errors that buffering had held back.
void CfbWriter::Write(std::ostream& out)
{
    struct StreamOutput final : Output {
        explicit StreamOutput(std::ostream& s) : stream(s) {}
        void Put(const uint8_t* data, size_t size) override
        {
            stream.write(reinterpret_cast<const char*>(data), std::streamsize(size));
            if (!stream) throw StoreError(StoreErrorKind::Io, "compound file: write failed");
        }
        std::ostream& stream;
    };
    Layout();
    StreamOutput output(out);
    WriteOut(output);
    out.flush();
    if (!out) throw StoreError(StoreErrorKind::Io, "compound file: write failed");
}

// Appends to the string and keeps what it already holds. Reserving the size from Layout avoids
// regrowing the string while the parts are added.
void CfbWriter::Write(std::string& out)
{
    struct StringOutput final : Output {
        explicit StringOutput(std::string& s) : text(s) {}
        void Put(const uint8_t* data, size_t size) override { text.append(reinterpret_cast<const char*>(data), size); }
        std::string& text;
    };
    const uint64_t size = Layout();
    out.reserve(out.size() + size_t(size));
    StringOutput output(out);
    WriteOut(output);
}

}  // namespace korvale
