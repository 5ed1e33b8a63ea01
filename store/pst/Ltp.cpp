// LTP layer of a PST: heap-on-node, BTree-on-heap, property and table contexts ([MS-PST] 2.3).
#include "store/pst/Ltp.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <stdexcept>

namespace korvale::pst {

namespace {
// Lays out property maps and tables as heap blocks plus subnode data, and parses them back.
// LayOutPc and LayOutTc need no database: they reserve the index items first, store the values,
// then fill the reserved items with the ids those values received, and WriteLayout writes the
// subnode data afterwards. Reading goes from the heap blocks through HeapReader::Item and ReadBth
// to the values, which lie in a heap item or a subnode according to the low five bits of their id.
// AppendTcRows instead extends a stored table through HeapEditor, and gives up before its first
// write when the stored form does not match.
constexpr uint32_t kTagRowId = 0x67F20003, kTagRowVer = 0x67F30003;

// These types take at most four bytes, so a property context keeps the value in the record itself.
// The eight-byte types that FixedPropSize knows are not listed and go through an HNID there,
// although a table row holds them in place.
bool IsInlineType(uint16_t type)
{
    return type == 0x0002 || type == 0x0003 || type == 0x0004 || type == 0x000A || type == 0x000B;
}

// rgbFillLevel values ([MS-PST] 2.3.1.2): how much room a heap block has left.
uint8_t FillLevel(size_t freeBytes)
{
    // The limits descend, so the first one reached is the tightest: 300 free bytes stop at 256 and
    // give level 9, and fewer than 8 bytes give 15.
    static const size_t kLimits[] = {3584, 2560, 2048, 1792, 1536, 1280, 1024, 768, 512, 256, 128, 64, 32, 16, 8};
    for (uint8_t i = 0; i < 15; ++i)
        if (freeBytes >= kLimits[i]) return i;
    return 15;
}

// Two 16-bit counts, one offset per item and one more for the end of the last item: three items
// take 4 + 2 * 4 = 12 bytes.
size_t PageMapSize(size_t cAlloc) { return 4 + 2 * (cAlloc + 1); }
}  // namespace

// Zero means the type has no fixed size. Callers use it as the test for a value that is stored
// through an HNID.
size_t FixedPropSize(uint16_t type)
{
    switch (type) {
        case 0x0002: return 2;
        case 0x0003:
        case 0x0004:
        case 0x000A: return 4;
        case 0x000B: return 1;
        case 0x0005:
        case 0x0006:
        case 0x0007:
        case 0x0014:
        case 0x0040: return 8;
        default: return 0;
    }
}

// A cell of variable-size type holds the 4-byte HNID of its value, hence the fallback to 4.
size_t TableCellSize(uint16_t type)
{
    size_t f = FixedPropSize(type);
    return f ? f : 4;
}

// ---------------------------------------------------------------------------------------------
// heap
// ---------------------------------------------------------------------------------------------
size_t HeapWriter::HeaderSize(size_t index)
{
    // Block 0 has the page map offset, two signatures, the user root and 4 bytes of fill levels.
    // Blocks 8, 136, 264 and so on have the offset and 64 bytes for 128 fill levels of 4 bits.
    // Other blocks have just the offset.
    if (index == 0) return 12;
    if (index >= 8 && (index - 8) % 128 == 0) return 66;
    return 2;
}

void HeapWriter::NewBlock(size_t sizeHint)
{
    Block b;
    // A block grows to at most kMaxBlockData bytes: one allocation instead of one per doubling.
    b.data.reserve(std::min(sizeHint, kMaxBlockData));
    // The block is not in m_blocks yet, so the current count is its own index and selects its
    // header size. The zeroed header matters later, because Finish ORs the fill levels into it.
    b.data.assign(HeaderSize(m_blocks.size()), 0);
    b.starts.reserve(32);
    m_blocks.push_back(std::move(b));
}

// Hands out zeroed room for an item whose contents may not be known yet; Fill supplies them later.
// The HID carries the 1-based item index from bit 5 and the block number from bit 16, so the third
// item of block 1 is 0x10060.
uint32_t HeapWriter::Reserve(size_t n)
{
    if (n > kMaxHeapItem) throw std::logic_error("heap item over 3580 bytes");
    Block* b = &m_blocks.back();
    // The page map has to start at an even offset, so the end is rounded up before the room is
    // checked: 12 bytes plus an item of 5 end at 18.
    size_t end = (b->data.size() + n + 1) / 2 * 2;
    // The page map is counted with the new item's entry included. The index field of a HID has 11
    // bits, which limits a block to 2047 items.
    if (end + PageMapSize(b->starts.size() + 1) > kMaxBlockData || b->starts.size() >= 2047) {
        if (m_blocks.size() >= 0xFFFF) throw StoreError(StoreErrorKind::Unsupported, "heap too large");
        NewBlock();
        // NewBlock may have moved the vector's elements, so the pointer is taken again. Room left
        // in the earlier block stays unused, as new items go to the last block only.
        b = &m_blocks.back();
    }
    b->starts.push_back(uint16_t(b->data.size()));
    b->data.resize(b->data.size() + n, 0);
    return uint32_t(b->starts.size() << 5) | uint32_t((m_blocks.size() - 1) << 16);
}

uint32_t HeapWriter::Add(const uint8_t* data, size_t n)
{
    uint32_t hid = Reserve(n);
    // Reserve places the item in the last block, either the existing one or one it has just added,
    // so the item is the last entry there.
    Block& b = m_blocks.back();
    std::copy(data, data + n, b.data.begin() + b.starts.back());
    return hid;
}

// Position of the item in the heap's data with the blocks laid end to end. This holds because
// Finish pads every block but the last to kMaxBlockData: an item at offset 2 of block 1 is at
// 8178. Call it before Finish, which empties m_blocks.
size_t HeapWriter::Offset(uint32_t hid) const
{
    const Block& b = m_blocks.at(hid >> 16);
    return (hid >> 16) * kMaxBlockData + b.starts.at(((hid >> 5) & 0x7FF) - 1);
}

void HeapWriter::Fill(uint32_t hid, const uint8_t* data, size_t n)
{
    Block& b = m_blocks.at(hid >> 16);
    size_t index = (hid >> 5) & 0x7FF;
    size_t start = b.starts.at(index - 1);
    // Item sizes are not recorded. An item ends where the next one starts, or at the end of the
    // data if it is the last in its block.
    size_t end = index < b.starts.size() ? b.starts[index] : b.data.size();
    // A shorter value would leave stale zeros inside the item and a longer one would run into its
    // neighbour, so the size must be exactly the reserved one.
    if (n != end - start) throw std::logic_error("heap item filled with a different size");
    std::copy(data, data + n, b.data.begin() + start);
}

// Closes the heap: adds a page map to each block, then writes the fill levels, which need the
// final size of all blocks. The blocks are moved out, so no HID can be resolved through this
// writer afterwards.
std::vector<Bytes> HeapWriter::Finish()
{
    std::vector<Bytes> out;
    std::vector<uint8_t> fill;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        Block& b = m_blocks[i];
        // Taken before the padding byte, so that the closing offset gives the last item its true
        // length.
        size_t itemsEnd = b.data.size();
        if (b.data.size() % 2) b.data.push_back(0);
        uint16_t ibHnpm = uint16_t(b.data.size());
        Append16(b.data, uint16_t(b.starts.size()));
        Append16(b.data, 0);  // cFree: items are packed, nothing freed
        for (uint16_t s : b.starts) Append16(b.data, s);
        Append16(b.data, uint16_t(itemsEnd));
        Put16(b.data.data(), ibHnpm);
        // Measured after the page map is added but before the block is padded to full size; after
        // the padding every such block would look full.
        fill.push_back(FillLevel(kMaxBlockData - b.data.size()));
        // Every block but the last is a full block ([MS-PST] 2.3.1).
        if (i + 1 < m_blocks.size()) b.data.resize(kMaxBlockData, 0);
    }
    // Two levels share a byte, the lower block number in the low half: levels 15 and 3 for blocks
    // 0 and 1 give 0x3F. The count may exceed the number of blocks, and the spare entries stay
    // zero.
    auto putFill = [&](uint8_t* dst, size_t first, size_t count) {
        for (size_t j = 0; j < count && first + j < fill.size(); ++j)
            dst[j / 2] |= uint8_t(fill[first + j] << (4 * (j % 2)));
    };
    Bytes& b0 = m_blocks[0].data;
    b0[2] = kHnSig;
    b0[3] = m_clientSig;
    Put32(b0.data() + 4, m_userRoot);
    putFill(b0.data() + 8, 0, 8);
    // Starts at block 8 because block 0 has room for eight levels only. The step of 128 must match
    // the 66-byte headers that HeaderSize gives.
    for (size_t i = 8; i < m_blocks.size(); i += 128) putFill(m_blocks[i].data.data() + 2, i, 128);
    for (auto& b : m_blocks) out.push_back(std::move(b.data));
    m_blocks.clear();
    return out;
}

