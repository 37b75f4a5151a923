// The shared plate and plate merge through the main frame: "共用板" from its menu entry with the angles
// and nodes clicked in the front view and the ray pick ended by a right click, "合并连接板" armed from
// its menu with its prompt and two nodes handed to the dispatcher; each result found again in the
// saved model file.
#include "app/cmdlock_dispatch.h"
#include "app/vekview.h"
#include "design/plate/merge_plank.h"
#include "design/plate/shared_plank.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "dialogs/search/search_dialogs.h"
#include "frame_test_support.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"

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

class SharePlankFrame : public StartupFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start({ "-nologo" }));
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        tower = CTower::GetCurTower();
        ASSERT_NE(tower, nullptr);
        ui.ClearEvents();
    }
    CNode* Node(double x, double y, double z)
    {
        CNode* n = tower->Node.Add(true);
        n->pos = f3dPoint(x, y, z);
        n->SetLayer("SPQ");
        return n;
    }
    // An angle of the front face, 63 x 6, X leg on the face.
    CJgPart* Jg(CNode* s, CNode* e)
    {
        CJgPart* jg = tower->Jg.Add(true);
        jg->startNode = s;
        jg->endNode = e;
        jg->SetLayer("SXQ");
        jg->classFlags = 1;
        jg->wingWide = 63;
        jg->wingThick = 6;
        jg->SetStartPos(s->pos);
        jg->SetEndPos(e->pos);
        jg->SetWingNormX(f3dPoint(0, -1, 0), 1);
        const f3dPoint axis = e->pos - s->pos;
        jg->SetWingNormY(axis ^ jg->normX, 1);
        jg->RefreshGauges();
        return jg;
    }
    QAction* FindAction(const QList<QAction*>& actions, uint32_t id)
    {
        for (QAction* action : actions) {
            if (QMenu* sub = action->menu()) {
                if (QAction* found = FindAction(sub->actions(), id))
                    return found;
            } else if (action->property("cmdId").toUInt() == id) {
                return action;
            }
        }
        return nullptr;
    }
    QAction* MenuAction(uint32_t id) { return FindAction(Frame()->menuBar()->actions(), id); }
    // The front view of the model, zoomed to show all of it.
    void ShowFront()
    {
        ASSERT_TRUE(Frame()->OnCommand(32782));
        view->Operate()->ZoomAll(0.9);
        view->OnDraw();
    }
    // The window pixel of a model point, as the display server draws it.
    QPoint ScreenOf(f3dPoint world)
    {
        coord_trans(world, view->m_serverUcs, 1);
        f2dPoint out;
        view->Operate()->PointToScreen(&world, &out);
        return QPoint(static_cast<int>(std::lround(out.x)), static_cast<int>(std::lround(out.y)));
    }
    void Click(QPoint p)
    {
        QMouseEvent press(
            QEvent::MouseButtonPress, QPointF(p), QPointF(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
        QMouseEvent release(
            QEvent::MouseButtonRelease, QPointF(p), QPointF(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &release);
    }
    // Runs the steps one after another, each once the view waits again in its next modal pick.
    void Later(std::vector<std::function<void()>> steps, size_t i = 0)
    {
        if (i >= steps.size())
            return;
        QTimer::singleShot(30, view, [this, steps, i] {
            steps[i]();
            Later(steps, i + 1);
        });
    }
    // Saves the model and starts the program again on the saved file.
    void SaveAndReopen()
    {
        const std::filesystem::path model = vektest::Home() / "plates.vek";
        ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(model));
        app.reset();
        ASSERT_TRUE(Start({ "-nologo", model.string() }));
        tower = CTower::GetCurTower();
        ASSERT_NE(tower, nullptr);
    }

    CVekView* view = nullptr;
    CTower* tower = nullptr;
};

TEST_F(SharePlankFrame, SharedPlateFromTheMenuWithPicksInTheView)
{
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
    // Middles of the angles, then their nodes; no ray angle: a right click.
    Later({
        [&] { Click(ScreenOf(f3dPoint(0, 0, 500))); },
        [&] { Click(ScreenOf(f3dPoint(600, 0, 1200))); },
        [&] { Click(ScreenOf(n1->pos)); },
        [&] { Click(ScreenOf(n2->pos)); },
        [&] { view->OnContextMenu(10, 10); },
    });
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

    SaveAndReopen();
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

    SaveAndReopen();
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    CPlankPart* plate = tower->Plank.GetFirst();
    EXPECT_EQ(plate->handle, plates[0]);
    EXPECT_EQ(tower->Node.FromHandle(h1)->linkRec.plankHandle[0], plates[0]);
    EXPECT_EQ(tower->Node.FromHandle(h2)->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(plate->lsRefList->GetNodeNum(), 2);
}

} // namespace
