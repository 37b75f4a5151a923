// The model stays whole under the modelling commands, through the main frame: 塔材分段 and its undo
// on mirrored, combined and bent members, and the combined-angle conversions with the part editor.
// The frame fixture checks every reference of the model after each command, pick and undo.
#include "app/vekview.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "dialogs/props/group_jg_dlgs.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/undo.h"
#include "model/tower/view_items.h"
#include "view_clicks.h"

#include <cstdio>
#include <initializer_list>
#include <map>
#include <tuple>

using namespace frametest;

namespace {

class ModelIntegrityFrame : public ViewClicksFrame {
protected:
    CNode* Node(double x, double y, double z)
    {
        CNode* n = AddNode(x, y, z, "SZQ");
        AddViewNode(n);
        return n;
    }
    // An angle with its X leg in the front face, the father angle of both its nodes.
    CJgPart* Jg(CNode* s, CNode* e)
    {
        CJgPart* jg = AddJg(s, e, f3dPoint(0, -1, 0), "SZQ");
        s->fatherJgHandle = e->fatherJgHandle = jg->handle;
        AddViewRod(jg);
        return jg;
    }
    // The angles joined into a bent angle, in order.
    CHuoQuJgPart* Bent(std::initializer_list<CJgPart*> segs)
    {
        CHuoQuJgPart* bent = tower->HuoQuJg.Add(true);
        for (CJgPart* seg : segs) {
            seg->classFlags = JG_CLASS_SEGMENT;
            seg->bentJgHandle = bent->handle;
            bent->segList.append(seg);
        }
        return bent;
    }
    // 塔材分段 on the member with the distances along the chosen axis, then Esc.
    void Subdivide(const CJgPart* member, int axis, int symmetry, std::vector<double> dists)
    {
        ui.AnswerDialogAs<CSegmentDlg>("CSegmentDlg", IDOK, [=](CSegmentDlg& d) {
            d.m_iAxis = axis;
            d.m_iSymmetry = symmetry;
            d.OnInitDialog();
            for (double v : dists) {
                d.m_fDist = v;
                ASSERT_TRUE(d.OnAdd());
            }
        });
        ASSERT_TRUE(Frame()->OnCommand(32774));
        view->OnPickFinish(member->handle, 1);
        view->OnKeyDown(27);
    }
    void Undo() { ASSERT_TRUE(Frame()->OnCommand(57643)); }
    void Select(uint32_t h) { view->Entities()->SetEntitySelected(static_cast<int32_t>(h), 1); }

