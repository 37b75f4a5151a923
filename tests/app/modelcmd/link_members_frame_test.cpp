// Member linking and the configuration-word command through the main frame: the menu entry and tool
// bar button, picks handed to the view's dispatcher, the link dialog's real window with its defaults,
// one undo for everything a link made, and the model saved and read back.
#include "widget_input.h"
#include "app/cmdlock_dispatch.h"
#include "app/qt_ui.h"
#include "app/splash.h"
#include "app/vekview.h"
#include "commands/command_table.h"
#include "commands/link_members.h"
#include "design/joint/joint_designer.h"
#include "dialogs/joint/joint_design_dlgs.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "frame_test_support.h"
#include "model/parts/angle/placement_dialog.h"
#include "model/tower/undo.h"
#include "tower_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

using namespace frametest;

namespace {

// The scripted interface with the program's real dialog windows.
class FormsUI : public CScriptedUI {
public:
    FormsUI() : CScriptedUI(false) {}
    int RunDialog(CDialogRecord& record) override { return RunDialogForm(record, nullptr); }
};

// The scripted interface with the real window of the placement question only.
class PlacementWindowUI : public CScriptedUI {
public:
    PlacementWindowUI() : CScriptedUI(false) {}
    int RunDialog(CDialogRecord& record) override
    {
        if (record.GetDialogName() == CJgPlaceDlg::kDialogName)
            return RunDialogForm(record, nullptr);
        return CScriptedUI::RunDialog(record);
    }
};

void Choose(QWidget* root, const char* name, const QString& text)
{
    auto* combo = Child<QComboBox>(root, name);
    if (!combo)
        return;
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

class LinkMembersFrame : public StartupFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        tower = CTower::GetCurTower();
        ASSERT_NE(tower, nullptr);
        UndoBuffers().OnViewUpdate();
        LinkJgDlg() = CLinkJgDlg();
        if (CSplashWnd* splash = CSplashWnd::Current())
            splash->HideSplashScreen();
        ui.ClearEvents();
    }
    void TearDown() override { SetUI(nullptr); }
    void UseRealWindows()
    {
        app->SetUserInterface(&forms);
        SetUI(&forms);
        forms.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    }
    CNode* Node(double x, double y, double z)
    {
        CNode* n = tower->Node.Add(true);
        n->pos = f3dPoint(x, y, z);
        n->SetLayer("SPQ");
        return n;
    }
    void Pick(const CPart* part) { view->OnPickFinish(part->handle, part->partType == PART_TYPE_NODE ? 0 : 1); }

    // A 20 m body: two control points, (1500, 1500, 0) and (3000, 3000, 20000), with all three
    // symmetries, through 定义控制点.
    void AddBodyCorners()
    {
        ui.AnswerDialogAs<CCtrlPointDlg>("CCtrlPointDlg", IDOK, [](CCtrlPointDlg& d) {
            for (const f3dPoint& p : { f3dPoint(1500, 1500, 0), f3dPoint(3000, 3000, 20000) }) {
                d.m_fX = p.x;
                d.m_fY = p.y;
                d.m_fZ = p.z;
                d.m_iSymmetry = 4;
                ASSERT_TRUE(d.OnAdd());
            }
        });
        ASSERT_TRUE(Frame()->OnCommand(40035));
    }
    FormsUI forms;
    CVekView* view = nullptr;
    CTower* tower = nullptr;
};

// The link says what to pick (it armed the view without a word).
TEST_F(LinkMembersFrame, MenuEntriesAndButtonArmTheLinkWithItsPrompt)
{
    for (uint32_t id : { 32775u, 32978u })
        EXPECT_TRUE(Frame()->QueryCommandUI(id).enabled) << id;
    const std::vector<uint32_t> input = Frame()->ToolBarCommands(Frame()->GetToolBar(CMainFrame::InputBar));
    EXPECT_NE(std::find(input.begin(), input.end(), 32775u), input.end());
    ASSERT_TRUE(Frame()->OnCommand(32775));
    EXPECT_EQ(view->m_nPickOperCode, kPickLinkJg);
    EXPECT_EQ(view->m_nPickCount, 0);
    ASSERT_FALSE(Prompts().empty());
    EXPECT_EQ(Prompts().back(), CString("请依次选择塔材的起始节点和终止节点(Esc结束)"));
    EXPECT_EQ(FindPickOperation(kPickLinkJg)->arming.pickMode, 6);
    // A member among the picks is refused, and the operation waits for the next pair.
    CNode* a = Node(0, 0, 0);
    CNode* b = Node(0, 0, 1000);
    CJgPart* jg = tower->Jg.Add(true);
    jg->startNode = a;
    jg->endNode = b;
    Pick(a);
    Pick(jg);
    EXPECT_EQ(ui.LastMessage(), CString("选中了不适宜的塔构件,请重新选择"));
    EXPECT_EQ(view->m_nPickOperCode, kPickLinkJg);
    EXPECT_EQ(view->m_nPickCount, 0);
    view->OnKeyDown(27);
    EXPECT_EQ(view->m_nPickOperCode, kPickOperNone);
}

