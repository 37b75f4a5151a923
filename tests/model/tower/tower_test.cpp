// CTower: construction, Init and Empty, client mode, the lookups and removing rods.
#include "model/base/client_mode.h"
#include "model/tower/tower.h"
#include "model/base/version.h"
#include "model_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using modeltest::ScriptedSession;

// The observable state Init promises, gathered for comparison.
struct InitState {
    int32_t modules;
    std::string moduleName;
    int32_t moduleNumber;
    uint32_t moduleHandle;
    uint32_t counter;
    uint32_t activeModule;
    std::vector<int32_t> counts;

    // Compares the members in order, so a single EXPECT_EQ against kFresh checks the whole state.
    // The vectors must also have equal length, or the states differ even when each count is zero.
    bool operator==(const InitState&) const = default;
};

// Reading the module goes through GetFirst, which puts the cursor of the module list on its first
// element. A tower without a module gives an empty name, number -1 and handle 0, which can't equal
// kFresh.
InitState Capture(CTower& t)
{
    InitState s;
    s.modules = t.Module.GetNodeNum();
    CTowerModule* m = t.Module.GetFirst();
    s.moduleName = m ? m->name : "";
    s.moduleNumber = m ? m->number : -1;
    s.moduleHandle = m ? m->handle : 0;
    s.counter = t.m_dwHandleCounter;
    s.activeModule = t.m_hActiveModule;
    // Thirteen lists, matching the thirteen zeros in kFresh. A list added here needs one more zero
    // there.
    s.counts = { t.DatumPoint.GetNodeNum(), t.DatumLine.GetNodeNum(), t.DatumPlane.GetNodeNum(),
        t.Node.GetNodeNum(), t.Ls.GetNodeNum(), t.Jg.GetNodeNum(), t.GroupJg.GetNodeNum(),
        t.HuoQuJg.GetNodeNum(), t.Plank.GetNodeNum(), t.Joint.GetNodeNum(), t.Foot.GetNodeNum(),
        t.SupplementPart.GetNodeNum(), t.WeldPart.GetNodeNum() };
    return s;
}

// The module takes the counter's first value, 0x20, which leaves the counter at 0x21 and makes
// 0x20 the active module's handle too.
const InitState kFresh { 1, "呼高1", 1, 0x20, 0x21, 0x20, std::vector<int32_t>(13, 0) };

TEST(Tower, FreshTowerHoldsOneModule)
{
    CTower tower;
    EXPECT_EQ(Capture(tower), kFresh);
    EXPECT_EQ(tower.IsModified(), 1); // appending the module marks the model
    CTowerModule* module = tower.GetActiveModule();
    ASSERT_NE(module, nullptr);
    // The module points at the tower's own flag instead of keeping one, so marking the module
    // marks the tower.
    EXPECT_EQ(module->modifiedFlag, &tower.m_bModified);
    EXPECT_EQ(module->permission, 0x80000000u);
    EXPECT_EQ(module->GetBodyNo(), 1);
    EXPECT_EQ(tower.m_towerAxisX, f3dPoint(1, 0, 0));
    EXPECT_EQ(tower.m_towerAxisY, f3dPoint(0, 0, 1));
    EXPECT_EQ(tower.m_towerAxisZ, f3dPoint(0, -1, 0));
    EXPECT_EQ(tower.m_towerOrigin, f3dPoint(0, 0, 0));
    EXPECT_EQ(tower.m_nStoredA, 1);
    EXPECT_EQ(tower.m_nSegNum, 0);
    EXPECT_DOUBLE_EQ(tower.m_fMaxJgLength, 8500.0);
    EXPECT_EQ(tower.m_dwUsedLegWord, 1u);
    EXPECT_EQ(tower.m_dwHeaderValue, 0u);
    EXPECT_EQ(tower.m_nTaNum, 1);
    EXPECT_STREQ(tower.m_sPrjName, "");
    for (int16_t leg : tower.m_arrActiveQuadLegNo)
        EXPECT_EQ(leg, 1);
    EXPECT_EQ(tower.m_pEditPart, nullptr);
    EXPECT_EQ(tower.m_exchangeBuffer.GetGrowthStep(), 1024);
    // Holds only while no other tower is current: a tower built beside a current one doesn't take
    // its place, as CurrentTowerAndFileVersionText checks.
    EXPECT_EQ(CTower::GetCurTower(), &tower);
}

