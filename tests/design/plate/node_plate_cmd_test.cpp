// The node plate command on the small towers: refusals, face slots, the plate kind, a whole one-face
// design, cancels with every angle as before, the roll-back of a failed design and the mirror plates.
#include "design_fixture.h"

#include "design/plate/node_plate_cmd.h"
#include "design/plate/plank_designer.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "model/base/client_mode.h"
#include "model/base/handle_session.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace designtest;

namespace {

class NodePlateCmdTest : public DesignTest {
protected:
    NodePlateCmdTest()
    {
        DesPlankDlg() = CDesPlankDlg();
        PlankMirInfoDlg() = CPlankMirInfoDlg();
        MirrorPlankDesignHooks() = MirrorPlankDesigns();
    }
    ~NodePlateCmdTest() override { MirrorPlankDesignHooks() = installedHooks; }

    const MirrorPlankDesigns installedHooks = MirrorPlankDesignHooks();

    void AnswerKind(int kind, int answer = IDOK)
    {
        ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", answer, [kind](CNodePlateTypeDlg& d) { d.m_iPlateType = kind; });
    }
    void AnswerPara(int answer = IDOK, std::function<void(CDesPlankDlg&)> edit = {})
    {
        ui.AnswerDialogAs<CDesPlankDlg>("CDesPlankDlg", answer, [edit](CDesPlankDlg& d) {
            if (edit)
                edit(d);
        });
    }
    // The two dialogs of the datum angle's end: its connection parameters and its bolts.
    void AnswerDatumEnd(int answer = IDOK, std::function<void(CJgOddLsDlg&)> edit = {})
    {
        ui.AnswerDialog("CJgEndParaDlg", IDOK);
        ui.AnswerDialogAs<CJgOddLsDlg>("CJgOddLsDlg", answer, [edit](CJgOddLsDlg& d) {
            if (edit)
                edit(d);
        });
    }
    // The two dialogs of each ray angle's end, and a cancelled pick in case two rays collide (the
    // current ray then gives way).
    void AnswerRayEnds(int rays)
    {
        for (int i = 0; i < rays; ++i) {
            ui.AnswerDialog("CJgEndParaDlg", IDOK);
            ui.AnswerDialog("CJgOddLsDlg", IDOK);
        }
    }
    // The choice of a one-face plate: the angles picked, then the cancel that ends face 1.
    void ScriptOneFace(std::initializer_list<CJgPart*> angles)
    {
        for (CJgPart* jg : angles)
            view.Pick(jg->handle);
        view.Cancel();
        ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
        ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
    }
    int PlateCount() { return tower.Plank.GetNodeNum(); }
};

TEST_F(NodePlateCmdTest, OneFacePlateOnTheVerticalWithTwoRays)
{
    VerticalWithRays t = MakeVerticalWithRays(10, 8);
    AnswerKind(0);
    ScriptOneFace({ t.ray1, t.ray2, t.vertical });
    // Ray 1 starts at the node and its start lies on no gauge line of the datum angle.
    ui.AnswerMessage(IDYES, "是否以基准角钢X肢为基准肢(YES),否则以Y肢(NO)?");
    AnswerPara(IDOK, [](CDesPlankDlg& d) {
        EXPECT_EQ(d.m_nFaceCount, 1);
        EXPECT_EQ(d.m_nThick, 8); // 10, 8, 8: the second thickest
        EXPECT_NEAR(d.m_datumNorm.y, -1, 1e-9);
        d.m_iMaterial = 1;
        d.m_sPartNo = "P-12";
    });
    AnswerDatumEnd();
    AnswerRayEnds(2);
    view.Cancel();
    ASSERT_EQ(DesignNodePlank(ctx, t.mid), 1);
    ui.Verify();

    ASSERT_EQ(PlateCount(), 1);
    CPlankPart* plate = tower.Plank.GetFirst();
    EXPECT_EQ(t.mid->linkRec.plankHandle[0], plate->handle);
    EXPECT_EQ(plate->thick, 8);
    EXPECT_EQ(plate->material, 'H');
    EXPECT_STREQ(plate->partNo, "P-12");
    EXPECT_EQ(plate->datumNodeHandle, t.mid->handle);
    EXPECT_EQ(plate->datumJgHandle, t.vertical->handle);
    // Plate frame on the vertical's X-leg gauge line (g = 50 for a leg of 100).
    EXPECT_NEAR(plate->ucs.origin.x, 50, 1e-9);
    EXPECT_NEAR(plate->ucs.origin.z, 1500, 1e-9);
    EXPECT_NEAR(plate->ucs.axis_x.x, 1, 1e-9);
    EXPECT_NEAR(plate->ucs.axis_y.z, 1, 1e-9);
    EXPECT_NEAR(plate->ucs.axis_z.y, -1, 1e-9);
    EXPECT_EQ(view.modified, 1);
    EXPECT_FALSE(view.locked);
    const std::vector<CString> messages = ui.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), CString("各面射线角钢输入完毕!")), messages.end());
    // The prompt of the first face.
    ASSERT_FALSE(ui.EventsOf(UIEvent::prompt).empty());
    EXPECT_EQ(ui.EventsOf(UIEvent::prompt)[0].text, CString("请选择通过该处节点板第一面的各射线角钢!"));
}

