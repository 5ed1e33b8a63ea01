// The in-memory B-trees of the NDB: lookups, inserts, erases, and pages dropped and read back on demand.
#include "store/pst/PageTree.h"

#include <algorithm>
#include <stdexcept>

namespace korvale::pst {

// ---------------------------------------------------------------------------------------------
// PageTree
// ---------------------------------------------------------------------------------------------
namespace {
size_t ChildIndex(const std::vector<uint64_t>& keys, uint64_t key)
{
    auto it = std::upper_bound(keys.begin(), keys.end(), key);
    return it == keys.begin() ? 0 : size_t(it - keys.begin()) - 1;
}
}  // namespace

template <class V>
const V* PageTree<V>::Find(uint64_t key) const
{
    const Page* p = m_root.get();
    while (p->level > 0) {
        Touch(p);
        if (p->kids.empty() || key < p->keys[0]) return nullptr;
        p = p->kids[ChildIndex(p->keys, key)].get();
    }
    Touch(p);
    auto it = std::lower_bound(p->keys.begin(), p->keys.end(), key);
    if (it == p->keys.end() || *it != key) return nullptr;
    return &p->values[size_t(it - p->keys.begin())];
}

template <class V>
void PageTree<V>::Touch(const Page* p) const
{
    if (p->resident) return;
    if (!m_load) throw std::logic_error("evicted B-tree page without a loader");
    Page* q = const_cast<Page*>(p);  // entries are a cache of the page on disk; reading them back is not a change
    m_load(*q);
    q->resident = true;
    ++(p->level ? m_residentInternal : m_resident);
}

template <class V>
void PageTree<V>::Evict(Page* p) const
{
    if (!p->resident || p->dirty || !p->disk.ib || p == m_root.get()) return;
    if (p->level > 0) {
        // The children are what the page's entries became in memory: it can go only once they are all evicted.
        // (A clean page has clean children: every change marks the whole path to it dirty.)
        for (const auto& k : p->kids)
            if (k->resident) return;
        std::vector<uint64_t>().swap(p->keys);
        std::vector<std::unique_ptr<Page>>().swap(p->kids);
        p->resident = false;
        if (m_residentInternal) --m_residentInternal;
        return;
    }
    std::vector<uint64_t>().swap(p->keys);
    std::vector<V>().swap(p->values);
    p->resident = false;
    if (m_resident) --m_resident;
}

template <class V>
void PageTree<V>::EvictBelow(Page* p)
{
    for (auto& k : p->kids) {
        if (k->level > 0) EvictBelow(k.get());  // children first, so that the page itself can go
        Evict(k.get());
        if (k->resident) ++(k->level ? m_residentInternal : m_resident);
    }
}

template <class V>
void PageTree<V>::EvictClean()
{
    if (!m_load) return;
    m_resident = m_residentInternal = 0;
    EvictBelow(m_root.get());
}

template <class V>
V* PageTree<V>::FindMutable(uint64_t key)
{
    // Callers change the value in place, so every page on the path must be rewritten.
    Page* p = m_root.get();
    Page* first = p;  // the path from here down to the leaf is marked once the key is found
    while (p->level > 0) {
        Touch(p);
        if (p->kids.empty() || key < p->keys[0]) return nullptr;
        p = p->kids[ChildIndex(p->keys, key)].get();
    }
    Touch(p);
    auto it = std::lower_bound(p->keys.begin(), p->keys.end(), key);
    if (it == p->keys.end() || *it != key) return nullptr;
    for (Page* q = first; q->level > 0; q = q->kids[ChildIndex(q->keys, key)].get()) q->dirty = true;
    p->dirty = true;
    return &p->values[size_t(it - p->keys.begin())];
}

template <class V>
std::unique_ptr<typename PageTree<V>::Page> PageTree<V>::InsertAt(Page* p, uint64_t key, const V& v, bool& added)
{
    Touch(p);
    p->dirty = true;
    size_t maxEntries = p->level == 0 ? m_maxLeaf : btpage::kMaxBt;
    size_t pos;
    if (p->level == 0) {
        auto it = std::lower_bound(p->keys.begin(), p->keys.end(), key);
        pos = size_t(it - p->keys.begin());
        if (it != p->keys.end() && *it == key) {
            p->values[pos] = v;
            added = false;
            return nullptr;
        }
        p->keys.insert(it, key);
        p->values.insert(p->values.begin() + pos, v);
        added = true;
    } else {
        pos = ChildIndex(p->keys, key);
        auto sib = InsertAt(p->kids[pos].get(), key, v, added);
        p->keys[pos] = p->kids[pos]->keys[0];
        if (sib) {
            p->keys.insert(p->keys.begin() + pos + 1, sib->keys[0]);
            p->kids.insert(p->kids.begin() + pos + 1, std::move(sib));
            ++pos;
        }
    }
    if (p->keys.size() <= maxEntries) return nullptr;
    // Appends (ever-growing BIDs and NIDs) keep the left page full; other inserts split in half.
    size_t cut = pos == p->keys.size() - 1 ? maxEntries : p->keys.size() / 2;
    auto right = std::make_unique<Page>();
    right->level = p->level;
    ++(p->level ? m_residentInternal : m_resident);
    // Room for a full page and the entry that splits it, so filling the new page does not grow it step by step.
    right->keys.reserve(maxEntries + 1);
    if (p->level == 0)
        right->values.reserve(maxEntries + 1);
    else
        right->kids.reserve(maxEntries + 1);
    right->keys.assign(p->keys.begin() + cut, p->keys.end());
    p->keys.resize(cut);
    if (p->level == 0) {
        right->values.assign(p->values.begin() + cut, p->values.end());
        p->values.resize(cut);
    } else {
        for (size_t i = cut; i < p->kids.size(); ++i) right->kids.push_back(std::move(p->kids[i]));
        p->kids.resize(cut);
    }
    return right;
}

template <class V>
void PageTree<V>::Insert(uint64_t key, const V& v)
{
    bool added = false;
    auto sib = InsertAt(m_root.get(), key, v, added);
    if (sib) {
        auto root = std::make_unique<Page>();
        root->level = uint8_t(m_root->level + 1);
        root->keys = {m_root->keys[0], sib->keys[0]};
        root->kids.push_back(std::move(m_root));
        root->kids.push_back(std::move(sib));
        m_root = std::move(root);
    }
    if (added) ++m_size;
}

template <class V>
bool PageTree<V>::EraseAt(Page* p, uint64_t key)
{
    if (p->level == 0) {
        Touch(p);
        auto it = std::lower_bound(p->keys.begin(), p->keys.end(), key);
        if (it == p->keys.end() || *it != key) return false;
        size_t pos = size_t(it - p->keys.begin());
        p->keys.erase(it);
        p->values.erase(p->values.begin() + pos);
        p->dirty = true;
        return true;
    }
    Touch(p);
    if (p->kids.empty() || key < p->keys[0]) return false;
    size_t pos = ChildIndex(p->keys, key);
    if (!EraseAt(p->kids[pos].get(), key)) return false;
    p->dirty = true;
    if (p->kids[pos]->keys.empty()) {
        size_t& resident = p->kids[pos]->level ? m_residentInternal : m_resident;
        if (resident) --resident;
        m_discarded.push_back(p->kids[pos]->disk);
        p->kids.erase(p->kids.begin() + pos);
        p->keys.erase(p->keys.begin() + pos);
    } else {
        p->keys[pos] = p->kids[pos]->keys[0];
    }
    return true;
}

template <class V>
bool PageTree<V>::Erase(uint64_t key)
{
    if (!EraseAt(m_root.get(), key)) return false;
    --m_size;
    if (m_root->level > 0 && m_root->kids.empty()) {
        m_discarded.push_back(m_root->disk);
        m_root = std::make_unique<Page>();
    }
    return true;
}

template class PageTree<NodeInfo>;
template class PageTree<BlockInfo>;

}  // namespace korvale::pst
