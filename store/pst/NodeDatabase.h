// NDB layer of a Unicode PST: header, allocation maps, node and block B-trees, blocks, data and subnode trees.
//
// While a file is open, the pages of both B-trees and the allocation bitmaps that are in use or changed since the last
// commit live in memory; the rest is read back from the file when needed. New blocks go into free space
// that the last committed state does not use; Flush() writes the changed B-tree pages copy-on-write, then the
// allocation maps, then the header, so the file on disk is a valid PST after every flush.
#pragma once

#include "store/pst/AllocationMap.h"
#include "store/pst/NdbFormat.h"
#include "store/pst/PageTree.h"
#include "store/pst/PstFileIo.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvale::pst {

// One SLENTRY ([MS-PST] 2.2.2.8.3.3.1.1).
struct SubnodeInfo {
    uint64_t bidData = 0;
    uint64_t bidSub = 0;
};
using SubnodeMap = std::map<uint32_t, SubnodeInfo>;

// The steps of a commit (NodeDatabase::Flush), for tests that stop a writer between them.
enum class CommitStep {
    PagesWritten,       // new B-tree pages are on disk, the header still names the previous state
    HeaderMapsInvalid,  // the header names the new trees, with fAMapValid = 0
    MapsWritten,        // the allocation maps describe the new state, the header still says they are invalid
    Committed,          // the header says fAMapValid = 2
};
using CommitStepHook = void (*)(CommitStep);
// Called after each step of every commit in this process; null (the default) for none.
void SetCommitStepHook(CommitStepHook hook);

class NodeDatabase {
public:
    // Creates a new empty Unicode PST (permutative encoding) at a name nothing has yet, or opens an existing one
    // for reading and appending. A writable database holds the file's lock until it is destroyed.
    static std::unique_ptr<NodeDatabase> Create(const std::string& path);
    static std::unique_ptr<NodeDatabase> Open(const std::string& path, bool writable = true);
    ~NodeDatabase();
    // Gives the open file a new name that nothing has yet (a new file gets its final name after its first commit).
    void RenameFile(const std::string& to) { m_io->Rename(to); }

    // ---- blocks and data trees ----
    Bytes ReadBlock(uint64_t bid) const;  // payload of one block, decoded
    Bytes ReadData(uint64_t bid) const;   // whole data tree behind a node's bidData
    void ForEachDataBlock(uint64_t bid, const std::function<void(const Bytes&)>& f) const;
    uint64_t DataSize(uint64_t bid) const;                               // total bytes of a data tree
    uint64_t WriteBlock(const uint8_t* data, size_t cb, bool internal);  // new block holding one reference
    // A new data block of bytes already in the file's encoding, with their CRC computed before (EncodeAhead.h).
    uint64_t WriteEncodedBlock(const uint8_t* encoded, size_t cb, uint32_t crc);
    uint64_t WriteData(const uint8_t* data, size_t n);           // data tree; 0 for n == 0
    uint64_t WriteDataBlocks(const std::vector<Bytes>& blocks);  // caller-split blocks (heap pages, row matrix)
    void AddRef(uint64_t bid);
    void Release(uint64_t bid);
    // Whether a data or subnode tree holds the only reference to each of its XBLOCKs or SL/SIBLOCKs, as the trees this
    // store writes do; only such a tree can be revised.
    bool OwnsTreeAlone(uint64_t bid) const;
    // The data blocks of a tree in order, read from its XBLOCK/XXBLOCK alone (the data blocks are not read).
    std::vector<uint64_t> DataTreeBlocks(uint64_t bid) const;
    // A data tree made from the one at bid by replacing the blocks at some positions (each new payload, positions
    // below the old tree's block count) and appending more; every non-last block of the result must be full. The old
    // tree is given up: its XBLOCKs and the blocks replaced are released, and the blocks kept pass to the new tree
    // with the reference the old one held, so the cost follows what changed, not the size of the tree.
    uint64_t ReviseDataTree(uint64_t bid, const std::map<size_t, Bytes>& replaced, const std::vector<Bytes>& appended);
    const BlockInfo* FindBlock(uint64_t bid) const { return m_bbt.Find(bid & ~uint64_t(1)); }

    // Streams a data tree block by block so a large value is never held in memory twice.
    class DataWriter {
    public:
        explicit DataWriter(NodeDatabase& db) : m_db(db) {}
        void Append(const uint8_t* data, size_t n);
        // Bytes already in the file's encoding, one CRC per block of kMaxBlockData (the last one shorter), for a
        // writer nothing was appended to yet; nothing may be appended after them.
        void AppendEncoded(const uint8_t* encoded, size_t n, const std::vector<uint32_t>& blockCrcs);
        uint64_t Finish();  // bid of the tree (0 if empty)
        uint64_t Size() const { return m_total; }

    private:
        NodeDatabase& m_db;
        Bytes m_buf;
        std::vector<uint64_t> m_bids;
        uint64_t m_total = 0;
    };

    // ---- subnode trees ([MS-PST] 2.2.2.8.3.3) ----
    SubnodeMap ReadSubnodes(uint64_t bidSub) const;
    uint64_t WriteSubnodes(const SubnodeMap& entries);  // takes over one reference of each entry's blocks
    // A subnode tree made from the one at bidSub with the entries of `changed` added or put in place of old ones.
    // The old tree's SLBLOCK/SIBLOCKs are released; the trees of the entries kept pass to the new one; an old entry
    // that `changed` replaces is not released: the caller gave it up already (ReviseDataTree) or releases it.
    uint64_t ReviseSubnodes(uint64_t bidSub, const SubnodeMap& changed);

