// View commands on the model: locating the CAD program, the supplementary parts table, the delete
// callback of the Del key, an angle's key point at a node, and bolts moved to a split-off angle.
#include "app/viewcmd/move_lsrefs.h"
#include "app/viewcmd/view_cmd_dialogs.h"
#include "app/viewcmd/view_commands.h"

#include "model/base/client_mode.h"
#include "model/tower/tower.h"
#include "model/tower/undo.h"
#include "platform/exceptions.h"
#include "platform/scripted_ui.h"
#include "platform/settings.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// A collaboration session of user 1 (owner bit 1) that hands out no handles.
class UserOneSession : public IHandleSession {
public:
    // A request for a handle ends in this exception, so the client mode test works only on nodes
    // and angles made in SetUp, before the session is installed.
    uint32_t GetNewHandle() override { throw CString("服务器已关闭！"); }
    uint32_t GetCurUserPerm() const override { return 0x1; }
};

// The tests keep handles, not pointers, because many of them delete objects: a handle can still be
// looked up afterwards, and FromHandle then answers null for what has gone.
class ViewCommandsModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        // DeleteNodeCallback receives only an id and a kind, so it has to find its model through
        // the current tower. The tower must be current before a test calls it.
        previous = CTower::SetCurTower(&tower);
        tower.GenStraightBody(2000, 4000, 10000);
        // The handles are stored in list order, and the sizes of the two vectors also serve as the
        // counts that a refused deletion must leave unchanged.
        for (CJgPart& jg : tower.Jg)
            angles.push_back(jg.handle);
        for (CNode& node : tower.Node)
            nodes.push_back(node.handle);
    }
    // The tower is a member of the fixture and dies with it, so the earlier pointer is put back
    // first.
    void TearDown() override { CTower::SetCurTower(previous); }

    // The angles with an end at the node.
    std::vector<uint32_t> AnglesAt(uint32_t node)
    {
        // Either end node may be null, so both are tested before their handles are read. Call this
        // before a deletion: it finds angles through the nodes they still have.
        std::vector<uint32_t> found;
        for (CJgPart& jg : tower.Jg)
            if ((jg.startNode && jg.startNode->handle == node) || (jg.endNode && jg.endNode->handle == node))
                found.push_back(jg.handle);
        return found;
    }

    CScriptedUI ui;
    CTower tower;
    CTower* previous = nullptr;
    std::vector<uint32_t> angles;
    std::vector<uint32_t> nodes;
};