// Checks only what the header accessors need from block 0. The page map of a block is checked in
// Item when one of its items is asked for.
HeapReader::HeapReader(std::vector<Bytes> blocks) : m_blocks(std::move(blocks))
{
    if (m_blocks.empty() || m_blocks[0].size() < 12) ThrowCorrupt("heap-on-node: missing or short first block");
    if (m_blocks[0][2] != kHnSig) ThrowCorrupt("heap-on-node: signature " + Hex(m_blocks[0][2]) + ", expected 0xec");
}

// Returns a copy of the item's bytes. Each offset is checked against the block before anything is
// read through it, so a damaged heap ends in ThrowCorrupt and not in a read outside the block.
Bytes HeapReader::Item(uint32_t hid) const
{
    if (hid & 0x1F) ThrowCorrupt("HID " + Hex(hid) + " has a non-zero type");
    size_t bi = hid >> 16, index = (hid >> 5) & 0x7FF;
    if (bi >= m_blocks.size())
        ThrowCorrupt("HID " + Hex(hid) + ": heap has only " + std::to_string(m_blocks.size()) + " blocks");
    const Bytes& b = m_blocks[bi];
    if (b.size() < 2) ThrowCorrupt("heap block " + std::to_string(bi) + " is too short");
    size_t ibHnpm = Get16(b.data());
    if (ibHnpm + 4 > b.size())
        ThrowCorrupt("heap block " + std::to_string(bi) + ": page map offset " + Hex(ibHnpm) + " outside the block");
    size_t cAlloc = Get16(b.data() + ibHnpm);
    // Item indexes start at 1. Rejecting 0 here also keeps the index - 1 below from wrapping.
    if (index == 0 || index > cAlloc)
        ThrowCorrupt("HID " + Hex(hid) + ": index beyond cAlloc " + std::to_string(cAlloc));
    if (ibHnpm + PageMapSize(cAlloc) > b.size())
        ThrowCorrupt("heap block " + std::to_string(bi) + ": page map overruns the block");
    // Entry index - 1 is the item's start and entry index its end. The end exists even for the
    // last item, because the page map has cAlloc + 1 offsets.
    size_t start = Get16(b.data() + ibHnpm + 4 + 2 * (index - 1)), end = Get16(b.data() + ibHnpm + 4 + 2 * index);
    if (start > end || end > ibHnpm)
        ThrowCorrupt("HID " + Hex(hid) + ": item bounds " + Hex(start) + ".." + Hex(end) + " invalid");
    return Bytes(b.begin() + start, b.begin() + end);
}

// Collects problems instead of throwing, so one pass can report several blocks. A block whose page
// map cannot be read is left after its first such problem, since the later checks would read
// through the bad offset.
std::vector<std::string> HeapReader::Validate() const
{
    std::vector<std::string> problems;
    for (size_t bi = 0; bi < m_blocks.size(); ++bi) {
        const Bytes& b = m_blocks[bi];
        std::string where = "heap block " + std::to_string(bi) + ": ";
        if (bi + 1 < m_blocks.size() && b.size() != kMaxBlockData)
            problems.push_back(where + "non-last block has " + std::to_string(b.size()) + " bytes, expected 8176");
        if (b.size() < 2) {
            problems.push_back(where + "too short");
            continue;
        }
        size_t ibHnpm = Get16(b.data());
        if (ibHnpm % 2 || ibHnpm + 4 > b.size()) {
            problems.push_back(where + "page map offset " + Hex(ibHnpm) + " invalid");
            continue;
        }
        size_t cAlloc = Get16(b.data() + ibHnpm);
        if (ibHnpm + PageMapSize(cAlloc) > b.size()) {
            problems.push_back(where + "page map overruns the block");
            continue;
        }
        size_t hdrSize = bi == 0 ? 12 : (bi >= 8 && (bi - 8) % 128 == 0 ? 66 : 2);
        // Starting from the header size also catches a first item that overlaps the header.
        size_t prev = hdrSize;
        // Runs up to and including cAlloc to cover the closing offset. It stops at the first bad
        // offset, because those after it would be compared with a wrong predecessor.
        for (size_t i = 0; i <= cAlloc; ++i) {
            size_t off = Get16(b.data() + ibHnpm + 4 + 2 * i);
            if (off < prev || off > ibHnpm) {
                problems.push_back(where + "allocation offset " + std::to_string(i) + " = " + Hex(off) +
                                   " out of order or past the page map");
                break;
            }
            prev = off;
        }
    }
    return problems;
}

std::vector<Bytes> ReadDataBlocks(const NodeDatabase& db, uint64_t bid)
{
    std::vector<Bytes> blocks;
    // Block borders are kept, because a HID names its block by number.
    db.ForEachDataBlock(bid, [&](const Bytes& b) { blocks.push_back(b); });
    return blocks;
}

// ---------------------------------------------------------------------------------------------
// BTH ([MS-PST] 2.3.2)
// ---------------------------------------------------------------------------------------------
void BthWriter::ReserveRecords(size_t n)
{
    // Reserves the leaves first, then one index level after another until a level fits in one
    // node. With 8-byte records a node takes 447, so 1000 records need three leaves and one root,
    // and m_levelEnd becomes 3, 4. With no records nothing is reserved and Fill writes a root of
    // 0.
    m_nodes.clear();
    m_levelCount = 0;
    size_t recSize = m_cbKey + m_cbEnt, count = n;
    while (count > 0) {
        if (m_levelCount == kMaxLevels) throw StoreError(StoreErrorKind::Unsupported, "BTH too deep");
        const size_t per = kMaxHeapItem / recSize, nodes = (count + per - 1) / per;
        // Leaves room for the upper levels too; this affects reallocation only, not the tree.
        m_nodes.reserve(m_nodes.size() + nodes + (nodes > 1 ? nodes / per + 2 : 0));
        for (size_t done = 0; done < count; done += per) {
            const size_t c = std::min(per, count - done);
            m_nodes.push_back({m_heap.Reserve(c * recSize), uint32_t(c)});
        }
        // Ends are cumulative positions in m_nodes, so a level runs from the previous level's end
        // to its own.
        m_levelEnd[m_levelCount++] = m_nodes.size();
        if (nodes == 1) break;
        count = nodes;
        recSize = m_cbKey + 4;  // index records: key + HID
    }
}

