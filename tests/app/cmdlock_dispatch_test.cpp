// The command lock and the pick dispatcher: arming, counting, waiting, steps and what follows them, stale
// picks resolved again by handle, fences, and notices posted through the host window.
#include "pick_fixture.h"

#include "app/cmdlock_dispatch.h"
#include "app/vekview_viewsets.h"

using namespace viewtest;

namespace {

// Fills rows of the pick table, arms them and sends picks with Post, then checks what the step
// received and what state is left behind. The view gathers picks by handle and as parts, or as
// display entities in the part editor, until the row's count or its progress hook lets the step
// run. Afterwards the picks are emptied, while the row's code commonly stays armed for the next
// round. Other tests cover the command lock taken by BeginFuncCommand and released by
// EndFuncCommand, fences, and armings that are refused.
class DispatchTest : public PickViewFixture {
protected:
    DispatchTest() { OpenView(); }

    std::vector<std::vector<uint32_t>> steps; // the picks each step received, by handle
    // Makes a step that notes the handles it was given and returns `result`, where 0 counts as
    // failure. Handles are copied because the view empties its picks after the step. The lambda
    // holds `this`, so it may run only while the fixture lives.
    std::function<int(CVekView&)> Recorder(int result = 1)
    {
        return [this, result](CVekView& v) {
            std::vector<uint32_t> handles;
            for (CPart* p : v.m_arrPickPart)
                handles.push_back(p->handle);
            steps.push_back(handles);
            return result;
        };
    }
};

TEST_F(DispatchTest, OneCommandStepAtATime)
{
    ASSERT_EQ(view->BeginFuncCommand(1), 1);
    EXPECT_TRUE(view->IsCommandRunning());
    // Both calls made while the lock is held are refused, yet together they leave just one
    // message: the argument differs between them.
    EXPECT_EQ(view->BeginFuncCommand(1), 0);
    EXPECT_EQ(view->BeginFuncCommand(0), 0);
    EXPECT_EQ(ui.Messages(),
        (std::vector<CString> { "有一函数命令正在执行，请按ESC键取消该命令后再执行其它操作!" }));
    view->EndFuncCommand();
    EXPECT_EQ(view->BeginFuncCommand(1), 1);
    view->EndFuncCommand();
    // Releasing without holding still signals: the next command runs.
    view->EndFuncCommand();
    EXPECT_EQ(view->BeginFuncCommand(1), 1);
    view->EndFuncCommand();
}

TEST_F(DispatchTest, EscDuringAStepFreesTheLockAndTheStepsOwnReleaseIsHarmless)
{
    ASSERT_EQ(view->BeginFuncCommand(1), 1);
    // Key 27 is Esc. It releases the lock while the step that took it is still running, so the
    // step's own release then comes as a second one.
    view->OnKeyDown(27); // pumped by a modal pick inside the step
    EXPECT_FALSE(view->IsCommandRunning());
    view->EndFuncCommand(); // the step's own release
    EXPECT_EQ(view->BeginFuncCommand(1), 1);
    // The two releases do not add up: one new command gets the lock, and the next is refused as
    // usual.
    EXPECT_EQ(view->BeginFuncCommand(1), 0);
}

TEST_F(DispatchTest, ArmingSetsTheServerAndEmptiesThePicks)
{
    PickOperation op;
    op.code = 2;
    op.arming.filter = 1;
    op.arming.prompt = "请选择要设计的节点(缺省为节点板的基准点)!";
    op.step = Recorder();
    op.after = PICK_AFTER_CLEAR | PICK_AFTER_CLOSE_PROMPT;
    // This arming takes effect after the step. It has a filter but no prompt, so the command goes
    // on without a new prompt.
    PickArming goOn;
    goOn.filter = 1;
    op.afterArming = goOn;
    Register(op);
    // Leftovers as an earlier command might leave them. Arming must empty them, or the null part
    // would reach the step, which dereferences each pick.
    view->m_nPickCount = 1;
    view->m_arrPickHandle = { 0x99 };
    view->m_arrPickPart = { nullptr };
    ASSERT_TRUE(view->ArmPickOperation(2));
    EXPECT_EQ(server.operType, DRAW_OPER_PICK_PROPERTIES);
    EXPECT_EQ(server.pickFilter, 1);
    EXPECT_EQ(view->m_nPickOperCode, 2);
    EXPECT_EQ(view->m_nPickCount, 0);
    EXPECT_TRUE(view->m_arrPickPart.empty());
    auto prompts = ui.EventsOf(UIEvent::prompt);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "请选择要设计的节点(缺省为节点板的基准点)!");
    // No row is registered under this code, so arming reports failure.
    EXPECT_FALSE(view->ArmPickOperation(12345));

