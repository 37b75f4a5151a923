// Bent angles through the main frame: 输入 > 角钢制弯, 端头制弯 and 打碎制弯组合 from their menu entries,
// the angles and the node clicked in the view on the real display server, 编辑 > 撤消, then 文件 > 保存
// and the bent angle found in the file read back.
#include "app/mainfrm.h"
#include "dialogs/nodecmd/value_dlgs.h"
#include "model/document/vekdoc.h"
#include "model/parts/angle/huoqujg.h"
#include "model/tower/tower.h"
#include "model/tower/undo.h"
#include "view_clicks.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>


using namespace frametest;

namespace {

// The shared click fixture of the frame tests, started on a model file of its own.
class BendAngleFrame : public ViewClicksFrame {
protected:
    void SetUp() override
    {
        model = vektest::Home() / "bend.vek";
        CTower* previous = CTower::SetCurTower(nullptr);
        {
            CTower tower;
            CTower::SetCurTower(&tower);
            CVekDoc doc(&tower);
            doc.OnNewDocument();
            // A leg rising to the node N = (0, 0, 2000), a brace from N to (1000, 0, 3000) and a
            // horizontal through N whose X leg stands in the plane y = 0.
            auto node = [&](double x, double y, double z) {
                CNode* n = tower.Node.Add(true);
                n->pos = f3dPoint(x, y, z);
                n->SetLayer("SPQ");
                return n;
            };
            auto angle = [&](CNode* s, CNode* e, f3dPoint nx, f3dPoint ny) {
                CJgPart* jg = tower.Jg.Add(true);
                jg->startNode = s;
                jg->endNode = e;
                jg->SetLayer("SXQ");
                jg->SetStartPos(s->pos);
                jg->SetEndPos(e->pos);
                jg->normX = nx;
                jg->normY = ny;
                jg->EditStartPosPara().ridgeStyle = jg->EditEndPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
                return jg->handle;
            };
            CNode* n = node(0, 0, 2000);
            leg = angle(node(0, 0, 0), n, f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
            brace = angle(n, node(1000, 0, 3000), f3dPoint(0, -1, 0), f3dPoint(1, 0, -1).normalized());
            cross = angle(node(-1500, 0, 2000), node(1500, 0, 2000), f3dPoint(0, 1, 0), f3dPoint(0, 0, 1));
            nodeN = n->handle;
            ASSERT_TRUE(doc.OnSaveDocument(model));
            CTower::SetCurTower(nullptr);
        }
        CTower::SetCurTower(previous);
        ASSERT_TRUE(Start({ "-nologo", model.string() }));
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        Frame()->resize(1000, 700);
        Frame()->show();
        QCoreApplication::processEvents();
        tower = CTower::GetCurTower();
        ASSERT_TRUE(Frame()->OnCommand(32782)); // the front view
        view->Operate()->ZoomAll(0.8);
        view->OnDraw();
        ui.ClearEvents();
    }

    // A click of the left button a third of the way along the angle, or on the node.
    void ClickAngle(uint32_t h)
    {
        const CJgPart* jg = tower->Jg.FromHandle(h);
        ASSERT_NE(jg, nullptr);
        Click(jg->startPos + (jg->endPos - jg->startPos) * (1.0 / 3));
    }
    void ClickNode(uint32_t h) { Click(tower->Node.FromHandle(h)->pos); }
    // 文件 > 保存, then the file read into a tower of its own.
    template <class F> void Reopened(F check)
    {
        ASSERT_TRUE(Frame()->OnCommand(57603));
        CTower* previous = CTower::SetCurTower(nullptr);
        {
            CTower reread;
            CTower::SetCurTower(&reread);
            CVekDoc doc(&reread);
            ASSERT_TRUE(doc.OnOpenDocument(model));
            check(reread);
            CTower::SetCurTower(nullptr);
        }
        CTower::SetCurTower(previous);
    }

    // 端头制弯 from the menu: N, the brace and the horizontal clicked, the horizontal's X leg the
    // crossed leg, the values and the bend line as offered.
    void EndBendTheBraceAcrossTheHorizontal()
    {
        ui.AnswerMessage(IDYES, "请选择跨越角钢的基准肢X(Y)/Y(N)为跨越基准肢");
        ui.AnswerDialog("CInputDlg", IDOK);
        ui.AnswerDialog("CInputDlg", IDOK);
        ui.AnswerDialog("CDesBendLineDlg", IDOK);
        InPicks({
            [&] { ClickNode(nodeN); },
            [&] { ClickAngle(brace); },
            [&] { ClickAngle(cross); },
        });
        FromMenu(32884);
    }

    std::filesystem::path model;
    uint32_t leg = 0, brace = 0, cross = 0, nodeN = 0;
};

TEST_F(BendAngleFrame, JoinedFromTheMenuWithClicksUndoneAndSaved)
{
    ui.AnswerDialog("CDesBendLineDlg", IDOK);
    InPicks({
        [&] { ClickAngle(leg); },
        [&] { ClickAngle(brace); },
        [&] { view->OnKeyDown(27); }, // Esc ends the picks
    });
    FromMenu(32860);
    EXPECT_EQ(Prompts().front(), CString("请按序选择要组合火曲角钢的子角钢!"));
    EXPECT_EQ(ui.LastMessage(), CString("角钢制弯成功"));
    ASSERT_EQ(tower->HuoQuJg.GetNodeNum(), 1);
    EXPECT_FALSE(view->IsCommandRunning());
    EXPECT_TRUE(app->GetVekDoc()->IsModified());

    // 编辑 > 撤消 takes it back; joined again, it is saved.
    FromMenu(57643);
    EXPECT_EQ(tower->HuoQuJg.GetNodeNum(), 0);
    EXPECT_EQ(tower->Jg.FromHandle(leg)->classFlags, uint32_t(JG_CLASS_PLAIN));
    ui.AnswerDialog("CDesBendLineDlg", IDOK);
    InPicks({
        [&] { ClickAngle(leg); },
        [&] { ClickAngle(brace); },
        [&] { view->OnContextMenu(10, 10); }, // so does a right click
    });
    FromMenu(32860);
    ASSERT_EQ(tower->HuoQuJg.GetNodeNum(), 1);
    Reopened([this](CTower& reread) {
        ASSERT_EQ(reread.HuoQuJg.GetNodeNum(), 1);
        CHuoQuJgPart* bent = reread.HuoQuJg.GetFirst();
        ASSERT_EQ(bent->segList.GetNodeNum(), 2);
        EXPECT_EQ((*bent->segList.GetByIndex(0))->handle, leg);
        EXPECT_EQ((*bent->segList.GetByIndex(1))->handle, brace);
    });

    // 打碎制弯组合 breaks it up again.
    ui.ClearEvents();
    InPicks({
        [&] { ClickAngle(brace); },
        [&] { view->OnKeyDown(27); },
    });
    FromMenu(32814);
    EXPECT_EQ(Prompts().front(), CString("请选择火曲中的任一根火曲子角钢!"));
    EXPECT_EQ(ui.LastMessage(), CString("火曲角钢已被成功打碎!"));
    EXPECT_EQ(tower->HuoQuJg.GetNodeNum(), 0);
}

// 角钢制弯 of numbered angles gives the bent angle its first segment's number, as the model read
// back gives it: the bent angle saved and opened again is the one saved.
TEST_F(BendAngleFrame, AJoinedBentAngleTakesItsFirstSegmentsNumber)
{
    std::snprintf(tower->Jg.FromHandle(leg)->partNo, sizeof(CJgPart::partNo), "%s", "101");
    std::snprintf(tower->Jg.FromHandle(brace)->partNo, sizeof(CJgPart::partNo), "%s", "102");
    ui.AnswerDialog("CDesBendLineDlg", IDOK);
    InPicks({
        [&] { ClickAngle(leg); },
        [&] { ClickAngle(brace); },
        [&] { view->OnKeyDown(27); },
    });
    FromMenu(32860);
    ASSERT_EQ(tower->HuoQuJg.GetNodeNum(), 1);
    EXPECT_STREQ(tower->HuoQuJg.GetFirst()->partNo, "101");
    EXPECT_STREQ(tower->Jg.FromHandle(brace)->partNo, "102");
    SaveAndReopen("joined.vek");
    ASSERT_EQ(tower->HuoQuJg.GetNodeNum(), 1);
    EXPECT_STREQ(tower->HuoQuJg.GetFirst()->partNo, "101");
}

TEST_F(BendAngleFrame, EndBentFromTheMenuAgainstTheCrossedLegAndSaved)
{
    const int nodes = tower->Node.GetNodeNum();
    EndBendTheBraceAcrossTheHorizontal();
    const std::vector<CString> prompts = Prompts();
    ASSERT_GE(prompts.size(), 3u);
    EXPECT_EQ(prompts[0], CString("请首先选择制弯节点!"));
    EXPECT_EQ(prompts[1], CString("请选择需要端头制弯的角钢!"));
    EXPECT_EQ(prompts[2], CString("请选择制弯角钢所跨越的火曲线基准角钢,或空击鼠标左键,手动指定制弯面和制弯线!"));
    EXPECT_EQ(ui.LastMessage(), CString("角钢端头制弯成功"));
    ASSERT_EQ(tower->HuoQuJg.GetNodeNum(), 1);
    EXPECT_EQ(tower->Node.GetNodeNum(), nodes + 1);
    EXPECT_FALSE(view->IsCommandRunning());
    const uint32_t piece = tower->Jg.GetTail()->handle;
    Reopened([&](CTower& reread) {
        ASSERT_EQ(reread.HuoQuJg.GetNodeNum(), 1);
        CHuoQuJgPart* bent = reread.HuoQuJg.GetFirst();
        ASSERT_EQ(bent->segList.GetNodeNum(), 2);
        EXPECT_EQ((*bent->segList.GetByIndex(0))->handle, brace);
        EXPECT_EQ((*bent->segList.GetByIndex(1))->handle, piece);
        EXPECT_EQ(reread.Node.GetNodeNum(), nodes + 1);
    });
}

// The crossed angle's stored X-leg normal leans a little along the angle, as the piece an earlier
// end bend made may keep it: the bend reads the normal and squares it to the angle. 撤消 gave back
// the bent angle but left the crossed angle's normal squared, so the model undone differed from the
// model before; now it gives back the file as it was.
TEST_F(BendAngleFrame, UndoOfAnEndBendGivesBackTheCrossedAnglesLegNormals)
{
    tower->Jg.FromHandle(cross)->normX = f3dPoint(0.002, 1, 0).normalized();
    const std::filesystem::path before = vektest::Home() / "before.vek", undone = vektest::Home() / "undone.vek";
    ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(before));
    EndBendTheBraceAcrossTheHorizontal();
    ASSERT_EQ(ui.LastMessage(), CString("角钢端头制弯成功"));
    FromMenu(57643);
    EXPECT_EQ(tower->HuoQuJg.GetNodeNum(), 0);
    ASSERT_TRUE(app->GetVekDoc()->OnSaveDocument(undone));
    EXPECT_TRUE(FileBytes(undone) == FileBytes(before)) << "the model undone differs from the model before the bend";
}

// tower-with-feet.vek in the perspective view: 端头制弯 of the lower leg piece 0x2E at the node 0x22
// where the leg changes slope, the upper piece 0x23 as the crossed angle, every value as offered.
class EndBendExampleFrame : public ViewClicksFrame {
protected:
    void SetUp() override
    {
        StartOn({ (std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples"
            / "tower-with-feet.vek")
                      .string() });
        ASSERT_TRUE(Frame()->OnCommand(32954));
        view->Operate()->ZoomAll(0.9);
        view->OnDraw();
        ui.ClearEvents();
    }
    std::string Saved(const char* name)
    {
        const std::filesystem::path path = vektest::Home() / name;
        EXPECT_TRUE(app->GetVekDoc()->OnSaveDocument(path));
        return FileBytes(path);
    }
    f3dPoint Along(uint32_t h, double t)
    {
        const CJgPart* jg = tower->Jg.FromHandle(h);
        return jg->startPos + (jg->endPos - jg->startPos) * t;
    }
    // The command from its menu entry: the node, the angle bent and the crossed angle clicked,
    // the leg question answered Yes and the values taken as offered, the bend line dialog too
    // when the command is to reach it.
    void EndBend(uint32_t node, uint32_t angle, uint32_t crossed, bool bends, int32_t offset = -1)
    {
        ui.AnswerMessage(IDYES, "请选择跨越角钢的基准肢X(Y)/Y(N)为跨越基准肢");
        ui.AnswerDialog("CInputDlg", IDOK);
        if (offset < 0)
            ui.AnswerDialog("CInputDlg", IDOK);
        else
            ui.AnswerDialogAs<CInputDlg>("CInputDlg", IDOK, [offset](CInputDlg& d) { d.m_nValue = offset; });
        if (bends)
            ui.AnswerDialog("CDesBendLineDlg", IDOK);
        InPicks({
            [this, node] { Click(tower->Node.FromHandle(node)->pos); },
            [this, angle] { Click(Along(angle, 1.0 / 3)); },
            [this, crossed] { Click(Along(crossed, 1.0 / 3)); },
        });
        FromMenu(32884);
    }
};

// The lower piece does not meet the bend line along the upper piece's leg: the offset offered is
// 0, and the bend point on the node left a new piece of no length with an empty leg normal, and a
// node on top of 0x22, reported as a success. Refused now with the reason, the model as it was.
TEST_F(EndBendExampleFrame, ABendPointOnTheNodeIsRefusedAndNothingChanges)
{
    const std::string before = Saved("before.vek");
    const int32_t steps = UndoBuffers().kinds.GetCount();
    EndBend(0x22, 0x2E, 0x23, false);
    EXPECT_EQ(ui.LastMessage(), CString("火曲点与制弯节点重合,端头角钢长度为零,端头制弯失败!"));
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    EXPECT_EQ(tower->HuoQuJg.GetNodeNum(), 0);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), steps);
    EXPECT_EQ(Saved("after.vek"), before);
}

