// Custom short angles through the main frame: 定制短角钢 from the design menu with its prompts, the node
// and the two angles clicked in the view, the definition dialog answered, and the short angle with its
// bolts (and, for an inner wrap against a thinner angle, its pads and joint) found again in the saved
// model file.
#include "widget_input.h"
#include "app/qt_ui.h"
#include "commands/short_angle.h"
#include "dialogs/angle/short_jg_dlgs.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/joint/joint.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/view_items.h"
#include "view_clicks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <cmath>
#include <functional>

using namespace frametest;

namespace {

// The scripted interface with the program's real dialog windows.
class ShortAngleFormsUI : public CScriptedUI {
public:
    ShortAngleFormsUI() : CScriptedUI(false) {}
    // Hands the dialog record to its real form instead of a scripted answer, so a test that uses
    // this object has to operate the window itself, with a callback registered through OnNextModal
    // before the command runs.
    int RunDialog(CDialogRecord& record) override { return RunDialogForm(record, nullptr); }
};

class ShortAngleFrame : public ViewClicksFrame {
protected:
    void SetUp() override
    {
        // The definition dialog is one shared object that keeps its values between tests. It is
        // replaced before the start and again in TearDown, so no part number or position form
        // carries over.
        ShortJgDefDlg() = CShortJgDefDlg();
        ViewClicksFrame::SetUp();
    }
    void TearDown() override
    {
        // The interface pointer may still refer to forms, which is destroyed with the fixture, so
        // it has to be dropped first.
        SetUI(nullptr);
        ShortJgDefDlg() = CShortJgDefDlg();
    }
    // Call this only after SetUp, because app must exist. The application and the global interface
    // are switched together, and failures reported by the forms object become test failures.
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
        // Adding the node to the tower does not draw it. The view needs its own entry, since the
        // tests pick the node by clicking where it is shown.
        AddViewNode(n);
        return n;
    }
    // The two normals are fixed and perpendicular only to the z axis, so s and e must lie on a
    // line parallel to z. The legs then have faces on y = 0 and x = 0, which is where the tests
    // place their bolts.
    CJgPart* Angle(CNode* s, CNode* e, double w, double t)
    {
        CJgPart* jg = tower->Jg.Add(true);
        jg->startNode = s;
        jg->endNode = e;
        jg->SetStartPos(s->pos);
        jg->SetEndPos(e->pos);
        jg->wingWide = w;
        jg->wingThick = t;
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        jg->SetLayer("SZQ");
        AddViewRod(jg);
        return jg;
    }
    CLsPart* Bolt(CJgPart* on, f3dPoint pos, f3dPoint norm)
    {
        CLsPart* bolt = tower->Ls.Add(true);
        bolt->SetDiameter(20);
        // The starting value against which the tests read the added thickness: 20 becomes 30 with
        // a short angle 10 thick, and 26 with one 6 thick.
        bolt->throughThick = 20;
        bolt->SetWorkNorm(norm);
        bolt->SetBasePoint(pos);
        on->AppendMidLsRef(bolt->GetLsRef(0), 1);
        return bolt;
    }

