// A two-face node plate through the main frame: the node plate command from the menu, the angles of
// both faces and the bend datum angle clicked in the view, the bend line placed by control points,
// and the design given up in the datum angle's end dialog. The frame fixture checks every reference
// of the model after each command, click and cancel.
#include "design/plate/plank_designer.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "model/library/library_lookup.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/body_gen.h"
#include "view_clicks.h"

#include <algorithm>
#include <cmath>
#include <iostream>

using namespace frametest;

namespace {

class BentNodePlateFrame : public ViewClicksFrame {
protected:
    BentNodePlateFrame() { designsParts = true; }
    void SetUp() override
    {
        ViewClicksFrame::SetUp();
        DesPlankDlg() = CDesPlankDlg();
    }
    // The kept dialog goes back to its first values for the tests that follow.
    void TearDown() override { DesPlankDlg() = CDesPlankDlg(); }
    bool Said(const char* text) const
    {
        const std::vector<CString> messages = ui.Messages();
        return std::find(messages.begin(), messages.end(), CString(text)) != messages.end();
    }
};

// The bend datum angle placed by control points is moved and both its ends locked while the design
// runs; given up, the design puts it back where it was, unlocked as it was (it stayed moved and
// locked: z 1500 became 1568 at the node).
TEST_F(BentNodePlateFrame, GivenUpDesignPutsTheBendDatumAngleBackUnlocked)
{
    // A vertical V through its middle node M, a ray R1 up to the right on face 1 and a ray R2 down
    // to the right on face 2, the bend datum angle; all in the front face.
    const f3dPoint front(0, -1, 0);
    CNode* top = AddNode(0, 0, 0, "SZQ");
    CNode* bottom = AddNode(0, 0, 3000, "SZQ");
    CNode* mid = AddNode(0, 0, 1500, "SZQ");
    CJgPart* vertical = AddJg(top, bottom, front, "SZQ", 100, 10);
    for (CNode* n : { top, bottom, mid })
        n->fatherJgHandle = vertical->handle;
    CJgPart* up = AddJg(mid, AddNode(1500, 0, 0, "SXQ"), front, "SXQ", 63, 8);
    CJgPart* down = AddJg(mid, AddNode(1500, 0, 3000, "SXQ"), front, "SXQ", 63, 8);
    ShowFront();
    ui.ClearEvents();
    const f3dPoint start = down->GetStartPos(), end = down->GetEndPos();
    const int32_t locks[2] = { down->startLocked, down->endLocked };

    ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 1; });
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
    ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
    ui.AnswerMessage(IDYES, "是否以基准角钢X肢为基准肢(YES),否则以Y肢(NO)?");
    ui.AnswerDialogAs<CDesPlankDlg>("CDesPlankDlg", IDOK, [](CDesPlankDlg& d) {
        EXPECT_EQ(d.m_bEnableCtrlPt, 1);
        d.m_bHuoQuByCtrlPt = 1;
    });
    // The bend line is placed by then; the datum angle's end dialog gives the design up.
    ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDCANCEL, [&](CJgEndParaDlg&) {
        EXPECT_TRUE(down->startLocked && down->endLocked);
        EXPECT_FALSE(down->GetStartPos() == start);
    });
    ClickInTurn({
        At(f3dPoint(0, 0, 700), [this, h = vertical->handle] { return Highlighted(h); }),
        At(f3dPoint(750, 0, 750), [this, h = up->handle] { return Highlighted(h); }),
        { [this] { view->OnContextMenu(10, 10); }, [this] { return Said("你确定已经选完了第一面的所有射线角钢了吗?"); } },
        At(f3dPoint(750, 0, 2250), [this, h = down->handle] { return Highlighted(h); }),
        { [this] { view->OnContextMenu(10, 10); }, [this] { return Said("各面射线角钢输入完毕!"); } },
        At(f3dPoint(750, 0, 2250), [this] { return Said("你需要端连接射线角钢吗?"); }), // the bend datum angle
    });
    ASSERT_TRUE(Frame()->OnCommand(40073));
    view->OnPickFinish(mid->handle, 0);
    view->OnKeyDown(27);

    EXPECT_TRUE(Said("设计中途取消"));
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
    EXPECT_EQ(mid->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(down->GetStartPos(), start);
    EXPECT_EQ(down->GetEndPos(), end);
    EXPECT_EQ(down->startLocked, locks[0]);
    EXPECT_EQ(down->endLocked, locks[1]);
}

