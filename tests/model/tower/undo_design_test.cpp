// Undo of a design step: what the design removed comes back as it was, the anchor bolts of a
// foot's base plate with their anchor flag, which their stored record does not carry; a handle
// another object carries now is never given twice; a command is one step unless it recorded its own.
#include "tower_fixture.h"

#include "model/tower/tower_delete_support.h"
#include "model/tower/undo.h"
#include "model/tower/undo_design.h"
#include "model/tower/tower_integrity.h"
#include "model/base/record_hash.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using towertest::TowerFixture;

TEST(UndoDesign, RemovedAnchorBoltsComeBackAsAnchorBolts)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CFootPlank* foot = f.tower.Foot.Add(true);
    CPlankPart* base = foot->AppendPlank();
    CPlankPart* shoe = foot->AppendPlank();
    CLsPart* anchor = f.tower.Ls.Add(true);
    anchor->footAnchor = 1;
    CLsPart* shoeBolt = f.tower.Ls.Add(true);
    base->AppendLsRef(anchor->GetLsRef(0), 0);
    shoe->AppendLsRef(shoeBolt->GetLsRef(0), 0);
    const uint32_t hAnchor = anchor->handle, hShoeBolt = shoeBolt->handle;

    // A redesign of the foot: its plates and bolts go.
    {
        CDesignUndoStep step(f.tower, "2.71.1.6", buffers);
        foot->DeletePlanks();
        vek::towerdel::RemoveLs(f.tower, hAnchor);
        vek::towerdel::RemoveLs(f.tower, hShoeBolt);
    }
    ASSERT_EQ(f.tower.Ls.FromHandle(hAnchor), nullptr);
    EXPECT_EQ(UndoLastStep(buffers), UNDO_DESIGN);
    ASSERT_NE(f.tower.Ls.FromHandle(hAnchor), nullptr);
    ASSERT_NE(f.tower.Ls.FromHandle(hShoeBolt), nullptr);
    EXPECT_EQ(f.tower.Ls.FromHandle(hAnchor)->footAnchor, 1);
    EXPECT_EQ(f.tower.Ls.FromHandle(hShoeBolt)->footAnchor, 0);
}

// The angle replaced by a combined angle under its handle, as the conversion does.
CGroupJgPart* ConvertByHand(TowerFixture& f, CJgPart& a)
{
    const uint32_t h = a.handle;
    CGroupJgPart* g = f.tower.GroupJg.Add(true);
    g->startNode = a.startNode;
    g->endNode = a.endNode;
    f.tower.GroupJg.SetHandle(g, h);
    vek::towerdel::RemoveJg(f.tower, h, vek::towerdel::HandleRefs::keep);
    return g;
}

// The step changed an angle whose handle a combined angle carries by now (a conversion that
// recorded no step): undo leaves the combined angle alone instead of making a second object
// with its handle.
TEST(UndoDesign, AHandleCarriedByAnotherObjectIsNotGivenTwice)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CJgPart* a = f.NewJg(f.NewNode(f3dPoint(0, 0, 0)), f.NewNode(f3dPoint(0, 0, 3000)));
    CLsPart* bolt = f.NewBolt();
    f.Ref(a, bolt);
    const uint32_t h = a->handle, hBolt = bolt->handle;
    {
        CDesignUndoStep step(f.tower, "2.71.1.6", buffers);
        f.tower.DelLsPart(hBolt);
    }
    CGroupJgPart* g = ConvertByHand(f, *a);

    EXPECT_EQ(UndoLastStep(buffers), UNDO_DESIGN);
    EXPECT_EQ(f.tower.Jg.FromHandle(h), nullptr);
    EXPECT_EQ(f.tower.GroupJg.FromHandle(h), g);
    EXPECT_NE(f.tower.Ls.FromHandle(hBolt), nullptr);
    EXPECT_EQ(CheckTowerIntegrity(f.tower), std::vector<std::string>());
}

// A conversion recorded as a step: its undo brings the angle back under the handle and the
// combined angle made under it goes.
TEST(UndoDesign, AConversionIsTakenBackUnderTheSameHandle)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CJgPart* a = f.NewJg(f.NewNode(f3dPoint(0, 0, 0)), f.NewNode(f3dPoint(0, 0, 3000)));
    const uint32_t h = a->handle;
    {
        CCommandUndoStep step(&f.tower, "2.71.1.6", buffers);
        ConvertByHand(f, *a);
        step.Finish();
        EXPECT_TRUE(step.Recorded());
    }
    EXPECT_EQ(UndoLastStep(buffers), UNDO_DESIGN);
    ASSERT_NE(f.tower.Jg.FromHandle(h), nullptr);
    EXPECT_EQ(f.tower.GroupJg.FromHandle(h), nullptr);
    EXPECT_EQ(CheckTowerIntegrity(f.tower), std::vector<std::string>());
}

