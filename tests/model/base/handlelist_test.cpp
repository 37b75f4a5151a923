// CHandleList: walking, the cursor stack, handles from the counter and the session, lookups and deletions.
#include "model/base/handlelist.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// Checks CHandleList through small local element types: tests build a list, move its cursor,
// delete or rename elements, and compare the result by tag, because handles change and repeat.
// Fill makes the usual list and Tags reads its order back without moving the cursor.
// ScriptedSession plays the server for client mode, where new handles and the right to delete come
// from a session rather than a counter. The pointer g_destroyed is shared state: while it is set,
// each FakePart destructor appends its tag to that vector, so a test that sets it has to clear it
// again before the vector dies.
std::vector<int>* g_destroyed = nullptr;

// A model object as the tower's lists hold it: handle, owner mask and modified pointer.
struct FakePart {
    FakePart() = default;
    ~FakePart()
    {
        // The pointer is null except while a test records destruction order, so other tests
        // destroy parts without logging anything.
        if (g_destroyed)
            g_destroyed->push_back(tag);
    }
    void SetPermission(uint32_t mask)
    {
        permission = mask;
        // Counting the calls lets a test tell a mask that was assigned from one that kept its
        // default.
        ++permissionCalls;
    }
    // Set by the list to its modified link when the element is appended; stays null in a list
    // without a link.
    int32_t* modifiedFlag = nullptr;
    uint32_t permission = 0x80000000u;
    // Zero means no handle was given, as after Add(false) or AppendNode.
    uint32_t handle = 0;
    // Identity for the checks, independent of the handle. The list does not set it, so each test
    // fills it in itself.
    int tag = 0;
    int permissionCalls = 0;
};

// A plain item record without a handle.
struct Item {
    int a;
    double b;
};

// Answers handle requests from a queue in order and throws a CString once the queue is empty,
// which is how the tests imitate a closed server. A test has to load replies before each Add(true)
// that should succeed.
class ScriptedSession : public IHandleSession {
public:
    uint32_t GetNewHandle() override
    {
        if (replies.empty())
            throw CString("服务器已关闭！");
        // Copied before the pop, because pop_front destroys the element that front refers to.
        uint32_t h = replies.front();
        replies.pop_front();
        return h;
    }
    uint32_t GetCurUserPerm() const override { return userBit; }
    std::deque<uint32_t> replies;
    // One bit per user: this is mask 0x4. An element may be deleted in client mode when its
    // permission mask shares this bit.
    uint32_t userBit = 1u << 2;
};

// A list of n parts tagged 1..n with handles 0x20 + tag.
void Fill(CHandleList<FakePart>& list, int n)
{
    // AppendNode asks neither counter nor session for a handle and does not mark the owner, so a
    // modified flag is still 0 after filling. The cursor ends on the last element, which is why
    // callers wanting a walk start with GetFirst. Plain handle assignment is enough here because
    // no lookup comes between the append and the assignment.
    for (int i = 1; i <= n; ++i) {
        FakePart* p = list.AppendNode();
        p->tag = i;
        p->handle = 0x20 + uint32_t(i);
    }
}

// Uses the range-for iterators rather than GetFirst and GetNext, so a cursor check may follow a
// call to this.
std::vector<int> Tags(CHandleList<FakePart>& list)
{
    std::vector<int> tags;
    for (const FakePart& p : list)
        tags.push_back(p.tag);
    return tags;
}

TEST(HandleListWalk, EmptyListHasNoCursor)
{
    CHandleList<FakePart> list;
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.GetNext(), nullptr);
    EXPECT_EQ(list.GetCursor(), nullptr);
    EXPECT_EQ(list.GetNodeNum(), 0);
    EXPECT_EQ(list.DeleteCursor(), 0);
}

// Reaching the end returns null without losing the position: the cursor stays on tag 3 at index 2,
// so GetPrev steps to tag 2 and not back to the tail.
TEST(HandleListWalk, NextAtTailReturnsNullAndKeepsTail)
{
    CHandleList<FakePart> list;
    Fill(list, 3);
    std::vector<int> seen;
    for (FakePart* p = list.GetFirst(); p; p = list.GetNext())
        seen.push_back(p->tag);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.GetCursor()->tag, 3);
    EXPECT_EQ(list.GetNext(), nullptr);
    EXPECT_EQ(list.GetCursor()->tag, 3);
    EXPECT_EQ(list.GetCursorIndex(), 2);
    EXPECT_EQ(list.GetPrev()->tag, 2);
    EXPECT_EQ(list.GetCursorIndex(), 1);
}

