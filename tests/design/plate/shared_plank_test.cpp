// The plate shared by two angles on a small front-face tower checked by hand: bolt groups and outline
// candidates with and without a ray angle, the ray's cut back and its limit, the origin of one
// common node, refusals and cancels that leave every angle, bolt and face slot as before.
#include "design_fixture.h"

#include "design/plate/plank_designer.h"
#include "design/plate/shared_plank.h"
#include "dialogs/angle/jg_pos_design_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "dialogs/search/search_dialogs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/base/client_mode.h"
#include "model/base/handle_session.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "solids/jg_seg_body.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace designtest;

namespace {

// The tower (front face y = 0, every X-leg normal (0,-1,0), so the plate lies on the X legs and
// faces the viewer; the plate frame is X (-1,0,0), Y (0,0,-1), Z (0,-1,0)):
//   A  63x6 from N1 (0,0,1000) up to (0,0,0): starts at N1, X leg towards -x, gauge 36;
//   B  63x6 from (1000,0,1200) to N2 (200,0,1200): ends at N2, X leg towards +z, gauge 36.
class SharedPlankTest : public DesignTest {
protected:
    SharedPlankTest()
    {
        const f3dPoint front(0, -1, 0);
        n1 = Node(0, 0, 1000);
        n2 = Node(200, 0, 1200);
        a = Jg(n1, Node(0, 0, 0), 63, 6, front);
        b = Jg(Node(1000, 0, 1200), n2, 63, 6, front);
    }

    // The picks of both datum angles and nodes, then the ray angle or a click on nothing.
    void PickAll(CJgPart* ray = nullptr, CNode* node2 = nullptr)
    {
        view.Pick(a->handle).Pick(b->handle).Pick(n1->handle).Pick((node2 ? node2 : n2)->handle);
        if (ray)
            view.Pick(ray->handle);
        else
            view.Cancel();
    }
    void AnswerDatum(int answer = IDOK, std::function<void(CSharePlateJgDlg&)> edit = {})
    {
        ui.AnswerDialogAs<CSharePlateJgDlg>("CSharePlateJgDlg", answer, [edit](CSharePlateJgDlg& d) {
            if (edit)
                edit(d);
        });
    }
    void AnswerPlate(int answer = IDOK, int thick = 8, int material = 0)
    {
        ui.AnswerDialogAs<CDesSpecialPlankDlg>("CDesSpecialPlankDlg", answer, [=](CDesSpecialPlankDlg& d) {
            d.m_nThick = thick;
            d.m_iMaterial = material;
            d.m_sPartNo = "S1";
        });
    }
    // Bolts of the tower on an angle, in list order.
    std::vector<CLsPart*> BoltsOf(const CJgPart* jg)
    {
        std::vector<CLsPart*> out;
        for (CLsPart& bolt : tower.Ls) {
            if (bolt.PosDesign().datumJg1Handle == jg->handle)
                out.push_back(&bolt);
        }
        return out;
    }
    static void ExpectNear(const f3dPoint& p, double x, double y, double z)
    {
        EXPECT_NEAR(p.x, x, 1e-6);
        EXPECT_NEAR(p.y, y, 1e-6);
        EXPECT_NEAR(p.z, z, 1e-6);
    }