TEST_F(NodePlateCmdTest, RefusalsBeforeAnythingIsMade)
{
    VerticalWithRays t = MakeVerticalWithRays();
    const struct {
        int32_t viewType;
        bool pickAngle;
        const char* text;
    } rows[] = {
        { 0, false, "不能在透视图下进行节点板设计,请转到其它视图进行节点板设计" },
        { 1, true, "选中了不是节点的塔构件,操作错误!" },
    };
    for (const auto& row : rows) {
        view.viewType = row.viewType;
        ui.ClearEvents();
        EXPECT_EQ(DesignNodePlank(ctx, row.pickAngle ? static_cast<CPart*>(t.vertical) : t.mid), 0);
        EXPECT_EQ(ui.LastMessage(), CString(row.text));
        EXPECT_EQ(PlateCount(), 0);
        EXPECT_FALSE(view.locked);
    }
    view.viewType = 1;
    EXPECT_EQ(DesignNodePlank(ctx, nullptr), 0);
    EXPECT_EQ(ui.LastMessage(), CString("未选中基准节点"));
}

TEST_F(NodePlateCmdTest, HeldCommandLockDoesNothing)
{
    VerticalWithRays t = MakeVerticalWithRays();
    view.locked = true;
    EXPECT_EQ(DesignNodePlank(ctx, t.mid), 0);
    EXPECT_TRUE(ui.Events().empty());
    EXPECT_TRUE(view.locked);
}

TEST_F(NodePlateCmdTest, ClientModeWithoutTheNodesRightIsRefused)
{
    struct Session : IHandleSession {
        uint32_t GetNewHandle() override { return next++; }
        uint32_t GetCurUserPerm() const override { return 0x4; }
        uint32_t next = 0x9000;
    } session;
    VerticalWithRays t = MakeVerticalWithRays();
    CClientSessionScope scope(&session);
    t.mid->permission = 0x1;
    EXPECT_EQ(DesignNodePlank(ctx, t.mid), 0);
    EXPECT_EQ(ui.LastMessage(), CString("没有此节点的修改权限！"));
}

TEST_F(NodePlateCmdTest, CancelledKindDialogLeavesTheSlotEmpty)
{
    VerticalWithRays t = MakeVerticalWithRays();
    AnswerKind(0, IDCANCEL);
    EXPECT_EQ(DesignNodePlank(ctx, t.mid), 0);
    EXPECT_EQ(ui.LastMessage(), CString("设计撤消!"));
    EXPECT_EQ(PlateCount(), 0);
    EXPECT_EQ(t.mid->linkRec.plankHandle[0], 0u);
    EXPECT_TRUE(view.selected.empty());
}

TEST_F(NodePlateCmdTest, CancelledParameterDialogLeavesEveryAngleAsBefore)
{
    VerticalWithRays t = MakeVerticalWithRays();
    const CJgEndLinkPara before = t.vertical->MidLink();
    AnswerKind(0);
    ScriptOneFace({ t.ray1, t.vertical });
    ui.AnswerMessage(IDYES, "是否以基准角钢X肢为基准肢");
    AnswerPara(IDCANCEL);
    EXPECT_EQ(DesignNodePlank(ctx, t.mid), 0);
    const std::vector<CString> messages = ui.Messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], CString("设计中途取消!"));
    EXPECT_EQ(messages.back(), CString("设计失败"));
    EXPECT_EQ(PlateCount(), 0);
    EXPECT_EQ(t.mid->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(t.vertical->MidLink().lsCount, before.lsCount);
    EXPECT_EQ(t.vertical->GetStartPos().z, 0);
}

