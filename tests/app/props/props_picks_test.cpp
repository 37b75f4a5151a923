// The two pick commands of the part properties: arming of codes 5 and 39, and picks fed through the
// view's dispatcher to the property operations.
#include "pick_fixture.h"

#include "app/cmdlock_dispatch.h"
#include "dialogs/props/node_prop_sheet.h"
#include "dialogs/props/part_props.h"
#include "app/props/props_picks.h"
#include "app/props/props_vekview.h"

#include <algorithm>

using namespace viewtest;

namespace {

class PropsPickTest : public PickViewFixture {
protected:
    PropsPickTest() : PickViewFixture({ kPickPartProp, kPickLinkProp })
    {
        RegisterPropPickOperations();
        OpenView();
        doc.SetModifiedFlag(false);
    }
    ~PropsPickTest() override { ui.Verify(); }
    bool Deselected(uint32_t h) const
    {
        return std::find(server.deselected.begin(), server.deselected.end(), static_cast<int32_t>(h))
            != server.deselected.end();
    }
};

TEST_F(PropsPickTest, PartPropertiesOfEachPickedPart)
{
    server.pickFilter = 3;
    ArmPartPropPick(*view);
    EXPECT_EQ(view->m_nPickOperCode, kPickPartProp);
    EXPECT_EQ(server.operType, DRAW_OPER_PICK_PROPERTIES);
    EXPECT_EQ(server.pickFilter, 3); // no filter of its own
    // The prompt tells the user that a pick is awaited.
    ASSERT_EQ(ui.EventsOf(UIEvent::prompt).size(), 1u);
    EXPECT_EQ(ui.EventsOf(UIEvent::prompt)[0].text, CString("请选择要显示属性的角钢或节点!"));

    CNode* node = AddNode(0, 0, 0);
    ui.AnswerDialogAs<CNodePropSheet>("CNodePropSheet", IDOK, [](CNodePropSheet& s) { s.m_fPosZ = 50; });
    Post(node->handle);
    EXPECT_DOUBLE_EQ(node->pos.z, 50);
    EXPECT_TRUE(Deselected(node->handle));
    EXPECT_TRUE(doc.IsModified());
    // The command stays armed with an empty pick list: the next part opens its own dialog.
    EXPECT_EQ(view->m_nPickOperCode, kPickPartProp);
    EXPECT_EQ(view->m_nPickCount, 0);
    EXPECT_TRUE(view->m_arrPickPart.empty());

    CLsPart* bolt = tower.Ls.Add(true);
    ui.AnswerDialog("CLsPropDlg", IDCANCEL);
    Post(bolt->handle);
    EXPECT_EQ(ui.PendingAnswers(), 0u);
}

TEST_F(PropsPickTest, LinkPropertiesOfThePlateAtAPickedNode)
{
    ArmLinkPropPick(*view);
    EXPECT_EQ(view->m_nPickOperCode, kPickLinkProp);
    EXPECT_EQ(server.operType, DRAW_OPER_PICK_PROPERTIES);
    EXPECT_EQ(server.pickFilter, 1);
    auto prompts = ui.EventsOf(UIEvent::prompt);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "请选择要显示属性的连接板所在节点!");

    // A plate or an angle is the wrong part.
    CPlankPart* plate = tower.Plank.Add(true);
    Post(plate->handle);
    EXPECT_EQ(ui.LastMessage(), CString("选择了错误的塔构件"));
    CJgPart* jg = AddJg(AddNode(0, 0, 0), AddNode(0, 0, 1000));
    ui.ClearEvents();
    Post(jg->handle);
    EXPECT_EQ(ui.Messages(), (std::vector<CString> { "选择了错误的塔构件" }));

    // A node without a plate on the front face opens nothing.
    CNode* node = AddNode(0, 0, 0);
    ui.ClearEvents();
    Post(node->handle);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_FALSE(doc.IsModified());

    // With its plate: the dialog opens, and even Cancel marks the document modified.
    view->m_nViewKind = VIEW_KIND_FRONT;
    node->GetCurModuleRec()->plankHandle[0] = plate->handle;
    ui.AnswerDialog("CLinkPropDlg", IDCANCEL);
    Post(node->handle);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(Deselected(node->handle));
}

TEST_F(PropsPickTest, ArmingRegistersMissingRows)
{
    UnregisterPickOperation(kPickPartProp);
    ArmPartPropPick(*view);
    EXPECT_EQ(view->m_nPickOperCode, kPickPartProp);
    ASSERT_NE(FindPickOperation(kPickPartProp), nullptr);
}

TEST_F(PropsPickTest, ViewHostSendsAPlateToThePartEditorZoomed)
{
    CVekViewPropHost host(*view);
    EXPECT_EQ(host.GetViewType(), view->m_nViewKind);
    CPlankPart* plate = tower.Plank.Add(true);
    ui.AnswerDialogAs<CLinkPropDlg>("CLinkPropDlg", IDOK, [](CLinkPropDlg& d) { d.m_bSendToEditor = 1; });
    server.calls.clear();
    ShowPartPropertyInView(*view, plate);
    EXPECT_EQ(tower.m_pEditPart, plate);
    EXPECT_EQ(view->m_bPartEditMode, 1);
    auto at = [&](const char* call) { return std::find(server.calls.begin(), server.calls.end(), call); };
    auto zooms = [&] { return std::count(server.calls.begin(), server.calls.end(), "ZoomAll"); };
    ASSERT_NE(at("PushView"), server.calls.end());
    const auto plateZooms = zooms();

    // An angle goes to the editor without the zoom.
    CJgPart* jg = AddJg(AddNode(0, 0, 0), AddNode(0, 0, 1000));
    view->SetPartEditMode(0);
    server.calls.clear();
    host.SendToPartEditor(jg);
    EXPECT_EQ(tower.m_pEditPart, jg);
    EXPECT_NE(at("PushView"), server.calls.end());
    // The editor's own display switch zooms as it does for both; the plate gets one more.
    EXPECT_EQ(zooms() + 1, plateZooms);
    view->SetPartEditMode(0);
    tower.m_pEditPart = nullptr;
}

} // namespace