// The added node and angle move the counter past 0x21, and the second module joins the first.
// Reaching kFresh again therefore needs Empty to clear the lists and restart the counter, and the
// new module to get number 1 again.
TEST(Tower, EmptyThenInitGivesTheFreshState)
{
    CTower tower;
    tower.Node.Add(true);
    tower.Jg.Add(true);
    tower.Module.Add(true);
    tower.m_dwHeaderValue = 77;
    std::strcpy(tower.m_sPrjName, "工程");
    tower.Empty();
    EXPECT_EQ(tower.Module.GetNodeNum(), 0);
    EXPECT_EQ(tower.m_dwHandleCounter, 0x20u);
    tower.SetModified(0);
    tower.Empty();
    EXPECT_EQ(tower.IsModified(), 1); // emptying marks the model even when already empty
    tower.Init();
    EXPECT_EQ(Capture(tower), kFresh);
    EXPECT_EQ(tower.m_dwHeaderValue, 77u); // Init leaves the header value
    EXPECT_STREQ(tower.m_sPrjName, "");
}

TEST(Tower, InitWithoutEmptyTakesTheNextModuleNumber)
{
    CTower tower;
    tower.Init(); // lists and pools are not reset
    ASSERT_EQ(tower.Module.GetNodeNum(), 2);
    CTowerModule* second = tower.Module.GetTail();
    EXPECT_EQ(second->number, 2);
    // The first module got 0x20 in the constructor and is still in the list, so two modules now
    // share one handle. Empty has to come before Init wherever handles must stay unique.
    EXPECT_EQ(second->handle, 0x20u); // the counter restarted
    EXPECT_EQ(tower.m_hActiveModule, 0x20u);
}

// The view sets and m_pEditPart refer to objects by pointer. If Empty left them alone, they would
// still name objects that the tower's lists no longer hold.
TEST(Tower, EmptyDropsViewSetsAndThePartUnderEdit)
{
    CTower tower;
    CJgPart* jg = tower.Jg.Add(true);
    CNode* node = tower.Node.Add(true);
    tower.DispPartSet.Append(jg);
    tower.DispNodeSet.Append(node);
    tower.m_pEditPart = jg;
    tower.Empty();
    EXPECT_EQ(tower.DispPartSet.GetNodeNum(), 0);
    EXPECT_EQ(tower.DispNodeSet.GetNodeNum(), 0);
    EXPECT_EQ(tower.m_pEditPart, nullptr);
}

TEST(Tower, NewPartsTakeHandlesFromTheCounterAndTheTowerFlag)
{
    CTower tower;
    tower.SetModified(0);
    CNode* node = tower.Node.Add(true);
    CJgPart* jg = tower.Jg.Add(true);
    // 0x20 went to the module during construction, so the first part added gets 0x21.
    EXPECT_EQ(node->handle, 0x21u);
    EXPECT_EQ(jg->handle, 0x22u);
    EXPECT_EQ(tower.m_dwHandleCounter, 0x23u);
    EXPECT_EQ(tower.IsModified(), 1);
    EXPECT_EQ(jg->modifiedFlag, &tower.m_bModified);
    EXPECT_EQ(jg->permission, 0x80000000u);
    // Hands out the counter's present value and then raises it by one: 0x23 is returned and 0x24
    // is left for the next object.
    EXPECT_EQ(tower.GetNewHandle(), 0x23u);
    EXPECT_EQ(tower.m_dwHandleCounter, 0x24u);
    // With false the object gets no handle from the counter and keeps 0, the value for no handle.
    // Its caller is then the one to set a handle.
    CJgPart* noHandle = tower.Jg.Add(false);
    EXPECT_EQ(noHandle->handle, 0u);
}

