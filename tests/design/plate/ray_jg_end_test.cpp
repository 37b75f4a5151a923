// A ray angle's end: the ridge offset by plate and face side, the two-row proposal with its ray
// numbers, the bolts made from the edited list, and the refusal of a missing bolt size.
#include "design_fixture.h"

#include "design/plate/plank_designer.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "model/library/library_lookup.h"
#include "model/parts/plate/plankpart_fields.h"

#include <array>
#include <cmath>
#include <initializer_list>

using namespace designtest;

namespace {

class RayJgEndTest : public DesignTest {
protected:
    RayJgEndTest()
    {
        t = MakeVerticalWithRays(10, 8);
        plate = tower.Plank.Add(true);
        plate->ucs.origin = f3dPoint(50, 0, 1500);
        plate->ucs.axis_x = f3dPoint(1, 0, 0);
        plate->ucs.axis_y = f3dPoint(0, 0, 1);
        plate->ucs.axis_z = f3dPoint(0, -1, 0);
        d.plank = plate;
        d.datumNode = t.mid;
        d.datumJg = t.vertical;
        d.curJg = t.ray1;
        d.faceJgList[0] = { t.vertical, t.ray1, t.ray2 };
        d.allJgList = d.faceJgList[0];
        d.plankThick = 8;
        d.lsDiameter = 16;
        GetLsSpace(d.lsSpace, 16); // single 50, double 80, end 25
        d.zhunJu[0] = 36;
        d.zhunJu[1] = 25;
        d.zhunJu[2] = 45;
        d.outerHoleGap = 20;
    }
    VerticalWithRays t;
    CPlankPart* plate = nullptr;
    CPlankDesigner d { ctx };
};

TEST_F(RayJgEndTest, RidgeOffsetByPlateAndFaceSide)
{
    const struct {
        int usePlank;
        f3dPoint faceNorm;
        bool endLinked;
        double want;
    } rows[] = {
        { 1, f3dPoint(0, -1, 0), false, 0 }, // the work leg faces the plate face: on the plate
        { 1, f3dPoint(0, 1, 0), false, -8 }, // behind the plate: its thickness
        { 0, f3dPoint(0, -1, 0), false, -10 }, // no plate: on the datum angle's leg
        { 0, f3dPoint(0, 1, 0), false, 0 },
        { 1, f3dPoint(0, -1, 0), true, -10 }, // end-connected over the datum leg
    };
    for (const auto& row : rows) {
        d.usePlank = row.usePlank;
        plate->ucs.axis_z = row.faceNorm;
        d.endLinkJgList.clear();
        if (row.endLinked)
            d.endLinkJgList.push_back(t.ray1);
        d.CalRayJgBerOffset();
        EXPECT_EQ(d.berOffset, row.want) << row.usePlank << " " << row.faceNorm.y;
        EXPECT_EQ(t.ray1->StartPosPara().offsetXStyle, 4);
        EXPECT_EQ(t.ray1->StartPosPara().offsetXDist, row.want);
    }
    // The datum angle and the node's father keep their ends.
    d.curJg = t.vertical;
    d.berOffset = 99;
    d.CalRayJgBerOffset();
    EXPECT_EQ(d.berOffset, 99);
}

TEST_F(RayJgEndTest, TwoRowProposalAlternatesGaugesAndTakesTwoRayNumbers)
{
    d.lsRows = 2;
    d.lsCount = 4;
    std::vector<LsPosItem> shown;
    ui.AnswerDialogAs<CJgOddLsDlg>("CJgOddLsDlg", IDOK, [&](CJgOddLsDlg& dlg) {
        shown = dlg.m_lsList;
        EXPECT_EQ(dlg.m_sJgGuiGe, CString("L63X8"));
    });
    view.Cancel(); // should the rays collide, the current one gives way
    d.DesignRayJgEnd(nullptr);
    ASSERT_EQ(shown.size(), 4u);
    const double along[] = { 25, 65, 105, 145 };
    const double across[] = { 25, 45, 25, 45 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shown[i].lenPos, along[i]) << i;
        EXPECT_EQ(shown[i].wingPos, across[i]) << i;
        EXPECT_EQ(shown[i].rayNo, i % 2 ? 2 : 1) << i;
        EXPECT_EQ(shown[i].gripThick, 16); // 8 + the plate's 8
    }
    EXPECT_EQ(plate->lsRayCounter, 2);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 4);
    EXPECT_EQ(plate->lsRefList->GetNodeNum(), 4);
    // The oddment backed off from the vertical in steps of 5.
    EXPECT_LE(t.ray1->startOddment, 0);
    EXPECT_EQ(std::fmod(t.ray1->startOddment, 5), 0);
    for (CLsPart& bolt : tower.Ls) {
        EXPECT_EQ(bolt.PosDesign().posStyle, LS_POS_JG_END);
        EXPECT_EQ(bolt.PosDesign().datumJg1Handle, t.ray1->handle);
        EXPECT_EQ(bolt.PosDesign().direction, 0);
    }
}

