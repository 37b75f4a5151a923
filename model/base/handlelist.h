// CHandleList: the program's own doubly linked list of model objects and values, with one cursor and a cursor stack.
#pragma once

#include "model/base/handle_index.h"
#include "model/base/handlelist_pool.h"
#include "model/base/handle_session.h"
#include "platform/text.h"

#include <concepts>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <vector>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace vek::handlelist {

// Model objects: records with a public `handle` (the `CPart` base and the calculation module).
template <class T>
concept HandleElement = std::is_class_v<T> && requires(T& t) {
    { t.handle } -> std::convertible_to<uint32_t>;
};
// Value lists: pointers to objects owned elsewhere, or bare handles.
template <class T>
concept ValueEntry = std::is_pointer_v<T> || std::is_integral_v<T>;
template <class T>
concept PartPointer = std::is_pointer_v<T> && HandleElement<std::remove_cv_t<std::remove_pointer_t<T>>>;
template <class T>
concept HandleValue = std::is_integral_v<T>;

template <class T>
concept HasModifiedPointer = requires(T& t, int32_t* p) { t.modifiedFlag = p; };
template <class T>
concept HasSetPermission = requires(T& t, uint32_t mask) { t.SetPermission(mask); };
template <class T>
concept HasPermissionField = requires(T& t) {
    { t.permission } -> std::convertible_to<uint32_t>;
};

struct NoIndex {};

} // namespace vek::handlelist

// One list entry: the element (or value) followed by its links, in one allocation.
template <class T>
struct CHandleListNode {
    template <class... Args>
    explicit CHandleListNode(Args&&... args) : data(std::forward<Args>(args)...)
    {
    }
    T data;  // value-initialised when built without arguments: plain records start zeroed
    CHandleListNode* prev = nullptr;
    CHandleListNode* next = nullptr;
    uint32_t indexedHandle = 0;  // bookkeeping of the handle index
    bool indexed = false;
};

// Element lists (`CHandleList<CJgPart>`) own their objects; value lists (`CHandleList<CPart*>`,
// `CHandleList<uint32_t>`) own only their entries. Walking moves the one cursor; lookups by
// handle never move it, so a lookup inside a walk of the same list leaves the walk in place.
// The tower's part lists link its modified flag and handle counter, and in client mode its
// collaboration session (see IHandleSession); all other lists leave the links null.
template <class T>
class CHandleList {
public:
    using Node = CHandleListNode<T>;
    static constexpr int32_t kStackDepth = 2048;  // saved cursors at the most

    // The cursor stack grows on demand: every node and angle owns lists of its own, and a
    // tower holds tens of thousands of them, most never pushed.
    CHandleList() = default;
    ~CHandleList() { FreeAll(); }
    CHandleList(const CHandleList&) = delete;
    CHandleList& operator=(const CHandleList&) = delete;

    // ---- links to the owner --------------------------------------------------------------
    void SetModifiedLink(int32_t* flag) { m_modified = flag; }
    void SetHandleCounterLink(uint32_t* counter) { m_counter = counter; }
    // A linked session puts the list in client mode; null is standalone.
    void SetSessionLink(IHandleSession* session) { m_session = session; }
    int32_t* GetModifiedLink() const { return m_modified; }
    uint32_t* GetHandleCounterLink() const { return m_counter; }
    IHandleSession* GetSessionLink() const { return m_session; }