// Each request uses up one reply in order: 0x500 for the module, 0x501 for the angle, 0x502 for
// the direct call. The fourth request finds no reply left and ends in a thrown CString.
TEST(Tower, ClientModeTakesHandlesAndOwnerBitFromTheSession)
{
    ScriptedSession session(0x8);
    session.replies = { 0x500, 0x501, 0x502 };
    CClientSessionScope scope(&session);
    CTower tower; // constructed in client mode: Init asks the server
    ASSERT_EQ(tower.Module.GetNodeNum(), 1);
    EXPECT_EQ(tower.Module.GetFirst()->handle, 0x500u);
    EXPECT_EQ(tower.Module.GetFirst()->permission, 0x8u);
    EXPECT_EQ(tower.m_hActiveModule, 0x500u);
    CJgPart* jg = tower.Jg.Add(true);
    EXPECT_EQ(jg->handle, 0x501u);
    EXPECT_EQ(jg->permission, 0x8u);
    EXPECT_EQ(jg->startPermission, 0x8u); // the angle's own SetPermission stamps its ends too
    EXPECT_EQ(jg->endPermission, 0x8u);
    EXPECT_EQ(tower.GetNewHandle(), 0x502u);
    EXPECT_EQ(tower.m_dwHandleCounter, 0x20u); // the counter is not touched in client mode
    // A try block instead of EXPECT_THROW, because the text carried by the CString is checked as
    // well as its type.
    try {
        tower.GetNewHandle();
        FAIL() << "expected the closed-server text";
    } catch (const CString& text) {
        EXPECT_STREQ(text, "服务器已关闭！");
    }
}

TEST(Tower, ClientModeInitFailureLeavesNoModule)
{
    // Built before the session scope, so its constructor still takes the handle from the counter.
    // Only the later Init runs in client mode and fails there.
    CTower tower;
    ScriptedSession session; // no replies: the server is gone
    CClientSessionScope scope(&session);
    tower.Empty();
    EXPECT_THROW(tower.Init(), CString);
    EXPECT_EQ(tower.Module.GetNodeNum(), 0);
    EXPECT_EQ(tower.GetActiveModule(), nullptr);
    // Without an active module the leg word falls back to 1.
    EXPECT_EQ(tower.GetActiveLegWord(0), 1u);
}

// Leg n stands for bit n - 1. Argument 0 uses the body number: 3 gives 1 << 2 = 4. Argument 3
// reads activeLegs[2]: leg 5 gives 1 << 4 = 0x10. Argument 1 still finds leg 1 and gives 1, while
// 9 gives the body's word 4 again.
TEST(Tower, ActiveLegWordFollowsTheActiveModule)
{
    CTower tower;
    CTowerModule* module = tower.GetActiveModule();
    module->cfgWord = 3; // body number 3
    module->activeLegs[2] = 5;
    EXPECT_EQ(tower.GetActiveLegWord(0), 4u);
    EXPECT_EQ(tower.GetActiveLegWord(3), 0x10u);
    EXPECT_EQ(tower.GetActiveLegWord(1), 1u);
    EXPECT_EQ(tower.GetActiveLegWord(9), 4u);
    // A new node is stamped with the word for argument 0, both in itself and in its link record,
    // so the module's body number has to be set before the node is added.
    CNode* node = tower.Node.Add(true);
    EXPECT_EQ(node->cfgWord, 4u);
    EXPECT_EQ(node->linkRec.cfgWord, 4u);
    tower.m_hActiveModule = 0x999;
    EXPECT_EQ(tower.GetActiveLegWord(0), 1u);
}

// A tower with one object of every kind, all carrying handles from the counter.
struct Populated {
    // The tower owns the objects; the pointers below are only shortcuts and are no longer valid
    // once a test deletes the object or empties the tower.
    CTower tower;
    CDatumPoint* point;
    CDatumLine* line;
    CDatumPlane* plane;
    CJgPart* jg;
    CHuoQuJgPart* bent;
    CGroupJgPart* group;
    CNode* node;
    CPlankPart* plank;
    CJoint* joint;
    CFootPlank* foot;
    CLsPart* ls;
    CSupplementPart* supp;
    CWeldPart* weld;

    Populated()
    {
        point = tower.DatumPoint.Add(true);
        line = tower.DatumLine.Add(true);
        plane = tower.DatumPlane.Add(true);
        jg = tower.Jg.Add(true);
        bent = tower.HuoQuJg.Add(true);
        group = tower.GroupJg.Add(true);
        node = tower.Node.Add(true);
        plank = tower.Plank.Add(true);
        joint = tower.Joint.Add(true);
        foot = tower.Foot.Add(true);
        ls = tower.Ls.Add(true);
        supp = tower.SupplementPart.Add(true);
        weld = tower.WeldPart.Add(true);
    }
};

