// The cross plate through the main frame: the node plate command from its menu entry, the crossing
// node clicked in the front view, the kind "内部交叉板" and four bolts asked for on each crossing angle;
// the bolts found again at their places in the saved model file.
//
// The crossing, worked out by hand (z grows downwards; the front face is the plane y = 0): A from
// (-1000, 0, 0) to (1000, 0, 2000) and B from (1000, -8, 0) to (-1000, -8, 2000), both 75x6, square
// to each other at C (0, 0, 1000), A's X leg facing B and B's X leg facing A. With a = (1, 0, 1)/√2
// along A and b = (-1, 0, 1)/√2 along B, A's gauge line (gauge 40, on its X leg running along -b)
// meets C at C - 40 b and B's at C - 40 a. A bolt M20 with the outer-hole clearance 25 stands just
// outside B's ridge at 25 along a and just outside B's far leg edge at 75 + 25 back along -a; the
// second pair 60 further out on each side. B likewise along b. The central bolt: C - 40 a - 40 b.
#include "design/plate/node_plate_cmd.h"
#include "design/plate/plank_designer.h"
#include "tower_design_steps.h"
#include "view_clicks.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/undo.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

using namespace frametest;

namespace {

constexpr uint32_t kNodePlankCommand = 40073;

class CrossPlankFrame : public ViewClicksFrame {
protected:
    CrossPlankFrame() { designsParts = true; }
    // A crossing angle (75x6 unless given) moved off the front face by yShift, its legs turned as
    // the program designs them (Y-leg normal = X-leg normal x axis).
    CJgPart* Jg(CNode* s, CNode* e, f3dPoint normX, double yShift, double width = 75, double thick = 6)
    {
        CJgPart* jg = AddJg(s, e, normX, "SXQ", width, thick);
        jg->SetStartPos(s->pos + f3dPoint(0, yShift, 0));
        jg->SetEndPos(e->pos + f3dPoint(0, yShift, 0));
        jg->SetWingNormY(normX ^ (e->pos - s->pos).normalized(), 1);
        return jg;
    }
    // A panel between two 100X10 legs (the left one as thick as given) 2000 apart in the face y = 0:
    // the nodes at their ends, A's start and B's end on the left leg (0 and 2000 high), A's end and
    // B's start on the right one.
    struct PanelNodes {
        CJgPart *left, *right;
        CNode *aStart, *aEnd, *bStart, *bEnd;
    };
    PanelNodes Panel(double leftThick = 10)
    {
        PanelNodes p;
        p.left = AddJg(AddNode(-1000, 0, -500, "SZQ"), AddNode(-1000, 0, 2500, "SZQ"), f3dPoint(0, -1, 0), "SZQ", 100, leftThick);
        p.right = AddJg(AddNode(1000, 0, 2500, "SZQ"), AddNode(1000, 0, -500, "SZQ"), f3dPoint(0, -1, 0), "SZQ", 100, 10);
        p.aStart = AddNode(-1000, 0, 0, "SZQ");
        p.bEnd = AddNode(-1000, 0, 2000, "SZQ");
        p.aEnd = AddNode(1000, 0, 2000, "SZQ");
        p.bStart = AddNode(1000, 0, 0, "SZQ");
        for (CNode* n : { p.left->startNode, p.left->endNode, p.aStart, p.bEnd })
            n->fatherJgHandle = p.left->handle;
        for (CNode* n : { p.right->startNode, p.right->endNode, p.aEnd, p.bStart })
            n->fatherJgHandle = p.right->handle;
        return p;
    }
    // The node where A and B cross, A its father, in the front view with the node plate command
    // armed from its menu entry and the kind "内部交叉板" chosen.
    CNode* CrossingShownWithTheCommandArmed(CJgPart* a, CJgPart* b)
    {
        CNode* cross = AddNode(0, 0, 1000, "SPQ");
        cross->attachType = NODE_ATTACH_CROSS;
        cross->attachJg[0] = a->handle;
        cross->attachJg[1] = b->handle;
        cross->fatherJgHandle = a->handle;
        ShowFront();
        ui.ClearEvents();
        FromMenu(kNodePlankCommand);
        ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 3; });
        return cross;
    }
    // 角钢螺栓合法性校核 finds nothing on the angles.
    void ExpectTheBoltCheckPasses(const char* when)
    {
        for (const CString& finding : AngleBoltCheckFindings(*tower))
            ADD_FAILURE() << "角钢螺栓合法性校核 " << when << ": " << finding.GetString();
    }
    // The crossing clicked, the dialogs answered as scripted before, then Esc; nothing is said, and
    // 角钢螺栓合法性校核 finds nothing.
    void DesignAtTheCrossing(CNode* cross)
    {
        // The display server hands the picked node to the view as a posted notice.
        const int plates = tower->Plank.GetNodeNum();
        Click(cross->pos);
        for (int i = 0; i < 10 && tower->Plank.GetNodeNum() == plates; ++i)
            QCoreApplication::sendPostedEvents();
        for (const CString& m : ui.Messages())
            ADD_FAILURE() << m.Str();
        view->OnKeyDown(27);
        ExpectTheBoltCheckPasses("after the cross plate");
    }
    // The cross plate where A and B cross, the node plate command armed from its menu entry, every
    // dialog as offered.
    void DesignCrossPlateAsOffered(CJgPart* a, CJgPart* b)
    {
        CNode* cross = CrossingShownWithTheCommandArmed(a, b);
        ui.AnswerDialog("CDesCrossLjbDlg", IDOK);
        ui.AnswerDialog("CJgEndParaDlg", IDOK);
        ui.AnswerDialog("CJgEndParaDlg", IDOK);
        DesignAtTheCrossing(cross);
    }
    // An angle laid by its ends' design, as the program lays a member ending on another angle:
    // its gauge line through the nodes, its working X leg at no offset from the datum's plane.
    static void LayByItsEnds(CJgPart* jg)
    {
        for (CJgPosPara* para : { &jg->EditStartPosPara(), &jg->EditEndPosPara() }) {
            para->offsetXStyle = 4;
            para->offsetXDist = 0;
            para->offsetYStyle = 0;
            para->offsetYDist = 0;
        }
        jg->ClearCalFlags();
        jg->CalPosition();
    }
    // A node plate on a vertical of the panel at an end of a crossing diagonal, as offered: the
    // node plate command from its menu entry, the node clicked, a one-face plate on the vertical's
    // X leg, the vertical and the diagonal picked where given; nothing is said. With a thickness
    // typed, the design is expected to stop at the plate's dialog: what it says is the caller's.
    void DesignNodePlateAtAnEnd(CNode* node, CJgPart* datum, f3dPoint datumAt, CJgPart* ray, f3dPoint rayAt,
        int typedThick = 0)
    {
        const uint32_t hDatum = datum->handle, hRay = ray->handle;
        // The datum leg is asked for in words of the ray's end that the plate takes.
        const char* const legQuestion = ray->startNode == node ? "是否以基准角钢X肢为基准肢(YES),否则以Y肢(NO)?"
                                                               : "以基准角钢X肢(YES),还是以Y肢(NO)为当前连接基准肢?";
        const char* const questions[] = { "你确定已经选完了第一面的所有射线角钢了吗?", "你需要端连接射线角钢吗?", legQuestion,
            "各面射线角钢输入完毕!" };
        ui.ClearEvents();
        ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 0; });
        ui.AnswerMessage(IDYES, questions[0]);
        ui.AnswerMessage(IDNO, questions[1]);
        ui.AnswerMessage(IDYES, questions[2]);
        ui.AnswerDialogAs<CDesPlankDlg>("CDesPlankDlg", IDOK, [typedThick](CDesPlankDlg& d) {
            if (typedThick)
                d.m_nThick = typedThick;
        });
        if (!typedThick) {
            ui.AnswerDialog("CJgEndParaDlg", IDOK);
            ui.AnswerDialog("CJgOddLsDlg", IDOK);
            ui.AnswerDialog("CJgEndParaDlg", IDOK);
            ui.AnswerDialog("CJgOddLsDlg", IDOK);
            ui.AnswerDialogAs<CPlankMirInfoDlg>("CPlankMirInfoDlg", IDOK, [](CPlankMirInfoDlg& d) {
                d.m_bMirZ = d.m_bMirX = d.m_bMirY = d.m_bMirSide = 0; // no mirror plates
            });
        }
        std::vector<ClickStep> steps;
        steps.push_back(At(datumAt, [this, hDatum] { return Highlighted(hDatum); }));
        steps.push_back(At(rayAt, [this, hRay] { return Highlighted(hRay); }));
        steps.push_back({ [this] { view->OnContextMenu(10, 10); },
            [this] { return ui.LastMessage().Find("你确定已经选完了第一面的所有射线角钢了吗?") >= 0; } });
        ClickInTurn(steps);
        FromMenu(kNodePlankCommand);
        view->OnPickFinish(node->handle, 0);
        view->OnKeyDown(27);
        EXPECT_EQ(ui.PendingAnswers(), 0u);
        if (typedThick)
            return;
        for (const CString& m : ui.Messages())
            if (std::none_of(std::begin(questions), std::end(questions), [&m](const char* q) { return m == CString(q); }))
                ADD_FAILURE() << m.Str();
        ExpectTheBoltCheckPasses("after the node plate");
    }
};

