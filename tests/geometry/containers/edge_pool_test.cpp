// Where an edge list keeps its edges: a few blocks of its own instead of one heap allocation an
// edge, edges given back reused, blocks handed over by a move and dropped by Empty.
#include "geometry/containers/line_list.h"
#include "geometry/containers/poly_face.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

// Checks how an edge list stores its edges, through the block count and capacity of its storage
// and through the addresses of the edges themselves. Edges refer to points by pointer, so each
// test keeps its points in local variables that outlive the lists. Ids gives the ids in list
// order, which shows that order and numbering hold however the storage is reused, copied or moved.
std::vector<int32_t> Ids(const fLineList& list)
{
    std::vector<int32_t> ids;
    list.ForEach([&](f3dAtomLine& edge) {
        ids.push_back(edge.id);
        return true;
    });
    return ids;
}

// Growth doubles the capacity, so many appends need few allocations, and an empty list owns no
// block at all.
TEST(EdgePool, AppendTakesAFewGrowingBlocksNotOneAllocationAnEdge)
{
    struct Case {
        int edges;
        int32_t blocks; // 4, 4, 8, 16, ... edges: as large as all held before
        int32_t capacity;
    };
    // Doubling reaches 1024 edges with nine blocks: 4 + 4 + 8 + 16 + 32 + 64 + 128 + 256 + 512.
    // For 3000 edges two more blocks of 1024 follow, giving 3072 and not 4096, so a block holds at
    // most 1024 edges.
    const Case cases[] = { { 0, 0, 0 }, { 1, 1, 4 }, { 4, 1, 4 }, { 5, 2, 8 }, { 6, 2, 8 }, { 1000, 9, 1024 },
        { 3000, 11, 3072 } };
    f3dPoint a(0, 0, 0), b(1, 0, 0);
    for (const Case& c : cases) {
        fLineList list;
        for (int i = 0; i < c.edges; ++i)
            list.append(&a, &b);
        EXPECT_EQ(list.GetNodeNum(), c.edges);
        EXPECT_EQ(list.EdgeStorage().BlockCount(), c.blocks) << c.edges << " edges";
        EXPECT_EQ(list.EdgeStorage().Capacity(), c.capacity) << c.edges << " edges";
    }
}

// Eight edges fill both blocks exactly, so without reuse the next append would raise the capacity
// to 16. Ids 1 and 3 are deleted, and the test does not fix which freed place is taken first.
TEST(EdgePool, DeletedEdgesAreReusedBeforeTheListGrows)
{
    f3dPoint a(0, 0, 0), b(1, 0, 0);
    fLineList list;
    std::set<f3dAtomLine*> addresses;
    for (int i = 0; i < 8; ++i)
        addresses.insert(list.append(&a, &b));
    const int32_t capacity = list.EdgeStorage().Capacity();
    ASSERT_EQ(list.DeleteById(3), 1);
    ASSERT_EQ(list.DeleteAt(0), 1);
    f3dAtomLine* first = list.append(&b, &a);
    f3dAtomLine* second = list.append(&b, &a);
    EXPECT_TRUE(addresses.count(first) && addresses.count(second));
    EXPECT_EQ(list.EdgeStorage().Capacity(), capacity);
    // A reused edge is a fresh one with the next ids, at the tail.
    EXPECT_EQ(first->id, 9);
    EXPECT_EQ(second->id, 10);
    EXPECT_EQ(first->pStart, &b);
    EXPECT_EQ(first->feature, 0);
    EXPECT_EQ(Ids(list), (std::vector<int32_t> { 2, 4, 5, 6, 7, 8, 9, 10 }));
}

