// One command at a time through the main frame: a command that waits in the display server's picks
// keeps its clicks and its prompt while any other command chosen from the menu is refused with the
// command-lock message; an operation armed in the view ends cleanly when a command with picks of
// its own starts, and gives way to the next armed operation.
#include "app/cmdlock_dispatch.h"
#include "design/joint/joint_cmd.h"
#include "design/plate/step_bolts.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "view_clicks.h"

#include <functional>
#include <vector>

using namespace frametest;

namespace {

const CString kRunning = "有一函数命令正在执行，请按ESC键取消该命令后再执行其它操作!";

// A command of the menu that waits in modal picks: its id and the answers it needs before them.
struct PickingCommand {
    const char* name;
    uint32_t id;
    std::function<void(CScriptedUI&)> before;
};

// Every pick-driven command of the design and input menus that may be chosen while one picks:
// those armed in the view's pick dispatcher and those with modal picks of their own.
const uint32_t kOthers[] = {
    32914, // 设计/角钢接头
    40073, // 设计/连接板/节点板
    32830, // 设计/连接板/折叠板
    32894, // 设计/单螺栓连接/单交叉点
    32799, // 设计/单螺栓连接/单塔材端点
    32918, // 设计/布置角钢端螺栓
    32873, // 设计/脚钉布置
    32919, // 设计/填板布置
    32985, // 设计/定制短角钢
    32968, // 编辑/删除角钢接头
    32775, // 输入/连接塔材
    32944, // 合并多根子角钢为一根角钢
};

class CommandLockFrame : public ViewClicksFrame {
protected:
    void SetUp() override
    {
        ViewClicksFrame::SetUp();
        // A leg of two angles meeting at j, and a node beside it.
        CNode* n0 = AddNode(0, 0, 0, "SZQ");
        j = AddNode(0, 0, 1000, "SZQ");
        CNode* n2 = AddNode(0, 0, 2000, "SZQ");
        side = AddNode(1000, 0, 1000, "SZQ");
        upper = AddJg(n0, j, f3dPoint(0, -1, 0), "SZQ", 100, 10);
        lower = AddJg(j, n2, f3dPoint(0, -1, 0), "SZQ", 100, 10);
        ShowFront();
        // The display server takes the view's projection at a click: one on empty ground first.
        Click(QPoint(5, 5));
        ui.ClearEvents();
    }

    // The prompt the prompt window shows now: empty when closed.
    CString ShownPrompt() const
    {
        CString shown;
        for (const UIEvent& e : ui.Events()) {
            if (e.kind == UIEvent::prompt)
                shown = e.text;
            else if (e.kind == UIEvent::promptClosed)
                shown.Empty();
        }
        return shown;
    }
    size_t Bolts() { return static_cast<size_t>(tower->Ls.GetNodeNum()); }