// A front face whose leg changes slope at the middle node M (1500, 1500, 4000): below M the leg L
// stands in the plane y = 1500, above it the leg U leans in to (1000, 1000, 0), so the face above
// is the plane y = 1000 + z / 8; both faces hold the horizontal H at M's level. A two-face plate at
// M: face 1 on L's X leg with H, face 2 bent along H to carry U. The design ended with
// "连接板外形顶点不足三个,无法生成连接板外形!".
class SlopeChangePlate : public BentNodePlateFrame {
protected:
    void MakeFace()
    {
        mid = AddNode(1500, 1500, 4000, "SZQ");
        CNode* foot = AddNode(1500, 1500, 8000, "SZQ");
        CNode* top = AddNode(1000, 1000, 0, "SZQ");
        CNode* across = AddNode(-1500, 1500, 4000, "SZQ");
        // The legs' X legs in the face, their outer faces outwards, the legs pointing inwards.
        lower = AddJg(mid, foot, f3dPoint(0, 1, 0), "SZQ", 100, 10);
        upper = AddJg(top, mid, f3dPoint(0, 8, -1), "SZQ", 100, 10);
        // The horizontal ends at M, its ridge on top and its leg in the face hanging down, its
        // gauge line through the nodes as members are linked.
        horizontal = AddJg(across, mid, f3dPoint(0, 1, 0), "SHQ", 63, 6);
        JgZhunJu zj {};
        ASSERT_TRUE(GetJgZhunJu(zj, 63));
        horizontal->SetStartPos(across->pos - f3dPoint(0, 0, zj.g));
        horizontal->SetEndPos(mid->pos - f3dPoint(0, 0, zj.g));
        // M's father is the lower leg; the far ends stay where they were put. The legs' ends at M
        // are designed as File New designs a leg's: the lower leg's node on its ridge, the upper
        // leg's end on the lower leg's ridge.
        mid->fatherJgHandle = lower->handle;
        SetNodeOnRidge(lower->startPosPara);
        SetNodeOnRidge(upper->endPosPara);
        upper->endPosPara.basePosStyle = 1;
        ShowFront();
        ui.ClearEvents();
    }
    // The command from the menu on M: face 1 the lower leg and the horizontal, face 2 the upper
    // leg, the horizontal the bend datum angle; every dialog as offered.
    void DesignOnMid()
    {
        ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 1; });
        ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
        ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
        ui.AnswerMessage(IDYES, "以基准角钢X肢(YES),还是以Y肢(NO)为当前连接基准肢?");
        ui.AnswerDialog("CDesPlankDlg", IDOK);
        // The lower leg's bolts from M down: laid about M, one would stand above the bend.
        ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDOK, [](CJgEndParaDlg& d) {
            std::cout << "datum end " << d.m_sJgGuiGe.Str() << " sym " << d.m_bSymmetric << " first " << d.m_bFirstLsOnBase << "\n";
            d.m_bSymmetric = 0;
            d.m_bFirstLsOnBase = 0;
        });
        ui.AnswerDialog("CJgOddLsDlg", IDOK);
        for (int end = 0; end < 2; ++end) {
            ui.AnswerDialog("CJgEndParaDlg", IDOK);
            ui.AnswerDialog("CJgOddLsDlg", IDOK);
        }
        ClickInTurn({
            At(f3dPoint(1500, 1500, 6000), [this] { return Highlighted(lower->handle); }),
            At(f3dPoint(0, 1500, 4000), [this] { return Highlighted(horizontal->handle); }),
            { [this] { view->OnContextMenu(10, 10); }, [this] { return Said("你确定已经选完了第一面的所有射线角钢了吗?"); } },
            At(f3dPoint(1250, 1250, 2000), [this] { return Highlighted(upper->handle); }),
            { [this] { view->OnContextMenu(10, 10); }, [this] { return Said("各面射线角钢输入完毕!"); } },
            At(f3dPoint(0, 1500, 4000), [this] { return Said("你需要端连接射线角钢吗?"); }), // the bend datum angle
            // The upper leg's end meets the horizontal's: the upper leg gives way.
            At(f3dPoint(1250, 1250, 2000), [] { return true; }),
        });
        FromMenu(40073);
        view->OnPickFinish(mid->handle, 0);
        view->OnKeyDown(27);
    }
    CNode* mid = nullptr;
    CJgPart* lower = nullptr;
    CJgPart* upper = nullptr;
    CJgPart* horizontal = nullptr;
};

