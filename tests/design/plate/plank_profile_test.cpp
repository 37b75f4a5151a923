// The plate outline from contributed vertices: angular order, straight-edge and reflex vertices
// removed, kept vertices, coincident vertices, bend crossings of a two-face plate, and the
// refusal of fewer than three vertices.
#include "design_fixture.h"

#include "design/plate/plank_designer.h"

#include <algorithm>
#include <cmath>

using namespace designtest;

namespace {

class PlankProfileTest : public DesignTest {
protected:
    PlankProfileTest()
    {
        plate = tower.Plank.Add(true);
        d.plank = plate;
    }
    void Vertex(double x, double y, int face = 1, int keep = 1)
    {
        f3dPoint p(x, y, 0);
        p.feature = face;
        p.flag = keep;
        plate->vertexList.append(p, 0);
    }
    std::vector<std::pair<double, double>> Outline()
    {
        std::vector<std::pair<double, double>> out;
        for (f3dPoint* p = plate->vertexList.GetFirst(); p; p = plate->vertexList.GetNext())
            out.emplace_back(p->x, p->y);
        return out;
    }
    using Pts = std::vector<std::pair<double, double>>;
    CPlankPart* plate = nullptr;
    CPlankDesigner d { ctx };
};

TEST_F(PlankProfileTest, ConvexVerticesAreKeptInAngularOrder)
{
    Vertex(100, 100);
    Vertex(-100, -100);
    Vertex(100, -100);
    Vertex(-100, 100);
    d.DesignProfile();
    // From the centroid: 45, 135, 225, 315 degrees.
    EXPECT_EQ(Outline(), (Pts { { 100, 100 }, { -100, 100 }, { -100, -100 }, { 100, -100 } }));
}

TEST_F(PlankProfileTest, StraightEdgeAndReflexVerticesGo)
{
    Vertex(100, 0); // on the edge from (100, -100) to (100, 100)
    Vertex(100, 100);
    Vertex(-100, 100);
    Vertex(-100, -100);
    Vertex(100, -100);
    Vertex(0, -20); // a notch into the square
    d.DesignProfile();
    EXPECT_EQ(Outline().size(), 4u);
    for (const auto& [x, y] : Outline()) {
        EXPECT_EQ(std::fabs(x), 100);
        EXPECT_EQ(std::fabs(y), 100);
    }
}

TEST_F(PlankProfileTest, KeptVertexStaysButCoincidentOnesCollapse)
{
    Vertex(100, 100);
    Vertex(-100, 100);
    Vertex(-100, -100);
    Vertex(100, -100);
    Vertex(0, -20, 1, 0); // kept although it makes the outline concave
    Vertex(100, 100); // the same place twice
    d.DesignProfile();
    EXPECT_EQ(Outline().size(), 5u);
    const Pts out = Outline();
    EXPECT_NE(std::find(out.begin(), out.end(), std::make_pair(0.0, -20.0)), out.end());
}

TEST_F(PlankProfileTest, TwoFacePlateGetsABendVertexWhereTheFacesMeet)
{
    plate->faceCount = 2;
    plate->EditBends().huoQuLine[0] = f3dLine(f3dPoint(0, -500, 0), f3dPoint(0, 500, 0));
    Vertex(-100, 100, 1);
    Vertex(-100, -100, 1);
    Vertex(100, -100, 2);
    Vertex(100, 100, 2);
    d.DesignProfile();
    int bends = 0;
    for (f3dPoint* p = plate->vertexList.GetFirst(); p; p = plate->vertexList.GetNext()) {
        if (p->feature == 12) {
            ++bends;
            EXPECT_NEAR(p->x, 0, 1e-9);
            EXPECT_NEAR(std::fabs(p->y), 100, 1e-9);
        }
    }
    EXPECT_EQ(bends, 2);
    // The bend vertices lie on straight edges: they stay, moved onto the bend line.
    EXPECT_EQ(plate->vertexList.GetNodeNum(), 6);
}

TEST_F(PlankProfileTest, FewerThanThreeVerticesAreRefused)
{
    Vertex(0, 0);
    Vertex(100, 0);
    try {
        d.DesignProfile();
        ADD_FAILURE() << "no refusal";
    } catch (const char* text) {
        EXPECT_STREQ(text, "连接板外形顶点不足三个,无法生成连接板外形!");
    }
    // Three vertices on one line collapse below three: refused, never looping.
    Vertex(200, 0);
    Vertex(50, 0);
    try {
        d.DesignProfile();
        ADD_FAILURE() << "no refusal";
    } catch (const char* text) {
        EXPECT_STREQ(text, "连接板外形顶点不足三个,无法生成连接板外形!");
    }
}

TEST(SortPtsByAngle, EqualAnglesKeepTheirOrder)
{
    f3dPoint pts[4] = { f3dPoint(10, 0, 0), f3dPoint(20, 0, 0), f3dPoint(-10, 0, 0), f3dPoint(0, 5, 0) };
    SortPtsByAngle(pts, 4);
    // Centroid (5, 1.25): (10, 0) and (20, 0) lie below it towards +x.
    EXPECT_EQ(pts[0].x, 0);
    EXPECT_EQ(pts[1].x, -10);
    EXPECT_EQ(pts[2].x, 10);
    EXPECT_EQ(pts[3].x, 20);
}

} // namespace
