// A detailer's long edit session on the shipped examples through the main frame: a command that fails
// leaves the undo history as it was, 撤消 gives back every field a command changed (the tower's own
// stored fields and the positions a link works out again among them), parts designed in the session
// keep their segment numbers through a save and an open, merged nodes keep their mirror links, and
// the program's data check (F3) passes after the commands that used to break it. The frame fixture
// checks every reference of the model after each action.
#include "design/foot/foot_plank_cmd.h"
#include "design/plate/folded_plank.h"
#include "design/plate/merge_plank.h"
#include "design/plate/shared_plank.h"
#include "dialogs/angle/jg_pos_design_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "dialogs/search/search_dialogs.h"
#include "design/plate/cross_node_ls.h"
#include "design/plate/filler_plates.h"
#include "design/plate/step_bolts.h"
#include "dialogs/foot/foot_plank_dlg.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "commands/reshape_commands.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "dialogs/joint/joint_design_dlgs.h"
#include "dialogs/props/group_jg_dlgs.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/joint/joint.h"
#include "model/tower/undo.h"
#include "output/numbering/seg_no.h"
#include "view_clicks.h"

#include <algorithm>
#include <set>
#include <string>

using namespace frametest;

namespace {

class EditSessionFrame : public ViewClicksFrame {
protected:
    void SetUp() override {}
    void TearDown() override
    {
        LinkJgDlg() = CLinkJgDlg();
        DivideJgDlg() = CDivideJgDlg();
    }

    static std::filesystem::path ExamplePath(const char* name)
    {
        return std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples" / name;
    }
    // The program started on the shipped example, with a fresh undo history.
    void Open(const char* name)
    {
        app.reset();
        StartOn({ ExamplePath(name).string() });
        LinkJgDlg() = CLinkJgDlg();
        DivideJgDlg() = CDivideJgDlg();
    }
    // The model as the document saves it.
    std::string Saved(const char* name)
    {
        const std::filesystem::path path = vektest::Home() / name;
        EXPECT_TRUE(app->GetVekDoc()->OnSaveDocument(path));
        return FileBytes(path);
    }
    // Two saves of the model hold the same bytes; else the first byte that differs is named.
    static void ExpectSameModel(const std::string& now, const std::string& before, const char* when)
    {
        const auto diff = std::mismatch(now.begin(), now.end(), before.begin(), before.end());
        EXPECT_TRUE(diff.first == now.end() && diff.second == before.end())
            << when << ": the model saved differs at byte " << (diff.first - now.begin()) << " of " << now.size()
            << " (" << before.size() << " before)";
    }
    // The model saved as name, opened and saved again, holds the same bytes.
    void ExpectTheSameWhenReopened(const char* name)
    {
        const std::filesystem::path path = vektest::Home() / name;
        const std::string before = FileBytes(path);
        app.reset();
        StartOn({ path.string() });
        ExpectSameModel(Saved("reopened.vek"), before, name);
    }
    void Undo() { FromMenu(57643); }
    int32_t UndoSteps() const { return UndoBuffers().kinds.GetCount(); }
    bool Said(const char* text) const
    {
        const std::vector<CString> messages = ui.Messages();
        return std::find(messages.begin(), messages.end(), CString(text)) != messages.end();
    }
    // 文件 > 数据完整性校验 (F3) passes.
    void ExpectTheDataCheckPasses(const char* when)
    {
        ui.ClearEvents();
        FromMenu(33008);
        EXPECT_EQ(ui.LastMessage(), CString("顺利通过数据完整性校验!")) << when;
    }
    // 输入 > 控制点 with one point.
    void ControlPoint(double x, double y, double z, int symmetry)
    {
        ui.AnswerDialogAs<CCtrlPointDlg>("CCtrlPointDlg", IDOK, [=](CCtrlPointDlg& d) {
            d.m_fX = x;
            d.m_fY = y;
            d.m_fZ = z;
            d.m_iSymmetry = symmetry;
            ASSERT_TRUE(d.OnAdd());
        });
        FromMenu(40035);
    }
    // 输入 > 连接塔材 between the two nodes in the current view, the link dialog edited as given;
    // then Esc.
    void Link(uint32_t a, uint32_t b, std::function<void(CLinkJgDlg&)> edit)
    {
        ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, std::move(edit));
        FromMenu(32775);
        Pick(tower->Node.FromHandle(a));
        Pick(tower->Node.FromHandle(b));
        view->OnKeyDown(27);
    }
    // 输入 > 定义中间点 > 等分点 > 角钢等分点 on the angle, in that many parts with the symmetry; then Esc.
    void DivideAngle(uint32_t h, int parts, int symmetry)
    {
        ui.AnswerDialogAs<CDivideJgDlg>("CDivideJgDlg", IDOK, [=](CDivideJgDlg& d) {
            d.m_nCount = parts;
            d.m_iSymmetry = symmetry;
        });
        FromMenu(32788);
        Pick(tower->FromHandle(h));
        view->OnKeyDown(27);
    }
    void Select(uint32_t h) { view->Entities()->SetEntitySelected(static_cast<int32_t>(h), 1); }
};

