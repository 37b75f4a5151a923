// View commands on a generated tower: delete by handle with dependants, hide, search, select,
// layer names, step bolts, bolt corrections, the view's sets and the part-editor hand-over.
#include "app/checks/data_checks.h"
#include "app/viewcmd/view_commands.h"

#include "model/tower/tower.h"
#include "model/tower/undo.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Stands in for the view. Requests without data of their own are appended to calls in the order
// they arrive, so a test can compare the whole sequence, while handles, the shown part and the
// pick code go to separate fields. The defaults are a permitted user and a display that is not
// solid.
class FakeCmdHost : public IViewCmdHost {
public:
    std::vector<uint32_t> selected;
    std::vector<std::string> calls;
    std::vector<uint32_t> deleted;
    std::vector<uint32_t> history;
    CPart* shownPart = nullptr;
    bool permitted = true;
    bool solid = false;
    // Starts at -1 so that a test can tell an armed pick operation from none.
    int32_t armed = -1;

    std::vector<uint32_t> GetSelectedIds() override { return selected; }
    void SetEntitySelected(uint32_t id, int32_t state) override
    {
        // A state of 0 leaves the list as it is, so selected shows what was switched on but does
        // not record that something was switched off.
        if (state)
            selected.push_back(id);
    }
    void SetAllSelected(int32_t state) override { calls.push_back("all" + std::to_string(state)); }
    void DelEntity(uint32_t id) override { deleted.push_back(id); }
    void RefreshDisplay() override { calls.push_back("refresh"); }
    bool IsSolidDisplay() const override { return solid; }
    void Invalidate() override { calls.push_back("invalidate"); }
    void ResetViewUcs() override { calls.push_back("ucs"); }
    bool HasPermission(uint32_t) const override { return permitted; }
    void ShowPartProperty(CPart* part) override { shownPart = part; }
    void ArmPickOperation(int32_t code) override { armed = code; }
    void EnterPartEditor() override { calls.push_back("enter"); }
    void ExitPartEditor() override { calls.push_back("exit"); }
    void PushEditHistory(uint32_t h) override { history.push_back(h); }
    void ShowImportedEditPart() override { calls.push_back("imported"); }
};

// Gives the text a user would type into the handle field, upper-case hexadecimal after "0X":
// 0x7FFF0 becomes "0X7FFF0".
CString Hex(uint32_t h)
{
    CString text;
    text.Format("0X%X", h);
    return text;
}

class ViewCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Turns a complaint from the scripted user interface into a test failure instead of
        // letting it pass unnoticed.
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        tower.GenStraightBody(2000, 4000, 10000);
        // Handles are kept rather than pointers because the tests delete parts: a stale handle can
        // still be looked up and yields nullptr, where a pointer would dangle.
        for (CJgPart& jg : tower.Jg)
            angles.push_back(jg.handle);
        for (CNode& node : tower.Node)
            nodes.push_back(node.handle);
    }

    // Scripts the answer to the search dialog, so it has to be called before the command that
    // opens the dialog. The lambda captures by value because it runs later, after this function
    // has returned.
    void TypeHandle(uint32_t h, int32_t showProperties = 0)
    {
        ui.AnswerDialogAs<CSearchPartDlgRecord>("CSearchPartDlg", IDOK, [h, showProperties](CSearchPartDlgRecord& d) {
            d.handleText = Hex(h);
            d.showProperties = showProperties;
        });
    }

    // A bolt on the first angle; a step bolt with the earlier length given when footNail.
    CLsPart* AddBolt(bool footNail, double orgLength)
    {
        CLsPart* bolt = tower.Ls.Add(true);
        // Every bolt starts at 50, so a test can see whether a different earlier length, saved
        // below for a step bolt, has been put back.
        bolt->SetLength(50);
        if (footNail) {
            bolt->footNail = 1;
            bolt->SaveOrgLength(orgLength);
        }
        // The bolt is also put in the angle's reference list. Deleting either of them therefore
        // has a link to clean up, which is what several tests check.
        tower.Jg.FromHandle(angles[0])->GetLsRefList()->Append(bolt, 1);
        return bolt;
    }

    CScriptedUI ui;
    CTower tower;
    FakeCmdHost host;
    std::vector<uint32_t> angles;
    std::vector<uint32_t> nodes;
};