TEST_F(RayJgEndTest, CancelledDialogAndMissingSizeAreRefused)
{
    d.lsCount = 2;
    ui.AnswerDialog("CJgOddLsDlg", IDCANCEL);
    view.Cancel();
    try {
        d.DesignRayJgEnd(nullptr);
        ADD_FAILURE() << "no cancel";
    } catch (const char* text) {
        EXPECT_STREQ(text, "设计中途取消");
    }
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
    d.plankThick = 500;
    try {
        d.DesignRayJgEnd(nullptr);
        ADD_FAILURE() << "no refusal";
    } catch (const CString& text) {
        EXPECT_EQ(text, CString("系统螺栓库中找不到与M16X508相匹配的螺栓"));
    }
}

// A bolt edited off the ray's leg, clear of the datum angle, would hold the plate alone (a hole
// in the plate joining nothing): the end is refused naming the ray, and no such bolt is left on it.
TEST_F(RayJgEndTest, ABoltThatHoldsNoAngleIsRefused)
{
    d.lsCount = 2;
    ui.AnswerDialogAs<CJgOddLsDlg>("CJgOddLsDlg", IDOK, [&](CJgOddLsDlg& dlg) {
        ASSERT_EQ(dlg.m_lsList.size(), 2u);
        dlg.m_lsList[1].wingPos = t.ray1->GetWidth() + 40;
    });
    view.Cancel();
    try {
        d.DesignRayJgEnd(nullptr);
        ADD_FAILURE() << "no refusal";
    } catch (const CString& text) {
        CString want;
        want.Format("射线角钢0X%X端的螺栓", t.ray1->handle);
        EXPECT_EQ(text.Left(want.GetLength()), want) << text.Str();
    }
    for (CLsRef& ref : *plate->lsRefList) {
        CLsPart* bolt = ref.GetLsPtr();
        ASSERT_NE(bolt, nullptr);
        EXPECT_TRUE(t.ray1->IsLsInWing(bolt) || t.vertical->IsLsInWing(bolt)) << std::hex << bolt->handle;
    }
}