    // ---- navigation ------------------------------------------------------------------------
    T* GetFirst()
    {
        if (!m_head)
            return nullptr;
        m_cursor = m_head;
        m_cursorIndex = 0;
        return &m_cursor->data;
    }
    T* GetNext()
    {
        if (!m_cursor || !m_cursor->next)
            return nullptr;
        m_cursor = m_cursor->next;
        if (m_cursorIndex >= 0)
            ++m_cursorIndex;
        return &m_cursor->data;
    }
    T* GetPrev()
    {
        if (!m_cursor || !m_cursor->prev)
            return nullptr;
        m_cursor = m_cursor->prev;
        if (m_cursorIndex > 0)
            --m_cursorIndex;
        return &m_cursor->data;
    }
    T* GetTail()
    {
        if (!m_tail)
            return nullptr;
        m_cursor = m_tail;
        m_cursorIndex = m_count - 1;
        return &m_cursor->data;
    }
    T* GetCursor() const { return m_cursor ? &m_cursor->data : nullptr; }
    int32_t GetNodeNum() const { return m_count; }
    // Position of the cursor from 0 at the head (0 without a cursor).
    int32_t GetCursorIndex()
    {
        if (m_cursorIndex < 0) {  // not known after a jump by handle or a restored cursor
            m_cursorIndex = 0;
            for (Node* n = m_cursor; n && n->prev; n = n->prev)
                ++m_cursorIndex;
        }
        return m_cursorIndex;
    }
    // Element at position i, null out of range; the cursor does not move.
    T* GetByIndex(int32_t i) const
    {
        if (i < 0 || i >= m_count)
            return nullptr;
        Node* n;
        if (i <= m_count / 2) {
            n = m_head;
            for (int32_t k = 0; k < i; ++k)
                n = n->next;
        } else {
            n = m_tail;
            for (int32_t k = m_count - 1; k > i; --k)
                n = n->prev;
        }
        return &n->data;
    }

    // Value lists: the stored value itself, null (or 0) at the end.
    T GetFirstPtr() requires vek::handlelist::ValueEntry<T>
    {
        T* v = GetFirst();
        return v ? *v : T{};
    }
    T GetNextPtr() requires vek::handlelist::ValueEntry<T>
    {
        T* v = GetNext();
        return v ? *v : T{};
    }

    // ---- cursor stack ----------------------------------------------------------------------
    // Saves the cursor; 0 when there is no cursor or the stack already holds 2048 entries.
    int PushStack() { return m_cursor ? Push(m_cursor, true) : 0; }
    // Restores the last saved cursor; 0 and cursor null when the stack is empty. A saved
    // cursor whose element was deleted meanwhile comes back as that deletion moved the cursor.
    int PopStack()
    {
        if (m_top == 0) {
            m_cursor = nullptr;
            m_cursorIndex = 0;
            return 0;
        }
        if (!m_stack[m_top - 1].isCursor)
            return 0;  // a value saved by the general form is no cursor of this list
        m_cursor = static_cast<Node*>(const_cast<void*>(m_stack[--m_top].value));
        m_cursorIndex = m_cursor ? -1 : 0;
        return 1;
    }
    int PushCursorToStack() { return PushStack(); }
    int PopStackToCursor() { return PopStack(); }
    // General form: saves the pointer found at an address / restores into an address
    // (left unchanged when the stack is empty). Callers keep other lists' positions with it.
    template <class P>
    int PushStack(P* const* from)
    {
        return from ? Push(*from, false) : 0;
    }
    template <class P>
    int PopStack(P** into)
    {
        if (m_top == 0 || !into)
            return 0;
        *into = static_cast<P*>(const_cast<void*>(m_stack[--m_top].value));
        return 1;
    }
    int32_t GetStackDepth() const { return m_top; }

    // ---- insertion -------------------------------------------------------------------------
    // A new default element after the tail, made the cursor. No handle; the owner is not
    // marked modified, but the element is linked to the owner's flag for its later changes.
    T* AppendNode() { return &Link(NewNode())->data; }
    // A copy of a constructed element or a value after the tail, made the cursor.
    T* append(const T& value) requires std::copy_constructible<T> { return &Link(NewNode(value))->data; }
    T* append() { return AppendNode(); }