    // The command stays armed: each node click designs the next plate.
    CNode* a = AddNode(0, 0, 0);
    CNode* b = AddNode(1, 0, 0);
    Post(a->handle);
    Post(b->handle);
    // The row sets no number of picks, and each single node runs the step, so the default is one.
    EXPECT_EQ(steps, (std::vector<std::vector<uint32_t>> { { a->handle }, { b->handle } }));
    EXPECT_EQ(view->m_nPickOperCode, 2);
    EXPECT_EQ(view->m_nPickCount, 0);
    EXPECT_EQ(ui.EventsOf(UIEvent::promptClosed).size(), 2u);
}

TEST_F(DispatchTest, StalePicksAreResetWithoutAMessage)
{
    PickOperation op;
    op.code = 9;
    op.picks = 2;
    op.step = Recorder();
    Register(op);
    CNode* a = AddNode(0, 0, 0);
    CNode* b = AddNode(1, 0, 0);
    // Each row spoils the second pick of a pair in another way. In the first, the list holds one
    // part after the first click while the counter is forced to 5, so the two no longer agree.
    struct Case {
        const char* what;
        std::function<void()> before; // after the first pick
        uint32_t second;
        int type;
    } cases[] = {
        { "counter differs from the list", [&] { view->m_nPickCount = 5; }, b->handle, 0 },
        { "entity of unset type", [] {}, b->handle, 100 },
        { "identifier of no part", [] {}, 0x7777, 0 },
    };
    for (const Case& c : cases) {
        view->ArmPickOperation(9);
        Post(a->handle);
        ASSERT_EQ(view->m_nPickCount, 1) << c.what;
        c.before();
        Post(c.second, c.type);
        EXPECT_EQ(view->m_nPickCount, 0) << c.what;
        EXPECT_TRUE(view->m_arrPickPart.empty()) << c.what;
        // Only the picks are dropped; the command stays armed, so the user can simply pick again.
        EXPECT_EQ(view->m_nPickOperCode, 9) << c.what;
    }
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(DispatchTest, APartDeletedBetweenTwoClicksNeverReachesTheStep)
{
    PickOperation op;
    op.code = 10;
    op.picks = 2;
    op.step = Recorder();
    Register(op);
    CJgPart* first = AddJg(AddNode(0, 0, 0), AddNode(0, 0, 1000));
    CJgPart* second = AddJg(AddNode(1000, 0, 0), AddNode(1000, 0, 1000));
    view->ArmPickOperation(10);
    Post(first->handle);
    // From here on `first` points to a deleted part and must not be used. The view still holds its
    // handle, and finding no part for it is how the stale pick is noticed.
    tower.Jg.DeleteByHandle(first->handle); // e.g. the Del key between the clicks
    Post(second->handle);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(view->m_nPickCount, 0);
    // The next two picks work again.
    CJgPart* third = AddJg(AddNode(0, 1000, 0), AddNode(0, 1000, 1000));
    // The second angle has to be clicked again, because the whole pair was dropped and not just
    // the deleted part.
    Post(second->handle);
    Post(third->handle);
    EXPECT_EQ(steps, (std::vector<std::vector<uint32_t>> { { second->handle, third->handle } }));
}

TEST_F(DispatchTest, CodesWithoutARowKeepTheirPicks)
{
    CNode* a = AddNode(0, 0, 0);
    for (int32_t code : { 1, 4, 100 }) {
        view->ClearPicks();
        // The code is set directly because ArmPickOperation refuses a code that has no row.
        view->m_nPickOperCode = code;
        Post(a->handle);
        Post(a->handle);
        EXPECT_EQ(view->m_nPickCount, 2) << code;
        EXPECT_EQ(view->m_arrPickPart.size(), 2u);
    }
    // Row 29 exists without a step: its pick is cleared.
    view->ClearPicks();
    view->m_nPickOperCode = 29;
    Post(a->handle);
    EXPECT_EQ(view->m_nPickCount, 0);
}

TEST_F(DispatchTest, WrongKindsShowTheRowsMessageAndRunNoStep)
{
    PickOperation op;
    op.code = 0;
    op.picks = 2;
    // Kinds are matched by position: the first and the second pick must both be nodes, so a node
    // followed by an angle is refused.
    op.kinds = { PART_TYPE_NODE, PART_TYPE_NODE };
    op.kindMessage = "选中了不适宜的塔构件,请重新选择";
    op.step = Recorder();
    Register(op);
    CNode* a = AddNode(0, 0, 0);
    CNode* b = AddNode(0, 0, 1000);
    CJgPart* jg = AddJg(a, b);
    view->ArmPickOperation(0);
    Post(a->handle);
    Post(jg->handle, 1);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(ui.LastMessage(), "选中了不适宜的塔构件,请重新选择");
    EXPECT_EQ(view->m_nPickCount, 0);
    // Nothing is armed again here: the refused pair left the command active, and two nodes now run
    // the step once.
    Post(a->handle);
    Post(b->handle);
    EXPECT_EQ(steps.size(), 1u);
}

TEST_F(DispatchTest, FailedStepsDeselectRepaintAndReport)
{
    PickOperation op;
    op.code = 25;
    op.picks = 2;
    // A step result of 0 makes the dispatcher show failureMessage.
    op.step = Recorder(0);
    op.failureMessage = "法线方向计算失败";
    op.after = PICK_AFTER_DESELECT;
    Register(op);
    CJgPart* x = AddJg(AddNode(0, 0, 0), AddNode(0, 0, 1000));
    CJgPart* y = AddJg(AddNode(1000, 0, 0), AddNode(1000, 0, 1000));
    view->ArmPickOperation(25);
    Post(x->handle, 1);
    EXPECT_TRUE(steps.empty()); // waits for the second
    Post(y->handle, 1);
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(ui.LastMessage(), "法线方向计算失败");
    // Both picks are deselected in the order they were made, with handles cast to the server's
    // signed identifiers.
    EXPECT_EQ(server.deselected, (std::vector<int32_t> { int32_t(x->handle), int32_t(y->handle) }));
    EXPECT_EQ(view->m_nPickCount, 0);
}

TEST_F(DispatchTest, AStepThatThrowsIsShownAndThePicksCleared)
{
    PickOperation op;
    op.code = 31;
    // The return type must be written out, since a body that only throws would be deduced as void.
    // The dispatcher catches the CString, shows its text and drops the picks, although this row
    // sets no flags for afterwards.
    op.step = [](CVekView&) -> int { throw CString("0X20角钢数据有误"); };
    Register(op);
    CJgPart* jg = AddJg(AddNode(0, 0, 0), AddNode(0, 0, 1000));
    view->ArmPickOperation(31);
    Post(jg->handle, 1);
    EXPECT_EQ(ui.LastMessage(), "0X20角钢数据有误");
    EXPECT_EQ(view->m_nPickCount, 0);
}

TEST_F(DispatchTest, ProgressHooksPromptBetweenPicks)
{
    // The joint row: a node, then two angles with the angle filter.
    PickOperation op;
    op.code = 3;
    op.arming.filter = -1;
    op.arming.prompt = "请选择要设计接头的节点";
    // Called with the number of picks so far: 1 asks for the angles and switches the filter, 2
    // keeps waiting, and 3 lets the step run. It takes the place of a fixed count in `picks`.
    op.progress = [](CVekView& v, int32_t n) {
        if (n == 1) {
            ShowPrompt("请选择该节点处的两根基准角钢");
            v.Pick()->SetPickFilter(2);
        } else if (n == 2) {
            v.Pick()->SetPickFilter(2);
        }
        return n < 3 ? PickProgress::wait : PickProgress::run;
    };
    op.step = Recorder();
    PickArming after;
    after.filter = 1;
    after.prompt = "请选择要设计接头的节点";
    op.afterArming = after;
    op.after = PICK_AFTER_CLEAR | PICK_AFTER_CLOSE_PROMPT;
    Register(op);
    CNode* n = AddNode(0, 0, 0);
    CJgPart* j1 = AddJg(n, AddNode(0, 0, 1000));
    CJgPart* j2 = AddJg(n, AddNode(1000, 0, 0));
    view->ArmPickOperation(3);
    EXPECT_EQ(server.pickFilter, -1);
    Post(n->handle);
    EXPECT_EQ(server.pickFilter, 2);
    Post(j1->handle, 1);
    Post(j2->handle, 1);
    EXPECT_EQ(steps, (std::vector<std::vector<uint32_t>> { { n->handle, j1->handle, j2->handle } }));
    // The filter is now that of afterArming, not the -1 of the first arming.
    EXPECT_EQ(server.pickFilter, 1);
    auto prompts = ui.EventsOf(UIEvent::prompt);
    // One prompt comes from arming, one from the hook after the node, and one from afterArming.
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[2].text, "请选择要设计接头的节点");
}