TEST_F(LinkMembersFrame, PerspectiveViewRefusesThePair)
{
    CNode* a = Node(-1000, 1000, 0);
    CNode* b = Node(1000, 1000, 3000);
    view->m_nViewKind = VIEW_KIND_PERSPECTIVE;
    ASSERT_TRUE(Frame()->OnCommand(32775));
    Pick(a);
    Pick(b);
    const std::string said = ui.LastMessage().GetString();
    EXPECT_EQ(said.rfind("不能在透视图上连斜材\n", 0), 0u) << said;
    EXPECT_NE(said.find("请转到正面、背面、左面、右面视图或展开的任意面"), std::string::npos) << said;
    EXPECT_EQ(tower->Jg.GetNodeNum(), 0);
}

TEST_F(LinkMembersFrame, LinkInItsWindowThenOneUndoTakesEverythingBack)
{
    // A body panel and its side: the diagonal on the front face, its counterpart on the right.
    CNode* fl = Node(-1000, 1000, 0);
    CNode* fr = Node(1000, 1000, 0);
    CNode* frTop = Node(1000, 1000, 3000);
    Node(1000, -1000, 3000);
    Node(-1000, -1000, 0);
    Node(-1000, -1000, 3000);
    Node(-1000, 1000, 3000);
    Node(1000, -1000, 0);
    UseRealWindows();
    bool shown = false;
    OnNextModal([&](QWidget* dialog) {
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("连接塔材"));
        EXPECT_EQ(Child<QComboBox>(dialog, "m_sJgGuiGe")->currentText(), QStringLiteral("100X10"));
        EXPECT_EQ(Child<QComboBox>(dialog, "m_sStartLsGuiGe")->currentText(), QStringLiteral("20"));
        EXPECT_EQ(Child<QSpinBox>(dialog, "m_nStartLsCount")->value(), 2);
        EXPECT_FALSE(Child<QPushButton>(dialog, "btnZhunJu")->isVisible());
        // The bolt size follows the leg width.
        Choose(dialog, "m_sJgGuiGe", "56X5");
        EXPECT_EQ(Child<QComboBox>(dialog, "m_sEndLsGuiGe")->currentText(), QStringLiteral("16"));
        Choose(dialog, "m_sJgGuiGe", "140X10");
        EXPECT_EQ(Child<QComboBox>(dialog, "m_sStartLsGuiGe")->currentText(), QStringLiteral("24"));
        Choose(dialog, "m_sJgGuiGe", "63X5");
        EXPECT_EQ(Child<QComboBox>(dialog, "m_sEndLsGuiGe")->currentText(), QStringLiteral("20"));
        // The start count is copied to the end.
        auto* count = Child<QSpinBox>(dialog, "m_nStartLsCount");
        count->setFocus();
        QTest::keyClick(count, Qt::Key_Up);
        EXPECT_EQ(Child<QSpinBox>(dialog, "m_nEndLsCount")->value(), 3);
        Click(dialog, "rdoBody");
        Click(dialog, "rdoDiagonal");
        Choose(dialog, "m_iSymmetry", QStringLiteral("2.X轴对称"));
        EXPECT_TRUE(Child<QLineEdit>(dialog, "m_sMirXPartNo")->isEnabled());
        EXPECT_FALSE(Child<QLineEdit>(dialog, "m_sMirYPartNo")->isEnabled());
        Click(dialog, "m_bMirSide");
        auto* number = Child<QLineEdit>(dialog, "m_sPartNo");
        number->setFocus();
        TypeText(number, "S12");
        EXPECT_EQ(Child<QLineEdit>(dialog, "m_sMirXPartNo")->text(), QStringLiteral("S12"));
        Click(dialog, "IDOK");
    });
    ASSERT_TRUE(Frame()->OnCommand(32775));
    Pick(fl);
    Pick(frTop);
    EXPECT_TRUE(shown);
    ASSERT_EQ(tower->Jg.GetNodeNum(), 4);
    CJgPart* m = tower->Jg.GetByIndex(0);
    EXPECT_EQ(m->startNode, fl);
    EXPECT_EQ(std::string(m->layer, 3), "SXQ");
    EXPECT_STREQ(m->partNo, "S12");
    EXPECT_EQ(m->GetWidth(), 63);
    EXPECT_EQ(m->startLink.lsDiameter, 20);
    EXPECT_EQ(m->endLink.lsCount, 3);
    CJgPart* s = tower->Jg.GetByIndex(1);
    EXPECT_EQ(s->startNode, fr);
    EXPECT_EQ(std::string(s->layer, 3), "SXY");
    EXPECT_TRUE(app->GetVekDoc()->IsModified());
    // Still armed for the next pair.
    EXPECT_EQ(view->m_nPickOperCode, kPickLinkJg);
    // The dialog keeps what was typed for the next link.
    EXPECT_EQ(LinkJgDlg().m_sJgGuiGe, CString("63X5"));
    ASSERT_TRUE(Frame()->OnCommand(57643));
    EXPECT_EQ(tower->Jg.GetNodeNum(), 0);
}

