// Cut angle through the main frame: 基准角钢切角切肢 with its prompts for the ray and the datum, the
// clearance asked, the result reported and the command armed for the next ray; the cut dialog's
// real window.
#include "widget_input.h"
#include "app/cmdlock_dispatch.h"
#include "app/qt_ui.h"
#include "app/vekview.h"
#include "commands/cut_angle.h"
#include "dialogs/angle/cut_jg_dlg.h"
#include "frame_test_support.h"
#include "model/settings/syspara.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace frametest;

namespace {

// Runs the cut commands on a tower built by hand: each test starts the program, adds nodes and
// angles straight to the current tower where it needs them, and hands picks to the view by handle
// instead of clicking. Scripted answers replace the dialogs, so an answer is queued before the
// pick or command that opens its dialog. The last test skips the menu and runs the real form on an
// angle that belongs to no tower.
class CutAngleFrame : public StartupFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        tower = CTower::GetCurTower();
        ASSERT_NE(tower, nullptr);
        // Drops what start-up reported, so the prompts and messages read later come from the test
        // itself.
        ui.ClearEvents();
    }
    CNode* Node(double x, double y, double z)
    {
        CNode* n = tower->Node.Add(true);
        n->pos = f3dPoint(x, y, z);
        return n;
    }
    // The normals are stored as given, so the caller passes unit vectors square to the line from s
    // to e.
    CJgPart* Jg(CNode* s, CNode* e, f3dPoint normX, f3dPoint normY)
    {
        CJgPart* jg = tower->Jg.Add(true);
        jg->startNode = s;
        jg->endNode = e;
        jg->SetStartPos(s->pos);
        jg->SetEndPos(e->pos);
        jg->normX = normX;
        jg->normY = normY;
        return jg;
    }
    void Pick(const CPart* part) { view->OnPickFinish(part->handle, part->partType == PART_TYPE_NODE ? 0 : 1); }

    CVekView* view = nullptr;
    CTower* tower = nullptr;
};

TEST_F(CutAngleFrame, RayThenDatumFromTheMenu)
{
    EXPECT_TRUE(Frame()->QueryCommandUI(32986).enabled);
    CJgPart* datum = Jg(Node(0, 0, 0), Node(0, 0, 3000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
    // The ray runs along (1000, 0, 1000) from a point on the datum; its Y normal (-1, 0, 1) is
    // square to it: -1000 + 1000 = 0.
    CJgPart* ray = Jg(Node(0, 0, 1000), Node(1000, 0, 2000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 1).normalized());
    ASSERT_TRUE(Frame()->OnCommand(32986));
    EXPECT_EQ(view->m_nPickOperCode, kPickCutJg);
    EXPECT_EQ(Prompts().back(), CString("请选择被切割的射线角钢!"));
    Pick(ray);
    EXPECT_EQ(Prompts().back(), CString("选择一根基准角钢用以切割射线角钢！"));
    ui.AnswerDialog("CInputDlg", IDOK);
    Pick(datum);
    EXPECT_EQ(ui.LastMessage(), CString("切角切肢计算成功"));
    EXPECT_EQ(Prompts().back(), CString("选择其它被切割的射线角钢！"));
    EXPECT_EQ(view->m_nPickOperCode, kPickCutJg);
    // 2 is not the X leg, which the dialog test below stores as 1.
    EXPECT_EQ(ray->cutWingSide[0], 2);
    EXPECT_GT(ray->cutWing[0].L, 0);
    // A node as the datum is refused and reported as a failure.
    Pick(ray);
    // The refusal gives two messages, the reason and then the failure, hence the look at the last
    // two.
    Pick(datum->startNode);
    const std::vector<CString> messages = ui.Messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], CString("选择了不恰当的塔构件！"));
    EXPECT_EQ(messages.back(), CString("切角切肢计算失败"));
    view->OnKeyDown(27);
    EXPECT_EQ(view->m_nPickOperCode, kPickOperNone);
}

TEST_F(CutAngleFrame, CutByPlaneFromTheMenuReportsTheCount)
{
    EXPECT_TRUE(Frame()->QueryCommandUI(33025).enabled);
    ui.AnswerDialog("CCutPlaneDlg", IDOK);
    ui.AnswerDialog("CInputDlg", IDOK);
    ASSERT_TRUE(Frame()->OnCommand(33025));
    // The test adds no angle, so the count is 0.
    EXPECT_EQ(ui.LastMessage(), CString("0根角钢被切角或切肢！"));
}

TEST_F(CutAngleFrame, CutDialogWindowWritesTheEndBack)
{
    CJgPart jg;
    jg.cutWing[0] = { 10, 20, 30 };
    bool shown = false;
    // Set before the dialog opens, because a modal window blocks EditJgEndCut until this handler
    // presses IDOK. The shown flag proves the handler ran.
    OnNextModal([&](QWidget* dialog) {
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("切角切肢"));
        EXPECT_TRUE(Child<QRadioButton>(dialog, "rdoCutNone")->isChecked());
        auto* xLeg = Child<QRadioButton>(dialog, "rdoCutX");
        xLeg->click();
        EXPECT_TRUE(xLeg->isChecked());
        auto* length = Child<QLineEdit>(dialog, "m_fCutWingL");
        // Clears the old number, or the typed digits would join it.
        length->selectAll();
        QTest::keyClick(length, Qt::Key_Delete);
        TypeText(length, "38");
        auto* corner = Child<QLineEdit>(dialog, "m_fYCutAngleW");
        corner->selectAll();
        QTest::keyClick(corner, Qt::Key_Delete);
        TypeText(corner, "15");
        QTest::mouseClick(Child<QAbstractButton>(dialog, "IDOK"), Qt::LeftButton);
    });
    class FormsUI : public CScriptedUI {
    public:
        FormsUI() : CScriptedUI(false) {}
        int RunDialog(CDialogRecord& record) override { return RunDialogForm(record, nullptr); }
    } forms;
    CScopedUI scope(forms);
    EXPECT_TRUE(EditJgEndCut(jg, 0));
    EXPECT_TRUE(shown);
    EXPECT_EQ(jg.cutWingSide[0], 1);
    EXPECT_EQ(jg.cutWing[0].L, 38);
    // Only L was typed, so H keeps its initial 30.
    EXPECT_EQ(jg.cutWing[0].H, 30);
    EXPECT_EQ(jg.cutAngle[3], 15);
}

} // namespace