TEST(TowerLookup, FromHandleFindsEveryKind)
{
    Populated p;
    const std::vector<CPart*> all = { p.point, p.line, p.plane, p.jg, p.bent, p.group, p.node, p.plank,
        p.joint, p.foot, p.ls, p.supp, p.weld };
    for (CPart* part : all)
        EXPECT_EQ(p.tower.FromHandle(part->handle), part) << std::hex << part->handle;
    EXPECT_EQ(p.tower.FromHandle(0x20), nullptr); // the calculation module
    EXPECT_EQ(p.tower.FromHandle(0x9999), nullptr);
    // 0 is what objects added without a handle carry, so it must not find one of them.
    EXPECT_EQ(p.tower.FromHandle(0), nullptr);
    EXPECT_EQ(p.node->partType, PART_TYPE_NODE);
    EXPECT_EQ(p.jg->partType, PART_TYPE_ROD);
    EXPECT_EQ(p.ls->partType, PART_TYPE_BOLT);
    EXPECT_EQ(p.plank->partType, PART_TYPE_PLATE);
    EXPECT_EQ(p.joint->partType, PART_TYPE_JOINT);
    EXPECT_EQ(p.foot->partType, PART_TYPE_FOOT);
    EXPECT_NE(p.point->partType, PART_TYPE_NODE); // a datum point never passes for a node
}

TEST(TowerLookup, FromHandleSearchesInTheFixedOrder)
{
    // Pairs of lists given the same handle: the earlier list of the search order wins.
    Populated p;
    const uint32_t h = 0x777;
    // A handle written directly into an object that is already listed is followed by
    // ReindexHandles, so that the lookup works with the new value.
    p.jg->handle = h;
    p.point->handle = h;
    p.tower.Jg.ReindexHandles();
    p.tower.DatumPoint.ReindexHandles();
    EXPECT_EQ(p.tower.FromHandle(h), p.point);

    // The values 1, 2 and 3 used to take an object out of the contest lie below 0x20, where the
    // counter starts, so they can't meet a handle it gave out. Each stage thus leaves h with
    // exactly two objects.
    p.point->handle = 1;
    p.tower.DatumPoint.ReindexHandles();
    p.node->handle = h;
    p.tower.Node.ReindexHandles();
    EXPECT_EQ(p.tower.FromHandle(h), p.jg); // angles before nodes

    p.jg->handle = 2;
    p.tower.Jg.ReindexHandles();
    p.group->handle = h;
    p.tower.GroupJg.ReindexHandles();
    EXPECT_EQ(p.tower.FromHandle(h), p.group); // combined angles before nodes

    p.group->handle = 3;
    p.tower.GroupJg.ReindexHandles();
    p.ls->handle = h;
    p.tower.Ls.ReindexHandles();
    EXPECT_EQ(p.tower.FromHandle(h), p.node); // nodes before bolts
}