// A bolt size typed into 螺栓规格 ("M16", without Enter) survives every other control of the
// dialog: the position and kind radio buttons, the counts, the symmetry, the material, the number
// fields and the check boxes. The member is made with bolts of the typed diameter (the typed "M16"
// was read as a number, diameter 0).
TEST_F(LinkMembersFrame, ATypedBoltSizeSurvivesTheOtherControls)
{
    CNode* a = Node(-1000, 1000, 3000);
    CNode* b = Node(1000, 1000, 3000);
    UseRealWindows();
    JgPlaceDlg() = CJgPlaceDlg();
    const struct {
        const char* control;
        std::function<void(QWidget*)> use;
    } others[] = {
        { "rdoBody", [](QWidget* d) { Click(d, "rdoBody"); } },
        { "rdoHorizontal", [](QWidget* d) { Click(d, "rdoHorizontal"); } },
        { "rdoLeg", [](QWidget* d) { Click(d, "rdoLeg"); } },
        { "rdoDiagonal", [](QWidget* d) { Click(d, "rdoDiagonal"); } },
        { "m_nStartLsCount", [](QWidget* d) {
              auto* count = Child<QSpinBox>(d, "m_nStartLsCount");
              count->setFocus();
              QTest::keyClick(count, Qt::Key_Up);
          } },
        { "m_iSymmetry", [](QWidget* d) { Choose(d, "m_iSymmetry", QStringLiteral("1.Y轴对称")); } },
        { "m_iMaterial", [](QWidget* d) { Choose(d, "m_iMaterial", QStringLiteral("1.Q345")); } },
        { "m_sPartNo", [](QWidget* d) { TypeInto(d, "m_sPartNo", QStringLiteral("H7")); } },
        { "m_bSpecZhunJu", [](QWidget* d) {
              Click(d, "m_bSpecZhunJu");
              Click(d, "m_bSpecZhunJu");
          } },
        { "m_bMirSide", [](QWidget* d) {
              Click(d, "m_bMirSide");
              Click(d, "m_bMirSide");
          } },
        { "rdoBody again", [](QWidget* d) { Click(d, "rdoBody"); } },
        { "rdoHorizontal again", [](QWidget* d) { Click(d, "rdoHorizontal"); } },
    };
    bool shown = false;
    OnNextModal([&](QWidget* dialog) {
        shown = true;
        auto* start = Child<QComboBox>(dialog, "m_sStartLsGuiGe");
        auto* end = Child<QComboBox>(dialog, "m_sEndLsGuiGe");
        ASSERT_TRUE(start && start->lineEdit() && end);
        EXPECT_EQ(start->currentText(), QStringLiteral("20"));
        // Typed as a user types: the old text selected and typed over, no Enter.
        start->setFocus();
        start->lineEdit()->selectAll();
        QTest::keyClicks(start->lineEdit(), QStringLiteral("M16"));
        EXPECT_EQ(start->currentText(), QStringLiteral("M16"));
        EXPECT_EQ(end->currentText(), QStringLiteral("M16"));
        for (const auto& other : others) {
            other.use(dialog);
            EXPECT_EQ(start->currentText(), QStringLiteral("M16")) << "after " << other.control;
            EXPECT_EQ(end->currentText(), QStringLiteral("M16")) << "after " << other.control;
        }
        Click(dialog, "IDOK");
    });
    // The horizontal of the body then asks its placement: the one offered is taken.
    OnModalTitled(QStringLiteral("确定角钢空间摆放"), [](QWidget* dialog) { Click(dialog, "IDOK"); });
    ASSERT_TRUE(Frame()->OnCommand(32775));
    Pick(a);
    Pick(b);
    ASSERT_TRUE(shown);
    EXPECT_EQ(LinkJgDlg().m_sStartLsGuiGe, CString("16"));
    EXPECT_EQ(LinkJgDlg().m_sEndLsGuiGe, CString("16"));
    EXPECT_EQ(LinkJgDlg().m_iPosition, 1);
    EXPECT_EQ(LinkJgDlg().m_iJgType, 3);
    ASSERT_GE(tower->Jg.GetNodeNum(), 1);
    CJgPart* m = tower->Jg.GetFirst();
    EXPECT_EQ(m->startLink.lsDiameter, 16);
    EXPECT_EQ(m->endLink.lsDiameter, 16);
    forms.Verify();
}

