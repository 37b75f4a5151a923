// The reference check of the tower: a sound model passes, and each kind of broken link is named.
#include "tower_fixture.h"

#include "model/tower/tower_integrity.h"
#include "model/tower/tower_delete_support.h"

#include <functional>

using namespace towertest;

namespace {

// Two nodes, an angle between them and its mirror, a bent angle of two segments, a plate with a
// bolt the angle shares, all linked both ways.
struct SoundModel : TowerFixture {
    CTower other; // objects of another tower stand for objects freed from this one
    CNode* s = NewNode(f3dPoint(0, 0, 0));
    CNode* e = NewNode(f3dPoint(0, 0, 3000));
    CNode* ms = NewNode(f3dPoint(0, 0, 0));
    CNode* me = NewNode(f3dPoint(0, 0, 3000));
    CJgPart* a = NewJg(s, e);
    CJgPart* m = NewJg(ms, me);
    CJgPart* seg1 = NewJg(s, e);
    CJgPart* seg2 = NewJg(e, s);
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    CLsPart* bolt = NewBolt();
    CPlankPart* plate = NewPlate();

    SoundModel()
    {
        a->mirYHandle = m->handle;
        m->mirYHandle = a->handle;
        s->mirYHandle = ms->handle;
        ms->mirYHandle = s->handle;
        s->fatherJgHandle = a->handle;
        for (CJgPart* seg : { seg1, seg2 }) {
            seg->classFlags = JG_CLASS_SEGMENT;
            seg->bentJgHandle = bent->handle;
            bent->segList.append(seg);
        }
        Ref(a, bolt);
        Ref(plate, bolt);
        plate->datumNodeHandle = s->handle;
        s->linkRec.plankHandle[0] = plate->handle;
        plate->EditBends().huoQuDatum[0].jg = a;
    }
};

TEST(TowerIntegrity, ASoundModelHasNoFinding)
{
    SoundModel f;
    EXPECT_TRUE(CheckTowerIntegrity(f.tower).empty());
    EXPECT_TRUE(CheckTowerPointers(f.tower).empty());
}

TEST(TowerIntegrity, EachBrokenLinkIsNamed)
{
    const struct {
        const char* what;
        std::function<void(SoundModel&)> breakIt;
        const char* found;
        bool pointer;
    } rows[] = {
        { "father angle gone", [](SoundModel& f) { f.s->fatherJgHandle = 0x7777; }, "father angle names 0x7777", false },
        { "mirror one way", [](SoundModel& f) { f.m->mirYHandle = 0; }, "does not name it back", false },
        { "node mirror to nothing", [](SoundModel& f) { f.ms->mirYHandle = 0x7777; }, "no node", false },
        { "face slot of a plate gone", [](SoundModel& f) { f.e->linkRec.plankHandle[1] = 0x7777; }, "node plate", false },
        { "segment naming another bent angle", [](SoundModel& f) { f.seg2->bentJgHandle = 0; },
            "a segment of no bent angle", false },
        { "bolt datum angle gone", [](SoundModel& f) { f.bolt->EditPosDesign().datumJg1Handle = 0x7777; }, "datum angle 1",
            false },
        { "a handle carried twice", [](SoundModel& f) { f.tower.GroupJg.SetHandle(f.tower.GroupJg.Add(true), f.a->handle); },
            "is carried by 2 objects", false },
        { "end node of another tower", [](SoundModel& f) { f.a->endNode = f.other.Node.Add(true); }, "end node is freed",
            true },
        { "part editor on a part of another tower", [](SoundModel& f) { f.tower.m_pEditPart = f.other.Plank.Add(true); },
            "part editor", true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        SoundModel f;
        row.breakIt(f);
        const std::vector<std::string> all = CheckTowerIntegrity(f.tower);
        bool named = false;
        for (const std::string& fault : all)
            named = named || fault.find(row.found) != std::string::npos;
        EXPECT_TRUE(named) << (all.empty() ? std::string("nothing found") : all[0]);
        EXPECT_EQ(CheckTowerPointers(f.tower).size(), row.pointer ? 1u : 0u);
        f.a->endNode = f.e;
        f.tower.m_pEditPart = nullptr;
    }
}

// Removing a plate through the tower's deletion clears every face slot that names it, on every node.
TEST(TowerIntegrity, ADeletedPlateLeavesEveryFaceSlot)
{
    SoundModel f;
    f.e->linkRec.plankHandle[2] = f.plate->handle;
    f.tower.DelPart(f.plate->handle);
    EXPECT_EQ(f.s->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(f.e->linkRec.plankHandle[2], 0u);
    EXPECT_TRUE(CheckTowerIntegrity(f.tower).empty());
}

} // namespace
