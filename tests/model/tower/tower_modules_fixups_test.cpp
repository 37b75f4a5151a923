// The post-load fix-ups: leg words and segment numbers handed down from nodes, angles and plates.
#include "tower_fixture.h"

#include <gtest/gtest.h>

namespace {

using towertest::TowerFixture;

// Links each part to one node and runs only the node pass. The node's own word 0x6 goes to the
// short angle, the bent angle and its segments, and the spliced angle, while the joint takes the
// word of the link record that names it.
TEST(SyncLegWordFromNodes, ShortAnglesAndJointAnglesTakeTheNodesWord)
{
    TowerFixture f;
    CNode* n = f.NewNode();
    n->cfgWord = 0x6;
    n->linkRec.segNo = 4;
    CJgPart* shortJg = f.NewJg(nullptr, nullptr);
    CJgPart* seg1 = f.NewJg(nullptr, nullptr);
    CJgPart* seg2 = f.NewJg(nullptr, nullptr);
    // The node lists the bent angle but neither of its segments, so seg1 and seg2 can get 0x6 and
    // segment 4 only by way of segList.
    CHuoQuJgPart* bentShort = f.tower.HuoQuJg.Add(true);
    bentShort->segList.Append(seg1);
    bentShort->segList.Append(seg2);
    n->AppendShortJg(shortJg->handle);
    n->AppendShortJg(bentShort->handle);
    n->AppendShortJg(0x7777); // a lost short angle is dropped on the way

    CJoint* joint = f.tower.Joint.Add(true);
    CJgPart* splice = f.NewJg(nullptr, nullptr);
    joint->AppendJgHandle(splice->handle, 'A');
    // This extra record has a word of its own, 0x30, different from the node's 0x6, so the checks
    // can tell which of the two reaches the joint and which reaches the angle in it.
    CNodeLinkRec* rec = n->AppendModuleRec(3);
    rec->jointHandle = joint->handle;
    rec->cfgWord = 0x30;

    f.tower.SyncLegWordFromNodes();
    for (CRodPart* rod : { static_cast<CRodPart*>(shortJg), static_cast<CRodPart*>(bentShort),
             static_cast<CRodPart*>(seg1), static_cast<CRodPart*>(seg2), static_cast<CRodPart*>(splice) })
        EXPECT_EQ(rod->cfgWord, 0x6u) << std::hex << rod->handle;
    for (CJgPart* jg : { shortJg, seg1, seg2, splice })
        EXPECT_EQ(jg->segNo, 4) << std::hex << jg->handle;
    EXPECT_EQ(joint->cfgWord, 0x30u);
    // Three handles were appended and 0x7777 resolves to nothing, so two entries stay.
    EXPECT_EQ(n->GetShortJgCount(), 2);
}

// Hangs a plate on each kind of holder, with a distinct word and segment per holder, so that a
// plate served from the wrong one shows up in the values.
TEST(RelinkHandleRefs, PlatesTakeTheWordOfWhatTheyHangOn)
{
    TowerFixture f;
    CNode* n = f.NewNode();
    CNodeLinkRec* rec = &n->linkRec;
    rec->cfgWord = 0x12;
    rec->segNo = 7;
    CJoint* joint = f.tower.Joint.Add(true);
    CPlankPart* jointPlate = f.NewPlate();
    joint->AppendPlankHandle(jointPlate->handle, 'E');
    rec->jointHandle = joint->handle;
    CPlankPart* nodePlate = f.NewPlate();
    rec->plankHandle[2] = nodePlate->handle;
    CFootPlank* foot = f.tower.Foot.Add(true);
    foot->baseNodeHandle = n->handle;
    CPlankPart* footPlate = foot->AppendPlank();
    rec->footHandle = foot->handle;
    CNodeLinkRec* lost = n->AppendModuleRec(6); // a group of its own (0x12 holds leg 5)
    lost->footHandle = 0x7777; // names no foot

    CJgPart* jg = f.NewJg(nullptr, nullptr);
    jg->cfgWord = 0x40;
    jg->segNo = 2;
    CPlankPart* onJg = f.NewPlate();
    jg->MakeAttachPlankList().Append(onJg->handle);
    // The angle has no direct link to the pad: it refers to the bolt, and the bolt's gasket names
    // the pad by handle.
    CLsPart* bolt = f.NewBolt();
    CPlankPart* pad = f.NewPlate();
    bolt->gasket.gasketType = 1;
    bolt->gasket.padHandle = pad->handle;
    f.Ref(jg, bolt);

    CGroupJgPart* group = f.tower.GroupJg.Add(true);
    group->cfgWord = 0x80;
    group->segNo = 3;
    CPlankPart* onGroup = f.NewPlate();
    group->MakeAttachPlankList().Append(onGroup->handle);

    // The base plate hangs on nothing, so its 0x100 and segment 9 are its own, and the rib must
    // take them from it.
    CPlankPart* base = f.NewPlate();
    base->cfgWord = 0x100;
    base->segNo = 9;
    CPlankPart* rib = f.NewPlate();
    base->AppendAttachPlank(rib->handle);

    f.tower.SyncLegWordFromNodes();
    f.tower.RelinkHandleRefs();

    struct Expect {
        CPlankPart* plate;
        uint32_t word;
        int32_t seg;
    };
    const Expect expects[] = {
        { jointPlate, 0x12, 7 },
        { nodePlate, 0x12, 7 },
        { footPlate, 0x12, 7 },
        { onJg, 0x40, 2 },
        { pad, 0x40, 2 },
        { onGroup, 0x80, 3 },
        { rib, 0x100, 9 },
    };
    for (const Expect& e : expects) {
        EXPECT_EQ(e.plate->cfgWord, e.word) << std::hex << e.plate->handle;
        EXPECT_EQ(e.plate->segNo, e.seg) << std::hex << e.plate->handle;
    }
    // A foot handle that finds no foot is cleared to 0 by the fix-ups rather than left dangling.
    EXPECT_EQ(lost->footHandle, 0u);
}

// A pad plate under the bolts of a node plate only (an end-connected ray standing off it) kept the
// segment it was made in, so the part drawings listed it in another segment than the bills; it
// takes the plate's word and segment. A pad under an angle's bolts keeps the angle's.
TEST(RelinkHandleRefs, APadPlateUnderAPlatesBoltsTakesThatPlatesSegment)
{
    TowerFixture f;
    CNode* n = f.NewNode();
    n->linkRec.cfgWord = 0x3;
    n->linkRec.segNo = 1;
    CPlankPart* plate = f.NewPlate();
    n->linkRec.plankHandle[0] = plate->handle;
    CPlankPart* pad = f.NewPlate();
    pad->segNo = 2;
    CPlankPart* anglePad = f.NewPlate();
    anglePad->segNo = 2;
    CJgPart* jg = f.NewJg(nullptr, nullptr);
    jg->segNo = 5;
    // One bolt has padMaster 1 and the other 0, so the pad must follow the plate with both
    // settings present.
    for (int master : { 1, 0 }) {
        CLsPart* bolt = f.NewBolt();
        bolt->gasket.gasketType = 1;
        bolt->gasket.padHandle = pad->handle;
        bolt->gasket.padMaster = master;
        TowerFixture::Ref(plate, bolt);
        // The pad refers to the bolt as well, with a count of 0. Its own segment 2 must not win
        // over the plate's segment 1 through this reference.
        pad->lsRefList->Append(bolt, 0);
    }
    // This bolt is held by an angle in segment 5 and a plate in segment 1. The expected 5 shows
    // that the angle goes before the plate when both hold the bolt.
    CLsPart* through = f.NewBolt();
    through->gasket.gasketType = 1;
    through->gasket.padHandle = anglePad->handle;
    TowerFixture::Ref(jg, through);
    TowerFixture::Ref(plate, through);

    f.tower.SyncLegWordFromNodes();
    f.tower.RelinkHandleRefs();
    EXPECT_EQ(pad->segNo, 1);
    EXPECT_EQ(pad->cfgWord, 0x3u);
    EXPECT_EQ(anglePad->segNo, 5);
}

// An empty entry in a reference list stops the pass with an exception instead of being skipped.
TEST(RelinkHandleRefs, ReferenceWithoutBoltThrows)
{
    TowerFixture f;
    f.NewJg(nullptr, nullptr)->lsRefList->AppendEmpty();
    EXPECT_THROW(f.tower.RelinkHandleRefs(), CPtrException);
}

// What the model reader does after reading a body: the fix-ups, then the counter.
TEST(PostLoad, FixUpsRunAndTheCounterIsTheLargestHandlePlusOne)
{
    TowerFixture f;
    // Empties the tower first, so that the handles set by hand below are the ones the counter is
    // worked out from.
    f.tower.Empty();
    CTowerModule* m = f.tower.Module.AppendNode();
    m->handle = 0x20;
    CNode* n = f.tower.Node.AppendNode();
    n->handle = 0x51;
    n->cfgWord = 0x2;
    CJgPart* shortJg = f.tower.Jg.AppendNode();
    shortJg->handle = 0x4FF;
    // The word travels in two steps, node to short angle and then angle to plate. The plate can
    // end with 0x2 only if the angle has it already, which is why SyncLegWordFromNodes runs before
    // RelinkHandleRefs.
    n->AppendShortJg(0x4FF);
    CPlankPart* plate = f.tower.Plank.AppendNode();
    plate->handle = 0x60;
    shortJg->MakeAttachPlankList().Append(0x60);

    f.tower.SyncLegWordFromNodes();
    f.tower.RelinkHandleRefs();
    f.tower.RecalHandleCounter();
    EXPECT_EQ(shortJg->cfgWord, 0x2u);
    EXPECT_EQ(plate->cfgWord, 0x2u);
    EXPECT_EQ(f.tower.m_dwHandleCounter, 0x500u);
    // The largest handle is 0x4FF, so the counter is 0x500 and the next added object takes exactly
    // that value, clear of the loaded handles.
    EXPECT_EQ(f.tower.Node.Add(true)->handle, 0x500u);
}

} // namespace