// tower.vek: a control point, then in the front view a link of two nodes as a main member with
// Z-axis symmetry, which fails ("视向指定错误!") and is rolled back. The roll-back updated every view,
// and the view's update emptied the undo history: the control point could no longer be undone. Now
// the history is as it was, and 撤消 gives back the file as opened.
TEST_F(EditSessionFrame, AFailedLinkLeavesTheUndoHistoryAsItWas)
{
    Open("tower.vek");
    const std::string opened = Saved("opened.vek");
    ControlPoint(2000, 2000, 15000, 1);
    const int32_t steps = UndoSteps();
    ASSERT_EQ(steps, 1);
    ShowFront();
    ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [](CLinkJgDlg& d) {
        d.m_iSymmetry = 3;
        d.m_iJgType = 0;
    });
    ui.AnswerDialog("CJgPlaceDlg", IDOK);
    FromMenu(32775);
    Pick(tower->Node.FromHandle(0x21));
    Pick(tower->Node.FromHandle(0x27));
    view->OnKeyDown(27);
    ASSERT_TRUE(Said("操作失败,程序回滚!"));
    EXPECT_EQ(UndoSteps(), steps);
    Undo();
    ExpectSameModel(Saved("undone.vek"), opened, "the control point undone");
}

// tower-with-feet.vek: a joint designed again where the example had one (deleted first): its splice
// angles and plates take the segment number of its node when they are made, so that saving, opening
// and saving again changes nothing (the splice angles went from segment 0 to the node's on the
// reopen).
TEST_F(EditSessionFrame, AJointDesignedInTheSessionKeepsItsSegmentThroughAReopen)
{
    Open("tower-with-feet.vek");
    const CJoint* joint = nullptr;
    for (const CJoint& j : tower->Joint) {
        const CNode* node = tower->Node.FromHandle(j.baseNodeHandle);
        if (!joint && node && node->linkRec.segNo > 0 && tower->Jg.FromHandle(j.baseJgHandle1)
            && tower->Jg.FromHandle(j.baseJgHandle2))
            joint = &j;
    }
    ASSERT_NE(joint, nullptr);
    const uint32_t node = joint->baseNodeHandle, first = joint->baseJgHandle1, second = joint->baseJgHandle2;
    const int32_t segNo = tower->Node.FromHandle(node)->linkRec.segNo;
    FromMenu(32968); // 删除角钢接头
    Pick(tower->Node.FromHandle(node));
    view->OnKeyDown(27);
    ASSERT_EQ(tower->Node.FromHandle(node)->linkRec.jointHandle, 0u);

    FromMenu(32914); // 角钢接头
    Pick(tower->Node.FromHandle(node));
    ui.AnswerDialog("CDesJointBaseJgDlg", IDOK);
    ui.AnswerDialog("CDesJointBaseJgDlg", IDOK);
    ui.AnswerDialogAs<CDesJointDlg>("CDesJointDlg", IDOK, [](CDesJointDlg& d) { d.m_iMirMsg = 0; });
    ui.AnswerDialog("CJointGaugeDlg", IDOK);
    Pick(tower->Jg.FromHandle(first));
    Pick(tower->Jg.FromHandle(second));
    view->OnKeyDown(27);
    ASSERT_EQ(ui.LastMessage(), CString("接头设计成功!"));
    const CJoint* made = tower->Joint.FromHandle(tower->Node.FromHandle(node)->linkRec.jointHandle);
    ASSERT_NE(made, nullptr);
    for (const CJointPartKey& key : made->jgList) {
        if (const CJgPart* jg = tower->Jg.FromHandle(key.handle))
            EXPECT_EQ(jg->segNo, segNo) << "splice angle 0x" << std::hex << key.handle;
    }
    SaveAndReopen("joint-designed.vek");
}

// tower.vek: the angle 0x23 given segment 4 (指定构件分段号), then 撤消: the tower's current segment
// number comes back too (the file differed at byte 240, the stored current segment).
TEST_F(EditSessionFrame, UndoOfASegmentNumberGivesBackTheTowersCurrentSegment)
{
    Open("tower.vek");
    const std::string opened = Saved("opened.vek");
    const uint16_t current = tower->m_nSegNum;
    Select(0x23);
    ui.AnswerInput(CString("4"), "请输入当前分段号");
    FromMenu(40079);
    ASSERT_EQ(tower->Jg.FromHandle(0x23)->segNo, 4);
    ASSERT_EQ(tower->m_nSegNum, 4);
    Undo();
    EXPECT_EQ(tower->m_nSegNum, current);
    ExpectSameModel(Saved("undone.vek"), opened, "the segment number undone");
}

// tower.vek: 角钢等分点 on 0x23 in three parts with Z-axis symmetry, the same on 0x29 with X-axis
// symmetry, then 重复节点合并: nodes at one point are merged, and each kept node names its mirrors
// and is named back ("node 0x4B mirror 2 is 0x35, which does not name it back" was saved to the
// file). Undone step by step, the model is the file as opened.
TEST_F(EditSessionFrame, MergedNodesKeepTheirMirrorLinksBothWays)
{
    Open("tower.vek");
    const std::string opened = Saved("opened.vek");
    DivideAngle(0x23, 3, 3);
    DivideAngle(0x29, 3, 2);
    const int32_t nodes = tower->Node.GetNodeNum();
    FromMenu(32977);
    EXPECT_LT(tower->Node.GetNodeNum(), nodes);
    SaveAndReopen("merged.vek");
    ExpectTheDataCheckPasses("after the merge");
}

