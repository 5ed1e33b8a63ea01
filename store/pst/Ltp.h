// LTP layer of a PST: heap-on-node, BTree-on-heap, property contexts and table contexts ([MS-PST] 2.3).
//
//   HNHDR (block 0, 12 bytes, [MS-PST] 2.3.1.2): ibHnpm(2) bSig=0xEC(1) bClientSig(1) hidUserRoot(4) rgbFillLevel(4)
//   HNPAGEHDR (blocks 1..7, 9.., 2 bytes) / HNBITMAPHDR (block 8 and every 128th after, 66 bytes) [2.3.1.3, 2.3.1.4]
//   HNPAGEMAP at ibHnpm, 2-byte aligned: cAlloc(2) cFree(2) rgibAlloc[cAlloc+1]       [2.3.1.5]
//   BTHHEADER (8): bType=0xB5 cbKey cbEnt bIdxLevels hidRoot(4)                          [2.3.2.1]
//   PC: BTH with cbKey 2 (property id), cbEnt 6: wPropType(2) dwValueHnid(4)             [2.3.3]
//   TCINFO: bType=0x7C cCols rgib[4](2 each) hidRowIndex(4) hnidRows(4) hidIndex(4) TCOLDESC[cCols] [2.3.4.1]
//   TCOLDESC (8): tag(4) ibData(2) cbData(1) iBit(1)                                     [2.3.4.2]
#pragma once

#include "store/pst/NodeDatabase.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace korvale::pst {

constexpr uint8_t kHnSig = 0xEC, kBthSig = 0xB5, kTcSig = 0x7C;
constexpr uint8_t kClientPc = 0xBC, kClientTc = 0x7C;
constexpr size_t kMaxHeapItem = 3580;

// A raw property value: the type and the value bytes as stored (fixed types in their natural size,
// strings as UTF-16LE without terminator, MV values in the PC encoding of [MS-PST] 2.3.3.4).
struct RawProp {
    uint16_t type = 0;
    Bytes value;
    uint32_t storedNid = 0;  // when set, the value already lives in this subnode of the node being built
    uint64_t omitted = 0;    // a value too long to be read into memory here: its size (value is empty)
    friend bool operator==(const RawProp&, const RawProp&) = default;
};
using RawPropMap = std::map<uint16_t, RawProp>;  // keyed by property id

// Bytes of a fixed-size property type, 0 for types stored through an HNID.
size_t FixedPropSize(uint16_t type);

// Builds the blocks of a heap. Items may be reserved first and filled later, which is how the BTH header,
// records and TCINFO get the low HIDs Outlook gives them ([MS-PST] 2.3.1).
class HeapWriter {
public:
    // sizeHint: about what the heap will hold, so a small heap does not take a whole block's memory.
    explicit HeapWriter(uint8_t clientSig, size_t sizeHint = kMaxBlockData) : m_clientSig(clientSig)
    {
        NewBlock(sizeHint);
    }
    uint32_t Add(const uint8_t* data, size_t n);
    uint32_t Add(const Bytes& b) { return Add(b.data(), b.size()); }
    uint32_t Reserve(size_t n);
    void Fill(uint32_t hid, const Bytes& b) { Fill(hid, b.data(), b.size()); }  // same size as reserved
    void Fill(uint32_t hid, const uint8_t* data, size_t n);
    void SetUserRoot(uint32_t hid) { m_userRoot = hid; }
    // Where an item starts in the blocks Finish gives, one after the other (every block but the last is full).
    size_t Offset(uint32_t hid) const;
    std::vector<Bytes> Finish();

private:
    struct Block {
        Bytes data;  // header + items
        std::vector<uint16_t> starts;
    };
    void NewBlock(size_t sizeHint = kMaxBlockData);
    static size_t HeaderSize(size_t index);
    std::vector<Block> m_blocks;
    uint8_t m_clientSig;
    uint32_t m_userRoot = 0;
};