// A horizontal of the body asks how it lies in "确定角钢空间摆放": the four placements under their
// pictures, the choice clicked with the mouse, kept for the next use.
TEST_F(LinkMembersFrame, HorizontalOfTheBodyAsksItsPlacementInItsWindow)
{
    CNode* a = Node(-1000, 1000, 3000);
    CNode* b = Node(1000, 1000, 3000);
    JgPlaceDlg() = CJgPlaceDlg();
    PlacementWindowUI placement;
    placement.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    CScopedUI scope(placement);
    placement.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [](CLinkJgDlg& d) {
        d.m_iPosition = 1; // 塔身
        d.m_iJgType = 3; // 横材
        d.m_sJgGuiGe = "75X6";
    });
    bool shown = false;
    OnNextModal([&](QWidget* dialog) {
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("确定角钢空间摆放"));
        const char* names[] = { "radio_0", "radio_1", "radio_2", "radio_3" };
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Child<QRadioButton>(dialog, names[i])->text(), QStringLiteral("方式%1").arg(i + 1));
        EXPECT_TRUE(Child<QRadioButton>(dialog, "radio_1")->isChecked()); // the first use offers 方式2
        for (const char* picture : { "picMode1", "picMode2", "picMode3", "picMode4" })
            EXPECT_FALSE(Child<QLabel>(dialog, picture)->pixmap().isNull()) << picture;
        EXPECT_EQ(Child<QLabel>(dialog, "lblOuter")->text(), QStringLiteral("★外铁★"));
        EXPECT_EQ(Child<QLabel>(dialog, "lblInner")->text(), QStringLiteral("★里铁★"));
        EXPECT_FALSE(Child<QPushButton>(dialog, "IDCANCEL")->isVisible()); // only "确定"
        Click(dialog, "radio_2");
        Click(dialog, "IDOK");
    });
    ASSERT_TRUE(Frame()->OnCommand(32775));
    Pick(a);
    Pick(b);
    EXPECT_TRUE(shown);
    ASSERT_EQ(tower->Jg.GetNodeNum(), 1);
    CJgPart* m = tower->Jg.GetFirst();
    EXPECT_EQ(std::string(m->layer, 2), "SH");
    EXPECT_EQ(m->placeStyle, 3);
    EXPECT_EQ(m->GetWidth(), 75);
    EXPECT_EQ(JgPlaceDlg().m_iPlaceMode, 2);
}

// Without its window the placement question refuses the link: the reason is said, and the member
// with a placement nobody chose is not made.
TEST_F(LinkMembersFrame, APlacementQuestionWithoutItsWindowRefusesTheLink)
{
    CNode* a = Node(-1000, 1000, 3000);
    CNode* b = Node(1000, 1000, 3000);
    PlacementWindowUI placement;
    placement.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    CScopedUI scope(placement);
    placement.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [](CLinkJgDlg& d) {
        d.m_iPosition = 1;
        d.m_iJgType = 3;
    });
    const uint32_t fatherBefore = a->fatherJgHandle;
    DialogForm window = TakeDialogForm(CJgPlaceDlg::kDialogName);
    ASSERT_TRUE(static_cast<bool>(window));
    ASSERT_TRUE(Frame()->OnCommand(32775));
    Pick(a);
    Pick(b);
    RegisterDialogForm(CJgPlaceDlg::kDialogName, window);
    EXPECT_EQ(placement.Messages(),
        (std::vector<CString> { MissingDialogText(CJgPlaceDlg::kDialogName), "操作失败,程序回滚!" }));
    EXPECT_EQ(tower->Jg.GetNodeNum(), 0);
    EXPECT_EQ(a->fatherJgHandle, fatherBefore);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 0);
}

