// CBoxGrid: boxes indexed in a uniform grid of cells, so that the pair tests of the collision check
// look only at boxes near each other instead of at every pair.
#pragma once

#include "geometry/entities/scope.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CBoxGrid {
public:
    // Indexes boxes[i] under i; empty boxes are left out. The cell edge follows the extent of all
    // boxes (about 64 cells along the longest axis, at least 100 mm).
    explicit CBoxGrid(const std::vector<SCOPE_STRU>& boxes);

    // The indices, ascending, of the boxes that overlap the query box or touch it.
    void Query(const SCOPE_STRU& box, std::vector<int>& out) const;

private:
    bool CellRange(const SCOPE_STRU& box, int64_t lo[3], int64_t hi[3]) const;
    static int64_t Key(int64_t x, int64_t y, int64_t z) { return (x * 73856093) ^ (y * 19349663) ^ (z * 83492791); }

    const std::vector<SCOPE_STRU>& m_boxes;
    double m_origin[3] = {};
    double m_cell = 1000;
    std::unordered_map<int64_t, std::vector<int>> m_cells;
    std::vector<int> m_large; // boxes over too many cells: offered to every query
    mutable std::vector<uint32_t> m_seen;
    mutable uint32_t m_stamp = 0;
};

// A box grown by d on every side; the empty box stays empty.
SCOPE_STRU GrownBox(const SCOPE_STRU& box, double d);
// Whether the point lies in the box, its faces included.
bool PtInBox(const SCOPE_STRU& box, const f3dPoint& pt);