TEST_F(ViewCommandsModelTest, LocateAcadOffersTheStoredPathAndStoresTheChosenOne)
{
    ASSERT_TRUE(WriteProfileString("ACAD", "ACAD_PATH", "/opt/cad/acad.exe"));
    // The value going in must not matter: the call has to overwrite it with the chosen file.
    CString path = "stale";
    // A program of this system has no ".exe": every file is offered, no extension added.
    const std::filesystem::path chosen = vektest::Home() / "新cad";
    std::ofstream(chosen) << "#!/bin/sh\n";
    // The execute permission matters here: a picked file that cannot run is refused with a message
    // and not stored.
    std::filesystem::permissions(chosen, std::filesystem::perms::owner_all);
    ui.AnswerDialogAs<CLocateAcadFileDlg>("CFileDialog", IDOK, [&](CLocateAcadFileDlg& d) {
        EXPECT_TRUE(d.m_bOpenFileDialog);
        EXPECT_EQ(d.m_sDefExt, CString(""));
        EXPECT_EQ(d.m_sFileName, CString("/opt/cad/acad.exe"));
        EXPECT_EQ(d.m_sFilter, CString("可执行程序(*)|*||"));
        EXPECT_EQ(d.m_sTitle, CString("定位Acad启动文件"));
        EXPECT_EQ(d.m_dwFlags, 0x4u | 0x2u);
        // The callback plays the user's part by writing the pick into the dialog record, which the
        // command reads back after IDOK. The non-ASCII name must survive both the record and the
        // profile.
        d.m_sFileName = CString(chosen.string());
    });
    EXPECT_TRUE(ViewLocateAcad(path));
    EXPECT_EQ(path, CString(chosen.string()));
    EXPECT_EQ(GetProfileString("ACAD", "ACAD_PATH"), CString(chosen.string()));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ViewCommandsModelTest, LocateAcadCancelledChangesNothing)
{
    ASSERT_TRUE(WriteProfileString("ACAD", "ACAD_PATH", "/opt/cad/acad.exe"));
    CString path;
    // A file name is written into the record even though the dialog is cancelled, so the test
    // shows that the dialog's result decides and a leftover name is ignored.
    ui.AnswerDialog("CFileDialog", IDCANCEL,
        [](CDialogRecord& r) { static_cast<CFileDialogRecord&>(r).m_sFileName = "/elsewhere.exe"; });
    EXPECT_FALSE(ViewLocateAcad(path));
    EXPECT_EQ(path, CString("/opt/cad/acad.exe")); // what the profile holds
    EXPECT_EQ(GetProfileString("ACAD", "ACAD_PATH"), CString("/opt/cad/acad.exe"));
    // Without a stored value the dialog starts empty.
    ASSERT_TRUE(DeleteProfileEntry("ACAD", "ACAD_PATH"));
    ui.AnswerDialogAs<CLocateAcadFileDlg>(
        "CFileDialog", IDCANCEL, [](CLocateAcadFileDlg& d) { EXPECT_TRUE(d.m_sFileName.IsEmpty()); });
    EXPECT_FALSE(ViewLocateAcad(path));
    // The variable still held the old path from the first call, so finding it empty shows that a
    // cancelled call also writes what the profile holds, even when that is nothing.
    EXPECT_TRUE(path.IsEmpty());
}

TEST_F(ViewCommandsModelTest, SupplementPartTableRunsItsDialog)
{
    ui.AnswerDialogAs<CAttachPartTblDlg>("CAttachPartTblDlg", IDCANCEL,
        [](CAttachPartTblDlg& d) { EXPECT_EQ(d.m_sCaption, CString("添加附加构件")); });
    EXPECT_EQ(ViewSupplementPartTable(tower), IDCANCEL);
}

TEST_F(ViewCommandsModelTest, DeleteCallbackDeletesANodeWithItsAngles)
{
    const uint32_t node = nodes[0];
    // Collected before the deletion, since the link from node to angle is needed to find them and
    // is gone once the node is deleted.
    std::vector<uint32_t> dependants = AnglesAt(node);
    ASSERT_FALSE(dependants.empty());
    // The node and one dependent angle are put into the display sets, one entry in each, so the
    // counts of 0 below show that a deletion removes both the object itself and what goes with it.
    tower.DispNodeSet.Append(tower.Node.FromHandle(node));
    tower.DispPartSet.Append(tower.Jg.FromHandle(dependants[0]));
    tower.m_pEditPart = tower.Jg.FromHandle(dependants[0]); // goes as a dependant
    // Cleared after the set-up, so that the modified state checked at the end can only come from
    // the deletion.
    tower.SetModified(0);
    EXPECT_EQ(DeleteNodeCallback(static_cast<int32_t>(node), 0), 1);
    EXPECT_EQ(tower.Node.FromHandle(node), nullptr);
    EXPECT_EQ(tower.DispNodeSet.GetNodeNum(), 0);
    EXPECT_EQ(tower.DispPartSet.GetNodeNum(), 0);
    for (uint32_t h : dependants)
        EXPECT_EQ(tower.Jg.FromHandle(h), nullptr) << h;
    EXPECT_EQ(tower.m_pEditPart, nullptr);
    EXPECT_TRUE(tower.IsModified());
}