TEST_F(SlopeChangePlate, TwoFacePlateAtTheSlopeChangeFitsADetailer)
{
    MakeFace();
    DesignOnMid();
    for (const CString& m : ui.Messages())
        std::cout << "message: " << m.Str() << "\n";
    for (const CString& m : Prompts())
        std::cout << "prompt: " << m.Str() << "\n";
    EXPECT_FALSE(Said("设计失败"));
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    CPlankPart* plate = tower->Plank.GetFirst();
    EXPECT_EQ(plate->faceCount, 2);
    EXPECT_EQ(mid->linkRec.plankHandle[0], plate->handle);
    for (int i = 0; i < plate->vertexList.GetNodeNum(); ++i) {
        const f3dPoint& v = plate->vertexList[i];
        std::cout << "vertex " << v.x << " " << v.y << " face " << v.feature << "\n";
    }
    for (CLsPart& b : tower->Ls) {
        std::cout << std::hex << "bolt 0x" << b.handle << std::dec << " at " << b.basePos.x << "," << b.basePos.y << "," << b.basePos.z
                  << " n " << b.workNorm.x << "," << b.workNorm.y << "," << b.workNorm.z << " grip " << b.throughThick << " in";
        for (CJgPart* jg : { lower, upper, horizontal })
            for (CLsRef& r : *jg->lsRefList)
                if (r.GetLsPtr() == &b)
                    std::cout << " jg" << std::hex << jg->handle << std::dec;
        std::cout << "\n";
    }
    for (CJgPart* jg : { lower, upper, horizontal })
        std::cout << std::hex << "jg 0x" << jg->handle << std::dec << " " << jg->GetStartPos().x << "," << jg->GetStartPos().y << "," << jg->GetStartPos().z
                  << " -> " << jg->GetEndPos().x << "," << jg->GetEndPos().y << "," << jg->GetEndPos().z << " odd " << jg->startOddment << "/" << jg->endOddment << "\n";
    std::cout << "plate origin " << plate->ucs.origin.x << "," << plate->ucs.origin.y << "," << plate->ucs.origin.z << " thick " << plate->GetThick()
              << " norm2 " << plate->huoQuNorm[0].x << "," << plate->huoQuNorm[0].y << "," << plate->huoQuNorm[0].z << " bend " << plate->huoQuLine[0].startPt.x << "," << plate->huoQuLine[0].startPt.y << " - " << plate->huoQuLine[0].endPt.x << "," << plate->huoQuLine[0].endPt.y << "\n";
    int faceTwoBolts = 0;
    for (CLsRef& ref : *plate->lsRefList)
        faceTwoBolts += std::fabs(ref.GetLsPtr()->workNorm * plate->ucs.axis_z) < 0.999;
    EXPECT_GT(faceTwoBolts, 0);
    ExpectFitsADetailer("after the design");
}

} // namespace
