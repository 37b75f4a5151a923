// Splitting and merging angles through the main frame: 打断角钢 with its prompts, pick filters and
// the refusal of a wrong pick; 合并角钢 with its modal line picks on the display server.
#include "app/cmdlock_dispatch.h"
#include "app/vekview.h"
#include "commands/reshape_commands.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "dialogs/props/group_jg_dlgs.h"
#include "model/parts/angle/groupjg.h"
#include "frame_test_support.h"
#include "pick_inputs.h"
#include "model/tower/view_items.h"
#include "model/tower/undo.h"
#include "geometry/algorithms/ucs_funcs.h"

#include "model/parts/angle/placement_dialog.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace frametest;

namespace {

class ReshapeFrame : public StartupFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        tower = CTower::GetCurTower();
        ASSERT_NE(tower, nullptr);
        ui.ClearEvents();
        CombineJgSymmetryDlg() = CSymmetryDlg();
    }
    CNode* Node(double x, double y, double z)
    {
        CNode* n = tower->Node.Add(true);
        n->pos = f3dPoint(x, y, z);
        AddViewNode(n);
        return n;
    }
    CJgPart* Jg(CNode* s, CNode* e)
    {
        CJgPart* jg = tower->Jg.Add(true);
        jg->startNode = s;
        jg->endNode = e;
        jg->SetStartPos(s->pos);
        jg->SetEndPos(e->pos);
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        s->fatherJgHandle = e->fatherJgHandle = jg->handle;
        AddViewRod(jg);
        return jg;
    }
    void Pick(const CPart* part) { view->OnPickFinish(part->handle, part->partType == PART_TYPE_NODE ? 0 : 1); }
    // The view shown at a fixed size with everything in it, for clicks on the display server.
    void ShowAll()
    {
        Frame()->resize(1000, 700);
        Frame()->show();
        QCoreApplication::processEvents();
        view->Operate()->ZoomAll(0.8);
        // A click on empty ground, as a user's first: the server takes the view's rotation into
        // the projection that Screen below reads.
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCoreApplication::processEvents();
    }
    // Where a model point is drawn, in the view's pixels.
    QPoint Screen(const f3dPoint& model)
    {
        f3dPoint p = model;
        coord_trans(p, view->m_serverUcs, 1);
        double sx = 0, sy = 0;
        view->Operate()->WorldToScreen(p.x, p.y, p.z, &sx, &sy);
        return QPoint(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)));
    }
    void ClickAt(const f3dPoint& model, Qt::MouseButton button = Qt::LeftButton)
    {
        // The prompt window may have just taken room from the view: its new size first.
        QCoreApplication::processEvents();
        QTest::mouseClick(view, button, Qt::NoModifier, Screen(model));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    std::vector<uint32_t> SelectedIds()
    {
        int32_t* ids = nullptr;
        const int32_t n = view->Pick()->GetSelectedIds(&ids);
        return ids && n > 0 ? std::vector<uint32_t>(ids, ids + n) : std::vector<uint32_t>();
    }
    // 输入 > 合并角钢 without symmetry, the angles clicked in order: each click reaches the display
    // server when the command waits for it, and the pick before it must have been taken (the
    // picked angle is shown selected); then the right click at `away` that ends the picking.
    void MergeByClicks(std::vector<std::pair<f3dPoint, uint32_t>> clicks, const f3dPoint& away)
    {
        ui.AnswerDialogAs<CSymmetryDlg>("CSymmetryDlg", IDOK, [](CSymmetryDlg& d) { d.m_iSymmetry = 0; });
        std::vector<PickInputs::Step> steps;
        for (const auto& [at, handle] : clicks) {
            const f3dPoint point = at;
            const uint32_t h = handle;
            steps.push_back({ [this, point] { QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, Screen(point)); },
                [this, h] {
                    const std::vector<uint32_t> selected = SelectedIds();
                    return std::count(selected.begin(), selected.end(), h) > 0;
                } });
        }
        steps.push_back({ [this, away] { RightClick(Screen(away)); }, {} });
        picks.GiveInTurn(std::move(steps));
        ASSERT_TRUE(Frame()->OnCommand(32944)); // 输入 > 合并角钢
    }
    void RightClick(QPoint at)
    {
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
        QCoreApplication::sendEvent(view, &rightClick);
    }
    // The middle of an angle's line.
    static f3dPoint Middle(const CJgPart* jg) { return (jg->startNode->pos + jg->endNode->pos) * 0.5; }
    CVekView* view = nullptr;
    CTower* tower = nullptr;
    PickInputs picks;
};

