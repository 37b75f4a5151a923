#include "display/window_cells.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <random>
#include <utility>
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

// A rectangle of whole pixels marks the cells that the same corners mark through the rounding of
// Mark: rectangles at random, within, across and beyond the edges of the frame buffer and of
// frame buffers smaller than a cell, and one turned inside out.
TEST(WindowCells, WholePixelRectanglesMarkWhatTheSameCornersMark)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> at(-80, 260), size(0, 70);
    for (auto [width, height] : { std::pair { 100, 70 }, { 211, 97 }, { 20, 10 }, { 0, 0 } })
        for (int i = 0; i < 400; ++i) {
            const int x0 = at(random), y0 = at(random);
            const int x1 = i == 0 ? x0 - 1 : x0 + size(random), y1 = y0 + size(random);
            CWindowCells exact, rounded;
            exact.Reset(width, height);
            rounded.Reset(width, height);
            exact.MarkPixels(x0, y0, x1, y1);
            rounded.Mark(x0, y0, x1, y1);
            EXPECT_EQ(exact.Runs(), rounded.Runs()) << width << " × " << height << ": " << x0 << ", " << y0 << " to "
                                                    << x1 << ", " << y1;
        }
}
