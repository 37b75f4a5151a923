// Fitting an angle's drawing into its card's sketch area: the worked example, an empty sketch,
// and the margins and drawings that would make the scale 0, negative or infinite.
#include "cadplugin/partmap/part_map_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The corners are kept as given, unsorted: a sketch or drawing runs from top left to bottom right,
// and the empty drawing below relies on its inverted corners surviving.
f2dRect Rect(double x1, double y1, double x2, double y2)
{
    f2dRect r;
    r.startPt.x = x1;
    r.startPt.y = y1;
    r.endPt.x = x2;
    r.endPt.y = y2;
    return r;
}

} // namespace

TEST(FitPartMapIntoCard, AWideDrawingSetsTheScaleAndIsStretchedToNinetyPercentOfTheFreeHeight)
{
    // Sketch 236 x 110, text room 14 x 2.5, drawing 1200 x 60 from x 0.
    const PART_MAP_FIT fit = FitPartMapIntoCard(Rect(100, -50, 336, -160), Rect(0, 30, 1200, -30), 35, 5, f3dPoint(100, -50, 0));
    ASSERT_TRUE(fit.fitted);
    // The width governs: 236 less 10 at each side leaves 216, and 1200 / 216 exceeds the height's
    // 60 / (110 - 35) = 0.8.
    EXPECT_NEAR(fit.scale, 1200.0 / 216, 1e-12); // 5.56
    // At 5.56 the drawing is 10.8 high; 6.25 times that is 67.5, 90% of the free 75.
    EXPECT_NEAR(fit.yScale, 6.25, 1e-12);        // 0.9 x 5.56 / 0.8
    EXPECT_DOUBLE_EQ(fit.origin.x, 110);
    // Halfway down the whole sketch, -50 - 55, with the text room not taken off.
    EXPECT_DOUBLE_EQ(fit.origin.y, -105);
}

TEST(FitPartMapIntoCard, NeverAScaleOfZeroNegativeOrInfinity)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        f2dRect sketch, map;
        double textRoom, plain;
        // Where this is false, the plain scale is expected back with no stretch.
        bool fitted;
        double scale, yScale;
    };
    // With the margin dropped, 150 / 15 = 10 and 0.9 x 10 / 0.8 = 11.25; where the height governs,
    // 60 / 30 = 2, the stretch stays at 1, not 0.9.
    const Case cases[] = {
        { "sketch of no height: as given", Rect(0, 0, 236, -0.02), Rect(0, 30, 1200, -30), 35, 5, false, 5, 1 },
        { "sketch of no width: as given", Rect(0, 0, 0, -110), Rect(0, 30, 1200, -30), 35, 5, false, 5, 1 },
        { "plain scale of 0 counts as 1", Rect(0, 0, 0, -110), Rect(0, 30, 1200, -30), 35, 0, false, 1, 1 },
        { "margin wider than the sketch: the whole sketch", Rect(0, 0, 15, -110), Rect(0, 30, 150, -30), 35, 5, true, 10, 11.25 },
        { "text room higher than the sketch: the whole sketch", Rect(0, 0, 236, -30), Rect(0, 30, 108, -30), 35, 5, true, 2,
          1 },
        { "an empty drawing keeps the plain scale", Rect(0, 0, 236, -110), Rect(1e20, -1e20, -1e20, 1e20), 35, 5, true, 5, 1 },
        { "an infinite text room counts as none", Rect(0, 0, 236, -110), Rect(0, 30, 216, -30), inf, 5, true, 1, 1.65 },
    };
    for (const Case& c : cases) {
        const PART_MAP_FIT fit = FitPartMapIntoCard(c.sketch, c.map, c.textRoom, c.plain, f3dPoint(0, 0, 0));
        EXPECT_EQ(fit.fitted, c.fitted) << c.what;
        EXPECT_NEAR(fit.scale, c.scale, 1e-9) << c.what;
        EXPECT_NEAR(fit.yScale, c.yScale, 1e-9) << c.what;
        EXPECT_TRUE(std::isfinite(fit.origin.x) && std::isfinite(fit.origin.y)) << c.what;
    }
}