// A command that records a step of its own, or one that changes nothing, leaves no step of the
// command besides; nested command steps record once, for the outermost.
TEST(UndoDesign, ACommandIsOneStep)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CJgPart* a = f.NewJg(f.NewNode(), f.NewNode(f3dPoint(0, 0, 1000)));
    {
        CCommandUndoStep step(&f.tower, "2.71.1.6", buffers);
    }
    EXPECT_EQ(buffers.kinds.GetCount(), 0);
    {
        CCommandUndoStep command(&f.tower, "2.71.1.6", buffers);
        CDesignUndoStep design(f.tower, "2.71.1.6", buffers);
        std::snprintf(a->partNo, sizeof a->partNo, "%s", "101");
        design.Finish();
        command.Finish();
        EXPECT_FALSE(command.Recorded());
    }
    EXPECT_EQ(buffers.kinds.GetCount(), 1);
    {
        CCommandUndoStep outer(&f.tower, "2.71.1.6", buffers);
        {
            CCommandUndoStep inner(&f.tower, "2.71.1.6", buffers);
            std::snprintf(a->partNo, sizeof a->partNo, "%s", "102");
        }
        outer.Finish();
        EXPECT_TRUE(outer.Recorded());
    }
    EXPECT_EQ(buffers.kinds.GetCount(), 2);
    EXPECT_EQ(UndoLastStep(buffers), UNDO_DESIGN);
    EXPECT_STREQ(a->partNo, "101");
}

// An object's record in the layout the steps here write.
template <class T> std::vector<uint8_t> RecordOf(CTower& tower, T& object)
{
    char saved[sizeof tower.m_sVersion];
    std::memcpy(saved, tower.m_sVersion, sizeof saved);
    std::snprintf(tower.m_sVersion, sizeof tower.m_sVersion, "%s", "2.71.1.6");
    CArchive ar(CArchive::store);
    object.Serialize(ar);
    std::memcpy(tower.m_sVersion, saved, sizeof saved);
    return ar.Bytes();
}

// A design begun inside a command that has recorded nothing yet starts from the command's image of
// the tower: its one step takes back the design and what the command changed before it, each
// record byte for byte.
TEST(UndoDesign, ADesignInACommandTakesBackWhatTheCommandChangedBeforeIt)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CJgPart* a = f.NewJg(f.NewNode(), f.NewNode(f3dPoint(0, 0, 1000)));
    CJgPart* b = f.NewJg(f.NewNode(f3dPoint(500, 0, 0)), f.NewNode(f3dPoint(500, 0, 1000)));
    CLsPart* bolt = f.NewBolt();
    f.Ref(b, bolt);
    const std::vector<uint8_t> aWas = RecordOf(f.tower, *a), bWas = RecordOf(f.tower, *b),
                               boltWas = RecordOf(f.tower, *bolt);
    uint32_t made = 0;
    {
        CCommandUndoStep command(&f.tower, "2.71.1.6", buffers);
        std::snprintf(a->partNo, sizeof a->partNo, "%s", "201");
        {
            CDesignUndoStep design(f.tower, "2.71.1.6", buffers);
            b->wingWide = 90;
            bolt->basePos.z += 100;
            made = f.NewBolt()->handle;
            design.Finish();
            EXPECT_TRUE(design.Recorded());
        }
        command.Finish();
        EXPECT_FALSE(command.Recorded());
    }
    EXPECT_EQ(buffers.kinds.GetCount(), 1);
    EXPECT_EQ(UndoLastStep(buffers), UNDO_DESIGN);
    EXPECT_EQ(RecordOf(f.tower, *a), aWas);
    EXPECT_EQ(RecordOf(f.tower, *b), bWas);
    EXPECT_EQ(RecordOf(f.tower, *bolt), boltWas);
    EXPECT_FALSE(f.HasBolt(made));
    EXPECT_EQ(CheckTowerIntegrity(f.tower), std::vector<std::string>());
}

