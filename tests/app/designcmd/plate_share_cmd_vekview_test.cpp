// The shared plate and plate merge through the main frame: "共用板" from its menu entry with the angles
// and nodes clicked in the front view and the ray pick ended by a right click, "合并连接板" armed from
// its menu with its prompt and two nodes handed to the dispatcher; each result found again in the
// saved model file.
#include "app/cmdlock_dispatch.h"
#include "design/plate/merge_plank.h"
#include "design/plate/plank_designer.h"
#include "design/plate/shared_plank.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "dialogs/search/search_dialogs.h"
#include "model/library/library_bolt.h"
#include "model/library/library_lookup.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "view_clicks.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>
#include <functional>
#include <vector>

using namespace frametest;

namespace {

class SharePlankFrame : public ViewClicksFrame {
protected:
    CNode* Node(double x, double y, double z) { return AddNode(x, y, z, "SPQ"); }
    // An angle of the front face, 63 x 6, X leg on the face.
    CJgPart* Jg(CNode* s, CNode* e) { return AddJg(s, e, f3dPoint(0, -1, 0), "SXQ"); }
    // The picks of the two-angle plate: the middles of the angles (one from the node at the
    // origin's height down, one along z = 1200), then their nodes; no ray angle: a right click.
    void PickTheTwoAnglesAndTheirNodes(CNode* n1, CNode* n2)
    {
        InPicks({
            [&] { Click(ScreenOf(f3dPoint(0, 0, 500))); },
            [&] { Click(ScreenOf(f3dPoint(600, 0, 1200))); },
            [this, n1] { Click(ScreenOf(n1->pos)); },
            [this, n2] { Click(ScreenOf(n2->pos)); },
            [&] { view->OnContextMenu(10, 10); },
        });
    }
    // The two-angle plate designed from the menu in the front view, every dialog as offered.
    void DesignTheTwoAnglePlate(CNode* n1, CNode* n2)
    {
        ShowFront();
        ui.AnswerDialog(CSharePlateJgDlg::kDialogName, IDOK);
        ui.AnswerDialog(CSharePlateJgDlg::kDialogName, IDOK);
        ui.AnswerDialog(CDesSpecialPlankDlg::kDialogName, IDOK);
        PickTheTwoAnglesAndTheirNodes(n1, n2);
        FromMenu(kDesignSharePlankCommand);
    }
    // An earlier connection at the end of the angle jg (63 x 6, X leg normal (0, -1, 0)) at node
    // far, its axis along z: a 10 mm plate on the outer face of the X leg (y -10 to 0), two M16
    // bolts on the angle's gauge line, each through the leg and the plate.
    CPlankPart* EarlierPlateAtTheEnd(CJgPart* jg, CNode* far)
    {
        CPlankPart* earlier = tower->Plank.Add(true);
        earlier->SetThick(10);
        earlier->datumJgHandle = jg->handle;
        earlier->ucs.origin = far->pos;
        earlier->ucs.axis_x = f3dPoint(1, 0, 0);
        earlier->ucs.axis_y = f3dPoint(0, 0, 1);
        earlier->ucs.axis_z = f3dPoint(0, -1, 0);
        for (auto [u, v] : { std::pair { -100, 0 }, { 40, 0 }, { 40, 180 }, { -100, 180 } })
            earlier->vertexList.append(f3dPoint(u, v, 0), 0)->feature = 1;
        JgZhunJu zj {};
        EXPECT_TRUE(GetJgZhunJu(zj, 63));
        LsSpace space {};
        EXPECT_TRUE(GetLsSpace(space, 16));
        for (double along : { double(space.endSpace), double(space.endSpace + space.singleRowSpace) }) {
            CLsPart* bolt = tower->Ls.Add(true);
            EXPECT_TRUE(SelLsGuiGeByL0(bolt, 16, 16));
            bolt->throughThick = 16;
            bolt->SetWorkNorm(f3dPoint(0, -1, 0));
            bolt->SetBasePoint(jg->GetEndPos() + jg->GetWingVecX() * zj.g + f3dPoint(0, 0, along) + f3dPoint(0, 6, 0));
            jg->AppendEndLsRef(bolt->GetLsRef(kHoleOnly), 1);
            earlier->AppendLsRef(bolt->GetLsRef(kCounted), 1);
        }
        ExpectFitsADetailer("before the shared plate");
        return earlier;
    }
    // The shared plate of the tower: the one that is not the earlier connection's.
    CPlankPart* SharedPlate()
    {
        for (CPlankPart& p : tower->Plank)
            if (p.designType == 4)
                return &p;
        return nullptr;
    }
};

TEST_F(SharePlankFrame, SharedPlateFromTheMenuWithPicksInTheView)
{
    designsParts = true;
    CNode* n1 = Node(0, 0, 1000);
    CNode* n2 = Node(200, 0, 1200);
    CJgPart* a = Jg(n1, Node(0, 0, 0));
    CJgPart* b = Jg(Node(1000, 0, 1200), n2);
    const uint32_t h1 = n1->handle, h2 = n2->handle, ha = a->handle, hb = b->handle;
    ShowFront();
    QAction* entry = MenuAction(kDesignSharePlankCommand);
    ASSERT_NE(entry, nullptr);
    Frame()->UpdateCommandUI();
    ASSERT_TRUE(entry->isEnabled());

    ui.AnswerDialog(CSharePlateJgDlg::kDialogName, IDOK);
    ui.AnswerDialog(CSharePlateJgDlg::kDialogName, IDOK);
    ui.AnswerDialogAs<CDesSpecialPlankDlg>(
        CDesSpecialPlankDlg::kDialogName, IDOK, [](CDesSpecialPlankDlg& d) {
            d.m_nThick = 10;
            d.m_sPartNo = "G1";
        });
    PickTheTwoAnglesAndTheirNodes(n1, n2);
    entry->trigger();
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
    const std::vector<CString> prompts = Prompts();
    ASSERT_GE(prompts.size(), 7u);
    EXPECT_EQ(prompts[0], CString(kSharePlankDatumJgPrompt[0]));
    EXPECT_EQ(prompts[2], CString(kSharePlankDatumNodePrompt[0]));
    EXPECT_EQ(prompts[6], CString(kSharePlankRayPrompt));
    EXPECT_FALSE(view->IsCommandRunning());
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    EXPECT_TRUE(app->GetVekDoc()->IsModified());
    // The plate lies on the outer faces of the angles' legs (y 0 to 10) and each angle is moved
    // beyond it: its bolts start at the plate's face and pass the plate and then the 6 mm leg.
    // They started 6 mm in front of the plate, through nothing, and ended inside the leg.
    ASSERT_EQ(tower->Ls.GetNodeNum(), 4);
    for (CLsPart& bolt : tower->Ls) {
        EXPECT_NEAR(bolt.basePos.y, 0, 1e-6) << std::hex << bolt.handle;
        EXPECT_DOUBLE_EQ(bolt.throughThick, 16);
    }

    SaveAndReopen("plates.vek");
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    CPlankPart* plate = tower->Plank.GetFirst();
    EXPECT_EQ(plate->designType, 4);
    EXPECT_EQ(plate->GetThick(), 10);
    EXPECT_STREQ(plate->partNo, "G1");
    EXPECT_EQ(tower->Node.FromHandle(h1)->linkRec.plankHandle[0], plate->handle);
    EXPECT_EQ(tower->Node.FromHandle(h2)->linkRec.plankHandle[0], plate->handle);
    EXPECT_EQ(plate->lsRefList->GetNodeNum(), 4);
    EXPECT_EQ(tower->Jg.FromHandle(ha)->lsRefList->GetNodeNum(), 2);
    EXPECT_EQ(tower->Jg.FromHandle(hb)->lsRefList->GetNodeNum(), 2);
    EXPECT_GE(plate->vertexList.GetNodeNum(), 3);
}

// A shared plate on a tower's front face y = -1000 (legs at x = +-1000 from z = 0 down to 3000): two
// diagonals from the top corners end at nodes 200 apart at z = 1500, a vertical runs on down from
// the first node as the ray. The legs of the three angles in the face have their outer faces
// towards the viewer, so they are moved behind the plate. Only the node ends were moved: each angle
// tilted into the plate towards its node (the detailer found their legs overlapping the plate at
// the bolts by 0.6 to 1.5 mm). They are moved as a whole, and keep the move in their records.
TEST_F(SharePlankFrame, SharedPlateOnATowerFaceFitsADetailer)
{
    designsParts = true;
    CNode* top1 = AddNode(-1000, -1000, 0, "LZQ");
    CNode* top2 = AddNode(1000, -1000, 0, "LZQ");
    CNode* foot1 = AddNode(-1000, -1000, 3000, "LZQ");
    CNode* foot2 = AddNode(1000, -1000, 3000, "LZQ");
    AddJg(top1, foot1, f3dPoint(0, -1, 0), "LZQ", 125, 10);
    AddJg(top2, foot2, f3dPoint(0, -1, 0), "LZQ", 125, 10);
    CNode* n1 = AddNode(-100, -1000, 1500, "SXQ");
    CNode* n2 = AddNode(100, -1000, 1500, "SXQ");
    CNode* below = AddNode(-100, -1000, 3000, "SXQ");
    CJgPart* a = AddJg(top1, n1, f3dPoint(0, -1, 0), "SXQ");
    CJgPart* b = AddJg(top2, n2, f3dPoint(0, -1, 0), "SXQ");
    CJgPart* ray = AddJg(n1, below, f3dPoint(0, -1, 0), "SXQ");
    const f3dPoint farA = a->GetStartPos(), farB = b->GetStartPos(), farRay = ray->GetEndPos();
    ShowFront();

    ui.AnswerDialog(CSharePlateJgDlg::kDialogName, IDOK);
    ui.AnswerDialog(CSharePlateJgDlg::kDialogName, IDOK);
    ui.AnswerDialog("CDesJgEndDlg", IDOK);
    ui.AnswerDialogAs<CDesSpecialPlankDlg>(
        CDesSpecialPlankDlg::kDialogName, IDOK, [](CDesSpecialPlankDlg& d) {
            d.m_nThick = 10;
            d.m_sPartNo = "G2";
        });
    InPicks({
        [&] { Click(ScreenOf((top1->pos + n1->pos) * 0.5)); },
        [&] { Click(ScreenOf((top2->pos + n2->pos) * 0.5)); },
        [&] { Click(ScreenOf(n1->pos)); },
        [&] { Click(ScreenOf(n2->pos)); },
        [&] { Click(ScreenOf(f3dPoint(-100, -1000, 2500))); },
    });
    FromMenu(kDesignSharePlankCommand);
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    CPlankPart* plate = tower->Plank.GetFirst();
    EXPECT_EQ(plate->lsRefList->GetNodeNum(), 6);
    // Each diagonal moved square to the plate by its thickness, end to end.
    for (auto [jg, far] : { std::pair { a, farA }, { b, farB } }) {
        const f3dPoint step = jg->GetStartPos() - far;
        const f3dPoint stepAtNode = jg->GetEndPos() - (jg->endNode->pos);
        EXPECT_NEAR(std::fabs(step * plate->ucs.axis_z), 10, 1e-6) << std::hex << jg->handle;
        EXPECT_NEAR((step - plate->ucs.axis_z * (step * plate->ucs.axis_z)).mod(), 0, 1e-6);
        EXPECT_NEAR(stepAtNode * plate->ucs.axis_z, step * plate->ucs.axis_z, 1e-6);
        EXPECT_EQ(jg->StartPosPara().offsetXStyle, 4);
        EXPECT_EQ(jg->EndPosPara().offsetXStyle, 4);
    }
    // The ray's end is placed on the plate; its far end moved with it, off the plate's plane.
    EXPECT_NEAR((ray->GetEndPos() - farRay) * plate->ucs.axis_z, 10, 1e-6);
    EXPECT_NEAR((ray->GetStartPos() - plate->ucs.origin) * plate->ucs.axis_z, 10, 1e-6);
    ExpectFitsADetailer("after the shared plate");
    SaveAndReopen("shared-plate-tower.vek");
}

// A datum angle already bolted elsewhere (here at its far end, by an earlier connection) keeps its
// ends where they are, so that the connection there stays whole. A's leg has its outer face away
// from the viewer, B's towards it: the plate is laid on A's outer face, behind the angles' ridges,
// and B, bolted nowhere before, is moved behind it as a whole. (A was moved at its node end only,
// and tilted into the plate.)
TEST_F(SharePlankFrame, ADatumAngleBoltedElsewhereKeepsItsOtherEnd)
{
    designsParts = true;
    CNode* n1 = Node(0, 0, 1000);
    CNode* n2 = Node(200, 0, 1200);
    CNode* top = Node(0, 0, 0);
    CJgPart* a = Jg(n1, top);
    CJgPart* b = AddJg(Node(1000, 0, 1200), n2, f3dPoint(0, 1, 0), "SXQ");
    EarlierPlateAtTheEnd(a, top);
    const f3dPoint far = a->GetEndPos(), near = a->GetStartPos(), bFar = b->GetStartPos(), bNear = b->GetEndPos();
    DesignTheTwoAnglePlate(n1, n2);
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
    ASSERT_EQ(tower->Plank.GetNodeNum(), 2);
    const CPlankPart* plate = SharedPlate();
    ASSERT_NE(plate, nullptr);
    const f3dPoint z = plate->ucs.axis_z;
    // The plate's material lies on A's outer face.
    EXPECT_NEAR(z * a->normX, 1, 1e-9);
    EXPECT_EQ(a->GetEndPos(), far);
    EXPECT_EQ(a->GetStartPos(), near);
    // B moved square to the plate by its thickness, end to end.
    EXPECT_NEAR((b->GetStartPos() - bFar) * z, plate->GetThick(), 1e-6);
    EXPECT_NEAR((b->GetEndPos() - bNear) * z, plate->GetThick(), 1e-6);
    EXPECT_NEAR(((b->GetStartPos() - bFar) - z * plate->GetThick()).mod(), 0, 1e-6);
}

// The shared plate's two angles A and B have the outer faces of their legs away from the viewer,
// so that the plate, placed in front of the angles' ridges, would stand in their legs. A is bolted
// at its far end to a plate of an earlier connection lying on that leg's outer face. B is moved
// behind the plate as a whole; A kept its far end for the earlier connection and only its node end
// was moved: it tilted, its leg overlapping the shared plate at its bolts (0.6 to 1.5 mm). Now the
// plate lies on the outer faces of both legs, behind the ridges, and neither angle moves: the
// earlier connection stays whole and the tower fits a detailer.
TEST_F(SharePlankFrame, AnAngleBoltedElsewhereStaysWholeOnAPlateOnItsOuterFace)
{
    designsParts = true;
    CNode* n1 = Node(0, 0, 1000);
    CNode* n2 = Node(200, 0, 1200);
    CNode* top = Node(0, 0, 0);
    CJgPart* a = Jg(n1, top);
    CJgPart* b = Jg(Node(1000, 0, 1200), n2);
    EarlierPlateAtTheEnd(a, top);
    const f3dPoint aStart = a->GetStartPos(), aEnd = a->GetEndPos();
    const f3dPoint bStart = b->GetStartPos(), bEnd = b->GetEndPos();
    DesignTheTwoAnglePlate(n1, n2);
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
    ASSERT_EQ(tower->Plank.GetNodeNum(), 2);
    CPlankPart* plate = SharedPlate();
    ASSERT_NE(plate, nullptr);
    EXPECT_NEAR(plate->ucs.axis_z * a->normX, 1, 1e-9);
    EXPECT_EQ(a->GetStartPos(), aStart);
    EXPECT_EQ(a->GetEndPos(), aEnd);
    EXPECT_EQ(b->GetStartPos(), bStart);
    EXPECT_EQ(b->GetEndPos(), bEnd);
    EXPECT_EQ(plate->lsRefList->GetNodeNum(), 4);
}

// An angle with a locked end cannot be moved behind the plate. With both legs' outer faces away
// from the viewer and A's node end locked, the design was refused; the plate is now laid on the
// legs' outer faces, behind the ridges, and no angle moves. With B's leg facing the viewer and its
// end locked too, one of them would have to move whichever side the plate lay on: still refused,
// with nothing made or moved.
TEST_F(SharePlankFrame, AnAngleWithALockedEndIsNotMoved)
{
    designsParts = true;
    CNode* n1 = Node(0, 0, 1000);
    CNode* n2 = Node(200, 0, 1200);
    CJgPart* a = Jg(n1, Node(0, 0, 0));
    CJgPart* b = Jg(Node(1000, 0, 1200), n2);
    a->startLocked = 1;
    const f3dPoint aStart = a->GetStartPos(), bEnd = b->GetEndPos();
    DesignTheTwoAnglePlate(n1, n2);
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    EXPECT_NEAR(tower->Plank.GetFirst()->ucs.axis_z * a->normX, 1, 1e-9);
    EXPECT_EQ(a->GetStartPos(), aStart);
    EXPECT_EQ(b->GetEndPos(), bEnd);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 4);
}

