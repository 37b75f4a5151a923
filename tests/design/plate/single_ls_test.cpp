// The single bolt without a plate: when it is offered, its size and grip, where it stands, and
// what it does to the two ray ends.
#include "design_fixture.h"

#include "design/plate/plank_designer.h"
#include "model/parts/bolt/lspart.h"
#include "platform/ui.h"

using namespace designtest;

namespace {

class SingleLsTest : public DesignTest {
protected:
    // The vertical (100 x 10) with two rays from its middle node, one on each side of the datum
    // leg: ray 1 (56 x 6) to the upper right with its X leg facing like the datum leg, ray 2
    // (70 x 8) to the lower right facing the other way. Each ray ends with one bolt.
    void SetUp() override
    {
        t = MakeVerticalWithRays(10, 6);
        t.ray1->wingWide = 56;
        t.ray2->wingThick = 8;
        t.ray2->wingWide = 70;
        t.ray2->SetWingNormX(f3dPoint(0, 1, 0), 1);
        t.ray1->startLink.lsCount = 1;
        t.ray2->startLink.lsCount = 1;
        t.ray1->EditStartPosPara().basePosStyle = 2; // on the datum X-leg gauge line
        plate = tower.Plank.Add(true);
        plate->faceCount = 1;
        plate->datumNodeHandle = t.mid->handle;
        designer.plank = plate;
        designer.datumNode = t.mid;
        designer.datumJg = t.vertical;
        designer.faceJgList[0] = { t.vertical, t.ray1, t.ray2 };
        designer.SelectDatumWing();
    }
    VerticalWithRays t {};
    CPlankPart* plate = nullptr;
    CPlankDesigner designer { ctx };
};

TEST_F(SingleLsTest, OfferedOnlyForTwoOneBoltRaysOnBothSidesOfTheDatumLeg)
{
    EXPECT_EQ(designer.CanDesignSingleBolt(), 1);
    const struct {
        const char* name;
        std::function<void()> change;
    } rows[] = {
        { "both rays on the same side", [&] { t.ray2->SetWingNormX(f3dPoint(0, -1, 0), 1); } },
        { "a ray end with two bolts", [&] { t.ray2->startLink.lsCount = 2; } },
        { "a ray passing through the node", [&] { t.ray2->startNode = t.top; } },
        { "a third ray", [&] { designer.faceJgList[0].push_back(Jg(t.mid, Node(-1500, 0, 0), 63, 6, f3dPoint(0, -1, 0))); } },
    };
    for (const auto& row : rows) {
        SetUp();
        row.change();
        EXPECT_EQ(designer.CanDesignSingleBolt(), 0) << row.name;
    }
}

TEST_F(SingleLsTest, OneBoltSizedByTheNarrowerRayAndGrippingAllThree)
{
    t.mid->wingXOffsetStyle = 2;
    // The cut of the ray end that reaches over the datum leg asks its clearance.
    ui.AnswerDialog("CInputDlg", IDOK);
    ASSERT_EQ(designer.DesignSingleLs(), 1);
    ASSERT_EQ(tower.Ls.GetNodeNum(), 1);
    CLsPart* bolt = tower.Ls.GetFirst();
    EXPECT_EQ(bolt->GetDiameter(), 16); // the 56 leg decides
    EXPECT_EQ(bolt->PosDesign().posStyle, LS_POS_NODE);
    EXPECT_EQ(bolt->PosDesign().offsetWing, 0);
    EXPECT_EQ(bolt->PosDesign().wingOffset, t.vertical->gaugeX[2]); // node selector 2: g2
    // Ray 1 faces along the plate normal: the bolt stands behind the datum leg and ray 1.
    EXPECT_EQ(bolt->PosDesign().normOffset, -16);
    EXPECT_EQ(bolt->NormDesign().hDatumPart, static_cast<int32_t>(t.vertical->handle));
    // Ray 1 is pushed off the datum leg; ray 2 keeps its record.
    EXPECT_EQ(t.ray1->StartPosPara().offsetXStyle, 4);
    EXPECT_EQ(t.ray1->StartPosPara().offsetXDist, -10);
    EXPECT_EQ(t.ray2->StartPosPara().offsetXStyle, 0);
    // Both ray ends get the end distance of M16 as oddment.
    EXPECT_EQ(t.ray1->startOddment, 25);
    EXPECT_EQ(t.ray2->startOddment, 25);
    EXPECT_EQ(t.ray1->lsRefList->GetNodeNum(), 1);
    EXPECT_EQ(t.ray2->lsRefList->GetNodeNum(), 1);
    EXPECT_EQ(t.vertical->lsRefList->GetNodeNum(), 1);
    EXPECT_EQ(plate->lsRefList->GetNodeNum(), 1);
    EXPECT_EQ(BoltsNotCountedOnce(), std::vector<uint32_t> {}); // each bolt counted by one part
}

TEST_F(SingleLsTest, RayEndOffTheGaugeLinesIsRefusedBeforeAnyChange)
{
    t.ray1->EditStartPosPara().basePosStyle = 0;
    try {
        designer.DesignSingleLs();
        ADD_FAILURE() << "no refusal";
    } catch (const char* text) {
        EXPECT_STREQ(text, "射线角钢连接端位置不正确，不能进行单螺栓设计");
    }
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
    EXPECT_EQ(t.ray1->startOddment, 0);
}

} // namespace