    // ---- nodes ----
    std::optional<NodeInfo> FindNode(uint32_t nid) const;
    void PutNode(const NodeInfo& info);  // takes over the references of info's blocks, releases the old ones
    // Names new trees for an existing node whose old trees were given up already (ReviseDataTree, ReviseSubnodes).
    void PutRevisedNode(const NodeInfo& info);
    void DeleteNode(uint32_t nid);
    uint32_t AllocateNid(uint8_t type);
    void ReserveNidIndex(uint8_t type, uint32_t index);  // keeps rgnid[type] at or above index

    // Blocks written between BeginUndo and EndUndo(false) are dropped again, so a failed item leaves no orphans.
    void BeginUndo()
    {
        m_undo.clear();
        m_undoActive = true;
    }
    void EndUndo(bool commit);
    template <class F>
    void ForEachNode(F&& f) const
    {
        m_nbt.ForEach([&](uint64_t, const NodeInfo& n) { f(n); });
    }
    template <class F>
    void ForEachBlock(F&& f) const
    {
        m_bbt.ForEach(f);
    }
    size_t NodeCount() const { return m_nbt.Size(); }
    // Blocks and their payload bytes written through this object, for tests and benchmarks of what a write costs.
    uint64_t BlocksWritten() const { return m_blocksWritten; }
    uint64_t BlockBytesWritten() const { return m_blockBytesWritten; }
    size_t BlockCount() const { return m_bbt.Size(); }

    uint32_t Unique() const { return Get32(m_header.data() + hdr::kUnique); }
    uint8_t CryptMethod() const { return m_header[hdr::kCryptMethod]; }
    uint64_t FileEof() const { return Get64(m_header.data() + hdr::kFileEof); }
    bool Writable() const { return m_writable; }

    // Commits everything written so far: B-tree pages, allocation maps, header. Does nothing when nothing
    // changed since the last commit. After a failed write no commit is possible any more: the file keeps the
    // state of the last commit.
    void Flush();
    bool HasUncommittedChanges() const { return m_uncommitted; }
    // How many B-tree leaves per tree a commit leaves in memory (tests lower it to exercise reading them back).
    void SetLeafCacheLimit(size_t leaves) { m_leafCacheLimit = leaves; }
    // Drops the unchanged B-tree leaves beyond that limit from memory, as a commit does; for a long walk over a file
    // that is only read, which never commits. Pointers FindBlock returned before are invalid afterwards.
    void TrimLeafCache()
    {
        if (m_nbt.ResidentLeaves() > m_leafCacheLimit) m_nbt.EvictClean();
        if (m_bbt.ResidentLeaves() > m_leafCacheLimit) m_bbt.EvictClean();
    }
    // B-tree pages below the roots held in memory, leaves and internal ones (for tests of the memory bound).
    size_t ResidentTreePages() const { return m_nbt.ResidentPages() + m_bbt.ResidentPages(); }

private:
    NodeDatabase() = default;
    void InitNew();
    void LoadExisting();
    template <class V>
    using EntryVisitor = std::function<void(uint64_t, const V&)>;
    template <class V>
    void LoadTree(PageTree<V>& tree, const Bref& root, uint8_t ptype, V (*parse)(const uint8_t*), size_t entrySize,
                  const EntryVisitor<V>& visit);
    struct TreeWalk {
        size_t count = 0;
        uint64_t lastKey = 0;
        bool any = false;
    };
    template <class V>
    std::unique_ptr<typename PageTree<V>::Page> LoadPage(const Bref& ref, uint8_t ptype, V (*parse)(const uint8_t*),
                                                         size_t entrySize, TreeWalk& walk, int depth,
                                                         const EntryVisitor<V>& visit);
    void ReadTreePage(const Bref& ref, uint8_t ptype, size_t entrySize, std::array<uint8_t, kPageSize>& buf);
    template <class V>
    void ReloadPage(typename PageTree<V>::Page& page, uint8_t ptype, V (*parse)(const uint8_t*), size_t entrySize);
    void InstallLoaders();
    template <class V>
    Bref WriteTree(typename PageTree<V>::Page* p, uint8_t ptype, void (*put)(uint8_t*, uint64_t, const V&),
                   size_t entrySize, size_t maxLeaf);
    Bytes ReadRawBlock(uint64_t bid, BlockInfo& info) const;
    void FreeBlockChildren(uint64_t bid, const Bytes& data);
    void FreeBlockAlone(uint64_t bid);  // drops one block without touching what it points at

    uint64_t Allocate(size_t bytes, bool page);
    // The next BID and a place in the file for a block of cb bytes; the block is to be built at the span returned.
    uint8_t* NewBlock(size_t cb, bool internal, uint64_t& bid, uint64_t& ib);
    void BlockWritten(uint64_t bid, uint64_t ib, size_t cb);
    void WritePage(uint64_t ib, uint8_t ptype, uint64_t bid, uint8_t* page);
    uint64_t NextPageBid();

    std::unique_ptr<PstFileIo> m_io;
    std::array<uint8_t, hdr::kSize> m_header{};
    bool m_writable = true;
    PageTree<NodeInfo> m_nbt{btpage::kMaxNbt};
    PageTree<BlockInfo> m_bbt{btpage::kMaxBbt};
    std::unique_ptr<AllocationMap> m_map;  // writable databases only
    bool m_uncommitted = false;            // anything written or changed since the last commit
    size_t m_leafCacheLimit = 4096;        // per B-tree, about 3 MB of entries
    std::vector<uint64_t> m_undo;
    uint64_t m_blocksWritten = 0, m_blockBytesWritten = 0;
    bool m_undoActive = false;
};

}  // namespace korvale::pst
