// Custom short angles on a small tower worked out by hand: the leg forms (straight and bent, over a
// node plate, with the datum angle ending at the node), the inner wrap form (straight and bent, with
// and without pads), the bolts each form takes over, the command's picks, refusals and dialog, and a
// failed design that leaves the tower as it was.
#include "command_fixture.h"

#include "model/tower/undo.h"

#include "commands/short_angle.h"
#include "dialogs/angle/short_jg_dlgs.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/joint/joint.h"
#include "model/parts/plate/plankpart.h"
#include "platform/exceptions.h"

#include <cmath>
#include <deque>
#include <numbers>

using namespace cmdtest;

namespace {

// Designs custom short angles at a node where two members meet and compares the result with
// positions worked out by hand. The earlier tests call the design functions directly with the
// datum's end point and the directions leading away from the node; the last group runs the whole
// command with scripted picks and dialog answers. A design adds parts to the tower, lists the
// short angle at the node and changes bolts of both members, so failures and undo are checked
// against counts and bolt values noted beforehand.
constexpr double kDeg = std::numbers::pi / 180;

// Replays picks from one queue and logs the calls, so a test can check both what the command was
// given and the order in which it asked.
class PickingHost : public RecordingHost {
public:
    std::optional<uint32_t> PickPoint() override
    {
        calls.push_back("PickPoint");
        return Next();
    }
    std::optional<uint32_t> PickLine() override
    {
        calls.push_back("PickLine");
        return Next();
    }
    void ClearSelection() override { calls.push_back("ClearSelection"); }
    std::optional<uint32_t> Next()
    {
        // An empty queue answers like a pick that was given up, which is how some refusal cases
        // end a run early.
        if (picks.empty())
            return std::nullopt;
        const uint32_t h = picks.front();
        picks.pop_front();
        return h;
    }
    std::deque<uint32_t> picks;
};

void ExpectNear(const f3dPoint& got, const f3dPoint& want, double tol = 1e-6)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

class ShortAngleTest : public CommandTest {
protected:
    ShortAngleTest()
    {
        // The dialog object outlives a test and remembers its last values. It is reset here and in
        // the destructor so that input doesn't carry over between tests.
        ShortJgDefDlg() = CShortJgDefDlg();
        // dlg is a separate object passed straight to the design functions; the size text is width
        // by thickness, and the two wrap lengths are measured along the datum and the other
        // member.
        dlg.m_sJgGuiGe = "80X6";
        dlg.m_fDatumWrapLen = 90;
        dlg.m_fOtherWrapLen = 120;
        dlg.m_sPartNo = "S-1";
        n = Node(0, 0, 0);
    }
    ~ShortAngleTest() override { ShortJgDefDlg() = CShortJgDefDlg(); }

    // An angle between two nodes, X leg normal -y and Y leg normal -x unless given.
    CJgPart* Angle(CNode* s, CNode* e, double w, double t, f3dPoint nX = { 0, -1, 0 }, f3dPoint nY = { -1, 0, 0 })
    {
        CJgPart* jg = Jg(s, e);
        jg->wingWide = w;
        jg->wingThick = t;
        // A leg whose normal is -y has its outer face on y = 0 and its metal in y from 0 to t,
        // reaching out along +x; the other leg does the same with x and y exchanged. With t = 10
        // the inner corner is at (10, 10).
        jg->normX = nX;
        jg->normY = nY;
        return jg;
    }
    // A bolt through the member at `pos` along `norm`, with a grip of 20 and no normal offset.
    CLsPart* Bolt(CJgPart* on, f3dPoint pos, f3dPoint norm)
    {
        CLsPart* bolt = tower.Ls.Add(true);
        bolt->SetDiameter(20);
        bolt->throughThick = 20;
        bolt->SetWorkNorm(norm);
        bolt->SetBasePoint(pos);
        // The bolt lives in the tower and the member holds a reference to it, so one bolt can be
        // on several parts and its reference count shows when a part is added.
        on->AppendMidLsRef(bolt->GetLsRef(0), 0);
        return bolt;
    }
    static bool Holds(CJgPart* jg, const CLsPart* bolt) { return jg->FindLsRef(bolt->handle) != nullptr; }
    static bool Holds(CPlankPart* pad, const CLsPart* bolt) { return pad->lsRefList->FromHandle(bolt->handle) != nullptr; }
    // The last angle in the tower's list is the one made last; a bent short angle adds its
    // segments there, so those tests start from the HuoQuJg list instead.
    CJgPart* Newest() { return tower.Jg.GetTail(); }

