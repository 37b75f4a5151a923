// The doubly linked chain with a cursor that every list of the containers library is built on.
#pragma once

#include <cstdint>
#include <type_traits>

#include "geometry/entities/geom_texts.h"

// A list node that carries its element in front of its two links.
template <class T> struct fListNode {
    T data;
    fListNode* prev = nullptr;
    fListNode* next = nullptr;
};

// The node storage of a chain whose nodes come one by one from the heap.
struct fNoNodePool { };

// How a chain reaches the element of a node, and where its nodes are kept. The edge list is the
// exception: its element is its own node, kept in blocks of the list's own (see line_list.h, which
// specialises this for f3dAtomLine).
template <class Node> struct fChainTraits {
    using Elem = decltype(Node::data);
    using Pool = fNoNodePool;
    static Elem* ElemOf(Node* node) { return node ? &node->data : nullptr; }
};

// The small behavioural differences between the lists, fixed per list class.
struct fChainRulesPlain {
    static constexpr bool appendMovesCursorToNew = false; // else the cursor lands on the old tail
    static constexpr bool getFirstKeepsCursorWhenEmpty = false;
    static constexpr bool indexMovesCursor = false;
    static constexpr bool deleteAtLandsOnPrevious
        = false; // a deleted middle element leaves the cursor before it
};
struct fChainRulesPoints {
    static constexpr bool appendMovesCursorToNew = true;
    static constexpr bool getFirstKeepsCursorWhenEmpty = true;
    static constexpr bool indexMovesCursor = false;
    static constexpr bool deleteAtLandsOnPrevious = true;
};
struct fChainRulesFaces {
    static constexpr bool appendMovesCursorToNew = false;
    static constexpr bool getFirstKeepsCursorWhenEmpty = false;
    static constexpr bool indexMovesCursor = true;
    static constexpr bool deleteAtLandsOnPrevious = false;
};

// Nodes are allocated and freed only inside the containers library: the members are defined in
// chain_impl.h and instantiated there for each list. Ownership: a chain owns its nodes. Copying a chain
// copies every element into nodes of its own; moving hands the nodes over and leaves the source empty.
// No two chains ever share a node, so destroying either can never free the other's elements.
template <class Node, class Rules> class fChain {
public:
    using Elem = typename fChainTraits<Node>::Elem;
    using Pool = typename fChainTraits<Node>::Pool;

    fChain() = default;
    fChain(const fChain& other);
    fChain(fChain&& other) noexcept;
    fChain& operator=(const fChain& other);
    fChain& operator=(fChain&& other) noexcept;
    ~fChain();

    Elem* GetFirst();
    Elem* GetTail();
    Elem* GetNext();
    Elem* GetPrev();
    // NULL outside 0 .. count - 1.
    Elem* GetByIndex(int32_t index);
    // Throws GEOM_TEXT_INDEX_OUT_OF_RANGE outside 0 .. count - 1 instead of handing out a reference to
    // nothing.
    Elem& operator[](int32_t index);
    int32_t GetCurrentIndex() const { return cursorIndex; }
    int32_t GetNodeNum() const { return count; }
    // Frees every element from the tail back to the head.
    void Empty();
    void Destroy() { Empty(); }

    // Visits every element from the head without touching the cursor; a visitor that returns false
    // stops the walk. Returns false when it was stopped.
    template <class Visit> bool ForEach(Visit&& visit) const
    {
        for (Node* node = head; node; node = node->next) {
            if (!visit(*ElemOf(node)))
                return false;
        }
        return true;
    }

protected:
    // Takes a node allocated by the list and links it as append or insert do.
    Node* LinkAppend(Node* node);
    Node* LinkInsert(Node* node, int32_t index);
    // Throws GEOM_TEXT_INDEX_OUT_OF_RANGE, changing nothing, when index is outside 0 .. count - 1.
    void DeleteIndex(int32_t index);
    // Unlinks and frees one node; the cursor lands on the node before it, or on the new head.
    void DeleteNodeLandingBefore(Node* node);
    Node* NodeAt(int32_t index) const;
    Node* CursorNode() const { return cursor; }
    Node* HeadNode() const { return head; }
    Node* TailNode() const { return tail; }
    static Elem* ElemOf(Node* node) { return fChainTraits<Node>::ElemOf(node); }
    void SetCursor(Node* node, int32_t index)
    {
        cursor = node;
        cursorIndex = index;
    }
    static constexpr bool kPooled = !std::is_same_v<Pool, fNoNodePool>;
    // The storage the list's own nodes come from; copies and moves of the chain never share it.
    Pool& NodePool() { return pool; }
    const Pool& NodePool() const { return pool; }

private:
    void Unlink(Node* node);
    Node* CloneNode(const Node* src);
    void FreeNode(Node* node);

    int32_t cursorIndex = 0;
    int32_t count = 0;
    Node* cursor = nullptr;
    Node* tail = nullptr;
    Node* head = nullptr;
    [[no_unique_address]] Pool pool;
};