TEST_F(NodePlateCmdTest, EmptyFirstFaceIsRefusedAndThePlateGoes)
{
    VerticalWithRays t = MakeVerticalWithRays();
    AnswerKind(0);
    view.Cancel();
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
    EXPECT_EQ(DesignNodePlank(ctx, t.mid), 0);
    EXPECT_EQ(ui.LastMessage(), CString("第一面至少应有一根角钢才有必要进行节点板设计"));
    EXPECT_EQ(PlateCount(), 0);
    EXPECT_EQ(view.modified, 0);
}

TEST_F(NodePlateCmdTest, SecondPlateOnTheSameFaceIsRefusedSideViewUsesTheSideSlot)
{
    VerticalWithRays t = MakeVerticalWithRays();
    t.mid->linkRec.plankHandle[0] = 0x777;
    EXPECT_EQ(DesignNodePlank(ctx, t.mid), 0);
    EXPECT_EQ(ui.LastMessage(), CString("此处当前面节点板已经设计，不能重复设计！"));
    EXPECT_EQ(t.mid->linkRec.plankHandle[0], 0x777u);

    view.viewType = 3;
    AnswerKind(0);
    ScriptOneFace({ t.vertical, t.ray1 });
    ui.AnswerMessage(IDYES, "基准角钢X肢");
    AnswerPara();
    AnswerDatumEnd();
    AnswerRayEnds(1);
    ASSERT_EQ(DesignNodePlank(ctx, t.mid), 1);
    EXPECT_EQ(t.mid->linkRec.plankHandle[0], 0x777u);
    EXPECT_EQ(t.mid->linkRec.plankHandle[1], tower.Plank.GetFirst()->handle);
}

// A plate on its datum angle alone joins nothing: refused before anything is made.
TEST_F(NodePlateCmdTest, APlateOnTheDatumAngleAloneIsRefused)
{
    VerticalWithRays t = MakeVerticalWithRays();
    AnswerKind(0);
    ScriptOneFace({ t.vertical });
    EXPECT_EQ(DesignNodePlank(ctx, t.mid), 0);
    const std::vector<CString> messages = ui.Messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], CString("第一面至少应有一根射线角钢才有必要进行节点板设计"));
    EXPECT_EQ(messages.back(), CString("设计失败"));
    EXPECT_EQ(PlateCount(), 0);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
    EXPECT_EQ(t.mid->linkRec.plankHandle[0], 0u);
}

TEST_F(NodePlateCmdTest, AnyFaceSlotQuestions)
{
    VerticalWithRays t = MakeVerticalWithRays();
    int slot = -1;
    t.mid->linkRec.plankHandle[2] = 0x700;
    // Yes: stored as the front plate.
    ui.AnswerMessage(IDYES, "但正面还没有板设计,是否将当前板存为正面板?");
    EXPECT_EQ(GetNodePlankSlot(ctx, t.mid, 5, &slot), &t.mid->linkRec);
    EXPECT_EQ(slot, 0);
    // No, then Yes for the side.
    ui.AnswerMessage(IDNO, "存为正面板").AnswerMessage(IDYES, "存为侧面板");
    GetNodePlankSlot(ctx, t.mid, 5, &slot);
    EXPECT_EQ(slot, 1);
    // Both taken: refused.
    t.mid->linkRec.plankHandle[0] = 0x701;
    t.mid->linkRec.plankHandle[1] = 0x702;
    try {
        GetNodePlankSlot(ctx, t.mid, 5, &slot);
        ADD_FAILURE() << "no refusal";
    } catch (const CString& text) {
        EXPECT_EQ(text, CString("不能重复设计！"));
    }
}

