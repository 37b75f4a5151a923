// Member definitions of fChain; included only by the library's own list sources, which instantiate them.
#pragma once

#include "geometry/containers/chain.h"

#include <utility>

// Allocation and element copy of one node kind. The edge list specialises it for its own node record.
template <class Node> struct fChainNodeOps {
    static Node* New() { return new Node(); }
    // Copies the element only. The links stay null until the chain that asked for the clone sets
    // them.
    static Node* Clone(const Node* src)
    {
        Node* node = new Node();
        node->data = src->data;
        return node;
    }
    static void Free(Node* node) { delete node; }
};

template <class Node, class Rules> Node* fChain<Node, Rules>::CloneNode(const Node* src)
{
    // The branch must be chosen at compile time: the general fChainNodeOps has no overloads that
    // take a pool, so the other call would not compile.
    if constexpr (kPooled)
        return fChainNodeOps<Node>::Clone(pool, src);
    else
        return fChainNodeOps<Node>::Clone(src);
}

// The node must already be unlinked, since nothing here repairs its neighbours or the cursor.
template <class Node, class Rules> void fChain<Node, Rules>::FreeNode(Node* node)
{
    if constexpr (kPooled)
        fChainNodeOps<Node>::Free(pool, node);
    else
        fChainNodeOps<Node>::Free(node);
}

// The members start as an empty chain, so the assignment's Empty has no elements to free.
template <class Node, class Rules> fChain<Node, Rules>::fChain(const fChain& other)
{
    *this = other;
}

template <class Node, class Rules> fChain<Node, Rules>::fChain(fChain&& other) noexcept
{
    *this = std::move(other);
}

template <class Node, class Rules> fChain<Node, Rules>& fChain<Node, Rules>::operator=(const fChain& other)
{
    // Without this test, Empty would free the very elements about to be copied.
    if (this == &other)
        return *this;
    Empty();
    if constexpr (kPooled)
        pool.Reserve(other.count);
    Node* newCursor = nullptr;
    for (Node* src = other.head; src; src = src->next) {
        Node* node = CloneNode(src);
        node->prev = tail;
        node->next = nullptr;
        if (tail)
            tail->next = node;
        else
            head = node;
        tail = node;
        ++count;
        // The cursor is a node address, so it is carried over by noting which clone matches the
        // source's cursor node. A source cursor on its third node gives the copy a cursor on its
        // own third node, index 2.
        if (src == other.cursor)
            newCursor = node;
    }
    cursor = newCursor;
    cursorIndex = newCursor ? other.cursorIndex : 0;
    return *this;
}

template <class Node, class Rules>
fChain<Node, Rules>& fChain<Node, Rules>::operator=(fChain&& other) noexcept
{
    if (this == &other)
        return *this;
    // The chain's own nodes go first; overwriting head and tail would lose them.
    Empty();
    head = std::exchange(other.head, nullptr);
    tail = std::exchange(other.tail, nullptr);
    cursor = std::exchange(other.cursor, nullptr);
    count = std::exchange(other.count, 0);
    cursorIndex = std::exchange(other.cursorIndex, 0);
    // Pooled nodes live in the pool's blocks, so the storage has to follow the links taken above.
    if constexpr (kPooled)
        pool = std::move(other.pool);
    return *this;
}

template <class Node, class Rules> fChain<Node, Rules>::~fChain()
{
    Empty();
}

template <class Node, class Rules> typename fChain<Node, Rules>::Elem* fChain<Node, Rules>::GetFirst()
{
    if (!head && Rules::getFirstKeepsCursorWhenEmpty)
        return nullptr;
    cursor = head;
    cursorIndex = 0;
    return ElemOf(cursor);
}

template <class Node, class Rules> typename fChain<Node, Rules>::Elem* fChain<Node, Rules>::GetTail()
{
    if (!tail && Rules::getFirstKeepsCursorWhenEmpty)
        return nullptr;
    cursor = tail;
    cursorIndex = tail ? count - 1 : 0;
    return ElemOf(cursor);
}

// At the tail this returns NULL but leaves the cursor there. With three elements, GetFirst and two
// calls reach index 2; a third call gives NULL and the index stays 2. GetPrev behaves the same way
// at the head.
template <class Node, class Rules> typename fChain<Node, Rules>::Elem* fChain<Node, Rules>::GetNext()
{
    if (!cursor || !cursor->next)
        return nullptr;
    cursor = cursor->next;
    ++cursorIndex;
    return ElemOf(cursor);
}

template <class Node, class Rules> typename fChain<Node, Rules>::Elem* fChain<Node, Rules>::GetPrev()
{
    if (!cursor || !cursor->prev)
        return nullptr;
    cursor = cursor->prev;
    --cursorIndex;
    return ElemOf(cursor);
}

// Head and tail are reached directly; any other index costs that many steps from the head, so a
// loop over indices grows with the square of the count. The cursor is neither used nor moved.
template <class Node, class Rules> Node* fChain<Node, Rules>::NodeAt(int32_t index) const
{
    if (index < 0 || index >= count)
        return nullptr;
    if (index == 0)
        return head;
    if (index == count - 1)
        return tail;
    Node* node = head;
    for (int32_t i = 0; i < index; ++i)
        node = node->next;
    return node;
}

