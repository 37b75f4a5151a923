// The angle joint commands through the main frame: the menu entry and tool bar button, the prompts
// between the picks, the dialogs of a design, the joint staying armed for the next node, the delete
// command and the joint properties opened from the part properties of a joint.
#include "app/cmdlock_dispatch.h"
#include "app/designcmd/design_cmd_vekview.h"
#include "design/joint/joint_cmd.h"
#include "design/joint/joint_designer.h"
#include "dialogs/joint/joint_design_dlgs.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/joint/joint.h"
#include "model/parts/node/node.h"
#include "view_clicks.h"
#include "widget_input.h"
#include "model/parts/plate/plankpart.h"

#include <QComboBox>
#include <QImage>
#include "model/tower/undo.h"
#include "dialogs/search/search_dialogs.h"
#include "dialogs/plate/plate_design_dlgs.h"

#include <QAction>
#include <QKeySequence>

#include <algorithm>
#include <functional>

using namespace frametest;

namespace {

class JointCommandsFrame : public ViewClicksFrame {
protected:
    JointCommandsFrame() { designsParts = true; }
    void SetUp() override
    {
        ViewClicksFrame::SetUp();
        JointDesignDlg() = CDesJointDlg();
        JointGaugeDlg() = CJointGaugeDlg();
        JointOriginOffset() = 190;
        sys.jgGap = 10;
    }
    CNode* Node(double x, double y, double z) { return AddNode(x, y, z, "SZQ"); }
    // A 100 x 10 main angle, X leg facing -y, Y leg facing -x.
    CJgPart* Jg(CNode* s, CNode* e)
    {
        CJgPart* jg = AddJg(s, e, f3dPoint(0, -1, 0), "SZQ", 100, 10);
        jg->SetWingNormY(f3dPoint(-1, 0, 0), 1);
        return jg;
    }
    // Two collinear angles meeting at J.
    void MakeSplit()
    {
        j = Node(0, 0, 1500);
        upper = Jg(Node(0, 0, 0), j);
        lower = Jg(j, Node(0, 0, 3000));
    }
    // The dialogs of a joint design, as offered, without mirror copies.
    void AnswerJointDialogs()
    {
        ui.AnswerDialog("CDesJointBaseJgDlg", IDOK);
        ui.AnswerDialog("CDesJointBaseJgDlg", IDOK);
        ui.AnswerDialogAs<CDesJointDlg>("CDesJointDlg", IDOK, [](CDesJointDlg& d) { d.m_iMirMsg = 0; });
        ui.AnswerDialog("CJointGaugeDlg", IDOK);
    }
    // 设计 > 角钢接头 at J on the two angles, then Esc.
    void DesignJoint()
    {
        ASSERT_TRUE(Frame()->OnCommand(32914));
        AnswerJointDialogs();
        Pick(j);
        Pick(upper);
        Pick(lower);
        view->OnKeyDown(27);
    }
    // The joint at J designed from the menu with the joint dialog edited as given; its outer wrap
    // angle B.
    CJgPart* DesignWithJointDialog(std::function<void(CDesJointDlg&)> edit)
    {
        ui.AnswerDialogAs<CDesJointDlg>("CDesJointDlg", IDOK, [edit](CDesJointDlg& d) {
            edit(d);
            d.m_iMirMsg = 0;
        });
        ui.AnswerDialog("CJointGaugeDlg", IDOK);
        Pick(upper);
        Pick(lower);
        view->OnKeyDown(27);
        EXPECT_EQ(ui.LastMessage(), CString("接头设计成功!"));
        CJoint* joint = tower->Joint.GetFirst();
        CJointPartKey* wrap = joint ? joint->FindJgByKey('B') : nullptr;
        return wrap ? tower->Jg.FromHandle(wrap->handle) : nullptr;
    }
    CNode* j = nullptr;
    CJgPart* upper = nullptr;
    CJgPart* lower = nullptr;
};

TEST_F(JointCommandsFrame, MenuEntryPromptsAndADesignedJoint)
{
    EXPECT_TRUE(Frame()->QueryCommandUI(32914).enabled);
    const std::vector<uint32_t> buttons = Frame()->ToolBarCommands(Frame()->GetToolBar(CMainFrame::DesignBar));
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), 32914u), buttons.end());
    MakeSplit();
    ASSERT_TRUE(Frame()->OnCommand(32914));
    EXPECT_EQ(view->m_nPickOperCode, kPickDesignJoint);
    ASSERT_FALSE(Prompts().empty());
    EXPECT_EQ(Prompts().back(), CString("请选择要设计接头的节点"));
    Pick(j);
    EXPECT_EQ(Prompts().back(), CString("请选择该节点处的两根基准角钢"));
    AnswerJointDialogs();
    Pick(upper);
    Pick(lower);
    EXPECT_EQ(ui.LastMessage(), CString("接头设计成功!"));
    ASSERT_EQ(tower->Joint.GetNodeNum(), 1);
    EXPECT_EQ(j->linkRec.jointHandle, tower->Joint.GetFirst()->handle);
    EXPECT_TRUE(app->GetVekDoc()->IsModified());
    // The command stays armed for the next node.
    EXPECT_EQ(view->m_nPickOperCode, kPickDesignJoint);
    EXPECT_EQ(Prompts().back(), CString("请选择要设计接头的节点"));
    view->OnKeyDown(27);

    // "删除角钢接头" (Alt+D) on the node.
    EXPECT_TRUE(Frame()->QueryCommandUI(32968).enabled);
    FromMenu(32968);
    EXPECT_EQ(view->m_nPickOperCode, kPickDeleteJoint);
    EXPECT_EQ(Prompts().back(), CString("请选择要删除接头的依附节点!"));
    Pick(j);
    EXPECT_EQ(ui.LastMessage(), CString("此节点的接头已删除"));
    EXPECT_EQ(tower->Joint.GetNodeNum(), 0);
    view->OnKeyDown(27);
}

