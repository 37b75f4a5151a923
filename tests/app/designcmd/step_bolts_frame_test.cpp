// Step bolts, filler plates and the deletion of one connection through the main frame: the menu
// entries, the prompts, the picks (modal clicks in the view for the step bolts, the pick
// dispatcher for the others), and the results found again in the saved model file; a connection
// shared by two nodes deleted at one of them, and that deletion taken back by 撤消.
#include "app/mainfrm_menu_table.h"
#include "design/plate/clear_design.h"
#include "design/plate/filler_plates.h"
#include "design/plate/step_bolts.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/search/search_dialogs.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/settings/syspara.h"
#include "tower_design_steps.h"
#include "view_clicks.h"

#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace frametest;

namespace {

class StepBoltsFrame : public ViewClicksFrame {
protected:
    StepBoltsFrame() { designsParts = true; }
    void SetUp() override
    {
        ViewClicksFrame::SetUp();
        FillPlankLayoutDlg() = CFillPlankLayoutDlg();
    }

    CNode* Node(double x, double y, double z) { return AddNode(x, y, z, "LZ1"); }
    // A 100 x 10 angle with its X leg in the front face (normal -y).
    CJgPart* Jg(CNode* s, CNode* e) { return AddJg(s, e, f3dPoint(0, -1, 0), "LZ1", 100, 10); }
};

TEST_F(StepBoltsFrame, StepBoltsFromTheMenuWithClickedAnglesAreInTheSavedFile)
{
    CNode* n0 = Node(0, 0, 0);
    CNode* n1 = Node(0, 0, 1000);
    CNode* n2 = Node(0, 0, 2000);
    CJgPart* a = Jg(n0, n1);
    CJgPart* b = Jg(n1, n2);
    const uint32_t ha = a->handle, hb = b->handle;
    ASSERT_TRUE(Frame()->OnCommand(32782)); // front view: both angles on screen
    const std::vector<uint32_t> buttons = Frame()->ToolBarCommands(Frame()->GetToolBar(CMainFrame::DesignBar));
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), kLayFootNailCommand), buttons.end());

    // The display server takes the view's projection at a click: one click on empty ground
    // first, so that the model points below are worked out on the projection the picks use.
    Click(QPoint(5, 5));
    ui.AnswerMessage(IDNO, "脚钉自下向上布置(Y)还是自上向下布置(N)?");
    for (int i = 0; i < 5; ++i)
        ui.AnswerDialogAs<CStepBoltSpaceDlg>("CStepBoltSpaceDlg", IDOK, [](CStepBoltSpaceDlg& d) { d.m_nSpace = 450; });
    InPicks({
        [&] { Click(ScreenOf(f3dPoint(0, 0, 500))); },
        [&] { Click(ScreenOf(f3dPoint(0, 0, 1500))); },
        [&] { view->OnContextMenu(10, 10); }, // a right click ends the chain
    });
    FromMenu(kLayFootNailCommand);
    EXPECT_EQ(ui.Messages(), (std::vector<CString> { "脚钉自下向上布置(Y)还是自上向下布置(N)?" }));
    ASSERT_FALSE(Prompts().empty());
    const std::vector<CString> prompts = Prompts();
    EXPECT_NE(std::find(prompts.begin(), prompts.end(), CString("请依次选择,要设置脚钉的主材角钢")), prompts.end());
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    EXPECT_FALSE(view->IsCommandRunning());
    EXPECT_TRUE(app->GetVekDoc()->IsModified());

    SaveAndReopen("steps.vek");
    std::vector<double> heights;
    for (CLsPart& bolt : tower->Ls) {
        EXPECT_EQ(bolt.footNail, 1);
        EXPECT_EQ(bolt.GetLength(), 200);
        heights.push_back(bolt.GetBasePoint().z);
    }
    EXPECT_EQ(heights, (std::vector<double> { 450, 900, 1350, 1800 }));
    ASSERT_NE(tower->Jg.FromHandle(ha), nullptr);
    EXPECT_EQ(tower->Jg.FromHandle(ha)->lsRefList->GetNodeNum(), 2);
    EXPECT_EQ(tower->Jg.FromHandle(hb)->lsRefList->GetNodeNum(), 2);
}