// Code may look up handles in the middle of a GetFirst/GetNext walk over the same list. A lookup
// that moved the cursor would make such a walk skip or repeat elements.
TEST(TowerLookup, FromHandleLeavesEveryCursorInPlace)
{
    Populated p;
    // A second element in every list, so the cursor can stand on the first one.
    CTower& t = p.tower;
    t.DatumPoint.Add(true);
    t.DatumLine.Add(true);
    t.DatumPlane.Add(true);
    t.Jg.Add(true);
    t.HuoQuJg.Add(true);
    t.GroupJg.Add(true);
    t.Node.Add(true);
    t.Plank.Add(true);
    t.Joint.Add(true);
    t.Foot.Add(true);
    t.Ls.Add(true);
    t.SupplementPart.Add(true);
    t.WeldPart.Add(true);
    // Called for the side effect alone: GetFirst sets the cursor on the first element, while
    // adding left it on the second.
    t.DatumPoint.GetFirst();
    t.DatumLine.GetFirst();
    t.DatumPlane.GetFirst();
    t.Jg.GetFirst();
    t.HuoQuJg.GetFirst();
    t.GroupJg.GetFirst();
    t.Node.GetFirst();
    t.Plank.GetFirst();
    t.Joint.GetFirst();
    t.Foot.GetFirst();
    t.Ls.GetFirst();
    t.SupplementPart.GetFirst();
    // The welded assemblies' cursor stays on their tail.
    for (uint32_t h : { p.weld->handle, t.WeldPart.GetTail()->handle, 0x9999u, p.node->handle })
        t.FromHandle(h);
    t.FromRodHandle(p.group->handle);
    EXPECT_EQ(t.DatumPoint.GetCursor(), p.point);
    EXPECT_EQ(t.DatumLine.GetCursor(), p.line);
    EXPECT_EQ(t.DatumPlane.GetCursor(), p.plane);
    EXPECT_EQ(t.Jg.GetCursor(), p.jg);
    EXPECT_EQ(t.HuoQuJg.GetCursor(), p.bent);
    EXPECT_EQ(t.GroupJg.GetCursor(), p.group);
    EXPECT_EQ(t.Node.GetCursor(), p.node);
    EXPECT_EQ(t.Plank.GetCursor(), p.plank);
    EXPECT_EQ(t.Joint.GetCursor(), p.joint);
    EXPECT_EQ(t.Foot.GetCursor(), p.foot);
    EXPECT_EQ(t.Ls.GetCursor(), p.ls);
    EXPECT_EQ(t.SupplementPart.GetCursor(), p.supp);
    EXPECT_EQ(t.WeldPart.GetCursor(), t.WeldPart.GetByIndex(1));
    EXPECT_EQ(t.Jg.GetNext(), t.Jg.GetByIndex(1)); // a walk goes on where it was
}

TEST(TowerLookup, IndexFollowsDeletionsAndEmptying)
{
    Populated p;
    CTower& t = p.tower;
    // The handles are copied first, because the objects can't be read any more after they are
    // deleted.
    const uint32_t jgHandle = p.jg->handle;
    const uint32_t nodeHandle = p.node->handle;
    ASSERT_EQ(t.FromHandle(jgHandle), p.jg);
    ASSERT_EQ(t.Jg.DeleteByHandle(jgHandle), 1);
    EXPECT_EQ(t.FromHandle(jgHandle), nullptr);
    EXPECT_EQ(t.FromRodHandle(jgHandle), nullptr);
    CJgPart* again = t.Jg.Add(false);
    again->handle = jgHandle; // a serialiser sets the stored handle after appending
    EXPECT_EQ(t.FromHandle(jgHandle), again);
    t.Empty();
    EXPECT_EQ(t.FromHandle(nodeHandle), nullptr);
    EXPECT_EQ(t.FromHandle(jgHandle), nullptr);
    // No Init has run since Empty, so there is no module and the node gets 0x20. Handles are
    // reused after emptying, which is why an old index entry must not survive it.
    CNode* fresh = t.Node.Add(true);
    EXPECT_EQ(fresh->handle, 0x20u);
    EXPECT_EQ(t.FromHandle(0x20), fresh);
}

TEST(TowerLookup, FromRodHandleOrder)
{
    Populated p;
    CTower& t = p.tower;
    EXPECT_EQ(t.FromRodHandle(p.jg->handle), p.jg);
    EXPECT_EQ(t.FromRodHandle(p.bent->handle), p.bent);
    EXPECT_EQ(t.FromRodHandle(p.group->handle), p.group);
    EXPECT_EQ(t.FromRodHandle(p.node->handle), nullptr);
    EXPECT_EQ(t.FromRodHandle(p.point->handle), nullptr);
    p.bent->handle = p.group->handle;
    t.HuoQuJg.ReindexHandles();
    EXPECT_EQ(t.FromRodHandle(p.group->handle), p.bent); // bent angles before combined angles
}

// Unlike FromHandle, this search moves the node cursor: onto the node found, or onto the last node
// when the number is missing. It must not be called inside a walk over Node that relies on the
// cursor.
TEST(TowerLookup, FromNodePointILeavesTheCursorOnTheNode)
{
    CTower tower;
    for (int32_t n : { 10, 21, 32 }) {
        CNode* node = tower.Node.Add(true);
        node->nodeNo = n;
    }
    CNode* found = tower.FromNodePointI(21);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->nodeNo, 21);
    EXPECT_EQ(tower.Node.GetCursor(), found);
    EXPECT_EQ(tower.FromNodePointI(99), nullptr);
    EXPECT_EQ(tower.Node.GetCursor(), tower.Node.GetByIndex(2));
}