    CShortJgDefDlg dlg;
    CNode* n = nullptr;
};

// ---- on a leg of the datum angle ------------------------------------------------------------

TEST_F(ShortAngleTest, CollinearMembersGetOneStraightAngleOnTheXLegThatTakesOverTheCoveredBolts)
{
    CJgPart* a = Angle(n, Node(0, 0, 2000), 100, 10);
    CJgPart* b = Angle(Node(0, 0, -2000), n, 100, 10);
    // On A's X leg (normal -y): from A's side, from the short angle's side, at the cover limit,
    // just inside it; one on A's Y leg; one on B's X leg within B's cover length.
    CLsPart* fromA = Bolt(a, { 40, 0, 50 }, { 0, -1, 0 });
    CLsPart* fromShort = Bolt(a, { 70, 0, 60 }, { 0, 1, 0 });
    // The limit itself is outside: at 90 with a wrap length of 90 the bolt is left alone, at 89.99
    // it is taken.
    CLsPart* atLimit = Bolt(a, { 40, 0, 90 }, { 0, -1, 0 });
    CLsPart* inside = Bolt(a, { 70, 0, 89.99 }, { 0, -1, 0 });
    CLsPart* yLeg = Bolt(a, { 0, 40, 30 }, { -1, 0, 0 });
    CLsPart* onB = Bolt(b, { 40, 0, -100 }, { 0, 1, 0 });
    // B's wrap length is 120, so 100 from the node is covered and 130 is not.
    CLsPart* beyondB = Bolt(b, { 40, 0, -130 }, { 0, -1, 0 });
    // These two bolts run the other way, so the short angle lies on their starting side and their
    // offset goes from -10 to -10 - 6 = -16; fromA keeps its offset of 0.
    fromShort->EditPosDesign().normOffset = -10;
    onB->EditPosDesign().normOffset = -10;
    dlg.m_iPosForm = 0;
    const int before = tower.Jg.GetNodeNum();
    const int refs = fromA->refCount;

    // The two directions lead away from the node along A and B; the wrap lengths are laid off
    // along them, 90 up and 120 down, which makes one bar of 210.
    ASSERT_TRUE(DesShortJgOnWingX(tower, n, a, b, a->startPos, { 0, 0, 1 }, { 0, 0, -1 }, dlg));
    ASSERT_EQ(tower.Jg.GetNodeNum(), before + 1);
    EXPECT_EQ(tower.HuoQuJg.GetNodeNum(), 0);
    CJgPart* s = Newest();
    EXPECT_EQ(s->classFlags, JG_CLASS_SHORT);
    EXPECT_EQ(s->GetWidth(), 80);
    EXPECT_EQ(s->GetThick(), 6);
    EXPECT_EQ(s->material, 'S');
    EXPECT_STREQ(s->partNo, "S-1");
    ExpectNear(s->startPos, { 0, 0, 90 });
    ExpectNear(s->endPos, { 0, 0, -120 });
    EXPECT_NEAR(s->GetLength(), 210, 1e-9);
    // A starts at the node: the short angle's X leg lies on A's X leg.
    ExpectNear(s->normX, { 0, 1, 0 });
    // The contact leg faces A's X leg, so its normal is A's reversed; the other leg keeps the
    // direction of A's Y leg.
    ExpectNear(s->normY, { -1, 0, 0 });
    EXPECT_EQ(s->NormXDesign().specified, 1);
    EXPECT_EQ(s->startNode, nullptr);
    ASSERT_EQ(n->GetShortJgCount(), 1);
    EXPECT_EQ(n->GetFirstShortJg(), s);

    EXPECT_TRUE(Holds(s, fromA));
    EXPECT_EQ(fromA->throughThick, 26);
    EXPECT_EQ(fromA->PosDesign().normOffset, 0);
    EXPECT_TRUE(Holds(s, fromShort));
    EXPECT_EQ(fromShort->throughThick, 26);
    EXPECT_EQ(fromShort->PosDesign().normOffset, -16);
    EXPECT_FALSE(Holds(s, atLimit));
    EXPECT_EQ(atLimit->throughThick, 20);
    EXPECT_TRUE(Holds(s, inside));
    EXPECT_FALSE(Holds(s, yLeg));
    EXPECT_EQ(yLeg->throughThick, 20);
    EXPECT_TRUE(Holds(s, onB));
    EXPECT_EQ(onB->throughThick, 26);
    EXPECT_EQ(onB->PosDesign().normOffset, -16);
    EXPECT_FALSE(Holds(s, beyondB));
    EXPECT_EQ(beyondB->throughThick, 20);
    // One reference more: the member keeps its own and the short angle adds one.
    EXPECT_EQ(fromA->refCount, refs + 1);
}

TEST_F(ShortAngleTest, ANodePlateOnTheDatumLegAndTheNormalOffsetsLiftTheShortAngle)
{
    CJgPart* a = Angle(n, Node(0, 0, 2000), 100, 10);
    CJgPart* b = Angle(Node(0, 0, -2000), n, 100, 10);
    CPlankPart* across = tower.Plank.Add(true); // lies across the leg: not under it
    // Its normal is square to the leg normal, so its 12 mm must not count.
    across->ucs.axis_z = f3dPoint(1, 0, 0);
    across->thick = 12;
    CPlankPart* bent = tower.Plank.Add(true); // its bent face lies on the leg
    bent->ucs.axis_z = f3dPoint(0.6, 0, 0.8);
    // The base normal is no match for the leg, so the plate is recognised by the normal of its
    // bent face, parallel to the leg normal though opposite in sign.
    bent->EditBends().huoQuNorm[0] = f3dPoint(0, 1, 0);
    bent->thick = 8;
    n->linkRec.plankHandle[0] = across->handle;
    n->linkRec.plankHandle[1] = bent->handle;
    dlg.m_fDatumNormOffset = 2;
    dlg.m_fOtherNormOffset = 3;
    ASSERT_TRUE(DesShortJgOnWingX(tower, n, a, b, a->startPos, { 0, 0, 1 }, { 0, 0, -1 }, dlg));
    CJgPart* s = Newest();
    // Both ends are lifted off the leg by the plate's 8 mm plus their own offset: 8 + 2 = 10 at
    // the datum end and 8 + 3 = 11 at the other.
    ExpectNear(s->startPos, { 0, -10, 90 });
    ExpectNear(s->endPos, { 0, -11, -120 });
}

TEST_F(ShortAngleTest, OnTheYLegAndWithTheDatumAngleEndingAtTheNodeTheLegsExchange)
{
    struct Case {
        bool yLeg;
        bool datumEnds;
        f3dPoint start;
        f3dPoint normX;
        f3dPoint normY;
    };
    // The contact normal is the reverse of the leg's: (0, 1, 0) on the X leg and (1, 0, 0) on the
    // Y leg. For the X leg it goes into normX when A starts at the node and into normY when A ends
    // there; for the Y leg it is the other way round.
    const Case cases[] = {
        { false, false, { 0, 0, 90 }, { 0, 1, 0 }, { -1, 0, 0 } },
        { false, true, { 0, 0, 90 }, { -1, 0, 0 }, { 0, 1, 0 } },
        { true, false, { 0, 0, 90 }, { 0, -1, 0 }, { 1, 0, 0 } },
        { true, true, { 0, 0, 90 }, { 1, 0, 0 }, { 0, -1, 0 } },
    };
    for (const Case& c : cases) {
        // Members of earlier cases stay in the tower at the same node, so the new short angle is
        // read from the end of the list, not from the node.
        CNode* far = Node(0, 0, 2000);
        CJgPart* a = c.datumEnds ? Angle(far, n, 100, 10) : Angle(n, far, 100, 10);
        CJgPart* b = Angle(Node(0, 0, -2000), n, 100, 10);
        // The design has to be given the end of A that touches the node, which is endPos when A
        // runs towards it.
        const f3dPoint p0 = c.datumEnds ? a->endPos : a->startPos;
        if (c.yLeg)
            ASSERT_TRUE(DesShortJgOnWingY(tower, n, a, b, p0, { 0, 0, 1 }, { 0, 0, -1 }, dlg));
        else
            ASSERT_TRUE(DesShortJgOnWingX(tower, n, a, b, p0, { 0, 0, 1 }, { 0, 0, -1 }, dlg));
        CJgPart* s = Newest();
        SCOPED_TRACE(testing::Message() << "Y leg " << c.yLeg << ", datum ends " << c.datumEnds);
        ExpectNear(s->startPos, c.start);
        ExpectNear(s->normX, c.normX);
        ExpectNear(s->normY, c.normY);
    }
}

TEST_F(ShortAngleTest, MembersMeetingAtAnAngleGetABentAngleOfTwoSegmentsFromTheBendPoint)
{
    const double s10 = std::sin(10 * kDeg), c10 = std::cos(10 * kDeg);
    CJgPart* a = Angle(n, Node(0, 0, 2000), 100, 10);
    // B leaves A's X-leg plane by 10 degrees; its X leg faces the same way as A's.
    const f3dPoint uB(0, -s10, -c10);
    // Square to uB, since their product is s10 · c10 - c10 · s10 = 0.
    const f3dPoint bX(0, -c10, s10);
    CJgPart* b = Angle(n, Node(0, -2000 * s10, -2000 * c10), 100, 10, bX, { -1, 0, 0 });
    CLsPart* onA = Bolt(a, { 40, 0, 50 }, { 0, -1, 0 });
    CLsPart* aYLeg = Bolt(a, { 0, 40, 50 }, { -1, 0, 0 });
    CLsPart* onB = Bolt(b, uB * 60, -bX);
    onB->EditPosDesign().normOffset = -10;
    dlg.m_fDatumNormOffset = 3;
    dlg.m_iMaterial = 1;
    ASSERT_TRUE(DesShortJgOnWingX(tower, n, a, b, a->startPos, { 0, 0, 1 }, uB, dlg));

    ASSERT_EQ(tower.HuoQuJg.GetNodeNum(), 1);
    CHuoQuJgPart* bent = tower.HuoQuJg.GetTail();
    EXPECT_EQ(bent->material, 'H');
    EXPECT_STREQ(bent->partNo, "S-1");
    EXPECT_EQ(bent->GetWidth(), 80);
    ASSERT_EQ(bent->segList.GetNodeNum(), 2);
    // The list yields the datum's segment first; GetNext continues from GetFirst, so the order of
    // these two lines decides which is which.
    CJgPart* s1 = *bent->segList.GetFirst();
    CJgPart* s2 = *bent->segList.GetNext();
    // The line through (0, -3, 0) along A meets the plane through the node with normal bX where
    // -3 * -cos10 + z * sin10 = 0.
    const f3dPoint q(0, -3, -3 * c10 / s10);
    // z comes to about -17.01, so a lift of 3 mm moves the bend 17 mm beyond the node.
    ExpectNear(s1->endPos, q);
    // The wrap length counts from the bend point and not from the node, so this segment reaches z
    // = 90 - 17.01 = 72.99.
    ExpectNear(s1->startPos, q + f3dPoint(0, 0, 90));
    ExpectNear(s2->startPos, q);
    ExpectNear(s2->endPos, q + uB * 120);
    for (CJgPart* seg : { s1, s2 }) {
        // Segments are angles in their own right and carry both flags, while bentJgHandle leads
        // back to the bent angle that groups them.
        EXPECT_EQ(seg->classFlags, JG_CLASS_SHORT | JG_CLASS_SEGMENT);
        EXPECT_EQ(seg->bentJgHandle, bent->handle);
        EXPECT_EQ(seg->bendDatumWing, 0);
        EXPECT_EQ(seg->material, 'H');
        EXPECT_EQ(seg->StartPosPara().ridgeStyle, JG_RIDGE_SPECIFIED);
        EXPECT_EQ(seg->EndPosPara().ridgeStyle, JG_RIDGE_SPECIFIED);
        EXPECT_TRUE(seg->startLocked && seg->endLocked);
        EXPECT_STREQ(seg->partNo, "S-1");
    }
    EXPECT_EQ(s1->bendEnd, 1);
    EXPECT_EQ(s2->bendEnd, 2);
    EXPECT_EQ(s1->endBent, 1);
    EXPECT_EQ(s2->startBent, 1);
    // The two ends that meet at the bend carry the node; the outer end of s1 has none.
    EXPECT_EQ(s1->endNode, n);
    EXPECT_EQ(s2->startNode, n);
    EXPECT_EQ(s1->startNode, nullptr);
    // Each segment lies against its own member, so its contact normal reverses A's in s1 and B's
    // in s2.
    ExpectNear(s1->normX, { 0, 1, 0 });
    ExpectNear(s1->normY, { -1, 0, 0 });
    ExpectNear(s2->normX, -bX);
    ExpectNear(s2->normY, { -1, 0, 0 });
    // The node lists the bent angle, not its segments.
    ASSERT_EQ(n->GetShortJgCount(), 1);
    EXPECT_EQ(n->GetFirstShortJg(), static_cast<CRodPart*>(bent));

    EXPECT_TRUE(Holds(s1, onA));
    EXPECT_EQ(onA->throughThick, 26);
    EXPECT_FALSE(Holds(s1, aYLeg));
    EXPECT_TRUE(Holds(s2, onB));
    EXPECT_EQ(onB->throughThick, 26);
    EXPECT_EQ(onB->PosDesign().normOffset, -16);
}

TEST_F(ShortAngleTest, ABoltThroughBothMembersGetsTheShortAnglesThicknessOnce)
{
    CJgPart* a = Angle(n, Node(0, 0, 2000), 100, 10);
    CJgPart* b = Angle(Node(0, 0, -2000), n, 100, 10);
    // The bolt sits at z = 0 and is referred to by both members, so it lies within reach of the
    // bolt takeover along A and along B.
    CLsPart* both = Bolt(a, { 40, 0, 0 }, { 0, -1, 0 });
    b->AppendMidLsRef(both->GetLsRef(0), 1);
    const int refs = both->refCount;
    ASSERT_TRUE(DesShortJgOnWingX(tower, n, a, b, a->startPos, { 0, 0, 1 }, { 0, 0, -1 }, dlg));
    // 26 and not 32: the second member must not add the 6 mm leg again.
    EXPECT_EQ(both->throughThick, 26);
    EXPECT_EQ(both->refCount, refs + 1);
}

// ---- inner wrap -----------------------------------------------------------------------------

TEST_F(ShortAngleTest, CollinearMembersOfOneThicknessGetAStraightWrapAngleInTheirInnerCorner)
{
    CJgPart* a = Angle(n, Node(0, 0, 2000), 90, 10);
    CJgPart* b = Angle(Node(0, 0, -2000), n, 90, 10);
    // A's bolts: along one of the wrap angle's leg normals, and the other way; B's likewise.
    CLsPart* aAlong = Bolt(a, { 40, 0, 50 }, { 0, -1, 0 });
    CLsPart* aAgainst = Bolt(a, { 0, 40, 50 }, { 1, 0, 0 });
    CLsPart* bAlong = Bolt(b, { 40, 0, -50 }, { 0, -1, 0 });
    CLsPart* bAgainst = Bolt(b, { 0, 40, -50 }, { 1, 0, 0 });
    // A 75 mm leg fits on the 80 mm that a 90 mm leg has left beside the other leg's 10 mm.
    dlg.m_sJgGuiGe = "75X6";
    ASSERT_TRUE(DesShortJgInnerWrap(tower, n, a, b, a->startPos, { 0, 0, 1 }, { 0, 0, -1 }, dlg));
    EXPECT_EQ(tower.HuoQuJg.GetNodeNum(), 0);
    // Equal thickness leaves no gap to fill, so neither pads nor a joint are made.
    EXPECT_EQ(tower.Joint.GetNodeNum(), 0);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    CJgPart* s = Newest();
    EXPECT_EQ(s->classFlags, JG_CLASS_SHORT);
    // The inner corner of 10 mm legs whose normals are -y and -x.
    ExpectNear(s->startPos, { 10, 10, 90 });
    ExpectNear(s->endPos, { 10, 10, -120 });
    EXPECT_EQ(s->rootProcess, 122); // inner radius 10 of the 90 sizes
    ExpectNear(s->normX, { -1, 0, 0 });
    ExpectNear(s->normY, { 0, -1, 0 });
    EXPECT_EQ(n->GetFirstShortJg(), s);

    for (CLsPart* bolt : { aAlong, aAgainst, bAlong, bAgainst }) {
        EXPECT_TRUE(Holds(s, bolt));
        EXPECT_EQ(bolt->throughThick, 26);
    }
    // The base steps back against the bolt's normal by the wrap angle's 6 mm, and the offset of -6
    // goes with it.
    ExpectNear(aAlong->basePos, { 40, 6, 50 });
    EXPECT_EQ(aAlong->PosDesign().normOffset, -6);
    // A's reversed bolt also steps back by 6, to x = -6, but keeps offset 0, while B's reversed
    // bolt below stays where it was.
    ExpectNear(aAgainst->basePos, { -6, 40, 50 });
    EXPECT_EQ(aAgainst->PosDesign().normOffset, 0);
    ExpectNear(bAlong->basePos, { 40, 6, -50 });
    EXPECT_EQ(bAlong->PosDesign().normOffset, -6);
    ExpectNear(bAgainst->basePos, { 0, 40, -50 });
    EXPECT_EQ(bAgainst->PosDesign().normOffset, 0);
}

TEST_F(ShortAngleTest, AThinnerOtherAngleGetsTwoPadsGroupedByANewJointAtTheNode)
{
    CJgPart* a = Angle(n, Node(0, 0, 2000), 90, 10);
    // 10 against 8 leaves a 2 mm step between the inner faces, which the pads fill.
    CJgPart* b = Angle(Node(0, 0, -2000), n, 90, 8);
    CLsPart* onBY = Bolt(b, { 0, 40, -50 }, { -1, 0, 0 });
    dlg.m_sJgGuiGe = "75X6";
    dlg.m_sXPadNo = "P-X";
    dlg.m_sYPadNo = "P-Y";
    ASSERT_TRUE(DesShortJgInnerWrap(tower, n, a, b, a->startPos, { 0, 0, 1 }, { 0, 0, -1 }, dlg));

    ASSERT_EQ(tower.Joint.GetNodeNum(), 1);
    CJoint* joint = tower.Joint.GetTail();
    EXPECT_EQ(joint->baseNodeHandle, n->handle);
    // Node and joint refer to each other by handle, so taking a design back has to clear the
    // node's side as well.
    EXPECT_EQ(n->linkRec.jointHandle, joint->handle);
    ASSERT_EQ(tower.Plank.GetNodeNum(), 2);
    // The X pad is created first; the joint finds it under 'G' and the Y pad under 'H'.
    CPlankPart* px = tower.Plank.GetFirst();
    CPlankPart* py = tower.Plank.GetNext();
    ASSERT_NE(joint->FindPlankByKey('G'), nullptr);
    EXPECT_EQ(joint->FindPlankByKey('G')->handle, px->handle);
    EXPECT_EQ(joint->FindPlankByKey('H')->handle, py->handle);
    for (CPlankPart* pad : { px, py }) {
        EXPECT_EQ(pad->plankStyle, PLANK_STYLE_PAD);
        EXPECT_EQ(pad->thick, 2);
        EXPECT_EQ(pad->datumNodeHandle, n->handle);
        EXPECT_EQ(pad->datumJgHandle, 0u);
    }
    EXPECT_STREQ(px->partNo, "P-X");
    EXPECT_STREQ(py->partNo, "P-Y");
    // The X pad fills the gap between B's X leg (inner face y = 8) and the wrap angle (y = 10).
    ExpectNear(px->ucs.origin, { 10, 8, 0 });
    ExpectNear(px->ucs.axis_z, { 0, 1, 0 });
    ExpectNear(px->ucs.axis_x, { 1, 0, 0 });
    ExpectNear(px->ucs.axis_y, { 0, 0, -1 });
    // Without bolts it keeps the outline along B from the inner radius (10) over a = 90 - 8 - 10,
    // B ending at the node; in its own system.
    ASSERT_EQ(px->vertexList.GetNodeNum(), 4);
    // a = 90 - 8 - 10 = 72, so the pad spans x from 10 to 82, and y runs over B's wrap length of
    // 120.
    const f3dPoint want[4] = { { 10, 0, 0 }, { 82, 0, 0 }, { 82, 120, 0 }, { 10, 120, 0 } };
    int i = 0;
    for (f3dPoint* v = px->vertexList.GetFirst(); v; v = px->vertexList.GetNext(), ++i) {
        ExpectNear(*v, want[i]);
        EXPECT_EQ(v->feature, PLANK_FACE_BASE);
    }
    // The bolt on B's Y leg passes the Y pad, whose outline then encloses its bolts; the grip
    // grows by the wrap angle and the thickness difference.
    CJgPart* s = tower.Jg.GetTail();
    EXPECT_TRUE(Holds(s, onBY));
    EXPECT_TRUE(Holds(py, onBY));
    EXPECT_FALSE(Holds(px, onBY));
    EXPECT_EQ(onBY->throughThick, 28);
    // The base moves against the normal by 6 for the wrap angle and 2 for the pad, from x = 0 to
    // 8, and the offset mirrors it.
    ExpectNear(onBY->basePos, { 8, 40, -50 });
    EXPECT_EQ(onBY->PosDesign().normOffset, -8);
    EXPECT_EQ(py->lsRefList->GetNodeNum(), 1);
}

TEST_F(ShortAngleTest, TheOtherAnglesBoltsGrowByTheWrapAndTheThicknessDifference)
{
    struct Case {
        double hA, hB;
        bool bent;
        double grip; // of B's bolt after a 6 mm wrap angle
        int pads;
    };
    // From 20 the grip gains 6 and the difference hA - hB: 10 against 8 gives 28, and a thicker B
    // takes 2 off again to give 24. The fraction survives in the straight form, 20 + 6 + 1.5 =
    // 27.5, but the bent form counts 1.5 as 1 and gives 27. Pads come with the 2 mm difference and
    // not with 1.5.
    const Case cases[] = {
        { 10, 8, false, 28, 2 },
        { 10, 8.5, false, 27.5, 0 },
        { 10, 8.5, true, 27, 0 },
        { 8, 10, false, 24, 0 },
        { 8, 10, true, 24, 0 },
    };
    const double s10 = std::sin(10 * kDeg), c10 = std::cos(10 * kDeg);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hA << " against " << c.hB << (c.bent ? " bent" : " straight"));
        CTower fresh;
        // Each case builds its parts in a tower of its own, which is made current first; the
        // fixture's tower is put back before fresh goes out of scope.
        CTower::SetCurTower(&fresh);
        CNode* node = fresh.Node.Add(true);
        auto angle = [&](CNode* s, CNode* e, double t, f3dPoint nY) {
            CJgPart* jg = fresh.Jg.Add(true);
            jg->startNode = s;
            jg->endNode = e;
            jg->SetStartPos(s->pos);
            jg->SetEndPos(e->pos);
            jg->wingWide = 90;
            jg->wingThick = t;
            jg->normX = f3dPoint(0, -1, 0);
            jg->normY = nY;
            return jg;
        };
        CNode* far = fresh.Node.Add(true);
        far->pos = f3dPoint(0, 0, 2000);
        CNode* below = fresh.Node.Add(true);
        const f3dPoint uB = c.bent ? f3dPoint(s10, 0, -c10) : f3dPoint(0, 0, -1);
        below->pos = uB * 2000;
        CJgPart* a = angle(node, far, c.hA, { -1, 0, 0 });
        CJgPart* b = angle(node, below, c.hB, c.bent ? f3dPoint(-c10, 0, -s10) : f3dPoint(-1, 0, 0));
        CLsPart* bolt = fresh.Ls.Add(true);
        bolt->throughThick = 20;
        bolt->SetWorkNorm({ 0, 1, 0 });
        bolt->SetBasePoint(uB * 50 + f3dPoint(40, 0, 0));
        b->AppendMidLsRef(bolt->GetLsRef(0), 1);
        dlg.m_sJgGuiGe = "75X6";
        ASSERT_TRUE(DesShortJgInnerWrap(fresh, node, a, b, a->startPos, { 0, 0, 1 }, uB, dlg));
        EXPECT_DOUBLE_EQ(bolt->throughThick, c.grip);
        EXPECT_EQ(fresh.Plank.GetNodeNum(), c.pads);
        EXPECT_EQ(fresh.HuoQuJg.GetNodeNum(), c.bent ? 1 : 0);
        CTower::SetCurTower(&tower);
    }
}