void BthWriter::Fill(const Bytes& records)
{
    size_t recSize = size_t(m_cbKey) + m_cbEnt;
    size_t total = 0;
    // Only the leaves hold caller records, so the sum stops at the end of level 0.
    for (size_t i = 0; i < (m_levelCount ? m_levelEnd[0] : 0); ++i) total += m_nodes[i].records;
    if (records.size() != total * recSize) throw std::logic_error("BTH records differ from the reserved count");
    // Each level's nodes are filled from the level below; an index record is the first key of a
    // node and the node's HID. The root level needs no index above it.
    const Bytes* current = &records;
    // Two buffers are needed because current points into index while the records of the next level
    // are being collected. Swapping them after each level keeps the source intact until it has
    // been used up.
    Bytes index, nextIndex;
    size_t first = 0;
    for (size_t level = 0; level < m_levelCount; ++level) {
        const bool top = level + 1 == m_levelCount;
        nextIndex.clear();
        if (!top) nextIndex.reserve((m_levelEnd[level] - first) * (size_t(m_cbKey) + 4));
        size_t pos = 0;
        for (size_t i = first; i < m_levelEnd[level]; ++i) {
            // The records are taken in the order given, without sorting, so the caller must pass
            // them in ascending key order.
            const uint8_t* node = current->data() + pos * recSize;
            m_heap.Fill(m_nodes[i].hid, node, m_nodes[i].records * recSize);
            if (!top) {
                nextIndex.insert(nextIndex.end(), node, node + m_cbKey);
                Append32(nextIndex, m_nodes[i].hid);
            }
            pos += m_nodes[i].records;
        }
        first = m_levelEnd[level];
        index.swap(nextIndex);
        current = &index;
        // Above the leaves a record is a key and a 4-byte HID, whatever the size of the leaf data.
        recSize = size_t(m_cbKey) + 4;
    }
    // The header counts index levels only, so a tree that is a single leaf says 0.
    uint8_t h[8] = {kBthSig, m_cbKey, m_cbEnt, uint8_t(m_levelCount ? m_levelCount - 1 : 0)};
    // Levels are reserved from the bottom up, so the last node is the root.
    Put32(h + 4, m_levelCount ? m_nodes.back().hid : 0);
    m_heap.Fill(m_header, h, sizeof h);
}

namespace {
// Each heap item is visited once, so index records that repeat a HID cannot make the walk grow without bound.
void ReadBthNode(const HeapReader& heap, uint32_t hid, int level, uint8_t cbKey, uint8_t cbEnt, std::vector<Bytes>& out,
                 std::set<uint32_t>& visited)
{
    if (!visited.insert(hid).second) ThrowCorrupt("BTH node " + Hex(hid) + " is reached twice");
    Bytes node = heap.Item(hid);
    // Leaf records carry cbEnt bytes of data, index records a 4-byte HID. The level counts down
    // from the header's value and reaches 0 at the leaves.
    size_t rec = level == 0 ? size_t(cbKey) + cbEnt : size_t(cbKey) + 4;
    if (node.size() % rec)
        ThrowCorrupt("BTH node " + Hex(hid) + ": size " + std::to_string(node.size()) + " is not a multiple of " +
                     std::to_string(rec));
    // Children are followed in record order, so the leaf records come out in the order in which
    // the tree holds them.
    for (size_t off = 0; off < node.size(); off += rec) {
        if (level == 0)
            out.emplace_back(node.begin() + off, node.begin() + off + rec);
        else
            ReadBthNode(heap, Get32(node.data() + off + cbKey), level - 1, cbKey, cbEnt, out, visited);
    }
}
}  // namespace

// An expected size of 0 accepts whatever the header says; ReadTc uses that for the data size of
// its row index.
std::vector<Bytes> ReadBth(const HeapReader& heap, uint32_t hidHeader, uint8_t expectKey, uint8_t expectEnt)
{
    Bytes h = heap.Item(hidHeader);
    if (h.size() != 8 || h[0] != kBthSig) ThrowCorrupt("BTH header " + Hex(hidHeader) + " is not a BTHHEADER");
    if ((expectKey && h[1] != expectKey) || (expectEnt && h[2] != expectEnt))
        ThrowCorrupt("BTH " + Hex(hidHeader) + ": cbKey/cbEnt " + std::to_string(h[1]) + "/" + std::to_string(h[2]) +
                     ", expected " + std::to_string(expectKey) + "/" + std::to_string(expectEnt));
    // The level count drives the recursion in ReadBthNode, so this limit also bounds its depth.
    if (h[3] > 8) ThrowCorrupt("BTH " + Hex(hidHeader) + ": " + std::to_string(h[3]) + " index levels");
    std::vector<Bytes> out;
    uint32_t root = Get32(h.data() + 4);
    // The header's own HID counts as visited, so a node that points back at the header is refused
    // as well.
    std::set<uint32_t> visited{hidHeader};
    if (root) ReadBthNode(heap, root, h[3], h[1], h[2], out, visited);
    return out;
}

// ---------------------------------------------------------------------------------------------
// values through HNIDs
// ---------------------------------------------------------------------------------------------
namespace {
// An empty value gets id 0 and takes no space. Up to kMaxHeapItem bytes go into the heap; a value
// of 3581 bytes gets a subnode id instead, and its data waits in the layout until WriteLayout
// writes it.
uint32_t StoreHnid(HeapWriter& heap, const uint8_t* value, size_t size, LtpLayout& layout, SubnodeNids& nids)
{
    if (size == 0) return 0;
    if (size <= kMaxHeapItem) return heap.Add(value, size);
    uint32_t nid = nids.Next();
    layout.subnodeData.emplace_back(nid, Bytes(value, value + size));
    return nid;
}

// The value an HNID names; a subnode value longer than maxValue is read through but not kept (its size goes to
// omitted).
Bytes LoadHnid(const HeapReader& heap, uint32_t hnid, const SubnodeSource& subnodes, uint64_t maxValue = UINT64_MAX,
               uint64_t* omitted = nullptr)
{
    if (hnid == 0) return {};
    // The low five bits are the type: zero marks a heap item, anything else a subnode. The size
    // limit is not applied to a heap item.
    if ((hnid & 0x1F) == 0) return heap.Item(hnid);
    Bytes out;
    uint64_t total = 0;
    subnodes.ForEachBlock(hnid, [&](const Bytes& b) {
        // Counting goes on after the limit is passed, so that omitted receives the full size of
        // the value.
        total += b.size();
        if (total <= maxValue) out.insert(out.end(), b.begin(), b.end());
    });
    if (total > maxValue) {
        // Swapping with an empty vector also gives back the memory of the part already collected,
        // which clear() would keep.
        Bytes().swap(out);
        if (omitted) *omitted = total;
    }
    return out;
}
}  // namespace

// Keeps the borders between blocks, which ReadTc needs: rows do not span blocks, so a row is found
// by block and position.
std::vector<Bytes> SubnodeSource::Blocks(uint32_t nid) const
{
    std::vector<Bytes> blocks;
    ForEachBlock(nid, [&](const Bytes& b) { blocks.push_back(b); });
    return blocks;
}

// An id without an entry in the map is reported as corruption and not read as an empty value;
// StoreHnid marks an empty value with id 0.
void DbSubnodes::ForEachBlock(uint32_t nid, const std::function<void(const Bytes&)>& f) const
{
    auto it = m_subnodes.find(nid);
    if (it == m_subnodes.end()) ThrowCorrupt("subnode " + Hex(nid) + " is missing");
    m_db.ForEachDataBlock(it->second.bidData, f);
}

// ---------------------------------------------------------------------------------------------
// PC ([MS-PST] 2.3.3)
// ---------------------------------------------------------------------------------------------
LtpImage WriteLayout(NodeDatabase& db, LtpLayout&& layout)
{
    LtpImage image;
    // The second member is 0 because these subnodes have no subnodes of their own.
    for (const auto& [nid, data] : layout.subnodeData)
        image.subnodes[nid] = SubnodeInfo{db.WriteData(data.data(), data.size()), 0};
    // Only the subnode data has been written at this point; the heap blocks are handed on in the
    // image.
    image.heapBlocks = std::move(layout.heapBlocks);
    return image;
}

LtpImage BuildPc(NodeDatabase& db, const RawPropMap& props, SubnodeNids& nids)
{
    return WriteLayout(db, LayOutPc(props, nids));
}

LtpLayout LayOutPc(const RawPropMap& props, SubnodeNids& nids)
{
    std::vector<RawPropView> views;
    views.reserve(props.size());
    // The views point into props, which is enough because the layout copies the values before the
    // call returns.
    for (const auto& [id, p] : props) views.push_back({id, p.type, p.storedNid, p.value.data(), p.value.size()});
    return LayOutPc(views, nids);
}

