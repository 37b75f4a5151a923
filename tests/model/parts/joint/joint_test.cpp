// Joints hold their splice parts by handle and key: appending, key lookups, walks that drop deleted parts.
#include "model/base/client_mode.h"
#include "model/parts/joint/joint.h"
#include "model/tower/tower.h"
#include "tests/model/model_session.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Iterates the stored entries directly and never looks them up in the tower, so an entry whose
// part is gone still shows up here. That is how the tests tell whether a walk really removed it.
std::vector<uint32_t> Handles(CHandleList<CJointPartKey>& list)
{
    std::vector<uint32_t> out;
    for (const CJointPartKey& e : list)
        out.push_back(e.handle);
    return out;
}

std::vector<char> Keys(CHandleList<CJointPartKey>& list)
{
    std::vector<char> out;
    for (const CJointPartKey& e : list)
        out.push_back(e.key);
    return out;
}

} // namespace

TEST(JointParts, ConstructorZeroesEverythingButTypeAndOwner)
{
    CTower tower; // its active module would otherwise give the leg word
    CJoint j;
    EXPECT_EQ(j.partType, PART_TYPE_JOINT);
    // The top bit is the permission a part gets outside a client session; inside one it takes the
    // session's user bit instead, as with 0x10 further down.
    EXPECT_EQ(j.permission, 0x80000000u);
    EXPECT_EQ(j.cfgWord, 0u);
    EXPECT_EQ(j.statMatCoef, 0);
    EXPECT_EQ(j.handle, 0u);
    EXPECT_EQ(j.layer[0], '\0');
    EXPECT_STREQ(j.Notes(), "");
    EXPECT_EQ(j.ucs.axis_x.x, 0.0);
    EXPECT_EQ(j.ucs.axis_z.z, 0.0);
    EXPECT_EQ(j.jointStyle, 0);
    EXPECT_EQ(j.offsetDist, 0.0);
    EXPECT_EQ(j.designWord[2], 0);
    // The OR of the three handles is 0 only if each one is 0.
    EXPECT_EQ(j.baseNodeHandle | j.baseJgHandle1 | j.baseJgHandle2, 0u);
    EXPECT_EQ(j.jgList.GetNodeNum(), 0);
    EXPECT_EQ(j.plankList.GetNodeNum(), 0);
}

// The append compares only the handle value: no tower is set up here, and 0x21 is accepted
// although it names nothing. The limit itself, 0x20, is still refused.
TEST(JointParts, HandleFormsRefuseHandlesUpTo0x20)
{
    struct Case {
        uint32_t handle;
        int result;
    };
    const Case cases[] = { { 0, 0 }, { 0x1F, 0 }, { 0x20, 0 }, { 0x21, 1 }, { 0xFFFFFFFF, 1 } };
    for (const Case& c : cases) {
        // A fresh joint for each case keeps the lists empty beforehand, so the node count must
        // equal the result: 0 after a refusal, 1 after an append.
        CJoint j;
        EXPECT_EQ(j.AppendJgHandle(c.handle, 'A'), c.result) << std::hex << c.handle;
        EXPECT_EQ(j.AppendPlankHandle(c.handle, 'E'), c.result) << std::hex << c.handle;
        EXPECT_EQ(j.jgList.GetNodeNum(), c.result);
        EXPECT_EQ(j.plankList.GetNodeNum(), c.result);
    }
}

TEST(JointParts, AppendMakesWrapAnglesAndJointPlatesInTheTower)
{
    CTower tower;
    CJoint* j = tower.Joint.Add(true);
    // Cleared after the joint is added, so that the 1 checked below can only come from the
    // appends.
    tower.m_bModified = 0;
    CJgPart* a = j->AppendJg('A');
    CJgPart* b = j->AppendJg('B');
    CPlankPart* e = j->AppendPlank('E');
    ASSERT_TRUE(a && b && e);
    EXPECT_EQ(a->classFlags, uint32_t(JG_CLASS_WRAP));
    EXPECT_EQ(e->plankStyle, PLANK_STYLE_JOINT);
    // The tower owns the new part and finds it by handle; the joint keeps just the handle and the
    // key.
    EXPECT_EQ(tower.Jg.FromHandle(a->handle), a);
    EXPECT_EQ(tower.Plank.FromHandle(e->handle), e);
    EXPECT_NE(a->handle, b->handle);
    EXPECT_EQ(tower.m_bModified, 1);
    EXPECT_EQ(Handles(j->jgList), (std::vector<uint32_t> { a->handle, b->handle }));
    EXPECT_EQ(Keys(j->jgList), (std::vector<char> { 'A', 'B' }));
    EXPECT_EQ(Handles(j->plankList), (std::vector<uint32_t> { e->handle }));
    EXPECT_EQ(Keys(j->plankList), (std::vector<char> { 'E' }));
}

