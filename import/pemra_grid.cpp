// CPemraNodeGrid: nodes bucketed by cell; a segment's query walks the cells of its widened box.
#include "import/pemra_grid.h"

#include "model/parts/node/node.h"
#include "model/tower/tower.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells along the largest extent of the tower.
constexpr double kCellsAcross = 64;

// A point within h of a segment of length L that the line test takes as on it has h <= about
// 1.2e-5 L (the test's direction tolerance); the box is widened well beyond that.
double Margin(const f3dPoint& a, const f3dPoint& b)
{
    return 1e-4 * (b - a).mod() + 1.0;
}

} // namespace

CPemraNodeGrid::CPemraNodeGrid(CTower& tower)
{
    f3dPoint lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    for (CNode& node : tower.Node) {
        m_nodes.push_back(&node);
        lo = f3dPoint(std::min(lo.x, node.pos.x), std::min(lo.y, node.pos.y), std::min(lo.z, node.pos.z));
        hi = f3dPoint(std::max(hi.x, node.pos.x), std::max(hi.y, node.pos.y), std::max(hi.z, node.pos.z));
    }
    if (m_nodes.empty())
        return;
    m_min = lo;
    const double extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    m_size = std::max(extent / kCellsAcross, 1.0);
    for (uint32_t i = 0; i < m_nodes.size(); ++i) {
        const f3dPoint& p = m_nodes[i]->pos;
        m_cells[Key(Cell(p.x, 0), Cell(p.y, 1), Cell(p.z, 2))].push_back(i);
    }
}

int64_t CPemraNodeGrid::Cell(double v, int axis) const
{
    const double origin = axis == 0 ? m_min.x : axis == 1 ? m_min.y : m_min.z;
    const double c = std::floor((v - origin) / m_size);
    return static_cast<int64_t>(std::clamp(c, -1e6, 1e6));
}

uint64_t CPemraNodeGrid::Key(int64_t x, int64_t y, int64_t z)
{
    const uint64_t mask = (1u << 21) - 1;
    return ((static_cast<uint64_t>(x) & mask) << 42) | ((static_cast<uint64_t>(y) & mask) << 21) |
           (static_cast<uint64_t>(z) & mask);
}

std::vector<CNode*> CPemraNodeGrid::Candidates(const f3dPoint& a, const f3dPoint& b) const
{
    if (m_nodes.empty())
        return {};
    const double m = Margin(a, b);
    const int64_t x0 = Cell(std::min(a.x, b.x) - m, 0), x1 = Cell(std::max(a.x, b.x) + m, 0);
    const int64_t y0 = Cell(std::min(a.y, b.y) - m, 1), y1 = Cell(std::max(a.y, b.y) + m, 1);
    const int64_t z0 = Cell(std::min(a.z, b.z) - m, 2), z1 = Cell(std::max(a.z, b.z) + m, 2);
    const double cells = double(x1 - x0 + 1) * double(y1 - y0 + 1) * double(z1 - z0 + 1);
    if (!(cells < double(m_nodes.size()) + 64))
        return m_nodes; // a box that covers most of the tower: every node
    std::vector<uint32_t> found;
    for (int64_t x = x0; x <= x1; ++x)
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t z = z0; z <= z1; ++z) {
                auto it = m_cells.find(Key(x, y, z));
                if (it != m_cells.end())
                    found.insert(found.end(), it->second.begin(), it->second.end());
            }
    std::sort(found.begin(), found.end());
    std::vector<CNode*> out;
    out.reserve(found.size());
    for (uint32_t i : found)
        out.push_back(m_nodes[i]);
    return out;
}