// A joint design is one undo step: 撤消 takes back the joint, its parts and bolts, frees the node
// and gives both base angles their ends back.
TEST_F(JointCommandsFrame, UndoTakesBackTheJointDesignAsOneStep)
{
    MakeSplit();
    const double ends[2] = { upper->endOddment, lower->startOddment };
    const int32_t steps = UndoBuffers().kinds.GetCount();
    const int32_t angles = tower->Jg.GetNodeNum();
    ASSERT_TRUE(Frame()->OnCommand(32914));
    Pick(j);
    AnswerJointDialogs();
    Pick(upper);
    Pick(lower);
    view->OnKeyDown(27);
    ASSERT_EQ(tower->Joint.GetNodeNum(), 1);
    ASSERT_GT(tower->Ls.GetNodeNum(), 0);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), steps + 1);
    ASSERT_TRUE(Frame()->OnCommand(57643));
    EXPECT_EQ(tower->Joint.GetNodeNum(), 0);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower->Jg.GetNodeNum(), angles);
    EXPECT_EQ(j->linkRec.jointHandle, 0u);
    EXPECT_EQ(upper->endOddment, ends[0]);
    EXPECT_EQ(lower->startOddment, ends[1]);
    EXPECT_EQ(upper->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(lower->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), steps);
}

// "搜索构件" (Ctrl+F) on a joint's handle opens the joint's properties, "接头": the way to a joint.
TEST_F(JointCommandsFrame, SearchByHandleOpensTheJointDialog)
{
    MakeSplit();
    DesignJoint();
    ASSERT_EQ(tower->Joint.GetNodeNum(), 1);
    const uint32_t h = tower->Joint.GetFirst()->handle;

    QAction* search = nullptr;
    for (QAction* action : Frame()->findChildren<QAction*>())
        if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+F")))
            search = action;
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->property("cmdId").toUInt(), 32868u);
    ui.AnswerDialogAs<CSearchPartDlgRecord>("CSearchPartDlg", IDOK, [h](CSearchPartDlgRecord& d) {
        EXPECT_EQ(d.showProperties, 1); // the check is not offered: the properties always open
        d.handleText.Format("0X%X", h);
    });
    int shown = 0;
    ui.AnswerDialogAs<CJointDlg>("CJointDlg", IDCANCEL, [&](CJointDlg& d) {
        ++shown;
        EXPECT_EQ(d.m_iJointStyle, 0);
        EXPECT_FALSE(d.m_arrPart.empty());
    });
    search->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ui.PendingAnswers(), 0u);
}

