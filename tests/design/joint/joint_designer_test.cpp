// The joint command step and designer on small towers: two collinear angles meeting at a node J at
// (0,0,1500), the upper one U from (0,0,0) to J and the lower one L from J to (0,0,3000), X legs on
// the front face. Bolt positions are checked along the joint frame's Z axis from its origin.
#include "design/joint/joint_cmd.h"
#include "design/joint/joint_designer.h"
#include "design_fixture.h"
#include "detail_check.h"
#include "dialogs/joint/joint_design_dlgs.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/joint/joint.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace designtest {
namespace {

class JointDesign : public DesignTest {
protected:
    void SetUp() override
    {
        JointDesignDlg() = CDesJointDlg();
        JointGaugeDlg() = CJointGaugeDlg();
        JointOriginOffset() = 190;
    }
    void MakeSplit(double w1 = 100, double t1 = 10, double w2 = 100, double t2 = 10)
    {
        top = Node(0, 0, 0);
        j = Node(0, 0, 1500);
        bottom = Node(0, 0, 3000);
        upper = Jg(top, j, w1, t1, f3dPoint(0, -1, 0), "SZQ");
        lower = Jg(j, bottom, w2, t2, f3dPoint(0, -1, 0), "SZQ");
        j->fatherJgHandle = lower->handle;
    }
    // Answers both base-angle dialogs, the joint dialog and the gauge dialog.
    void Answer(int count, int rows, int style, int symmetry = 0, int count2 = -1, int rows2 = -1, int d2 = 20)
    {
        const int n2 = count2 < 0 ? count : count2;
        const int r2 = rows2 < 0 ? rows : rows2;
        ui.AnswerDialogAs<CDesJointBaseJgDlg>("CDesJointBaseJgDlg", IDOK, [=](CDesJointBaseJgDlg& d) {
            d.m_nLsNum = n2;
            d.m_iLsRows = r2 - 1;
            d.m_sLsGuiGe.Format("%d", d2);
        });
        ui.AnswerDialogAs<CDesJointBaseJgDlg>("CDesJointBaseJgDlg", IDOK, [=](CDesJointBaseJgDlg& d) {
            d.m_nLsNum = count;
            d.m_iLsRows = rows - 1;
            d.m_sLsGuiGe = "20";
        });
        ui.AnswerDialogAs<CDesJointDlg>("CDesJointDlg", IDOK, [=, this](CDesJointDlg& d) {
            proposedUpOffset = d.m_nUpOffset;
            proposedFill = d.m_bFillPlank;
            proposedFillThick = d.plank[2].thick;
            d.m_iJointStyle = style;
            d.m_iMirMsg = symmetry;
            if (arrangeAnswer >= 0)
                d.m_iLsArrange = arrangeAnswer;
            d.jg[0].guiGe = d.jg[1].guiGe = wrapSize;
        });
        ui.AnswerDialog("CJointGaugeDlg", IDOK);
    }
    int Design() { return DesignJoint(ctx, j, upper, lower); }
    // What a detailer finds wrong with the joint's bolts and parts.
    void ExpectADetailerPasses()
    {
        for (const std::string& finding : detailcheck::Check(tower))
            ADD_FAILURE() << finding;
    }
    CJoint* TheJoint() { return tower.Joint.GetFirst(); }
    // Positions along the joint's Z axis of the bolts of a base angle on one leg normal, sorted.
    std::vector<long> Positions(CJgPart* base, const f3dPoint& norm)
    {
        std::vector<long> out;
        const UCS_STRU& u = TheJoint()->ucs;
        for (CLsPart* bolt = tower.Ls.GetFirst(); bolt; bolt = tower.Ls.GetNext()) {
            if (bolt->PosDesign().datumJg1Handle != base->handle || (bolt->workNorm - norm).mod() > 1e-6)
                continue;
            out.push_back(std::lround((bolt->basePos - u.origin) * u.axis_z));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    double Gauge(CJgPart* base, const f3dPoint& norm, long at)
    {
        const UCS_STRU& u = TheJoint()->ucs;
        for (CLsPart* bolt = tower.Ls.GetFirst(); bolt; bolt = tower.Ls.GetNext())
            if (bolt->PosDesign().datumJg1Handle == base->handle && (bolt->workNorm - norm).mod() < 1e-6
                && std::lround((bolt->basePos - u.origin) * u.axis_z) == at)
                return bolt->PosDesign().wingOffset;
        return -1;
    }
    CNode* top = nullptr;
    CNode* j = nullptr;
    CNode* bottom = nullptr;
    CJgPart* upper = nullptr;
    CJgPart* lower = nullptr;
    int proposedUpOffset = 0;
    int arrangeAnswer = -1; // "对眼" 0, "互补" 1 in the joint dialog; -1 as offered
    // The wrap angles' size. Two rows on the base angles' gauge lines g1 and g2 need a wider outer
    // wrap angle: its ridge lies a leg thickness outside theirs.
    const char* wrapSize = "100X10";
    int proposedFill = -1;
    int proposedFillThick = 0;
};

TEST_F(JointDesign, OneRowFormZeroProposesTheOffsetAndLaysBothSides)
{
    MakeSplit();
    Answer(4, 1, 0);
    ASSERT_EQ(Design(), 1);
    EXPECT_EQ(ui.LastMessage(), CString("接头设计成功!"));
    EXPECT_EQ(proposedUpOffset, 290); // 20 + 240 + 30
    CJoint* joint = TheJoint();
    ASSERT_NE(joint, nullptr);
    // Equal widths: the angle picked last is base angle 1, and the frame follows it upwards.
    EXPECT_EQ(joint->baseJgHandle1, lower->handle);
    EXPECT_EQ(joint->baseJgHandle2, upper->handle);
    EXPECT_NEAR(joint->ucs.axis_z.z, -1, 1e-9);
    EXPECT_NEAR(joint->ucs.origin.z, 1480, 1e-6);
    EXPECT_DOUBLE_EQ(joint->offsetDist, 550); // gap 10 + 270 + 270
    EXPECT_EQ(j->linkRec.jointHandle, joint->handle);
    // Form 0: one outer wrap angle B and no plate.
    EXPECT_EQ(joint->jgList.GetNodeNum(), 1);
    EXPECT_EQ(joint->plankList.GetNodeNum(), 0);
    ASSERT_NE(joint->FindJgByKey('B'), nullptr);
    // Base angle 1 joined at its start: X leg of the frame is the angle's Y leg.
    const f3dPoint wingX = lower->normY, wingY = lower->normX;
    EXPECT_EQ(Positions(lower, wingX), (std::vector<long> { 30, 90, 150, 210 }));
    EXPECT_EQ(Positions(lower, wingY), (std::vector<long> { 60, 120, 180, 240 }));
    EXPECT_EQ(Positions(upper, wingX), (std::vector<long> { 310, 370, 430, 490 }));
    EXPECT_EQ(Positions(upper, wingY), (std::vector<long> { 340, 400, 460, 520 }));
    // The cut: base angle 1 reaches 290 beyond the node, base angle 2 stops 300 short of it.
    EXPECT_DOUBLE_EQ(lower->startOddment, 290);
    EXPECT_DOUBLE_EQ(upper->endOddment, -300);
    // Form 0 bolts: base angle and wrap angle only; normal offset -thick1.
    CLsPart* bolt = tower.Ls.GetFirst();
    EXPECT_DOUBLE_EQ(bolt->PosDesign().normOffset, -10);
    EXPECT_EQ(bolt->refCount, 3); // the bolt's own count, the base angle and the wrap angle
    CJgPart* wrap = tower.Jg.FromHandle(joint->FindJgByKey('B')->handle);
    int wrapBolts = 0;
    for (CLsRef* ref = wrap->GetFirstLsRef(); ref; ref = wrap->GetNextLsRef())
        ++wrapBolts;
    EXPECT_EQ(wrapBolts, 16);
    EXPECT_EQ(BoltsNotCountedOnce(), std::vector<uint32_t> {}); // by the wrap angle
    ExpectADetailerPasses();
}

TEST_F(JointDesign, TwoRowsContinueAcrossTheGap)
{
    MakeSplit();
    wrapSize = "125X10";
    Answer(4, 2, 0);
    ASSERT_EQ(Design(), 1);
    EXPECT_EQ(proposedUpOffset, 230); // 20 + 150 + 60, no half spacing
    const f3dPoint wingX = lower->normY, wingY = lower->normX;
    EXPECT_EQ(Positions(lower, wingX), (std::vector<long> { 30, 80, 130, 180 }));
    EXPECT_EQ(Gauge(lower, wingX, 180), 37); // g1
    EXPECT_EQ(Gauge(lower, wingX, 130), 74); // g2
    EXPECT_EQ(Gauge(lower, wingY, 180), 74); // the Y leg on the other line
    // "互补": the second side starts on the other pair of lines, e2 from base angle 2's cut end.
    EXPECT_EQ(Positions(upper, wingX), (std::vector<long> { 250, 300, 350, 400 }));
    EXPECT_EQ(Gauge(upper, wingX, 250), 74);
    EXPECT_DOUBLE_EQ(TheJoint()->offsetDist, 430);
    ExpectADetailerPasses();
}

// Side 1 of two rows and one bolt per leg lays bolts on two of the four lines only; side 2's rows
// still start e2 from base angle 2's cut end (60 + gap 10 + 30 from the origin), inside the joint,
// not from the lines side 1 left empty.
TEST_F(JointDesign, TwoRowsOfOneBoltStartSideTwoInsideTheJoint)
{
    const struct {
        int count2, arrange;
        std::vector<long> x;
        int nearGaugeX, nearGaugeY;
        double length;
    } cases[] = {
        { 1, 1, { 100 }, 74, 37, 130 }, // "互补": the other pair of lines than side 1 ended with
        { 1, 0, { 100 }, 37, 74, 130 }, // "对眼": the same lines across the gap
        { 2, 1, { 100, 150 }, 74, 37, 180 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count2 * 10 + c.arrange);
        tower.Empty();
        SetUp();
        MakeSplit();
        Answer(1, 2, 0, 0, c.count2);
        arrangeAnswer = c.arrange;
        wrapSize = "125X10";
        ASSERT_EQ(Design(), 1);
        const f3dPoint wingX = lower->normY, wingY = lower->normX;
        EXPECT_EQ(Positions(lower, wingX), (std::vector<long> { 30 }));
        EXPECT_EQ(Gauge(lower, wingX, 30), 37);
        EXPECT_EQ(Positions(upper, wingX), c.x);
        EXPECT_EQ(Positions(upper, wingY), c.x);
        EXPECT_EQ(Gauge(upper, wingX, 100), c.nearGaugeX);
        EXPECT_EQ(Gauge(upper, wingY, 100), c.nearGaugeY);
        EXPECT_DOUBLE_EQ(TheJoint()->offsetDist, c.length);
        EXPECT_LE(c.x.back() + 30, c.length);
        ExpectADetailerPasses();
    }
}

TEST_F(JointDesign, FillersForTwoMillimetresAndMore)
{
    const struct {
        double t2;
        int fill;
        int fillers;
        int thick;
    } rows[] = { { 8, 1, 2, 2 }, { 9, 0, 0, 0 }, { 5, 1, 2, 4 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.t2);
        tower.Joint.Empty();
        tower.Ls.Empty();
        tower.Plank.Empty();
        tower.Jg.Empty();
        tower.Node.Empty();
        MakeSplit(100, 10, 90, row.t2);
        Answer(2, 1, 1);
        ASSERT_EQ(Design(), 1);
        EXPECT_EQ(proposedFill, row.fill);
        CJoint* joint = TheJoint();
        EXPECT_EQ(joint->jgList.GetNodeNum(), 2);
        EXPECT_EQ(joint->plankList.GetNodeNum(), row.fillers);
        for (CPlankPart* plate = joint->GetFirstPlank(); plate; plate = joint->GetNextPlank())
            EXPECT_EQ(plate->GetThick(), row.thick);
        EXPECT_EQ(joint->baseJgHandle1, upper->handle); // the wider angle
    }
    EXPECT_EQ(BoltsNotCountedOnce(), std::vector<uint32_t> {}); // each bolt counted by one part
}

// A single angle and a combined one, either above: refused, saying why and what to do instead.
TEST_F(JointDesign, MixedAngleKindsAreRefused)
{
    for (const bool combinedAbove : { true, false }) {
        SCOPED_TRACE(combinedAbove ? "combined above" : "combined below");
        tower.Empty();
        MakeSplit();
        (combinedAbove ? upper : lower)->classFlags = JG_CLASS_GROUP;
        EXPECT_EQ(Design(), 0);
        const std::string said = ui.LastMessage().GetString();
        EXPECT_EQ(said.rfind("两基准材类型不同，不适合在此处设计接头!\n", 0), 0u) << said;
        EXPECT_NE(said.find("单角钢与组合角钢之间不能设计接头"), std::string::npos) << said;
        EXPECT_NE(said.find("转换为组合角钢"), std::string::npos) << said;
        EXPECT_EQ(tower.Joint.GetNodeNum(), 0);
    }
}

// A joint splices two angles on one line: a lower angle that starts a gauge off the node, one
// that leaves the line at a slope, or one turned about its axis gets no joint, and nothing of
// either angle changes.
TEST_F(JointDesign, BaseAnglesNotInLineAreRefused)
{
    const std::function<void(CJgPart*)> skew[] = {
        [](CJgPart* jg) { jg->SetStartPos(jg->GetStartPos() + f3dPoint(50, -50, 0)); },
        [](CJgPart* jg) { jg->SetEndPos(jg->GetEndPos() + f3dPoint(40, 0, 0)); },
        [](CJgPart* jg) {
            const f3dPoint x = jg->normX, y = jg->normY;
            jg->SetWingNormX(y * -1.0, 1);
            jg->SetWingNormY(x, 1);
        },
    };
    for (const auto& change : skew) {
        tower.Empty();
        MakeSplit();
        change(lower);
        const f3dPoint start = lower->GetStartPos();
        EXPECT_EQ(Design(), 0);
        EXPECT_EQ(ui.LastMessage(), CString("两基准材不在一条直线上，不适合在此处设计接头!"));
        EXPECT_EQ(tower.Joint.GetNodeNum(), 0);
        EXPECT_EQ(lower->GetStartPos(), start);
        EXPECT_DOUBLE_EQ(lower->startOddment, 0);
        EXPECT_EQ(j->linkRec.jointHandle, 0u);
    }
}

TEST_F(JointDesign, WrongPicksAreRefused)
{
    MakeSplit();
    EXPECT_EQ(DesignJoint(ctx, upper, upper, lower), 0);
    EXPECT_EQ(ui.LastMessage(), CString("构件类型错误,你所选的第一个构件应该是节点!"));
    EXPECT_EQ(DesignJoint(ctx, j, top, lower), 0);
    EXPECT_EQ(ui.LastMessage(), CString("构件类型错误,你所选的第二个构件应该是角钢!"));
    EXPECT_EQ(DesignJoint(ctx, j, upper, bottom), 0);
    EXPECT_EQ(ui.LastMessage(), CString("构件类型错误,你所选的第三个构件应该是角钢!"));
    EXPECT_EQ(tower.Joint.GetNodeNum(), 0);
}

TEST_F(JointDesign, CancelDeletesTheJoint)
{
    MakeSplit();
    ui.AnswerDialog("CDesJointBaseJgDlg", IDOK);
    ui.AnswerDialog("CDesJointBaseJgDlg", IDOK);
    ui.AnswerDialog("CDesJointDlg", IDCANCEL);
    EXPECT_EQ(Design(), 0);
    EXPECT_EQ(tower.Joint.GetNodeNum(), 0);
    EXPECT_EQ(j->linkRec.jointHandle, 0u);
    for (const CString& m : ui.Messages())
        EXPECT_NE(m, CString("接头设计成功!"));
}

TEST_F(JointDesign, FailedJointPutsTheCutBaseAnglesBack)
{
    // Side 2 with M16 bolts cannot clamp 10 + 24 + 24 mm: the design fails after the cut and the
    // first side's bolts.
    MakeSplit();
    lower->startOddment = 5;
    upper->endOddment = -3;
    ui.AnswerDialogAs<CDesJointBaseJgDlg>("CDesJointBaseJgDlg", IDOK, [](CDesJointBaseJgDlg& d) {
        d.m_nLsNum = 2;
        d.m_iLsRows = 0;
        d.m_sLsGuiGe = "16";
    });
    ui.AnswerDialogAs<CDesJointBaseJgDlg>("CDesJointBaseJgDlg", IDOK, [](CDesJointBaseJgDlg& d) {
        d.m_nLsNum = 2;
        d.m_iLsRows = 0;
        d.m_sLsGuiGe = "20";
    });
    ui.AnswerDialogAs<CDesJointDlg>("CDesJointDlg", IDOK, [](CDesJointDlg& d) {
        d.m_iJointStyle = 1;
        d.m_iMirMsg = 0;
        d.jg[0].guiGe = d.jg[1].guiGe = "200X24";
    });
    ui.AnswerDialog("CJointGaugeDlg", IDOK);
    EXPECT_EQ(Design(), 0);
    EXPECT_EQ(ui.LastMessage(), CString("在螺栓规格库中没有找到符合M16X58的螺栓规格"));
    EXPECT_EQ(tower.Joint.GetNodeNum(), 0);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 2);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
    EXPECT_DOUBLE_EQ(lower->startOddment, 5);
    EXPECT_DOUBLE_EQ(upper->endOddment, -3);
    EXPECT_EQ(lower->startLink.lsDiameter, 20); // the end record as before (M20 x 2 by default)
    EXPECT_EQ(j->linkRec.jointHandle, 0u);
}

TEST_F(JointDesign, SecondJointAtTheNodeIsRefused)
{
    MakeSplit();
    Answer(2, 1, 0);
    ASSERT_EQ(Design(), 1);
    EXPECT_EQ(Design(), 0);
    EXPECT_EQ(ui.LastMessage(), CString("此处节点接头已经设计，不能重复设计！"));
    EXPECT_EQ(tower.Joint.GetNodeNum(), 1);
}

TEST_F(JointDesign, DeleteReportsWhatItFound)
{
    MakeSplit();
    Answer(2, 1, 3);
    ASSERT_EQ(Design(), 1);
    DeleteJoint(ctx, j);
    EXPECT_EQ(ui.LastMessage(), CString("此节点的接头已删除"));
    EXPECT_EQ(tower.Joint.GetNodeNum(), 0);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 2);
    DeleteJoint(ctx, j);
    EXPECT_EQ(ui.LastMessage(), CString("此节点的上无接头可删除"));
    // A handle naming no joint any more: cleared, and reported as nothing to delete.
    j->linkRec.jointHandle = 0x7777;
    DeleteJoint(ctx, j);
    EXPECT_EQ(ui.LastMessage(), CString("此节点的上无接头可删除"));
    EXPECT_EQ(j->linkRec.jointHandle, 0u);
    DeleteJoint(ctx, upper);
    EXPECT_EQ(ui.LastMessage(), CString("选择了错误的塔构件"));
    // After a delete a new joint can be designed at the node.
    Answer(2, 1, 0);
    EXPECT_EQ(Design(), 1);
}

TEST_F(JointDesign, FormThreeMakesPlatesOfTheTypedWidthAndNumbers)
{
    MakeSplit();
    ui.AnswerDialog("CDesJointBaseJgDlg", IDOK);
    ui.AnswerDialog("CDesJointBaseJgDlg", IDOK);
    ui.AnswerDialogAs<CDesJointDlg>("CDesJointDlg", IDOK, [](CDesJointDlg& d) {
        d.m_iJointStyle = 3;
        d.m_iMirMsg = 0;
        d.jg[1].guiGe = "100X10";
        d.jg[1].partNo = "B-12345678901234567"; // longer than the field
        d.plank[0].partNo = "E1";
        d.plank[0].width = 70;
    });
    ui.AnswerDialog("CJointGaugeDlg", IDOK);
    ASSERT_EQ(Design(), 1);
    CJoint* joint = TheJoint();
    EXPECT_EQ(joint->plankList.GetNodeNum(), 2);
    CPlankPart* e = tower.Plank.FromHandle(joint->FindPlankByKey('E')->handle);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->partNo, "E1");
    SCOPED_TRACE(e->vertexList.GetNodeNum());
    double minX = 1e9, maxX = -1e9;
    for (int i = 0; i < e->vertexList.GetNodeNum(); ++i) {
        minX = std::min(minX, e->vertexList[i].x);
        maxX = std::max(maxX, e->vertexList[i].x);
    }
    EXPECT_NEAR(maxX - minX, 70, 1e-6);
    CJgPart* b = tower.Jg.FromHandle(joint->FindJgByKey('B')->handle);
    EXPECT_STREQ(b->partNo, "B-1234567890123"); // 15 bytes
    EXPECT_EQ(BoltsNotCountedOnce(), std::vector<uint32_t> {}); // each bolt counted by one part
}

