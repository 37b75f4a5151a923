// Deleting bolts, plates, joints and foot plates; restoring a split angle at a crossing node.
#include "tower_fixture.h"

#include <gtest/gtest.h>

namespace {

using towertest::TowerFixture;

// Checks what goes, what stays and what is repaired when a bolt, plate, joint or foot is deleted
// by its handle. The tests build objects that refer to one another, copy the handles they need,
// delete, and look those handles up again, because pointers to deleted objects can't be used.
// DelLsPart returns how many angles and plates let go of the bolt, while the other deletions
// return 1 for the object named and 0 when there is none, whatever else goes with it. Deleting the
// plate at a crossing also joins a split angle together again.
TEST(DelLsPart, BoltOfTwoAnglesAndAPlate)
{
    TowerFixture f;
    CJgPart* jg1 = f.NewJg(nullptr, nullptr);
    CJgPart* jg2 = f.NewJg(nullptr, nullptr);
    CPlankPart* plate = f.NewPlate();
    CPlankPart* bystander = f.NewPlate();
    CLsPart* bolt = f.NewBolt();
    CLsPart* other = f.NewBolt();
    f.Ref(jg1, bolt);
    f.Ref(jg2, bolt);
    f.Ref(plate, bolt);
    f.Ref(jg1, other);
    f.Ref(bystander, other);
    // The flags are cleared once the references are in place, so that those found set below come
    // from the deletion and not from the set-up.
    jg1->isModified = jg2->isModified = 0;
    f.tower.SetModified(0);
    const uint32_t h = bolt->handle;

    // The 3 stands for jg1, jg2 and plate, which each held a reference to the bolt; the bolt
    // itself is not counted.
    EXPECT_EQ(f.tower.DelLsPart(h), 3);
    EXPECT_FALSE(f.HasBolt(h));
    EXPECT_EQ(jg1->lsRefList->GetNodeNum(), 1); // the other bolt stays
    EXPECT_EQ(jg2->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(plate->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(plate->isModified, 1); // marked for redesign
    EXPECT_EQ(bystander->isModified, 0);
    EXPECT_EQ(jg1->isModified, 1);
    EXPECT_EQ(jg2->isModified, 1);
    EXPECT_EQ(f.tower.IsModified(), 1);
    EXPECT_EQ(other->refCount, 3); // its own count and two references
    EXPECT_EQ(f.tower.DelLsPart(h), 0);
}

TEST(DelLsPart, PadPlateGoesUncountedAndCombinedAnglesLetGo)
{
    TowerFixture f;
    CLsPart* bolt = f.NewBolt();
    CPlankPart* pad = f.NewPlate();
    // The bolt names its pad through the gasket's handle alone. The plate holds no reference back,
    // so the deletion has to follow that handle to find it.
    bolt->gasket.gasketType = 1;
    bolt->gasket.padHandle = pad->handle;
    CGroupJgPart* group = f.tower.GroupJg.Add(true);
    group->lsRefList->Append(bolt, 1);
    const uint32_t hPad = pad->handle;
    // Neither the pad that is deleted nor the combined angle that drops its reference adds to the
    // count.
    EXPECT_EQ(f.tower.DelLsPart(bolt->handle), 0);
    EXPECT_FALSE(f.HasPlate(hPad));
    EXPECT_EQ(group->lsRefList->GetNodeNum(), 0);
}

// Two bolts through one pad: the first deleted leaves the pad to the other (which becomes its
// master), the pad goes with the last one.
TEST(DelLsPart, APadSharedByAnotherBoltStaysForIt)
{
    TowerFixture f;
    CPlankPart* pad = f.NewPlate();
    const uint32_t hPad = pad->handle;
    CLsPart* bolts[2] = { f.NewBolt(), f.NewBolt() };
    for (int i = 0; i < 2; ++i) {
        bolts[i]->gasket.gasketType = 1;
        bolts[i]->gasket.padHandle = hPad;
        // Just the first bolt starts as master, so deleting it has to pass that role to the
        // second.
        bolts[i]->gasket.padMaster = i == 0 ? 1 : 0;
        bolts[i]->throughThick = 26;
        f.Ref(pad, bolts[i]);
    }
    CLsPart* second = bolts[1];
    f.tower.DelLsPart(bolts[0]->handle);
    ASSERT_TRUE(f.HasPlate(hPad));
    EXPECT_EQ(second->gasket.padHandle, hPad);
    EXPECT_EQ(second->gasket.padMaster, 1);
    // The pad is still between the parts, so the grip must not shrink.
    EXPECT_EQ(second->throughThick, 26);
    f.tower.DelLsPart(second->handle);
    EXPECT_FALSE(f.HasPlate(hPad));
}

// Deleting a pad plate leaves its bolts to the parts they join, with washers filling the gap the
// pad leaves (an M20 takes one washer of 10 for a gap of 10) and a grip through them.
TEST(DelPart, APadPlatesBoltsStayWithoutThePad)
{
    TowerFixture f;
    CPlankPart* pad = f.NewPlate();
    pad->SetThick(10);
    CPlankPart* plate = f.NewPlate();
    CJgPart* jg = f.NewJg(f.NewNode(), f.NewNode(f3dPoint(0, 0, 1000)));
    const uint32_t hPad = pad->handle;
    std::vector<uint32_t> handles;
    for (int i = 0; i < 2; ++i) {
        CLsPart* bolt = f.NewBolt();
        bolt->gasket.gasketType = 1;
        bolt->gasket.padHandle = hPad;
        bolt->gasket.padMaster = i == 0 ? 1 : 0;
        bolt->throughThick = 26;
        bolt->SetDiameter(20);
        f.Ref(pad, bolt);
        f.Ref(plate, bolt);
        f.Ref(jg, bolt);
        handles.push_back(bolt->handle);
    }
    // The result counts the pad and not the two bolts changed on the way.
    EXPECT_EQ(f.tower.DelPart(hPad), 1);
    EXPECT_FALSE(f.HasPlate(hPad));
    for (uint32_t h : handles) {
        CLsPart* bolt = f.tower.Ls.FromHandle(h);
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(bolt->gasket.gasketType, 0);
        EXPECT_EQ(bolt->gasket.padHandle, 0u);
        EXPECT_EQ(bolt->gasket.thick, 10);
        EXPECT_EQ(bolt->gasket.count, 1);
        // A washer of 10 takes the place of a pad of 10, so the grip of 26 is the same as before.
        EXPECT_EQ(bolt->throughThick, 26);
    }
    EXPECT_EQ(plate->lsRefList->GetNodeNum(), 2);
    EXPECT_EQ(jg->lsRefList->GetNodeNum(), 2);
}

TEST(DelPart, AttachedPlatesAndBoltsGoEvenWhenTheyListEachOther)
{
    TowerFixture f;
    CPlankPart* a = f.NewPlate();
    CPlankPart* b = f.NewPlate();
    CPlankPart* c = f.NewPlate();
    a->AppendAttachPlank(b->handle);
    // A walk that followed these lists without noting the plates already taken would go from a to
    // b and back without end.
    b->AppendAttachPlank(a->handle); // a cycle
    b->AppendAttachPlank(c->handle);
    CLsPart* bolt = f.NewBolt();
    // The bolt is two steps away from the plate deleted: a lists b, b lists c, and c holds the
    // bolt.
    f.Ref(c, bolt);
    const uint32_t ha = a->handle, hb = b->handle, hc = c->handle, hBolt = bolt->handle;

    // The count is 1 although three plates go: the attached ones are not counted.
    EXPECT_EQ(f.tower.DelPart(ha), 1);
    EXPECT_FALSE(f.HasPlate(ha));
    EXPECT_FALSE(f.HasPlate(hb));
    EXPECT_FALSE(f.HasPlate(hc));
    EXPECT_FALSE(f.HasBolt(hBolt));
    EXPECT_EQ(f.tower.DelPart(ha), 0);
}

TEST(DelPart, OnlyPlatesAreDeleted)
{
    TowerFixture f;
    CNode* node = f.NewNode();
    // The handle is a valid one, but of a node. DelPart must refuse it by kind and leave the node
    // in place.
    EXPECT_EQ(f.tower.DelPart(node->handle), 0);
    EXPECT_TRUE(f.HasNode(node->handle));
}

// A diagonal split in two at the crossing of a cross plate.
struct SplitCase : TowerFixture {
    // These initialisers run in the order they are declared, after the base fixture is built. The
    // nodes must therefore stay above the rods that end at them, and cross above the plate that
    // takes its handle.
    CNode* start = NewNode(f3dPoint(0, 0, 0));
    CNode* end = NewNode(f3dPoint(0, 0, 1000));
    CNode* cross = NewNode(f3dPoint(0, 0, 500));
    CJgPart* split = NewJg(start, end);
    CJgPart* piece1 = NewJg(start, cross);
    CJgPart* piece2 = NewJg(cross, end);
    CJgPart* other = NewJg(NewNode(f3dPoint(-500, 0, 500)), NewNode(f3dPoint(500, 0, 500)));
    CPlankPart* plate = NewPlate(cross->handle);

    SplitCase()
    {
        // The split angle stays in the model beside its pieces and names them in order: the first
        // from start to cross, the second from cross to end.
        split->classFlags = JG_CLASS_SPLIT;
        split->sonJgHandle[0] = piece1->handle;
        split->sonJgHandle[1] = piece2->handle;
        cross->attachType = NODE_ATTACH_CROSS;
        // The crossing names the first piece, not the whole angle, so restoring has to replace
        // this handle as well.
        cross->attachJg[0] = piece1->handle;
        cross->attachJg[1] = other->handle;
        // The outer ends carry the values to be handed back: the start of piece1 and the end of
        // piece2. Each pair differs (5 and 7, 3 and 2, 4 and 6), so an exchange of the two ends
        // would show.
        piece1->startOddment = 5;
        piece1->EditStartPosPara().basePosStyle = 3;
        piece2->endOddment = 7;
        piece2->EditEndPosPara().basePosStyle = 2;
        piece1->startLink.lsCount = 4;
        piece2->endLink.lsCount = 6;
    }
};

TEST(DelPart, CrossPlateRestoresTheSplitAngle)
{
    SplitCase f;
    CLsPart* shared = f.NewBolt();
    CLsPart* only2 = f.NewBolt();
    // This bolt is on the split angle and on piece1, so taking over the piece's bolts must not
    // list it twice: one shared bolt and one from piece2 make the 2 expected below.
    f.Ref(f.split, shared);
    f.Ref(f.piece1, shared);
    f.Ref(f.piece2, only2);
    CNode* onPiece = f.NewNode();
    // This node is newer than piece2, and deleting an angle takes newer nodes that have it as
    // father. It survives only if it is handed to the whole angle before the piece goes.
    onPiece->fatherJgHandle = f.piece2->handle;
    const uint32_t p1 = f.piece1->handle, p2 = f.piece2->handle;

    EXPECT_EQ(f.tower.DelPart(f.plate->handle), 1);
    EXPECT_FALSE(f.HasJg(p1));
    EXPECT_FALSE(f.HasJg(p2));
    EXPECT_EQ(f.split->classFlags, uint32_t(JG_CLASS_PLAIN));
    EXPECT_EQ(f.split->sonJgHandle[0], 0u);
    EXPECT_EQ(f.split->sonJgHandle[1], 0u);
    EXPECT_EQ(f.split->startOddment, 5);
    EXPECT_EQ(f.split->endOddment, 7);
    EXPECT_EQ(f.split->StartPosPara().basePosStyle, 3);
    EXPECT_EQ(f.split->EndPosPara().basePosStyle, 2);
    EXPECT_EQ(f.split->startLink.lsCount, 4);
    EXPECT_EQ(f.split->endLink.lsCount, 6);
    EXPECT_EQ(f.split->lsRefList->GetNodeNum(), 2); // the shared bolt once, and the other
    EXPECT_EQ(onPiece->fatherJgHandle, f.split->handle);
    EXPECT_EQ(f.cross->attachJg[0], f.split->handle);
    EXPECT_NE(f.tower.DispPartSet.FromHandle(f.split->handle), nullptr);
    // The view is told of both pieces, the first piece first.
    EXPECT_EQ(f.sink.deleted, (std::vector<int32_t> { int32_t(p1), int32_t(p2) }));
}

TEST(DelPart, LostAttachAngleIsReported)
{
    SplitCase f;
    // No angle has this handle, so the crossing no longer leads to a piece of the split angle. The
    // message gives the handle that was looked for.
    f.cross->attachJg[0] = 0x999;
    f.tower.DelPart(f.plate->handle);
    EXPECT_EQ(f.ui.Messages(), (std::vector<CString> { "节点依附角钢0X999丢失，可能已被删除！" }));
    EXPECT_EQ(f.split->classFlags, uint32_t(JG_CLASS_SPLIT)); // nothing restored
}

TEST(DelJoint, PlatesSpliceAnglesAndTheirBoltsGo)
{
    TowerFixture f;
    CNode* n = f.NewNode();
    CJoint* joint = f.tower.Joint.Add(true);
    joint->baseNodeHandle = n->handle;
    // The node names joints in two places, this added record and its own linkRec. Only the one
    // holding the deleted joint's handle may be cleared.
    CNodeLinkRec* rec = n->AppendModuleRec(2);
    rec->jointHandle = joint->handle;
    n->linkRec.jointHandle = 0x777; // another group's joint stays named
    CJgPart* splice = f.NewJg(nullptr, nullptr);
    CJgPart* s1 = f.NewJg(nullptr, nullptr);
    CJgPart* s2 = f.NewJg(nullptr, nullptr);
    CHuoQuJgPart* bent = f.tower.HuoQuJg.Add(true);
    bent->segList.Append(s1);
    bent->segList.Append(s2);
    CPlankPart* plate = f.NewPlate();
    CLsPart* onSplice = f.NewBolt();
    CLsPart* onSegment = f.NewBolt();
    CLsPart* onPlate = f.NewBolt();
    f.Ref(splice, onSplice);
    // The bolt hangs on a segment and not on the bent angle, so the deletion must look through the
    // segments for bolts even though it leaves the segments themselves.
    f.Ref(s2, onSegment);
    f.Ref(plate, onPlate);
    joint->AppendJgHandle(splice->handle, 'A');
    joint->AppendJgHandle(bent->handle, 'B');
    joint->AppendPlankHandle(plate->handle, 'E');
    const uint32_t hJoint = joint->handle;
    const uint32_t handles[] = { splice->handle, bent->handle, plate->handle, onSplice->handle,
        onSegment->handle, onPlate->handle };

    EXPECT_EQ(f.tower.DelJoint(hJoint), 1);
    EXPECT_EQ(f.tower.Joint.FromHandle(hJoint), nullptr);
    for (uint32_t h : handles)
        EXPECT_EQ(f.tower.FromHandle(h), nullptr) << std::hex << h;
    EXPECT_EQ(rec->jointHandle, 0u);
    EXPECT_EQ(n->linkRec.jointHandle, 0x777u);
    EXPECT_TRUE(f.HasJg(s1->handle)); // segments of a bent splice angle stay
    EXPECT_EQ(f.tower.DelJoint(hJoint), 0);
}

TEST(DelFootPlank, FootWithItsPlates)
{
    TowerFixture f;
    CNode* n = f.NewNode();
    CFootPlank* foot = f.tower.Foot.Add(true);
    foot->baseNodeHandle = n->handle;
    const uint32_t p1 = foot->AppendPlank()->handle;
    const uint32_t p2 = foot->AppendPlank()->handle;
    n->linkRec.footHandle = foot->handle;
    const uint32_t hFoot = foot->handle;

    EXPECT_EQ(f.tower.DelFootPlank(hFoot), 1);
    EXPECT_EQ(f.tower.Foot.FromHandle(hFoot), nullptr);
    EXPECT_FALSE(f.HasPlate(p1));
    EXPECT_FALSE(f.HasPlate(p2));
    EXPECT_EQ(n->linkRec.footHandle, 0u);
    EXPECT_EQ(f.tower.DelFootPlank(hFoot), 0);
}

// A bolt reference without its bolt: the node's deletion shows the text and stops there; the
// joint's deletion lets it through to its caller.
TEST(DelJoint, ReferenceWithoutBoltIsAMissingObject)
{
    TowerFixture f;
    CNode* n = f.NewNode();
    CJoint* joint = f.tower.Joint.Add(true);
    joint->baseNodeHandle = n->handle;
    CJgPart* splice = f.NewJg(nullptr, nullptr);
    // The list now has an entry that points to no bolt, which the deletion meets when it goes
    // through the splice angle's bolts.
    splice->lsRefList->AppendEmpty();
    joint->AppendJgHandle(splice->handle, 'A');
    n->linkRec.jointHandle = joint->handle;
    n->linkRec.footHandle = 0;

    EXPECT_THROW(f.tower.DelJoint(joint->handle), CPtrException);
    EXPECT_NE(f.tower.Joint.FromHandle(joint->handle), nullptr); // it stops before removing the joint
    // The handle is set again so that this half does not depend on how far the failed deletion
    // got.
    n->linkRec.jointHandle = joint->handle;
    // DelNode reaches the same joint, but catches the exception, shows its text and returns 0.
    EXPECT_EQ(f.tower.DelNode(n->handle), 0);
    EXPECT_EQ(f.ui.Messages(), (std::vector<CString> { "指针遭遇失败" }));
}

} // namespace