TEST(JointParts, AppendInClientModeTakesTheServerHandleAndUserBit)
{
    modeltest::ScriptedSession session(0x10);
    // One reply answers one request for a handle: the tower takes the first, the two appends the
    // others. The fourth request finds none left, which makes the later appends throw.
    session.replies = { 0x700, 0x701, 0x702 };
    // The scope has to open before the tower is built, because the tower already asks for a handle
    // while it is set up.
    CClientSessionScope scope(&session);
    CTower tower; // Init takes 0x700 for its module
    CJoint j;
    CJgPart* a = j.AppendJg('a');
    CPlankPart* e = j.AppendPlank('e');
    ASSERT_TRUE(a && e);
    EXPECT_EQ(a->handle, 0x701u);
    EXPECT_EQ(a->permission, 0x10u);
    EXPECT_EQ(e->handle, 0x702u);
    EXPECT_EQ(e->permission, 0x10u);
    // The server is gone: the text passes through and nothing is listed.
    EXPECT_THROW(j.AppendJg('B'), CString);
    EXPECT_THROW(j.AppendPlank('F'), CString);
    // The handle is requested before the entry is listed, so the throw leaves the counts at 1.
    EXPECT_EQ(j.jgList.GetNodeNum(), 1);
    EXPECT_EQ(j.plankList.GetNodeNum(), 1);
}

// The keys 'b' and 'B' count as equal, so both lookups give the first entry stored, 0x51, and 0x52
// cannot be reached by key. Duplicates are accepted on append.
TEST(JointParts, KeysCompareRegardlessOfCase)
{
    CJoint j;
    j.AppendPlankHandle(0x40, 'E');
    j.AppendPlankHandle(0x41, 'f');
    j.AppendJgHandle(0x50, 'A');
    j.AppendJgHandle(0x51, 'b');
    j.AppendJgHandle(0x52, 'B');
    struct Case {
        bool plank;
        char key;
        uint32_t handle; // 0: none
    };
    const Case cases[] = { { true, 'e', 0x40 }, { true, 'E', 0x40 }, { true, 'F', 0x41 }, { true, 'A', 0 },
        { false, 'a', 0x50 }, { false, 'B', 0x51 }, { false, 'b', 0x51 }, { false, 'E', 0 },
        { false, '\0', 0 } };
    for (const Case& c : cases) {
        CJointPartKey* e = c.plank ? j.FindPlankByKey(c.key) : j.FindJgByKey(c.key);
        if (c.handle == 0) {
            EXPECT_EQ(e, nullptr) << c.key;
            continue;
        }
        ASSERT_NE(e, nullptr) << c.key;
        EXPECT_EQ(e->handle, c.handle) << c.key;
        // A hit leaves the list's cursor on the found entry. The walks use the same cursor, so a
        // lookup in the middle of a walk changes where it goes on.
        EXPECT_EQ((c.plank ? j.plankList : j.jgList).GetCursor(), e);
    }
    // The entry keeps the case it was stored with.
    EXPECT_EQ(j.FindJgByKey('B')->key, 'b');
}

TEST(JointParts, WalkSkipsAndDropsADeletedPlate)
{
    CTower tower;
    CJoint j;
    CPlankPart* first = j.AppendPlank('E');
    // Only the handle is kept for this plate, since a pointer to it would dangle after the delete
    // below.
    uint32_t second = j.AppendPlank('F')->handle;
    CPlankPart* third = j.AppendPlank('G');
    ASSERT_EQ(tower.Plank.DeleteByHandle(second), 1);
    EXPECT_EQ(j.GetFirstPlank(), first);
    // The list is E, dead F, G at this point. The step from E meets F, fails to resolve it,
    // removes the entry and goes on to G within the same call.
    EXPECT_EQ(j.GetNextPlank(), third);
    // After the removal the cursor rests on the entry of the plate just returned, so the next step
    // starts from the right place.
    EXPECT_EQ(j.plankList.GetCursor()->key, 'G');
    EXPECT_EQ(j.GetNextPlank(), nullptr);
    EXPECT_EQ(Handles(j.plankList), (std::vector<uint32_t> { first->handle, third->handle }));
}