// Step bolts down two 1000 mm pieces of a leg meeting at a node, at spacings that bring a bolt near
// the node. A bolt carried over the node stood as far into the next piece as the spacing left (5 mm
// at 335, where M20 needs 30), and one laid just before the node stood 10 mm from the first piece's
// end (at 330). Each bolt keeps the end distance of its piece: one that would stand nearer the far
// end goes over the node, and the first bolt of the next piece stands the end distance in at least,
// the next ones spaced from it.
TEST_F(StepBoltsFrame, StepBoltsNearANodeKeepTheEndDistanceOfTheirPiece)
{
    LsSpace m20 {};
    ASSERT_TRUE(GetLsSpace(m20, 20));
    const double e = m20.endSpace;
    const struct {
        int space;
        std::vector<double> heights;
    } cases[] = {
        { 450, { 450, 900, 1350, 1800 } },
        { 335, { 335, 670, 1000 + e, 1000 + e + 335, 1000 + e + 670 } },
        { 330, { 330, 660, 1000 + e, 1000 + e + 330, 1000 + e + 660 } },
        { 490, { 490, 1000 + e, 1000 + e + 490 } },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const double x = 3000.0 * i;
        CNode* n0 = Node(x, 0, 0);
        CNode* n1 = Node(x, 0, 1000);
        CNode* n2 = Node(x, 0, 2000);
        Jg(n0, n1);
        Jg(n1, n2);
    }
    ASSERT_TRUE(Frame()->OnCommand(32782));
    view->Operate()->ZoomAll(0.9);
    view->OnDraw();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.space);
        const double x = 3000.0 * i;
        CNode* top = NodeNear(*tower, x, 0, 0);
        CJgPart* upper = nullptr;
        CJgPart* lower = nullptr;
        for (CJgPart& jg : tower->Jg) {
            if (jg.startNode == top)
                upper = &jg;
        }
        ASSERT_NE(upper, nullptr);
        for (CJgPart& jg : tower->Jg) {
            if (jg.startNode == upper->endNode)
                lower = &jg;
        }
        ASSERT_NE(lower, nullptr);
        ui.ClearEvents();
        Click(QPoint(5, 5));
        ui.AnswerMessage(IDNO, "脚钉自下向上布置(Y)还是自上向下布置(N)?");
        // A spacing is asked for each bolt (the one carried over the node was asked on the piece
        // before) and once more for the one past the chain's end.
        const size_t asked = c.heights.size() + 1;
        for (size_t k = 0; k < asked; ++k)
            ui.AnswerDialogAs<CStepBoltSpaceDlg>("CStepBoltSpaceDlg", IDOK, [&c](CStepBoltSpaceDlg& d) { d.m_nSpace = c.space; });
        InPicks({
            [&] { Click(ScreenOf(f3dPoint(x, 0, 500))); },
            [&] { Click(ScreenOf(f3dPoint(x, 0, 1500))); },
            [&] { view->OnContextMenu(10, 10); },
        });
        FromMenu(kLayFootNailCommand);
        EXPECT_EQ(ui.PendingAnswers(), 0u);
        std::vector<double> heights;
        for (CJgPart* jg : { upper, lower })
            for (CLsRef& ref : *jg->lsRefList)
                heights.push_back(std::round(ref.GetLsPtr()->GetBasePoint().z));
        std::sort(heights.begin(), heights.end());
        EXPECT_EQ(heights, c.heights);
    }
}