// The splice angles have no nodes. They were saved unlocked and read back locked (a reader locks
// every end without its node), so the model opened again was not the one saved.
TEST_F(JointCommandsFrame, SpliceAnglesReadBackAsSaved)
{
    MakeSplit();
    DesignJoint();
    ASSERT_EQ(tower->Joint.GetNodeNum(), 1);
    struct Ends {
        uint32_t h;
        int32_t start, end;
    };
    std::vector<Ends> splice;
    for (const CJointPartKey& entry : tower->Joint.GetFirst()->jgList) {
        CJgPart* jg = tower->Jg.FromHandle(entry.handle);
        ASSERT_NE(jg, nullptr);
        EXPECT_EQ(jg->startNode, nullptr);
        splice.push_back({ jg->handle, jg->startLocked, jg->endLocked });
    }
    ASSERT_FALSE(splice.empty());
    SaveAndReopen("joint.vek");
    for (const Ends& e : splice) {
        CJgPart* jg = tower->Jg.FromHandle(e.h);
        ASSERT_NE(jg, nullptr);
        EXPECT_EQ(jg->startLocked, e.start) << std::hex << e.h;
        EXPECT_EQ(jg->endLocked, e.end) << std::hex << e.h;
    }
}

// 打断角钢 on a joint's base angle: the new angle runs to the joint and takes over the far end,
// its oddment and the joint included. The joint kept naming the piece that no longer reached it
// and the far oddment became 0, so that the new piece ran into the angle below.
TEST_F(JointCommandsFrame, SplittingABaseAngleHandsTheJointToTheNewPiece)
{
    MakeSplit();
    CNode* m = Node(0, 0, 700);
    m->fatherJgHandle = upper->handle;
    DesignJoint();
    ASSERT_EQ(tower->Joint.GetNodeNum(), 1);
    CJoint* joint = tower->Joint.GetFirst();
    const double farOddment = upper->endOddment;
    ASSERT_NE(farOddment, 0.0);
    const f3dPoint farEnd = upper->GetEndPos();
    const int upperBolts = upper->lsRefList->GetLsCount();
    ASSERT_GT(upperBolts, 0);
    const uint32_t hUpper = upper->handle;

    FromMenu(335); // 输入 > 打断角钢
    EXPECT_EQ(Prompts().back(), CString("请首先选择要截断的角钢!"));
    Pick(upper);
    Pick(m);
    view->OnKeyDown(27);
    CJgPart* piece = nullptr;
    for (CJgPart& jg : tower->Jg) {
        if (jg.startNode == m && jg.endNode == j)
            piece = &jg;
    }
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(upper->endNode, m);
    EXPECT_EQ(upper->endOddment, 0.0);
    EXPECT_EQ(piece->startOddment, 0.0);
    EXPECT_EQ(piece->endOddment, farOddment);
    EXPECT_LT((piece->GetEndPos() - farEnd).mod(), 1e-6);
    const uint32_t bases[2] = { joint->baseJgHandle1, joint->baseJgHandle2 };
    EXPECT_TRUE(std::count(bases, bases + 2, piece->handle) == 1) << std::hex << bases[0] << " " << bases[1];
    EXPECT_TRUE(std::count(bases, bases + 2, lower->handle) == 1);
    EXPECT_EQ(piece->lsRefList->GetLsCount(), upperBolts); // the joint's bolts lie on the new piece
    EXPECT_EQ(upper->lsRefList->GetLsCount(), 0);

    // 撤消 gives the joint its base angle back.
    FromMenu(57643);
    EXPECT_EQ(upper->endNode, j);
    EXPECT_EQ(upper->endOddment, farOddment);
    EXPECT_TRUE(joint->baseJgHandle1 == hUpper || joint->baseJgHandle2 == hUpper);

    FromMenu(335);
    Pick(upper);
    Pick(m);
    view->OnKeyDown(27);
    const uint32_t hLower = lower->handle;
    SaveAndReopen("split-joint.vek");
    joint = tower->Joint.GetFirst();
    ASSERT_NE(joint, nullptr);
    EXPECT_NE(joint->baseJgHandle1, hUpper);
    EXPECT_NE(joint->baseJgHandle2, hUpper);
    EXPECT_TRUE(joint->baseJgHandle1 == hLower || joint->baseJgHandle2 == hLower);
}