TEST(TowerLookup, NodeScope)
{
    CTower tower;
    SCOPE_STRU box;
    box.VerifyVertex(f3dPoint(1, 2, 3));
    // Without nodes the box keeps what it held, here the single point (1, 2, 3).
    tower.GetNodeScope(box);
    EXPECT_DOUBLE_EQ(box.fMinX, 1);
    EXPECT_DOUBLE_EQ(box.fMaxZ, 3);
    tower.Node.Add(true)->pos.Set(-5, 10, 0);
    tower.Node.Add(true)->pos.Set(4, -1, 7);
    tower.Node.GetFirst();
    // The limits come from the nodes (-5, 10, 0) and (4, -1, 7): x from -5 to 4, y from -1 to 10,
    // z from 0 to 7. The earlier point lies inside and shows in none of them.
    tower.GetNodeScope(box);
    EXPECT_DOUBLE_EQ(box.fMinX, -5);
    EXPECT_DOUBLE_EQ(box.fMaxX, 4);
    EXPECT_DOUBLE_EQ(box.fMinY, -1);
    EXPECT_DOUBLE_EQ(box.fMaxY, 10);
    EXPECT_DOUBLE_EQ(box.fMinZ, 0);
    EXPECT_DOUBLE_EQ(box.fMaxZ, 7);
    EXPECT_EQ(tower.Node.GetCursor(), tower.Node.GetByIndex(0));
}

// The search ignores letter case, so "103A" fits both the bent angle and the plain angle's "103a".
// Split angles and virtual son angles are passed over, although their numbers are in the list.
TEST(TowerLookup, FromPartNo)
{
    CTower tower;
    CJgPart* split = tower.Jg.Add(true);
    split->classFlags = JG_CLASS_SPLIT;
    std::strcpy(split->partNo, "101");
    CJgPart* hiddenSon = tower.Jg.Add(true);
    hiddenSon->classFlags = JG_CLASS_PLAIN | JG_CLASS_SON;
    hiddenSon->isVirtual = 1;
    std::strcpy(hiddenSon->partNo, "102");
    CJgPart* plain = tower.Jg.Add(true);
    std::strcpy(plain->partNo, "103a");
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    std::strcpy(bent->partNo, "103A");
    CJgPart* full = tower.Jg.Add(true);
    // memcpy because strcpy would write a seventeenth byte, the terminator, past the field. The
    // comparison in turn has to stop after 16 characters.
    std::memcpy(full->partNo, "ABCDEFGHIJKLMNOP", 16); // all 16 bytes used, no terminator

    CSupplementPart* extra = tower.SupplementPart.Add(true);
    std::strcpy(extra->sPartNo, "S-7");

    EXPECT_EQ(tower.FromPartNo("s-7"), extra); // supplementary parts keep their number in sPartNo
    EXPECT_EQ(tower.FromPartNo("103A"), bent); // bent angles first
    EXPECT_EQ(tower.FromPartNo("101"), nullptr);
    EXPECT_EQ(tower.FromPartNo("102"), nullptr);
    bent->partNo[0] = '\0';
    EXPECT_EQ(tower.FromPartNo("103A"), plain);
    EXPECT_EQ(tower.Jg.GetCursor(), plain);
    EXPECT_EQ(tower.FromPartNo("abcdefghijklmnop"), full);
    EXPECT_EQ(tower.FromPartNo(nullptr), nullptr);
}

TEST(TowerDelete, DelHuoQuJgOfRodRemovesFromTheRightList)
{
    Populated p;
    CTower& t = p.tower;
    const uint32_t nodeHandle = p.node->handle;
    // A handle that belongs to no rod gives 0 and deletes nothing.
    EXPECT_EQ(t.DelHuoQuJgOfRod(nodeHandle), 0);
    EXPECT_EQ(t.Node.GetNodeNum(), 1);

    t.SetModified(0);
    t.DispPartSet.Append(p.group);
    t.m_pEditPart = p.group;
    EXPECT_EQ(t.DelHuoQuJgOfRod(p.group->handle), 1);
    EXPECT_EQ(t.GroupJg.GetNodeNum(), 0);
    EXPECT_EQ(t.DispPartSet.GetNodeNum(), 0);
    EXPECT_EQ(t.m_pEditPart, nullptr);
    EXPECT_EQ(t.IsModified(), 1);
    EXPECT_EQ(t.DelHuoQuJgOfRod(p.bent->handle), 1);
    EXPECT_EQ(t.HuoQuJg.GetNodeNum(), 0);
    EXPECT_EQ(t.DelHuoQuJgOfRod(p.jg->handle), 1);
    EXPECT_EQ(t.Jg.GetNodeNum(), 0);
}