    CNode* n1;
    CNode* n2;
    CJgPart* a;
    CJgPart* b;
};

TEST_F(SharedPlankTest, TwoDatumAnglesWithoutARay)
{
    PickAll();
    AnswerDatum(); // A: M20 x 2, spacing 60, end distance 30 + 60 / 2 = 60 offered and kept
    AnswerDatum(IDOK, [](CSharePlateJgDlg& d) {
        EXPECT_EQ(d.m_sLsGuiGe, CString("20"));
        EXPECT_EQ(d.m_nLsNum, 2u);
        EXPECT_EQ(d.m_nLsSpace, 60u);
        EXPECT_DOUBLE_EQ(d.m_fEndSpace, 60);
        d.m_nLsNum = 3;
        d.m_nLsSpace = 50;
        d.m_fEndSpace = 70;
    });
    AnswerPlate(IDOK, 10, 1);
    ASSERT_EQ(DesignSharePlank(ctx), 1);
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();

    ASSERT_EQ(tower.Plank.GetNodeNum(), 1);
    CPlankPart* plate = tower.Plank.GetFirst();
    EXPECT_EQ(plate->designType, 4);
    EXPECT_EQ(plate->faceCount, 1);
    EXPECT_EQ(plate->GetThick(), 10);
    EXPECT_EQ(plate->material, 'H');
    EXPECT_STREQ(plate->partNo, "S1");
    EXPECT_EQ(plate->datumNodeHandle, n1->handle);
    EXPECT_EQ(plate->datumJgHandle, a->handle);
    EXPECT_EQ(n1->linkRec.plankHandle[0], plate->handle);
    EXPECT_EQ(n2->linkRec.plankHandle[0], plate->handle);
    ExpectNear(plate->ucs.axis_z, 0, -1, 0);
    ExpectNear(plate->ucs.axis_x, -1, 0, 0);
    ExpectNear(plate->ucs.axis_y, 0, 0, -1);
    // No ray angle and two nodes: A's connected ridge end point less its gauge along its leg.
    ExpectNear(plate->ucs.origin, 36, 0, 1000);
    EXPECT_EQ(PartEndFlag(*a), 10);
    EXPECT_EQ(PartEndFlag(*b), 11);

    // A: set-back 60 - 0 - 30 = 30, bolts at 60 and 120 mm up the angle on the gauge line, base
    // point a leg thickness behind the plate; no ray bit (the counter was 0).
    const std::vector<CLsPart*> onA = BoltsOf(a);
    ASSERT_EQ(onA.size(), 2u);
    ExpectNear(onA[0]->GetBasePoint(), -36, 6, 940);
    ExpectNear(onA[1]->GetBasePoint(), -36, 6, 880);
    EXPECT_EQ(onA[0]->PosDesign().posStyle, LS_POS_JG_END);
    EXPECT_EQ(onA[0]->PosDesign().direction, 0);
    EXPECT_EQ(onA[0]->PosDesign().offsetWing, 0);
    EXPECT_DOUBLE_EQ(onA[0]->PosDesign().wingOffset, 36);
    EXPECT_DOUBLE_EQ(onA[1]->PosDesign().lenOffset, 120);
    EXPECT_EQ(onA[0]->NormDesign().hDatumPart, static_cast<int32_t>(a->handle));
    EXPECT_EQ(onA[0]->NormDesign().direction, 0);
    EXPECT_EQ(onA[0]->rayNoWord, 0u);
    ExpectNear(onA[0]->GetWorkNorm(), 0, -1, 0);
    EXPECT_EQ(onA[0]->GetDiameter(), 20);
    // B: three bolts 50 apart from 30 + (70 - 30) = 70 mm along B from N2, ray number 1, measured
    // from B's end.
    const std::vector<CLsPart*> onB = BoltsOf(b);
    ASSERT_EQ(onB.size(), 3u);
    ExpectNear(onB[0]->GetBasePoint(), 270, 6, 1236);
    ExpectNear(onB[2]->GetBasePoint(), 370, 6, 1236);
    EXPECT_EQ(onB[0]->PosDesign().direction, 1);
    EXPECT_DOUBLE_EQ(onB[2]->PosDesign().lenOffset, 170);
    EXPECT_EQ(onB[0]->rayNoWord, 1u);
    EXPECT_EQ(b->endLink.lsCount, 3);
    EXPECT_EQ(plate->lsRefList->GetNodeNum(), 5);
    EXPECT_EQ(a->lsRefList->GetNodeNum(), 2);
    EXPECT_EQ(b->lsRefList->GetNodeNum(), 3);
    EXPECT_EQ(plate->lsRayCounter, 2);

    // The outline came from eight candidates: the corners of both bolt groups' leg strips. In plate
    // coordinates (x = 36 - world x, y = 1000 - world z) its extremes are A's far leg edge at
    // x = 99 (world x -63) and y = 150 (150 mm up A), and B's far corner (400, 1263) at x = -364,
    // y = -263.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (f3dPoint* p = plate->vertexList.GetFirst(); p; p = plate->vertexList.GetNext()) {
        EXPECT_EQ(p->feature, 1);
        minX = std::min(minX, p->x);
        minY = std::min(minY, p->y);
        maxX = std::max(maxX, p->x);
        maxY = std::max(maxY, p->y);
    }
    EXPECT_NEAR(minX, -364, 1e-6);
    EXPECT_NEAR(minY, -263, 1e-6);
    EXPECT_NEAR(maxX, 99, 1e-6);
    EXPECT_NEAR(maxY, 150, 1e-6);
    EXPECT_GE(plate->vertexList.GetNodeNum(), 3);
    EXPECT_EQ(view.modified, 1);
    EXPECT_FALSE(view.locked);
    EXPECT_TRUE(view.selected.empty());
}