TEST_F(NodePlateCmdTest, MissingModuleRecordAsksAndMissingActiveModuleUsesBodyOne)
{
    VerticalWithRays t = MakeVerticalWithRays();
    int slot = -1;
    t.mid->linkRec.cfgWord = 0x2; // only body 2
    ui.AnswerMessage(IDNO, "当前附加接腿（多接腿）此节点附属构件还未设计,是否需要继续设计针对当前接腿的构件?");
    EXPECT_EQ(DesignNodePlank(ctx, t.mid), 0);
    EXPECT_EQ(ui.LastMessage(), CString("此节点不需设计附加接腿上的构件"));
    ASSERT_EQ(ui.Events().back().caption, CString("Vek"));
    ui.AnswerMessage(IDYES, "当前附加接腿");
    CNodeLinkRec* rec = GetNodePlankSlot(ctx, t.mid, 1, &slot);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->cfgWord, 0x1u);
    EXPECT_EQ(t.mid->GetModuleRecCount(), 2);
    // No active module: body 1, whose record now exists.
    tower.m_hActiveModule = 0;
    ASSERT_EQ(tower.GetActiveModule(), nullptr);
    EXPECT_EQ(GetNodePlankSlot(ctx, t.mid, 1, &slot), rec);
}

TEST_F(NodePlateCmdTest, PlateWithoutPlateMaterialHasAnEmptyOutline)
{
    VerticalWithRays t = MakeVerticalWithRays();
    AnswerKind(0);
    ScriptOneFace({ t.ray1, t.ray2, t.vertical });
    ui.AnswerMessage(IDYES, "是否以基准角钢X肢为基准肢");
    AnswerPara(IDOK, [](CDesPlankDlg& d) { d.m_bUsePlank = 0; });
    AnswerDatumEnd();
    AnswerRayEnds(2);
    view.Cancel();
    ASSERT_EQ(DesignNodePlank(ctx, t.mid), 1);
    CPlankPart* plate = tower.Plank.GetFirst();
    EXPECT_EQ(plate->vertexList.GetNodeNum(), 0);
    EXPECT_EQ(plate->datumJgHandle, t.vertical->handle);
}

// The node's father angle passes through the node but was not picked: the plate would lie on the
// first ray's leg, bolted to nothing of the father it names as its datum, so the design is refused
// with the reason; the first face-1 angle is taken as the datum angle only where the father ends
// at the node or is missing.
TEST_F(NodePlateCmdTest, FatherAngleThroughTheNodeMustBePicked)
{
    VerticalWithRays t = MakeVerticalWithRays();
    AnswerKind(0);
    ScriptOneFace({ t.ray1, t.ray2 });
    EXPECT_EQ(DesignNodePlank(ctx, t.mid), 0);
    CString reason;
    reason.Format("节点父角钢0X%X穿过此节点,请把它选为节点板第一面的角钢!", t.vertical->handle);
    const std::vector<CString> said = ui.Messages();
    EXPECT_NE(std::find(said.begin(), said.end(), reason), said.end());
    EXPECT_EQ(PlateCount(), 0);
    EXPECT_EQ(t.mid->linkRec.plankHandle[0], 0u);
}

TEST_F(NodePlateCmdTest, CrossPlateOnLegsFacingTheSameWayIsRefused)
{
    CrossingDiagonals c = MakeCrossingDiagonals();
    AnswerKind(3);
    EXPECT_EQ(DesignNodePlank(ctx, c.cross), 0);
    EXPECT_EQ(ui.Messages().front(), CString("交叉材角钢相互干涉，请利用截断命令截断一根交叉材后，用单面板设计的方法设计此交叉板!"));
    EXPECT_EQ(ui.LastMessage(), CString("设计失败"));
    EXPECT_EQ(PlateCount(), 0);
}

