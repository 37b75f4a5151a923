// The crossings of X bracing a user links through the input menu: 正面/侧面塔身斜材交叉点 make
// their nodes and say how many, 塔身斜材交叉点 then lays one bolt through each crossing, and a run
// that finds nothing says so and why.
#include "app/vekview.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "view_clicks.h"
#include "model/parts/angle/placement_dialog.h"
#include "model/library/library_lookup.h"
#include "model/parts/bolt/lspart.h"
#include "model/tower/undo.h"

#include <functional>

using namespace frametest;

namespace {

class BodyCrossNodesFrame : public ViewClicksFrame {
protected:
    BodyCrossNodesFrame() { designsParts = true; }
    void SetUp() override
    {
        ViewClicksFrame::SetUp();
        UndoBuffers().OnViewUpdate();
        LinkJgDlg() = CLinkJgDlg();
    }
    CNode* At(double x, double y, double z)
    {
        for (CNode& n : tower->Node) {
            if ((n.pos - f3dPoint(x, y, z)).mod() < 1e-6)
                return &n;
        }
        return nullptr;
    }
    void Link(CNode* a, CNode* b, const std::function<void(CLinkJgDlg&)>& fill, bool placement = false)
    {
        ASSERT_TRUE(a && b);
        ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, fill);
        if (placement)
            ui.AnswerDialog("CJgPlaceDlg", IDOK);
        ASSERT_TRUE(Frame()->OnCommand(32775)); // 输入 > 连接塔材
        Pick(a);
        Pick(b);
        view->OnKeyDown(27);
    }
    // A 6 m body panel from control points: legs 140X10 with all three symmetries.
    void BuildLegs()
    {
        ui.AnswerDialogAs<CCtrlPointDlg>("CCtrlPointDlg", IDOK, [](CCtrlPointDlg& d) {
            for (const f3dPoint& p : { f3dPoint(1500, 1500, 0), f3dPoint(2100, 2100, 6000) }) {
                d.m_fX = p.x;
                d.m_fY = p.y;
                d.m_fZ = p.z;
                d.m_iSymmetry = 4;
                ASSERT_TRUE(d.OnAdd());
            }
        });
        ASSERT_TRUE(Frame()->OnCommand(40035)); // 输入 > 定义控制点
        ASSERT_NO_FATAL_FAILURE(Link(
            At(1500, 1500, 0), At(2100, 2100, 6000),
            [](CLinkJgDlg& d) {
                d.m_iPosition = 1;
                d.m_iJgType = 0;
                d.m_iSymmetry = 4;
                d.m_sJgGuiGe = "140X10";
            },
            true));
        ASSERT_EQ(tower->Jg.GetNodeNum(), 4);
    }
    std::vector<CNode*> CrossNodes()
    {
        std::vector<CNode*> nodes;
        for (CNode& n : tower->Node) {
            if (n.attachType == NODE_ATTACH_CROSS)
                nodes.push_back(&n);
        }
        return nodes;
    }
};

// How the X brace of each face was linked.
struct Bracing {
    const char* name;
    int links; // 1: one diagonal whose Y mirror is the other; 2: each diagonal linked on its own
    int symmetry;
};

class BodyCrossNodesOfBracing : public BodyCrossNodesFrame, public ::testing::WithParamInterface<Bracing> {};