TEST_F(ViewCommandsTest, DeleteAngleByHandleTakesItsBoltReferencesAlong)
{
    CLsPart* bolt = AddBolt(false, 0);
    // Read before the command runs, since the bolt itself is gone afterwards and its pointer can
    // no longer be used.
    uint32_t boltHandle = bolt->handle;
    // Puts the angle in the view's set as well, so the test can check that deletion does not leave
    // a deleted part listed there.
    tower.DispPartSet.Append(tower.Jg.FromHandle(angles[0]));
    TypeHandle(angles[0]);
    ASSERT_TRUE(ViewDeleteSpecifiedPart(host, tower));
    EXPECT_EQ(ui.LastMessage(), CString("指定构件已被删除!"));
    EXPECT_EQ(tower.Jg.FromHandle(angles[0]), nullptr);
    EXPECT_EQ(tower.DispPartSet.GetNodeNum(), 0);
    // A bolt that no other part holds goes with the angle: it was left in no part, and still
    // counted in the bolt tables.
    EXPECT_EQ(tower.Ls.FromHandle(boltHandle), nullptr);
}

TEST_F(ViewCommandsTest, DeleteNodeByHandleRemovesDependants)
{
    uint32_t node = nodes[0];
    tower.DispNodeSet.Append(tower.Node.FromHandle(node));
    // Taken before the deletion because the test accepts two outcomes for an angle at this node:
    // it may be deleted too, or stay with that end cleared. Only a growing count would be wrong.
    int angleCount = tower.Jg.GetNodeNum();
    TypeHandle(node);
    ASSERT_TRUE(ViewDeleteSpecifiedPart(host, tower));
    EXPECT_EQ(tower.Node.FromHandle(node), nullptr);
    EXPECT_EQ(tower.DispNodeSet.GetNodeNum(), 0);
    // No angle is left pointing at the deleted node.
    for (CJgPart& jg : tower.Jg) {
        // The null check comes first because an angle may have lost its end node, and reading the
        // handle through a null pointer would crash the test.
        EXPECT_TRUE(jg.startNode == nullptr || jg.startNode->handle != node);
        EXPECT_TRUE(jg.endNode == nullptr || jg.endNode->handle != node);
    }
    EXPECT_LE(tower.Jg.GetNodeNum(), angleCount);
}

TEST_F(ViewCommandsTest, DeleteBoltByHandleDropsEveryReference)
{
    CLsPart* bolt = AddBolt(false, 0);
    uint32_t h = bolt->handle;
    TypeHandle(h);
    ASSERT_TRUE(ViewDeleteSpecifiedPart(host, tower));
    EXPECT_EQ(tower.Ls.FromHandle(h), nullptr);
    // The angle survives, but its list must be empty: a reference left behind would point at a
    // deleted bolt.
    EXPECT_EQ(tower.Jg.FromHandle(angles[0])->GetLsRefList()->GetNodeNum(), 0);
}

TEST_F(ViewCommandsTest, DeleteByUnknownHandleOrWithoutPermission)
{
    // A handle that belongs to nothing in the generated tower, used throughout these tests for a
    // failed lookup.
    TypeHandle(0x7FFF0);
    EXPECT_FALSE(ViewDeleteSpecifiedPart(host, tower));
    EXPECT_EQ(ui.Messages(), (std::vector<CString> { "没有找到指定构件!" }));
    host.permitted = false;
    // This angle exists, so the lookup succeeds and it is the missing permission that stops the
    // command. The part must still be there afterwards.
    TypeHandle(angles[1]);
    EXPECT_FALSE(ViewDeleteSpecifiedPart(host, tower));
    EXPECT_EQ(ui.LastMessage(), CString("没有相应构件的修改权限！"));
    EXPECT_NE(tower.Jg.FromHandle(angles[1]), nullptr);
    ui.AnswerDialog("CSearchPartDlg", IDCANCEL);
    EXPECT_FALSE(ViewDeleteSpecifiedPart(host, tower));
}

TEST_F(ViewCommandsTest, DeletingThePartUnderEditClearsTheEditor)
{
    // The tower holds the part under edit as a plain pointer, which would dangle if the deletion
    // did not reset it.
    tower.m_pEditPart = tower.Jg.FromHandle(angles[2]);
    TypeHandle(angles[2]);
    ASSERT_TRUE(ViewDeleteSpecifiedPart(host, tower));
    EXPECT_EQ(tower.m_pEditPart, nullptr);
}

TEST_F(ViewCommandsTest, HideClearsShowFlagAndRemovesEveryEntity)
{
    // The second id matches no part. It has no flag to clear, yet its entity must still be removed
    // from the display, so both ids are expected in host.deleted.
    host.selected = { angles[0], 0x7FFF0 };
    ViewHidePart(host, tower);
    EXPECT_EQ(tower.Jg.FromHandle(angles[0])->reserved2, 0);
    EXPECT_EQ(host.deleted, (std::vector<uint32_t> { angles[0], 0x7FFF0 }));
}