TEST_F(NodePlateCmdTest, DatumAngleBoltsLaidSymmetricallyAboutTheNode)
{
    VerticalWithRays t = MakeVerticalWithRays(10, 8);
    AnswerKind(0);
    ScriptOneFace({ t.ray1, t.ray2, t.vertical });
    ui.AnswerMessage(IDYES, "是否以基准角钢X肢为基准肢");
    AnswerPara();
    // The rays' M20 x 2 ends give the vertical M20 and max(2, 2 x 1.5) = 3 bolts.
    ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDOK, [](CJgEndParaDlg& d) {
        EXPECT_EQ(d.m_sJgGuiGe, CString("基准L100X10"));
        EXPECT_EQ(d.m_sLsDiameter, CString("20"));
        EXPECT_EQ(d.m_nLsCount, 3);
        EXPECT_EQ(d.m_bSymmetric, 1);
        EXPECT_EQ(d.m_nLsSpace, 60);
        EXPECT_EQ(d.m_nG, 50);
    });
    ui.AnswerDialogAs<CJgOddLsDlg>("CJgOddLsDlg", IDOK, [](CJgOddLsDlg& d) {
        ASSERT_EQ(d.m_lsList.size(), 3u);
        EXPECT_EQ(d.m_lsList[0].lenPos, -60);
        EXPECT_EQ(d.m_lsList[1].lenPos, 0);
        EXPECT_EQ(d.m_lsList[2].lenPos, 60);
        EXPECT_EQ(d.m_lsList[1].wingPos, 50);
        EXPECT_EQ(d.m_lsList[0].gripThick, 18); // 10 + the plate's 8
        EXPECT_EQ(d.m_lsList[0].depthOffset, -10);
        EXPECT_EQ(d.m_fOddment, 0); // the vertical passes through the node
        // Widths: g - t = 40 within [30, 60]; 100 - g = 50.
        EXPECT_EQ(d.m_nBerSideWidth, 40);
        EXPECT_EQ(d.m_nWingSideWidth, 50);
    });
    AnswerRayEnds(2);
    view.Cancel();
    ASSERT_EQ(DesignNodePlank(ctx, t.mid), 1);
    // The X leg lies in the face: the question offers it first, as the framework does.
    for (const UIEvent& e : ui.EventsOf(UIEvent::message)) {
        if (e.text.Find("基准角钢X肢为基准肢") >= 0) {
            EXPECT_EQ(e.flags & MB_DEFMASK, MB_DEFBUTTON1);
        }
    }
    CPlankPart* plate = tower.Plank.GetFirst();
    // Three bolts on the vertical, two on each ray.
    ASSERT_EQ(tower.Ls.GetNodeNum(), 7);
    EXPECT_EQ(plate->lsRefList->GetNodeNum(), 7);
    int at = 0;
    std::map<uint32_t, std::vector<double>> rayBolts;
    for (CLsPart& bolt : tower.Ls) {
        if (bolt.PosDesign().posStyle == LS_POS_JG_END) {
            rayBolts[bolt.PosDesign().datumJg1Handle].push_back(bolt.PosDesign().lenOffset);
            EXPECT_EQ(bolt.PosDesign().wingOffset, 36) << "g of a leg of 63";
            continue;
        }
        EXPECT_EQ(bolt.PosDesign().posStyle, LS_POS_NODE);
        EXPECT_EQ(bolt.PosDesign().datumNodeHandle, t.mid->handle);
        EXPECT_EQ(bolt.PosDesign().lenOffset, (at - 1) * 60.0);
        EXPECT_EQ(bolt.PosDesign().wingOffset, 50);
        EXPECT_EQ(bolt.diameter, 20);
        EXPECT_EQ(bolt.rayNoWord, 1u);
        ++at;
    }
    EXPECT_EQ(at, 3);
    // Each ray: the end distance 30, then one spacing of 60 further, from its pulled-back tip.
    for (CJgPart* ray : { t.ray1, t.ray2 }) {
        EXPECT_EQ(rayBolts[ray->handle], (std::vector<double> { 30, 90 })) << ray->handle;
        EXPECT_LE(ray->startOddment, 0);
        EXPECT_EQ(std::fmod(ray->startOddment, 5), 0);
        EXPECT_EQ(ray->lsRefList->GetNodeNum(), 2);
    }
    // The outline the angle ends gave ends convex.
    std::vector<f3dPoint> outline;
    for (f3dPoint* p = plate->vertexList.GetFirst(); p; p = plate->vertexList.GetNext())
        outline.push_back(*p);
    ASSERT_GE(outline.size(), 3u);
    for (size_t i = 0; i < outline.size(); ++i) {
        const f3dPoint& a = outline[i];
        const f3dPoint& b = outline[(i + 1) % outline.size()];
        const f3dPoint& c = outline[(i + 2) % outline.size()];
        EXPECT_GE((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), -1e-6) << i;
    }
    // Bolt lines of the vertical's middle record: from -60 to 60 at gauge 50.
    EXPECT_NEAR(t.vertical->MidLink().LsLine1().startPt.z, 1440, 1e-6);
    EXPECT_NEAR(t.vertical->MidLink().LsLine1().endPt.z, 1560, 1e-6);
    EXPECT_NEAR(t.vertical->MidLink().LsLine1().startPt.x, 50, 1e-6);
    EXPECT_EQ(t.vertical->MidLink().LsLine1().feature, 40);
    // The plate counts each of its bolts in its material, the angles hold the holes: a bolt on ray 2
    // was counted by no part and a bolt on ray 1 by the plate and its angle.
    EXPECT_EQ(BoltsNotCountedOnce(), std::vector<uint32_t> {});
}

