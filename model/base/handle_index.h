// Index from handle to list node beside a handle list, so lookups by handle need no walk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

// Kept by `CHandleList` for element types that carry a handle. It answers "the first
// element whose handle is h" exactly as a walk from the head would, under one rule:
// nodes are indexed lazily, at the first lookup after they were appended, so a handle
// set right after appending (the list's `Add`, a serialiser reading the stored handle)
// is the one indexed. Code that changes the handle of an element that may already have
// been looked up renames it through the list's `SetHandle` (or `FollowHandle` after
// setting it, or `ReindexHandles` after renaming many). A hit whose element has since changed its handle is noticed and
// repaired by a rebuild; a miss cannot be, so test builds check misses in small lists.
template <class Node>
class CHandleIndex {
public:
    void Appended(Node* node)
    {
        node->indexed = false;
        if (!m_rebuild)
            m_pending.push_back(node);
    }

    // Called before the node is unlinked and freed.
    void Removed(Node* node)
    {
        if (m_rebuild)
            return;
        if (!node->indexed) {
            Invalidate();  // it still sits in the pending queue; cheaper to rebuild later
            return;
        }
        auto it = m_map.find(node->indexedHandle);
        if (it != m_map.end() && it->second == node) {
            m_map.erase(it);
            if (m_duplicates)
                Invalidate();  // a later element with the same handle must take its place
        }
    }

    void Clear()
    {
        m_map.clear();
        m_pending.clear();
        m_rebuild = false;
        m_duplicates = false;
    }

    // Exchanges the whole state with the index of another list whose nodes are exchanged too.
    void Swap(CHandleIndex& other) noexcept
    {
        m_map.swap(other.m_map);
        m_pending.swap(other.m_pending);
        std::swap(m_rebuild, other.m_rebuild);
        std::swap(m_duplicates, other.m_duplicates);
    }

    void Invalidate()
    {
        m_rebuild = true;
        m_pending.clear();
    }

    // Before an element of the list is renamed through the list (`CHandleList::SetHandle`).
    void Renaming(const void* element, uint32_t oldHandle, uint32_t newHandle)
    {
        if (m_rebuild || oldHandle == newHandle)
            return;
        // Just appended and not yet looked up: the pending queue reads the new handle.
        for (size_t i = m_pending.size(), seen = 0; i > 0 && seen < 8; --i, ++seen) {
            if (&m_pending[i - 1]->data == element)
                return;
        }
        auto it = m_map.find(oldHandle);
        if (it == m_map.end() || &it->second->data != element || m_duplicates ||
            m_map.contains(newHandle)) {
            // Pending, a later duplicate, or a clash whose order only a walk can settle.
            Invalidate();
            return;
        }
        Node* node = it->second;
        m_map.erase(it);
        node->indexedHandle = newHandle;
        m_map.emplace(newHandle, node);
    }

    // The tail's handle was set after it had been appended (a record read into the element just
    // added): its entry follows the handle at once. Every other indexed node lies before the
    // tail, so an entry already held under the new handle keeps winning, and no node after it
    // has to take its old place.
    void TailRenamed(Node* tail)
    {
        if (m_rebuild || !tail->indexed || tail->indexedHandle == tail->data.handle)
            return;  // a pending tail is indexed under whatever handle it has by then
        auto it = m_map.find(tail->indexedHandle);
        if (it != m_map.end() && it->second == tail)
            m_map.erase(it);
        Index(tail);
    }

    // The first node from head whose element has handle h, or null.
    Node* Find(uint32_t h, Node* head)
    {
        Update(head);
        auto it = m_map.find(h);
        if (it == m_map.end()) {
#ifndef NDEBUG
            CheckMiss(h, head);
#endif
            return nullptr;
        }
        if (it->second->data.handle == h)
            return it->second;
        Invalidate();  // the element was renamed after it was indexed
        Update(head);
        it = m_map.find(h);
        return it == m_map.end() ? nullptr : it->second;
    }

private:
#ifndef NDEBUG
    // Test builds: a miss in a small list is checked by a walk, so that an element renamed
    // behind the list's back (by plain assignment instead of SetHandle) stops the test
    // where it happens instead of turning into a silent "not found" later.
    static void CheckMiss(uint32_t h, Node* head)
    {
        int steps = 0;
        for (Node* n = head; n && steps < 4096; n = n->next, ++steps) {
            if (n->data.handle == h) {
                std::fprintf(stderr,
                             "CHandleList: handle 0X%X was given to an element after it had been "
                             "indexed; rename through CHandleList::SetHandle or call ReindexHandles\n",
                             unsigned(h));
                std::abort();
            }
        }
    }
#endif

    void Update(Node* head)
    {
        if (m_rebuild) {
            m_map.clear();
            m_duplicates = false;
            m_rebuild = false;
            for (Node* n = head; n; n = n->next)
                Index(n);
        } else {
            // Pending nodes were appended at the tail in this order, so every entry
            // already in the map belongs to an earlier element: the first one wins.
            for (Node* n : m_pending)
                Index(n);
        }
        m_pending.clear();
    }

    void Index(Node* n)
    {
        n->indexed = true;
        n->indexedHandle = n->data.handle;
        if (!m_map.try_emplace(n->indexedHandle, n).second)
            m_duplicates = true;
    }

    std::unordered_map<uint32_t, Node*> m_map;
    std::vector<Node*> m_pending;
    bool m_rebuild = false;
    bool m_duplicates = false;
};