TEST_F(EditSessionFrame, MergedNodesAreUndoneToTheFileAsOpened)
{
    Open("tower.vek");
    const std::string opened = Saved("opened.vek");
    DivideAngle(0x23, 3, 3);
    DivideAngle(0x29, 3, 2);
    FromMenu(32977);
    while (UndoSteps() > 0)
        Undo();
    ExpectSameModel(Saved("undone.vek"), opened, "every step undone");
}

// tower-with-feet.vek: 转换为组合角钢 of the angle 0x34; the combined angle takes over its handle, and
// the bolts designed from it find their datum there: F3 passes (it reported
// "0X71螺栓位置设计缺少基准角钢" ten times).
TEST_F(EditSessionFrame, TheDataCheckPassesAfterAConversionToACombinedAngle)
{
    Open("tower-with-feet.vek");
    ExpectTheDataCheckPasses("as opened");
    CombineJgSymmetryDlg() = CSymmetryDlg();
    ASSERT_TRUE(Frame()->OnCommand(32954)); // 视图 > 透视图: every angle shown
    Select(0x34);
    ui.AnswerDialogAs<CGroupJgStyleDlg>("CGroupJgStyleDlg", IDOK, [](CGroupJgStyleDlg& d) { d.m_iStyle = 2; });
    FromMenu(32901);
    ASSERT_NE(tower->GroupJg.FromHandle(0x34), nullptr) << ui.LastMessage().Str();
    ExpectTheDataCheckPasses("after the conversion");
}

// An angle whose leg normals lie in one line, or that has none (a link in a walk made one), names
// no plane for the sub-angles of a combined angle: they were made without a normal design, and F3
// reported each ("角钢X肢法线计算过程中缺少参照角钢"). The conversion leaves such an angle as it is
// and says so.
TEST_F(EditSessionFrame, AnAngleWithItsLegNormalsInOneLineIsNotConverted)
{
    Open("tower.vek");
    CJgPart* jg = tower->Jg.FromHandle(0x23);
    ASSERT_NE(jg, nullptr);
    jg->SetWingNormY(jg->normX, 1);
    CombineJgSymmetryDlg() = CSymmetryDlg();
    ASSERT_TRUE(Frame()->OnCommand(32954));
    Select(0x23);
    ui.AnswerDialogAs<CGroupJgStyleDlg>("CGroupJgStyleDlg", IDOK, [](CGroupJgStyleDlg& d) { d.m_iStyle = 1; });
    FromMenu(32901);
    EXPECT_TRUE(Said("角钢0X23的两肢法线为空或共线,无法确定组合角钢各子角钢的肢法线,未转换!请先修正该角钢的肢法线设计"));
    EXPECT_EQ(ui.LastMessage(), CString("已成功转换0根角钢为组合角钢!"));
    EXPECT_EQ(tower->GroupJg.FromHandle(0x23), nullptr);
    EXPECT_EQ(UndoSteps(), 0);
}

// tower-with-feet.vek: 0x34 converted to a combined angle, then 填板布置 along the whole of it (one
// pick of the combined angle, the offered layout). The filler bolts take their axis from the datum
// sub-angle's leg as a design, so F3 passes (each bolt was reported: "螺栓法线设计缺少基准角钢");
// 撤消 gives back the model before the fillers, and a save and an open change nothing.
TEST_F(EditSessionFrame, TheDataCheckPassesAfterFillerPlatesOnACombinedAngle)
{
    Open("tower-with-feet.vek");
    CombineJgSymmetryDlg() = CSymmetryDlg();
    ASSERT_TRUE(Frame()->OnCommand(32954)); // 视图 > 透视图: every angle shown
    Select(0x34);
    ui.AnswerDialogAs<CGroupJgStyleDlg>("CGroupJgStyleDlg", IDOK, [](CGroupJgStyleDlg& d) { d.m_iStyle = 2; });
    FromMenu(32901);
    view->Entities()->ClearSelection();
    ASSERT_NE(tower->GroupJg.FromHandle(0x34), nullptr);
    ExpectTheDataCheckPasses("after the conversion");
    const std::string converted = Saved("converted.vek");
    const int32_t plates = tower->Plank.GetNodeNum(), steps = UndoSteps();

    FillPlankLayoutDlg() = CFillPlankLayoutDlg();
    FromMenu(kLayFillPlankCommand);
    ui.AnswerDialog("CFillPlankLayoutDlg", IDOK);
    Pick(tower->GroupJg.FromHandle(0x34));
    view->OnKeyDown(27);
    ASSERT_GT(tower->Plank.GetNodeNum(), plates);
    EXPECT_EQ(UndoSteps(), steps + 1);
    ExpectTheDataCheckPasses("after the fillers");
    const std::string filled = Saved("filled.vek");
    Undo();
    ExpectSameModel(Saved("undone.vek"), converted, "the fillers undone");
    ExpectTheSameWhenReopened("filled.vek");
    ExpectTheDataCheckPasses("the fillers reopened");
}