TEST_F(ViewCommandsTest, SearchSelectsAndShowsProperties)
{
    // The 1 asks for the property display, so a successful search both selects the angle and hands
    // it to ShowPartProperty.
    TypeHandle(angles[1], 1);
    ViewSearchPart(host, tower);
    EXPECT_EQ(host.shownPart, tower.Jg.FromHandle(angles[1]));
    EXPECT_EQ(host.selected, (std::vector<uint32_t> { angles[1] }));
    TypeHandle(0x7FFF0);
    ViewSearchPart(host, tower);
    EXPECT_EQ(ui.LastMessage(), CString("未发现你所指定句柄的构件"));
    ViewSelectAll(host);
    // The fake joins "all" and the state, so "all1" means that everything was switched on rather
    // than off.
    EXPECT_EQ(host.calls.back(), "all1");
}

TEST_F(ViewCommandsTest, LayerNamesKeepNodeSecondLetter)
{
    host.selected = { nodes[0], angles[0] };
    ui.AnswerDialogAs<CLayerNameDlg>("CLayerNameDlg", IDOK, [](CLayerNameDlg& d) {
        // Typed in lower case to show that the command stores the letter in upper case.
        d.m_letters[0] = 't';
        d.m_letters[1] = 'X';
        d.m_letters[2] = 'Q';
        for (int32_t& e : d.m_enabled)
            e = 1;
    });
    ViewModifyLayerName(host, tower);
    CNode* node = tower.Node.FromHandle(nodes[0]);
    EXPECT_EQ(node->layer[0], 'T');
    // The node keeps the P it had, although the dialog supplied X for the second letter. The angle
    // below takes all three letters and becomes "TXQ".
    EXPECT_EQ(node->layer[1], 'P');
    EXPECT_EQ(node->layer[2], 'Q');
    CJgPart* jg = tower.Jg.FromHandle(angles[0]);
    // The length is given explicitly so the comparison covers exactly three letters and does not
    // rely on a terminating zero.
    EXPECT_EQ(std::string(jg->layer, 3), "TXQ");
    host.selected.clear();
    ViewModifyLayerName(host, tower);
    EXPECT_EQ(ui.LastMessage(), CString("没有任何修改对象!"));
}

TEST_F(ViewCommandsTest, ClearingStepBoltsDeletesThoseMadeAsStepBolts)
{
    // More than the old 2048-handle cap, so none is left behind.
    std::vector<uint32_t> made;
    for (int i = 0; i < 2100; ++i)
        made.push_back(AddBolt(true, 0)->handle);
    // Its saved length of 35 marks it as an ordinary bolt that was turned into a step bolt. It
    // must be turned back, not deleted, whereas the 2100 above have a saved length of 0 and go.
    CLsPart* converted = AddBolt(true, 35);
    CLsPart* plain = AddBolt(false, 0);
    // Of 2102 bolts, the 2100 made as step bolts are deleted and counted. The converted bolt is
    // not in the result, so two remain in the table and in the angle's list.
    EXPECT_EQ(ViewClearFootNails(tower), 2100);
    EXPECT_EQ(ui.LastMessage(), CString("成功清除脚钉!"));
    EXPECT_EQ(tower.Ls.GetNodeNum(), 2);
    EXPECT_EQ(converted->footNail, 0);
    EXPECT_DOUBLE_EQ(converted->GetLength(), 35);
    EXPECT_DOUBLE_EQ(plain->GetLength(), 50);
    EXPECT_EQ(tower.Jg.FromHandle(angles[0])->GetLsRefList()->GetNodeNum(), 2);
}

TEST_F(ViewCommandsTest, CorrectJgLsArmsPickWithoutSelectionAndReports)
{
    // With nothing selected the command cannot know which angle to correct, so it arms a pick
    // operation instead.
    ViewCorrectJgLs(host, tower);
    EXPECT_EQ(host.armed, 53);
    AddBolt(false, 0);
    host.selected = { angles[0], angles[1] };
    ViewCorrectJgLs(host, tower);
    EXPECT_EQ(ui.LastMessage(), CString("螺栓修正顺利完成!"));
    // Given a node instead of an angle, the function has no bolts to correct and returns 0.
    EXPECT_EQ(CorrectJgLs(host, tower, tower.Node.FromHandle(nodes[0])), 0);
    ViewCorrectLs(host, tower);
    EXPECT_EQ(host.calls.back(), "refresh");
}

