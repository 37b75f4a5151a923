// A grid over the lines the running command has drawn, so that hidden-line work near one part
// looks only at the lines near it, however large the drawing grows.
#pragma once

#include "cadhost/sdk/cad_editor.h"
#include "geometry/entities/point3d.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class COutlineGrid {
public:
    // The lines of the plug-in's selection set that may cross the box, in the order they were
    // drawn. New entities of the set are indexed first; a reset or moved set is indexed afresh.
    std::vector<cad::Handle> LinesNear(const f3dPoint& low, const f3dPoint& high);

private:
    void CatchUp();
    void Insert(uint32_t order, const f3dPoint& a, const f3dPoint& b);
    static uint64_t Key(int64_t ix, int64_t iy) { return uint64_t(uint32_t(ix)) << 32 | uint32_t(iy); }
    static int64_t CellX(uint64_t key) { return int32_t(uint32_t(key >> 32)); }
    static int64_t CellY(uint64_t key) { return int32_t(uint32_t(key)); }
    void Visit(const std::vector<uint32_t>& orders, std::vector<uint32_t>& found);

    uint64_t m_generation = ~uint64_t(0);
    size_t m_indexed = 0;
    std::vector<cad::Handle> m_lines; // by drawing order
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_cells;
    std::vector<uint32_t> m_everywhere; // lines too long (or too far out) for cells: always near
    std::vector<uint32_t> m_seen; // the query stamp of each line
    uint32_t m_stamp = 0;
};

// The grid of the plug-in's selection set.
COutlineGrid& OutlineGrid();