TEST_F(CrossPlankFrame, FourBoltsPerAngleFromTheMenuStandAtTheirPlacesInTheSavedFile)
{
    CJgPart* a = Jg(AddNode(-1000, 0, 0, "SPQ"), AddNode(1000, 0, 2000, "SPQ"), f3dPoint(0, -1, 0), 0);
    CJgPart* b = Jg(AddNode(1000, 0, 0, "SPQ"), AddNode(-1000, 0, 2000, "SPQ"), f3dPoint(0, 1, 0), -8);
    CNode* cross = AddNode(0, 0, 1000, "SPQ");
    cross->attachType = NODE_ATTACH_CROSS;
    cross->attachJg[0] = a->handle;
    cross->attachJg[1] = b->handle;
    cross->fatherJgHandle = a->handle;
    const uint32_t hA = a->handle, hB = b->handle, hCross = cross->handle;
    ShowFront();
    ui.ClearEvents();

    FromMenu(kNodePlankCommand);
    ASSERT_FALSE(Prompts().empty());
    EXPECT_EQ(Prompts().back(), CString("请选择要设计的节点(缺省为节点板的基准点)!"));

    ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 3; });
    ui.AnswerDialogAs<CDesCrossLjbDlg>("CDesCrossLjbDlg", IDOK, [](CDesCrossLjbDlg& d) {
        EXPECT_EQ(d.m_nThick, 8);
        d.m_sPartNo = "X4";
    });
    for (int angle = 0; angle < 2; ++angle)
        ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDOK, [](CJgEndParaDlg& d) {
            EXPECT_EQ(d.m_nLsSpace, 60);
            d.m_nLsCount = 4;
        });
    // The display server hands the picked node to the view as a posted notice.
    Click(cross->pos);
    for (int i = 0; i < 10 && tower->Plank.GetNodeNum() == 0; ++i)
        QCoreApplication::sendPostedEvents();
    for (const CString& m : ui.Messages())
        ADD_FAILURE() << m.Str();

    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    EXPECT_TRUE(app->GetVekDoc()->IsModified());
    view->OnKeyDown(27);

    SaveAndReopen("cross.vek");

    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    CPlankPart* plate = tower->Plank.GetFirst();
    EXPECT_EQ(plate->designType, 2);
    EXPECT_STREQ(plate->partNo, "X4");
    EXPECT_EQ(tower->Node.FromHandle(hCross)->linkRec.plankHandle[0], plate->handle);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 9);
    EXPECT_EQ(plate->lsRefList->GetNodeNum(), 9);
    EXPECT_EQ(tower->Jg.FromHandle(hA)->lsRefList->GetNodeNum(), 5);
    EXPECT_EQ(tower->Jg.FromHandle(hB)->lsRefList->GetNodeNum(), 5);

    const double r = 1 / std::sqrt(2.0);
    const f3dPoint c(0, 0, 1000), along[2] = { f3dPoint(r, 0, r), f3dPoint(-r, 0, r) };
    std::vector<f3dPoint> places { c - along[0] * 40.0 - along[1] * 40.0 };
    for (int k = 0; k < 2; ++k) {
        const f3dPoint onGauge = c - along[1 - k] * 40.0;
        for (double t : { 25.0, 85.0, -100.0, -160.0 })
            places.push_back(onGauge + along[k] * t);
    }
    for (const f3dPoint& p : places) {
        int found = 0;
        for (CLsPart* l = tower->Ls.GetFirst(); l; l = tower->Ls.GetNext())
            found += std::fabs(l->GetBasePoint().x - p.x) < 0.01 && std::fabs(l->GetBasePoint().z - p.z) < 0.01 ? 1 : 0;
        EXPECT_EQ(found, 1) << "at " << p.x << ", " << p.z;
    }
}