// The copy knows its size in advance and takes one block of exactly 5, where the source holds room
// for 8 in two blocks. Ids keep their gap (1, 3, 4, 5, 6). The edges are new but point to the same
// points, so a copied list still depends on the original points.
TEST(EdgePool, CopyHoldsItsEdgesInOneBlockOfItsOwn)
{
    f3dPoint pts[7];
    fLineList list;
    for (int i = 0; i < 6; ++i)
        list.append(&pts[i], &pts[i + 1]);
    list.DeleteById(2);
    fLineList copy(list);
    EXPECT_EQ(copy.EdgeStorage().BlockCount(), 1);
    EXPECT_EQ(copy.EdgeStorage().Capacity(), 5);
    EXPECT_EQ(Ids(copy), Ids(list));
    for (int i = 0; i < copy.GetNodeNum(); ++i) {
        EXPECT_NE(copy.GetByIndex(i), list.GetByIndex(i));
        EXPECT_EQ(copy.GetByIndex(i)->pStart, list.GetByIndex(i)->pStart);
    }
    // Destroying the original leaves the copy whole.
    list = fLineList();
    EXPECT_EQ(copy.GetByIndex(4)->pEnd, &pts[6]);
}

// A move keeps edge addresses valid, so pointers taken before it can still be used through the new
// list. The source ends up empty without storage but can be appended to again.
TEST(EdgePool, MoveHandsTheEdgesOverWhereTheyAre)
{
    f3dPoint a(0, 0, 0), b(1, 0, 0);
    fLineList list;
    std::vector<f3dAtomLine*> edges;
    for (int i = 0; i < 10; ++i)
        edges.push_back(list.append(&a, &b));
    fLineList moved(std::move(list));
    EXPECT_EQ(list.GetNodeNum(), 0);
    EXPECT_EQ(list.EdgeStorage().Capacity(), 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(moved.GetByIndex(i), edges[size_t(i)]);
    // Both go on with storage of their own.
    list.append(&b, &a);
    moved.append(&b, &a);
    EXPECT_EQ(list.GetNodeNum(), 1);
    EXPECT_EQ(moved.GetNodeNum(), 11);
    // The target's own edge is dropped by the assignment, hence 11 edges and not 12.
    fLineList target;
    target.append(&a, &a);
    target = std::move(moved);
    EXPECT_EQ(target.GetByIndex(0), edges[0]);
    EXPECT_EQ(target.GetNodeNum(), 11);
}

// Empty returns the storage, so the next append starts again with a first block, but the id
// counter goes on from 20 to 21.
TEST(EdgePool, EmptyGivesTheBlocksBackAndIdsGoOn)
{
    f3dPoint a(0, 0, 0), b(1, 0, 0);
    fLineList list;
    for (int i = 0; i < 20; ++i)
        list.append(&a, &b);
    list.Empty();
    EXPECT_EQ(list.EdgeStorage().BlockCount(), 0);
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.append(&a, &b)->id, 21);
    EXPECT_EQ(list.EdgeStorage().Capacity(), fEdgePool::kFirstBlockEdges);
}

// Inserting a loop and copying a face must both copy deeply. The originals are destroyed before
// the checks, so a copy that still shared their blocks would read released edges. From the
// DeleteNode call on, hole no longer points to a live loop, and the checks go through loops
// instead.
TEST(EdgePool, LoopsAndFacesCopyTheirEdgesIntoStorageOfTheirOwn)
{
    f3dPoint pts[4] = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } };
    f3dPolyFace face;
    for (int i = 0; i < 4; ++i)
        face.outerEdges.append(&pts[i], &pts[(i + 1) % 4]);
    fLoop* hole = face.innerLoops.append();
    hole->append(&pts[0], &pts[2]);
    fLoopList loops;
    loops.insert(*hole, 0);
    f3dPolyFace copy(face);
    face.outerEdges.Empty();
    face.innerLoops.DeleteNode(0);
    ASSERT_EQ(copy.outerEdges.GetNodeNum(), 4);
    EXPECT_EQ(copy.outerEdges.GetByIndex(3)->pEnd, &pts[0]);
    ASSERT_EQ(loops.GetFirst()->GetNodeNum(), 1);
    EXPECT_EQ(loops.GetFirst()->GetFirst()->pEnd, &pts[2]);
}

} // namespace
