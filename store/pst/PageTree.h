// The node and block B-trees of the NDB as they are held in memory while a PST is open ([MS-PST] 2.2.2.7.7).
#pragma once

#include "store/pst/NdbFormat.h"

#include <functional>
#include <memory>
#include <vector>

namespace korvale::pst {

// A B-tree of the NDB held page by page in memory, written back copy-on-write ([MS-PST] 2.2.2.7.7).
//
// Internal pages stay in memory; a leaf that is on disk and unchanged may be evicted (its entries dropped) and
// is read back through the loader when a lookup reaches it, so memory follows the pages in use, not the file.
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
        bool resident = true;  // false: an evicted leaf, entries on disk only
    };
    using Loader = std::function<void(Page&)>;  // fills keys and values of an evicted leaf from page.disk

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
    // Visits where every page of the tree that is on disk lies, without reading any.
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
    void EvictClean();                                    // drops the entries of every clean, written leaf but the root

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
            for (auto& k : p->kids) Walk(k.get(), f);
        }
    }
    template <class F>
    void WalkPages(const Page* p, F& f) const
    {
        if (p->disk.ib) f(p->disk);
        for (auto& k : p->kids) WalkPages(k.get(), f);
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
    mutable size_t m_resident = 0;
};

}  // namespace korvale::pst