// Properties enter the index in the order given, so they must come in ascending id. Nothing is
// written to a database; values too large for the heap are left in layout.subnodeData under ids
// from nids.
LtpLayout LayOutPc(const std::vector<RawPropView>& props, SubnodeNids& nids)
{
    LtpLayout layout;
    // Headers, records, the values kept in the heap, alignment and the page map.
    size_t hint = 64 + 12 * props.size();
    // Counts just the values that StoreHnid will put in the heap. A poor hint costs memory or a
    // reallocation and does not change the result.
    for (const RawPropView& p : props)
        if (!IsInlineType(p.type) && !p.storedNid && p.size <= kMaxHeapItem) hint += p.size;
    HeapWriter heap(kClientPc, hint);
    BthWriter bth(heap, 2, 6);
    heap.SetUserRoot(bth.ReserveHeader());
    // The record nodes are reserved before the values are stored, which puts them ahead of the
    // values in the heap. They can be filled only at the end, when each value's HNID is known.
    bth.ReserveRecords(props.size());
    Bytes records;
    records.reserve(props.size() * 8);
    for (const RawPropView& p : props) {
        Append16(records, p.id);
        Append16(records, p.type);
        uint32_t hnid = 0;
        if (IsInlineType(p.type)) {
            // The value is packed with its lowest byte first, so bytes 34 12 become 0x1234. A
            // value shorter than four bytes leaves the upper bytes zero.
            for (size_t i = 0; i < p.size && i < 4; ++i) hnid |= uint32_t(p.data[i]) << (8 * i);
        } else if (p.storedNid) {
            // The value is already in a subnode, so the record just refers to it and no data is
            // added to the layout.
            hnid = p.storedNid;
        } else {
            hnid = StoreHnid(heap, p.data, p.size, layout, nids);
        }
        Append32(records, hnid);
    }
    bth.Fill(records);
    layout.heapBlocks = heap.Finish();
    return layout;
}

RawPropMap ReadPc(const NodeDatabase& db, uint64_t bidData, const SubnodeMap& subnodes)
{
    return ReadPc(HeapReader(ReadDataBlocks(db, bidData)), DbSubnodes(db, subnodes));
}

// maxValue limits values kept in subnodes. One that is longer comes back empty, with its full size
// in omitted, so a caller can tell it from a value that really is empty.
RawPropMap ReadPc(const HeapReader& heap, const SubnodeSource& subnodes, uint64_t maxValue)
{
    if (heap.ClientSig() != kClientPc) ThrowCorrupt("property context has client signature " + Hex(heap.ClientSig()));
    RawPropMap out;
    for (const Bytes& r : ReadBth(heap, heap.UserRoot(), 2, 6)) {
        uint16_t id = Get16(r.data()), type = Get16(r.data() + 2);
        uint32_t hnid = Get32(r.data() + 4);
        RawProp p{type, {}};
        if (IsInlineType(type)) {
            size_t n = FixedPropSize(type);
            // Takes only as many bytes as the type has; a boolean keeps the lowest byte of the
            // 4-byte field and the rest is ignored.
            for (size_t i = 0; i < n; ++i) p.value.push_back(uint8_t(hnid >> (8 * i)));
        } else {
            p.value = LoadHnid(heap, hnid, subnodes, maxValue, &p.omitted);
        }
        // If an id occurs twice in the index, the later record wins.
        out[id] = std::move(p);
    }
    return out;
}

// Cells are descriptors sorted by tag that point into one shared byte buffer. Growing that buffer
// can move it, so descriptors hold offsets and not pointers, and views taken earlier may dangle
// after a call.
void RowCells::Set(uint32_t tag, const uint8_t* data, size_t size)
{
    // Offsets and sizes are stored in 32 bits, so the buffer must stay within that range.
    if (m_data.size() + size > UINT32_MAX) throw StoreError(StoreErrorKind::Unsupported, "table row too large");
    if (size && data >= m_data.data() && data < m_data.data() + m_data.size()) {
        const Bytes copy(data, data + size);  // a value of this row itself, which growing the buffer would move
        // The copy lies outside m_data, so the second call does not take this branch again.
        return Set(tag, copy.data(), copy.size());
    }
    const size_t at = Locate(tag);
    if (at < m_cells.size() && m_cells[at].tag == tag) {
        Cell& c = m_cells[at];
        if (size <= c.size) {
            // In place: the old bytes are not read again past the new size.
            if (size) std::memmove(m_data.data() + c.offset, data, size);
            c.size = uint32_t(size);
            return;
        }
        // The value grows: its bytes go to the end (the old ones stay unused until the row is dropped).
        const size_t offset = m_data.size();
        m_data.insert(m_data.end(), data, data + size);
        c.offset = uint32_t(offset), c.size = uint32_t(size);
        return;
    }
    // A new tag: Locate has given the position where it belongs, and inserting the descriptor
    // there keeps the cells in tag order.
    const size_t offset = m_data.size();
    m_data.insert(m_data.end(), data, data + size);
    m_cells.insert(m_cells.begin() + ptrdiff_t(at), Cell{tag, uint32_t(offset), uint32_t(size)});
}

// Drops the descriptor only. The value's bytes stay unused in the buffer, so the offsets of other
// cells remain right.
size_t RowCells::erase(uint32_t tag)
{
    const size_t at = Locate(tag);
    if (at >= m_cells.size() || m_cells[at].tag != tag) return 0;
    m_cells.erase(m_cells.begin() + ptrdiff_t(at));
    return 1;
}

// Compares tags and values in order, not the buffers, so rows with different leftovers from
// earlier edits can still be equal.
bool operator==(const RowCells& a, const RowCells& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && std::equal(x.second.begin(), x.second.end(), y.second.begin(), y.second.end());
    });
}

// ---------------------------------------------------------------------------------------------
// TC ([MS-PST] 2.3.4)
// ---------------------------------------------------------------------------------------------
Table Table::WithColumns(const std::vector<uint32_t>& tags)
{
    Table t;
    t.columns.reserve(tags.size() + 2);
    std::vector<uint32_t> rest;
    rest.reserve(tags.size());
    // The row id and version columns have fixed places at offsets 0 and 4 with existence bits 0
    // and 1. Dropping them from the caller's list prevents duplicates.
    for (uint32_t tag : tags)
        if (tag != kTagRowId && tag != kTagRowVer) rest.push_back(tag);
    t.columns.push_back({kTagRowId, 0, 4, 0});
    t.columns.push_back({kTagRowVer, 4, 4, 1});
    uint16_t ib = 8;
    uint8_t bit = 2;
    // Cells are laid out from the widest to the narrowest, starting at offset 8. rgib records
    // where the 8- and 4-byte cells end, then the 2-byte cells, then the 1-byte cells.
    for (size_t size : {size_t(8), size_t(4), size_t(2), size_t(1)}) {
        for (uint32_t tag : rest) {
            if (TableCellSize(uint16_t(tag)) != size) continue;
            t.columns.push_back({tag, ib, uint8_t(size), bit++});
            ib = uint16_t(ib + size);
        }
        if (size == 4) t.rgib[0] = ib;
        if (size == 2) t.rgib[1] = ib;
        if (size == 1) t.rgib[2] = ib;
    }
    // The existence bitmap follows the cells, one bit per column. With one 8-byte, one 4-byte and
    // one 1-byte column added, the cells end at 8 + 8 + 4 + 1 = 21, and five columns need one
    // bitmap byte, so a row takes 22.
    t.rgib[3] = uint16_t(ib + (t.columns.size() + 7) / 8);
    // Sorted only after offsets and bits are assigned; each descriptor takes its own along, so the
    // order of the columns says nothing about their place in the row.
    std::sort(t.columns.begin(), t.columns.end(), [](auto& a, auto& b) { return a.tag < b.tag; });
    return t;
}

const ColumnDesc* Table::Column(uint32_t tag) const
{
    for (const auto& c : columns)
        if (c.tag == tag) return &c;
    return nullptr;
}