// Reads a heap from the blocks of its data tree; every access is bounds-checked.
class HeapReader {
public:
    explicit HeapReader(std::vector<Bytes> blocks);
    uint8_t ClientSig() const { return m_blocks[0][3]; }
    uint32_t UserRoot() const { return Get32(m_blocks[0].data() + 4); }
    Bytes Item(uint32_t hid) const;
    size_t BlockCount() const { return m_blocks.size(); }
    // Checks page maps: offsets ascending and inside the block, cFree, fill; returns problems found.
    std::vector<std::string> Validate() const;

private:
    std::vector<Bytes> m_blocks;
};

// Writes a BTH of (key, data) records, sorted by key; returns the HID of its BTHHEADER.
// The header is reserved first so it gets the next HID (0x20 for a fresh heap).
class BthWriter {
public:
    BthWriter(HeapWriter& heap, uint8_t cbKey, uint8_t cbEnt) : m_heap(heap), m_cbKey(cbKey), m_cbEnt(cbEnt) {}
    uint32_t ReserveHeader() { return m_header = m_heap.Reserve(8); }
    // Reserves the leaf (and index) nodes for n records, in the heap order Outlook uses.
    void ReserveRecords(size_t n);
    // The records (each cbKey + cbEnt bytes, sorted) one after the other in one buffer.
    void Fill(const Bytes& records);

private:
    HeapWriter& m_heap;
    uint8_t m_cbKey, m_cbEnt;
    uint32_t m_header = 0;
    struct Node {
        uint32_t hid;
        uint32_t records;
    };
    // The nodes of every level, leaves first, then each index level up to the root; m_levelEnd[k] is where level k
    // ends in m_nodes. A heap of a PST holds at most a few levels.
    std::vector<Node> m_nodes;
    static constexpr size_t kMaxLevels = 8;
    size_t m_levelEnd[kMaxLevels] = {};
    size_t m_levelCount = 0;
};

// Reads all leaf records of a BTH (key + data bytes).
std::vector<Bytes> ReadBth(const HeapReader& heap, uint32_t hidHeader, uint8_t expectKey, uint8_t expectEnt);

// The serialized form of a PC or TC: heap blocks plus the subnodes holding values too big for the heap.
struct LtpImage {
    std::vector<Bytes> heapBlocks;
    SubnodeMap subnodes;  // each entry holds one fresh reference
};

// Allocates subnode NIDs (type NID_TYPE_LTP) for large values of one node.
class SubnodeNids {
public:
    explicit SubnodeNids(uint32_t firstIndex = 1) : m_next(firstIndex) {}
    uint32_t Next() { return MakeNid(kNidLtp, m_next++); }

private:
    uint32_t m_next;
};

// Where the readers below find a node's subnodes (values over 3580 bytes, row matrices): the blocks of one
// subnode's data tree. Reading never touches a file itself, so the readers run on bytes in memory as well.
class SubnodeSource {
public:
    virtual ~SubnodeSource() = default;
    // Hands f the subnode's blocks in order; throws StoreError (Corrupt) when the node has no such subnode.
    virtual void ForEachBlock(uint32_t nid, const std::function<void(const Bytes&)>& f) const = 0;
    // One entry per block.
    std::vector<Bytes> Blocks(uint32_t nid) const;
};

// Subnodes of a node of a NodeDatabase.
class DbSubnodes final : public SubnodeSource {
public:
    DbSubnodes(const NodeDatabase& db, const SubnodeMap& subnodes) : m_db(db), m_subnodes(subnodes) {}
    void ForEachBlock(uint32_t nid, const std::function<void(const Bytes&)>& f) const override;

private:
    const NodeDatabase& m_db;
    const SubnodeMap& m_subnodes;
};