    // Every link of the angles and nodes, by handle.
    using JgLinks = std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>;
    using NodeLinks = std::tuple<uint32_t, uint32_t, uint32_t, uint32_t, uint32_t>;
    std::map<uint32_t, JgLinks> AngleLinks()
    {
        std::map<uint32_t, JgLinks> links;
        auto add = [&](CJgPart& jg) {
            links[jg.handle] = { jg.startNode ? jg.startNode->handle : 0, jg.endNode ? jg.endNode->handle : 0,
                jg.fatherJgHandle, jg.mirXHandle, jg.mirYHandle, jg.mirZHandle, jg.classFlags };
        };
        for (CJgPart& jg : tower->Jg)
            add(jg);
        for (CGroupJgPart& g : tower->GroupJg)
            add(g);
        return links;
    }
    std::map<uint32_t, NodeLinks> NodeLinkMap()
    {
        std::map<uint32_t, NodeLinks> links;
        for (CNode& n : tower->Node)
            links[n.handle] = { n.fatherJgHandle, n.fatherNodeHandle, n.mirXHandle, n.mirYHandle, n.mirZHandle };
        return links;
    }
};

// The undo used to take the new node back with its dependants: the mirrored members ending there
// and their nodes went too, and the mirror handles named angles that were gone.
TEST_F(ModelIntegrityFrame, SubdivisionOfAMirroredMemberIsUndoneExactly)
{
    tower->GenStraightBody(2000, 4000, 10000);
    ASSERT_GT(tower->Jg.GetNodeNum(), 0);
    CJgPart* member = &*tower->Jg.begin();
    ASSERT_NE(member->GetMirJg(1), nullptr);
    const auto angles = AngleLinks();
    const auto nodes = NodeLinkMap();

    Subdivide(member, 3, 4, { 1000, 1000 });
    EXPECT_EQ(tower->Node.GetNodeNum(), static_cast<int32_t>(nodes.size()) + 8);
    EXPECT_EQ(tower->Jg.GetNodeNum(), static_cast<int32_t>(angles.size()) + 8);

    Undo();
    EXPECT_EQ(AngleLinks(), angles);
    EXPECT_EQ(NodeLinkMap(), nodes);
}

// A combined member keeps its kind and sub-angles through the undo, and its pieces keep its style.
TEST_F(ModelIntegrityFrame, SubdivisionOfACombinedMemberKeepsItsStyleAndSubAngles)
{
    CNode* s = Node(0, 0, 0);
    CNode* e = Node(0, 0, 6000);
    CGroupJgPart* g = tower->GroupJg.Add(true);
    g->startNode = s;
    g->endNode = e;
    g->SetLayer("SZQ");
    g->SetStartPos(s->pos);
    g->SetEndPos(e->pos);
    g->SetWingNormX(f3dPoint(0, -1, 0), 1);
    g->SetWingNormY(f3dPoint(-1, 0, 0), 1);
    s->fatherJgHandle = e->fatherJgHandle = g->handle;
    AddViewRod(g);
    g->groupStyle = GROUP_JG_T;
    g->AppendSonJg();
    g->UpdateSonJgBasicInfo();
    const uint32_t h = g->handle;
    const uint32_t sons[2] = { g->sonJgHandle[0], g->sonJgHandle[1] };
    ASSERT_GE(sons[0], kFirstHandle);
    ASSERT_GE(sons[1], kFirstHandle);
    const auto angles = AngleLinks();

    Subdivide(g, 2, 0, { 2000 });
    ASSERT_EQ(tower->GroupJg.GetNodeNum(), 2);
    EXPECT_EQ(tower->GroupJg.GetTail()->groupStyle, GROUP_JG_T);

    Undo();
    ASSERT_EQ(tower->GroupJg.GetNodeNum(), 1);
    CGroupJgPart* back = tower->GroupJg.FromHandle(h);
    ASSERT_EQ(back, g);
    EXPECT_EQ(back->classFlags, static_cast<uint32_t>(JG_CLASS_GROUP | JG_CLASS_PLAIN));
    EXPECT_EQ(back->groupStyle, GROUP_JG_T);
    for (uint32_t son : sons) {
        CJgPart* s = tower->Jg.FromHandle(son);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->groupJgHandle, h);
        EXPECT_EQ(s->endNode, g->endNode);
    }
    EXPECT_EQ(AngleLinks(), angles);
}

// Cutting a segment of a bent angle and undoing the cut leaves the bent angle as it was.
TEST_F(ModelIntegrityFrame, SubdivisionOfABentSegmentIsUndoneWithoutLosingTheBentAngle)
{
    CNode* mid = Node(0, 0, 3000);
    CJgPart* lower = Jg(Node(0, 0, 0), mid);
    const uint32_t hb = Bent({ lower, Jg(mid, Node(500, 0, 6000)) })->handle;

    Subdivide(lower, 2, 0, { 1000 });
    EXPECT_EQ(tower->Jg.GetNodeNum(), 3);
    Undo();
    ASSERT_EQ(tower->Jg.GetNodeNum(), 2);
    CHuoQuJgPart* back = tower->HuoQuJg.FromHandle(hb);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->segList.GetNodeNum(), 2);
    EXPECT_EQ(lower->classFlags, static_cast<uint32_t>(JG_CLASS_SEGMENT));
    EXPECT_EQ(lower->endNode, mid);
}

// The part editor's angle converted to a combined angle and back: the editor holds the angle that
// now carries the handle (it held a freed one, and opening the editor crashed).
TEST_F(ModelIntegrityFrame, ConvertingThePartEditorsAngleKeepsTheEditorOnIt)
{
    CJgPart* a = Jg(Node(0, 0, 0), Node(0, 0, 3000));
    const uint32_t h = a->handle;
    Select(h);
    ASSERT_TRUE(Frame()->OnCommand(32815)); // 发送构件编辑器
    ASSERT_EQ(tower->m_pEditPart, a);
    ASSERT_TRUE(Frame()->OnCommand(32806)); // 文件 > 退出构件编辑器

    Select(h);
    ui.AnswerDialogAs<CGroupJgStyleDlg>("CGroupJgStyleDlg", IDOK, [](CGroupJgStyleDlg& d) { d.m_iStyle = 1; });
    ASSERT_TRUE(Frame()->OnCommand(32901));
    EXPECT_EQ(tower->m_pEditPart, tower->GroupJg.FromHandle(h));
    Select(h);
    ASSERT_TRUE(Frame()->OnCommand(32973));
    ASSERT_NE(tower->Jg.FromHandle(h), nullptr);
    EXPECT_EQ(tower->m_pEditPart, tower->Jg.FromHandle(h));

    ASSERT_TRUE(Frame()->OnCommand(32983)); // 文件 > 构件编辑器
    EXPECT_EQ(tower->m_pEditPart, tower->Jg.FromHandle(h));
    ASSERT_TRUE(Frame()->OnCommand(32806));
}