// The index is brought up to date here, so rows may be appended directly to the table. Rows must
// be removed through EraseRow or ClearRows, or its positions go stale. Of two rows with the same
// id the first is found. Being const does not make it read-only: concurrent calls on one table
// need a lock.
const TableRow* Table::FindRow(uint32_t rowId) const
{
    for (; m_indexed < rows.size(); ++m_indexed) m_rowIndex.emplace(rows[m_indexed].rowId, m_indexed);
    auto it = m_rowIndex.find(rowId);
    if (it == m_rowIndex.end()) return nullptr;
    return &rows[it->second];
}

// Editing one of the stored rows clears m_stored, because appending would leave the old contents
// of that row in place. Rows added since then can be edited without losing it. The row id must not
// be changed through the pointer, as the index is keyed by it.
TableRow* Table::EditRow(uint32_t rowId)
{
    const TableRow* row = FindRow(rowId);
    if (!row) return nullptr;
    const size_t pos = size_t(row - rows.data());
    if (m_stored && pos < *m_stored) m_stored.reset();
    return &rows[pos];
}

bool Table::EraseRow(uint32_t rowId)
{
    const TableRow* row = FindRow(rowId);
    if (!row) return false;
    const size_t pos = size_t(row - rows.data());
    // Removing a row that was added after the stored ones leaves the stored prefix intact, so the
    // mark survives.
    if (m_stored && pos < *m_stored) m_stored.reset();
    rows.erase(rows.begin() + ptrdiff_t(pos));
    m_rowIndex.clear();  // positions behind it moved
    m_indexed = 0;
    return true;
}

void Table::ClearRows()
{
    rows.clear();
    m_rowIndex.clear();
    m_indexed = 0;
    m_stored.reset();
}

namespace {
// One row of the matrix ([MS-PST] 2.3.4.4) into out, rgib[3] bytes that are zero: fixed-size cells in place, other
// values through the HNID storeValue gives them, and the cell existence bitmap.
void EncodeRow(const Table& table, const TableRow& row,
               const std::function<uint32_t(const uint8_t*, size_t)>& storeValue, uint8_t* out)
{
    uint8_t rowIdBytes[4];
    Put32(rowIdBytes, row.rowId);
    for (const ColumnDesc& c : table.columns) {
        RowCells::View v;
        if (c.tag == kTagRowId) {
            // The row id comes from the row itself, so a cell stored under that tag is ignored.
            v = RowCells::View(rowIdBytes, 4);
        } else {
            auto it = row.cells.find(c.tag);
            // An absent cell leaves its bytes zero and its bitmap bit clear, which tells it apart
            // from a cell that holds zero.
            if (it == row.cells.end()) continue;
            v = it->second;
        }
        // rgib[2] is where the bitmap starts, and a cell reaching past it would overwrite
        // existence bits.
        if (c.ib + c.cb > table.rgib[2]) throw std::logic_error("column outside the row");
        // A value shorter than its cell is padded by the zeros already in the row, a longer one is
        // cut to the cell.
        if (FixedPropSize(uint16_t(c.tag)))
            std::copy_n(v.begin(), std::min<size_t>(v.size(), c.cb), out + c.ib);
        else
            Put32(out + c.ib, storeValue(v.data(), v.size()));
        // Bits count from the top of each byte: column bit 10 is 0x20 in the second bitmap byte.
        out[table.rgib[2] + c.iBit / 8] |= uint8_t(0x80 >> (c.iBit % 8));
    }
}
}  // namespace

LtpImage BuildTc(NodeDatabase& db, const Table& table, SubnodeNids& nids)
{
    return WriteLayout(db, LayOutTc(table, nids));
}

// Reserves the fixed structures, encodes the rows while their values go to the heap or to
// subnodes, then fills in the row index and the TCINFO. Rows keep their order in the matrix; only
// the index is sorted.
LtpLayout LayOutTc(const Table& table, SubnodeNids& nids)
{
    LtpLayout layout;
    const size_t cCols = table.columns.size(), rowSize = table.rgib[3];
    // The column count is stored in one byte, and a row has to fit in one block because rows do
    // not span blocks.
    if (cCols > 255 || rowSize > kMaxBlockData) throw StoreError(StoreErrorKind::Unsupported, "table row too large");
    size_t hint = 64 + 22 + 8 * cCols + 12 * table.rows.size();
    if (table.rows.size() * rowSize <= kMaxHeapItem) hint += table.rows.size() * rowSize;
    for (const TableRow& row : table.rows)
        for (const auto& [tag, v] : row.cells)
            if (!FixedPropSize(uint16_t(tag)) && v.size() <= kMaxHeapItem) hint += v.size() + 4;
    HeapWriter heap(kClientTc, hint);
    BthWriter bth(heap, 4, 4);
    // The index header, TCINFO, index records and a small matrix are reserved before any value is
    // added. Their HIDs are then known early, while their contents wait for the ids of the values.
    uint32_t hidIndex = bth.ReserveHeader();
    uint32_t hidInfo = heap.Reserve(22 + 8 * cCols);
    heap.SetUserRoot(hidInfo);
    bth.ReserveRecords(table.rows.size());
    size_t matrixBytes = table.rows.size() * rowSize;
    // A table without rows has no matrix at all, and its id stays 0.
    bool inHeap = !table.rows.empty() && matrixBytes <= kMaxHeapItem;
    uint32_t hidMatrix = inHeap ? heap.Reserve(matrixBytes) : 0;

    // The matrix as the heap item or as the data of its subnode. Rows never span blocks of a subnode, and every
    // block but the last is full ([MS-PST] 2.3.4.4), so the blocks one after the other split into the same data
    // tree again.
    const size_t perBlock = kMaxBlockData / rowSize;
    const size_t rowCount = table.rows.size();
    // Full blocks count with their padding, the last one just with its rows. With 100-byte rows a
    // block takes 81, so 200 rows need 2 * 8176 + 38 * 100 = 20152 bytes.
    const size_t matrixSize =
        inHeap || rowCount == 0 ? matrixBytes
                                : (rowCount - 1) / perBlock * kMaxBlockData + ((rowCount - 1) % perBlock + 1) * rowSize;
    Bytes matrix(matrixSize, 0);
    // In the 100-byte example, row 100 is the 20th of the second block and starts at 8176 + 19 *
    // 100 = 10076.
    auto rowAt = [&](size_t i) { return inHeap ? i * rowSize : i / perBlock * kMaxBlockData + i % perBlock * rowSize; };
    auto storeValue = [&](const uint8_t* data, size_t size) { return StoreHnid(heap, data, size, layout, nids); };
    const ColumnDesc* version = table.Column(kTagRowVer);
    std::vector<size_t> versionAt;  // offsets in the row matrix
    for (size_t i = 0; i < rowCount; ++i) {
        const TableRow& row = table.rows[i];
        // Remembers where each version cell lies, relative to the matrix until it is known where
        // the matrix itself goes.
        if (version && row.cells.count(kTagRowVer)) versionAt.push_back(rowAt(i) + version->ib);
        EncodeRow(table, row, storeValue, matrix.data() + rowAt(i));
    }
    uint32_t hnidRows = 0;
    if (inHeap) {
        heap.Fill(hidMatrix, matrix);
        hnidRows = hidMatrix;
        // A node id of 0 means that the position counts within the heap's own data. Offset has to
        // be called before Finish empties the heap.
        for (size_t at : versionAt) layout.rowVersions.emplace_back(0, heap.Offset(hidMatrix) + at);
    } else if (rowCount) {
        hnidRows = nids.Next();
        layout.subnodeData.emplace_back(hnidRows, std::move(matrix));
        for (size_t at : versionAt) layout.rowVersions.emplace_back(hnidRows, at);
    }

    std::vector<std::pair<uint32_t, uint32_t>> index;
    index.reserve(rowCount);
    for (size_t i = 0; i < rowCount; ++i) index.emplace_back(table.rows[i].rowId, uint32_t(i));
    // The index must ascend by row id, while its data is the row's position in the matrix, so the
    // rows themselves need not be sorted.
    std::sort(index.begin(), index.end());
    Bytes records;
    records.reserve(8 * index.size());
    for (auto& [id, n] : index) {
        Append32(records, id);
        Append32(records, n);
    }
    bth.Fill(records);

    // The fields add up to 22 bytes plus 8 per column, exactly the size reserved for hidInfo; Fill
    // refuses any other size.
    Bytes info{kTcSig, uint8_t(cCols)};
    info.reserve(22 + 8 * cCols);
    for (uint16_t g : table.rgib) Append16(info, g);
    Append32(info, hidIndex);
    Append32(info, hnidRows);
    Append32(info, 0);
    for (const ColumnDesc& c : table.columns) {
        Append32(info, c.tag);
        Append16(info, c.ib);
        info.push_back(c.cb);
        info.push_back(c.iBit);
    }
    heap.Fill(hidInfo, info);
    layout.heapBlocks = heap.Finish();
    return layout;
}

