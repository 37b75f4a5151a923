// One-face node plates through the main frame: the node plate command from its menu entry, the
// node, the plate's angles and the end of face 1 clicked in the front view, every dialog answered
// through the scripted user interface. The frame fixture passes each designed tower through the
// detailer's check.
#include "design/plate/plank_designer.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/library/library_lookup.h"
#include "view_clicks.h"

#include <algorithm>
#include <vector>

using namespace frametest;

namespace {

constexpr uint32_t kNodePlankCommand = 40073;

class NodePlateFrame : public ViewClicksFrame {
protected:
    NodePlateFrame() { designsParts = true; }
    void SetUp() override
    {
        ViewClicksFrame::SetUp();
        DesPlankDlg() = CDesPlankDlg();
    }
    void TearDown() override { DesPlankDlg() = CDesPlankDlg(); }
    // A vertical 100X10 from z 0 to 3000 through its middle node M, the father of its nodes, and
    // two rays of the size given from M up and down to x 1500; all in the front face.
    void MakeVerticalWithRays(double width, double thick)
    {
        const f3dPoint front(0, -1, 0);
        CNode* top = AddNode(0, 0, 0, "SZQ");
        CNode* bottom = AddNode(0, 0, 3000, "SZQ");
        mid = AddNode(0, 0, 1500, "SZQ");
        vertical = AddJg(top, bottom, front, "SZQ", 100, 10);
        for (CNode* n : { top, bottom, mid })
            n->fatherJgHandle = vertical->handle;
        up = AddJg(mid, AddNode(1500, 0, 0, "SXQ"), front, "SXQ", width, thick);
        down = AddJg(mid, AddNode(1500, 0, 3000, "SXQ"), front, "SXQ", width, thick);
        ShowFront();
        ui.ClearEvents();
    }
    // The command from the menu on M, the angles clicked in turn and face 1 ended by a right click;
    // the dialogs and questions were scripted before.
    void DesignOnMid(std::vector<CJgPart*> angles)
    {
        std::vector<ClickStep> steps;
        for (CJgPart* jg : angles) {
            const f3dPoint at = jg == vertical ? f3dPoint(0, 0, upperPiece ? 2300 : 700)
                : jg == upperPiece             ? f3dPoint(0, 0, 700)
                : jg == up                     ? f3dPoint(750, 0, 750)
                                               : f3dPoint(750, 0, 2250);
            steps.push_back(At(at, [this, h = jg->handle] { return Highlighted(h); }));
        }
        steps.push_back({ [this] { view->OnContextMenu(10, 10); }, [this] { return Said("你确定已经选完了第一面的所有射线角钢了吗?"); } });
        ClickInTurn(steps);
        FromMenu(kNodePlankCommand);
        view->OnPickFinish(mid->handle, 0);
        view->OnKeyDown(27);
        EXPECT_EQ(ui.PendingAnswers(), 0u);
    }
    bool Said(const char* text) const
    {
        const std::vector<CString> messages = ui.Messages();
        return std::find_if(messages.begin(), messages.end(), [text](const CString& m) { return m.Find(text) >= 0; })
            != messages.end();
    }
    // The vertical in two pieces at M: the upper one ends there, the lower one, M's father, starts
    // there; the rays as MakeVerticalWithRays lays them.
    void MakeSplitVerticalWithRays()
    {
        const f3dPoint front(0, -1, 0);
        CNode* top = AddNode(0, 0, 0, "SZQ");
        CNode* bottom = AddNode(0, 0, 3000, "SZQ");
        mid = AddNode(0, 0, 1500, "SZQ");
        upperPiece = AddJg(top, mid, front, "SZQ", 100, 10);
        vertical = AddJg(mid, bottom, front, "SZQ", 100, 10);
        top->fatherJgHandle = upperPiece->handle;
        mid->fatherJgHandle = vertical->handle;
        bottom->fatherJgHandle = vertical->handle;
        up = AddJg(mid, AddNode(1500, 0, 0, "SXQ"), front, "SXQ", 63, 6);
        down = AddJg(mid, AddNode(1500, 0, 3000, "SXQ"), front, "SXQ", 63, 6);
        ShowFront();
        ui.ClearEvents();
    }
    CJgPart* upperPiece = nullptr;
    CNode* mid = nullptr;
    CJgPart* vertical = nullptr;
    CJgPart* up = nullptr;
    CJgPart* down = nullptr;
};

// A vertical 100X10 through its middle node M and two rays 75X7 to the right, all in the front
// face, joined by M24 bolts: a ray's bolts pass 7 mm of ray and 7 mm of plate, below the 16 mm the
// shortest M24 of the library takes. The design failed ("系统螺栓库中找不到与M24X14相匹配的螺栓");
// now each such bolt is the shortest M24 with a 4 mm washer under its nut, its grip 18, and the
// user is told so. The washer is stored where it stands, under the nut (it was stored under the
// head, inside the ray's leg).
TEST_F(NodePlateFrame, M24BoltsThroughSevenMillimetrePartsTakeTheShortestBoltWithAWasher)
{
    MakeVerticalWithRays(75, 7);
    ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 0; });
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
    ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
    ui.AnswerMessage(IDYES, "是否以基准角钢X肢为基准肢(YES),否则以Y肢(NO)?");
    ui.AnswerDialogAs<CDesPlankDlg>("CDesPlankDlg", IDOK, [](CDesPlankDlg& d) { EXPECT_EQ(d.m_nThick, 7); });
    for (int end = 0; end < 3; ++end) {
        ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDOK, [](CJgEndParaDlg& d) {
            d.m_sLsDiameter = "24"; // with the spacing and end distance of M24
            d.m_nLsSpace = 80;
            d.m_nEndSpace = 40;
            d.m_nLsCount = 2;
        });
        ui.AnswerDialog("CJgOddLsDlg", IDOK);
    }
    ui.AnswerDialogAs<CPlankMirInfoDlg>("CPlankMirInfoDlg", IDOK, [](CPlankMirInfoDlg& d) {
        d.m_bMirZ = d.m_bMirX = d.m_bMirY = d.m_bMirSide = 0; // no mirror plates
    });
    DesignOnMid({ vertical, up, down });

    EXPECT_FALSE(Said("设计失败"));
    EXPECT_TRUE(Said("系统螺栓库中没有通过厚度为14mm的M24螺栓,选用"));
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    int onRays = 0;
    for (CLsPart* bolt = tower->Ls.GetFirst(); bolt; bolt = tower->Ls.GetNext()) {
        EXPECT_EQ(bolt->GetDiameter(), 24);
        bool onRay = false;
        for (CJgPart* ray : { up, down })
            for (CLsRef& ref : *ray->lsRefList)
                onRay = onRay || ref.GetLsPtr() == bolt;
        if (!onRay)
            continue;
        ++onRays;
        EXPECT_EQ(bolt->GetLength(), 50);
        EXPECT_EQ(bolt->gasket.count, 1);
        EXPECT_EQ(bolt->gasket.thick, 4);
        EXPECT_DOUBLE_EQ(bolt->gasket.offset, 14); // under the nut, after the 14 mm it grips
        EXPECT_DOUBLE_EQ(bolt->throughThick, 18);
    }
    EXPECT_EQ(onRays, 4);
}