TEST_F(SharePlankFrame, AnAngleWithALockedEndThatWouldHaveToMoveIsRefused)
{
    CNode* n1 = Node(0, 0, 1000);
    CNode* n2 = Node(200, 0, 1200);
    CJgPart* a = Jg(n1, Node(0, 0, 0));
    CJgPart* b = AddJg(Node(1000, 0, 1200), n2, f3dPoint(0, 1, 0), "SXQ");
    a->startLocked = 1;
    b->endLocked = 1;
    const f3dPoint aStart = a->GetStartPos(), bEnd = b->GetEndPos();
    DesignTheTwoAnglePlate(n1, n2);
    CString refusal;
    refusal.Format("0X%X角钢端点已锁定,不能整体移到共用板外侧,设计失败", a->handle);
    EXPECT_EQ(ui.LastMessage(), refusal);
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
    EXPECT_EQ(a->GetStartPos(), aStart);
    EXPECT_EQ(b->GetEndPos(), bEnd);
}

TEST_F(SharePlankFrame, MergeFromTheMenuWithTwoNodesPicked)
{
    CNode* n1 = Node(0, 0, 1000);
    CNode* n2 = Node(300, 0, 1000);
    CNode* n3 = Node(600, 0, 1000);
    std::vector<uint32_t> plates;
    for (CNode* node : { n1, n2 }) {
        CPlankPart* plate = tower->Plank.Add(true);
        plate->ucs.origin = node->pos;
        plate->ucs.axis_x = f3dPoint(1, 0, 0);
        plate->ucs.axis_y = f3dPoint(0, 0, 1);
        plate->ucs.axis_z = f3dPoint(0, -1, 0);
        for (auto [u, v] : { std::pair { -50, -50 }, { 50, -50 }, { 50, 50 }, { -50, 50 } })
            plate->vertexList.append(f3dPoint(u, v, 0), 0)->feature = 1;
        CLsPart* bolt = tower->Ls.Add(true);
        bolt->SetWorkNorm(plate->ucs.axis_z);
        bolt->SetBasePoint(node->pos);
        plate->AppendLsRef(bolt->GetLsRef(1), 1);
        node->linkRec.plankHandle[0] = plate->handle;
        plates.push_back(plate->handle);
    }
    const uint32_t h1 = n1->handle, h2 = n2->handle;
    ShowFront();
    QAction* entry = MenuAction(kMergePlanksCommand);
    ASSERT_NE(entry, nullptr);
    Frame()->UpdateCommandUI();
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    EXPECT_EQ(view->m_nPickOperCode, kPickMergePlanks);
    ASSERT_FALSE(Prompts().empty());
    EXPECT_EQ(Prompts().back(), CString(kMergePlanksPrompt));

    // A node without a plate: refused, reported as a failed merge, and the command stays armed.
    view->OnPickFinish(n1->handle, 0);
    view->OnPickFinish(n3->handle, 0);
    EXPECT_FALSE(app->GetVekDoc()->IsModified());
    const std::vector<CString> refused = ui.Messages();
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0], CString("至少有一个节点上找不到已设计的连接板!"));
    EXPECT_EQ(refused[1], CString("合并连接板失败!"));
    EXPECT_EQ(view->m_nPickOperCode, kPickMergePlanks);

    // The same node twice names one plate twice: refused too.
    ui.ClearEvents();
    view->OnPickFinish(n1->handle, 0);
    view->OnPickFinish(n1->handle, 0);
    const std::vector<CString> twice = ui.Messages();
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(twice[0], CString("两节点上是同一块连接板,无法合并"));
    EXPECT_EQ(tower->Plank.GetNodeNum(), 2);

    view->OnPickFinish(n1->handle, 0);
    view->OnPickFinish(n2->handle, 0);
    EXPECT_EQ(ui.LastMessage(), CString("连接板合并成功(合并到第一个节点)!"));
    EXPECT_EQ(tower->Plank.GetNodeNum(), 1);
    EXPECT_TRUE(app->GetVekDoc()->IsModified());
    view->OnKeyDown(27);
    EXPECT_EQ(view->m_nPickOperCode, kPickOperNone);

    SaveAndReopen("plates.vek");
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    CPlankPart* plate = tower->Plank.GetFirst();
    EXPECT_EQ(plate->handle, plates[0]);
    EXPECT_EQ(tower->Node.FromHandle(h1)->linkRec.plankHandle[0], plates[0]);
    EXPECT_EQ(tower->Node.FromHandle(h2)->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(plate->lsRefList->GetNodeNum(), 2);
}

} // namespace
