// The line grid of the running command's drawing.
#include "cadplugin/cad/outline_grid.h"

#include "cadplugin/cad/cad_access.h"

#include <algorithm>
#include <cmath>
#include <limits>

COutlineGrid& OutlineGrid()
{
    static COutlineGrid grid;
    return grid;
}

void COutlineGrid::CatchUp()
{
    const std::vector<cad::Handle>& items = g_entSelSet.Set().Items();
    if (m_generation != g_entSelSet.Generation() || m_indexed > items.size()) {
        m_generation = g_entSelSet.Generation();
        m_indexed = 0;
        m_lines.clear();
        m_cells.clear();
        m_everywhere.clear();
        m_seen.clear();
    }
    cad::Database& db = GetCurDatabase();
    for (; m_indexed < items.size(); ++m_indexed) {
        const auto* line = db.GetAs<cad::Line>(items[m_indexed]);
        if (!line)
            continue;
        const uint32_t order = uint32_t(m_lines.size());
        m_lines.push_back(items[m_indexed]);
        m_seen.push_back(0);
        Insert(order, FromCadPoint(line->start), FromCadPoint(line->end));
    }
}

namespace {

// Drawing units per cell: a leg of a structure drawing at 1:20 is a few units wide and a member
// some tens to hundreds long.
constexpr double kCell = 32.0;
// Cells are counted in 32 bits; a line farther out, or crossing more cells than this, is kept
// apart and looked at by every query.
constexpr double kFarthest = 1e9;
constexpr int64_t kMostCells = 4096;

int64_t CellOf(double v) { return int64_t(std::floor(v / kCell)); }

bool InReach(const f3dPoint& p) { return std::fabs(p.x) < kFarthest && std::fabs(p.y) < kFarthest; }

} // namespace

// Walks the cells the segment passes through, cell edge by cell edge.
void COutlineGrid::Insert(uint32_t order, const f3dPoint& a, const f3dPoint& b)
{
    auto cellOf = CellOf;
    if (!InReach(a) || !InReach(b) || std::llabs(cellOf(b.x) - cellOf(a.x)) + std::llabs(cellOf(b.y) - cellOf(a.y)) > kMostCells) {
        m_everywhere.push_back(order);
        return;
    }
    int64_t ix = cellOf(a.x), iy = cellOf(a.y);
    const int64_t endX = cellOf(b.x), endY = cellOf(b.y);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double inf = std::numeric_limits<double>::infinity();
    const int stepX = dx > 0 ? 1 : -1, stepY = dy > 0 ? 1 : -1;
    double tMaxX = dx != 0 ? ((ix + (dx > 0 ? 1 : 0)) * kCell - a.x) / dx : inf;
    double tMaxY = dy != 0 ? ((iy + (dy > 0 ? 1 : 0)) * kCell - a.y) / dy : inf;
    const double tDeltaX = dx != 0 ? kCell / std::fabs(dx) : inf;
    const double tDeltaY = dy != 0 ? kCell / std::fabs(dy) : inf;
    const int64_t steps = std::llabs(endX - ix) + std::llabs(endY - iy);
    m_cells[Key(ix, iy)].push_back(order);
    for (int64_t i = 0; i < steps; ++i) {
        if (tMaxX < tMaxY) {
            ix += stepX;
            tMaxX += tDeltaX;
        } else {
            iy += stepY;
            tMaxY += tDeltaY;
        }
        m_cells[Key(ix, iy)].push_back(order);
    }
    if (ix != endX || iy != endY) // rounding at a cell corner: the end cell is never left out
        m_cells[Key(endX, endY)].push_back(order);
}

std::vector<cad::Handle> COutlineGrid::LinesNear(const f3dPoint& low, const f3dPoint& high)
{
    CatchUp();
    std::vector<uint32_t> found;
    if (++m_stamp == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_stamp = 1;
    }
    Visit(m_everywhere, found);
    if (!InReach(low) || !InReach(high)) {
        for (const auto& cell : m_cells)
            Visit(cell.second, found);
    } else {
        // One cell more on each side: a line along a cell edge may sit in the neighbour.
        const int64_t x0 = CellOf(low.x) - 1, x1 = CellOf(high.x) + 1;
        const int64_t y0 = CellOf(low.y) - 1, y1 = CellOf(high.y) + 1;
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > int64_t(m_cells.size())) {
            for (const auto& cell : m_cells)
                if (CellX(cell.first) >= x0 && CellX(cell.first) <= x1 && CellY(cell.first) >= y0 && CellY(cell.first) <= y1)
                    Visit(cell.second, found);
        } else {
            for (int64_t ix = x0; ix <= x1; ++ix)
                for (int64_t iy = y0; iy <= y1; ++iy)
                    if (const auto cell = m_cells.find(Key(ix, iy)); cell != m_cells.end())
                        Visit(cell->second, found);
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<cad::Handle> lines;
    lines.reserve(found.size());
    for (uint32_t order : found)
        lines.push_back(m_lines[order]);
    return lines;
}

void COutlineGrid::Visit(const std::vector<uint32_t>& orders, std::vector<uint32_t>& found)
{
    for (uint32_t order : orders)
        if (m_seen[order] != m_stamp) {
            m_seen[order] = m_stamp;
            found.push_back(order);
        }
}