TEST_F(LinkMembersFrame, SideFaceMirrorThatCannotBeMadeRollsBackThroughTheFrame)
{
    CNode* a = Node(-1000, 1000, 0);
    CNode* b = Node(1000, 1000, 3000);
    ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [](CLinkJgDlg& d) {
        d.m_iPosition = 1;
        d.m_iJgType = 1;
        d.m_bMirSide = 1;
    });
    ASSERT_TRUE(Frame()->OnCommand(32775));
    Pick(a);
    Pick(b);
    EXPECT_EQ(ui.LastMessage(), CString("操作失败,程序回滚!"));
    EXPECT_EQ(tower->Jg.GetNodeNum(), 0);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 0);
    EXPECT_FALSE(Frame()->QueryCommandUI(57643).enabled);
}


// Legs linked with full symmetry in each placement (and those of File New's body), cut in two with 塔材分段 and positioned with
// 全塔到位 (F7): a leg runs on its ridge through its nodes, as a leg of a new tower body does, the
// two pieces of each leg lie in line with the same leg normals, and a joint can be designed where
// they meet. Linked with the gauge offsets of a web member, the ridge lay 60 mm off the nodes along
// both leg normals; cut in placements 1, 2 and 4, the lower pieces were turned against the upper
// ones and the joint was refused ("两基准材不在一条直线上,不适合在此处设计接头!").
class LegPlacementFrame : public LinkMembersFrame, public ::testing::WithParamInterface<int> {
protected:
    CNode* At(const f3dPoint& p)
    {
        for (CNode& n : tower->Node) {
            if ((n.pos - p).mod() < 1e-6)
                return &n;
        }
        return nullptr;
    }
    // Each angle's ridge starts and ends on its nodes.
    void ExpectRidgesOnNodes()
    {
        for (CJgPart& jg : tower->Jg) {
            EXPECT_LT((jg.GetStartPos() - jg.startNode->pos).mod(), 0.5) << std::hex << jg.handle;
            EXPECT_LT((jg.GetEndPos() - jg.endNode->pos).mod(), 0.5) << std::hex << jg.handle;
        }
    }
};

TEST_P(LegPlacementFrame, LegsSitOnTheirNodesAndTheirPiecesTakeAJoint)
{
    if (GetParam() == 0) {
        tower->GenStraightBody(3000, 6000, 20000); // File New's body, the same corners
    } else {
        ASSERT_NO_FATAL_FAILURE(AddBodyCorners());
        ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [](CLinkJgDlg& d) {
            d.m_iPosition = 1;
            d.m_iJgType = 0;
            d.m_iSymmetry = 4;
            d.m_sJgGuiGe = "140X10";
        });
        ui.AnswerDialogAs<CJgPlaceDlg>("CJgPlaceDlg", IDOK, [](CJgPlaceDlg& d) { d.m_iPlaceMode = GetParam() - 1; });
        ASSERT_TRUE(Frame()->OnCommand(32775));
        Pick(At(f3dPoint(1500, 1500, 0)));
        Pick(At(f3dPoint(3000, 3000, 20000)));
        view->OnKeyDown(27);
        ASSERT_EQ(tower->Jg.GetNodeNum(), 4);
        EXPECT_EQ(tower->Jg.GetFirst()->placeStyle, GetParam());
    }
    ExpectRidgesOnNodes();

    CJgPart* leg = tower->Jg.GetFirst();
    ui.AnswerDialogAs<CSegmentDlg>("CSegmentDlg", IDOK, [](CSegmentDlg& d) {
        d.m_iAxis = 2;
        d.m_iSymmetry = 4;
        d.OnInitDialog();
        d.m_fDist = 10000;
        ASSERT_TRUE(d.OnAdd());
    });
    ASSERT_TRUE(Frame()->OnCommand(32774)); // 输入 > 塔材分段
    Pick(leg);
    view->OnKeyDown(27);
    ASSERT_EQ(tower->Jg.GetNodeNum(), 8);
    ASSERT_TRUE(Frame()->OnCommand(32790)); // 输入 > 全塔到位
    ExpectRidgesOnNodes();

    CNode* cut = At(f3dPoint(2250, 2250, 10000));
    ASSERT_NE(cut, nullptr);
    CJgPart* upper = nullptr;
    CJgPart* lower = nullptr;
    for (CJgPart& jg : tower->Jg) {
        if (jg.endNode == cut)
            upper = &jg;
        if (jg.startNode == cut)
            lower = &jg;
    }
    ASSERT_TRUE(upper && lower);
    for (CJgPart& jg : tower->Jg) {
        CJgPart* above = nullptr;
        for (CJgPart& other : tower->Jg) {
            if (other.endNode == jg.startNode)
                above = &other;
        }
        if (!above)
            continue;
        EXPECT_GT(jg.GetWingNormX() * above->GetWingNormX(), 0.9999) << std::hex << jg.handle;
        EXPECT_GT(jg.GetWingNormY() * above->GetWingNormY(), 0.9999) << std::hex << jg.handle;
        const f3dPoint axis = (above->GetEndPos() - above->GetStartPos()).normalized();
        const f3dPoint off = jg.GetEndPos() - above->GetStartPos();
        EXPECT_LT((off - axis * (off * axis)).mod(), 0.5) << std::hex << jg.handle;
    }

    JointDesignDlg() = CDesJointDlg();
    JointGaugeDlg() = CJointGaugeDlg();
    JointOriginOffset() = 190;
    sys.jgGap = 10;
    ui.AnswerDialog("CDesJointBaseJgDlg", IDOK);
    ui.AnswerDialog("CDesJointBaseJgDlg", IDOK);
    ui.AnswerDialogAs<CDesJointDlg>("CDesJointDlg", IDOK, [](CDesJointDlg& d) { d.m_iMirMsg = 0; });
    ui.AnswerDialog("CJointGaugeDlg", IDOK);
    ASSERT_TRUE(Frame()->OnCommand(32914)); // 设计 > 角钢接头
    Pick(cut);
    Pick(upper);
    Pick(lower);
    view->OnKeyDown(27);
    EXPECT_EQ(ui.LastMessage(), CString("接头设计成功!"));
    EXPECT_EQ(tower->Joint.GetNodeNum(), 1);
}

