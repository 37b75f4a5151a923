// CUndoRing: a bounded ring of undo entries that drops its oldest entry when full and reuses popped nodes.
#pragma once

#include <cstdint>
#include <type_traits>

namespace vek::undo {

// Values are plain copies (handles, kinds) or model objects copied with their CopyFrom.
template <class T> void AssignValue(T& to, const T& from)
{
    if constexpr (std::is_copy_assignable_v<T>)
        to = from;
    else
        to.CopyFrom(from);
}

} // namespace vek::undo

// The nodes form a circle behind a sentinel, `start`, whose value is no entry. Entries run from
// the node after `start` to `current`; the nodes after `current` (up to `start`) were popped and
// are reused by later pushes. At most `capacity` entries are held: a push onto a full ring drops
// the oldest entry. Nodes are freed only by Empty and the destructor.
template <class T> class CUndoRing {
public:
    explicit CUndoRing(int32_t capacity = 1024)
        : m_capacity(capacity)
    {
        m_start = new Node();
        m_start->prev = m_start->next = m_start;
        m_current = m_start;
    }
    ~CUndoRing()
    {
        Empty();
        delete m_start;
    }
    CUndoRing(const CUndoRing&) = delete;
    CUndoRing& operator=(const CUndoRing&) = delete;

    void Push(const T& value)
    {
        if (m_capacity <= 0)
            return;
        if (m_count >= m_capacity) {
            // Full: the oldest entry's node becomes the sentinel and the old sentinel is free.
            m_start = m_start->next;
            --m_count;
            ++m_dropped;
        }
        if (m_current->next != m_start) {
            m_current = m_current->next;
        } else {
            Node* node = new Node();
            node->prev = m_current;
            node->next = m_current->next;
            m_current->next->prev = node;
            m_current->next = node;
            m_current = node;
            ++m_nodes;
        }
        vek::undo::AssignValue(m_current->value, value);
        ++m_count;
    }

    // 0 when empty; otherwise copies the newest entry out, steps back one node and returns 1.
    int Pop(T& out)
    {
        if (m_count == 0)
            return 0;
        vek::undo::AssignValue(out, m_current->value);
        m_current = m_current->prev;
        --m_count;
        return 1;
    }
    // The newest entry without popping it, or null.
    T* Peek() { return m_count ? &m_current->value : nullptr; }
    // The entry i places below the newest (0 the newest), or null beyond the oldest.
    const T* PeekAt(int32_t i) const
    {
        if (i < 0 || i >= m_count)
            return nullptr;
        const Node* node = m_current;
        while (i-- > 0)
            node = node->prev;
        return &node->value;
    }
    // Drops the n oldest entries (all when n exceeds the count).
    void DropOldest(int32_t n)
    {
        while (n-- > 0 && m_count > 0) {
            m_start = m_start->next;
            --m_count;
        }
    }
    // How many entries pushes onto a full ring (or a smaller capacity) have dropped so far.
    int64_t GetDroppedCount() const { return m_dropped; }

    int32_t GetCount() const { return m_count; }
    int32_t GetCapacity() const { return m_capacity; }
    // Nodes allocated besides the sentinel.
    int32_t GetNodeCount() const { return m_nodes; }

    // A smaller capacity drops the oldest entries beyond it.
    void SetCapacity(int32_t capacity)
    {
        m_capacity = capacity;
        while (m_count > 0 && m_count > m_capacity) {
            m_start = m_start->next;
            --m_count;
            ++m_dropped;
        }
    }

    // Frees every node but the sentinel (running the value destructors) and closes the circle.
    void Empty()
    {
        Node* node = m_start->next;
        while (node != m_start) {
            Node* next = node->next;
            delete node;
            node = next;
        }
        m_start->prev = m_start->next = m_start;
        m_current = m_start;
        m_count = 0;
        m_nodes = 0;
    }

private:
    struct Node {
        T value {};
        Node* prev = nullptr;
        Node* next = nullptr;
    };

    Node* m_start;
    Node* m_current;
    int32_t m_capacity;
    int32_t m_count = 0;
    int32_t m_nodes = 0;
    int64_t m_dropped = 0;
};