TEST(HandleListWalk, GetByIndexBoundsAndNoCursorMove)
{
    CHandleList<FakePart> list;
    Fill(list, 5);
    list.GetFirst();
    EXPECT_EQ(list.GetByIndex(-1), nullptr);
    EXPECT_EQ(list.GetByIndex(5), nullptr);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.GetByIndex(i)->tag, i + 1);
    EXPECT_EQ(list.GetByIndex(4), list.GetTail());
    // GetTail in the check above moved the cursor, so it is put back on the head before testing
    // that GetByIndex leaves it alone.
    list.GetFirst();
    list.GetByIndex(3);
    EXPECT_EQ(list.GetCursor()->tag, 1);
}

TEST(HandleListWalk, AppendMakesTheNewElementTheCursor)
{
    CHandleList<FakePart> list;
    Fill(list, 2);
    // With the cursor on the head, the new element still goes to the end and not behind the
    // cursor: it gets index 2 in a list of three.
    list.GetFirst();
    FakePart* p = list.AppendNode();
    EXPECT_EQ(list.GetCursor(), p);
    EXPECT_EQ(list.GetCursorIndex(), 2);
    EXPECT_EQ(list.GetNext(), nullptr);
    EXPECT_EQ(list.GetNodeNum(), 3);
}

// Item has no default initialisers, so the zeros can only come from the list. It also has no
// handle member, which shows that a list can hold such a type as long as no lookup is asked of it.
TEST(HandleListWalk, NewRecordsAreZeroed)
{
    CHandleList<Item> items;
    Item* it = items.Append();
    EXPECT_EQ(it->a, 0);
    EXPECT_EQ(it->b, 0.0);
}