TEST_P(BodyCrossNodesOfBracing, CrossingsAreMadeCountedAndBolted)
{
    const Bracing b = GetParam();
    ASSERT_NO_FATAL_FAILURE(BuildLegs());
    auto diagonal = [&](CLinkJgDlg& d) {
        d.m_iPosition = 1;
        d.m_iJgType = 1;
        d.m_iSymmetry = b.symmetry;
        d.m_bMirSide = 1;
        d.m_sJgGuiGe = "63X5";
    };
    view->m_nViewKind = VIEW_KIND_FRONT;
    ASSERT_NO_FATAL_FAILURE(Link(At(-1500, 1500, 0), At(2100, 2100, 6000), diagonal));
    if (b.links == 2) {
        ASSERT_NO_FATAL_FAILURE(Link(At(1500, 1500, 0), At(-2100, 2100, 6000), diagonal));
    }
    ASSERT_EQ(tower->Jg.GetNodeNum(), 12); // the legs and two diagonals on each of the four faces

    ui.AnswerMessage(IDYES, "真的要定义塔身正面斜材交叉点吗?");
    ASSERT_TRUE(Frame()->OnCommand(32792)); // 输入 > 定义中间点 > 正面塔身斜材交叉点
    EXPECT_EQ(ui.LastMessage(), CString("塔身正面斜材交叉点定义完毕!\n共定义2个交叉点"));
    ui.AnswerMessage(IDYES, "真的要定义塔身侧面斜材交叉点吗?");
    ASSERT_TRUE(Frame()->OnCommand(32794));
    EXPECT_EQ(ui.LastMessage(), CString("塔身侧面斜材交叉点定义完毕!\n共定义2个交叉点"));
    std::vector<CNode*> nodes = CrossNodes();
    ASSERT_EQ(nodes.size(), 4u);
    for (CNode* n : nodes) {
        // Half way up each face, on the tower's axis of the face.
        EXPECT_NEAR(n->pos.z, 3000 * 1500 / 1800.0, 1) << std::hex << n->handle;
        EXPECT_NEAR(std::min(std::fabs(n->pos.x), std::fabs(n->pos.y)), 0, 1e-6) << std::hex << n->handle;
        EXPECT_EQ(n->GetLayerChar(1)[0], 'P');
        // Each crossing knows its mirror on the opposite face.
        EXPECT_TRUE(n->GetMirNode(1) || n->GetMirNode(2)) << std::hex << n->handle;
    }

    // A second run finds the crossings made and makes none again.
    ui.AnswerMessage(IDYES, "真的要定义塔身正面斜材交叉点吗?");
    ASSERT_TRUE(Frame()->OnCommand(32792));
    EXPECT_EQ(ui.LastMessage(), CString("塔身正面斜材的2处交叉都已有交叉点,未定义新的交叉点"));
    EXPECT_EQ(CrossNodes().size(), 4u);

    // One bolt through each crossing, held by both diagonals.
    ui.AnswerMessage(IDYES, "真的要设计所有塔身斜材交叉点吗？");
    ASSERT_TRUE(Frame()->OnCommand(40074)); // 设计 > 单螺栓连接 > 塔身斜材交叉点
    EXPECT_EQ(ui.LastMessage(), CString("塔身斜材交叉点设计完毕!\n共设计4个交叉点螺栓"));
    EXPECT_EQ(tower->Ls.GetNodeNum(), 4);
    for (CNode* n : nodes) {
        CJgPart* a = tower->Jg.FromHandle(n->attachJg[0]);
        CJgPart* c = tower->Jg.FromHandle(n->attachJg[1]);
        ASSERT_TRUE(a && c);
        EXPECT_NE(n->linkRec.plankHandle[0] | n->linkRec.plankHandle[1], 0u) << std::hex << n->handle;
        for (CJgPart* jg : { a, c }) {
            int mid = 0;
            for (CLsRef& ref : *jg->lsRefList) {
                const CLsPart* bolt = ref.GetLsPtr();
                if (bolt && bolt->PosDesign().posStyle == LS_POS_JG_CROSS)
                    ++mid;
            }
            EXPECT_EQ(mid, 1) << std::hex << jg->handle;
        }
    }
}

// A detailer's sequence on the braced body: crossings and their bolts, segment and numbers, then the
// plate NC data of everything selected. The crossing bolts are connections without a plate: the
// command listed each as "0X..板: 没有构件编号,请先进行构件编号" although the parts were numbered,
// and with no plate at all it said "板NC数据已生成!" over no file.
TEST_F(BodyCrossNodesFrame, CrossingBoltsAreNoPlatesForThePlateNcData)
{
    ASSERT_NO_FATAL_FAILURE(BuildLegs());
    view->m_nViewKind = VIEW_KIND_FRONT;
    ASSERT_NO_FATAL_FAILURE(Link(At(-1500, 1500, 0), At(2100, 2100, 6000), [](CLinkJgDlg& d) {
        d.m_iPosition = 1;
        d.m_iJgType = 1;
        d.m_iSymmetry = 4;
        d.m_bMirSide = 1;
        d.m_sJgGuiGe = "63X5";
    }));
    for (uint32_t id : { 32792u, 32794u }) {
        ui.AnswerMessage(IDYES, id == 32792u ? "真的要定义塔身正面斜材交叉点吗?" : "真的要定义塔身侧面斜材交叉点吗?");
        ASSERT_TRUE(Frame()->OnCommand(id));
    }
    ui.AnswerMessage(IDYES, "真的要设计所有塔身斜材交叉点吗？");
    ASSERT_TRUE(Frame()->OnCommand(40074));
    ASSERT_EQ(tower->Ls.GetNodeNum(), 4);

    FromMenu(32954); // 透视图
    FromMenu(57642); // 全选
    ui.AnswerInput(CString("1"), "请输入当前分段号");
    FromMenu(40079);
    FromMenu(57642);
    ui.AnswerMessage(IDYES, "真的要进行构件编号吗?");
    ui.AnswerMessage(IDNO, "是否将编号过程保存下来");
    FromMenu(40010);
    for (CJgPart& jg : tower->Jg)
        EXPECT_NE(jg.partNo[0], '\0') << std::hex << jg.handle;

    FromMenu(57642);
    FromMenu(32875); // NC加工 > 生成板NC数据
    EXPECT_EQ(ui.LastMessage(), CString("选中的节点上没有连接板,未生成板NC数据"));
    ui.Verify();
}