TEST_F(ReshapeFrame, SplitFromTheMenuWithItsPrompts)
{
    EXPECT_TRUE(Frame()->QueryCommandUI(335).enabled);
    CNode* s = Node(0, 0, 0);
    CNode* e = Node(0, 0, 6000);
    CJgPart* a = Jg(s, e);
    CNode* at = Node(0, 0, 2000);
    at->fatherJgHandle = a->handle;
    ASSERT_TRUE(Frame()->OnCommand(335));
    EXPECT_EQ(view->m_nPickOperCode, kPickBreakJg);
    EXPECT_EQ(Prompts().back(), CString("请首先选择要截断的角钢!"));
    // A node first is refused and the command waits for the angle again.
    Pick(at);
    EXPECT_EQ(ui.LastMessage(), CString("选中了不适宜的塔构件,请重新选择待截断的角钢!"));
    EXPECT_EQ(view->m_nPickCount, 0);
    Pick(a);
    EXPECT_EQ(Prompts().back(), CString("请继续选择此角钢上待截断处的节点!"));
    Pick(at);
    ASSERT_EQ(tower->Jg.GetNodeNum(), 2);
    CJgPart* b = tower->Jg.GetTail();
    EXPECT_EQ(a->endNode, at);
    EXPECT_EQ(b->startNode, at);
    EXPECT_EQ(b->endNode, e);
    EXPECT_EQ(view->m_nPickCount, 0);
    EXPECT_TRUE(tower->IsModified());
    // The prompt asks for the next angle, not for the node of the one just split.
    EXPECT_EQ(Prompts().back(), CString("请首先选择要截断的角钢!"));
    // A wrong second pick starts over, with the first prompt again.
    Pick(b);
    EXPECT_EQ(Prompts().back(), CString("请继续选择此角钢上待截断处的节点!"));
    Pick(b);
    EXPECT_EQ(ui.LastMessage(), CString("选中了不适宜的塔构件,请重新选择待截断的角钢!"));
    EXPECT_EQ(Prompts().back(), CString("请首先选择要截断的角钢!"));
    // Still armed: the member's own end node changes nothing.
    EXPECT_EQ(view->m_nPickOperCode, kPickBreakJg);
    Pick(a);
    Pick(s);
    EXPECT_EQ(tower->Jg.GetNodeNum(), 2);
    view->OnKeyDown(27);
    EXPECT_EQ(view->m_nPickOperCode, kPickOperNone);
}

TEST_F(ReshapeFrame, MergeFromTheMenuWaitsForLinePicksUntilARightClick)
{
    EXPECT_TRUE(Frame()->QueryCommandUI(32944).enabled);
    CNode* n1 = Node(0, 0, 2000);
    CJgPart* a = Jg(Node(0, 0, 0), n1);
    CJgPart* b = Jg(n1, Node(0, 0, 4000));
    // The right click reaches the view while the display server waits for the first angle.
    picks.Give({ [this] { RightClick(QPoint(10, 10)); } });
    ASSERT_TRUE(Frame()->OnCommand(32944));
    EXPECT_EQ(Prompts().back(), CString("请依次选择,要组合为一根角钢的子角钢"));
    EXPECT_EQ(tower->Jg.GetNodeNum(), 2);
    EXPECT_EQ(a->endNode, n1);
    EXPECT_EQ(b->startNode, n1);
    EXPECT_FALSE(view->IsCommandRunning());
    // The lock was given back: the command starts again.
    picks.Give({ [this] { view->OnKeyDown(27); } });
    ASSERT_TRUE(Frame()->OnCommand(32944));
    EXPECT_FALSE(view->IsCommandRunning());
}