TEST(TowerDelete, DeletingASegmentTakesItsBentAngleAlong)
{
    CTower t;
    CJgPart* seg1 = t.Jg.Add(true);
    CJgPart* seg2 = t.Jg.Add(true);
    CHuoQuJgPart* bent = t.HuoQuJg.Add(true);
    bent->segList.Append(seg1);
    bent->segList.Append(seg2);
    // The link is set in both directions, segment list and handle, since the deletion starts from
    // a segment and has to reach the bent angle. The other segment stays as an angle.
    seg1->bentJgHandle = seg2->bentJgHandle = bent->handle;
    const uint32_t seg2Handle = seg2->handle;
    EXPECT_EQ(t.DelHuoQuJgOfRod(seg1->handle), 1);
    EXPECT_EQ(t.HuoQuJg.GetNodeNum(), 0);
    ASSERT_EQ(t.Jg.GetNodeNum(), 1);
    EXPECT_EQ(t.Jg.GetFirst()->handle, seg2Handle);
}

// A rod is deleted only if its permission shares a bit with the session's 0x2: 0x4 & 0x2 is 0 and
// the angle stays, 0x6 & 0x2 is 2 and it goes. Both calls return 1, so the result doesn't tell
// whether the rod is gone.
TEST(TowerDelete, ClientModeKeepsRodsOfOtherUsers)
{
    CTower t;
    ScriptedSession session(0x2);
    session.replies = { 0x40, 0x41 };
    CClientSessionScope scope(&session);
    t.Empty();
    t.Init();
    CJgPart* jg = t.Jg.Add(true);
    jg->SetPermission(0x4); // another user's angle
    EXPECT_EQ(t.DelHuoQuJgOfRod(0x41), 1);
    EXPECT_EQ(t.Jg.GetNodeNum(), 1);
    jg->SetPermission(0x6);
    EXPECT_EQ(t.DelHuoQuJgOfRod(0x41), 1);
    EXPECT_EQ(t.Jg.GetNodeNum(), 0);
}

TEST(Tower, CurrentTowerAndFileVersionText)
{
    CTower first;
    std::strcpy(first.m_sVersion, "2.71.0.1");
    EXPECT_EQ(CompareFileVersion("2.71.0.1"), 0);
    {
        CTower second; // the first stays current
        EXPECT_EQ(CTower::GetCurTower(), &first);
        CTower* previous = CTower::SetCurTower(&second);
        EXPECT_EQ(previous, &first);
        // The result is the sign of the current tower's version text against the argument: -1 for
        // older, 0 for equal, 1 for newer. An empty text counts as older than 1.0.0.0.
        EXPECT_EQ(CompareFileVersion("1.0.0.0"), -1); // the second's empty version text
        CTower::SetCurTower(&first);
    }
    EXPECT_EQ(CTower::GetCurTower(), &first);
    EXPECT_EQ(CompareFileVersion("2.70.0.0"), 1);
}

TEST(Tower, SplitFilePath)
{
    CString folder, name, ext;
    SplitFilePath("/home/user/towers/T1.vek", &folder, &name, &ext);
    EXPECT_STREQ(folder, "/home/user/towers/");
    EXPECT_STREQ(name, "T1");
    EXPECT_STREQ(ext, ".vek");
    // With neither slash nor dot, folder and extension are set to empty, overwriting the values of
    // the call before. A null output is skipped.
    SplitFilePath("plain", &folder, nullptr, &ext);
    EXPECT_STREQ(folder, "");
    EXPECT_STREQ(ext, "");
    // Only the last dot starts the extension, so "b.c.dat" splits into "b.c" and ".dat".
    SplitFilePath("/a/b.c.dat", nullptr, &name, nullptr);
    EXPECT_STREQ(name, "b.c");
}

} // namespace