// tower-with-feet.vek: a foot deleted (删除塔脚板) and designed again at its node on its main angle,
// the offered answers taken: F3 passes, 撤消 gives back the model before the design, and a save and
// an open change nothing.
TEST_F(EditSessionFrame, TheDataCheckPassesAfterAFootDesignedAgain)
{
    Open("tower-with-feet.vek");
    ASSERT_GT(tower->Foot.GetNodeNum(), 0);
    const uint32_t node = tower->Foot.begin()->baseNodeHandle, jg = tower->Foot.begin()->baseJgHandle;
    FromMenu(32987);
    Pick(tower->Node.FromHandle(node));
    view->OnKeyDown(27);
    ASSERT_EQ(ui.LastMessage(), CString("成功删除此处底脚板"));
    ExpectTheDataCheckPasses("after the foot is deleted");
    const std::string deleted = Saved("deleted.vek");
    const int32_t feet = tower->Foot.GetNodeNum();

    FootPlankStepDlg() = CFootPlankDlg();
    FromMenu(32857);
    ui.AnswerDialog("CFootPlankParaDlg", IDOK);
    ui.AnswerDialog("CFootPlankDlg", IDOK);
    ui.AnswerDialog("CJgEndParaDlg", IDOK);
    ui.AnswerDialog("CJgOddLsDlg", IDOK);
    Pick(tower->Node.FromHandle(node));
    Pick(tower->Jg.FromHandle(jg));
    view->OnKeyDown(27);
    ASSERT_EQ(tower->Foot.GetNodeNum(), feet + 1);
    ExpectTheDataCheckPasses("after the foot is designed");
    Saved("designed.vek");
    Undo();
    ExpectSameModel(Saved("undone.vek"), deleted, "the foot design undone");
    ExpectTheSameWhenReopened("designed.vek");
}

// tower-with-feet.vek: 脚钉布置 on a leg's main angle picked in the front view, bottom up at the
// offered spaces: F3 passes, 撤消 gives back the file as opened, and a save and an open change
// nothing.
TEST_F(EditSessionFrame, TheDataCheckPassesAfterStepBolts)
{
    Open("tower-with-feet.vek");
    const std::string opened = Saved("opened.vek");
    ShowFront();
    const CJgPart* leg = tower->Jg.FromHandle(0x23);
    ASSERT_NE(leg, nullptr);
    const f3dPoint mid = (leg->startPos + leg->endPos) * 0.5;
    Click(QPoint(5, 5));
    ui.AnswerMessage(IDNO, "脚钉自下向上布置(Y)还是自上向下布置(N)?");
    for (int i = 0; i < 9; ++i)
        ui.AnswerDialog("CStepBoltSpaceDlg", IDOK);
    InPicks({
        [&] { Click(ScreenOf(mid)); },
        [&] { view->OnContextMenu(10, 10); },
    });
    const int32_t bolts = tower->Ls.GetNodeNum();
    FromMenu(kLayFootNailCommand);
    ASSERT_GT(tower->Ls.GetNodeNum(), bolts);
    ExpectTheDataCheckPasses("after the step bolts");
    Saved("steps.vek");
    Undo();
    ExpectSameModel(Saved("undone.vek"), opened, "the step bolts undone");
    ExpectTheSameWhenReopened("steps.vek");
}

// 偏移点 from the lower node of the leg angle 0x23 along it, 500 mm up and 300 mm down with every
// symmetry offered, on each shipped example: F3 passes, 撤消 gives back the file as opened, and a
// save and an open change nothing.
TEST_F(EditSessionFrame, OffsetPointsAreUndoneAndKeptThroughAReopen)
{
    for (const char* example : { "tower.vek", "tower-with-feet.vek", "tower-with-bent-legs.vek" }) {
        SCOPED_TRACE(example);
        Open(example);
        const std::string opened = Saved("opened.vek");
        ASSERT_TRUE(Frame()->OnCommand(32954));
        CJgPart* leg = tower->Jg.FromHandle(0x23);
        ASSERT_NE(leg, nullptr);
        const int32_t nodes = tower->Node.GetNodeNum();
        FromMenu(32796);
        Pick(leg->startNode);
        ui.AnswerDialogAs<COffsetNodeDlg>("COffsetNodeDlg", IDOK, [](COffsetNodeDlg& d) {
            d.m_fUpOffset = 500;
            d.m_fDownOffset = 300;
        });
        Pick(leg);
        view->OnKeyDown(27);
        ASSERT_GT(tower->Node.GetNodeNum(), nodes);
        EXPECT_EQ(UndoSteps(), 1);
        ExpectTheDataCheckPasses("after the offset points");
        Saved("offset.vek");
        Undo();
        ExpectSameModel(Saved("undone.vek"), opened, "the offset points undone");
        ExpectTheSameWhenReopened("offset.vek");
    }
}

