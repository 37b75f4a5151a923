// Undo of the reshaping steps: an angle removed with every reference to it re-pointed comes back
// under its handle with its bolts and every reference; what the step made goes; later changes to
// objects deleted meanwhile are passed over; the record ring goes with the other rings.
#include "tower_fixture.h"

#include "model/tower/undo.h"
#include "model/tower/undo_reshape.h"

#include <gtest/gtest.h>

namespace {

using towertest::TowerFixture;

TEST(UndoReshape, RemovedAngleComesBackWithEveryReference)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CNode* n0 = f.NewNode(f3dPoint(0, 0, 0));
    CNode* n1 = f.NewNode(f3dPoint(0, 0, 1000));
    CNode* n2 = f.NewNode(f3dPoint(0, 0, 2000));
    CJgPart* keep = f.NewJg(n0, n1);
    CJgPart* gone = f.NewJg(n1, n2);
    const uint32_t hKeep = keep->handle, hGone = gone->handle;
    CLsPart* bolt = f.tower.Ls.Add(true);
    bolt->EditPosDesign().datumJg2Handle = hGone;
    bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(hGone);
    gone->lsRefList->Append(bolt, 0x10001, 0, 7);
    // References of every kind of object that names an angle.
    CJgPart* brace = f.NewJg(n0, n2);
    brace->EditEndPosPara().lineEndJgHandle = hGone;
    brace->EditNormYDesign().refJgHandle = hGone;
    n2->fatherJgHandle = hGone;
    n1->attachJg[1] = hGone;
    n1->linkRec.next = new CNodeLinkRec();
    n1->linkRec.next->plankHandle[2] = hGone; // an odd value, but the field is rewritten too
    CJoint* joint = f.tower.Joint.Add(true);
    joint->baseJgHandle2 = hGone;
    *joint->jgList.AppendNode() = CJointPartKey { hGone, 'A' };
    CFootPlank* foot = f.tower.Foot.Add(true);
    foot->secondJgHandle = hGone;

    {
        CReshapeUndoStep step(f.tower, buffers);
        CReshapeRecord& record = step.Record();
        record.SaveJg(*keep);
        record.SaveJg(*gone);
        record.SaveNodeLinks(*n2);
        record.SaveBoltsDesignedFrom(f.tower, hGone);
        record.SaveHandleRefs(f.tower, hGone);
        // What a merge does: the kept angle runs on, the other goes with its references.
        keep->endNode = n2;
        keep->endPos = n2->pos;
        keep->lsRefList->Append(bolt, 1);
        gone->lsRefList->DeleteByLsHandle(bolt->handle);
        bolt->EditPosDesign().datumJg2Handle = hKeep;
        bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(hKeep);
        f.tower.Jg.DeleteByHandle(hGone);
        f.tower.ReplaceHandleRef(hGone, hKeep);
        // A node made during the step is taken back by the undo.
        f.NewNode(f3dPoint(5, 5, 5));
    }
    ASSERT_EQ(buffers.kinds.GetCount(), 1);
    EXPECT_EQ(f.tower.Node.GetNodeNum(), 4);

    EXPECT_EQ(UndoLastStep(buffers), UNDO_RESHAPE_JGS);
    EXPECT_EQ(f.tower.Node.GetNodeNum(), 3);
    CJgPart* back = f.tower.Jg.FromHandle(hGone);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->startNode, n1);
    EXPECT_EQ(back->endNode, n2);
    ASSERT_EQ(back->lsRefList->GetNodeNum(), 1);
    const CLsRef& ref = *back->lsRefList->GetFirst();
    EXPECT_EQ(ref.pLs, bolt);
    EXPECT_EQ(ref.GetFlagWord(), 0x10001u);
    EXPECT_EQ(ref.attr2, 7);
    EXPECT_EQ(keep->endNode, n1);
    EXPECT_EQ(keep->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(bolt->refCount, 2); // created with one, referenced by one angle again
    EXPECT_EQ(bolt->PosDesign().datumJg2Handle, hGone);
    EXPECT_EQ(bolt->NormDesign().hDatumPart, static_cast<int32_t>(hGone));
    EXPECT_EQ(brace->EndPosPara().lineEndJgHandle, hGone);
    EXPECT_EQ(brace->NormYDesign().refJgHandle, hGone);
    EXPECT_EQ(n2->fatherJgHandle, hGone);
    EXPECT_EQ(n1->attachJg[1], hGone);
    EXPECT_EQ(n1->linkRec.next->plankHandle[2], hGone);
    EXPECT_EQ(joint->baseJgHandle2, hGone);
    EXPECT_EQ(joint->jgList.GetFirst()->handle, hGone);
    EXPECT_EQ(joint->jgList.GetFirst()->key, 'A');
    EXPECT_EQ(foot->secondJgHandle, hGone);
    // Fields that named the kept angle before the step still do.
    EXPECT_EQ(n0->fatherJgHandle, 0u);
    EXPECT_EQ(buffers.kinds.GetCount(), 0);
    EXPECT_EQ(buffers.reshapes.GetCount(), 0);
}

TEST(UndoReshape, ObjectsDeletedSinceArePassedOver)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CNode* n0 = f.NewNode(f3dPoint(0, 0, 0));
    CNode* n1 = f.NewNode(f3dPoint(0, 0, 1000));
    CNode* other = f.NewNode(f3dPoint(1, 0, 0));
    CJgPart* jg = f.NewJg(n0, n1);
    const uint32_t hJg = jg->handle, hOther = other->handle;
    other->fatherJgHandle = hJg;
    {
        CReshapeUndoStep step(f.tower, buffers);
        step.Record().SaveNodeLinks(*other);
        step.Record().SaveJg(*jg);
        other->fatherJgHandle = 0;
    }
    f.tower.Node.DeleteByHandle(hOther);
    // The angle's end node went meanwhile: it comes back without that end.
    jg->endNode = nullptr;
    f.tower.Node.DeleteByHandle(n1->handle);
    EXPECT_EQ(UndoLastStep(buffers), UNDO_RESHAPE_JGS);
    EXPECT_EQ(f.tower.Node.FromHandle(hOther), nullptr);
    ASSERT_EQ(f.tower.Jg.FromHandle(hJg), jg);
    EXPECT_EQ(jg->startNode, n0);
    EXPECT_EQ(jg->endNode, nullptr);
}

TEST(UndoReshape, AbandonedStepLeavesNoRecordAndEmptyingClearsTheRecords)
{
    TowerFixture f;
    CUndoBuffers buffers;
    {
        CReshapeUndoStep step(f.tower, buffers);
        step.Abandon();
    }
    EXPECT_EQ(buffers.kinds.GetCount(), 0);
    EXPECT_EQ(buffers.reshapes.GetCount(), 0);
    {
        CReshapeUndoStep step(f.tower, buffers);
    }
    EXPECT_EQ(buffers.reshapes.GetCount(), 1);
    buffers.OnViewUpdate();
    EXPECT_EQ(buffers.reshapes.GetCount(), 0);
    EXPECT_EQ(UndoLastStep(buffers), -1);
}

} // namespace