// A lookup must not disturb an outer GetFirst/GetNext loop, whether it hits or misses, and must
// leave nothing on the cursor stack. If it moved the cursor, the walk would skip or repeat
// elements.
TEST(HandleListLookup, NestedLookupLeavesTheWalkInPlace)
{
    CHandleList<FakePart> list;
    Fill(list, 6);
    std::vector<int> seen;
    for (FakePart* p = list.GetFirst(); p; p = list.GetNext()) {
        seen.push_back(p->tag);
        // Look up another element (earlier, later, missing) at every step.
        EXPECT_EQ(list.FromHandle(0x20 + 6)->tag, 6);
        EXPECT_EQ(list.FromHandle(0x21)->tag, 1);
        EXPECT_EQ(list.FromHandle(0x999), nullptr);
        EXPECT_EQ(list.GetCursor(), p);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(list.GetStackDepth(), 0);
}

TEST(HandleListLookup, LookupWithoutCursorLeavesItNull)
{
    CHandleList<FakePart> other;
    Fill(other, 3);
    other.PopStack();  // empty stack: cursor null
    ASSERT_EQ(other.GetCursor(), nullptr);
    EXPECT_EQ(other.FromHandle(0x22)->tag, 2);
    EXPECT_EQ(other.GetCursor(), nullptr);
}

TEST(HandleListLookup, HandleSetAfterAppendingIsFound)
{
    // The model reader adds with a provisional handle, then the serialiser reads the stored one.
    uint32_t counter = 0x20;
    CHandleList<FakePart> list;
    list.SetHandleCounterLink(&counter);
    // The counter gives 0x20, 0x21 and 0x22 first, and each is overwritten at once. No lookup has
    // run yet, so the provisional values never reach an index and must not be found later.
    const uint32_t stored[] = {0x500, 0x40, 0x1234};
    for (uint32_t h : stored) {
        FakePart* p = list.Add(true);
        p->handle = h;
    }
    for (uint32_t h : stored)
        EXPECT_EQ(list.FromHandle(h)->handle, h);
    EXPECT_EQ(list.FromHandle(0x20), nullptr);
    EXPECT_EQ(list.FromHandle(0x21), nullptr);
}

TEST(HandleListLookup, RenamedElementsAreFoundAfterReindexing)
{
    CHandleList<FakePart> list;
    Fill(list, 3);
    FakePart* second = list.FromHandle(0x22);
    // Assigned directly after the handle was indexed. Asking for the old handle 0x22 first exposes
    // the mismatch, and only then is 0x77 looked up.
    second->handle = 0x77;
    // The stale entry is noticed on its own.
    EXPECT_EQ(list.FromHandle(0x22), nullptr);
    EXPECT_EQ(list.FromHandle(0x77), second);
    list.FromHandle(0x23)->handle = 0x88;
    // Needed before looking up 0x88: a direct assignment does not tell the list, and here no
    // lookup of the old handle comes first to reveal it.
    list.ReindexHandles();
    EXPECT_EQ(list.FromHandle(0x88)->tag, 3);
}

TEST(HandleListLookup, SetHandleKeepsLookupsRight)
{
    CHandleList<FakePart> list;
    Fill(list, 4);
    ASSERT_EQ(list.FromHandle(0x22)->tag, 2);
    // Indexed element renamed; a free handle and one that another element holds.
    list.SetHandle(list.GetByIndex(1), 0x500);
    EXPECT_EQ(list.FromHandle(0x22), nullptr);
    EXPECT_EQ(list.FromHandle(0x500)->tag, 2);
    // Tags 2 and 4 now share 0x500 and the earlier element wins. Once tag 2 moves on to 0x501, the
    // same lookup has to fall through to tag 4.
    list.SetHandle(list.GetByIndex(3), 0x500);
    EXPECT_EQ(list.FromHandle(0x500)->tag, 2);
    list.SetHandle(list.GetByIndex(1), 0x501);
    EXPECT_EQ(list.FromHandle(0x500)->tag, 4);
    // A new element renamed before any lookup, as a conversion does with a fresh object.
    FakePart* fresh = list.AppendNode();
    fresh->tag = 9;
    list.SetHandle(fresh, 0x21);
    EXPECT_EQ(list.FromHandle(0x21)->tag, 1);  // the first element with the handle
    EXPECT_EQ(list.DeleteByHandle(0x21), 1);
    EXPECT_EQ(list.FromHandle(0x21)->tag, 9);
}

// As the model reader does: each element is added under a provisional handle, looked up while
// its record is read (so indexed under that handle), then given its stored one.
TEST(HandleListLookup, RecordReadIntoTheTailIsFoundByItsStoredHandle)
{
    CHandleList<FakePart> list;
    uint32_t counter = 0x20;
    list.SetHandleCounterLink(&counter);
    // Stored handles in the order of a file: the first one is also the provisional handle of the
    // third element (0x22), and 0x2000 is stored twice.
    const std::vector<uint32_t> stored {0x22, 0x1000, 0x1001, 0x2000, 0x2000, 0x2001};
    for (size_t i = 0; i < stored.size(); ++i) {
        FakePart* p = list.Add(true);
        p->tag = int(i) + 1;
        // This lookup is what puts the provisional handle into the index, so the assignment below
        // needs FollowHandle. For the third element, provisional 0x22 already belongs to tag 1,
        // and giving it up must not remove tag 1's entry.
        ASSERT_NE(list.FromHandle(p->handle), nullptr);
        p->handle = stored[i];
        list.FollowHandle(p);
        // Elements 4 and 5 both store 0x2000, so the lookup after the fifth still answers tag 4,
        // the first in list order.
        EXPECT_EQ(list.FromHandle(stored[i])->tag, stored[i] == 0x2000 ? 4 : int(i) + 1) << i;
    }
    for (uint32_t provisional : {0x20u, 0x21u, 0x23u, 0x24u, 0x25u})
        EXPECT_EQ(list.FromHandle(provisional), nullptr) << provisional;
    EXPECT_EQ(list.FromHandle(0x22)->tag, 1);
    ASSERT_EQ(list.DeleteByHandle(0x2000), 1);
    EXPECT_EQ(list.FromHandle(0x2000)->tag, 5);  // the later duplicate takes the place
    // SetHandle on the tail and FollowHandle on an element before it.
    list.SetHandle(list.PeekTail(), 0x3000);
    EXPECT_EQ(list.FromHandle(0x3000)->tag, 6);
    EXPECT_EQ(list.FromHandle(0x2001), nullptr);
    FakePart* first = list.GetByIndex(0);
    first->handle = 0x4000;
    list.FollowHandle(first);
    EXPECT_EQ(list.FromHandle(0x4000), first);
    EXPECT_EQ(list.FromHandle(0x22), nullptr);
    EXPECT_TRUE(list.IsTail(list.FromHandle(0x3000)));
    EXPECT_FALSE(list.IsTail(first));
}

TEST(HandleListLookupDeathTest, RenamingBehindTheListIsCaughtInTestBuilds)
{
    // The threadsafe style runs the dying statement in a freshly started process, so the child
    // does not inherit threads in an unknown state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CHandleList<FakePart> list;
    Fill(list, 3);
    list.FromHandle(0x21);
    list.GetByIndex(2)->handle = 0x99;  // plain assignment after indexing
    // Here the new handle is asked for straight away, with no lookup of the old one before it.
    // Debug builds must die with a message containing SetHandle; with NDEBUG the macro merely
    // executes the statement.
    EXPECT_DEBUG_DEATH(list.FromHandle(0x99), "SetHandle");
}

TEST(HandleListLookup, DuplicateHandlesFindTheFirstElement)
{
    CHandleList<FakePart> list;
    Fill(list, 4);
    // List order decides between equal handles, not the order in which they were given. Tag 4 gets
    // 0x21 before tag 3 does, yet deleting tag 1 uncovers tag 3 first and tag 4 last.
    list.GetByIndex(3)->handle = 0x21;  // same handle as the head
    list.FromHandle(0x21);
    list.GetByIndex(2)->handle = 0x21;  // renamed after indexing
    list.ReindexHandles();
    EXPECT_EQ(list.FromHandle(0x21)->tag, 1);
    ASSERT_EQ(list.DeleteByHandle(0x21), 1);
    EXPECT_EQ(list.FromHandle(0x21)->tag, 3);
    ASSERT_EQ(list.DeleteByHandle(0x21), 1);
    EXPECT_EQ(list.FromHandle(0x21)->tag, 4);
    EXPECT_EQ(Tags(list), (std::vector<int>{2, 4}));
}

TEST(HandleListLookup, ValueListsOfPartsAndHandles)
{
    CHandleList<FakePart> parts;
    Fill(parts, 3);
    // A list of pointers: FromHandle reads the handle of the pointed part and returns the part
    // itself, while GetCursor returns the address of the stored pointer. Deleting removes only the
    // entry.
    CHandleList<FakePart*> view;
    for (FakePart* p = parts.GetFirst(); p; p = parts.GetNext())
        EXPECT_EQ(view.Append(p), p);
    // A null entry is allowed, and the missing lookup below has to pass over it. It also counts as
    // a node, hence three left after one of four is deleted.
    view.Append(nullptr);
    view.GetFirst();
    view.GetNext();
    EXPECT_EQ(view.FromHandle(0x23), parts.GetByIndex(2));
    EXPECT_EQ(view.FromHandle(0x99), nullptr);
    EXPECT_EQ(*view.GetCursor(), parts.GetByIndex(1));
    EXPECT_EQ(view.GetFirstPtr(), parts.GetByIndex(0));
    EXPECT_EQ(view.GetNextPtr(), parts.GetByIndex(1));
    EXPECT_EQ(view.DeleteByHandle(0x22), 1);
    EXPECT_EQ(view.GetNodeNum(), 3);
    EXPECT_EQ(parts.GetNodeNum(), 3);  // the pointed parts belong to their own list

    // Here the value is its own handle, and FromHandle returns a pointer to the stored number. The
    // Ptr getters return values, so the end of the walk reads as 0.
    CHandleList<uint32_t> handles;
    for (uint32_t h : {0x30u, 0x31u, 0x32u})
        handles.Append(h);
    EXPECT_EQ(*handles.FromHandle(0x31), 0x31u);
    EXPECT_EQ(handles.FromHandle(0x33), nullptr);
    EXPECT_EQ(handles.DeleteByHandle(0x33), 0);
    EXPECT_EQ(handles.DeleteByHandle(0x30), 1);
    EXPECT_EQ(handles.GetFirstPtr(), 0x31u);
    EXPECT_EQ(handles.GetNextPtr(), 0x32u);
    EXPECT_EQ(handles.GetNextPtr(), 0u);
}

TEST(HandleListStack, FullStackRefusesThePushAndPopsInReverse)
{
    CHandleList<FakePart> list;
    Fill(list, 3);
    EXPECT_EQ(list.PopStack(), 0);   // empty stack: the cursor becomes null
    EXPECT_EQ(list.PushStack(), 0);  // no cursor: nothing to save
    std::vector<FakePart*> pushed;
    list.GetFirst();
    for (int i = 0; i < 2048; ++i) {
        pushed.push_back(list.GetCursor());
        ASSERT_EQ(list.PushStack(), 1) << i;
        // Wrapping to the head makes the saved cursors cycle through the three parts, so
        // neighbouring stack entries differ and a wrong pop order shows up.
        if (!list.GetNext())
            list.GetFirst();
    }
    EXPECT_EQ(list.PushStack(), 0);  // the 2049th
    EXPECT_EQ(list.GetStackDepth(), 2048);
    for (int i = 2047; i >= 0; --i) {
        // Moves the cursor away first, so that the check proves PopStack restored it.
        list.GetFirst();
        ASSERT_EQ(list.PopStack(), 1);
        ASSERT_EQ(list.GetCursor(), pushed[i]) << i;
    }
    EXPECT_EQ(list.PopStack(), 0);
    EXPECT_EQ(list.GetCursor(), nullptr);
}

// The form with an argument saves a caller's pointer, here one into a different list, and leaves
// the variable untouched when the stack is empty. The form without an argument sets the cursor to
// null in that case.
TEST(HandleListStack, GeneralFormSavesAnyPointer)
{
    CHandleList<FakePart> list;
    CHandleList<FakePart> other;
    Fill(other, 2);
    FakePart* saved = other.GetTail();
    EXPECT_EQ(list.PushStack(&saved), 1);
    FakePart* restored = nullptr;
    EXPECT_EQ(list.PopStack(&restored), 1);
    EXPECT_EQ(restored, saved);
    FakePart* untouched = saved;
    EXPECT_EQ(list.PopStack(&untouched), 0);
    EXPECT_EQ(untouched, saved);
}

TEST(HandleListStack, SavedCursorFollowsTheDeletionOfItsElement)
{
    CHandleList<FakePart> list;
    Fill(list, 4);
    list.GetFirst();
    list.GetNext();
    list.GetNext();  // cursor on 3
    ASSERT_EQ(list.PushStack(), 1);
    // The saved cursor pointed at the element being destroyed. It moves to the predecessor, tag 2
    // at index 1, as the live cursor does on a deletion, so the next step gives tag 4.
    ASSERT_EQ(list.DeleteByHandle(0x23), 1);
    list.GetFirst();
    ASSERT_EQ(list.PopStack(), 1);
    EXPECT_EQ(list.GetCursor()->tag, 2);
    EXPECT_EQ(list.GetCursorIndex(), 1);
    EXPECT_EQ(list.GetNext()->tag, 4);
    // Emptying the list leaves saved cursors that restore to null.
    ASSERT_EQ(list.PushStack(), 1);
    list.Empty();
    EXPECT_EQ(list.PopStack(), 1);
    EXPECT_EQ(list.GetCursor(), nullptr);
}

// Deleting moves the cursor to the predecessor, or to the new head if the head went, or to null if
// nothing is left.
TEST(HandleListDelete, CursorMovesAsTheTableSays)
{
    struct Case {
        const char* name;
        int n;
        int deleteAt;  // position of the cursor when deleting
        std::vector<int> left;
        int cursorTag;  // 0: no cursor
        int cursorIndex;
    };
    const Case cases[] = {
        {"only element", 1, 0, {}, 0, 0},
        {"head", 3, 0, {2, 3}, 2, 0},
        {"inner", 4, 2, {1, 2, 4}, 2, 1},
        {"tail", 3, 2, {1, 2}, 2, 1},
    };
    for (const Case& c : cases) {
        CHandleList<FakePart> list;
        Fill(list, c.n);
        list.GetFirst();
        for (int i = 0; i < c.deleteAt; ++i)
            list.GetNext();
        EXPECT_EQ(list.DeleteCursor(), 1) << c.name;
        EXPECT_EQ(Tags(list), c.left) << c.name;
        EXPECT_EQ(list.GetNodeNum(), int(c.left.size())) << c.name;
        if (c.cursorTag == 0) {
            EXPECT_EQ(list.GetCursor(), nullptr) << c.name;
            EXPECT_EQ(list.GetFirst(), nullptr) << c.name;
            EXPECT_EQ(list.GetTail(), nullptr) << c.name;
        } else {
            EXPECT_EQ(list.GetCursor()->tag, c.cursorTag) << c.name;
            EXPECT_EQ(list.GetCursorIndex(), c.cursorIndex) << c.name;
        }
    }
}

TEST(HandleListDelete, DeletingWhileWalkingVisitsTheRest)
{
    CHandleList<FakePart> list;
    Fill(list, 6);
    std::vector<int> visited;
    for (FakePart* p = list.GetFirst(); p; p = list.GetNext()) {
        visited.push_back(p->tag);
        // Deleting tag 2 puts the cursor back on 1, so GetNext gives 3 and nothing is skipped.
        // This works only behind the head: deleting the head puts the cursor on its successor,
        // which GetNext would then step over.
        if (p->tag % 2 == 0 && p->tag != 6)
            list.DeleteCursor();
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Tags(list), (std::vector<int>{1, 3, 5, 6}));
    EXPECT_EQ(list.FromHandle(0x22), nullptr);
    EXPECT_EQ(list.FromHandle(0x25)->tag, 5);
}

TEST(HandleListDelete, DeleteByHandleMissingAndCursor)
{
    int32_t modified = 0;
    CHandleList<FakePart> list;
    list.SetModifiedLink(&modified);
    Fill(list, 3);
    list.GetFirst();
    // Unlike FromHandle, DeleteByHandle walks with the cursor. A miss therefore leaves it on the
    // tail, though the owner is not marked.
    EXPECT_EQ(list.DeleteByHandle(0x99), 0);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(list.GetCursor()->tag, 3);  // the walk ran to the tail
    EXPECT_EQ(list.DeleteByHandle(0x22), 1);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(list.GetCursor()->tag, 1);
    EXPECT_EQ(list.GetCursorIndex(), 0);
}

TEST(HandleListDelete, EmptyDestroysFromTailAndMarksTheOwner)
{
    std::vector<int> destroyed;
    g_destroyed = &destroyed;
    {
        int32_t modified = 0;
        CHandleList<FakePart> list;
        list.SetModifiedLink(&modified);
        Fill(list, 3);
        list.Empty();
        EXPECT_EQ(destroyed, (std::vector<int>{3, 2, 1}));
        EXPECT_EQ(modified, 1);
        EXPECT_EQ(list.GetNodeNum(), 0);
        EXPECT_EQ(list.GetFirst(), nullptr);
        EXPECT_EQ(list.FromHandle(0x21), nullptr);
        Fill(list, 2);
        EXPECT_EQ(list.FromHandle(0x22)->tag, 2);
        // Drops the first round's tags, so the check after the block sees only what the list's
        // destructor destroyed.
        destroyed.clear();
    }
    EXPECT_EQ(destroyed, (std::vector<int>{2, 1}));  // the destructor empties too
    // Must happen before the local vector goes out of scope, or parts destroyed in later tests
    // would write to a dead object.
    g_destroyed = nullptr;
}

TEST(HandleListAdd, StandaloneHandlesComeFromTheCounter)
{
    int32_t modified = 0;
    uint32_t counter = 0x20;
    CHandleList<FakePart> list;
    list.SetModifiedLink(&modified);
    list.SetHandleCounterLink(&counter);

    FakePart* appended = list.AppendNode();
    EXPECT_EQ(modified, 0);  // appending alone does not mark the owner
    EXPECT_EQ(appended->modifiedFlag, &modified);

    // Add marks the owner even when no handle is wanted, and leaves the counter alone.
    FakePart* plain = list.Add(false);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(plain->handle, 0u);
    EXPECT_EQ(plain->modifiedFlag, &modified);
    EXPECT_EQ(counter, 0x20u);

    FakePart* a = list.Add(true);
    FakePart* b = list.Append(true);
    EXPECT_EQ(a->handle, 0x20u);
    EXPECT_EQ(b->handle, 0x21u);
    EXPECT_EQ(counter, 0x22u);
    EXPECT_EQ(b->permission, 0x80000000u);  // standalone keeps the default owner
    EXPECT_EQ(b->permissionCalls, 0);
    EXPECT_EQ(list.GetCursor(), b);

    // Lists without links give no handle and mark nothing.
    CHandleList<FakePart> loose;
    EXPECT_EQ(loose.Add(true)->handle, 0u);
    EXPECT_EQ(loose.GetCursor()->modifiedFlag, nullptr);
}

// With both links set, the session takes precedence over the counter. The new element also
// receives the current user's mask through SetPermission, exactly once, so that user may delete it
// later.
TEST(HandleListAdd, ClientHandlesComeFromTheSession)
{
    int32_t modified = 0;
    uint32_t counter = 0x20;
    ScriptedSession session;
    session.replies = {0x4000, 0x4001};
    CHandleList<FakePart> list;
    list.SetModifiedLink(&modified);
    list.SetHandleCounterLink(&counter);
    list.SetSessionLink(&session);

    FakePart* a = list.Add(true);
    EXPECT_EQ(a->handle, 0x4000u);
    EXPECT_EQ(a->permission, 1u << 2);
    EXPECT_EQ(a->permissionCalls, 1);
    EXPECT_EQ(counter, 0x20u);  // the counter is not touched in client mode
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(list.FromHandle(0x4000), a);

    FakePart* b = list.Add(false);  // no handle wanted: no request
    EXPECT_EQ(b->handle, 0u);
    // Two replies were loaded and one remains, so Add(false) sent no request.
    EXPECT_EQ(session.replies.size(), 1u);
}

TEST(HandleListAdd, FailedOrInvalidServerHandleLeavesTheListUnchanged)
{
    int32_t modified = 0;
    ScriptedSession session;
    CHandleList<FakePart> list;
    list.SetModifiedLink(&modified);
    list.SetSessionLink(&session);
    Fill(list, 1);
    list.GetFirst();

    // The reply queue is still empty, so the session throws. The exception has to reach the caller
    // with its text intact.
    try {
        list.Add(true);
        FAIL() << "a closed server must raise";
    } catch (const CString& text) {
        EXPECT_EQ(text, "服务器已关闭！");
    }
    // A reply that arrives but is refused: 0x1F lies just below 0x20, where the counters in these
    // tests start. After both failures the node count, cursor and modified flag must be as before.
    session.replies = {0x1F};
    EXPECT_THROW(list.Add(true), CString);
    EXPECT_EQ(list.GetNodeNum(), 1);
    EXPECT_EQ(list.GetCursor()->tag, 1);
    EXPECT_EQ(modified, 0);
}

TEST(HandleListDelete, ClientModeKeepsObjectsOfOtherUsers)
{
    int32_t modified = 0;
    ScriptedSession session;
    CHandleList<FakePart> list;
    list.SetModifiedLink(&modified);
    list.SetSessionLink(&session);
    Fill(list, 3);
    list.GetByIndex(1)->permission = 1u << 5;  // another user's object
    // Mask 0x24 shares bit 0x4 with the current user, which is enough for deletion even though
    // another user's bit is set too. Tag 2 has only 0x20 and is refused.
    list.GetByIndex(2)->permission = (1u << 5) | session.userBit;

    EXPECT_EQ(list.DeleteByHandle(0x22), 0);
    EXPECT_EQ(modified, 1);  // marked although refused
    EXPECT_EQ(list.GetNodeNum(), 3);
    // The refused element stays under the cursor, because the search had already moved there.
    EXPECT_EQ(list.GetCursor()->tag, 2);
    EXPECT_EQ(list.DeleteByHandle(0x23), 1);
    EXPECT_EQ(Tags(list), (std::vector<int>{1, 2}));
}

}  // namespace
