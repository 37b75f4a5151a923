// 撤消 of 打断角钢 through the main frame on tower-with-bent-legs.vek, after the edits a detailer makes
// around the angle first, every dialog as offered: the undo gives back every part as it was, to the
// byte.
#include "design/foot/foot_plank_cmd.h"
#include "design/plate/jg_end_ls.h"
#include "design/plate/single_ls_end.h"
#include "designcmd/offered_answers_ui.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "model/tower/undo.h"
#include "geometry/entities/line3d.h"
#include "view_clicks.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

using namespace frametest;

namespace {

class SplitUndoFrame : public ViewClicksFrame {
protected:
    void SetUp() override
    {
        StartOn({ (std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples"
            / "tower-with-bent-legs.vek")
                      .string() });
        DivideJgDlg() = CDivideJgDlg();
        offered = std::make_unique<OfferedAnswersUI>();
    }
    void TearDown() override
    {
        offered.reset();
        DivideJgDlg() = CDivideJgDlg();
    }
    std::string Saved(const char* name)
    {
        const std::filesystem::path path = vektest::Home() / name;
        EXPECT_TRUE(app->GetVekDoc()->OnSaveDocument(path));
        return FileBytes(path);
    }
    // The angles' ridge lines.
    std::map<uint32_t, std::pair<f3dPoint, f3dPoint>> Ridges()
    {
        std::map<uint32_t, std::pair<f3dPoint, f3dPoint>> ridges;
        for (const CJgPart& jg : tower->Jg)
            ridges[jg.handle] = { jg.startPos, jg.endPos };
        return ridges;
    }
    // The part selected in the perspective view, which shows every part.
    void SelectInPerspective(uint32_t h)
    {
        ASSERT_TRUE(Frame()->OnCommand(32954));
        view->Entities()->SetEntitySelected(static_cast<int32_t>(h), 1);
    }
    CPart* Part(uint32_t h) { return tower->FromHandle(h); }

    std::unique_ptr<OfferedAnswersUI> offered;
};

// 塔材分段 of the horizontal 0x38 at 35 % of its length (symmetry entry 4), which cuts its mirror
// 0x36 as well; 去除角钢开合角 on the piece 0x7C the cut made of 0x36; 角钢等分点 of the piece 0x76
// in two (Z-axis symmetry); 单塔材端点 of 0x36 at 0x7B; then 打断角钢 of 0x36 at the division's node
// on it. The split works the pieces' positions out again, and with them the angles their ends are
// placed on: 0x7C, whose legs were squared, moved 6.4 mm, and 撤消 of the split left it there.
TEST_F(SplitUndoFrame, UndoOfASplitPutsBackTheAnglesItsDesignMoved)
{
    const CJgPart* cut = tower->Jg.FromHandle(0x38);
    ASSERT_NE(cut, nullptr);
    const double at = std::round(0.35 * (cut->endNode->pos - cut->startNode->pos).mod());
    offered->edits["CSegmentDlg"] = [at](CDialogRecord& r) {
        auto& d = static_cast<CSegmentDlg&>(r);
        d.m_iAxis = 3;
        d.m_iSymmetry = 4;
        d.OnInitDialog();
        d.m_fDist = at;
        d.OnAdd();
    };
    FromMenu(32774); // 塔材分段
    view->OnPickFinish(0x38, 1);
    view->OnKeyDown(27);
    // The cut's piece of the mirror 0x36 that runs on from it to the leg.
    ASSERT_NE(tower->Jg.FromHandle(0x7C), nullptr);
    SelectInPerspective(0x7C);
    FromMenu(33010); // 去除角钢开合角
    view->Entities()->ClearSelection();
    offered->edits["CDivideJgDlg"] = [](CDialogRecord& r) {
        auto& d = static_cast<CDivideJgDlg&>(r);
        d.m_nCount = 2;
        d.m_iSymmetry = 3;
    };
    FromMenu(32788); // 角钢等分点
    Pick(Part(0x76));
    view->OnKeyDown(27);
    ASSERT_TRUE(Frame()->OnCommand(kLayJgEndLsCommand)); // 布置角钢端螺栓
    Pick(Part(0x32));
    Pick(Part(0x7C));
    view->OnKeyDown(27);
    for (int twice = 0; twice < 2; ++twice) {
        FromMenu(kDesignHoofPlankCommand.menuId); // 牛蹄板
        Pick(Part(0x79));
        Pick(Part(0x38));
        Pick(Part(0x7A));
        view->OnKeyDown(27);
    }
    ASSERT_TRUE(Frame()->OnCommand(kDesignSingleLsEndCommand)); // 单塔材端点
    Pick(Part(0x7B));
    Pick(Part(0x36));
    view->OnKeyDown(27);
    // The division's node that lies on 0x36.
    const CJgPart* split = tower->Jg.FromHandle(0x36);
    CNode* splitAt = nullptr;
    for (CNode& n : tower->Node) {
        if (n.handle > 0x7C && f3dLine(split->startNode->pos, split->endNode->pos).PtInLine(n.pos, 1e-6) == 2)
            splitAt = &n;
    }
    ASSERT_NE(splitAt, nullptr);

    const std::string before = Saved("before.vek");
    const auto ridges = Ridges();
    const int32_t steps = UndoBuffers().kinds.GetCount();
    FromMenu(335); // 打断角钢
    Pick(Part(0x36));
    Pick(splitAt);
    view->OnKeyDown(27);
    ASSERT_EQ(UndoBuffers().kinds.GetCount(), steps + 1) << offered->messages.size();
    FromMenu(57643); // 撤消
    for (const CJgPart& jg : tower->Jg) {
        auto it = ridges.find(jg.handle);
        ASSERT_NE(it, ridges.end()) << std::hex << jg.handle;
        EXPECT_LT((jg.startPos - it->second.first).mod(), 1e-6) << "angle 0x" << std::hex << jg.handle;
        EXPECT_LT((jg.endPos - it->second.second).mod(), 1e-6) << "angle 0x" << std::hex << jg.handle;
    }
    const std::string undone = Saved("undone.vek");
    EXPECT_TRUE(undone == before) << "the file after 撤消 differs from the one before the split";
}

} // namespace