// 0 is the body of File New, 1 to 4 the placements of a linked leg.
INSTANTIATE_TEST_SUITE_P(EveryPlacement, LegPlacementFrame, ::testing::Values(0, 1, 2, 3, 4));
} // namespace

namespace {

struct JgRow {
    std::string layer;
    f3dPoint start, end;
    std::string partNo;
};

std::vector<JgRow> Rows(CTower& tower)
{
    std::vector<JgRow> rows;
    for (CJgPart* jg = tower.Jg.GetFirst(); jg; jg = tower.Jg.GetNext())
        rows.push_back({ std::string(jg->layer, strnlen(jg->layer, 3)), jg->startNode->pos, jg->endNode->pos, jg->partNo });
    return rows;
}

TEST_F(LinkMembersFrame, BodyBuiltWithCommandsOnlySavesAndReopensTheSame)
{
    // The four main members linked with their mirrors, and a front diagonal with its side
    // counterpart and the mirrors of both.
    ASSERT_NO_FATAL_FAILURE(AddBodyCorners());
    ASSERT_EQ(tower->Node.GetNodeNum(), 8);
    auto at = [&](double x, double y, double z) -> CNode* {
        for (CNode* n = tower->Node.GetFirst(); n; n = tower->Node.GetNext())
            if ((n->pos - f3dPoint(x, y, z)).mod() < 1e-6)
                return n;
        return nullptr;
    };
    ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [](CLinkJgDlg& d) {
        d.m_iPosition = 1;
        d.m_iJgType = 0;
        d.m_iSymmetry = 4;
        d.m_sPartNo = "1";
        d.m_sMirXPartNo = d.m_sMirYPartNo = d.m_sMirZPartNo = "1";
        d.m_sJgGuiGe = "140X10";
    });
    ui.AnswerDialog("CJgPlaceDlg", IDOK);
    ASSERT_TRUE(Frame()->OnCommand(32775));
    Pick(at(1500, 1500, 0));
    Pick(at(3000, 3000, 20000));
    ASSERT_EQ(tower->Jg.GetNodeNum(), 4);
    ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [](CLinkJgDlg& d) {
        d.m_iJgType = 1;
        d.m_iSymmetry = 2;
        d.m_bMirSide = 1;
        d.m_sPartNo = "2";
        d.m_sMirXPartNo = "3";
        d.m_sJgGuiGe = "63X5";
    });
    Pick(at(-1500, 1500, 0));
    Pick(at(3000, 3000, 20000));
    ASSERT_EQ(tower->Jg.GetNodeNum(), 8);
    const std::vector<JgRow> before = Rows(*tower);
    const int32_t nodes = tower->Node.GetNodeNum();
    // What each standard view shows: 正面, 背面, 左侧面, 右侧面.
    const uint32_t views[] = { 32782u, 32784u, 32786u, 32785u };
    auto shown = [&] {
        std::vector<std::set<uint32_t>> out;
        for (uint32_t id : views) {
            EXPECT_TRUE(Frame()->OnCommand(id)) << id;
            std::set<uint32_t> handles;
            for (CPart* part : tower->DispPartSet)
                handles.insert(part->handle);
            out.push_back(handles);
        }
        return out;
    };
    const std::vector<std::set<uint32_t>> shownBefore = shown();
    EXPECT_FALSE(shownBefore[0].empty());

    const std::filesystem::path model = vektest::Home() / "body.vek";
    ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(model));
    app.reset();
    ASSERT_TRUE(Start({ model.string() }));
    tower = CTower::GetCurTower();
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->Node.GetNodeNum(), nodes);
    const std::vector<JgRow> after = Rows(*tower);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].layer, before[i].layer) << i;
        EXPECT_EQ(after[i].start, before[i].start) << i;
        EXPECT_EQ(after[i].end, before[i].end) << i;
        EXPECT_EQ(after[i].partNo, before[i].partNo) << i;
    }
    // The layers of the body: four main members by quadrant, the diagonal on each face.
    std::vector<std::string> layers;
    for (const JgRow& row : after)
        layers.push_back(row.layer);
    std::sort(layers.begin(), layers.end());
    EXPECT_EQ(layers, (std::vector<std::string> { "SXH", "SXQ", "SXY", "SXZ", "SZ1", "SZ2", "SZ3", "SZ4" }));
    EXPECT_EQ(shown(), shownBefore);
}

} // namespace

