// Part properties: missing parts, the bolt dialog's write-back, the plate connection dialog and
// the plate of a node on the current design face.
#include "dialogs/props/part_props.h"

#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Records the calls in order, so a test can compare the whole sequence, including what must not
// have been called. The part sent to the editor is kept in edited and leaves no entry in calls.
class FakePropHost : public IPartPropHost {
public:
    int32_t viewType = 1;
    std::vector<std::string> calls;
    CPart* edited = nullptr;
    void SetEntitySelected(uint32_t id, int32_t state) override
    {
        calls.push_back("select" + std::to_string(id) + ":" + std::to_string(state));
    }
    void SetDocModified() override { calls.push_back("modified"); }
    void Invalidate() override { calls.push_back("invalidate"); }
    int32_t GetViewType() const override { return viewType; }
    void SendToPartEditor(CPart* part) override { edited = part; }
};

class PartPropsTest : public testing::Test {
protected:
    // Turns a complaint of the scripted interface into a failure of the running test.
    void SetUp() override { ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; }); }
    CScriptedUI ui;
    CTower tower;
    FakePropHost host;
};

TEST_F(PartPropsTest, MissingPartIsReported)
{
    EXPECT_FALSE(ShowPartProperty(host, tower, nullptr));
    EXPECT_EQ(ui.LastMessage(), CString("此构件已不存在，可能已被删除！"));
}

TEST_F(PartPropsTest, BoltSizeEditedKeepsHoleDiameter)
{
    CLsPart* bolt = tower.Ls.Add(true);
    bolt->springWasher = 1;
    // Taken before the dialog: the hole must stay at this size when the bolt diameter changes, so
    // it is the increment that gives way.
    double holeD = bolt->diameter + bolt->holeDIncrement; // M20 with clearance 1.5: 21.5
    ui.AnswerDialogAs<CLsPropDlg>("CLsPropDlg", IDOK, [&](CLsPropDlg& d) {
        EXPECT_EQ(d.m_sGuiGe, CString("6.8M20X60"));
        // A set flag shows as -1 in the dialog but must come back to the part as 1, so the two
        // values are not interchangeable.
        EXPECT_EQ(d.m_iSpringWasher, -1);
        EXPECT_DOUBLE_EQ(d.m_fHoleD, holeD);
        d.m_sGuiGe = "6.8M24X80";
        // Length 2 on purpose: the part has to receive the unit vector, so its z is 1 afterwards.
        d.m_norm = f3dPoint(0, 0, 2);
    });
    ASSERT_TRUE(ShowPartProperty(host, tower, bolt));
    EXPECT_STREQ(bolt->grade, "6.8");
    EXPECT_EQ(bolt->diameter, 24);
    EXPECT_DOUBLE_EQ(bolt->validLen, 80);
    // With the bolt now 24 thick and the hole still 21.5, the increment has become -2.5; a
    // negative value is accepted here.
    EXPECT_DOUBLE_EQ(bolt->diameter + bolt->holeDIncrement, holeD);
    EXPECT_EQ(bolt->springWasher, 1); // a round trip keeps the flag
    EXPECT_DOUBLE_EQ(bolt->workNorm.z, 1);
}

TEST_F(PartPropsTest, CancelledPlateDialogStillMarksModified)
{
    CPlankPart* plate = tower.Plank.Add(true);
    // Both flags are cleared first, since otherwise the checks below could pass without the dialog
    // having set anything.
    plate->isModified = 0;
    tower.SetModified(0);
    ui.AnswerDialog("CLinkPropDlg", IDCANCEL);
    ShowPlankLinkProperty(host, plate);
    EXPECT_EQ(plate->isModified, 1);
    EXPECT_TRUE(tower.IsModified());
    // The exact list also shows that neither a selection change nor a redraw is asked for.
    EXPECT_EQ(host.calls, (std::vector<std::string> { "modified" }));
}

TEST_F(PartPropsTest, PlateDialogWritesBack)
{
    CPlankPart* plate = tower.Plank.Add(true);
    ui.AnswerDialogAs<CLinkPropDlg>("CLinkPropDlg", IDOK, [](CLinkPropDlg& d) {
        EXPECT_EQ(d.m_iMaterial, 0);
        d.m_iMaterial = 1;
        d.m_nThick = 12;
        d.m_sPartNo = "P-101";
        d.m_nSegNo = 3;
        d.m_datumNorm = f3dPoint(0, 3, 0);
        d.m_sNotes = "备注";
        d.m_bSendToEditor = 1;
    });
    ShowPartProperty(host, tower, plate);
    // The material box works with an index and the part with a letter: entry 1 is stored as 'H'.
    EXPECT_EQ(plate->material, 'H');
    EXPECT_EQ(plate->GetThick(), 12);
    EXPECT_STREQ(plate->partNo, "P-101");
    EXPECT_EQ(plate->segNo, 3);
    // The typed normal (0, 3, 0) is brought to unit length before it becomes the plate's z axis.
    EXPECT_DOUBLE_EQ(plate->ucs.axis_z.y, 1);
    EXPECT_STREQ(plate->Notes(), "备注");
    EXPECT_EQ(host.edited, plate);
}

TEST_F(PartPropsTest, NodeLinkPropertyByDesignFace)
{
    CSysPara para;
    CPlankPart* plate = tower.Plank.Add(true);
    CNode* node = tower.Node.Add(true);
    // A plate is passed where a node is expected: this is reported with a message, unlike the node
    // without a plate below, which opens nothing.
    ShowNodeLinkProperty(host, tower, para, plate);
    EXPECT_EQ(ui.LastMessage(), CString("选择了错误的塔构件"));
    // No plate on the face: nothing opens.
    ShowNodeLinkProperty(host, tower, para, node);
    EXPECT_TRUE(host.calls.empty());
    CNodeLinkRec* rec = node->GetCurModuleRec();
    if (!rec)
        GTEST_SKIP() << "the node has no record of the active module";
    // The plate handles are indexed by design face, so the plate must sit in slot 1 to be found
    // from view type 3.
    rec->plankHandle[1] = plate->handle;
    host.viewType = 3; // left view: face 1
    ui.AnswerDialog("CLinkPropDlg", IDCANCEL);
    ShowNodeLinkProperty(host, tower, para, node);
    EXPECT_EQ(host.calls.back(), "select" + std::to_string(node->handle) + ":0");
    para.promptPlankDesignFace = 1;
    // With the prompt switched on, a face dialog comes first; cancelling it ends the command with
    // a message.
    ui.AnswerDialog("CDesignFaceDlg", IDCANCEL);
    ShowNodeLinkProperty(host, tower, para, node);
    EXPECT_EQ(ui.LastMessage(), CString("操作取消"));
}

} // namespace