// The rays picked without the vertical their node lies on: the plate lay flat on the first ray's
// leg, bolted to nothing of the vertical, while it named the vertical as its datum angle. Now the
// design is refused with the reason, and nothing is made.
TEST_F(NodePlateFrame, PlateFromTheRaysAloneIsRefusedWithTheFatherAngleToPick)
{
    MakeVerticalWithRays(63, 6);
    ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 0; });
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
    ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
    DesignOnMid({ up, down });

    CString reason;
    reason.Format("节点父角钢0X%X穿过此节点,请把它选为节点板第一面的角钢!", vertical->handle);
    EXPECT_TRUE(Said(reason.Str().c_str()));
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
    EXPECT_EQ(mid->linkRec.plankHandle[0], 0u);
}

// At a leg node where the lower leg piece, the node's father, starts, the two rays were picked
// without the leg: the plate was designed on the first ray's leg, bolted to no piece of the leg,
// while it named the lower piece as its datum. Now it is refused as where the father passes
// through, naming the father to pick, and nothing is made; so is a plate on the upper piece and the
// rays, which shares no bolt with the father either.
TEST_F(NodePlateFrame, PlateFromTheRaysAloneAtTheStartOfTheFatherIsRefused)
{
    MakeSplitVerticalWithRays();
    CString reason;
    reason.Format("节点父角钢0X%X端连接于此节点,请把它选为节点板第一面的角钢!", vertical->handle);
    for (const bool withUpperPiece : { false, true }) {
        SCOPED_TRACE(withUpperPiece ? "the upper piece and the rays" : "the rays alone");
        ui.ClearEvents();
        ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 0; });
        ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
        ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
        if (withUpperPiece)
            DesignOnMid({ upperPiece, up, down });
        else
            DesignOnMid({ up, down });
        EXPECT_TRUE(Said(reason.Str().c_str()));
        EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
        EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
        EXPECT_EQ(mid->linkRec.plankHandle[0], 0u);
    }
}