// 等高点 on tower-with-feet.vek: the first angle with a node between its ends' heights, the node
// picked first and then the angle, the offered symmetry: F3 passes, 撤消 gives back the file as
// opened, and a save and an open change nothing.
TEST_F(EditSessionFrame, AnEqualHeightPointIsUndoneAndKeptThroughAReopen)
{
    Open("tower-with-feet.vek");
    const std::string opened = Saved("opened.vek");
    ASSERT_TRUE(Frame()->OnCommand(32954));
    CJgPart* angle = nullptr;
    CNode* base = nullptr;
    for (CJgPart& jg : tower->Jg) {
        if (base || !jg.startNode || !jg.endNode)
            continue;
        const double low = std::min(jg.startNode->pos.z, jg.endNode->pos.z);
        const double high = std::max(jg.startNode->pos.z, jg.endNode->pos.z);
        for (CNode& n : tower->Node) {
            if (!base && n.pos.z > low + 100 && n.pos.z < high - 100) {
                base = &n;
                angle = &jg;
            }
        }
    }
    ASSERT_NE(base, nullptr);
    const int32_t nodes = tower->Node.GetNodeNum();
    FromMenu(32798);
    Pick(base);
    ui.AnswerDialog("CEqualHeightNodeDlg", IDOK);
    Pick(angle);
    view->OnKeyDown(27);
    ASSERT_GT(tower->Node.GetNodeNum(), nodes);
    EXPECT_EQ(UndoSteps(), 1);
    ExpectTheDataCheckPasses("after the equal-height points");
    Saved("equal-height.vek");
    Undo();
    ExpectSameModel(Saved("undone.vek"), opened, "the equal-height points undone");
    ExpectTheSameWhenReopened("equal-height.vek");
}

// On each shipped example an X brace linked across the front face between the leg angle 0x23's end
// nodes and their X mirrors, the crossing made by 正面塔身斜材交叉点, then 单交叉点 at it with the
// offered answers: F3 passes, 撤消 gives back the model before the bolt, and a save and an open
// change nothing.
TEST_F(EditSessionFrame, ASingleCrossBoltIsUndoneAndKeptThroughAReopen)
{
    for (const char* example : { "tower.vek", "tower-with-feet.vek", "tower-with-bent-legs.vek" }) {
        SCOPED_TRACE(example);
        Open(example);
        auto at = [this](const f3dPoint& p) -> CNode* {
            for (CNode& n : tower->Node) {
                if ((n.pos - p).mod() < 1e-3)
                    return &n;
            }
            return nullptr;
        };
        const CJgPart* leg = tower->Jg.FromHandle(0x23);
        ASSERT_NE(leg, nullptr);
        const f3dPoint a = leg->startNode->pos, b = leg->endNode->pos;
        const CNode* a2 = at(f3dPoint(-a.x, a.y, a.z));
        const CNode* b2 = at(f3dPoint(-b.x, b.y, b.z));
        ASSERT_TRUE(a2 && b2);
        auto diagonal = [](CLinkJgDlg& d) {
            d.m_iPosition = 1;
            d.m_iJgType = 1;
            d.m_iSymmetry = 0;
            d.m_sJgGuiGe = "63X5";
        };
        ShowFront();
        Link(leg->startNode->handle, b2->handle, diagonal);
        Link(a2->handle, leg->endNode->handle, diagonal);
        ui.AnswerMessage(IDYES, "真的要定义塔身正面斜材交叉点吗?");
        FromMenu(32792);
        CNode* cross = nullptr;
        for (CNode& n : tower->Node) {
            if (!cross && n.attachType == NODE_ATTACH_CROSS)
                cross = &n;
        }
        ASSERT_NE(cross, nullptr) << ui.LastMessage().Str();
        ExpectTheDataCheckPasses("after the crossing");
        const std::string crossed = Saved("crossed.vek");
        const int32_t steps = UndoSteps(), bolts = tower->Ls.GetNodeNum();

        ASSERT_TRUE(Frame()->OnCommand(32954));
        FromMenu(kDesignCrossNodeCommand);
        ui.AnswerDialog("CSymmetryDlg", IDOK);
        Pick(cross);
        view->OnKeyDown(27);
        ASSERT_EQ(ui.LastMessage(), CString("此交叉点设计成功"));
        EXPECT_GT(tower->Ls.GetNodeNum(), bolts);
        EXPECT_EQ(UndoSteps(), steps + 1);
        ExpectTheDataCheckPasses("after the cross bolt");
        Saved("bolted.vek");
        Undo();
        ExpectSameModel(Saved("undone.vek"), crossed, "the cross bolt undone");
        ExpectTheSameWhenReopened("bolted.vek");
    }
}


