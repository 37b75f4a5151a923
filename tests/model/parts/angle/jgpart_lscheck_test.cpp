// Angle bolt legality: end, rolled-edge and cut-edge distances, a clean angle, missing bolts and spacing rows.
#include "model/parts/angle/jgpart.h"
#include "model/library/library_lookup.h"
#include "model/parts/bolt/lspart.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

enum Switch { kRolled = 1, kCut = 2, kEnd = 4 };

// The angle runs from the origin 1000 along +z; its X leg extends along +x, its Y leg along +y,
// so the angle's frame is the world frame.
class LsCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        ui.SetFailureHandler([](auto& m) { ADD_FAILURE() << m; });
        jg = tower.Jg.Add(true);
        jg->startPos.Set(0, 0, 0);
        jg->endPos.Set(0, 0, 1000);
        jg->normX.Set(0, -1, 0);
        jg->normY.Set(-1, 0, 0);
        std::strcpy(jg->partNo, "J7");
    }

    // A bolt whose axis crosses the X leg (leg 0) or the Y leg (leg 1) at gauge g, z along the member.
    CLsPart* Bolt(int leg, double g, double z, int diameter = 20)
    {
        CLsPart* b = tower.Ls.Add(true);
        b->diameter = diameter;
        b->basePos = leg == 0 ? f3dPoint(g, 0, z) : f3dPoint(0, g, z);
        b->workNorm = leg == 0 ? jg->normX : jg->normY;
        jg->AppendMidLsRef(b->GetLsRef(1));
        return b;
    }

    int Check(int switches, double tol = 0.5)
    {
        msg = "untouched";
        return jg->CheckLsLegality(msg, switches & kRolled, switches & kCut, switches & kEnd, tol);
    }

    // The expected text with the angle's handle in front: "0X<handle>角钢{J7}" + rest.
    std::string Text(const char* rest) const
    {
        char head[32];
        std::snprintf(head, sizeof head, "0X%X", static_cast<unsigned>(jg->handle));
        return std::string(head) + "角钢{J7}" + rest;
    }
    // A rolled-edge finding names its bolt after the text; an off-leg one names it in the text:
    // "(L..)X肢上" "0X<bolt>螺栓" "孔不在肢上(...)".
    std::string OffLegOrRolled(const char* rest, const CLsPart* bolt, const char* measured) const
    {
        if (std::strstr(rest, "轧制边距"))
            return Text(rest, bolt, measured);
        char named[32];
        std::snprintf(named, sizeof named, "0X%X螺栓", static_cast<unsigned>(bolt->handle));
        return Text(rest) + named + measured + ")";
    }
    // The finding's text followed by the bolt it names and what that bolt measures.
    std::string Text(const char* rest, const CLsPart* bolt, const char* measured) const
    {
        char named[64];
        std::snprintf(named, sizeof named, "(0X%X螺栓", static_cast<unsigned>(bolt->handle));
        return Text(rest) + named + measured + ")";
    }

    CScriptedUI ui;
    CTower tower;
    CJgPart* jg = nullptr;
    CString msg;
};

TEST_F(LsCheckTest, SpacingRowsUsedHere)
{
    LsSpace m20 {}, m16 {};
    ASSERT_EQ(GetLsSpace(&m20, 20), 1);
    ASSERT_EQ(GetLsSpace(&m16, 16), 1);
    EXPECT_EQ(m20.endSpace, 30);
    EXPECT_EQ(m20.rollingEdgeSpace, 26);
    EXPECT_EQ(m20.cutEdgeSpace, 28);
    EXPECT_EQ(m16.rollingEdgeSpace, 21);
}

struct EndCase {
    double z;
    double startOddment;
    double endOddment;
    int result;
    const char* rest;  // null: no finding
    const char* measured;
};

TEST_F(LsCheckTest, EndDistance)
{
    const EndCase cases[] = {
        { 45, 0, 0, 0, nullptr },
        { 30, 0, 0, 0, nullptr },
        { 29.5, 0, 0, 0, nullptr }, // 30 - 0.5 is not greater than 29.5
        { 29, 0, 0, -1, "上始端螺栓不满足端距范围要求", "端距29.0,应不小于30" },
        { 19.5, 10, 0, 0, nullptr },
        { 19, 10, 0, -1, "上始端螺栓不满足端距范围要求", "端距29.0,应不小于30" },
        { 970.5, 0, 0, 0, nullptr },
        { 971, 0, 0, -1, "上终端螺栓不满足端距范围要求", "端距29.0,应不小于30" },
        { 980, 0, 10, 0, nullptr },
        { 970, 0, -10, -1, "上终端螺栓不满足端距范围要求", "端距20.0,应不小于30" },
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.z);
        jg->lsRefList->Empty();
        jg->startOddment = c.startOddment;
        jg->endOddment = c.endOddment;
        const CLsPart* bolt = Bolt(0, 45, c.z);
        EXPECT_EQ(Check(kEnd), c.result);
        if (c.rest)
            EXPECT_EQ(std::string(msg), Text(c.rest, bolt, c.measured));
        else
            EXPECT_EQ(std::string(msg), "untouched");
        // The other categories leave the end distance alone.
        EXPECT_EQ(Check(kRolled | kCut), 0);
    }
}

