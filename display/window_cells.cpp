// The cells of a frame buffer that a drawing may reach.
#include "display/window_cells.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

// Both divisions round up, so a partial cell at the far edge counts: a width of 100 gives 4
// columns of 32. A negative size makes an empty grid, and earlier marks are dropped.
void CWindowCells::Reset(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_columns = (m_width + kCell - 1) / kCell;
    m_rows = (m_height + kCell - 1) / kCell;
    m_marked.assign(size_t(m_columns) * size_t(m_rows), 0);
}

void CWindowCells::MarkAll()
{
    std::fill(m_marked.begin(), m_marked.end(), uint8_t(1));
}

void CWindowCells::Mark(double x0, double y0, double x1, double y1)
{
    if (!(x0 <= x1 && y0 <= y1)) // also a rectangle of NaNs: it cannot be placed
        return MarkAll();
    // Clamped while still a double, since converting a huge or infinite value to int is undefined.
    // The limits lie one cell outside the grid, so a rectangle wholly off one side gives an empty
    // range and marks nothing.
    auto cell = [](double v, int count) {
        return static_cast<int>(std::clamp(std::floor(v / kCell), -1.0, static_cast<double>(count)));
    };
    // With the margin of two pixels, x from 30 to 31 becomes 28 to 33 and marks columns 0 and 1.
    const int c0 = std::max(cell(x0 - 2, m_columns), 0), c1 = std::min(cell(x1 + 2, m_columns), m_columns - 1);
    const int r0 = std::max(cell(y0 - 2, m_rows), 0), r1 = std::min(cell(y1 + 2, m_rows), m_rows - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            m_marked[size_t(r) * size_t(m_columns) + size_t(c)] = 1;
}

void CWindowCells::MarkPixels(int x0, int y0, int x1, int y1)
{
    if (x0 > x1 || y0 > y1)
        return MarkAll();
    // A whole number's cell is its floor division by the cell's side (the shift rounds down for
    // negative numbers too).
    static_assert(kCell == 32, "the cell's side is 2 to the 5th");
    // Pixels wholly off the left give c1 = -1, off the right c0 = m_columns; either way no edge
    // cell is marked.
    const int c0 = std::clamp((x0 - 2) >> 5, 0, m_columns), c1 = std::clamp((x1 + 2) >> 5, -1, m_columns - 1);
    const int r0 = std::clamp((y0 - 2) >> 5, 0, m_rows), r1 = std::clamp((y1 + 2) >> 5, -1, m_rows - 1);
    if (c0 > c1)
        return;
    for (int r = r0; r <= r1; ++r)
        std::fill(m_marked.begin() + std::ptrdiff_t(r) * m_columns + c0,
            m_marked.begin() + std::ptrdiff_t(r) * m_columns + c1 + 1, uint8_t(1));
}

// Joins marked neighbours within a row into one rectangle; rows are never merged.
std::vector<std::array<int, 4>> CWindowCells::Runs() const
{
    std::vector<std::array<int, 4>> runs;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns;) {
            if (!m_marked[size_t(r) * size_t(m_columns) + size_t(c)]) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < m_columns && m_marked[size_t(r) * size_t(m_columns) + size_t(c)])
                ++c;
            // Left, top, right and bottom, the last two exclusive and cut to the buffer: at width
            // 100, column 3 ends at 100, not 128.
            runs.push_back({ first * kCell, r * kCell, std::min(c * kCell, m_width), std::min((r + 1) * kCell, m_height) });
        }
    return runs;
}
