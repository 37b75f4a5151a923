// The cells of a frame buffer that a drawing may reach, so that laying a side context's target into
// the frame can leave out the rest.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A grid of square cells over a frame buffer, each marked when something drawn may reach into it:
// where nothing is marked, nothing was drawn. Window pixels, rows from the bottom.
class CWindowCells {
public:
    static constexpr int kCell = 32;

    // No cell marked, over a frame buffer of width × height pixels.
    void Reset(int width, int height);
    void MarkAll();
    // Marks the cells that the rectangle from (x0, y0) to (x1, y1) meets, widened by two pixels each
    // way for rounding.
    void Mark(double x0, double y0, double x1, double y1);
    // The same for a rectangle of whole pixels, in whole numbers: the cells Mark marks for these
    // corners, without its rounding (a drawing marks many such rectangles, one a marker).
    void MarkPixels(int x0, int y0, int x1, int y1);
    // The marked cells as rectangles of whole pixels within the frame buffer (x0, y0, x1, y1,
    // ends exclusive), a run of marked cells along a row of cells each.
    std::vector<std::array<int, 4>> Runs() const;

private:
    int m_width = 0, m_height = 0, m_columns = 0, m_rows = 0;
    std::vector<uint8_t> m_marked;
};