Table ReadTc(const NodeDatabase& db, uint64_t bidData, const SubnodeMap& subnodes)
{
    return ReadTc(HeapReader(ReadDataBlocks(db, bidData)), DbSubnodes(db, subnodes));
}

Table ReadTc(const HeapReader& heap, const SubnodeSource& subnodes)
{
    if (heap.ClientSig() != kClientTc) ThrowCorrupt("table context has client signature " + Hex(heap.ClientSig()));
    Bytes info = heap.Item(heap.UserRoot());
    if (info.size() < 22 || info[0] != kTcSig) ThrowCorrupt("TCINFO " + Hex(heap.UserRoot()) + " is malformed");
    Table t;
    size_t cCols = info[1];
    if (info.size() < 22 + 8 * cCols) ThrowCorrupt("TCINFO is shorter than its " + std::to_string(cCols) + " columns");
    for (int i = 0; i < 4; ++i) t.rgib[i] = Get16(info.data() + 2 + 2 * i);
    uint32_t hidRowIndex = Get32(info.data() + 10), hnidRows = Get32(info.data() + 14);
    for (size_t i = 0; i < cCols; ++i) {
        const uint8_t* d = info.data() + 22 + 8 * i;
        ColumnDesc c{Get32(d), Get16(d + 4), d[6], d[7]};
        // Checks the cell and its bitmap bit once per column, so the row loop below can read both
        // without testing again.
        if (c.ib + c.cb > t.rgib[2] || size_t(t.rgib[2]) + c.iBit / 8 >= t.rgib[3])
            ThrowCorrupt("column " + Hex(c.tag) + " lies outside the row");
        // A fixed-size value is copied as its cell says; any other cell holds a 4-byte heap or subnode id.
        if (!FixedPropSize(uint16_t(c.tag)) && c.cb < 4)
            ThrowCorrupt("column " + Hex(c.tag) + " is too short for the id of its value");
        t.columns.push_back(c);
    }
    size_t rowSize = t.rgib[3];
    // The index supplies just the number of rows. Rows are read in matrix order and take their ids
    // from their first four bytes.
    auto index = ReadBth(heap, hidRowIndex, 4, 0);
    if (index.empty()) {
        t.MarkStored();
        return t;
    }
    if (rowSize < 4 || rowSize > kMaxBlockData) ThrowCorrupt("table row size " + std::to_string(rowSize) + " invalid");
    std::vector<Bytes> blocks;
    if ((hnidRows & 0x1F) == 0) {
        blocks.push_back(heap.Item(hnidRows));
    } else {
        blocks = subnodes.Blocks(hnidRows);
    }
    // A matrix in the heap is one unbroken item, which SIZE_MAX stands for. In a subnode each
    // block holds a whole number of rows, followed by padding.
    size_t perBlock = (hnidRows & 0x1F) == 0 ? SIZE_MAX : kMaxBlockData / rowSize;
    for (size_t i = 0; i < index.size(); ++i) {
        size_t bi = perBlock == SIZE_MAX ? 0 : i / perBlock,
               off = perBlock == SIZE_MAX ? i * rowSize : (i % perBlock) * rowSize;
        if (bi >= blocks.size() || off + rowSize > blocks[bi].size())
            ThrowCorrupt("row " + std::to_string(i) + " lies outside the row matrix");
        const uint8_t* r = blocks[bi].data() + off;
        TableRow row;
        row.rowId = Get32(r);
        for (const ColumnDesc& c : t.columns) {
            // A clear bit means that the row has no such cell, whatever bytes stand in its place.
            if (!(r[t.rgib[2] + c.iBit / 8] & (0x80 >> (c.iBit % 8)))) continue;
            uint16_t type = uint16_t(c.tag);
            if (FixedPropSize(type))
                row.cells.Set(c.tag, r + c.ib, c.cb);
            else
                row.cells.Set(c.tag, LoadHnid(heap, Get32(r + c.ib), subnodes));
        }
        t.rows.push_back(std::move(row));
    }
    // Set after the last row is in, so that it covers all rows read. AppendTcRows later compares
    // the table with this mark to find the new rows.
    t.MarkStored();
    return t;
}