    // The front view showing the whole model, then the node and the two angles clicked while the
    // command, started from its menu entry, waits for them.
    void RunFromTheMenu(CNode* node, CJgPart* datum, CJgPart* other)
    {
        ASSERT_TRUE(Frame()->OnCommand(32782));
        view->Operate()->ZoomAll(0.95);
        view->OnDraw();
        // Both angles end at the node, so they are clicked at their middles, where the click
        // cannot land on the node.
        const f3dPoint midA = (datum->startPos + datum->endPos) * 0.5;
        const f3dPoint midB = (other->startPos + other->endPos) * 0.5;
        // The clicks are queued before the command starts, because the command waits for them
        // inside its own call. A dialog answer has to be queued earlier still, by the caller.
        InPicks({
            [=, this] { Click(ScreenOf(node->pos)); },
            [=, this] { Click(ScreenOf(midA)); },
            [=, this] { Click(ScreenOf(midB)); },
        });
        FromMenu(32985);
        // Comparing the whole list also shows that no prompt was repeated, so each of the three
        // picks was accepted the first time.
        EXPECT_EQ(Prompts(),
            (std::vector<CString> { "请选择需要添加短角钢的节点!", "请选择以此节点为端点的基准待连接角钢",
                "请选择以此节点为端点的非基准待连接角钢" }));
        EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
        EXPECT_FALSE(view->IsCommandRunning());
        EXPECT_TRUE(tower->IsModified());
    }
    // Gives the first angle with the short flag set, or null if there is none. The tower is a
    // parameter, so the same search serves the model before and after reopening.
    CJgPart* ShortJgIn(CTower& t)
    {
        for (CJgPart& jg : t.Jg)
            if (jg.classFlags & JG_CLASS_SHORT)
                return &jg;
        return nullptr;
    }

    ShortAngleFormsUI forms;
};

TEST_F(ShortAngleFrame, TheDefinitionWindowShowsTheDatumSizeAndOffersPadNumbersOnlyForAnInnerWrap)
{
    CNode* n = Node(0, 0, 0);
    CJgPart* a = Angle(n, Node(0, 0, 3000), 90, 10);
    CJgPart* b = Angle(Node(0, 0, -3000), n, 90, 8);
    UseRealWindows();
    // The checks sit in a callback, which would pass silently if the window never opened. This
    // flag proves that it ran.
    bool shown = false;
    OnNextModal([&](QWidget* dialog) {
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("短角钢定义"));
        EXPECT_EQ(Child<QComboBox>(dialog, "m_sJgGuiGe")->currentText(), QStringLiteral("90X10"));
        // The inner wrap is the first choice; the thickness difference of 2 enables the pads.
        EXPECT_TRUE(Child<QLineEdit>(dialog, "m_sXPadNo")->isEnabled());
        ::Click(dialog, "rdoDatumX");
        EXPECT_FALSE(Child<QLineEdit>(dialog, "m_sXPadNo")->isEnabled());
        ::Click(dialog, "rdoInner");
        EXPECT_TRUE(Child<QLineEdit>(dialog, "m_sYPadNo")->isEnabled());
        TypeInto(dialog, "m_sPartNo", "N7");
        TypeInto(dialog, "m_sXPadNo", "N7-1");
        TypeInto(dialog, "m_sYPadNo", "N7-2");
        ::Click(dialog, "IDOK");
    });
    ASSERT_TRUE(Frame()->OnCommand(32782));
    view->Operate()->ZoomAll(0.95);
    view->OnDraw();
    InPicks({
        [=, this] { Click(ScreenOf(n->pos)); },
        [=, this] { Click(ScreenOf((a->startPos + a->endPos) * 0.5)); },
        [=, this] { Click(ScreenOf((b->startPos + b->endPos) * 0.5)); },
    });
    ASSERT_TRUE(Frame()->OnCommand(32985));
    EXPECT_TRUE(shown);
    CJgPart* s = ShortJgIn(*tower);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->partNo, "N7");
    EXPECT_EQ(s->GetWidth(), 90);
    ASSERT_EQ(tower->Plank.GetNodeNum(), 2);
    EXPECT_STREQ(tower->Plank.GetFirst()->partNo, "N7-1");
    // GetNext continues from the position GetFirst left in the list, so the order of these two
    // lines matters.
    EXPECT_STREQ(tower->Plank.GetNext()->partNo, "N7-2");
}