TEST_F(ShortAngleTest, ANodeThatHasAJointAlreadyGetsNoPads)
{
    CJgPart* a = Angle(n, Node(0, 0, 2000), 90, 10);
    CJgPart* b = Angle(Node(0, 0, -2000), n, 90, 8);
    CJoint* existing = tower.Joint.Add(true);
    // The link is set before the design, so the 2 mm difference that would call for pads finds the
    // node's joint taken; the wrap angle itself is still made.
    n->linkRec.jointHandle = existing->handle;
    dlg.m_sJgGuiGe = "75X6";
    ASSERT_TRUE(DesShortJgInnerWrap(tower, n, a, b, a->startPos, { 0, 0, 1 }, { 0, 0, -1 }, dlg));
    EXPECT_EQ(tower.Joint.GetNodeNum(), 1);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    EXPECT_EQ(n->linkRec.jointHandle, existing->handle);
}

TEST_F(ShortAngleTest, TheInnerWrapBendPointLiesOnThePlaneBisectingTheMembers)
{
    const double s10 = std::sin(10 * kDeg), c10 = std::cos(10 * kDeg);
    CJgPart* a = Angle(n, Node(0, 0, 2000), 90, 10);
    const f3dPoint uB(s10, 0, -c10);
    const f3dPoint bY(-c10, 0, -s10);
    CJgPart* b = Angle(n, Node(2000 * s10, 0, -2000 * c10), 90, 10, { 0, -1, 0 }, bY);
    // The inner corner (10, 10, 0) of A moved along A by 10 tan 5°.
    const f3dPoint q(10, 10, 10 * std::tan(5 * kDeg));
    // The members are 10 degrees short of straight, so the bisecting plane tilts by half of that:
    // 10 tan 5° is about 0.875.
    ExpectNear(CalInnerWrapBendPos(n, a, b), q);
    CLsPart* onA = Bolt(a, { 40, 0, 50 }, { 0, -1, 0 });
    dlg.m_sJgGuiGe = "75X6";
    ASSERT_TRUE(DesShortJgInnerWrap(tower, n, a, b, a->startPos, { 0, 0, 1 }, uB, dlg));
    ASSERT_EQ(tower.HuoQuJg.GetNodeNum(), 1);
    CHuoQuJgPart* bent = tower.HuoQuJg.GetTail();
    CJgPart* s1 = *bent->segList.GetFirst();
    CJgPart* s2 = *bent->segList.GetNext();
    ExpectNear(s1->endPos, q);
    ExpectNear(s2->startPos, q);
    // E1 moves by B's leg bisector, E2 by A's, both by A's thickness.
    const f3dPoint mB = (f3dPoint(0, -1, 0) + bY).normalized();
    // B's two normals are square to each other, so going back along their bisector by 10 times the
    // root of 2 equals one 10 mm step against each normal; for A the same rule gives (10, 10, 0).
    ExpectNear(s1->startPos, f3dPoint(0, 0, 90) - mB * (10 * std::sqrt(2.0)));
    ExpectNear(s2->endPos, uB * 120 + f3dPoint(10, 10, 0));
    for (CJgPart* seg : { s1, s2 }) {
        EXPECT_EQ(seg->classFlags, JG_CLASS_SHORT | JG_CLASS_SEGMENT);
        EXPECT_EQ(seg->bendDatumWing, 2);
        EXPECT_EQ(seg->rootProcess, 122);
        EXPECT_EQ(seg->bentJgHandle, bent->handle);
    }
    // The leg normals as given, made square to each segment's ridge.
    ExpectNear(s1->normX, { -1, 0, 0 }, 1e-2);
    // s1 starts at about (9.85, 10, 91.74) and ends at (10, 10, 0.87), so its ridge is a little
    // off A's direction and the exact normals tilt with it.
    ExpectNear(s1->normY, { 0, -1, 0 }, 1e-2);
    ExpectNear(s2->normX, { 0, -1, 0 }, 1e-2); // B starts at the node: its own legs
    ExpectNear(s2->normY, bY, 1e-2);
    EXPECT_TRUE(Holds(s1, onA));
    EXPECT_EQ(n->GetFirstShortJg(), static_cast<CRodPart*>(bent));
}