TEST_F(ViewCommandsModelTest, DeleteCallbackDeletesAnAngleAndItsBoltReferences)
{
    CJgPart* jg = tower.Jg.FromHandle(angles[1]);
    CLsPart* bolt = tower.Ls.Add(true);
    jg->GetLsRefList()->Append(bolt, 1);
    tower.DispPartSet.Append(jg);
    EXPECT_EQ(DeleteNodeCallback(static_cast<int32_t>(angles[1]), 1), 1);
    EXPECT_EQ(tower.Jg.FromHandle(angles[1]), nullptr);
    EXPECT_EQ(tower.DispPartSet.GetNodeNum(), 0);
    // The test gave a bolt reference only to the deleted angle. This loop checks the angles that
    // stay for references left without a bolt.
    for (CJgPart& rest : tower.Jg)
        for (CLsRef& ref : *rest.GetLsRefList())
            EXPECT_NE(ref.pLs, nullptr);
}

TEST_F(ViewCommandsModelTest, DeleteCallbackRefusesWhatItDoesNotServe)
{
    struct Case {
        uint32_t id;
        int32_t kind;
    };
    const Case cases[] = {
        { angles[0], 0 }, // a line's handle as a point
        { nodes[0], 1 }, // a point's handle as a line
        { nodes[0], 3 }, // circles and rectangles are not model objects
        { angles[0], 7 }, { 0x7FFF0, 0 }, // no such object
        { 0x7FFF0, 1 }, { 0x10, 0 }, // a handle below 0x20 names nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(DeleteNodeCallback(static_cast<int32_t>(c.id), c.kind), 0);
    }
    // Comparing totals also catches a deletion of something other than the object named in the
    // case.
    EXPECT_EQ(tower.Node.GetNodeNum(), static_cast<int>(nodes.size()));
    EXPECT_EQ(tower.Jg.GetNodeNum(), static_cast<int>(angles.size()));
    // Without a current tower nothing is deleted.
    CTower::SetCurTower(nullptr);
    // The handle and the kind are both valid here, so the missing current tower is the one reason
    // left for the 0.
    EXPECT_EQ(DeleteNodeCallback(static_cast<int32_t>(nodes[0]), 0), 0);
    CTower::SetCurTower(&tower);
    EXPECT_NE(tower.Node.FromHandle(nodes[0]), nullptr);
}

TEST_F(ViewCommandsModelTest, DeleteCallbackInClientModeNeedsThePermission)
{
    UserOneSession session;
    // Declared after the session it points to, so it ends first, while the session still exists.
    CClientSessionScope scope(&session);
    // Made standalone: owned by user 0, not by user 1.
    EXPECT_EQ(DeleteNodeCallback(static_cast<int32_t>(nodes[0]), 0), 0);
    EXPECT_EQ(DeleteNodeCallback(static_cast<int32_t>(angles[0]), 1), 0);
    EXPECT_NE(tower.Node.FromHandle(nodes[0]), nullptr);
    EXPECT_NE(tower.Jg.FromHandle(angles[0]), nullptr);
    EXPECT_TRUE(ui.Messages().empty()); // refused without a message
    // The angle is user 1's, but the nodes on it are user 0's and its deletion would change them:
    // refused, naming them (before, it went and left user 0's nodes changed).
    tower.Jg.FromHandle(angles[0])->SetPermission(0x1);
    EXPECT_EQ(DeleteNodeCallback(static_cast<int32_t>(angles[0]), 1), 0);
    EXPECT_NE(tower.Jg.FromHandle(angles[0]), nullptr);
    // Find gives -1 when the text is absent. The expected text stops after the word for nodes, so
    // the message may go on to list them without this check depending on their handles.
    EXPECT_NE(ui.LastMessage().Find(FormatText("删除角钢0X%X会改变其他用户的构件：节点", angles[0]).GetString()), -1)
        << ui.LastMessage();
    // All of it user 1's: the angle goes.
    for (CNode& node : tower.Node)
        node.permission = 0x1;
    // All nodes and angles change owner, not just angles[0] and its two ends, so no node or angle
    // of another user is left to block the deletion.
    for (CJgPart& jg : tower.Jg)
        jg.SetPermission(0x1);
    EXPECT_EQ(DeleteNodeCallback(static_cast<int32_t>(angles[0]), 1), 1);
    EXPECT_EQ(tower.Jg.FromHandle(angles[0]), nullptr);
}