// With a substitution range ("脚钉代孔范围") below the distance to a joint bolt, a step bolt was laid
// 20 mm from it on the same gauge line, two holes nearer than the bolt table allows. The step bolt
// now keeps the single-row spacing from the holes the leg has, moving on along the angle; the
// others stand at their spacing from it.
TEST_F(StepBoltsFrame, AStepBoltKeepsTheSingleRowSpacingFromTheLegsHoles)
{
    LsSpace m20 {};
    ASSERT_TRUE(GetLsSpace(m20, 20));
    struct Restore {
        double range;
        ~Restore() { sys.footNailHoleRange = range; }
    } restore { sys.footNailHoleRange };
    for (const double range : { 0.0, 10.0 }) {
        SCOPED_TRACE(range);
        sys.footNailHoleRange = range;
        const double x = range * 300;
        CNode* n0 = Node(x, 0, 0);
        CNode* n1 = Node(x, 0, 2000);
        CJgPart* jg = Jg(n0, n1);
        // A joint bolt on the X leg's gauge line (the library's g, where the step bolts go), 470 mm
        // up from the foot (z grows downwards).
        JgZhunJu zj {};
        ASSERT_TRUE(GetJgZhunJu(zj, 100));
        CLsPart* joint = tower->Ls.Add(true);
        joint->SetDiameter(20);
        joint->SetLength(50);
        joint->SetWorkNorm(jg->GetWingNormX());
        joint->throughThick = jg->GetThick();
        joint->SetBasePoint(f3dPoint(x, 0, 2000 - 470) + jg->GetWingVecX() * zj.g - jg->GetWingNormX() * jg->GetThick());
        jg->lsRefList->Append(joint, 1);
        ASSERT_TRUE(Frame()->OnCommand(32782));
        view->Operate()->ZoomAll(0.9);
        view->OnDraw();
        ui.ClearEvents();
        Click(QPoint(5, 5));
        ui.AnswerMessage(IDYES, "脚钉自下向上布置(Y)还是自上向下布置(N)?");
        // A spacing for each of the four bolts and once more for the one past the angle's end.
        for (int k = 0; k < 5; ++k)
            ui.AnswerDialogAs<CStepBoltSpaceDlg>("CStepBoltSpaceDlg", IDOK, [](CStepBoltSpaceDlg& d) {
                d.m_nSpace = 450;
                d.m_bAlternate = 0;
            });
        InPicks({
            [&] { Click(ScreenOf(f3dPoint(x, 0, 1000))); },
            [&] { view->OnContextMenu(10, 10); },
        });
        FromMenu(kLayFootNailCommand);
        std::vector<double> heights;
        for (CLsRef& ref : *jg->lsRefList)
            heights.push_back(2000 - ref.GetLsPtr()->GetBasePoint().z);
        std::sort(heights.begin(), heights.end());
        ASSERT_GE(heights.size(), 3u);
        for (size_t k = 1; k < heights.size(); ++k)
            EXPECT_GE(heights[k] - heights[k - 1], m20.singleRowSpace - 0.5) << heights[k - 1] << " and " << heights[k];
        EXPECT_EQ(heights.size(), 5u);
        EXPECT_EQ(ui.PendingAnswers(), 0u);
    }
}

TEST_F(StepBoltsFrame, FillerPlatesFromTheMenuBetweenTwoPickedNodesAreInTheSavedFile)
{
    CNode* n0 = Node(0, 0, 0);
    CNode* mid = Node(0, 0, 1000);
    CNode* n1 = Node(0, 0, 2000);
    CGroupJgPart* g = tower->GroupJg.Add(true);
    g->startNode = n0;
    g->endNode = n1;
    g->SetLayer("LZ1");
    g->wingWide = 100;
    g->wingThick = 10;
    g->SetStartPos(n0->pos);
    g->SetEndPos(n1->pos);
    g->SetWingNormX(f3dPoint(0, -1, 0), 1);
    g->SetWingNormY(f3dPoint(-1, 0, 0), 1);
    g->RefreshGauges();
    CJgPart* d = Jg(n0, n1);
    d->classFlags = JG_CLASS_SON;
    d->groupJgHandle = g->handle;
    g->sonJgHandle[0] = d->handle;
    const uint32_t hg = g->handle, hd = d->handle;

    FromMenu(kLayFillPlankCommand);
    EXPECT_EQ(view->m_nPickOperCode, kPickLayFillPlank);
    ASSERT_FALSE(Prompts().empty());
    EXPECT_EQ(Prompts().back(), CString("请选择需要添加填板的角钢或其上的节点!"));
    Pick(n0);
    EXPECT_EQ(Prompts().back(), CString("请选择需要添加填板的组合角钢。"));
    Pick(g);
    EXPECT_EQ(Prompts().back(), CString("请选择组合角钢上填板区间的另一端节点。"));
    ui.AnswerDialogAs<CFillPlankLayoutDlg>("CFillPlankLayoutDlg", IDOK, [](CFillPlankLayoutDlg& dlg) {
        dlg.m_nPlankCount = 3;
    });
    Pick(mid);
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
    ASSERT_EQ(tower->Plank.GetNodeNum(), 3);
    // The command stays armed for the next interval, with the picks emptied.
    EXPECT_EQ(view->m_nPickOperCode, kPickLayFillPlank);
    EXPECT_EQ(view->m_nPickCount, 0);

    // The whole angle: one pick of the combined angle.
    ui.AnswerDialogAs<CFillPlankLayoutDlg>("CFillPlankLayoutDlg", IDOK, [](CFillPlankLayoutDlg& dlg) {
        EXPECT_EQ(dlg.m_nPlankCount, 3);
        dlg.m_nPlankCount = 1;
    });
    Pick(g);
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
    EXPECT_EQ(tower->Plank.GetNodeNum(), 4);
    view->OnKeyDown(27);
    EXPECT_EQ(view->m_nPickOperCode, kPickOperNone);

    SaveAndReopen("fillers.vek");
    std::vector<double> heights;
    for (CPlankPart& p : tower->Plank) {
        heights.push_back(p.ucs.origin.z);
        EXPECT_EQ(p.lsRefList->GetNodeNum(), 2);
    }
    EXPECT_EQ(heights, (std::vector<double> { 250, 500, 750, 1000 }));
    EXPECT_EQ(tower->Ls.GetNodeNum(), 8);
    ASSERT_NE(tower->Jg.FromHandle(hd), nullptr);
    EXPECT_EQ(tower->Jg.FromHandle(hd)->lsRefList->GetNodeNum(), 8);
    ASSERT_NE(tower->GroupJg.FromHandle(hg), nullptr);
}