// ---- failures -------------------------------------------------------------------------------

TEST_F(ShortAngleTest, AWidthMissingFromTheSizeLibraryEndsTheDesignBeforeAnythingIsMade)
{
    CJgPart* a = Angle(n, Node(0, 0, 2000), 90, 10);
    CJgPart* b = Angle(Node(0, 0, -2000), n, 95, 8); // 95 is no library width; pads are due
    CLsPart* onA = Bolt(a, { 40, 0, 50 }, { 0, -1, 0 });
    const int jgs = tower.Jg.GetNodeNum();
    // The failure is thrown as a CString holding the message; FAIL() is reached when the call
    // returns normally.
    try {
        DesShortJgInnerWrap(tower, n, a, b, a->startPos, { 0, 0, 1 }, { 0, 0, -1 }, dlg);
        FAIL() << "no failure";
    } catch (const CString& text) {
        EXPECT_EQ(text, CString("输入的角钢肢宽超出数据库范围"));
    }
    EXPECT_EQ(tower.Jg.GetNodeNum(), jgs);
    EXPECT_EQ(onA->throughThick, 20);
    EXPECT_EQ(n->GetShortJgCount(), 0);
}

TEST_F(ShortAngleTest, ADesignThatFailsPartWayTakesBackEverythingItMade)
{
    CJgPart* a = Angle(n, Node(0, 0, 2000), 90, 10);
    CJgPart* b = Angle(Node(0, 0, -2000), n, 90, 8);
    CLsPart* onA = Bolt(a, { 40, 0, 50 }, { 0, -1, 0 });
    const f3dPoint base = onA->basePos;
    // Length and base are noted now because A's bolts have been changed by the time the design
    // fails.
    const double length = onA->GetLength();
    // A reference of B without its bolt is met after the wrap angle, A's bolts and the pads.
    b->lsRefList->AppendEmpty();
    const int refs = onA->refCount;
    const int jgs = tower.Jg.GetNodeNum();
    dlg.m_sJgGuiGe = "75X6";
    // The exception still reaches the caller, so the changes have to be taken back on its way out.
    EXPECT_THROW(DesShortJgInnerWrap(tower, n, a, b, a->startPos, { 0, 0, 1 }, { 0, 0, -1 }, dlg), CPtrException);
    EXPECT_EQ(tower.Jg.GetNodeNum(), jgs);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower.Joint.GetNodeNum(), 0);
    // Removing the joint isn't enough: the node's handle to it must go back to 0 too.
    EXPECT_EQ(n->linkRec.jointHandle, 0u);
    EXPECT_EQ(n->GetShortJgCount(), 0);
    EXPECT_EQ(onA->throughThick, 20);
    EXPECT_EQ(onA->GetLength(), length);
    ExpectNear(onA->basePos, base);
    EXPECT_EQ(onA->PosDesign().normOffset, 0);
    EXPECT_EQ(onA->refCount, refs);
}

