// Angle geometry utilities: the working leg, the leg direction check, bend sides and bent-face points.
#include "model/parts/angle/jg_utils.h"
#include "model/tower/tower.h"

#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/tolerances.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An angle along +z with the X leg along +x (normal -y) and the Y leg along +y (normal -x).
CJgPart* MakeJg(CTower& t, const f3dPoint& a, const f3dPoint& b, CNode* na = nullptr, CNode* nb = nullptr)
{
    CJgPart* jg = t.Jg.Add(true);
    jg->startPos = a;
    jg->endPos = b;
    jg->startNode = na;
    jg->endNode = nb;
    jg->normX.Set(0, -1, 0);
    jg->normY.Set(-1, 0, 0);
    return jg;
}

std::string TextOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CString& text) {
        return text.Str();
    }
    return "";
}

} // namespace

TEST(JgUtils, JudgeWorkWingPicksTheCloserLeg)
{
    CTower tower;
    CJgPart* jg = MakeJg(tower, f3dPoint(0, 0, 0), f3dPoint(0, 0, 1000));
    struct Case {
        f3dPoint v;
        int leg;
        int along;
    };
    const Case cases[] = {
        { f3dPoint(0, -1, 0), 0, 1 },
        { f3dPoint(0.2, 1, 0), 0, 0 },
        { f3dPoint(-1, 0.3, 0), 1, 1 },
        { f3dPoint(1, 0, 5), 1, 0 },
        { f3dPoint(-1, -1, 0), 1, 1 }, // 45 degrees: the Y leg
        { f3dPoint(1, 1, 0), 1, 0 },
    };
    for (const Case& c : cases) {
        int leg = -1;
        EXPECT_EQ(JudgeWorkWing(jg, c.v, &leg), c.along) << c.v.x << "," << c.v.y;
        EXPECT_EQ(leg, c.leg) << c.v.x << "," << c.v.y;
    }
    EXPECT_EQ(JudgeWorkWing(jg, f3dPoint(0, -1, 0)), 1);
    EXPECT_EQ(JudgeWorkWing(nullptr, f3dPoint(0, -1, 0)), 0);
}

TEST(JgUtils, CheckJgWingDirectNeedsANearlyParallelNormal)
{
    CTower tower;
    CJgPart* jg = MakeJg(tower, f3dPoint(0, 0, 0), f3dPoint(0, 0, 1000));
    EXPECT_EQ(CheckJgWingDirect(jg, f3dPoint(0, -5, 0)), 1);
    EXPECT_EQ(CheckJgWingDirect(jg, f3dPoint(0.1, 1, 0)), 0);
    EXPECT_EQ(CheckJgWingDirect(jg, f3dPoint(-1, 0.2, 0)), 1);
    EXPECT_EQ(CheckJgWingDirect(jg, f3dPoint(1, 0, 0.3)), 0);
    // 50 degrees from both normals: cos 50 = 0.643 is below 0.707.
    const double a = 50 * DEGREE_TO_RAD;
    const f3dPoint v(-std::cos(a), -std::cos(a), std::sqrt(1 - 2 * std::cos(a) * std::cos(a)));
    EXPECT_EQ(TextOf([&] { CheckJgWingDirect(jg, v); }), "角钢肢方向与指定方向不符,数据错误!");
    EXPECT_EQ(TextOf([&] { CheckJgWingDirect(nullptr, v); }), "角钢肢方向与指定方向不符,数据错误!");
}

TEST(JgUtils, CalPosOnHuoQuJgTellsTheSideTheRayLeaves)
{
    CTower tower;
    CNode* a = tower.Node.Add(true);
    CNode* b = tower.Node.Add(true);
    CNode* mid = tower.Node.Add(true);
    CNode* off = tower.Node.Add(true);
    CNode* other = tower.Node.Add(true);
    CJgPart* bend = MakeJg(tower, f3dPoint(0, 0, 0), f3dPoint(0, 0, 1000), a, b);
    mid->fatherJgHandle = bend->handle;
    // Leaving from the datum angle's start node towards -y (along the X-leg normal).
    CJgPart* ray1 = MakeJg(tower, f3dPoint(0, 0, 0), f3dPoint(0, -500, 0), a, off);
    EXPECT_EQ(CalPosOnHuoQuJg(bend, ray1, 1), 1);
    EXPECT_EQ(CalPosOnHuoQuJg(bend, ray1, 0), 0);
    // Ending at a node on the datum angle (father angle): the direction is start - end, towards -x.
    CJgPart* ray2 = MakeJg(tower, f3dPoint(500, 0, 500), f3dPoint(0, 0, 500), off, mid);
    EXPECT_EQ(CalPosOnHuoQuJg(bend, ray2, 0), 0);
    CJgPart* ray3 = MakeJg(tower, f3dPoint(-500, 0, 500), f3dPoint(0, 0, 500), off, mid);
    EXPECT_EQ(CalPosOnHuoQuJg(bend, ray3, 0), 1);

    CJgPart* stray = MakeJg(tower, f3dPoint(500, 0, 0), f3dPoint(900, 0, 0), off, other);
    EXPECT_EQ(TextOf([&] { CalPosOnHuoQuJg(bend, stray, 0); }), "选择了错误的火曲基准角钢,数据输入错误!");
    EXPECT_EQ(TextOf([&] { CalPosOnHuoQuJg(nullptr, ray1, 0); }), "没有这个火曲基准角钢,数据输入错误!");
    EXPECT_EQ(TextOf([&] { CalPosOnHuoQuJg(bend, nullptr, 0); }), "缺少火曲面上的射线角钢,数据输入错误!");
}

TEST(JgUtils, CalHuoQuOffsetPosTurnsAboutTheBendLine)
{
    HUOQU_OFFSET_PARA para;
    para.bendLine = f3dLine(f3dPoint(0, 0, 0), f3dPoint(1000, 0, 0));
    para.faceNorm.Set(0, 0, 1);
    para.otherNorm.Set(0, 0, 1);
    para.pos.Set(300, 200, 0);
    f3dPoint out;
    EXPECT_EQ(CalHuoQuOffsetPos(out, para), 1);
    EXPECT_NEAR(out.x, 300, 1e-9);
    EXPECT_NEAR(out.y, 200, 1e-9);
    EXPECT_NEAR(out.z, 0, 1e-9);

    // Face normal +z, other face normal turned 30 degrees about +x: N x A . (+x) = -sin 30 < 0, so
    // the angle is negated: the point turns by -30 degrees about +x.
    const double a = 30 * DEGREE_TO_RAD;
    para.otherNorm.Set(0, -std::sin(a), std::cos(a));
    EXPECT_EQ(CalHuoQuOffsetPos(out, para), 1);
    EXPECT_NEAR(out.x, 300, 1e-9);
    EXPECT_NEAR(out.y, 200 * std::cos(a), 1e-9);
    EXPECT_NEAR(out.z, -200 * std::sin(a), 1e-9);
    // Flag 0 turns the other way; a reversed other normal gives the same turn.
    para.flag = 0;
    CalHuoQuOffsetPos(out, para);
    EXPECT_NEAR(out.z, 200 * std::sin(a), 1e-9);
    para.otherNorm = -para.otherNorm;
    CalHuoQuOffsetPos(out, para);
    EXPECT_NEAR(out.z, 200 * std::sin(a), 1e-9);
}