    CNode* j = nullptr;
    CNode* side = nullptr;
    CJgPart* upper = nullptr;
    CJgPart* lower = nullptr;
};

class WhilePicking : public CommandLockFrame, public testing::WithParamInterface<PickingCommand> {};

// The first command waits in its pick; every other command chosen meanwhile is refused and leaves
// the prompt, the clicks and the armed code as they were; the right click then ends the first
// command with nothing made and nothing left armed.
TEST_P(WhilePicking, EveryOtherCommandIsRefused)
{
    const PickingCommand& first = GetParam();
    first.before(ui);
    const size_t bolts = Bolts();
    const int32_t angles = tower->Jg.GetNodeNum();
    bool picked = false;
    InPicks({ [&] {
        picked = true;
        const CString prompt = ShownPrompt();
        EXPECT_FALSE(prompt.IsEmpty());
        for (uint32_t other : kOthers) {
            const size_t messages = ui.Messages().size();
            FromMenu(other);
            EXPECT_EQ(ui.Messages().size(), messages + 1) << first.name << " then " << other;
            EXPECT_EQ(ui.LastMessage(), kRunning) << first.name << " then " << other;
            EXPECT_EQ(ShownPrompt(), prompt) << first.name << " then " << other;
            EXPECT_EQ(view->m_nPickOperCode, kPickOperNone) << first.name << " then " << other;
        }
        view->OnContextMenu(10, 10); // a right click ends the pick
    } });
    FromMenu(first.id);
    EXPECT_TRUE(picked) << first.name;
    EXPECT_FALSE(view->IsCommandPicking()) << first.name;
    EXPECT_EQ(view->m_nPickOperCode, kPickOperNone) << first.name;
    EXPECT_EQ(Bolts(), bolts) << first.name;
    EXPECT_EQ(tower->Jg.GetNodeNum(), angles) << first.name;
}

INSTANTIATE_TEST_SUITE_P(CommandsWithPicksOfTheirOwn, WhilePicking,
    testing::Values(
        PickingCommand { "脚钉布置", kLayFootNailCommand,
            [](CScriptedUI& ui) { ui.AnswerMessage(IDNO, "脚钉自下向上布置(Y)还是自上向下布置(N)?"); } },
        PickingCommand { "折叠板", 32830, [](CScriptedUI&) {} },
        PickingCommand { "定制短角钢", 32985, [](CScriptedUI&) {} },
        PickingCommand { "合并角钢", 32944, [](CScriptedUI&) {} }),
    [](const testing::TestParamInfo<PickingCommand>& info) { return "command" + std::to_string(info.param.id); });

// 角钢接头 armed with its node picked, then a command with picks of its own: the joint ends with
// its node deselected, the new command's prompt is shown while it picks, and the clicks after it
// reach no joint (no joint dialog is asked for).
TEST_F(CommandLockFrame, AnArmedCommandEndsWhenACommandWithItsOwnPicksStarts)
{
    FromMenu(kDesignJointCommand.menuId);
    Pick(j);
    ASSERT_EQ(view->m_nPickOperCode, kPickDesignJoint);
    ASSERT_EQ(ShownPrompt(), CString(kDesignJointCommand.nextPrompt));

    ui.AnswerMessage(IDNO, "脚钉自下向上布置(Y)还是自上向下布置(N)?");
    bool picked = false;
    InPicks({ [&] {
        picked = true;
        EXPECT_EQ(view->m_nPickOperCode, kPickOperNone);
        EXPECT_EQ(ShownPrompt(), CString(kLayFootNailPrompt));
        EXPECT_FALSE(Highlighted(j->handle));
        view->OnContextMenu(10, 10);
    } });
    FromMenu(kLayFootNailCommand);
    EXPECT_TRUE(picked);
    EXPECT_EQ(view->m_nPickOperCode, kPickOperNone);
    EXPECT_TRUE(ShownPrompt().IsEmpty());
    // Clicks on the base angles now: nothing is designed and nothing is asked.
    Pick(upper);
    Pick(lower);
    EXPECT_EQ(tower->Joint.GetNodeNum(), 0);
    EXPECT_EQ(ui.PendingAnswers(), 0u);
}

// An armed command gives way to the next armed one: its picks are emptied and the prompt is the
// new command's, whichever two follow one another.
TEST_F(CommandLockFrame, AnArmedCommandGivesWayToTheNext)
{
    const struct {
        uint32_t first;
        uint32_t second;
    } pairs[] = {
        { 32914, 40073 }, { 32914, 32919 }, { 32914, 32775 }, { 40073, 32914 }, { 32919, 32799 },
        { 32775, 32914 }, { 32799, 32918 }, { 32918, 32894 }, { 32894, 32968 },
    };
    for (const auto& pair : pairs) {
        FromMenu(pair.first);
        const int32_t firstCode = view->m_nPickOperCode;
        ASSERT_NE(firstCode, kPickOperNone) << pair.first;
        FromMenu(pair.second);
        const int32_t code = view->m_nPickOperCode;
        ASSERT_NE(code, kPickOperNone) << pair.first << " then " << pair.second;
        EXPECT_NE(code, firstCode) << pair.first << " then " << pair.second;
        EXPECT_EQ(view->m_nPickCount, 0) << pair.first << " then " << pair.second;
        const PickOperation* row = FindPickOperation(code);
        ASSERT_NE(row, nullptr);
        if (!row->arming.prompt.IsEmpty())
            EXPECT_EQ(ShownPrompt(), row->arming.prompt) << pair.first << " then " << pair.second;
        view->OnKeyDown(27);
        EXPECT_EQ(view->m_nPickOperCode, kPickOperNone);
    }
}

} // namespace