TEST_F(ShortAngleTest, ASizeTextThatGivesNoAngleIsRefused)
{
    CJgPart* a = Angle(n, Node(0, 0, 2000), 100, 10);
    CJgPart* b = Angle(Node(0, 0, -2000), n, 100, 10);
    const int jgs = tower.Jg.GetNodeNum();
    // 80 has no thickness, and 6X80 reads as a leg thicker than it is wide.
    for (const char* text : { "", "abc", "80", "6X80" }) {
        dlg.m_sJgGuiGe = text;
        EXPECT_THROW(DesShortJgOnWingX(tower, n, a, b, a->startPos, { 0, 0, 1 }, { 0, 0, -1 }, dlg), CString) << text;
    }
    EXPECT_EQ(tower.Jg.GetNodeNum(), jgs);
}

// ---- undo -----------------------------------------------------------------------------------

TEST_F(ShortAngleTest, UndoTakesBackTheShortAngleItsPadsAndJointAndGivesTheBoltsTheirStateBack)
{
    RegisterShortAngleCommand();
    CJgPart* a = Angle(n, Node(0, 0, 2000), 90, 10);
    CJgPart* b = Angle(Node(0, 0, -2000), n, 90, 8);
    CLsPart* onA = Bolt(a, { 40, 0, 50 }, { 0, -1, 0 });
    CLsPart* onB = Bolt(b, { 0, 40, -50 }, { -1, 0, 0 });
    const int refsA = onA->refCount, refsB = onB->refCount;
    const double lengthA = onA->GetLength();
    const int jgs = tower.Jg.GetNodeNum();
    dlg.m_sJgGuiGe = "75X6";
    ASSERT_TRUE(DesShortJgInnerWrap(tower, n, a, b, a->startPos, { 0, 0, 1 }, { 0, 0, -1 }, dlg));
    ASSERT_EQ(tower.Plank.GetNodeNum(), 2);
    const uint32_t joint = n->linkRec.jointHandle;
    EXPECT_EQ(LastStepHandles().size(), 4u); // the angle, two pads and the joint
    EXPECT_NE(tower.Joint.FromHandle(joint), nullptr);

    // The step's kind is returned, and the four parts and the bolt changes go back as one step.
    EXPECT_EQ(UndoLastStep(), UNDO_SHORT_JG);
    EXPECT_EQ(tower.Jg.GetNodeNum(), jgs);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower.Joint.GetNodeNum(), 0);
    EXPECT_EQ(n->linkRec.jointHandle, 0u);
    EXPECT_EQ(n->GetShortJgCount(), 0);
    EXPECT_EQ(onA->throughThick, 20);
    EXPECT_EQ(onA->GetLength(), lengthA);
    ExpectNear(onA->basePos, { 40, 0, 50 });
    EXPECT_EQ(onA->PosDesign().normOffset, 0);
    // onB passed the Y pad, so a change of 8 in base and offset has to be reversed here, against 6
    // for onA.
    ExpectNear(onB->basePos, { 0, 40, -50 });
    EXPECT_EQ(onB->PosDesign().normOffset, 0);
    EXPECT_EQ(onB->throughThick, 20);
    EXPECT_EQ(onA->refCount, refsA);
    EXPECT_EQ(onB->refCount, refsB);
    // Nothing is left to take back.
    EXPECT_EQ(UndoLastStep(), -1);
}