// A joint between two leg sizes, 100X10 over 125X12 of Q345, from the menu: each side's bolts stand
// under the outer face of their own leg (the upper side's stood 2 mm deep, under the lower leg's
// 12 mm), and the splice angle is offered and made in the legs' grade (it was "0.Q235"). The frame
// fixture passes the designed tower through the detailer's check.
TEST_F(JointCommandsFrame, JointBetweenTwoLegSizesBoltsEachSideThroughItsOwnLeg)
{
    j = Node(0, 0, 1500);
    upper = Jg(Node(0, 0, 0), j);
    lower = AddJg(j, Node(0, 0, 3000), f3dPoint(0, -1, 0), "SZQ", 125, 12);
    lower->SetWingNormY(f3dPoint(-1, 0, 0), 1);
    upper->material = lower->material = 'H';
    j->fatherJgHandle = lower->handle;
    ASSERT_TRUE(Frame()->OnCommand(32914));
    Pick(j);
    ui.AnswerDialog("CDesJointBaseJgDlg", IDOK);
    ui.AnswerDialog("CDesJointBaseJgDlg", IDOK);
    CJgPart* wrap = DesignWithJointDialog([](CDesJointDlg& d) {
        EXPECT_EQ(d.jg[1].material, 1);
        EXPECT_EQ(d.plank[0].material, 1);
    });
    ASSERT_NE(wrap, nullptr);
    EXPECT_EQ(wrap->material, 'H');
    int upperBolts = 0;
    for (CLsRef& ref : *upper->lsRefList) {
        const CLsPart* bolt = ref.GetLsPtr();
        ++upperBolts;
        // The bolt's base lies on the inner face of the 10 mm leg it passes.
        const f3dPoint n = bolt->workNorm;
        const double depth = (upper->GetStartPos() - bolt->basePos) * n;
        EXPECT_NEAR(depth, 10, 1e-6);
        EXPECT_NEAR(bolt->throughThick, 10 + wrap->GetThick(), 1e-6);
    }
    EXPECT_GT(upperBolts, 0);
}

// Two rows on a 100X10 leg: the outer wrap angle is offered wide enough for the outer row (gauge 74,
// a wrap thickness further out, and the rolled-edge distance 26 of M20 make 110); the 100X10 offered
// before put the row 16 mm from the wrap's rolled edge.
TEST_F(JointCommandsFrame, TwoRowsAreOfferedAWrapAngleThatHoldsThemAtTheEdgeDistance)
{
    MakeSplit();
    upper->material = lower->material = 'S';
    ASSERT_TRUE(Frame()->OnCommand(32914));
    Pick(j);
    for (int side = 0; side < 2; ++side)
        ui.AnswerDialogAs<CDesJointBaseJgDlg>("CDesJointBaseJgDlg", IDOK, [](CDesJointBaseJgDlg& d) {
            d.m_nLsNum = 4;
            d.m_iLsRows = 1;
        });
    CJgPart* wrap = DesignWithJointDialog([](CDesJointDlg& d) {
        EXPECT_EQ(d.jg[1].guiGe, CString("110X10"));
        EXPECT_EQ(d.jg[1].material, 0); // legs of Q235
    });
    ASSERT_NE(wrap, nullptr);
    EXPECT_EQ(wrap->GetWidth(), 110);
}

// A joint designed in the solid view with the angles' lines over the solids switched off: once the view
// is refreshed, both base angles are in the picture, the one that starts at the joint too (the lower
// piece of a leg split at the joint). The joint's mark of an angle's end at the joint was kept in the
// part's show flag, whose 0 hid that angle from the solid view until a fill of the lines showed it again.
TEST_F(JointCommandsFrame, BothBaseAnglesStayInTheSolidView)
{
    sys.dispLineJg = 0;
    MakeSplit();
    ShowFront();
    ASSERT_TRUE(Frame()->OnCommand(32800)); // 实体图
    DesignJoint();
    ASSERT_EQ(tower->Joint.GetNodeNum(), 1);
    ASSERT_TRUE(Frame()->OnCommand(32980)); // 刷新屏幕
    view->OnDraw();
    const QImage picture = view->LastFrame().copy();
    ASSERT_FALSE(picture.isNull());
    const QRgb empty = picture.pixel(2, 2);
    // Across the middle of each angle, which the front view sees along its X leg.
    for (CJgPart* jg : { upper, lower }) {
        const f3dPoint middle = (jg->startNode->pos + jg->endNode->pos) * 0.5;
        int drawn = 0;
        for (double dx = -90; dx <= 90; dx += 10) {
            const QPoint p = ScreenOf(middle + f3dPoint(dx, 0, 0));
            ASSERT_TRUE(picture.rect().contains(p)) << std::hex << jg->handle;
            drawn += picture.pixel(p) != empty;
        }
        EXPECT_GT(drawn, 2) << std::hex << jg->handle;
    }
}