// A design inside a command that changed nothing leaves the command its own step: what the command
// changes after the design is recorded and taken back.
TEST(UndoDesign, ACommandWhoseDesignChangedNothingRecordsWhatItChangesAfterwards)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CJgPart* a = f.NewJg(f.NewNode(), f.NewNode(f3dPoint(0, 0, 1000)));
    const std::vector<uint8_t> aWas = RecordOf(f.tower, *a);
    {
        CCommandUndoStep command(&f.tower, "2.71.1.6", buffers);
        {
            CDesignUndoStep design(f.tower, "2.71.1.6", buffers);
            design.Finish();
            EXPECT_FALSE(design.Recorded());
        }
        std::snprintf(a->partNo, sizeof a->partNo, "%s", "301");
        command.Finish();
        EXPECT_TRUE(command.Recorded());
    }
    EXPECT_EQ(buffers.kinds.GetCount(), 1);
    EXPECT_EQ(UndoLastStep(buffers), UNDO_DESIGN);
    EXPECT_EQ(RecordOf(f.tower, *a), aWas);
}

// The hashes of the records a step compared are handed out once, within the command that ran the
// step, for its tower and layout: each the hash of the object's record as written after the step;
// none for what the step made. A step outside a command, or a command that has ended, leaves none.
TEST(UndoDesign, TheRecordsAStepComparedAreHandedOnceWithinItsCommand)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CJgPart* a = f.NewJg(f.NewNode(), f.NewNode(f3dPoint(0, 0, 1000)));
    CLsPart* bolt = f.NewBolt();
    f.Ref(a, bolt);
    CPlankPart* plate = f.NewPlate();
    f.Ref(plate, bolt);
    {
        CCommandUndoStep command(&f.tower, "2.71.1.6", buffers);
        CLsPart* made = nullptr;
        {
            CDesignUndoStep design(f.tower, "2.71.1.6", buffers);
            bolt->basePos.z += 50;
            made = f.NewBolt();
        }
        EXPECT_EQ(TakeComparedRecords(f.tower, "2.71.1.5"), nullptr);
        CTower other;
        EXPECT_EQ(TakeComparedRecords(other, "2.71.1.6"), nullptr);
        const std::unique_ptr<CComparedRecords> compared = TakeComparedRecords(f.tower, "2.71.1.6");
        ASSERT_NE(compared, nullptr);
        uint64_t h = 0;
        auto expectHash = [&](auto& object) {
            const std::vector<uint8_t> record = RecordOf(f.tower, object);
            ASSERT_TRUE(compared->Find(&object, h));
            EXPECT_EQ(h, vek::records::Hash(record.data(), record.size()));
        };
        expectHash(*a);
        expectHash(*bolt);
        expectHash(*plate);
        EXPECT_FALSE(compared->Find(made, h));
        EXPECT_FALSE(compared->Find(a->startNode, h));
        EXPECT_EQ(TakeComparedRecords(f.tower, "2.71.1.6"), nullptr);
    }
    // A step taken back within the command, of whatever kind, changes the tower after the comparison:
    // none are left.
    {
        CCommandUndoStep command(&f.tower, "2.71.1.6", buffers);
        {
            CDesignUndoStep design(f.tower, "2.71.1.6", buffers);
            bolt->basePos.z += 50;
        }
        {
            CUndoStep nodes(UNDO_NEW_NODES, buffers);
            nodes.AddHandle(f.NewNode(f3dPoint(0, 0, 2000))->handle);
        }
        EXPECT_EQ(UndoLastStep(buffers), UNDO_NEW_NODES);
        EXPECT_EQ(TakeComparedRecords(f.tower, "2.71.1.6"), nullptr);
    }
    {
        CDesignUndoStep design(f.tower, "2.71.1.6", buffers);
        bolt->basePos.z += 50;
    }
    EXPECT_EQ(TakeComparedRecords(f.tower, "2.71.1.6"), nullptr);
    {
        CCommandUndoStep command(&f.tower, "2.71.1.6", buffers);
        {
            CDesignUndoStep design(f.tower, "2.71.1.6", buffers);
            bolt->basePos.z += 50;
        }
    }
    EXPECT_EQ(TakeComparedRecords(f.tower, "2.71.1.6"), nullptr);
}