// The same with the bend point 300 mm along the piece: the bent angle is known by its first
// segment's number, as the model read back gives it ('' while open and the piece's once read
// again), F3 passes, the model saved and opened is saved to the same bytes, and 构件编号 is undone
// to the same bytes as well.
TEST_F(EndBendExampleFrame, TheBentAngleHasItsFirstSegmentsNumberAndUndoGivesBackTheNumbering)
{
    std::memcpy(tower->Jg.FromHandle(0x2E)->partNo, "209", 4);
    EndBend(0x22, 0x2E, 0x23, true, 300);
    ASSERT_EQ(ui.LastMessage(), CString("角钢端头制弯成功"));
    ASSERT_EQ(tower->HuoQuJg.GetNodeNum(), 1);
    const uint32_t bent = tower->HuoQuJg.GetFirst()->handle;
    EXPECT_STREQ(tower->HuoQuJg.GetFirst()->partNo, "209");
    for (const CJgPart& jg : tower->Jg)
        EXPECT_GT((jg.normX ^ jg.normY).mod(), 1e-6) << "angle 0x" << std::hex << jg.handle;
    ui.ClearEvents();
    FromMenu(33008);
    EXPECT_EQ(ui.LastMessage(), CString("顺利通过数据完整性校验!"));
    SaveAndReopen("bent.vek");
    ASSERT_NE(tower->HuoQuJg.FromHandle(bent), nullptr);
    EXPECT_STREQ(tower->HuoQuJg.FromHandle(bent)->partNo, "209");

    const std::string before = Saved("before.vek");
    const int32_t steps = UndoBuffers().kinds.GetCount();
    ui.ClearEvents();
    ui.AnswerMessage(IDYES, "真的要进行构件编号吗?");
    ui.AnswerMessage(IDNO, "是否将编号过程保存下来，以便再次编号使用？");
    FromMenu(40010);
    ASSERT_EQ(UndoBuffers().kinds.GetCount(), steps + 1) << ui.LastMessage().Str();
    FromMenu(57643);
    EXPECT_EQ(Saved("undone.vek"), before);
}

} // namespace