TEST_F(JointCommandsFrame, CancelledBoltDialogLeavesNoJoint)
{
    MakeSplit();
    ASSERT_TRUE(Frame()->OnCommand(32914));
    ui.AnswerDialog("CDesJointBaseJgDlg", IDCANCEL);
    Pick(j);
    Pick(upper);
    Pick(lower);
    EXPECT_EQ(tower->Joint.GetNodeNum(), 0);
    EXPECT_EQ(j->linkRec.jointHandle, 0u);
    EXPECT_DOUBLE_EQ(lower->startOddment, 0);
    view->OnKeyDown(27);
}

// Two legs of the front face, left and right of the axis, each in two pieces meeting at J (z 1500),
// the lower piece J's father. At the right J' a node plate joins the lower piece and a diagonal from
// J' up to the left top, designed with the node plate command as offered: its bolts on the lower
// piece stand about J', and the piece runs up past J'. The joint at the left J, where no plate is,
// is designed with its copy at J' by the symmetry the joint dialog offers: the copy took the left
// joint's offset, cut the pieces at J' under the plate's bolts and laid its own bolts among them.
// Now the copy is laid out beyond the plates of its own node, and the tower fits a detailer.
TEST_F(JointCommandsFrame, MirrorCopyAtANodeWithAPlateIsLaidOutBeyondItsPlates)
{
    const f3dPoint front(0, -1, 0);
    CJgPart* lowers[2] = {};
    CJgPart* uppers[2] = {};
    CNode* joints[2] = {};
    CNode* tops[2] = {};
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? -1000 : 1000;
        tops[side] = Node(x, 0, 0);
        joints[side] = Node(x, 0, 1500);
        CNode* foot = Node(x, 0, 3000);
        uppers[side] = AddJg(tops[side], joints[side], front, "SZQ", 100, 10);
        lowers[side] = AddJg(joints[side], foot, front, "SZQ", 100, 10);
        for (CJgPart* jg : { uppers[side], lowers[side] })
            jg->SetWingNormY(f3dPoint(side == 0 ? -1 : 1, 0, 0), 1);
        tops[side]->fatherJgHandle = uppers[side]->handle;
        joints[side]->fatherJgHandle = lowers[side]->handle;
        foot->fatherJgHandle = lowers[side]->handle;
    }
    CJgPart* diagonal = AddJg(joints[1], tops[0], front, "SXQ", 63, 6);
    ShowFront();
    ui.ClearEvents();

    // The node plate at J': the lower piece and the diagonal, every dialog as offered.
    AnswerOneFacePlateOnTheXLeg();
    ui.AnswerDialog("CDesPlankDlg", IDOK);
    for (int end = 0; end < 2; ++end) {
        ui.AnswerDialog("CJgEndParaDlg", IDOK);
        ui.AnswerDialog("CJgOddLsDlg", IDOK);
    }
    ui.AnswerDialogAs<CPlankMirInfoDlg>("CPlankMirInfoDlg", IDOK, [](CPlankMirInfoDlg& d) {
        d.m_bMirZ = d.m_bMirX = d.m_bMirY = d.m_bMirSide = 0;
    });
    ClickInTurn({ At(f3dPoint(1000, 0, 2300), [this, h = lowers[1]->handle] { return Highlighted(h); }),
        At(f3dPoint(0, 0, 750), [this, h = diagonal->handle] { return Highlighted(h); }),
        { [this] { view->OnContextMenu(10, 10); }, [this] { return PromptCount() > 0; } } });
    FromMenu(40073);
    view->OnPickFinish(joints[1]->handle, 0);
    view->OnKeyDown(27);
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1) << ui.LastMessage().Str();
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    ExpectFitsADetailer("after the node plate");
    ui.ClearEvents();

    // The joint at J on the upper piece and the lower one (the angle the plates are on, which runs
    // on through the joint), its copy at J' as offered.
    ASSERT_TRUE(Frame()->OnCommand(32914));
    ui.AnswerDialog("CDesJointBaseJgDlg", IDOK);
    ui.AnswerDialog("CDesJointBaseJgDlg", IDOK);
    ui.AnswerDialogAs<CDesJointDlg>("CDesJointDlg", IDOK, [](CDesJointDlg& d) { d.m_iMirMsg = 1; });
    ui.AnswerDialog("CJointGaugeDlg", IDOK);
    Pick(joints[0]);
    Pick(uppers[0]);
    Pick(lowers[0]);
    view->OnKeyDown(27);
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    EXPECT_EQ(tower->Joint.GetNodeNum(), 2) << ui.LastMessage().Str();
    // The copy's pieces are cut beyond the plate: the lower piece at J' runs further up than the
    // left one does.
    EXPECT_GT(lowers[1]->startOddment, lowers[0]->startOddment);
}

} // namespace