// At a leg node where the lower piece, the node's father, starts and the upper piece ends, a plate
// on the lower piece and the two rays, the upper piece not picked, every dialog as offered: the
// lower piece's bolts lie on both sides of the node and its start reached 60 mm on into the upper
// piece, which kept its full length, the plate's bolt above the node passing both with a hole in
// the lower piece alone. Now the upper piece gives way as it does when picked as a ray: its end
// stands the vertex gap short of the lower piece's, and no bolt of the plate lies in it.
TEST_F(NodePlateFrame, UpperPieceNotPickedGivesWayToTheLowerPiecesStart)
{
    MakeSplitVerticalWithRays();
    ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 0; });
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
    ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
    ui.AnswerMessage(IDYES, "是否以基准角钢X肢为基准肢(YES),否则以Y肢(NO)?");
    ui.AnswerDialog("CDesPlankDlg", IDOK);
    for (int end = 0; end < 3; ++end) {
        ui.AnswerDialog("CJgEndParaDlg", IDOK);
        ui.AnswerDialog("CJgOddLsDlg", IDOK);
    }
    ui.AnswerDialog("CPlankMirInfoDlg", IDOK);
    DesignOnMid({ vertical, up, down });

    EXPECT_FALSE(Said("设计失败"));
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    ASSERT_GT(vertical->startOddment, 0);
    EXPECT_LE(upperPiece->endOddment, -(vertical->startOddment + 5));
    // Where the upper piece's end stands above the node: no bolt of the lower piece at or above it.
    const double upperEnd = 1500 + upperPiece->endOddment;
    for (CLsRef& ref : *vertical->lsRefList)
        EXPECT_GT(ref.GetLsPtr()->basePos.z, upperEnd) << std::hex << ref.GetLsPtr()->handle;
}

// The same plate on the whole vertical and the two rays, the datum angle's second bolt placed
// relative to the first (相对螺栓) in its end dialog: that bolt was made with no datum angle for its
// axis, and F3 reported it ("螺栓法线设计缺少基准角钢"). Now it takes the datum angle's leg as the
// first bolt does, and the bolt check F3 runs passes for every bolt.
TEST_F(NodePlateFrame, ADatumBoltPlacedFromTheBoltBeforeItTakesTheDatumAnglesLeg)
{
    MakeVerticalWithRays(63, 6);
    AnswerOneFacePlateOnTheXLeg();
    ui.AnswerDialog("CDesPlankDlg", IDOK);
    int relative = 0;
    for (int end = 0; end < 3; ++end) {
        ui.AnswerDialog("CJgEndParaDlg", IDOK);
        ui.AnswerDialogAs<CJgOddLsDlg>("CJgOddLsDlg", IDOK, [&relative](CJgOddLsDlg& d) {
            if (d.m_lsList.size() < 2 || relative > 0)
                return;
            LsPosItem& second = d.m_lsList[1];
            second.posMode = 2;
            second.lenPos -= d.m_lsList[0].lenPos;
            second.wingPos -= d.m_lsList[0].wingPos;
            ++relative;
        });
    }
    ui.AnswerDialog("CPlankMirInfoDlg", IDOK);
    DesignOnMid({ vertical, up, down });

    EXPECT_FALSE(Said("设计失败"));
    ASSERT_EQ(relative, 1);
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    int fromBefore = 0;
    for (CLsPart& bolt : tower->Ls) {
        fromBefore += bolt.PosDesign().posStyle == LS_POS_LS_RELATIVE ? 1 : 0;
        EXPECT_EQ(bolt.CheckData(), 0) << LsCheckMessage(bolt.CheckData(), bolt.handle).Str();
    }
    EXPECT_EQ(fromBefore, 1);
}

} // namespace