TEST_F(ShortAngleFrame, AShortAngleOnTheDatumLegIsSavedWithTheBoltsItTookOver)
{
    CNode* n = Node(0, 0, 0);
    CJgPart* a = Angle(n, Node(0, 0, 3000), 100, 10);
    CJgPart* b = Angle(Node(0, 0, -3000), n, 100, 10);
    // Handles are kept instead of pointers, because the objects are looked up again in the model
    // read from the file.
    const uint32_t hN = n->handle;
    const uint32_t hBolt = Bolt(a, { 40, 0, 50 }, { 0, 1, 0 })->handle;
    ui.AnswerDialogAs<CShortJgDefDlg>("CShortJgDefDlg", IDOK, [](CShortJgDefDlg& d) {
        d.m_iPosForm = 0;
        d.m_sPartNo = "D1";
    });
    RunFromTheMenu(n, a, b);
    ASSERT_NE(ShortJgIn(*tower), nullptr);

    SaveAndReopen("short-leg.vek");
    CJgPart* s = ShortJgIn(*tower);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->classFlags, JG_CLASS_SHORT);
    EXPECT_STREQ(s->partNo, "D1");
    EXPECT_NEAR(s->GetLength(), 180, 1e-6);
    EXPECT_NEAR(s->startPos.z, 90, 1e-6);
    EXPECT_NEAR(s->endPos.z, -90, 1e-6);
    ASSERT_NE(s->FindLsRef(hBolt), nullptr);
    CLsPart* bolt = tower->Ls.FromHandle(hBolt);
    ASSERT_NE(bolt, nullptr);
    // The short angle has the datum's thickness of 10, so the bolt now passes through 20 + 10 =
    // 30, and its offset goes back along its normal by the same 10.
    EXPECT_EQ(bolt->throughThick, 30);
    EXPECT_EQ(bolt->PosDesign().normOffset, -10);
    CNode* node = tower->Node.FromHandle(hN);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->GetShortJgCount(), 1);
    EXPECT_EQ(node->GetFirstShortJg(), s);
}

TEST_F(ShortAngleFrame, AnInnerWrapAgainstAThinnerAngleIsSavedWithItsPadsAndJoint)
{
    CNode* n = Node(0, 0, 0);
    CJgPart* a = Angle(n, Node(0, 0, 3000), 90, 10);
    CJgPart* b = Angle(Node(0, 0, -3000), n, 90, 8);
    const uint32_t hN = n->handle;
    const uint32_t hOnA = Bolt(a, { 40, 0, 50 }, { 0, -1, 0 })->handle;
    const uint32_t hOnB = Bolt(b, { 0, 40, -50 }, { -1, 0, 0 })->handle;
    bool padsEnabled = false;
    ui.AnswerDialogAs<CShortJgDefDlg>("CShortJgDefDlg", IDOK, [&](CShortJgDefDlg& d) {
        // The thickness difference is 10 - 8 = 2, above the limit of 1. It is stored here and
        // checked after the command has returned.
        padsEnabled = d.m_nThickDiff > 1;
        d.m_iPosForm = 2;
        d.m_sJgGuiGe = "75X6";
        d.m_sPartNo = "W1";
        d.m_sXPadNo = "PX1";
        d.m_sYPadNo = "PY1";
    });
    RunFromTheMenu(n, a, b);
    EXPECT_TRUE(padsEnabled);

    SaveAndReopen("short-wrap.vek");
    CJgPart* s = ShortJgIn(*tower);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->partNo, "W1");
    EXPECT_EQ(s->rootProcess, 122);
    // The corner of the wrap lies against the inner faces of the datum's legs, which are 10 thick,
    // hence 10 in both x and y.
    EXPECT_NEAR(s->startPos.x, 10, 1e-6);
    EXPECT_NEAR(s->startPos.y, 10, 1e-6);
    ASSERT_NE(s->FindLsRef(hOnA), nullptr);
    ASSERT_NE(s->FindLsRef(hOnB), nullptr);
    EXPECT_EQ(tower->Ls.FromHandle(hOnA)->throughThick, 26);
    // On the thinner angle the bolt also passes through a pad: 20 + 6 for the short angle + 2 for
    // the pad = 28. On the datum there is no pad, so it stays at 26.
    EXPECT_EQ(tower->Ls.FromHandle(hOnB)->throughThick, 28);

    ASSERT_EQ(tower->Plank.GetNodeNum(), 2);
    CPlankPart* px = tower->Plank.GetFirst();
    CPlankPart* py = tower->Plank.GetNext();
    EXPECT_STREQ(px->partNo, "PX1");
    EXPECT_STREQ(py->partNo, "PY1");
    for (CPlankPart* pad : { px, py }) {
        EXPECT_EQ(pad->plankStyle, PLANK_STYLE_PAD);
        EXPECT_EQ(pad->thick, 2);
        EXPECT_EQ(pad->datumNodeHandle, hN);
        EXPECT_EQ(pad->vertexList.GetNodeNum(), 4);
    }
    // The only bolt on the thinner angle sits on its x = 0 leg, so the second pad holds that bolt
    // and the first pad holds none.
    EXPECT_EQ(px->lsRefList->GetNodeNum(), 0);
    ASSERT_EQ(py->lsRefList->GetNodeNum(), 1);
    EXPECT_NE(py->lsRefList->FromHandle(hOnB), nullptr);
    ASSERT_EQ(tower->Joint.GetNodeNum(), 1);
    CJoint* joint = tower->Joint.GetFirst();
    EXPECT_EQ(joint->baseNodeHandle, hN);
    ASSERT_NE(joint->FindPlankByKey('G'), nullptr);
    EXPECT_EQ(joint->FindPlankByKey('G')->handle, px->handle);
    EXPECT_EQ(joint->FindPlankByKey('H')->handle, py->handle);
    CNode* node = tower->Node.FromHandle(hN);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->linkRec.jointHandle, joint->handle);
    EXPECT_EQ(node->GetFirstShortJg(), s);
}