TEST_F(DispatchTest, EditorPicksCollectDisplayEntities)
{
    PickOperation op;
    op.code = 47;
    op.picks = 2;
    op.arming.editor = true;
    std::vector<fAtom*> got;
    op.step = [&](CVekView& v) {
        // The list is copied because PICK_AFTER_EDITOR_CLEAR empties it once the step returns.
        got = v.m_arrPickAtom;
        return 1;
    };
    op.after = PICK_AFTER_EDITOR_CLEAR;
    Register(op);
    view->m_bPartEditMode = 1;
    view->ArmPickOperation(47);
    f3dPoint p1, p2;
    server.lastPicked = nullptr;
    Post(0x20); // nothing picked last: ignored
    EXPECT_EQ(view->m_nPickCount, 0);
    // In the editor the pick is what the server last picked, not a part looked up by the posted
    // identifier; 0x20 and 0x21 name nothing in the tower here.
    server.lastPicked = &p1;
    Post(0x20);
    server.lastPicked = &p2;
    Post(0x21);
    EXPECT_EQ(got, (std::vector<fAtom*> { &p1, &p2 }));
    EXPECT_EQ(view->m_nPickCount, 0);
    EXPECT_TRUE(view->m_arrPickAtom.empty());
    // Other mode values do nothing.
    view->m_bPartEditMode = 2;
    // lastPicked still points to p2, so it is the mode value 2 alone that keeps this pick out.
    Post(0x20);
    EXPECT_EQ(view->m_nPickCount, 0);
}