// A PC or TC laid out without a database: its heap blocks, and the bytes of the subnodes it needs (values over 3580
// bytes, a row matrix too large for the heap), each to be written as a data tree of its own. Nothing here touches a
// file, so it may run on any thread.
struct LtpLayout {
    std::vector<Bytes> heapBlocks;
    std::vector<std::pair<uint32_t, Bytes>> subnodeData;  // by NID, ascending
    // Where a TC's row versions (PidTagLtpRowVer cells) are: in the heap blocks one after the other (NID 0) or in
    // the row matrix subnode of that NID, at a byte offset. The store sets them when it writes the rows.
    std::vector<std::pair<uint32_t, size_t>> rowVersions;
};
LtpLayout LayOutPc(const RawPropMap& props, SubnodeNids& nids);
// One property of a PC to lay out, wherever its bytes are kept.
struct RawPropView {
    uint16_t id = 0;
    uint16_t type = 0;
    uint32_t storedNid = 0;
    const uint8_t* data = nullptr;
    size_t size = 0;
};
// The same for properties given as views, ascending by id.
LtpLayout LayOutPc(const std::vector<RawPropView>& props, SubnodeNids& nids);
// Writes the subnodes of a layout as data trees; the heap blocks go to the image as they are.
LtpImage WriteLayout(NodeDatabase& db, LtpLayout&& layout);

LtpImage BuildPc(NodeDatabase& db, const RawPropMap& props, SubnodeNids& nids);
// maxValue: values stored in a subnode and longer than this are read through (so their data tree is checked) but not
// kept; they come back empty with omitted set to their size. The integrity check reads attachments that way.
RawPropMap ReadPc(const HeapReader& heap, const SubnodeSource& subnodes, uint64_t maxValue = UINT64_MAX);
RawPropMap ReadPc(const NodeDatabase& db, uint64_t bidData, const SubnodeMap& subnodes);

// ---- tables ----
struct ColumnDesc {
    uint32_t tag = 0;
    uint16_t ib = 0;
    uint8_t cb = 0;
    uint8_t iBit = 0;
    friend bool operator==(const ColumnDesc&, const ColumnDesc&) = default;
};

// The cells of a table row by full tag, in tag order. All values of a row live in one buffer and an index of (tag,
// place) entries orders them: a row has a few dozen cells, set in column order and read in order, and a table of a
// large folder holds many thousand rows, so two allocations per row instead of one per cell is what keeps building
// and dropping such tables cheap. A cell's value is read as a view into the row; it stays valid until the row is
// changed.
class RowCells {
public:
    using View = std::span<const uint8_t>;
    using value_type = std::pair<uint32_t, View>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = RowCells::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = value_type;
        struct pointer {
            value_type cell;
            const value_type* operator->() const { return &cell; }
        };

        const_iterator(const RowCells* row, size_t at) : m_row(row), m_at(at) {}
        value_type operator*() const { return m_row->CellAt(m_at); }
        pointer operator->() const { return {m_row->CellAt(m_at)}; }
        const_iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_at;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_at == b.m_at; }

    private:
        const RowCells* m_row;
        size_t m_at;
    };

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_cells.size()}; }
    size_t size() const { return m_cells.size(); }
    bool empty() const { return m_cells.empty(); }
    // Room for cells cells holding bytes bytes between them.
    void reserve(size_t cells, size_t bytes = 0)
    {
        m_cells.reserve(cells);
        m_data.reserve(bytes);
    }

    const_iterator find(uint32_t tag) const
    {
        const size_t at = Locate(tag);
        return {this, at < m_cells.size() && m_cells[at].tag == tag ? at : m_cells.size()};
    }
    size_t count(uint32_t tag) const { return find(tag) != end() ? 1 : 0; }
    // The value of a tag; empty when the row has no such cell.
    View at(uint32_t tag) const
    {
        const auto it = find(tag);
        return it == end() ? View() : it->second;
    }
    // Sets (or replaces) the value of a tag.
    void Set(uint32_t tag, const uint8_t* data, size_t size);
    void Set(uint32_t tag, View value) { Set(tag, value.data(), value.size()); }
    void Set(uint32_t tag, const Bytes& value) { Set(tag, value.data(), value.size()); }
    // A 4-byte little-endian value (a row version, a PT_LONG).
    void SetU32(uint32_t tag, uint32_t value)
    {
        uint8_t bytes[4];
        Put32(bytes, value);
        Set(tag, bytes, 4);
    }
    size_t erase(uint32_t tag);
    // Equal when the same tags hold the same bytes, however each row came to store them.
    friend bool operator==(const RowCells& a, const RowCells& b);

