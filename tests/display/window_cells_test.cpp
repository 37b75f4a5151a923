#include "display/window_cells.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

// The cells a drawing may reach: a rectangle marks the cells it meets, widened by two pixels for
// rounding; the runs of marked cells along each row are clipped to the frame buffer; a rectangle
// that cannot be placed marks every cell.
TEST(WindowCells, MarkedCellsComeBackAsRunsWithinTheFrameBuffer)
{
    using Runs = std::vector<std::array<int, 4>>;
    struct Case {
        const char* what;
        std::array<double, 4> rect;
        Runs runs;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        { "inside one cell", { 40, 10, 50, 20 }, { { 32, 0, 64, 32 } } },
        { "two pixels from a cell's edge reach into the next", { 40, 10, 62, 20 }, { { 32, 0, 96, 32 } } },
        { "at the far corner, clipped to 100 × 70", { 90, 65, 99, 69 }, { { 64, 32, 100, 64 }, { 64, 64, 100, 70 } } },
        { "beyond the frame buffer", { -500, -500, -300, -300 }, {} },
        { "no placeable rectangle", { nan, 0, 10, 10 },
            { { 0, 0, 100, 32 }, { 0, 32, 100, 64 }, { 0, 64, 100, 70 } } },
    };
    for (const Case& c : cases) {
        CWindowCells cells;
        cells.Reset(100, 70);
        EXPECT_TRUE(cells.Runs().empty());
        cells.Mark(c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
        EXPECT_EQ(cells.Runs(), c.runs) << c.what;
    }
}