// ---------------------------------------------------------------------------------------------
// appending rows to a stored TC
// ---------------------------------------------------------------------------------------------
namespace {
// Must give the same sizes as HeapWriter::HeaderSize, as the editor opens heaps that the writer
// has laid out.
size_t HeapHeaderSize(size_t index) { return index == 0 ? 12 : (index >= 8 && (index - 8) % 128 == 0 ? 66 : 2); }

// The heap of a stored node, changed in place: blocks are read when first touched, items keep their HIDs (an item
// may grow while its block has room), new items go to the last block or blocks after it. Finish hands back the
// blocks that changed and the new ones, with the fill levels of the blocks' headers brought up to date.
class HeapEditor {
public:
    HeapEditor(const NodeDatabase& db, std::vector<uint64_t> bids) : m_db(db), m_bids(std::move(bids))
    {
        // m_count grows with added blocks while m_bids keeps the stored ones. Finish tells
        // replaced blocks from new ones by that difference.
        m_count = m_bids.size();
        if (m_count == 0) ThrowCorrupt("heap-on-node without blocks");
    }
    const Bytes& Header0() { return Load(0).header; }
    // Returns a copy, so a change to it takes effect only through Replace.
    Bytes Item(uint32_t hid)
    {
        auto [page, index] = Locate(hid);
        return page->items[index];
    }
    // False, with nothing changed, when the item's block has no room for the new size.
    bool Replace(uint32_t hid, const Bytes& b)
    {
        auto [page, index] = Locate(hid);
        // The growth wraps around for a smaller item, and the addition in Used wraps it back to
        // the right total.
        if (Used(*page, b.size() - page->items[index].size()) > kMaxBlockData) return false;
        page->items[index] = b;
        page->dirty = true;
        return true;
    }
    uint32_t Add(const uint8_t* data, size_t size)
    {
        if (size > kMaxHeapItem) throw std::logic_error("heap item over 3580 bytes");
        Page* page = &Load(m_count - 1);
        // The 3 covers the new page map entry of two bytes and one byte of possible padding.
        if (page->items.size() >= 2047 || Used(*page) + size + 3 > kMaxBlockData) {
            if (m_count >= 0xFFFF) throw StoreError(StoreErrorKind::Unsupported, "heap too large");
            page->dirty = true;  // no longer the last block: it is written full size
            Page fresh;
            fresh.header.assign(HeapHeaderSize(m_count), 0);
            fresh.dirty = true;
            page = &(m_pages[m_count++] = std::move(fresh));
        }
        page->items.emplace_back(data, data + size);
        page->dirty = true;
        return uint32_t(page->items.size() << 5) | uint32_t((m_count - 1) << 16);
    }
    void Finish(std::map<size_t, Bytes>& replaced, std::vector<Bytes>& appended)
    {
        // Fill levels ([MS-PST] 2.3.1.2, 2.3.1.4): block 0 holds those of blocks 0-7, every 128th block from 8 on
        // those of itself and the 127 after it.
        std::vector<size_t> changed;
        // The list is made before the loop below, which can load further header blocks and mark
        // them dirty. Setting a fill level does not change a block's size, so a block touched only
        // for that needs no new level.
        for (auto& [i, page] : m_pages)
            if (page.dirty) changed.push_back(i);
        for (size_t i : changed) {
            // Finds the header that holds the level of block i: for block 200 it is block 136,
            // byte 2 + 64 / 2 = 34, low half.
            const size_t owner = i < 8 ? 0 : 8 + (i - 8) / 128 * 128;
            const size_t at = i < 8 ? 8 + i / 2 : 2 + (i - owner) / 2;
            const int shift = 4 * int((i < 8 ? i : i - owner) % 2);
            Page& p = Load(owner);
            const uint8_t level = FillLevel(kMaxBlockData - Used(m_pages.at(i)));
            const uint8_t now = uint8_t((p.header[at] & ~(0x0F << shift)) | (level << shift));
            if (now != p.header[at]) {
                p.header[at] = now;
                p.dirty = true;
            }
        }
        for (auto& [i, page] : m_pages) {
            if (!page.dirty) continue;
            // The map is walked in ascending order, so new blocks are appended in the order of
            // their numbers, and all but the last are padded.
            Bytes b = Encode(page, i + 1 < m_count);
            if (i < m_bids.size())
                replaced[i] = std::move(b);
            else
                appended.push_back(std::move(b));
        }
    }

private:
    struct Page {
        Bytes header;
        std::vector<Bytes> items;
        // Carried over from the stored page map and written back unchanged.
        uint16_t cFree = 0;
        bool dirty = false;
    };
    // Bytes the block takes, page map included, with the items growing by `more` (wrapping arithmetic: less works).
    static size_t Used(const Page& p, size_t more = 0)
    {
        size_t n = p.header.size() + more;
        for (const Bytes& item : p.items) n += item.size();
        return (n + 1) / 2 * 2 + PageMapSize(p.items.size());
    }
    static Bytes Encode(const Page& p, bool full)
    {
        // Builds the same form as HeapWriter::Finish. The old header is copied whole, which keeps
        // the fill levels, and its first two bytes are then overwritten with the new page map
        // offset.
        Bytes b = p.header;
        std::vector<uint16_t> starts;
        for (const Bytes& item : p.items) {
            starts.push_back(uint16_t(b.size()));
            b.insert(b.end(), item.begin(), item.end());
        }
        const uint16_t itemsEnd = uint16_t(b.size());
        if (b.size() % 2) b.push_back(0);
        Put16(b.data(), uint16_t(b.size()));
        Append16(b, uint16_t(p.items.size()));
        Append16(b, p.cFree);
        for (uint16_t s : starts) Append16(b, s);
        Append16(b, itemsEnd);
        if (full) b.resize(kMaxBlockData, 0);
        return b;
    }
    // Splits the block into header and items on first use and keeps it in m_pages. References
    // remain valid while other blocks are loaded or added, since std::map does not move its
    // elements.
    Page& Load(size_t i)
    {
        auto it = m_pages.find(i);
        if (it != m_pages.end()) return it->second;
        // Blocks that Add created are already in m_pages, so an index that gets this far must be a
        // stored one.
        if (i >= m_bids.size()) throw std::logic_error("heap block beyond the end");
        const Bytes b = m_db.ReadBlock(m_bids[i]);
        const std::string where = "heap block " + std::to_string(i) + ": ";
        const size_t hdr = HeapHeaderSize(i);
        if (b.size() < hdr + 4) ThrowCorrupt(where + "too short");
        const size_t ibHnpm = Get16(b.data());
        if (ibHnpm < hdr || ibHnpm + 4 > b.size()) ThrowCorrupt(where + "page map offset " + Hex(ibHnpm) + " invalid");
        const size_t cAlloc = Get16(b.data() + ibHnpm);
        if (ibHnpm + PageMapSize(cAlloc) > b.size()) ThrowCorrupt(where + "page map overruns the block");
        Page p;
        p.header.assign(b.begin(), b.begin() + ptrdiff_t(hdr));
        p.cFree = Get16(b.data() + ibHnpm + 2);
        size_t prev = Get16(b.data() + ibHnpm + 4);
        if (prev < hdr) ThrowCorrupt(where + "first item overlaps the block header");
        // All items are checked, not only the one asked for, because a changed block is rebuilt
        // from all of them. Each item ends where the next begins.
        for (size_t k = 1; k <= cAlloc; ++k) {
            const size_t next = Get16(b.data() + ibHnpm + 4 + 2 * k);
            if (next < prev || next > ibHnpm) ThrowCorrupt(where + "allocation " + std::to_string(k) + " out of order");
            p.items.emplace_back(b.begin() + ptrdiff_t(prev), b.begin() + ptrdiff_t(next));
            prev = next;
        }
        return m_pages[i] = std::move(p);
    }
    // Turns the 1-based index of the HID into a position in items, after checking it against the
    // block as it is now, added items included.
    std::pair<Page*, size_t> Locate(uint32_t hid)
    {
        const size_t block = hid >> 16, index = (hid >> 5) & 0x7FF;
        if ((hid & 0x1F) || block >= m_count) ThrowCorrupt("HID " + Hex(hid) + " is not in the heap");
        Page& p = Load(block);
        if (index == 0 || index > p.items.size()) ThrowCorrupt("HID " + Hex(hid) + " is not in the heap");
        return {&p, index - 1};
    }

    const NodeDatabase& m_db;
    std::vector<uint64_t> m_bids;
    size_t m_count = 0;
    std::map<size_t, Page> m_pages;
};

// The right edge of a BTH: the nodes from the root down to the last leaf, and the highest key.
struct BthTail {
    Bytes header;
    std::vector<uint32_t> path;  // root first
    uint32_t lastKey = 0;
};

// Gives nullopt for an index this code cannot extend: sizes other than 4 and 4, an empty tree, or
// more than seven index levels. An eighth level is the most that ReadBth accepts, so one must
// still be free for a new root.
std::optional<BthTail> ReadBthTail(HeapEditor& heap, uint32_t hidHeader)
{
    BthTail tail;
    tail.header = heap.Item(hidHeader);
    const Bytes& h = tail.header;
    if (h.size() != 8 || h[0] != kBthSig || h[1] != 4 || h[2] != 4 || h[3] > 7) return std::nullopt;
    uint32_t hid = Get32(h.data() + 4);
    for (int level = h[3]; level >= 0; --level) {
        if (!hid) return std::nullopt;
        tail.path.push_back(hid);
        const Bytes node = heap.Item(hid);
        if (node.empty() || node.size() % 8) return std::nullopt;
        // The last record of a node has its key 8 bytes and its data 4 bytes before the end. In an
        // index node that data is the HID of the rightmost child.
        tail.lastKey = Get32(node.data() + node.size() - 8);
        hid = Get32(node.data() + node.size() - 4);  // at a leaf this is the last record's data, unused
    }
    return tail;
}

// Leaf and index records are both 8 bytes here, so one node size, 3580 / 8 = 447 records, serves
// all levels.
constexpr size_t kBthRecord = 8, kBthPerNode = kMaxHeapItem / kBthRecord;

// New BTH nodes in the heap for records[first..]: full nodes, and the index record (first key, HID) of each.
std::vector<Bytes> NewBthNodes(HeapEditor& heap, const std::vector<Bytes>& records, size_t first)
{
    std::vector<Bytes> index;
    for (size_t i = first; i < records.size(); i += kBthPerNode) {
        Bytes node;
        for (size_t j = i; j < std::min(records.size(), i + kBthPerNode); ++j)
            node.insert(node.end(), records[j].begin(), records[j].end());
        Bytes entry(records[i].begin(), records[i].begin() + 4);
        // The index record pairs the node's first key with its HID, which is what the level above
        // stores.
        Append32(entry, heap.Add(node.data(), node.size()));
        index.push_back(std::move(entry));
    }
    return index;
}

// Appends records (key and data, 4 bytes each, keys ascending and above tail.lastKey) to the BTH: each node on the
// right edge takes what fits in it and in its heap block, the rest goes into new nodes whose index records go one
// level up; a full root gets a new root above it.
void AppendBthRecords(HeapEditor& heap, uint32_t hidHeader, const BthTail& tail, std::vector<Bytes> pending)
{
    // Climbs from the leaf to the root and stops as soon as a level has absorbed everything. After
    // the first round the pending entries are index records for the nodes just added.
    for (size_t depth = tail.path.size(); depth-- > 0 && !pending.empty();) {
        const uint32_t hid = tail.path[depth];
        Bytes node = heap.Item(hid);
        // A leaf with 440 records and 10 pending takes 7; the other 3 go into a new node, and one
        // index record moves up. The inner min keeps an overfull node from wrapping the
        // subtraction.
        size_t take = std::min(pending.size(), kBthPerNode - std::min(kBthPerNode, node.size() / kBthRecord));
        if (take) {
            for (size_t i = 0; i < take; ++i) node.insert(node.end(), pending[i].begin(), pending[i].end());
            // When the heap block has no room for the grown node, the node stays as it was and all
            // pending records go into new nodes.
            if (!heap.Replace(hid, node)) take = 0;
        }
        pending = NewBthNodes(heap, pending, take);
    }
    if (pending.empty()) return;
    Bytes header = tail.header;
    const Bytes root = heap.Item(tail.path[0]);
    // The old root stays where it is and becomes the first child of the new level, entered under
    // its first key.
    Bytes first(root.begin(), root.begin() + 4);
    Append32(first, tail.path[0]);
    pending.insert(pending.begin(), std::move(first));
    // Each round adds one level, until a single record is left. Its HID is the new root.
    while (pending.size() > 1) {
        pending = NewBthNodes(heap, pending, 0);
        if (header[3] >= 8) throw StoreError(StoreErrorKind::Unsupported, "table row index too deep");
        ++header[3];
    }
    Put32(header.data() + 4, Get32(pending[0].data() + 4));
    heap.Replace(hidHeader, header);  // same size
}
}  // namespace