TEST_F(LsCheckTest, RolledEdge)
{
    jg->wingWide = 56;
    jg->wingThick = 5;
    // A hole off its leg (inside the other leg's thickness, or beyond the leg) is said to be so; it
    // was reported as a rolled-edge distance.
    struct Case {
        int leg;
        double g;
        int result;
        const char* rest;
        const char* measured;
    } cases[] = {
        { 0, 35.5, 0, nullptr, nullptr },
        { 0, 36, -2, "(L56X5:M16)X肢上螺栓不满足轧制边距要求", "轧制边距20.0,应不小于21" },
        { 0, 4, -2, "(L56X5:M16)X肢上", "孔不在肢上(心距4.0,应在5至56之间" },
        { 0, 5.5, 0, nullptr, nullptr },
        { 1, 35.5, 0, nullptr, nullptr },
        { 1, 36, -2, "(L56X5:M16)Y肢上螺栓不满足轧制边距要求", "轧制边距20.0,应不小于21" },
        { 1, 4, -2, "(L56X5:M16)Y肢上", "孔不在肢上(心距4.0,应在5至56之间" },
        { 1, 60, -2, "(L56X5:M16)Y肢上", "孔不在肢上(心距60.0,应在5至56之间" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leg << " " << c.g);
        jg->lsRefList->Empty();
        const CLsPart* bolt = Bolt(c.leg, c.g, 500, 16);
        EXPECT_EQ(Check(kRolled), c.result);
        if (c.result) {
            EXPECT_EQ(std::string(msg), OffLegOrRolled(c.rest, bolt, c.measured));
        }
    }
}

TEST_F(LsCheckTest, NormalBetweenLegsCountsAsYLeg)
{
    CLsPart* b = Bolt(1, 4, 500);
    b->workNorm = (jg->normX + jg->normY).normalized();
    EXPECT_EQ(Check(kRolled), -2);
    EXPECT_EQ(std::string(msg), OffLegOrRolled("(L100X10:M20)Y肢上", b, "孔不在肢上(心距4.0,应在10至100之间"));
}

// The bolt's axis is taken to its crossing with the leg's plane before any distance is measured.
TEST_F(LsCheckTest, BoltBaseOffTheLegPlane)
{
    CLsPart* b = Bolt(0, 45, 29);
    b->basePos.y = -10; // outside the leg's face, same axis
    EXPECT_EQ(Check(kEnd), -1);
    b->basePos.z = 45;
    EXPECT_EQ(Check(kEnd), 0);
}

struct CutCase {
    const char* name;
    std::function<void(CJgPart&)> cut;
    int leg;
    double g;
    double z;
    const char* rest;  // null: no finding
};

TEST_F(LsCheckTest, CutEdges)
{
    const CutCase cases[] = {
        { "corner start X", [](CJgPart& j) { j.cutAngle[0] = 50, j.cutAngle[1] = 30; }, 0, 80, 40,
            "(L100X10:M20)X肢上始端螺栓不满足切角边距要求" },
        { "corner start X, far", [](CJgPart& j) { j.cutAngle[0] = 50, j.cutAngle[1] = 30; }, 0, 45, 40, nullptr },
        { "corner start X length only", [](CJgPart& j) { j.cutAngle[0] = 50; }, 0, 80, 40, nullptr },
        { "corner start Y values do not touch the X leg", [](CJgPart& j) { j.cutAngle[2] = 50, j.cutAngle[3] = 30; },
            0, 80, 40, nullptr },
        { "corner start Y", [](CJgPart& j) { j.cutAngle[2] = 50, j.cutAngle[3] = 30; }, 1, 80, 40,
            "(L100X10:M20)Y肢上始端螺栓不满足切角边距要求" },
        { "corner end X", [](CJgPart& j) { j.cutAngle[4] = 50, j.cutAngle[5] = 30; }, 0, 80, 960,
            "(L100X10:M20)X肢上终端螺栓不满足切角边距要求" },
        { "corner end Y", [](CJgPart& j) { j.cutAngle[6] = 50, j.cutAngle[7] = 30; }, 1, 80, 960,
            "(L100X10:M20)Y肢上终端螺栓不满足切角边距要求" },
        { "corner end measured from the extended end", [](CJgPart& j) {
             j.cutAngle[4] = 50, j.cutAngle[5] = 30;
             j.endOddment = 100;
         },
            0, 80, 960, nullptr },
        { "leg cut start, own leg", [](CJgPart& j) {
             j.cutWingSide[0] = 1;
             j.cutWing[0] = { 100, 40, 20 };
         },
            0, 45, 110, "(L100X10:M20)X肢上始端螺栓不满足切肢边距要求" },
        { "leg cut start, other leg", [](CJgPart& j) {
             j.cutWingSide[0] = 2;
             j.cutWing[0] = { 100, 40, 20 };
         },
            0, 20, 60, "(L100X10:M20)X肢上始端螺栓不满足切肢边距要求" },
        { "leg cut start, other leg, far", [](CJgPart& j) {
             j.cutWingSide[0] = 2;
             j.cutWing[0] = { 100, 40, 20 };
         },
            0, 70, 200, nullptr },
        { "leg cut end on Y, own leg", [](CJgPart& j) {
             j.cutWingSide[1] = 2;
             j.cutWing[1] = { 100, 40, 20 };
         },
            1, 45, 890, "(L100X10:M20)Y肢上终端螺栓不满足切肢边距要求" },
        { "leg cut end on Y, other leg", [](CJgPart& j) {
             j.cutWingSide[1] = 1;
             j.cutWing[1] = { 100, 40, 20 };
         },
            1, 20, 940, "(L100X10:M20)Y肢上终端螺栓不满足切肢边距要求" },
        { "no cuts", [](CJgPart&) {}, 0, 95, 1, nullptr },
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        CJgPart* fresh = tower.Jg.Add(true);
        std::strcpy(fresh->partNo, "J7");
        fresh->startPos = jg->startPos;
        fresh->endPos = jg->endPos;
        fresh->normX = jg->normX;
        fresh->normY = jg->normY;
        jg = fresh;
        c.cut(*jg);
        const CLsPart* bolt = Bolt(c.leg, c.g, c.z);
        if (c.rest) {
            EXPECT_EQ(Check(kCut), -3);
            EXPECT_EQ(std::string(msg), Text(c.rest, bolt, ""));
        } else {
            EXPECT_EQ(Check(kCut), 0);
        }
    }
}