TEST_F(DispatchTest, FencesHandTheCaughtIdentifiersToTheirRow)
{
    PickOperation op;
    op.code = 21;
    op.arming.operType = DRAW_OPER_PICK_SHAPE;
    op.arming.fence = true;
    op.arming.pickMode = DRAW_SHAPE_LINE;
    std::vector<std::vector<int32_t>> fences;
    op.fenceStep = [&](CVekView&, const std::vector<int32_t>& ids) { fences.push_back(ids); };
    op.afterFence = PICK_AFTER_CLEAR_SELECTION | PICK_AFTER_MARK_MODIFIED;
    Register(op);
    ASSERT_TRUE(view->ArmPickOperation(21));
    EXPECT_EQ(server.shapeMode, 0);
    EXPECT_EQ(server.pickMode, DRAW_SHAPE_LINE);
    server.fenceIds = { 0x20, 0x21, 0x22 };
    // Cleared after arming, so that the modified flag found below can only come from the fences.
    doc.SetModifiedFlag(false);
    // A posted message waits in the queue until processEvents delivers it. Its first argument is
    // the number of entities caught.
    view->HostWindow()->PostMessage(WM_DRAW_FENCED, 3, 0);
    QCoreApplication::processEvents();
    // A count larger than the fence caught is cut to what there is.
    view->HostWindow()->PostMessage(WM_DRAW_FENCED, 1000000, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(fences.size(), 2u);
    EXPECT_EQ(fences[0], (std::vector<int32_t> { 0x20, 0x21, 0x22 }));
    EXPECT_EQ(fences[1], fences[0]);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view->m_nPickOperCode, 21); // the fence command stays active
    // A fence under another code does nothing.
    view->m_nPickOperCode = 7;
    // The fence handler is called directly under a code that has no fence step, so the recorded
    // fences stay at two.
    view->OnPickFence(3);
    EXPECT_EQ(fences.size(), 2u);
}