std::optional<SubnodeInfo> AppendTcRows(NodeDatabase& db, const SubnodeInfo& stored, const Table& table)
{
    const std::optional<size_t> storedRows = table.StoredRows();
    // A table with no stored rows, or one with nothing added, is left to the caller, as is every
    // other nullopt here.
    if (!storedRows || *storedRows == 0 || table.rows.size() <= *storedRows) return std::nullopt;
    if (!stored.bidData || !db.OwnsTreeAlone(stored.bidData) || !db.OwnsTreeAlone(stored.bidSub)) return std::nullopt;

    // Everything is checked before the first write: a table this cannot extend is left as it is.
    HeapEditor heap(db, db.DataTreeBlocks(stored.bidData));
    const Bytes& h0 = heap.Header0();
    if (h0[2] != kHnSig || h0[3] != kClientTc) return std::nullopt;
    const Bytes info = heap.Item(Get32(h0.data() + 4));
    if (info.size() < 22 || info[0] != kTcSig || info[1] != table.columns.size() ||
        info.size() != 22 + 8 * table.columns.size())
        return std::nullopt;
    // Stored rows keep their bytes, so column offsets, sizes and existence bits must match the
    // table exactly for old and new rows to be read alike.
    for (int i = 0; i < 4; ++i)
        if (Get16(info.data() + 2 + 2 * i) != table.rgib[i]) return std::nullopt;
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const uint8_t* d = info.data() + 22 + 8 * i;
        const ColumnDesc& c = table.columns[i];
        if (Get32(d) != c.tag || Get16(d + 4) != c.ib || d[6] != c.cb || d[7] != c.iBit) return std::nullopt;
    }
    const uint32_t hidRowIndex = Get32(info.data() + 10), hnidRows = Get32(info.data() + 14);
    if ((hnidRows & 0x1F) == 0) return std::nullopt;  // a matrix small enough for the heap is rewritten whole
    SubnodeMap subnodes = db.ReadSubnodes(stored.bidSub);
    auto matrix = subnodes.find(hnidRows);
    if (matrix == subnodes.end() || matrix->second.bidSub || !db.OwnsTreeAlone(matrix->second.bidData))
        return std::nullopt;
    const size_t rowSize = table.rgib[3], perBlock = kMaxBlockData / rowSize;
    const std::vector<uint64_t> matrixBlocks = db.DataTreeBlocks(matrix->second.bidData);
    // The position of a row follows from its number, so the matrix must have exactly the blocks
    // the stored rows need: 200 rows at 81 per block make 3.
    if (matrixBlocks.size() != (*storedRows + perBlock - 1) / perBlock) return std::nullopt;
    const std::optional<BthTail> tail = ReadBthTail(heap, hidRowIndex);
    if (!tail) return std::nullopt;
    uint32_t lastKey = tail->lastKey;
    for (size_t i = *storedRows; i < table.rows.size(); ++i) {
        // New ids must rise in order above the highest stored one, because AppendBthRecords
        // extends only the right edge of the index.
        if (table.rows[i].rowId <= lastKey) return std::nullopt;  // the index is sorted by row id
        lastKey = table.rows[i].rowId;
    }

    // New rows, with their values in the heap or in new subnodes.
    uint32_t nextSubnode = 0;
    // Takes the highest index over all subnodes, whatever their type, so that the ids counted up
    // from it are unused.
    for (const auto& [nid, sub] : subnodes) nextSubnode = std::max(nextSubnode, nid >> 5);
    SubnodeMap added;
    // Follows the same size rules as StoreHnid, but writes large values to the database at once.
    // From the first such write on, giving up with nullopt is no longer possible.
    auto storeValue = [&](const uint8_t* data, size_t size) -> uint32_t {
        if (size == 0) return 0;
        if (size <= kMaxHeapItem) return heap.Add(data, size);
        const uint32_t nid = MakeNid(kNidLtp, ++nextSubnode);
        added[nid] = SubnodeInfo{db.WriteData(data, size), 0};
        return nid;
    };
    // With 200 rows at 81 per block, the third block already holds 200 - 2 * 81 = 38.
    const size_t lastIndex = matrixBlocks.size() - 1, inLast = *storedRows - lastIndex * perBlock;
    Bytes block = db.ReadBlock(matrixBlocks.back());
    if (block.size() < inLast * rowSize) ThrowCorrupt("the last block of a row matrix is shorter than its rows");
    // Cuts off whatever follows the rows, so that the first new row directly follows the last
    // stored one.
    block.resize(inLast * rowSize);
    std::map<size_t, Bytes> matrixReplaced;
    std::vector<Bytes> matrixAppended;
    std::vector<Bytes> records;
    for (size_t i = *storedRows; i < table.rows.size(); ++i) {
        if (block.size() + rowSize > perBlock * rowSize) {
            block.resize(kMaxBlockData, 0);  // rows never span blocks, and every non-last block is full
            (matrixReplaced.empty() ? matrixReplaced[lastIndex] : matrixAppended.emplace_back()) = std::move(block);
            // The block was moved away and has to be empty before the next row. The first finished
            // block replaces the last stored one, later ones are appended.
            block.clear();
        }
        block.resize(block.size() + rowSize, 0);
        EncodeRow(table, table.rows[i], storeValue, block.data() + block.size() - rowSize);
        Bytes rec;
        Append32(rec, table.rows[i].rowId);
        // The index data is the row's position in the whole table, counted on from the stored
        // rows.
        Append32(rec, uint32_t(i));
        records.push_back(std::move(rec));
    }
    (matrixReplaced.empty() ? matrixReplaced[lastIndex] : matrixAppended.emplace_back()) = std::move(block);
    // Runs after the rows are encoded but before heap.Finish, which has to see every item added by
    // the values and by the index.
    AppendBthRecords(heap, hidRowIndex, *tail, std::move(records));

    std::map<size_t, Bytes> heapReplaced;
    std::vector<Bytes> heapAppended;
    heap.Finish(heapReplaced, heapAppended);
    SubnodeInfo out;
    out.bidData = db.ReviseDataTree(stored.bidData, heapReplaced, heapAppended);
    // The revised matrix keeps its node id, and the index header keeps its HID, so the stored
    // TCINFO remains right without being rewritten.
    added[hnidRows] = SubnodeInfo{db.ReviseDataTree(matrix->second.bidData, matrixReplaced, matrixAppended), 0};
    out.bidSub = db.ReviseSubnodes(stored.bidSub, added);
    return out;
}

}  // namespace korvale::pst
