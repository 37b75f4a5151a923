// CBoxGrid: a hashed uniform grid over axis-aligned boxes.
#include "output/checks/box_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// Spreads boxes over the cells of a uniform grid, so that a query of modest size tests only the
// boxes filed near it. The constructor fits the cell edge to the joint extent and files each
// non-empty box under its cells, or in m_large when CellRange refuses it. Query gathers candidates
// from both and tests the real overlap. The caller's vector is held by reference: it must outlive
// the grid and stay unchanged.
constexpr int64_t kMaxCellsPerBox = 4096;
constexpr int64_t kMaxCellIndex = int64_t(1) << 20;

bool Empty(const SCOPE_STRU& b)
{
    // The test is negated so that a box with a NaN bound counts as empty too.
    return !(b.fMinX <= b.fMaxX && b.fMinY <= b.fMaxY && b.fMinZ <= b.fMaxZ);
}

} // namespace

SCOPE_STRU GrownBox(const SCOPE_STRU& box, double d)
{
    // Growing an inverted box could make it look real: 1 to -1 grown by 2 becomes -1 to 1.
    if (Empty(box))
        return box;
    SCOPE_STRU out = box;
    out.fMinX -= d;
    out.fMaxX += d;
    out.fMinY -= d;
    out.fMaxY += d;
    out.fMinZ -= d;
    out.fMaxZ += d;
    return out;
}

bool PtInBox(const SCOPE_STRU& box, const f3dPoint& pt)
{
    return pt.x >= box.fMinX && pt.x <= box.fMaxX && pt.y >= box.fMinY && pt.y <= box.fMaxY && pt.z >= box.fMinZ &&
        pt.z <= box.fMaxZ;
}

CBoxGrid::CBoxGrid(const std::vector<SCOPE_STRU>& boxes) : m_boxes(boxes), m_seen(boxes.size(), 0)
{
    SCOPE_STRU all;
    for (const SCOPE_STRU& b : boxes) {
        if (Empty(b))
            continue;
        all.VerifyVertex(f3dPoint(b.fMinX, b.fMinY, b.fMinZ));
        all.VerifyVertex(f3dPoint(b.fMaxX, b.fMaxY, b.fMaxZ));
    }
    if (Empty(all))
        return;
    m_origin[0] = all.fMinX;
    m_origin[1] = all.fMinY;
    m_origin[2] = all.fMinZ;
    const double extent = std::max({ all.wide(), all.high(), all.depth() });
    // An extent of 12800 gives an edge of 200; 3200 would give 50 and is held at 100.
    m_cell = std::isfinite(extent) ? std::max(100.0, extent / 64) : 1e300;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        int64_t lo[3];
        int64_t hi[3];
        if (Empty(boxes[static_cast<size_t>(i)]))
            continue;
        if (!CellRange(boxes[static_cast<size_t>(i)], lo, hi)) {
            m_large.push_back(i);
            continue;
        }
        for (int64_t x = lo[0]; x <= hi[0]; ++x)
            for (int64_t y = lo[1]; y <= hi[1]; ++y)
                for (int64_t z = lo[2]; z <= hi[2]; ++z)
                    m_cells[Key(x, y, z)].push_back(i);
    }
}

// The cells a box covers; false when they are too many (or the box lies far outside the grid).
bool CBoxGrid::CellRange(const SCOPE_STRU& box, int64_t lo[3], int64_t hi[3]) const
{
    const double mins[3] = { box.fMinX, box.fMinY, box.fMinZ };
    const double maxs[3] = { box.fMaxX, box.fMaxY, box.fMaxZ };
    int64_t cells = 1;
    for (int k = 0; k < 3; ++k) {
        // With origin 0 and edge 100, a box from 150 to 300 covers cells 1 to 3. A face at exactly
        // 300 falls in cell 3, so boxes touching there share a cell.
        const double a = std::floor((mins[k] - m_origin[k]) / m_cell);
        const double b = std::floor((maxs[k] - m_origin[k]) / m_cell);
        if (!(a > -kMaxCellIndex && b < kMaxCellIndex))
            return false;
        lo[k] = static_cast<int64_t>(a);
        hi[k] = static_cast<int64_t>(b);
        cells *= hi[k] - lo[k] + 1;
        // Checked after each axis, which keeps the product small: 16 x 16 x 16 = 4096 cells pass,
        // 17 x 16 x 16 = 4352 do not.
        if (cells > kMaxCellsPerBox)
            return false;
    }
    return true;
}

void CBoxGrid::Query(const SCOPE_STRU& box, std::vector<int>& out) const
{
    out.clear();
    if (Empty(box))
        return;
    // A new stamp makes all older marks stale without clearing m_seen. After a wrap to 0 old marks
    // could match again, so they are cleared and counting restarts at 1.
    if (++m_stamp == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_stamp = 1;
    }
    auto offer = [&](int i) {
        uint32_t& seen = m_seen[static_cast<size_t>(i)];
        if (seen == m_stamp)
            return;
        seen = m_stamp;
        const SCOPE_STRU& b = m_boxes[static_cast<size_t>(i)];
        // Sharing a cell, or a key on which two cells collide, does not prove an overlap.
        if (b.fMinX <= box.fMaxX && b.fMaxX >= box.fMinX && b.fMinY <= box.fMaxY && b.fMaxY >= box.fMinY &&
            b.fMinZ <= box.fMaxZ && b.fMaxZ >= box.fMinZ)
            out.push_back(i);
    };
    for (int i : m_large)
        offer(i);
    int64_t lo[3];
    int64_t hi[3];
    if (CellRange(box, lo, hi)) {
        for (int64_t x = lo[0]; x <= hi[0]; ++x)
            for (int64_t y = lo[1]; y <= hi[1]; ++y)
                for (int64_t z = lo[2]; z <= hi[2]; ++z) {
                    auto it = m_cells.find(Key(x, y, z));
                    if (it != m_cells.end())
                        for (int i : it->second)
                            offer(i);
                }
    } else {
        // A query over too many cells looks at every box.
        for (int i = 0; i < static_cast<int>(m_boxes.size()); ++i)
            offer(i);
    }
    std::sort(out.begin(), out.end());
}