// The crossing angles turned back to back: A's leg (normal +y) faces away from B, B's (normal -y,
// ridge at y = -20) away from A, so the plate fills the 8 mm between their inner faces, y -14 to -6.
// It was made 20 thick, the distance of the ridge lines, and lay in A's own leg; now the bolts'
// depths and grips follow the stack (leg, plate, leg), and the M16 the user chose stays (the leg
// width's M20 replaced it). The frame fixture passes the tower through the detailer's check.
TEST_F(CrossPlankFrame, BackToBackCrossingAnglesGetThePlateBetweenTheirLegs)
{
    CJgPart* a = Jg(AddNode(-1000, 0, 0, "SPQ"), AddNode(1000, 0, 2000, "SPQ"), f3dPoint(0, 1, 0), 0);
    CJgPart* b = Jg(AddNode(1000, 0, 0, "SPQ"), AddNode(-1000, 0, 2000, "SPQ"), f3dPoint(0, -1, 0), -20);
    CNode* cross = CrossingShownWithTheCommandArmed(a, b);
    ui.AnswerDialogAs<CDesCrossLjbDlg>("CDesCrossLjbDlg", IDOK, [](CDesCrossLjbDlg& d) { EXPECT_EQ(d.m_nThick, 8); });
    for (int angle = 0; angle < 2; ++angle)
        ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDOK, [](CJgEndParaDlg& d) {
            d.m_sLsDiameter = "16";
            d.m_nLsCount = 2;
        });
    DesignAtTheCrossing(cross);

    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    CPlankPart* plate = tower->Plank.GetFirst();
    EXPECT_EQ(plate->GetThick(), 8);
    // The plate's faces at y -6 and -14.
    const double faces[2] = { plate->ucs.origin.y, (plate->ucs.origin + plate->ucs.axis_z * 8.0).y };
    EXPECT_NEAR(std::max(faces[0], faces[1]), -6, 1e-6);
    EXPECT_NEAR(std::min(faces[0], faces[1]), -14, 1e-6);
    ASSERT_EQ(tower->Ls.GetNodeNum(), 5);
    for (CLsPart* l = tower->Ls.GetFirst(); l; l = tower->Ls.GetNext()) {
        EXPECT_EQ(l->GetDiameter(), 16);
        const bool central = l->throughThick > 15;
        EXPECT_DOUBLE_EQ(l->throughThick, central ? 20 : 14);
    }
}

// A shallow crossing: a 75x6 and a 56x5 meet at 32°, offered M20 and M16. Each angle's first pair
// stands clear of the other's legs by the outer hole gap, measured along its own angle; there a bolt
// of the 56 stood 58 mm from the bolt of the same rank on the 75, inside the 60 mm single-row
// spacing of the M20, as nothing measured them against each other; and the central bolt, an M20
// as the 75 takes, stood 24 mm from the 56's rolled edge. Designed as offered, every two bolts of
// the plate keep the spacing of the larger and the central bolt is one the 56 takes (the frame
// fixture's detailer's check).
TEST_F(CrossPlankFrame, ShallowCrossingKeepsTheSpacingBetweenTheBoltsOfTheTwoAngles)
{
    const double rise = 1000 * std::tan(16 * 3.14159265358979 / 180);
    CJgPart* a = Jg(AddNode(-1000, 0, 1000 - rise, "SPQ"), AddNode(1000, 0, 1000 + rise, "SPQ"), f3dPoint(0, -1, 0), 0);
    CJgPart* b = Jg(AddNode(1000, 0, 1000 - rise, "SPQ"), AddNode(-1000, 0, 1000 + rise, "SPQ"), f3dPoint(0, 1, 0), -8, 56, 5);
    CNode* cross = CrossingShownWithTheCommandArmed(a, b);
    ui.AnswerDialog("CDesCrossLjbDlg", IDOK);
    ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDOK, [](CJgEndParaDlg& d) { EXPECT_EQ(d.m_sLsDiameter, CString("20")); });
    ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDOK, [](CJgEndParaDlg& d) { EXPECT_EQ(d.m_sLsDiameter, CString("16")); });
    DesignAtTheCrossing(cross);
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    EXPECT_EQ(a->lsRefList->GetNodeNum(), b->lsRefList->GetNodeNum());
    EXPECT_GT(b->lsRefList->GetNodeNum(), 1);
}

