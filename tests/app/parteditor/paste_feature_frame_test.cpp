// 编辑 > 粘贴特征 of the part editor on tower-with-feet.vek through the main frame: features copied from
// one part (文件 > 导入构件, everything selected, 编辑 > 复制特征) and pasted onto another, then back
// to the tower (文件 > 退出构件编辑器). Every bolt pasted stands in a part, its normal has its datum
// (文件 > 数据完整性校验, F3), and the model saved and opened again is the model saved.
#include "dialogs/parteditor/editor_dialogs.h"
#include "dialogs/props/group_jg_dlgs.h"
#include "dialogs/search/search_dialogs.h"
#include "import_part.h"
#include "model/parts/angle/groupjg.h"
#include "model/tower/tower.h"
#include "view_clicks.h"

#include <QCoreApplication>
#include <QTest>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace frametest;

namespace {

class PasteFeatureFrame : public ViewClicksFrame {
protected:
    void SetUp() override
    {
        StartOn({ (std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples"
            / "tower-with-feet.vek")
                      .string() });
    }
    void Import(uint32_t h) { ImportPartIntoEditor(ui, Frame(), view, h); }
    // 文件 > 构件编辑器, the part the features come from, everything of its drawing selected and
    // 编辑 > 复制特征, then the part they go to.
    void CopyFeatures(uint32_t from, uint32_t to)
    {
        ASSERT_TRUE(Frame()->OnCommand(32983));
        Import(from);
        view->Entities()->SetAllSelected(1);
        ASSERT_TRUE(Frame()->OnCommand(32912));
        Import(to);
    }
    // 文件 > 数据完整性校验 (F3): what it said, or the report it showed.
    std::string DataCheck()
    {
        ui.ClearEvents();
        FromMenu(33008);
        std::string report;
        for (const UIEvent& e : ui.EventsOf(UIEvent::report))
            report += FileBytes(std::filesystem::path(e.text.Str()));
        return report.empty() ? ui.LastMessage().Str() : report;
    }
    std::string Saved(const char* name)
    {
        const std::filesystem::path path = vektest::Home() / name;
        EXPECT_TRUE(app->GetVekDoc()->OnSaveDocument(path));
        return FileBytes(path);
    }
};

// The angle 0x23's features (its holes) pasted as new bolts with no offset onto the plate 0x50,
// which already shares two of them: each pasted bolt either stands in the plate or is not made.
// A new bolt at a place where the plate already had one of its size was left in no part at all.
TEST_F(PasteFeatureFrame, NewBoltsPastedOntoAPlateEachStandInIt)
{
    ASSERT_EQ(DataCheck(), "顺利通过数据完整性校验!");
    const std::set<uint32_t> freeBefore = BoltsNoPartHolds();
    const int32_t boltsBefore = tower->Ls.GetNodeNum();
    CopyFeatures(0x23, 0x50);
    ui.AnswerMessage(IDNO, "是对已有螺栓的再引用(Y)还是新生成螺栓体(N)?");
    ui.AnswerMessage(IDYES, "生成统计螺栓(Y)还是螺栓孔(N)?");
    ui.AnswerDialog("CModifyPartPosDlg", IDOK);
    ASSERT_TRUE(Frame()->OnCommand(32913)); // 编辑 > 粘贴特征
    ASSERT_TRUE(Frame()->OnCommand(32806)); // 文件 > 退出构件编辑器
    EXPECT_GT(tower->Ls.GetNodeNum(), boltsBefore);
    EXPECT_EQ(BoltsNoPartHolds(), freeBefore);
    EXPECT_EQ(DataCheck(), "顺利通过数据完整性校验!");
    SaveAndReopen("pasted.vek");
    EXPECT_EQ(BoltsNoPartHolds(), freeBefore);
}

// The plate 0x50 with its bolts pasted onto the angle 0x26 converted to a combined angle: the
// copies of its bolts came with no normal design (F3: "螺栓法线设计缺少基准角钢"), and the new
// plate had segment 0 until the model was read again, which gives it the angle's.
TEST_F(PasteFeatureFrame, APlatePastedOntoACombinedAngleHasItsBoltsNormalsAndItsSegment)
{
    ASSERT_TRUE(Frame()->OnCommand(32954));
    view->Entities()->SetEntitySelected(0x26, 1);
    ui.AnswerDialog("CGroupJgStyleDlg", IDOK);
    FromMenu(32901); // 转换为组合角钢
    view->Entities()->ClearSelection();
    CGroupJgPart* group = tower->GroupJg.FromHandle(0x26);
    ASSERT_NE(group, nullptr) << ui.LastMessage().Str();
    ASSERT_EQ(DataCheck(), "顺利通过数据完整性校验!");
    const int32_t platesBefore = tower->Plank.GetNodeNum();
    CopyFeatures(0x50, 0x26);
    ui.AnswerDialog("CModifyPartPosDlg", IDOK);
    ASSERT_TRUE(Frame()->OnCommand(32913)); // 编辑 > 粘贴特征
    ASSERT_TRUE(Frame()->OnCommand(32806)); // 文件 > 退出构件编辑器
    ASSERT_EQ(tower->Plank.GetNodeNum(), platesBefore + 1);
    const CPlankPart* pasted = tower->Plank.GetTail();
    const uint32_t hPasted = pasted->handle;
    const int32_t segNo = pasted->segNo;
    EXPECT_EQ(segNo, group->segNo);
    EXPECT_GT(pasted->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(DataCheck(), "顺利通过数据完整性校验!");
    SaveAndReopen("pasted.vek");
    ASSERT_NE(tower->Plank.FromHandle(hPasted), nullptr);
    EXPECT_EQ(tower->Plank.FromHandle(hPasted)->segNo, segNo);
}

} // namespace
