// The solid collision check on a tower of known clashes: a bolt through a plate that does not refer to
// it, two overlapping plates and an angle through a plate are found, each once, and nothing else.
#include "numbering/numbering_fixture.h"

#include "dialogs/tower/tower_dialogs.h"
#include "model/settings/syspara.h"
#include "output/checks/model_checks.h"
#include "platform/textfile.h"
#include "solids/ls_solid.h"

#include <algorithm>

using namespace numberingtest;

namespace {

class SolidCollideTest : public NumberingFixture {
protected:
    // A flat 200 x 200 plate of thickness 8 whose frame stands at origin.
    CPlankPart* Plate(const f3dPoint& origin)
    {
        CPlankPart* p = AddPlate(1, 200, 200);
        p->ucs.origin = origin;
        return p;
    }
    CLsPart* Bolt(const f3dPoint& pos)
    {
        CLsPart* ls = tower.Ls.Add(true);
        ls->diameter = 20;
        ls->validLen = 60;
        ls->basePos = pos;
        ls->workNorm = f3dPoint(0, 0, 1);
        return ls;
    }
    // Every kind of pair switched on, or only those given.
    CSolidCollideDlg AllOn()
    {
        CSolidCollideDlg dlg;
        for (int32_t& on : dlg.m_bCheck)
            on = 1;
        return dlg;
    }
    std::string Run(CSolidCollideDlg& options)
    {
        ui.AnswerDialog(CSolidCollideDlg::kDialogName, IDOK);
        OnSolidCollideCheck(tower, context, options);
        return Report(kSolidCollideReportName);
    }
    void TearDown() override { sys = savedSys; }
    CSysPara savedSys = sys;
};

TEST_F(SolidCollideTest, KnownClashesAreFoundOnceEachAndNothingElse)
{
    CPlankPart* pierced = Plate(f3dPoint(0, 0, 0));
    CLsPart* through = Bolt(f3dPoint(100, 100, -20));
    CLsPart* held = Bolt(f3dPoint(60, 60, -20)); // through the plate too, but the plate refers to it
    pierced->lsRefList->Append(held, 1);
    CPlankPart* first = Plate(f3dPoint(1000, 0, 0));
    CPlankPart* second = Plate(f3dPoint(1100, 50, 4));
    std::strcpy(second->partNo, "102");
    CPlankPart* crossed = Plate(f3dPoint(3000, 0, 0));
    CJgPart* jg = AddJg(1, 1000, 3100, -500);
    jg->showHoles = 1;
    jg->startNode = jg->endNode = nullptr;
    sys.showAllHoles = 1;

    CSolidCollideDlg options = AllOn();
    const std::string report = Run(options);
    EXPECT_EQ(report,
              FormatText("1#0X%X连接板与0X%X螺栓可能发生碰撞。\n"
                         "2#0X%X角钢与0X%X连接板可能发生碰撞。\n"
                         "3#0X%X{}连接板与0X%X{102}连接板可能发生碰撞。\n",
                         pierced->handle, through->handle, jg->handle, crossed->handle, first->handle, second->handle)
                  .Str());
    EXPECT_EQ(ui.EventsOf(UIEvent::report).size(), 1u);
    // The progress captions of the preparation and of each kind of pair, in order.
    std::vector<CString> captions;
    for (const UIEvent& e : ui.EventsOf(UIEvent::progressBegin))
        captions.push_back(e.text);
    EXPECT_EQ(captions, (std::vector<CString> { "正在进行实体碰撞检测前的准备工作!", "同端节点角钢碰撞检测进度!",
                                                "角钢螺栓碰撞检测进度！", "连接板与螺栓碰撞检测进度！",
                                                "螺栓与螺栓碰撞检测进度！", "角钢与连接板碰撞检测进度！",
                                                "连接板与连接板碰撞检测进度！" }));
    // The switch and the angle's own flag are as they were; solids with holes will be built again.
    EXPECT_EQ(sys.showAllHoles, 1);
    EXPECT_EQ(jg->showHoles, 1);
    EXPECT_EQ(jg->isModified, 1);
    EXPECT_EQ(crossed->isModified, 1);
}

// Parts laid against each other share no volume: a plate on a plate, two plates edge to edge and a
// plate standing in the gap between two coplanar plates, as wide as it is thick, were reported as
// clashes (the shoe plates of every foot of the shipped tower). A plate sunk 1 mm into another
// still is.
TEST_F(SolidCollideTest, PartsThatOnlyTouchAreNoClash)
{
    auto plate = [&](const f3dPoint& origin) {
        CPlankPart* p = Plate(origin);
        p->thick = 10;
        return p;
    };
    plate(f3dPoint(0, 0, 0));
    plate(f3dPoint(100, 50, 10)); // lying on the first
    plate(f3dPoint(1000, 0, 0));
    plate(f3dPoint(1200, 0, 0)); // edge to edge
    plate(f3dPoint(2000, 0, 0));
    plate(f3dPoint(2210, 0, 0));
    CPlankPart* standing = plate(f3dPoint(2200, 0, -50)); // in the 10 mm gap, across it
    standing->ucs.axis_x = f3dPoint(0, 1, 0);
    standing->ucs.axis_y = f3dPoint(0, 0, 1);
    standing->ucs.axis_z = f3dPoint(1, 0, 0);
    CPlankPart* under = plate(f3dPoint(4000, 0, 0));
    CPlankPart* sunk = plate(f3dPoint(4100, 50, 9));
    CSolidCollideDlg options;
    options.m_bCheck[3] = 1; // "连板—连板碰撞"
    EXPECT_EQ(Run(options), FormatText("1#0X%X{}连接板与0X%X{}连接板可能发生碰撞。\n", under->handle, sunk->handle).Str());
}

TEST_F(SolidCollideTest, OnlyThePlatePairsNumberFromOne)
{
    Plate(f3dPoint(0, 0, 0));
    Bolt(f3dPoint(100, 100, -20));
    CPlankPart* first = Plate(f3dPoint(1000, 0, 0));
    CPlankPart* second = Plate(f3dPoint(1100, 50, 4));
    CPlankPart* styled = Plate(f3dPoint(1050, 50, 2));
    styled->plankStyle = PLANK_STYLE_JOINT; // takes part in no plate check
    CSolidCollideDlg options;
    options.m_bCheck[3] = 1; // "连板—连板碰撞"
    EXPECT_EQ(Run(options), FormatText("1#0X%X{}连接板与0X%X{}连接板可能发生碰撞。\n", first->handle, second->handle).Str());
}

TEST_F(SolidCollideTest, ParallelBoltsApartAndBoltsOfAnAngleAreNotReported)
{
    CJgPart* jg = AddJg(1, 1000, 0, 0);
    jg->startNode = jg->endNode = nullptr;
    CLsPart* own = Bolt(f3dPoint(-20, -40, 500));
    own->workNorm = f3dPoint(0, 1, 0);
    jg->lsRefList->Append(own, 1);
    CLsPart* beside = Bolt(f3dPoint(-20, -40, 521)); // parallel, 21 apart: more than the two radii
    beside->workNorm = f3dPoint(0, 1, 0);
    jg->lsRefList->Append(beside, 1);
    CSolidCollideDlg options = AllOn();
    EXPECT_EQ(Run(options), "");
    EXPECT_EQ(ui.LastMessage(), "通过构件实体碰撞检测!");
}

// Bolt solids are made when a bolt is first tested: a bolt moved since its solid was made is
// tested where it stands now, one far from every part gets no solid, and a bolt without a
// direction is told of although nothing comes near it.
TEST_F(SolidCollideTest, BoltSolidsAreMadeWhereTheBoltsStandWhenTested)
{
    CPlankPart* plate = Plate(f3dPoint(0, 0, 0));
    CLsPart* moved = Bolt(f3dPoint(100, 100, 500)); // above the plate
    CSolidCollideDlg options;
    options.m_bCheck[4] = 1; // "连板—螺栓碰撞"
    EXPECT_EQ(Run(options), "");
    ASSERT_TRUE(CreateLsSolid(moved)); // a solid of the old place, as the display would have made it
    moved->basePos = f3dPoint(100, 100, -20);
    moved->solidDirty = 1;
    CLsPart* far = Bolt(f3dPoint(90000, 0, 0));
    EXPECT_EQ(Run(options), FormatText("1#0X%X连接板与0X%X螺栓可能发生碰撞。\n", plate->handle, moved->handle).Str());
    EXPECT_EQ(moved->solidDirty, 0);
    EXPECT_EQ(far->body, nullptr);

    CLsPart* pointless = Bolt(f3dPoint(-90000, 0, 0));
    pointless->workNorm = f3dPoint(0, 0, 0);
    Run(options);
    const std::vector<CString> messages = ui.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), CString("螺栓方向为空值")), messages.end());
}