// Crossing angles whose working legs are their Y legs (the X legs stand across the face), 56x5 and
// 63x5, the second 8 mm behind the first, designed as offered: along each bolt the legs and the
// plate lie one after the other (the frame fixture's detailer's check).
TEST_F(CrossPlankFrame, CrossingOnTheirYLegsStacksLegAndPlateAlongEachBolt)
{
    const double s = std::sqrt(0.5);
    CJgPart* a = Jg(AddNode(-1000, 0, 0, "SPQ"), AddNode(1000, 0, 2000, "SPQ"), f3dPoint(s, 0, -s), 0, 56, 5);
    CJgPart* b = Jg(AddNode(1000, 0, 0, "SPQ"), AddNode(-1000, 0, 2000, "SPQ"), f3dPoint(-s, 0, -s), -8, 63, 5);
    ASSERT_NEAR(a->normY.y, -1, 1e-9);
    ASSERT_NEAR(b->normY.y, 1, 1e-9);
    DesignCrossPlateAsOffered(a, b);
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    EXPECT_EQ(tower->Plank.GetFirst()->GetThick(), 8);
    EXPECT_GT(a->lsRefList->GetNodeNum(), 1);
    EXPECT_GT(b->lsRefList->GetNodeNum(), 1);
}

// One working leg an X leg, the other a Y leg.
TEST_F(CrossPlankFrame, CrossingOnAnXLegAndAYLegStacksLegAndPlateAlongEachBolt)
{
    const double s = std::sqrt(0.5);
    CJgPart* a = Jg(AddNode(-1000, 0, 0, "SPQ"), AddNode(1000, 0, 2000, "SPQ"), f3dPoint(0, -1, 0), 0, 56, 5);
    CJgPart* b = Jg(AddNode(1000, 0, 0, "SPQ"), AddNode(-1000, 0, 2000, "SPQ"), f3dPoint(-s, 0, -s), -8, 56, 5);
    ASSERT_NEAR(b->normY.y, 1, 1e-9);
    DesignCrossPlateAsOffered(a, b);
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    EXPECT_EQ(tower->Plank.GetFirst()->GetThick(), 8);
}

// A panel of two verticals 100X10 (x -1000 and 1000) crossed by A, from the left one at z 0 to the
// right one at z 2000, and B the other way, crossing at C as above; the cross plate designed at C
// first, as offered. Then a node plate on the left vertical's node where A starts, the vertical and
// A picked: A's end there was placed again by its ridge offset, which moved it 40 mm across the
// face, and the cross plate's bolts stayed where they were, 13 to 16 mm from A's leg edge. Now A,
// carrying the cross plate's bolts, stays where it is and the node plate is laid to it. A ridge
// offset typed that would move A off the plate's face is refused naming A, and nothing is made;
// designed again as offered, the plate is one undo step, which gives the cross plate's model back.
TEST_F(CrossPlankFrame, NodePlateAtACrossingDiagonalsEndLeavesItUnderTheCrossPlatesBolts)
{
    DesPlankDlg() = CDesPlankDlg();
    auto [left, right, aStart, aEnd, bStart, bEnd] = Panel();
    CJgPart* a = Jg(aStart, aEnd, f3dPoint(0, -1, 0), 0);
    CJgPart* b = Jg(bStart, bEnd, f3dPoint(0, 1, 0), -8);
    const uint32_t hA = a->handle, hLeft = left->handle;
    DesignCrossPlateAsOffered(a, b);
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    const int bolts = tower->Ls.GetNodeNum();
    const f3dPoint aWas = a->GetStartPos();
    const int32_t steps = UndoBuffers().kinds.GetCount();

    for (const bool typedOffset : { true, false }) {
        SCOPED_TRACE(typedOffset ? "a ridge offset typed" : "as offered");
        ui.ClearEvents();
        AnswerOneFacePlateOnTheXLeg();
        ui.AnswerDialog("CDesPlankDlg", IDOK);
        ui.AnswerDialog("CJgEndParaDlg", IDOK);
        ui.AnswerDialog("CJgOddLsDlg", IDOK);
        ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDOK, [typedOffset](CJgEndParaDlg& d) {
            if (typedOffset)
                d.m_fBerOffset -= 10;
        });
        ui.AnswerDialog("CJgOddLsDlg", IDOK);
        if (!typedOffset)
            ui.AnswerDialogAs<CPlankMirInfoDlg>("CPlankMirInfoDlg", IDOK, [](CPlankMirInfoDlg& d) {
                d.m_bMirZ = d.m_bMirX = d.m_bMirY = d.m_bMirSide = 0; // no mirror plates
            });
        std::vector<ClickStep> picks;
        picks.push_back(At(f3dPoint(-1000, 0, -300), [this, hLeft] { return Highlighted(hLeft); }));
        picks.push_back(At(f3dPoint(-500, 0, 500), [this, hA] { return Highlighted(hA); }));
        picks.push_back({ [this] { view->OnContextMenu(10, 10); },
            [this] { return ui.LastMessage().Find("你确定已经选完了第一面的所有射线角钢了吗?") >= 0; } });
        ClickInTurn(picks);
        FromMenu(kNodePlankCommand);
        view->OnPickFinish(aStart->handle, 0);
        view->OnKeyDown(27);
        EXPECT_EQ(ui.PendingAnswers(), 0u);
        EXPECT_NEAR((tower->Jg.FromHandle(hA)->GetStartPos() - aWas).mod(), 0, 1e-6);
        if (typedOffset) {
            CString reason;
            reason.Format("射线角钢0X%X上已有其它构件的螺栓,不能移动,而它的肢离节点板面10.0mm!", hA);
            bool said = false;
            for (const CString& m : ui.Messages())
                said = said || m.Find(reason.Str().c_str()) >= 0;
            EXPECT_TRUE(said) << ui.LastMessage().Str();
            EXPECT_EQ(tower->Plank.GetNodeNum(), 1);
            EXPECT_EQ(tower->Ls.GetNodeNum(), bolts);
            EXPECT_EQ(UndoBuffers().kinds.GetCount(), steps);
        }
    }
    ASSERT_EQ(tower->Plank.GetNodeNum(), 2);
    EXPECT_GT(tower->Ls.GetNodeNum(), bolts);
    for (const std::string& finding : detailcheck::Check(*tower))
        ADD_FAILURE() << "after the node plate: " << finding;
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), steps + 1);
    ASSERT_TRUE(Frame()->OnCommand(57643));
    EXPECT_EQ(tower->Plank.GetNodeNum(), 1);
    EXPECT_EQ(tower->Ls.GetNodeNum(), bolts);
    EXPECT_EQ(tower->Jg.FromHandle(hA)->lsRefList->GetNodeNum(), 5);
    EXPECT_NEAR((tower->Jg.FromHandle(hA)->GetStartPos() - aWas).mod(), 0, 1e-6);
    DesPlankDlg() = CDesPlankDlg();
}

