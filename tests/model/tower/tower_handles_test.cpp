// Handle counter after a load, renaming a handle, bolt counting references and client-mode handle requests.
#include "tower_fixture.h"

#include "model/base/client_mode.h"
#include "model_session.h"

#include <gtest/gtest.h>

namespace {

using towertest::TowerFixture;

TEST(RecalHandleCounter, LargestHandleOfAnyListPlusOne)
{
    struct Case {
        const char* what;
        void (*place)(CTower&, uint32_t);
    };
    const Case cases[] = {
        { "datum point", [](CTower& t, uint32_t h) { t.DatumPoint.AppendNode()->handle = h; } },
        { "module", [](CTower& t, uint32_t h) { t.Module.AppendNode()->handle = h; } },
        { "welded assembly", [](CTower& t, uint32_t h) { t.WeldPart.AppendNode()->handle = h; } },
        { "foot plate", [](CTower& t, uint32_t h) { t.Foot.AppendNode()->handle = h; } },
        { "bolt", [](CTower& t, uint32_t h) { t.Ls.AppendNode()->handle = h; } },
    };
    for (const Case& c : cases) {
        TowerFixture f;
        f.tower.Empty(); // as the reader starts
        f.tower.Node.AppendNode()->handle = 0x40;
        c.place(f.tower, 0x1234);
        f.tower.RecalHandleCounter();
        EXPECT_EQ(f.tower.m_dwHandleCounter, 0x1235u) << c.what;
    }
}

TEST(RecalHandleCounter, NeverLowersTheCounterAndComparesSigned)
{
    TowerFixture f;
    f.tower.Empty();
    f.tower.Node.AppendNode()->handle = 0x80000005u; // negative as a signed value
    f.tower.m_dwHandleCounter = 0x500;
    f.tower.RecalHandleCounter();
    EXPECT_EQ(f.tower.m_dwHandleCounter, 0x501u);
}

TEST(ReplaceHandleRef, OwnHandlesAndLinksAreRenamedAndFoundAgain)
{
    TowerFixture f;
    CNode* a = f.NewNode();
    CNode* b = f.NewNode(f3dPoint(0, 0, 100));
    CJgPart* old = f.NewJg(a, b);
    CJgPart* user = f.NewJg(a, b);
    const uint32_t hOld = old->handle;
    ASSERT_EQ(f.tower.Jg.FromHandle(hOld), old); // indexed under the old handle
    user->fatherJgHandle = hOld;
    user->EditStartPosPara().datumJgHandle = hOld;
    user->EditEndPosPara().bendDatumJgHandle = hOld;
    user->EditNormYDesign().refJgHandle = hOld;
    a->attachJg[1] = hOld;
    a->fatherJgHandle = hOld;
    CJoint* joint = f.tower.Joint.Add(true);
    joint->baseJgHandle2 = hOld;
    joint->AppendJgHandle(hOld, 'A');
    CFootPlank* foot = f.tower.Foot.Add(true);
    foot->baseJgHandle = hOld;
    CLsPart* bolt = f.NewBolt();
    bolt->EditPosDesign().datumJg1Handle = hOld; // bolts are not changed

    const uint32_t hNew = 0x9000;
    f.tower.ReplaceHandleRef(hOld, hNew);
    EXPECT_EQ(f.tower.Jg.FromHandle(hNew), old);
    EXPECT_EQ(f.tower.Jg.FromHandle(hOld), nullptr);
    EXPECT_EQ(user->fatherJgHandle, hNew);
    EXPECT_EQ(user->StartPosPara().datumJgHandle, hNew);
    EXPECT_EQ(user->EndPosPara().bendDatumJgHandle, hNew);
    EXPECT_EQ(user->NormYDesign().refJgHandle, hNew);
    EXPECT_EQ(a->attachJg[1], hNew);
    EXPECT_EQ(a->fatherJgHandle, hNew);
    EXPECT_EQ(joint->baseJgHandle2, hNew);
    EXPECT_EQ(joint->jgList.GetFirst()->handle, hNew);
    EXPECT_EQ(foot->baseJgHandle, hNew);
    EXPECT_EQ(bolt->PosDesign().datumJg1Handle, hOld);

    // A node renamed the same way.
    const uint32_t hA = a->handle;
    CPlankPart* plate = f.NewPlate(hA);
    f.tower.ReplaceHandleRef(hA, 0x9001);
    EXPECT_EQ(f.tower.Node.FromHandle(0x9001), a);
    EXPECT_EQ(plate->datumNodeHandle, 0x9001u);
}

// The parts of a bolt found by a walk of every reference list for it, or through the map of all
// references made in one walk: the same parts, flags and repairs.
TEST(FindLsRelaParts, PlatesFirstAndOnlyTheFirstCountingReferenceKeepsItsFlag)
{
    for (const bool mapped : { false, true }) {
        SCOPED_TRACE(mapped ? "through the map" : "one bolt");
        TowerFixture f;
        CLsPart* bolt = f.NewBolt();
        CLsPart* hole = f.NewBolt();
        hole->nonStatHole = 1;
        CLsPart* anchor = f.NewBolt();
        anchor->footAnchor = 1;
        CLsPart* loose = f.NewBolt(); // held by no part
        CJgPart* jg = f.NewJg(nullptr, nullptr);
        CPlankPart* p1 = f.NewPlate();
        CPlankPart* p2 = f.NewPlate();
        CLsRef* jgRef = jg->lsRefList->Append(bolt, 1);
        CLsRef* p1Ref = p1->lsRefList->Append(bolt, 0); // does not count the bolt
        CLsRef* p2Ref = p2->lsRefList->Append(bolt, 1);
        CLsRef* holeRef = jg->lsRefList->Append(hole, 1);
        CLsRef* anchorRef = p1->lsRefList->Append(anchor, 1);

        CTower::LsRelaPartsMap map;
        if (mapped)
            map = f.tower.MapLsRelaParts();
        auto find = [&](uint32_t h, std::vector<uint32_t>* counting, std::vector<uint32_t>* all, int32_t* n) {
            return mapped ? f.tower.FindLsRelaParts(h, map, counting, all, n)
                          : f.tower.FindLsRelaParts(h, counting, all, n);
        };
        std::vector<uint32_t> counting, all;
        int32_t n = -5;
        EXPECT_EQ(find(bolt->handle, &counting, &all, &n), 2);
        EXPECT_EQ(all, (std::vector<uint32_t> { p1->handle, p2->handle, jg->handle }));
        EXPECT_EQ(counting, (std::vector<uint32_t> { p2->handle, jg->handle }));
        EXPECT_EQ(n, 3);
        EXPECT_EQ(p2Ref->rayNo, 1);
        EXPECT_EQ(jgRef->rayNo, 0); // repaired: counted by the plate already
        EXPECT_EQ(p1Ref->rayNo, 0);
        EXPECT_EQ(holeRef->rayNo, 0); // a non-counted hole is counted nowhere
        EXPECT_EQ(anchorRef->rayNo, 0); // nor is an anchor bolt
        // Repaired: a second call finds one counting part.
        EXPECT_EQ(find(bolt->handle, nullptr, nullptr, nullptr), 1);
        EXPECT_EQ(find(0x7777, nullptr, nullptr, nullptr), -1);
        n = -5;
        EXPECT_EQ(find(loose->handle, &counting, &all, &n), 0);
        EXPECT_TRUE(all.empty());
        EXPECT_EQ(n, 0);
    }
}

TEST(FindLsRelaParts, ReferenceWithoutBoltThrows)
{
    TowerFixture f;
    CLsPart* bolt = f.NewBolt();
    f.NewPlate()->lsRefList->AppendEmpty();
    EXPECT_THROW(f.tower.FindLsRelaParts(bolt->handle), CPtrException);
    EXPECT_THROW(f.tower.MapLsRelaParts(), CPtrException);
}

// In client mode a new object exists only once the server has given it a handle.
TEST(ClientHandles, FailedOrInvalidRequestLeavesNoObjectBehind)
{
    modeltest::ScriptedSession session(0x2);
    session.replies = { 0x20 };
    CClientSessionScope scope(&session);
    TowerFixture f;

    EXPECT_THROW(f.tower.Node.Add(true), CString); // "服务器已关闭！"
    EXPECT_EQ(f.tower.Node.GetNodeNum(), 0);

    session.replies = { 0x1F };
    EXPECT_THROW(f.tower.Jg.Add(true), CString);
    EXPECT_EQ(f.tower.Jg.GetNodeNum(), 0);

    session.replies = { 0x05 };
    EXPECT_THROW(f.tower.GetNewHandle(), CString);
    session.replies = { 0x20 };
    EXPECT_EQ(f.tower.GetNewHandle(), 0x20u);
}

} // namespace