TEST_F(ViewCommandsModelTest, DeleteByHandleForgetsAnEditedDependant)
{
    const uint32_t node = nodes[1];
    std::vector<uint32_t> dependants = AnglesAt(node);
    ASSERT_FALSE(dependants.empty());
    tower.m_pEditPart = tower.Jg.FromHandle(dependants[0]);
    EXPECT_TRUE(DeletePartByHandle(tower, node));
    EXPECT_EQ(tower.m_pEditPart, nullptr);
    // An edited part that stays is kept.
    CLsPart* bolt = tower.Ls.Add(true);
    tower.m_pEditPart = bolt;
    // The new node has no angles, so nothing goes with it and the edited bolt must stay the edited
    // part.
    EXPECT_TRUE(DeletePartByHandle(tower, tower.Node.Add(true)->handle));
    EXPECT_EQ(tower.m_pEditPart, bolt);
}

TEST_F(ViewCommandsModelTest, KeyPointDialogShowsThePointOfTheAngleAtTheNode)
{
    CJgPart* jg = tower.Jg.FromHandle(angles[0]);
    CNode* node = jg->startNode;
    ASSERT_NE(node, nullptr);
    // Computed independently of the dialog, to compare with the position the command has already
    // filled in when the answer callback runs.
    const f3dPoint ber = jg->GetDatumPosBer(node);
    ui.AnswerDialogAs<CKeyPointDlg>("CKeyPointDlg", IDOK, [&](CKeyPointDlg& d) {
        EXPECT_EQ(d.m_pJg, jg);
        EXPECT_EQ(d.m_pNode, node);
        EXPECT_EQ(d.m_iKeyPointType, KEY_POINT_BER);
        EXPECT_EQ(d.m_iOffsetType, KEY_OFFSET_PROJECT);
        EXPECT_NEAR(d.m_fPosX, ber.x, 1e-9);
        EXPECT_NEAR(d.m_fPosY, ber.y, 1e-9);
        EXPECT_NEAR(d.m_fPosZ, ber.z, 1e-9);
    });
    EXPECT_EQ(ViewJgKeyPoint(jg, node), IDOK);
    // Without the node nothing is shown.
    EXPECT_EQ(ViewJgKeyPoint(jg, nullptr), IDCANCEL);
    EXPECT_EQ(ViewJgKeyPoint(nullptr, node), IDCANCEL);
    // A cancelled dialog would also return IDCANCEL, so the count of one dialog is what shows that
    // the two calls with a null argument opened none.
    EXPECT_EQ(ui.EventsOf(UIEvent::dialog).size(), 1u);
}

TEST_F(ViewCommandsModelTest, KeyPointByFlatPushLiesAtTheNodesHeight)
{
    // The main angles of a sloping body lean; a node halfway up one of them.
    CJgPart* jg = tower.Jg.FromHandle(angles[0]);
    f3dPoint a = jg->startNode->pos, b = jg->endNode->pos;
    // The angle must lean for the test to mean something: on an upright one, an offset at right
    // angles to the axis is horizontal too, and the height could not tell the two offset types
    // apart.
    ASSERT_GT(std::fabs(a.x - b.x) + std::fabs(a.y - b.y), 1.0);
    CNode* mid = tower.Node.Add(true);
    mid->pos = (a + b) * 0.5;
    for (int32_t kind : { KEY_POINT_BER, KEY_POINT_WING_X, KEY_POINT_WING_Y }) {
        SCOPED_TRACE(kind);
        CKeyPointDlg dlg;
        dlg.m_pJg = jg;
        dlg.m_pNode = mid;
        dlg.m_iKeyPointType = kind;
        dlg.m_iOffsetType = KEY_OFFSET_FLAT_PUSH;
        ASSERT_TRUE(dlg.CalKeyPoint());
        EXPECT_NEAR(dlg.m_fPosZ, mid->pos.z, 1e-6);
        // The free function gets the same four inputs as the dialog, so both ways to the point
        // must agree.
        f3dPoint direct = JgKeyPoint(jg, mid, kind, KEY_OFFSET_FLAT_PUSH);
        EXPECT_NEAR(direct.x, dlg.m_fPosX, 1e-9);
    }
    CKeyPointDlg empty;
    // With neither angle nor node the calculation reports false and the position stays at 0.
    EXPECT_FALSE(empty.CalKeyPoint());
    EXPECT_EQ(empty.m_fPosX, 0.0);
}