TEST_F(SharedPlankTest, RayAngleIsCutBackAndGetsTheThirdBoltGroup)
{
    // R runs from N2 down into B's leg: its start is backed off until it clears B.
    CJgPart* ray = Jg(n2, Node(800, 0, 1800), 63, 6, f3dPoint(0, -1, 0));
    ASSERT_EQ(BuildJgSegBody(b, 0, ray, 1, -1), 1);
    PickAll(ray);
    AnswerDatum();
    AnswerDatum();
    double offered = 0;
    ui.AnswerDialogAs<CDesJgEndDlg>("CDesJgEndDlg", IDOK, [&](CDesJgEndDlg& d) {
        EXPECT_EQ(d.m_sJgGuiGe, CString("63X6"));
        EXPECT_EQ(d.m_sLsGuiGe, CString("20"));
        EXPECT_EQ(d.m_nLsNum, 2);
        EXPECT_EQ(d.m_nLsSpace, 60);
        offered = d.m_fOddment;
        d.m_nLsNum = 3;
        d.m_fOddment = -200;
    });
    AnswerPlate();
    ASSERT_EQ(DesignSharePlank(ctx), 1);
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
    // Backed off in 5 mm steps until R's leg, reaching 63 / sqrt 2 = 44.5 mm back up from its ridge,
    // clears B's leg (down to z = 1263) by the vertex gap of 5 mm: 1200 + d / sqrt 2 - 44.5 > 1268
    // first holds for d = 160.
    EXPECT_DOUBLE_EQ(offered, -160);
    EXPECT_DOUBLE_EQ(ray->startOddment, -200);
    EXPECT_EQ(PartEndFlag(*ray), 10);
    EXPECT_EQ(ray->startLink.lsCount, 3);

    CPlankPart* plate = tower.Plank.GetFirst();
    ASSERT_NE(plate, nullptr);
    // Two nodes and a ray from N2: the origin is B's gauge point at N2.
    ExpectNear(plate->ucs.origin, 200, 0, 1236);
    // The ray's end is placed on the origin's gauge line: base point given directly, no offset of
    // its facing X leg.
    EXPECT_EQ(ray->StartPosPara().basePosStyle, 15);
    ExpectNear(ray->StartPosPara().specBasePos, 200, 0, 1236);
    EXPECT_EQ(ray->StartPosPara().offsetXStyle, 4);
    EXPECT_DOUBLE_EQ(ray->StartPosPara().offsetXDist, 0);
    const double s = std::sqrt(0.5);
    ExpectNear(ray->GetStartPos(), 200 - 36 * s, 0, 1236 + 36 * s);
    // Three bolts from 30 + 200 = 230 mm along the ray from its moved ridge start, 60 apart, 36 mm
    // out along its leg, a leg thickness behind the plate; ray number 2.
    f3dPoint axis = ray->GetEndPos() - ray->GetStartPos();
    normalize(axis);
    // The leg direction is the one R had when its end was taken, before the start moved.
    const f3dPoint w(s, 0, -s);
    const std::vector<CLsPart*> onRay = BoltsOf(ray);
    ASSERT_EQ(onRay.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const double d = 230 + 60 * i;
        const f3dPoint expected = ray->GetStartPos() + axis * d + w * 36 + f3dPoint(0, 6, 0);
        ExpectNear(onRay[i]->GetBasePoint(), expected.x, expected.y, expected.z);
        EXPECT_DOUBLE_EQ(onRay[i]->PosDesign().lenOffset, -200 + d);
        EXPECT_EQ(onRay[i]->rayNoWord, 2u);
    }
    EXPECT_EQ(plate->lsRayCounter, 3);
    EXPECT_EQ(plate->lsRefList->GetNodeNum(), 2 + 2 + 3);
    EXPECT_EQ(BoltsNotCountedOnce(), std::vector<uint32_t> {}); // each bolt counted by one part
}