// tower-with-feet.vek: 角钢等分点 on the leg angle 0x23 (3 parts, Z-axis symmetry), then 连接塔材 from a new
// node to the X mirror of the leg's lower node in the front view: the new nodes take the segment of the angle they lie on,
// the new members that of their nodes, as the detailer gave the model (they had none, and 构件编号
// refused after the segment check). Numbering then runs.
TEST_F(EditSessionFrame, NodesAndMembersMadeInTheSessionTakeTheirSegment)
{
    Open("tower-with-feet.vek");
    const int32_t segNo = tower->Jg.FromHandle(0x23)->segNo;
    ASSERT_GT(segNo, 0);
    std::vector<CString> lacking;
    CheckContext context;
    context.reportFolder = vektest::Home();
    ASSERT_EQ(CheckPartSegI(*tower, context, nullptr, &lacking), 1) << "as opened: " << lacking.size();
    std::set<uint32_t> old;
    for (const CNode& n : tower->Node)
        old.insert(n.handle);
    for (const CJgPart& jg : tower->Jg)
        old.insert(jg.handle);
    DivideAngle(0x23, 3, 3);
    const CNode* made = nullptr;
    for (const CNode& n : tower->Node) {
        if (!old.count(n.handle)) {
            EXPECT_EQ(n.linkRec.segNo, segNo) << "node 0x" << std::hex << n.handle;
            if (!made && n.fatherJgHandle == 0x23)
                made = &n;
        }
    }
    ASSERT_NE(made, nullptr);
    // The X mirror of the leg's lower node, across the front face.
    const f3dPoint low = tower->Jg.FromHandle(0x23)->endNode->pos;
    const CNode* across = nullptr;
    for (const CNode& n : tower->Node) {
        if ((n.pos - f3dPoint(-low.x, low.y, low.z)).mod() < 1e-3)
            across = &n;
    }
    ASSERT_NE(across, nullptr);
    ShowFront();
    Link(made->handle, across->handle, [](CLinkJgDlg& d) {
        d.m_iPosition = 1;
        d.m_iJgType = 1;
        d.m_iSymmetry = 0;
        d.m_sJgGuiGe = "63X5";
    });
    int32_t links = 0;
    for (const CJgPart& jg : tower->Jg) {
        if (old.count(jg.handle) || jg.classFlags != JG_CLASS_PLAIN)
            continue;
        ++links;
        EXPECT_EQ(jg.segNo, segNo) << "angle 0x" << std::hex << jg.handle;
    }
    EXPECT_GT(links, 0) << ui.LastMessage().Str();
    ExpectTheDataCheckPasses("after the link");
    ui.ClearEvents();
    ui.AnswerMessage(IDYES, "真的要进行构件编号吗?");
    ui.AnswerMessage(IDNO, "是否将编号过程保存下来，以便再次编号使用？");
    FromMenu(40010);
    EXPECT_TRUE(Said("塔材编号完毕")) << ui.LastMessage().Str();
    SaveAndReopen("numbered.vek");
}

// A control point is made from nothing that has a segment: 构件编号 refuses, and says which node
// has none and what to do, with the node selected.
TEST_F(EditSessionFrame, NumberingThatIsRefusedNamesThePartsWithoutASegment)
{
    Open("tower-with-feet.vek");
    ControlPoint(2000, 2000, 15000, 0);
    const CNode* point = tower->Node.GetTail();
    ASSERT_NE(point, nullptr);
    ASSERT_EQ(point->linkRec.segNo, 0);
    const uint32_t h = point->handle;
    ui.ClearEvents();
    ui.AnswerMessage(IDYES, "真的要进行构件编号吗?");
    FromMenu(40010);
    EXPECT_EQ(ui.LastMessage(),
              FormatText("没有通过构件段号检查,不能进行构件编号!\n以下1个构件没有分段号(小于1):节点0X%X\n"
                         "请选中这些构件,用\"指定构件分段号\"为它们指定分段号后再进行构件编号",
                         h));
    // Given a segment as the message says, the numbering runs.
    ui.ClearEvents();
    ui.AnswerInput(CString("1"), "请输入当前分段号");
    FromMenu(40079);
    ASSERT_EQ(tower->Node.FromHandle(h)->linkRec.segNo, 1);
    ui.AnswerMessage(IDYES, "真的要进行构件编号吗?");
    ui.AnswerMessage(IDNO, "是否将编号过程保存下来，以便再次编号使用？");
    FromMenu(40010);
    EXPECT_TRUE(Said("塔材编号完毕")) << ui.LastMessage().Str();
}

// The commands that make plates and reshape or bend angles, each run as a detailer runs it (menu entry,
// picks with their prompts, the dialogs answered as offered) on a shipped example or on a small
// tower of its own: F3 passes after it where it passed before, it is one undo step, 撤消 gives back
// the bytes saved before it, and the model it made, saved, opened and saved again, is the same.
enum class MadeBy { FoldedPlate, SharedPlate, HoofPlate, MergedPlates, SquaredLegs, RedesignAll, EndBend };

struct CommandCase {
    const char* name;
    MadeBy command;
    const char* example; // null: a small tower built by the test
};

class CommandUndoneAndKept : public EditSessionFrame, public ::testing::WithParamInterface<CommandCase> {
protected:
    CommandUndoneAndKept() { designsParts = true; }
    void SetUp() override
    {
        FootPlankStepDlg() = CFootPlankDlg();
        HoofPlankStepDlg() = CFootPlankDlg();
    }
    // Whether 文件 > 数据完整性校验 passes now.
    bool DataCheckPasses()
    {
        ui.ClearEvents();
        FromMenu(33008);
        return ui.LastMessage() == CString("顺利通过数据完整性校验!");
    }
    CNode* NodeAt(double x, double y, double z, const char* layer) { return AddNode(x, y, z, layer); }