private:
    struct Cell {
        uint32_t tag;
        uint32_t offset;  // in m_data
        uint32_t size;
    };
    size_t Locate(uint32_t tag) const
    {
        return size_t(std::lower_bound(m_cells.begin(), m_cells.end(), tag,
                                       [](const Cell& cell, uint32_t t) { return cell.tag < t; }) -
                      m_cells.begin());
    }
    value_type CellAt(size_t at) const
    {
        const Cell& c = m_cells[at];
        return {c.tag, View(m_data.data() + c.offset, c.size)};
    }
    std::vector<Cell> m_cells;  // by tag
    Bytes m_data;
};

struct TableRow {
    uint32_t rowId = 0;
    RowCells cells;  // full tag -> value bytes (existing cells only)
};

struct Table {
    std::vector<ColumnDesc> columns;  // sorted by tag
    uint16_t rgib[4] = {8, 8, 8, 8};  // end of 4/8-byte, 2-byte, 1-byte groups, row size
    // In matrix order. Rows are appended with push_back; changing or removing them goes through EditRow, EraseRow
    // or ClearRows, which keep the row-id index and StoredRows in step.
    std::vector<TableRow> rows;

    // Lays out columns for a new table: row id at 0, row version at 4, then 8-, 4-, 2- and 1-byte columns.
    static Table WithColumns(const std::vector<uint32_t>& tags);
    const ColumnDesc* Column(uint32_t tag) const;
    // The first row with this id, through an index, so a table of many thousand rows is not scanned per lookup.
    const TableRow* FindRow(uint32_t rowId) const;
    TableRow* EditRow(uint32_t rowId);
    bool EraseRow(uint32_t rowId);
    void ClearRows();

    // How many rows, from the first, the stored table this one was read from or last written to holds unchanged
    // and in this order; nothing when there is no such table or a stored row changed. The rows after them were
    // appended since, and are all a commit has to add (AppendTcRows).
    std::optional<size_t> StoredRows() const { return m_stored; }
    void MarkStored() { m_stored = rows.size(); }

private:
    mutable std::unordered_map<uint32_t, size_t> m_rowIndex;  // row id -> position, for rows[0, m_indexed)
    mutable size_t m_indexed = 0;
    std::optional<size_t> m_stored;
};

size_t TableCellSize(uint16_t type);  // cbData of a column of this type
LtpLayout LayOutTc(const Table& table, SubnodeNids& nids);
LtpImage BuildTc(NodeDatabase& db, const Table& table, SubnodeNids& nids);
// Adds the rows a table gained since StoredRows() to the TC stored in the trees `stored` (a node's bidData and
// bidSub), which hold the rows before them: the row matrix gets its last block rewritten and new blocks after it,
// the heap takes the new rows' values and row-index records in the blocks at its end, and the rest of the table
// stays where it is, so the cost follows the rows added, not the size of the table. Returns the node's new trees,
// the old ones given up. Returns nothing, having written nothing, when the stored table is not one rows can be
// appended to (no stored rows, a row matrix inside the heap, other columns, a new row id not above the stored
// ones, trees shared with another node); the caller then writes the whole table with BuildTc.
std::optional<SubnodeInfo> AppendTcRows(NodeDatabase& db, const SubnodeInfo& stored, const Table& table);
Table ReadTc(const HeapReader& heap, const SubnodeSource& subnodes);
Table ReadTc(const NodeDatabase& db, uint64_t bidData, const SubnodeMap& subnodes);

// Heap blocks of a node's data tree, one entry per block.
std::vector<Bytes> ReadDataBlocks(const NodeDatabase& db, uint64_t bid);

}  // namespace korvale::pst