TEST_F(SharedPlankTest, CutBackStopsBeyondFiveHundred)
{
    // R lies along B's leg for 800 mm: no oddment within 500 mm clears it.
    CJgPart* ray = Jg(n2, Node(1000, 0, 1230), 63, 6, f3dPoint(0, -1, 0));
    PickAll(ray);
    AnswerDatum();
    AnswerDatum();
    double offered = 0;
    ui.AnswerDialogAs<CDesJgEndDlg>(
        "CDesJgEndDlg", IDCANCEL, [&](CDesJgEndDlg& d) { offered = d.m_fOddment; });
    EXPECT_EQ(DesignSharePlank(ctx), 0);
    EXPECT_DOUBLE_EQ(offered, -505);
    EXPECT_EQ(ui.LastMessage(), CString("设计撤消"));
    // The run is taken back: the ray's oddment as before, no plate, no bolt.
    EXPECT_DOUBLE_EQ(ray->startOddment, 0);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
    EXPECT_EQ(n1->linkRec.plankHandle[0], 0u);
}

TEST_F(SharedPlankTest, OneCommonNodeTakesTheCrossingOfTheGaugeLines)
{
    // C ends at N1 too, coming down from (1000,0,0): its X leg points (1,0,1)/sqrt 2.
    CJgPart* c = Jg(Node(1000, 0, 0), n1, 63, 6, f3dPoint(0, -1, 0));
    b = c;
    PickAll(nullptr, n1);
    AnswerDatum();
    AnswerDatum();
    AnswerPlate();
    ASSERT_EQ(DesignSharePlank(ctx), 1);
    CPlankPart* plate = tower.Plank.GetFirst();
    ASSERT_NE(plate, nullptr);
    // A's gauge line x = -36 meets C's x + z = 1000 + 72 / sqrt 2 at z = 1036 + 36 sqrt 2.
    ExpectNear(plate->ucs.origin, -36, 0, 1036 + 36 * std::sqrt(2.0));
    EXPECT_EQ(n1->linkRec.plankHandle[0], plate->handle);
    EXPECT_EQ(n2->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(PartEndFlag(*c), 11);
}

TEST_F(SharedPlankTest, ConnectionWithoutBoltsLaysNone)
{
    a->startLink.lsCount = 0;
    PickAll();
    AnswerDatum();
    AnswerDatum();
    AnswerPlate();
    ASSERT_EQ(DesignSharePlank(ctx), 1);
    EXPECT_TRUE(BoltsOf(a).empty());
    EXPECT_EQ(BoltsOf(b).size(), 2u);
    // A's strip ends at the end distance less one spacing beyond its first bolt position:
    // 60 - 60 + 30 = 30 mm, where it also starts, so A adds nothing beyond its set-back line.
    CPlankPart* plate = tower.Plank.GetFirst();
    double maxY = -1e9;
    for (f3dPoint* p = plate->vertexList.GetFirst(); p; p = plate->vertexList.GetNext())
        maxY = std::max(maxY, p->y);
    EXPECT_NEAR(maxY, 1000 - 970, 1e-6);
}

// Refusals and cancels: each leaves no plate, no bolt, free face slots and the angles as before.
TEST_F(SharedPlankTest, RefusalsAndCancelsLeaveNothing)
{
    struct Case {
        const char* name;
        std::function<void()> script;
        const char* message; // nullptr: ended without a message
    };
    CJgPart* stray = Jg(Node(500, 0, 0), Node(600, 0, 0), 63, 6, f3dPoint(0, -1, 0));
    const Case cases[] = {
        { "datum node not an end of its angle",
            [&] { view.Pick(a->handle).Pick(b->handle).Pick(n2->handle); },
            "所选基准角钢与基准节点不一致,操作无效" },
        { "bolt dialog cancelled",
            [&] {
                view.Pick(a->handle).Pick(b->handle).Pick(n1->handle);
                AnswerDatum(IDCANCEL);
            },
            "设计撤消" },
        { "ray angle at neither node",
            [&] {
                PickAll(stray);
                AnswerDatum();
                AnswerDatum();
            },
            "所选共用射线角钢与基准节点不一致,操作无效" },
        { "a node picked as the ray angle",
            [&] {
                view.Pick(a->handle).Pick(b->handle).Pick(n1->handle).Pick(n2->handle).Pick(n1->handle);
                AnswerDatum();
                AnswerDatum();
            },
            "选择了错误的塔构件，设计失败!" },
        { "plate dialog cancelled",
            [&] {
                PickAll();
                AnswerDatum();
                AnswerDatum();
                AnswerPlate(IDCANCEL);
            },
            "中途退出,设计失败!" },
        { "no bolt of that size and grip",
            [&] {
                PickAll();
                AnswerDatum(IDOK, [](CSharePlateJgDlg& d) { d.m_sLsGuiGe = "21"; });
                AnswerDatum();
                AnswerPlate();
            },
            "在螺栓规格库中没有找到符合M21X14的螺栓规格" },
        // An empty pick (Esc, right click, a click on nothing) ends the command quietly instead of
        // asking again, so that the user is never held in a pick with no way out.
        { "Esc at the first angle", [&] { view.Cancel(); }, nullptr },
        { "Esc at the second node",
            [&] {
                view.Pick(a->handle).Pick(b->handle).Pick(n1->handle);
                AnswerDatum();
                view.Cancel();
            },
            nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.ClearEvents();
        c.script();
        EXPECT_EQ(DesignSharePlank(ctx), 0);
        EXPECT_TRUE(view.picks.empty());
        if (c.message)
            EXPECT_EQ(ui.LastMessage(), CString(c.message));
        else
            EXPECT_TRUE(ui.Messages().empty());
        EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
        EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
        EXPECT_EQ(n1->linkRec.plankHandle[0], 0u);
        EXPECT_EQ(n2->linkRec.plankHandle[0], 0u);
        EXPECT_EQ(a->startLink.lsDiameter, 20);
        EXPECT_EQ(a->startLink.lsCount, 2);
        EXPECT_EQ(b->endLink.lsCount, 2);
        EXPECT_EQ(a->lsRefList->GetNodeNum(), 0);
        EXPECT_FALSE(view.locked);
        EXPECT_FALSE(ui.EventsOf(UIEvent::promptClosed).empty());
        EXPECT_EQ(view.modified, 0);
    }
}

TEST_F(SharedPlankTest, PerspectiveViewIsRefusedBeforeAnyPick)
{
    view.viewType = 0;
    EXPECT_EQ(DesignSharePlank(ctx), 0);
    EXPECT_EQ(ui.LastMessage(), CString("不能在透视图下进行节点板设计,请转到其它视图进行节点板设计"));
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "PickLine0"), 0);
}