TEST_F(ShortAngleTest, UndoTakesBackABentShortAngleWithItsSegmentsNewestStepFirst)
{
    RegisterShortAngleCommand();
    const double s10 = std::sin(10 * kDeg), c10 = std::cos(10 * kDeg);
    CJgPart* a = Angle(n, Node(0, 0, 2000), 100, 10);
    CJgPart* b = Angle(n, Node(0, -2000 * s10, -2000 * c10), 100, 10, { 0, -c10, s10 }, { -1, 0, 0 });
    CLsPart* onA = Bolt(a, { 40, 0, 50 }, { 0, -1, 0 });
    const int jgs = tower.Jg.GetNodeNum();
    // The Y leg form comes first and leaves onA alone, since that bolt is on A's X leg; the X leg
    // form then takes it to 26.
    ASSERT_TRUE(DesShortJgOnWingY(tower, n, a, b, a->startPos, { 0, 0, 1 }, { 0, -s10, -c10 }, dlg));
    ASSERT_TRUE(DesShortJgOnWingX(tower, n, a, b, a->startPos, { 0, 0, 1 }, { 0, -s10, -c10 }, dlg));
    EXPECT_EQ(tower.HuoQuJg.GetNodeNum(), 2);
    EXPECT_EQ(onA->throughThick, 26);
    EXPECT_EQ(UndoLastStep(), UNDO_SHORT_JG);
    EXPECT_EQ(tower.HuoQuJg.GetNodeNum(), 1);
    // The first bent angle's two segments are still there, as segments are counted among the
    // angles.
    EXPECT_EQ(tower.Jg.GetNodeNum(), jgs + 2);
    EXPECT_EQ(onA->throughThick, 20);
    EXPECT_EQ(n->GetShortJgCount(), 1);
    EXPECT_EQ(UndoLastStep(), UNDO_SHORT_JG);
    EXPECT_EQ(tower.HuoQuJg.GetNodeNum(), 0);
    EXPECT_EQ(tower.Jg.GetNodeNum(), jgs);
    EXPECT_EQ(n->GetShortJgCount(), 0);
}