// 打断角钢 picked with the mouse, then 编辑 > 撤消 takes the split back and the split is made again.
// Both pieces keep the angle's size, material and properties, whatever size the link dialog
// offered last.
TEST_F(ReshapeFrame, SplitPiecesKeepTheAnglesSizeMaterialAndProperties)
{
    LinkJgDlg().m_sJgGuiGe = "63X5";
    CNode* s = Node(0, 0, 0);
    CNode* e = Node(0, 0, 6000);
    CJgPart* a = Jg(s, e);
    a->SetWidth(100);
    a->SetThick(10);
    a->material = 'H';
    a->segNo = 3;
    a->cfgWord = 0x5;
    std::strcpy(a->partNo, "Z12");
    a->SetNotes("主材");
    a->SetLayer("SZQ");
    a->useOwnGauge = 1;
    a->gaugeX[0] = 55;
    a->statMatNo = 7;
    // The far end is cut and flattened; the start is cut too.
    a->cutAngle[0] = 30;
    a->cutAngle[4] = 40;
    a->cutWingSide[1] = 2;
    a->cutWing[1].L = 120;
    a->flatPos = 2;
    a->flatLength = 80;
    CNode* at = Node(0, 0, 2000);
    ASSERT_TRUE(Frame()->OnCommand(335));
    Pick(a);
    Pick(at);
    ASSERT_EQ(tower->Jg.GetNodeNum(), 2);
    for (CJgPart* piece : { a, tower->Jg.GetTail() }) {
        SCOPED_TRACE(piece->handle);
        EXPECT_EQ(piece->GetWidth(), 100);
        EXPECT_EQ(piece->GetThick(), 10);
        EXPECT_EQ(piece->material, 'H');
        EXPECT_EQ(piece->segNo, 3);
        EXPECT_EQ(piece->cfgWord, 0x5u);
        EXPECT_STREQ(piece->partNo, "Z12");
        EXPECT_EQ(std::string(piece->layer, 3), "SZQ");
        EXPECT_STREQ(piece->Notes(), "主材");
        EXPECT_EQ(piece->useOwnGauge, 1);
        EXPECT_EQ(piece->gaugeX[0], 55);
        EXPECT_EQ(piece->statMatNo, 7);
    }
    // The far end's cuts and flattening go with it to the new piece; the split ends are plain.
    CJgPart* b = tower->Jg.GetTail();
    EXPECT_EQ(a->cutAngle[0], 30);
    EXPECT_EQ(a->cutAngle[4], 0);
    EXPECT_EQ(a->cutWingSide[1], 0);
    EXPECT_EQ(a->flatPos, 0);
    EXPECT_EQ(b->cutAngle[4], 40);
    EXPECT_EQ(b->cutAngle[0], 0);
    EXPECT_EQ(b->cutWingSide[1], 2);
    EXPECT_EQ(b->cutWing[1].L, 120);
    EXPECT_EQ(b->flatPos, 2);
    EXPECT_EQ(b->flatLength, 80);
    view->OnKeyDown(27);
}

TEST_F(ReshapeFrame, SplitPickedWithTheMouseIsUndoneAndMadeAgain)
{
    CNode* s = Node(0, 0, 0);
    CNode* e = Node(0, 0, 6000);
    CJgPart* a = Jg(s, e);
    const uint32_t hA = a->handle;
    CNode* at = Node(0, 0, 2000);
    at->fatherJgHandle = hA;
    CNode* above = Node(0, 0, 4000);
    above->fatherJgHandle = hA;
    CLsPart* bolt = tower->Ls.Add(true);
    bolt->basePos = f3dPoint(0, 0, 5000);
    bolt->EditPosDesign().datumJg1Handle = hA;
    a->lsRefList->Append(bolt, 1);
    ShowAll();
    const int32_t stepsBefore = UndoBuffers().kinds.GetCount();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Frame()->OnCommand(335)); // 输入 > 打断角钢
        ClickAt(f3dPoint(0, 0, 1000)); // on the angle, away from every node
        EXPECT_EQ(Prompts().back(), CString("请继续选择此角钢上待截断处的节点!"));
        ClickAt(at->pos);
        ASSERT_EQ(tower->Jg.GetNodeNum(), 2);
        CJgPart* b = tower->Jg.GetTail();
        EXPECT_EQ(a->endNode, at);
        EXPECT_EQ(b->endNode, e);
        EXPECT_EQ(above->fatherJgHandle, b->handle);
        EXPECT_NE(b->lsRefList->FromHandle(bolt->handle), nullptr);
        view->OnKeyDown(27);
        if (round == 1)
            break;

        ASSERT_EQ(UndoBuffers().kinds.GetCount(), stepsBefore + 1);
        ASSERT_TRUE(Frame()->QueryCommandUI(57643).enabled);
        ASSERT_TRUE(Frame()->OnCommand(57643)); // 编辑 > 撤消
        ASSERT_EQ(tower->Jg.GetNodeNum(), 1);
        EXPECT_EQ(tower->Jg.GetFirst(), a);
        EXPECT_EQ(a->endNode, e);
        EXPECT_EQ(a->endPos, f3dPoint(0, 0, 6000));
        EXPECT_EQ(above->fatherJgHandle, hA);
        EXPECT_EQ(e->fatherJgHandle, hA);
        EXPECT_NE(a->lsRefList->FromHandle(bolt->handle), nullptr);
        EXPECT_EQ(bolt->PosDesign().datumJg1Handle, hA);
        EXPECT_EQ(tower->Ls.GetNodeNum(), 1);
        EXPECT_EQ(UndoBuffers().kinds.GetCount(), stepsBefore);
    }
}