INSTANTIATE_TEST_SUITE_P(LinkedWithTheInputMenu, BodyCrossNodesOfBracing,
    ::testing::Values(Bracing { "OneLinkMirroredAcross", 1, 4 }, Bracing { "TwoLinksFrontAndBack", 2, 2 }),
    [](const ::testing::TestParamInfo<Bracing>& info) { return std::string(info.param.name); });

TEST_F(BodyCrossNodesFrame, NothingFoundSaysWhyAndIsNoUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(BuildLegs());
    const int32_t undoKinds = UndoBuffers().kinds.GetCount();
    ui.AnswerMessage(IDYES, "真的要定义塔身正面斜材交叉点吗?");
    ASSERT_TRUE(Frame()->OnCommand(32792));
    EXPECT_EQ(ui.LastMessage(), CString("没有找到塔身正面斜材(图层SXQ,SXH),未定义交叉点"));

    // One diagonal a face: nothing crosses it.
    view->m_nViewKind = VIEW_KIND_FRONT;
    ASSERT_NO_FATAL_FAILURE(Link(At(-1500, 1500, 0), At(2100, 2100, 6000), [](CLinkJgDlg& d) {
        d.m_iPosition = 1;
        d.m_iJgType = 1;
        d.m_iSymmetry = 2;
        d.m_sJgGuiGe = "63X5";
    }));
    const int32_t afterLink = UndoBuffers().kinds.GetCount();
    EXPECT_EQ(afterLink, undoKinds + 1);
    ui.AnswerMessage(IDYES, "真的要定义塔身正面斜材交叉点吗?");
    ASSERT_TRUE(Frame()->OnCommand(32792));
    EXPECT_EQ(ui.LastMessage(), CString("塔身正面斜材(2根)中没有两根在杆件中间相交,未定义交叉点"));
    EXPECT_TRUE(CrossNodes().empty());
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), afterLink);

    ui.AnswerMessage(IDYES, "真的要设计所有塔身斜材交叉点吗？");
    ASSERT_TRUE(Frame()->OnCommand(40074));
    EXPECT_EQ(ui.LastMessage(), CString("没有找到塔身斜材交叉点(图层SP?的交叉节点),未设计螺栓。\n"
                                        "请先用 输入 > 定义中间点 > 正面塔身斜材交叉点 / 侧面塔身斜材交叉点 定义交叉点"));
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
}

// An X linked as 腿部 (layers LX?) beside the body's X, each diagonal linked on its own: 正面塔身斜材
// 交叉点 defines the body's crossing and names the leg diagonals it passed over, of which it said
// nothing.
TEST_F(BodyCrossNodesFrame, LegDiagonalsPassedOverAreNamed)
{
    ASSERT_NO_FATAL_FAILURE(BuildLegs());
    view->m_nViewKind = VIEW_KIND_FRONT;
    for (const int position : { 1, 2 }) {
        const double y = position == 1 ? 1 : -1;
        for (const double x : { -1.0, 1.0 }) {
            ASSERT_NO_FATAL_FAILURE(Link(At(x * 1500, y * 1500, 0), At(-x * 2100, y * 2100, 6000), [position](CLinkJgDlg& d) {
                d.m_iPosition = position;
                d.m_iJgType = 1;
                d.m_iSymmetry = 0;
                d.m_bMirSide = 0;
                d.m_sJgGuiGe = "63X5";
            }, position == 2));
        }
    }
    ASSERT_EQ(tower->Jg.GetNodeNum(), 8);
    ui.AnswerMessage(IDYES, "真的要定义塔身正面斜材交叉点吗?");
    ASSERT_TRUE(Frame()->OnCommand(32792));
    EXPECT_EQ(ui.LastMessage(),
        CString("塔身正面斜材交叉点定义完毕!\n共定义1个交叉点\n腿部正面斜材2根(图层LXQ,LXH)不属塔身,未定义其交叉点"));
    EXPECT_EQ(CrossNodes().size(), 1u);
}