TEST_F(SharedPlankTest, PickThatIsNoAngleOrNodeIsRepeated)
{
    view.Pick(n1->handle)
        .Pick(a->handle)
        .Pick(b->handle)
        .Pick(a->handle)
        .Pick(n1->handle)
        .Pick(n2->handle)
        .Cancel();
    AnswerDatum();
    AnswerDatum();
    AnswerPlate();
    ASSERT_EQ(DesignSharePlank(ctx), 1);
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "PickLine0"), 4); // 3 datum + the ray
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "PickPoint1"), 3);
    const std::vector<CString> prompts = [&] {
        std::vector<CString> out;
        for (const UIEvent& e : ui.EventsOf(UIEvent::prompt))
            out.push_back(e.text);
        return out;
    }();
    const std::vector<CString> order { kSharePlankDatumJgPrompt[0], kSharePlankDatumJgPrompt[1],
        kSharePlankDatumNodePrompt[0], kSharePlankSetBackPrompt[0], kSharePlankDatumNodePrompt[1],
        kSharePlankSetBackPrompt[1], kSharePlankRayPrompt };
    EXPECT_EQ(prompts, order);
}

// A second node whose face slot is taken refuses the plate at the very end: the first node's slot,
// written only once both are settled, names no deleted plate, and the angles are back.
TEST_F(SharedPlankTest, OccupiedSecondSlotLeavesNoDanglingHandle)
{
    n2->linkRec.plankHandle[0] = 0x7777;
    PickAll();
    AnswerDatum();
    AnswerDatum();
    AnswerPlate();
    EXPECT_EQ(DesignSharePlank(ctx), 0);
    EXPECT_EQ(ui.LastMessage(), CString("此处当前面节点板已经设计，不能重复设计！"));
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
    EXPECT_EQ(n1->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(n2->linkRec.plankHandle[0], 0x7777u);
    EXPECT_EQ(a->lsRefList->GetNodeNum(), 0);
}

TEST_F(SharedPlankTest, ClearPlankSlotsForgetsADeletedPlateEverywhere)
{
    n1->linkRec.plankHandle[0] = 0x50;
    n1->linkRec.plankHandle[2] = 0x51;
    CNodeLinkRec* second = n2->AppendModuleRec(2);
    second->plankHandle[1] = 0x50;
    ClearPlankSlots(tower, 0x50);
    EXPECT_EQ(n1->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(n1->linkRec.plankHandle[2], 0x51u);
    EXPECT_EQ(second->plankHandle[1], 0u);
}

// In collaboration client mode the user needs the rights of both nodes and of the connected ends;
// the plate made takes the user's owner bit and a handle from the session.
TEST_F(SharedPlankTest, ClientModeRights)
{
    struct Session : IHandleSession {
        uint32_t GetNewHandle() override { return next++; }
        uint32_t GetCurUserPerm() const override { return 0x4; }
        uint32_t next = 0x9000;
    } session;
    CClientSessionScope scope(&session);
    tower.Init(); // the lists take their handles from the session
    for (CNode* n : { n1, n2 })
        n->permission = 0x4;
    for (CJgPart* jg : { a, b })
        jg->SetPermission(0x4);

    n2->permission = 0x1;
    view.Pick(a->handle).Pick(b->handle).Pick(n1->handle).Pick(n2->handle);
    AnswerDatum();
    EXPECT_EQ(DesignSharePlank(ctx), 0);
    EXPECT_EQ(ui.LastMessage(), CString("没有此节点的修改权限！"));
    n2->permission = 0x4;

    b->endPermission = 0x1;
    view.Pick(a->handle).Pick(b->handle).Pick(n1->handle).Pick(n2->handle);
    AnswerDatum();
    EXPECT_EQ(DesignSharePlank(ctx), 0);
    EXPECT_EQ(ui.LastMessage(), CString("没有此角钢终端的修改权限！"));
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    b->endPermission = 0x4;

    PickAll();
    AnswerDatum();
    AnswerDatum();
    AnswerPlate();
    ASSERT_EQ(DesignSharePlank(ctx), 1);
    CPlankPart* plate = tower.Plank.GetFirst();
    EXPECT_GE(plate->handle, 0x9000u);
    EXPECT_EQ(plate->permission, 0x4u);
}

} // namespace