// ---- the command ----------------------------------------------------------------------------

class ShortAngleCommandTest : public ShortAngleTest {
protected:
    void Picks(std::initializer_list<uint32_t> ids)
    {
        for (uint32_t id : ids)
            picking.picks.push_back(id);
    }
    PickingHost picking;
};

TEST_F(ShortAngleCommandTest, PicksTheNodeAndBothAnglesAsksTheDialogAndDesignsTheChosenForm)
{
    CJgPart* a = Angle(n, Node(0, 0, 2000), 100, 10);
    CJgPart* b = Angle(Node(0, 0, -2000), n, 100, 10);
    CLsPart* onA = Bolt(a, { 40, 0, 50 }, { 0, -1, 0 });
    ShortJgDefDlg().m_sJgGuiGe = "63X5"; // typed last time: the datum angle's size replaces it
    // The wrap length, unlike the size, survives from the last use and is shown again.
    ShortJgDefDlg().m_fOtherWrapLen = 150;
    CString shownSize;
    int shownDiff = -1;
    double shownOther = 0;
    ui.AnswerDialogAs<CShortJgDefDlg>("CShortJgDefDlg", IDOK, [&](CShortJgDefDlg& d) {
        shownSize = d.m_sJgGuiGe;
        shownDiff = d.m_nThickDiff;
        shownOther = d.m_fOtherWrapLen;
        d.m_iPosForm = 0;
    });
    Picks({ n->handle, a->handle, b->handle });
    const int jgs = tower.Jg.GetNodeNum();

    OnDesShortJg(picking, tower);
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
    EXPECT_EQ(shownSize, CString("100X10"));
    EXPECT_EQ(shownDiff, 0);
    EXPECT_EQ(shownOther, 150);
    ASSERT_EQ(tower.Jg.GetNodeNum(), jgs + 1);
    CJgPart* s = Newest();
    EXPECT_EQ(s->GetWidth(), 100);
    // 90 from the dialog's default along the datum plus the kept 150.
    EXPECT_NEAR(s->GetLength(), 240, 1e-9);
    EXPECT_TRUE(Holds(s, onA));
    EXPECT_EQ(picking.modified, 1);
    EXPECT_FALSE(picking.locked);
    std::vector<CString> prompts;
    for (const UIEvent& e : ui.EventsOf(UIEvent::prompt))
        prompts.push_back(e.text);
    EXPECT_EQ(prompts,
        (std::vector<CString> { "请选择需要添加短角钢的节点!", "请选择以此节点为端点的基准待连接角钢",
            "请选择以此节点为端点的非基准待连接角钢" }));
    // A picked part is selected before the next pick is asked for, and the selection is cleared
    // before the redraw.
    const std::vector<std::string> expected { "PickPoint", "Select" + std::to_string(n->handle) + ":1", "PickLine",
        "Select" + std::to_string(a->handle) + ":1", "PickLine", "Select" + std::to_string(b->handle) + ":1",
        "ClearSelection", "Invalidate" };
    EXPECT_EQ(picking.calls, expected);
}