TEST_F(ViewCommandsModelTest, UndoIsPossibleOnlyWithARecordedStep)
{
    // The undo buffers are reached through a free function and not through the fixture, so they
    // are reset here before the test relies on there being no step.
    UndoBuffers().OnViewUpdate();
    EXPECT_FALSE(ViewCanUndo());
    {
        CUndoStep step(UNDO_NEW_NODES);
        step.AddHandle(tower.Node.Add(true)->handle);
    }
    EXPECT_TRUE(ViewCanUndo());
    // Undoing returns the kind of the step and uses it up. It was the only one recorded, so
    // nothing is left to undo.
    EXPECT_EQ(UndoLastStep(), UNDO_NEW_NODES);
    EXPECT_FALSE(ViewCanUndo());
    UndoBuffers().OnViewUpdate();
}

// Bolts of an angle split at a node: the original keeps 0..1500, the new angle runs 1500..3000.
class MoveLsRefsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        previous = CTower::SetCurTower(&tower);
        // Three nodes on the z axis give split 0 to 1500, fresh 1500 to 3000 and other 0 to 3000.
        // The split angle is therefore already shortened when the bolts are moved.
        for (double z : { 0.0, 1500.0, 3000.0 }) {
            CNode* n = tower.Node.Add(true);
            n->pos = f3dPoint(0, 0, z);
            node.push_back(n);
        }
        split = AddJg(node[0], node[1]);
        fresh = AddJg(node[1], node[2]);
        other = AddJg(node[0], node[2]);
    }
    void TearDown() override { CTower::SetCurTower(previous); }

    CJgPart* AddJg(CNode* a, CNode* b)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startNode = a;
        jg->endNode = b;
        jg->SetStartPos(a->pos);
        jg->SetEndPos(b->pos);
        return jg;
    }
    // A bolt beside the ridge at height z, referenced by the split angle at `place`.
    CLsPart* AddBolt(double z, uint16_t place, uint16_t ray = 1)
    {
        CLsPart* bolt = tower.Ls.Add(true);
        // The point lies 50 from the axis (30 and 40 at right angles) at any z, so only the height
        // differs from bolt to bolt.
        bolt->SetBasePoint(f3dPoint(30, -40, z));
        bolt->EditPosDesign().datumJg1Handle = split->handle;
        bolt->EditPosDesign().datumJg2Handle = other->handle;
        bolt->EditPosDesign().datumNodeHandle = node[1]->handle;
        // The place goes into the upper 16 bits and the ray into the lower: place 2 with ray 3
        // would give 0x20003. The cast comes before the shift so that it is done unsigned in 32
        // bits. The final 7 is read back as attr2.
        split->GetLsRefList()->Append(bolt, uint32_t(place) << 16 | ray, 0, 7);
        return bolt;
    }
    std::vector<uint32_t> BoltsOf(CJgPart* jg)
    {
        std::vector<uint32_t> handles;
        // A reference without a bolt is listed as 0, and list order is kept, so the comparisons
        // check order as well as content.
        for (CLsRef& ref : *jg->GetLsRefList())
            handles.push_back(ref.pLs ? ref.pLs->handle : 0);
        return handles;
    }

    CScriptedUI ui;
    CTower tower;
    CTower* previous = nullptr;
    std::vector<CNode*> node;
    CJgPart* split = nullptr;
    CJgPart* fresh = nullptr;
    CJgPart* other = nullptr;
};

