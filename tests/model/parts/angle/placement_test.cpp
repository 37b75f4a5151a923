// Quadrants and position letters of members, mirror layer codes, automatic and asked placement styles, the
// working leg and the placement dialog.
#include "model/parts/angle/placement.h"
#include "model/parts/angle/placement_dialog.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "legnorm_fixture.h"

namespace {

using legnormtest::TowerTest;

// Fixture for the checks that need real members. Its base supplies the tower, the scripted dialogs
// and the helpers that make nodes and angles, while checks that need no tower use plain TEST.
class PlacementTest : public TowerTest {
protected:
    // A member between two new nodes with the given layer code.
    CJgPart* Member(
        const char* layer, double sx, double sy, double ex, double ey, double sz = 0, double ez = 0)
    {
        // Both leg normals are fixed whatever way the member runs. This is enough for letters,
        // layer codes and styles, but a check on normals needs a member built with matching ones.
        CJgPart* jg = Jg(Node(sx, sy, sz), Node(ex, ey, ez), f3dPoint(0, 0, 1), f3dPoint(0, 1, 0));
        jg->SetLayer(layer);
        return jg;
    }
};

TEST(PlacementQuad, PointQuadrantTakesTheLowerNumberOnAnAxis)
{
    // Quadrants are numbered by sign, not counter-clockwise: 1 is (+,+), 2 is (-,+), 3 is (+,-)
    // and 4 is (-,-). So (0,-5), on the border of 3 and 4, gives 3, and (-5,0), between 2 and 4,
    // gives 2.
    const struct {
        double x, y;
        int quad;
    } cases[] = {
        { 0, 0, 1 },
        { 0, -5, 3 },
        { -5, 0, 2 },
        { 3, 4, 1 },
        { -3, 4, 2 },
        { 3, -4, 3 },
        { -3, -4, 4 },
        { -0.0, -5, 3 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalPtQuad(f3dPoint(c.x, c.y, 7)), c.quad) << c.x << ", " << c.y;
    // NaN fails every ordered comparison, so no quadrant fits and the result is 0, outside the
    // range 1 to 4.
    EXPECT_EQ(CalPtQuad(f3dPoint(std::numeric_limits<double>::quiet_NaN(), 1, 0)), 0);
}

TEST_F(PlacementTest, RodQuadrantLetter)
{
    // Both ends decide the letter, with a small tolerance around the axes. In the first row the
    // start x of 5e-10 counts as zero, so the end x of -3 puts the whole member in quadrant 2.
    const struct {
        double sx, sy, ex, ey;
        char letter;
    } cases[] = {
        { 5e-10, 5, -3, 5, '2' }, // 5e-10 lies within the band
        { -1, 5, 3, 5, '1' }, // only the last rule fits
        { 1, 2, 3, 4, '1' },
        { 0, 0, 0, 0, '1' },
        { -1, -2, -3, -4, '4' },
        { 1, -2, 3, -4, '3' },
        { -1, 2, -3, 4, '2' },
        { 1e-10, -2, -3, -4, '4' },
        { -1e-10, -2, 3, -4, '3' },
    };
    for (const auto& c : cases) {
        CJgPart* jg = Member("SX1", c.sx, c.sy, c.ex, c.ey);
        EXPECT_EQ(CalRodQuadChar(jg), c.letter) << c.sx << "," << c.sy << " - " << c.ex << "," << c.ey;
    }
}

TEST_F(PlacementTest, RodPositionLetter)
{
    // A member within one quadrant gets its digit. One that spans two gets a face letter: Q at
    // positive y, H at negative y, and for "SX" codes Y at positive x and Z at negative x. The
    // third letter of the code has no say: rows with "SXQ" give Y, H or 3 as well.
    const struct {
        const char* layer;
        double sx, sy, ex, ey;
        char letter;
    } cases[] = {
        { "SXQ", -1000, 2000, 1000, 2000, 'Q' }, { "SXQ", 2000, 1000, 2000, -1000, 'Y' },
        { "SZQ", 2000, 1000, 2000, -1000, 'Z' }, // reversed for second letter 'Z'
        { "SXQ", -1, -1, 1, 1, 'T' }, // through the origin
        { "SXQ", 0, 0, 0, 0, 'T' }, { "SZQ", 0, 0, 0, 0, 'T' }, { "SXQ", -1000, -2000, 1000, -2000, 'H' },
        { "SXQ", -2000, 1000, -2000, -1000, 'Z' }, { "SXQ", 100, 100, 200, 300, '1' },
        { "SXQ", -100, 100, -200, 300, '2' }, { "SXQ", 100, -100, 200, -300, '3' },
        { "SXQ", -1, -1, -2, -3, '4' }, { "szq", 100, 100, 200, 300, '1' }, // the code is read upper-cased
        { "SZQ", -100, -100, -200, -300, '4' }, { "SZQ", 1000, 2000, -1000, 2000, 'Q' },
        { "SZQ", 1000, -2000, -1000, -2000, 'H' }, { "SZQ", -2000, 1000, -2000, -1000, 'Y' },
        { "SZQ", 1, -1, -1, 1, 'Q' }, // none fits
    };
    for (const auto& c : cases) {
        CJgPart* jg = Member(c.layer, c.sx, c.sy, c.ex, c.ey);
        EXPECT_EQ(CalRodPosChar(jg), c.letter)
            << c.layer << " " << c.sx << "," << c.sy << " - " << c.ex << "," << c.ey;
    }
}

TEST_F(PlacementTest, LettersOfAMemberWithoutEndNodesThrow)
{
    // A member added straight to the tower has no end nodes. Reading their positions must end in
    // the pointer exception, as for a null member.
    CJgPart* jg = tower.Jg.Add(true);
    EXPECT_THROW(CalRodQuadChar(jg), CPtrException);
    EXPECT_THROW(CalRodPosChar(jg), CPtrException);
    EXPECT_THROW(CalRodPosChar(nullptr), CPtrException);
}

TEST_F(PlacementTest, MirrorLayerCodes)
{
    // Only the third letter changes. Type 1 swaps 1-2, 3-4 and Y-Z; type 2 swaps 1-3, 2-4 and Q-H;
    // type 3 does both in turn, so 1 becomes 2 and then 4. Types 0 and 4, letters such as T or A,
    // and codes without a third letter leave the code as it is.
    const struct {
        const char* layer;
        int mirType;
        const char* mirrored;
    } cases[] = {
        { "TX1", 1, "TX2" },
        { "SHQ", 1, "SHQ" },
        { "SXQ", 3, "SXH" },
        { "SXQ", 4, "SXQ" },
        { "SXQ", 0, "SXQ" },
        { "SX3", 1, "SX4" },
        { "SX4", 1, "SX3" },
        { "SXY", 1, "SXZ" },
        { "SXZ", 1, "SXY" },
        { "SX1", 2, "SX3" },
        { "SX2", 2, "SX4" },
        { "SXH", 2, "SXQ" },
        { "SXY", 2, "SXY" },
        { "SX1", 3, "SX4" },
        { "SX2", 3, "SX3" },
        { "SXY", 3, "SXZ" },
        { "SXT", 3, "SXT" },
        { "SXA", 1, "SXA" },
        { "sx1", 1, "SX2" },
        { "", 1, "" },
        { "LX", 2, "LX" },
    };
    for (const auto& c : cases) {
        CJgPart* jg = Member(c.layer, 1, 1, 2, 2);
        CNode* node = Node(0, 0, 0);
        node->SetLayer(c.layer);
        for (CPart* part : { static_cast<CPart*>(jg), static_cast<CPart*>(node) }) {
            // Filled without a terminator, so the rows "" and "LX" pass only if the function ends
            // the string itself. Three letters and the terminator use all four bytes.
            char dst[4] = { 'x', 'x', 'x', 'x' };
            MirPartLayer(part, c.mirType, dst);
            EXPECT_STREQ(dst, c.mirrored) << c.layer << " type " << c.mirType;
        }
    }
}

TEST_F(PlacementTest, MirrorLayerOfOtherPartsUsesTheStoredCode)
{
    CPlankPart* plate = tower.Plank.Add(true);
    // Written straight into the field, terminator included, so that the lower-case code stays as
    // typed.
    std::memcpy(plate->layer, "sx1", 4);
    char dst[4] = {};
    MirPartLayer(plate, 1, dst);
    EXPECT_STREQ(dst, "sx2");
    EXPECT_STREQ(plate->layer, "sx1"); // not upper-cased in place either
    std::memcpy(plate->layer, "sxq", 4);
    MirPartLayer(plate, 2, dst);
    EXPECT_STREQ(dst, "sxq"); // 'q' is not a letter of the table
}

// ---- placement styles ----------------------------------------------------------------------

TEST_F(PlacementTest, SideMembersOfTheBodyChooseTheirStyleFromTheirDirection)
{
    // For Q and Z the style is 3 when u and z grow or shrink together, otherwise 1; H and Y are
    // the other way round. Swapping the ends of a member flips both signs and so keeps its style:
    // "SXQ" 0 to 100 rising and 100 to 0 falling both give 3.
    const struct {
        const char* layer;
        double su, eu; // along the face
        bool rising;
        int style;
    } cases[] = {
        { "SXQ", 0, 100, true, 3 },
        { "SXQ", 100, 0, true, 1 },
        { "SXQ", 0, 100, false, 1 },
        { "SXQ", 100, 0, false, 3 },
        { "SXH", 0, 100, true, 1 },
        { "SXH", 100, 0, true, 3 },
        { "SXH", 0, 100, false, 3 },
        { "SXH", 100, 0, false, 1 },
        { "SXZ", 0, 100, true, 3 },
        { "SXZ", 0, 100, false, 1 },
        { "SXY", 0, 100, true, 1 },
        { "SXY", 0, 100, false, 3 },
        { "SXQ", 50, 50, true, 3 },
        { "SXH", 50, 50, false, 3 }, // equal u always gives 3
        { "sxy", 100, 0, true, 3 },
    };
    for (const auto& c : cases) {
        // Faces Q and H run along x, faces Y and Z along y, so u is a different coordinate for
        // each pair.
        const bool alongX = c.layer[2] == 'Q' || c.layer[2] == 'H' || c.layer[2] == 'q' || c.layer[2] == 'h';
        const double sz = c.rising ? 0 : 1000, ez = c.rising ? 1000 : 0;
        CJgPart* jg = alongX ? Member(c.layer, c.su, 500, c.eu, 500, sz, ez)
                             : Member(c.layer, 500, c.su, 500, c.eu, sz, ez);
        // The other coordinate may change freely: only u decides.
        if (!alongX) {
            // In the "sxy" row y falls from 100 to 0 while x now rises from 300 to 900. Judging by
            // x would give 1 instead of the expected 3.
            jg->startNode->pos.x = 300;
            jg->endNode->pos.x = 900;
        }
        // No row expects 4, so a style merely copied from the preset would show up.
        SelJgPlaceStyle(jg, 4);
        EXPECT_EQ(jg->placeStyle, c.style)
            << c.layer << " " << c.su << "->" << c.eu << (c.rising ? " rising" : " falling");
    }
    // No event means that no dialog was opened for any of these members.
    EXPECT_TRUE(ui.Events().empty());
}

TEST_F(PlacementTest, QuadrantMembersKeepTheirStyle)
{
    // For a quadrant digit neither the preset nor the dialog is used, so the style set beforehand
    // must survive.
    CJgPart* jg = Member("SX1", 0, 0, 100, 100, 0, 1000);
    jg->placeStyle = 2;
    SelJgPlaceStyle(jg, 4);
    EXPECT_EQ(jg->placeStyle, 2);
    EXPECT_TRUE(ui.Events().empty());
}

TEST_F(PlacementTest, OtherMembersAskTheDialogPresetToTheGivenStyle)
{
    // The dialog mode counts from 0 and the style from 1. Starting at mode 1 shows that the mode 2
    // seen in the dialog comes from the given style 3.
    JgPlaceDlg().m_iPlaceMode = 1;
    ui.AnswerDialogAs<CJgPlaceDlg>("CJgPlaceDlg", IDOK, [](CJgPlaceDlg& d) {
        EXPECT_EQ(d.m_iPlaceMode, 2); // preset style 3
        d.m_iPlaceMode = 3;
    });
    CJgPart* jg = Member("TX1", 0, 0, 100, 100);
    SelJgPlaceStyle(jg, 3);
    EXPECT_EQ(jg->placeStyle, 4);
    EXPECT_EQ(JgPlaceDlg().m_iPlaceMode, 3); // offered next time

    // Preset 0 keeps the mode last used; "T" members and members outside "SX" ask as well.
    for (const char* layer : { "SXT", "SHQ", "LXQ" }) {
        ui.AnswerDialogAs<CJgPlaceDlg>(
            "CJgPlaceDlg", IDOK, [](CJgPlaceDlg& d) { EXPECT_EQ(d.m_iPlaceMode, 3); });
        CJgPart* other = Member(layer, 0, 0, 100, 100, 0, 1000);
        SelJgPlaceStyle(other, 0);
        EXPECT_EQ(other->placeStyle, 4) << layer;
    }
    ui.Verify();
}

TEST_F(PlacementTest, CancelledDialogGivesThePresetStyle)
{
    JgPlaceDlg().m_iPlaceMode = 0;
    // The choice of 3 is dropped on cancel. The preset was stored as mode 2 - 1 = 1 before the
    // dialog opened, so that mode remains, not the earlier 0.
    ui.AnswerDialogAs<CJgPlaceDlg>("CJgPlaceDlg", IDCANCEL, [](CJgPlaceDlg& d) { d.m_iPlaceMode = 3; });
    CJgPart* jg = Member("TX1", 0, 0, 100, 100);
    SelJgPlaceStyle(jg, 2);
    EXPECT_EQ(jg->placeStyle, 2);
    EXPECT_EQ(JgPlaceDlg().m_iPlaceMode, 1);
    ui.Verify();
}

// ---- working leg -----------------------------------------------------------------------------

TEST_F(PlacementTest, WorkingLegOfCrossingMembers)
{
    CJgPart* a = VerticalJg(); // X normal (0,-1,0), Y normal (-1,0,0)
    CJgPart* alongX = Jg(Node(0, 0, 500), Node(1000, 0, 500), f3dPoint(0, 0, -1), f3dPoint(0, -1, 0));
    CJgPart* alongY = Jg(Node(0, 0, 500), Node(0, 1000, 500), f3dPoint(0, 0, -1), f3dPoint(-1, 0, 0));
    const double r = std::sqrt(0.5);
    // With r about 0.707 the normal (r,-r,0) has unit length and is square to the member's
    // direction (1,1,0).
    CJgPart* diagonal = Jg(Node(0, 0, 500), Node(1000, 1000, 500), f3dPoint(0, 0, -1), f3dPoint(r, -r, 0));
    f3dPoint out;
    // The working leg is the one whose plane best holds the other member, so its normal is the
    // more nearly square to that member. Along x the products are 0 with the X normal and 1 in
    // size with the Y normal, so the X leg wins.
    CalWorkWingNorm(a, alongX, &out);
    EXPECT_POINT_NEAR(out, 0, -1, 0);
    CalWorkWingNorm(a, alongY, &out);
    EXPECT_POINT_NEAR(out, -1, 0, 0);
    CalWorkWingNorm(a, diagonal, &out); // a tie goes to the Y leg
    EXPECT_POINT_NEAR(out, -1, 0, 0);
}

TEST_F(PlacementTest, WorkingLegOfParallelMembersFacesTheirPlane)
{
    CJgPart* a = VerticalJg();
    // A parallel member is square to both normals, so its direction cannot decide. The offset
    // between the members does: 1000 along x lies in the plane of the X leg.
    CJgPart* besideX = Jg(Node(1000, 0, 0), Node(1000, 0, 1000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
    CJgPart* besideY = Jg(Node(0, 1000, 0), Node(0, 1000, 1000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
    // Nearly parallel still counts: cos 0.99 > 0.97.
    CJgPart* leaning = Jg(Node(1000, 0, 0), Node(1141, 0, 1000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
    f3dPoint out;
    CalWorkWingNorm(a, besideX, &out);
    EXPECT_POINT_NEAR(out, 0, -1, 0);
    CalWorkWingNorm(a, besideY, &out);
    EXPECT_POINT_NEAR(out, -1, 0, 0);
    // The cosine is 1000 / sqrt(141² + 1000²), about 0.990.
    CalWorkWingNorm(a, leaning, &out);
    EXPECT_POINT_NEAR(out, 0, -1, 0);
}

TEST_F(PlacementTest, WorkingLegWithoutAnOutputDoesNothing)
{
    CJgPart* a = VerticalJg();
    const f3dPoint before = a->normX;
    CalWorkWingNorm(a, a, nullptr);
    // The missing output is noticed before the members are used, so null members raise no
    // exception here.
    CalWorkWingNorm(nullptr, nullptr, nullptr);
    EXPECT_POINT_NEAR(a->normX, before.x, before.y, before.z);
}

// ---- the dialog record ------------------------------------------------------------------------

TEST(PlacementDialog, OneInstanceWithItsDefaultsAndTexts)
{
    // A new object shows the constructor's default. The shared one may still hold a mode set by
    // another test.
    CJgPlaceDlg fresh;
    EXPECT_EQ(fresh.m_iPlaceMode, 1);
    EXPECT_EQ(fresh.GetDialogName(), CString("CJgPlaceDlg"));
    // The mode last used is remembered between calls only because each call returns the same
    // object.
    EXPECT_EQ(&JgPlaceDlg(), &JgPlaceDlg());
    EXPECT_EQ(CJgPlaceDlg::kTemplateId, 189);
    EXPECT_STREQ(CJgPlaceDlg::kCaption, "确定角钢空间摆放");
    // The texts count from 1 while the modes count from 0, so the text at index 0 names style 1.
    EXPECT_STREQ(CJgPlaceDlg::kModeTexts[0], "方式1");
    EXPECT_STREQ(CJgPlaceDlg::kModeTexts[3], "方式4");
    EXPECT_STREQ(CJgPlaceDlg::kOuterCaption, "★外铁★");
    EXPECT_STREQ(CJgPlaceDlg::kInnerCaption, "★里铁★");
    EXPECT_STREQ(CJgPlaceDlg::kConfirmText, "确定");
}

TEST(PlacementDialog, ConfirmKeepsTheChoiceAndCancelKeepsTheOldMode)
{
    CScriptedUI ui;
    // Without the tower fixture, script failures must be passed on to the test framework here.
    ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    CJgPlaceDlg dialog;
    ui.AnswerDialogAs<CJgPlaceDlg>("CJgPlaceDlg", IDOK, [](CJgPlaceDlg& d) { d.m_iPlaceMode = 2; });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(dialog.m_iPlaceMode, 2);
    ui.AnswerDialogAs<CJgPlaceDlg>("CJgPlaceDlg", IDCANCEL, [](CJgPlaceDlg& d) { d.m_iPlaceMode = 0; });
    // The result is a yes or no, not the button's id: cancel gives 0, although IDCANCEL is 2.
    EXPECT_EQ(dialog.DoModal(), 0);
    // The 2 confirmed before stays, as the 0 picked in the cancelled dialog is not taken over.
    EXPECT_EQ(dialog.m_iPlaceMode, 2);
    ui.Verify();
}

} // namespace