// Four corner legs at (±1000, ±1000), each split at z = 1500 into an upper and a lower angle; the
// joint is designed at corner 0 (+,+) and mirrored.
class MirrorJointDesign : public JointDesign {
protected:
    void MakeCorners(double thickUpperOfCorner2 = 10)
    {
        const double sx[4] = { 1, -1, 1, -1 };
        const double sy[4] = { 1, 1, -1, -1 };
        for (int i = 0; i < 4; ++i) {
            CNode* t = Node(1000 * sx[i], 1000 * sy[i], 0);
            mids[i] = Node(1000 * sx[i], 1000 * sy[i], 1500);
            CNode* b = Node(1000 * sx[i], 1000 * sy[i], 3000);
            uppers[i] = Jg(t, mids[i], 100, i == 2 ? thickUpperOfCorner2 : 10, f3dPoint(0, sy[i], 0), "SZQ");
            lowers[i] = Jg(mids[i], b, 100, 10, f3dPoint(0, sy[i], 0), "SZQ");
        }
        j = mids[0];
        upper = uppers[0];
        lower = lowers[0];
    }
    CNode* mids[4] = {};
    CJgPart* uppers[4] = {};
    CJgPart* lowers[4] = {};
};

TEST_F(MirrorJointDesign, SymmetryFourMakesThreeMirrorJoints)
{
    MakeCorners();
    Answer(2, 1, 0, 4);
    ASSERT_EQ(Design(), 1);
    EXPECT_EQ(tower.Joint.GetNodeNum(), 4);
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        const uint32_t h = mids[i]->linkRec.jointHandle;
        CJoint* mir = tower.Joint.FromHandle(h);
        ASSERT_NE(mir, nullptr);
        EXPECT_EQ(mir->baseNodeHandle, mids[i]->handle);
        EXPECT_EQ(mir->baseJgHandle1, lowers[i]->handle);
        EXPECT_EQ(mir->baseJgHandle2, uppers[i]->handle);
        // The mirror design used the offsets of the design before it.
        EXPECT_DOUBLE_EQ(lowers[i]->startOddment, lower->startOddment);
        EXPECT_DOUBLE_EQ(uppers[i]->endOddment, upper->endOddment);
        EXPECT_EQ(mir->jgList.GetNodeNum(), 1);
    }
    // One dialog round only: two bolt dialogs, the joint dialog and the gauges.
    EXPECT_EQ(ui.EventsOf(UIEvent::dialog).size(), 4u);
}

