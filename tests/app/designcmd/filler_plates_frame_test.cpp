// Filler plates on a combined angle of a segment of its own, through the main frame (填板布置) and
// the part editor (添加填板): they belong to the combined angle's segment and legs from the moment
// they are made.
#include "commands/reshape_commands.h"
#include "design/plate/filler_plates.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/props/group_jg_dlgs.h"
#include "dialogs/props/plank_dlgs.h"
#include "dialogs/search/search_dialogs.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/plate/plankpart.h"
#include "view_clicks.h"

#include <filesystem>
#include <set>

using namespace frametest;

namespace {

class FillerPlatesFrame : public ViewClicksFrame {
protected:
    void SetUp() override
    {
        StartOn({ (std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples"
            / "tower-with-feet.vek")
                      .string() });
        CombineJgSymmetryDlg() = CSymmetryDlg();
        FillPlankLayoutDlg() = CFillPlankLayoutDlg();
    }
    void TearDown() override { FillPlankLayoutDlg() = CFillPlankLayoutDlg(); }
    void SelectInPerspective(uint32_t h)
    {
        ASSERT_TRUE(Frame()->OnCommand(32954));
        view->Entities()->ClearSelection();
        view->Entities()->SetEntitySelected(static_cast<int32_t>(h), 1);
    }
    // 0x34 given segment 5 (指定构件分段号), then 0x23 segment 2, the segment new parts are made in;
    // 0x34 converted to a combined angle. The plates there are before the fillers.
    void CombinedAngleOfSegmentFive()
    {
        SelectInPerspective(0x34);
        ui.AnswerInput(CString("5"), "请输入当前分段号");
        FromMenu(40079);
        SelectInPerspective(0x23);
        ui.AnswerInput(CString("2"), "请输入当前分段号");
        FromMenu(40079);
        SelectInPerspective(0x34);
        ui.AnswerDialogAs<CGroupJgStyleDlg>("CGroupJgStyleDlg", IDOK, [](CGroupJgStyleDlg& d) { d.m_iStyle = 2; });
        FromMenu(32901);
        view->Entities()->ClearSelection();
        group = tower->GroupJg.FromHandle(0x34);
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->segNo, 5);
        for (const CPlankPart& plate : tower->Plank)
            before.insert(plate.handle);
    }
    // The plates made since, each in the combined angle's segment and legs; how many.
    int NewPlatesInTheGroupsSegment()
    {
        int made = 0;
        for (const CPlankPart& plate : tower->Plank) {
            if (before.count(plate.handle))
                continue;
            ++made;
            EXPECT_EQ(plate.segNo, 5) << "plate 0x" << std::hex << plate.handle;
            EXPECT_EQ(plate.cfgWord, group->cfgWord) << "plate 0x" << std::hex << plate.handle;
        }
        return made;
    }
    CGroupJgPart* group = nullptr;
    std::set<uint32_t> before;
};

// 填板布置 along the combined angle with the offered layout.
TEST_F(FillerPlatesFrame, FillerPlatesLaidAlongTakeTheCombinedAnglesSegment)
{
    CombinedAngleOfSegmentFive();
    FromMenu(kLayFillPlankCommand);
    ui.AnswerDialog("CFillPlankLayoutDlg", IDOK);
    Pick(group);
    view->OnKeyDown(27);
    ui.Verify();
    EXPECT_GT(NewPlatesInTheGroupsSegment(), 0);
    SaveAndReopen("filled.vek");
}

// 文件 > 构件编辑器, 导入构件 0X34, 添加填板 as offered, 退出构件编辑器: the filler was made in segment 2,
// the one given last, and in the combined angle's segment only once the model was saved and opened
// again, so that the bills of the open model counted it in the other segment.
TEST_F(FillerPlatesFrame, AFillerAddedInThePartEditorTakesTheCombinedAnglesSegment)
{
    CombinedAngleOfSegmentFive();
    ASSERT_TRUE(Frame()->OnCommand(32983)); // 文件 > 构件编辑器
    ui.AnswerDialogAs<CSearchPartDlgRecord>(
        CSearchPartDlgRecord::kDialogName, IDOK, [](CSearchPartDlgRecord& d) { d.handleText = "0X34"; });
    ASSERT_TRUE(Frame()->OnCommand(32820)); // 文件 > 导入构件
    ui.AnswerDialogAs<CAddFillPlankDlg>(CAddFillPlankDlg::kDialogName, IDOK, [](CAddFillPlankDlg& d) {
        d.m_fWidth = 60;
        d.m_fHeight = 100;
    });
    ASSERT_TRUE(Frame()->OnCommand(32910)); // 添加填板
    ASSERT_TRUE(Frame()->OnCommand(32806)); // 文件 > 退出构件编辑器
    ui.Verify();
    EXPECT_EQ(NewPlatesInTheGroupsSegment(), 1);
    SaveAndReopen("filled.vek");
}

} // namespace
