// "节点属性" on named controls without widgets: the attach type check with its roll-back, an
// attach type outside the list kept, member groups, the layer width.
#include "dialogs/memory_controls.h"
#include "dialogs/props/node_prop_sheet_dlg.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// Exercises the node property sheet through its behaviour object and in-memory controls, on a
// small tower built by each test. AddNode and AddJg create the model, Open loads a node into the
// sheet and then into the controls, and ChooseType imitates a pick in the attach type list. The
// sheet sits between node and controls: the behaviour reads and writes the sheet, and ApplyNode
// carries the result to the node.
class NodePropSheetDlgTest : public testing::Test {
protected:
    NodePropSheetDlgTest()
    {
        previous = CTower::SetCurTower(&tower);
        ui.SetFailureHandler([](const std::string& text) { ADD_FAILURE() << text; });
    }
    ~NodePropSheetDlgTest() override
    {
        ui.Verify();
        CTower::SetCurTower(previous);
    }
    CNode* AddNode(double x, double y, double z)
    {
        CNode* n = tower.Node.Add(true);
        n->pos = f3dPoint(x, y, z);
        return n;
    }
    CJgPart* AddJg(CNode* a, CNode* b)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startNode = a;
        jg->endNode = b;
        return jg;
    }
    void Open(CNode* node)
    {
        // The sheet has to hold the node before OnInitDialog runs, since the controls are filled
        // from the sheet.
        sheet.InitNode(node);
        b.OnInitDialog(c);
    }
    void ChooseType(int type)
    {
        // Drops messages of earlier choices, so that a check after this call sees only what this
        // choice caused.
        ui.ClearEvents();
        c.SetValue("m_iAttachType", type);
        b.OnControl(c, "m_iAttachType", ControlEvent::Selected);
    }
    CTower tower;
    CTower* previous = nullptr;
    CScriptedUI ui;
    // Declared after ui because it is built from it; destruction runs in reverse, so the scope
    // ends while ui still exists.
    CScopedUI scope { ui };
    CNodePropSheet sheet;
    CNodePropSheetBehaviour b { sheet };
    CMemoryControls c;
};

TEST_F(NodePropSheetDlgTest, OpensWithTheNodeAndTheTwelveAttachTypes)
{
    CNode* node = AddNode(100, -250.5, 3000);
    node->SetLayer("SPQ");
    Open(node);
    EXPECT_EQ(c.GetCaption(), CString("节点属性"));
    EXPECT_EQ(c.GetItems("m_iAttachType").size(), 12u);
    EXPECT_EQ(c.GetItems("m_iAttachType")[4], CString(" 4-两角钢交叉交点"));
    EXPECT_EQ(c.GetText("m_fPosY"), CString("-250.5"));
    EXPECT_EQ(c.GetText("m_sLayer"), CString("SPQ"));
    // The layer edit is limited to three bytes, which "SPQ" fills exactly.
    EXPECT_EQ(c.At("m_sLayer").maxBytes, 3);
    EXPECT_FALSE(c.IsEnabled("btnNextGroup"));
    EXPECT_FALSE(c.IsEnabled("btnDelShortJg"));
}

TEST_F(NodePropSheetDlgTest, AttachTypeOutsideTheListIsKeptOnOk)
{
    CNode* node = AddNode(0, 0, 0);
    node->attachType = 15;
    Open(node);
    // Type 15 has no entry among the twelve, so nothing is selected. OK must not take this -1 for
    // a choice, or the node would lose its type.
    EXPECT_EQ(c.GetValue("m_iAttachType"), -1);
    ASSERT_TRUE(b.OnOK(c));
    sheet.ApplyNode();
    EXPECT_EQ(node->attachType, 15);
    EXPECT_EQ(sheet.m_bModified, 0);
}

TEST_F(NodePropSheetDlgTest, AttachTypeChecksRollBack)
{
    // Both angles run along Z, 10 apart in X: (0, 0, 1000) and (0, 0, 2000) as directions.
    // Parallel lines have no crossing point, which type 4 depends on.
    CNode* a = AddNode(0, 0, 0);
    CNode* b1 = AddNode(0, 0, 1000);
    CNode* c1 = AddNode(10, 0, 0);
    CNode* d1 = AddNode(10, 0, 2000);
    CJgPart* j1 = AddJg(a, b1);
    CJgPart* j2 = AddJg(c1, d1);
    CNode* node = AddNode(0, 0, 500);
    node->attachType = 0;
    node->attachJg[0] = j1->handle;
    node->attachJg[1] = j2->handle;
    Open(node);
    // Parallel angles, either sense.
    ChooseType(4);
    EXPECT_EQ(ui.LastMessage(), CString("依附角钢平行,依附类型回滚!"));
    EXPECT_EQ(c.GetValue("m_iAttachType"), 0);
    // A plane type without a plane.
    ChooseType(10);
    EXPECT_EQ(ui.LastMessage(), CString("依附条件不满足,依附类型回滚!"));
    EXPECT_EQ(c.GetValue("m_iAttachType"), 0);
    // A typed node that does not exist.
    c.SetText("m_sAttachNode1", "0X7FFF");
    ChooseType(6);
    EXPECT_EQ(ui.LastMessage(), CString("找不到第1个依附节点"));
    EXPECT_EQ(c.GetValue("m_iAttachType"), 0);
    // Node and angle given: type 6 passes and is the new previous type.
    c.SetText("m_sAttachNode1", FormatText("0X%X", a->handle));
    ChooseType(6);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(c.GetValue("m_iAttachType"), 6);
    ChooseType(1);
    EXPECT_EQ(ui.LastMessage(), CString("依附条件不满足,依附类型回滚!"));
    // The roll-back goes to 6 and not to the 0 the node opened with, because each accepted choice
    // becomes the next fallback.
    EXPECT_EQ(c.GetValue("m_iAttachType"), 6);
}

TEST_F(NodePropSheetDlgTest, GroupsStepThroughTheChain)
{
    CNode* node = AddNode(0, 0, 0);
    // The first group lives in the node itself as linkRec; AppendModuleRec chains the second one
    // behind it.
    node->linkRec.segNo = 1;
    CNodeLinkRec* second = node->AppendModuleRec(2);
    second->segNo = 7;
    second->jointHandle = 0x44;
    Open(node);
    EXPECT_TRUE(c.IsEnabled("btnNextGroup"));
    c.SetText("m_nSegNo", "3");
    b.OnControl(c, "btnNextGroup", ControlEvent::Clicked);
    // Stepping on stores the typed 3 in the group being left before the next group is loaded;
    // otherwise the edit would be lost.
    EXPECT_EQ(node->linkRec.segNo, 3);
    EXPECT_EQ(c.GetText("m_nSegNo"), CString("7"));
    EXPECT_EQ(c.GetText("m_sJoint"), CString("接头:0X44"));
    // The second group is the last in the chain, so there is nothing further to step to.
    EXPECT_FALSE(c.IsEnabled("btnNextGroup"));
}

} // namespace
