// The view's pick rows over a fake display server: the main-member quadrilateral fence (21), one
// picked angle's bolts corrected (53), an angle's key point at a node (61), and the Del command
// with the delete callback the view registers.
#include "pick_fixture.h"

#include "app/cmdlock_dispatch.h"
#include "app/viewcmd/main_jg_quad.h"
#include "app/viewcmd/view_cmd_dialogs.h"
#include "app/viewcmd/view_cmd_picks.h"
#include "app/viewcmd/view_commands.h"

#include <optional>

using namespace viewtest;

namespace {

class ViewCmdPicksTest : public PickViewFixture {
protected:
    ViewCmdPicksTest() : PickViewFixture({ 21, 53, 61 })
    {
        RegisterViewCommandPickOperations();
        OpenView();
    }
    std::vector<CString> Prompts() const
    {
        std::vector<CString> texts;
        for (const UIEvent& e : ui.EventsOf(UIEvent::prompt))
            texts.push_back(e.text);
        return texts;
    }
    size_t Count(const std::string& call) const
    {
        return std::count(server.calls.begin(), server.calls.end(), call);
    }
};

TEST_F(ViewCmdPicksTest, TheViewRegistersTheDeleteCallback)
{
    EXPECT_EQ(server.deleteCallback, &DeleteNodeCallback);
    EXPECT_EQ(g_pfnDeleteEntityCallback, &DeleteNodeCallback);
}

TEST_F(ViewCmdPicksTest, DelCommandDeletesThroughTheServerAndRebuilds)
{
    doc.SetModifiedFlag(false);
    server.calls.clear();
    server.selectedIds = { 0x40 };
    ViewDeletePart(*view);
    EXPECT_EQ(server.keys, (std::vector<int32_t> { 46 }));
    EXPECT_TRUE(doc.IsModified());
    // The display is rebuilt after the server's deletion of the selection, so dependants vanish too.
    auto key = std::find(server.calls.begin(), server.calls.end(), "OnKeyDown");
    ASSERT_NE(key, server.calls.end());
    EXPECT_NE(std::find(key, server.calls.end(), "Render"), server.calls.end());
}

TEST_F(ViewCmdPicksTest, QuadrilateralFenceRunsTheStepThenClearsAndMarks)
{
    tower.GenStraightBody(2000, 4000, 10000);
    std::vector<int32_t> mains;
    for (CJgPart& jg : tower.Jg)
        mains.push_back(static_cast<int32_t>(jg.handle));
    ASSERT_TRUE(view->ArmPickOperation(kPickOperMainJgQuad));
    EXPECT_EQ(server.shapeMode, 0);
    EXPECT_EQ(server.pickMode, DRAW_SHAPE_LINE);
    EXPECT_TRUE(Prompts().empty());

    // Fewer than four: no question, no message, but still cleared and marked.
    server.fenceIds = { mains[0], mains[1] };
    doc.SetModifiedFlag(false);
    size_t clears = Count("ClearSelection");
    view->OnPickFence(2);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(Count("ClearSelection"), clears + 1);
    EXPECT_TRUE(doc.IsModified());

    // Four main angles: the placement dialog, then the legs face their neighbours.
    server.fenceIds = mains;
    ui.AnswerDialogAs<CQuadPlaceDlg>("CQuadPlaceDlg", IDOK, [](CQuadPlaceDlg& d) { d.m_iMode = 0; });
    doc.SetModifiedFlag(false);
    view->OnPickFence(4);
    EXPECT_TRUE(doc.IsModified());
    for (CJgPart& jg : tower.Jg) {
        EXPECT_GE(jg.NormXDesign().refJgHandle, kFirstHandle);
        EXPECT_GE(jg.NormYDesign().refJgHandle, kFirstHandle);
    }
    EXPECT_EQ(view->m_nPickOperCode, kPickOperMainJgQuad); // the fence command stays active
}

TEST_F(ViewCmdPicksTest, ABrokenQuadrilateralIsShownAndStillCleared)
{
    tower.GenStraightBody(2000, 4000, 10000);
    std::vector<int32_t> mains;
    for (CJgPart& jg : tower.Jg)
        mains.push_back(static_cast<int32_t>(jg.handle));
    // Two corners at one place: the signed distance of the corner order cannot be taken.
    CJgPart* a = tower.Jg.FromHandle(static_cast<uint32_t>(mains[0]));
    CJgPart* b = tower.Jg.FromHandle(static_cast<uint32_t>(mains[1]));
    b->startNode = a->startNode;
    b->endNode = a->endNode;
    b->SetStartPos(a->GetStartPos());
    b->SetEndPos(a->GetEndPos());
    view->ArmPickOperation(kPickOperMainJgQuad);
    server.fenceIds = mains;
    ui.AnswerDialogAs<CQuadPlaceDlg>("CQuadPlaceDlg", IDOK, [](CQuadPlaceDlg& d) { d.m_iMode = 0; });
    doc.SetModifiedFlag(false);
    size_t clears = Count("ClearSelection");
    view->OnPickFence(4);
    EXPECT_EQ(Count("ClearSelection"), clears + 1);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ViewCmdPicksTest, CorrectingOnePickedAngle)
{
    CNode* n0 = AddNode(0, 0, 0);
    CNode* n1 = AddNode(0, 0, 1000);
    CJgPart* jg = AddJg(n0, n1);
    ASSERT_TRUE(view->ArmPickOperation(kPickOperCorrectJgLs));
    EXPECT_EQ(server.operType, DRAW_OPER_PICK_PROPERTIES);
    EXPECT_EQ(server.pickFilter, 2);
    EXPECT_EQ(Prompts(), (std::vector<CString> { "请选择要修正螺栓位置的角钢!" }));
    Post(jg->handle, 1);
    EXPECT_EQ(ui.LastMessage(), CString("螺栓修正顺利完成!"));
    EXPECT_EQ(server.deselected, (std::vector<int32_t> { static_cast<int32_t>(jg->handle) }));
    EXPECT_EQ(view->m_nPickCount, 0);
    // A node is not a rod: the correction fails.
    Post(n0->handle, 0);
    EXPECT_EQ(ui.LastMessage(), CString("指定角钢螺栓位置修正失败!"));
    EXPECT_EQ(view->m_nPickOperCode, kPickOperCorrectJgLs);
}

TEST_F(ViewCmdPicksTest, KeyPointOfAnAngleAtANode)
{
    CNode* n0 = AddNode(0, 0, 0);
    CNode* n1 = AddNode(0, 0, 1000);
    CJgPart* jg = AddJg(n0, n1);
    ASSERT_TRUE(view->ArmPickOperation(kPickOperViewJgKeyPoint));
    EXPECT_EQ(server.operType, DRAW_OPER_PICK_PROPERTIES);
    EXPECT_EQ(server.pickFilter, 2);
    Post(jg->handle, 1);
    EXPECT_EQ(server.pickFilter, 1);
    EXPECT_EQ(Prompts().back(), CString("请选择关键点所对应的节点"));
    ui.AnswerDialogAs<CKeyPointDlg>("CKeyPointDlg", IDOK, [&](CKeyPointDlg& d) {
        EXPECT_EQ(d.m_pJg, jg);
        EXPECT_EQ(d.m_pNode, n1);
    });
    size_t clears = Count("ClearSelection");
    Post(n1->handle, 0);
    EXPECT_EQ(ui.EventsOf(UIEvent::dialog).size(), 1u);
    EXPECT_EQ(Count("ClearSelection"), clears + 1);
    EXPECT_EQ(server.pickFilter, 2);
    EXPECT_EQ(Prompts().back(), CString("请依次选择待查看关键点所在的角钢及对应节点"));
    EXPECT_EQ(view->m_nPickCount, 0);
    EXPECT_EQ(view->m_nPickOperCode, kPickOperViewJgKeyPoint);

    // Picks of the wrong kinds show no dialog and leave the operation ready for the next angle.
    Post(n0->handle, 0);
    Post(jg->handle, 1);
    EXPECT_EQ(ui.EventsOf(UIEvent::dialog).size(), 1u);
    EXPECT_EQ(view->m_nPickCount, 0);
    EXPECT_EQ(server.pickFilter, 2);
}

} // namespace