// The crossing in a sloped face (a tapering tower's side, 8 degrees off the vertical), B laid 8 mm
// behind A along the face normal, designed as offered: the plate fills the gap between the legs
// and, along each bolt, the legs and the plate lie one after the other.
TEST_F(CrossPlankFrame, CrossingInASlopedFaceStacksLegAndPlateAlongEachBolt)
{
    const double tilt = 8 * 3.14159265358979 / 180;
    const f3dPoint nf(0, -std::cos(tilt), std::sin(tilt)); // the face normal, A's leg facing it
    auto at = [&](double x, double z) { return AddNode(x, (z - 1000) * std::tan(tilt), z, "SPQ"); };
    CJgPart* a = Jg(at(-1000, 0), at(1000, 2000), nf, 0);
    CNode* bs = at(1000, 0);
    CNode* be = at(-1000, 2000);
    CJgPart* b = AddJg(bs, be, nf * -1.0, "SXQ", 75, 6);
    b->SetStartPos(bs->pos + nf * 8.0);
    b->SetEndPos(be->pos + nf * 8.0);
    b->SetWingNormY((nf * -1.0) ^ (be->pos - bs->pos).normalized(), 1);
    CNode* cross = AddNode(0, 0, 1000, "SPQ");
    cross->attachType = NODE_ATTACH_CROSS;
    cross->attachJg[0] = a->handle;
    cross->attachJg[1] = b->handle;
    cross->fatherJgHandle = a->handle;
    ShowFront();
    ui.ClearEvents();
    FromMenu(kNodePlankCommand);
    ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 3; });
    ui.AnswerDialog("CDesCrossLjbDlg", IDOK);
    ui.AnswerDialog("CJgEndParaDlg", IDOK);
    ui.AnswerDialog("CJgEndParaDlg", IDOK);
    DesignAtTheCrossing(cross);
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    EXPECT_EQ(tower->Plank.GetFirst()->GetThick(), 8);
    EXPECT_GT(b->lsRefList->GetNodeNum(), 1);
}

// A crossing with a ray ending at the crossing node: a 56x5 from C straight down the face, linked
// with M16 bolts, laid in the plane of the crossing angle whose leg faces the way its own does (A's
// at y = 0 for a leg facing -y, B's at y = -8 for one facing +y). Designed as offered (the ray
// gives way where the design asks which angle gives way), the ray's leg lies against the plate's
// face on its own side: a leg facing +y stayed at A's ridge plane, 5 mm inside the plate, its bolts
// 3 mm off their grip; one facing -y was moved 8 mm off the plate. Along each bolt the ray's leg,
// the plate and the crossing angles lie one after the other (the frame fixture's detailer's check).
class CrossPlankRay : public CrossPlankFrame, public ::testing::WithParamInterface<double> {};

TEST_P(CrossPlankRay, StacksLegAndPlateAlongEachBolt)
{
    const double facing = GetParam();
    const double plane = facing > 0 ? -8 : 0;
    CJgPart* a = Jg(AddNode(-1000, 0, 0, "SPQ"), AddNode(1000, 0, 2000, "SPQ"), f3dPoint(0, -1, 0), 0);
    CJgPart* b = Jg(AddNode(1000, 0, 0, "SPQ"), AddNode(-1000, 0, 2000, "SPQ"), f3dPoint(0, 1, 0), -8);
    CNode* cross = CrossingShownWithTheCommandArmed(a, b);
    CJgPart* ray = Jg(cross, AddNode(0, 0, 2000, "SPQ"), f3dPoint(0, facing, 0), plane, 56, 5);
    ray->startLink.lsDiameter = 16;
    ui.AnswerDialog("CDesCrossLjbDlg", IDOK);
    for (int angle = 0; angle < 3; ++angle)
        ui.AnswerDialog("CJgEndParaDlg", IDOK);
    ui.AnswerDialog("CJgOddLsDlg", IDOK);
    // The collision question, if it comes, answered by its default (the current angle gives way).
    picks.Give({ [this] { view->OnContextMenu(10, 10); } });
    DesignAtTheCrossing(cross);
    picks.Stop();
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    const CPlankPart* plate = tower->Plank.GetFirst();
    EXPECT_NEAR(plate->ucs.origin.y, -8, 1e-6);
    EXPECT_NEAR(ray->GetStartPos().y, plane, 1e-6);
    ASSERT_GT(ray->lsRefList->GetNodeNum(), 0);
    for (CLsRef& ref : *ray->lsRefList) {
        ASSERT_NE(ref.GetLsPtr(), nullptr);
        EXPECT_DOUBLE_EQ(ref.GetLsPtr()->throughThick, 8 + 5);
    }
}