    // Value lists: appends the value and makes it the cursor. The pointer form returns the
    // stored pointer, the handle form the stored entry.
    auto Append(T value) requires vek::handlelist::ValueEntry<T>
    {
        Node* n = Link(NewNode(value));
        if constexpr (std::is_pointer_v<T>)
            return n->data;
        else
            return &n->data;
    }
    // Element lists: `Append()` is `AppendNode`, `Append(flag)` is `Add`.
    T* Append() requires(!vek::handlelist::ValueEntry<T>) { return AppendNode(); }
    T* Append(bool assignHandle) requires vek::handlelist::HandleElement<T> { return Add(assignHandle); }

    // Appends a new element, marks the owner modified and, with the flag set, gives it a
    // handle: in client mode from the session with the user's owner bit, otherwise from the
    // linked counter (post-incremented). In client mode the handle is requested before the
    // element is appended, so a failed request (its exception reaches the caller) or a
    // refused reply leaves the list unchanged.
    T* Add(bool assignHandle) requires vek::handlelist::HandleElement<T>;

    // ---- lookup ----------------------------------------------------------------------------
    // The first element with handle h (element lists), the first pointed part with that
    // handle (pointer lists, returns the pointer) or the first entry equal to h (handle
    // lists); null when none. Neither the cursor nor the cursor stack changes.
    auto FromHandle(uint32_t h);

    // Gives an element of this list a new handle. Code that renames objects already in a
    // list (handle replacement, conversions that hand one object's handle to another,
    // undo restoring a saved object) goes through here, so that lookups stay right.
    void SetHandle(T* element, uint32_t handle) requires vek::handlelist::HandleElement<T>
    {
        if (IsTail(element)) {
            element->handle = handle;
            m_index.TailRenamed(m_tail);
            return;
        }
        m_index.Renaming(element, uint32_t(element->handle), handle);
        element->handle = handle;
    }
    // After the handle of an element of this list was set directly: the tail (a record just read
    // into the element added for it) is found by its new handle at once, in constant time; any
    // other element after a rebuild of the index at the next lookup.
    void FollowHandle(T* element) requires vek::handlelist::HandleElement<T>
    {
        if (IsTail(element))
            m_index.TailRenamed(m_tail);
        else
            m_index.Invalidate();
    }
    // The last element, the cursor left where it is; null for an empty list.
    T* PeekTail() const { return m_tail ? &m_tail->data : nullptr; }
    // Whether the element is the last of this list (and so one of its elements).
    bool IsTail(const T* element) const { return m_tail && &m_tail->data == element; }
    // After renaming many elements directly: the index is rebuilt at the next lookup.
    void ReindexHandles()
    {
        if constexpr (vek::handlelist::HandleElement<T>)
            m_index.Invalidate();
    }

    // Moves an element of this list to stand just before `before` (to the tail when `before` is
    // null): undo puts an object back at the place it had. Pointers to every element stay valid
    // and the cursor stays on its element. False when either is not an element of this list.
    bool MoveBefore(T* element, T* before)
    {
        Node* n = NodeOf(element);
        Node* b = before ? NodeOf(before) : nullptr;
        if (!n || (before && !b))
            return false;
        if (!Relink(n, b))
            return true;
        m_cursorIndex = -1;
        if constexpr (vek::handlelist::HandleElement<T>)
            m_index.Invalidate(); // the first of equal handles may have changed
        return true;
    }

private:
    // Links node n in just before node b (at the tail when b is null); false when it stands there.
    bool Relink(Node* n, Node* b)
    {
        if (n == b || (b && n->next == b) || (!b && n == m_tail))
            return false;
        (n->prev ? n->prev->next : m_head) = n->next;
        (n->next ? n->next->prev : m_tail) = n->prev;
        if (b) {
            n->prev = b->prev;
            n->next = b;
            (b->prev ? b->prev->next : m_head) = n;
            b->prev = n;
        } else {
            n->prev = m_tail;
            n->next = nullptr;
            (m_tail ? m_tail->next : m_head) = n;
            m_tail = n;
        }
        return true;
    }

public:
    // MoveBefore for each pair in turn (the element, then the one it is to stand before, null for
    // the tail), in one walk of the list however many move: undo puts back thousands of objects at
    // once. False, with nothing moved, when an element named is not one of this list.
    bool MoveEachBefore(const std::vector<std::pair<T*, T*>>& moves)
    {
        if (moves.empty())
            return true;
        std::unordered_map<const T*, Node*> nodes;
        nodes.reserve(static_cast<size_t>(m_count));
        for (Node* n = m_head; n; n = n->next)
            nodes.emplace(&n->data, n);
        auto nodeOf = [&nodes](const T* element) -> Node* {
            auto found = nodes.find(element);
            return found != nodes.end() ? found->second : nullptr;
        };
        for (const auto& [element, before] : moves) {
            if (!nodeOf(element) || (before && !nodeOf(before)))
                return false;
        }
        for (const auto& [element, before] : moves)
            Relink(nodeOf(element), before ? nodeOf(before) : nullptr);
        m_cursorIndex = -1;
        if constexpr (vek::handlelist::HandleElement<T>)
            m_index.Invalidate(); // the first of equal handles may have changed
        return true;
    }

