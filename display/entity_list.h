// Element list of the display server's entities: a doubly linked list that owns its records, walked with one
// cursor that a small stack can save.
#pragma once

#include <cstdint>

// The list of the entity store in its plain form: no modified flag and no handle counter, so
// appending gives no handle and marks nothing. The links live in the same allocation as the
// element, so a record is found and walked without a separate node.
//
// Invariants: head is null exactly when count is 0; head->prev and tail->next are null; the
// cursor is null or an element of the list, and cursorIndex is its position.
template <class T> class CEntityList {
    struct Node {
        T data;
        Node* prev = nullptr;
        Node* next = nullptr;
    };

public:
    // The cursor stack holds at most this many saved cursors (an 8192-byte block of 4-byte entries
    // on the original platform; the capacity is what callers rely on).
    static constexpr int32_t kStackCapacity = 2048;

    CEntityList()
        : m_stack(new Node*[kStackCapacity])
    {
    }
    ~CEntityList()
    {
        Empty();
        delete[] m_stack;
    }
    CEntityList(const CEntityList&) = delete;
    CEntityList& operator=(const CEntityList&) = delete;

    // Head element (cursor := head, index 0); null and the cursor unchanged when empty.
    T* GetFirst()
    {
        if (!m_head)
            return nullptr;
        m_cursor = m_head;
        m_cursorIndex = 0;
        return &m_head->data;
    }
    // The element after the cursor; null (cursor unchanged) without a cursor or at the tail.
    T* GetNext()
    {
        if (!m_cursor || !m_cursor->next)
            return nullptr;
        m_cursor = m_cursor->next;
        ++m_cursorIndex;
        return &m_cursor->data;
    }
    // Tail element (cursor := tail, index count - 1); null and the cursor unchanged when empty.
    T* GetTail()
    {
        if (!m_tail)
            return nullptr;
        m_cursor = m_tail;
        m_cursorIndex = m_count - 1;
        return &m_tail->data;
    }
    T* GetCursor() const { return m_cursor ? &m_cursor->data : nullptr; }
    int32_t GetNodeNum() const { return m_count; }
    int32_t GetCurrentIndex() const { return m_cursorIndex; }

    // Element at position i: null outside 0 .. count - 1; head and tail without walking. The
    // cursor is not moved.
    T* GetByIndex(int32_t i) const
    {
        if (i < 0 || i >= m_count)
            return nullptr;
        if (i == 0)
            return &m_head->data;
        if (i == m_count - 1)
            return &m_tail->data;
        Node* node = m_head;
        for (int32_t k = 0; k < i; ++k)
            node = node->next;
        return &node->data;
    }

    // Saves the cursor: 1, or 0 when there is no cursor or the stack is full.
    int PushStack()
    {
        if (!m_cursor || m_stackTop >= kStackCapacity)
            return 0;
        m_stack[m_stackTop++] = m_cursor;
        return 1;
    }
    // Restores the last saved cursor: 1; on an empty stack the cursor becomes null and 0 is returned.
    int PopStack()
    {
        if (m_stackTop == 0) {
            m_cursor = nullptr;
            return 0;
        }
        m_cursor = m_stack[--m_stackTop];
        m_cursorIndex = IndexOf(m_cursor);
        return 1;
    }

    // A new element in its default state at the tail; it becomes the cursor.
    T* AppendNode()
    {
        Node* node = new Node();
        node->prev = m_tail;
        if (m_tail)
            m_tail->next = node;
        else
            m_head = node;
        m_tail = node;
        m_cursor = node;
        m_cursorIndex = m_count;
        ++m_count;
        return &node->data;
    }
    // AppendNode, then the element is copied in whole.
    T* Append(const T& value)
    {
        T* elem = AppendNode();
        *elem = value;
        return elem;
    }
    T* Append(T&& value)
    {
        T* elem = AppendNode();
        *elem = static_cast<T&&>(value);
        return elem;
    }

    // Unlinks, destroys and frees the cursor element: 0 without a cursor, else 1. The cursor moves
    // to the new head when the head went, to the previous element otherwise.
    int DeleteCursor()
    {
        if (!m_cursor)
            return 0;
        Node* node = m_cursor;
        if (node->prev)
            node->prev->next = node->next;
        else
            m_head = node->next;
        if (node->next)
            node->next->prev = node->prev;
        else
            m_tail = node->prev;
        if (node->prev) {
            m_cursor = node->prev;
            --m_cursorIndex;
        } else {
            m_cursor = m_head;
            m_cursorIndex = 0;
        }
        ForgetSaved(node);
        delete node;
        if (m_count > 0)
            --m_count;
        return 1;
    }

    // Deletes the element at position i as DeleteCursor does. Throws the text "索引号超界" when i is
    // negative or not below the count; the list is then unchanged.
    void DeleteAt(int32_t i)
    {
        if (i < 0 || i >= m_count)
            throw "索引号超界";
        Node* node = m_head;
        for (int32_t k = 0; k < i; ++k)
            node = node->next;
        m_cursor = node;
        m_cursorIndex = i;
        DeleteCursor();
    }

    // Deletes every element, tail first; the cursor stack keeps its block (saved cursors are dropped,
    // as they would point at freed records).
    void Empty()
    {
        Node* node = m_tail;
        while (node) {
            Node* prev = node->prev;
            delete node;
            node = prev;
        }
        m_head = m_tail = m_cursor = nullptr;
        m_count = 0;
        m_cursorIndex = 0;
        m_stackTop = 0;
    }

private:
    int32_t IndexOf(const Node* target) const
    {
        int32_t i = 0;
        for (const Node* node = m_head; node; node = node->next, ++i)
            if (node == target)
                return i;
        return 0;
    }
    // A saved cursor that names a freed record would be restored into a dangling pointer: such
    // entries are turned into the nearest surviving neighbour.
    void ForgetSaved(Node* gone)
    {
        for (int32_t k = 0; k < m_stackTop; ++k)
            if (m_stack[k] == gone)
                m_stack[k] = gone->prev ? gone->prev : gone->next;
    }

    Node** m_stack;
    int32_t m_stackTop = 0;
    int32_t m_cursorIndex = 0;
    int32_t m_count = 0;
    Node* m_cursor = nullptr;
    Node* m_tail = nullptr;
    Node* m_head = nullptr;
};