// The records an angle makes on first write (end bolt lines, pre-bend points, attached plates,
// leg-normal and end position designs) and the short-angle list a node makes: a design that fills
// them is taken back to the values the objects read before it, the design records unmade again.
TEST(UndoDesign, RecordsMadeOnFirstWriteAreTakenBack)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CNode* n0 = f.NewNode(f3dPoint(0, 0, 0));
    CJgPart* a = f.NewJg(n0, f.NewNode(f3dPoint(0, 0, 3000)));
    const uint32_t h = a->handle;
    {
        CDesignUndoStep step(f.tower, "2.71.1.6", buffers);
        a->startLink.LsLine1().startPt.Set(1, 2, 3);
        a->endLink.LsLine2().endPt.Set(4, 5, 6);
        a->PreBendStart().Set(7, 8, 9);
        a->AppendAttachPlankHandle(0x7001);
        n0->AppendShortJg(h);
        a->EditNormXDesign().refJgHandle = 0x7002;
        a->EditNormYDesign().byOtherWing = 1;
        a->EditStartPosPara().basePosStyle = 9;
        a->EditEndPosPara().bendGap = -0.0;
        step.Finish();
        EXPECT_TRUE(step.Recorded());
    }
    EXPECT_EQ(UndoLastStep(buffers), UNDO_DESIGN);
    const CJgPart* back = f.tower.Jg.FromHandle(h);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->startLink.LsLine1().startPt, f3dPoint());
    EXPECT_EQ(back->endLink.LsLine2().endPt, f3dPoint());
    EXPECT_EQ(back->PreBendStart(), f3dPoint());
    EXPECT_EQ(back->GetAttachPlankCount(), 0);
    EXPECT_EQ(f.tower.Node.FromHandle(n0->handle)->GetShortJgCount(), 0);
    EXPECT_FALSE(back->HasNormXDesign() || back->HasNormYDesign() || back->HasStartPosPara() || back->HasEndPosPara());
    EXPECT_EQ(back->NormXDesign().refJgHandle, 0u);
    EXPECT_EQ(back->StartPosPara().basePosStyle, 0);
}

// A design that bends a flat plate and fills its notes is taken back to the flat plate without
// notes it was; the plate's records then read as a flat plate's.
TEST(UndoDesign, APlateBentByADesignIsTakenBackFlat)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CPlankPart* plate = f.tower.Plank.Add(true);
    const uint32_t h = plate->handle;
    CJgPart* a = f.NewJg(f.NewNode(f3dPoint(0, 0, 0)), f.NewNode(f3dPoint(0, 0, 3000)));
    {
        CDesignUndoStep step(f.tower, "2.71.1.6", buffers);
        plate->faceCount = 2;
        CPlankBends& bends = plate->EditBends();
        bends.huoQuLine[0] = f3dLine(f3dPoint(0, 0, 0), f3dPoint(0, 100, 0));
        bends.huoQuNorm[0].Set(1, 0, 0);
        bends.huoQuDatum[0].jg = a;
        bends.huoQuDatum[0].gap = 8;
        plate->SetNotes("火曲");
        step.Finish();
        EXPECT_TRUE(step.Recorded());
    }
    EXPECT_EQ(UndoLastStep(buffers), UNDO_DESIGN);
    const CPlankPart* back = f.tower.Plank.FromHandle(h);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->faceCount, 1);
    EXPECT_TRUE(IsFlatPlankBends(back->Bends()));
    EXPECT_STREQ(back->Notes(), "");
}

} // namespace

// The copies of the angles a step takes are written over by the next step, on whatever tower: a copy
// that held an angle with bolts and attached plates keeps nothing of it when it holds another angle,
// and that angle comes back byte for byte, without bolts or plates it never had.
TEST(UndoDesign, AnAngleCopiedWhereAnEarlierStepCopiedAnotherComesBackAsItWas)
{
    CUndoBuffers buffers;
    {
        TowerFixture first;
        CJgPart* a = first.NewJg(first.NewNode(), first.NewNode(f3dPoint(0, 0, 1000)));
        for (int i = 0; i < 3; ++i)
            first.Ref(a, first.NewBolt());
        a->MakeAttachPlankList().Append(first.NewPlate()->handle);
        a->MidLink().lsCount = 5;
        std::snprintf(a->partNo, sizeof a->partNo, "%s", "101");
        CDesignUndoStep step(first.tower, "2.71.1.6", buffers);
        a->wingWide = 90;
        step.Finish();
        EXPECT_TRUE(step.Recorded());
    }
    buffers.Empty();
    TowerFixture second;
    CJgPart* b = second.NewJg(second.NewNode(), second.NewNode(f3dPoint(500, 0, 0)));
    const std::vector<uint8_t> bWas = RecordOf(second.tower, *b);
    {
        CDesignUndoStep step(second.tower, "2.71.1.6", buffers);
        b->wingWide = 80;
        second.Ref(b, second.NewBolt());
        step.Finish();
        EXPECT_TRUE(step.Recorded());
    }
    EXPECT_EQ(UndoLastStep(buffers), UNDO_DESIGN);
    EXPECT_EQ(RecordOf(second.tower, *b), bWas);
    EXPECT_EQ(b->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(b->GetAttachPlankCount(), 0);
    EXPECT_EQ(CheckTowerIntegrity(second.tower), std::vector<std::string>());
}