// A segment of a bent angle is no member to convert: the bent angle holds it as an angle.
TEST_F(ModelIntegrityFrame, ConversionPassesOverBentSegments)
{
    CNode* mid = Node(0, 0, 3000);
    CJgPart* lower = Jg(Node(0, 0, 0), mid);
    CHuoQuJgPart* bent = Bent({ lower, Jg(mid, Node(500, 0, 6000)) });
    Select(lower->handle);
    ui.AnswerDialogAs<CGroupJgStyleDlg>("CGroupJgStyleDlg", IDOK, [](CGroupJgStyleDlg&) {});
    ASSERT_TRUE(Frame()->OnCommand(32901));
    EXPECT_EQ(ui.LastMessage(), CString("已成功转换0根角钢为组合角钢!"));
    EXPECT_EQ(tower->GroupJg.GetNodeNum(), 0);
    EXPECT_EQ(*bent->segList.begin(), lower);
}

// 转换为组合角钢 and back to 转换为单角钢 keep the member's father angle, its mirror partners (which
// still name it) and its part number; the way back used to drop all of them, and the way there
// the part number.
TEST_F(ModelIntegrityFrame, ConversionsKeepFatherMirrorsAndPartNumber)
{
    tower->GenStraightBody(2000, 4000, 10000);
    CJgPart* member = nullptr;
    for (CJgPart& jg : tower->Jg) {
        if (jg.fatherJgHandle >= kFirstHandle && jg.mirXHandle >= kFirstHandle) {
            member = &jg;
            break;
        }
    }
    ASSERT_NE(member, nullptr);
    AddViewRod(member); // shown, so that it can be selected
    const uint32_t h = member->handle;
    const JgLinks links = AngleLinks()[h];
    std::snprintf(member->partNo, sizeof member->partNo, "%s", "105");

    Select(h);
    ui.AnswerDialogAs<CGroupJgStyleDlg>("CGroupJgStyleDlg", IDOK, [](CGroupJgStyleDlg& d) { d.m_iStyle = 1; });
    ASSERT_TRUE(Frame()->OnCommand(32901));
    CGroupJgPart* g = tower->GroupJg.FromHandle(h);
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(g->partNo, "105");
    auto sameLinks = [&](const JgLinks& now) {
        EXPECT_EQ(std::get<2>(now), std::get<2>(links));
        EXPECT_EQ(std::get<3>(now), std::get<3>(links));
        EXPECT_EQ(std::get<4>(now), std::get<4>(links));
        EXPECT_EQ(std::get<5>(now), std::get<5>(links));
    };
    sameLinks(AngleLinks()[h]);

    Select(h);
    ASSERT_TRUE(Frame()->OnCommand(32973));
    CJgPart* back = tower->Jg.FromHandle(h);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->partNo, "105");
    sameLinks(AngleLinks()[h]);
}

// A two-face plate whose bend datum angle is converted to a combined angle keeps it as its datum
// through a save and a reopen (the reader looked for it among the plain angles only).
TEST_F(ModelIntegrityFrame, ABendDatumConvertedToACombinedAngleIsReadBack)
{
    CJgPart* a = Jg(Node(0, 0, 0), Node(0, 0, 3000));
    const uint32_t h = a->handle;
    CPlankPart* plate = tower->Plank.Add(true);
    plate->faceCount = 2;
    plate->SetThick(8);
    plate->EditBends().huoQuDatum[0].jg = a;
    const uint32_t hPlate = plate->handle;

    Select(h);
    ui.AnswerDialogAs<CGroupJgStyleDlg>("CGroupJgStyleDlg", IDOK, [](CGroupJgStyleDlg& d) { d.m_iStyle = 1; });
    ASSERT_TRUE(Frame()->OnCommand(32901));
    ASSERT_NE(tower->GroupJg.FromHandle(h), nullptr);
    EXPECT_EQ(plate->Bends().huoQuDatum[0].jg, tower->GroupJg.FromHandle(h));
    SaveAndReopen("bend-datum.vek");
    CPlankPart* back = tower->Plank.FromHandle(hPlate);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->Bends().huoQuDatum[0].jg, nullptr);
    EXPECT_EQ(back->Bends().huoQuDatum[0].jg->handle, h);
}

} // namespace