INSTANTIATE_TEST_SUITE_P(LegFacingEitherWay, CrossPlankRay, ::testing::Values(1.0, -1.0),
    [](const ::testing::TestParamInfo<double>& info) { return std::string(info.param > 0 ? "FacingLikeB" : "FacingLikeA"); });

// A panel whose crossing diagonal A's working leg faces away from the verticals' legs (its ridge
// in their outer plane) or towards them, B laid 8 mm on the other side of the face: the cross
// plate and the node plates at both of A's ends, in either order, each designed as offered.
// Designed after the cross plate, a node plate whose diagonal faced away was refused whatever was
// answered: A must move out by the plate's thickness, which left the cross plate's bolts behind.
// Now the whole of A moves out by as much, carrying the cross plate's bolts, and a filler as thick
// as the node plate fills the gap between A and the cross plate. A diagonal facing the verticals'
// legs stays where it is. After each plate the three plates (and the filler) fit a detailer and
// the data check; the node plate is one undo step, which gives the model back byte for byte.
// Designed between the node plates, the first one moved only A's start out: A leaned back into
// that plate, 0.6 mm at its far bolt, the cross plate took the lean, and the second node plate was
// refused at the node pick. Now the first node plate moves the whole of A out by its thickness, the
// cross plate fills the gap between A and B, and the second node plate is laid to A where it is.
enum class PlateOrder { crossFirst, nodePlatesFirst, nodeCrossNode };

struct CrossingOrder {
    const char* name;
    double facing; // A's X-leg normal along y; +1 faces away from the verticals' legs
    PlateOrder order;
};

class CrossPlankThenNodePlates : public CrossPlankFrame, public ::testing::WithParamInterface<CrossingOrder> {
protected:
    std::string ModelBytes(const char* name)
    {
        const std::filesystem::path path = vektest::Home() / name;
        EXPECT_TRUE(app->GetVekDoc()->OnSaveDocument(path));
        return FileBytes(path);
    }
    void ExpectDataCheckPasses(const char* when)
    {
        ui.ClearEvents();
        ASSERT_TRUE(Frame()->OnCommand(33008));
        EXPECT_EQ(ui.LastMessage(), CString("顺利通过数据完整性校验!")) << when;
        ui.ClearEvents();
    }
};