    // The model the command starts from: the example opened, or the program started on nothing
    // and the command's tower built.
    void Prepare(const CommandCase& c)
    {
        if (c.example) {
            Open(c.example);
        } else {
            app.reset();
            StartOn({});
        }
        switch (c.command) {
        case MadeBy::FoldedPlate: {
            // Two vertical angles on the front face (y = -500) at x = 1000 and x = -1000, each with
            // its X leg towards its partner on the back face, whose X leg points back to it.
            auto node = [this](double x, double y, double z) { return NodeAt(x, y, z, y < 0 ? "SPQ" : "SPH"); };
            auto jg = [this](CNode* s, CNode* e, f3dPoint normX) {
                return AddJg(s, e, normX, s->pos.y < 0 ? "SXQ" : "SXH");
            };
            first = node(1000, -500, 0);
            second = node(-1000, -500, 0);
            jg(first, node(1000, -500, 2000), f3dPoint(1, 0, 0));
            jg(node(-1000, -500, 2000), second, f3dPoint(-1, 0, 0));
            jg(node(1000, 500, 2000), node(1000, 500, 0), f3dPoint(1, 0, 0));
            jg(node(-1000, 500, 0), node(-1000, 500, 2000), f3dPoint(-1, 0, 0));
            break;
        }
        case MadeBy::SharedPlate: {
            // Two legs of a face, two diagonals from their tops meeting near the middle, and a ray.
            CNode* top1 = NodeAt(-1000, -1000, 0, "LZQ");
            CNode* top2 = NodeAt(1000, -1000, 0, "LZQ");
            AddJg(top1, NodeAt(-1000, -1000, 3000, "LZQ"), f3dPoint(0, -1, 0), "LZQ", 125, 10);
            AddJg(top2, NodeAt(1000, -1000, 3000, "LZQ"), f3dPoint(0, -1, 0), "LZQ", 125, 10);
            first = NodeAt(-100, -1000, 1500, "SXQ");
            second = NodeAt(100, -1000, 1500, "SXQ");
            a = AddJg(top1, first, f3dPoint(0, -1, 0), "SXQ");
            b = AddJg(top2, second, f3dPoint(0, -1, 0), "SXQ");
            ray = AddJg(first, NodeAt(-100, -1000, 3000, "SXQ"), f3dPoint(0, -1, 0), "SXQ");
            break;
        }
        case MadeBy::HoofPlate: {
            // A leg down to the foot node and the angle on below it, 125 x 10.
            auto leg = [this](CNode* s, CNode* e) {
                CJgPart* jg = AddJg(s, e, f3dPoint(0, 1, 0), "LZ1", 125, 10);
                jg->SetWingNormY(f3dPoint(1, 0, 0), 1);
                return jg;
            };
            first = NodeAt(1000, 1000, 3000, "LZ1");
            a = leg(NodeAt(1000, 1000, 0, "LZ1"), first);
            b = leg(first, NodeAt(1000, 1000, 4000, "LZ1"));
            break;
        }
        case MadeBy::MergedPlates:
            // Two plates on the face y = 0, each at a node of its own with a bolt.
            for (double x : { 0.0, 300.0 }) {
                CNode* node = NodeAt(x, 0, 1000, "SPQ");
                (first ? second : first) = node;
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
            }
            designsParts = false; // plates laid by hand, not designed
            break;
        case MadeBy::SquaredLegs: {
            // The leg angle 0x23 with its legs opened by 17 degrees, as an edit of its normals leaves it.
            a = tower->Jg.FromHandle(0x23);
            ASSERT_NE(a, nullptr);
            a->normY = (a->normY + a->normX * 0.3).normalized();
            designsParts = false;
            break;
        }
        case MadeBy::RedesignAll:
            designsParts = false;
            break;
        case MadeBy::EndBend: {
            // A leg rising to the node N = (0, 0, 2000), the brace a from N to (1000, 0, 3000) and
            // the horizontal b through N whose X leg stands in the plane y = 0.
            auto angle = [this](CNode* s, CNode* e, f3dPoint normX, f3dPoint normY) {
                CJgPart* jg = tower->Jg.Add(true);
                jg->startNode = s;
                jg->endNode = e;
                jg->SetLayer("SXQ");
                jg->SetStartPos(s->pos);
                jg->SetEndPos(e->pos);
                jg->normX = normX;
                jg->normY = normY;
                jg->EditStartPosPara().ridgeStyle = jg->EditEndPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
                return jg;
            };
            first = NodeAt(0, 0, 2000, "SPQ");
            angle(NodeAt(0, 0, 0, "SPQ"), first, f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
            a = angle(
                first, NodeAt(1000, 0, 3000, "SPQ"), f3dPoint(0, -1, 0), f3dPoint(1, 0, -1).normalized());
            b = angle(NodeAt(-1500, 0, 2000, "SPQ"), NodeAt(1500, 0, 2000, "SPQ"), f3dPoint(0, 1, 0),
                f3dPoint(0, 0, 1));
            designsParts = false;
            break;
        }
        }
        ui.ClearEvents();
    }

    // The command from its menu entry, with its picks and answers.
    void Run(const CommandCase& c)
    {
        switch (c.command) {
        case MadeBy::FoldedPlate: {
            ShowFront();
            ui.AnswerDialog("CDesSpecialPlankDlg", IDOK);
            ui.AnswerDialog("CFoldPlankBaseDlg", IDOK);
            ui.AnswerDialog("CDesJgEndDlg", IDOK);
            ui.AnswerDialog("CDesJgEndDlg", IDOK);
            auto prompted = [this](size_t n) { return [this, n] { return PromptCount() >= n; }; };
            ClickInTurn({
                At(f3dPoint(1000, -500, 1000), prompted(2)),
                At(first->pos, prompted(3)),
                At(second->pos, prompted(4)),
                At(f3dPoint(-1000, -500, 1000), [this] { return !view->IsCommandRunning(); }),
            });
            FromMenu(kDesignFoldPlankCommand);
            break;
        }
        case MadeBy::SharedPlate:
            ShowFront();
            ui.AnswerDialog(CSharePlateJgDlg::kDialogName, IDOK);
            ui.AnswerDialog(CSharePlateJgDlg::kDialogName, IDOK);
            ui.AnswerDialog("CDesJgEndDlg", IDOK);
            ui.AnswerDialog(CDesSpecialPlankDlg::kDialogName, IDOK);
            InPicks({
                [this] { Click(ScreenOf((a->startNode->pos + first->pos) * 0.5)); },
                [this] { Click(ScreenOf((b->startNode->pos + second->pos) * 0.5)); },
                [this] { Click(ScreenOf(first->pos)); },
                [this] { Click(ScreenOf(second->pos)); },
                [this] { Click(ScreenOf(f3dPoint(-100, -1000, 2500))); },
            });
            FromMenu(kDesignSharePlankCommand);
            break;
        case MadeBy::HoofPlate:
            FromMenu(kDesignHoofPlankCommand.menuId);
            ui.AnswerDialog("CFootPlankParaDlg", IDOK);
            ui.AnswerDialog("CFootPlankDlg", IDOK);
            Pick(first);
            Pick(a);
            Pick(b);
            view->OnKeyDown(27);
            break;
        case MadeBy::MergedPlates:
            ShowFront();
            FromMenu(kMergePlanksCommand);
            Pick(first);
            Pick(second);
            view->OnKeyDown(27);
            break;
        case MadeBy::SquaredLegs:
            ASSERT_TRUE(Frame()->OnCommand(32954)); // 视图 > 透视图: every angle shown
            Select(a->handle);
            FromMenu(33010);
            break;
        case MadeBy::RedesignAll:
            FromMenu(33009);
            break;
        case MadeBy::EndBend:
            // 端头制弯 of the brace at N against the horizontal's leg, every value as offered.
            ShowFront();
            ui.AnswerMessage(IDYES, "请选择跨越角钢的基准肢X(Y)/Y(N)为跨越基准肢");
            ui.AnswerDialog("CInputDlg", IDOK);
            ui.AnswerDialog("CInputDlg", IDOK);
            ui.AnswerDialog("CDesBendLineDlg", IDOK);
            InPicks({
                [this] { Click(first->pos); },
                [this] { Click(a->startPos + (a->endPos - a->startPos) * (1.0 / 3)); },
                [this] { Click(b->startPos + (b->endPos - b->startPos) * (1.0 / 3)); },
            });
            FromMenu(32884);
            EXPECT_EQ(ui.LastMessage(), CString("角钢端头制弯成功"));
            EXPECT_EQ(tower->HuoQuJg.GetNodeNum(), 1);
            break;
        }
    }

    CNode* first = nullptr;
    CNode* second = nullptr;
    CJgPart* a = nullptr;
    CJgPart* b = nullptr;
    CJgPart* ray = nullptr;
};

TEST_P(CommandUndoneAndKept, TheDataCheckUndoAndAReopen)
{
    const CommandCase& c = GetParam();
    Prepare(c);
    if (HasFatalFailure())
        return;
    const bool checked = DataCheckPasses();
    const std::string before = Saved("before.vek");
    const int32_t steps = UndoSteps();
    ui.ClearEvents();
    Run(c);
    if (HasFatalFailure())
        return;
    const std::vector<CString> said = ui.Messages();
    const std::string after = Saved("after.vek");
    if (c.command == MadeBy::RedesignAll && after == before) {
        // A model whose designs hold already is designed again to the same bytes: nothing to undo.
        EXPECT_EQ(UndoSteps(), steps);
        return;
    }
    ASSERT_NE(after, before) << "the command changed nothing; it said: " << (said.empty() ? "" : said.back().Str());
    EXPECT_EQ(UndoSteps(), steps + 1);
    if (checked) {
        EXPECT_TRUE(DataCheckPasses()) << "after the command: " << ui.LastMessage().Str();
    }
    Undo();
    ExpectSameModel(Saved("undone.vek"), before, "the command undone");
    ExpectTheSameWhenReopened("after.vek");
    if (checked) {
        EXPECT_TRUE(DataCheckPasses()) << "the model reopened: " << ui.LastMessage().Str();
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandUndoneAndKept,
    ::testing::Values(CommandCase { "FoldedPlate", MadeBy::FoldedPlate, nullptr },
        CommandCase { "SharedPlate", MadeBy::SharedPlate, nullptr },
        CommandCase { "HoofPlate", MadeBy::HoofPlate, nullptr },
        CommandCase { "MergedPlates", MadeBy::MergedPlates, nullptr },
        CommandCase { "SquaredLegsOnTower", MadeBy::SquaredLegs, "tower.vek" },
        CommandCase { "SquaredLegsOnBentLegs", MadeBy::SquaredLegs, "tower-with-bent-legs.vek" },
        CommandCase { "RedesignAllOnTower", MadeBy::RedesignAll, "tower.vek" },
        CommandCase { "RedesignAllOnFeet", MadeBy::RedesignAll, "tower-with-feet.vek" },
        CommandCase { "RedesignAllOnBentLegs", MadeBy::RedesignAll, "tower-with-bent-legs.vek" },
        CommandCase { "EndBend", MadeBy::EndBend, nullptr }),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

} // namespace