TEST_F(ViewCommandsTest, ViewSetsImportAndRemove)
{
    TypeHandle(nodes[0]);
    ViewImportPartToView(host, tower);
    TypeHandle(nodes[0]); // already there: only refreshed
    ViewImportPartToView(host, tower);
    EXPECT_EQ(tower.DispNodeSet.GetNodeNum(), 1);
    TypeHandle(angles[0]);
    ViewImportPartToView(host, tower);
    EXPECT_EQ(tower.DispPartSet.GetNodeNum(), 1);
    TypeHandle(0x7FFF0);
    ViewImportPartToView(host, tower);
    EXPECT_EQ(ui.LastMessage(), CString("未能找到指定构件!"));
    // Four imports ran but three refreshed: the node, the same node again, and the angle. The
    // unknown handle gave only a message. The count is taken before the removal below, so that
    // cannot affect it.
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "refresh"), 3);
    host.selected = { nodes[0], angles[0] };
    ViewRemovePartFromView(host, tower);
    EXPECT_EQ(tower.DispNodeSet.GetNodeNum(), 0);
    EXPECT_EQ(tower.DispPartSet.GetNodeNum(), 0);
}

TEST_F(ViewCommandsTest, PartEditorHandOver)
{
    host.selected = { angles[0] };
    ViewSendToPartEditor(host, tower);
    EXPECT_EQ(tower.m_pEditPart, tower.Jg.FromHandle(angles[0]));
    TypeHandle(angles[1]);
    ViewImportPart(host, tower);
    EXPECT_EQ(tower.m_pEditPart, tower.Jg.FromHandle(angles[1]));
    // The first hand-over found no part under edit and recorded nothing. Importing the second
    // angle replaces the first, whose handle is then pushed.
    EXPECT_EQ(host.history, (std::vector<uint32_t> { angles[0] }));
    TypeHandle(0x7FFF0);
    ViewImportPart(host, tower);
    EXPECT_EQ(ui.LastMessage(), CString("未发现你所指定句柄的构件"));
    ViewExitPartEditor(host, tower);
    // The failed import between the last two entries adds no call.
    EXPECT_EQ(host.calls, (std::vector<std::string> { "enter", "imported", "exit" }));
}

TEST_F(ViewCommandsTest, UndoWithNothingRecordedDoesNothing)
{
    // The undo buffers are not a member of the fixture, so they are emptied here first instead of
    // relying on what earlier tests left.
    UndoBuffers().OnViewUpdate();
    EXPECT_EQ(ViewEditUndo(host), -1);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ViewCommandsTest, UndoTakesBackNewAnglesAndKindThreeResetsTheView)
{
    UndoBuffers().OnViewUpdate();
    uint32_t h = tower.Jg.Add(true)->handle;
    {
        // The inner block ends the step's lifetime before the undo is called, so the undo works on
        // a finished step.
        CUndoStep step(UNDO_NEW_JGS);
        step.AddHandle(h);
    }
    EXPECT_EQ(ViewEditUndo(host), UNDO_NEW_JGS);
    EXPECT_EQ(tower.Jg.FromHandle(h), nullptr);
    // Outside the solid display, taking back angles needs no more than a repaint.
    EXPECT_EQ(host.calls, (std::vector<std::string> { "invalidate" }));
    host.calls.clear();
    uint32_t n = tower.Node.Add(true)->handle;
    {
        CUndoStep step(UNDO_NEW_NODES_AND_JGS);
        step.AddHandle(n);
    }
    EXPECT_EQ(ViewEditUndo(host), UNDO_NEW_NODES_AND_JGS);
    EXPECT_EQ(tower.Node.FromHandle(n), nullptr);
    // This kind also resets the view's coordinate system, and does so before the repaint so that
    // the repaint shows the new one.
    EXPECT_EQ(host.calls, (std::vector<std::string> { "ucs", "invalidate" }));
    UndoBuffers().OnViewUpdate();
}

// The solid display shows the solids it made last: angles taken back leave it only once the display
// is refreshed, whatever kind of step took them back.
TEST_F(ViewCommandsTest, UndoInTheSolidDisplayRefreshesIt)
{
    UndoBuffers().OnViewUpdate();
    host.solid = true;
    uint32_t h = tower.Jg.Add(true)->handle;
    {
        CUndoStep step(UNDO_NEW_JGS);
        step.AddHandle(h);
    }
    EXPECT_EQ(ViewEditUndo(host), UNDO_NEW_JGS);
    EXPECT_EQ(tower.Jg.FromHandle(h), nullptr);
    // The same kind of step gave just "invalidate" in the test above. Here the refresh has to come
    // first, so that the repaint does not show the old solids.
    EXPECT_EQ(host.calls, (std::vector<std::string> { "refresh", "invalidate" }));
    UndoBuffers().OnViewUpdate();
}

} // namespace