namespace {

// The legs' grade as the tables print it, and the grade the joint's window offers and the splice
// parts get. The legs File New makes carry no material letter and are Q345 in every table and NC
// file, yet their joint offered a Q235 splice angle.
struct LegGrade {
    const char* name;
    char legs;
    const char* offered;
    char made;
};

class JointSpliceGrade : public JointCommandsFrame, public ::testing::WithParamInterface<LegGrade> {};

TEST_P(JointSpliceGrade, TheJointWindowOffersTheSplicePartsInTheLegsGrade)
{
    const LegGrade g = GetParam();
    MakeSplit();
    upper->material = lower->material = g.legs;
    OneWindowUI windows("CDesJointDlg");
    CScopedUI scope(windows);
    ASSERT_TRUE(Frame()->OnCommand(32914));
    Pick(j);
    windows.AnswerDialog("CDesJointBaseJgDlg", IDOK);
    windows.AnswerDialog("CDesJointBaseJgDlg", IDOK);
    windows.AnswerDialog("CJointGaugeDlg", IDOK);
    bool shown = false;
    OnNextModal([&](QWidget* dialog) {
        shown = true;
        for (const char* row : { "m_iMaterialA", "m_iMaterialB", "m_iMaterialE", "m_iMaterialF" }) {
            auto* combo = Child<QComboBox>(dialog, row);
            ASSERT_NE(combo, nullptr) << row;
            EXPECT_EQ(combo->currentText(), QString::fromUtf8(g.offered)) << row;
        }
        auto* mir = Child<QComboBox>(dialog, "m_iMirMsg");
        ASSERT_NE(mir, nullptr);
        mir->setCurrentIndex(0);
        ::Click(dialog, "IDOK");
    });
    Pick(upper);
    Pick(lower);
    view->OnKeyDown(27);
    EXPECT_TRUE(shown);
    ASSERT_EQ(tower->Joint.GetNodeNum(), 1);
    CJoint* joint = tower->Joint.GetFirst();
    int splices = 0;
    for (CRodPart* jg = joint->GetFirstJg(); jg; jg = joint->GetNextJg()) {
        EXPECT_EQ(jg->material, g.made) << std::hex << jg->handle;
        ++splices;
    }
    for (CPlankPart* plate = joint->GetFirstPlank(); plate; plate = joint->GetNextPlank()) {
        EXPECT_EQ(plate->material, g.made) << std::hex << plate->handle;
        ++splices;
    }
    EXPECT_GT(splices, 0);
}

INSTANTIATE_TEST_SUITE_P(Legs, JointSpliceGrade,
    ::testing::Values(LegGrade { "Q345", 'H', "1.Q345", 'H' }, LegGrade { "NoLetterFromFileNew", 0, "1.Q345", 'H' },
        LegGrade { "Q235", 'S', "0.Q235", 'S' }),
    [](const ::testing::TestParamInfo<LegGrade>& info) { return std::string(info.param.name); });

} // namespace