TEST_F(ShortAngleFrame, TheEditMenusUndoTakesTheShortAngleBack)
{
    CNode* n = Node(0, 0, 0);
    CJgPart* a = Angle(n, Node(0, 0, 3000), 100, 10);
    CJgPart* b = Angle(Node(0, 0, -3000), n, 100, 10);
    CLsPart* onY = Bolt(a, { 0, 40, 50 }, { 1, 0, 0 });
    ui.AnswerDialogAs<CShortJgDefDlg>("CShortJgDefDlg", IDOK, [](CShortJgDefDlg& d) { d.m_iPosForm = 1; });
    RunFromTheMenu(n, a, b);
    ASSERT_NE(ShortJgIn(*tower), nullptr);
    EXPECT_EQ(onY->throughThick, 30);
    EXPECT_EQ(onY->PosDesign().normOffset, -10);
    // The undo has to restore the bolt as well as remove the short angle: the thickness goes from
    // 30 back to 20 and the offset from -10 to 0. The model is not reopened, so the earlier
    // pointers are still used.
    ASSERT_TRUE(Frame()->OnCommand(57643)); // 编辑/撤消
    EXPECT_EQ(ShortJgIn(*tower), nullptr);
    EXPECT_EQ(n->GetShortJgCount(), 0);
    EXPECT_EQ(onY->throughThick, 20);
    EXPECT_EQ(onY->PosDesign().normOffset, 0);
}

TEST_F(ShortAngleFrame, ARightClickDuringThePicksEndsTheCommandAndFreesTheLock)
{
    CNode* n = Node(0, 0, 0);
    Angle(n, Node(0, 0, 3000), 100, 10);
    // The right click arrives while the command waits for its first pick, the node, so one angle
    // is enough here and no dialog answer is prepared.
    InPicks({ [this] { view->OnContextMenu(10, 10); } });
    ASSERT_TRUE(Frame()->OnCommand(32985));
    EXPECT_EQ(ui.LastMessage(), CString("节点选择失败，请重新设计!"));
    EXPECT_FALSE(view->IsCommandRunning());
    EXPECT_EQ(ShortJgIn(*tower), nullptr);
}

} // namespace
