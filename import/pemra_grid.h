// CPemraNodeGrid: the tower's nodes in a coarse spatial grid, so that a new angle meets only the nodes near it.
#pragma once

#include "geometry/entities/point3d.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CTower;
struct CNode;

class CPemraNodeGrid {
public:
    // Indexes every node the tower holds now, in list order.
    explicit CPemraNodeGrid(CTower& tower);
    // The nodes, in list order, that may lie on the segment from a to b (within its box widened
    // beyond the tolerance of the line test), a superset of those for which f3dLine::PtInLine
    // answers 1 or 2.
    std::vector<CNode*> Candidates(const f3dPoint& a, const f3dPoint& b) const;

private:
    int64_t Cell(double v, int axis) const;
    static uint64_t Key(int64_t x, int64_t y, int64_t z);

    std::vector<CNode*> m_nodes;
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_cells;
    f3dPoint m_min;
    double m_size = 1;
};