// Each face braced by two diagonals of different sizes, each linked on its own with the bolts of
// its ends: a 63X5 bolted with M20 and a 56X5 bolted with M16 (or at a gauge of its own).
struct MixedCrossing {
    const char* name;
    bool ownGauge; // the 56X5 at a gauge of 40, 16 mm from its edge
    int diameter; // of the crossing bolts; 0 when the crossings are refused
};

class MixedCrossingBolts : public BodyCrossNodesFrame, public ::testing::WithParamInterface<MixedCrossing> {};

// The crossing bolt took the diameter of the heavier diagonal's connection whatever the lighter one
// could hold: M20 through the 56X5 stood 24 mm from its leg edge, where the table asks 26 (the
// lighter diagonal's own M16 keeps 21). The bolt is the biggest of the table, up to that diameter,
// that keeps its rolled-edge distance on both legs; a leg that keeps none refuses the crossing,
// naming itself, and nothing is laid.
TEST_P(MixedCrossingBolts, TheCrossingBoltFitsBothLegs)
{
    const MixedCrossing c = GetParam();
    ASSERT_NO_FATAL_FAILURE(BuildLegs());
    view->m_nViewKind = VIEW_KIND_FRONT;
    auto diagonal = [](const char* size, const char* bolt) {
        return [=](CLinkJgDlg& d) {
            d.m_iPosition = 1;
            d.m_iJgType = 1;
            d.m_iSymmetry = 2;
            d.m_bMirSide = 1;
            d.m_sJgGuiGe = size;
            d.m_sStartLsGuiGe = d.m_sEndLsGuiGe = bolt;
        };
    };
    ASSERT_NO_FATAL_FAILURE(Link(At(-1500, 1500, 0), At(2100, 2100, 6000), diagonal("56X5", "16")));
    ASSERT_NO_FATAL_FAILURE(Link(At(1500, 1500, 0), At(-2100, 2100, 6000), diagonal("63X5", "20")));
    if (c.ownGauge) {
        // As the property sheet of each 56X5 sets them.
        for (CJgPart& jg : tower->Jg) {
            if (jg.GetWidth() != 56)
                continue;
            jg.useOwnGauge = 1;
            jg.gaugeX[0] = jg.gaugeY[0] = 40;
        }
    }
    for (uint32_t id : { 32792u, 32794u }) {
        ui.AnswerMessage(IDYES, id == 32792u ? "真的要定义塔身正面斜材交叉点吗?" : "真的要定义塔身侧面斜材交叉点吗?");
        ASSERT_TRUE(Frame()->OnCommand(id));
    }
    const std::vector<CNode*> nodes = CrossNodes();
    ASSERT_EQ(nodes.size(), 4u);
    for (CNode* n : nodes) {
        CJgPart* a = tower->Jg.FromHandle(n->attachJg[1]);
        ASSERT_TRUE(a);
        ASSERT_EQ(a->GetWidth(), 63) << "A, whose start connection sizes the bolt, is the heavier diagonal";
    }

    ui.ClearEvents();
    ui.AnswerMessage(IDYES, "真的要设计所有塔身斜材交叉点吗？");
    ASSERT_TRUE(Frame()->OnCommand(40074));
    if (c.diameter == 0) {
        EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
        LsSpace m12 {};
        ASSERT_TRUE(GetLsSpace(m12, 12));
        const std::vector<CString> messages = ui.Messages();
        ASSERT_EQ(messages.size(), 6u);
        for (size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_EQ(messages[i + 1],
                FormatText("交叉角钢0X%X的螺栓距肢边16.0mm,小于M12螺栓轧制边距%dmm,不能布置交叉点螺栓",
                    nodes[i]->attachJg[0], m12.rollingEdgeSpace));
        }
        EXPECT_EQ(messages[5], CString("塔身斜材交叉点(4个)没有一个设计成功,未布置螺栓"));
        return;
    }
    EXPECT_EQ(ui.LastMessage(), CString("塔身斜材交叉点设计完毕!\n共设计4个交叉点螺栓"));
    ASSERT_EQ(tower->Ls.GetNodeNum(), 4);
    for (CLsPart& bolt : tower->Ls)
        EXPECT_EQ(bolt.diameter, c.diameter) << std::hex << bolt.handle;
    ExpectFitsADetailer("after the crossing bolts");
}

INSTANTIATE_TEST_SUITE_P(LightAndHeavyDiagonals, MixedCrossingBolts,
    ::testing::Values(MixedCrossing { "TheLighterLegTakesM16", false, 16 },
        MixedCrossing { "NoDiameterFitsTheLighterLeg", true, 0 }),
    [](const ::testing::TestParamInfo<MixedCrossing>& info) { return std::string(info.param.name); });

} // namespace