// The datum angle passing through the node with its Y leg in the plate's face (its X leg on the
// side face, as a tower leg has it on the front): the bolts on it go through that leg and the
// plate, every one with its hole in the plate.
TEST_F(NodePlateCmdTest, DatumAngleBoltsGoThroughItsLegInThePlatesFace)
{
    CNode* top = Node(0, 0, 0);
    CNode* bottom = Node(0, 0, 3000);
    CNode* mid = Node(0, 0, 1500);
    // Run upwards, a rolled angle with its X leg facing -x has its Y leg facing the front and
    // reaching towards the rays (+x), its X leg on the side face reaching back.
    CJgPart* leg = Jg(bottom, top, 100, 10, f3dPoint(-1, 0, 0), "SZQ");
    ASSERT_NEAR(leg->normY.y, -1, 1e-9); // the Y leg faces the front
    ASSERT_NEAR(leg->GetWingVecY().x, 1, 1e-9);
    for (CNode* n : { top, mid, bottom })
        n->fatherJgHandle = leg->handle;
    const f3dPoint front(0, -1, 0);
    CJgPart* horizontal = Jg(mid, Node(1500, 0, 1500), 63, 6, front);
    CJgPart* diagonal = Jg(mid, Node(1500, 0, 3000), 63, 6, front);
    AnswerKind(0);
    ScriptOneFace({ horizontal, diagonal, leg });
    ui.AnswerMessage(IDNO, "是否以基准角钢X肢为基准肢");
    AnswerPara();
    AnswerDatumEnd();
    AnswerRayEnds(2);
    for (int i = 0; i < 4; ++i)
        view.Cancel(); // colliding angles: the current one gives way
    ASSERT_EQ(DesignNodePlank(ctx, mid), 1);
    // The leg question offers the Y leg, the one in the face, as its default answer.
    bool asked = false;
    for (const UIEvent& e : ui.EventsOf(UIEvent::message)) {
        if (e.text.Find("基准角钢X肢为基准肢") >= 0) {
            asked = true;
            EXPECT_EQ(e.flags & MB_DEFMASK, MB_DEFBUTTON2);
        }
    }
    EXPECT_TRUE(asked);
    CPlankPart* plate = tower.Plank.GetFirst();
    ASSERT_NE(plate, nullptr);
    EXPECT_NEAR(std::fabs(plate->ucs.axis_z.y), 1, 1e-9);
    int onLeg = 0;
    for (CLsPart& bolt : tower.Ls) {
        SCOPED_TRACE(bolt.handle);
        EXPECT_NE(plate->lsRefList->FromHandle(bolt.handle), nullptr); // a hole in the plate
        EXPECT_NEAR(std::fabs(bolt.workNorm * plate->ucs.axis_z), 1, 1e-6); // through it
        if (bolt.PosDesign().datumJg1Handle != leg->handle)
            continue;
        ++onLeg;
        EXPECT_EQ(bolt.PosDesign().offsetWing, 1); // the Y leg
    }
    EXPECT_GT(onLeg, 0);
    EXPECT_EQ(plate->lsRefList->GetNodeNum(), tower.Ls.GetNodeNum());
}

TEST_F(NodePlateCmdTest, CancelledBoltDialogLeavesNoBoltAndEveryAngleAsBefore)
{
    VerticalWithRays t = MakeVerticalWithRays();
    const CJgEndLinkPara before = t.vertical->MidLink();
    AnswerKind(0);
    ScriptOneFace({ t.ray1, t.ray2, t.vertical });
    ui.AnswerMessage(IDYES, "是否以基准角钢X肢为基准肢");
    AnswerPara();
    AnswerDatumEnd(IDCANCEL);
    EXPECT_EQ(DesignNodePlank(ctx, t.mid), 0);
    const std::vector<CString> messages = ui.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), CString("设计中途取消")), messages.end());
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
    EXPECT_EQ(PlateCount(), 0);
    EXPECT_EQ(t.vertical->MidLink().lsCount, before.lsCount);
    EXPECT_EQ(t.vertical->MidLink().lsDiameter, before.lsDiameter);
}