// 合并角钢 with the angles clicked in the view and a right click to end the picking; 编辑 > 撤消
// brings the chain back, and the merge is made again.
// 撤消 of 打断角钢 gives the bolts handed to the new piece back their whole design: the position
// style and the datum normal (the piece's removal used to forget them, leaving style 0 and a
// typed normal).
TEST_F(ReshapeFrame, UndoOfASplitGivesTheMovedBoltsTheirDesignBack)
{
    CNode* e = Node(0, 0, 6000);
    CJgPart* a = Jg(Node(0, 0, 0), e);
    const uint32_t hA = a->handle;
    CNode* at = Node(0, 0, 2000);
    at->fatherJgHandle = hA;
    CLsPart* bolt = tower->Ls.Add(true);
    bolt->basePos = f3dPoint(0, 0, 5000);
    bolt->EditPosDesign().posStyle = LS_POS_JG_END;
    bolt->EditPosDesign().datumJg1Handle = hA;
    bolt->EditPosDesign().direction = 1;
    bolt->EditPosDesign().lenOffset = 1000;
    bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(hA);
    bolt->EditNormDesign().bManual = 0;
    a->lsRefList->Append(bolt, 1);
    const CLsPosPara pos = bolt->PosDesign();
    const CDesignVector norm = bolt->NormDesign();

    ASSERT_TRUE(Frame()->OnCommand(335)); // 输入 > 打断角钢
    Pick(a);
    Pick(at);
    ASSERT_EQ(tower->Jg.GetNodeNum(), 2);
    const uint32_t hB = tower->Jg.GetTail()->handle;
    EXPECT_EQ(bolt->PosDesign().datumJg1Handle, hB);
    view->OnKeyDown(27);

    ASSERT_TRUE(Frame()->OnCommand(57643)); // 编辑 > 撤消
    ASSERT_EQ(tower->Jg.GetNodeNum(), 1);
    EXPECT_EQ(bolt->PosDesign().posStyle, pos.posStyle);
    EXPECT_EQ(bolt->PosDesign().datumJg1Handle, hA);
    EXPECT_EQ(bolt->PosDesign().direction, pos.direction);
    EXPECT_EQ(bolt->PosDesign().lenOffset, pos.lenOffset);
    EXPECT_EQ(bolt->NormDesign().hDatumPart, norm.hDatumPart);
    EXPECT_EQ(bolt->NormDesign().bManual, 0);
}

TEST_F(ReshapeFrame, MergePickedWithTheMouseIsUndoneAndMadeAgain)
{
    CNode* n0 = Node(0, 0, 0);
    CNode* n1 = Node(0, 0, 2000);
    CNode* n2 = Node(0, 0, 4000);
    CJgPart* a = Jg(n0, n1);
    CJgPart* b = Jg(n1, n2);
    const uint32_t hA = a->handle, hB = b->handle;
    CNode* on = Node(500, 0, 3000);
    on->attachJg[0] = hB;
    CLsPart* bolt = tower->Ls.Add(true);
    bolt->basePos = f3dPoint(0, 0, 3000);
    bolt->EditPosDesign().datumJg1Handle = hB;
    b->lsRefList->Append(bolt, 1);
    ShowAll();
    const f3dPoint clickA = Middle(a), clickB = Middle(b);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        MergeByClicks({ { clickA, hA }, { clickB, hB } }, f3dPoint(3000, 0, 3000));
        ASSERT_EQ(ui.PendingAnswers(), 0u) << "the clicks picked fewer than two angles";
        ASSERT_EQ(tower->Jg.GetNodeNum(), 1);
        EXPECT_EQ(a->endNode, n2);
        EXPECT_EQ(on->attachJg[0], hA);
        EXPECT_NE(a->lsRefList->FromHandle(bolt->handle), nullptr);
        EXPECT_EQ(bolt->PosDesign().datumJg1Handle, hA);
        if (round == 1)
            break;

        ASSERT_TRUE(Frame()->OnCommand(57643)); // 编辑 > 撤消
        ASSERT_EQ(tower->Jg.GetNodeNum(), 2);
        b = tower->Jg.FromHandle(hB);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->endNode, n1);
        EXPECT_EQ(b->startNode, n1);
        EXPECT_EQ(b->endNode, n2);
        EXPECT_EQ(n2->fatherJgHandle, hB);
        EXPECT_EQ(on->attachJg[0], hB);
        EXPECT_NE(b->lsRefList->FromHandle(bolt->handle), nullptr);
        EXPECT_EQ(a->lsRefList->FromHandle(bolt->handle), nullptr);
        EXPECT_EQ(bolt->PosDesign().datumJg1Handle, hB);
        EXPECT_EQ(bolt->refCount, 2);
    }
}