TEST_F(StepBoltsFrame, DeletingTheFrontConnectionFromTheMenuIsInTheSavedFile)
{
    CNode* node = Node(0, 0, 1000);
    CPlankPart* front = tower->Plank.Add(true);
    CPlankPart* side = tower->Plank.Add(true);
    node->linkRec.plankHandle[0] = front->handle;
    node->linkRec.plankHandle[1] = side->handle;
    const uint32_t hn = node->handle, hs = side->handle;
    ASSERT_TRUE(Frame()->OnCommand(32782));
    ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(vektest::Home() / "before.vek"));
    ui.ClearEvents();

    FromMenu(kDeleteLinkCommand);
    EXPECT_EQ(view->m_nPickOperCode, kPickDeleteLink);
    ASSERT_FALSE(Prompts().empty());
    EXPECT_EQ(Prompts().back(), CString("请选择要删除连接板所在的节点!"));
    Pick(node);
    EXPECT_EQ(ui.LastMessage(), CString("成功删除此连接!"));
    Pick(node);
    EXPECT_EQ(ui.LastMessage(), CString("无连接可删除!"));
    EXPECT_EQ(view->m_nPickOperCode, kPickDeleteLink);
    view->OnKeyDown(27);

    SaveAndReopen("deleted.vek");
    EXPECT_EQ(tower->Plank.GetNodeNum(), 1);
    EXPECT_NE(tower->Plank.FromHandle(hs), nullptr);
    CNode* again = tower->Node.FromHandle(hn);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(again->linkRec.plankHandle[1], hs);
}

// A plate shared by two nodes sits in a face slot of each: deleting the connection at one node
// empties both, so the other node takes a new plate and has nothing left to delete.
TEST_F(StepBoltsFrame, DeletingASharedConnectionEmptiesTheSlotOfEveryNode)
{
    CNode* a = Node(0, 0, 1000);
    CNode* b = Node(0, 0, 2000);
    CPlankPart* shared = tower->Plank.Add(true);
    shared->datumNodeHandle = a->handle;
    a->linkRec.plankHandle[0] = shared->handle;
    b->linkRec.plankHandle[0] = shared->handle;
    ASSERT_TRUE(Frame()->OnCommand(32782));
    ui.ClearEvents();

    FromMenu(kDeleteLinkCommand);
    Pick(a);
    EXPECT_EQ(ui.LastMessage(), CString("成功删除此连接!"));
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(a->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(b->linkRec.plankHandle[0], 0u);
    Pick(b);
    EXPECT_EQ(ui.LastMessage(), CString("无连接可删除!"));
    view->OnKeyDown(27);

    // Deleting a connection is a step of its own too: 撤消 gives the plate back to both nodes.
    ASSERT_TRUE(Frame()->OnCommand(57643));
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    const uint32_t h = tower->Plank.GetFirst()->handle;
    EXPECT_EQ(a->linkRec.plankHandle[0], h);
    EXPECT_EQ(b->linkRec.plankHandle[0], h);
}

} // namespace
