// The node and block B-trees of the NDB as they are held in memory while a PST is open ([MS-PST] 2.2.2.7.7).
#pragma once

#include "store/pst/NdbFormat.h"

#include <functional>
#include <memory>
#include <vector>

namespace korvale::pst {

// A B-tree of the NDB held page by page in memory, written back copy-on-write ([MS-PST] 2.2.2.7.7).
//
// A page that is on disk and unchanged may be evicted and is read back through the loader when a lookup reaches it:
// a leaf drops its entries, an internal page (once every child of it is evicted) its keys and children, so that
// what stays in memory is the root, the pages changed since the last commit and the ones in use, however large the
// file. A tree of 640,000 leaves (a 50 GB file's BBT) would otherwise hold a page object for every leaf.
template <class V>
class PageTree {
public:
    struct Page {
        uint8_t level = 0;                        // 0 = leaf
        std::vector<uint64_t> keys;               // leaf: entry keys; internal: first key of each child
        std::vector<V> values;                    // leaf only
        std::vector<std::unique_ptr<Page>> kids;  // internal only
        Bref disk;                                // where the page is on disk (0 = not yet written)
        bool dirty = true;
        bool resident = true;  // false: evicted, its entries (leaf) or its keys and children (internal) on disk only
    };
    // Fills an evicted page from page.disk: a leaf's keys and values, or an internal page's keys and children, each
    // child an evicted page of the level below that names where it lies.
    using Loader = std::function<void(Page&)>;

    explicit PageTree(size_t maxLeaf) : m_maxLeaf(maxLeaf) { m_root = std::make_unique<Page>(); }
    const V* Find(uint64_t key) const;
    V* FindMutable(uint64_t key);
    void Insert(uint64_t key, const V& v);  // replaces an existing entry
    bool Erase(uint64_t key);
    size_t Size() const { return m_size; }
    // Visits every entry in key order; leaves read back for the walk are evicted again behind it.
    template <class F>
    void ForEach(F&& f) const
    {
        Walk(m_root.get(), f);
    }
    // Visits where every page of the tree that is on disk lies, reading no leaf (evicted internal pages are read
    // back for the walk and evicted again behind it).
    template <class F>
    void ForEachPage(F&& f) const
    {
        WalkPages(m_root.get(), f);
    }
    std::unique_ptr<Page>& Root() { return m_root; }
    void SetSize(size_t n) { m_size = n; }
    std::vector<Bref>& Discarded() { return m_discarded; }  // on-disk pages dropped since the last flush

    void SetLoader(Loader load) { m_load = std::move(load); }
    size_t ResidentLeaves() const { return m_resident; }  // an estimate, exact after EvictClean
    // Pages below the root held in memory, leaves and internal ones (an estimate, exact after EvictClean).
    size_t ResidentPages() const { return m_resident + m_residentInternal; }
    void EvictClean();  // evicts every clean, written page but the root

private:
    template <class F>
    void Walk(const Page* p, F& f) const
    {
        if (p->level == 0) {
            bool wasResident = p->resident;
            Touch(p);
            for (size_t i = 0; i < p->keys.size(); ++i) f(p->keys[i], p->values[i]);
            if (!wasResident) Evict(const_cast<Page*>(p));
        } else {
            bool wasResident = p->resident;
            Touch(p);
            for (auto& k : p->kids) Walk(k.get(), f);
            if (!wasResident) Evict(const_cast<Page*>(p));
        }
    }
    template <class F>
    void WalkPages(const Page* p, F& f) const
    {
        if (p->disk.ib) f(p->disk);
        if (p->level == 0) return;
        bool wasResident = p->resident;
        Touch(p);
        for (auto& k : p->kids) WalkPages(k.get(), f);
        if (!wasResident) Evict(const_cast<Page*>(p));
    }
    void Touch(const Page* p) const;
    void Evict(Page* p) const;
    void EvictBelow(Page* p);
    std::unique_ptr<Page> InsertAt(Page* p, uint64_t key, const V& v, bool& added);
    bool EraseAt(Page* p, uint64_t key);
    size_t m_maxLeaf;
    size_t m_size = 0;
    std::unique_ptr<Page> m_root;
    std::vector<Bref> m_discarded;
    Loader m_load;
    mutable size_t m_resident = 0;          // leaves
    mutable size_t m_residentInternal = 0;  // internal pages but the root
};

}  // namespace korvale::pst