TEST_F(ReshapeFrame, ConvertTheSelectedAngleToACombinedAngleAndBack)
{
    EXPECT_TRUE(Frame()->QueryCommandUI(32901).enabled);
    CJgPart* a = Jg(Node(0, 0, 0), Node(0, 0, 3000));
    const uint32_t h = a->handle;
    view->Entities()->SetEntitySelected(static_cast<int32_t>(h), 1);
    ui.AnswerDialogAs<CGroupJgStyleDlg>("CGroupJgStyleDlg", IDOK, [](CGroupJgStyleDlg& d) { d.m_iStyle = GROUP_JG_T; });
    ASSERT_TRUE(Frame()->OnCommand(32901));
    EXPECT_EQ(ui.LastMessage(), CString("已成功转换1根角钢为组合角钢!"));
    ASSERT_NE(tower->GroupJg.FromHandle(h), nullptr);
    EXPECT_TRUE(tower->IsModified());
    view->Entities()->SetEntitySelected(static_cast<int32_t>(h), 1);
    ASSERT_TRUE(Frame()->OnCommand(32973));
    EXPECT_EQ(ui.LastMessage(), CString("已成功转换1根组合角钢为单角钢!"));
    EXPECT_NE(tower->Jg.FromHandle(h), nullptr);
    EXPECT_EQ(tower->GroupJg.GetNodeNum(), 0);
}

TEST_F(ReshapeFrame, MeasureTwoNodesFromTheToolsMenu)
{
    EXPECT_TRUE(Frame()->QueryCommandUI(32858).enabled);
    CNode* p = Node(0, 0, 0);
    CNode* q = Node(3000, 4000, 0);
    CJgPart* a = Jg(Node(0, 0, 1000), Node(0, 0, 2000));
    tower->SetModified(0);
    ASSERT_TRUE(Frame()->OnCommand(32858));
    EXPECT_EQ(view->m_nPickOperCode, kPickMeasureDist);
    EXPECT_EQ(Prompts().back(), CString("请依次选择要测量关键点所在的角钢或相应的节点"));
    Pick(p);
    EXPECT_EQ(Prompts().back(), CString("请选择另一关键点所在的角钢或相应节点"));
    Pick(q);
    EXPECT_EQ(ui.LastMessage(), CString("L = 5000.00mm"));
    EXPECT_EQ(view->m_nPickCount, 0);
    // An angle first asks for its node.
    Pick(a);
    EXPECT_EQ(Prompts().back(), CString("请选择角钢上关键点所在的节点"));
    view->OnKeyDown(27);
    EXPECT_FALSE(tower->IsModified());
}

TEST_F(ReshapeFrame, LengthOfAPickedAngleAndSquaredLegsOfTheSelection)
{
    CJgPart* a = Jg(Node(0, 0, 0), Node(0, 0, 6000));
    a->SetStartOddment(20);
    a->SetEndOddment(-10);
    ASSERT_TRUE(Frame()->OnCommand(32923));
    EXPECT_EQ(Prompts().back(), CString("请依次选择要测量长度的角钢"));
    Pick(a);
    EXPECT_EQ(ui.LastMessage(), CString("6010.0mm"));
    view->OnKeyDown(27);

    a->normY = f3dPoint(-1, 0.3, 0).normalized();
    view->Entities()->SetEntitySelected(static_cast<int32_t>(a->handle), 1);
    ASSERT_TRUE(Frame()->OnCommand(33010));
    EXPECT_EQ(ui.LastMessage(), CString("角钢开合角移除成功！"));
    EXPECT_NEAR(a->normX * a->normY, 0, 1e-9);
    EXPECT_TRUE(tower->IsModified());
}