    // ---- deletion --------------------------------------------------------------------------
    // Deletes the cursor element; the cursor moves to the element before it, or to the new
    // head when the head was deleted. 0 without a cursor. Does not mark the owner modified.
    int DeleteCursor();
    // Deletes the first element with handle h; see the definition for the cursor and the
    // client-mode permission test. 0 when no element has the handle or permission is refused.
    int DeleteByHandle(uint32_t h);
    // Deletes every element from the tail to the head; lists with a modified link mark it.
    void Empty()
    {
        if (m_modified)
            *m_modified = 1;
        FreeAll();
    }

    // ---- exchange of contents ---------------------------------------------------------------
    // Exchanges the elements with another list of the same type, with the handle index, the
    // cursor and the cursor stack (saved cursors stay with the elements they name). The links
    // to the owners stay where they were; elements whose modified pointer named the other
    // owner's flag name this owner's flag afterwards (null when this list has none), and the
    // other way round, so that changes to the elements mark the owner that now holds them.
    void Swap(CHandleList& other) noexcept
    {
        if (this == &other)
            return;
        std::swap(m_stack, other.m_stack);
        std::swap(m_top, other.m_top);
        std::swap(m_cursorIndex, other.m_cursorIndex);
        std::swap(m_count, other.m_count);
        std::swap(m_cursor, other.m_cursor);
        std::swap(m_tail, other.m_tail);
        std::swap(m_head, other.m_head);
        if constexpr (vek::handlelist::HandleElement<T>)
            m_index.Swap(other.m_index);
        if constexpr (vek::handlelist::HasModifiedPointer<T>) {
            if (m_modified != other.m_modified) {
                RelinkModified(other.m_modified, m_modified);
                other.RelinkModified(m_modified, other.m_modified);
            }
        }
    }

    // ---- iteration without the cursor (for writers and bulk scans) ----------------------
    template <class V>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::remove_const_t<V>;
        using difference_type = std::ptrdiff_t;
        using pointer = V*;
        using reference = V&;
        Iterator() = default;
        explicit Iterator(Node* n) : m_node(n) {}
        V& operator*() const { return m_node->data; }
        V* operator->() const { return &m_node->data; }
        Iterator& operator++()
        {
            m_node = m_node->next;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            m_node = m_node->next;
            return old;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

    private:
        Node* m_node = nullptr;
    };
    Iterator<T> begin() { return Iterator<T>(m_head); }
    Iterator<T> end() { return Iterator<T>(); }
    Iterator<const T> begin() const { return Iterator<const T>(m_head); }
    Iterator<const T> end() const { return Iterator<const T>(); }

private:
    struct Saved {
        const void* value = nullptr;
        bool isCursor = false;  // saved by PushStack(): follows deletions of its element
    };

