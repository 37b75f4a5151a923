// 塔材分段 through the main frame with a symmetry, on members whose mirrors are no longer the mirror
// images of them: the cut is made where a mirror lies as the member's image, and nowhere else.
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "model/tower/undo.h"
#include "view_clicks.h"

#include <cmath>
#include <filesystem>
#include <string>

using namespace frametest;

namespace {

class SegmentMirrorsFrame : public ViewClicksFrame {
protected:
    void SetUp() override
    {
        StartOn({ (std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples"
            / "tower-with-feet.vek")
                      .string() });
    }
    std::string Saved(const char* name)
    {
        const std::filesystem::path path = vektest::Home() / name;
        EXPECT_TRUE(app->GetVekDoc()->OnSaveDocument(path));
        return FileBytes(path);
    }
    // 输入 > 塔材分段 of the angle in equal pieces along its length with the symmetry given.
    void CutInPieces(uint32_t h, int pieces, int symmetry)
    {
        const CJgPart* jg = tower->Jg.FromHandle(h);
        ASSERT_NE(jg, nullptr);
        const double piece = std::round((jg->endNode->pos - jg->startNode->pos).mod() / pieces);
        ui.AnswerDialogAs<CSegmentDlg>("CSegmentDlg", IDOK, [=](CSegmentDlg& d) {
            d.m_iAxis = 3;
            d.m_iSymmetry = symmetry;
            d.OnInitDialog();
            for (int i = 1; i < pieces; ++i) {
                d.m_fDist = piece;
                d.OnAdd();
            }
        });
        FromMenu(32774);
        view->OnPickFinish(h, 1);
        view->OnKeyDown(27);
        ui.Verify();
    }
};

// The horizontal 0x3E cut in three with its mirrors (Z-axis symmetry), then its mirror 0x40 in two
// with the Y-axis symmetry: 0x40 is a third of what it was and its Y mirror is not its image any
// more; the mirrored cut point lay on the mirror's end, and the cut made an angle of no length there
// (F3: "角钢长度为零"). Now that mirror is not cut and every angle has a length; 撤消 gives back the
// model before the cut.
TEST_F(SegmentMirrorsFrame, AMirrorThatIsNoImageOfTheMemberIsNotCut)
{
    CutInPieces(0x3E, 3, 3);
    const std::string before = Saved("before.vek");
    const int32_t steps = UndoBuffers().kinds.GetCount();
    CutInPieces(0x40, 2, 1);
    ASSERT_GT(UndoBuffers().kinds.GetCount(), steps);
    for (const CJgPart& jg : tower->Jg) {
        if (jg.startNode && jg.endNode)
            EXPECT_GT((jg.endNode->pos - jg.startNode->pos).mod(), 1) << "angle 0x" << std::hex << jg.handle;
    }
    FromMenu(57643);
    EXPECT_TRUE(Saved("undone.vek") == before) << "the model undone differs from the model before the cut";
}

} // namespace