// Mirror designs that record what they were asked and succeed.
std::vector<std::string> g_mirrorCalls;
int FakeMirPlank(CPlankDesigner&, CPlankDesigner& dst, int type)
{
    g_mirrorCalls.push_back("mir" + std::to_string(type));
    return dst.plank ? 1 : 0;
}
int FakeRotMirPlank(CPlankDesigner&, CPlankPart*, int32_t viewType)
{
    g_mirrorCalls.push_back("rot" + std::to_string(viewType));
    return 1;
}

TEST_F(NodePlateCmdTest, MirrorPlatesOfferedByFreeSlotsAndMadeInOrder)
{
    MirrorPlankDesignHooks() = { FakeMirPlank, FakeRotMirPlank };
    g_mirrorCalls.clear();
    LegSquare s = MakeLegSquare();
    // The plate at the middle node of quadrant 4 on the front face, with the front ring angle.
    s.mid[0]->linkRec.plankHandle[0] = 0x990; // type 2 (y negated) of quadrant 4 is quadrant 1: taken
    AnswerKind(0);
    ScriptOneFace({ s.leg[3], s.front });
    ui.AnswerMessage(IDYES, "以基准角钢X肢(YES)");
    AnswerPara();
    AnswerDatumEnd();
    AnswerRayEnds(1);
    ui.AnswerDialogAs<CPlankMirInfoDlg>("CPlankMirInfoDlg", IDOK, [](CPlankMirInfoDlg& d) {
        EXPECT_EQ(d.m_bEnableSide, 1);
        EXPECT_EQ(d.m_bEnableY, 1);
        EXPECT_EQ(d.m_bEnableX, 0);
        EXPECT_EQ(d.m_bEnableZ, 1);
        d.m_bMirZ = 1;
        d.m_bMirY = 1;
    });
    ASSERT_EQ(DesignNodePlank(ctx, s.mid[3]), 1);
    EXPECT_EQ(g_mirrorCalls, (std::vector<std::string> { "mir3", "mir1" }));
    EXPECT_EQ(PlateCount(), 3);
    EXPECT_GE(s.mid[1]->linkRec.plankHandle[0], 0x20u); // type 3 of quadrant 4
    EXPECT_GE(s.mid[2]->linkRec.plankHandle[0], 0x20u); // type 1 of quadrant 4
}

TEST_F(NodePlateCmdTest, TwoFacePlateNeverOffersXOrYAndCancelKeepsTheMainPlate)
{
    MirrorPlankDesignHooks() = { FakeMirPlank, FakeRotMirPlank };
    g_mirrorCalls.clear();
    LegSquare s = MakeLegSquare();
    AnswerKind(1);
    view.Pick(s.leg[3]->handle).Pick(s.front->handle).Cancel();
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
    view.Pick(s.side->handle).Cancel(); // face 2, then the end of the choice
    view.Pick(s.leg[3]->handle); // bend datum angle 1
    ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
    ui.AnswerMessage(IDYES, "以基准角钢X肢(YES)");
    AnswerPara();
    AnswerDatumEnd();
    AnswerRayEnds(2);
    view.Cancel();
    ui.AnswerDialogAs<CPlankMirInfoDlg>("CPlankMirInfoDlg", IDCANCEL, [](CPlankMirInfoDlg& d) {
        EXPECT_EQ(d.m_bEnableY, 0);
        EXPECT_EQ(d.m_bEnableX, 0);
        EXPECT_EQ(d.m_bMirX, 0);
    });
    ASSERT_EQ(DesignNodePlank(ctx, s.mid[3]), 1);
    EXPECT_TRUE(g_mirrorCalls.empty());
    EXPECT_EQ(PlateCount(), 1);
    EXPECT_EQ(tower.Plank.GetFirst()->faceCount, 2);
    const std::vector<CString> messages = ui.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), CString("请输入第二面的射线角钢!")), messages.end());
    EXPECT_EQ(std::find(messages.begin(), messages.end(), CString("请输入第三面的射线角钢!")), messages.end());
}

} // namespace