// A bent plate whose outline has no vertex on its bend line cannot be made solid: the design is
// refused with the solid's reason, the plate's own body untouched; a sound outline passes.
TEST_F(RayJgEndTest, APlateWhoseSolidCannotBeMadeIsRefused)
{
    plate->faceCount = 2;
    plate->SetThick(8);
    plate->EditBends().huoQuLine[0] = f3dLine(f3dPoint(0, 100, 0), f3dPoint(0, 0, 0));
    plate->EditBends().huoQuNorm[0].Set(-1, 0, 0);
    auto outline = [&](std::initializer_list<std::array<double, 3>> vertices) {
        plate->vertexList.Empty();
        int id = 1;
        for (const auto& v : vertices)
            plate->vertexList.append(MakePlankVertex(v[0], v[1], 0, static_cast<int32_t>(v[2]), id++));
    };
    outline({ { -100, 0, 1 }, { 0, 0, 12 }, { 100, 0, 2 }, { 100, 100, 2 }, { 0, 100, 12 }, { -100, 100, 1 } });
    EXPECT_NO_THROW(d.CheckPlankSolid());
    outline({ { -100, 0, 1 }, { 0, 0, 1 }, { 100, 0, 2 }, { 100, 100, 2 }, { 0, 100, 2 }, { -100, 100, 1 } });
    try {
        d.CheckPlankSolid();
        ADD_FAILURE() << "no refusal";
    } catch (const CString& text) {
        EXPECT_EQ(text, CString("没有找到多面板第一根火曲线的火曲顶点,实体创建失败"));
    }
    EXPECT_EQ(plate->body, nullptr);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(RayJgEndTest, CollidingNeighbourPickedByTheUserGivesWay)
{
    // A third ray close to ray 1: about 14 degrees apart, so their legs overlap near the node.
    CJgPart* ray3 = Jg(t.mid, Node(1500, 0, 600), 63, 8, f3dPoint(0, -1, 0));
    d.faceJgList[0].push_back(ray3);
    d.allJgList = d.faceJgList[0];
    d.prevRayJg = ray3;
    d.lsCount = 2;
    ui.AnswerDialog("CJgOddLsDlg", IDOK);
    view.Pick(ray3->handle);
    d.DesignRayJgEnd(nullptr);
    const std::vector<UIEvent> prompts = ui.EventsOf(UIEvent::prompt);
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.front().text, CString("系统检测到有两根角钢发生碰撞(缺省为当前角钢),请选择要退出的角钢"));
    EXPECT_LT(ray3->startOddment, 0);
    EXPECT_EQ(std::fmod(ray3->startOddment, 5), 0);
    EXPECT_TRUE(view.picks.empty());
    EXPECT_FALSE(view.IsSelected(ray3->handle));
}

} // namespace

// An end-connected ray on the plate's far side stands off the plate by the datum leg's thickness
// beside that leg: one bolt there takes washers, two or more a pad plate as thick as the leg. The
// plate counts each bolt; the pad only holds their holes, as a pad under a cross bolt does. The pad
// counted them too, so the bolt tables listed each twice and the bolt count check "corrected" them.
TEST_F(RayJgEndTest, AnEndConnectedRaysPadPlateHoldsItsBoltsWithoutCountingThem)
{
    d.endLinkJgList = { t.ray1 };
    d.lsCount = 3;
    plate->ucs.origin = t.mid->pos; // the bolts beyond the datum leg are searched from the node
    ASSERT_EQ(d.GetJgWorkWing(t.ray1), 1);
    ui.AnswerDialog("CJgOddLsDlg", IDOK);
    ui.AnswerInput(CString("12"), "需要垫板，请输入垫板编号:");
    view.Cancel();
    d.DesignRayJgEnd(nullptr);
    CPlankPart* pad = nullptr;
    for (CPlankPart& p : tower.Plank)
        if (p.plankStyle == PLANK_STYLE_PAD)
            pad = &p;
    ASSERT_NE(pad, nullptr);
    EXPECT_STREQ(pad->partNo, "12");
    EXPECT_EQ(pad->GetThick(), 10);
    ASSERT_GE(pad->lsRefList->GetNodeNum(), 2);
    for (CLsRef& ref : *pad->lsRefList) {
        CLsPart* bolt = ref.GetLsPtr();
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(ref.rayNo, 0) << std::hex << bolt->handle;
        EXPECT_EQ(bolt->gasket.gasketType, 1);
        EXPECT_EQ(bolt->gasket.padHandle, pad->handle);
        int counted = 0;
        for (CPlankPart& p : tower.Plank)
            for (CLsRef& r : *p.lsRefList)
                counted += r.GetLsPtr() == bolt && r.rayNo == 1;
        EXPECT_EQ(counted, 1) << std::hex << bolt->handle;
    }
}