// Which angles are deleted from the tower before a walk, and what the walk then yields.
TEST(JointParts, WalkOverAnglesDropsDeadEntriesAnywhere)
{
    struct Case {
        std::vector<int> deleted; // positions among five appended angles
        std::vector<int> live;
    };
    // The rows put dead entries at the head, in a run at the head, at the tail, in the middle and
    // everywhere. With { 0, 1 } GetFirstJg alone has to drop two entries; with { 1, 2, 4 } one
    // step drops a run and the last one drops the tail.
    const Case cases[] = {
        { {}, { 0, 1, 2, 3, 4 } },
        { { 0 }, { 1, 2, 3, 4 } },
        { { 0, 1 }, { 2, 3, 4 } },
        { { 4 }, { 0, 1, 2, 3 } },
        { { 1, 2, 4 }, { 0, 3 } },
        { { 0, 2, 3 }, { 1, 4 } },
        { { 0, 1, 2, 3, 4 }, {} },
    };
    for (const Case& c : cases) {
        CTower tower;
        CJoint j;
        // Handles are kept instead of pointers because some of the angles are deleted before the
        // walk, and the expected lists are built from these values.
        std::vector<uint32_t> handles;
        for (int i = 0; i < 5; ++i)
            handles.push_back(j.AppendJg(char('A' + i))->handle);
        for (int i : c.deleted)
            ASSERT_EQ(tower.DelHuoQuJgOfRod(handles[i]), 1);
        std::vector<uint32_t> walked;
        // The walk has to run until it returns null: a dead entry at the tail, as in { 4 }, is
        // dropped only by that last step.
        for (CRodPart* rod = j.GetFirstJg(); rod; rod = j.GetNextJg())
            walked.push_back(rod->handle);
        std::vector<uint32_t> expected;
        for (int i : c.live)
            expected.push_back(handles[i]);
        EXPECT_EQ(walked, expected);
        EXPECT_EQ(Handles(j.jgList), expected);
        EXPECT_EQ(j.jgList.GetNodeNum(), int32_t(expected.size()));
    }
}

// An angle entry may name a plain, a bent or a combined angle, each kept in its own list of the
// tower, which is why the walk returns the common base CRodPart. An entry found in none of them is
// dropped like a deleted one.
TEST(JointParts, AnglesResolveThroughBentAndCombinedAngles)
{
    CTower tower;
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    CGroupJgPart* group = tower.GroupJg.Add(true);
    CJoint j;
    j.AppendJgHandle(bent->handle, 'A');
    j.AppendJgHandle(0x9999, 'B'); // names nothing
    j.AppendJgHandle(group->handle, 'C');
    // The cast makes the comparison use the CRodPart address, which is what the walk returns.
    EXPECT_EQ(j.GetFirstJg(), static_cast<CRodPart*>(bent));
    EXPECT_EQ(j.GetNextJg(), static_cast<CRodPart*>(group));
    EXPECT_EQ(j.GetNextJg(), nullptr);
    EXPECT_EQ(Keys(j.jgList), (std::vector<char> { 'A', 'C' }));
}

TEST(JointParts, WalkLeavesThePlateListCursorAlone)
{
    CTower tower;
    CJoint j;
    CPlankPart* p1 = j.AppendPlank('E');
    CPlankPart* p2 = j.AppendPlank('F');
    // GetFirst puts the tower list's cursor on p1. The walk then resolves p1 and p2 by handle
    // without moving it, so a loop over tower.Plank may walk a joint's plates in its body.
    ASSERT_EQ(tower.Plank.GetFirst(), p1);
    EXPECT_EQ(j.GetFirstPlank(), p1);
    EXPECT_EQ(j.GetNextPlank(), p2);
    EXPECT_EQ(tower.Plank.GetCursor(), p1);
}

// With no current tower a handle cannot be judged dead, so the walks return null but keep the
// entries. The appends have nowhere to make a part, and list nothing either.
TEST(JointParts, WithoutATowerNothingResolvesAndNothingIsDropped)
{
    CTower tower;
    CJoint j;
    j.AppendPlank('E');
    j.AppendJg('A');
    // The call returns the tower that was current before, which is put back below.
    CTower* previous = CTower::SetCurTower(nullptr);
    EXPECT_EQ(j.GetFirstPlank(), nullptr);
    EXPECT_EQ(j.GetFirstJg(), nullptr);
    EXPECT_EQ(j.AppendJg('B'), nullptr);
    EXPECT_EQ(j.AppendPlank('F'), nullptr);
    CTower::SetCurTower(previous);
    EXPECT_EQ(j.jgList.GetNodeNum(), 1);
    EXPECT_EQ(j.plankList.GetNodeNum(), 1);
}

TEST(JointParts, EmptyPartListsLeavesThePartsInTheTower)
{
    CTower tower;
    CJoint j;
    CPlankPart* p = j.AppendPlank('E');
    CJgPart* a = j.AppendJg('A');
    j.EmptyPartLists();
    EXPECT_EQ(j.jgList.GetNodeNum(), 0);
    EXPECT_EQ(j.plankList.GetNodeNum(), 0);
    // The cursor must be reset along with the entries, or it would still point at a freed one.
    EXPECT_EQ(j.jgList.GetCursor(), nullptr);
    EXPECT_EQ(j.plankList.GetFirst(), nullptr);
    EXPECT_EQ(tower.Plank.FromHandle(p->handle), p);
    EXPECT_EQ(tower.Jg.FromHandle(a->handle), a);
    // A joint destroyed with entries frees only them.
    {
        CJoint* k = tower.Joint.Add(true);
        // The angle appended to the first joint is now listed by a second one; the lists hold
        // handles and own no parts.
        k->AppendJgHandle(a->handle, 'A');
        ASSERT_EQ(tower.Joint.DeleteByHandle(k->handle), 1);
    }
    EXPECT_EQ(tower.Jg.FromHandle(a->handle), a);
}