namespace {

// A body face above a slope change: the legs bend at S and S' (z 3000), their lower pieces spread
// to 2000 at z 6000, their upper pieces close to 800 at z 0. A diagonal linked upwards from the
// left slope change node S, whose father is the lower leg piece, to the middle of the right upper
// piece lies in the upper face with one leg: it lay about 45° out of it, turned by the lower piece,
// which is not in its face. Linked the other way round it lies in the face as well.
TEST_F(LinkMembersFrame, DiagonalFromASlopeChangeNodeLiesInItsFaceWhicheverEndIsPickedFirst)
{
    const f3dPoint along[2] = { f3dPoint(-1, -1, 0), f3dPoint(1, -1, 0) };
    CNode* slope[2] = {};
    CJgPart* upper[2] = {};
    for (int side = 0; side < 2; ++side) {
        const f3dPoint c = along[side];
        CNode* foot = Node(c.x * 2000, c.y * 2000, 6000);
        slope[side] = Node(c.x * 1000, c.y * 1000, 3000);
        CNode* top = Node(c.x * 800, c.y * 800, 0);
        for (CNode* n : { foot, slope[side], top })
            n->SetLayer("SZQ");
        CJgPart* lower = vektest::AddAngle(*tower, foot, slope[side], 125, 10, f3dPoint(0, -1, 0), "SZQ");
        upper[side] = vektest::AddAngle(*tower, slope[side], top, 125, 10, f3dPoint(0, -1, 0), "SZQ");
        foot->fatherJgHandle = lower->handle;
        slope[side]->fatherJgHandle = lower->handle;
        top->fatherJgHandle = upper[side]->handle;
    }
    CNode* mid = Node(900, -900, 1500);
    mid->fatherJgHandle = upper[1]->handle;
    // The upper face through S, S' and the right top.
    const f3dPoint face = ((slope[1]->pos - slope[0]->pos) ^ (f3dPoint(800, -800, 0) - slope[0]->pos)).normalized();
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order);
        ASSERT_EQ(tower->Jg.GetNodeNum(), 4);
        ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [](CLinkJgDlg& d) {
            d.m_iPosition = 1; // 塔身
            d.m_iJgType = 1; // 斜材
            d.m_sJgGuiGe = "63X5";
        });
        view->m_nViewKind = VIEW_KIND_FRONT;
        ASSERT_TRUE(Frame()->OnCommand(32775));
        Pick(order == 0 ? slope[0] : mid);
        Pick(order == 0 ? mid : slope[0]);
        view->OnKeyDown(27);
        ASSERT_EQ(tower->Jg.GetNodeNum(), 5);
        CJgPart* m = tower->Jg.GetByIndex(4);
        const double inFace = std::max(std::fabs(m->GetWingNormX() * face), std::fabs(m->GetWingNormY() * face));
        EXPECT_GT(inFace, 0.999);
        ASSERT_TRUE(Frame()->OnCommand(57643)); // 撤消
    }
}

} // namespace