    int Push(const void* value, bool isCursor)
    {
        if (m_top >= kStackDepth)
            return 0;
        if (static_cast<size_t>(m_top) == m_stack.size())
            m_stack.push_back(Saved{value, isCursor});
        else
            m_stack[m_top] = Saved{value, isCursor};
        ++m_top;
        return 1;
    }

    // Entries come from the pool of their size (see CNodePool); very large ones from the heap.
    static constexpr bool kPooled = sizeof(Node) <= vek::handlelist::CNodePool::kMaxNodeBytes && alignof(Node) <= 16;
    template <class... Args>
    static Node* NewNode(Args&&... args)
    {
        if constexpr (kPooled) {
            static vek::handlelist::CNodePool& pool = vek::handlelist::CNodePool::ForSize(sizeof(Node));
            void* memory = pool.Allocate();
            try {
                return ::new (memory) Node(std::forward<Args>(args)...);
            } catch (...) {
                vek::handlelist::CNodePool::Free(memory);
                throw;
            }
        } else {
            return new Node(std::forward<Args>(args)...);
        }
    }
    static void DeleteNode(Node* n)
    {
        if constexpr (kPooled) {
            n->~Node();
            vek::handlelist::CNodePool::Free(n);
        } else {
            delete n;
        }
    }

    Node* NodeOf(const T* element) const
    {
        for (Node* n = m_head; n; n = n->next) {
            if (&n->data == element)
                return n;
        }
        return nullptr;
    }

    void RelinkModified(int32_t* from, int32_t* to) noexcept requires vek::handlelist::HasModifiedPointer<T>
    {
        if (!from)
            return;  // elements that named no flag, or a flag of their own, keep it
        for (Node* n = m_head; n; n = n->next) {
            if (n->data.modifiedFlag == from)
                n->data.modifiedFlag = to;
        }
    }

    Node* Link(Node* n)
    {
        if constexpr (vek::handlelist::HasModifiedPointer<T>) {
            if (m_modified)
                n->data.modifiedFlag = m_modified;
        }
        n->prev = m_tail;
        if (m_tail)
            m_tail->next = n;
        else
            m_head = n;
        m_tail = n;
        m_cursor = n;
        m_cursorIndex = m_count;
        ++m_count;
        if constexpr (vek::handlelist::HandleElement<T>)
            m_index.Appended(n);
        return n;
    }

    void FreeAll()
    {
        for (int32_t i = 0; i < m_top; ++i) {
            if (m_stack[i].isCursor)
                m_stack[i].value = nullptr;
        }
        if constexpr (vek::handlelist::HandleElement<T>)
            m_index.Clear();
        m_cursor = m_tail;
        while (m_cursor) {
            Node* before = m_cursor->prev;
            DeleteNode(m_cursor);
            m_cursor = before;
        }
        m_head = m_tail = m_cursor = nullptr;
        m_count = 0;
        m_cursorIndex = 0;
    }

    Node* FindValue(uint32_t h) const requires vek::handlelist::ValueEntry<T>
    {
        for (Node* n = m_head; n; n = n->next) {
            if constexpr (std::is_pointer_v<T>) {
                if (n->data && uint32_t(n->data->handle) == h)
                    return n;
            } else if (uint32_t(n->data) == h) {
                return n;
            }
        }
        return nullptr;
    }

    std::vector<Saved> m_stack;  // entries below m_top are live
    int32_t m_top = 0;
    int32_t m_cursorIndex = 0;  // -1: not known yet, computed on demand
    int32_t m_count = 0;
    Node* m_cursor = nullptr;
    Node* m_tail = nullptr;
    Node* m_head = nullptr;
    int32_t* m_modified = nullptr;
    uint32_t* m_counter = nullptr;
    IHandleSession* m_session = nullptr;
    [[no_unique_address]] std::conditional_t<vek::handlelist::HandleElement<T>, CHandleIndex<Node>,
                                             vek::handlelist::NoIndex>
        m_index;
};

#include "model/base/handlelist_impl.h"