template <class Node, class Rules>
typename fChain<Node, Rules>::Elem* fChain<Node, Rules>::GetByIndex(int32_t index)
{
    Node* node = NodeAt(index);
    // An index out of range leaves the cursor alone even under the rules that move it.
    if (node && Rules::indexMovesCursor)
        SetCursor(node, index);
    return ElemOf(node);
}

template <class Node, class Rules>
typename fChain<Node, Rules>::Elem& fChain<Node, Rules>::operator[](int32_t index)
{
    // Going through GetByIndex means that this operator also moves the cursor when the list's
    // rules say so.
    Elem* elem = GetByIndex(index);
    if (!elem)
        throw GEOM_TEXT_INDEX_OUT_OF_RANGE;
    return *elem;
}

template <class Node, class Rules> Node* fChain<Node, Rules>::LinkAppend(Node* node)
{
    node->next = nullptr;
    node->prev = tail;
    // The first element takes the cursor whatever the rules say, as there is no old tail to land
    // on.
    if (!head) {
        head = tail = cursor = node;
        cursorIndex = 0;
        count = 1;
        return node;
    }
    Node* oldTail = tail;
    tail->next = node;
    tail = node;
    ++count;
    // Appending to two elements puts the cursor either on the new node at index 2 or on the old
    // tail at index 1. In the second case the next GetNext returns the new element.
    if (Rules::appendMovesCursorToNew)
        SetCursor(node, count - 1);
    else
        SetCursor(oldTail, count - 2);
    return node;
}

template <class Node, class Rules> Node* fChain<Node, Rules>::LinkInsert(Node* node, int32_t index)
{
    // The append may leave the cursor on the old tail, so it is set again: an insertion at the end
    // always lands on the new node.
    if (!head || index >= count) {
        LinkAppend(node);
        SetCursor(node, count - 1);
        return node;
    }
    Node* before = nullptr; // the node the new one goes in front of
    int32_t beforeIndex = 0;
    // Index -1 means in front of the cursor; without a cursor, and for lower values, the new node
    // becomes the head.
    if (index == -1 && cursor) {
        before = cursor;
        beforeIndex = cursorIndex;
    } else if (index < 0) {
        before = head;
    } else {
        before = NodeAt(index);
        beforeIndex = index;
    }
    node->next = before;
    node->prev = before->prev;
    if (before->prev)
        before->prev->next = node;
    else
        head = node;
    before->prev = node;
    ++count;
    // The new node gets the cursor only when it went to the head through a negative index.
    // Otherwise the cursor lands on the element behind it, whose index has grown by one: X
    // inserted at 1 in A B C gives A X B C with the cursor on B, index 2.
    if (index < 0 && index != -1)
        SetCursor(node, 0);
    else if (index == -1 && !cursor)
        SetCursor(node, 0);
    else
        SetCursor(before, beforeIndex + 1);
    return node;
}

// The cursor is not touched and may still point at the node, so the caller must set it afterwards.
// The node's own links are cleared, so a caller that needs the neighbours must read them first.
template <class Node, class Rules> void fChain<Node, Rules>::Unlink(Node* node)
{
    if (node->prev)
        node->prev->next = node->next;
    else
        head = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        tail = node->prev;
    node->prev = node->next = nullptr;
    --count;
}

template <class Node, class Rules> void fChain<Node, Rules>::DeleteIndex(int32_t index)
{
    Node* node = NodeAt(index);
    if (!node)
        throw GEOM_TEXT_INDEX_OUT_OF_RANGE;
    Node* before = node->prev;
    Node* after = node->next;
    Unlink(node);
    FreeNode(node);
    // Unlink has already lowered the count, so count - 1 is the new tail's index. Deleting index 1
    // of A B C D leaves the cursor on A at 0 or on C, which has moved up to 1, depending on the
    // rules.
    if (!before)
        SetCursor(head, 0);
    else if (!after)
        SetCursor(tail, count - 1);
    else if (Rules::deleteAtLandsOnPrevious)
        SetCursor(before, index - 1);
    else
        SetCursor(after, index);
    if (!head)
        SetCursor(nullptr, 0);
}

// The node must belong to this chain. Its index is counted before unlinking, while the links still
// lead to it: deleting C from A B C lands on B with index 1.
template <class Node, class Rules> void fChain<Node, Rules>::DeleteNodeLandingBefore(Node* node)
{
    int32_t index = 0;
    for (Node* walk = head; walk && walk != node; walk = walk->next)
        ++index;
    Node* before = node->prev;
    Unlink(node);
    FreeNode(node);
    if (before)
        SetCursor(before, index - 1);
    else
        SetCursor(head, 0);
}

template <class Node, class Rules> void fChain<Node, Rules>::Empty()
{
    if constexpr (kPooled) {
        // The pool's nodes are plain records: its blocks go whole.
        pool.Release();
    } else {
        Node* node = tail;
        while (node) {
            // The link is read before the node is freed. Neighbours are not repaired on the way,
            // because the whole chain is reset below.
            Node* prev = node->prev;
            fChainNodeOps<Node>::Free(node);
            node = prev;
        }
    }
    head = tail = cursor = nullptr;
    count = 0;
    cursorIndex = 0;
}