TEST_P(CrossPlankThenNodePlates, EachPlateFitsTheOthers)
{
    const CrossingOrder order = GetParam();
    DesPlankDlg() = CDesPlankDlg();
    auto [left, right, aStart, aEnd, bStart, bEnd] = Panel();
    CJgPart* a = Jg(aStart, aEnd, f3dPoint(0, order.facing, 0), 0);
    CJgPart* b = Jg(bStart, bEnd, f3dPoint(0, -order.facing, 0), order.facing > 0 ? 8 : -8);
    LayByItsEnds(a);
    ASSERT_NEAR(a->GetStartPos().y, 0, 1e-9);
    ASSERT_NEAR(a->GetEndPos().y, 0, 1e-9);
    const f3dPoint aStartWas = a->GetStartPos(), aEndWas = a->GetEndPos();
    // A node plate on a vertical's outer face (y from 0 to minus its thickness): a diagonal facing
    // away lies beyond it.
    auto nodePlateThick = [this] {
        for (CPlankPart& p : tower->Plank)
            if (p.designType == 0 && p.plankStyle != PLANK_STYLE_PAD)
                return static_cast<double>(p.GetThick());
        return 0.0;
    };
    double out = 0;
    ShowFront();
    auto nodePlateAtStart = [&] {
        DesignNodePlateAtAnEnd(aStart, left, f3dPoint(-1000, 0, -300), a, f3dPoint(-500, 0, 500));
    };
    auto nodePlateAtEnd = [&] {
        DesignNodePlateAtAnEnd(aEnd, right, f3dPoint(1000, 0, 2300), a, f3dPoint(500, 0, 1500));
    };
    auto crossPlate = [&] {
        DesignCrossPlateAsOffered(a, b);
    };

    if (order.order == PlateOrder::crossFirst) {
        crossPlate();
        ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
        const int crossBolts = tower->Ls.GetNodeNum();
        const int32_t steps = UndoBuffers().kinds.GetCount();
        const std::string before = ModelBytes("before.vek");

        nodePlateAtStart();
        // The node plate, and a filler where A moved out.
        ASSERT_EQ(tower->Plank.GetNodeNum(), order.facing > 0 ? 3 : 2);
        out = order.facing > 0 ? -nodePlateThick() : 0;
        EXPECT_LT(out, order.facing > 0 ? -1 : 1);
        EXPECT_NEAR(a->GetStartPos().y - aStartWas.y, out, 1e-3);
        EXPECT_NEAR(a->GetEndPos().y - aEndWas.y, out, 1e-3);
        if (order.facing > 0) {
            const CPlankPart* filler = nullptr;
            for (CPlankPart& p : tower->Plank)
                if (p.designType == 8)
                    filler = &p;
            ASSERT_NE(filler, nullptr);
            EXPECT_EQ(filler->GetThick(), -out);
            // Every bolt of the cross plate through A passes the filler too.
            int through = 0;
            for (CLsRef& ref : *a->lsRefList)
                if (ref.GetLsPtr() && filler->lsRefList->FromHandle(ref.GetLsPtr()->handle))
                    ++through;
            EXPECT_EQ(through, 5);
        }
        ExpectFitsADetailer("after the node plate at A's start");
        ExpectDataCheckPasses("after the node plate at A's start");
        EXPECT_EQ(UndoBuffers().kinds.GetCount(), steps + 1);

        nodePlateAtEnd();
        ASSERT_EQ(tower->Plank.GetNodeNum(), order.facing > 0 ? 4 : 3);
        EXPECT_NEAR(a->GetEndPos().y - aEndWas.y, out, 1e-3);
        ExpectFitsADetailer("after the node plate at A's end");
        ExpectDataCheckPasses("after the node plate at A's end");

        // Both node plates undone: the model as the cross plate left it.
        ASSERT_TRUE(Frame()->OnCommand(57643));
        ASSERT_TRUE(Frame()->OnCommand(57643));
        EXPECT_EQ(tower->Plank.GetNodeNum(), 1);
        EXPECT_EQ(tower->Ls.GetNodeNum(), crossBolts);
        EXPECT_NEAR((a->GetStartPos() - aStartWas).mod(), 0, 1e-6);
        EXPECT_NEAR((a->GetEndPos() - aEndWas).mod(), 0, 1e-6);
        const std::string after = ModelBytes("after.vek");
        EXPECT_TRUE(before == after) << "the model after the undo differs from the model before the node plates";
    } else if (order.order == PlateOrder::nodeCrossNode) {
        nodePlateAtStart();
        ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
        out = order.facing > 0 ? -nodePlateThick() : 0;
        EXPECT_LT(out, order.facing > 0 ? -1 : 1);
        // A facing away moved out at both ends, so that it does not lean into the plate.
        EXPECT_NEAR(a->GetStartPos().y - aStartWas.y, out, 1e-3);
        EXPECT_NEAR(a->GetEndPos().y - aEndWas.y, out, 1e-3);
        ExpectFitsADetailer("after the node plate at A's start");
        crossPlate();
        ASSERT_EQ(tower->Plank.GetNodeNum(), 2);
        // The parts as the cross plate left them.
        const int bolts = tower->Ls.GetNodeNum();
        const f3dPoint aStartBefore = a->GetStartPos(), aEndBefore = a->GetEndPos();
        std::vector<std::pair<uint32_t, f3dPoint>> boltsBefore;
        for (CLsPart& bolt : tower->Ls)
            boltsBefore.emplace_back(bolt.handle, bolt.GetBasePoint());
        ExpectFitsADetailer("after the cross plate");
        ExpectDataCheckPasses("after the cross plate");
        const int32_t steps = UndoBuffers().kinds.GetCount();

        nodePlateAtEnd();
        // The cross plate fills the whole gap between A and B: A stays where it is.
        ASSERT_EQ(tower->Plank.GetNodeNum(), 3);
        EXPECT_NEAR(a->GetStartPos().y - aStartWas.y, out, 1e-3);
        EXPECT_NEAR(a->GetEndPos().y - aEndWas.y, out, 1e-3);
        ExpectFitsADetailer("after the node plate at A's end");
        ExpectDataCheckPasses("after the node plate at A's end");
        EXPECT_EQ(UndoBuffers().kinds.GetCount(), steps + 1);

        // The node plate undone: the parts as the cross plate left them.
        ASSERT_TRUE(Frame()->OnCommand(57643));
        EXPECT_EQ(tower->Plank.GetNodeNum(), 2);
        EXPECT_EQ(tower->Ls.GetNodeNum(), bolts);
        EXPECT_NEAR((a->GetStartPos() - aStartBefore).mod(), 0, 1e-6);
        EXPECT_NEAR((a->GetEndPos() - aEndBefore).mod(), 0, 1e-6);
        for (const auto& [handle, place] : boltsBefore) {
            const CLsPart* bolt = tower->Ls.FromHandle(handle);
            ASSERT_NE(bolt, nullptr) << std::hex << handle;
            EXPECT_NEAR((bolt->GetBasePoint() - place).mod(), 0, 1e-6) << std::hex << handle;
        }
    } else {
        nodePlateAtStart();
        nodePlateAtEnd();
        ASSERT_EQ(tower->Plank.GetNodeNum(), 2);
        out = order.facing > 0 ? -nodePlateThick() : 0;
        EXPECT_NEAR(a->GetStartPos().y - aStartWas.y, out, 1e-3);
        EXPECT_NEAR(a->GetEndPos().y - aEndWas.y, out, 1e-3);
        crossPlate();
        ASSERT_EQ(tower->Plank.GetNodeNum(), 3);
        ExpectFitsADetailer("after the cross plate");
        ExpectDataCheckPasses("after the cross plate");
    }
    DesPlankDlg() = CDesPlankDlg();
}

void PrintTo(const CrossingOrder& order, std::ostream* os)
{
    *os << order.name;
}