namespace {

// A body of four legs bent at slope changes S (z 3000): the lower pieces spread from the slope
// changes to the feet (2000 off the axes at z 6000), ending there; the upper pieces close to 800 at
// the top (z 0), laid from the top down or from the slope change up. A front diagonal from the left
// top T to the right slope change S', linked with all three mirrors, lies with one leg in the upper
// face of its side whichever end is picked first: linked downwards from T where T begins its father,
// the slope-change rule took the lower piece at S' as reference and the diagonal and its mirrors
// lay about 45° out of their faces.
class SlopeChangeBody : public LinkMembersFrame {
protected:
    void DiagonalsLieInTheirFaces(bool upperFromTop)
    {
        const f3dPoint corners[4] = { f3dPoint(-1, -1, 0), f3dPoint(1, -1, 0), f3dPoint(1, 1, 0), f3dPoint(-1, 1, 0) };
        CNode* slope[4] = {};
        CNode* top[4] = {};
        for (int k = 0; k < 4; ++k) {
            const f3dPoint& d = corners[k];
            CNode* foot = Node(d.x * 2000, d.y * 2000, 6000);
            slope[k] = Node(d.x * 1000, d.y * 1000, 3000);
            top[k] = Node(d.x * 800, d.y * 800, 0);
            for (CNode* n : { foot, slope[k], top[k] })
                n->SetLayer("SZQ");
            CJgPart* lower = vektest::AddAngle(*tower, foot, slope[k], 125, 10, f3dPoint(0, -1, 0), "SZQ");
            CJgPart* upper = upperFromTop ? vektest::AddAngle(*tower, top[k], slope[k], 125, 10, f3dPoint(0, -1, 0), "SZQ")
                                          : vektest::AddAngle(*tower, slope[k], top[k], 125, 10, f3dPoint(0, -1, 0), "SZQ");
            foot->fatherJgHandle = lower->handle;
            slope[k]->fatherJgHandle = lower->handle;
            top[k]->fatherJgHandle = upper->handle;
        }
        for (const bool topFirst : { true, false }) {
            SCOPED_TRACE(topFirst ? "top picked first" : "slope change picked first");
            ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [](CLinkJgDlg& d) {
                d.m_iPosition = 1; // 塔身
                d.m_iJgType = 1; // 斜材
                d.m_iSymmetry = 4;
                d.m_sJgGuiGe = "63X5";
            });
            view->m_nViewKind = VIEW_KIND_FRONT;
            ASSERT_TRUE(Frame()->OnCommand(32775));
            Pick(topFirst ? top[0] : slope[1]);
            Pick(topFirst ? slope[1] : top[0]);
            view->OnKeyDown(27);
            ASSERT_EQ(tower->Jg.GetNodeNum(), 12);
            int diagonals = 0;
            for (int i = 8; i < 12; ++i) {
                CJgPart* m = tower->Jg.GetByIndex(i);
                // The upper face holding both its ends: the one through the slope changes and
                // the top of two neighbouring legs.
                for (int k = 0; k < 4; ++k) {
                    const f3dPoint a = slope[k]->pos, b = slope[(k + 1) % 4]->pos, t = top[k]->pos;
                    const f3dPoint face = ((b - a) ^ (t - a)).normalized();
                    if (std::fabs((m->startNode->pos - a) * face) > 1 || std::fabs((m->endNode->pos - a) * face) > 1)
                        continue;
                    ++diagonals;
                    const double inFace
                        = std::max(std::fabs(m->GetWingNormX() * face), std::fabs(m->GetWingNormY() * face));
                    EXPECT_GT(inFace, 0.999) << "diagonal " << i - 8;
                }
            }
            EXPECT_EQ(diagonals, 4);
            ASSERT_TRUE(Frame()->OnCommand(57643)); // 撤消
            ASSERT_EQ(tower->Jg.GetNodeNum(), 8);
        }
    }
};

TEST_F(SlopeChangeBody, DiagonalFromATopNodeToASlopeChangeLiesInItsFaceUpperPiecesLaidDown)
{
    DiagonalsLieInTheirFaces(true);
}

TEST_F(SlopeChangeBody, DiagonalFromATopNodeToASlopeChangeLiesInItsFaceUpperPiecesLaidUp)
{
    DiagonalsLieInTheirFaces(false);
}

} // namespace