TEST_F(ShortAngleCommandTest, RefusalsShowTheirTextAndLeaveTheTowerAlone)
{
    CJgPart* a = Angle(n, Node(0, 0, 2000), 100, 10);
    Angle(Node(0, 0, -2000), n, 100, 10);
    // Lies clear of n with both ends, so it serves as the angle that doesn't belong to the picked
    // node.
    CJgPart* apart = Angle(Node(500, 0, 0), Node(500, 0, 900), 100, 10);
    CNode* n89 = Node(0, 0, 4000);
    CJgPart* up = Angle(a->endNode, n89, 100, 10);
    (void)n89;
    const double s89 = std::sin(89 * kDeg), c89 = std::cos(89 * kDeg);
    // Leaves a's upper node 89 degrees from the direction of up, just under the 90 that the next
    // test lets pass.
    CJgPart* at89 = Angle(Node(2000 * s89, 0, 2000 + 2000 * c89), a->endNode, 100, 10);
    struct Case {
        std::vector<uint32_t> picks;
        const char* message;
    };
    const uint32_t gone = 0x7777;
    // The list follows the order of the command's checks: a case supplies valid picks up to the
    // step it is meant to fail at. Picking a twice puts both members in the same direction, an
    // angle of 0.
    const std::vector<Case> cases {
        { {}, "节点选择失败，请重新设计!" },
        { { gone }, "选择了已删除的节点,节点选择失败!" },
        { { n->handle }, "角钢选择失败,请重新设计!" },
        { { n->handle, gone }, "选择了已删除的角钢,短角钢基准角钢选择失败!" },
        { { n->handle, apart->handle }, "选择角钢与前面选择的基准节点不关联,设计失败!" },
        { { n->handle, a->handle }, "角钢选择失败,请重新设计!" },
        { { n->handle, a->handle, gone }, "选择了已删除的角钢,短角钢连接角钢选择失败!" },
        { { n->handle, a->handle, apart->handle }, "选择角钢与前面选择的基准节点不关联,设计失败!" },
        { { n->handle, a->handle, a->handle }, "两衔接角钢间弯曲角度太大不适宜添加短角钢!" },
        { { a->endNode->handle, up->handle, at89->handle }, "两衔接角钢间弯曲角度太大不适宜添加短角钢!" },
    };
    const int jgs = tower.Jg.GetNodeNum();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ui.ClearEvents();
        // assign replaces the queue, so leftovers of a refused run can't reach the next case.
        picking.picks.assign(c.picks.begin(), c.picks.end());
        picking.calls.clear();
        OnDesShortJg(picking, tower);
        EXPECT_EQ(ui.Messages(), (std::vector<CString> { c.message }));
        EXPECT_EQ(tower.Jg.GetNodeNum(), jgs);
        EXPECT_EQ(picking.modified, 0);
        EXPECT_FALSE(picking.locked);
        ASSERT_FALSE(picking.calls.empty());
        // A refusal clears the selection as well; one call follows it.
        EXPECT_EQ(picking.calls[picking.calls.size() - 2], "ClearSelection");
    }
}

TEST_F(ShortAngleCommandTest, NinetyDegreesPassAndTheDialogsCancelEndsTheRun)
{
    CJgPart* a = Angle(n, Node(0, 0, 2000), 100, 10);
    // Square to A and so accepted, where 89 degrees were refused; the thickness difference of 1.5
    // reaches the dialog as 1.
    CJgPart* b = Angle(n, Node(2000, 0, 0), 100, 8.5);
    int diff = -1;
    ui.AnswerDialogAs<CShortJgDefDlg>("CShortJgDefDlg", IDCANCEL, [&](CShortJgDefDlg& d) { diff = d.m_nThickDiff; });
    Picks({ n->handle, a->handle, b->handle });
    const int jgs = tower.Jg.GetNodeNum();
    OnDesShortJg(picking, tower);
    EXPECT_EQ(diff, 1);
    EXPECT_EQ(ui.Messages(), (std::vector<CString> { "设计中途取消!" }));
    EXPECT_EQ(tower.Jg.GetNodeNum(), jgs);
    EXPECT_EQ(picking.modified, 0);
    EXPECT_FALSE(picking.locked);
}

TEST_F(ShortAngleCommandTest, AFailingDesignIsShownAndLeavesTheDocumentUnmodified)
{
    CJgPart* a = Angle(n, Node(0, 0, 2000), 90, 10);
    CJgPart* b = Angle(Node(0, 0, -2000), n, 95, 8);
    ui.AnswerDialogAs<CShortJgDefDlg>("CShortJgDefDlg", IDOK, [&](CShortJgDefDlg& d) {
        EXPECT_EQ(d.m_nThickDiff, 2);
        // Form 2 is the inner wrap, which fails on the leg width of 95 because the size library
        // has no such width.
        d.m_iPosForm = 2;
    });
    Picks({ n->handle, a->handle, b->handle });
    const int jgs = tower.Jg.GetNodeNum();
    OnDesShortJg(picking, tower);
    EXPECT_EQ(ui.Messages(), (std::vector<CString> { "输入的角钢肢宽超出数据库范围" }));
    EXPECT_EQ(tower.Jg.GetNodeNum(), jgs);
    // A thrown design must skip the modified mark yet still give the lock back, or the next
    // command would be refused as in the test below.
    EXPECT_EQ(picking.modified, 0);
    EXPECT_FALSE(picking.locked);
}

TEST_F(ShortAngleCommandTest, AnotherCommandHoldingTheLockStopsIt)
{
    // The lock belongs to another run, so the command has to stop before it picks or clears
    // anything.
    picking.locked = true;
    OnDesShortJg(picking, tower);
    EXPECT_EQ(ui.Messages(), (std::vector<CString> { "有一函数命令正在执行，请按ESC键取消该命令后再执行其它操作!" }));
    EXPECT_TRUE(picking.calls.empty());
}

} // namespace