TEST_F(SolidCollideTest, AnglesMeetingAtANodeUnlessOneIsPositionedOnTheOther)
{
    CJgPart* leg = AddJg(1, 2000, 0, 0);
    // A member from the leg's top node down and out, its legs through the leg's.
    CJgPart* brace = AddJg(1, 1000, 0, 2000);
    brace->startNode = leg->endNode;
    brace->startPos = leg->endPos;
    brace->endPos = f3dPoint(700, 0, 1300);
    brace->normX = f3dPoint(0, -1, 0);
    brace->normY = (brace->endPos - brace->startPos) ^ brace->normX;
    brace->normY.normalize();
    CSolidCollideDlg options;
    options.m_bCheck[0] = 1; // "角钢—角钢碰撞"
    EXPECT_EQ(Run(options), FormatText("1#0X%X角钢与0X%X角钢间可能发生碰撞。\n", leg->handle, brace->handle).Str());
    brace->EditStartPosPara().datumJgHandle = leg->handle;
    EXPECT_EQ(Run(options), "");
    brace->EditStartPosPara().datumJgHandle = 0;
    brace->cfgWord = 2;
    leg->cfgWord = 1;
    EXPECT_EQ(Run(options), ""); // no common body or leg
}

TEST_F(SolidCollideTest, AFailedSolidGivesEveryHoleDisplayBack)
{
    CJgPart* fine = AddJg(1, 1000, 0, 0);
    fine->showHoles = 1;
    CJgPart* broken = AddJg(1, 1000, 500, 0);
    broken->showHoles = 1;
    broken->normY = broken->normX; // legs that coincide: its solid cannot be built
    sys.showAllHoles = 1;
    CSolidCollideDlg options = AllOn();
    ui.AnswerDialog(CSolidCollideDlg::kDialogName, IDOK);
    EXPECT_ANY_THROW(OnSolidCollideCheck(tower, context, options));
    EXPECT_EQ(sys.showAllHoles, 1);
    EXPECT_EQ(fine->showHoles, 1);
    EXPECT_EQ(broken->showHoles, 1);
    EXPECT_EQ(fine->isModified, 1); // its solid is built again with its holes
}

TEST_F(SolidCollideTest, CancelAndNothingChosenEndTheCheck)
{
    CSolidCollideDlg options;
    ui.AnswerDialog(CSolidCollideDlg::kDialogName, IDCANCEL);
    EXPECT_EQ(OnSolidCollideCheck(tower, context, options), 0);
    EXPECT_TRUE(ui.Messages().empty());
    ui.AnswerDialog(CSolidCollideDlg::kDialogName, IDOK);
    EXPECT_EQ(OnSolidCollideCheck(tower, context, options), 0);
    EXPECT_EQ(ui.LastMessage(), "没有要检测的项目!");
    EXPECT_TRUE(ui.EventsOf(UIEvent::progressBegin).empty());
    ui.Verify();
}

} // namespace