namespace {

// A front face whose leg changes slope a little at the middle node M (1500, 1500, 4000): below M the
// leg L 100X10 stands in the plane y = 1500, above it the leg U 80X7 leans in to (1480, 1480, 0);
// the horizontal H ends at M. The legs' ends at M as File New designs them.
class SmallSlopeChangePlate : public NodePlateFrame {
protected:
    void MakeFace()
    {
        const SlopeChangeFace face = MakeSlopeChangeFace(1480, 80, 7);
        mid = face.mid;
        lower = face.lower;
        upper = face.upper;
        horizontal = face.horizontal;
        for (CJgPart* jg : { lower, upper, horizontal }) {
            jg->ClearCalFlags();
            jg->CalPosition();
        }
        ShowFront();
        ui.ClearEvents();
    }
    static bool HoldsBolt(CLsRefList& list, const CLsPart* bolt)
    {
        for (CLsRef& ref : list)
            if (ref.GetLsPtr() == bolt)
                return true;
        return false;
    }
    CJgPart* lower = nullptr;
    CJgPart* upper = nullptr;
    CJgPart* horizontal = nullptr;
};

// A one-face plate on M: L (the datum), H and U picked, every dialog as offered. L's two bolts are
// laid about M and L runs 60 mm past M into U's end, where U's first bolt was laid 10 mm from L's
// upper bolt; the plate took it for L's bolt (one bolt within a diameter of another is the same
// hole to a plate), and U kept a hole that no plate held, its grip that of U and the plate. Now U's
// bolts are laid apart from the plate's at the single-row spacing, each in the plate.
TEST_F(SmallSlopeChangePlate, RayBoltsBesideTheDatumBoltsAreLaidApartInThePlate)
{
    MakeFace();
    ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 0; });
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
    ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
    ui.AnswerDialog("CDesPlankDlg", IDOK);
    for (int end = 0; end < 3; ++end) {
        ui.AnswerDialog("CJgEndParaDlg", IDOK);
        ui.AnswerDialog("CJgOddLsDlg", IDOK);
    }
    std::vector<ClickStep> steps;
    steps.push_back(At(f3dPoint(1500, 1500, 6000), [this] { return Highlighted(lower->handle); }));
    steps.push_back(At(f3dPoint(0, 1500, 4000), [this] { return Highlighted(horizontal->handle); }));
    steps.push_back(At(f3dPoint(1490, 1490, 2000), [this] { return Highlighted(upper->handle); }));
    steps.push_back({ [this] { view->OnContextMenu(10, 10); }, [this] { return Said("你确定已经选完了第一面的所有射线角钢了吗?"); } });
    ClickInTurn(steps);
    FromMenu(kNodePlankCommand);
    view->OnPickFinish(mid->handle, 0);
    view->OnKeyDown(27);

    EXPECT_FALSE(Said("设计失败"));
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    CPlankPart* plate = tower->Plank.GetFirst();
    EXPECT_EQ(lower->startOddment, 60);
    ASSERT_EQ(upper->lsRefList->GetLsCount(), 2);
    LsSpace space {};
    ASSERT_TRUE(GetLsSpace(space, 20));
    for (CLsRef& ref : *upper->lsRefList) {
        const CLsPart* bolt = ref.GetLsPtr();
        EXPECT_TRUE(HoldsBolt(*plate->lsRefList, bolt)) << std::hex << bolt->handle;
        for (CLsRef& datum : *lower->lsRefList) {
            f3dPoint d = datum.GetLsPtr()->basePos - bolt->basePos;
            d = d - bolt->workNorm * (d * bolt->workNorm);
            EXPECT_GE(d.mod(), space.singleRowSpace - 0.5);
        }
    }
    EXPECT_EQ(plate->lsRefList->GetLsCount(), 6);
}

} // namespace