TEST_F(MoveLsRefsTest, BoltsStrictlyInsideTheNewAngleMove)
{
    CLsPart* below = AddBolt(700, LS_REF_MID);
    CLsPart* atSplit = AddBolt(1500, LS_REF_END); // the new angle's start point
    CLsPart* inside = AddBolt(2200, LS_REF_END, 3);
    CLsPart* atEnd = AddBolt(3000, LS_REF_MID); // the new angle's end point
    // The place flags are mixed on purpose: this one is marked as a start yet moves, while the mid
    // bolts at 700 and 3100 stay. The height along the new angle decides, not the flag.
    CLsPart* start = AddBolt(2900, LS_REF_START);
    CLsPart* beyond = AddBolt(3100, LS_REF_MID);
    // Read after AddBolt, so the count already includes the split angle's reference.
    const int refsBefore = inside->refCount;
    MoveLsRefsToNewJg(split, fresh);
    EXPECT_EQ(BoltsOf(split),
        (std::vector<uint32_t> { below->handle, atSplit->handle, atEnd->handle, beyond->handle }));
    EXPECT_EQ(BoltsOf(fresh), (std::vector<uint32_t> { inside->handle, start->handle }));
    // Same place and fields as on the split angle.
    CLsRef* moved = fresh->GetLsRefList()->FromHandle(inside->handle);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->posFlag, LS_REF_END);
    EXPECT_EQ(moved->rayNo, 3);
    EXPECT_EQ(moved->attr2, 7);
    EXPECT_EQ(fresh->GetLsRefList()->FromHandle(start->handle)->posFlag, LS_REF_START);
    EXPECT_EQ(inside->refCount, refsBefore); // one reference given, one taken
    // The datum parts that named the split angle name the new one; the others stay.
    EXPECT_EQ(inside->PosDesign().datumJg1Handle, fresh->handle);
    EXPECT_EQ(inside->PosDesign().datumJg2Handle, other->handle);
    EXPECT_EQ(inside->PosDesign().datumNodeHandle, node[1]->handle);
    EXPECT_EQ(atEnd->PosDesign().datumJg1Handle, split->handle);
}

TEST_F(MoveLsRefsTest, TheSecondDatumAngleIsRenamedToo)
{
    CLsPart* bolt = AddBolt(2000, LS_REF_MID);
    // Swaps the two datum angles that AddBolt set, so the split angle is now the second.
    bolt->EditPosDesign().datumJg1Handle = other->handle;
    bolt->EditPosDesign().datumJg2Handle = split->handle;
    MoveLsRefsToNewJg(split, fresh);
    EXPECT_EQ(bolt->PosDesign().datumJg1Handle, other->handle);
    EXPECT_EQ(bolt->PosDesign().datumJg2Handle, fresh->handle);
}

TEST_F(MoveLsRefsTest, AReferenceWithoutABoltThrowsBeforeAnythingMoves)
{
    CLsPart* inside = AddBolt(2000, LS_REF_MID);
    // The empty reference comes after a bolt that would move. Moving bolts while walking the list
    // would have shifted that one before the throw, so the list has to be checked first.
    split->GetLsRefList()->AppendEmpty();
    try {
        MoveLsRefsToNewJg(split, fresh);
        ADD_FAILURE() << "no exception";
    } catch (const CPtrException& e) {
        EXPECT_EQ(e.m_sError, CString("指针遭遇失败"));
    }
    EXPECT_EQ(fresh->GetLsRefList()->GetNodeNum(), 0);
    EXPECT_NE(split->GetLsRefList()->FromHandle(inside->handle), nullptr);
    EXPECT_EQ(inside->PosDesign().datumJg1Handle, split->handle);
}

TEST_F(MoveLsRefsTest, MissingAnglesOrEndNodesMoveNothing)
{
    // At 2000 this bolt would move if both angles were complete, so its staying put is due to the
    // missing part in each call.
    AddBolt(2000, LS_REF_MID);
    MoveLsRefsToNewJg(nullptr, fresh);
    MoveLsRefsToNewJg(split, nullptr);
    // Only the node pointer is cleared. The end position set by AddJg is still there, and the
    // missing node alone must stop the move.
    fresh->endNode = nullptr;
    MoveLsRefsToNewJg(split, fresh);
    EXPECT_EQ(split->GetLsRefList()->GetNodeNum(), 1);
    EXPECT_EQ(fresh->GetLsRefList()->GetNodeNum(), 0);
}

} // namespace