namespace {

// The mirror plates of the program: the plate at quadrant 4's middle node copied diagonally to
// quadrant 2 and each of the two turned onto the side face. Every copy has the plate's bolts, and
// every angle at a symmetric place the references its counterpart has.
TEST_F(NodePlateCmdTest, MirrorPlatesCopyTheBoltsAndTheAngleEnds)
{
    MirrorPlankDesignHooks() = installedHooks;
    LegSquare s = MakeLegSquare();
    LegsLookOut(s); // copies go only onto images of the plate's angles
    AnswerKind(0);
    ScriptOneFace({ s.leg[3], s.front });
    ui.AnswerMessage(IDYES, "以基准角钢X肢(YES)");
    AnswerPara();
    AnswerDatumEnd();
    AnswerRayEnds(1);
    ui.AnswerDialogAs<CPlankMirInfoDlg>("CPlankMirInfoDlg", IDOK, [](CPlankMirInfoDlg& d) {
        d.m_bMirZ = 1;
        d.m_bMirY = 0;
        d.m_bMirX = 0;
        d.m_bMirSide = 1;
    });
    ASSERT_EQ(DesignNodePlank(ctx, s.mid[3]), 1);
    // Only the design's own questions: no copy failed and no bolt went missing.
    for (const CString& m : ui.Messages()) {
        EXPECT_EQ(m.Str().find("失败"), std::string::npos) << m.Str();
        EXPECT_EQ(m.Str().find("丢失"), std::string::npos) << m.Str();
        EXPECT_EQ(m.Str().find("不存在"), std::string::npos) << m.Str();
    }
    ASSERT_EQ(PlateCount(), 4);
    CPlankPart* plate = tower.Plank.FromHandle(s.mid[3]->linkRec.plankHandle[0]);
    ASSERT_NE(plate, nullptr);
    const int bolts = plate->lsRefList->GetLsCount();
    ASSERT_GT(bolts, 0);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 4 * bolts);
    // Diagonal copy at quadrant 2's front slot; turned copies at the side slots of quadrants 3
    // (from quadrant 4) and 1 (from quadrant 2).
    const uint32_t copies[3] = { s.mid[1]->linkRec.plankHandle[0], s.mid[2]->linkRec.plankHandle[1],
        s.mid[0]->linkRec.plankHandle[1] };
    for (uint32_t h : copies) {
        CPlankPart* copy = tower.Plank.FromHandle(h);
        ASSERT_NE(copy, nullptr) << h;
        EXPECT_EQ(copy->lsRefList->GetLsCount(), bolts) << h;
        EXPECT_EQ(copy->GetThick(), plate->GetThick()) << h;
        EXPECT_EQ(copy->vertexList.GetNodeNum(), plate->vertexList.GetNodeNum()) << h;
    }
    EXPECT_EQ(tower.Plank.FromHandle(copies[0])->designType, plate->designType);
    const int legRefs = s.leg[3]->lsRefList->GetLsCount();
    const int ringRefs = s.front->lsRefList->GetLsCount();
    EXPECT_GT(legRefs, 0);
    EXPECT_GT(ringRefs, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.leg[i]->lsRefList->GetLsCount(), legRefs) << i;
        EXPECT_EQ(s.ring[i]->lsRefList->GetLsCount(), ringRefs) << i;
    }
    // The front ring's end at quadrant 4 has its oddment on the back ring's end at quadrant 2.
    EXPECT_DOUBLE_EQ(s.ring[0]->endOddment, s.front->endOddment);
    // The copies' bolts on the angles are symmetric bolts of the plate's own.
    for (CLsRef& ref : *s.leg[1]->lsRefList) {
        EXPECT_EQ(ref.pLs->PosDesign().posStyle, LS_POS_LS_MIRROR);
        EXPECT_EQ(ref.pLs->PosDesign().direction, 3);
    }
    for (CLsRef& ref : *s.leg[2]->lsRefList)
        EXPECT_EQ(ref.pLs->PosDesign().posStyle, LS_POS_LS_QUAD);
}

} // namespace