TEST_F(LsCheckTest, CornerCutDistanceLimit)
{
    // Corner line from (70, 0, 0) to (100, 0, 50): a bolt at gauge 70 - d on z = 0 lies
    // d x 50 / |(30, 50)| from it.
    jg->cutAngle[0] = 50;
    jg->cutAngle[1] = 30;
    const double scale = std::sqrt(30.0 * 30 + 50 * 50) / 50;
    CLsPart* b = Bolt(0, 70 - 27.6 * scale, 0);
    EXPECT_EQ(Check(kCut), 0); // 27.6 is not below 28 - 0.5
    b->basePos.x = 70 - 27.4 * scale;
    EXPECT_EQ(Check(kCut), -3);
    EXPECT_EQ(Check(kCut, 0.7), 0);
}

TEST_F(LsCheckTest, CleanAngleAndSwitchesOff)
{
    jg->cutAngle[0] = 40;
    jg->cutAngle[1] = 20;
    jg->cutWingSide[1] = 1;
    jg->cutWing[1] = { 60, 30, 20 };
    Bolt(0, 45, 100);
    Bolt(1, 45, 100);
    Bolt(0, 60, 500, 16);
    Bolt(1, 55, 860, 24);
    EXPECT_EQ(Check(kRolled | kCut | kEnd), 0);
    EXPECT_EQ(std::string(msg), "untouched");

    Bolt(0, 1, 1);
    EXPECT_EQ(Check(0), 0);
    EXPECT_EQ(Check(kEnd), -1);
}

TEST_F(LsCheckTest, StopsAtFirstFindingInListOrder)
{
    const CLsPart* first = Bolt(0, 45, 990);
    Bolt(0, 45, 10);
    EXPECT_EQ(Check(kEnd), -1);
    EXPECT_EQ(std::string(msg), Text("上终端螺栓不满足端距范围要求", first, "端距10.0,应不小于30"));
}

TEST_F(LsCheckTest, DiameterWithoutSpacingRowIsAFinding)
{
    Bolt(0, 45, 500);
    Bolt(0, 45, 600, 30);
    for (int s : { kRolled, kCut, kEnd }) {
        SCOPED_TRACE(s);
        EXPECT_EQ(Check(s), -4);
        EXPECT_EQ(std::string(msg), Text("上M30螺栓在螺栓间距表中无记录,无法校核"));
    }
    EXPECT_EQ(Check(0), 0);
}

// An angle whose bolts cannot all be reached was not checked: it used to show the error and pass,
// so the check menu said "通过" after three error boxes. It is now a finding that names the reason.
TEST_F(LsCheckTest, ReferenceWithoutBoltIsAFindingNotAPass)
{
    Bolt(0, 45, 500);
    jg->lsRefList->AppendEmpty();
    Bolt(0, 45, 10);
    for (int s : { kRolled, kCut, kEnd }) {
        SCOPED_TRACE(s);
        EXPECT_EQ(Check(s), -5);
        EXPECT_EQ(std::string(msg), Text("的螺栓引用指针遭遇失败,无法校核"));
    }
    EXPECT_TRUE(ui.Messages().empty());
}

} // namespace
