// The one rule of a part's size, length and weight: whole millimetres, a half away from zero,
// weights from the rounded sizes; a plate by its smallest enclosing rectangle.
#include "tower_fixture.h"

#include "model/library/library_lookup.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/part_size.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using towertest::TowerFixture;

TEST(PartSize, WholeMillimetres)
{
    const struct {
        double size, whole;
    } cases[] = {
        { 3605.4, 3605 }, { 3605.5, 3606 }, { 3604.5, 3605 }, { 0.49, 0 }, { 209.0, 209 },
        { -3, 0 }, { std::numeric_limits<double>::quiet_NaN(), 0 }, { 1e12, 1e8 }, // a damaged part stays finite
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholeMillimetres(c.size), c.whole) << c.size;
}

TEST(PartSize, AnAngleIsAsLongAsItsRoundedLengthAndWeighsThat)
{
    TowerFixture f;
    CJgPart* jg = f.NewJg(f.NewNode(f3dPoint(0, 0, 0)), f.NewNode(f3dPoint(0, 0, 3600)));
    jg->wingWide = 63;
    jg->wingThick = 5;
    jg->startOddment = 2.9;
    jg->endOddment = 2.5; // 3605.4 in all
    const CPartSize size = AngleSize(*jg);
    EXPECT_EQ(size.length, 3605);
    EXPECT_EQ(size.width, 63);
    EXPECT_EQ(size.thick, 5);
    ASSERT_GT(QueryJgUnitWeight(63, 5), 0);
    EXPECT_DOUBLE_EQ(size.weight, QueryJgUnitWeight(63, 5) * 3.605);
    EXPECT_EQ(size.netWeight, size.weight);
    EXPECT_EQ(size.area, 0);
}

// A plate turned against its own axes: its axis box is larger than the rectangle that wraps it
// along its edge, which gives its size.
TEST(PartSize, APlateIsItsSmallestEnclosingRectangle)
{
    TowerFixture f;
    CPlankPart* plate = f.NewPlate();
    plate->thick = 10;
    const double a = std::numbers::pi / 6, c = std::cos(a), s = std::sin(a);
    const double w = 209.4, l = 361.8;
    for (const auto& [x, y] : { std::pair { 0.0, 0.0 }, { l * c, l * s }, { l * c - w * s, l * s + w * c }, { -w * s, w * c } }) {
        f3dPoint v(x, y, 0);
        v.feature = 1;
        plate->vertexList.append(v);
    }
    const CPartSize size = PlateSize(*plate);
    EXPECT_EQ(size.width, 209);
    EXPECT_EQ(size.length, 362);
    EXPECT_EQ(size.thick, 10);
    EXPECT_NEAR(size.area, w * l, 1e-6);
    EXPECT_DOUBLE_EQ(size.weight, CalSteelWeight(209.0 * 362.0 * 10.0));
    EXPECT_DOUBLE_EQ(size.netWeight, CalSteelWeight(10 * size.area));

    CPlankPart* line = f.NewPlate(); // no outline to wrap
    line->thick = 8;
    line->vertexList.append(f3dPoint(0, 0, 0));
    line->vertexList.append(f3dPoint(100, 0, 0));
    const CPartSize none = PlateSize(*line);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.weight, 0);
    EXPECT_EQ(none.netWeight, 0);
}

// A plate with a notch is as large as the smallest rectangle round its convex hull: the edges of its
// outline alone missed the edge across the notch, and a plate whose hull is 530 x 218 along that
// edge was given 219 x 530 (the box along one of its slanted edges). Each outline as drawn, turned,
// and run the other way round.
TEST(PartSize, APlateWithANotchIsTheRectangleOfItsConvexHull)
{
    const struct {
        const char* what;
        std::vector<std::pair<double, double>> outline;
        double width, length;
    } cases[] = {
        { "notch across the long side", { { 0, 0 }, { 265, 60 }, { 530, 0 }, { 500, 200 }, { 40, 218 } }, 218, 530 },
        { "L", { { 0, 0 }, { 530, 0 }, { 530, 60 }, { 60, 60 }, { 60, 218 }, { 0, 218 } }, 218, 530 },
        { "two notches", { { 0, 0 }, { 200, 0 }, { 200, 80 }, { 150, 80 }, { 150, 120 }, { 200, 120 }, { 200, 300 }, { 0, 300 } },
          200, 300 },
        // Convex: the outline's own edges in its own order, its tie kept.
        { "convex", { { 0, 0 }, { 300, 0 }, { 280, 190 }, { -94.71964395335257, 200 } }, 200, 395 },
    };
    for (const auto& c : cases) {
        for (double turn : { 0.0, 0.3 }) {
            for (bool reversed : { false, true }) {
                SCOPED_TRACE(std::string(c.what) + (reversed ? " reversed" : "") + " turned " + std::to_string(turn));
                TowerFixture f;
                CPlankPart* plate = f.NewPlate();
                plate->thick = 10;
                std::vector<std::pair<double, double>> pts = c.outline;
                if (reversed)
                    std::reverse(pts.begin(), pts.end());
                for (auto [x, y] : pts) {
                    f3dPoint v(x * std::cos(turn) - y * std::sin(turn), x * std::sin(turn) + y * std::cos(turn), 0);
                    v.feature = 1;
                    plate->vertexList.append(v);
                }
                const CPartSize size = PlateSize(*plate);
                EXPECT_EQ(size.width, c.width);
                EXPECT_EQ(size.length, c.length);
            }
        }
    }
}