TEST_F(DispatchTest, AnArmingMayBeRefused)
{
    PickOperation op;
    op.code = 22;
    // Takes the lock and gives it back at once: it only asks whether a command is running and does
    // not hold the lock while the picks are awaited.
    op.arming.admit = [](CVekView& v) {
        if (!v.BeginFuncCommand(1))
            return false;
        v.EndFuncCommand();
        return true;
    };
    Register(op);
    ASSERT_EQ(view->BeginFuncCommand(1), 1);
    EXPECT_FALSE(view->ArmPickOperation(22));
    // A refused arming leaves no code behind, so later picks reach no row.
    EXPECT_EQ(view->m_nPickOperCode, kPickOperNone);
    view->EndFuncCommand();
    EXPECT_TRUE(view->ArmPickOperation(22));
    EXPECT_EQ(view->m_nPickOperCode, 22);
}

TEST_F(DispatchTest, TheSpreadFaceRowEndsAfterOnePick)
{
    CVekViewSetHost host(*view);
    // Refused while another command runs.
    ASSERT_EQ(view->BeginFuncCommand(1), 1);
    OnSpreadJgFace(host);
    EXPECT_EQ(view->m_nPickOperCode, kPickOperNone);
    view->EndFuncCommand();
    // Drops what the refused attempt recorded, so that the second attempt starts with an empty
    // event list.
    ui.ClearEvents();

    OnSpreadJgFace(host);
    EXPECT_EQ(view->m_nPickOperCode, kPickOperSpreadJgFace);
    EXPECT_EQ(server.operType, DRAW_OPER_PICK_PROPERTIES);
    EXPECT_FALSE(view->IsCommandRunning());
    // A node is no angle face: the selection is cleared and the operation ends.
    CNode* n = AddNode(0, 0, 0);
    // Arming may itself clear the selection, so the count is taken just before the pick and only
    // the difference is checked.
    int clears = server.Count("ClearSelection");
    Post(n->handle, 0);
    EXPECT_EQ(server.Count("ClearSelection"), clears + 1);
    EXPECT_EQ(view->m_nPickOperCode, kPickOperNone);
    EXPECT_EQ(server.operType, DRAW_OPER_DEFAULT);
    EXPECT_EQ(view->m_nPickCount, 0);
}

} // namespace