TEST_F(MirrorJointDesign, AMirrorThatFailsIsRemovedAloneAndItsAnglesPutBack)
{
    // The X-mirror's upper angle is 90 mm thick: no M20 bolt clamps 10 + 90 mm.
    MakeCorners(90);
    Answer(2, 1, 0, 4);
    ASSERT_EQ(Design(), 1);
    EXPECT_EQ(ui.LastMessage(), CString("接头设计成功!"));
    const std::vector<CString> messages = ui.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), CString("在螺栓规格库中没有找到符合M20X100的螺栓规格")),
        messages.end());
    EXPECT_EQ(tower.Joint.GetNodeNum(), 3);
    EXPECT_EQ(mids[2]->linkRec.jointHandle, 0u);
    EXPECT_DOUBLE_EQ(lowers[2]->startOddment, 0);
    EXPECT_DOUBLE_EQ(uppers[2]->endOddment, 0);
    EXPECT_NE(tower.Joint.FromHandle(j->linkRec.jointHandle), nullptr);
    EXPECT_NE(tower.Joint.FromHandle(mids[3]->linkRec.jointHandle), nullptr);
}

TEST_F(MirrorJointDesign, ANodeThatHoldsAJointIsSkipped)
{
    MakeCorners();
    Answer(2, 1, 0, 0);
    j = mids[1];
    upper = uppers[1];
    lower = lowers[1];
    ASSERT_EQ(Design(), 1);
    j = mids[0];
    upper = uppers[0];
    lower = lowers[0];
    Answer(2, 1, 0, 1);
    ASSERT_EQ(Design(), 1);
    EXPECT_EQ(tower.Joint.GetNodeNum(), 2);
}

} // namespace
} // namespace designtest