// The panel with a 75X8 A facing away from thin and thick verticals (100X6 on the left, 100X10 on
// the right) and the cross plate designed first. The node plate at A's start, offered 6 mm, moves
// A out by 6 with the cross plate's bolts and a filler. At A's end the plate was offered 8 mm (the
// thickness of A), which would have A move out 2 mm more and leave the cross plate's and the first
// node plate's bolts behind: it was refused after the picks whatever was answered. A holding both
// plates' bolts cannot move again: the plate at its end is offered as thick as A stands off the
// vertical's leg, and fits. Typed thicker, it is refused at the plate's dialog, naming A, the cross
// plate and the thickness that fits, before any end is asked for, and nothing is made or moved.
TEST_F(CrossPlankFrame, NodePlateAtTheFarEndOfACrossingDiagonalThatCannotMoveIsOfferedTheThicknessThatFits)
{
    DesPlankDlg() = CDesPlankDlg();
    auto [left, right, aStart, aEnd, bStart, bEnd] = Panel(6);
    CJgPart* a = Jg(aStart, aEnd, f3dPoint(0, 1, 0), 0, 75, 8);
    CJgPart* b = Jg(bStart, bEnd, f3dPoint(0, -1, 0), 8);
    LayByItsEnds(a);
    DesignCrossPlateAsOffered(a, b);
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);

    DesignNodePlateAtAnEnd(aStart, left, f3dPoint(-1000, 0, -300), a, f3dPoint(-500, 0, 500));
    // The node plate and the filler behind A.
    ASSERT_EQ(tower->Plank.GetNodeNum(), 3);
    EXPECT_NEAR(a->GetEndPos().y, -6, 1e-3);

    const int bolts = tower->Ls.GetNodeNum();
    uint32_t hCross = 0;
    for (CPlankPart& p : tower->Plank)
        if (p.designType == 2)
            hCross = p.handle;
    DesignNodePlateAtAnEnd(aEnd, right, f3dPoint(1000, 0, 2300), a, f3dPoint(500, 0, 1500), 8);
    CString refusal;
    refusal.Format("射线角钢0X%X已有交叉板0X%X及其它连接板的螺栓,不能再移动,它的肢离基准角钢肢面6mm,节点板厚不能大于6mm!",
        a->handle, hCross);
    EXPECT_TRUE(std::find(ui.Messages().begin(), ui.Messages().end(), refusal) != ui.Messages().end()) << ui.LastMessage().Str();
    EXPECT_EQ(ui.EventsOf(UIEvent::dialog).size(), 2u); // the kind and the plate's dialog, no end
    EXPECT_EQ(tower->Plank.GetNodeNum(), 3);
    EXPECT_EQ(tower->Ls.GetNodeNum(), bolts);
    EXPECT_NEAR(a->GetEndPos().y, -6, 1e-3);

    DesignNodePlateAtAnEnd(aEnd, right, f3dPoint(1000, 0, 2300), a, f3dPoint(500, 0, 1500));
    ASSERT_EQ(tower->Plank.GetNodeNum(), 4);
    EXPECT_NEAR(a->GetEndPos().y, -6, 1e-3);
    int sixes = 0;
    for (CPlankPart& p : tower->Plank)
        sixes += p.designType == 0 && p.plankStyle != PLANK_STYLE_PAD && p.GetThick() == 6;
    EXPECT_EQ(sixes, 2);
    ExpectFitsADetailer("after the node plate at A's end");
    DesPlankDlg() = CDesPlankDlg();
}

INSTANTIATE_TEST_SUITE_P(EitherFacingEitherOrder, CrossPlankThenNodePlates,
    ::testing::Values(CrossingOrder { "FacingAwayCrossPlateFirst", 1, PlateOrder::crossFirst },
        CrossingOrder { "FacingTheLegsCrossPlateFirst", -1, PlateOrder::crossFirst },
        CrossingOrder { "FacingAwayNodePlatesFirst", 1, PlateOrder::nodePlatesFirst },
        CrossingOrder { "FacingTheLegsNodePlatesFirst", -1, PlateOrder::nodePlatesFirst },
        CrossingOrder { "FacingAwayCrossPlateBetweenTheNodePlates", 1, PlateOrder::nodeCrossNode },
        CrossingOrder { "FacingTheLegsCrossPlateBetweenTheNodePlates", -1, PlateOrder::nodeCrossNode }),
    [](const ::testing::TestParamInfo<CrossingOrder>& info) { return std::string(info.param.name); });

// The same panel with A's leg facing away from the left vertical's leg (its ridge in that leg's
// plane) and the cross plate on the side A would move out to: B's leg 14 mm behind A's, the plate
// between them. A node plate at A's start would have to move A out into the cross plate. It was
// refused only after the picks and before A's end dialog, whatever the user answered; now the node
// clicked is refused at once, naming A, the cross plate and what to do, and nothing is asked or
// made.
TEST_F(CrossPlankFrame, NodePlateThatWouldMoveACrossingDiagonalIntoItsCrossPlateIsRefusedBeforeThePicks)
{
    auto [left, right, aStart, aEnd, bStart, bEnd] = Panel();
    CJgPart* a = Jg(aStart, aEnd, f3dPoint(0, 1, 0), 0);
    CJgPart* b = Jg(bStart, bEnd, f3dPoint(0, -1, 0), -20);
    DesignCrossPlateAsOffered(a, b);
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    const uint32_t hCross = tower->Plank.GetFirst()->handle;
    const int bolts = tower->Ls.GetNodeNum();
    const f3dPoint aWas = a->GetStartPos();

    ui.ClearEvents();
    FromMenu(kNodePlankCommand);
    view->OnPickFinish(aStart->handle, 0);
    view->OnKeyDown(27);
    CString reason;
    reason.Format("射线角钢0X%X上已有交叉板0X%X的螺栓,而它的肢背向节点板面,节点板设计时它须移出板厚,"
                  "请先删除该交叉板,设计此节点板后再设计交叉板!",
        a->handle, hCross);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage(), reason);
    EXPECT_TRUE(ui.EventsOf(UIEvent::dialog).empty());
    EXPECT_EQ(tower->Plank.GetNodeNum(), 1);
    EXPECT_EQ(tower->Ls.GetNodeNum(), bolts);
    EXPECT_NEAR((a->GetStartPos() - aWas).mod(), 0, 1e-6);
}

} // namespace