TEST_F(ReshapeFrame, LegDirectionFromAReferenceAngle)
{
    EXPECT_TRUE(Frame()->QueryCommandUI(32876).enabled);
    CJgPart* datum = Jg(Node(0, 0, 0), Node(0, 0, 3000));
    CJgPart* ray = Jg(datum->startNode, Node(2000, 0, 1000));
    ASSERT_TRUE(Frame()->OnCommand(32876));
    EXPECT_EQ(view->m_nPickOperCode, kPickCalJgWingDir);
    EXPECT_EQ(Prompts().back(), CString("请首先选择要计算肢方向的角钢,然后再选择一根共工作面参照角钢!"));
    ui.AnswerMessage(IDNO, "是否需要开合角处理?");
    ui.AnswerDialogAs<CJgPlaceDlg>("CJgPlaceDlg", IDOK, [](CJgPlaceDlg& d) { d.m_iPlaceMode = 0; });
    ui.AnswerDialog("CSymmetryDlg", IDOK);
    Pick(ray);
    Pick(datum);
    EXPECT_EQ(ui.LastMessage(), CString("法线方向计算成功"));
    EXPECT_NEAR(std::fabs(ray->normX.y) + std::fabs(ray->normY.y), 1, 1e-6); // one leg in the plane y = 0
    EXPECT_TRUE(tower->IsModified());
    // A node as the angle is refused.
    Pick(datum->startNode);
    Pick(datum);
    const std::vector<CString> messages = ui.Messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], CString("选择了错误的塔构件!"));
    EXPECT_EQ(messages.back(), CString("法线方向计算失败"));
}

// A segment of a bent angle merged into the angle before it: the bent angle holds the merged angle
// in its place (it kept a pointer to the freed segment and was lost at the next save and open);
// 编辑 > 撤消 gives the bent angle its segment back.
TEST_F(ReshapeFrame, MergingABentSegmentHandsItsPlaceToTheMergedAngle)
{
    CNode* n0 = Node(0, 0, 0);
    CNode* n1 = Node(0, 0, 2000);
    CNode* n2 = Node(0, 0, 4000);
    CJgPart* a = Jg(n0, n1);
    CJgPart* b = Jg(n1, n2);
    CJgPart* c = Jg(n2, Node(0, 800, 6000));
    CHuoQuJgPart* bent = tower->HuoQuJg.Add(true);
    for (CJgPart* seg : { b, c }) {
        seg->classFlags = JG_CLASS_SEGMENT;
        seg->bentJgHandle = bent->handle;
        bent->segList.append(seg);
    }
    const uint32_t hA = a->handle, hB = b->handle, hBent = bent->handle;
    ShowAll();
    MergeByClicks({ { Middle(a), hA }, { Middle(b), hB } }, f3dPoint(3000, 0, 3000));
    ASSERT_EQ(tower->Jg.GetNodeNum(), 2);
    ASSERT_EQ(bent->segList.GetNodeNum(), 2);
    EXPECT_EQ(*bent->segList.begin(), a);
    EXPECT_EQ(a->bentJgHandle, hBent);
    EXPECT_EQ(a->classFlags, static_cast<uint32_t>(JG_CLASS_SEGMENT));

    // Saved and read again, the bent angle is still there with both segments.
    const std::filesystem::path file = vektest::Home() / "merged.vek";
    ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(file));
    {
        CTower* previous = CTower::SetCurTower(nullptr);
        {
            CTower reread;
            CTower::SetCurTower(&reread);
            CVekDoc doc(&reread);
            ASSERT_TRUE(doc.OnOpenDocument(file));
            CHuoQuJgPart* back = reread.HuoQuJg.FromHandle(hBent);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->segList.GetNodeNum(), 2);
            CTower::SetCurTower(nullptr);
        }
        CTower::SetCurTower(previous);
    }

    ASSERT_TRUE(Frame()->OnCommand(57643)); // 编辑 > 撤消
    b = tower->Jg.FromHandle(hB);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(bent->segList.GetNodeNum(), 2);
    EXPECT_EQ(*bent->segList.begin(), b);
    EXPECT_EQ(b->bentJgHandle, hBent);
    EXPECT_EQ(a->classFlags, static_cast<uint32_t>(JG_CLASS_PLAIN));
    EXPECT_EQ(a->bentJgHandle, 0u);
}

} // namespace
